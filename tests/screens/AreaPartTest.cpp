// The range part editor over the real engine: the types each kind may take, the quick additions,
// the detail row, the channel, range, label and time dialogs, cut, copy and paste, keys, and a part
// that goes away while it is shown.
#include <gtest/gtest.h>

#include "clipboard/PrxClip.h"
#include "clipboard/PrxClipboard.h"
#include "dialogs/DialogDurationSwitch.h"
#include "dialogs/DialogRange.h"
#include "dialogs/DialogString.h"
#include "dialogs/DialogUnsigned.h"
#include "screens/AreaMain.h"
#include "screens/AreaPart.h"
#include "tests/screens/PartEditorFixture.h"
#include "ui/AreaButton.h"
#include "ui/AreaEditField.h"

namespace {

using parts_test::RangeSpec;
using Types = std::vector<TRangeType>;

// Adds two shorthands to the shared part editor fixture: one opens the part view on a given part
// and hands back the editor, the other reads whether a button is visible. Parts are made in the
// real model, so after an edit a test settles the screens before it reads the part or the grids.
class AreaPartTest : public parts_test::PartEditorTest {
 protected:
  CAreaPart& OpenPart(CPrxPersWheel* part) { return Open<CAreaPart>(part, VIEW_PART); }
  // The button is dereferenced unchecked, so pass only buttons the current part has. The detail
  // button, for one, is null on a part without a detail row and must be asked for through
  // GetButton.
  bool Shown(CAreaPart& screen, CAreaPartBase::TButton button) { return screen.GetButton(button)->GetVisible(); }
};

// Table test run in three passes: make every part, give each its ranges, time and label, then open
// each in the editor and compare what it offers with the table.
TEST_F(AreaPartTest, EachKindListsTheTypesItMayStillTakeWithItsQuickAdditionsAndDetailRow) {
  // Rows are filled by position, so the order of the three flags matters. add_more stands for two
  // buttons, RGBW and CMY, which are expected to show or hide together.
  struct Case {
    TPart kind;
    std::vector<RangeSpec> ranges;
    float time;
    Types available;
    bool add_all, add_rgb, add_more;
    const char* detail;  // null: no detail row
  };
  // Some types leave the list once used and others stay. A shutter with Closed and Linear is still
  // offered Closed but no longer Linear, while a colour mix with Red and Cyan is offered neither
  // again. In the detail column a time loses its fraction, not rounded: 3.7 shows as 3 and 2.5 as
  // 2, while -1 shows as the word switch.
  const Case cases[] = {
      {part::Position, {{rtPan}}, 0, {rtPanLsb, rtTilt, rtTiltLsb, rtSpeed}, true, false, false, nullptr},
      {part::Shutter, {{rtClosed}, {rtLinear}}, 0, {rtClosed, rtPulse, rtRandom, rtReserved}, false, false, false,
       nullptr},
      {part::Frost, {{rtOn}, {rtControl}}, 0, {rtOn, rtReserved, rtControlLsb}, false, false, false, nullptr},
      {part::ColourMix,
       {{rtRed}, {rtCyan}},
       0,
       {rtRedLsb, rtGreen, rtGreenLsb, rtBlue, rtBlueLsb, rtCyanLsb, rtMagenta, rtMagentaLsb, rtYellow, rtYellowLsb,
        rtColdWhite, rtColdWhiteLsb, rtWarmWhite, rtWarmWhiteLsb, rtAmber, rtAmberLsb, rtUv, rtUvLsb},
       false, true, true, nullptr},
      {part::Lamp, {{rtOn}, {rtOff}}, 3.7f, {rtOff, rtOn, rtReserved}, false, false, false, "3"},
      {part::Reset, {}, -1.0f, {rtOn, rtReserved}, false, false, false, "switch"},
      {part::Fog, {{rtControl}}, 0, {}, false, false, false, nullptr},
      {part::Parked, {}, 0, {rtControl}, false, false, false, nullptr},
      {part::LAD, {}, 0.0f, {rtOn, rtReserved}, false, false, false, "0"},
      {part::StandAlone, {{rtOff}}, 2.5f, {rtOff, rtOn, rtReserved}, false, false, false, "2"},
      {part::Display, {}, 0.0f, {rtOn, rtReserved}, false, false, false, "0"},
      {part::Barrel, {{rtRotateCw}}, 0, {rtRotateCcw}, false, false, false, nullptr},
      {part::Frame,
       {{rtRotation}},
       0,
       {rtBlade1A, rtBlade1B, rtBlade2A, rtBlade2B, rtBlade3A, rtBlade3B, rtBlade4A, rtBlade4B},
       true, false, false, nullptr},
      {part::Dimmer, {{rtControl}}, 0, {rtControlLsb}, false, false, false, nullptr},
      {part::Iris, {}, 0, {rtControl, rtControlLsb}, false, false, false, nullptr},
      {part::CTC, {{rtControlLsb}}, 0, {rtControl}, false, false, false, nullptr},
      {part::Custom, {}, 0, {rtControl, rtControlLsb}, false, false, false, "Haze"},
  };
  // Every part made first, then each opened in turn.
  std::vector<CPrxPersWheel*> parts;
  // Parts are added in table order, because from here on part i is matched to case i by index
  // alone. The count check below and the kind check in the last loop catch a part that is absent
  // or out of place.
  for (const Case& c : cases) {
    model->AddWheel(c.kind, false);
  }
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(model->GetCountWheel(), std::size(cases));
  for (unsigned i = 0; i < std::size(cases); ++i) {
    parts.push_back(model->GetItemWheel(i));
    std::vector<TRangeType> types;
    for (const RangeSpec& range : cases[i].ranges) types.push_back(range.type);
    // Only the type of each range is used here; any offset or limits in a RangeSpec would be
    // ignored. A case without ranges skips the call, so its part stays empty.
    if (!types.empty()) parts[i]->Add(types);
    // Every part gets its time, even the kinds that have no detail row. This shows that the row
    // depends on the kind and not on a time having been set.
    parts[i]->SetTime(cases[i].time);
    if (cases[i].kind == part::Custom) parts[i]->SetLabel("Haze");
  }
  // Settled a second time so that the ranges, times and label are in place before the first editor
  // opens.
  ASSERT_TRUE(screens.Settle());
  for (unsigned i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.kind);
    CPrxPersWheel* part = parts[i];
    ASSERT_EQ(part->GetPart(), c.kind);
    CAreaPart& screen = OpenPart(part);
    ASSERT_EQ(screen.GetPart(), part);
    // The lists are compared as vectors, so the order in which types are offered is tested as well
    // as which ones they are.
    EXPECT_EQ(screen.GetAvailable(), c.available);
    EXPECT_EQ(support::ScreenHarness::Rows(*screen.GetAvailableGrid()), c.available.size());
    EXPECT_EQ(support::ScreenHarness::Rows(*screen.GetRangesGrid()), c.ranges.size());
    EXPECT_EQ(Shown(screen, CAreaPart::BUTTON_ADD_ALL), c.add_all);
    EXPECT_EQ(Shown(screen, CAreaPart::BUTTON_ADD_RGB), c.add_rgb);
    EXPECT_EQ(Shown(screen, CAreaPart::BUTTON_ADD_RGBW), c.add_more);
    EXPECT_EQ(Shown(screen, CAreaPart::BUTTON_ADD_CMY), c.add_more);
    // Stops the test if the field's presence is not as expected, since the branch below
    // dereferences it whenever the case has a detail text.
    ASSERT_EQ(screen.GetDetailField() != nullptr, c.detail != nullptr);
    if (c.detail) {
      EXPECT_EQ(screen.GetDetailField()->GetText(), c.detail);
      EXPECT_TRUE(screen.GetDetailField()->GetVisible());
      EXPECT_EQ(screen.GetDetailField()->GetLabel(), c.kind == part::Custom ? "Label" : "Time");
      // The detail row takes its height from the ranges grid.
      EXPECT_EQ(screen.GetRangesGrid()->GetBottom() + 4, screen.GetDetailField()->GetTop());
    } else {
      // With no detail row to make room for, the ranges grid is as tall as the grid of available
      // types beside it.
      EXPECT_EQ(screen.GetRangesGrid()->GetHeight(), screen.GetAvailableGrid()->GetHeight());
    }
  }
}

