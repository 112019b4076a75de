// Labels: what they draw and when, the word wrap and its centring, links, and translated texts.
#include "ui/AreaLabel.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "app/LanguageManager.h"
#include "tests/support/TempDir.h"
#include "tests/ui/WidgetFixture.h"
#include "ui/FontManager.h"

namespace {

using namespace widget_test;

class AreaLabelTest : public WidgetTest {
 protected:
  CAreaLabel* AddLabel(bool copy_background, bool fill_background, unsigned int width, unsigned int height) {
    auto* label = window.Add<CAreaLabel>(window.Root(), copy_background, fill_background);
    label->SetWidthAndHeight(width, height);
    label->SetTopLeft(CPoint(10, 10));
    return label;
  }
};

TEST_F(AreaLabelTest, AnEmptyOrTinyLabelDrawsNothingNotEvenItsFill) {
  window.Root().SetColourBrush(c_blue);
  struct Case {
    const char* text;
    unsigned int width, height;
    bool drawn;
  };
  for (const Case& c : {Case{"", 100, 30, false}, Case{"Label", 10, 30, false}, Case{"Label", 100, 10, false},
                        Case{"Label", 11, 11, true}, Case{"Label", 100, 30, true}}) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
    // Over the copied background of the parent, only the label's own fill shows red.
    CAreaLabel* label = AddLabel(true, true, c.width, c.height);
    label->SetColourBrush(c_red);
    label->SetLabel(c.text, false, false);
    window.PaintAll();
    EXPECT_EQ(CountIn(*label, c_red) > 0, c.drawn);
    EXPECT_EQ(CountIn(*label, c_blue) == c.width * c.height, !c.drawn);
    window.Root().RemoveArea(label);
  }
}

TEST_F(AreaLabelTest, WordWrapBreaksOnlyAtSpacesAndKeepsOverlongWordsWhole) {
  TTF_Font* font = CFontManager::Instance().GetFont("arial", 14);
  ASSERT_NE(font, nullptr);
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"ab cd", {"ab cd"}},
      {"ab WWWWWWWWWWWWWWWW cd", {"ab", "WWWWWWWWWWWWWWWW", "cd"}},
      {"WWWWWWWWWWWWWWWW", {"WWWWWWWWWWWWWWWW"}},
      {"WWWWWWWWWWWWWWWW ab", {"WWWWWWWWWWWWWWWW", "ab"}},
      {"", {""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    unsigned int height = 0;
    CAreaLabel::ConvertStringToLines(lines, c.text, 100, font, height);
    EXPECT_EQ(lines, c.lines) << c.text;
    EXPECT_EQ(height, static_cast<unsigned int>(TTF_FontLineSkip(font))) << c.text;
  }
}

// A word wider than a line (a path, a long German compound) is broken between whole characters:
// each piece but the last holds the most characters that fit, none is cut inside a character, the
// pieces put together give the word back, and the lines around it stay as they were.
TEST_F(AreaLabelTest, BreakingWideLinesCutsBetweenWholeCharactersAsLateAsTheyFit) {
  TTF_Font* font = CFontManager::Instance().GetFont("arial", 14);
  ASSERT_NE(font, nullptr);
  const auto width_of = [font](const std::string& text) {
    unsigned int width = 0, height = 0;
    CArea2::GetTextSize(text, width, height, font);
    return width;
  };
  const std::string u = "\xC3\xBC", euro = "\xE2\x82\xAC";
  std::string umlauts, euros;
  for (int i = 0; i < 30; ++i) umlauts += u;
  for (int i = 0; i < 20; ++i) euros += "x" + euro;
  struct Case {
    const char* why;
    std::string word;
    unsigned int width;
  };
  const Case cases[] = {
      {"a long ASCII word", "/home/somebody/Orlamo/Personalities/Acme.xml", 100},
      {"two-byte characters", umlauts, 100},
      {"three-byte characters between one-byte ones", euros, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> lines{"ab", c.word, "cd"};
    CAreaLabel::BreakWideLines(lines, c.width, font);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "ab");
    EXPECT_EQ(lines.back(), "cd");
    const std::vector<std::string> pieces(lines.begin() + 1, lines.end() - 1);
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_LE(width_of(pieces[i]), c.width - 8) << pieces[i];
      EXPECT_TRUE(ValidUtf8(pieces[i])) << testing::PrintToString(pieces[i]);
      joined += pieces[i];
      if (i + 1 == pieces.size()) continue;
      // With the next character the piece would not fit: nothing was broken earlier than needed.
      std::size_t next = 1;
      while (next < pieces[i + 1].size() && (static_cast<unsigned char>(pieces[i + 1][next]) & 0xC0) == 0x80) ++next;
      EXPECT_GT(width_of(pieces[i] + pieces[i + 1].substr(0, next)), c.width - 8) << pieces[i];
    }
    EXPECT_EQ(joined, c.word);
  }
  struct Kept {
    const char* why;
    std::vector<std::string> lines;
    unsigned int width;
    TTF_Font* font;
  };
  for (const Kept& c : {Kept{"lines that fit", {"ab cd", "ef"}, 100, font}, Kept{"no room at all", {"WWWW"}, 8, font},
                        Kept{"no font to measure with", {umlauts}, 100, nullptr}}) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> lines = c.lines;
    CAreaLabel::BreakWideLines(lines, c.width, c.font);
    EXPECT_EQ(lines, c.lines);
  }
}

