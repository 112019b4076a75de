// The channel diagram over the real mirrors of the "Patchbay" models: rows by modes following the
// user-model selection, each row's leading columns, sub blocks and trailing columns with their
// widths, the sub captions, and the width cap of a row with few channels.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/Notify.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxSelectionPersModel.h"
#include "screens/AreaDiagram.h"
#include "screens/AreaDiagramHelpers.h"
#include "screens/DiagramChannel.h"
#include "screens/AreaDiagramMode.h"
#include "screens/AreaDiagramSub.h"
#include "tests/screens/DiagramBudgetClock.h"
#include "tests/screens/AreaDiagramFixture.h"
#include "ui/AreaCaptionBar.h"

namespace {

CRect Rect(int left, int top, int width, int height) {
  CRect rect;
  rect.Init(left, top, width, height);
  return rect;
}

std::vector<unsigned int> Offsets(const std::vector<CDiagramChannel>& columns) {
  std::vector<unsigned int> offsets;
  for (const CDiagramChannel& column : columns) offsets.push_back(column.GetOffset());
  return offsets;
}

std::vector<std::string> Captions(const CAreaDiagram& diagram) {
  std::vector<std::string> captions;
  for (unsigned int i = 0; i < diagram.GetCountRow(); ++i) captions.push_back(diagram.GetRow(i)->GetCaptionBar()->GetLabel());
  return captions;
}

// Every slot and range of the model's parts, at the model level and in each mode and sub.
std::vector<CSubject*> SlotsAndRanges(const CPrxPersModel& model) {
  std::vector<CSubject*> found;
  const auto add = [&](const CPrxPersSub* container) {
    for (unsigned int w = 0; container && w < container->GetCountWheel(); ++w) {
      const CPrxPersWheel* wheel = container->GetItemWheel(w);
      for (unsigned int r = 0; r < wheel->GetCountRange(); ++r) found.push_back(wheel->GetItemRange(r));
      for (unsigned int s = 0; s < wheel->GetCountSlot(); ++s) {
        CPrxPersSlot* slot = wheel->GetItemSlot(s);
        found.push_back(slot);
        for (unsigned int r = 0; r < slot->GetCountRange(); ++r) found.push_back(slot->GetItemRange(r));
      }
    }
  };
  add(&model);
  for (unsigned int m = 0; m < model.GetCountMode(); ++m) {
    const CPrxPersMode* mode = model.GetItemMode(m);
    add(mode);
    for (unsigned int s = 0; s < mode->GetCountSub(); ++s) add(mode->GetItemSub(s));
  }
  return found;
}

// Closes the frame's building budget for a test's life: rows and blocks beyond those made at once
// wait for later ticks, one row a tick.
struct BudgetClosed {
  BudgetClosed() {
    diagram::BudgetInTicks() = true;
    diagram::BudgetOpened() = std::chrono::steady_clock::now() - std::chrono::hours(1);
  }
  ~BudgetClosed() { diagram::BudgetInTicks() = false; }
};

class AreaDiagramTest : public support::DiagramFixture {
 protected:
  // A diagram in the window whose rows have `free` pixels for their columns.
  CAreaDiagram* Make(int free, int height = 504) {
    CAreaDiagram* diagram = window->Add<CAreaDiagram>(window->Root(), &Proxy());
    diagram->SetRect(Rect(0, 0, free + 50 + static_cast<int>(CAreaDiagramMode::c_width_end), height));
    return diagram;
  }
  // A model of the user manufacturer "Mine", loaded on first use.
  CPrxPersModel* Mine(const std::string& label) {
    CPrxPersManufacturer* mine = Proxy().GetPersonalityManager()->GetItemUser("Mine");
    if (!mine) return nullptr;
    mine->Load();
    if (!Settle()) return nullptr;
    for (unsigned int i = 0; i < mine->GetCount(); ++i)
      if (mine->GetItem(i)->GetLabel() == label) return mine->GetItem(i);
    return nullptr;
  }
  // Whether the diagram or a row still wants ticks.
  static bool Ticking(const CAreaDiagram& diagram) {
    if (diagram.GetTimerWanted()) return true;
    for (unsigned int r = 0; r < diagram.GetCountRow(); ++r)
      if (diagram.GetRow(r)->GetTimerWanted()) return true;
    return false;
  }
  void Select(CPrxPersModel* model) {
    if (model) {
      support::ChooseModel(Proxy(), model);
    } else {
      Proxy().GetSelectionUserModel()->Clear(false);
    }
  }
};

TEST_F(AreaDiagramTest, EachRowPlacesChannelsBeforeInAndAfterItsSubs) {
  CAreaDiagram* diagram = Make(800);
  Select(Model("Blocks"));
  ASSERT_EQ(Captions(*diagram), (std::vector<std::string>{"Cells", "Tail", "Empty", "Lead"}));
  using Offs = std::vector<unsigned int>;
  struct Case {
    const char* what;
    Offs leading;
    std::vector<Offs> subs;
    Offs trailing;
  } cases[] = {
      {"own 0-3, four subs of three", {0, 1, 2, 3}, {{4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}}, {}},
      {"no subs, only 2 and 3 used", {}, {}, {0, 1, 2, 3}},
      {"no channel at all", {}, {}, {0}},
      {"a sub at 0, own 1-3", {}, {{0}}, {1, 2, 3}},
  };
  for (unsigned int r = 0; r < std::size(cases); ++r) {
    const Case& c = cases[r];
    SCOPED_TRACE(c.what);
    const CAreaDiagramMode& row = *diagram->GetRow(r);
    EXPECT_EQ(Offsets(row.GetColumnsLeading()), c.leading);
    std::vector<Offs> subs;
    for (const CAreaDiagramSub* block : row.GetSubs()) subs.push_back(Offsets(block->GetColumns()));
    EXPECT_EQ(subs, c.subs);
    EXPECT_EQ(Offsets(row.GetColumnsTrailing()), c.trailing);
    // The model's widest mode sets every row's widths, so channels line up across the rows.
    EXPECT_EQ(row.GetElementsWide(), 16u);
  }

  // 800 free pixels over 16 channels: 50-pixel columns, 150-pixel blocks, nothing left over.
  const CAreaDiagramMode& cells = *diagram->GetRow(0);
  int x = 50;
  for (const CDiagramChannel& column : cells.GetColumnsLeading()) {
    EXPECT_EQ(column.GetRect().GetLeft(), x);
    EXPECT_EQ(column.GetWidth(), 50u);
    x += 50;
  }
  for (const CAreaDiagramSub* block : cells.GetSubs()) {
    EXPECT_EQ(block->GetRect().GetLeft(), x);
    EXPECT_EQ(block->GetWidth(), 150u);
    x += 150;
  }
  EXPECT_EQ(cells.GetEndBar()->GetLeft(), 850);
  EXPECT_EQ(diagram->GetRow(3)->GetSubs()[0]->GetWidth(), 50u) << "a block of one channel";
}

TEST_F(AreaDiagramTest, AOneChannelRowWithMuchRoomCapsItsColumnInsteadOfLeavingItUnplaced) {
  CAreaDiagram* diagram = Make(1200);
  Select(Model("Solo"));
  ASSERT_EQ(diagram->GetCountRow(), 1u);
  const CAreaDiagramMode& single = *diagram->GetRow(0);
  ASSERT_EQ(single.GetElementsWide(), 1u);
  ASSERT_EQ(single.GetColumnsTrailing().size(), 1u);
  const CDiagramChannel& column = single.GetColumnsTrailing()[0];
  EXPECT_EQ(column.GetWidth(), CAreaDiagramMode::c_width_column_max);
  EXPECT_EQ(column.GetHeight(), single.GetHeight());
  EXPECT_EQ(column.GetRect().GetLeft(), 50);
  EXPECT_EQ(single.GetEndBar()->GetLeft(), 50 + 999);
}

TEST_F(AreaDiagramTest, RowsFollowTheSelectionAndTheModelsModes) {
  CAreaDiagram* diagram = Make(800);
  EXPECT_EQ(diagram->GetCountRow(), 0u) << "nothing selected";

  Select(Model("Plain"));
  ASSERT_EQ(Captions(*diagram), (std::vector<std::string>{"Plain"})) << "a model without modes";
  EXPECT_EQ(Offsets(diagram->GetRow(0)->GetColumnsTrailing()), (std::vector<unsigned int>{0, 1}));

  CPrxPersModel* trio = Model("Trio");
  ASSERT_NE(trio, nullptr);
  Select(trio);
  ASSERT_EQ(Captions(*diagram), (std::vector<std::string>{"First", "Second", "Third"}));
  EXPECT_EQ(diagram->GetRow(1)->GetTop(), diagram->GetRow(0)->GetBottom() + 1) << "1 pixel apart";
  EXPECT_EQ(diagram->GetRow(2)->GetBottom(), static_cast<int>(diagram->GetHeight())) << "sharing the height";

  trio->Remove({trio->GetItemMode(0u)});
  ASSERT_TRUE(Settle());
  ASSERT_EQ(Captions(*diagram), (std::vector<std::string>{"Second", "Third"}));
  for (unsigned int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(diagram->GetRow(r)->GetMode(), trio->GetItemMode(r));
    EXPECT_EQ(diagram->GetRow(r)->GetColumnsTrailing().size(), r + 2u);
  }

  trio->Remove({trio->GetItemMode(1u)});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Captions(*diagram), (std::vector<std::string>{"Second"}));

