/*
 * Checks that a slot or a DMX range copied off the engine mirror turns into the commands that
 * rebuild it at another address. Engine answers are fed into a proxy root, the mirrored slot is
 * assigned to a snapshot, and the snapshot fills a CCmdMacro whose flattened items are compared
 * with a hand-written list. The comparison is between ordered vectors, so the sequence of commands
 * is fixed along with recipients, paths and arguments. Feeding has to come before the assignment,
 * since the snapshot holds what the mirror knew at that moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clipboard/ClipSnapshot.h"
#include "clipboard/PrxClipRange.h"
#include "clipboard/PrxClipSlot.h"
#include "clipboard/PrxClipSlotColour.h"
#include "core/DmxRange.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxGoboLibrary.h"
#include "proxy/PrxGoboManager.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersSlotColour.h"
#include "proxy/PrxPersWheel.h"
#include "tests/proxy/PersMirrorFakes.h"
#include "tests/proxy/ProxyFakes.h"

using support::Item;
using support::U;

namespace {


// Model (0, 0) with one model-level part of the given kind holding one slot, built from answers as
// the engine would give them.
class PrxClipSlotTest : public testing::Test {
 protected:
  // The wheel count is fed before the answer that addresses wheel 0. Slot() depends on both, as it
  // walks down to slot 0 of that wheel without checking a level.
  PrxClipSlotTest() {
    support::BuildLibrary(m_root, m_engine, {{"Mine", true, {"Spot"}}});
    Feed({{rcp::PersModel, cmd::GetCountWheel, {0, 0}, U(1)},
          {rcp::PersModelWheel, cmd::ccGetPart, {0, 0, 0}, U(part::Gobo), U(1)}});
  }
  // Returns the live mirror object, so a later feed shows through this reference; a test that
  // needs fixed values assigns it to a CPrxClipSlot first.
  CPrxPersSlot& Slot() {
    return *m_root.GetPersonalityManager()->GetItem(0)->GetItem(0)->GetItemWheel(0)->GetItemSlot(0);
  }
  // Clearing after the feed drops what the engine recorded up to then, so m_macros starts empty
  // for the step that follows.
  void Feed(const std::vector<Item>& items) {
    support::Feed(m_root, items);
    m_engine.m_macros.clear();
  }
  // The four levels are manufacturer, model, part and slot, the same position Slot() returns. The
  // default a2 serves answers that carry a single value.
  void FeedSlot(TCmdCommand command, CArg a1, CArg a2 = CArg()) {
    Feed({{rcp::PersModelSlot, command, {0, 0, 0, 0}, std::move(a1), std::move(a2)}});
  }
  // Adds a fifth level below the slot. The recipient decides whether position counts ranges or
  // colours, so position 0 can name either.
  void FeedChild(TCmdRecepient recepient, int position, TCmdCommand command, CArg a1, CArg a2) {
    Feed({{recepient, command, {0, 0, 0, 0, position}, std::move(a1), std::move(a2)}});
  }
  // Gives null when there is no gobo group or the first one is empty, so the caller has to assert
  // before using the tag.
  const CPrxGobo* FirstGobo() const {
    const CPrxGoboManager* gobos = m_root.GetGoboManager();
    if (gobos->GetCount() == 0 || gobos->GetItem(0u)->GetCount() == 0) return nullptr;
    return gobos->GetItem(0u)->GetItem(0u);
  }

  // Declared before the root, which is given its address: members are destroyed in reverse order,
  // so the engine outlives the root.
  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
};

}  // namespace

// A range of a model part has four levels: manufacturer, model, part, range. A sub, a mode and a
// slot each add one, which makes seven for a range in a slot of a mode's sub. The numbers rise
// from 1, so two swapped arguments would show in the path.
TEST(PrxClipRangeTest, EveryVariantSendsOffsetMinimumAndMaximumToItsRecipientAndPath) {
  CPrxClipRange fresh;
  EXPECT_EQ(fresh.GetDmxRange(), CDmxRange(rtControl, 0, 0, 255));
  struct Case {
    const char* what;
    // Lambdas without captures convert to this pointer type, which lets methods with four to seven
    // indices share one table.
    void (*set)(const CPrxClipRange&, CCmdMacro&);
    TCmdRecepient recepient;
    std::vector<int> path;
  };
  const Case cases[] = {
      {"model part", [](const CPrxClipRange& r, CCmdMacro& m) { r.SetCommandsModel(m, 1, 2, 3, 4); },
       rcp::PersModelRange, {1, 2, 3, 4}},
      {"model sub part", [](const CPrxClipRange& r, CCmdMacro& m) { r.SetCommandsModelSub(m, 1, 2, 3, 4, 5); },
       rcp::PersModelSubRange, {1, 2, 3, 4, 5}},
      {"mode part", [](const CPrxClipRange& r, CCmdMacro& m) { r.SetCommandsMode(m, 1, 2, 3, 4, 5); },
       rcp::PersModeRange, {1, 2, 3, 4, 5}},
      {"mode sub part", [](const CPrxClipRange& r, CCmdMacro& m) { r.SetCommandsModeSub(m, 1, 2, 3, 4, 5, 6); },
       rcp::PersModeSubRange, {1, 2, 3, 4, 5, 6}},
      {"model slot", [](const CPrxClipRange& r, CCmdMacro& m) { r.SetCommandsModelSlot(m, 1, 2, 3, 4, 5); },
       rcp::PersModelSlotRange, {1, 2, 3, 4, 5}},
      {"model sub slot",
       [](const CPrxClipRange& r, CCmdMacro& m) { r.SetCommandsModelSubSlot(m, 1, 2, 3, 4, 5, 6); },
       rcp::PersModelSubSlotRange, {1, 2, 3, 4, 5, 6}},
      {"mode slot", [](const CPrxClipRange& r, CCmdMacro& m) { r.SetCommandsModeSlot(m, 1, 2, 3, 4, 5, 6); },
       rcp::PersModeSlotRange, {1, 2, 3, 4, 5, 6}},
      {"mode sub slot",
       [](const CPrxClipRange& r, CCmdMacro& m) { r.SetCommandsModeSubSlot(m, 1, 2, 3, 4, 5, 6, 7); },
       rcp::PersModeSubSlotRange, {1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The values of a range the engine has just created are sent too: its start depends on the type.
    CCmdMacro macro;
    c.set(fresh, macro);
    // The range type is absent here. It travels with the owner's ccAddRange, as the slot tests
    // below show, so a range on its own sends just three values.
    EXPECT_EQ(support::Items(macro), (std::vector<Item>{{c.recepient, cmd::ccSetOffset, c.path, U(0)},
                                                        {c.recepient, cmd::ccSetMin, c.path, U(0)},
                                                        {c.recepient, cmd::ccSetMax, c.path, U(255)}}));
    EXPECT_FALSE(macro.GetUndoable()) << "undo items belong to the paste";
  }
}

// Fills the slot with a gobo, two ranges and two colours, more than a single kind of part uses, so
// that pasting into different kinds shows what each one takes.
TEST_F(PrxClipSlotTest, ASnapshotCopiesTheMirrorAndKeepsItsValuesAfterLaterAnswers) {
  const CPrxGobo* gobo = FirstGobo();
  ASSERT_NE(gobo, nullptr);
  FeedSlot(cmd::ccGetGobo, CArg(gobo->GetTag()));
  // This count sizes the range list, while cmd::GetCount further down sizes the colours. Each is
  // fed before the children it makes room for.
  FeedSlot(cmd::ccGetCountRange, U(2));
  // The answer gives the offset before the type, whereas CDmxRange takes the type first: 3 and
  // rtLinear here, with 0 and 127 from the next answer, become CDmxRange(rtLinear, 3, 0, 127).
  FeedChild(rcp::PersModelSlotRange, 0, cmd::ccGetOffsetType, U(3), U(rtLinear));
  FeedChild(rcp::PersModelSlotRange, 0, cmd::ccGetMinMax, U(0), U(127));
  FeedChild(rcp::PersModelSlotRange, 1, cmd::ccGetOffsetType, U(4), U(rtShake));
  FeedChild(rcp::PersModelSlotRange, 1, cmd::ccGetMinMax, U(128), U(255));
  FeedSlot(cmd::GetCount, U(2));
  FeedChild(rcp::PersModelSlotColour, 0, cmd::GetValue, CArg(CColour8(255, 0, 0)), CArg("red"));
  FeedChild(rcp::PersModelSlotColour, 1, cmd::GetValue, CArg(CColour8(0, 0, 255)), CArg(""));

  CPrxClipSlot snapshot;
  snapshot = Slot();
  // The checks run on a copy of the snapshot, so they also cover copying one snapshot to another.
  const CPrxClipSlot copy = snapshot;
  // Changes the mirror after the copy: the first range gets offset 9 and the colours are gone. The
  // expectations below still want offset 3 and both colours.
  FeedChild(rcp::PersModelSlotRange, 0, cmd::ccGetOffsetType, U(9), U(rtOn));
  FeedSlot(cmd::GetCount, U(0));

  EXPECT_EQ(copy.GetGobo(), gobo) << "the link, not a copy of the gobo";
  EXPECT_EQ(copy.GetPart(), part::Gobo);
  EXPECT_EQ(copy.GetFacet(), 1u);
  EXPECT_EQ(copy.GetDmxRanges(), (std::vector<CDmxRange>{CDmxRange(rtLinear, 3, 0, 127),
                                                         CDmxRange(rtShake, 4, 128, 255)}));
  // Index 2 is one past the two ranges and yields a default range instead of failing.
  EXPECT_EQ(copy.GetItemRange(2).GetDmxRange(), CPrxClipRange().GetDmxRange()) << "beyond the count";

  // Rebuilt as slot 5 of part 1 of a mode's sub: its ranges still count from 0. In a part of its
  // own kind it takes its gobo; the colours it was fed a gobo slot neither shows nor saves.
  const std::vector<int> at = {0, 1, 2, 3, 1, 5};
  // A range's path is the slot's path with the range index as a seventh level.
  auto range = [](int i) { return std::vector<int>{0, 1, 2, 3, 1, 5, i}; };
  const TCmdRecepient slot = rcp::PersModeSubSlot, child = rcp::PersModeSubSlotRange;
  // Each ccAddRange goes to the slot and comes before the three values sent to the new range,
  // because index 0 or 1 can be addressed only once that range exists.
  const std::vector<Item> ranges = {{slot, cmd::ccAddRange, at, U(rtLinear)},
                                    {child, cmd::ccSetOffset, range(0), U(3)},
                                    {child, cmd::ccSetMin, range(0), U(0)},
                                    {child, cmd::ccSetMax, range(0), U(127)},
                                    {slot, cmd::ccAddRange, at, U(rtShake)},
                                    {child, cmd::ccSetOffset, range(1), U(4)},
                                    {child, cmd::ccSetMin, range(1), U(128)},
                                    {child, cmd::ccSetMax, range(1), U(255)}};
  // Puts the kind-specific content ahead of the ranges, the order expected in the gobo and colour
  // cases. It takes the list by value so that it can extend and return it.
  const auto with = [&](std::vector<Item> content) {
    content.insert(content.end(), ranges.begin(), ranges.end());
    return content;
  };
  CCmdMacro macro;
  copy.SetCommandsModeSub(macro, 0, 1, 2, 3, 1, 5);
  EXPECT_EQ(support::Items(macro), with({{slot, cmd::ccSetGobo, at, CArg(gobo->GetTag())}}));
  CCmdMacro again;
  copy.SetCommandsModeSub(again, 0, 1, 2, 3, 1, 5);
  EXPECT_EQ(support::Items(again), support::Items(macro)) << "pasted twice, the same tag twice";

  // Into a part of another kind: what a slot of that kind holds, and the ranges.
  const CCmdItem address = ClipAddress(slot, {0, 1, 2, 3, 1, 5});
  CCmdMacro colours;
  copy.SetCommands(colours, address, part::ColourFix);
  EXPECT_EQ(support::Items(colours), with({{slot, cmd::ccAddColour, at, CArg(CColour8(255, 0, 0)), CArg("red")},
                                           {slot, cmd::ccAddColour, at, CArg(CColour8(0, 0, 255)), CArg("")}}));
  // A prism part takes neither the gobo nor the colours. The next test has facet 3, and there a
  // ccSetFacet does appear.
  CCmdMacro prism;
  copy.SetCommands(prism, address, part::Prism);
  EXPECT_EQ(support::Items(prism), ranges) << "facet 1 is the new slot's own";
}

TEST_F(PrxClipSlotTest, EachOwnerShapeAddressesTheSlotAndItsRanges) {
  // Turns the slot itself into a prism slot. The SetCommandsModel family is given no kind, so the
  // snapshot's own part decides that the facet is sent.
  FeedSlot(cmd::ccGetPart, U(part::Prism));
  FeedSlot(cmd::ccGetFacet, U(3));
  FeedSlot(cmd::ccGetCountRange, U(1));
  FeedChild(rcp::PersModelSlotRange, 0, cmd::ccGetOffsetType, U(4), U(rtOn));
  FeedChild(rcp::PersModelSlotRange, 0, cmd::ccGetMinMax, U(0), U(127));
  CPrxClipSlot prism;
  prism = Slot();
  EXPECT_EQ(prism.GetGobo(), nullptr);

  struct Case {
    const char* what;
    void (*set)(const CPrxClipSlot&, CCmdMacro&);
    TCmdRecepient slot;
    TCmdRecepient range;
    std::vector<int> path;
  };
  // Manufacturer 7 and model 8 lead each path and the slot index 0 ends it. What differs is
  // between them: a sub or mode inserts 2 before part 1, and a mode's sub inserts 2 and 3.
  const Case cases[] = {
      {"model", [](const CPrxClipSlot& s, CCmdMacro& m) { s.SetCommandsModel(m, 7, 8, 1, 0); }, rcp::PersModelSlot,
       rcp::PersModelSlotRange, {7, 8, 1, 0}},
      {"model sub", [](const CPrxClipSlot& s, CCmdMacro& m) { s.SetCommandsModelSub(m, 7, 8, 2, 1, 0); },
       rcp::PersModelSubSlot, rcp::PersModelSubSlotRange, {7, 8, 2, 1, 0}},
      {"mode", [](const CPrxClipSlot& s, CCmdMacro& m) { s.SetCommandsMode(m, 7, 8, 2, 1, 0); }, rcp::PersModeSlot,
       rcp::PersModeSlotRange, {7, 8, 2, 1, 0}},
      {"mode sub", [](const CPrxClipSlot& s, CCmdMacro& m) { s.SetCommandsModeSub(m, 7, 8, 2, 3, 1, 0); },
       rcp::PersModeSubSlot, rcp::PersModeSubSlotRange, {7, 8, 2, 3, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The slot has one range, so its path is the slot's path plus a 0: {7, 8, 1, 0} gives {7, 8,
    // 1, 0, 0}.
    std::vector<int> range = c.path;
    range.push_back(0);
    CCmdMacro macro;
    c.set(prism, macro);
    EXPECT_EQ(support::Items(macro), (std::vector<Item>{{c.slot, cmd::ccSetFacet, c.path, U(3)},
                                                        {c.slot, cmd::ccAddRange, c.path, U(rtOn)},
                                                        {c.range, cmd::ccSetOffset, range, U(4)},
                                                        {c.range, cmd::ccSetMin, range, U(0)},
                                                        {c.range, cmd::ccSetMax, range, U(127)}}));
  }

  CPrxClipSlot empty;
  // Feeding facet 1 and a range count of 0 undoes the earlier answers. The slot is still a prism
  // slot, so this shows that facet 1 is left out for the kind that does send facets.
  FeedSlot(cmd::ccGetFacet, U(1));
  FeedSlot(cmd::ccGetCountRange, U(0));
  empty = Slot();
  CCmdMacro nothing;
  empty.SetCommandsModel(nothing, 0, 0, 0, 0);
  EXPECT_EQ(nothing.GetCount(), 0u) << "facet 1, no gobo, colours or ranges";
}