// A colour mix that already has Cyan, Magenta and Yellow loses the RGBW and CMY buttons but keeps
// RGB. Three types added by one click must count as a single undo step, and they go after the
// existing ranges.
TEST_F(AreaPartTest, QuickAdditionsAddTheirTypesAndCmyHidesTheWhiteAndCmyAdditions) {
  CPrxPersWheel* mix = MakePart(part::ColourMix, {{rtCyan}, {rtMagenta}, {rtYellow}});
  CAreaPart& screen = OpenPart(mix);
  EXPECT_TRUE(Shown(screen, CAreaPart::BUTTON_ADD_RGB));
  EXPECT_FALSE(Shown(screen, CAreaPart::BUTTON_ADD_RGBW));
  EXPECT_FALSE(Shown(screen, CAreaPart::BUTTON_ADD_CMY));
  // Counted after the part is made and just before the click, so that only the click's own edit is
  // measured.
  const std::size_t undos = screens.Proxy().GetCountUndo();
  Click(screen, CAreaPart::BUTTON_ADD_RGB);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(TypesOf(*mix), (Types{rtCyan, rtMagenta, rtYellow, rtRed, rtGreen, rtBlue}));
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos + 1) << "one edit";
  EXPECT_EQ(support::ScreenHarness::Rows(*screen.GetRangesGrid()), 6u);

  model->RemoveWheel({mix});
  ASSERT_TRUE(screens.Settle());
  CPrxPersWheel* position = MakePart(part::Position, {{rtPan}});
  CAreaPart& same = OpenPart(position);
  Click(same, CAreaPart::BUTTON_ADD_ALL);
  ASSERT_TRUE(screens.Settle());
  // All five are asked for, Pan too; the engine keeps one range of each of these types.
  EXPECT_EQ(TypesOf(*position), (Types{rtPan, rtPanLsb, rtTilt, rtTiltLsb, rtSpeed}));
  EXPECT_EQ(same.GetAvailable(), Types{}) << "every type is there now";
}

