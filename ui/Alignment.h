#pragma once
// Where a picture goes relative to its anchor point, and which way a row of controls runs.
// Horizontally 0 and 5 put the anchor at the picture's left edge, 2 at its centre, 1, 3 and 4 at
// its right edge; vertically 0, 3 and 5 at its top edge, 2 at its centre, 1 and 4 at its bottom.
enum TAlignment : int {
  ALIGNMENT_LEFT = 0,
  ALIGNMENT_RIGHT = 1,
  ALIGNMENT_CENTRE = 2,
  ALIGNMENT_TOP = 3,
  ALIGNMENT_BOTTOM = 4,
  // Left and top, like 0; a label places its single line a little above the middle with it.
  ALIGNMENT_LEFT_HIGH = 5,
};

// Every value but 0 lays out side by side.
enum TOrientation : int {
  ORIENTATION_VERTICAL = 0,
  ORIENTATION_HORIZONTAL = 1,
};
