#pragma once
// The slotted part editor over the real engine and main screen: gobo and prism parts made in an
// empty user model, whose slots carry the gobos, facets and ranges a test asks for, opened as the
// model editor opens a part's editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "proxy/PrxGobo.h"
#include "proxy/PrxGoboLibrary.h"
#include "proxy/PrxGoboManager.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxSelectionPersSlot.h"
#include "screens/AreaPartSlotted.h"
#include "tests/screens/PartEditorFixture.h"
#include "ui/AreaGrid.h"

namespace slotted_test {

using parts_test::RangeSpec;

struct SlotSpec {
  std::vector<RangeSpec> ranges;
  const CPrxGobo* gobo = nullptr;
  unsigned facet = 0;  // 0: left as the engine makes it
};

class SlottedPartTest : public parts_test::PartEditorTest {
 protected:
  // The engine takes only gobos of its own catalogue: the mirrors read the same folders.
  void SetUp() override {
    PartEditorTest::SetUp();
    screens.Proxy().GetGoboManager()->Load();
    ASSERT_GT(screens.Proxy().GetGoboManager()->GetCount(), 0u);
  }

  // A gobo or prism part with these slots and own ranges, settled.
  CPrxPersWheel* MakeSlotted(TPart kind, const std::vector<SlotSpec>& slots,
                             const std::vector<RangeSpec>& own = {}) {
    CPrxPersWheel* wheel = MakePart(kind, own);
    if (!wheel) return nullptr;
    for (std::size_t i = 0; i < slots.size(); ++i) wheel->AddSlot(false, -1);
    EXPECT_TRUE(screens.Settle());
    if (wheel->GetCountSlot() != slots.size()) return nullptr;
    for (unsigned i = 0; i < slots.size(); ++i) {
      CPrxPersSlot* slot = wheel->GetItemSlot(i);
      if (slots[i].gobo) slot->SetGobo(slots[i].gobo);
      if (slots[i].facet) slot->SetFacet(slots[i].facet);
      for (const RangeSpec& range : slots[i].ranges)
        slot->AddRange(CDmxRange(range.type, range.offset, range.min, range.max));
    }
    EXPECT_TRUE(screens.Settle());
    return wheel;
  }

  CAreaPartSlotted& OpenSlotted(CPrxPersWheel* wheel) {
    screens.Proxy().GetSelectionSlot()->Clear(true);
    return Open<CAreaPartSlotted>(wheel, VIEW_PART_SLOTTED);
  }

  // Lays the slot grid's selection rectangle, as a drag over those cells does.
  static void Select(CAreaPartSlotted& screen, int left, int top, int width = 1, int height = 1) {
    CRect rect;
    rect.Init(left, top, width, height);
    screen.GetSlotGrid()->SetSelectionRect(rect);
  }

  void Press(CAreaPartSlotted& screen, CAreaPartSlotted::TButton button) {
    screens.Click(*screen.GetButton(button));
    ASSERT_TRUE(screens.Settle());
  }

  CPrxGobo* Gobo(unsigned library, unsigned index) {
    CPrxGoboLibrary* found = screens.Proxy().GetGoboManager()->GetItem(library);
    return found ? found->GetItem(index) : nullptr;
  }

  std::vector<std::string> Row(CAreaPartSlotted& screen, unsigned row) {
    std::vector<std::string> texts;
    for (unsigned column = 0; column < CAreaPartSlotted::c_columns; ++column)
      texts.push_back(support::ScreenHarness::CellText(*screen.GetSlotGrid(), column, row));
    return texts;
  }

  // The icons of a cell of the slot grid.
  static std::vector<COrlamoImage> Icons(CAreaPartSlotted& screen, unsigned column, unsigned row) {
    std::string text;
    CColour8 colour;
    bool highlight = false;
    std::vector<COrlamoImage> icons;
    screen.GetSlotGrid()->GetCellInfo(column, row, text, colour, highlight, icons);
    return icons;
  }

  // Each slot's ranges as "type:min-max@offset".
  static std::vector<std::string> Ranges(const CPrxPersSlot& slot) {
    std::vector<std::string> texts;
    for (unsigned i = 0; i < slot.GetCountRange(); ++i) {
      const CPrxPersRange* range = slot.GetItemRange(i);
      texts.push_back(std::to_string(range->GetType()) + ":" + std::to_string(range->GetMin()) + "-" +
                      std::to_string(range->GetMax()) + "@" + std::to_string(range->GetOffset()));
    }
    return texts;
  }

  CPrxSelectionPersSlot& SlotSelection() { return *screens.Proxy().GetSelectionSlot(); }
  CPrxSelectionPersRange& RangeSelection() { return *screens.Proxy().GetSelectionRange(); }
};

}  // namespace slotted_test