// Follows one empty dimmer through three ways of adding a type. The list shrinks as types are
// used, so the same row number stands for different types at different moments.
TEST_F(AreaPartTest, ChosenTypesAreAddedByButtonInsertKeyAndDoubleClick) {
  CPrxPersWheel* dimmer = MakePart(part::Dimmer);
  CAreaPart& screen = OpenPart(dimmer);
  EXPECT_FALSE(screen.GetButton(CAreaPart::BUTTON_ADD)->GetEnabled()) << "nothing chosen";
  // Row 1 of the untouched list is the LSB type, picked first on purpose: it shows that the choice
  // follows the row and that a part may hold the LSB type without its main one.
  screen.OnSelect(screen.GetAvailableGrid(), 0, 1);
  EXPECT_EQ(screen.GetChosen(), Types{rtControlLsb});
  EXPECT_TRUE(screen.GetButton(CAreaPart::BUTTON_ADD)->GetEnabled());
  EXPECT_TRUE(screens.Key(SDLK_INSERT));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(TypesOf(*dimmer), Types{rtControlLsb});
  EXPECT_EQ(screen.GetChosen(), Types{}) << "a type no longer listed is no longer chosen";
  EXPECT_FALSE(screen.GetButton(CAreaPart::BUTTON_ADD)->GetEnabled());
  // With the LSB type gone from the list, row 0 is rtControl. The double click adds it after the
  // existing range, which is why the final order is LSB first.
  screen.OnSelect(screen.GetAvailableGrid(), 0, 0);
  screen.OnDblClick(screen.GetAvailableGrid(), 0, 0);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(TypesOf(*dimmer), (Types{rtControlLsb, rtControl}));
  screen.OnSelect(screen.GetAvailableGrid(), 0, 5);
  EXPECT_EQ(screen.GetChosen(), Types{}) << "a row past the list chooses nothing";
}

