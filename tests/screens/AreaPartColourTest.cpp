// The colour part editor over the real engine and main screen: a Colour Fix part with slots of one
// to five colours and ranges of its own, opened as the model editor opens it; the colour picker
// reads a small "Standard" library laid for the test.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "clipboard/PrxClip.h"
#include "clipboard/PrxClipboard.h"
#include "dialogs/DialogMultiSlot.h"
#include "dialogs/DialogProgrammerColour.h"
#include "dialogs/DialogRange.h"
#include "dialogs/DialogUnsigned.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersSlotColour.h"
#include "proxy/PrxSelectionPersSlot.h"
#include "screens/AreaMain.h"
#include "screens/AreaPartColour.h"
#include "tests/screens/PartEditorFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/screens/SeriesMessage.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaSwatch.h"

namespace {

using Types = std::vector<TRangeType>;
using Button = CAreaPartColour::TButton;

// Colour n (from 0) of slot s, each distinct, with the label "s.n".
CColour8 SlotColour(unsigned s, unsigned n) { return CColour8(static_cast<int>(10 + 40 * s), static_cast<int>(5 + 30 * n), 77, 255); }
std::string SlotLabel(unsigned s, unsigned n) { return std::to_string(s) + "." + std::to_string(n); }

// Must match the Green entry that SetUp lays, 0x00C800, whose middle byte 0xC8 is 200. The picker
// test compares a stored colour with this constant, so the two have to change together.
const CColour8 c_green(0, 200, 0, 255);

class AreaPartColourTest : public parts_test::PartEditorTest {
 protected:
  // The library is laid before the base SetUp runs, so it is already in place for whatever that
  // starts. The order of the entries matters too: Red is swatch 0 and Green is swatch 1, and the
  // picker test fetches Green by that index.
  void SetUp() override {
    screens.Pump().Lay("Colours", "Test.xml",
                       R"(<show><libraries><library label="Standard"><colour label="Red">0xC80000</colour>)"
                       R"(<colour label="Green">0x00C800</colour></library></libraries></show>)");
    PartEditorTest::SetUp();
  }

  // A Colour Fix part whose slot s has colours[s] colours (and its On range from 0 to 255), then the
  // part's own ranges of those types.
  CPrxPersWheel* MakeColourPart(const std::vector<unsigned>& colours, const Types& own = {}) {
    // Building goes in two settled steps, because the proxies show a change only after the engine
    // has answered. The slots have to be there before colours can be put into them, and the
    // colours and own ranges have to be there before a test reads them.
    CPrxPersWheel* part = MakePart(part::ColourFix);
    if (!part) return nullptr;
    for (unsigned s = 0; s < colours.size(); ++s) part->AddSlot(true, -1);
    EXPECT_TRUE(screens.Settle());
    // The second bound matters when fewer slots arrived than were asked for: the EXPECT above does
    // not stop the function, and without the bound GetItemSlot would be asked for an index past
    // the end.
    for (unsigned s = 0; s < colours.size() && s < part->GetCountSlot(); ++s)
      for (unsigned n = 0; n < colours[s]; ++n) part->GetItemSlot(s)->AddColour(SlotColour(s, n), SlotLabel(s, n));
    // Ranges added here land on the channel after the slots' one. With slots at offset 0 both
    // Scroll and Random get offset 1, which the grid shows as channel 2; the channel tests rely on
    // that.
    if (!own.empty()) part->Add(own);
    EXPECT_TRUE(screens.Settle());
    return part;
  }

  CAreaPartColour& OpenColour(CPrxPersWheel* part) { return Open<CAreaPartColour>(part, VIEW_PART_COLOUR); }

  // Left and top are a column and a row, not pixels. Columns 0 to 3 are colours, 4 is the channel
  // and 5 the range; the rows are the slots in order, followed by the part's own ranges. With two
  // slots, row 2 is therefore the first own range.
  static void Select(CAreaPartColour& screen, int left, int top, int width = 1, int height = 1) {
    CRect rect;
    rect.Init(left, top, width, height);
    screen.GetSlotsGrid()->SetSelectionRect(rect);
  }
  void Click(CAreaPartColour& screen, Button button) { screens.Click(*screen.GetButton(button)); }

  // The window point of a cell of a grid.
  static CPoint CellPoint(CAreaGrid& grid, unsigned column, int row) {
    // The cell is found by asking the grid itself, so headings, scrolling and column widths need
    // no copy here. The scan goes down pixel by pixel and across in steps of 4, and the first hit
    // is the cell's top left area. The 8 pixels added each way move the point off the border,
    // which needs cells larger than that.
    const CPoint origin = support::ScreenHarness::Origin(grid);
    for (int y = 0; y < static_cast<int>(grid.GetHeight()); ++y) {
      for (int x = 0; x < static_cast<int>(grid.GetWidth()); x += 4) {
        // Both results are reset for each point. If PointToCell leaves them alone outside the
        // cells, the row stays -1 and cannot match a real row, whereas values kept from the
        // previous point could.
        unsigned c = 0;
        int r = -1;
        grid.PointToCell(CPoint(x, y), c, r);
        if (c == column && r == row) return CPoint(origin.GetX() + x + 8, origin.GetY() + y + 8);
      }
    }
    // ADD_FAILURE marks the test as failed but lets it run on, so a point still has to be
    // returned; the caller's click then lands on the grid's corner.
    ADD_FAILURE() << "no cell " << column << ", " << row;
    return origin;
  }

