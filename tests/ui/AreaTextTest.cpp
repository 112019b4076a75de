// Texts measured, rendered, aligned and shortened in the shipped font, and rows and columns of
// controls laid out in a rectangle.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/PaintHarness.h"
#include "tests/support/Utf8Check.h"
#include "ui/Area.h"
#include "ui/AreaTextCache.h"
#include "ui/FontManager.h"
#include "ui/Utf8.h"

namespace {

constexpr int c_size = 14;

CRect TextRect(int left, int top, int width, int height) {
  CRect rect;
  rect.Init(left, top, width, height);
  return rect;
}

using support::ValidUtf8;

class AreaTextTest : public ::testing::Test {
 protected:
  AreaTextTest() : m_area(window.Add<CArea2>(window.Root(), 100u, 20u)) {
    m_area->SetFontName("arial");
    m_area->SetFontSize(c_size);
  }

  unsigned int Width(const std::string& text, int size = c_size) const {
    unsigned int width = 0, height = 0;
    m_area->GetTextSize(text, width, height, size);
    return width;
  }

  support::PaintHarness window{400, 200};
  CArea2* m_area;
};

TEST_F(AreaTextTest, MeasuringGivesTheWidthAndTheLineSkipAndNothingWithoutAFont) {
  TTF_Font* font = CFontManager::Instance().GetFont("arial", c_size);
  ASSERT_NE(font, nullptr);
  const unsigned int skip = static_cast<unsigned int>(TTF_FontLineSkip(font));
  unsigned int width = 99, height = 99;
  m_area->GetTextSize("", width, height);
  EXPECT_EQ(width, 0u);
  EXPECT_EQ(height, skip);

  m_area->GetTextSize("Hello", width, height);
  EXPECT_GT(width, 20u);
  EXPECT_EQ(height, skip);
  CRect rect(5, 5, 50, 50);
  m_area->GetTextSize("Hello", rect);
  EXPECT_EQ(rect.GetLeft(), 0);
  EXPECT_EQ(rect.GetWidth(), static_cast<int>(width));
  EXPECT_EQ(rect.GetHeight(), static_cast<int>(skip));
  // A larger size measures wider.
  EXPECT_GT(Width("Hello", 28), width);

  // No font: 0 x 0 in every form.
  CArea2::GetTextSize("Hello", width, height, static_cast<TTF_Font*>(nullptr));
  EXPECT_EQ(width, 0u);
  EXPECT_EQ(height, 0u);
  rect.Init(7, 8, 9, 10);
  CArea2::GetTextSize("Hello", rect, nullptr);
  EXPECT_EQ(rect.GetLeft(), 7);
  EXPECT_EQ(rect.GetWidth(), 0);
  EXPECT_EQ(rect.GetHeight(), 0);
  m_area->SetFontName("no such font");
  m_area->GetTextSize("Hello", width, height, c_size);
  EXPECT_EQ(width, 0u);
  EXPECT_EQ(height, 0u);
}

TEST_F(AreaTextTest, AlignmentMovesTheAnchorToThePicturesTopLeft) {
  const COrlamoImage picture(31, 15);
  struct Case {
    int horizontal, vertical, x, y;
  };
  const Case cases[] = {
      {2, 2, 35, 13},  // centred both ways, halves rounded down
      {0, 0, 50, 20},  {5, 5, 50, 20},  // the anchor at the top left
      {1, 1, 19, 5},   {4, 4, 19, 5},   // right and bottom edges
      {3, 3, 19, 20},  // right edge, top edge
  };
  for (const Case& c : cases) {
    CPoint at(50, 20);
    CArea2::AlignmentForImageRender(static_cast<TAlignment>(c.horizontal), static_cast<TAlignment>(c.vertical), at,
                                    picture);
    EXPECT_EQ(at.GetX(), c.x) << c.horizontal << "," << c.vertical;
    EXPECT_EQ(at.GetY(), c.y) << c.horizontal << "," << c.vertical;
  }
}

// The text's ink lands inside the rectangle the alignment gives, and nowhere without text, font
// or target.
TEST_F(AreaTextTest, RenderedTextIsBlendedWhereTheAlignmentPutsIt) {
  const CColour8 black(0, 0, 0, 255);
  COrlamoImage text;
  m_area->CreateText(text, "Hg", CColour8(255, 255, 255, 255));
  ASSERT_GT(text.GetWidth(), 0);
  for (const auto& [horizontal, vertical] : {std::pair{ALIGNMENT_CENTRE, ALIGNMENT_CENTRE},
                                              std::pair{ALIGNMENT_LEFT, ALIGNMENT_LEFT},
                                              std::pair{ALIGNMENT_RIGHT, ALIGNMENT_BOTTOM}}) {
    COrlamoImage target(200, 100);
    target.Fill(black);
    m_area->RenderTextToImage(target, "Hg", CColour8(255, 255, 255, 255), CPoint(100, 50), horizontal, vertical);
    CPoint corner(100, 50);
    CArea2::AlignmentForImageRender(horizontal, vertical, corner, text);
    unsigned int lit = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (target.GetPixel(x, y) == black) continue;
        ++lit;
        EXPECT_TRUE(x >= corner.GetX() && x < corner.GetX() + text.GetWidth() && y >= corner.GetY() &&
                    y < corner.GetY() + text.GetHeight())
            << x << "," << y;
      }
    }
    EXPECT_GT(lit, 10u) << horizontal;
  }

  COrlamoImage target(50, 50);
  target.Fill(black);
  m_area->RenderTextToImage(target, "", CColour8(255, 255, 255, 255), CPoint(25, 25), ALIGNMENT_CENTRE,
                            ALIGNMENT_CENTRE);
  CArea2::RenderTextToImage(target, "Hg", CColour8(255, 255, 255, 255), "no such font", c_size, CPoint(25, 25),
                            ALIGNMENT_CENTRE, ALIGNMENT_CENTRE);
  EXPECT_EQ(target, [&] {
    COrlamoImage same(50, 50);
    same.Fill(black);
    return same;
  }());
  COrlamoImage empty;
  m_area->RenderTextToImage(empty, "Hg", CColour8(255, 255, 255, 255), CPoint(0, 0), ALIGNMENT_LEFT, ALIGNMENT_LEFT);
  EXPECT_EQ(empty.GetWidth(), 0);

  // An empty text leaves the picture as it was.
  COrlamoImage kept(3, 4);
  m_area->CreateText(kept, "", CColour8(255, 255, 255, 255));
  EXPECT_EQ(kept.GetWidth(), 3);
  EXPECT_EQ(kept.GetHeight(), 4);
}

