/*
 * Opens the change log dialog on models of a small library served by a running engine, and checks
 * its rows, layout, closing and how it follows the model. SetUp loads the library, Open puts up a
 * dialog and remembers its grid, and Row reads the cells back. Changes made through the proxies
 * are checked only after the pump has settled.
 */
#include "dialogs/DialogChangeLog.h"

#include <gtest/gtest.h>

#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "tests/dialogs/DialogOwner.h"
#include "tests/support/EnginePump.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaGrid.h"

using dialogs_test::Child;
using dialogs_test::DialogWindow;

namespace {

// One model with three entries (the second without a user name) and one without any.
const char c_library[] = R"(<?xml version="1.0"?>
<personalities><manufacturer label="Mine" revision="1">
  <model label="Logged">
    <changelogs>
      <change username="Ann" notes="first" date="2020-01-02" time="10:11:12"/>
      <change notes="nobody said" date="2021-03-04" time="09:05:00"/>
      <change username="Cy" notes="third" date="2022-05-06" time="16:17:18"/>
    </changelogs>
  </model>
  <model label="Silent"/>
</manufacturer></personalities>)";

class DialogChangeLogTest : public testing::Test {
 protected:
  void SetUp() override {
    pump.Lay("Personalities", "Mine.xml", c_library, true);
    ASSERT_TRUE(pump.Start());
    ASSERT_TRUE(pump.Settle());
    // The models are requested separately from the start, so their count is checked only after a
    // second Settle.
    Manufacturer().Load();
    ASSERT_TRUE(pump.Settle());
    ASSERT_EQ(Manufacturer().GetCount(), 2u);
  }
  // Dereferences item 0 unchecked, so it may be called only once SetUp has brought in the
  // library's one manufacturer.
  CPrxPersManufacturer& Manufacturer() { return *pump.Proxy().GetPersonalityManager()->GetItem(0); }
  // Searches afresh on each call and gives null for an unknown label, which is how the release
  // test sees that the model has gone.
  CPrxPersModel* Model(const std::string& label) {
    for (unsigned i = 0; i < Manufacturer().GetCount(); ++i)
      if (Manufacturer().GetItem(i)->GetLabel() == label) return Manufacturer().GetItem(i);
    return nullptr;
  }
  // `model` may be null. `dialog` and `grid` point at the latest dialog opened, so a second Open
  // redirects Row as well.
  CDialogChangeLog* Open(CPrxPersModel* model) {
    dialog = window.Open(new CDialogChangeLog(&window.Owner(), model));
    grid = Child<CAreaGrid>(*dialog);
    return dialog;
  }
  // The row's three cells, joined by " | ".
  std::string Row(unsigned int row) {
    std::string line;
    for (unsigned int column = 0; column < 3; ++column) {
      // Starts empty for every cell, so a row the dialog does not fill reads as " |  | " and not
      // as the previous cell's text.
      std::string text;
      CColour8 colour;
      bool highlight = false;
      std::vector<COrlamoImage> icons;
      grid->GetCellInfo(column, row, text, colour, highlight, icons);
      line += (column ? " | " : "") + text;
    }
    return line;
  }

  // Declared before `window` so that it is destroyed after it: members go in reverse order, and
  // the engine's proxies outlive the window.
  support::EnginePump pump;
  DialogWindow window;
  CDialogChangeLog* dialog = nullptr;
  CAreaGrid* grid = nullptr;
};

