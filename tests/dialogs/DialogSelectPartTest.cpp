/*
 * Opens the select-part dialog in a test window against an engine that has loaded a small
 * personality file, then checks which part kinds it offers and how keys, clicks and selection
 * changes alter the choice. Tests choose a container first and open the dialog second, because the
 * offer depends on what the container already holds. Input then goes through the window, and the
 * outcome is read back from the dialog, its grid and its OK button. The close result comes last:
 * it runs a window tick, and the tick that closes the dialog also frees it.
 */
#include "dialogs/DialogSelectPart.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Attribute.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "tests/dialogs/DialogOwner.h"
#include "tests/support/EnginePump.h"
#include "tests/support/SelectionHelpers.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaGrid.h"

using dialogs_test::Child;
using dialogs_test::DialogWindow;

namespace {

// Zero copies give an empty string; Repeat("Gobo", 2) gives two Gobo elements in a row.
std::string Repeat(const char* part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += std::string("<part type=\"") + part + "\"/>";
  return text;
}

// A model with a Fog part, one mode with a Focus part and a sub holding a Dimmer, and model-level
// subs at the limits of the kinds that may come more than once.
std::string Library() {
  // Tests pick the model's subs by position, so their order matters: 0 holds one Dimmer, 1 two
  // Gobos, 2 three Gobos, 3 seven Customs, 4 eight Customs and 5 eight Parked. The sub inside the
  // mode is not among these six.
  return R"(<?xml version="1.0"?>
<personalities><manufacturer label="Mine" revision="1"><model label="Spot">
  <part type="Fog"/>
  <sub>)" + Repeat("Dimmer", 1) + "</sub><sub>" +
         Repeat("Gobo", 2) + "</sub><sub>" + Repeat("Gobo", 3) + "</sub><sub>" + Repeat("Custom", 7) + "</sub><sub>" +
         Repeat("Custom", 8) + "</sub><sub>" + Repeat("Parked", 8) + R"(</sub>
  <mode label="Basic"><part type="Focus"/><sub><part type="Dimmer"/></sub></mode>
</model></manufacturer></personalities>)";
}

