// What the model editor does when the user acts, over the real engine: its buttons and long
// presses, the part choice and the number of subs, a double click on a part, its keys, and cut,
// copy and paste.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "clipboard/PrxClipboard.h"
#include "dialogs/DialogRename.h"
#include "dialogs/DialogSelectPart.h"
#include "dialogs/DialogUnsigned.h"
#include "screens/AreaDiagram.h"
#include "screens/DiagramChannel.h"
#include "screens/AreaDiagramMode.h"
#include "screens/AreaDiagramSub.h"
#include "ui/AreaLabel.h"
#include "tests/dialogs/DialogOwner.h"
#include "tests/screens/AreaModelFixture.h"
#include "tests/screens/SeriesMessage.h"
#include "tests/support/LogCapture.h"

namespace {

using modeleditor_test::AreaModelFixture;
using support::ScreenHarness;
using MB = CAreaModel;

class AreaModelCommandsTest : public AreaModelFixture {
 protected:
  void SetUp() override {
    AreaModelFixture::SetUp();
    Open(&Model("Pump"));
  }
  CPrxPersModel& Pump() { return Model("Pump"); }
  CPrxPersMode& Basic() { return *Pump().GetItemMode(0); }
  // The part kinds of a container, joined by ",".
  static std::string Kinds(const CPrxPersSub& container) {
    std::string kinds;
    for (unsigned int i = 0; i < container.GetCountWheel(); ++i)
      kinds += (i ? "," : "") + PartToString(container.GetItemWheel(i)->GetPart());
    return kinds;
  }
  static std::string Labels(const CPrxPersModel& model) {
    std::string labels;
    for (unsigned int i = 0; i < model.GetCountMode(); ++i) labels += (i ? "," : "") + model.GetItemMode(i)->GetLabel();
    return labels;
  }
  // A dialog closes on the next tick, and what it asked for reaches the mirrors after that.
  void CloseDialog() {
    screens.Tick();
    ASSERT_TRUE(screens.Settle());
  }
  // Presses the button, waits for the mirrors' answer.
  void Press(MB::TButton button) {
    screens.Click(Button(button));
    ASSERT_TRUE(screens.Settle());
  }
  void Hold(MB::TButton button) {
    screens.Hold(Button(button), 0.6f);
    screens.Release(Button(button));
    ASSERT_TRUE(screens.Settle());
  }
  // Opens the part choice with part Add and picks a kind in its list by a click.
  CDialogSelectPart& OpenPartChoice() {
    screens.Click(Button(MB::BUTTON_PART_ADD));
    return *Screen().GetDialogSelectPart();
  }
  // Types the first two letters of the kind's name, which leave it the only row, and clicks it.
  void Pick(CDialogSelectPart& dialog, TPart kind) {
    const std::string name = PartToString(kind);
    for (size_t i = 0; i < 2; ++i) screens.Key(std::tolower(static_cast<unsigned char>(name[i])));
    ASSERT_EQ(dialog.GetShown(), std::vector<TPart>{kind});
    ClickRow(*dialogs_test::Child<CAreaGrid>(dialog), 0);
    ASSERT_EQ(dialog.GetPart(), kind);
  }
};

TEST(AreaModelPartToViewTest, EachKindOpensItsPartEditor) {
  for (TPart kind = part::Position; kind <= part::Parked; ++kind) {
    SCOPED_TRACE(PartToString(kind));
    const TView expected = kind == part::ColourFix                      ? VIEW_PART_COLOUR
                           : kind == part::Gobo || kind == part::Prism ? VIEW_PART_SLOTTED
                           : kind == part::Macro                       ? VIEW_PART_MACRO
                                                                       : VIEW_PART;
    EXPECT_EQ(CAreaModel::PartToView(kind), expected);
  }
}

TEST_F(AreaModelCommandsTest, ModesAreAddedRemovedMovedAndCleared) {
  CPrxPersModel& pump = Pump();
  Press(MB::BUTTON_MODE_ADD);
  ASSERT_EQ(pump.GetCountMode(), 4u);
  const std::string added = pump.GetItemMode(3)->GetLabel();

  // Down moves the mode and keeps it selected; with two selected the arrows do nothing.
  Select(&Basic());
  Press(MB::BUTTON_MODE_DOWN);
  EXPECT_EQ(Labels(pump), "Second,Basic,Third," + added);
  EXPECT_EQ(SelectedModes().GetItem(0)->GetLabel(), "Basic");
  Press(MB::BUTTON_MODE_UP);
  EXPECT_EQ(Labels(pump), "Basic,Second,Third," + added);
  EXPECT_EQ(SelectedModes().GetItem(0), pump.GetItemMode(0));
  SelectedModes().Set(std::vector<CPrxPersMode*>{pump.GetItemMode(1), pump.GetItemMode(2)});
  ASSERT_TRUE(Button(MB::BUTTON_MODE_DOWN).GetEnabled());
  Press(MB::BUTTON_MODE_DOWN);
  EXPECT_EQ(Labels(pump), "Basic,Second,Third," + added);

  // A click removes the selected modes, a long press all of them.
  Press(MB::BUTTON_MODE_REMOVE);
  EXPECT_EQ(Labels(pump), "Basic," + added);
  EXPECT_EQ(Modes().GetRows(), 3u);
  // The removed modes' mirrors went with them, so nothing is selected: select one to enable the button.
  Select(&Basic());
  Hold(MB::BUTTON_MODE_REMOVE);
  EXPECT_EQ(pump.GetCountMode(), 0u);
  EXPECT_EQ(Modes().GetRows(), 1u);
  // Each was one undoable edit.
  screens.UserEvent(8);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Labels(pump), "Basic," + added);
}

