/*
 * Checks the channel counts, used offsets and fixture class that the interface works out from its
 * own model mirrors. The fixture tests feed hand-made answers to one model and need no engine
 * behind it; the last test runs a real engine beside its mirror on one library and compares the
 * two model by model. Counts and classes are derived from the ranges and parts below a model, so a
 * change deep in the tree has to make the results above it stale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Notify.h"
#include "frame/Engine.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersModel.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersWheel.h"
#include "tests/proxy/PersMirrorFakes.h"
#include "tests/proxy/ProxyFakes.h"
#include "tests/support/EnginePump.h"
#include "tests/support/PersTreeCheck.h"

using support::Item;
using support::U;

namespace {


// Model (0, 0), grown by the test's own answers: parts that each use one offset.
class PrxPersCountTest : public testing::Test {
 protected:
  // One user manufacturer with one model, which is why every path in these tests starts with {0,
  // 0}.
  PrxPersCountTest() { support::BuildLibrary(m_root, m_engine, {{"Mine", true, {"Spot"}}}); }
  CPrxPersModel& Model() { return *m_root.GetPersonalityManager()->GetItem(0)->GetItem(0); }
  // Also discards whatever the mirrors sent in reply, as these tests look only at the values
  // worked out.
  void Grow(const std::vector<Item>& items) {
    support::Feed(m_root, items);
    m_engine.m_macros.clear();
  }
  // Parts of kind Dimmer at `path` + part position, one part-level range each at these offsets.
  void GrowParts(TCmdRecepient owner, TCmdRecepient wheel, TCmdRecepient range, std::vector<int> path,
                 const std::vector<unsigned>& offsets) {
    // Counts go before contents at each level, because an answer can only land in a mirror that
    // exists. For path {0, 0} and offsets {0, 1} this makes parts {0, 0, 0} and {0, 0, 1}, whose
    // ranges {0, 0, 0, 0} and {0, 0, 1, 0} get offsets 0 and 1.
    Grow({{owner, cmd::GetCountWheel, path, U(static_cast<unsigned>(offsets.size()))}});
    for (int i = 0; i < static_cast<int>(offsets.size()); ++i) {
      std::vector<int> at = path;
      at.push_back(i);
      Grow({{wheel, cmd::ccGetPart, at, U(part::Dimmer)}, {wheel, cmd::ccGetCountRange, at, U(1)}});
      at.push_back(0);
      Grow({{range, cmd::ccGetOffsetType, at, U(offsets[i]), U(rtControl)}});
    }
  }

  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
};

}  // namespace

// The overload taking a mode, null included, works the count out and gives 1 even when no offset
// is used. The one without an argument is a separate inherited value, which stays 0 on a model.
TEST_F(PrxPersCountTest, AModelWithoutChannelsCountsOneWhereTheEngineCountsNone) {
  CPrxPersModel& model = Model();
  EXPECT_EQ(model.GetCountChannelMin(), 1u);
  EXPECT_EQ(model.GetCountChannelMax(), 1u);
  EXPECT_EQ(model.GetCountChannel(nullptr), 1u);
  EXPECT_EQ(model.GetCountChannel(), 0u) << "the inherited count is not kept on a model";
  EXPECT_TRUE(model.GetOffsets(nullptr).empty());
  EXPECT_EQ(model.GetClassAuto(), fixtureclass::Unknown);
}

TEST_F(PrxPersCountTest, CountsAndOffsetsOfAModelAndItsModes) {
  // The model gets two modes and the first mode one sub. A mode and a part of the model can have
  // the same path, {0, 0, 0}; the recipient tells them apart.
  Grow({{rcp::PersModel, cmd::GetCountMode, {0, 0}, U(2)}, {rcp::PersMode, cmd::GetCountSub, {0, 0, 0}, U(1)}});
  GrowParts(rcp::PersModel, rcp::PersModelWheel, rcp::PersModelRange, {0, 0}, {0, 1});
  GrowParts(rcp::PersMode, rcp::PersModeWheel, rcp::PersModeRange, {0, 0, 0}, {3, 5});
  GrowParts(rcp::PersModeSub, rcp::PersModeSubWheel, rcp::PersModeSubRange, {0, 0, 0, 0}, {4});
  GrowParts(rcp::PersMode, rcp::PersModeWheel, rcp::PersModeRange, {0, 0, 1}, {11});
  CPrxPersModel& model = Model();
  CPrxPersMode* first = model.GetItemMode(0);
  CPrxPersMode* second = model.GetItemMode(1);

  // A count is the highest offset plus one, gaps included, over the model's own parts and those of
  // the mode. The first mode reaches offset 5 and needs 6 channels, the second reaches 11 and
  // needs 12; these are also the minimum and maximum.
  EXPECT_EQ(model.GetCountChannelMin(), 6u);
  EXPECT_EQ(model.GetCountChannelMax(), 12u);
  EXPECT_EQ(model.GetCountChannel(first), 6u);
  EXPECT_EQ(model.GetCountChannel(second), 12u);
  EXPECT_EQ(first->GetCountChannel(), 5u) << "a mode's own value is its highest offset";
  EXPECT_EQ(first->GetCountChannelOwn(), 6u);
  EXPECT_EQ(model.GetOffsets(first), (std::vector<unsigned>{0, 1, 3, 4, 5, 11})) << "every mode's offsets";
  EXPECT_EQ(model.GetOffsetsExcSubs(first), (std::vector<unsigned>{0, 1, 3, 5})) << "no sub, no other mode";
  EXPECT_EQ(model.GetOffsetsExcSubs(nullptr), (std::vector<unsigned>{0, 1}));

  // One notification per change from fresh to stale, on the mode and on the model.
  support::RecordingObserver mode_observer;
  support::RecordingObserver model_observer;
  first->Attach(&mode_observer);
  model.Attach(&model_observer);
  // Moves the first mode's offset 5 to 7, then its 3 to 6. No count is read in between, so the
  // second change finds it stale already and gives no further notice.
  Grow({{rcp::PersModeRange, cmd::ccGetOffset, {0, 0, 0, 1, 0}, U(7)}});
  Grow({{rcp::PersModeRange, cmd::ccGetOffset, {0, 0, 0, 0, 0}, U(6)}});
  EXPECT_EQ(std::count(mode_observer.m_codes.begin(), mode_observer.m_codes.end(), NOTIFY_COUNT_CHANNEL), 1);
  EXPECT_EQ(std::count(model_observer.m_codes.begin(), model_observer.m_codes.end(), NOTIFY_COUNT_CHANNEL), 1);
  // Reading works the count out afresh: the first mode now reaches offset 7 and needs 8 channels,
  // still fewer than the 12 of the second.
  EXPECT_EQ(model.GetCountChannelMin(), 8u);
  EXPECT_EQ(model.GetOffsets(nullptr), (std::vector<unsigned>{0, 1, 4, 6, 7, 11}));
}

TEST_F(PrxPersCountTest, AForcedClassWinsOnlyInGetClass) {
  GrowParts(rcp::PersModel, rcp::PersModelWheel, rcp::PersModelRange, {0, 0}, {0});
  CPrxPersModel& model = Model();
  EXPECT_EQ(model.GetClassAuto(), fixtureclass::Dimmer);
  // This answer carries the class set by hand. GetClass prefers it, while GetClassAuto goes on
  // deriving the class from the parts.
  Grow({{rcp::PersModel, cmd::GetClass, {0, 0}, U(fixtureclass::Fog)}});
  EXPECT_EQ(model.GetClass(), fixtureclass::Fog);
  EXPECT_EQ(model.GetClassAuto(), fixtureclass::Dimmer);
  model.GetDigest();  // fresh digests pass a change below up to the model
  Grow({{rcp::PersModelWheel, cmd::ccGetPart, {0, 0, 0}, U(part::Fog)}});
  EXPECT_EQ(model.GetClassAuto(), fixtureclass::Fog) << "a change below makes the class stale";
}

namespace {

// One model per rule that matters, and one whose modes count apart.
const char c_library[] = R"(<?xml version="1.0"?>
<personalities><manufacturer label="Mine" revision="1">
  <model label="Empty"/>
  <model label="Panel">
    <part type="Position"><range function="Pan" offset="0">0,255</range></part>
    <sub><part type="Colour Mix"><range function="Red" offset="1">0,255</range></part></sub>
  </model>
  <model label="Wash" angle_pan="360" angle_tilt="270">
    <part type="Position"><range function="Pan" offset="0">0,255</range><range function="Tilt" offset="1">0,255</range></part>
  </model>
  <model label="Spot" angle_pan="360" angle_tilt="270">
    <part type="Position"><range function="Pan" offset="0">0,255</range></part>
    <mode label="Gobo"><part type="Gobo"><slot><gobo>UNKNOWN_GOBO</gobo><range function="On" offset="1">0,9</range></slot></part></mode>
    <mode label="Bare"/>
  </model>
  <model label="Scanner" angle_pan="300" angle_tilt="270">
    <part type="Position"><range function="Pan" offset="0">0,255</range></part>
  </model>
  <model label="Strobe">
    <part type="Shutter"><range function="Linear" offset="0">0,255</range></part>
    <part type="Dimmer"><range function="Control" offset="1">0,255</range></part>
  </model>
  <model label="Led">
    <mode label="A"><part type="Colour Mix"><range function="Red" offset="0">0,255</range><range function="Green" offset="1">0,255</range></part></mode>
    <mode label="B"><part type="Dimmer"><range function="Control" offset="0">0,255</range></part><sub><part type="Dimmer"><range function="Control" offset="6">0,255</range></part></sub></mode>
  </model>
  <model label="Wheel">
    <mode label="A"><part type="Colour Fix"><slot><colour value="0xFF0000">Red</colour></slot></part></mode>
    <mode label="B"/>
  </model>
</manufacturer></personalities>)";

}  // namespace

TEST(PrxPersCountPumpTest, CountsAndClassesAgreeWithTheEngine) {
  support::EnginePump pump;
  // The file has to be laid before the start, so that the engine finds it when it reads its
  // library.
  pump.Lay("Personalities", "Mine.xml", c_library, true);
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  CPrxPersManufacturer& mirror = *pump.Proxy().GetPersonalityManager()->GetItem(0);
  // The models arrive only after a Load, and the pump must settle before the mirror is read, as
  // the answers come back later.
  mirror.Load();
  ASSERT_TRUE(pump.Settle());
  CPersManufacturer& engine = *pump.Engine().GetPersonalityManager()->GetItem(0);
  // Comes before any count: if the mirror did not hold the same tree, the differences below would
  // say nothing about the counting.
  ASSERT_EQ(support::FirstDifference(engine, mirror), "");

  // Listed by label, the order both sides hold the models in, not the order of the XML. The models
  // are chosen to sit close together: Spot, with an angle_pan of 360 and a gobo part, is a
  // YokeSpot, while Scanner, with 300 and no gobo, is a Scanner.
  const std::vector<std::pair<std::string, TFixtureClass>> classes = {
      {"Empty", fixtureclass::Unknown},     {"Led", fixtureclass::Led},        {"Panel", fixtureclass::Panel},
      {"Scanner", fixtureclass::Scanner},   {"Spot", fixtureclass::YokeSpot},  {"Strobe", fixtureclass::Strobe},
      {"Wash", fixtureclass::YokeWash},     {"Wheel", fixtureclass::ColourChanger}};
  ASSERT_EQ(mirror.GetCount(), classes.size());
  for (unsigned m = 0; m < mirror.GetCount(); ++m) {
    CPrxPersModel& model = *mirror.GetItem(m);
    CPersModel& twin = *engine.GetItem(m);
    SCOPED_TRACE(model.GetLabel());
    EXPECT_EQ(model.GetLabel(), classes[m].first);
    EXPECT_EQ(model.GetClassAuto(), classes[m].second);
    EXPECT_EQ(model.GetClassAuto(), twin.DetermineClass());
    for (unsigned i = 0; i < model.GetCountMode(); ++i) {
      const unsigned counted = twin.GetCountChannel(twin.GetItem(i));
      // The engine gives 0 where no offset is used, as in both modes of Wheel, and the mirror
      // gives 1; any other count has to be equal.
      EXPECT_EQ(model.GetCountChannel(model.GetItemMode(i)), counted == 0 ? 1u : counted) << "mode " << i;
    }
    const unsigned engine_count = twin.GetCountChannel(nullptr);
    EXPECT_EQ(model.GetCountChannel(nullptr), engine_count == 0 ? 1u : engine_count);
  }
  EXPECT_EQ(mirror.GetItem(0)->GetCountChannel(nullptr), 1u);
  EXPECT_EQ(engine.GetItem(0)->GetCountChannel(nullptr), 0u) << "two quantities: the engine counts none";
  CPrxPersModel& led = *mirror.GetItem(1);
  // Mode A uses offsets 0 and 1 and needs 2 channels. Mode B uses 0 itself, but its sub uses 6,
  // which makes 7: subs count towards the mode they belong to.
  EXPECT_EQ(led.GetCountChannelMin(), 2u);
  EXPECT_EQ(led.GetCountChannelMax(), 7u);
}
