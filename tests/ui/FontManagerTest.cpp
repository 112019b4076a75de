#include "ui/FontManager.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/OrlamoImage.h"
#include "tests/support/PaintHarness.h"
#include "ui/Area.h"
#include "ui/AreaTextCache.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

fs::path ShippedArial() { return support::PaintHarness::FontFolder() / "arial.ttf"; }

TEST(FontManagerTest, TheShippedFontsAreFoundByNameIgnoringCase) {
  CFontManager fonts;
  fonts.Load(support::PaintHarness::FontFolder());
  TTF_Font* arial = fonts.GetFont("arial", 14);
  ASSERT_NE(arial, nullptr);
  for (const char* name : {"ARIAL", "Arial", "aRiAl"}) EXPECT_EQ(fonts.GetFont(name, 14), arial) << name;
  EXPECT_NE(fonts.GetFont("helvetica-normal", 14), nullptr);
  EXPECT_EQ(fonts.GetFont("arial.ttf", 14), nullptr);
  EXPECT_EQ(fonts.GetFont("aria", 14), nullptr);
  // The same file at another size is opened apart.
  TTF_Font* larger = fonts.GetFont("arial", 28);
  ASSERT_NE(larger, nullptr);
  EXPECT_NE(larger, arial);
  EXPECT_EQ(TTF_FontHeight(larger) > TTF_FontHeight(arial), true);
}

// Texts drawn again come from what was kept per font and colour: the same pixels as drawn afresh,
// for each colour and size apart; a font closing tells the keepers so, and a font opened later on
// its handle gets texts of its own.
TEST(FontManagerTest, TextsDrawnAgainMatchTheirFirstDrawingAndAClosedFontIsNoticed) {
  const unsigned int generation = CFontManager::GetGeneration();
  {
    CFontManager fonts;
    fonts.Load(support::PaintHarness::FontFolder());
    TTF_Font* small = fonts.GetFont("arial", 11);
    TTF_Font* large = fonts.GetFont("arial", 20);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    const CColour8 black(0, 0, 0, 255), red(255, 0, 0, 255);
    for (TTF_Font* font : {small, large})
      for (const CColour8& colour : {black, red}) {
        COrlamoImage fresh;
        CArea2::CreateText(fresh, "128", colour, font);
        ASSERT_GT(fresh.GetWidth(), 0);
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(font, "128", &w, &h), 0);
        // First, second (kept from then on) and third drawing, each onto a clean picture.
        for (int round = 0; round < 3; ++round) {
          COrlamoImage drawn(fresh.GetWidth(), fresh.GetHeight());
          COrlamoImage expected(fresh.GetWidth(), fresh.GetHeight());
          expected.BlendText(CPoint(0, 0), fresh);
          CArea2::RenderTextToImage(drawn, "128", CColour8(0u), colour, font, CPoint(0, 0), ALIGNMENT_LEFT,
                                    ALIGNMENT_TOP);
          EXPECT_TRUE(drawn == expected) << "round " << round;
          unsigned int width = 0, height = 0;
          CArea2::GetTextSize("128", width, height, font);
          EXPECT_EQ(width, static_cast<unsigned int>(w)) << "round " << round;
        }
      }
    // A text drawing nothing after one that drew leaves the target as it was.
    COrlamoImage blank(20, 20), untouched(20, 20);
    CArea2::RenderTextToImage(blank, "", CColour8(0u), black, small, CPoint(0, 0), ALIGNMENT_LEFT, ALIGNMENT_TOP);
    EXPECT_TRUE(blank == untouched);

    // A font that closes takes what was kept for its handle with it: a font opened later on the
    // same handle draws and measures as itself, not as the closed one.
    const unsigned long mark = fonts.GetCountOpened();
    const unsigned long kept = text_cache::GetMark();
    TTF_Font* closing = fonts.GetFont("arial", 12);
    ASSERT_NE(closing, nullptr);
    for (int round = 0; round < 2; ++round) {
      COrlamoImage drawn(60, 30);
      CArea2::RenderTextToImage(drawn, "128", CColour8(0u), red, closing, CPoint(0, 0), ALIGNMENT_LEFT, ALIGNMENT_TOP);
      unsigned int width = 0, height = 0;
      CArea2::GetTextSize("128", width, height, closing);
    }
    EXPECT_EQ(fonts.CloseUnheld(mark), 1u);
    // The allocator hands a freed handle to the next font that opens; under AddressSanitizer, which
    // holds freed memory back, none is reused, and what shows is that nothing is kept for it.
    TTF_Font* reused = nullptr;
    for (unsigned int size = 30; size < 40 && reused != closing; ++size) reused = fonts.GetFont("arial", size);
    if (reused == closing) {
      COrlamoImage fresh;
      CArea2::CreateText(fresh, "128", red, reused);
      COrlamoImage drawn(fresh.GetWidth(), fresh.GetHeight());
      COrlamoImage expected(fresh.GetWidth(), fresh.GetHeight());
      expected.BlendText(CPoint(0, 0), fresh);
      CArea2::RenderTextToImage(drawn, "128", CColour8(0u), red, reused, CPoint(0, 0), ALIGNMENT_LEFT, ALIGNMENT_TOP);
      EXPECT_TRUE(drawn == expected);
      int w = 0, h = 0;
      ASSERT_EQ(TTF_SizeUTF8(reused, "128", &w, &h), 0);
      unsigned int width = 0, height = 0;
      CArea2::GetTextSize("128", width, height, reused);
      EXPECT_EQ(width, static_cast<unsigned int>(w));
    } else {
      EXPECT_EQ(text_cache::ForgetSince(kept), 0u) << "the closed font's texts are still kept";
    }
  }
  EXPECT_NE(CFontManager::GetGeneration(), generation);
}

