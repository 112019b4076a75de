#pragma once
// The colours the picture code fills with: opaque black where a picture has no pixel of its own,
// clear where nothing is drawn.
#include "core/Colour.h"

namespace imagecolours {

inline const CColour8 c_opaque_black(0, 0, 0, 255);
inline const CColour8 c_clear(0u);

}  // namespace imagecolours
