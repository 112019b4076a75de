#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Notify.h"
#include "core/ContentRecords.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersModel.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/Stash.h"
#include "tests/proxy/PersMirrorFakes.h"
#include "tests/proxy/ProxyFakes.h"
#include "tests/support/EnginePump.h"
#include "tests/support/FixtureLibrary.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PersTreeCheck.h"

using support::Item;

namespace {

Item ManufacturerNotice(unsigned code) { return {rcp::PersManufacturer, cmd::Notify, {1}, CArg(code)}; }
Item Answer(TCmdCommand command, const CArg& value) { return {rcp::PersManufacturer, command, {1}, value}; }

// What a model mirror that holds none of its content asks when it wants it: all of it in one answer.
Item ModelContent(std::vector<int> path) { return {rcp::PersModel, cmd::ccGetContent, std::move(path)}; }

// The items sent, the serials of content requests left out (each request has its own).
std::vector<Item> WithoutContentSerials(std::vector<Item> items) {
  for (Item& item : items)
    if (item.command == cmd::ccGetContent) item.argument2 = CArg();
  return items;
}

// What a model mirror asks for its row in the browser: its own values and the engine's summary.
std::vector<Item> ModelRow(std::vector<int> path) {
  std::vector<Item> items;
  for (TCmdCommand get : {cmd::ccGetModified, cmd::GetLabel, cmd::GetClass, cmd::ccGetAlias, cmd::ccGetAngle,
                          cmd::ccGetMatrix, cmd::ccGetSummary})
    items.push_back({rcp::PersModel, get, path});
  return items;
}

// The undo items of a clearing that re-create a model at `position` holding only its label: `Add`,
// then the model's own undo items (the engine's first entry goes, as the mirror holds none).
std::vector<Item> ModelUndo(int position, const std::string& label) {
  const std::vector<int> path = {1, position};
  return {{rcp::PersManufacturer, cmd::Add, path},
          {rcp::PersModel, cmd::SetLabel, path, CArg(label)},
          {rcp::PersModel, cmd::ccSetMatrixMapping, path, CArg(9u)},
          {rcp::PersModel, cmd::ccSetMatrixWidth, path, CArg(0u)},
          {rcp::PersModel, cmd::ccSetAngle, path, CArg(180.0f), CArg(90.0f)},
          {rcp::PersModel, cmd::ccSetAlias, path, CArg("")},
          {rcp::PersModel, cmd::ccSetClass, path, CArg(18u)},
          {rcp::PersModel, cmd::ccRemoveChange, path, CArg(0u)}};
}

// The removal of the model at `place` of manufacturer 1, kept aside by the engine under `key`, and
// the undo item that brings it back there.
Item ModelRemoval(unsigned place, unsigned key) { return {rcp::PersManufacturer, cmd::Remove, {1}, CArg(place), CArg(key)}; }
Item ModelRestore(int place, unsigned key) { return {rcp::PersManufacturer, cmd::ccRestoreStashed, {1, place}, CArg(key)}; }

std::vector<Item> Joined(std::vector<std::vector<Item>> parts) {
  std::vector<Item> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The manufacturer's own items among those sent (its models ask on their own as well).
std::vector<Item> ManufacturerItems(const std::vector<Item>& items) {
  std::vector<Item> own;
  for (const Item& item : items)
    if (item.recepient == rcp::PersManufacturer) own.push_back(item);
  return own;
}

// The mirror under test sits at position 1, after a factory manufacturer with two models.
class PrxPersManufacturerTest : public testing::Test {
 protected:
  void Build(const support::FakeManufacturer& manufacturer) {
    support::BuildLibrary(m_root, m_engine, {{"Acme", false, {"Spot", "Wash"}}, manufacturer});
  }
  CPrxPersManufacturer& Mirror() { return *m_root.GetPersonalityManager()->GetItem(1); }
  void Feed(const std::vector<Item>& items) { support::Feed(m_root, items); }

  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
  support::RecordingObserver m_observer;
};

}  // namespace

TEST_F(PrxPersManufacturerTest, NotificationsAskForTheMatchingValues) {
  const std::vector<TCmdCommand> everything = {cmd::ccGetModified, cmd::GetLabel, cmd::GetState, cmd::GetUser};
  struct Case {
    bool loaded;
    unsigned code;
    std::vector<TCmdCommand> gets;
  };
  const Case cases[] = {
      {false, NOTIFY_LIST, {}},  // the state answer asks for the count later
      {true, NOTIFY_LIST, {cmd::GetCount}},
      {true, NOTIFY_MODIFIED, {cmd::ccGetModified}},
      {true, NOTIFY_RELEASE, {}},
      {true, NOTIFY_REPORT, {}},
      {true, NOTIFY_PROGRESS, {}},
      {true, NOTIFY_STATE, {cmd::GetState}},
      {true, NOTIFY_USER, {cmd::GetUser}},
      {true, NOTIFY_LABEL, {cmd::GetLabel}},
      {true, NOTIFY_UNKNOWN, everything},
      {true, NOTIFY_INSERT, everything},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << (c.loaded ? " loaded" : ""));
    Build({"Mine", true, {}, c.loaded});
    Feed({ManufacturerNotice(c.code)});
    std::vector<Item> sent;
    for (TCmdCommand get : c.gets) sent.push_back({rcp::PersManufacturer, get, {1}});
    EXPECT_EQ(m_engine.TakeSent(), sent);
  }
  EXPECT_FALSE(m_root.CanUndo());
}