TEST_F(DialogChangeLogTest, ListsTheEntriesInTheModelsOrderUnderTheThreeCaptions) {
  Open(Model("Logged"));
  // The dialog is centred: (1024 - 700) / 2 = 162 and (768 - 600) / 2 = 84. The grid ends 4 pixels
  // above the button, 556 + 4 = 560.
  EXPECT_EQ(window.Window().Dump(),
            "CArea2 0,0 1024x768\n"
            "  popup CDialogChangeLog 162,84 700x600\n"
            "    CAreaCaptionBar 0,0 50x600\n"
            "    CAreaGrid 54,0 646x556\n"
            "      CAreaScrollbar 611,0 35x556\n"
            "    CAreaButtonSoft 600,560 100x40\n");
  EXPECT_EQ(Child<CAreaCaptionBar>(*dialog)->GetLabel(), "CHANGE LOG");
  EXPECT_EQ(Child<CAreaButtonSoft>(*dialog)->GetLabel(), "Close");
  EXPECT_EQ(dialog->GetColourBrush(), CColour8(64, 64, 64, 255));
  EXPECT_EQ(grid->GetCaption(0) + grid->GetCaption(1) + grid->GetCaption(2), "DATEUSERNOTES");
  EXPECT_EQ(grid->GetCustomWidth(0), 120u);
  EXPECT_EQ(grid->GetCustomWidth(1), 150u);
  EXPECT_EQ(grid->GetCustomWidth(2), grid->GetColumnWidthLeft(2, 2));
  ASSERT_EQ(grid->GetRows(), 3u);
  // The time is shown to the minute, so 10:11:12 becomes 10:11.
  EXPECT_EQ(Row(0), "2020-01-02 10:11 | Ann | first");
  EXPECT_EQ(Row(1), "2021-03-04 09:05 | [Anonymous] | nobody said");
  EXPECT_EQ(Row(2), "2022-05-06 16:17 | Cy | third");
  EXPECT_EQ(Row(3), " |  | ") << "past the entries the grid's empty text stays";
}

TEST_F(DialogChangeLogTest, AModelWithoutEntriesOrNoModelGivesAnEmptyGrid) {
  // The cast gives both list entries one type; a bare nullptr would keep the list's type from
  // being deduced.
  for (CPrxPersModel* model : {Model("Silent"), static_cast<CPrxPersModel*>(nullptr)}) {
    Open(model);
    EXPECT_EQ(grid->GetRows(), 0u);
    EXPECT_EQ(grid->GetCaption(2), "NOTES");
    EXPECT_EQ(Row(0), " |  | ");
  }
}

// Escape and the Close button close with 1, Escape only once released; Return does nothing.
TEST_F(DialogChangeLogTest, EscapeOrCloseCloseWithOk) {
  Open(Model("Logged"));
  EXPECT_FALSE(window.KeyDown(SDLK_RETURN));
  EXPECT_FALSE(window.KeyUp(SDLK_RETURN));
  EXPECT_TRUE(window.KeyDown(SDLK_ESCAPE));
  // A tick between press and release proves that the press alone has not closed anything.
  window.Window().Tick();
  EXPECT_TRUE(window.Owner().closed.empty()) << "acts on release";
  EXPECT_TRUE(window.KeyUp(SDLK_ESCAPE));
  window.Window().Tick();
  ASSERT_EQ(window.Owner().closed.size(), 1u);
  EXPECT_EQ(window.Owner().closed[0].second, MODAL_RESULT_OK);

  Open(Model("Logged"));
  const CArea2* close = Child<CAreaButtonSoft>(*dialog);
  // The button's place is relative to the dialog, so both offsets are added: 162 + 600 + 10 = 772
  // across and 84 + 560 + 10 = 654 down.
  const CPoint at(dialog->GetLeft() + close->GetLeft() + 10, dialog->GetTop() + close->GetTop() + 10);
  window.Window().Press(at);
  window.Window().Release(at);
  window.Window().Tick();
  // The owner's list keeps the Escape result from above, so this close is the second entry.
  ASSERT_EQ(window.Owner().closed.size(), 2u);
  EXPECT_EQ(window.Owner().closed[1].second, MODAL_RESULT_OK);
}

// An entry added while the log is open shows; a removed model is forgotten and nothing of it shows.
TEST_F(DialogChangeLogTest, FollowsTheModelsEntriesAndItsRelease) {
  CPrxPersModel* model = Model("Logged");
  Open(model);
  model->AddChange("Dee", "added while open");
  ASSERT_TRUE(pump.Settle());
  ASSERT_EQ(grid->GetRows(), 4u);
  // Skips the date and time, 10 + 1 + 5 = 16 characters, because the test does not choose the new
  // entry's stamp.
  EXPECT_EQ(Row(3).substr(16), " | Dee | added while open");

  // From here `model` must not be used; the dialog stays open and has to cope with reading and
  // painting without it.
  Manufacturer().Remove({model});
  ASSERT_TRUE(pump.Settle());
  ASSERT_EQ(Model("Logged"), nullptr);
  EXPECT_EQ(Row(0), " |  | ") << "nothing is read from the removed model";
  window.Window().PaintAll();
  EXPECT_EQ(window.Owner().GetPopup(), dialog);
}

}  // namespace