TEST_F(AreaModelCommandsTest, SubsAreAddedToTheModeOrTheModelRemovedAndCleared) {
  CPrxPersModel& pump = Pump();
  Press(MB::BUTTON_SUB_ADD);
  EXPECT_EQ(pump.GetCountSub(), 2u);
  Select(&Basic());
  Press(MB::BUTTON_SUB_ADD);
  EXPECT_EQ(Basic().GetCountSub(), 3u);
  EXPECT_EQ(pump.GetCountSub(), 2u);

  Select(&Basic(), Basic().GetItemSub(0));
  Press(MB::BUTTON_SUB_REMOVE);
  EXPECT_EQ(Basic().GetCountSub(), 2u);
  Select(&Basic(), Basic().GetItemSub(0));
  Hold(MB::BUTTON_SUB_REMOVE);
  EXPECT_EQ(Basic().GetCountSub(), 0u);
  EXPECT_EQ(pump.GetCountSub(), 2u);
  // A long press of sub Add opens the number dialog instead of adding one.
  screens.Hold(Button(MB::BUTTON_SUB_ADD), 0.6f);
  screens.Release(Button(MB::BUTTON_SUB_ADD));
  EXPECT_EQ(screens.PopupClass(), "CDialogUnsigned");
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Basic().GetCountSub(), 0u);
}

