// The slotted part editor over the real engine: the types a gobo or prism part may still take, the
// rows of its slots and own ranges, the selections the slot grid makes, the enable rules, and a
// wheel that goes away or changes while the screen is hidden.
#include <gtest/gtest.h>

#include "screens/AreaMain.h"
#include "tests/screens/SlottedPartFixture.h"
#include "ui/AreaButtonSoft.h"

namespace {

using slotted_test::SlotSpec;
using Types = std::vector<TRangeType>;
using Texts = std::vector<std::string>;

// Checks what the slotted part editor shows and selects, and which buttons it enables, for wheels
// built by the fixture. A test opens a wheel, selects in one of the two grids and reads back rows,
// pictures, selections or button states; the later ones also measure the layout and the painted
// pixels. The screen takes its wheel when it is shown and lets go of it when it is hidden or the
// wheel is removed. Ranges of the wheel itself and ranges inside its slots are kept apart
// throughout, and several cases here exist to show that.
class AreaPartSlottedTest : public slotted_test::SlottedPartTest {};

// The order is part of what is checked: it is the order of the rows in the available grid. Scroll
// has to stay first, because the tests take everything from the second entry on as the list that
// is left once Scroll is added.
const Types c_all = {rtScroll,
                     rtIndexMsb,
                     rtIndexLsb,
                     rtRotateCw,
                     rtRotateCcw,
                     rtShake,
                     rtFunctionManual,
                     rtFunctionScroll,
                     rtFunctionRotationCw,
                     rtFunctionRotationCcw,
                     rtFunctionShake,
                     rtFunctionScrollRotationCw,
                     rtFunctionScrollRotationCcw};

TEST_F(AreaPartSlottedTest, TheAvailableListHoldsTheTypesTheWheelHasNoneOf) {
  CPrxPersWheel* wheel = MakeSlotted(part::Gobo, {SlotSpec{{{rtScroll}}}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  EXPECT_EQ(screen.GetAvailable(), c_all) << "a slot's own Scroll range does not count";
  EXPECT_EQ(support::ScreenHarness::Rows(*screen.GetAvailableGrid()), 13u);
  EXPECT_EQ(support::ScreenHarness::CellText(*screen.GetAvailableGrid(), 0, 0), "Scroll");
  EXPECT_EQ(support::ScreenHarness::Caption(*screen.GetAvailableGrid(), 0), "Available");

  screen.OnSelect(screen.GetAvailableGrid(), 0, 0);
  EXPECT_EQ(screen.GetChosen(), Types{rtScroll});
  ASSERT_TRUE(screen.GetButton(CAreaPartSlotted::BUTTON_ADD)->GetEnabled());
  Press(screen, CAreaPartSlotted::BUTTON_ADD);
  ASSERT_EQ(wheel->GetCountRange(), 1u);
  EXPECT_EQ(wheel->GetItemRange(0)->GetType(), rtScroll);
  EXPECT_EQ(screen.GetAvailable(), Types(c_all.begin() + 1, c_all.end()));
  EXPECT_EQ(screen.GetChosen(), Types{}) << "the added type leaves the list and the choice";
  EXPECT_FALSE(screen.GetButton(CAreaPartSlotted::BUTTON_ADD)->GetEnabled());

  // With Scroll gone the list begins with Index MSB, so row 1 is Index LSB. Row 40 lies past the
  // twelve rows left, and a click there drops the choice instead of keeping the old one.
  screen.OnSelect(screen.GetAvailableGrid(), 0, 1);
  EXPECT_EQ(screen.GetChosen(), Types{rtIndexLsb});
  screen.OnSelect(screen.GetAvailableGrid(), 0, 40);
  EXPECT_EQ(screen.GetChosen(), Types{}) << "a click below the list";
  EXPECT_FALSE(screen.GetButton(CAreaPartSlotted::BUTTON_ADD)->GetEnabled());

  // Adds the twelve remaining types to the wheel itself, not through the screen, so the list also
  // has to follow changes made elsewhere. Choosing row 0 of the now empty grid must leave Add
  // disabled.
  wheel->Add(Types(c_all.begin() + 1, c_all.end()));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(screen.GetAvailable(), Types{});
  EXPECT_EQ(support::ScreenHarness::Rows(*screen.GetAvailableGrid()), 0u);
  screen.OnSelect(screen.GetAvailableGrid(), 0, 0);
  EXPECT_FALSE(screen.GetButton(CAreaPartSlotted::BUTTON_ADD)->GetEnabled());
}

TEST_F(AreaPartSlottedTest, SlotRowsComeFirstThenTheWheelsOwnRanges) {
  CPrxGobo* gobo = Gobo(0, 10);
  ASSERT_NE(gobo, nullptr);
  CPrxPersWheel* wheel =
      MakeSlotted(part::Gobo,
                  {SlotSpec{{{rtOn, 4, 0, 9}, {rtShake, 4, 10, 19}, {rtScroll, 4, 200, 255}}, gobo},
                   SlotSpec{},
                   SlotSpec{{{rtRotateCw, 4, 20, 29}, {rtRotateCcw, 4, 30, 39}, {rtOn, 4, 40, 49}}}},
                  {{rtIndexMsb, 7, 5, 6}, {rtScroll, 8, 100, 110}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  ASSERT_EQ(support::ScreenHarness::Rows(*screen.GetSlotGrid()), 5u);
  const Texts captions = {"Slot/Type", "Chn", "Default", "Shake", "Rot. CW", "Rot. CCW", "Scroll"};
  for (unsigned column = 0; column < captions.size(); ++column)
    EXPECT_EQ(support::ScreenHarness::Caption(*screen.GetSlotGrid(), column), captions[column]);
  // Offset 4 is shown as channel 5, and a type the slot has no range of leaves its cell empty. The
  // columns are fixed by type: the third slot lists its Default range last, yet it is shown in the
  // first range column.
  EXPECT_EQ(Row(screen, 0), (Texts{gobo->GetLabel(), "5", "0, 9", "10, 19", "", "", "200, 255"}));
  EXPECT_EQ(Row(screen, 1), (Texts{"", "", "", "", "", "", ""})) << "a slot without ranges";
  EXPECT_EQ(Row(screen, 2), (Texts{"", "5", "40, 49", "", "20, 29", "30, 39", ""}));
  // A wheel range shows its type as the label and its bounds in the Default column whatever the
  // type is. That is why Scroll's 100 to 110 is not in the Scroll column.
  EXPECT_EQ(Row(screen, 3), (Texts{"Index MSB", "8", "5, 6", "", "", "", ""}));
  EXPECT_EQ(Row(screen, 4), (Texts{"Scroll", "9", "100, 110", "", "", "", ""}));

  // The picture cell is a square picture: a gobo slot's differs from an empty slot's.
  const std::vector<COrlamoImage> with_gobo = Icons(screen, 0, 0);
  const std::vector<COrlamoImage> without = Icons(screen, 0, 1);
  ASSERT_EQ(with_gobo.size(), 1u);
  ASSERT_EQ(without.size(), 1u);
  EXPECT_EQ(with_gobo[0].GetWidth(), with_gobo[0].GetHeight());
  EXPECT_GT(with_gobo[0].GetWidth(), 0u);
  EXPECT_FALSE(with_gobo[0] == without[0]);
  EXPECT_EQ(Icons(screen, 0, 3).size(), 1u) << "a wheel range's type glyph";
}

TEST_F(AreaPartSlottedTest, APrismSlotShowsItsFacetGlyphWithoutText) {
  CPrxPersWheel* wheel = MakeSlotted(part::Prism, {SlotSpec{{{rtOn}}, nullptr, 3}, SlotSpec{{}, nullptr, 5}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  ASSERT_EQ(wheel->GetItemSlot(0)->GetFacet(), 3u);
  EXPECT_EQ(support::ScreenHarness::CellText(*screen.GetSlotGrid(), 0, 0), "");
  const std::vector<COrlamoImage> three = Icons(screen, 0, 0);
  const std::vector<COrlamoImage> five = Icons(screen, 0, 1);
  ASSERT_EQ(three.size(), 1u);
  ASSERT_EQ(five.size(), 1u);
  // The first check compares with a new image of the same size, so a cell that paints nothing
  // fails. The second would catch one glyph used for any number of facets.
  EXPECT_FALSE(three[0] == COrlamoImage(three[0].GetWidth(), three[0].GetHeight())) << "something is drawn";
  EXPECT_FALSE(three[0] == five[0]) << "each slot its own facets";
}

TEST_F(AreaPartSlottedTest, TheSlotGridsRectangleSelectsSlotsAndTheirRangesOfItsColumns) {
  CPrxPersWheel* wheel = MakeSlotted(
      part::Gobo,
      {SlotSpec{{{rtOn}, {rtShake}, {rtRotateCw}, {rtRotateCcw}, {rtScroll}, {rtOn}}},
       SlotSpec{{{rtOn}, {rtScroll}}}},
      {{rtIndexMsb}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  CPrxPersSlot* first = wheel->GetItemSlot(0);
  CPrxPersSlot* second = wheel->GetItemSlot(1);
  struct Case {
    int left, top, width, height;
    std::vector<CPrxPersSlot*> slots;
    std::vector<CPrxPersRange*> ranges;
  };
  const Case cases[] = {
      {0, 0, 7, 2, {first, second},
       {first->GetItemRange(0u), first->GetItemRange(1u), first->GetItemRange(2u), first->GetItemRange(3u),
        first->GetItemRange(4u), second->GetItemRange(0u), second->GetItemRange(1u)}},
      {0, 0, 2, 2, {first, second}, {}},
      {6, 1, 1, 1, {second}, {second->GetItemRange(1u)}},
      {2, 2, 1, 1, {}, {wheel->GetItemRange(0)}},
      {0, 2, 7, 5, {}, {wheel->GetItemRange(0)}},  // rows past the end are skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " " << c.width << "x" << c.height);
    Select(screen, c.left, c.top, c.width, c.height);
    EXPECT_EQ(SlotSelection().GetSelected(), c.slots);
    EXPECT_EQ(RangeSelection().GetSelected(), c.ranges);
  }
  // Selects the first row alone. The Shake cell must be lit there and not in the row below, so the
  // highlight keeps to the rectangle.
  Select(screen, 0, 0, 7, 1);
  bool lit = false;
  support::ScreenHarness::CellText(*screen.GetSlotGrid(), 3, 0, &lit);
  EXPECT_TRUE(lit);
  support::ScreenHarness::CellText(*screen.GetSlotGrid(), 3, 1, &lit);
  EXPECT_FALSE(lit);
}

TEST_F(AreaPartSlottedTest, EnableRulesFollowTheRectangleAndTheSelections) {
  CPrxPersWheel* wheel =
      MakeSlotted(part::Gobo, {SlotSpec{{{rtOn}, {rtShake}}}, SlotSpec{{{rtOn}}}}, {{rtIndexMsb}, {rtScroll}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  auto enabled = [&](CAreaPartSlotted::TButton button) { return screen.GetButton(button)->GetEnabled(); };
  struct Case {
    int left, top, width, height;
    bool change, flip, clear, up, down;
  };
  // Slots and wheel ranges are two separate orders: Up is off at row 2, the first wheel range, and
  // Down is off at row 1, the last slot. A wheel range is selected from whichever column is
  // clicked, so Flip works on it even from column 0, while a slot's ranges need their own columns.
  // Clear needs a rectangle that starts at column 2 or later.
  const Case cases[] = {
      {0, 0, 1, 1, true, false, false, false, true},   // a slot's picture
      {1, 0, 1, 2, true, false, false, false, true},   // channels of two slots
      {2, 0, 2, 1, true, true, true, false, true},     // two ranges of the first slot
      {0, 0, 7, 1, true, true, false, false, true},    // from column 0: no Clear
      {1, 1, 7, 1, true, true, false, true, false},    // from column 1: no Clear
      {0, 2, 1, 1, false, true, false, false, true},   // one wheel range in column 0
      {1, 2, 1, 1, true, true, false, false, true},    // ... in column 1
      {2, 3, 1, 1, true, true, true, true, false},     // ... in column 2
      {3, 3, 1, 1, false, true, true, true, false},    // ... in column 3
      {1, 2, 1, 2, true, true, false, false, false},   // two wheel ranges
      {0, 9, 1, 1, false, false, false, false, false}, // below the rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " " << c.width << "x" << c.height);
    Select(screen, c.left, c.top, c.width, c.height);
    EXPECT_EQ(enabled(CAreaPartSlotted::BUTTON_CHANGE), c.change);
    EXPECT_EQ(enabled(CAreaPartSlotted::BUTTON_FLIP), c.flip);
    EXPECT_EQ(enabled(CAreaPartSlotted::BUTTON_CLEAR), c.clear);
    EXPECT_EQ(enabled(CAreaPartSlotted::BUTTON_UP), c.up);
    EXPECT_EQ(enabled(CAreaPartSlotted::BUTTON_DOWN), c.down);
    // These four stay enabled for each rectangle in the table, even the one below the rows where
    // nothing is selected.
    for (auto always : {CAreaPartSlotted::BUTTON_ADD_SLOT, CAreaPartSlotted::BUTTON_REMOVE_SLOT,
                        CAreaPartSlotted::BUTTON_CLOSE, CAreaPartSlotted::BUTTON_REMOVE})
      EXPECT_TRUE(enabled(always)) << always;
  }
}

TEST_F(AreaPartSlottedTest, ShowingTheScreenAgainTakesTheSelectedWheel) {
  CPrxPersWheel* first = MakeSlotted(part::Gobo, {SlotSpec{}}, {{rtScroll}});
  CPrxPersWheel* second = MakeSlotted(part::Prism, {SlotSpec{}, SlotSpec{}});
  CAreaPartSlotted& screen = OpenSlotted(first);
  ASSERT_EQ(screen.GetWheel(), first);
  screen.OnSelect(screen.GetAvailableGrid(), 0, 0);
  ASSERT_FALSE(screen.GetChosen().empty());
  // The shared wheel selection is read when the screen is shown. Changing it now must not swap the
  // wheel under the user; the second wheel is taken after the screen has been closed and opened
  // again.
  screens.Proxy().GetSelectionWheel()->Set(second, false);
  EXPECT_EQ(screen.GetWheel(), first) << "changes of the selection are not followed while shown";
  screens.Main().PopView();
  EXPECT_EQ(screen.GetWheel(), nullptr);
  screens.Main().AddView(VIEW_PART_SLOTTED);
  EXPECT_EQ(screen.GetWheel(), second);
  // The choice made for the first wheel must not carry over. Scroll is back in the available list
  // too, since the second wheel has no ranges of its own.
  EXPECT_EQ(screen.GetChosen(), Types{});
  EXPECT_EQ(support::ScreenHarness::Rows(*screen.GetSlotGrid()), 2u);
  EXPECT_EQ(screen.GetAvailable(), c_all);
}

TEST_F(AreaPartSlottedTest, TheLayoutPlacesTheButtonsBesideTheSlotGrid) {
  CPrxPersWheel* wheel = MakeSlotted(part::Gobo, {SlotSpec{}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  const int width = static_cast<int>(screen.GetWidth());
  const CAreaGrid& available = *screen.GetAvailableGrid();
  const CAreaGrid& slots = *screen.GetSlotGrid();
  EXPECT_EQ(static_cast<int>(available.GetWidth()), width / 3 - 100);
  EXPECT_EQ(available.GetHeight(), screen.GetHeight() / 2);
  EXPECT_EQ(slots.GetHeight(), available.GetHeight());
  auto rect = [&](CAreaPartSlotted::TButton button) { return screen.GetButton(button)->GetRect(); };
  EXPECT_EQ(rect(CAreaPartSlotted::BUTTON_ADD_SLOT).GetLeft(), width - 100);
  // Up and Down share one row of the 100 wide button column: 48 for Up, a gap of 4, then Down at
  // 52. The same gap of 4 separates the slot grid from the buttons.
  EXPECT_EQ(rect(CAreaPartSlotted::BUTTON_UP).GetWidth(), 48);
  EXPECT_EQ(rect(CAreaPartSlotted::BUTTON_DOWN).GetLeft(), width - 100 + 52);
  EXPECT_EQ(rect(CAreaPartSlotted::BUTTON_CLEAR).GetTop(), 5 * 44);
  EXPECT_EQ(rect(CAreaPartSlotted::BUTTON_CLOSE).GetBottom(), slots.GetBottom());
  EXPECT_EQ(slots.GetLeft() + static_cast<int>(slots.GetWidth()) + 4, width - 100);
  EXPECT_EQ(slots.GetCustomWidth(1), 36u);
  EXPECT_EQ(slots.GetCustomWidth(6), 66u);
}

// The slot grid draws its columns at the widths the layout gives (the label column the rest, the
// channel column 36, each range column 66), not in equal shares: the frame of a selected channel
// cell is drawn where the channel column lies.
TEST_F(AreaPartSlottedTest, TheSlotGridDrawsItsColumnsAtTheirWidths) {
  CPrxPersWheel* wheel = MakeSlotted(part::Gobo, {SlotSpec{{{rtOn}}}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  CAreaGrid& slots = *screen.GetSlotGrid();
  const int label_width = static_cast<int>(slots.GetCustomWidth(0));
  ASSERT_GT(label_width, 100);
  Select(screen, 1, 0);
  screens.PaintAll();
  // The top line of the selected cell's frame, on the first line of row 0.
  const int probe = CAreaGrid::c_frame_gutter + label_width + 10;
  int row_top = -1;
  for (int y = 0; y < static_cast<int>(slots.GetHeight()) && row_top < 0; ++y) {
    // Both are set again for each line because PointToCell may leave them alone when a line meets
    // no cell. The first line that reports row 0 is the top of that row.
    unsigned int column = 0;
    int row = -1;
    slots.PointToCell(CPoint(probe, y), column, row);
    if (row == 0) row_top = y;
  }
  ASSERT_GE(row_top, 0);
  const CPoint origin = support::ScreenHarness::Origin(slots);
  const CColour8 pen = slots.GetColourPen();
  // The longest run of the pen's colour on the lines around the row's top: the frame's top line.
  int first = -1, last = -1;
  for (int y = row_top - 4; y <= row_top + 6; ++y) {
    // The loop runs one step past the last pixel. There ink is false without reading a pixel, so a
    // run that reaches the right edge is still closed and measured.
    for (int x = 0, start = -1; x <= static_cast<int>(slots.GetWidth()); ++x) {
      const bool ink = x < static_cast<int>(slots.GetWidth()) && screens.Pixel(origin.GetX() + x, origin.GetY() + y) == pen;
      if (ink && start < 0) start = x;
      if (ink || start < 0) continue;
      // A finished run covers start to x - 1, so its length is x - start. First and last both
      // begin at -1, which makes the length to beat 1: a single stray pixel of the pen's colour is
      // not taken for the frame.
      if (x - start > last - first + 1) {
        first = start;
        last = x - 1;
      }
      start = -1;
    }
  }
  ASSERT_GE(first, 0) << "no frame drawn";
  // The rows lie a gutter inside the content, which lies a gutter inside the grid's frame.
  EXPECT_EQ(first, 2 * CAreaGrid::c_frame_gutter + label_width + 1) << "the channel column's left edge";
  // The frame sits one pixel inside the cell on either side, so the 36 wide column shows a line of
  // 34. Columns in equal shares would miss both this width and the left edge above.
  EXPECT_EQ(last - first + 1, 36 - 2) << "the channel column's width";
  // The label a slot shows fits its wider column.
  EXPECT_EQ(slots.GetCellRect(0, 0).GetWidth(), label_width);
}

TEST_F(AreaPartSlottedTest, AReleasedWheelIsForgottenAndNothingOfItIsUsed) {
  CPrxPersWheel* wheel = MakeSlotted(part::Gobo, {SlotSpec{{{rtOn}}}, SlotSpec{{{rtOn}}}}, {{rtScroll}});
  CAreaPartSlotted& screen = OpenSlotted(wheel);
  // Selects both slots, the wheel range and an available type, so the screen holds as many
  // references to the wheel as it can when the wheel goes away.
  Select(screen, 0, 0, 7, 3);
  screen.OnSelect(screen.GetAvailableGrid(), 0, 0);
  // Undoes step by step until the creation of the wheel itself is taken back. The second condition
  // ends the loop when nothing is left to undo, and the check after it then fails instead of the
  // test hanging.
  while (model->GetCountWheel() != 0 && screens.Proxy().CanUndo()) {
    screens.Click(*screens.Main().GetButton(CAreaMain::BUTTON_UNDO));
    ASSERT_TRUE(screens.Settle());
  }
  ASSERT_EQ(model->GetCountWheel(), 0u);
  EXPECT_EQ(screen.GetWheel(), nullptr);
  EXPECT_EQ(SlotSelection().GetCount(), 0u);
  EXPECT_EQ(RangeSelection().GetCount(), 0u);
  EXPECT_EQ(support::ScreenHarness::Rows(*screen.GetSlotGrid()), 0u);
  EXPECT_TRUE(screen.GetAvailable().empty());
  const std::size_t undos = screens.Proxy().GetCountUndo();
  // Tries a click and a long press on the buttons while the screen has no wheel. Close is left
  // out, as Escape is from the keys below, because the test ends by checking that this screen is
  // still shown.
  for (unsigned b = 0; b < CAreaPartSlotted::BUTTON_COUNT; ++b) {
    CAreaButtonSoft& button = *screen.GetButton(static_cast<CAreaPartSlotted::TButton>(b));
    if (b == CAreaPartSlotted::BUTTON_CLOSE) continue;
    screens.Click(button);
    screen.OnLongClick(&button);
  }
  for (int key : {SDLK_RETURN, SDLK_f, SDLK_DELETE, SDLK_INSERT, SDLK_TAB}) screens.Key(key);
  for (int event : {4, 6}) screens.UserEvent(event);
  screen.OnDblClick(screen.GetSlotGrid(), 0, 0);
  screen.OnDblClick(screen.GetAvailableGrid(), 0, 0);
  ASSERT_TRUE(screens.Settle());
  // No dialog may have opened and no undo step been added: without a wheel each of these inputs
  // has to end without effect.
  EXPECT_EQ(screens.PopupClass(), "");
  EXPECT_EQ(screens.Main().GetView(), VIEW_PART_SLOTTED);
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos);
  screens.PaintAll();
}

}  // namespace
