/*
 * Checks how a proxy root hands batches from the engine to its mirrors, what the mirrors ask in
 * return, and how the root is built and torn down. The fixture's tests use an engine that only
 * records, so no request is answered and each reaction can be compared as a list of items or
 * addresses. The tests on EnginePump let commands travel to the engine and back instead. They call
 * Settle before reading the results, because echoes and loaded data arrive later than the call
 * that caused them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/Notify.h"
#include "clipboard/PrxClipboard.h"
#include "proxy/ProxyBuilder.h"
#include "tests/proxy/ProxyFakes.h"
#include "tests/support/EnginePump.h"
#include "tests/support/SoundRecorder.h"

using support::Item;

namespace {

// Level 0 and, for the personality tree, level 1 name the first entry.
Item Notice(TCmdRecepient recepient, unsigned code = NOTIFY_UNKNOWN) {
  // The second level lets one shape serve the whole tree: {0, 0} reaches the first manufacturer as
  // well as its first model. The default code is the one that makes a mirror ask for all its
  // values.
  return {recepient, cmd::Notify, rcp::InPersonalityTree(recepient) ? std::vector<int>{0, 0} : std::vector<int>{0},
          CArg(code)};
}

// The recipients and commands of what was sent, in order.
std::vector<std::pair<TCmdRecepient, TCmdCommand>> Addresses(const std::vector<Item>& items) {
  // Index levels and arguments are dropped here, so tests that compare addresses say nothing about
  // which entry a request was for.
  std::vector<std::pair<TCmdRecepient, TCmdCommand>> addresses;
  for (const Item& item : items) addresses.emplace_back(item.recepient, item.command);
  return addresses;
}

class ProxyBuilderTest : public testing::Test {
 protected:
  // Declared before m_root, which is constructed with its address and, as the later member, is
  // destroyed first. The engine therefore outlives the root that points to it.
  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
};

}  // namespace

TEST_F(ProxyBuilderTest, EachRecipientReachesTheMirrorThatHandlesIt) {
  // A notification with code 0 makes every mirror that exists ask for its values.
  struct Case {
    TCmdRecepient recepient;
    std::vector<TCmdCommand> requests;
  };
  // One manufacturer mirror with one model mirror.
  support::Feed(m_root, {{rcp::PersManager, cmd::GetCount, {}, CArg(1u)},
                         {rcp::PersManufacturer, cmd::GetState, {0}, CArg(1u)},
                         {rcp::PersManufacturer, cmd::GetCount, {0}, CArg(1u)}});
  // Creating the mirrors makes them send requests of their own; these are dropped so that the
  // first case sees only its own.
  m_engine.m_macros.clear();
  const std::vector<TCmdCommand> options = {
      cmd::ccGetAudioOutEnabled, cmd::ccGetEnableKeyboard,  cmd::ccGetCheckUpdates, cmd::ccGetLanguage,
      cmd::ccGetScreenSize,      cmd::ccGetLastCheckUpdate, cmd::ccGetUserName};
  // The order of the commands within a case is part of the expectation. The recording engine never
  // answers, so the GetCount requests sent here create no further mirrors, and the empty cases
  // stay empty whatever ran before them.
  std::vector<Case> cases = {
      {rcp::ColourManager, {cmd::GetCount}},
      {rcp::ColourLibrary, {}},  // no library mirror at index 0 yet
      {rcp::Colour, {}},
      {rcp::FileBrowser, {cmd::GetCount, cmd::ccGetPath, cmd::ccGetSelection}},
      {rcp::File, {}},  // no entry at index 0
      {rcp::FileManager, {cmd::ccGetPath, cmd::ccGetImportFilter}},
      {rcp::Options, options},
      {rcp::Engine, {}},
      {rcp::SyncClient, {cmd::GetCount, cmd::ccGetStatus}},
      {rcp::SyncChange, {}},
      {rcp::UploadManager, {cmd::ccGetProgress, cmd::ccGetError, cmd::GetState}},
      {rcp::FixtureManager, {}},
      {rcp::FixtureSub, {}},
      {rcp::BootManager, {}},
      {99, {}},
      {rcp::PersManager, {cmd::GetCount}},
      {rcp::PersManufacturer, {cmd::ccGetModified, cmd::GetLabel, cmd::GetState, cmd::GetUser}},
      {rcp::PersModel,
       {cmd::ccGetModified, cmd::GetLabel, cmd::GetCountMode, cmd::GetCountSub, cmd::GetCountWheel,
        cmd::ccGetCountChange, cmd::GetClass, cmd::ccGetAlias, cmd::ccGetAngle, cmd::ccGetMatrix}},
  };
  // The model mirror holds no modes, subs, parts or entries yet: items for them stop there.
  for (TCmdRecepient r = rcp::PersMode; r <= rcp::PersModeSubSlotColour; ++r)
    if (rcp::InPersonalityTree(r)) cases.push_back({r, {}});

  // TakeSent empties the record after each case, so a request sent in answer to one notice cannot
  // show up in the next comparison.
  for (const Case& c : cases) {
    SCOPED_TRACE(CmdRecepientToString(c.recepient));
    support::Feed(m_root, {Notice(c.recepient)});
    std::vector<std::pair<TCmdRecepient, TCmdCommand>> expected;
    for (TCmdCommand command : c.requests) expected.emplace_back(c.recepient, command);
    EXPECT_EQ(Addresses(m_engine.TakeSent()), expected);
  }
  // Each case fed one batch, and the set-up fed one more for its three items. None of this traffic
  // may count as something the user can undo.
  EXPECT_EQ(m_root.GetCountReceived(), cases.size() + 1);
  EXPECT_FALSE(m_root.CanUndo());
}

TEST_F(ProxyBuilderTest, ItemsOfABatchAreHandledInOrderAndOneBatchCountsOnce) {
  // Five notices go in and three lead to requests: the manufacturer has no mirror and 99 matches
  // no recipient. NOTIFY_USER narrows the options mirror to the user name, where the default code
  // would make it ask for seven values.
  support::Feed(m_root, {Notice(rcp::PersManufacturer), Notice(rcp::PersManager), Notice(rcp::Options, NOTIFY_USER),
                         Notice(99), Notice(rcp::ColourManager)});
  EXPECT_EQ(Addresses(m_engine.Sent()), (std::vector<std::pair<TCmdRecepient, TCmdCommand>>{
                                            {rcp::PersManager, cmd::GetCount},
                                            {rcp::Options, cmd::ccGetUserName},
                                            {rcp::ColourManager, cmd::GetCount}}))
      << "no manufacturer mirror at index 0 yet";
  EXPECT_EQ(m_engine.m_macros.size(), 3u) << "each mirror asks in a batch of its own";
  EXPECT_EQ(m_root.GetCountReceived(), 1u);
  support::Feed(m_root, {});
  EXPECT_EQ(m_root.GetCountReceived(), 2u) << "an empty batch counts too";
}

// Feeds each command as if the engine had sent it. The last two cases show that other commands
// addressed to the engine recipient play nothing.
TEST_F(ProxyBuilderTest, TheEnginesBeepsPlayTheirSounds) {
  support::SoundRecorder sounds;
  struct Case {
    TCmdCommand command;
    std::vector<std::string> played;
  };
  const Case cases[] = {{cmd::ccBeepPositive, {"positive"}},
                        {cmd::ccBeepSuccess, {"success"}},
                        {cmd::ccBeepFailure, {"failure"}},
                        {cmd::ccBeepNegative, {"negative"}},
                        {cmd::Notify, {}},
                        {cmd::GetCount, {}}};
  for (const Case& c : cases) {
    sounds.Clear();
    support::Feed(m_root, {{rcp::Engine, c.command}});
    EXPECT_EQ(sounds.Played(), c.played) << CmdCommandToString(c.command);
  }
  // The record is not cleared between cases, so this covers all six commands: a beep that is
  // played must not be sent down again.
  EXPECT_TRUE(m_engine.m_macros.empty()) << "nothing is sent back";
}

// The sending half of a beep: the root only passes the request on. This engine does not echo, so
// the recorder has to stay silent even after both calls.
TEST_F(ProxyBuilderTest, BeepsAskTheEngineWithoutEnteringTheHistory) {
  support::SoundRecorder sounds;
  m_root.BeepSuccess();
  m_root.BeepPositive();
  EXPECT_EQ(m_engine.Sent(),
            (std::vector<Item>{{rcp::Engine, cmd::ccBeepSuccess}, {rcp::Engine, cmd::ccBeepPositive}}));
  EXPECT_TRUE(sounds.Played().empty()) << "the sound waits for the engine's echo";
  EXPECT_FALSE(m_root.CanUndo());
}

TEST_F(ProxyBuilderTest, RefreshAsksTheSyncFileColourAndOptionsMirrors) {
  m_root.Refresh();
  // A mirror may ask for several values in a row, so only neighbouring repeats are merged. A
  // recipient that came back after another one would appear twice and fail the comparison.
  std::vector<TCmdRecepient> recipients;
  for (const auto& [recepient, command] : Addresses(m_engine.Sent()))
    if (recipients.empty() || recipients.back() != recepient) recipients.push_back(recepient);
  EXPECT_EQ(recipients, (std::vector<TCmdRecepient>{rcp::SyncClient, rcp::FileManager, rcp::FileBrowser,
                                                    rcp::ColourManager, rcp::Options}));
}

TEST(ProxyBuilderLifeTest, BuildsEverythingEmptyAndTearsItDownInOrder) {
  support::RecordingEngine engine;
  auto root = std::make_unique<CProxyBuilder>(&engine, CPrxClipboard::Link());
  ASSERT_NE(root->GetClipboard(), nullptr);
  ASSERT_NE(root->GetGoboManager(), nullptr);
  EXPECT_EQ(root->GetGoboManager()->GetProxy(), root.get());

  const std::vector<CSubject*> selections = {root->GetSelectionFactoryManufacturer(),
                                             root->GetSelectionFactoryModel(),
                                             root->GetSelectionUserManufacturer(),
                                             root->GetSelectionUserModel(),
                                             root->GetSelectionMode(),
                                             root->GetSelectionSub(),
                                             root->GetSelectionWheel(),
                                             root->GetSelectionSlot(),
                                             root->GetSelectionRange()};
  // A generic lambda, because the selections have different types and the CSubject pointers
  // collected above do not offer GetCount or GetMax.
  const auto empty = [](const auto* selection) { return selection->GetCount() == 0 && selection->GetMax() == 512; };
  EXPECT_TRUE(empty(root->GetSelectionFactoryManufacturer()));
  EXPECT_TRUE(empty(root->GetSelectionFactoryModel()));
  EXPECT_TRUE(empty(root->GetSelectionUserManufacturer()));
  EXPECT_TRUE(empty(root->GetSelectionUserModel()));
  EXPECT_TRUE(empty(root->GetSelectionMode()));
  EXPECT_TRUE(empty(root->GetSelectionSub()));
  EXPECT_TRUE(empty(root->GetSelectionWheel()));
  EXPECT_TRUE(empty(root->GetSelectionSlot()));
  EXPECT_TRUE(empty(root->GetSelectionRange()));

  // Every subject the root owns, in the order the destructors must release them.
  std::vector<CSubject*> order(selections.rbegin(), selections.rend());
  // The root comes last: it is a subject itself, and its own release is expected only after
  // everything it owns has gone.
  const std::vector<CSubject*> rest = {root->GetSyncClient(),         root->GetUploadManager(), root->GetClipboard(),
                                       root->GetFileManager(),        root->GetFileBrowser(),   root->GetOptions(),
                                       root->GetPersonalityManager(), root->GetColourManager(), root.get()};
  order.insert(order.end(), rest.begin(), rest.end());
  support::RecordingObserver observer;
  // The observer has to be attached while the subjects exist, since the release notifications sent
  // during destruction are the only trace of the order.
  for (CSubject* subject : order) observer.AddSubject(subject);

  root.reset();
  // The pointers in both lists are dangling from here on, so they may be compared but not
  // followed. Neighbouring repeats are merged first, so this loop checks the order alone; the size
  // comparison after it then shows that no subject reported twice. Nine selections and nine others
  // make 18 notifications.
  std::vector<CSubject*> released;
  for (std::size_t i = 0; i < observer.m_from.size(); ++i) {
    EXPECT_EQ(observer.m_codes[i], NOTIFY_RELEASE);
    if (released.empty() || released.back() != observer.m_from[i]) released.push_back(observer.m_from[i]);
  }
  EXPECT_EQ(released, order);
  EXPECT_EQ(observer.m_from.size(), order.size()) << "each told once";
  EXPECT_TRUE(engine.m_macros.empty()) << "nothing is sent on the way down";
}

// The roots own their mirrors through plain pointers: a copy would delete every mirror twice.
TEST(ProxyBuilderLifeTest, TheRootsCannotBeCopied) {
  EXPECT_FALSE(std::is_copy_constructible_v<CProxyPersonality>);
  EXPECT_FALSE(std::is_copy_assignable_v<CProxyPersonality>);
  EXPECT_FALSE(std::is_copy_constructible_v<CProxyBuilder>);
  EXPECT_FALSE(std::is_copy_assignable_v<CProxyBuilder>);
}

// The whole round trip of a beep, with the sound expected only after the echo has come up.
TEST(ProxyBuilderPumpTest, TheSuccessSoundPlaysOnlyOnceTheEngineHasEchoedIt) {
  support::SoundRecorder sounds;
  support::EnginePump pump;
  pump.LayEmpty("Personalities");
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  // Counters are read after the pump has settled, so start-up traffic is already in them and the
  // differences below belong to the beep alone.
  const uint64_t frames = pump.Frames();
  const uint64_t up = pump.ItemsUp();
  const uint64_t down = pump.ItemsDown();
  const uint64_t ticks = pump.Ticks();
  sounds.Clear();

  pump.Proxy().BeepSuccess();
  EXPECT_TRUE(sounds.Played().empty());
  ASSERT_TRUE(pump.Settle());
  EXPECT_EQ(sounds.Played(), std::vector<std::string>{"success"});
  // One request goes down and one echo comes up, in a single frame. Ticks are only bounded from
  // below, as settling may take more than one.
  EXPECT_EQ(pump.ItemsDown(), down + 1);
  EXPECT_EQ(pump.ItemsUp(), up + 1);
  EXPECT_EQ(pump.Frames(), frames + 1);
  EXPECT_GE(pump.Ticks(), ticks + 1);

  pump.Proxy().BeepPositive();
  ASSERT_TRUE(pump.Settle());
  // The recorder was not cleared in between, so the first sound is still listed before the second.
  EXPECT_EQ(sounds.Played(), (std::vector<std::string>{"success", "positive"}));
}

// Guards against Settle returning while only part of the echoes has come up: every total must
// match the whole batch.
TEST(ProxyBuilderPumpTest, SettlingWaitsForEveryEchoOfABatchTheEngineIsStillWorkingOn) {
  support::SoundRecorder sounds;
  support::EnginePump pump;
  pump.LayEmpty("Personalities");
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  const uint64_t up = pump.ItemsUp();
  const uint64_t down = pump.ItemsDown();
  sounds.Clear();

  // One batch is routed in one tick, each echo going up as a batch of its own while the tick runs.
  constexpr unsigned c_beeps = 5000;
  CCmdMacro batch;
  for (unsigned i = 0; i < c_beeps; ++i) batch.Add(CCmdItem(rcp::Engine, cmd::ccBeepPositive));
  // The batch is handed over in one call, so 5000 items go down together while 5000 separate
  // echoes come back. Stopping at the first echo would leave the sounds and the items up short of
  // c_beeps.
  pump.Proxy().SendToEngine(batch);
  ASSERT_TRUE(pump.Settle());
  EXPECT_EQ(sounds.Played().size(), c_beeps);
  EXPECT_EQ(pump.ItemsDown(), down + c_beeps);
  EXPECT_EQ(pump.ItemsUp(), up + c_beeps);
}

TEST(ProxyBuilderPumpTest, SettlingWaitsForAManufacturersLoadingThread) {
  // The 500 models give the loading thread real work, and their number is what the mirror must
  // report at the end.
  std::string xml = "<?xml version=\"1.0\"?><personalities><manufacturer label=\"Acme\" revision=\"3\">";
  for (int i = 0; i < 500; ++i)
    xml +=
        "<model label=\"M" + std::to_string(i) + "\"><mode label=\"Basic\"><part attribute=\"Dimmer\"/></mode></model>";
  xml += "</manufacturer></personalities>";
  support::EnginePump pump;
  pump.Lay("Personalities", "Acme.xml", xml);
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  CPrxPersManufacturer& acme = *pump.Proxy().GetPersonalityManager()->GetItem(0);
  // Settling after the start brings up the manufacturer but not its models; the state stays 0
  // until Load is called.
  ASSERT_EQ(acme.GetState(), 0u);

  acme.Load();
  ASSERT_TRUE(pump.Settle());
  // Checked before the mirror's values: once Settle returns, no loading thread may still be
  // running, and what it produced must have reached the proxy.
  EXPECT_EQ(TThreadManufacturer::GetCountAlive(), 0u);
  // The models' list and the loaded state have come up from the manufacturer.
  EXPECT_EQ(acme.GetState(), 1u);
  EXPECT_EQ(acme.GetCount(), 500u);
}