// The number dialog offers what still fits beside the model-level subs (500 in "Subs") and the
// mode's, at most 32, and does not open when nothing fits.
TEST_F(AreaModelCommandsTest, HoldingSubAddAsksForANumberThatStaysWithinTheMostSubs) {
  CPrxPersModel& subs = Model("Subs");
  Open(&subs);
  struct Case {
    unsigned int mode;
    unsigned int asked;
    unsigned int offered;
    unsigned int count;
  };
  // "Empty": 500 with the model's, room for 12; "Full": 511, room for 1, then none.
  const Case cases[] = {{1, 40, 12, 12}, {0, 5, 1, 12}, {0, 5, 0, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CPrxPersMode& mode = *subs.GetItemMode(c.mode);
    Select(&mode);
    screens.Hold(Button(MB::BUTTON_SUB_ADD), 0.6f);
    screens.Release(Button(MB::BUTTON_SUB_ADD));
    CDialogUnsigned* dialog = Screen().GetDialogUnsigned();
    if (c.offered == 0) {
      EXPECT_EQ(dialog, nullptr);
      EXPECT_EQ(screens.Popup(), nullptr);
    } else {
      ASSERT_NE(dialog, nullptr);
      dialog->SetValue(c.asked);
      EXPECT_EQ(dialog->GetValue(), c.offered);
      screens.Key(SDLK_RETURN);
    }
    CloseDialog();
    EXPECT_EQ(Screen().GetDialogUnsigned(), nullptr);
    EXPECT_EQ(mode.GetCountSub(), c.count);
    EXPECT_EQ(subs.GetCountSub(&mode), 512u);
    // The dialog took the release: the button is up again for the next press.
    EXPECT_FALSE(Button(MB::BUTTON_SUB_ADD).GetDown());
  }
}

TEST_F(AreaModelCommandsTest, HoldingPartRemoveClearsTheContainerAndAClickRemovesTheSelection) {
  CPrxPersModel& pump = Pump();
  SelectedParts().Set(std::vector<CPrxPersWheel*>{pump.GetItemWheel(1), pump.GetItemWheel(4)});
  Press(MB::BUTTON_PART_REMOVE);
  EXPECT_EQ(Kinds(pump), "Custom,Gobo,Gobo,Macro,Dimmer");
  // The selection is taken from the model's own parts only: a mode's part stays.
  SelectedParts().Set(std::vector<CPrxPersWheel*>{pump.GetItemWheel(0), Basic().GetItemWheel(0)});
  Press(MB::BUTTON_PART_REMOVE);
  EXPECT_EQ(Kinds(pump), "Gobo,Gobo,Macro,Dimmer");
  EXPECT_EQ(Kinds(Basic()), "Shutter");

  Hold(MB::BUTTON_PART_REMOVE);
  EXPECT_EQ(pump.GetCountWheel(), 0u);
  EXPECT_EQ(Parts().GetRows(), 0u);
  EXPECT_FALSE(Button(MB::BUTTON_PART_REMOVE).GetEnabled());
  EXPECT_EQ(Kinds(Basic()), "Shutter");
  EXPECT_EQ(Kinds(*pump.GetItemSub(0)), "Focus");
}

TEST_F(AreaModelCommandsTest, PartArrowsMoveTheOnePartSelectedWithinItsContainer) {
  CPrxPersModel& pump = Pump();
  SelectedParts().Set(pump.GetItemWheel(4), false);
  Press(MB::BUTTON_PART_UP);
  EXPECT_EQ(Kinds(pump), "Custom,Custom,Gobo,Colour Fix,Gobo,Macro,Dimmer");
  EXPECT_EQ(SelectedParts().GetItem(0), pump.GetItemWheel(3));
  Press(MB::BUTTON_PART_DOWN);
  Press(MB::BUTTON_PART_DOWN);
  EXPECT_EQ(Kinds(pump), "Custom,Custom,Gobo,Gobo,Macro,Colour Fix,Dimmer");
  EXPECT_EQ(PartToString(SelectedParts().GetItem(0)->GetPart()), "Colour Fix");
  // In a sub.
  CPrxPersSub& sub = *Basic().GetItemSub(0);
  Select(&Basic(), &sub);
  SelectedParts().Set(sub.GetItemWheel(0), false);
  Press(MB::BUTTON_PART_DOWN);
  EXPECT_EQ(Kinds(sub), "Iris,Zoom");
  EXPECT_EQ(SelectedParts().GetItem(0), sub.GetItemWheel(1));
}

TEST_F(AreaModelCommandsTest, RenamePropertiesEditAndCloseOpenTheirDialogOrView) {
  Select(&Basic());
  Press(MB::BUTTON_RENAME);
  EXPECT_EQ(screens.PopupClass(), "CDialogRename");
  EXPECT_EQ(screens.Popup(), static_cast<CArea2*>(Screen().GetDialogRename()));
  screens.Key(SDLK_ESCAPE);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Screen().GetDialogRename(), nullptr);
  EXPECT_EQ(screens.Main().GetView(), VIEW_MODEL);

  SelectedParts().Set(Basic().GetItemWheel(0), false);
  Press(MB::BUTTON_EDIT);
  EXPECT_EQ(screens.Main().GetViews(), (std::vector<TView>{VIEW_MODEL, VIEW_PART}));
  screens.Main().PopView();
  Select(nullptr);
  Press(MB::BUTTON_PROPERTIES);
  EXPECT_EQ(screens.Main().GetViews(), (std::vector<TView>{VIEW_MODEL, VIEW_PROPERTIES}));
  screens.Main().PopView();
  Press(MB::BUTTON_CLOSE);
  EXPECT_TRUE(screens.Main().GetViews().empty());
}