TEST_F(PrxPersManufacturerTest, AnswersAreStoredAndToldOnlyWhenTheyDiffer) {
  Feed({{rcp::PersManager, cmd::GetCount, {}, CArg(2u)}});
  m_engine.m_macros.clear();
  CPrxPersManufacturer& mirror = Mirror();
  EXPECT_TRUE(mirror.GetModified()) << "until the engine says otherwise";
  mirror.Attach(&m_observer);
  Feed({Answer(cmd::GetLabel, CArg("Mine")), Answer(cmd::GetLabel, CArg("Mine")), Answer(cmd::GetUser, CArg(true)),
        Answer(cmd::GetUser, CArg(true)), Answer(cmd::ccGetModified, CArg(false)),
        Answer(cmd::ccGetModified, CArg(false))});
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_LABEL, NOTIFY_USER, NOTIFY_MODIFIED}));
  EXPECT_EQ(mirror.GetLabel(), "Mine");
  EXPECT_TRUE(mirror.GetUser());
  EXPECT_FALSE(mirror.GetModified());
  EXPECT_TRUE(m_engine.m_macros.empty());

  // A loaded state asks for the count each time, told or not.
  m_observer.Clear();
  Feed({Answer(cmd::GetState, CArg(1u))});
  Feed({Answer(cmd::GetState, CArg(1u))});
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_STATE});
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::PersManufacturer, cmd::GetCount, {1}},
                                                    {rcp::PersManufacturer, cmd::GetCount, {1}}}));
}