  static std::vector<std::string> Labels(const CPrxPersSlot& slot) {
    std::vector<std::string> labels;
    for (unsigned i = 0; i < slot.GetCountColour(); ++i) labels.push_back(slot.GetItemColour(i)->GetLabel());
    return labels;
  }
  // Reads the six columns as the grid shows them: four colour labels, then the channel counted
  // from 1, then the range as "min, max".
  static std::vector<std::string> Row(CAreaPartColour& screen, unsigned row) {
    std::vector<std::string> texts;
    for (unsigned column = 0; column < 6; ++column)
      texts.push_back(support::ScreenHarness::CellText(*screen.GetSlotsGrid(), column, row));
    return texts;
  }
};

TEST_F(AreaPartColourTest, ThePartsOwnTypesAreOfferedUntilTheyAreAdded) {
  // One slot and no own ranges, so the whole list is on offer. The slot's On range does not count
  // as one of the part's types.
  CPrxPersWheel* part = MakeColourPart({1});
  CAreaPartColour& screen = OpenColour(part);
  EXPECT_EQ(screen.GetAvailable(), (Types{rtScroll, rtRandom, rtFunctionManual, rtFunctionScroll, rtFunctionRandom}));
  EXPECT_EQ(support::ScreenHarness::CellText(*screen.GetAvailableGrid(), 0, 1), "Random");
  EXPECT_FALSE(screen.GetButton(CAreaPartColour::BUTTON_ADD)->GetEnabled());
  // The handler is called directly with column 0 and row 1. Row numbers follow the order of
  // GetAvailable, so row 1 is Random, as the cell text above confirms.
  screen.OnSelect(screen.GetAvailableGrid(), 0, 1);
  EXPECT_EQ(screen.GetChosen(), Types{rtRandom});
  Click(screen, CAreaPartColour::BUTTON_ADD);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(TypesOf(*part), Types{rtRandom});
  EXPECT_EQ(screen.GetAvailable(), (Types{rtScroll, rtFunctionManual, rtFunctionScroll, rtFunctionRandom}));
  // The added type has left the list, so the choice has to go with it. A choice left standing
  // would keep Add enabled for a type that is no longer offered.
  EXPECT_TRUE(screen.GetChosen().empty());
  EXPECT_FALSE(screen.GetButton(CAreaPartColour::BUTTON_ADD)->GetEnabled());
}

TEST_F(AreaPartColourTest, SlotRowsShowFourColoursAndThePartsRangesFollow) {
  CPrxPersWheel* part = MakeColourPart({1, 5, 0}, {rtScroll, rtRandom});
  // Offsets count from 0 and the grid shows channels from 1, so offset 2 appears as "3" in the
  // Random row below. Scroll keeps its offset 1 and shows "2".
  part->GetItemRange(1)->SetOffset(2);
  part->GetItemRange(1)->SetMinMax(10, 20);
  ASSERT_TRUE(screens.Settle());
  CAreaPartColour& screen = OpenColour(part);
  // Three slots and two ranges make five rows. The slot without colours still has a row, which
  // puts Scroll at row 3 and Random at row 4.
  ASSERT_EQ(support::ScreenHarness::Rows(*screen.GetSlotsGrid()), 5u);
  EXPECT_EQ(Row(screen, 0), (std::vector<std::string>{"0.0", "", "", "", "1", "0, 255"}));
  EXPECT_EQ(Row(screen, 1), (std::vector<std::string>{"1.0", "1.1", "1.2", "1.3", "1", "0, 255"})) << "not 1.4";
  EXPECT_EQ(Row(screen, 3), (std::vector<std::string>{"Scroll", "", "", "", "2", "0, 255"}));
  EXPECT_EQ(Row(screen, 4), (std::vector<std::string>{"Random", "", "", "", "3", "10, 20"}));
  EXPECT_EQ(support::ScreenHarness::Caption(*screen.GetSlotsGrid(), 0), "Colour/Type");
  EXPECT_EQ(support::ScreenHarness::Caption(*screen.GetSlotsGrid(), 2), "Colour 3");

  // The swatch is a square inside the cell filled with the slot's colour.
  std::string text;
  // The cell is asked for directly, column 2 of row 1, which is colour 2 of slot 1. By SlotColour
  // that is red 10 + 40 = 50 and green 5 + 60 = 65, a value no other cell here shares.
  CColour8 pen;
  bool lit = false;
  std::vector<COrlamoImage> icons;
  screen.OnGetCell(screen.GetSlotsGrid(), 2, 1, text, pen, lit, icons);
  ASSERT_EQ(icons.size(), 1u);
  const COrlamoImage& swatch = icons.front();
  const CRect cell = screen.GetSlotsGrid()->GetCellRect(2, 1);
  EXPECT_EQ(swatch.GetWidth(), swatch.GetHeight());
  // At least 4 pixels of the cell's shorter side stay free, so the swatch never touches both edges
  // of the cell.
  EXPECT_LE(swatch.GetWidth() + 4, std::min(cell.GetWidth(), cell.GetHeight()));
  // The middle pixel is read because it lies clear of a border or rounded corner the swatch might
  // have.
  EXPECT_EQ(swatch.GetPixel(CPoint(static_cast<int>(swatch.GetWidth()) / 2, static_cast<int>(swatch.GetHeight()) / 2)),
            SlotColour(1, 2));
}

TEST_F(AreaPartColourTest, ChangeIsEnabledUpToTheNextFreeColourAndOnTheChannelAndRange) {
  // Rows 0 and 1 are the slots, rows 2 and 3 are Scroll and Random. Slot 0 has a colour in column
  // 0, so column 1 is the next free place and a colour in column 2 would leave a gap.
  CPrxPersWheel* part = MakeColourPart({1, 1}, {rtScroll, rtRandom});
  CAreaPartColour& screen = OpenColour(part);
  struct Case {
    int left, top, width, height;
    bool change;
    const char* why;
  };
  const Case cases[] = {
      {0, 0, 1, 1, true, "the existing colour"},
      {1, 0, 1, 1, true, "the next free colour"},
      {2, 0, 1, 1, false, "past the next free colour"},
      {4, 0, 1, 1, true, "the channel"},
      {5, 0, 1, 1, true, "the range"},
      {0, 0, 2, 1, false, "two colours of a slot"},
      {0, 2, 1, 1, false, "the type of a range of the part"},
      {4, 2, 1, 1, true, "a range's channel"},
      {1, 2, 1, 2, true, "a column of two ranges"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Select(screen, c.left, c.top, c.width, c.height);
    EXPECT_EQ(screen.GetButton(CAreaPartColour::BUTTON_CHANGE)->GetEnabled(), c.change);
  }
}

TEST_F(AreaPartColourTest, AddSlotInsertsAfterTheSelectedSlotOrAppends) {
  CPrxPersWheel* part = MakeColourPart({1, 1, 1, 1});
  CAreaPartColour& screen = OpenColour(part);
  Select(screen, 0, 2);
  // Selecting a cell in the grid also fills the slot selection shared through the proxy. Add Slot
  // takes its place from there, so this has to hold before the click means anything.
  ASSERT_EQ(screens.Proxy().GetSelectionSlot()->GetItem(0), part->GetItemSlot(2));
  Click(screen, CAreaPartColour::BUTTON_ADD_SLOT);
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(part->GetCountSlot(), 5u);
  // The new slot is recognised by having no colours. It went in at index 3, behind the selected
  // slot 2, and the old slot 3 with its label "3.0" moved on to index 4.
  EXPECT_EQ(part->GetItemSlot(3)->GetCountColour(), 0u);
  EXPECT_EQ(Labels(*part->GetItemSlot(4)), std::vector<std::string>{"3.0"});
  // Both shared selections are emptied, since a selected slot would decide the place again. With
  // nothing selected the second slot goes to the end, index 5, and index 4 keeps its colour.
  screens.Proxy().GetSelectionSlot()->Clear(false);
  screens.Proxy().GetSelectionRange()->Clear(false);
  Click(screen, CAreaPartColour::BUTTON_ADD_SLOT);
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(part->GetCountSlot(), 6u);
  EXPECT_EQ(part->GetItemSlot(5)->GetCountColour(), 0u);
  EXPECT_EQ(Labels(*part->GetItemSlot(4)), std::vector<std::string>{"3.0"});
}

TEST_F(AreaPartColourTest, HoldingAddSlotAddsASeriesThatStopsBeforeItPasses255) {
  struct Case {
    const char* count;
    unsigned added;
  };
  // A first range of 0 to 31 is 32 values wide and 8 x 32 = 256 uses up 0 to 255 exactly. A ninth
  // slot would start at 256, so asking for 10 gives 8 as well, while asking for 8 is a complete
  // series.
  for (const Case& c : {Case{"8", 8}, Case{"10", 8}}) {
    SCOPED_TRACE(c.count);
    CPrxPersWheel* part = MakeColourPart({});
    CAreaPartColour& screen = OpenColour(part);
    CAreaButtonSoft& add = *screen.GetButton(CAreaPartColour::BUTTON_ADD_SLOT);
    // Keeping the button down for 0.6 seconds counts as a long press, which opens the series
    // dialog instead of adding a single slot.
    screens.Hold(add, 0.6f);
    screens.Release(add);
    ASSERT_NE(screen.GetMultiDialog(), nullptr);
    EXPECT_EQ(screen.GetMultiDialog()->GetMin(), 0u);
    EXPECT_EQ(screen.GetMultiDialog()->GetMax(), 31u);
    support::LogCapture log;
    for (char key : std::string(c.count)) screens.Key(static_cast<unsigned char>(key));
    // The count has been typed and the Returns carry the dialog through to its end. The offered
    // minimum and maximum stay untouched, so the series is built from 0 and 31.
    for (int i = 0; i < 3; ++i) screens.Key(SDLK_RETURN);
    Confirm();
    EXPECT_EQ(screen.GetMultiDialog(), nullptr);
    EXPECT_FALSE(add.GetDown());
    ASSERT_EQ(part->GetCountSlot(), c.added);
    for (unsigned i = 0; i < c.added; ++i) {
      const CPrxPersRange* on = part->GetItemSlot(i)->GetItemRange(rtOn, 0);
      ASSERT_NE(on, nullptr);
      // Slot i starts where the one before it ended: slot 1 covers 32 to 63 and slot 7, the last,
      // covers 224 to 255.
      EXPECT_EQ(on->GetMin(), 32 * i);
      EXPECT_EQ(on->GetMax(), 32 * i + 31);
    }
    EXPECT_EQ(log.Count("Added " + std::to_string(c.added) + " of " + c.count + " slots"), 1u);
    // Stopping short of the count is told on screen, not only in the log.
    const std::string shown = std::to_string(c.added) == c.count ? "" : std::to_string(c.added) + " / " + c.count + " slots added | The series stops at 255.";
    // A complete series must show no message, so the expected text is empty for 8 of 8. For 8 of
    // 10 it names both counts and the reason.
    EXPECT_EQ(screens_test::TakeSeriesMessage(screens), shown);
    screens.Click(*screens.Main().GetButton(CAreaMain::BUTTON_UNDO));
    ASSERT_TRUE(screens.Settle());
    EXPECT_EQ(part->GetCountSlot(), 0u) << "the series is one step";
    // The part is taken out again so that the next round starts from a fresh one in the same
    // model.
    model->RemoveWheel({part});
    ASSERT_TRUE(screens.Settle());
  }
}

TEST_F(AreaPartColourTest, TheChannelDialogMovesEverySlotOrJustTheChosenRange) {
  CPrxPersWheel* part = MakeColourPart({1, 1}, {rtScroll, rtRandom});
  // Puts the slots on offset 2, away from the own ranges on offset 1, so that a change to the one
  // group cannot be mistaken for a change to the other.
  part->SetOffsetAllSlots(2);
  ASSERT_TRUE(screens.Settle());
  CAreaPartColour& screen = OpenColour(part);
  Select(screen, 4, 1);
  screens.Key(SDLK_RETURN);
  ASSERT_NE(screen.GetChannelDialog(), nullptr);
  // The dialog speaks in channels from 1 to 512, the model in offsets from 0. Offset 2 is offered
  // as 3, an entry of 0 is raised to 1, 600 is cut to 512, and the final 5 is stored as offset 4.
  EXPECT_EQ(screen.GetChannelDialog()->GetValue(), 3u);
  screen.GetChannelDialog()->SetValue(0);
  EXPECT_EQ(screen.GetChannelDialog()->GetValue(), 1u);
  screen.GetChannelDialog()->SetValue(600);
  EXPECT_EQ(screen.GetChannelDialog()->GetValue(), 512u);
  screen.GetChannelDialog()->SetValue(5);
  screens.Key(SDLK_RETURN);
  Confirm();
  EXPECT_EQ(screen.GetChannelDialog(), nullptr);
  // Only row 1 was selected, yet both slots moved: the channel of a slot row stands for the slots
  // as a group.
  for (unsigned s = 0; s < 2; ++s) EXPECT_EQ(part->GetItemSlot(s)->GetItemRange(0u)->GetOffset(), 4u) << s;
  EXPECT_EQ(Offsets(*part), (std::vector<unsigned>{1, 1})) << "the part's own ranges stay";

  // Row 3 is Random, the second own range. Here the change stays with the selected range, so
  // Scroll keeps offset 1 and the slots keep the 4 they were given above.
  Select(screen, 4, 3);
  screens.Key(SDLK_RETURN);
  ASSERT_NE(screen.GetChannelDialog(), nullptr);
  screen.GetChannelDialog()->SetValue(5);
  screens.Key(SDLK_RETURN);
  Confirm();
  EXPECT_EQ(Offsets(*part), (std::vector<unsigned>{1, 4}));
  EXPECT_EQ(part->GetItemSlot(0)->GetItemRange(0u)->GetOffset(), 4u);
}

// A split and one channel for every slot are one undo step each: undo gives the slot its own
// colours back, and each slot its own channel, whatever else happened to another part before.
TEST_F(AreaPartColourTest, SplitAndTheChannelOfEverySlotAreOneUndoStepEach) {
  CPrxPersWheel* part = MakeColourPart({2, 1, 1});
  // Three different offsets, 0, 1 and 2, make the undo check meaningful: had the slots started on
  // one channel, a wrong restore to a common value would go unnoticed.
  for (unsigned s = 0; s < 3; ++s) part->GetItemSlot(s)->GetItemRange(0u)->SetOffset(s);
  ASSERT_TRUE(screens.Settle());
  CAreaPartColour& screen = OpenColour(part);
  std::size_t undos = screens.Proxy().GetCountUndo();
  Select(screen, 4, 0, 1, 3);
  screens.Key(SDLK_RETURN);
  ASSERT_NE(screen.GetChannelDialog(), nullptr);
  screen.GetChannelDialog()->SetValue(7);
  screens.Key(SDLK_RETURN);
  Confirm();
  for (unsigned s = 0; s < 3; ++s) EXPECT_EQ(part->GetItemSlot(s)->GetItemRange(0u)->GetOffset(), 6u) << s;
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos + 1) << "one step for three slot rows";
  screens.Click(*screens.Main().GetButton(CAreaMain::BUTTON_UNDO));
  ASSERT_TRUE(screens.Settle());
  for (unsigned s = 0; s < 3; ++s) EXPECT_EQ(part->GetItemSlot(s)->GetItemRange(0u)->GetOffset(), s) << s;

  // The count is read afresh, because the undo above has changed the history since the first
  // reading.
  undos = screens.Proxy().GetCountUndo();
  screens.Proxy().GetSelectionSlot()->Set(part->GetItemSlot(0), false);
  Select(screen, 0, 0);
  ASSERT_TRUE(screen.GetButton(CAreaPartColour::BUTTON_SPLIT_COLOUR)->GetEnabled());
  Click(screen, CAreaPartColour::BUTTON_SPLIT_COLOUR);
  ASSERT_TRUE(screens.Settle());
  // Split replaces the slot's two colours with one from the slot before and one from the slot
  // after. Slot 0 has none before it, so the last slot, 2, stands in, which gives "2.0" and then
  // "1.0".
  EXPECT_EQ(Labels(*part->GetItemSlot(0)), (std::vector<std::string>{"2.0", "1.0"})) << "its neighbours' colours";
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos + 1);
  screens.Click(*screens.Main().GetButton(CAreaMain::BUTTON_UNDO));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Labels(*part->GetItemSlot(0)), (std::vector<std::string>{"0.0", "0.1"}));
  screens.Click(*screens.Main().GetButton(CAreaMain::BUTTON_REDO));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Labels(*part->GetItemSlot(0)), (std::vector<std::string>{"2.0", "1.0"}));
}