// The dialog and the grid count channels from 1 while a range stores an offset from 0, so channel
// 10 becomes offset 9. Dimmer and iris ranges take consecutive channels from the value given;
// shutter ranges all share it.
TEST_F(AreaPartTest, TheChannelDialogGivesConsecutiveOrSharedChannelsUpToTheLastOffset) {
  struct Case {
    TPart kind;
    unsigned value;
    int last_row;  // rows 0..last_row of the channel column
    std::vector<unsigned> offsets;
  };
  // In the 511 case the first range gets offset 510 and the second 511. The third would need 512,
  // past the last offset, so it keeps its old 99. In the last case 600 is cut to 512, giving
  // offset 511, and only row 0 is selected, so the other two stay at 99.
  const Case cases[] = {
      {part::Dimmer, 10, 2, {9, 10, 11}},
      {part::Shutter, 10, 2, {9, 9, 9}},
      {part::Dimmer, 511, 2, {510, 511, 99}},      // no channel past the last offset
      {part::Dimmer, 10, 5, {9, 10, 11}},          // rows without a range neither take nor use a channel
      {part::Iris, 600, 0, {511, 99, 99}},         // the dialog keeps to 512
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.value << " " << c.last_row);
    // Types of which a part may hold many.
    const TRangeType type = c.kind == part::Shutter ? rtClosed : rtOn;
    // All three start at offset 99, a value no case assigns, so a range that was left alone can be
    // told from one that was set. It is also why the dialog must open showing 100.
    CPrxPersWheel* part = MakePart(c.kind, {{type, 99}, {type, 99}, {type, 99}});
    CAreaPart& screen = OpenPart(part);
    SelectRows(screen, 0, c.last_row);
    ASSERT_TRUE(screen.GetButton(CAreaPart::BUTTON_CHANGE)->GetEnabled());
    // Return acts as Change while the dialog is closed and as its confirmation once it is open, so
    // the same key appears twice in this loop with different effects.
    EXPECT_TRUE(screens.Key(SDLK_RETURN));
    ASSERT_EQ(screens.PopupClass(), "CDialogUnsigned");
    CDialogUnsigned* dialog = screen.GetChannelDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetValue(), 100u);
    // Tries the lower bound before the real value is set; the case with 600 tries the upper one.
    dialog->SetValue(0);
    EXPECT_EQ(dialog->GetValue(), 1u) << "bounds 1 to 512";
    dialog->SetValue(c.value);
    screens.Key(SDLK_RETURN);
    Confirm();
    EXPECT_EQ(screen.GetChannelDialog(), nullptr);
    EXPECT_EQ(Offsets(*part), c.offsets);
    EXPECT_EQ(support::ScreenHarness::CellText(*screen.GetRangesGrid(), 1, 0), std::to_string(c.offsets[0] + 1));
    // Each case removes its part so that the next one starts with a fresh part and no ranges left
    // from before.
    model->RemoveWheel({part});
    ASSERT_TRUE(screens.Settle());
  }
}

// The dialog's value is changed before Escape, so a dialog that wrote to the part while being
// edited would show up as an offset of 4 instead of 99.
TEST_F(AreaPartTest, CancelChangesNothingAndTheScreenForgetsTheDialog) {
  CPrxPersWheel* part = MakePart(part::Dimmer, {{rtControl, 99}});
  CAreaPart& screen = OpenPart(part);
  SelectRows(screen, 0, 0);
  Click(screen, CAreaPart::BUTTON_CHANGE);
  ASSERT_NE(screen.GetChannelDialog(), nullptr);
  screen.GetChannelDialog()->SetValue(5);
  const std::size_t undos = screens.Proxy().GetCountUndo();
  screens.Key(SDLK_ESCAPE);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(screen.GetChannelDialog(), nullptr);
  EXPECT_EQ(screens.PopupClass(), "");
  EXPECT_EQ(Offsets(*part), std::vector<unsigned>{99});
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos);
  EXPECT_EQ(screens.Main().GetView(), VIEW_PART) << "Escape went to the dialog, not to Close";
}

// Change needs a selection one column wide, in the channel column (1) or the range column (2),
// with at least one row. The type column (0) cannot be edited.
TEST_F(AreaPartTest, ChangeIsEnabledOnlyForOneColumnOfChannelsOrRanges) {
  CPrxPersWheel* part = MakePart(part::Dimmer, {{rtControl}, {rtControlLsb}});
  CAreaPart& screen = OpenPart(part);
  struct Case {
    int left, width, rows;
    bool enabled;
  };
  // In order: two channel cells, one range cell, a selection across both columns, a type cell, and
  // a range column with no rows. Only the first two give Change something it can edit.
  const Case cases[] = {{1, 1, 2, true}, {2, 1, 1, true}, {1, 2, 1, false}, {0, 1, 1, false}, {2, 1, 0, false}};
  for (const Case& c : cases) {
    // The rectangle counts cells, not pixels: left is the column, top the row, and its height the
    // number of rows.
    CRect rect;
    rect.Init(c.left, 0, c.width, c.rows);
    screen.GetRangesGrid()->SetSelectionRect(rect);
    EXPECT_EQ(screen.GetButton(CAreaPart::BUTTON_CHANGE)->GetEnabled(), c.enabled) << c.left << " " << c.width;
  }
  // A double click in the Type column selects the row and opens nothing.
  CRect type_cell;
  type_cell.Init(0, 0, 1, 1);
  screen.GetRangesGrid()->SetSelectionRect(type_cell);
  screen.OnDblClick(screen.GetRangesGrid(), 0, 0);
  EXPECT_EQ(screens.PopupClass(), "");
}