TEST_F(AreaModelCommandsTest, PartAddAddsTheChosenKindToTheSubAndACancelledChoiceIsTheNextPick) {
  EXPECT_EQ(Screen().GetLastPick(), part::Parked);
  CPrxPersSub& sub = *Basic().GetItemSub(1);
  Select(&Basic(), &sub);
  CDialogSelectPart& dialog = OpenPartChoice();
  EXPECT_EQ(screens.PopupClass(), "CDialogSelectPart");
  EXPECT_EQ(dialog.GetPart(), part::Parked);
  Pick(dialog, part::Iris);
  screens.Key(SDLK_ESCAPE);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Screen().GetDialogSelectPart(), nullptr);
  EXPECT_EQ(Screen().GetLastPick(), part::Iris);
  EXPECT_EQ(sub.GetCountWheel(), 0u);
  EXPECT_EQ(Screen().GetFocus(), &Parts());

  // The next choice starts from it; OK adds to the sub, though a mode is selected too.
  CDialogSelectPart& again = OpenPartChoice();
  EXPECT_EQ(again.GetPart(), part::Iris);
  screens.Key(SDLK_RETURN);
  CloseDialog();
  EXPECT_EQ(Kinds(sub), "Iris");
  EXPECT_EQ(Kinds(Basic()), "Shutter");
  EXPECT_EQ(Screen().GetLastPick(), part::Iris);
  EXPECT_EQ(Column(Parts()), "Iris");
}

// Typing narrows the list past the last pick: Enter adds the row left lit, never the hidden pick;
// a filter that leaves no row leaves nothing to add.
TEST_F(AreaModelCommandsTest, PartAddAfterFilteringAddsTheFirstShownRowAndNothingWhenNoneIsShown) {
  CPrxPersSub& sub = *Basic().GetItemSub(1);
  Select(&Basic(), &sub);
  CDialogSelectPart& dialog = OpenPartChoice();
  ASSERT_EQ(dialog.GetPart(), part::Parked);
  for (char key : std::string("dim")) screens.Key(key);
  ASSERT_EQ(dialog.GetShown(), std::vector<TPart>{part::Dimmer});
  CAreaGrid& list = *dialogs_test::Child<CAreaGrid>(dialog);
  bool lit = false;
  EXPECT_EQ(ScreenHarness::CellText(list, 0, 0, &lit), "Dimmer");
  EXPECT_TRUE(lit) << "the row Enter takes is the one shown chosen";
  screens.Key(SDLK_RETURN);
  CloseDialog();
  EXPECT_EQ(Kinds(sub), "Dimmer");
  EXPECT_EQ(Screen().GetLastPick(), part::Dimmer);

  CDialogSelectPart& none = OpenPartChoice();
  for (char key : std::string("xyz")) screens.Key(key);
  ASSERT_TRUE(none.GetShown().empty());
  screens.Key(SDLK_RETURN);
  screens.Tick();
  EXPECT_EQ(Screen().GetDialogSelectPart(), &none) << "OK is disabled with no row shown";
  screens.Key(SDLK_ESCAPE);
  CloseDialog();
  EXPECT_EQ(Kinds(sub), "Dimmer");
}

// OK is enabled while a third Gobo is allowed; a Gobo that reaches the model before the dialog
// closes makes the third one too many, and the editor then sends nothing.
TEST_F(AreaModelCommandsTest, PartAddChecksTheLimitAgainBeforeAdding) {
  CPrxPersModel& pump = Pump();
  CDialogSelectPart& dialog = OpenPartChoice();
  Pick(dialog, part::Gobo);
  pump.AddWheel(part::Gobo, false);
  ASSERT_TRUE(screens.Pump().Settle());
  ASSERT_EQ(pump.GetCountWheel(part::Gobo), 3u);
  const size_t undos = Proxy().GetCountUndo();
  support::LogCapture log;
  screens.Key(SDLK_RETURN);
  ASSERT_EQ(dialog.GetModelResult(), MODAL_RESULT_OK);
  EXPECT_EQ(Screen().GetDialogSelectPart(), nullptr) << "closed with the key that chose OK";
  screens.Tick();
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(pump.GetCountWheel(part::Gobo), 3u);
  EXPECT_EQ(Proxy().GetCountUndo(), undos);
  EXPECT_EQ(Screen().GetLastPick(), part::Gobo);
  EXPECT_EQ(log.Count("No Gobo part added"), 1u);
  EXPECT_EQ(screens_test::TakeSeriesMessage(screens), "Not added: Gobo | Its owner holds the most parts of that kind allowed");

  // Below the limit the same choice adds, with the flag for Custom.
  Select(&Basic());
  CDialogSelectPart& custom = OpenPartChoice();
  Pick(custom, part::Custom);
  screens.Key(SDLK_RETURN);
  CloseDialog();
  EXPECT_EQ(Kinds(Basic()), "Shutter,Custom");
  EXPECT_EQ(Proxy().GetCountUndo(), undos + 1);
}