TEST_F(AreaPartColourTest, TheRangeDialogGivesASlotWithoutOnRangeANewOneAtItsChannel) {
  CPrxPersWheel* part = MakeColourPart({1, 1, 1});
  // Slot 1 keeps only a Reserved range on channel 4, slot 2 has no range at all.
  part->GetItemSlot(1)->AddRange(CDmxRange(rtReserved, 3, 0, 255));
  // The Reserved range has to arrive behind the On range first. After that index 0 is surely the
  // On range, and removing it leaves slot 1 with Reserved alone.
  ASSERT_TRUE(screens.Settle());
  part->GetItemSlot(1)->RemoveRange(0);
  part->GetItemSlot(2)->RemoveRange(0);
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(part->GetItemSlot(1)->GetCountRange(), 1u);
  ASSERT_EQ(part->GetItemSlot(2)->GetCountRange(), 0u);
  CAreaPartColour& screen = OpenColour(part);
  // The range column of all three slots, so that one confirmation has to deal with a slot that has
  // an On range, one with another type and one with none.
  Select(screen, 5, 0, 1, 3);
  screens.Key(SDLK_RETURN);
  ASSERT_NE(screen.GetRangeDialog(), nullptr);
  EXPECT_EQ(screen.GetRangeDialog()->GetMin(), 0u);
  EXPECT_EQ(screen.GetRangeDialog()->GetMax(), 255u);
  screen.GetRangeDialog()->Set(40, 60);
  screens.Key(SDLK_RETURN);
  screens.Key(SDLK_RETURN);
  Confirm();
  // Slot 0 keeps the offset of its own On range, slot 1 takes 3 from its Reserved range, which is
  // channel 4, and slot 2 has nothing to go by and gets 0.
  const unsigned offsets[] = {0, 3, 0};
  for (unsigned s = 0; s < 3; ++s) {
    SCOPED_TRACE(s);
    const CPrxPersRange* on = part->GetItemSlot(s)->GetItemRange(rtOn, 0);
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->GetOffset(), offsets[s]);
    EXPECT_EQ(on->GetMin(), 40u);
    EXPECT_EQ(on->GetMax(), 60u);
  }
  EXPECT_EQ(Row(screen, 1)[5], "40, 60");
}

