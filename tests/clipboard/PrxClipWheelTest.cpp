/*
 * Follows a wheel part from engine answers through a snapshot to the commands that rebuild it with
 * its slots and ranges. The first test spells out the macro for a part directly under a model. The
 * second derives the expected macros for the other three owners from that one, by swapping
 * recipients and inserting path levels, so it proves only that the shapes agree and leans on the
 * first for the content. The last covers a part that was never filled.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "clipboard/PrxClipWheel.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersWheel.h"
#include "tests/proxy/PersMirrorFakes.h"
#include "tests/proxy/ProxyFakes.h"

using support::Item;
using support::U;

namespace {


// Model (0, 0)'s one model-level part: a gobo part labelled "Gobos" with time 2.5, two slots (the
// first with one range) and one part-level range.
class PrxClipWheelTest : public testing::Test {
 protected:
  // Counts are fed before the children they make room for. Slot 0 and the part's own range 0 share
  // the path {0, 0, 0, 0} and are told apart by recipient alone. The two ranges differ in type,
  // offset and limits, so one taken for the other would be noticed.
  PrxClipWheelTest() {
    support::BuildLibrary(m_root, m_engine, {{"Mine", true, {"Spot"}}});
    const std::vector<int> part = {0, 0, 0};
    support::Feed(m_root, {{rcp::PersModel, cmd::GetCountWheel, {0, 0}, U(1)},
                           {rcp::PersModelWheel, cmd::ccGetPart, part, U(part::Gobo), U(1)},
                           {rcp::PersModelWheel, cmd::GetLabel, part, CArg("Gobos")},
                           {rcp::PersModelWheel, cmd::ccGetTime, part, CArg(2.5f)},
                           {rcp::PersModelWheel, cmd::ccGetCountSlot, part, U(2)},
                           {rcp::PersModelSlot, cmd::ccGetCountRange, {0, 0, 0, 0}, U(1)},
                           {rcp::PersModelSlotRange, cmd::ccGetOffsetType, {0, 0, 0, 0, 0}, U(1), U(rtOn)},
                           {rcp::PersModelSlotRange, cmd::ccGetMinMax, {0, 0, 0, 0, 0}, U(0), U(63)},
                           {rcp::PersModelWheel, cmd::ccGetCountRange, part, U(1)},
                           {rcp::PersModelRange, cmd::ccGetOffsetType, {0, 0, 0, 0}, U(2), U(rtRotateCw)},
                           {rcp::PersModelRange, cmd::ccGetMinMax, {0, 0, 0, 0}, U(10), U(200)}});
    m_engine.m_macros.clear();
  }
  // Refers to the live mirror, so the tests assign it to a CPrxClipWheel before they feed anything
  // further.
  CPrxPersWheel& Wheel() { return *m_root.GetPersonalityManager()->GetItem(0)->GetItem(0)->GetItemWheel(0); }

  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
};

}  // namespace

TEST_F(PrxClipWheelTest, TheGoboPartRebuildsAsTheThirdPartOfAModel) {
  CPrxClipWheel snapshot;
  snapshot = Wheel();
  support::Feed(m_root, {{rcp::PersModelWheel, cmd::GetLabel, {0, 0, 0}, CArg("Later")}});
  EXPECT_EQ(snapshot.GetLabel(), "Gobos") << "later answers leave the snapshot alone";
  EXPECT_EQ(snapshot.GetPart(), part::Gobo);
  EXPECT_EQ(snapshot.GetCountSlot(), 2u);
  // Index 5 lies beyond the two slots and gives a slot without ranges.
  EXPECT_EQ(snapshot.GetItemSlot(5).GetCountRange(), 0u);

  CCmdMacro macro;
  // The last argument is the index the rebuilt part has in its model. Nothing in the macro creates
  // that part: the first item already addresses {0, 0, 2}, so the part has to be added before
  // these commands run.
  snapshot.SetCommands(macro, 0, 0, 2);
  const std::vector<int> at = {0, 0, 2};
  // The time and label come first, then the slots, then the part's own ranges. Each slot is
  // followed at once by its ranges, and each range by its values, so a child is created before it
  // is addressed. The slot range is copied from {0, 0, 0, 0, 0} to {0, 0, 2, 0, 0}: only the part
  // level changes.
  EXPECT_EQ(support::Items(macro),
            (std::vector<Item>{{rcp::PersModelWheel, cmd::ccSetTime, at, CArg(2.5f)},
                               {rcp::PersModelWheel, cmd::SetLabel, at, CArg("Gobos")},
                               {rcp::PersModelWheel, cmd::ccAddSlot, at, CArg(false)},
                               {rcp::PersModelSlot, cmd::ccAddRange, {0, 0, 2, 0}, U(rtOn)},
                               {rcp::PersModelSlotRange, cmd::ccSetOffset, {0, 0, 2, 0, 0}, U(1)},
                               {rcp::PersModelSlotRange, cmd::ccSetMin, {0, 0, 2, 0, 0}, U(0)},
                               {rcp::PersModelSlotRange, cmd::ccSetMax, {0, 0, 2, 0, 0}, U(63)},
                               {rcp::PersModelWheel, cmd::ccAddSlot, at, CArg(false)},
                               {rcp::PersModelWheel, cmd::ccAddRange, at, U(rtRotateCw)},
                               {rcp::PersModelRange, cmd::ccSetOffset, {0, 0, 2, 0}, U(2)},
                               {rcp::PersModelRange, cmd::ccSetMin, {0, 0, 2, 0}, U(10)},
                               {rcp::PersModelRange, cmd::ccSetMax, {0, 0, 2, 0}, U(200)}}));
}

TEST_F(PrxClipWheelTest, EveryOwnerShapeSendsTheModelPartsCommandsWithItsRecipientsAndPath) {
  CPrxClipWheel snapshot;
  snapshot = Wheel();
  const CPrxClipWheel copy = snapshot;
  // The baseline for the cases below, taken from the same copy so that the content is identical
  // and only the addressing can differ.
  CCmdMacro model;
  copy.SetCommands(model, 0, 0, 2);

  struct Case {
    const char* what;
    void (*set)(const CPrxClipWheel&, CCmdMacro&);
    std::map<TCmdRecepient, TCmdRecepient> recepients;  // the model part's own, and its children's
    std::vector<int> owner;                             // levels between the model and the part
  };
  // The overloads of SetCommands differ by argument count: three indices mean a part of a model,
  // five a part of a mode's sub. Sub 7 and mode 3 are distinct from the other indices, so a
  // misplaced level would show.
  const Case cases[] = {
      {"model sub", [](const CPrxClipWheel& w, CCmdMacro& m) { w.SetCommandsModelSub(m, 0, 0, 7, 2); },
       {{rcp::PersModelWheel, rcp::PersModelSubWheel},
        {rcp::PersModelSlot, rcp::PersModelSubSlot},
        {rcp::PersModelRange, rcp::PersModelSubRange},
        {rcp::PersModelSlotRange, rcp::PersModelSubSlotRange}},
       {7}},
      {"mode", [](const CPrxClipWheel& w, CCmdMacro& m) { w.SetCommandsMode(m, 0, 0, 3, 2); },
       {{rcp::PersModelWheel, rcp::PersModeWheel},
        {rcp::PersModelSlot, rcp::PersModeSlot},
        {rcp::PersModelRange, rcp::PersModeRange},
        {rcp::PersModelSlotRange, rcp::PersModeSlotRange}},
       {3}},
      {"mode sub", [](const CPrxClipWheel& w, CCmdMacro& m) { w.SetCommands(m, 0, 0, 3, 7, 2); },
       {{rcp::PersModelWheel, rcp::PersModeSubWheel},
        {rcp::PersModelSlot, rcp::PersModeSubSlot},
        {rcp::PersModelRange, rcp::PersModeSubRange},
        {rcp::PersModelSlotRange, rcp::PersModeSubSlotRange}},
       {3, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Item> expected = support::Items(model);
    for (Item& item : expected) {
      // at() throws for a recipient missing from the table, so a new kind of child in the model
      // macro fails the test until it is mapped here.
      item.recepient = c.recepients.at(item.recepient);
      // Owner levels belong after manufacturer and model, hence the offset of 2. For a mode's sub,
      // {0, 0, 2, 0, 0} becomes {0, 0, 3, 7, 2, 0, 0}. Arguments are left alone.
      item.levels.insert(item.levels.begin() + 2, c.owner.begin(), c.owner.end());
    }
    CCmdMacro macro;
    c.set(copy, macro);
    EXPECT_EQ(support::Items(macro), expected);
  }
}

// The time is sent even at its default of 5.0, unlike a slot's facet of 1, which is left out.
TEST(PrxClipWheelFreshTest, AnEmptyPartSendsOnlyItsTime) {
  CCmdMacro macro;
  CPrxClipWheel().SetCommandsMode(macro, 1, 2, 3, 4);
  EXPECT_EQ(support::Items(macro),
            (std::vector<Item>{{rcp::PersModeWheel, cmd::ccSetTime, {1, 2, 3, 4}, CArg(5.0f)}}));
}