class DialogSelectPartTest : public testing::Test {
 protected:
  void SetUp() override {
    // The file is laid down before the engine starts, and the manufacturer is loaded and settled
    // before its models are counted. A failed ASSERT here makes gtest skip the test body, so the
    // accessors below don't run on an empty library.
    pump.Lay("Personalities", "Mine.xml", Library(), true);
    ASSERT_TRUE(pump.Start());
    ASSERT_TRUE(pump.Settle());
    Manufacturer().Load();
    ASSERT_TRUE(pump.Settle());
    ASSERT_EQ(Manufacturer().GetCount(), 1u);
    ASSERT_EQ(Model().GetCountSub(), 6u);
  }
  // Both this and Model() dereference item 0, so neither may be called once the model has been
  // removed.
  CPrxPersManufacturer& Manufacturer() { return *pump.Proxy().GetPersonalityManager()->GetItem(0); }
  CPrxPersModel& Model() { return *Manufacturer().GetItem(0); }
  CPrxPersMode* Mode() { return Model().GetItemMode(0); }
  // Selects the model, and the mode and the sub when given.
  void Select(CPrxPersMode* mode, CPrxPersSub* sub) {
    // Null is passed on for mode and sub too, so a loop that calls this again overwrites what the
    // previous case had selected.
    support::ChooseModel(pump.Proxy(), &Model());
    pump.Proxy().GetSelectionMode()->Set(mode, false);
    pump.Proxy().GetSelectionSub()->Set(sub, false);
  }
  // The last pick is set before the window opens the dialog, so it is in place when the dialog
  // first appears. Each call points dialog, grid and ok at the new instance; among the soft
  // buttons, index 0 is Cancel and index 1 is OK.
  CDialogSelectPart* Open(TPart last_pick = part::Parked) {
    dialog = new CDialogSelectPart(&window.Owner(), &pump.Proxy());
    dialog->SetSelected(last_pick);
    window.Open(dialog);
    grid = Child<CAreaGrid>(*dialog);
    ok = Child<CAreaButtonSoft>(*dialog, 1);
    return dialog;
  }
  bool Allowed(TPart kind) const {
    const auto& allowed = dialog->GetAllowed();
    return std::find(allowed.begin(), allowed.end(), kind) != allowed.end();
  }
  // The shown rows' names, joined by ",".
  std::string Rows() {
    std::string names;
    for (unsigned int row = 0; row < grid->GetRows(); ++row) names += (row ? "," : "") + Cell(row);
    return names;
  }
  // The grid fills text, colour, highlight and icons through its out parameters; the colour and
  // icons are dropped, and the highlight is passed on when the caller asks for it.
  std::string Cell(unsigned int row, bool* highlight = nullptr) {
    std::string text;
    CColour8 colour;
    bool lit = false;
    std::vector<COrlamoImage> icons;
    grid->GetCellInfo(0, row, text, colour, lit, icons);
    if (highlight) *highlight = lit;
    return text;
  }
  // The rows that are highlighted, by name.
  std::string Highlighted() {
    // Comparing the result with one name also proves that no second row is lit, since that would
    // add a comma and another name. No lit row gives an empty string.
    std::string names;
    for (unsigned int row = 0; row < grid->GetRows(); ++row) {
      bool lit = false;
      const std::string name = Cell(row, &lit);
      if (lit) names += (names.empty() ? "" : ",") + name;
    }
    return names;
  }
  TModalResult CloseResult() {
    // Closing takes effect during a tick, so one is run before the owner's record is read. Unless
    // this returns MODAL_RESULT_OPEN, dialog, grid and ok must not be used until the next Open.
    window.Window().Tick();
    return window.Owner().closed.empty() ? MODAL_RESULT_OPEN : window.Owner().closed.back().second;
  }
  // Drops what KeyDown returns; tests that care whether a key was handled call window.KeyDown
  // themselves.
  void Keys(std::initializer_list<int> keys) {
    for (int key : keys) {
      window.KeyDown(key);
      window.KeyUp(key);
    }
  }

  // Members are destroyed in reverse order, so the window goes before the pump whose proxy the
  // dialog was given.
  support::EnginePump pump;
  DialogWindow window;
  CDialogSelectPart* dialog = nullptr;
  CAreaGrid* grid = nullptr;
  CAreaButtonSoft* ok = nullptr;
};

TEST_F(DialogSelectPartTest, LaysOutTheListBesideOkAndCancel) {
  Select(nullptr, nullptr);
  Open();
  // The popup is centred: (1024 - 500) / 2 = 262 and (768 - 300) / 2 = 234. Gaps of 4 separate the
  // columns, as in 54 + 342 + 4 = 400, and the buttons, as in 203 + 47 + 4 = 254.
  EXPECT_EQ(window.Window().Dump(),
            "CArea2 0,0 1024x768\n"
            "  popup CDialogSelectPart 262,234 500x300\n"
            "    CAreaCaptionBar 0,0 50x300\n"
            "    CAreaGrid 54,0 342x300\n"
            "      CAreaScrollbar 307,0 35x300\n"
            "    CAreaButtonSoft 400,254 100x46\n"
            "    CAreaButtonSoft 400,203 100x47\n");
  EXPECT_EQ(Child<CAreaCaptionBar>(*dialog)->GetLabel(), "SELECT PART");
  EXPECT_EQ(ok->GetLabel(), "Ok");
  EXPECT_EQ(Child<CAreaButtonSoft>(*dialog, 0)->GetLabel(), "Cancel");
  EXPECT_EQ(grid->GetCaption(0), "PARTS [filter]");
  EXPECT_EQ(dialog->GetColourBrush(), CColour8(64, 64, 64, 255));
}