// Gives two ranges the same limits through one dialog and then undoes it. Both must come back with
// a single undo.
TEST_F(AreaPartTest, TheRangeDialogSetsEverySelectedRangeAsOneStep) {
  CPrxPersWheel* part = MakePart(part::Dimmer, {{rtControl, 0, 0, 255}, {rtControlLsb, 1, 0, 255}});
  CAreaPart& screen = OpenPart(part);
  // The last argument picks column 2, the limits. The selected column decides which dialog Change
  // opens, so here it is the range dialog and not the channel one.
  SelectRows(screen, 0, 1, 2);
  Click(screen, CAreaPart::BUTTON_CHANGE);
  ASSERT_NE(screen.GetRangeDialog(), nullptr);
  EXPECT_EQ(screen.GetRangeDialog()->GetMin(), 0u);
  EXPECT_EQ(screen.GetRangeDialog()->GetMax(), 255u);
  screen.GetRangeDialog()->Set(10, 20);
  const std::size_t undos = screens.Proxy().GetCountUndo();
  screens.Key(SDLK_RETURN);  // on to the maximum
  screens.Key(SDLK_RETURN);
  Confirm();
  for (unsigned i = 0; i < 2; ++i) {
    EXPECT_EQ(part->GetItemRange(i)->GetMin(), 10);
    EXPECT_EQ(part->GetItemRange(i)->GetMax(), 20);
  }
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos + 1);
  EXPECT_EQ(Column(screen, 2), (std::vector<std::string>{"10, 20", "10, 20"}));
  // This user event acts as undo. Sent once, it restores 0 to 255 in both rows, which shows that
  // the two changes were stored as one step.
  EXPECT_TRUE(screens.UserEvent(8));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Column(screen, 2), (std::vector<std::string>{"0, 255", "0, 255"}));
}

// What was selected on another part, or cleared from elsewhere, leaves nothing lit and no frame.
TEST_F(AreaPartTest, NothingIsLitWithNothingOfThisPartToActOnAndAClearedSelectionDropsItsFrame) {
  CPrxPersWheel* dimmer = MakePart(part::Dimmer, {{rtControl}, {rtControlLsb}});
  CPrxPersWheel* empty = MakePart(part::Shutter, {});
  CAreaPart& screen = OpenPart(dimmer);
  SelectRows(screen, 0, 1);
  // Column 1, rows 0 and 1: both channel cells of the dimmer.
  CRect channels;
  channels.Init(1, 0, 1, 2);
  screen.GetRangesGrid()->SetSelectionRect(channels);
  ASSERT_TRUE(screen.GetButton(CAreaPart::BUTTON_FLIP)->GetEnabled());
  ASSERT_TRUE(screen.GetButton(CAreaPart::BUTTON_CHANGE)->GetEnabled());
  // Another selection on the same screen: the dimmer's ranges and rows are not this part's.
  screens.Proxy().GetSelectionWheel()->Set({empty});
  ASSERT_TRUE(screens.Settle());
  // The new part is given to the editor already open, without leaving the view, so nothing is
  // reset by closing and reopening the screen.
  screen.Set(empty);
  EXPECT_EQ(screens.Proxy().GetSelectionRange()->GetCount(), 0u);
  EXPECT_EQ(screen.GetRangesGrid()->GetSelectionRect().GetWidth(), 0);
  EXPECT_FALSE(screen.GetButton(CAreaPart::BUTTON_FLIP)->GetEnabled());
  EXPECT_FALSE(screen.GetButton(CAreaPart::BUTTON_CHANGE)->GetEnabled());
  // Back on the dimmer, the rows are selected afresh, because the switch to the other part dropped
  // the earlier selection.
  screens.Proxy().GetSelectionWheel()->Set({dimmer});
  screen.Set(dimmer);
  SelectRows(screen, 0, 1);
  screen.GetRangesGrid()->SetSelectionRect(channels);
  ASSERT_TRUE(screen.GetButton(CAreaPart::BUTTON_CHANGE)->GetEnabled());
  // Cleared elsewhere (another screen, an undo), and told: the frame goes too.
  screens.Proxy().GetSelectionRange()->Clear(false);
  // The screen hears of the cleared selection while settling, so the frame and buttons are checked
  // only after this.
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(screen.GetRangesGrid()->GetSelectionRect().GetWidth(), 0);
  EXPECT_FALSE(screen.GetButton(CAreaPart::BUTTON_CHANGE)->GetEnabled());
}

