// Colour swatches: their labels, their colour and their presses.
#include "ui/AreaSwatch.h"

#include <gtest/gtest.h>

#include "tests/ui/WidgetFixture.h"

namespace {

using namespace widget_test;

class AreaSwatchTest : public WidgetTest {
 protected:
  CAreaSwatch* swatch = window.Add<CAreaSwatch>(window.Root());
};

TEST_F(AreaSwatchTest, ALeadingClrInAnyCaseIsDroppedFromTheLabel) {
  struct Case {
    const char* given;
    const char* shown;
  };
  for (const Case& c : {Case{"clr_Red", "Red"}, Case{"CLR_blue", "blue"}, Case{"cLr_", ""}, Case{"clr", "clr"},
                        Case{"Red", "Red"}, Case{"clrx_red", "clrx_red"}, Case{"my clr_red", "my clr_red"}}) {
    swatch->SetLabel(c.given);
    EXPECT_EQ(swatch->GetLabel(), c.shown) << c.given;
  }
}

TEST_F(AreaSwatchTest, TheSwatchShowsItsPenColourInTheShapeOfItsGlyph) {
  window.Root().SetColourBrush(c_black);
  swatch->SetColourBrush(c_black);
  swatch->SetColourPen(c_green);
  window.PaintAll();
  // The glyph fills the middle and leaves the brush in a corner.
  EXPECT_EQ(window.Pixel(50, 60), c_green);
  EXPECT_EQ(window.Pixel(0, 99), c_black);
  swatch->SetColourPen(c_red);
  EXPECT_TRUE(window.Frame());
  EXPECT_EQ(window.Pixel(50, 60), c_red);
}

// The label stays readable on the swatch: dark on a light colour, in the light font colour on a
// dark one. What the label changes is compared with the same swatch painted without it.
TEST_F(AreaSwatchTest, TheLabelIsDarkOnALightSwatchAndLightOnADarkOne) {
  window.Root().SetColourBrush(c_black);
  swatch->SetColourBrush(c_black);
  swatch->SetColourFont(CColour8(200, 200, 200, 255));
  struct Case {
    CColour8 colour;
    bool dark_text;
  };
  const auto lightness = [](const CColour8& c) { return (299 * c.GetRed() + 587 * c.GetGreen() + 114 * c.GetBlue()) / 1000; };
  for (const Case& c : {Case{CColour8(255, 255, 255, 255), true}, Case{CColour8(255, 255, 160, 255), true},
                        Case{CColour8(0, 0, 128, 255), false}, Case{c_red, false}}) {
    SCOPED_TRACE(c.dark_text ? "light swatch" : "dark swatch");
    swatch->SetColourPen(c.colour);
    swatch->SetLabel("");
    window.PaintAll();
    const COrlamoImage bare = window.Picture();
    swatch->SetLabel("WWWW");
    window.PaintAll();
    unsigned int darker = 0, lighter = 0, on_swatch = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const CColour8 before = bare.GetPixel(CPoint(x, y)), after = window.Pixel(x, y);
        if (before == after) continue;
        on_swatch += before == c.colour;
        darker += lightness(after) + 80 < lightness(before);
        lighter += lightness(after) > lightness(before) + 40;
      }
    EXPECT_GT(on_swatch, 20u) << "the label lies on the swatch";
    EXPECT_GT(c.dark_text ? darker : lighter, 20u);
    EXPECT_EQ(c.dark_text ? lighter : darker, 0u);
  }
}

TEST_F(AreaSwatchTest, ADisabledSwatchTakesThePressAndReportsNothing) {
  swatch->SetOnClick(log.Report("click"));
  swatch->SetOnDblClick(log.Report("double"));
  swatch->SetEnabled(false);
  EXPECT_TRUE(window.Press(CPoint(50, 50)));
  bool handled = false;
  window.Root().MouseDblClick(0, CPoint(50, 50), MOUSE_BUTTON_LEFT, handled);
  EXPECT_TRUE(log.calls.empty());
  swatch->SetEnabled(true);
  EXPECT_TRUE(window.Press(CPoint(50, 50)));
  handled = false;
  window.Root().MouseDblClick(0, CPoint(50, 50), MOUSE_BUTTON_LEFT, handled);
  EXPECT_FALSE(handled);  // the double click goes on to the areas below
  EXPECT_EQ(log.calls, (std::vector<std::string>{"click", "double"}));
}

}  // namespace