  Select(nullptr);
  EXPECT_EQ(diagram->GetCountRow(), 0u);
}

TEST_F(AreaDiagramTest, ANewSubGetsABlockAndAHiddenDiagramLetsGoOfItsRows) {
  CAreaDiagram* diagram = Make(800);
  Select(Model("Blocks"));
  CPrxPersMode* lead = Mode("Blocks", "Lead");
  ASSERT_NE(lead, nullptr);
  lead->AddSub(1);
  ASSERT_TRUE(Settle());
  const CAreaDiagramMode& row = *diagram->GetRow(3);
  ASSERT_EQ(row.GetSubs().size(), 2u);
  EXPECT_EQ(row.GetSubs()[1]->GetSub(), lead->GetItemSub(1));
  EXPECT_TRUE(row.GetSubs()[1]->GetColumns().empty()) << "a sub without channels";
  EXPECT_EQ(row.GetSubs()[1]->GetWidth(), 0u);

  diagram->SetVisible(false);
  EXPECT_EQ(diagram->GetCountRow(), 0u);
  diagram->SetVisible(true);
  EXPECT_EQ(diagram->GetCountRow(), 4u);
  EXPECT_EQ(diagram->GetRow(3)->GetSubs().size(), 2u);
}

TEST_F(AreaDiagramTest, ASubBlockCaptionsItsNumberByWidthAndSizesItsCaptionByHeight) {
  Make(800);
  Select(Model("Blocks"));
  CPrxPersMode* cells = Mode("Blocks", "Cells");
  ASSERT_NE(cells, nullptr);
  CAreaDiagramSub* block = window->Add<CAreaDiagramSub>(window->Root(), &Proxy(), 0u, 1u);
  ASSERT_EQ(block->GetSub(), cells->GetItemSub(1));
  struct Case {
    int width;
    std::string caption;
  } widths[] = {{61, "Sub 2"}, {60, "2"}};
  for (const Case& c : widths) {
    block->SetRect(Rect(0, 0, c.width, 100));
    block->UpdateControls();
    EXPECT_EQ(block->GetCaptionBar()->GetLabel(), c.caption) << c.width;
  }
  struct Height {
    int block;
    unsigned int caption;
  } heights[] = {{40, 10}, {100, 20}, {200, 30}};
  for (const Height& h : heights) {
    block->SetRect(Rect(0, 0, 150, h.block));
    EXPECT_EQ(block->GetCaptionBar()->GetHeight(), h.caption) << h.block;
    EXPECT_EQ(block->GetColumns()[0].GetTop(), static_cast<int>(h.caption) + 1);
    unsigned int width = 0;
    for (const CDiagramChannel& column : block->GetColumns()) width += column.GetWidth();
    EXPECT_EQ(width, 149u) << "the columns fill the block but its last pixel";
  }
}