// The engine could not read the manufacturer's file: the state answer asks why, each answer of why
// is told (it answers a load that left it unread), the models made since are mirrored, and it can
// be complete, so that a removal or a copy of it does not wait for a load that never comes.
TEST_F(PrxPersManufacturerTest, AnUnreadManufacturerAsksWhyTellsEachAnswerAndCanBeComplete) {
  Build({"Mine", true, {}, false});
  m_engine.TakeSent();
  CPrxPersManufacturer& mirror = Mirror();
  mirror.Attach(&m_observer);
  Feed({Answer(cmd::GetState, CArg(2u))});
  EXPECT_EQ(mirror.GetState(), CPrxPersManufacturer::c_unread);
  EXPECT_TRUE(mirror.ListsModels());
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::PersManufacturer, cmd::GetCount, {1}},
                                                    {rcp::PersManufacturer, cmd::ccGetError, {1}}}));
  EXPECT_TRUE(mirror.GetUnreadReason().empty());
  Item why = Answer(cmd::ccGetError, CArg("Permission denied"));
  why.argument2 = CArg("/library/User/Mine.xml");
  Feed({why, why});
  EXPECT_EQ(mirror.GetUnreadReason(), "Permission denied");
  EXPECT_EQ(mirror.GetUnreadFile(), "/library/User/Mine.xml");
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_STATE, NOTIFY_ERROR, NOTIFY_ERROR}));

  // A model made in it is listed as in a loaded one.
  Feed({ManufacturerNotice(NOTIFY_LIST)});
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::PersManufacturer, cmd::GetCount, {1}}}));
  Feed({Answer(cmd::GetCount, CArg(1u))});
  EXPECT_EQ(mirror.GetCount(), 1u);
  m_engine.TakeSent();

  // Complete once the engine's digest equals its own, without a load.
  mirror.CheckComplete();
  std::vector<Item> asked = ManufacturerItems(m_engine.TakeSent());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].command, cmd::ccDigest);
  asked[0].argument1 = CArg(mirror.GetDigest());
  Feed(asked);
  EXPECT_TRUE(mirror.IsComplete());

  // Read again: the reason goes with the state.
  Feed({Answer(cmd::GetState, CArg(0u))});
  EXPECT_TRUE(mirror.GetUnreadReason().empty());
  EXPECT_FALSE(mirror.ListsModels());
}

TEST_F(PrxPersManufacturerTest, TheModelListFollowsTheCountFromTheBack) {
  Build({"Mine", true, {"m0", "m1", "m2"}});
  CPrxPersManufacturer& mirror = Mirror();
  CPrxPersModel* first = mirror.GetItem(0);
  support::RecordingObserver first_observer, third_observer;
  first->Attach(&first_observer);
  mirror.GetItem(2)->Attach(&third_observer);
  mirror.Attach(&m_observer);

  Feed({Answer(cmd::GetCount, CArg(1u))});
  ASSERT_EQ(mirror.GetCount(), 1u);
  EXPECT_EQ(mirror.GetItem(0), first);
  EXPECT_EQ(first->GetLabel(), "m0");
  EXPECT_TRUE(first_observer.m_codes.empty());
  EXPECT_EQ(third_observer.m_codes, std::vector<unsigned>{NOTIFY_RELEASE});
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_LIST});
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::PersModel, cmd::ccDigest, {1, 0}}}));

  m_observer.Clear();
  Feed({Answer(cmd::GetCount, CArg(3u))});
  EXPECT_EQ(mirror.GetCount(), 3u);
  EXPECT_EQ(mirror.GetItem(2)->GetLabel(), "") << "new ones fill themselves through their answers";
  // The kept model compares its digest; the new ones joined the listed models while running and
  // ask for their rows only: their own values and the engine's summary.
  std::vector<Item> grown{{rcp::PersModel, cmd::ccDigest, {1, 0}}};
  for (int m : {1, 2})
    for (const Item& item : ModelRow({1, m})) grown.push_back(item);
  EXPECT_EQ(m_engine.TakeSent(), grown);
  Feed({Answer(cmd::GetCount, CArg(3u))});
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_LIST}) << "an equal count only checks";
  EXPECT_EQ(m_engine.TakeSent(), grown) << "a row is checked by asking it again";

  // A new model mirror that differs from the engine's model asks for what it mirrors.
  Feed({{rcp::PersModel, cmd::ccDigest, {1, 2}, CArg(CDigest())}, {rcp::PersModel, cmd::GetLabel, {1, 2}, CArg("m2")},
        {rcp::PersModel, cmd::GetLabel, {1, 3}, CArg("past the end")}});
  EXPECT_EQ(WithoutContentSerials(m_engine.TakeSent()), std::vector<Item>{ModelContent({1, 2})});
  EXPECT_EQ(mirror.GetItem(2)->GetLabel(), "m2");
  EXPECT_EQ(mirror.GetItem("M2"), mirror.GetItem(2));
  EXPECT_EQ(mirror.GetItem("m"), nullptr);
}

