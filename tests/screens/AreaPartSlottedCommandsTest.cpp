// What the slotted part editor's commands do over the real engine: wheel ranges and slots added,
// removed and moved, the channel, range, gobo, prism and series dialogs, cut, copy and paste, keys,
// and entries of the shared selections that belong to another wheel.
#include <gtest/gtest.h>

#include "clipboard/PrxClip.h"
#include "clipboard/PrxClipboard.h"
#include "dialogs/DialogGobo.h"
#include "dialogs/DialogMultiSlot.h"
#include "dialogs/DialogPrism.h"
#include "dialogs/DialogRange.h"
#include "dialogs/DialogUnsigned.h"
#include "screens/AreaMain.h"
#include "tests/screens/SlottedPartFixture.h"
#include "tests/support/PersTreeCheck.h"
#include "tests/support/LogCapture.h"
#include "tests/screens/SeriesMessage.h"
#include "ui/AreaButtonSoft.h"

namespace {

using slotted_test::SlotSpec;
using Texts = std::vector<std::string>;
using Types = std::vector<TRangeType>;

// Drives the slotted part editor through grid selections, buttons, keys and user events, and
// checks what becomes of the wheel it edits. A test builds its wheels with MakeSlotted, opens one
// with OpenSlotted, selects a rectangle given as column, row, width and height, and then sends a
// command. In the slot grid the slots take the first rows and the wheel's own ranges follow, so
// with two slots row 2 is the first wheel range. Clipboard and undo list are reached through the
// shared proxy, which is why tests clear the undo list before they count steps.
class AreaPartSlottedCommandsTest : public slotted_test::SlottedPartTest {
 protected:
  // Sends the text one key at a time. The cast keeps a character above 127 from turning into a
  // negative key code where char is signed.
  void Type(const std::string& keys) {
    for (char c : keys) screens.Key(static_cast<unsigned char>(c));
  }
  // Writes a range as type:min-max@offset, the type as its enum number. The text has to match what
  // the fixture's Ranges returns, since the tests compare the two lists directly. The offset
  // counts from zero, so @19 is the range that the channel dialog shows as 20.
  static std::string Range(TRangeType type, unsigned min, unsigned max, unsigned offset) {
    return std::to_string(type) + ":" + std::to_string(min) + "-" + std::to_string(max) + "@" +
           std::to_string(offset);
  }
};

TEST_F(AreaPartSlottedCommandsTest, WheelRangesAreAddedAndOnlyTheWheelsOwnAreRemoved) {
  CPrxPersWheel* wheel = MakeSlotted(part::Gobo, {SlotSpec{{{rtOn}, {rtShake}}}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  // Row 0 of the available grid is Scroll, the first type the wheel has no range of. Once it is
  // added it leaves the list and Index MSB moves up to row 0, so the same cell picked again below
  // adds a different type.
  screen.OnSelect(screen.GetAvailableGrid(), 0, 0);
  Press(screen, CAreaPartSlotted::BUTTON_ADD);
  ASSERT_EQ(wheel->GetCountRange(), 1u);
  EXPECT_EQ(wheel->GetItemRange(0)->GetType(), rtScroll);
  screen.OnSelect(screen.GetAvailableGrid(), 0, 0);
  screen.OnDblClick(screen.GetAvailableGrid(), 0, 0);
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(wheel->GetCountRange(), 2u) << "a double click adds too";
  EXPECT_EQ(wheel->GetItemRange(1)->GetType(), rtIndexMsb);

  Select(screen, 3, 0);  // the slot's Shake range only
  ASSERT_EQ(RangeSelection().GetCount(), 1u);
  Press(screen, CAreaPartSlotted::BUTTON_REMOVE);
  EXPECT_EQ(wheel->GetCountRange(), 2u);
  EXPECT_EQ(wheel->GetItemSlot(0)->GetCountRange(), 2u) << "a slot range is not the wheel's own";

  // The wheel has one slot, so row 1 is its first own range, Scroll. Removing it leaves Index MSB
  // at index 0.
  Select(screen, 0, 1, 1, 1);
  Press(screen, CAreaPartSlotted::BUTTON_REMOVE);
  ASSERT_EQ(wheel->GetCountRange(), 1u);
  EXPECT_EQ(wheel->GetItemRange(0)->GetType(), rtIndexMsb);
  // A hold of 0.6 seconds counts as a long press. Nothing new is selected for it: it clears the
  // remaining wheel range and leaves both ranges of the slot in place.
  screens.Hold(*screen.GetButton(CAreaPartSlotted::BUTTON_REMOVE), 0.6f);
  screens.Release(*screen.GetButton(CAreaPartSlotted::BUTTON_REMOVE));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(wheel->GetCountRange(), 0u) << "a long press clears the wheel's ranges";
  EXPECT_EQ(wheel->GetItemSlot(0)->GetCountRange(), 2u);
}

TEST_F(AreaPartSlottedCommandsTest, AddSlotInsertsAfterTheSelectedSlotOrAppends) {
  // The gobo serves as a marker: the other slots are made without one, so the index at which it is
  // found tells where slots were inserted or removed.
  CPrxGobo* marked = Gobo(0, 3);
  CPrxPersWheel* wheel = MakeSlotted(part::Gobo, {SlotSpec{}, SlotSpec{}, SlotSpec{{}, marked}, SlotSpec{}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  Select(screen, 0, 2);
  // The undo list is emptied after the setup and the count taken right before the press, so the
  // difference belongs to this one command.
  screens.Proxy().ClearUndoAndRedo();
  const std::size_t undos = screens.Proxy().GetCountUndo();
  Press(screen, CAreaPartSlotted::BUTTON_ADD_SLOT);
  ASSERT_EQ(wheel->GetCountSlot(), 5u);
  EXPECT_EQ(wheel->GetItemSlot(2)->GetGobo(), marked);
  EXPECT_NE(wheel->GetItemSlot(3)->GetGobo(), marked) << "the new slot stands at 3";
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos + 1);
  // Both selections are emptied, so there is no slot to insert after. The new slot goes to the
  // end, index 5, and the marked one keeps index 2.
  SlotSelection().Clear(false);
  RangeSelection().Clear(false);
  Press(screen, CAreaPartSlotted::BUTTON_ADD_SLOT);
  ASSERT_EQ(wheel->GetCountSlot(), 6u);
  EXPECT_EQ(wheel->GetItemSlot(2)->GetGobo(), marked) << "appended";

  // Rows 0 and 1 are the two slots ahead of the marked one. With both removed, six slots become
  // four and the marker moves from index 2 to index 0.
  Select(screen, 0, 0, 1, 2);
  Press(screen, CAreaPartSlotted::BUTTON_REMOVE_SLOT);
  ASSERT_EQ(wheel->GetCountSlot(), 4u);
  EXPECT_EQ(wheel->GetItemSlot(0)->GetGobo(), marked);
  screens.Hold(*screen.GetButton(CAreaPartSlotted::BUTTON_REMOVE_SLOT), 0.6f);
  screens.Release(*screen.GetButton(CAreaPartSlotted::BUTTON_REMOVE_SLOT));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(wheel->GetCountSlot(), 0u);
}

TEST_F(AreaPartSlottedCommandsTest, UpAndDownMoveTheOneSelectedSlotOrWheelRangeAndItsSelection) {
  CPrxGobo* marked = Gobo(0, 3);
  CPrxPersWheel* wheel = MakeSlotted(part::Gobo, {SlotSpec{{}, marked}, SlotSpec{}}, {{rtScroll}, {rtIndexMsb}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  // Rows 0 and 1 are slots, rows 2 and 3 are Scroll and Index MSB. Down on row 0 swaps the two
  // slots; the selection holds the slot object, not its row, and so has to name index 1
  // afterwards.
  Select(screen, 0, 0);
  Press(screen, CAreaPartSlotted::BUTTON_DOWN);
  EXPECT_EQ(wheel->GetItemSlot(1)->GetGobo(), marked);
  EXPECT_EQ(SlotSelection().GetItem(0), wheel->GetItemSlot(1)) << "the selection follows";
  // Row 3 is the second wheel range. Up moves it within the wheel's ranges, from index 1 to index
  // 0, and the selected range is then found at the new index.
  Select(screen, 1, 3);
  Press(screen, CAreaPartSlotted::BUTTON_UP);
  EXPECT_EQ(TypesOf(*wheel), (Types{rtIndexMsb, rtScroll}));
  EXPECT_EQ(RangeSelection().GetItem(0), wheel->GetItemRange(0));
}

// Several slots are not one to move: the one wheel range selected beside them moves instead.
TEST_F(AreaPartSlottedCommandsTest, DownMovesTheOneWheelRangeSelectedBesideSeveralSlots) {
  CPrxGobo* marked = Gobo(0, 3);
  CPrxPersWheel* wheel = MakeSlotted(part::Gobo, {SlotSpec{{}, marked}, SlotSpec{}}, {{rtScroll}, {rtIndexMsb}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  // Three rows from row 0 take in both slots and Scroll, the first wheel range, but not Index MSB
  // in row 3. That gives two slots and one range, the mix this case needs.
  Select(screen, 0, 0, 1, 3);
  ASSERT_EQ(SlotSelection().GetCount(), 2u);
  ASSERT_EQ(RangeSelection().GetCount(), 1u);
  Press(screen, CAreaPartSlotted::BUTTON_DOWN);
  EXPECT_EQ(TypesOf(*wheel), (Types{rtIndexMsb, rtScroll}));
  EXPECT_EQ(wheel->GetItemSlot(0)->GetGobo(), marked) << "the slots stay where they are";
}

TEST_F(AreaPartSlottedCommandsTest, TheChannelDialogMovesEverySlotOrTheWheelRangeAndSkipsEmptySlots) {
  // The second slot has no ranges and so no channel to show or change. The first and third start
  // at offset 4, the wheel's own range at offset 9, so the test can tell which of them a dialog
  // has moved.
  CPrxPersWheel* wheel = MakeSlotted(part::Gobo, {SlotSpec{{{rtOn, 4}}}, SlotSpec{}, SlotSpec{{{rtOn, 4}, {rtShake, 4}}}},
                                     {{rtScroll, 9}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  Select(screen, 1, 1);
  EXPECT_TRUE(screens.Key(SDLK_RETURN));
  EXPECT_EQ(screens.PopupClass(), "") << "a slot without ranges opens nothing";

  Select(screen, 1, 0, 1, 2);
  screens.Key(SDLK_RETURN);
  ASSERT_NE(screen.GetChannelDialog(), nullptr);
  // The dialog counts channels from 1 while ranges store offsets from 0: offset 4 is shown as 5,
  // and the 20 entered below is stored as 19. Values outside 1 to 512 are pulled to the nearer
  // end, 0 to 1 and 600 to 512.
  EXPECT_EQ(screen.GetChannelDialog()->GetValue(), 5u);
  screen.GetChannelDialog()->SetValue(0);
  EXPECT_EQ(screen.GetChannelDialog()->GetValue(), 1u);
  screen.GetChannelDialog()->SetValue(600);
  EXPECT_EQ(screen.GetChannelDialog()->GetValue(), 512u);
  screen.GetChannelDialog()->SetValue(20);
  screens.Key(SDLK_RETURN);
  Confirm();
  EXPECT_EQ(screen.GetChannelDialog(), nullptr);
  EXPECT_EQ(Ranges(*wheel->GetItemSlot(0)), Texts{Range(rtOn, 0, 255, 19)});
  EXPECT_EQ(Ranges(*wheel->GetItemSlot(2)), (Texts{Range(rtOn, 0, 255, 19), Range(rtShake, 0, 255, 19)}))
      << "an unselected slot moves too";
  EXPECT_EQ(wheel->GetItemRange(0)->GetOffset(), 9u);

  // Row 3 comes after the three slots and is the wheel range. Its dialog starts at 9 + 1 = 10, and
  // the 30 entered is stored as 29, while the slots stay at the 19 set before: slots and wheel
  // ranges are moved separately.
  Select(screen, 1, 3);
  screens.Key(SDLK_RETURN);
  ASSERT_NE(screen.GetChannelDialog(), nullptr);
  EXPECT_EQ(screen.GetChannelDialog()->GetValue(), 10u);
  screen.GetChannelDialog()->SetValue(30);
  screens.Key(SDLK_RETURN);
  Confirm();
  EXPECT_EQ(wheel->GetItemRange(0)->GetOffset(), 29u);
  EXPECT_EQ(wheel->GetItemSlot(0)->GetItemRange(0u)->GetOffset(), 19u);
}

TEST_F(AreaPartSlottedCommandsTest, TheRangeDialogSetsOrAddsTheColumnsTypeOnTheSlotsChannel) {
  // A range is given as type, offset, min, max. The first slot has a Default range of 0 to 9 at
  // offset 6, the second has none, and the wheel's Scroll runs from 1 to 2 at offset 2.
  CPrxPersWheel* wheel = MakeSlotted(part::Gobo, {SlotSpec{{{rtOn, 6, 0, 9}}}, SlotSpec{}}, {{rtScroll, 2, 1, 2}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  Select(screen, 2, 0);
  screens.Key(SDLK_RETURN);
  ASSERT_NE(screen.GetRangeDialog(), nullptr);
  EXPECT_EQ(screen.GetRangeDialog()->GetMin(), 0u);
  EXPECT_EQ(screen.GetRangeDialog()->GetMax(), 9u);
  // Escape gives up the dialog without an edit. A tick has to pass before the screen reports that
  // the dialog is gone.
  screens.Key(SDLK_ESCAPE);
  screens.Tick();
  EXPECT_EQ(screen.GetRangeDialog(), nullptr);

  Select(screen, 2, 0, 2, 2);  // Default and Shake of both slots
  // The double click falls on the second slot's empty Shake cell, inside the selected rectangle.
  // The dialog then applies to all four selected cells: one existing range is changed and three
  // are added. Shake in the first slot takes offset 6 from the Default range beside it.
  screen.OnDblClick(screen.GetSlotGrid(), 3, 1);
  ASSERT_NE(screen.GetRangeDialog(), nullptr);
  screen.GetRangeDialog()->Set(50, 60);
  screens.Proxy().ClearUndoAndRedo();
  const std::size_t undos = screens.Proxy().GetCountUndo();
  screens.Key(SDLK_RETURN);
  screens.Key(SDLK_RETURN);
  Confirm();
  EXPECT_EQ(Ranges(*wheel->GetItemSlot(0)), (Texts{Range(rtOn, 50, 60, 6), Range(rtShake, 50, 60, 6)}));
  EXPECT_EQ(Ranges(*wheel->GetItemSlot(1)), (Texts{Range(rtOn, 50, 60, 0), Range(rtShake, 50, 60, 0)}))
      << "a slot without ranges gets them at offset 0";
  // One OK is one step: each addition counts on the place the one before it takes in its slot, and
  // one undo takes back every cell.
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos + 1);
  // After this event the first slot is back to its one range of 0 to 9 and the second is empty
  // again. Event 9 puts the same edit back, which shows that the additions can be repeated as well
  // as taken back.
  EXPECT_TRUE(screens.UserEvent(8));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Ranges(*wheel->GetItemSlot(0)), (Texts{Range(rtOn, 0, 9, 6)}));
  EXPECT_EQ(Ranges(*wheel->GetItemSlot(1)), Texts{});
  EXPECT_TRUE(screens.UserEvent(9));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Ranges(*wheel->GetItemSlot(1)), (Texts{Range(rtOn, 50, 60, 0), Range(rtShake, 50, 60, 0)}));

  // Row 2 is the wheel range, and column 2 is where its bounds are shown whatever its type. The
  // dialog therefore opens with the minimum of Scroll, 1.
  Select(screen, 2, 2);
  screens.Key(SDLK_RETURN);
  ASSERT_NE(screen.GetRangeDialog(), nullptr);
  EXPECT_EQ(screen.GetRangeDialog()->GetMin(), 1u);
  screen.GetRangeDialog()->Set(7, 8);
  screens.Key(SDLK_RETURN);
  screens.Key(SDLK_RETURN);
  Confirm();
  EXPECT_EQ(wheel->GetItemRange(0)->GetMin(), 7u);
  EXPECT_EQ(wheel->GetItemRange(0)->GetMax(), 8u);
}

TEST_F(AreaPartSlottedCommandsTest, TheSeriesOfSlotsStopsBefore255AndCancelReleasesAddSlot) {
  struct Case {
    const char* count;
    unsigned made;
    bool ok;
  };
  // The series gives each slot a span of 32 values, so eight slots fill 0 to 255: the slot at
  // index 7 gets 224 to 255, and a ninth would have to start at 256. Asking for 10 therefore also
  // makes 8, and Cancel makes none.
  for (const Case& c : {Case{"8", 8, true}, Case{"10", 8, true}, Case{"8", 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.count << (c.ok ? " OK" : " Cancel"));
    CPrxPersWheel* wheel = MakeSlotted(part::Gobo, {});
    CAreaPartSlotted& screen = OpenSlotted(wheel);
    CAreaButtonSoft& add = *screen.GetButton(CAreaPartSlotted::BUTTON_ADD_SLOT);
    // The dialog is there while the button is still held. The release that follows must not count
    // as a click, or the wheel would gain a slot before the dialog is answered.
    screens.Hold(add, 0.6f);
    ASSERT_NE(screen.GetMultiDialog(), nullptr);
    screens.Release(add);
    EXPECT_EQ(wheel->GetCountSlot(), 0u) << "a long press does not also add";
    // The capture starts before the dialog is confirmed, so that it holds the line logged when the
    // slots are added.
    support::LogCapture log;
    Type(c.count);
    screens.Key(SDLK_RETURN);
    screens.Key(SDLK_RETURN);
    // The keys before this one are the same in each case; this last one decides between OK and
    // Cancel. Either way the dialog has to go and the add button must not stay drawn as pressed.
    screens.Key(c.ok ? SDLK_RETURN : SDLK_ESCAPE);
    Confirm();
    EXPECT_EQ(screen.GetMultiDialog(), nullptr);
    EXPECT_FALSE(add.GetDown());
    ASSERT_EQ(wheel->GetCountSlot(), c.made);
    for (unsigned i = 0; i < c.made; ++i)
      EXPECT_EQ(Ranges(*wheel->GetItemSlot(i)), Texts{Range(rtOn, 32 * i, 32 * i + 31, 0)}) << i;
    if (c.ok) {
      // The log tells the made and the wanted number, such as 8 of 10, even when they are equal.
      // The message on screen is expected just for the short series; with 8 of 8 there is none.
      EXPECT_EQ(log.Count("Added " + std::to_string(c.made) + " of " + c.count + " slots"), 1u);
      const std::string shown =
          std::to_string(c.made) == c.count ? "" : std::to_string(c.made) + " / " + c.count + " slots added | The series stops at 255.";
      EXPECT_EQ(screens_test::TakeSeriesMessage(screens), shown) << "stopping short is told on screen";
    }
    // Takes the wheel away again, so the next case opens the editor on a new, empty wheel.
    model->RemoveWheel({wheel});
    ASSERT_TRUE(screens.Settle());
  }
}

TEST_F(AreaPartSlottedCommandsTest, PastedSlotsOverwriteTheSelectedOnesOrAreAppendedAfterPastedRanges) {
  CPrxGobo* a = Gobo(0, 1);
  CPrxGobo* b = Gobo(0, 2);
  CPrxGobo* c = Gobo(0, 3);
  CPrxPersWheel* source = MakeSlotted(
      part::Gobo, {SlotSpec{{{rtOn, 0, 1, 2}}, a}, SlotSpec{{{rtShake, 0, 3, 4}}, b}, SlotSpec{{{rtScroll}}, c}},
      {{rtIndexMsb}});
  CPrxPersWheel* target = MakeSlotted(part::Gobo, {SlotSpec{{{rtOn, 7, 9, 9}}}, SlotSpec{}, SlotSpec{}});
  CAreaPartSlotted& screen = OpenSlotted(source);
  // Three rows take the three slots and stop short of row 3, the source's own Index MSB range, so
  // the clipboard holds slots alone.
  Select(screen, 0, 0, 1, 3);
  EXPECT_TRUE(screens.UserEvent(5));
  ASSERT_EQ(screens.Proxy().GetClipboard()->GetCount(), 3u);

  screens.Main().PopView();
  CAreaPartSlotted& same = OpenSlotted(target);
  // Two slots are selected for three in the clipboard. They are filled in order and the third
  // entry is not used, because a paste over a selection does not add slots.
  Select(same, 0, 0, 1, 2);
  screens.Proxy().ClearUndoAndRedo();
  EXPECT_TRUE(screens.UserEvent(6));
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(target->GetCountSlot(), 3u) << "the third is dropped";
  EXPECT_EQ(target->GetItemSlot(0)->GetGobo(), a);
  EXPECT_EQ(target->GetItemSlot(1)->GetGobo(), b);
  // The bounds 1 to 2 come from the source, the offset 7 from the slot pasted over. The second
  // target slot had no range to take a channel from, so its Shake lands at offset 0.
  EXPECT_EQ(Ranges(*target->GetItemSlot(0)), Texts{Range(rtOn, 1, 2, 7)}) << "on the slot's channel";
  EXPECT_EQ(Ranges(*target->GetItemSlot(1)), Texts{Range(rtShake, 3, 4, 0)});
  EXPECT_EQ(screens.Proxy().GetCountUndo(), 1u) << "gobo and ranges of each, as one step";

  // A wheel range first in the clipboard: appended to the wheel's ranges before the slots.
  CPrxClip range;
  range = *source->GetItemRange(0);
  // The clipboard is filled by hand, with the range ahead of the slots. Both selections are then
  // emptied, so the paste appends: three slots become six, with the pasted ones at 3 to 5.
  screens.Proxy().GetClipboard()->Clear();
  screens.Proxy().GetClipboard()->Add(range);
  for (unsigned i = 0; i < 3; ++i) {
    CPrxClip slot;
    slot = *source->GetItemSlot(i);
    screens.Proxy().GetClipboard()->Add(slot);
  }
  SlotSelection().Clear(false);
  RangeSelection().Clear(false);
  EXPECT_TRUE(screens.UserEvent(6));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(TypesOf(*target), Types{rtIndexMsb});
  ASSERT_EQ(target->GetCountSlot(), 6u);
  EXPECT_EQ(target->GetItemSlot(3)->GetGobo(), a);
  EXPECT_EQ(target->GetItemSlot(5)->GetGobo(), c);
  EXPECT_EQ(Ranges(*target->GetItemSlot(5)), Texts{Range(rtScroll, 0, 255, 0)});
}

// A prism slot shows, saves and mirrors no gobo: gobo slots pasted over prism slots give them their
// ranges alone, and the mirrors stay equal to the engine.
TEST_F(AreaPartSlottedCommandsTest, GoboSlotsPastedOverPrismSlotsGiveOnlyTheirRanges) {
  // The two slots differ in all that a paste could carry over: the source has a gobo, bounds 1 to
  // 2 and offset 0, the target a facet count of 3, bounds 9 to 9 and offset 3. Just the bounds may
  // change hands.
  CPrxPersWheel* gobos = MakeSlotted(part::Gobo, {SlotSpec{{{rtOn, 0, 1, 2}}, Gobo(0, 1)}});
  CPrxPersWheel* prisms = MakeSlotted(part::Prism, {SlotSpec{{{rtOn, 3, 9, 9}}, nullptr, 3}});
  ASSERT_NE(gobos, nullptr);
  ASSERT_NE(prisms, nullptr);
  Select(OpenSlotted(gobos), 0, 0);
  EXPECT_TRUE(screens.UserEvent(5));
  ASSERT_EQ(screens.Proxy().GetClipboard()->GetCount(), 1u);
  screens.Main().PopView();
  Select(OpenSlotted(prisms), 0, 0);
  screens.Proxy().ClearUndoAndRedo();
  EXPECT_TRUE(screens.UserEvent(6));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Ranges(*prisms->GetItemSlot(0)), Texts{Range(rtOn, 1, 2, 3)}) << "on the slot's channel";
  EXPECT_EQ(screens.Proxy().GetCountUndo(), 1u) << "the ranges alone";
  CPrxPersManufacturer& mine = *screens.Proxy().GetPersonalityManager()->GetItemUser("Mine");
  // Finds the engine's counterpart by position, not by pointer: the manufacturer's index, then the
  // model's index in it, then wheel 1, the prism wheel made second. The slot must still have no
  // gobo and its 3 facets, and comparing the two trees catches a proxy that has drifted from its
  // engine object.
  CPersManufacturer& engine =
      *screens.Pump().Engine().GetPersonalityManager()->GetItem(static_cast<unsigned>(mine.GetIndex()));
  const int model_at = mine.IndexOf(model);
  ASSERT_GE(model_at, 0);
  const CPersSlot& slot = *engine.GetItem(static_cast<unsigned>(model_at))->GetItemWheel(1)->GetItemSlot(0u);
  EXPECT_EQ(slot.GetGobo(), nullptr);
  EXPECT_EQ(slot.GetFacet(), 3u);
  EXPECT_EQ(support::FirstDifference(engine, mine), "");
}

TEST_F(AreaPartSlottedCommandsTest, CopyWithNothingSelectedEmptiesTheClipboardAndCutRemoves) {
  CPrxPersWheel* wheel = MakeSlotted(part::Gobo, {SlotSpec{{{rtOn}}}, SlotSpec{}}, {{rtScroll}, {rtIndexMsb}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  // Puts an entry in the clipboard first, since an empty clipboard could not show that copying an
  // empty selection clears it. The paste after it then has nothing to add, and the wheel keeps its
  // two slots and two ranges.
  CPrxClip stale;
  stale = *wheel->GetItemRange(0);
  screens.Proxy().GetClipboard()->Add(stale);
  EXPECT_TRUE(screens.UserEvent(5));
  EXPECT_EQ(screens.Proxy().GetClipboard()->GetCount(), 0u);
  EXPECT_TRUE(screens.UserEvent(6));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(wheel->GetCountSlot(), 2u);
  EXPECT_EQ(wheel->GetCountRange(), 2u);

  // Row 3 is Index MSB, so the cut leaves Scroll. Row 1, cut next, is the second slot, and the
  // clipboard then starts with a slot instead of the range from the cut before.
  Select(screen, 0, 3);
  EXPECT_TRUE(screens.UserEvent(4));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(screens.Proxy().GetClipboard()->GetCount(), 1u);
  EXPECT_EQ(TypesOf(*wheel), Types{rtScroll});
  Select(screen, 0, 1);
  EXPECT_TRUE(screens.UserEvent(4));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(wheel->GetCountSlot(), 1u);
  EXPECT_EQ(screens.Proxy().GetClipboard()->GetItem(0).GetType(), ctSlot);
}

TEST_F(AreaPartSlottedCommandsTest, ADoubleClickOnAGoboPictureOpensThePickerWhoseOkIsOneEdit) {
  CPrxGobo* first = Gobo(0, 10);
  CPrxGobo* other = Gobo(0, 0);
  CPrxPersWheel* wheel = MakeSlotted(part::Gobo, {SlotSpec{{{rtOn}}, first}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  Select(screen, 0, 0);
  // Column 0 holds the slot's picture, so a double click there leads to the gobo picker, which
  // opens on the slot's present gobo. The later undo has to bring back that same gobo.
  screen.OnDblClick(screen.GetSlotGrid(), 0, 0);
  ASSERT_NE(screen.GetGoboDialog(), nullptr);
  EXPECT_EQ(screen.GetGoboDialog()->GetGobo(), first);
  screen.GetGoboDialog()->SetGobo(other);
  screens.Proxy().ClearUndoAndRedo();
  const std::size_t undos = screens.Proxy().GetCountUndo();
  screens.Key(SDLK_RETURN);
  Confirm();
  EXPECT_EQ(screen.GetGoboDialog(), nullptr);
  EXPECT_EQ(wheel->GetItemSlot(0)->GetGobo(), other);
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos + 1);
  screens.Click(*screens.Main().GetButton(CAreaMain::BUTTON_UNDO));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(wheel->GetItemSlot(0)->GetGobo(), first);
}

TEST_F(AreaPartSlottedCommandsTest, APrismSlotsPictureOpensThePrismPicker) {
  CPrxPersWheel* wheel = MakeSlotted(part::Prism, {SlotSpec{{}, nullptr, 3}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  Select(screen, 0, 0);
  // Return on the picture cell does what a double click does, and the kind of part decides the
  // picker: a prism slot gets the facet picker, opened at its present 3.
  screens.Key(SDLK_RETURN);
  ASSERT_NE(screen.GetPrismDialog(), nullptr);
  EXPECT_EQ(screen.GetPrismDialog()->Get(), 3u);
  screen.GetPrismDialog()->Set(5);
  screens.Key(SDLK_RETURN);
  Confirm();
  EXPECT_EQ(wheel->GetItemSlot(0)->GetFacet(), 5u);
}

TEST_F(AreaPartSlottedCommandsTest, KeysPressTheButtonsByFocus) {
  CPrxPersWheel* wheel = MakeSlotted(part::Gobo, {SlotSpec{}}, {{rtScroll}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  EXPECT_FALSE(screens.Key(SDLK_INSERT)) << "neither grid focused";
  // Press and release are sent apart here because Tab may move the focus on one of them alone. If
  // the release counted too, one stroke would move the focus twice.
  EXPECT_TRUE(screens.KeyDown(SDLK_TAB));
  EXPECT_EQ(screen.GetFocus(), screen.GetAvailableGrid());
  EXPECT_FALSE(screens.KeyUp(SDLK_TAB)) << "Tab is handled on press only";
  EXPECT_FALSE(screens.Key(SDLK_DELETE)) << "Delete in the available grid";
  // Scroll is already on the wheel, so row 0 is the next free type. Insert follows the focus: here
  // it adds a wheel range, and after the next Tab it adds a slot.
  screen.OnSelect(screen.GetAvailableGrid(), 0, 0);
  EXPECT_TRUE(screens.Key(SDLK_INSERT));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(wheel->GetCountRange(), 2u);
  screens.Key(SDLK_TAB);
  EXPECT_EQ(screen.GetFocus(), screen.GetSlotGrid());
  EXPECT_TRUE(screens.Key(SDLK_INSERT));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(wheel->GetCountSlot(), 2u);
  // Insert has made the second slot by now, so rows 0 and 1 are slots and row 2 is the first wheel
  // range. Delete goes by what is selected, a range here and a slot in the next step.
  Select(screen, 0, 2);  // a wheel range: Delete removes it
  EXPECT_TRUE(screens.Key(SDLK_DELETE));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(wheel->GetCountRange(), 1u);
  Select(screen, 0, 0);
  EXPECT_TRUE(screens.Key(SDLK_DELETE));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(wheel->GetCountSlot(), 1u);
  EXPECT_TRUE(screens.Key(SDLK_ESCAPE));
  EXPECT_NE(screens.Main().GetView(), VIEW_PART_SLOTTED) << "Escape closes the screen";
}

TEST_F(AreaPartSlottedCommandsTest, EntriesOfAnotherWheelAreNeverEdited) {
  CPrxPersWheel* other = MakeSlotted(part::Gobo, {SlotSpec{{{rtOn, 3, 1, 2}}}}, {{rtScroll, 3}});
  CPrxPersWheel* wheel = MakeSlotted(part::Gobo, {SlotSpec{{{rtOn}}}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  // Puts entries of the other wheel straight into the selections, which a click in this screen's
  // grid could not do. The ranges cover both kinds, one owned by that wheel and one by its slot.
  SlotSelection().Set(other->GetItemSlot(0), false);
  RangeSelection().Set(std::vector<CPrxPersRange*>{other->GetItemRange(0), other->GetItemSlot(0)->GetItemRange(0u)});
  screens.Proxy().ClearUndoAndRedo();
  const std::size_t undos = screens.Proxy().GetCountUndo();
  for (auto button : {CAreaPartSlotted::BUTTON_REMOVE, CAreaPartSlotted::BUTTON_REMOVE_SLOT,
                      CAreaPartSlotted::BUTTON_FLIP, CAreaPartSlotted::BUTTON_CLEAR, CAreaPartSlotted::BUTTON_UP,
                      CAreaPartSlotted::BUTTON_DOWN})
    screen.OnChange(screen.GetButton(button));
  screens.UserEvent(4);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos);
  EXPECT_EQ(other->GetCountSlot(), 1u);
  EXPECT_EQ(other->GetCountRange(), 1u);
  EXPECT_EQ(Ranges(*other->GetItemSlot(0)), Texts{Range(rtOn, 1, 2, 3)});
  EXPECT_EQ(SlotSelection().GetCount(), 0u) << "another wheel's entries are never selected";
  EXPECT_EQ(RangeSelection().GetCount(), 0u);
  EXPECT_EQ(screens.Proxy().GetClipboard()->GetCount(), 0u) << "nothing of another wheel is copied";

  // Add Slot with only another wheel's slot selected appends.
  Press(screen, CAreaPartSlotted::BUTTON_ADD_SLOT);
  EXPECT_EQ(wheel->GetCountSlot(), 2u);
  EXPECT_EQ(other->GetCountSlot(), 1u);
}

TEST_F(AreaPartSlottedCommandsTest, UndoingAnAddedSlotThatIsSelectedLeavesNothingReachable) {
  CPrxPersWheel* wheel = MakeSlotted(part::Gobo, {SlotSpec{{{rtOn}}}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  Press(screen, CAreaPartSlotted::BUTTON_ADD_SLOT);
  ASSERT_EQ(wheel->GetCountSlot(), 2u);
  // Seven columns of row 1 select the new slot together with the range it was made with. Both
  // selections then hold objects that the undo below takes out of the wheel.
  Select(screen, 0, 1, 7, 1);
  ASSERT_EQ(SlotSelection().GetItem(0), wheel->GetItemSlot(1));
  ASSERT_EQ(RangeSelection().GetCount(), 1u) << "the new slot's default range";
  screens.Click(*screens.Main().GetButton(CAreaMain::BUTTON_UNDO));
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(wheel->GetCountSlot(), 1u);
  EXPECT_EQ(SlotSelection().GetCount(), 0u);
  EXPECT_EQ(RangeSelection().GetCount(), 0u);
  // Painting and the commands after it would touch the removed slot if the screen or a selection
  // still held it. The one slot left must come through with its range unchanged.
  screens.PaintAll();
  for (auto button : {CAreaPartSlotted::BUTTON_CHANGE, CAreaPartSlotted::BUTTON_FLIP, CAreaPartSlotted::BUTTON_CLEAR,
                      CAreaPartSlotted::BUTTON_UP, CAreaPartSlotted::BUTTON_DOWN})
    screen.OnChange(screen.GetButton(button));
  screens.UserEvent(5);
  screens.UserEvent(6);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(wheel->GetCountSlot(), 1u);
  EXPECT_EQ(Ranges(*wheel->GetItemSlot(0)), Texts{Range(rtOn, 0, 255, 0)});
}

}  // namespace
