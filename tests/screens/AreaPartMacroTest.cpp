// The macro part editor over the real engine: macro numbers, the one channel for every range, the
// series of ranges, the range dialog, the shortcuts it leaves alone, and a part that goes away.
#include <gtest/gtest.h>

#include <functional>

#include "clipboard/PrxClip.h"
#include "clipboard/PrxClipboard.h"
#include "dialogs/DialogMultiSlot.h"
#include "dialogs/DialogRange.h"
#include "dialogs/DialogUnsigned.h"
#include "screens/AreaMain.h"
#include "screens/AreaPartMacro.h"
#include "tests/screens/PartEditorFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/screens/SeriesMessage.h"
#include "ui/AreaButton.h"

namespace {

using parts_test::RangeSpec;
using Types = std::vector<TRangeType>;

class AreaPartMacroTest : public parts_test::PartEditorTest {
 protected:
  CAreaPartMacro& OpenMacro(CPrxPersWheel* part) { return Open<CAreaPartMacro>(part, VIEW_PART_MACRO); }
  // Sends the text as single key presses. This works for the digits used here because SDL's key
  // codes for them equal their character codes.
  void Type(const std::string& keys) {
    for (char c : keys) screens.Key(static_cast<unsigned char>(c));
  }
};

TEST_F(AreaPartMacroTest, OnRangesAreNumberedAsMacrosAndOnAndReservedAreAlwaysAvailable) {
  CPrxPersWheel* part = MakePart(part::Macro, {{rtOn}, {rtOn}, {rtReserved}, {rtOn}});
  CAreaPartMacro& screen = OpenMacro(part);
  // The number counts On ranges, not rows: the Reserved range in between shows its type and uses
  // up no number, so the On range in row 3 is macro 3.
  EXPECT_EQ(Column(screen, 0), (std::vector<std::string>{"1", "2", "Reserved", "3"}));
  EXPECT_EQ(screen.GetAvailable(), (Types{rtOn, rtReserved}));
  // The index is the number of On ranges above the given row. Row 3 has two above it, the Reserved
  // one not counted, and row 9, past the end, gives the total of 3.
  EXPECT_EQ(screen.GetRangeIndex(0), 0u);
  EXPECT_EQ(screen.GetRangeIndex(3), 2u);
  EXPECT_EQ(screen.GetRangeIndex(9), 3u);
  EXPECT_EQ(screen.GetButton(CAreaPartMacro::BUTTON_ADD_ALL), nullptr);
  EXPECT_EQ(screen.GetButton(CAreaPartMacro::BUTTON_DETAIL), nullptr);
  EXPECT_EQ(support::ScreenHarness::Caption(*screen.GetRangesGrid(), 0), "Slot/Range");
  EXPECT_EQ(support::ScreenHarness::Caption(*screen.GetRangesGrid(), 1), "Channel");
}

// One channel for every range is one step of the undo history: undo gives each range its own
// channel back and leaves the older edit of another part alone.
TEST_F(AreaPartMacroTest, TheChannelDialogMovesEveryRangeOfThePartAsOneUndoStep) {
  CPrxPersWheel* shutter = MakePart(part::Shutter, {{rtClosed, 0}});
  CPrxPersWheel* part = MakePart(part::Macro, {{rtOn, 1}, {rtOn, 2}, {rtReserved, 3}});
  // An edit of another part that is older than the one under test. An undo that went back too far
  // would take this offset 6 away.
  shutter->GetItemRange(0)->SetOffset(6);
  ASSERT_TRUE(screens.Settle());
  CAreaPartMacro& screen = OpenMacro(part);
  SelectRows(screen, 0, 1);
  Click(screen, CAreaPartMacro::BUTTON_CHANGE);
  ASSERT_NE(screen.GetChannelDialog(), nullptr);
  // The ranges sit on different offsets, and the dialog starts from the first selected one: offset
  // 1 is shown as channel 2.
  EXPECT_EQ(screen.GetChannelDialog()->GetValue(), 2u);
  screen.GetChannelDialog()->SetValue(5);
  // Read after the value is set and before it is confirmed, so the difference below covers the
  // confirmation alone.
  const std::size_t undos = screens.Proxy().GetCountUndo();
  screens.Key(SDLK_RETURN);
  Confirm();
  EXPECT_EQ(Offsets(*part), (std::vector<unsigned>{4, 4, 4})) << "the unselected range too";
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos + 1);
  EXPECT_EQ(screen.GetChannelDialog(), nullptr);

