#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "clipboard/ClipSnapshot.h"
#include "clipboard/PrxClipManufacturer.h"
#include "clipboard/PrxClipMode.h"
#include "clipboard/PrxClipModel.h"
#include "clipboard/PrxClipSlot.h"
#include "clipboard/PrxClipSub.h"
#include "clipboard/PrxClipWheel.h"
#include "core/Shortage.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "tests/proxy/PersMirrorFakes.h"
#include "tests/proxy/ProxyFakes.h"
#include "tests/support/AppServices.h"

using support::Item;
using support::U;

namespace {


// User manufacturer 0 with model 0 "Spot": modes "A" and "B", one empty model-level sub, three
// model-level parts, one change-log entry, angles 540/270, class not forced, automatic width.
class PrxClipModelTest : public testing::Test {
 protected:
  PrxClipModelTest() {
    support::BuildLibrary(m_root, m_engine, {{"Mine", true, {"Spot"}}});
    const std::vector<int> model = {0, 0};
    support::Feed(m_root, {{rcp::PersModel, cmd::GetCountMode, model, U(2)},
                           {rcp::PersMode, cmd::GetLabel, {0, 0, 0}, CArg("A")},
                           {rcp::PersMode, cmd::GetLabel, {0, 0, 1}, CArg("B")},
                           {rcp::PersModel, cmd::GetCountSub, model, U(1)},
                           {rcp::PersModel, cmd::GetCountWheel, model, U(3)},
                           {rcp::PersModelWheel, cmd::ccGetPart, {0, 0, 0}, U(part::Dimmer), U(1)},
                           {rcp::PersModelWheel, cmd::ccGetPart, {0, 0, 1}, U(part::Shutter), U(1)},
                           {rcp::PersModelWheel, cmd::ccGetPart, {0, 0, 2}, U(part::Iris), U(1)},
                           {rcp::PersModel, cmd::ccGetCountChange, model, U(1)},
                           {rcp::PersChange, cmd::GetUser, {0, 0, 0}, CArg("ann")},
                           {rcp::PersChange, cmd::ccGetNotes, {0, 0, 0}, CArg("first")},
                           {rcp::PersChange, cmd::ccGetDateTime, {0, 0, 0}, CArg(CDate(2020, 5, 6)),
                            CArg(CTime(12, 34, 56))},
                           {rcp::PersModel, cmd::ccGetAngle, model, CArg(540.0f), CArg(270.0f)},
                           {rcp::PersModel, cmd::ccGetAlias, model, CArg("SPOT1")}});
    m_engine.m_macros.clear();
  }
  CPrxPersManufacturer& Manufacturer() { return *m_root.GetPersonalityManager()->GetItem(0); }
  // Mode "A" holds a sub whose gobo part holds a slot with a range: each level has children.
  void FeedNestedMode() {
    support::Feed(m_root, {{rcp::PersMode, cmd::GetCountSub, {0, 0, 0}, U(1)},
                           {rcp::PersModeSub, cmd::GetCountWheel, {0, 0, 0, 0}, U(1)},
                           {rcp::PersModeSubWheel, cmd::ccGetPart, {0, 0, 0, 0, 0}, U(part::Gobo), U(1)},
                           {rcp::PersModeSubWheel, cmd::ccGetCountSlot, {0, 0, 0, 0, 0}, U(1)},
                           {rcp::PersModeSubSlot, cmd::ccGetCountRange, {0, 0, 0, 0, 0, 0}, U(1)}});
  }

  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
};

}  // namespace