// A model that joined while running shows the engine's summary in its row; choosing the
// manufacturer again leaves it so, the library's check of the manufacturer asks what a differing
// digest would (its digest cannot equal the engine's), and a completeness check asks for all of it.
// The row keeps the summary until that content has come, then counts it.
TEST_F(PrxPersManufacturerTest, AModelThatJoinedWhileRunningShowsTheSummaryUntilAllOfItIsWanted) {
  Build({"Mine", true, {"m0"}});
  CPrxPersManufacturer& mirror = Mirror();
  Feed({Answer(cmd::GetCount, CArg(2u))});
  EXPECT_EQ(m_engine.TakeSent(), Joined({{{rcp::PersModel, cmd::ccDigest, {1, 0}}}, ModelRow({1, 1})}));
  CPrxPersModel& joined = *mirror.GetItem(1);
  joined.Attach(&m_observer);
  const std::vector<int> at = {1, 1};
  Feed({{rcp::PersModel, cmd::ccGetSummary, at, CArg(summary::ClassAuto), CArg(static_cast<unsigned>(fixtureclass::Led))},
        {rcp::PersModel, cmd::ccGetSummary, at, CArg(summary::ChannelsMin), CArg(3u)},
        {rcp::PersModel, cmd::ccGetSummary, at, CArg(summary::ChannelsMax), CArg(12u)},
        {rcp::PersModel, cmd::ccGetSummary, at, CArg(summary::Subs), CArg(200u)}});
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_CLASS, NOTIFY_MIN, NOTIFY_MAX, NOTIFY_LIST_SUB}));
  EXPECT_TRUE(joined.HasSummary());
  EXPECT_EQ(joined.GetClass(), fixtureclass::Led);
  EXPECT_EQ(joined.GetCountChannelMin(), 3u);
  EXPECT_EQ(joined.GetCountChannelMax(), 12u);
  EXPECT_EQ(joined.GetCountSubSummary(), 200u);
  EXPECT_EQ(joined.GetCountSub(), 0u) << "no sub mirrored";

  mirror.Load();
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::PersManufacturer, cmd::Load, {1}}}));
  Feed({{rcp::PersManager, cmd::GetCount, {}, CArg(2u)}});
  EXPECT_EQ(ManufacturerItems(m_engine.TakeSent()),
            (std::vector<Item>{{rcp::PersManufacturer, cmd::ccDigest, {0}},
                               {rcp::PersManufacturer, cmd::ccGetModified, {1}},
                               {rcp::PersManufacturer, cmd::GetLabel, {1}},
                               {rcp::PersManufacturer, cmd::GetState, {1}},
                               {rcp::PersManufacturer, cmd::GetUser, {1}}}));
  mirror.CheckComplete();
  std::vector<Item> sent = m_engine.TakeSent();
  ASSERT_FALSE(sent.empty());
  const CArg asked = sent.front().argument2;
  sent = WithoutContentSerials(sent);
  sent.back().argument2 = CArg();  // the completeness serial
  EXPECT_EQ(sent, (std::vector<Item>{ModelContent({1, 1}), {rcp::PersManufacturer, cmd::ccDigest, {1}}}));
  EXPECT_FALSE(joined.IsDropped());
  EXPECT_TRUE(joined.HasSummary()) << "its content is on its way";
  EXPECT_EQ(joined.GetCountSubSummary(), 200u);
  EXPECT_EQ(joined.GetCountChannelMax(), 12u);

  content::CWriter content;
  content.Put(content::TModel{"m1", "", 0, 180.0f, 90.0f, 0, 0, false, 0, 1, 0, 0});
  content.Put(content::TSub{0});
  CCmdItem answer(rcp::PersModel, cmd::ccGetContent);
  answer.SetIndex(1);
  answer.SetIndexSub(1);
  answer.SetArgument1(CArg(content.Take()));
  answer.SetArgument2(asked);
  joined.Receive(answer);
  EXPECT_FALSE(joined.HasSummary());
  EXPECT_EQ(joined.GetCountSubSummary(), 1u) << "its content counts from now on";
  EXPECT_EQ(joined.GetCountChannelMax(), 1u);
  joined.Detach(&m_observer);
}