// The container is the selected sub, else the mode, else the model; each kind stays offered while
// the engine's limit for it (none for Parked) allows one more.
TEST_F(DialogSelectPartTest, OffersWhatTheContainerMayStillTake) {
  CPrxPersSub* dimmer_sub = Model().GetItemSub(0);
  // Limits are tried from both sides: a Gobo is offered at 2 and refused at 3, a Custom at 7 and
  // at 8. The mode's sub holds just a Dimmer, so Focus and Fog stay on offer there although the
  // mode and the model already have theirs.
  const struct Case {
    const char* name;
    CPrxPersMode* mode;
    CPrxPersSub* sub;
    TPart kind;
    bool allowed;
  } cases[] = {
      {"sub with a Dimmer", nullptr, dimmer_sub, part::Dimmer, false},
      {"sub with a Dimmer offers Shutter", nullptr, dimmer_sub, part::Shutter, true},
      {"Gobo at 2", nullptr, Model().GetItemSub(1), part::Gobo, true},
      {"Gobo at 3", nullptr, Model().GetItemSub(2), part::Gobo, false},
      {"Colour Fix at 0", nullptr, Model().GetItemSub(2), part::ColourFix, true},
      {"Custom at 7", nullptr, Model().GetItemSub(3), part::Custom, true},
      {"Custom at 8", nullptr, Model().GetItemSub(4), part::Custom, false},
      {"Parked at 8: no limit", nullptr, Model().GetItemSub(5), part::Parked, true},
      {"the sub decides over mode and model", Mode(), Mode()->GetItemSub(0), part::Focus, true},
      {"the sub decides over the model", Mode(), Mode()->GetItemSub(0), part::Fog, true},
      {"the mode decides without a sub", Mode(), nullptr, part::Focus, false},
      {"the mode's sub does not count", Mode(), nullptr, part::Dimmer, true},
      {"the model decides alone", nullptr, nullptr, part::Fog, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.mode, c.sub);
    Open();
    EXPECT_EQ(Allowed(c.kind), c.allowed);
    // Nothing has been typed yet, so the filter must leave the whole allowed list showing.
    EXPECT_EQ(dialog->GetShown(), dialog->GetAllowed());
    EXPECT_TRUE(std::is_sorted(dialog->GetAllowed().begin(), dialog->GetAllowed().end()));
  }
  pump.Proxy().GetSelectionUserModel()->Clear(false);
  Open();
  EXPECT_TRUE(dialog->GetAllowed().empty()) << "no container";
  EXPECT_FALSE(ok->GetEnabled());
}

TEST_F(DialogSelectPartTest, FollowsTheSelectionWhileOpenAndForgetsARemovedContainer) {
  Select(nullptr, Model().GetItemSub(1));
  Open();
  EXPECT_TRUE(Allowed(part::Gobo));
  // No tick or settle follows, so the open dialog must already reflect the new sub when its list
  // is read next.
  pump.Proxy().GetSelectionSub()->Set(Model().GetItemSub(2), false);
  EXPECT_FALSE(Allowed(part::Gobo));

  Manufacturer().Remove({&Model()});
  ASSERT_TRUE(pump.Settle());
  ASSERT_EQ(Manufacturer().GetCount(), 0u);
  EXPECT_TRUE(dialog->GetAllowed().empty());
  EXPECT_EQ(grid->GetRows(), 0u);
  // Painting and the keys run on a grid without rows and a dialog without a container, where a
  // stale row or pointer would show up.
  window.Window().PaintAll();
  Keys({SDLK_DOWN, SDLK_RETURN});
  EXPECT_EQ(CloseResult(), MODAL_RESULT_OPEN) << "nothing may be added";
}

TEST_F(DialogSelectPartTest, TypingNarrowsTheListByTheNamesBeginning) {
  Select(nullptr, Model().GetItemSub(0));
  Open();
  const std::string all = Rows();
  // The two letters differ in case on purpose: matching ignores case, while the caption repeats
  // the text as it was typed.
  EXPECT_TRUE(window.KeyDown('c'));
  EXPECT_TRUE(window.KeyDown('O'));
  EXPECT_EQ(Rows(), "Colour Mix,Colour Fix") << "neither CTC nor Custom";
  EXPECT_EQ(grid->GetCaption(0), "PARTS [cO...]");
  EXPECT_TRUE(window.KeyDown(SDLK_BACKSPACE));
  EXPECT_TRUE(window.KeyDown(SDLK_BACKSPACE));
  EXPECT_EQ(Rows(), all);
  EXPECT_EQ(grid->GetCaption(0), "PARTS [filter]");
  EXPECT_TRUE(window.KeyDown(SDLK_BACKSPACE)) << "nothing to remove, still handled";
  EXPECT_FALSE(window.KeyDown(SDLK_F5));

  EXPECT_TRUE(window.KeyDown('q'));
  EXPECT_EQ(grid->GetRows(), 0u);
  EXPECT_FALSE(ok->GetEnabled()) << "no row shown: nothing to take";
  Keys({SDLK_UP, SDLK_DOWN, SDLK_RETURN});
  EXPECT_EQ(CloseResult(), MODAL_RESULT_OPEN);
}