TEST_F(AreaPartColourTest, TheColourPickerReplacesAColourOrAppendsTheNextOne) {
  CPrxPersWheel* part = MakeColourPart({3, 1});
  CAreaPartColour& screen = OpenColour(part);
  CAreaGrid& grid = *screen.GetSlotsGrid();

  // "Colour 3" of slot 0: the picker starts on that colour; Green replaces colour and label.
  screens.DoubleClick(CellPoint(grid, 2, 0));
  ASSERT_NE(screen.GetColourDialog(), nullptr);
  EXPECT_EQ(CColour8(screen.GetColourDialog()->Get()), SlotColour(0, 2));
  // Each picker has swatches of its own.
  auto green = [&]() -> CAreaSwatch& { return *screen.GetColourDialog()->GetSwatches().at(1); };
  // Checked before the click, because the swatch is fetched by its index and a different library
  // order would quietly pick another colour.
  ASSERT_EQ(green().GetLabel(), "Green");
  screens.Click(green());
  screens.Key(SDLK_RETURN);
  screens.Tick();
  EXPECT_EQ(screen.GetColourDialog(), nullptr);
  // Closing the dialog does not mean the change has come back from the engine, so the test pumps
  // until the new label shows in the proxy.
  ASSERT_TRUE(screens.Pump().Until([&] { return part->GetItemSlot(0)->GetItemColour(2)->GetLabel() == "Green"; }));
  EXPECT_EQ(part->GetItemSlot(0)->GetColour(2), c_green);
  EXPECT_EQ(Labels(*part->GetItemSlot(0)), (std::vector<std::string>{"0.0", "0.1", "Green"}));
  // The cell must have the new text and the grid must have nothing left to redraw. The text alone
  // could be right in the data while the screen still shows the old picture.
  auto shown = [&] { return support::ScreenHarness::CellText(grid, 2, 0) == "Green" && !grid.GetInvalidated(); };
  for (int frame = 0; frame < 2 && !shown(); ++frame) screens.Frame();
  EXPECT_TRUE(shown()) << "within two frames";
  // The label was awaited, not the end of the step: until every answer to it has been handed over,
  // the next double click would rightly wait.
  ASSERT_TRUE(screens.Settle());

  // The next free colour of a one-colour slot: the picker starts on black and appends.
  screens.DoubleClick(CellPoint(grid, 1, 1));
  ASSERT_NE(screen.GetColourDialog(), nullptr);
  // An empty place has no colour to start from, so the picker opens on opaque black. Choosing
  // Green then adds a second colour to slot 1 instead of touching "1.0".
  EXPECT_EQ(CColour8(screen.GetColourDialog()->Get()), CColour8(0, 0, 0, 255));
  screens.Click(green());
  screens.Key(SDLK_RETURN);
  Confirm();
  EXPECT_EQ(Labels(*part->GetItemSlot(1)), (std::vector<std::string>{"1.0", "Green"}));

  // Cancel changes nothing.
  screens.DoubleClick(CellPoint(grid, 0, 1));
  ASSERT_NE(screen.GetColourDialog(), nullptr);
  screens.Click(green());
  screens.Key(SDLK_ESCAPE);
  Confirm();
  EXPECT_EQ(screen.GetColourDialog(), nullptr);
  EXPECT_EQ(Labels(*part->GetItemSlot(1)), (std::vector<std::string>{"1.0", "Green"}));
}