TEST_F(PrxPersManufacturerTest, ADifferingDigestRefetchesAndTheLoopCheckEndsIt) {
  Build({"Mine", true, {"m0"}});
  CPrxPersManufacturer& mirror = Mirror();
  Feed({Answer(cmd::ccDigest, CArg(mirror.GetDigest()))});
  EXPECT_TRUE(m_engine.m_macros.empty());

  Feed({Answer(cmd::ccDigest, CArg(CDigest()))});
  ASSERT_EQ(m_engine.m_macros.size(), 1u);
  EXPECT_EQ(support::Commands(m_engine.m_macros[0]),
            (std::vector<TCmdCommand>{cmd::ccGetModified, cmd::GetLabel, cmd::GetState, cmd::GetUser}));
  m_engine.m_macros.clear();

  // Out of sync: the clock asks once a second whether the digests agree again.
  m_root.GetPersonalityManager()->OnClock(0.6f);
  EXPECT_TRUE(ManufacturerItems(m_engine.TakeSent()).empty());
  m_root.GetPersonalityManager()->OnClock(0.6f);
  EXPECT_EQ(ManufacturerItems(m_engine.TakeSent()), (std::vector<Item>{{rcp::PersManufacturer, cmd::ccGetLoop, {1}}}));
  Feed({Answer(cmd::ccGetLoop, CArg(CDigest()))});
  EXPECT_TRUE(m_engine.m_macros.empty()) << "still different";
  Feed({Answer(cmd::ccGetLoop, CArg(mirror.GetDigest()))});
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::PersManufacturer, cmd::ccSetLoaded, {1}}}));
  m_root.GetPersonalityManager()->OnClock(2.0f);
  EXPECT_TRUE(ManufacturerItems(m_engine.TakeSent()).empty()) << "in sync again";
}

TEST_F(PrxPersManufacturerTest, InitialInfoForgetsStateKindAndModels) {
  Build({"Mine", true, {"m0", "m1"}});
  CPrxPersManufacturer& mirror = Mirror();
  mirror.Attach(&m_observer);
  mirror.GetInitialInfo();
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_STATE, NOTIFY_USER, NOTIFY_LIST}));
  EXPECT_EQ(mirror.GetState(), 0u);
  EXPECT_FALSE(mirror.GetUser());
  EXPECT_EQ(mirror.GetCount(), 0u);
  EXPECT_EQ(mirror.GetLabel(), "Mine");
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::PersManufacturer, cmd::ccGetInitialInfo, {1}}}));

  m_observer.Clear();
  mirror.GetInitialInfo();
  EXPECT_TRUE(m_observer.m_codes.empty()) << "nothing left to forget";
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::PersManufacturer, cmd::ccGetInitialInfo, {1}}}));
}