// One range is followed through moving, flipping and deletion without being selected again, so
// each step relies on the selection staying with the range and not with its row.
TEST_F(AreaPartTest, MoveFlipAndRemoveActOnTheSelectedRanges) {
  CPrxPersWheel* part = MakePart(part::Dimmer, {{rtControl, 0, 0, 100}, {rtControlLsb, 1, 5, 9}});
  CAreaPart& screen = OpenPart(part);
  EXPECT_FALSE(screen.GetButton(CAreaPart::BUTTON_FLIP)->GetEnabled());
  SelectRows(screen, 0, 0);
  EXPECT_FALSE(screen.GetButton(CAreaPart::BUTTON_UP)->GetEnabled());
  EXPECT_TRUE(screen.GetButton(CAreaPart::BUTTON_DOWN)->GetEnabled());
  Click(screen, CAreaPart::BUTTON_DOWN);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(TypesOf(*part), (Types{rtControlLsb, rtControl}));
  // The range moved from index 0 to 1, and the selection must still hold that same range. The Up
  // and Down buttons swap their states for the same reason.
  EXPECT_EQ(screens.Proxy().GetSelectionRange()->GetItem(0), part->GetItemRange(1)) << "the selection follows";
  EXPECT_TRUE(screen.GetButton(CAreaPart::BUTTON_UP)->GetEnabled());
  EXPECT_FALSE(screen.GetButton(CAreaPart::BUTTON_DOWN)->GetEnabled());
  // Flip exchanges the two ends: 0 to 100 becomes 100 to 0. A minimum above the maximum is
  // therefore a valid state and must not be sorted back.
  EXPECT_TRUE(screens.Key(SDLK_f));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(part->GetItemRange(1)->GetMin(), 100);
  EXPECT_EQ(part->GetItemRange(1)->GetMax(), 0);
  EXPECT_TRUE(screens.Key(SDLK_DELETE));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(TypesOf(*part), Types{rtControlLsb});
  EXPECT_EQ(support::ScreenHarness::Rows(*screen.GetRangesGrid()), 1u);
  // A long press on remove clears every range, and does not also click.
  screens.Hold(*screen.GetButton(CAreaPart::BUTTON_REMOVE), 0.6f);
  screens.Release(*screen.GetButton(CAreaPart::BUTTON_REMOVE));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(part->GetCountRange(), 0u);
  EXPECT_FALSE(screen.GetButton(CAreaPart::BUTTON_REMOVE)->GetEnabled());
}

// User events 4, 5 and 6 act as cut, copy and paste. Copy is tried first with nothing selected,
// then paste from a clipboard filled by hand, then cut.
TEST_F(AreaPartTest, CopyCutAndPasteCarryRangesThroughTheClipboard) {
  CPrxPersWheel* part = MakePart(part::Dimmer, {{rtOn, 3, 1, 2}, {rtReserved, 4, 5, 6}});
  CAreaPart& screen = OpenPart(part);
  // Something is put on the clipboard first, since otherwise an empty clipboard after the copy
  // would prove nothing.
  CPrxClip text;
  text = std::string("keep");
  screens.Proxy().GetClipboard()->Add(text);
  EXPECT_TRUE(screens.UserEvent(5));
  EXPECT_EQ(screens.Proxy().GetClipboard()->GetCount(), 0u) << "copy with no range leaves the clipboard empty";

  // A model record is skipped; the ranges pasted are one edit.
  CPrxClip model_clip;
  model_clip = *model;
  screens.Proxy().GetClipboard()->Add(model_clip);
  // The ranges are put on the clipboard directly, behind the model record, so paste is tested
  // apart from copy and has to pass over a record of another type.
  for (unsigned i = 0; i < 2; ++i) {
    CPrxClip clip;
    clip = *part->GetItemRange(i);
    screens.Proxy().GetClipboard()->Add(clip);
  }
  const std::size_t undos = screens.Proxy().GetCountUndo();
  EXPECT_TRUE(screens.UserEvent(6));
  ASSERT_TRUE(screens.Settle());
  // Pasted ranges go to the end and keep their offsets, so 3 and 4 appear twice. The minimum of 5
  // in the last one shows that the limits were carried over too.
  EXPECT_EQ(TypesOf(*part), (Types{rtOn, rtReserved, rtOn, rtReserved}));
  EXPECT_EQ(Offsets(*part), (std::vector<unsigned>{3, 4, 3, 4}));
  EXPECT_EQ(part->GetItemRange(3)->GetMin(), 5);
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos + 1);

  // Rows 2 and 3 are the pasted copies. The clipboard held three records before the cut and holds
  // two after it, so the cut replaced the contents instead of adding to them.
  SelectRows(screen, 2, 3);
  EXPECT_TRUE(screens.UserEvent(4));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(screens.Proxy().GetClipboard()->GetCount(), 2u);
  EXPECT_EQ(screens.Proxy().GetClipboard()->GetItem(0).GetType(), ctRange);
  EXPECT_EQ(part->GetCountRange(), 2u) << "cut removed the two copied ranges";
}