TEST_F(AreaModelCommandsTest, ADoubleClickOnAPartOpensItsEditor) {
  CPrxPersModel& pump = Pump();
  struct Case {
    unsigned int row;
    TView view;
  };
  // Custom, Gobo, Colour Fix, Macro.
  const Case cases[] = {{0, VIEW_PART}, {2, VIEW_PART_SLOTTED}, {4, VIEW_PART_COLOUR}, {5, VIEW_PART_MACRO}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    SelectedParts().Set(std::vector<CPrxPersWheel*>{pump.GetItemWheel(1), pump.GetItemWheel(3)});
    screens.DoubleClick(RowPoint(Parts(), c.row));
    EXPECT_EQ(screens.Main().GetViews(), (std::vector<TView>{VIEW_MODEL, c.view}));
    EXPECT_EQ(SelectedParts().GetSelected(), std::vector<CPrxPersWheel*>{pump.GetItemWheel(c.row)});
    screens.Main().PopView();
  }
  // Past the last part: nothing.
  Select(&Basic());
  screens.DoubleClick(RowPoint(Parts(), 0) + CPoint(0, 3 * static_cast<int>(Parts().GetRowHeight())));
  EXPECT_EQ(screens.Main().GetView(), VIEW_MODEL);
}

TEST_F(AreaModelCommandsTest, KeysPressTheButtonsOfTheFocusedGrid) {
  CPrxPersModel& pump = Pump();
  // Tab: modes, subs, parts, modes; from no focus to the modes.
  EXPECT_EQ(Screen().GetFocus(), &Modes());
  const CAreaGrid* order[] = {&Subs(), &Parts(), &Modes()};
  for (const CAreaGrid* next : order) {
    EXPECT_FALSE(screens.Key(SDLK_TAB));
    EXPECT_EQ(Screen().GetFocus(), next);
    EXPECT_EQ(next->GetColourPen(), CColour8(255, 255, 255, 255));
  }
  EXPECT_EQ(Subs().GetColourPen(), CColour8(208, 208, 208, 255));
  Screen().ReleaseFocus();
  EXPECT_FALSE(screens.Key(SDLK_DELETE));
  screens.Key(SDLK_TAB);
  EXPECT_EQ(Screen().GetFocus(), &Modes());

  // Insert on the modes adds a mode; Delete removes the selected one.
  EXPECT_TRUE(screens.Key(SDLK_INSERT));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(pump.GetCountMode(), 4u);
  SelectedModes().Set(pump.GetItemMode(3), false);
  EXPECT_TRUE(screens.Key(SDLK_DELETE));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(pump.GetCountMode(), 3u);
  // F2 renames the selected mode, F3 only from the modes.
  SelectedModes().Set(&Basic(), false);
  EXPECT_TRUE(screens.Key(SDLK_F2));
  EXPECT_EQ(screens.PopupClass(), "CDialogRename");
  screens.Key(SDLK_ESCAPE);
  ASSERT_TRUE(screens.Settle());

  // On the parts: Insert opens the part choice, Return edits the one selected part, and F3 is left.
  screens.Key(SDLK_TAB);
  screens.Key(SDLK_TAB);
  EXPECT_FALSE(screens.Key(SDLK_F3));
  EXPECT_TRUE(screens.Key(SDLK_INSERT));
  EXPECT_EQ(screens.PopupClass(), "CDialogSelectPart");
  screens.Key(SDLK_ESCAPE);
  ASSERT_TRUE(screens.Settle());
  SelectedParts().Set(Basic().GetItemWheel(0), false);
  EXPECT_TRUE(screens.Key(SDLK_RETURN));
  EXPECT_EQ(screens.Main().GetView(), VIEW_PART);
  screens.Main().PopView();

  // Escape closes the editor whichever grid has the focus.
  EXPECT_EQ(Screen().GetFocus(), &Parts());
  EXPECT_TRUE(screens.Key(SDLK_ESCAPE));
  EXPECT_TRUE(screens.Main().GetViews().empty());
}

