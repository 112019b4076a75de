#pragma once
// The screens of the main screen's view stack; stored and compared as numbers.
#include <cstdint>

enum TView : uint32_t {
  VIEW_OPTIONS = 0,
  VIEW_MANAGER = 1,
  VIEW_MODEL = 2,
  VIEW_PROPERTIES = 3,
  VIEW_PART_SLOTTED = 4,
  VIEW_PART = 5,
  VIEW_PART_MACRO = 6,
  VIEW_PART_COLOUR = 7,
  // Names no screen: as a screen's next view it asks for the screen shown before.
  VIEW_BACK = 8,
};
