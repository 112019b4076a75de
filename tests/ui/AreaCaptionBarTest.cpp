// Caption bars: fitting the caption, upper case, reading upwards, and no input.
#include "ui/AreaCaptionBar.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "tests/ui/WidgetFixture.h"
#include "ui/FontManager.h"

namespace {

using namespace widget_test;

class AreaCaptionBarTest : public WidgetTest {
 protected:
  // The first and the last row along a vertical bar that the painted text reaches (white pen on
  // black: the text is lighter than the frame under it); last < first when none does.
  std::pair<int, int> InkRows() const {
    int first = 1000, last = -1;
    for (int y = 0; y < static_cast<int>(bar->GetHeight()); ++y)
      for (int x = 12; x < 38; ++x)
        if (window.Pixel(x, y).GetRed() > 120) {
          first = std::min(first, y);
          last = std::max(last, y);
        }
    return {first, last};
  }

  // Labels the bar with the caption, 10 pixels longer than the length a vertical bar draws in
  // (shorter than the bar), and fits it: the text fitted and its width.
  std::pair<std::string, unsigned int> FitTenTooLong(const std::string& caption) {
    unsigned int full = 0, height = 0;
    bar->GetTextSize(caption, full, height);
    bar->SetHeight(full + 10);
    bar->SetLabel(caption, false, false);
    std::string shown = caption;
    unsigned int width = 0;
    bar->ShrinkString(shown, width, height);
    return {shown, width};
  }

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
    EXPECT_LE(width, 180u) << text << ": the length it is drawn in, 10 short of each end";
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

TEST_F(AreaCaptionBarTest, UpperCaseWithoutTranslationTakesTheCapitalsOfEveryLetter) {
  bar->SetLabel("größe 12", false, true);
  EXPECT_EQ(bar->GetLabel(), "GRÖSSE 12");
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

// A caption a little longer than the bar less its ends was drawn whole but cut at both ends
// ("1-channel" read "-channe"): the painted text is as long as the shortened text measures.
TEST_F(AreaCaptionBarTest, AVerticalCaptionIsDrawnWholeWithinTheBar) {
  window.Root().SetColourBrush(c_black);
  bar->SetColourPen(c_white);
  bar->SetColourBrush(c_black);
  for (const std::string caption : {"1-channel", "ÜBERSCHRIFT"}) {
    SCOPED_TRACE(caption);
    const auto [shown, width] = FitTenTooLong(caption);
    window.PaintAll();
    const auto [first, last] = InkRows();
    ASSERT_GE(last, first);
    const int ink = last - first + 1;
    EXPECT_GE(first, 10);
    EXPECT_LE(last, static_cast<int>(bar->GetHeight()) - 11);
    // Side bearings aside, every column of the shortened text reached the picture.
    EXPECT_GE(ink + 4, static_cast<int>(width)) << shown;
    EXPECT_NE(shown, caption) << "the caption had to be shortened";
  }
}

// A title kept whole: a caption a little too long is drawn whole at a lower size, within the
// bar's ends; one far too long is still shortened once the smallest size is reached.
TEST_F(AreaCaptionBarTest, AVerticalTitleKeptWholeLowersItsSizeBeforeItIsShortened) {
  window.Root().SetColourBrush(c_black);
  bar->SetColourPen(c_white);
  bar->SetColourBrush(c_black);
  bar->SetKeepWhole(true);
  for (const std::string caption : {"1-channel", "RENAME MANUFACTURER"}) {
    SCOPED_TRACE(caption);
    const auto [shown, width] = FitTenTooLong(caption);
    EXPECT_EQ(shown, caption);
    EXPECT_LE(width, bar->GetHeight() - 20);
    EXPECT_EQ(bar->GetFontSize(), 18) << "the bar's own size stays for the next text";
    window.PaintAll();
    const auto [first, last] = InkRows();
    ASSERT_GE(last, first);
    EXPECT_GE(first, 10);
    EXPECT_LE(last, static_cast<int>(bar->GetHeight()) - 11);
    // Drawn at the size it was fitted at: as long as it measures, side bearings aside.
    EXPECT_NEAR(last - first + 1, static_cast<int>(width), 4);
  }
  bar->SetHeight(200);
  std::string text = "A caption far too long to stand along the bar even at the smallest size";
  unsigned int width = 0, height = 0;
  bar->ShrinkString(text, width, height);
  EXPECT_NE(text.find("..."), std::string::npos) << text;
  EXPECT_LE(width, 180u);
}

TEST_F(AreaCaptionBarTest, ACaptionBarTakesNoInput) {
  EXPECT_FALSE(window.Press(CPoint(20, 20)));
  window.Root().SetFocus(bar);
  EXPECT_FALSE(window.KeyDown('a'));
}

// The size a horizontal caption settles on is the largest from where it starts whose line takes at
// most 0.6 of the bar's height (1 when none does), whichever height it came from.
TEST_F(AreaCaptionBarTest, AHorizontalCaptionTakesTheLargestSizeWhoseLineFits) {
  bar->SetOrientation(ORIENTATION_HORIZONTAL);
  const auto line = [this](int size) {
    TTF_Font* font = CFontManager::Instance().GetFont(bar->GetFontName(), static_cast<unsigned int>(size));
    return font ? TTF_FontLineSkip(font) : 0;
  };
  const auto expected = [&](int start, unsigned int height) {
    for (int size = start; size > 1; --size)
      if (line(size) <= 0.6 * height) return size;
    return 1;
  };
  // Heights in the order a bar may meet them: shrinking, growing back (the size stays), tiny.
  for (unsigned int height : {200u, 40u, 30u, 24u, 20u, 17u, 12u, 60u, 10u, 4u, 1u}) {
    const int start = bar->GetFontSize();
    bar->SetWidthAndHeight(200, height);
    std::string text = "Sub 12";
    unsigned int width = 0, text_height = 0;
    bar->ShrinkString(text, width, text_height);
    EXPECT_EQ(bar->GetFontSize(), expected(start, height)) << "height " << height << " from size " << start;
  }
}

// Bars of one size share their frame: each still shows its own pen and lie, exactly as a bar
// painted alone does.
TEST_F(AreaCaptionBarTest, BarsOfOneSizePaintTheirOwnPenAndFlip) {
  window.Root().SetColourBrush(c_black);
  bar->SetColourPen(c_white);
  bar->SetWidthAndHeight(50, 200);
  window.PaintAll();
  const auto picture = [this](const CAreaCaptionBar& area) {
    std::vector<CColour8> pixels;
    for (int y = 0; y < static_cast<int>(area.GetHeight()); ++y)
      for (int x = 0; x < static_cast<int>(area.GetWidth()); ++x)
        pixels.push_back(window.Pixel(area.GetLeft() + x, area.GetTop() + y));
    return pixels;
  };
  const std::vector<CColour8> alone = picture(*bar);
  auto* other = window.Add<CAreaCaptionBar>(window.Root(), false);
  other->SetWidthAndHeight(50, 200);
  other->SetLeft(100);
  other->SetColourPen(c_red);
  window.PaintAll();
  EXPECT_NE(picture(*other), alone);
  EXPECT_EQ(picture(*bar), alone);
  other->SetColourPen(c_white);
  window.PaintAll();
  EXPECT_EQ(picture(*other), alone);
  // Turned over, at its next layout it shows its frame turned, and the same again once back.
  other->SetFlip(true);
  other->Resize(false);
  window.PaintAll();
  EXPECT_NE(picture(*other), alone);
  other->SetFlip(false);
  other->Resize(false);
  window.PaintAll();
  EXPECT_EQ(picture(*other), alone);
}

}  // namespace