TEST_F(AreaPartColourTest, CopiedSlotsArePastedAtTheEnd) {
  CPrxPersWheel* part = MakeColourPart({1, 2, 1});
  CAreaPartColour& screen = OpenColour(part);
  Select(screen, 0, 0, 1, 2);
  // User event 5 copies, 6 pastes and 4, further down, cuts. A true result means that the editor
  // handled the event.
  EXPECT_TRUE(screens.UserEvent(5));
  ASSERT_EQ(screens.Proxy().GetClipboard()->GetCount(), 2u);
  for (unsigned i = 0; i < 2; ++i) EXPECT_EQ(screens.Proxy().GetClipboard()->GetItem(i).GetType(), ctSlot);
  // Row 1 is selected before pasting to show that the selection does not decide the place: the
  // copies still land at indexes 3 and 4, behind "2.0".
  Select(screen, 0, 1);
  EXPECT_TRUE(screens.UserEvent(6));
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(part->GetCountSlot(), 5u);
  const std::vector<std::vector<std::string>> labels = {{"0.0"}, {"1.0", "1.1"}, {"2.0"}, {"0.0"}, {"1.0", "1.1"}};
  for (unsigned s = 0; s < 5; ++s) EXPECT_EQ(Labels(*part->GetItemSlot(s)), labels[s]) << s;

  // Cut takes the slots out; a range copied alone is pasted as the part's own.
  Select(screen, 0, 3, 1, 2);
  EXPECT_TRUE(screens.UserEvent(4));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(part->GetCountSlot(), 3u);
  // Two, not four: the cut replaces what the earlier copy had left on the clipboard.
  EXPECT_EQ(screens.Proxy().GetClipboard()->GetCount(), 2u);
}