TEST_F(PrxPersManufacturerTest, EditsAndRequestsOfAManufacturer) {
  Build({"Mine", true, {"m0", "m1", "m2", "m3"}});
  CPrxPersManufacturer& mirror = Mirror();
  CPrxPersModel* wash = m_root.GetPersonalityManager()->GetItem(0)->GetItem(1);
  support::ExpectEdits(m_root, m_engine, {
      {"Load", [&] { mirror.Load(); }, {{rcp::PersManufacturer, cmd::Load, {1}}}, {}},
      {"Save", [&] { mirror.Save(); }, {{rcp::PersManufacturer, cmd::ccSave, {1}}}, {}},
      {"SetLabel, unchanged",
       [&] { mirror.SetLabel("Mine"); },
       {{rcp::PersManufacturer, cmd::SetLabel, {1}, CArg("Mine")}},
       {{rcp::PersManufacturer, cmd::SetLabel, {1}, CArg("Mine")}}},
      {"Add",
       [&] { mirror.Add("Cleo"); },
       {{rcp::PersManufacturer, cmd::Add, {1, 4}, CArg(), CArg("Cleo")}, {rcp::PersManufacturer, cmd::GetCount, {1}, CArg(), CArg(1u)}},
       {{rcp::PersManufacturer, cmd::Remove, {1}, CArg(4u)}}},
      // Placed past the model added before, which the engine has not reported yet.
      {"CopyFromFactory",
       [&] { mirror.CopyFromFactory(wash); },
       {{rcp::PersManufacturer, cmd::Copy, {1, 5}, CArg(0u), CArg(1u)}, {rcp::PersManufacturer, cmd::GetCount, {1}, CArg(), CArg(2u)}},
       {{rcp::PersManufacturer, cmd::Remove, {1}, CArg(5u)}}},
      {"Remove of nothing", [&] { mirror.Remove({}); }, {}, {}},
      {"Clear",
       [&] { mirror.Clear(); },
       {{rcp::PersManufacturer, cmd::Clear, {1}}},
       Joined({ModelUndo(0, "m0"), ModelUndo(1, "m1"), ModelUndo(2, "m2"), ModelUndo(3, "m3")})},
  });
  EXPECT_EQ(mirror.GetLabel(), "Mine");
  EXPECT_EQ(mirror.GetCount(), 4u) << "nothing changes before the engine answers";
}


TEST_F(PrxPersManufacturerTest, AnUnchangedLabelIsStillAnEditThatEndsTheRedoHistory) {
  Build({"Mine", true});
  Mirror().SetLabel("Other");
  m_root.Undo();
  ASSERT_TRUE(m_root.CanRedo());
  Mirror().SetLabel("Mine");
  EXPECT_FALSE(m_root.CanRedo());
  EXPECT_EQ(m_root.GetCountUndo(), 1u);
}

// The engine keeps a removed model aside whole, so a removal waits for nothing its mirror holds: it
// goes with the frame's queued steps, whatever of its content has come. One asked while another is
// on its way waits for that one's answer; a model that goes meanwhile leaves it, and a removal left
// with nothing ends with a log line.
TEST_F(PrxPersManufacturerTest, AModelRemovalGoesWithTheNextFrameWhateverItsMirrorHolds) {
  Build({"Mine", true, {"m0", "m1", "m2", "m3"}});
  CPrxPersManufacturer& mirror = Mirror();
  CPrxPersModel* m1 = mirror.GetItem(1);
  ASSERT_FALSE(m1->IsComplete());
  const unsigned key = StashKeys();
  mirror.Remove({m1});
  EXPECT_FALSE(m_root.CanUndo());
  m_root.SendQueued();
  ASSERT_TRUE(m_root.CanUndo());
  EXPECT_EQ(m_engine.TakeSent(),
            (std::vector<Item>{ModelRemoval(1, key + 1), {rcp::PersManufacturer, cmd::GetCount, {1}, CArg(), CArg(1u)}}));

  CPrxPersModel* m2 = mirror.GetItem(2);
  mirror.Remove({m2});
  m_root.SendQueued();
  EXPECT_TRUE(m_engine.m_macros.empty()) << "behind the removal on its way";
  Feed({{rcp::PersManufacturer, cmd::GetCount, {1}, CArg(3u), CArg(1u)}});
  EXPECT_EQ(mirror.GetItem(1), m2) << "the removed model's mirror went, not the last";
  EXPECT_EQ(ManufacturerItems(m_engine.TakeSent()),
            (std::vector<Item>{ModelRemoval(1, key + 2), {rcp::PersManufacturer, cmd::GetCount, {1}, CArg(), CArg(2u)}}));

  CPrxPersModel* m3 = mirror.GetItem(2);
  support::LogCapture log;
  mirror.Remove({m3});
  m_root.SendQueued();
  EXPECT_TRUE(m_engine.m_macros.empty());
  Feed({Answer(cmd::GetCount, CArg(1u))});
  EXPECT_EQ(mirror.GetCount(), 1u);
  EXPECT_TRUE(ManufacturerItems(m_engine.TakeSent()).empty());
  EXPECT_EQ(m_root.GetCountUndo(), 2u);
  EXPECT_EQ(log.Count("[Proxy] Removal ended: the model \"m3\" went away before it was sent"), 1u);
}

