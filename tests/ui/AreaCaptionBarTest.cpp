// Caption bars: fitting the caption, upper case, reading upwards, and no input.
#include "ui/AreaCaptionBar.h"

#include <gtest/gtest.h>

#include "tests/ui/WidgetFixture.h"

namespace {

using namespace widget_test;

class AreaCaptionBarTest : public WidgetTest {
 protected:
  CAreaCaptionBar* bar = window.Add<CAreaCaptionBar>(window.Root(), false);
};

TEST_F(AreaCaptionBarTest, AVerticalCaptionWiderThanTheBarIsShortenedInTheMiddleByCharacters) {
  struct Case {
    std::string caption;
    bool shortened;
  };
  for (const Case& c : {Case{"Short", false}, Case{"A caption far too long to stand along the bar", true},
                        Case{"Überschrift für äußerst große Geräte öffnen", true},
                        // Two bytes a character: a cut counted in bytes would split one.
                        Case{"ÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüß", true}}) {
    std::string text = c.caption;
    unsigned int width = 0, height = 0;
    bar->ShrinkString(text, width, height);
    EXPECT_EQ(text != c.caption, c.shortened) << text;
    EXPECT_LE(width, 200u) << text;
    if (!c.shortened) continue;
    EXPECT_NE(text.find("..."), std::string::npos) << text;
    // The ends stay; what went is whole characters from the middle.
    EXPECT_EQ(text.substr(0, 2), c.caption.substr(0, 2));
    EXPECT_EQ(text.back(), c.caption.back());
    EXPECT_TRUE(ValidUtf8(text)) << text;
  }
}

TEST_F(AreaCaptionBarTest, AHorizontalCaptionLowersTheFontSizeUntilItFits) {
  bar->SetOrientation(ORIENTATION_HORIZONTAL);
  bar->SetWidthAndHeight(200, 20);
  std::string text = "Caption";
  unsigned int width = 0, height = 0;
  bar->ShrinkString(text, width, height);
  EXPECT_EQ(text, "Caption");
  EXPECT_LE(height, 12u);
  EXPECT_LT(bar->GetFontSize(), 18);
}

TEST_F(AreaCaptionBarTest, UpperCaseWithoutTranslationChangesOnlyAsciiLetters) {
  bar->SetLabel("größe 12", false, true);
  EXPECT_EQ(bar->GetLabel(), "GRößE 12");
  bar->SetLabel("größe 12", false, false);
  EXPECT_EQ(bar->GetLabel(), "größe 12");
}

TEST_F(AreaCaptionBarTest, AVerticalCaptionReadsUpwards) {
  window.Root().SetColourBrush(c_black);
  bar->SetColourPen(c_white);
  bar->SetColourBrush(c_black);
  // "W" and then dots: the wide letter comes first, at the bottom when the text reads upwards.
  bar->SetLabel("W.........", false, false);
  window.PaintAll();
  const auto ink_width = [this](int top, int bottom) {
    int left = 1000, right = -1;
    for (int y = top; y < bottom; ++y)
      for (int x = 12; x < 38; ++x)
        if (window.Pixel(x, y).GetRed() > 120) {  // the text, lighter than the frame under it
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return right - left;
  };
  EXPECT_GT(ink_width(100, 190), ink_width(10, 100) + 4);
}

TEST_F(AreaCaptionBarTest, ACaptionBarTakesNoInput) {
  EXPECT_FALSE(window.Press(CPoint(20, 20)));
  window.Root().SetFocus(bar);
  EXPECT_FALSE(window.KeyDown('a'));
}

}  // namespace