TEST_F(AreaModelCommandsTest, UpAndDownStepTheSelectionOfTheFocusedGrid) {
  // Up with no mode selected: the last mode, scrolled to.
  CPrxPersModel& modes = Model("Modes");
  Open(&modes);
  EXPECT_EQ(Modes().GetScrollTarget(), 0);
  EXPECT_FALSE(screens.Key(SDLK_UP));
  EXPECT_EQ(SelectedModes().GetItem(0), modes.GetItemMode(14));
  EXPECT_GT(Modes().GetScrollTarget(), 0);

  CPrxPersModel& pump = Pump();
  Select(nullptr);
  Open(&pump);
  screens.Key(SDLK_UP);
  EXPECT_EQ(SelectedModes().GetItem(0), pump.GetItemMode(2));
  screens.Key(SDLK_DOWN);
  EXPECT_EQ(SelectedModes().GetCount(), 0u);
  screens.Key(SDLK_DOWN);
  EXPECT_EQ(SelectedModes().GetItem(0), &Basic());

  // Subs of the selected mode, then the parts of the selected sub, stopping at the last.
  screens.Key(SDLK_TAB);
  screens.Key(SDLK_DOWN);
  screens.Key(SDLK_DOWN);
  EXPECT_EQ(SelectedSubs().GetItem(0), Basic().GetItemSub(1));
  screens.Key(SDLK_UP);
  EXPECT_EQ(SelectedSubs().GetItem(0), Basic().GetItemSub(0));
  screens.Key(SDLK_TAB);
  for (int i = 0; i < 3; ++i) screens.Key(SDLK_DOWN);
  EXPECT_EQ(SelectedParts().GetItem(0), Basic().GetItemSub(0)->GetItemWheel(1));
}

TEST_F(AreaModelCommandsTest, CopyTakesThePartsElseTheSubsElseTheModesAndCutRemovesThem) {
  CPrxPersModel& pump = Pump();
  // Parts and a mode selected: the parts alone, in selection order.
  Select(&Basic(), Basic().GetItemSub(0));
  CPrxPersSub& sub = *Basic().GetItemSub(0);
  SelectedParts().Set(std::vector<CPrxPersWheel*>{sub.GetItemWheel(1), sub.GetItemWheel(0)});
  EXPECT_TRUE(screens.UserEvent(5));
  ASSERT_EQ(Proxy().GetClipboard()->GetCount(), 2u);
  EXPECT_EQ(Proxy().GetClipboard()->GetItem(0).GetType(), ctWheel);
  EXPECT_EQ(Proxy().GetClipboard()->GetItem(0).GetWheel().GetPart(), part::Iris);
  EXPECT_EQ(Proxy().GetClipboard()->GetItem(1).GetType(), ctWheel);

  // Subs, then modes.
  Select(&Basic(), &sub);
  EXPECT_TRUE(screens.UserEvent(5));
  ASSERT_EQ(Proxy().GetClipboard()->GetCount(), 1u);
  EXPECT_EQ(Proxy().GetClipboard()->GetItem(0).GetType(), ctSub);
  SelectedModes().Set(std::vector<CPrxPersMode*>{pump.GetItemMode(2), pump.GetItemMode(1)});
  SelectedSubs().Clear(false);
  EXPECT_TRUE(screens.UserEvent(5));
  ASSERT_EQ(Proxy().GetClipboard()->GetCount(), 2u);
  EXPECT_EQ(Proxy().GetClipboard()->GetItem(0).GetType(), ctMode);
  EXPECT_FALSE(Proxy().CanUndo());

  // Cut: copied and removed.
  Select(&Basic(), &sub);
  SelectedParts().Set(sub.GetItemWheel(0), false);
  EXPECT_TRUE(screens.UserEvent(4));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Proxy().GetClipboard()->GetCount(), 1u);
  EXPECT_EQ(Kinds(sub), "Iris");
  Select(pump.GetItemMode(2));
  EXPECT_TRUE(screens.UserEvent(4));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Labels(pump), "Basic,Second");

  // Cut with nothing selected empties the clipboard and removes nothing.
  Select(nullptr);
  const size_t undos = Proxy().GetCountUndo();
  EXPECT_TRUE(screens.UserEvent(4));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Proxy().GetClipboard()->GetCount(), 0u);
  EXPECT_EQ(Proxy().GetCountUndo(), undos);
  // Other events are left to others.
  EXPECT_FALSE(screens.UserEvent(10));
}