// A model of many modes may be built over several ticks; every row is placed once, where it stays,
// and in the end there is a row per mode in order.
TEST_F(AreaDiagramTest, ManyModesAreBuiltOverTicksWithEveryRowPlacedOnceForGood) {
  CAreaDiagram* diagram = Make(800, 700);
  CPrxPersModel* trio = Model("Trio");
  ASSERT_NE(trio, nullptr);
  for (int i = 0; i < 60; ++i) trio->AddMode();
  ASSERT_TRUE(Settle());
  ASSERT_EQ(trio->GetCountMode(), 63u);
  Select(trio);
  ASSERT_GE(diagram->GetCountRow(), CAreaDiagram::c_rows_at_once);
  EXPECT_EQ(diagram->GetCountRowShown(), 63u);
  std::vector<CRect> placed;
  for (int tick = 0; tick < 500 && placed.size() < 63u; ++tick) {
    for (unsigned int r = static_cast<unsigned int>(placed.size()); r < diagram->GetCountRow(); ++r)
      placed.push_back(diagram->GetRow(r)->GetRect());
    window->Tick();
    window->Frame();
  }
  ASSERT_EQ(diagram->GetCountRow(), 63u);
  ASSERT_EQ(placed.size(), 63u);
  for (unsigned int r = 0; r < 63u; ++r) {
    SCOPED_TRACE(r);
    const CRect now = diagram->GetRow(r)->GetRect();
    EXPECT_EQ(now.GetTop(), placed[r].GetTop());
    EXPECT_EQ(now.GetHeight(), placed[r].GetHeight());
    EXPECT_EQ(diagram->GetRow(r)->GetMode(), trio->GetItemMode(r));
    if (r > 0) {
      EXPECT_EQ(now.GetTop(), diagram->GetRow(r - 1)->GetBottom() + 1) << "1 pixel apart";
    }
  }
  EXPECT_EQ(diagram->GetRow(62)->GetBottom(), 700) << "sharing the height";
  EXPECT_FALSE(window->Frame()) << "nothing left to paint";
}

}  // namespace