TEST_F(PrxClipModelTest, AModelRebuildsModesSubsPartsChangeLogThenItsSettings) {
  CPrxClipModel snapshot;
  snapshot = *Manufacturer().GetItem(0);
  EXPECT_EQ(snapshot.GetLabel(), "Spot");
  EXPECT_EQ(snapshot.GetItemMode(1).GetLabel(), "B");

  // Pasted as model 4 of manufacturer 2.
  CCmdMacro macro;
  snapshot.SetCommands(macro, 2, 4);
  const std::vector<int> at = {2, 4};
  auto mode_end = [](int mode) {
    return std::vector<Item>{{rcp::PersMode, cmd::ccSetMatrixWidth, {2, 4, mode}, U(0)},
                             {rcp::PersMode, cmd::ccSetMatrixMapping, {2, 4, mode}, U(9)}};
  };
  auto part = [](int position, TPart kind) {
    return std::vector<Item>{{rcp::PersModel, cmd::ccAddWheel, {2, 4}, U(kind)},
                             {rcp::PersModelWheel, cmd::ccSetTime, {2, 4, position}, CArg(5.0f)}};
  };
  std::vector<Item> expected = {{rcp::PersModel, cmd::ccAddMode, at, CArg("A")}};
  for (const auto& items : {mode_end(0), {{rcp::PersModel, cmd::ccAddMode, at, CArg("B")}}, mode_end(1),
                            {{rcp::PersModel, cmd::AddSub, at}}, part(0, part::Dimmer), part(1, part::Shutter),
                            part(2, part::Iris)})
    expected.insert(expected.end(), items.begin(), items.end());
  // The one entry goes into the entry the engine gives the new model: no ccAddChange before it.
  const std::vector<Item> rest = {
      {rcp::PersChange, cmd::SetUser, {2, 4, 0}, CArg("ann")},
      {rcp::PersChange, cmd::ccSetNotes, {2, 4, 0}, CArg("first")},
      {rcp::PersChange, cmd::ccSetDate, {2, 4, 0}, CArg(CDate(2020, 5, 6))},
      {rcp::PersChange, cmd::ccSetTime, {2, 4, 0}, CArg(CTime(12, 34, 56))},
      {rcp::PersModel, cmd::ccSetAngle, at, CArg(540.0f), CArg(270.0f)},
      {rcp::PersModel, cmd::ccSetClass, at, U(fixtureclass::Unknown)},
      {rcp::PersModel, cmd::ccSetMatrixWidth, at, U(0)},
      {rcp::PersModel, cmd::ccSetMatrixMapping, at, U(matrixmapping::Unknown)}};
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(support::Items(macro), expected);
  for (const Item& item : support::Items(macro))
    EXPECT_NE(item.argument1, CArg("SPOT1")) << "no alias travels";
}

TEST_F(PrxClipModelTest, FurtherEntriesAreAppendedOnFreshItemsAndAnEmptyModelSendsItsSettings) {
  support::Feed(m_root, {{rcp::PersModel, cmd::ccGetCountChange, {0, 0}, U(3)},
                         {rcp::PersChange, cmd::GetUser, {0, 0, 2}, CArg("cid")}});
  CPrxClipModel snapshot;
  snapshot = *Manufacturer().GetItem(0);
  CCmdMacro macro;
  snapshot.SetCommands(macro, 0, 1);
  std::vector<Item> changes;
  for (const Item& item : support::Items(macro))
    if (item.command == cmd::ccAddChange || item.recepient == rcp::PersChange) changes.push_back(item);
  ASSERT_EQ(changes.size(), 14u);
  EXPECT_EQ(changes[4], (Item{rcp::PersModel, cmd::ccAddChange, {0, 1}})) << "no argument left over";
  EXPECT_EQ(changes[5], (Item{rcp::PersChange, cmd::SetUser, {0, 1, 1}, CArg("")}));
  EXPECT_EQ(changes[9], (Item{rcp::PersModel, cmd::ccAddChange, {0, 1}}));
  EXPECT_EQ(changes[10], (Item{rcp::PersChange, cmd::SetUser, {0, 1, 2}, CArg("cid")}));
  EXPECT_EQ(changes[12].argument1, CArg(CDate(2007, 1, 1))) << "an entry without a date";

  CCmdMacro empty;
  CPrxClipModel().SetCommands(empty, 0, 0);
  EXPECT_EQ(support::Commands(empty), (std::vector<TCmdCommand>{cmd::ccSetAngle, cmd::ccSetClass,
                                                                cmd::ccSetMatrixWidth, cmd::ccSetMatrixMapping}));
}