TEST_F(PrxPersManufacturerTest, AModelIsCompleteWhenConfirmedAndOnlyWhileItsManufacturerIsLoaded) {
  Build({"Mine", true, {"m0"}});
  CPrxPersModel& model = *Mirror().GetItem(0);
  model.CheckComplete();
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::PersModel, cmd::ccDigest, {1, 0}, CArg(), CArg(1u)}}));
  EXPECT_FALSE(model.IsComplete()) << "not confirmed yet";
  Feed({{rcp::PersModel, cmd::ccDigest, {1, 0}, CArg(model.GetDigest())}});
  EXPECT_TRUE(model.IsComplete());
  Feed({Answer(cmd::GetState, CArg(0u))});
  ASSERT_EQ(Mirror().GetItem(0), &model);
  EXPECT_FALSE(model.IsComplete()) << "its manufacturer is no longer loaded";
}

// Removals, each on a library of its own: a removal sent waits for its answer before the next goes.
// Each model goes from the highest place down and is kept aside under a key of its own; the undo
// brings each back from the lowest place up.
TEST_F(PrxPersManufacturerTest, RemovalInDescendingOrder) {
  Build({"Mine", true, {"m0", "m1", "m2", "m3"}});
  const unsigned key = StashKeys();
  support::ExpectEdits(m_root, m_engine, {{"descending", [&] { Mirror().Remove({Mirror().GetItem(3), Mirror().GetItem(1)});
        m_root.SendQueued(); },
      {ModelRemoval(3, key + 2), ModelRemoval(1, key + 1), {rcp::PersManufacturer, cmd::GetCount, {1}, CArg(), CArg(1u)}},
      {ModelRestore(1, key + 1), ModelRestore(3, key + 2)}}});
}

TEST_F(PrxPersManufacturerTest, RemovalInAscendingOrder) {
  Build({"Mine", true, {"m0", "m1", "m2", "m3"}});
  const unsigned key = StashKeys();
  support::ExpectEdits(m_root, m_engine, {{"ascending", [&] { Mirror().Remove({Mirror().GetItem(1), Mirror().GetItem(3)});
        m_root.SendQueued(); },
      {ModelRemoval(3, key + 2), ModelRemoval(1, key + 1), {rcp::PersManufacturer, cmd::GetCount, {1}, CArg(), CArg(1u)}},
      {ModelRestore(1, key + 1), ModelRestore(3, key + 2)}}});
}

TEST_F(PrxPersManufacturerTest, RemovalOfRepeatsANullAndAnotherManufacturersModel) {
  Build({"Mine", true, {"m0", "m1", "m2", "m3"}});
  CPrxPersModel* wash = m_root.GetPersonalityManager()->GetItem(0)->GetItem(1);
  const unsigned key = StashKeys();
  support::ExpectEdits(m_root, m_engine, {{"repeats", [&] { Mirror().Remove({Mirror().GetItem(1), nullptr, wash, Mirror().GetItem(1)});
        m_root.SendQueued(); },
      {ModelRemoval(1, key + 1), {rcp::PersManufacturer, cmd::GetCount, {1}, CArg(), CArg(1u)}}, {ModelRestore(1, key + 1)}}});
}

