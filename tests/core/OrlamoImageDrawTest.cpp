/*
 * Checks how one picture is drawn onto another and how circles, fills and smoothing change pixels.
 * Each test builds pictures a few pixels in size, runs a drawing call and compares single pixels
 * or, through PixelsOf, the set of coordinates that hold one colour, so that a stray pixel fails
 * as well as a missing one. Several cases reach past an edge, where the call must clip or do
 * nothing.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/OrlamoImage.h"
#include "tests/support/ImageHelpers.h"

namespace {

using support::c_opaque_black;
using support::c_clear;
using support::c_white;
using support::c_red;

using support::PixelSet;
using support::PixelsOf;
using support::Solid;

}  // namespace

TEST(OrlamoImageDraw, HighestTakesPrecedence) {
  COrlamoImage target(3, 1);
  target.SetPixel(0u, CColour8(1, 1, 1, 100));
  target.SetPixel(1u, CColour8(1, 1, 1, 200));
  target.SetPixel(2u, CColour8(200, 200, 200, 0));
  COrlamoImage source = Solid(3, 1, CColour8(90, 90, 90, 150));
  COrlamoImage htp = target;
  // Alpha decides and the whole pixel is taken: 150 beats 100 in the first pixel but loses to 200
  // in the second.
  htp.DrawHtp(CPoint(0, 0), source);
  EXPECT_EQ(htp.GetPixel(0u), source.GetPixel(0u));
  EXPECT_EQ(htp.GetPixel(1u), target.GetPixel(1u));
  COrlamoImage grey = target;
  // Here brightness decides instead: grey 90 beats 1 despite its lower alpha, and grey 200 stays
  // although its alpha is 0.
  grey.DrawHtpGrayscale(CPoint(0, 0), source);
  EXPECT_EQ(grey.GetPixel(1u), source.GetPixel(1u));
  EXPECT_EQ(grey.GetPixel(2u), target.GetPixel(2u));
  COrlamoImage additive = target;
  // The channels are not summed; each keeps its larger value, so 1 and 90 give 90, and alphas 200
  // and 150 give 200.
  additive.DrawAdditive(CPoint(1, 0), source);
  EXPECT_EQ(additive.GetPixel(0u), target.GetPixel(0u));
  EXPECT_EQ(additive.GetPixel(1u), CColour8(90, 90, 90, 200));
  EXPECT_EQ(additive.GetPixel(2u), CColour8(200, 200, 200, 150));
}

TEST(OrlamoImageDraw, CentredAndTiled) {
  COrlamoImage centred(5, 4);
  centred.DrawCentered(Solid(2, 2, c_red));  // at (2 - 1, 2 - 1)
  EXPECT_EQ(PixelsOf(centred, c_red), (PixelSet{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));

  COrlamoImage tile(2, 2);
  tile.SetPixel(0u, 0u, c_red);
  COrlamoImage tiled(3, 3);
  tiled.Tile(tile);
  EXPECT_EQ(PixelsOf(tiled, c_red), (PixelSet{{0, 0}, {2, 0}, {0, 2}, {2, 2}}));
  COrlamoImage untouched(3, 3);
  untouched.Tile(COrlamoImage(0, 5));
  EXPECT_EQ(untouched, COrlamoImage(3, 3));
}

TEST(OrlamoImageDraw, AlphaMapTakesGreyLevels) {
  COrlamoImage image = Solid(3, 1, CColour8(10, 20, 30, 255));
  COrlamoImage mask(2, 1);
  mask.SetPixel(0u, CColour8(255, 255, 0, 0));
  mask.SetPixel(1u, c_opaque_black);
  // At x = -1 only the mask's second pixel lands on the picture. Its black gives alpha 0, while
  // the picture's next pixel lies past the mask and keeps 255.
  image.AlphaMap(-1, 0, mask);
  EXPECT_EQ(image.GetPixel(0u), CColour8(10, 20, 30, 0));
  EXPECT_EQ(image.GetPixel(1u), CColour8(10, 20, 30, 255));
  // The grey level is (255 + 255 + 0) / 3 = 170; the mask's own alpha of 0 plays no part.
  image.AlphaMap(1, 0, mask);
  EXPECT_EQ(image.GetPixel(1u), CColour8(10, 20, 30, 170));
}

TEST(OrlamoImageDraw, Circles) {
  COrlamoImage dot(3, 3);
  dot.DrawCircle(1, 1, 0, c_white);
  EXPECT_EQ(PixelsOf(dot, c_white), (PixelSet{{1, 1}}));
  COrlamoImage ring(5, 5);
  ring.DrawCircle(2, 2, 2, c_white);
  EXPECT_EQ(PixelsOf(ring, c_white),
            (PixelSet{{2, 0}, {2, 4}, {0, 2}, {4, 2}, {1, 1}, {3, 1}, {1, 3}, {3, 3}}));
  COrlamoImage clipped(3, 3);
  clipped.DrawCircle(0, 0, 5, c_white);  // mostly off the picture
  EXPECT_TRUE(PixelsOf(clipped, c_white).empty());
  COrlamoImage symm(7, 7);
  symm.DrawCircleSymm(3, 3, 1, 2, c_white);
  EXPECT_EQ(PixelsOf(symm, c_white).size(), 8u);
  // These offsets would still fit a 7 x 7 picture, so it is the first being larger than the second
  // that draws nothing, not clipping.
  symm.DrawCircleSymm(3, 3, 3, 2, c_red);
  EXPECT_TRUE(PixelsOf(symm, c_red).empty());
}

TEST(OrlamoImageDraw, FloodFillStaysInItsRegion) {
  COrlamoImage image(4, 3);
  for (unsigned int y = 0; y < 3; ++y) image.SetPixel(2u, y, c_white);  // a wall in column 2
  // This pixel is red before the fill, so the fill has to pass around it to reach the rest of the
  // two columns.
  image.SetPixel(1u, 1u, c_red);
  image.FloodFill(0, 0, c_red);
  EXPECT_EQ(PixelsOf(image, c_red), (PixelSet{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}));
  EXPECT_EQ(image.GetPixel(3u, 0u), c_opaque_black);
  COrlamoImage before = image;
  image.FloodFill(1, 1, c_red);
  EXPECT_EQ(image, before);
  image.FloodFill(-1, 0, c_white);
  EXPECT_EQ(image, before);
}

TEST(OrlamoImageDraw, Smoothing) {
  COrlamoImage source(2, 2);
  source.SetPixel(0u, CColour8(100, 0, 0, 7));
  source.SetPixel(1u, CColour8(0, 50, 0, 255));
  source.SetPixel(2u, CColour8(0, 0, 25, 255));
  source.SetPixel(3u, CColour8(1, 1, 1, 255));
  // The corner counts twice and its three neighbours once: (200 + 1) / 5, 51 / 5, 26 / 5.
  EXPECT_EQ(source.CalculateRectAvarage(source, 0, 0), CColour8(40, 10, 5, 255));
  COrlamoImage target = Solid(3, 3, c_red);
  target.DrawSmooth(CPoint(1, 1), source);
  EXPECT_EQ(target.GetPixel(1u, 1u), CColour8(40, 10, 5, 255));
  EXPECT_EQ(target.GetPixel(0u, 0u), c_red);
  EXPECT_EQ(target.GetPixel(2u, 2u), source.CalculateRectAvarage(source, 1, 1));
}