TEST_F(PrxClipModelTest, AManufacturerAddsEachModelByLabelThenRebuildsIt) {
  CPrxClipManufacturer snapshot;
  snapshot = Manufacturer();
  EXPECT_EQ(snapshot.GetLabel(), "Mine");
  ASSERT_EQ(snapshot.GetCount(), 1u);
  CCmdMacro macro;
  snapshot.SetCommands(macro, 3);
  CCmdMacro model;
  snapshot.GetItem(0).SetCommands(model, 3, 0);
  std::vector<Item> expected = {{rcp::PersManufacturer, cmd::Add, {3}, CArg("Spot")}};
  for (const Item& item : support::Items(model)) expected.push_back(item);
  EXPECT_EQ(support::Items(macro), expected);

  CCmdMacro nothing;
  CPrxClipManufacturer().SetCommands(nothing, 0);
  EXPECT_EQ(nothing.GetCount(), 0u);
}

// A copy builds its paste ahead, once: the first paste takes those commands readdressed to where it
// goes, and they are exactly what building them there gives; a second paste builds its own.
TEST_F(PrxClipModelTest, CommandsBuiltAheadAreTakenOnceAndEqualThoseBuiltWhereTheyGo) {
  const auto texts = [](const CCmdMacro& macro) {
    std::vector<std::string> all;
    for (const CCmdItem& item : macro.GetItems()) all.push_back(item.Marshal());
    return all;
  };
  CPrxClipModel model;
  model = *Manufacturer().GetItem(0);
  CPrxClipManufacturer manufacturer;
  manufacturer = Manufacturer();
  struct Case {
    const char* what;
    CClipPasteCreated& copy;
    std::function<std::shared_ptr<CPrebuiltCommands>()> build_ahead;
    CCmdItem create;
  };
  CCmdItem model_create(rcp::PersManufacturer, cmd::Add);
  model_create.SetIndex(2);
  model_create.SetIndexSub(4);
  model_create.SetArgument1(CArg("Spot"));
  CCmdItem manufacturer_create(rcp::PersManager, cmd::Add);
  manufacturer_create.SetIndex(3);
  manufacturer_create.SetArgument1(CArg("Mine"));
  Case cases[] = {
      {"a model", model, [&] { return model.BuildAhead(); }, model_create},
      {"a manufacturer", manufacturer, [&] { return manufacturer.BuildAhead(); }, manufacturer_create},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.copy.CreationReady());
    CCmdMacro built_here;
    c.copy.AppendCreation(built_here, c.create, {});
    const std::shared_ptr<CPrebuiltCommands> ahead = c.build_ahead();
    EXPECT_FALSE(c.copy.CreationReady()) << "not built yet";
    ahead->Build();
    EXPECT_TRUE(c.copy.CreationReady());
    CCmdMacro taken;
    taken.AddUndo(CCmdItem(rcp::PersManager, cmd::Remove));
    c.copy.AppendCreation(taken, c.create, {});
    EXPECT_FALSE(c.copy.CreationReady()) << "taken once";
    EXPECT_EQ(texts(taken), texts(built_here));
    EXPECT_GT(taken.GetCount(), 1u);
    CCmdMacro again;
    c.copy.AppendCreation(again, c.create, {});
    EXPECT_EQ(texts(again), texts(built_here));
  }
}