TEST(FontManagerTest, FilesAreListedFonThenTtfThenOtfEachSortedByName) {
  support::TempDir folder("fonts");
  for (const char* name : {"b.otf", "a.ttf", "Z.ttf", "c.fon", "A.FON", "notes.txt"}) folder.Write(name, "x");
  fs::create_directories(folder.Path() / "sub.ttf");
  CFontManager fonts;
  fonts.Load(folder.Path());
  std::vector<std::string> listed;
  for (unsigned int i = 0; i < fonts.GetCountAvailable(); ++i) listed.push_back(fonts.GetItemAvailable(i));
  EXPECT_EQ(listed, (std::vector<std::string>{"A.FON", "c.fon", "Z.ttf", "a.ttf", "b.otf"}));
  EXPECT_EQ(fonts.GetItemAvailable(5), "");
  EXPECT_EQ(fonts.IndexOf("a"), 0);
  EXPECT_EQ(fonts.IndexOf("B"), 4);
  EXPECT_EQ(fonts.IndexOf("sub"), -1);
}

// A name present with several extensions opens the first in the list; a file SDL2_ttf cannot read
// gives null, and so does asking again.
TEST(FontManagerTest, TheFirstListedFileOfANameIsTheOneOpened) {
  struct Case {
    std::vector<const char*> broken;  // files holding no font
    std::vector<const char*> good;    // copies of the shipped font
    bool found;
  };
  const Case cases[] = {
      {{"arial.fon"}, {"arial.ttf"}, false},
      {{"arial.otf"}, {"arial.ttf"}, true},
      {{"Arial.ttf"}, {"arial.ttf"}, false},
      {{}, {"ARIAL.otf"}, true},
  };
  for (const Case& c : cases) {
    support::TempDir folder("fonts");
    for (const char* name : c.broken) folder.Write(name, "no font here");
    for (const char* name : c.good) fs::copy_file(ShippedArial(), folder.Path() / name);
    CFontManager fonts;
    fonts.Load(folder.Path());
    EXPECT_EQ(fonts.GetFont("arial", 12) != nullptr, c.found) << fonts.GetItemAvailable(0);
    EXPECT_EQ(fonts.GetFont("arial", 12) != nullptr, c.found) << fonts.GetItemAvailable(0);
  }
}

TEST(FontManagerTest, AnUnknownNameCachesNothingAndOpenedFontsOutliveANewList) {
  support::TempDir folder("fonts");
  CFontManager fonts;
  fonts.Load(folder.Path());
  EXPECT_EQ(fonts.GetCountAvailable(), 0u);
  EXPECT_EQ(fonts.GetFont("arial", 12), nullptr);
  fs::copy_file(ShippedArial(), folder.Path() / "arial.ttf");
  fonts.Load(folder.Path());
  TTF_Font* arial = fonts.GetFont("arial", 12);
  ASSERT_NE(arial, nullptr);
  fs::remove(folder.Path() / "arial.ttf");
  fonts.Load(folder.Path());
  EXPECT_EQ(fonts.GetFont("arial", 12), arial);
  EXPECT_EQ(fonts.GetFont("arial", 13), nullptr);
}

TEST(FontManagerTest, AFontsLabelIsItsFileNameUpToTheLastDot) {
  CFontManager fonts;  // starts SDL2_ttf
  struct Case {
    const char* file;
    const char* label;
  };
  for (const Case& c : {Case{"my.font.ttf", "my.font"}, Case{"plain", "plain"}, Case{"arial.TTF", "arial"}}) {
    CFont font(fs::path("/nowhere") / c.file, 10);
    EXPECT_EQ(font.GetLabel(), c.label);
    EXPECT_EQ(font.GetHandle(), nullptr);
    EXPECT_EQ(font.GetSize(), 10u);
  }
  CFont a(ShippedArial(), 10), b(ShippedArial(), 10), c(ShippedArial(), 11);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a != c);
  EXPECT_NE(a.GetHandle(), nullptr);
}

