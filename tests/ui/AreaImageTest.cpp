// Images: sizing to the picture, stretching and dimming, and the background they give children.
#include "ui/AreaImage.h"

#include <gtest/gtest.h>

#include "tests/support/ImageHelpers.h"
#include "tests/ui/WidgetFixture.h"

namespace {

using namespace widget_test;

class AreaImageTest : public WidgetTest {};

TEST_F(AreaImageTest, ANewPictureSizesTheAreaAndFitStretchesIt) {
  auto* image = window.Add<CAreaImage>(window.Root(), support::Solid(30, 20, c_red), false);
  // Without the fit flag the 30 x 20 picture leaves the area 100 wide; it is the later SetImage
  // that makes the area take the picture's size, here 40 x 10.
  EXPECT_EQ(image->GetWidth(), 100u);
  image->SetImage(support::Solid(40, 10, c_green));
  EXPECT_EQ(image->GetWidth(), 40u);
  EXPECT_EQ(image->GetHeight(), 10u);

  auto* fit = window.Add<CAreaImage>(window.Root(), support::Solid(30, 20, c_red), true);
  EXPECT_EQ(fit->GetWidth(), 30u);
  // Moved away from the first image, so that the count below sees this one alone: 2400 red pixels
  // mean that the 30 x 20 picture fills the enlarged area.
  fit->SetTopLeft(CPoint(200, 0));
  fit->SetWidthAndHeight(60, 40);
  window.PaintAll();
  EXPECT_EQ(CountIn(*fit, c_red), 60u * 40u);
}

TEST_F(AreaImageTest, ADimmedPictureIsDrawnDarker) {
  auto* image = window.Add<CAreaImage>(window.Root(), support::Solid(100, 100, c_red), false);
  image->SetDim(0.5f);
  window.PaintAll();
  const CColour8 dimmed = window.Pixel(50, 50);
  EXPECT_GT(dimmed.GetRed(), 0);
  EXPECT_LT(dimmed.GetRed(), c_red.GetRed());
  EXPECT_EQ(CountIn(*image, dimmed), 100u * 100u);
}

TEST_F(AreaImageTest, AChildThatCopiesItsBackgroundShowsThePictureBehindIt) {
  COrlamoImage picture = support::Solid(100, 100, c_red);
  picture.FillRect(c_green, Rect(50, 50, 50, 50));
  auto* image = window.Add<CAreaImage>(window.Root(), picture, false);
  // The child covers 40 to 59 both ways and the picture turns green at 50, so one of the two
  // probed points falls on each colour.
  auto* child = window.Add<CArea2>(*image, true, 20u, 20u);
  child->SetTopLeft(CPoint(40, 40));
  window.PaintAll();
  EXPECT_EQ(window.Pixel(45, 45), c_red);
  EXPECT_EQ(window.Pixel(55, 55), c_green);
}

}  // namespace
