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

TEST_F(AreaSwatchTest, ADisabledSwatchTakesThePressAndReportsNothing) {
  swatch->SetOnClick(log.Owner("click"), &CallLog::Function);
  swatch->SetOnDblClick(log.Owner("double"), &CallLog::Function);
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