// Fitting a caption measures sizes it never draws: a size not open is measured without staying
// open, to the same height as the font opened; an open size answers from itself.
TEST(FontManagerTest, ALineHeightIsMeasuredWithoutKeepingTheSizeOpen) {
  CFontManager fonts;
  fonts.Load(support::PaintHarness::FontFolder());
  unsigned int smaller = 0;
  for (unsigned int size : {9u, 18u, 36u}) {
    for (const auto& [name, file] : {std::pair{"arial", "arial.ttf"}, std::pair{"HELVETICA-normal", "helvetica-normal.ttf"}}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(size));
      const unsigned int skip = fonts.GetLineSkip(name, size);
      EXPECT_GT(skip, smaller);
      EXPECT_EQ(fonts.GetCountOpen(), 0u);
      EXPECT_EQ(fonts.GetLineSkip(name, size), skip);
      CFont opened(support::PaintHarness::FontFolder() / file, size);
      ASSERT_NE(opened.GetHandle(), nullptr);
      EXPECT_EQ(skip, static_cast<unsigned int>(TTF_FontLineSkip(opened.GetHandle())));
    }
    smaller = fonts.GetLineSkip("arial", size);
  }
  TTF_Font* open = fonts.GetFont("arial", 12);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(fonts.GetLineSkip("Arial", 12), static_cast<unsigned int>(TTF_FontLineSkip(open)));
  EXPECT_EQ(fonts.GetCountOpen(), 1u);
  EXPECT_EQ(fonts.GetLineSkip("no such font", 12), 0u);
}

// A screen that hides closes the fonts opened since it showed that no area holds: an area's font
// stays open (the same handle) until the area lets it go, fonts opened before the mark stay, a
// line height stays known without opening the font again, and a font opened again draws alike.
TEST(FontManagerTest, FontsOpenedSinceAMarkCloseOnceNoAreaHoldsThem) {
  CFontManager& fonts = CFontManager::Instance();
  fonts.Load(support::PaintHarness::FontFolder());
  // Sizes no other test opens, so that what is open before the mark is known.
  TTF_Font* older = fonts.GetFont("arial", 71);
  ASSERT_NE(older, nullptr);
  auto area = std::make_unique<CArea2>(nullptr, 10u, 10u);
  const unsigned long mark = fonts.GetCountOpened();

  TTF_Font* passing = fonts.GetFont("arial", 72);  // drawn with and let go, as a paint does
  ASSERT_NE(passing, nullptr);
  const CColour8 black(0, 0, 0, 255);
  COrlamoImage first;
  CArea2::CreateText(first, "128", black, passing);
  ASSERT_GT(first.GetWidth(), 0u);
  const unsigned int skip = fonts.GetLineSkip("Arial", 73);
  TTF_Font* measured = fonts.GetFont("arial", 73);
  EXPECT_EQ(skip, static_cast<unsigned int>(TTF_FontLineSkip(measured)));
  area->SetFontSize(75);
  TTF_Font* let_go = area->GetFont();
  area->SetFontSize(74);  // lets 75 go
  TTF_Font* held = area->GetFont();
  ASSERT_NE(held, nullptr);

  const unsigned int open = fonts.GetCountOpen();
  const unsigned int generation = CFontManager::GetGeneration();
  EXPECT_EQ(fonts.CloseUnheld(mark), 3u) << "72, 73 and 75";
  EXPECT_EQ(fonts.GetCountOpen(), open - 3);
  EXPECT_NE(CFontManager::GetGeneration(), generation) << "what is kept per handle must be dropped";
  // Keepers learn which handles closed, so they drop only what those drew; one too far behind
  // learns that it cannot tell.
  unsigned int since = generation;
  std::vector<TTF_Font*> closed;
  ASSERT_TRUE(CFontManager::GetClosedSince(since, closed));
  std::sort(closed.begin(), closed.end());
  std::vector<TTF_Font*> expected{passing, measured, let_go};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(closed, expected);
  EXPECT_EQ(since, CFontManager::GetGeneration());
  EXPECT_TRUE(CFontManager::GetClosedSince(since, closed));
  EXPECT_TRUE(closed.empty());
  since = CFontManager::GetGeneration() - 1000;
  EXPECT_FALSE(CFontManager::GetClosedSince(since, closed));
  EXPECT_EQ(fonts.GetFont("arial", 71), older);
  EXPECT_EQ(fonts.GetFont("arial", 74), held);
  EXPECT_EQ(fonts.GetLineSkip("arial", 73), skip);
  EXPECT_EQ(fonts.GetCountOpen(), open - 3) << "none of these opened a font again";

  COrlamoImage again;
  CArea2::CreateText(again, "128", black, fonts.GetFont("arial", 72));
  EXPECT_TRUE(again == first);
  area.reset();
  EXPECT_EQ(fonts.CloseUnheld(mark), 2u) << "72 opened again and the area's 74";
  EXPECT_EQ(fonts.CloseUnheld(mark), 0u);
  EXPECT_EQ(fonts.GetFont("arial", 71), older);
}

}  // namespace