// One button serves both kinds of detail: it opens the text dialog for a custom part and the time
// dialog for a reset part. A position part has neither, so the button itself is null and F2 has to
// cope with that.
TEST_F(AreaPartTest, TheDetailButtonEditsTheLabelOrTheTimeAndF2PressesIt) {
  CPrxPersWheel* custom = MakePart(part::Custom, {}, 0.0f, "Haze");
  CAreaPart& screen = OpenPart(custom);
  EXPECT_TRUE(screens.Key(SDLK_F2));
  ASSERT_NE(screen.GetLabelDialog(), nullptr);
  EXPECT_EQ(screen.GetLabelDialog()->Get(), "Haze");
  screen.GetLabelDialog()->Set("Smoke");
  screens.Key(SDLK_RETURN);
  Confirm();
  EXPECT_EQ(custom->GetLabel(), "Smoke");
  EXPECT_EQ(screen.GetDetailField()->GetText(), "Smoke");
  model->RemoveWheel({custom});
  ASSERT_TRUE(screens.Settle());

  CPrxPersWheel* reset = MakePart(part::Reset, {}, -1.0f);
  CAreaPart& same = OpenPart(reset);
  EXPECT_EQ(same.GetDetailField()->GetText(), "switch");
  Click(same, CAreaPart::BUTTON_DETAIL);
  ASSERT_NE(same.GetTimeDialog(), nullptr);
  // The part must keep the full 4.5 while the field shows only 4, so the shown text cannot be used
  // to read the time back.
  same.GetTimeDialog()->SetTime(CTime(4.5));
  screens.Key(SDLK_RETURN);
  Confirm();
  EXPECT_FLOAT_EQ(reset->GetTime(), 4.5f);
  EXPECT_EQ(same.GetDetailField()->GetText(), "4");
  model->RemoveWheel({reset});
  ASSERT_TRUE(screens.Settle());

  CPrxPersWheel* position = MakePart(part::Position, {{rtPan}});
  CAreaPart& third = OpenPart(position);
  EXPECT_EQ(third.GetButton(CAreaPart::BUTTON_DETAIL), nullptr);
  screens.Key(SDLK_F2);
  EXPECT_EQ(screens.PopupClass(), "") << "F2 on a position part does nothing";
}

// Tests how soon an edit is seen, once for a change made through the dialog and once for a change
// made directly on the range.
TEST_F(AreaPartTest, EachEditShowsInTheRangesGridAndTheDiagramWithinTwoFrames) {
  CPrxPersWheel* part = MakePart(part::Dimmer, {{rtOn, 0, 0, 255}, {rtOn, 1, 0, 255}});
  CAreaPart& screen = OpenPart(part);
  ASSERT_NE(screen.GetDiagram(), nullptr);
  EXPECT_EQ(screen.GetDiagram()->GetModel(), model);
  SelectRows(screen, 1, 1);
  Click(screen, CAreaPart::BUTTON_CHANGE);
  ASSERT_NE(screen.GetChannelDialog(), nullptr);
  screen.GetChannelDialog()->SetValue(8);
  screens.Key(SDLK_RETURN);
  // A single tick, not a full settle: waiting until everything is quiet would hide a grid or
  // diagram that updates late.
  screens.Tick();
  // Channel 8 is stored as offset 7, so the engine is asked for 7 while the cell in column 1, row
  // 1 must read 8.
  ExpectShownWithinTwoFrames(screen, [&] { return part->GetItemRange(1)->GetOffset() == 7; }, "8", 1, 1, 7);
  // The engine tells of the new low and high ends apart, and the mirror asks for each: a frame can
  // hand over the one answer without the other, so both are awaited.
  part->GetItemRange(0)->SetMinMax(7, 9);
  // No dialog takes part in this change, so the text in column 2, row 0 can only be right if the
  // editor follows the model itself.
  ExpectShownWithinTwoFrames(
      screen, [&] { return part->GetItemRange(0)->GetMin() == 7 && part->GetItemRange(0)->GetMax() == 9; }, "7, 9",
      2, 0, 0);
}

