/*
 * Fills a new image with one colour, and scans an image pixel by pixel for exact matches.
 */
#include "tests/support/ImageHelpers.h"

namespace support {

COrlamoImage Solid(unsigned int width, unsigned int height, const CColour8& colour) {
  COrlamoImage image(width, height);
  image.Fill(colour);
  return image;
}

PixelSet PixelsOf(const CBaseImage& image, const CColour8& colour) {
  // Pairs hold x before y, so iteration goes column by column; no match gives an empty set.
  PixelSet set;
  for (unsigned int y = 0; y < image.GetHeight(); ++y)
    for (unsigned int x = 0; x < image.GetWidth(); ++x)
      if (image.GetPixel(x, y) == colour) set.insert({x, y});
  return set;
}

}  // namespace support