// Painted, a label breaks a wide word only when told to; otherwise the word stands whole as before.
TEST_F(AreaLabelTest, AMultiLineLabelBreaksAWideWordOnlyWhenAskedTo) {
  const std::string word = "/home/somebody/Orlamo/Personalities/Acme.xml";
  for (bool break_words : {false, true}) {
    SCOPED_TRACE(break_words);
    CAreaLabel* label = AddLabel(false, false, 100, 100);
    label->SetMultiline(true);
    label->SetBreakWords(break_words);
    label->SetLabel("ab " + word, false, false);
    window.PaintAll();
    std::vector<std::string> expected{"ab", word};
    if (break_words) CAreaLabel::BreakWideLines(expected, 100, label->GetFont());
    EXPECT_EQ(label->GetLinesShown(), expected);
    EXPECT_EQ(label->GetLinesShown().size() > 2, break_words);
    window.Root().RemoveArea(label);
  }
}

TEST_F(AreaLabelTest, ABlockOfLinesIsCentredOnThePoint) {
  struct Case {
    size_t lines;
    int first_y;
  };
  for (const Case& c : {Case{1, 50}, Case{2, 40}, Case{3, 30}}) {
    const std::vector<std::string> lines(c.lines, "x");
    CPoint point(7, 50);
    CAreaLabel::GetHeightOffset(lines, point, 20);
    EXPECT_EQ(point, CPoint(7, c.first_y)) << c.lines;
  }
}

// The painted wrap: three bands of ink one line height apart, centred on the middle.
TEST_F(AreaLabelTest, AMultiLineLabelPaintsItsLinesCentredVertically) {
  CAreaLabel* label = AddLabel(false, false, 100, 100);
  label->SetColourBrush(c_black);
  label->SetColourFont(c_white);
  label->SetMultiline(true);
  label->SetLabel("ab WWWWWWWWWWWWWWWW cd", false, false);
  window.PaintAll();
  unsigned int width = 0, skip = 0;
  label->GetTextSize("ab", width, skip);
  int first = -1, last = -1;
  for (int y = 10; y < 110; ++y) {
    if (window.Count(c_black, Rect(10, y, 100, 1)) == 100) continue;
    if (first < 0) first = y;
    last = y;
  }
  ASSERT_GE(first, 0);
  // The ink of three lines spans about three line heights around the label's middle (y = 60).
  EXPECT_LT(first, 60 - static_cast<int>(skip));
  EXPECT_GT(last, 60 + static_cast<int>(skip));
  EXPECT_NEAR((first + last) / 2, 60, skip / 2);
}

