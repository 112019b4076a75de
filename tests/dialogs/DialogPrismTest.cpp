/*
 * Drives the prism picker by clicks and keys and checks that the number it returns is the facet
 * count named by the chosen row's label. The rows come from the glyph page "prism" of the
 * program-wide glyph manager, so tests either use the shared generated pictures or load a page of
 * their own first, and the fixture restores the shared ones afterwards. A page has to be in place
 * before the dialog is opened on it.
 */
#include "dialogs/DialogPrism.h"

#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <algorithm>

#include "tests/dialogs/DialogFixture.h"
#include "tests/dialogs/PickerGrid.h"
#include "tests/support/GeneratedPictures.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TempDir.h"

using namespace dialogs_test;

namespace {

class DialogPrismTest : public DialogTest {
 protected:
  // The shared pages come back for the other tests of the program.
  void TearDown() override {
    // The manager is a single instance for the whole program, so a page loaded or cleared by one
    // test would otherwise carry over into the next.
    CGlyphManager::Instance().Clear();
    CGlyphManager::Instance().FlushBuffer();
    CGlyphManager::Instance().Load(pictures.Glyphs());
  }
  // Only a page "prism" whose entries are the files in the given order, each a colour of its own.
  void UsePage(const std::vector<std::string>& files) {
    // The counter gives each call a folder of its own (glyphs1, glyphs2), so pictures of an
    // earlier listing in the same test don't mix in.
    const std::filesystem::path glyphs = folder.Path() / ("glyphs" + std::to_string(++pages));
    const std::filesystem::path page = glyphs / "prism";
    std::filesystem::create_directories(page);
    CGlyphManager::Instance().Clear();
    CGlyphManager::Instance().FlushBuffer();
    // The page's folder holds no pictures yet when it is loaded, so the LoadFile calls alone
    // decide the entries and their order.
    CGlyphManager::Instance().Load(glyphs);
    CGlyphPage* loaded = CGlyphManager::Instance().GetItem("prism");
    // A failed ASSERT here leaves only this helper; the calling test runs on.
    ASSERT_NE(loaded, nullptr);
    for (const std::string& file : files) {
      ASSERT_TRUE(support::WritePng(page / file, 32, 32, Colour(file)));
      loaded->LoadFile(page / file);
    }
  }
  static CColour8 Colour(const std::string& file) {
    // The remainder plus 20 lies in 20 to 219, so both n and 255 - n fit a byte: n = 20 gives red
    // 20 and green 235.
    const auto n = static_cast<unsigned char>(std::hash<std::string>()(file) % 200 + 20);
    return CColour8(n, static_cast<unsigned char>(255 - n), 90, 255);
  }
  // Opens a picker and points grid at its list, so grid belongs to the latest dialog only. With 0,
  // Set is not called and the dialog keeps its own starting number, 1.
  CDialogPrism* OpenPrism(unsigned int prism = 0) {
    auto* dialog = new CDialogPrism(&m_dialogs.Owner());
    if (prism) dialog->Set(prism);
    m_dialogs.Open(dialog);
    grid = Child<CAreaGrid>(*dialog);
    return dialog;
  }
  support::PaintHarness& Window() { return m_dialogs.Window(); }