// One paste is one step, whatever kinds it adds: one undo takes back its subs and its parts.
TEST_F(AreaModelCommandsTest, PasteAddsTheModesThenTheSubsThenThePartsAsOneStep) {
  CPrxPersModel& pump = Pump();
  CPrxPersSub& sub = *Basic().GetItemSub(0);
  Proxy().GetClipboard()->Clear();
  auto add = [this](const auto& mirror) {
    CPrxClip clip;
    clip = mirror;
    Proxy().GetClipboard()->Add(clip);
  };
  add(*pump.GetItemWheel(6));
  add(sub);
  add(*sub.GetItemWheel(0));
  add(*pump.GetItemSub(0));
  add(*pump.GetItemWheel(0));
  CPrxClip text;
  text = std::string("ignored");
  Proxy().GetClipboard()->Add(text);

  // Into the second mode: its subs, and its own parts (no sub is selected).
  CPrxPersMode& second = *pump.GetItemMode(1);
  Select(&second);
  const size_t undos = Proxy().GetCountUndo();
  const std::string parts_before = Kinds(second);
  const unsigned subs_before = second.GetCountSub();
  EXPECT_TRUE(screens.UserEvent(6));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Proxy().GetCountUndo(), undos + 1);
  EXPECT_EQ(second.GetCountSub(), 2u);
  EXPECT_EQ(Kinds(*second.GetItemSub(0)), "Zoom,Iris");
  EXPECT_EQ(Kinds(*second.GetItemSub(1)), "Focus");
  EXPECT_EQ(Kinds(second), "Dimmer,Zoom,Custom");
  EXPECT_EQ(Proxy().GetClipboard()->GetCount(), 6u);
  screens.UserEvent(8);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Kinds(second), parts_before);
  EXPECT_EQ(second.GetCountSub(), subs_before);

  // Modes are pasted as one edit, after the others.
  Proxy().GetClipboard()->Clear();
  add(Basic());
  add(second);
  const size_t before = Proxy().GetCountUndo();
  EXPECT_TRUE(screens.UserEvent(6));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Proxy().GetCountUndo(), before + 1);
  EXPECT_EQ(pump.GetCountMode(), 5u);
  EXPECT_EQ(Kinds(*pump.GetItemMode(3)), "Shutter");
}

// Ctrl+C and Ctrl+V on a mode, its copy chosen and a part of it, then Ctrl+Z: the copy, its subs and
// its parts go while the editor shows them, and the editor lets go of each before anything of it is
// torn down (the sanitizer build reports a read of a mode half destroyed otherwise).
TEST_F(AreaModelCommandsTest, UndoingThePasteOfTheModeShownLetsGoOfItBeforeItGoes) {
  CPrxPersModel& pump = Pump();
  ClickRow(Modes(), 1);
  ASSERT_EQ(SelectedModes().GetSelected(), std::vector<CPrxPersMode*>{&Basic()});
  EXPECT_TRUE(screens.UserEvent(5));
  EXPECT_TRUE(screens.UserEvent(6));
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(pump.GetCountMode(), 4u);
  CPrxPersMode& copy = *pump.GetItemMode(3);
  ASSERT_EQ(Kinds(copy), "Shutter");
  ASSERT_EQ(copy.GetCountSub(), 2u);
  ClickRow(Modes(), 4);
  ASSERT_EQ(SelectedModes().GetSelected(), std::vector<CPrxPersMode*>{&copy});
  ClickRow(Parts(), 0);
  ASSERT_EQ(SelectedParts().GetSelected(), std::vector<CPrxPersWheel*>{copy.GetItemWheel(0)});

  EXPECT_TRUE(screens.UserEvent(8));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Labels(pump), "Basic,Second,Third");
  EXPECT_EQ(SelectedModes().GetCount(), 0u);
  EXPECT_EQ(SelectedParts().GetCount(), 0u);
  // The grids list the model's own subs and parts again.
  EXPECT_EQ(Modes().GetRows(), 4u);
  EXPECT_EQ(Subs().GetRows(), pump.GetCountSub() + 1);
  EXPECT_EQ(Parts().GetRows(), pump.GetCountWheel());
  screens.PaintAll();
}