// A screen that hides forgets the texts kept since it showed: those kept before the mark stay, and
// a text drawn again after forgetting comes out the same.
TEST_F(AreaTextTest, TextsKeptSinceAMarkAreForgottenAndThoseBeforeStay) {
  const auto draw = [this](const std::string& text) {
    COrlamoImage target(300, 40);
    target.Fill(CColour8(0, 0, 0, 255));
    m_area->RenderTextToImage(target, text, CColour8(255, 255, 255, 255), CPoint(0, 0), ALIGNMENT_LEFT, ALIGNMENT_LEFT);
    return target;
  };
  const unsigned long before = text_cache::GetMark();
  for (int i = 0; i < 2; ++i) draw("kept before the mark 7351");  // kept from its second drawing on
  const unsigned long mark = text_cache::GetMark();
  ASSERT_GT(mark, before);
  for (int i = 0; i < 2; ++i) draw("kept after the mark 7352");
  const unsigned int width = Width("kept after the mark 7352");
  const COrlamoImage first = draw("kept after the mark 7352");

  EXPECT_GT(text_cache::ForgetSince(mark), 0u);
  EXPECT_EQ(text_cache::ForgetSince(mark), 0u) << "nothing kept since is left";
  EXPECT_GT(text_cache::ForgetSince(before), 0u) << "what was kept before the mark stayed";
  EXPECT_EQ(Width("kept after the mark 7352"), width);
  EXPECT_EQ(draw("kept after the mark 7352"), first);
}