// What a copy built ahead is kept only to be quicker: when memory runs short it is the first to give
// way, ready commands dropped and a build under way stopped, and the paste then builds its own, the
// same commands.
TEST_F(PrxClipModelTest, CommandsBuiltAheadGiveWayWhenMemoryRunsShortAndThePasteBuildsItsOwn) {
  CPrxClipModel model;
  model = *Manufacturer().GetItem(0);
  CCmdItem create(rcp::PersManufacturer, cmd::Add);
  create.SetIndex(0);
  create.SetIndexSub(1);
  create.SetArgument1(CArg("Spot"));
  CCmdMacro built_here;
  model.AppendCreation(built_here, create, {});
  model.BuildAhead()->Build();
  ASSERT_TRUE(model.CreationReady());
  EXPECT_TRUE(shortage::GiveWay()) << "the ready commands were freed";
  EXPECT_FALSE(model.CreationReady());
  CCmdMacro pasted;
  model.AppendCreation(pasted, create, {});
  ASSERT_EQ(pasted.GetCount(), built_here.GetCount());
  for (unsigned i = 0; i < pasted.GetCount(); ++i) EXPECT_EQ(pasted.ItemAt(i).Marshal(), built_here.ItemAt(i).Marshal());

  // A build under way is stopped, and what it made goes with it.
  std::atomic<bool> building{false};
  CPrebuiltCommands stopped([&](CCmdMacro& commands, const std::stop_token& stop) {
    commands.Add(create);
    building = true;
    support::WaitFor([&] { return stop.stop_requested(); }, 60000);
  });
  std::jthread builder([&] { stopped.Build(); });
  ASSERT_TRUE(support::WaitFor([&] { return building.load(); }));
  shortage::GiveWay();
  ASSERT_TRUE(support::WaitFor([&] { return stopped.Done(); }));
  EXPECT_FALSE(stopped.Ready());
  EXPECT_EQ(stopped.Take().GetCount(), 0u);
}

// A build that is stopped ends before the next object it was to append, at every depth: each level
// given a stop already asked appends nothing below itself (and all of it, given one not asked).
TEST_F(PrxClipModelTest, AStoppedBuildAppendsNothingBelowTheObjectAtEveryLevel) {
  FeedNestedMode();
  CPrxClipManufacturer manufacturer;
  manufacturer = Manufacturer();
  const CPrxClipModel model = manufacturer.GetItem(0);
  const CPrxClipMode mode = model.GetItemMode(0);
  const CPrxClipSub sub = mode.GetItemSub(0);
  const CPrxClipWheel wheel = sub.GetItem(0);
  const CPrxClipSlot slot = wheel.GetItemSlot(0);
  ASSERT_EQ(slot.GetCountRange(), 1u);
  const auto at = [](TCmdRecepient recepient, std::vector<int> path) {
    CCmdItem item(recepient);
    for (unsigned level = 0; level < path.size(); ++level) item.SetIndex(level, path[level]);
    return item;
  };
  CCmdItem create(rcp::PersManager, cmd::Add);
  create.SetIndex(0);
  struct Case {
    const char* what;
    std::function<void(CCmdMacro&, const std::stop_token&)> build;
    // The command that appends its first child.
    TCmdCommand child;
  };
  const Case cases[] = {
      {"manufacturer", [&](CCmdMacro& m, const std::stop_token& s) { manufacturer.AppendCreation(m, create, s); },
       cmd::Add},
      {"model", [&](CCmdMacro& m, const std::stop_token& s) { model.SetCommands(m, 0, 1, s); }, cmd::ccAddMode},
      {"mode", [&](CCmdMacro& m, const std::stop_token& s) { mode.SetCommands(m, at(rcp::PersMode, {0, 1, 0}), s); },
       cmd::AddSub},
      {"sub", [&](CCmdMacro& m, const std::stop_token& s) { sub.SetCommands(m, at(rcp::PersModeSub, {0, 1, 0, 0}), s); },
       cmd::ccAddWheel},
      {"part",
       [&](CCmdMacro& m, const std::stop_token& s) { wheel.SetCommands(m, at(rcp::PersModeSubWheel, {0, 1, 0, 0, 0}), s); },
       cmd::ccAddSlot},
      {"slot",
       [&](CCmdMacro& m, const std::stop_token& s) {
         slot.SetCommands(m, at(rcp::PersModeSubSlot, {0, 1, 0, 0, 0, 0}), part::Gobo, s);
       },
       cmd::ccAddRange},
  };
  std::stop_source stopped;
  stopped.request_stop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto children = [&](const std::stop_token& stop) {
      CCmdMacro macro;
      c.build(macro, stop);
      const std::vector<TCmdCommand> commands = support::Commands(macro);
      // The manufacturer's own creating command is an Add too.
      return std::count(commands.begin(), commands.end(), c.child) - (c.child == cmd::Add ? 1 : 0);
    };
    EXPECT_GT(children(std::stop_token()), 0);
    EXPECT_EQ(children(stopped.get_token()), 0);
  }
}