// A pasted part reaches the mirror as a new part of the default kind, and its kind can be answered after
// its ranges: the diagram's row of the mode must end naming it by its kind, not as a parked part.
TEST_F(AreaModelCommandsTest, APastedPartIsNamedByItsKindInTheDiagram) {
  CPrxPersModel& pump = Pump();
  CPrxPersMode& second = *pump.GetItemMode(1);
  ASSERT_EQ(second.GetCountWheel(), 0u);
  // Copy the model's Dimmer (a Control range on the first channel) with Ctrl+C's command.
  Select(nullptr);
  SelectedParts().Set(pump.GetItemWheel(6), false);
  ASSERT_EQ(pump.GetItemWheel(6)->GetPart(), part::Dimmer);
  EXPECT_TRUE(screens.UserEvent(5));
  ASSERT_EQ(Proxy().GetClipboard()->GetCount(), 1u);
  // The diagram shows the mode before the paste, so its columns live through it.
  Select(&second);
  ASSERT_TRUE(screens.Settle());
  screens.PaintAll();
  CAreaDiagram& diagram = *Screen().GetDiagram();
  ASSERT_GE(diagram.GetCountRow(), 2u);
  ASSERT_EQ(diagram.GetRow(1)->GetMode(), &second);
  const auto names = [&] {
    std::vector<std::string> shown;
    const CAreaDiagramMode& row = *diagram.GetRow(1);
    std::vector<CDiagramChannel> columns = row.GetColumnsLeading();
    for (const CAreaDiagramSub* block : row.GetSubs())
      columns.insert(columns.end(), block->GetColumns().begin(), block->GetColumns().end());
    columns.insert(columns.end(), row.GetColumnsTrailing().begin(), row.GetColumnsTrailing().end());
    for (const CDiagramChannel& column : columns) {
      std::string lines;
      for (const std::string& line : column.GetLinesShown()) lines += (lines.empty() ? "" : " ") + line;
      shown.push_back(lines);
    }
    return shown;
  };
  // Only the model's Dimmer uses a channel: the first.
  ASSERT_EQ(names(), std::vector<std::string>{"Dimmer"});

  EXPECT_TRUE(screens.UserEvent(6));
  ASSERT_TRUE(screens.Settle());
  screens.PaintAll();
  ASSERT_EQ(Kinds(second), "Dimmer");
  EXPECT_EQ(names(), std::vector<std::string>{"Dimmer, Dimmer"});
}

// The parts list scrolled down at the model's level, then cut short by a mode with no parts: the
// part pasted there is shown on the list's first row, not below an empty view.
TEST_F(AreaModelCommandsTest, APartPastedIntoAShorterListIsShownAfterTheListWasScrolledDown) {
  CPrxPersModel& pump = Pump();
  // Custom parts up to the most a container holds make a list far longer than the view.
  CPrxClip custom;
  custom = *pump.GetItemWheel(1);
  Proxy().GetClipboard()->Clear();
  for (int i = 0; i < 6; ++i) Proxy().GetClipboard()->Add(custom);
  Select(nullptr);
  EXPECT_TRUE(screens.UserEvent(6));
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(Parts().GetRows(), 13u);
  ASSERT_LE(Parts().GetVisibleRows(), 7u);
  Parts().GotoEnd();
  screens.Tick(12);
  ASSERT_GT(Parts().GetScroll(), 0);
  ASSERT_FALSE(Parts().IsVisible(0));

  Proxy().GetClipboard()->Clear();
  Proxy().GetClipboard()->Add(custom);

  CPrxPersMode& second = *pump.GetItemMode(1);
  Select(&second);
  ASSERT_TRUE(screens.Settle());
  EXPECT_TRUE(screens.UserEvent(6));
  ASSERT_TRUE(screens.Settle());
  screens.Tick(12);
  ASSERT_EQ(Kinds(second), "Custom");
  ASSERT_EQ(Parts().GetRows(), 1u);
  EXPECT_EQ(Parts().GetScroll(), 0);
  EXPECT_TRUE(Parts().IsVisible(0));
  // Painted: the first row's strip holds the part's name, the strip below it nothing.
  screens.PaintAll();
  const CPoint origin = ScreenHarness::Origin(Parts());
  const auto inked = [&](int row) {
    const int top = origin.GetY() + 38 + 45 * row;
    const CColour8 blank = screens.Pixel(origin.GetX() + 10, origin.GetY() + 38 + 45 * 2 + 20);
    unsigned int count = 0;
    for (int y = top + 4; y < top + 40; ++y)
      for (int x = origin.GetX() + 10; x < origin.GetX() + static_cast<int>(Parts().GetWidth()) - 50; ++x)
        count += !(screens.Pixel(x, y) == blank);
    return count;
  };
  EXPECT_GT(inked(0), 20u);
  EXPECT_EQ(inked(1), 0u);
}

}  // namespace
