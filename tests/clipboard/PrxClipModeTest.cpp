/*
 * Checks how snapshots of a mode and of a sub turn back into the commands that rebuild them at
 * another place. A snapshot is assigned from the mirror, then SetCommands appends to a batch for a
 * target path that differs from the source. The tests compare the whole list, so the order of
 * children and settings counts as much as the values. Default snapshots are covered too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "clipboard/PrxClipMode.h"
#include "clipboard/PrxClipSub.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "tests/proxy/PersMirrorFakes.h"
#include "tests/proxy/ProxyFakes.h"

using support::Item;
using support::U;

namespace {


// Model (0, 0) with one mode "Std" (matrix 4 wide, mapping 2) holding one sub with a dimmer part and
// one mode-level shutter part.
class PrxClipModeTest : public testing::Test {
 protected:
  // The matrix reply gives the mapping first and the width second, so U(2), U(4) means mapping 2
  // and width 4. The rebuilding commands send them the other way round, width first.
  PrxClipModeTest() {
    support::BuildLibrary(m_root, m_engine, {{"Mine", true, {"Spot"}}});
    support::Feed(m_root, {{rcp::PersModel, cmd::GetCountMode, {0, 0}, U(1)},
                           {rcp::PersMode, cmd::GetLabel, {0, 0, 0}, CArg("Std")},
                           {rcp::PersMode, cmd::ccGetMatrix, {0, 0, 0}, U(2), U(4)},
                           {rcp::PersMode, cmd::GetCountSub, {0, 0, 0}, U(1)},
                           {rcp::PersModeSub, cmd::GetCountWheel, {0, 0, 0, 0}, U(1)},
                           {rcp::PersModeSubWheel, cmd::ccGetPart, {0, 0, 0, 0, 0}, U(part::Dimmer), U(1)},
                           {rcp::PersMode, cmd::GetCountWheel, {0, 0, 0}, U(1)},
                           {rcp::PersModeWheel, cmd::ccGetPart, {0, 0, 0, 0}, U(part::Shutter), U(1)}});
    m_engine.m_macros.clear();
  }
  CPrxPersMode& Mode() { return *m_root.GetPersonalityManager()->GetItem(0)->GetItem(0)->GetItemMode(0); }

  // Has to come before the root, which is built with its address.
  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
};

}  // namespace

TEST_F(PrxClipModeTest, AModeRebuildsItsSubsBeforeItsOwnPartsThenItsMatrix) {
  CPrxClipMode snapshot;
  snapshot = Mode();
  // Takes the mode's part out of the mirror after the copy, so that a snapshot still reading from
  // the mirror would show 0 parts instead of 1.
  support::Feed(m_root, {{rcp::PersMode, cmd::GetCountWheel, {0, 0, 0}, U(0)}});
  ASSERT_EQ(Mode().GetCountWheel(), 0u);
  EXPECT_EQ(snapshot.GetCountWheel(), 1u) << "the state of the moment of copying";
  EXPECT_EQ(snapshot.GetLabel(), "Std");
  EXPECT_EQ(snapshot.GetItemSub(0).GetItem(0).GetPart(), part::Dimmer);
  // Index 1 is past the end of both lists, and the snapshot answers with an empty object.
  EXPECT_EQ(snapshot.GetItemSub(1).GetCount(), 0u);
  EXPECT_EQ(snapshot.GetItemWheel(1).GetCountSlot(), 0u);

  // Rebuilt as mode 3 of model (1, 2): the children's positions start at 0.
  CCmdMacro macro;
  snapshot.SetCommands(macro, 1, 2, 3);
  const std::vector<int> mode = {1, 2, 3};
  // Adds name only the parent, while the settings that follow name the child's position: the
  // dimmer is added to {1, 2, 3, 0} and its time is set at {1, 2, 3, 0, 0}. The shutter sits
  // directly under the mode, so its path is one number shorter.
  EXPECT_EQ(support::Items(macro),
            (std::vector<Item>{{rcp::PersMode, cmd::AddSub, mode},
                               {rcp::PersModeSub, cmd::ccAddWheel, {1, 2, 3, 0}, U(part::Dimmer)},
                               {rcp::PersModeSubWheel, cmd::ccSetTime, {1, 2, 3, 0, 0}, CArg(5.0f)},
                               {rcp::PersMode, cmd::ccAddWheel, mode, U(part::Shutter)},
                               {rcp::PersModeWheel, cmd::ccSetTime, {1, 2, 3, 0}, CArg(5.0f)},
                               {rcp::PersMode, cmd::ccSetMatrixWidth, mode, U(4)},
                               {rcp::PersMode, cmd::ccSetMatrixMapping, mode, U(2)}}));

  CCmdMacro empty;
  // Without children only the matrix is left to send, with width 0 and mapping 9 as a new snapshot
  // holds them.
  CPrxClipMode().SetCommands(empty, 0, 0, 0);
  EXPECT_EQ(support::Items(empty), (std::vector<Item>{{rcp::PersMode, cmd::ccSetMatrixWidth, {0, 0, 0}, U(0)},
                                                      {rcp::PersMode, cmd::ccSetMatrixMapping, {0, 0, 0}, U(9)}}))
      << "a new mode's values are sent too";
}

TEST_F(PrxClipModeTest, ASubRebuildsItsPartsUnderAModelOrAMode) {
  CPrxClipSub snapshot;
  snapshot = *Mode().GetItemSub(0);
  CCmdMacro model, mode;
  // The number of indexes picks the owner: three address sub 5 of model (1, 2), four address sub 5
  // of mode 3 in that model. The commands stay the same, and only recipients and paths differ.
  snapshot.SetCommands(model, 1, 2, 5);
  snapshot.SetCommands(mode, 1, 2, 3, 5);
  EXPECT_EQ(support::Items(model),
            (std::vector<Item>{{rcp::PersModelSub, cmd::ccAddWheel, {1, 2, 5}, U(part::Dimmer)},
                               {rcp::PersModelSubWheel, cmd::ccSetTime, {1, 2, 5, 0}, CArg(5.0f)}}));
  EXPECT_EQ(support::Items(mode),
            (std::vector<Item>{{rcp::PersModeSub, cmd::ccAddWheel, {1, 2, 3, 5}, U(part::Dimmer)},
                               {rcp::PersModeSubWheel, cmd::ccSetTime, {1, 2, 3, 5, 0}, CArg(5.0f)}}));

  CCmdMacro nothing;
  // Unlike a mode, a sub sends no settings of its own, so an empty one leaves the batch empty.
  CPrxClipSub().SetCommands(nothing, 0, 0, 0);
  EXPECT_EQ(nothing.GetCount(), 0u);
}