// The last pick hidden by the filter is not what Enter adds: the first row left is chosen, and lit.
TEST_F(DialogSelectPartTest, AFilterThatHidesTheChosenPartChoosesTheFirstShownRow) {
  struct Case {
    const char* typed;
    TPart expected;
  };
  // Sub 0 holds its one Dimmer: "d" leaves Display alone. A filter that still shows Parked keeps it.
  const Case cases[] = {{"d", part::Display}, {"fo", part::Focus}, {"co", part::ColourMix}, {"p", part::Parked}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Select(nullptr, Model().GetItemSub(0));
    Open(part::Parked);
    // Keys go in one at a time, so the filter is applied after each letter. With "co", Parked
    // drops out and Colour Mix, the first of the two rows left, becomes the choice.
    for (const char* key = c.typed; *key; ++key) EXPECT_TRUE(window.KeyDown(*key));
    EXPECT_EQ(Highlighted(), PartToString(c.expected)) << "what Enter takes is what is lit";
    EXPECT_EQ(dialog->GetPart(), c.expected);
    EXPECT_TRUE(ok->GetEnabled());
    Keys({SDLK_RETURN});
    // Read before the tick that closes it: the closing tick hands the dialog to its owner and frees it.
    EXPECT_EQ(dialog->GetPart(), c.expected) << "as the owner reads it in its OnClose";
    EXPECT_EQ(CloseResult(), MODAL_RESULT_OK);
  }
}

TEST_F(DialogSelectPartTest, TheLastPickIsHighlightedScrolledToAndReturnedWhileAllowed) {
  Select(nullptr, Model().GetItemSub(1));
  // This sub holds two Gobos, so a third is still allowed and the last pick stands.
  Open(part::Gobo);
  EXPECT_EQ(Highlighted(), "Gobo");
  EXPECT_GT(grid->GetScrollTarget(), 0) << "scrolled towards the Gobo row";
  EXPECT_TRUE(ok->GetEnabled());
  Keys({SDLK_RETURN});
  EXPECT_EQ(dialog->GetPart(), part::Gobo);
  EXPECT_EQ(CloseResult(), MODAL_RESULT_OK);

  // The first dialog went with the closing tick; this one opens on the default last pick, Parked.
  Open();
  EXPECT_EQ(Highlighted(), "Parked");
}

// Typing narrows a list that was scrolled to the last pick: the few rows left are shown from the
// top, not left above a scroll offset that only the long list had.
TEST_F(DialogSelectPartTest, AListNarrowedByTypingIsShownFromItsTop) {
  Select(nullptr, Model().GetItemSub(1));
  Open(part::Prism);
  ASSERT_GT(grid->GetScrollTarget(), 0);
  // The scroll position moves towards its target over several ticks; the cap of 50 keeps the test
  // from hanging if it never arrives.
  for (int tick = 0; tick < 50 && grid->GetScroll() != grid->GetScrollTarget(); ++tick) window.Window().Tick();
  ASSERT_GT(grid->GetScroll(), 0);
  EXPECT_TRUE(window.KeyDown('g'));
  EXPECT_EQ(Rows(), "Gobo");
  EXPECT_EQ(grid->GetScroll(), 0);
  // The target must be reset along with the position, or the next tick would start scrolling down
  // again.
  EXPECT_EQ(grid->GetScrollTarget(), 0);
  window.Window().Tick();
  EXPECT_EQ(grid->GetScroll(), 0) << "and it stays there";
}