  const support::GeneratedPictures& pictures = support::GeneratedPictures::Shared();
  support::TempDir folder{"prism"};
  unsigned int pages = 0;
  CAreaGrid* grid = nullptr;
};

TEST_F(DialogPrismTest, ListsThePagesFacetsBesideTheButtonsInItsParentsColours) {
  // Set before the dialog is created, so that the brush checked further down can be seen to come
  // from the parent.
  m_dialogs.Owner().SetColourBrush(CColour8(10, 20, 30, 255));
  CDialogPrism* dialog = OpenPrism();
  EXPECT_EQ(Window().Dump(),
            "CArea2 0,0 1004x698\n"
            "  popup CDialogPrism 277,199 450x300\n"
            "    CAreaCaptionBar 0,0 50x300\n"
            "    CAreaButtonSoft 350,216 100x40\n"
            "    CAreaButtonSoft 350,260 100x40\n"
            "    CAreaGrid 54,0 292x300\n"
            "      CAreaScrollbar 257,0 35x300\n");
  EXPECT_EQ(Child<CAreaCaptionBar>(*dialog)->GetLabel(), "SELECT PRISM");
  EXPECT_EQ(Child<CAreaButtonSoft>(*dialog, 0)->GetLabel(), "Ok");
  EXPECT_EQ(dialog->GetColourBrush(), CColour8(10, 20, 30, 255));
  EXPECT_EQ(grid->GetCaption(0), "PRISM");
  EXPECT_EQ(RowTexts(*grid), "facet_1,facet_2,facet_3,facet_4,facet_5,facet_6,facet_7,facet_8");
  EXPECT_EQ(HighlightedRows(*grid), "0") << "1 at first";
  const CellInfo third = Cell(*grid, 0, 2);
  ASSERT_EQ(third.icons.size(), 1u);
  EXPECT_EQ(third.icons[0].GetPixel(4, 4), pictures.Colour("prism", "facet_3"));
  Window().PaintAll();
}

// The number picked is the number drawn, whatever order the page lists its files in; a picture at
// two sizes is one row, and a picture that names no facet count is none.
TEST_F(DialogPrismTest, RowsAndNumbersComeFromTheFacetLabels) {
  // The second listing is the first reversed. Both must give the same rows, sorted by number: as
  // text, facet_10 would come before facet_2.
  const std::vector<std::vector<std::string>> listings = {
      {"facet_1-32.png", "facet_10-32.png", "facet_2-32.png", "facet_2-64.png", "facet_3-32.png", "star-32.png"},
      {"star-32.png", "facet_3-32.png", "facet_2-64.png", "facet_2-32.png", "facet_10-32.png", "facet_1-32.png"},
  };
  for (const auto& listing : listings) {
    SCOPED_TRACE(listing.front());
    UsePage(listing);
    CDialogPrism* dialog = OpenPrism(3);
    EXPECT_EQ(RowTexts(*grid), "facet_1,facet_2,facet_3,facet_10");
    EXPECT_EQ(HighlightedRows(*grid), "2");
    const CellInfo last = Cell(*grid, 0, 3);
    ASSERT_EQ(last.icons.size(), 1u);
    EXPECT_EQ(last.icons[0].GetPixel(4, 4), Colour("facet_10-32.png")) << "row and picture agree";
    ClickCell(Window(), *grid, 0, 3);
    // Row 3 gives 10, not 4: the number is read from the label and not counted from the row.
    EXPECT_EQ(dialog->Get(), 10u);
    EXPECT_EQ(HighlightedRows(*grid), "3");
    ClickCell(Window(), *grid, 0, 0);
    EXPECT_EQ(dialog->Get(), 1u);
    // The rows are 0 to 3, so row 4 is passed to OnSelect directly instead of by a click; the
    // earlier choice must survive it.
    static_cast<CDialogPicker&>(*dialog).OnSelect(grid, 0, 4);
    EXPECT_EQ(dialog->Get(), 1u) << "below the last row";
    Click(Button(*dialog, "Ok"));
    EXPECT_EQ(Closed(), MODAL_RESULT_OK);
  }
}

TEST_F(DialogPrismTest, FacetNumbers) {
  // 0 stands for "no facet count". The prefix matches in any case, the rest must be digits only,
  // and 999999 is the largest number taken; a longer run of digits gives 0 instead of overflowing.
  const std::pair<const char*, unsigned int> cases[] = {
      {"facet_1", 1},  {"facet_10", 10}, {"FACET_4", 4},   {"facet_", 0},        {"facet_0", 0},
      {"facet_x", 0},  {"facet_2b", 0},  {"facet_-2", 0},  {"facets_2", 0},      {"star", 0},
      {"", 0},         {"facet_999999", 999999},           {"facet_1000000", 0}, {"facet_99999999999999999999", 0},
  };
  for (const auto& [label, number] : cases) EXPECT_EQ(CDialogPrism::FacetNumber(label), number) << label;
}

// Without the page the list is empty and OK gives back what was set.
TEST_F(DialogPrismTest, WithoutThePageOkReturnsTheGivenNumber) {
  CGlyphManager::Instance().Clear();
  for (unsigned int given : {0u, 5u}) {
    CDialogPrism* dialog = OpenPrism(given);
    EXPECT_EQ(grid->GetRows(), 0u);
    Window().PaintAll();
    // With no rows even row 0 is out of range, so the number must stay as it was.
    static_cast<CDialogPicker&>(*dialog).OnSelect(grid, 0, 0);
    EXPECT_EQ(dialog->Get(), given ? given : 1u);
    Click(Button(*dialog, "Ok"));
    EXPECT_EQ(Closed(), MODAL_RESULT_OK);
  }
}

TEST_F(DialogPrismTest, ReturnAndEscapeActOnRelease) {
  const std::pair<int, TModalResult> cases[] = {{SDLK_RETURN, MODAL_RESULT_OK}, {SDLK_ESCAPE, MODAL_RESULT_CANCEL}};
  for (const auto& [key, result] : cases) {
    CDialogPrism* dialog = OpenPrism(4);
    EXPECT_TRUE(Down(key));
    // The press is handled but closes nothing yet; the result comes with the release.
    EXPECT_EQ(Closed(), MODAL_RESULT_OPEN);
    EXPECT_TRUE(Up(key));
    EXPECT_EQ(dialog->Get(), 4u);
    EXPECT_EQ(Closed(), result);
  }
  OpenPrism();
  EXPECT_FALSE(Down(SDLK_F5));
}

}  // namespace
