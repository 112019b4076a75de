// The position picture: a plus-sign marker over a black backdrop with a green cross.
#include "ui/XyPainter.h"

#include <gtest/gtest.h>

namespace {

const CColour8 c_xy_black(0, 0, 0, 255);
const CColour8 c_xy_green(0, 144, 0, 255);
const CColour8 c_xy_grey(208, 208, 208, 255);

TEST(XyPainterTest, TheMarkerSitsOnThePositionFromBottomLeftToTopRight) {
  CXyPainter painter;
  COrlamoImage picture;
  painter.DrawXYIcon(picture, CCoordinate(0.0f, 0.0f), TShape{});
  ASSERT_EQ(picture.GetWidth(), 32);
  ASSERT_EQ(picture.GetHeight(), 32);
  EXPECT_EQ(picture.GetPixel(16u, 16u), c_xy_grey);
  EXPECT_EQ(picture.GetPixel(14u, 16u), c_xy_grey);
  EXPECT_EQ(picture.GetPixel(16u, 18u), c_xy_grey);
  EXPECT_EQ(picture.GetPixel(13u, 16u), c_xy_green);  // the cross beyond the marker
  EXPECT_EQ(picture.GetPixel(14u, 14u), c_xy_black);  // the marker's clear corners leave the backdrop
  EXPECT_EQ(picture.GetPixel(3u, 3u), c_xy_black);

  painter.DrawXYIcon(picture, CCoordinate(-1.0f, 1.0f), TShape{});  // top left
  EXPECT_EQ(picture.GetPixel(0u, 0u), c_xy_grey);
  EXPECT_EQ(picture.GetPixel(16u, 16u), c_xy_green);
  painter.DrawXYIcon(picture, CCoordinate(0.5f, -0.5f), TShape{});  // (24, 24)
  EXPECT_EQ(picture.GetPixel(24u, 24u), c_xy_grey);

  const CColour8 red(255, 0, 0, 255);
  painter.PrepareXY(red);
  painter.DrawXYIcon(picture, CCoordinate(0.0f, 0.0f), TShape{});
  EXPECT_EQ(picture.GetPixel(16u, 16u), red);
}

}  // namespace