namespace {

// Where the build below is stopped: as the first child of this command starts to append its own.
struct TStopAtChild {
  TCmdCommand command = cmd::Add;
  std::stop_source* stop = nullptr;
  // How many commands the batch held then (0: not met), and how many children started since.
  std::size_t stopped_at = 0;
  unsigned started_after = 0;
};
TStopAtChild g_stop_at_child;

void StopAtChild(const CCmdMacro& macro) {
  TStopAtChild& at = g_stop_at_child;
  if (at.stopped_at > 0) {
    ++at.started_after;
  } else if (macro.ItemAt(macro.GetCount() - 1).GetCommand() == at.command) {
    at.stopped_at = macro.GetCount();
    at.stop->request_stop();
  }
}

}  // namespace

// A build stopped while a child is building its own (a model of a manufacturer, a mode, a sub, a
// part) ends there: the child is handed the stop request, so nothing more is appended below it and
// no other child starts; only the settings of the objects already begun follow.
TEST_F(PrxClipModelTest, AChildBeingBuiltIsHandedTheStopAndAppendsNothingMoreBelowIt) {
  FeedNestedMode();
  CPrxClipManufacturer manufacturer;
  manufacturer = Manufacturer();
  const CPrxClipModel model = manufacturer.GetItem(0);
  CCmdItem create(rcp::PersManager, cmd::Add);
  create.SetIndex(0);
  const std::vector<TCmdCommand> creating = {cmd::Add,     cmd::ccAddMode, cmd::AddSub,     cmd::ccAddWheel,
                                             cmd::ccAddSlot, cmd::ccAddRange, cmd::ccAddChange};
  struct Case {
    const char* what;
    // Builds from the manufacturer when true, else from the model.
    bool from_manufacturer;
    TCmdCommand child;
  };
  const Case cases[] = {{"model", true, cmd::Add},
                        {"mode", false, cmd::ccAddMode},
                        {"sub", false, cmd::AddSub},
                        {"part", false, cmd::ccAddWheel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::stop_source stop;
    g_stop_at_child = TStopAtChild{c.child, &stop};
    clipsnapshot::g_child_starts = &StopAtChild;
    CCmdMacro macro;
    if (c.from_manufacturer)
      manufacturer.AppendCreation(macro, create, stop.get_token());
    else
      model.SetCommands(macro, 0, 1, stop.get_token());
    clipsnapshot::g_child_starts = nullptr;
    ASSERT_GT(g_stop_at_child.stopped_at, 0u) << "no such child was built";
    EXPECT_EQ(g_stop_at_child.started_after, 0u) << "children went on starting after the stop";
    const std::vector<TCmdCommand> commands = support::Commands(macro);
    for (std::size_t i = g_stop_at_child.stopped_at; i < commands.size(); ++i)
      EXPECT_EQ(std::count(creating.begin(), creating.end(), commands[i]), 0) << "command " << i << " appends a child";
    // Unstopped, each of them has children below it.
    CCmdMacro whole;
    model.SetCommands(whole, 0, 1, std::stop_token());
    const std::vector<TCmdCommand> all = support::Commands(whole);
    EXPECT_EQ(std::count(all.begin(), all.end(), cmd::ccAddRange), 1);
  }
}