TEST_F(AreaTextTest, DotsReplaceTheMiddleTwoCharactersARound) {
  struct Case {
    std::string text;
    std::string maximum_of;  // the widest text allowed is this one's width
    std::string expected;
  };
  const Case cases[] = {
      {"abcdefghijklmnop", "abcdefghijklmnop", "abcdefghijklmnop"},  // fits: unchanged
      {"abcdefghijklmnop", "abcdef...lmnop", "abcdef...lmnop"},
      {"abcdefghijklmnop", "abcde...mnop", "abcde...mnop"},
      {"abcdefg", "", "a...g"},  // 7 bytes: one round, then 5 are too few to go on
      {"abcdef", "", "abcdef"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    m_area->ShrinkTextByReplacingWithDots(Width(c.maximum_of), c_size, text);
    EXPECT_EQ(text, c.expected) << c.text << " in the width of " << c.maximum_of;
  }
  // Without a font nothing changes.
  m_area->SetFontName("no such font");
  std::string text = "abcdefghijklmnop";
  m_area->ShrinkTextByReplacingWithDots(1, c_size, text);
  EXPECT_EQ(text, "abcdefghijklmnop");
}

// Whole characters are cut, so a label with letters beyond ASCII stays valid text at every width
// and still renders.
TEST_F(AreaTextTest, ShorteningNeverCutsACharacterInTwo) {
  const std::string label = "Überblendungsgeschwindigkeit für Ölfässer äöü ÄÖÜ ß € 中文";
  ASSERT_TRUE(ValidUtf8(label));
  const unsigned int full = Width(label);
  ASSERT_GT(full, 0u);
  for (unsigned int maximum = 0; maximum <= full; maximum += 3) {
    std::string text = label;
    m_area->ShrinkTextByReplacingWithDots(maximum, c_size, text);
    ASSERT_TRUE(ValidUtf8(text)) << maximum;
    EXPECT_LE(utf8::Length(text), utf8::Length(label));
    if (utf8::Length(text) > 6) {
      EXPECT_LE(Width(text), maximum);
    }
    COrlamoImage picture;
    m_area->CreateText(picture, text, CColour8(255, 255, 255, 255));
    EXPECT_GT(picture.GetWidth(), 0) << maximum << ": " << text;
  }
  // Characters, not bytes: seven two-byte letters become five characters.
  std::string text = "ääääääö";
  m_area->ShrinkTextByReplacingWithDots(1, c_size, text);
  EXPECT_EQ(text, "ä...ö");
}

// The shortening as it was first written: two characters fewer a round, measuring every round.
std::string DotsRoundByRound(const CArea2& area, unsigned int maximum, int size, std::string text) {
  TTF_Font* font = CFontManager::Instance().GetFont(area.GetFontName(), static_cast<unsigned int>(size));
  for (std::size_t length = utf8::Length(text); length > 6; length = utf8::Length(text)) {
    unsigned int width = 0, height = 0;
    CArea2::GetTextSize(text, width, height, font);
    if (width <= maximum) break;
    const std::size_t middle = length / 2;
    text = text.substr(0, utf8::Offset(text, middle - 2)) + "..." + text.substr(utf8::Offset(text, middle + 3));
  }
  return text;
}

// Searching for the round gives what stepping round by round gave, for labels of every ordinary
// length and cells of every ordinary width.
TEST_F(AreaTextTest, TheSearchedShorteningEqualsTheRoundByRoundOne) {
  const std::string letters = "Moving Head Spot 575 with Zoom, Iris & Prism (Mode 2) Überblendung ÄÖÜ ß € 中文 ";
  const std::size_t lengths[] = {0, 5, 6, 7, 8, 9, 12, 16, 17, 31, 32, 33, 50, 64, 81, 100, 163, 250};
  const unsigned int widths[] = {0, 1, 4, 12, 20, 33, 47, 60, 85, 111, 150, 200, 333, 640};
  for (std::size_t length : lengths) {
    std::string label;
    for (std::size_t i = 0; utf8::Length(label) < length; ++i) {
      const std::size_t at = utf8::Offset(letters, i % utf8::Length(letters));
      label += letters.substr(at, utf8::Offset(letters, i % utf8::Length(letters) + 1) - at);
    }
    for (unsigned int width : widths) {
      for (int size : {9, c_size, 24}) {
        SCOPED_TRACE(testing::Message() << length << " characters in " << width << " pixels at " << size);
        std::string text = label;
        m_area->ShrinkTextByReplacingWithDots(width, size, text);
        EXPECT_EQ(text, DotsRoundByRound(*m_area, width, size, label));
      }
    }
  }
}

// A label of a hundred thousand letters is cut to what a cell shows at once, without measuring it
// a round at a time (which took minutes): what is measured is a few texts no longer than the cell
// has pixels, never the label itself.
TEST_F(AreaTextTest, AHugeLabelIsShortenedAtOnce) {
  const std::string label(100000, 'W');
  std::string text = label;
  int size = c_size;
  const unsigned long long shaped = text_cache::GetBytesShaped();
  m_area->ShrinkText(111, size, text);
  EXPECT_LE(text_cache::GetBytesShaped() - shaped, 20u * 111u);
  EXPECT_EQ(size, 9);
  EXPECT_LE(Width(text, size), 111u);
  EXPECT_GT(Width(text, size), 80u) << "no more is cut than must be: " << text;
  EXPECT_EQ(text.substr(0, 3), "WWW");
  EXPECT_NE(text.find("..."), std::string::npos);
}

TEST_F(AreaTextTest, ShrinkingLowersTheSizeToNineThenUsesDots) {
  // Fits: neither size nor text changes.
  std::string text = "abcdefghijklmnop";
  int size = c_size;
  m_area->ShrinkText(Width(text) + 1, size, text);
  EXPECT_EQ(size, c_size);
  EXPECT_EQ(text, "abcdefghijklmnop");

  // Fits at a smaller size: the size goes down until it fits, the text stays.
  size = 24;
  m_area->ShrinkText(Width(text, 16), size, text);
  EXPECT_LE(size, 16);
  EXPECT_GT(size, 9);
  EXPECT_LE(Width(text, size), Width(text, 16));
  EXPECT_EQ(text, "abcdefghijklmnop");

  // Too wide even at 9: the size stops there and the middle gives way.
  size = 20;
  m_area->ShrinkText(Width("abcdefghijklmnop", 9) / 2, size, text);
  EXPECT_EQ(size, 9);
  EXPECT_NE(text.find("..."), std::string::npos);
  EXPECT_LT(text.size(), 16u);

  // From 9 or below one step down is still taken; the reducing form leaves the text alone.
  text = "abcdefghijklmnop";
  size = 9;
  m_area->ShrinkTextByReducingFontSize(1, size, text);
  EXPECT_EQ(size, 8);
  EXPECT_EQ(text, "abcdefghijklmnop");
}

TEST(AreaLayoutTest, ARowOrColumnFillsTheRectangleWithExactSpacing) {
  support::PaintHarness window(400, 200);
  std::vector<CArea2*> areas;
  for (int i = 0; i < 3; ++i) areas.push_back(window.Add<CArea2>(window.Root(), 10u, 10u));
  const auto rects = [&areas] {
    std::vector<std::vector<int>> out;
    for (CArea2* area : areas) {
      const CRect r = area->GetRect();
      out.push_back({r.GetLeft(), r.GetTop(), r.GetWidth(), r.GetHeight()});
    }
    return out;
  };
  using Rects = std::vector<std::vector<int>>;

  CArea2::ArrangeControls(areas, TextRect(0, 0, 300, 50), 10, ORIENTATION_HORIZONTAL);
  EXPECT_EQ(rects(), (Rects{{0, 0, 93, 50}, {103, 0, 94, 50}, {207, 0, 93, 50}}));
  CRect column;
  column.Init(5, 10, 40, 100);
  CArea2::ArrangeControls(areas, column, 5, ORIENTATION_VERTICAL);
  EXPECT_EQ(rects(), (Rects{{5, 10, 40, 30}, {5, 45, 40, 30}, {5, 80, 40, 30}}));

  // Out of bounds: nothing moves.
  CRect wide;
  wide.Init(0, 0, 2560, 50);
  CArea2::ArrangeControls(areas, wide, 10, ORIENTATION_HORIZONTAL);
  CRect low;
  low.Init(0, 0, 300, 5);
  CArea2::ArrangeControls(areas, low, 10, ORIENTATION_HORIZONTAL);
  EXPECT_EQ(rects(), (Rects{{5, 10, 40, 30}, {5, 45, 40, 30}, {5, 80, 40, 30}}));

  // Gaps longer than the rectangle give empty entries, not sizes wrapped around.
  CRect narrow;
  narrow.Init(0, 0, 15, 50);
  CArea2::ArrangeControls(areas, narrow, 10, ORIENTATION_HORIZONTAL);
  for (const auto& r : rects()) {
    EXPECT_EQ(r[2], 0);
    EXPECT_EQ(r[3], 50);
  }
  CArea2::ArrangeControls(areas, TextRect(0, 0, 300, 15), 10, ORIENTATION_VERTICAL);
  for (const auto& r : rects()) EXPECT_EQ(r[3], 0);

  // One area takes the whole rectangle either way; a null entry keeps its place unmoved.
  CRect whole;
  whole.Init(3, 4, 120, 60);
  for (TOrientation orientation : {ORIENTATION_HORIZONTAL, ORIENTATION_VERTICAL}) {
    CArea2::ArrangeControls({areas[0]}, whole, 10, orientation);
    EXPECT_EQ(rects()[0], (std::vector<int>{3, 4, 120, 60})) << orientation;
  }
  CArea2::ArrangeControls({areas[0], nullptr, areas[2]}, TextRect(0, 0, 300, 50), 10, ORIENTATION_HORIZONTAL);
  EXPECT_EQ(rects()[0], (std::vector<int>{0, 0, 93, 50}));
  EXPECT_EQ(rects()[2], (std::vector<int>{207, 0, 93, 50}));
}

TEST(AreaLayoutTest, RectanglesAndGridsFollowTheSameRuleWithTheirOwnLimits) {
  CRect a, b;
  std::vector<CRect*> rects{&a, &b};
  CRect wide;
  wide.Init(0, 0, 2048, 50);
  CArea2::ArrangeControls(rects, wide, 0, ORIENTATION_HORIZONTAL);
  EXPECT_EQ(a.GetWidth(), 0);  // wider than 2047: left alone
  CArea2::ArrangeControls(rects, TextRect(0, 0, 100, 50), 10, ORIENTATION_HORIZONTAL);
  EXPECT_EQ(a.GetWidth(), 45);
  EXPECT_EQ(b.GetLeft(), 55);
  EXPECT_EQ(b.GetWidth(), 45);

  support::PaintHarness window(800, 800);
  std::vector<CArea2*> areas;
  for (int i = 0; i < 66; ++i) areas.push_back(window.Add<CArea2>(window.Root(), 7u, 7u));
  CArea2::ArrangeControlsGrid(areas, TextRect(0, 0, 800, 800), 0);
  EXPECT_EQ(areas[0]->GetRect().GetWidth(), 100);
  EXPECT_EQ(areas[0]->GetRect().GetHeight(), 100);
  EXPECT_EQ(areas[9]->GetRect().GetLeft(), 100);  // second row, second column
  EXPECT_EQ(areas[9]->GetRect().GetTop(), 100);
  EXPECT_EQ(areas[63]->GetRect().GetLeft(), 700);
  EXPECT_EQ(areas[63]->GetRect().GetTop(), 700);
  EXPECT_EQ(areas[64]->GetRect().GetWidth(), 7);  // beyond the 64th: not placed
}

}  // namespace
