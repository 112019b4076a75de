#pragma once
// The small pictures of a slot's value that the part editors paint into grid cells: a level bar, a
// colour swatch or pie, a gobo, a prism facet, a switch icon or a text, chosen by the attribute of
// the part. Plain functions on the interface thread; they keep no state and change no mirror.
#include <vector>

#include "core/Arg.h"
#include "core/Attribute.h"
#include "core/Colour.h"
#include "core/OrlamoImage.h"

class CPrxGoboManager;
class CPrxPersonality;
class CPrxPersSlot;

// Paints the value into the cell by the attribute; a value it cannot show leaves the cell as it was.
// The personality only serves to find the wheel of a slot index; the gobo library may be null.
void DrawAttribute(TAttribute attribute, const CArg& value, const CColour8& foreground, const CColour8& background,
                   const CPrxPersonality& personality, COrlamoImage& cell, CPrxGoboManager* gobos);

// One colour fills, two split on the diagonal from the top-right corner, more are pie sectors
// running counter-clockwise from twelve o'clock. No colour draws nothing.
void DrawMultiColour(const std::vector<CColour8>& colours, COrlamoImage& image);
// The slot's colours; nothing for a null slot.
void DrawMultiColour(const CPrxPersSlot* slot, COrlamoImage& image);
// The argument's leading non-empty colour slots.
void DrawMultiColour(const CArg& value, COrlamoImage& image);

// Striped level bar rising from the bottom; with text the level in percent (when wider than 20).
void DrawGraph(COrlamoImage& image, float value, const CColour16& colour, bool text);
// Striped bar from the middle: up for a positive, down for a negative value.
void DrawGraphSigned(COrlamoImage& image, float value, const CColour16& colour, bool text);

// The pie's angle of (x, y) in degrees: 0 straight above the centre, growing counter-clockwise.
float GetAngleTowardsCenter(int x, int y, int width, int height);