// A row observes its own mode only (the panel hears the others once); another mode losing its subs
// still resizes every row.
TEST_F(AreaDiagramTest, AnotherModesSubsChangingResizesEveryRowAndARowObservesOnlyItsOwnMode) {
  CAreaDiagram* diagram = Make(800);
  Select(Model("Blocks"));
  CPrxPersMode* cells = Mode("Blocks", "Cells");
  ASSERT_NE(cells, nullptr);
  ASSERT_EQ(diagram->GetCountRow(), 4u);
  for (unsigned int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    const CPrxPersMode* own = diagram->GetRow(r)->GetMode();
    for (unsigned int m = 0; m < 4; ++m) {
      CPrxPersMode* mode = Model("Blocks")->GetItemMode(m);
      EXPECT_EQ(diagram->GetRow(r)->IsSubject(mode), mode == own) << "mode " << m;
    }
  }

  std::vector<CPrxPersSub*> subs;
  for (unsigned int i = 0; i < cells->GetCountSub(); ++i) subs.push_back(cells->GetItemSub(i));
  cells->RemoveSub(subs);
  ASSERT_TRUE(Settle());
  // Without the cells' subs the widest channel is the fourth: every row's columns widen to match.
  for (unsigned int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(diagram->GetRow(r)->GetElementsWide(), 4u);
  }
  EXPECT_EQ(diagram->GetRow(1)->GetColumnsTrailing()[0].GetWidth(), 200u);
}