TEST_F(AreaPartColourTest, RemovingRangesTakesOnlyThePartsOwn) {
  CPrxPersWheel* part = MakeColourPart({1, 1}, {rtScroll, rtRandom});
  CPrxPersWheel* other = MakeColourPart({1}, {rtScroll});
  CAreaPartColour& screen = OpenColour(part);
  // The last slot's row and the first range's row, across every column.
  Select(screen, 0, 1, 6, 2);
  // The rectangle covers slot 1's On range and Scroll, so two ranges are selected although one of
  // them belongs to a slot. Remove must tell them apart, and the check proves that the On range
  // really was at stake.
  ASSERT_EQ(screens.Proxy().GetSelectionRange()->GetCount(), 2u);
  // Another editor's range is in the shared selection as well.
  screens.Proxy().GetSelectionRange()->Add(other->GetItemRange(0), false);
  Click(screen, CAreaPartColour::BUTTON_REMOVE);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(TypesOf(*part), Types{rtRandom});
  EXPECT_EQ(part->GetItemSlot(1)->GetCount(rtOn), 1u) << "the slot's On range stays";
  EXPECT_EQ(other->GetCountRange(), 1u);

  // Flip and Delete keep to the shown part too.
  Select(screen, 5, 2);
  // After the removal row 2 is Random. The foreign range is added again so that Flip and Delete
  // both meet a selection reaching beyond the shown part.
  screens.Proxy().GetSelectionRange()->Add(other->GetItemRange(0), false);
  Click(screen, CAreaPartColour::BUTTON_FLIP);
  ASSERT_TRUE(screens.Settle());
  // Flip exchanges the two ends, so 0 to 255 becomes 255 to 0 and the minimum reads 255. The other
  // part's range still starts at 0.
  EXPECT_EQ(part->GetItemRange(0)->GetMin(), 255u);
  EXPECT_EQ(other->GetItemRange(0)->GetMin(), 0u);
  // The key goes to whatever has the focus, and the click on Flip may have moved it, so the grid
  // is given the focus before Delete.
  screen.SetFocus(screen.GetSlotsGrid());
  screens.Key(SDLK_DELETE);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(part->GetCountRange(), 0u);
  EXPECT_EQ(other->GetCountRange(), 1u);
  EXPECT_EQ(part->GetCountSlot(), 2u);
}

