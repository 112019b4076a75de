#pragma once
// The look and layout the dialogs share: their colours, a caption bar standing along the left edge
// over the dialog's whole height, the content starting 4 pixels right of it, and a row of buttons
// (100 x 40 as built) ending in the bottom-right corner, 4 pixels apart.
#include <cstddef>
#include <initializer_list>

#include "core/Colour.h"
#include "ui/Area.h"

namespace dialoglayout {

// Set on the dialog before its widgets are made, which copy them.
inline const CColour8 c_colour_brush{48, 48, 48, 255};
// The lighter brush of the dialogs built around a grid or a list.
inline const CColour8 c_colour_brush_light{64, 64, 64, 255};
// The pen of the dialogs that warn: message, notification, hold-to-close.
inline const CColour8 c_colour_pen_warning{255, 255, 0, 255};

// Between the caption and the content, and between neighbouring buttons.
constexpr int c_gap = 4;

// Puts the caption bar at (0, 0) over the dialog's height; returns where the content starts (the
// caption's right edge + 4).
int PlaceCaption(const CArea2& dialog, CArea2& caption);

// Places the buttons in a row from the bottom-right corner leftwards: the first with its
// bottom-right corner `margin` pixels in from the dialog's, each next one c_gap to the left of the
// one before, at the first one's top. Null entries are skipped. Returns the left edge of the last
// button placed (the corner's, less the margin, when none was).
int PlaceButtons(const CArea2& dialog, std::initializer_list<CArea2*> right_to_left, int margin);

// Divides a 100-pixel column at the right edge, top to bottom, into `slots` equal slots 4 pixels
// apart (CArea2::ArrangeControls) and puts OK and Cancel into the last two. Returns OK's left edge.
int PlaceButtonColumn(const CArea2& dialog, CArea2& ok, CArea2& cancel, size_t slots);

// Puts Cancel, as built, into the bottom-right corner and OK, as built, 4 pixels above it at the
// same left edge. Returns OK's left edge.
int StackButtons(const CArea2& dialog, CArea2& ok, CArea2& cancel);

}  // namespace dialoglayout
