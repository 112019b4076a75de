#pragma once
// Pictures and pixel sets the image tests build and compare.
#include <set>
#include <utility>

#include "core/Colour.h"
#include "core/OrlamoImage.h"

namespace support {

using PixelSet = std::set<std::pair<unsigned int, unsigned int>>;

// The colours the image tests paint with.
inline const CColour8 c_opaque_black(0, 0, 0, 255);
inline const CColour8 c_clear(0u);
inline const CColour8 c_white(255, 255, 255, 255);
inline const CColour8 c_red(255, 0, 0, 255);

// A picture of one colour.
COrlamoImage Solid(unsigned int width, unsigned int height, const CColour8& colour);
// Where a picture holds exactly `colour`.
PixelSet PixelsOf(const CBaseImage& image, const CColour8& colour);

}  // namespace support