// With "-count" the engine reads every manufacturer at start-up. With models on demand (as the
// frame sets it then) the mirrors list every model with its own values but nothing below it, and
// ask the engine for no digest (a walk of the whole library); choosing a manufacturer, or checking
// one for a copy, mirrors it whole. Without, everything the engine read is mirrored whole at once.
TEST(PrxPersManufacturerPumpTest, WithModelsOnDemandOnlyAChosenManufacturerIsMirroredWhole) {
  for (const bool on_demand : {false, true}) {
    SCOPED_TRACE(on_demand ? "models on demand" : "everything at once");
    support::EnginePump pump;
    for (const support::FixtureManufacturer& manufacturer : support::FixtureLibrary())
      pump.Lay("Personalities", support::FixtureFileName(manufacturer), support::FixtureFile(manufacturer),
               manufacturer.user);
    ASSERT_TRUE(pump.Start({"-count"}));
    CPrxPersManager& mirror = *pump.Proxy().GetPersonalityManager();
    mirror.SetModelsOnDemand(on_demand);
    ASSERT_TRUE(pump.Settle());
    CPersManager& engine = *pump.Engine().GetPersonalityManager();
    ASSERT_EQ(mirror.GetCount(), engine.GetCount());
    ASSERT_GE(mirror.GetCount(), 3u);
    for (unsigned i = 0; i < mirror.GetCount(); ++i) {
      CPrxPersManufacturer& manufacturer = *mirror.GetItem(i);
      CPersManufacturer& twin = *engine.GetItem(i);
      SCOPED_TRACE(twin.GetLabel());
      EXPECT_EQ(manufacturer.GetState(), CPrxPersManufacturer::c_loaded);
      ASSERT_EQ(manufacturer.GetCount(), twin.GetCount());
      if (!on_demand) {
        EXPECT_EQ(support::FirstDifference(twin, manufacturer), "");
      }
      for (unsigned m = 0; m < manufacturer.GetCount(); ++m) {
        const CPrxPersModel& model = *manufacturer.GetItem(m);
        EXPECT_EQ(model.GetLabel(), twin.GetItem(m)->GetLabel());
        EXPECT_EQ(model.GetModified(), twin.GetItem(m)->GetModified());
        EXPECT_EQ(model.IsDropped(), on_demand);
        EXPECT_EQ(model.GetCountMode(), on_demand ? 0u : twin.GetItem(m)->GetCount());
      }
    }
    const auto& answers = pump.ItemsUpByCommand();
    EXPECT_EQ(answers.count(cmd::ccDigest) == 0, on_demand) << "digests answered";

    CPrxPersManufacturer& chosen = *mirror.GetItem(0);
    CPrxPersManufacturer& copied = *mirror.GetItem(mirror.GetCount() - 1);
    chosen.Load();
    copied.CheckComplete();
    // As the browser's copy does: asks again after each drain until confirmed.
    ASSERT_TRUE(pump.Until([&] {
      copied.RecheckComplete();
      return copied.IsComplete();
    }));
    ASSERT_TRUE(pump.Settle());
    EXPECT_EQ(support::FirstDifference(*engine.GetItem(0), chosen), "");
    EXPECT_EQ(chosen.GetDigest(), engine.GetItem(0)->GetDigest());
    EXPECT_EQ(support::FirstDifference(*engine.GetItem(mirror.GetCount() - 1), copied), "");
    EXPECT_EQ(copied.GetDigest(), engine.GetItem(mirror.GetCount() - 1)->GetDigest());
    for (unsigned m = 0; m < mirror.GetItem(1)->GetCount(); ++m)
      EXPECT_EQ(mirror.GetItem(1)->GetItem(m)->IsDropped(), on_demand) << "one nobody chose";
  }
}