  screens.Click(*screens.Main().GetButton(CAreaMain::BUTTON_UNDO));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Offsets(*part), (std::vector<unsigned>{1, 2, 3}));
  EXPECT_EQ(Column(screen, 1), (std::vector<std::string>{"2", "3", "4"}));
  EXPECT_EQ(shutter->GetItemRange(0)->GetOffset(), 6u) << "the older edit of the Shutter stays";
  screens.Click(*screens.Main().GetButton(CAreaMain::BUTTON_REDO));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Offsets(*part), (std::vector<unsigned>{4, 4, 4}));
}

TEST_F(AreaPartMacroTest, HoldingAddOpensTheSeriesWhichStopsBeforeItPasses255) {
  struct Case {
    const char* count;
    unsigned added;
  };
  // A range of 0 to 31 fits 8 times into 0 to 255, so 10 stops at 8. A count of 1 checks that a
  // series may also be a single range.
  for (const Case& c : {Case{"8", 8}, Case{"10", 8}, Case{"1", 1}}) {
    SCOPED_TRACE(c.count);
    CPrxPersWheel* part = MakePart(part::Macro);
    CAreaPartMacro& screen = OpenMacro(part);
    CAreaButtonSoft& add = *screen.GetButton(CAreaPartMacro::BUTTON_ADD);
    screens.Hold(add, 0.6f);
    screens.Release(add);
    // Add has no type to work with yet, so even a long press opens no dialog. The same press is
    // repeated once a type has been chosen.
    EXPECT_EQ(screen.GetMultiDialog(), nullptr) << "nothing chosen";
    screen.OnSelect(screen.GetAvailableGrid(), 0, 0);
    screens.Hold(add, 0.6f);
    screens.Release(add);
    ASSERT_NE(screen.GetMultiDialog(), nullptr);
    // The release that follows a long press must not count as a click as well, or one range would
    // already be there before the series starts.
    EXPECT_EQ(part->GetCountRange(), 0u) << "a long press does not also add";
    support::LogCapture log;
    const std::size_t undos = screens.Proxy().GetCountUndo();
    Type(c.count);
    screens.Key(SDLK_RETURN);
    screens.Key(SDLK_RETURN);
    screens.Key(SDLK_RETURN);
    Confirm();
    EXPECT_EQ(screen.GetMultiDialog(), nullptr);
    ASSERT_EQ(part->GetCountRange(), c.added);
    for (unsigned i = 0; i < c.added; ++i) {
      EXPECT_EQ(part->GetItemRange(i)->GetType(), rtOn);
      // Range i begins at 32 times i: the second covers 32 to 63, and the eighth covers 224 to 255
      // and ends exactly at the limit.
      EXPECT_EQ(part->GetItemRange(i)->GetMin(), 32 * i);
      EXPECT_EQ(part->GetItemRange(i)->GetMax(), 32 * i + 31);
    }
    EXPECT_EQ(screens.Proxy().GetCountUndo(), undos + 1) << "the series is one step of the history";
    EXPECT_EQ(log.Count("Added " + std::to_string(c.added) + " of " + c.count + " ranges"), 1u);
    // Stopping short of the count is told on screen, not only in the log.
    const std::string shown = std::to_string(c.added) == c.count ? "" : std::to_string(c.added) + " / " + c.count + " ranges added | The series stops at 255.";
    EXPECT_EQ(screens_test::TakeSeriesMessage(screens), shown);
    screens.Click(*screens.Main().GetButton(CAreaMain::BUTTON_UNDO));
    ASSERT_TRUE(screens.Settle());
    EXPECT_EQ(part->GetCountRange(), 0u) << "one undo takes the whole series back";
    EXPECT_EQ(support::ScreenHarness::Rows(*screen.GetRangesGrid()), 0u);
    // Removes the part so that the next count starts with a new, empty one.
    model->RemoveWheel({part});
    ASSERT_TRUE(screens.Settle());
  }
}