TEST_F(AreaPartColourTest, ColoursAreRemovedByTheRectangleAndSlotsMoveWithTheirSelection) {
  CPrxPersWheel* part = MakeColourPart({3, 2, 1});
  CAreaPartColour& screen = OpenColour(part);
  // Columns 1 and 2 of the first two slots: slot 1 has no third colour.
  Select(screen, 1, 0, 2, 2);
  ASSERT_TRUE(screen.GetButton(CAreaPartColour::BUTTON_REMOVE_COLOUR)->GetEnabled());
  EXPECT_FALSE(screen.GetButton(CAreaPartColour::BUTTON_SPLIT_COLOUR)->GetEnabled()) << "two slots";
  Click(screen, CAreaPartColour::BUTTON_REMOVE_COLOUR);
  ASSERT_TRUE(screens.Settle());
  // The rectangle reaches columns 1 and 2. Slot 0 loses "0.1" and "0.2", slot 1 loses "1.1" and
  // has nothing in column 2, and slot 2 lies below the rectangle.
  EXPECT_EQ(Labels(*part->GetItemSlot(0)), std::vector<std::string>{"0.0"});
  EXPECT_EQ(Labels(*part->GetItemSlot(1)), std::vector<std::string>{"1.0"});
  EXPECT_EQ(Labels(*part->GetItemSlot(2)), std::vector<std::string>{"2.0"});

  Select(screen, 0, 2);
  EXPECT_FALSE(screen.GetButton(CAreaPartColour::BUTTON_DOWN)->GetEnabled()) << "the last slot";
  Click(screen, CAreaPartColour::BUTTON_UP);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Labels(*part->GetItemSlot(1)), std::vector<std::string>{"2.0"});
  EXPECT_EQ(Labels(*part->GetItemSlot(2)), std::vector<std::string>{"1.0"});
  // The slot moved from index 2 to 1 and is still the selected one, so a second press of Up would
  // move the same slot on, not its neighbour.
  EXPECT_EQ(screens.Proxy().GetSelectionSlot()->GetItem(0), part->GetItemSlot(1)) << "the selection follows";
}