// Fitted as a block (the text dialogs' refusal line, 94 x 44 in the smallest of them), the wrapped
// lines stay inside the label, its height too: first in a smaller font, then with "..." for the
// middle of the text, whose beginning and end both stay, the letter at its end whole.
TEST_F(AreaLabelTest, ABlockFittedLabelKeepsItsLinesInsideAndBothEndsOfItsText) {
  const std::string u = "\xC3\xBC";
  std::string long_text;
  for (int i = 0; i < 6; ++i) long_text += "this character cannot stand in a label of the library files ";
  struct Case {
    const char* why;
    std::string text;
    bool smaller, dots;
  };
  const Case cases[] = {
      {"wrapped at the label's own size", "Not allowed: " + u, false, false},
      {"a smaller font where three lines would stand taller", "Character not allowed: " + u, true, false},
      {"a smaller font for more lines", "Dieses Zeichen ist nicht erlaubt: " + u, true, false},
      {"dots in the middle at the smallest size", long_text + "here: " + u, true, true},
      {"a single word longer than the label", "Zeichen: " + std::string(40, 'W') + u, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CAreaLabel* label = AddLabel(false, false, 94, 44);
    label->SetMultiline(true);
    label->SetFitBlock(true);
    label->SetLabel(c.text, false, false);
    window.PaintAll();
    const std::vector<std::string>& lines = label->GetLinesShown();
    const int size = label->GetFontSizeShown();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(size < label->GetFontSize(), c.smaller) << size << ": " << testing::PrintToString(lines);
    unsigned int width = 0, skip = 0;
    label->GetTextSize("Ag", width, skip, size);
    EXPECT_LE(lines.size() * skip, 44u);
    std::string joined;
    for (const std::string& line : lines) {
      label->GetTextSize(line, width, skip, size);
      EXPECT_LE(width, 92u) << line;
      EXPECT_TRUE(ValidUtf8(line)) << line;
      joined += (joined.empty() ? "" : " ") + line;
    }
    const std::size_t dots = joined.find("...");
    EXPECT_EQ(dots != std::string::npos, c.dots) << joined;
    if (dots == std::string::npos) {
      EXPECT_EQ(joined, c.text);
      continue;
    }
    // What stands before the dots begins the text, what follows them ends it.
    const std::string head = joined.substr(0, dots), tail = joined.substr(dots + 3);
    EXPECT_FALSE(head.empty());
    EXPECT_EQ(c.text.substr(0, head.size()), head);
    ASSERT_GE(tail.size(), u.size());
    EXPECT_EQ(c.text.substr(c.text.size() - tail.size()), tail);
  }
}

TEST_F(AreaLabelTest, ARightAlignedLinkIsUnderlinedUpToFivePixelsBeforeTheEdge) {
  CAreaLabel* label = AddLabel(false, false, 150, 40);
  label->SetColourBrush(c_black);
  label->SetLink(true);
  label->SetAlignment(ALIGNMENT_RIGHT);
  label->SetLabel("open me", false, false);
  window.PaintAll();
  unsigned int w = 0, h = 0;
  label->GetTextSize("open me", w, h);
  const int y = 10 + 20 + static_cast<int>(h) / 2;
  const int left = 10 + 150 - 5 - static_cast<int>(w);
  const int right = 10 + 150 - 5;
  EXPECT_EQ(window.Pixel(left, y), CAreaLabel::c_colour_link);
  EXPECT_EQ(window.Pixel(right - 1, y), CAreaLabel::c_colour_link);
  EXPECT_NE(window.Pixel(left - 1, y), CAreaLabel::c_colour_link);
  EXPECT_NE(window.Pixel(right + 1, y), CAreaLabel::c_colour_link);
  EXPECT_EQ(CAreaLabel::c_colour_link, CColour8(64, 64, 255, 255));
}

// A link that wraps is underlined line by line, each as far as its own text reaches, where one
// line across the label's middle would underline nothing of the first line.
TEST_F(AreaLabelTest, AWrappedLinkUnderlinesEachOfItsLines) {
  for (TAlignment alignment : {ALIGNMENT_LEFT, ALIGNMENT_CENTRE}) {
    SCOPED_TRACE(alignment);
    CAreaLabel* label = AddLabel(false, false, 120, 80);
    label->SetColourBrush(c_black);
    label->SetMultiline(true);
    label->SetLink(true);
    label->SetAlignment(alignment);
    label->SetLabel("open this link to the library page", false, false);
    window.PaintAll();
    const std::vector<std::string>& lines = label->GetLinesShown();
    ASSERT_GE(lines.size(), 2u) << testing::PrintToString(lines);
    unsigned int width = 0, skip = 0;
    label->GetTextSize("Ag", width, skip);
    const int first = 10 + 40 - static_cast<int>((lines.size() - 1) * skip / 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(lines[i]);
      label->GetTextSize(lines[i], width, skip);
      const int left = alignment == ALIGNMENT_LEFT ? 10 : 10 + 60 - static_cast<int>(width) / 2;
      const int y = first + static_cast<int>(i * skip) + static_cast<int>(skip) / 2;
      EXPECT_EQ(window.Pixel(left, y), CAreaLabel::c_colour_link);
      EXPECT_EQ(window.Pixel(left + static_cast<int>(width) - 1, y), CAreaLabel::c_colour_link);
      EXPECT_NE(window.Pixel(left + static_cast<int>(width) + 2, y), CAreaLabel::c_colour_link);
    }
    window.Root().RemoveArea(label);
  }
}

TEST_F(AreaLabelTest, UpperCaseAppliesOnlyToTranslatedTexts) {
  support::TempDir common("common");
  CLanguageManager languages(false, std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources", common.Path());
  ASSERT_TRUE(languages.CopyLanguagesToUserDirectory());
  languages.Load();
  languages.SetSelected("Deutsch");
  toolkit.translate = [&languages](const std::string& text, bool upper) { return languages.Translate(text, upper); };
  struct Case {
    bool translate, upper;
    const char* label;
  };
  CAreaLabel* label = AddLabel(false, false, 100, 20);
  for (const Case& c : {Case{false, true, "Cancel"}, Case{true, false, "Abbrechen"}, Case{true, true, "ABBRECHEN"}}) {
    label->SetLabel("Cancel", c.translate, c.upper);
    EXPECT_EQ(label->GetLabel(), c.label);
  }
}

TEST_F(AreaLabelTest, APressReachesTheClickFunctionOnlyWhenOneIsSet) {
  CAreaLabel* label = AddLabel(false, false, 100, 20);
  EXPECT_FALSE(window.Press(CPoint(20, 15)));
  label->SetOnClick(log.Report("click"));
  EXPECT_TRUE(window.Press(CPoint(20, 15)));
  EXPECT_EQ(log.calls, std::vector<std::string>{"click"});
}

}  // namespace