// Add comes up after the series, whether held with the mouse (the dialog takes the release) or with
// Insert (the dialog takes the key's release): holding it again opens the series again and a short
// press adds one range.
TEST_F(AreaPartMacroTest, AddWorksAgainRightAfterTheSeries) {
  // Holding and short pressing are kept as functions, so the same checks run once with the mouse
  // and once with the Insert key.
  struct Case {
    const char* name;
    std::function<void(CAreaButtonSoft&)> hold;
    std::function<void(CAreaButtonSoft&)> click;
  };
  const Case cases[] = {
      {"mouse",
       [this](CAreaButtonSoft& add) {
         screens.Hold(add, 0.6f);
         screens.Release(add);
       },
       [this](CAreaButtonSoft& add) { screens.Click(add); }},
      {"Insert key",
       [this](CAreaButtonSoft&) {
         screens.KeyDown(SDLK_INSERT);
         // Time has to pass while the key is down: the 0.6 seconds between press and release are
         // what make it a long press.
         screens.TickSeconds(0.6f);
         screens.KeyUp(SDLK_INSERT);
       },
       [this](CAreaButtonSoft&) { screens.Key(SDLK_INSERT); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPrxPersWheel* part = MakePart(part::Macro);
    CAreaPartMacro& screen = OpenMacro(part);
    screen.OnSelect(screen.GetAvailableGrid(), 0, 0);
    CAreaButtonSoft& add = *screen.GetButton(CAreaPartMacro::BUTTON_ADD);
    c.hold(add);
    ASSERT_NE(screen.GetMultiDialog(), nullptr);
    Type("2");
    screens.Key(SDLK_RETURN);
    screens.Key(SDLK_RETURN);
    screens.Key(SDLK_RETURN);
    Confirm();
    ASSERT_EQ(screen.GetMultiDialog(), nullptr);
    ASSERT_EQ(part->GetCountRange(), 2u);
    // The dialog opened while Add was still held, so the button may not have seen the release. If
    // it stayed down, the next press would not start as a new one.
    EXPECT_FALSE(add.GetDown());

    c.hold(add);
    ASSERT_NE(screen.GetMultiDialog(), nullptr) << "the second long press opens the series again";
    screens.Key(SDLK_ESCAPE);
    Confirm();
    EXPECT_EQ(screen.GetMultiDialog(), nullptr);
    // Escape drops the second series, so the two ranges of the first remain and the short press
    // below brings the number to three.
    EXPECT_EQ(part->GetCountRange(), 2u);
    EXPECT_FALSE(add.GetDown()) << "a cancelled series leaves Add up too";

    c.click(add);
    ASSERT_TRUE(screens.Settle());
    EXPECT_EQ(part->GetCountRange(), 3u) << "a short press adds one range";
    EXPECT_FALSE(add.GetDown());
    model->RemoveWheel({part});
    ASSERT_TRUE(screens.Settle());
  }
}

TEST_F(AreaPartMacroTest, TheRangeDialogSetsBothSelectedRangesAsOneStep) {
  CPrxPersWheel* part = MakePart(part::Macro, {{rtOn, 0, 0, 9}, {rtOn, 0, 10, 19}});
  CAreaPartMacro& screen = OpenMacro(part);
  SelectRows(screen, 0, 1, 2);
  EXPECT_TRUE(screens.Key(SDLK_RETURN));
  ASSERT_NE(screen.GetRangeDialog(), nullptr);
  // With two ranges selected the dialog offers the values of the first, 0 to 9, not the span of
  // both, which would be 0 to 19.
  EXPECT_EQ(screen.GetRangeDialog()->GetMin(), 0u);
  EXPECT_EQ(screen.GetRangeDialog()->GetMax(), 9u);
  screen.GetRangeDialog()->Set(100, 120);
  const std::size_t undos = screens.Proxy().GetCountUndo();
  screens.Key(SDLK_RETURN);
  screens.Key(SDLK_RETURN);
  Confirm();
  EXPECT_EQ(Column(screen, 2), (std::vector<std::string>{"100, 120", "100, 120"}));
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos + 1);
  // User event 8 acts as undo. One of them restores both ranges to their separate values, 0 to 9
  // and 10 to 19.
  EXPECT_TRUE(screens.UserEvent(8));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Column(screen, 2), (std::vector<std::string>{"0, 9", "10, 19"}));
}

TEST_F(AreaPartMacroTest, CutCopyAndPasteStayUnhandled) {
  CPrxPersWheel* part = MakePart(part::Macro, {{rtOn}});
  CAreaPartMacro& screen = OpenMacro(part);
  SelectRows(screen, 0, 0);
  CPrxClip clip;
  clip = *part->GetItemRange(0);
  // A range is put on the clipboard first, so that paste would have something to insert. An empty
  // clipboard would leave the range count at 1 whether or not the event was handled.
  screens.Proxy().GetClipboard()->Add(clip);
  for (int event : {4, 5, 6}) EXPECT_FALSE(screens.UserEvent(event)) << event;
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(part->GetCountRange(), 1u);
  EXPECT_EQ(screens.Proxy().GetClipboard()->GetCount(), 1u);
  EXPECT_EQ(screen.GetPart(), part);
}

TEST_F(AreaPartMacroTest, UndoingThePartsCreationLeavesTheEditorEmptyAndInert) {
  CPrxPersWheel* part = MakePart(part::Macro, {{rtOn}, {rtReserved}});
  CAreaPartMacro& screen = OpenMacro(part);
  UndoThePartAndExpectAnInertEditor(screen, VIEW_PART_MACRO);
  // Without a part there are no On ranges to count, so even a row far past the end gives 0.
  EXPECT_EQ(screen.GetRangeIndex(5), 0u);
}

}  // namespace