// The views are added by hand here, not through OpenPart, so that the view lying under the editor
// is known and Close can be seen to return to it.
TEST_F(AreaPartTest, CloseGoesBackToTheScreenBefore) {
  CPrxPersWheel* part = MakePart(part::Dimmer);
  screens.Main().AddView(VIEW_MODEL);
  // The part is made the selected wheel before its view is added, since this test never hands the
  // part to the editor itself.
  screens.Proxy().GetSelectionWheel()->Set(part, false);
  screens.Main().AddView(VIEW_PART);
  CAreaPart& screen = *dynamic_cast<CAreaPart*>(screens.Main().GetScreen(VIEW_PART));
  EXPECT_EQ(screen.GetNextView(), VIEW_BACK);
  Click(screen, CAreaPart::BUTTON_CLOSE);
  EXPECT_EQ(screens.Main().GetView(), VIEW_MODEL);
  EXPECT_EQ(screen.GetPart(), nullptr) << "a hidden editor holds no part";
}

// A click on the first channel cell and a Shift+click on the third frame and light three rows;
// Change then gives all three channels, not only the first.
TEST_F(AreaPartTest, ChangeActsOnEveryRowAShiftClickShowsSelected) {
  CPrxPersWheel* part = MakePart(part::ColourMix);
  CAreaPart& screen = OpenPart(part);
  Click(screen, CAreaPart::BUTTON_ADD_RGB);
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(part->GetCountRange(), 3u);
  CAreaGridSmart<CPrxPersRange>& grid = *screen.GetRangesGrid();
  // Cell rectangles are taken in window coordinates because the clicks and the pixel count below
  // both work on the window.
  const CRect first = CellInWindow(grid, 1, 0);
  const CRect third = CellInWindow(grid, 1, 2);
  // An empty rectangle would mean the cell is not on show, and a click at its centre would then
  // test nothing.
  ASSERT_GT(first.GetWidth(), 0);
  ASSERT_GT(third.GetWidth(), 0);
  screens.Click(CPoint(first.GetLeft() + first.GetWidth() / 2, first.GetTop() + first.GetHeight() / 2));
  // Shift is held for the second click only and let go straight after, so that the Return keys
  // further down arrive unmodified.
  screens.Modifiers(false, true);
  screens.Click(CPoint(third.GetLeft() + third.GetWidth() / 2, third.GetTop() + third.GetHeight() / 2));
  screens.Modifiers(false, false);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(screens.Proxy().GetSelectionRange()->GetCount(), 3u);
  // The frame is checked in the painted pixels, so everything is painted again after the selection
  // has changed.
  screens.PaintAll();
  const CColour8 pen = grid.GetColourPen();
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    bool lit = false;
    support::ScreenHarness::CellText(grid, 1, static_cast<unsigned>(row), &lit);
    EXPECT_TRUE(lit);
    // A framed cell's pen rectangle runs round it; the text alone is far fewer pixels.
    const CRect cell = CellInWindow(grid, 1, row);
    // A rectangle drawn round a cell has about twice its width plus height in pixels, and half of
    // that is asked for. A cell of 60 by 20 would need 80 pen pixels, where a full outline one
    // pixel wide has 156.
    EXPECT_GE(screens.Window().Count(pen, cell), static_cast<unsigned>(cell.GetWidth() + cell.GetHeight()))
        << "the cell is framed";
  }
  ASSERT_TRUE(screen.GetButton(CAreaPart::BUTTON_CHANGE)->GetEnabled());
  screens.Key(SDLK_RETURN);
  ASSERT_NE(screen.GetChannelDialog(), nullptr);
  screen.GetChannelDialog()->SetValue(2);
  screens.Key(SDLK_RETURN);
  Confirm();
  // Channel 2 is offset 1, and the other two rows take the channels after it. Had only the clicked
  // row been changed, the second and third offsets would not follow on from the first.
  EXPECT_EQ(Offsets(*part), (std::vector<unsigned>{1, 2, 3}));
  EXPECT_EQ(Column(screen, 1), (std::vector<std::string>{"2", "3", "4"}));
}

// The part disappears through undo, not through RemoveWheel, while its editor is still on show.
// The shared helper then checks that the editor neither shows nor acts on the lost part.
TEST_F(AreaPartTest, UndoingThePartsCreationLeavesTheEditorEmptyAndInert) {
  CPrxPersWheel* part = MakePart(part::Position, {{rtPan}, {rtTilt}});
  UndoThePartAndExpectAnInertEditor(OpenPart(part), VIEW_PART);
}

}  // namespace
