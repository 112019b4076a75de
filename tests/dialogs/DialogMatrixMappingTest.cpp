/*
 * Opens the matrix mapping picker with or without a preset, chooses rows by click, double click,
 * key or direct handler call, and compares the chosen mapping with the result the owner receives.
 * OpenMapping keeps the dialog's grid in the fixture for the cell helpers. The choice is read
 * before Closed(), whose tick delivers the result.
 */
#include "dialogs/DialogMatrixMapping.h"

#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "tests/dialogs/DialogFixture.h"
#include "tests/dialogs/PickerGrid.h"
#include "tests/support/GeneratedPictures.h"

using namespace dialogs_test;

namespace {

class DialogMatrixMappingTest : public DialogTest {
 protected:
  CDialogMatrixMapping* OpenMapping(bool set = false, TMatrixMapping mapping = matrixmapping::Unknown) {
    auto* dialog = new CDialogMatrixMapping(&m_dialogs.Owner());
    // Set runs before opening and only on request, so a test can tell a dialog that was never set
    // from one set to a mapping.
    if (set) dialog->Set(mapping);
    m_dialogs.Open(dialog);
    grid = Child<CAreaGrid>(*dialog);
    return dialog;
  }
  support::PaintHarness& Window() { return m_dialogs.Window(); }

  const support::GeneratedPictures& pictures = support::GeneratedPictures::Shared();
  CAreaGrid* grid = nullptr;
};

TEST_F(DialogMatrixMappingTest, ListsTheNineMappingsWithTheirPicturesBesideTheButtons) {
  CDialogMatrixMapping* dialog = OpenMapping();
  // Centred at (1004 - 500) / 2 = 252 and (698 - 300) / 2 = 199. The grid ends at 54 + 342 = 396,
  // four pixels before the buttons at 400.
  EXPECT_EQ(Window().Dump(),
            "CArea2 0,0 1004x698\n"
            "  popup CDialogMatrixMapping 252,199 500x300\n"
            "    CAreaCaptionBar 0,0 50x300\n"
            "    CAreaGrid 54,0 342x300\n"
            "      CAreaScrollbar 307,0 35x300\n"
            "    CAreaButtonSoft 400,254 100x46\n"
            "    CAreaButtonSoft 400,203 100x47\n");
  EXPECT_EQ(Child<CAreaCaptionBar>(*dialog)->GetLabel(), "SELECT MATRIX MAPPING");
  EXPECT_EQ(dialog->GetColourBrush(), CColour8(64, 64, 64, 255));
  EXPECT_EQ(grid->GetCaption(0), "MAPPING");
  EXPECT_EQ(RowTexts(*grid), "hlvt,hrvt,vbhr,vbhl,vthl,cwtl,cctl,cwbr,cwbl");
  const CellInfo cwtl = Cell(*grid, 0, 5);
  ASSERT_EQ(cwtl.icons.size(), 1u);
  const COrlamoImage& icon = cwtl.icons[0];
  EXPECT_EQ(icon.GetPixel(icon.GetWidth() / 2, icon.GetHeight() / 2), pictures.Colour("mapping", "cwtl"));
  // An unselected row has the dialog's pen colour; a selected one takes the brush colour instead,
  // as the click test shows.
  EXPECT_EQ(cwtl.colour, dialog->GetColourPen());
  Window().PaintAll();
}

TEST_F(DialogMatrixMappingTest, WithoutSetNothingIsHighlightedAndOkGivesUnknown) {
  CDialogMatrixMapping* dialog = OpenMapping();
  EXPECT_EQ(HighlightedRows(*grid), "");
  Click(Button(*dialog, "Ok"));
  EXPECT_EQ(dialog->Get(), matrixmapping::Unknown);
  EXPECT_EQ(Closed(), MODAL_RESULT_OK);
}

TEST_F(DialogMatrixMappingTest, ClicksChooseARowAndADoubleClickCloses) {
  CDialogMatrixMapping* dialog = OpenMapping(true, matrixmapping::cwtl);
  // The row is the mapping's place in the list: cwtl is the sixth entry, row 5, and cwbl the last,
  // row 8.
  EXPECT_EQ(HighlightedRows(*grid), "5");
  EXPECT_EQ(Cell(*grid, 0, 5).colour, dialog->GetColourBrush());
  ClickCell(Window(), *grid, 0, 0);
  EXPECT_EQ(dialog->Get(), matrixmapping::hlvt);
  EXPECT_EQ(HighlightedRows(*grid), "0");
  EXPECT_EQ(Closed(), MODAL_RESULT_OPEN);
  DoubleClickCell(Window(), *grid, 0, 8);
  EXPECT_EQ(dialog->Get(), matrixmapping::cwbl);
  EXPECT_EQ(Closed(), MODAL_RESULT_OK);
}

// The grid reports rows below its last one too: a click there keeps the choice, a double click
// confirms it.
TEST_F(DialogMatrixMappingTest, BelowTheLastRowTheChoiceStays) {
  for (const bool set : {false, true}) {
    SCOPED_TRACE(set ? "set to vbhr" : "without Set");
    const TMatrixMapping expected = set ? matrixmapping::vbhr : matrixmapping::Unknown;
    CDialogMatrixMapping* dialog = OpenMapping(set, matrixmapping::vbhr);
    CDialogPicker* picker = dialog;
    // The grid has rows 0 to 8, so 9 is the first below them. 4000000000 does not fit a signed
    // 32-bit int, so a row check done in int could take it for a negative row.
    for (unsigned int row : {9u, 10u, 4000000000u}) picker->OnSelect(grid, 0, row);
    EXPECT_EQ(dialog->Get(), expected);
    EXPECT_EQ(Closed(), MODAL_RESULT_OPEN);
    // The double click closes with OK even when nothing was ever chosen, so the owner can receive
    // Unknown with that result.
    picker->OnDblClick(grid, 0, 9);
    EXPECT_EQ(dialog->Get(), expected);
    EXPECT_EQ(Closed(), MODAL_RESULT_OK);
  }
}

TEST_F(DialogMatrixMappingTest, ReturnAndEscapeActOnRelease) {
  const struct Case {
    int key;
    TModalResult result;
  } cases[] = {{SDLK_RETURN, MODAL_RESULT_OK}, {SDLK_ESCAPE, MODAL_RESULT_CANCEL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    CDialogMatrixMapping* dialog = OpenMapping(true, matrixmapping::cctl);
    EXPECT_TRUE(Down(c.key));
    EXPECT_EQ(Closed(), MODAL_RESULT_OPEN) << "not before the release";
    EXPECT_TRUE(Up(c.key));
    // Escape does not reset the mapping; the owner has to go by the result.
    EXPECT_EQ(dialog->Get(), matrixmapping::cctl);
    EXPECT_EQ(Closed(), c.result);
  }
  OpenMapping();
  // Other keys are reported as unhandled.
  EXPECT_FALSE(Down('a'));
}

}  // namespace