// A fourth Gobo cannot come back as the last pick: OK, Return and a double click refuse it until
// an allowed kind is chosen.
TEST_F(DialogSelectPartTest, ALastPickNoLongerAllowedCannotBeConfirmed) {
  Select(nullptr, Model().GetItemSub(2));
  Open(part::Gobo);
  EXPECT_EQ(Highlighted(), "");
  EXPECT_FALSE(ok->GetEnabled());
  Keys({SDLK_RETURN});
  bool handled = false;
  // Adds the dialog's and the grid's offsets to reach window coordinates; 290 is 10 above the
  // bottom edge of the 300 high dialog.
  const CPoint below(dialog->GetLeft() + grid->GetLeft() + 60, dialog->GetTop() + 290);
  window.Window().Root().MouseDblClick(0, below, MOUSE_BUTTON_LEFT, handled);
  EXPECT_EQ(CloseResult(), MODAL_RESULT_OPEN);

  Keys({SDLK_DOWN});
  EXPECT_EQ(dialog->GetPart(), dialog->GetShown().front()) << "not shown: Down goes to the first";
  EXPECT_TRUE(ok->GetEnabled());
  Keys({SDLK_ESCAPE});
  EXPECT_EQ(CloseResult(), MODAL_RESULT_CANCEL);
}

TEST_F(DialogSelectPartTest, ArrowsWrapAroundTheShownParts) {
  Select(nullptr, Model().GetItemSub(0));
  Open();
  // Kept as a copy to index into. The default pick, Parked, is the last entry, so a single Down is
  // enough to wrap.
  const std::vector<TPart> shown = dialog->GetShown();
  ASSERT_EQ(shown.back(), part::Parked);
  Keys({SDLK_DOWN});
  EXPECT_EQ(dialog->GetPart(), shown.front()) << "Down from the last";
  Keys({SDLK_UP});
  EXPECT_EQ(dialog->GetPart(), shown.back()) << "Up from the first";
  Keys({SDLK_UP});
  EXPECT_EQ(dialog->GetPart(), shown[shown.size() - 2]);
  EXPECT_EQ(Highlighted(), Cell(static_cast<unsigned int>(shown.size() - 2)));
  EXPECT_FALSE(window.KeyDown(SDLK_DOWN)) << "arrows are not marked handled";
}

// A click chooses a row; a double click below the last row closes with what is chosen.
TEST_F(DialogSelectPartTest, ClicksChooseAndADoubleClickCloses) {
  Select(nullptr, Model().GetItemSub(0));
  Open();
  // Leaves Colour Mix in row 0 and Colour Fix in row 1. The filter has already chosen row 0, so a
  // click on row 1 makes a visible change.
  Keys({'c', 'o'});
  CPoint row1(dialog->GetLeft() + grid->GetLeft() + 60, 0);
  // Probes downwards in grid coordinates for the first pixel of row 1, so no row height is
  // assumed. If none is found, y stays 0 and the ASSERT below stops the test.
  for (int y = 0; y < static_cast<int>(grid->GetHeight()); ++y) {
    unsigned int column = 0;
    int row = -1;
    grid->PointToCell(CPoint(60, y), column, row);
    if (row == 1) {
      row1 = CPoint(row1.GetX(), dialog->GetTop() + grid->GetTop() + y);
      break;
    }
  }
  ASSERT_GT(row1.GetY(), 0);
  window.Window().Press(row1);
  window.Window().Release(row1);
  EXPECT_EQ(dialog->GetPart(), part::ColourFix);
  bool handled = false;
  const CPoint below(row1.GetX(), dialog->GetTop() + 290);
  window.Window().Root().MouseDblClick(0, below, MOUSE_BUTTON_LEFT, handled);
  // Read before CloseResult, whose tick frees the dialog; the double click met no row and must
  // leave the choice alone.
  EXPECT_EQ(dialog->GetPart(), part::ColourFix);
  EXPECT_EQ(CloseResult(), MODAL_RESULT_OK);
}

}  // namespace
