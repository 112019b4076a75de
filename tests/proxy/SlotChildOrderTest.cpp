// The orders of slot children by their position in their slot, as removals inside slots use them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "proxy/PrxPersSlotColour.h"
#include "tests/proxy/SampleTree.h"

namespace {

class SlotChildOrderTest : public testing::Test, public support::SampleTree {};

}  // namespace

TEST_F(SlotChildOrderTest, SlotChildrenSortByTheirPositionInTheirSlot) {
  // The two count answers give the slot at path 0, 0, 0, 1 four ranges and three colours. The
  // asserts stop the test before it asks for children that are not there.
  support::Feed(m_root, {{rcp::PersModelSlot, cmd::ccGetCountRange, {0, 0, 0, 1}, CArg(4u)},
                         {rcp::PersModelSlot, cmd::GetCount, {0, 0, 0, 1}, CArg(3u)}});
  CPrxPersSlot* slot = Slot(1);
  ASSERT_EQ(slot->GetCountRange(), 4u);
  ASSERT_EQ(slot->GetCountColour(), 3u);
  // Given out of order, as a selection holds them.
  std::vector<CPrxPersRange*> ranges{slot->GetItemRange(2), slot->GetItemRange(0), slot->GetItemRange(3),
                                     slot->GetItemRange(1)};
  // From 2, 0, 3, 1 to 3, 2, 1, 0. Removing from the highest down leaves the positions of those
  // still to go unchanged.
  std::sort(ranges.begin(), ranges.end(), SortRangesOnIndexDescending);
  EXPECT_EQ(ranges, (std::vector<CPrxPersRange*>{slot->GetItemRange(3), slot->GetItemRange(2), slot->GetItemRange(1),
                                                 slot->GetItemRange(0)}));
  std::sort(ranges.begin(), ranges.end(), SortRangesOnIndexAscending);
  EXPECT_EQ(ranges, (std::vector<CPrxPersRange*>{slot->GetItemRange(0), slot->GetItemRange(1), slot->GetItemRange(2),
                                                 slot->GetItemRange(3)}));
  // std::sort needs a strict weak order: an order that puts an element before itself makes the
  // sort undefined.
  EXPECT_FALSE(SortRangesOnIndexAscending(slot->GetItemRange(1), slot->GetItemRange(1))) << "a strict order";
  // Colours have a comparator of their own, so they are checked apart from the ranges: 0, 2, 1
  // becomes 2, 1, 0.
  std::vector<CPrxPersSlotColour*> colours{slot->GetItemColour(0), slot->GetItemColour(2), slot->GetItemColour(1)};
  std::sort(colours.begin(), colours.end(), SortColoursOnIndexDescending);
  EXPECT_EQ(colours, (std::vector<CPrxPersSlotColour*>{slot->GetItemColour(2), slot->GetItemColour(1), slot->GetItemColour(0)}));
}