TEST_F(AreaPartColourTest, EscapeClosesAndTabAlternatesTheGrids) {
  CPrxPersWheel* part = MakeColourPart({1});
  CAreaPartColour& screen = OpenColour(part);
  // The casts give the list a single element type. Three Tabs are needed to see the focus enter
  // the first grid, go to the second and come back round.
  for (CArea2* expected : {static_cast<CArea2*>(screen.GetAvailableGrid()), static_cast<CArea2*>(screen.GetSlotsGrid()),
                           static_cast<CArea2*>(screen.GetAvailableGrid())}) {
    EXPECT_TRUE(screens.Key(SDLK_TAB));
    EXPECT_EQ(screen.GetFocus(), expected);
  }
  EXPECT_TRUE(screens.KeyDown(SDLK_ESCAPE));
  EXPECT_EQ(screens.Main().GetView(), VIEW_PART_COLOUR) << "acts on release";
  EXPECT_TRUE(screens.KeyUp(SDLK_ESCAPE));
  EXPECT_NE(screens.Main().GetView(), VIEW_PART_COLOUR);
}

TEST_F(AreaPartColourTest, ShowingAnotherPartStartsWithNothingChosen) {
  CPrxPersWheel* first = MakeColourPart({1});
  CPrxPersWheel* second = MakeColourPart({1, 1}, {rtScroll});
  CAreaPartColour& screen = OpenColour(first);
  // A choice is made in the first part on purpose. The editor object is reused for the second
  // part, as the address check shows, so this choice would survive if it were not dropped.
  screen.OnSelect(screen.GetAvailableGrid(), 0, 0);
  ASSERT_FALSE(screen.GetChosen().empty());
  CAreaPartColour& again = OpenColour(second);
  EXPECT_EQ(&again, &screen);
  EXPECT_EQ(screen.GetPart(), second);
  EXPECT_TRUE(screen.GetChosen().empty());
  EXPECT_EQ(support::ScreenHarness::Rows(*screen.GetSlotsGrid()), 3u);
}

TEST_F(AreaPartColourTest, UndoingThePartsCreationLeavesTheEditorEmptyAndInert) {
  CPrxPersWheel* part = MakeColourPart({2, 1}, {rtScroll, rtRandom});
  CAreaPartColour& screen = OpenColour(part);
  Select(screen, 0, 0, 6, 3);
  screen.OnSelect(screen.GetAvailableGrid(), 0, 0);
  // Undo runs until the part's creation itself is taken back. CanUndo ends the loop when the
  // history runs out first, and the check after it then reports the remaining part.
  while (model->GetCountWheel() != 0 && screens.Proxy().CanUndo()) {
    screens.Click(*screens.Main().GetButton(CAreaMain::BUTTON_UNDO));
    ASSERT_TRUE(screens.Settle());
  }
  ASSERT_EQ(model->GetCountWheel(), 0u);
  EXPECT_EQ(screen.GetPart(), nullptr);
  EXPECT_TRUE(screen.GetAvailable().empty());
  EXPECT_TRUE(screen.GetChosen().empty());
  EXPECT_EQ(support::ScreenHarness::Rows(*screen.GetSlotsGrid()), 0u);
  EXPECT_EQ(support::ScreenHarness::Rows(*screen.GetAvailableGrid()), 0u);
  // The measure for the rest of the test: nothing pressed from here on may add a step to the
  // history.
  const std::size_t undos = screens.Proxy().GetCountUndo();
  for (unsigned b = 0; b < CAreaPartColour::BUTTON_COUNT; ++b) {
    CAreaButtonSoft& button = *screen.GetButton(static_cast<Button>(b));
    // Close is left out because it would leave the editor, while the view is checked at the end to
    // be still this one.
    if (b == CAreaPartColour::BUTTON_CLOSE) continue;
    // Add Slot is the one button among those tried that stays enabled without a part, so its click
    // and long press have to come to nothing by themselves.
    EXPECT_EQ(button.GetEnabled(), b == CAreaPartColour::BUTTON_ADD_SLOT) << b;
    screens.Click(button);
    screens.Hold(button, 0.6f);
    screens.Release(button);
    // Calling the handler directly goes past the disabled state of the button, so the handler
    // itself has to cope with having no part.
    screen.OnLongClick(&button);
  }
  for (int key : {SDLK_RETURN, SDLK_f, SDLK_DELETE, SDLK_INSERT, SDLK_TAB}) screens.Key(key);
  for (int event : {4, 5, 6}) screens.UserEvent(event);
  // Both grids have no rows now, so cell 0, 0 does not exist and the double click must not reach
  // for a colour or a type there.
  screen.OnDblClick(screen.GetSlotsGrid(), 0, 0);
  screen.OnDblClick(screen.GetAvailableGrid(), 0, 0);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(screens.PopupClass(), "");
  EXPECT_EQ(screens.Main().GetView(), VIEW_PART_COLOUR);
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos);
}

}  // namespace