// Each row watches every slot and range it shows once (the model level's are shown by both rows);
// a slot's new range list and a slot range's edit refresh the row; hidden or gone, the diagram
// watches none of them any more.
TEST_F(AreaDiagramTest, ARowWatchesEachSlotAndRangeItShowsOnceAndLetsGoOfThemWhenHiddenOrGone) {
  CPrxPersModel* spot = Mine("Custom Spot");
  ASSERT_NE(spot, nullptr);
  CAreaDiagram* diagram = Make(800);
  Select(spot);
  ASSERT_EQ(Captions(*diagram), (std::vector<std::string>{"Standard", "Compact"}));
  for (unsigned int r = 0; r < 2; ++r) diagram->GetRow(r)->GetSubs();  // done observing
  const std::vector<CSubject*> all = SlotsAndRanges(*spot);
  ASSERT_EQ(all.size(), 7u) << "two model ranges, two slots with a range each, a sub's range";
  const CPrxPersWheel* model_part = spot->GetItemWheel(0);
  for (CSubject* item : all) {
    const bool model_level = item == model_part->GetItemRange(0) || item == spot->GetItemWheel(1)->GetItemRange(0);
    EXPECT_EQ(item->GetObservers().size(), model_level ? 2u : 1u);
  }

  // The colour part's two slots each hold one range on channel 2, a trailing column of "Standard".
  CAreaDiagramMode& standard = *diagram->GetRow(0);
  CPrxPersWheel* colours = spot->GetItemMode(0u)->GetItemWheel(0);
  ASSERT_EQ(colours->GetCountSlot(), 2u);
  ASSERT_EQ(standard.GetColumnsTrailing()[2].GetListRanges().size(), 2u);
  struct Case {
    CSubject* from;
    unsigned int code;
    bool refreshes;
  } cases[] = {{colours->GetItemSlot(0), NOTIFY_LIST_RANGE, true},
               {colours->GetItemSlot(1), NOTIFY_MODIFIED, false},
               {colours->GetItemSlot(1)->GetItemRange(0), NOTIFY_MAX, true},
               {colours->GetItemSlot(1)->GetItemRange(0), NOTIFY_MODIFIED, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    standard.GetStripTrailing().SetListRanges(2, {});
    c.from->Notify(c.code);
    EXPECT_EQ(standard.GetColumnsTrailing()[2].GetListRanges().size(), c.refreshes ? 2u : 0u);
  }

  diagram->SetVisible(false);
  for (CSubject* item : all) EXPECT_TRUE(item->GetObservers().empty()) << "hidden";
  diagram->SetVisible(true);
  diagram->GetRow(1)->GetSubs();
  EXPECT_FALSE(spot->GetItemMode(1u)->GetItemSub(0)->GetItemWheel(0)->GetItemRange(0)->GetObservers().empty());
  window->Root().RemoveArea(diagram);
  for (CSubject* item : all) {
    EXPECT_TRUE(item->GetObservers().empty()) << "gone";
    item->Notify(NOTIFY_UNKNOWN);  // reaches no dead row
  }
}

// Rows observe what they show only once every row and block is made, so the first frames go to what
// is seen; a part edited before a row observed it still shows when the row has caught up.
TEST_F(AreaDiagramTest, RowsObserveOnceTheDiagramIsBuiltAndCatchUpWithAnEditMadeMeanwhile) {
  CAreaDiagram* diagram = Make(800, 700);
  CPrxPersModel* trio = Model("Trio");
  ASSERT_NE(trio, nullptr);
  for (int i = 0; i < 20; ++i) trio->AddMode();
  ASSERT_TRUE(Settle());
  CPrxPersRange* dimmer = Mode("Trio", "Second")->GetItemWheel(0)->GetItemRange(0);
  ASSERT_EQ(dimmer->GetMin(), 0u);
  {
    BudgetClosed closed;
    Select(trio);
    ASSERT_LT(diagram->GetCountRow(), 23u);
    ASSERT_TRUE(diagram->GetBuilding());
    EXPECT_TRUE(dimmer->GetObservers().empty()) << "rows still to be made";
    ASSERT_TRUE(window->Frame());  // "Second" paints its columns from the range as it stands
    dimmer->SetMin(100);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(dimmer->GetMin(), 100u);
    for (int tick = 0; tick < 500 && Ticking(*diagram); ++tick) {
      window->Tick();
      window->Frame();
    }
    ASSERT_FALSE(Ticking(*diagram));
  }
  ASSERT_EQ(diagram->GetCountRow(), 23u);
  EXPECT_FALSE(diagram->GetBuilding());
  EXPECT_EQ(dimmer->GetObservers().size(), 1u);
  using Span = CDiagramChannel::TSpan;
  EXPECT_EQ(diagram->GetRow(1)->GetColumnsTrailing()[0].GetListRanges(), (std::vector<Span>{{100, 255}}));
  EXPECT_FALSE(window->Frame()) << "nothing left to paint";
}

// The frame's building budget: ticks that follow a late frame at once still get their own budget;
// a budget opened as the editor opens serves that frame's ticks; ticks inside ticks open nothing.
TEST(DiagramBudget, EachFramesTicksGetOneBudgetWhateverTheGapToTheLastFrame) {
  using namespace std::chrono_literals;
  const auto now = std::chrono::steady_clock::now();
  const BudgetClockStopped stopped(now);
  struct TCase {
    const char* what;
    std::chrono::milliseconds opened_ago, ticks_ago;
    bool in_ticks, left;
  };
  const TCase cases[] = {
      {"the last frame's ticks used their budget up 14 ms ago", 26ms, 26ms, false, true},
      {"a budget opened as the editor opened, after the last ticks", 13ms, 500ms, false, false},
      {"the editor opened within the budget", 2ms, 500ms, false, true},
      {"ticks of an inner diagram", 20ms, 20ms, true, false},
  };
  for (const TCase& c : cases) {
    diagram::BudgetOpened() = now - c.opened_ago;
    diagram::BudgetLastTicks() = now - c.ticks_ago;
    diagram::BudgetInTicks() = c.in_ticks;
    diagram::OpenBudget();
    EXPECT_EQ(diagram::BudgetLeft(), c.left) << c.what;
  }
  diagram::BudgetInTicks() = false;
  // While no diagram ticks, the first to build after a frame period opens a budget by itself.
  diagram::BudgetOpened() = now - 100ms;
  diagram::BudgetLastTicks() = now - 100ms;
  EXPECT_TRUE(diagram::BudgetLeft());
  diagram::BudgetOpened() = now - 100ms;
  diagram::BudgetLastTicks() = now - 5ms;
  EXPECT_FALSE(diagram::BudgetLeft()) << "a paint between ticks opens nothing";

  // A budget opened outside ticks (a diagram opening in a frame that also sets up and paints the
  // screen around it) lets less be built, its ticks in that frame included; the next frame's
  // ticks get the whole budget again.
  diagram::BudgetOpened() = now - 100ms;
  diagram::BudgetLastTicks() = now - 100ms;
  ASSERT_TRUE(diagram::BudgetLeft());
  diagram::BudgetOpened() = now - 6ms;
  EXPECT_FALSE(diagram::BudgetLeft()) << "6 ms into the opening frame's budget";
  diagram::BudgetLastTicks() = now - 100ms;
  diagram::OpenBudget();
  diagram::BudgetOpened() = now - 6ms;
  EXPECT_FALSE(diagram::BudgetLeft()) << "the opening frame's own ticks";
  diagram::BudgetLastTicks() = now - 3ms;
  diagram::OpenBudget();
  diagram::BudgetOpened() = now - 6ms;
  EXPECT_TRUE(diagram::BudgetLeft()) << "6 ms into the next frame's budget";
}
