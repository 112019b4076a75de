#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Reason.h"
#include "app/Notify.h"
#include "core/CmdItem.h"
#include "core/Shortage.h"
#include "proxy/Proxy.h"
#include "proxy/Requests.h"
#include "tests/proxy/ProxyFakes.h"
#include "tests/support/TestHeap.h"
#include "tests/support/LogCapture.h"

namespace {

// An undoable edit: set label `to`, undone by setting it back to `from`.
CCmdMacro Edit(unsigned to, unsigned from) {
  CCmdItem item(rcp::PersModel, cmd::SetLabel);
  item.SetArgument1(CArg(to));
  CCmdItem undo(rcp::PersModel, cmd::SetLabel);
  undo.SetArgument1(CArg(from));
  CCmdMacro macro;
  macro.Add(item);
  macro.AddUndo(undo);
  return macro;
}

CCmdMacro Request() {
  CCmdMacro macro;
  macro.Add(CCmdItem(rcp::PersManager, cmd::GetCount));
  return macro;
}

class ProxyTest : public testing::Test {
 protected:
  void SetUp() override {
    m_proxy.Attach(&m_observer);
  }
  unsigned SentValue(std::size_t i) const { return m_engine.m_macros.at(i).GetItem(0).GetArgument1().GetUnsigned(); }

  support::RecordingEngine m_engine;
  CProxy m_proxy{&m_engine};
  support::RecordingObserver m_observer;
};

}  // namespace

TEST_F(ProxyTest, SeventeenEditsLeaveSixteenToUndo) {
  for (unsigned i = 1; i <= 17; ++i) m_proxy.SendToEngine(Edit(i, i - 1));
  EXPECT_EQ(m_proxy.GetCountUndo(), 16u);
  for (int i = 0; i < 16; ++i) {
    ASSERT_TRUE(m_proxy.CanUndo());
    m_proxy.Undo();
  }
  EXPECT_FALSE(m_proxy.CanUndo());
  // The last undo set the label back to 1: the first edit can no longer be undone.
  EXPECT_EQ(SentValue(m_engine.m_macros.size() - 1), 1u);
  EXPECT_EQ(m_proxy.GetCountRedo(), 16u);
}

TEST_F(ProxyTest, UndoSendsTheInverseAndRedoTheEditAgain) {
  m_proxy.SendToEngine(Edit(5, 4));
  m_proxy.Undo();
  m_proxy.Redo();
  ASSERT_EQ(m_engine.m_macros.size(), 3u);
  EXPECT_EQ(SentValue(0), 5u);
  EXPECT_EQ(SentValue(1), 4u);
  EXPECT_EQ(SentValue(2), 5u);
  EXPECT_TRUE(m_proxy.CanUndo());
  EXPECT_FALSE(m_proxy.CanRedo());
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{0, 0, 0}));
}

TEST_F(ProxyTest, AnEditClearsTheRedoHistoryARequestDoesNot) {
  m_proxy.SendToEngine(Edit(1, 0));
  m_proxy.SendToEngine(Edit(2, 1));
  m_proxy.Undo();
  m_proxy.SendToEngine(Request());
  EXPECT_TRUE(m_proxy.CanRedo());
  EXPECT_EQ(m_observer.m_codes.size(), 3u) << "requests notify nobody";
  m_proxy.SendToEngine(Edit(3, 1));
  EXPECT_FALSE(m_proxy.CanRedo());
  EXPECT_EQ(m_proxy.GetCountUndo(), 2u);
}

// The edits one input sends are one step: its records in the order sent, what undoes them in the
// reverse order, so that one undo takes all of it back; a request sent among them waits behind it, in
// its order; nothing reaches the engine before the input ends, and nested scopes send once.
TEST_F(ProxyTest, OneInputsEditsAreOneStepUndoneAtOnce) {
  {
    const CProxy::COneStep input(&m_proxy);
    m_proxy.SendToEngine(Edit(1, 0));
    m_proxy.SendToEngine(Request());
    {
      const CProxy::COneStep inner(&m_proxy);
      m_proxy.SendToEngine(Edit(2, 1));
    }
    EXPECT_TRUE(m_engine.m_macros.empty());
  }
  ASSERT_EQ(m_engine.m_macros.size(), 2u);
  EXPECT_EQ(m_proxy.GetCountUndo(), 1u);
  const auto label = [](unsigned value) {
    return support::Item{rcp::PersModel, cmd::SetLabel, {}, support::U(value)};
  };
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<support::Item>{label(1), label(2), {rcp::PersManager, cmd::GetCount}}));
  m_proxy.Undo();
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<support::Item>{label(1), label(0)}));
  EXPECT_EQ(m_proxy.GetCountRedo(), 1u);
  // An undo asked within an input sends what the input gathered first.
  m_proxy.Redo();
  m_engine.m_macros.clear();
  {
    const CProxy::COneStep input(&m_proxy);
    m_proxy.SendToEngine(Edit(3, 2));
    m_proxy.Undo();
  }
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<support::Item>{label(3), label(2)}));
  EXPECT_EQ(m_proxy.GetCountUndo(), 1u);
  EXPECT_EQ(m_proxy.GetCountRedo(), 1u);
}

TEST_F(ProxyTest, EmptyBatchesAndMissingEngineChangeNothing) {
  CCmdMacro only_undo;
  only_undo.AddUndo(CCmdItem(rcp::PersModel, cmd::SetLabel));
  m_proxy.SendToEngine(only_undo);
  m_proxy.SendToEngine(CCmdMacro());
  m_proxy.Undo();
  m_proxy.Redo();
  EXPECT_TRUE(m_engine.m_macros.empty());
  EXPECT_FALSE(m_proxy.CanUndo());
  EXPECT_TRUE(m_observer.m_codes.empty());

  CProxy detached(nullptr);
  detached.SendToEngine(Edit(1, 0));
  EXPECT_FALSE(detached.CanUndo());

  m_proxy.ClearUndoAndRedo();
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{0});
}

namespace {

// The removal of the manufacturers at `places` (descending), each kept under the key 100 + place,
// ending with a count request, as the library's mirror sends one: its undo brings them back from the
// lowest place up.
CCmdMacro Removal(const std::vector<int>& places) {
  CCmdMacro macro;
  for (int place : places) {
    CCmdItem remove(rcp::PersManager, cmd::Remove);
    remove.SetArgument1(CArg(static_cast<unsigned>(place)));
    remove.SetArgument2(CArg(100u + static_cast<unsigned>(place)));
    macro.Add(remove);
  }
  for (auto place = places.rbegin(); place != places.rend(); ++place) {
    CCmdItem restore(rcp::PersManager, cmd::ccRestoreStashed);
    restore.SetIndex(*place);
    restore.SetArgument1(CArg(100u + static_cast<unsigned>(*place)));
    macro.AddUndo(restore);
  }
  macro.Add(CCmdItem(rcp::PersManager, cmd::GetCount));
  return macro;
}

CCmdMacro Rename(const std::string& from, const std::string& to) {
  CCmdItem rename(rcp::PersManufacturer, cmd::SetLabel);
  rename.SetIndex(0);
  rename.SetArgument1(CArg(to));
  CCmdItem back(rename);
  back.SetArgument1(CArg(from));
  CCmdMacro macro;
  macro.Add(rename);
  macro.AddUndo(back);
  return macro;
}

bool RemovalOf(const CCmdItem& item, unsigned key) {
  return item.GetCommand() == cmd::Remove && item.GetArgument2().GetType() == atUnsigned &&
         item.GetArgument2().GetUnsigned() == key;
}

bool RestoreOf(const CCmdItem& item, unsigned key) {
  return item.GetCommand() == cmd::ccRestoreStashed && item.GetArgument1().GetUnsigned() == key;
}

}  // namespace

// A change the engine refused by name changed nothing, and nothing after it in its batch was carried
// out: the step keeps what was carried out before it. The rest of a new step never happened and
// leaves the history; the rest of an undo or a redo goes back where it was, for the user to ask
// again. A refusal that comes after the step moved on finds it where it stands and is forgotten.
TEST_F(ProxyTest, ARefusedChangeKeepsWhatWasCarriedOutAndAnUndoOrRedoStaysToAskAgain) {
  using TRefused = CProxy::TRefusedStep;
  const auto removal_of = [](unsigned key) {
    return [key](const CCmdItem& i) { return RemovalOf(i, key); };
  };
  const auto restore_of = [](unsigned key) {
    return [key](const CCmdItem& i) { return RestoreOf(i, key); };
  };
  // The rename of manufacturer 0 that asked for a label other than `kept`, the one it has.
  const auto rename_from = [](const std::string& kept) {
    return [kept](const CCmdItem& i) {
      return i.GetCommand() == cmd::SetLabel && i.GetIndex() == 0 && i.GetArgument1().GetString() != kept;
    };
  };
  struct Case {
    const char* name;
    std::vector<CCmdMacro> sent;
    unsigned undos;  // undone before the refusal came
    unsigned redos;  // redone after those
    CProxy::TPick refused;
    TRefused kept;
    std::size_t undo_left;
    std::size_t redo_left;
  };
  const Case cases[] = {
      {"a removal refused", {Edit(1, 0), Removal({0})}, 0, 0, removal_of(100), TRefused::Forgotten, 1, 0},
      {"the second of two removals refused", {Removal({2, 0})}, 0, 0, removal_of(100), TRefused::Forgotten, 1, 0},
      // Nothing after the refused record was carried out.
      {"the first of two removals refused", {Removal({2, 0})}, 0, 0, removal_of(102), TRefused::Forgotten, 0, 0},
      {"a removal undone before its refusal came", {Edit(1, 0), Removal({0})}, 1, 0, removal_of(100),
       TRefused::Forgotten, 1, 0},
      {"the undo of a removal refused", {Edit(1, 0), Removal({0})}, 1, 0, restore_of(100), TRefused::UndoKept, 2, 0},
      {"the redo of a removal refused", {Edit(1, 0), Removal({0})}, 1, 1, removal_of(100), TRefused::RedoKept, 1, 1},
      // The lower comes back first and was carried out: it stays undone, the other stays to undo.
      {"the undo of two removals refused at the second", {Removal({2, 0})}, 1, 0, restore_of(102), TRefused::UndoKept,
       1, 1},
      {"the undo of two removals refused at the first", {Removal({2, 0})}, 1, 0, restore_of(100), TRefused::UndoKept, 1,
       0},
      {"the redo of two removals refused at the second", {Removal({2, 0})}, 1, 1, removal_of(100), TRefused::RedoKept,
       1, 1},
      {"a rename refused", {Rename("A", "B"), Rename("B", "C")}, 0, 0, rename_from("B"), TRefused::Forgotten, 1, 0},
      // The first rename undoes to the label kept too, but was sent before the one refused.
      {"a rename undone before its refusal came", {Rename("A", "B"), Rename("B", "A"), Rename("A", "C")}, 1, 0,
       rename_from("A"), TRefused::Forgotten, 2, 0},
      {"the undo of a rename refused", {Rename("A", "B")}, 1, 0, rename_from("B"), TRefused::UndoKept, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_proxy.ClearUndoAndRedo();
    for (const CCmdMacro& macro : c.sent) m_proxy.SendToEngine(macro);
    for (unsigned i = 0; i < c.undos; ++i) m_proxy.Undo();
    for (unsigned i = 0; i < c.redos; ++i) m_proxy.Redo();
    EXPECT_EQ(m_proxy.TakeRefused(c.refused), c.kept);
    EXPECT_EQ(m_proxy.GetCountUndo(), c.undo_left);
    EXPECT_EQ(m_proxy.GetCountRedo(), c.redo_left);
  }

  // Of two removals the engine refused the second: the step brings back and removes the first alone.
  m_proxy.ClearUndoAndRedo();
  m_proxy.SendToEngine(Removal({2, 0}));
  ASSERT_EQ(m_proxy.TakeRefused(removal_of(100)), TRefused::Forgotten);
  m_engine.m_macros.clear();
  m_proxy.Undo();
  m_proxy.Redo();
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<support::Item>{
                                     {rcp::PersManager, cmd::ccRestoreStashed, {2}, support::U(102)},
                                     {rcp::PersManager, cmd::Remove, {}, support::U(2), support::U(102)},
                                     {rcp::PersManager, cmd::GetCount},
                                 }));
  // Nothing holds that change: the history stays as it is.
  EXPECT_EQ(m_proxy.TakeRefused(removal_of(100)), TRefused::None);
  EXPECT_EQ(m_proxy.GetCountUndo(), 1u);

  // The undo of both refused at the higher: the lower came back and is redone alone; the higher is
  // undone alone, at its place, once asked again.
  m_proxy.ClearUndoAndRedo();
  m_proxy.SendToEngine(Removal({2, 0}));
  m_proxy.Undo();
  ASSERT_EQ(m_proxy.TakeRefused(restore_of(102)), TRefused::UndoKept);
  m_engine.m_macros.clear();
  m_proxy.Undo();
  m_proxy.Redo();
  m_proxy.Redo();
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<support::Item>{
                                     {rcp::PersManager, cmd::ccRestoreStashed, {2}, support::U(102)},
                                     {rcp::PersManager, cmd::Remove, {}, support::U(2), support::U(102)},
                                     {rcp::PersManager, cmd::GetCount},
                                     {rcp::PersManager, cmd::Remove, {}, support::U(0), support::U(100)},
                                     {rcp::PersManager, cmd::GetCount},
                                 }));
  EXPECT_EQ(m_proxy.GetCountUndo(), 2u);
  EXPECT_EQ(m_proxy.GetCountRedo(), 0u);
}

// A batch whose build throws (out of memory in a huge paste), built on its own thread or within
// the call, is refused: nothing of it reaches the engine, no step is recorded and the redo history
// stays; the requests given for the refusal go in its place, before what was sent meanwhile; the
// observers are told why, and the next batch is built and sent as any.
TEST_F(ProxyTest, ABatchWhoseBuildThrowsSendsOnlyItsRefusalAndRecordsNoStep) {
  using support::Item;
  using support::U;
  struct Case {
    const char* what;
    bool off_thread;
    std::function<void()> thrown;
    std::string why;
  };
  const Case cases[] = {
      {"out of memory, on its thread", true, [] { throw std::bad_alloc(); }, "There is not enough memory to make it"},
      {"out of memory, within the call", false, [] { throw std::bad_alloc(); }, "There is not enough memory to make it"},
      {"a library's error, on its thread", true, [] { throw std::length_error("too long"); },
       "It could not be made: too long"},
  };
  CCmdMacro undo_only;
  undo_only.AddUndo(CCmdItem(rcp::PersManager, cmd::Remove));
  const CCmdMacro asked = SingleCommand(rcp::Options, cmd::ccGetUserName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_proxy.ClearUndoAndRedo();
    m_proxy.SendToEngine(Edit(1, 0));
    m_proxy.Undo();
    m_engine.m_macros.clear();
    m_observer.Clear();

    m_proxy.SendToEngineWhenBuilt(
        undo_only,
        [&c](CCmdMacro& batch, std::stop_token) {
          for (unsigned i = 0; i < 1000; ++i) batch.Add(CCmdItem(rcp::PersManager, cmd::Add));
          c.thrown();
        },
        c.off_thread, Request());
    if (c.off_thread) m_proxy.SendToEngine(asked);
    // Waits for the build: the redo still there is the newest step.
    m_proxy.Redo();
    std::vector<Item> sent = {{rcp::PersManager, cmd::GetCount}, {rcp::PersModel, cmd::SetLabel, {}, U(1)}};
    if (c.off_thread) sent.insert(sent.begin() + 1, Item{rcp::Options, cmd::ccGetUserName});
    EXPECT_EQ(m_engine.TakeSent(), sent);
    EXPECT_EQ(m_proxy.GetCountUndo(), 1u);
    EXPECT_FALSE(m_proxy.CanRedo());
    EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_REFUSED, NOTIFY_UNKNOWN}));
    EXPECT_EQ(reasons::English(m_proxy.GetRefusal()), c.why);

    m_proxy.SendToEngineWhenBuilt(
        undo_only, [](CCmdMacro& batch, std::stop_token) { batch.Add(CCmdItem(rcp::PersManager, cmd::Add)); },
        c.off_thread, Request());
    m_proxy.Undo();
    EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::PersManager, cmd::Add}, {rcp::PersManager, cmd::Remove}}));
    EXPECT_FALSE(m_proxy.IsBuilding());
  }
}

namespace {

// An engine link that numbers the batches it receives and has them answered when the test says.
class SequencedEngine : public support::RecordingEngine {
 public:
  bool Receive(const CCmdMacro& macro) override {
    RecordingEngine::Receive(macro);
    ++m_sent;
    return true;
  }
  uint64_t GetSequenceSent() override { return m_sent; }
  bool HasDelivered(uint64_t sequence) override { return m_delivered >= sequence; }
  bool IsBusy() override { return m_busy; }
  void AnswerAll() { m_delivered = m_sent; }

  uint64_t m_sent = 0;
  uint64_t m_delivered = 0;
  bool m_busy = false;
};

}  // namespace

// The requests whose answer a screen acts on are named in one place, and a batch without undo items
// that holds one is awaited as an edit is: a step is on its way until its answers are in.
TEST(ProxyAwaitedTest, RequestsAScreenActsOnAreAwaitedAndNoOthers) {
  SequencedEngine engine;
  CProxy proxy(&engine);
  struct Case {
    TCmdRecepient recepient;
    TCmdCommand command;
    bool awaited;
  };
  const Case cases[] = {
      {rcp::PersManager, cmd::ccSave, true},
      {rcp::PersManager, cmd::ccExportRafinUser, true},
      {rcp::PersManufacturer, cmd::ccSave, true},
      {rcp::UploadManager, cmd::ccUpload, true},
      {rcp::Options, cmd::ccSetAudioOutEnabled, true},
      {rcp::Options, cmd::ccSetCheckUpdates, true},
      {rcp::Options, cmd::ccSetEnableKeyboard, true},
      {rcp::Options, cmd::ccSetTabColour, true},
      {rcp::Options, cmd::ccSetScreenSize, true},
      {rcp::Options, cmd::ccSetLastCheckUpdate, true},
      {rcp::Options, cmd::ccSetUserName, true},
      {rcp::Options, cmd::ccSetLanguage, true},
      // Values the mirrors ask for, and what no screen waits to hear.
      {rcp::PersManager, cmd::GetCount, false},
      {rcp::PersManager, cmd::Reload, false},
      {rcp::PersManufacturer, cmd::Load, false},
      {rcp::PersManufacturer, cmd::ccDigest, false},
      {rcp::PersModel, cmd::ccSave, false},
      {rcp::UploadManager, cmd::ccCancelUpload, false},
      {rcp::UploadManager, cmd::ccGetProgress, false},
      {rcp::Options, cmd::ccGetUserName, false},
      {rcp::Engine, cmd::ccBeepSuccess, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CmdRecepientToString(c.recepient) + " " + CmdCommandToString(c.command));
    const CCmdItem item(c.recepient, c.command);
    EXPECT_EQ(IsAwaited(item), c.awaited);
    // After a value the mirrors ask for, in one batch.
    CCmdMacro batch = Request();
    batch.Add(item);
    proxy.SendToEngine(batch);
    EXPECT_EQ(proxy.IsStepOnItsWay(), c.awaited);
    EXPECT_EQ(proxy.HoldsInput(), c.awaited);
    engine.AnswerAll();
    EXPECT_FALSE(proxy.IsStepOnItsWay());
  }
}

namespace {

// A work that holds the input, keeping what the proxy root calls; its refusal keeps its hold.
struct HeldWork {
  void Take(CProxy& proxy) {
    hold = proxy.HoldInput({.waits_for = [] { return std::string("\"m0\""); },
                            .advance = [this] { ++advanced; },
                            .progress = [this] { return progress; },
                            .refuse = [this](const std::string& why) { refused.push_back(why); }});
  }
  CProxy::CInputHold hold;
  uint64_t progress = 0;
  unsigned advanced = 0;
  std::vector<std::string> refused;
};

class ProxyHoldTest : public testing::Test {
 protected:
  void Frames(unsigned frames) {
    for (unsigned frame = 0; frame < frames; ++frame) m_proxy.CheckHolds();
  }

  // The build of the batch in "a batch being built" waits until it is let go.
  std::mutex m_mutex;
  std::condition_variable_any m_may_build;
  bool m_built = false;
  SequencedEngine m_engine;
  CProxy m_proxy{&m_engine};
  HeldWork m_work;
};

}  // namespace

// Whatever a hold waits for, it ends once it has seen no progress for its rounds with every answer
// in: its progress starts the count anew, its end is logged with what it waited for, it is refused
// once with the reason, and the input goes on even though the work still keeps its hold.
TEST_F(ProxyHoldTest, AHoldWithoutProgressEndsAfterItsRoundsAndIsRefusedOnce) {
  support::LogCapture log;
  m_work.Take(m_proxy);
  ASSERT_TRUE(m_proxy.HoldsInput());
  Frames(CProxy::c_hold_rounds - 1);
  ++m_work.progress;
  Frames(CProxy::c_hold_rounds);
  EXPECT_TRUE(m_proxy.HoldsInput()) << "its progress started the rounds anew";
  EXPECT_TRUE(m_work.refused.empty());
  m_proxy.OnDrained();
  EXPECT_EQ(m_work.advanced, 1u);

  Frames(1);
  EXPECT_FALSE(m_proxy.HoldsInput());
  EXPECT_TRUE(m_work.hold.Holds());
  ASSERT_EQ(m_work.refused.size(), 1u);
  EXPECT_EQ(reasons::English(m_work.refused[0]), "Could not read all of \"m0\"");
  EXPECT_EQ(log.Count("[Proxy] An input hold ended after " + std::to_string(CProxy::c_hold_rounds) +
                      " rounds without progress, every answer in; it waited for \"m0\""),
            1u)
      << log.Text();
  Frames(CProxy::c_hold_rounds);
  m_proxy.OnDrained();
  EXPECT_EQ(m_work.refused.size(), 1u);
  EXPECT_EQ(m_work.advanced, 1u) << "an ended work goes on no more";

  // Let go before its end, a hold is never refused.
  HeldWork released;
  released.Take(m_proxy);
  released.hold.Release();
  Frames(CProxy::c_hold_rounds);
  EXPECT_TRUE(released.refused.empty());
}

// A round ends only at a frame that finds every batch sent since it began answered and handed
// over, no batch being built and the engine doing nothing of its own that answers later. A mirror
// that asks the same again at every answer still ends one round per round trip.
TEST_F(ProxyHoldTest, RoundsCountOnlyWhileEveryAnswerIsIn) {
  struct Case {
    const char* what;
    std::function<void()> hold_back;  // as the hold is taken
    std::function<void()> let_go;
  };
  const Case cases[] = {
      {"answers on their way", [&] { m_proxy.SendToEngine(Request()); }, [&] { m_engine.AnswerAll(); }},
      {"the engine reading a manufacturer", [&] { m_engine.m_busy = true; }, [&] { m_engine.m_busy = false; }},
      {"a batch being built",
       [&] {
         m_proxy.SendToEngineWhenBuilt(Edit(1, 0), [this](CCmdMacro& batch, std::stop_token stop) {
           batch.Add(CCmdItem(rcp::PersManager, cmd::Add));
           std::unique_lock<std::mutex> lock(m_mutex);
           m_may_build.wait(lock, stop, [this] { return m_built; });
         });
       },
       [&] {
         {
           std::lock_guard<std::mutex> lock(m_mutex);
           m_built = true;
         }
         m_may_build.notify_all();
         while (m_proxy.IsBuilding()) {
           std::this_thread::yield();
           m_proxy.SendBuilt();
         }
         m_engine.AnswerAll();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.hold_back();
    HeldWork work;
    work.Take(m_proxy);
    Frames(3 * CProxy::c_hold_rounds);
    EXPECT_TRUE(work.refused.empty());
    c.let_go();
    Frames(CProxy::c_hold_rounds - 1);
    EXPECT_TRUE(work.refused.empty());
    Frames(1);
    EXPECT_EQ(work.refused.size(), 1u);
  }

  HeldWork asking;
  asking.Take(m_proxy);
  for (unsigned frame = 0; frame < CProxy::c_hold_rounds; ++frame) {
    m_engine.AnswerAll();
    m_proxy.SendToEngine(Request());
    m_proxy.CheckHolds();
  }
  EXPECT_EQ(asking.refused.size(), 1u);
}

namespace {

// An engine link without the memory to take the next `m_refusals` batches.
class RefusingEngine : public SequencedEngine {
 public:
  bool Receive(const CCmdMacro& macro) override {
    if (m_refusals > 0) {
      --m_refusals;
      return false;
    }
    return SequencedEngine::Receive(macro);
  }
  unsigned m_refusals = 0;
};

// The labels the engine was asked to set, batch by batch.
std::vector<unsigned> LabelsAsked(const RefusingEngine& engine) {
  std::vector<unsigned> labels;
  for (const CCmdMacro& macro : engine.m_macros)
    for (const CCmdItem& item : macro.GetItems())
      if (item.GetCommand() == cmd::SetLabel) labels.push_back(item.GetArgument1().GetUnsigned());
  return labels;
}

class ProxyShortOfMemoryTest : public testing::Test {
 protected:
  ProxyShortOfMemoryTest() { m_proxy.Attach(&m_heard); }
  ~ProxyShortOfMemoryTest() override { m_proxy.Detach(&m_heard); }
  long Refusals() const { return std::count(m_heard.m_codes.begin(), m_heard.m_codes.end(), NOTIFY_REFUSED); }

  RefusingEngine m_engine;
  CProxy m_proxy{&m_engine};
  support::RecordingObserver m_heard;
};

}  // namespace

// A batch the engine has no memory to take is neither lost nor recorded before it goes: it waits,
// and the input with it, and goes at the next frame the engine takes it, before what came after it.
TEST_F(ProxyShortOfMemoryTest, ABatchTheEngineCannotTakeGoesAtTheNextFrameInOrder) {
  m_engine.m_refusals = 2;
  m_proxy.SendToEngine(Edit(1, 0));
  m_proxy.SendToEngine(Edit(2, 1));
  EXPECT_TRUE(m_engine.m_macros.empty());
  EXPECT_EQ(m_proxy.GetCountUndo(), 0u);
  EXPECT_TRUE(m_proxy.HoldsInput());
  m_proxy.SendBuilt();  // refused once more
  EXPECT_TRUE(m_engine.m_macros.empty());
  m_proxy.SendBuilt();
  EXPECT_EQ(LabelsAsked(m_engine), (std::vector<unsigned>{1, 2}));
  EXPECT_EQ(m_proxy.GetCountUndo(), 2u);
}

// An undo or a redo the engine has no memory to take leaves the history as it was, and says why.
TEST_F(ProxyShortOfMemoryTest, AnUndoTheEngineCannotTakeLeavesTheHistoryAsItWas) {
  m_proxy.SendToEngine(Edit(1, 0));
  m_engine.AnswerAll();
  m_engine.m_refusals = 1;
  m_proxy.Undo();
  EXPECT_EQ(m_proxy.GetCountUndo(), 1u);
  EXPECT_EQ(m_proxy.GetCountRedo(), 0u);
  EXPECT_EQ(Refusals(), 1);
  EXPECT_TRUE(m_proxy.GetRefusalShort());
  EXPECT_EQ(m_proxy.GetRefusal(), CProxy::c_short_of_memory);
  m_proxy.Undo();
  EXPECT_EQ(LabelsAsked(m_engine), (std::vector<unsigned>{1, 0}));
  EXPECT_EQ(m_proxy.GetCountRedo(), 1u);
}

// Memory the engine ran out of for the batches that held the last step refuses that step whole: its
// inverse goes as an undo's would and it leaves the history (a redo goes back to be redone), the
// work holding the input is refused with the reason, and the user is told once. Memory it ran out
// of for other batches leaves the history alone.
TEST_F(ProxyShortOfMemoryTest, TheStepAmongTheBatchesTheEngineRanOutOfMemoryForIsRefusedWhole) {
  m_proxy.SendToEngine(Edit(1, 0));
  m_proxy.SendToEngine(Edit(2, 1));
  const uint64_t sent = m_engine.GetSequenceSent();
  HeldWork work;
  work.Take(m_proxy);
  m_heard.Clear();
  m_proxy.RefuseShort(1, static_cast<unsigned>(sent) - 1);
  EXPECT_EQ(m_proxy.GetCountUndo(), 2u) << "not the batches of the last step";
  EXPECT_EQ(work.refused, (std::vector<std::string>{std::string(CProxy::c_short_of_memory)}));
  EXPECT_EQ(Refusals(), 0) << "the work's own refusal told the user";

  m_proxy.RefuseShort(static_cast<unsigned>(sent), static_cast<unsigned>(sent));
  EXPECT_EQ(LabelsAsked(m_engine), (std::vector<unsigned>{1, 2, 1}));
  EXPECT_EQ(m_proxy.GetCountUndo(), 1u);
  EXPECT_EQ(m_proxy.GetCountRedo(), 0u);
  EXPECT_EQ(Refusals(), 1);

  // A redo: undone, then back in the redo history.
  m_engine.AnswerAll();
  m_proxy.Undo();
  m_engine.AnswerAll();
  m_proxy.Redo();
  m_proxy.RefuseShort(static_cast<unsigned>(m_engine.GetSequenceSent()), static_cast<unsigned>(m_engine.GetSequenceSent()));
  EXPECT_EQ(LabelsAsked(m_engine), (std::vector<unsigned>{1, 2, 1, 0, 1, 0}));
  EXPECT_EQ(m_proxy.GetCountUndo(), 0u);
  EXPECT_EQ(m_proxy.GetCountRedo(), 1u);
  m_proxy.Redo();
  EXPECT_EQ(LabelsAsked(m_engine).back(), 1u);
  EXPECT_EQ(m_proxy.GetCountUndo(), 1u);
}

// The mirrors running out of memory as they take the engine's answers refuse the step whose answers
// they are while it is on its way, once the engine has told all it will of it (a stop may come
// after the answer lost): the step and the input wait until then. Once its answers are all in, no
// step is refused.
TEST_F(ProxyShortOfMemoryTest, AStepWhoseAnswersTheMirrorsHaveNoMemoryForIsRefusedWhole) {
  m_proxy.SendToEngine(Edit(1, 0));
  m_engine.AnswerAll();
  m_proxy.RefuseTaking();
  EXPECT_EQ(m_proxy.GetCountUndo(), 1u) << "its answers were in";
  m_proxy.SendToEngine(Edit(2, 1));
  m_heard.Clear();
  m_proxy.RefuseTaking();
  EXPECT_EQ(LabelsAsked(m_engine), (std::vector<unsigned>{1, 2}));
  EXPECT_EQ(m_proxy.GetCountUndo(), 2u);
  EXPECT_TRUE(m_proxy.HoldsInput());
  m_engine.AnswerAll();
  m_proxy.OnDrained();
  EXPECT_EQ(LabelsAsked(m_engine), (std::vector<unsigned>{1, 2, 1}));
  EXPECT_EQ(m_proxy.GetCountUndo(), 1u);
  EXPECT_EQ(Refusals(), 1);
}

// A refused step whose inverse the engine has no memory to take stays where an undo reaches it:
// nothing overtakes the inverse (an undo asked meanwhile is refused, an edit waits behind it), and
// the history and the user hear of the refusal only once the inverse has gone, at a later frame.
TEST_F(ProxyShortOfMemoryTest, ARefusedStepWhoseInverseTheEngineCannotTakeStaysUntilTheInverseGoes) {
  m_proxy.SendToEngine(Edit(1, 0));
  m_engine.AnswerAll();
  m_proxy.SendToEngine(Edit(2, 1));
  const auto sent = static_cast<unsigned>(m_engine.GetSequenceSent());
  m_heard.Clear();
  m_engine.m_refusals = 2;
  m_proxy.RefuseShort(sent, sent);
  EXPECT_EQ(LabelsAsked(m_engine), (std::vector<unsigned>{1, 2}));
  EXPECT_EQ(m_proxy.GetCountUndo(), 2u) << "the step stays until its inverse has gone";
  EXPECT_EQ(Refusals(), 0);
  EXPECT_TRUE(m_proxy.HoldsInput());

  m_proxy.Undo();  // the engine has no memory for the inverse yet: the undo does not overtake it
  EXPECT_EQ(LabelsAsked(m_engine), (std::vector<unsigned>{1, 2}));
  EXPECT_EQ(m_proxy.GetCountUndo(), 2u);
  EXPECT_EQ(m_proxy.GetCountRedo(), 0u);
  EXPECT_EQ(Refusals(), 1);
  EXPECT_TRUE(m_proxy.GetRefusalShort());
  m_proxy.SendToEngine(Edit(3, 1));
  EXPECT_EQ(LabelsAsked(m_engine), (std::vector<unsigned>{1, 2})) << "an edit waits behind the inverse";

  m_heard.Clear();
  m_proxy.SendBuilt();
  EXPECT_EQ(LabelsAsked(m_engine), (std::vector<unsigned>{1, 2, 1, 3}));
  EXPECT_EQ(Refusals(), 1);
  EXPECT_EQ(m_proxy.GetRefusal(), CProxy::c_short_of_memory);
  EXPECT_EQ(m_proxy.GetCountUndo(), 2u) << "the first edit and the one that waited";
  m_engine.AnswerAll();
  EXPECT_FALSE(m_proxy.HoldsInput());
  m_proxy.Undo();
  m_proxy.Undo();
  EXPECT_EQ(LabelsAsked(m_engine), (std::vector<unsigned>{1, 2, 1, 3, 1, 0}));
  EXPECT_FALSE(m_proxy.CanUndo());
}

// The same for a refused undo or redo, which goes back to be done again once its inverse has gone.
TEST_F(ProxyShortOfMemoryTest, ARefusedUndoWhoseInverseWaitsGoesBackOnlyOnceTheInverseHasGone) {
  m_proxy.SendToEngine(Edit(1, 0));
  m_engine.AnswerAll();
  m_proxy.Undo();
  const auto sent = static_cast<unsigned>(m_engine.GetSequenceSent());
  m_engine.m_refusals = 1;
  m_proxy.RefuseShort(sent, sent);
  EXPECT_EQ(m_proxy.GetCountUndo(), 0u);
  EXPECT_EQ(m_proxy.GetCountRedo(), 1u);
  m_proxy.SendBuilt();
  EXPECT_EQ(LabelsAsked(m_engine), (std::vector<unsigned>{1, 0, 1}));
  EXPECT_EQ(m_proxy.GetCountUndo(), 1u);
  EXPECT_EQ(m_proxy.GetCountRedo(), 0u);
  m_engine.AnswerAll();
  m_proxy.Undo();
  EXPECT_EQ(LabelsAsked(m_engine).back(), 0u);
}

namespace {

// An engine link after which, once it took the next batch, this thread has no memory left.
class FillingEngine : public SequencedEngine {
 public:
  bool Receive(const CCmdMacro& macro) override {
    SequencedEngine::Receive(macro);
    if (std::exchange(m_fill, false)) testheap::SetFull(true);
    return true;
  }
  bool m_fill = false;
};

}  // namespace

// Memory that runs out once the engine has taken a step finds the step in the history: the frame's
// last net refuses that step whole, never the one sent before it, and no step is left carried out
// that no undo reaches.
TEST(ProxyHeapTest, MemoryThatRunsOutOnceTheEngineTookAStepRefusesThatStepNotTheOneBefore) {
  struct Case {
    const char* what;
    std::function<void(CProxy&)> before;
    std::function<void(CProxy&)> step;
    std::vector<unsigned> asked;
    std::size_t undo, redo;
  };
  const Case cases[] = {
      // The step before it, an undo, waits in the redo history; the undo history is empty.
      {"an edit", [](CProxy& proxy) { proxy.Undo(); }, [](CProxy& proxy) { proxy.SendToEngine(Edit(2, 0)); },
       {1, 0, 2, 0}, 0, 0},
      {"an undo", [](CProxy&) {}, [](CProxy& proxy) { proxy.Undo(); }, {1, 0, 1}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillingEngine engine;
    CProxy proxy(&engine);
    support::RecordingObserver screens;
    proxy.Attach(&screens);
    proxy.SendToEngine(Edit(1, 0));
    engine.AnswerAll();
    c.before(proxy);
    engine.m_fill = true;
    bool refused = false;
    try {
      c.step(proxy);
    } catch (const std::bad_alloc&) {
      refused = true;
    }
    testheap::SetFull(false);
    EXPECT_TRUE(refused) << "the screens told of the history had no memory";
    proxy.RefuseTaking();  // the frame's last net
    engine.AnswerAll();
    proxy.OnDrained();
    std::vector<unsigned> asked;
    for (const CCmdMacro& macro : engine.m_macros)
      for (const CCmdItem& item : macro.GetItems()) asked.push_back(item.GetArgument1().GetUnsigned());
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(proxy.GetCountUndo(), c.undo);
    EXPECT_EQ(proxy.GetCountRedo(), c.redo);
    proxy.Detach(&screens);
  }
}

// The first time the givers of memory are asked may be from operator new's handler, the heap
// refusing: asking them then allocates nothing (a program of its own, where nothing asked them yet).
TEST(ProxyHeapDeathTest, TheGiversFirstAskedUnderAFullHeapNeedNoMemory) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        testheap::SetFull(true);
        const bool freed = shortage::GiveWay();
        testheap::SetFull(false);
        std::_Exit(freed ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

// An input's step that memory refuses to send as the input ends is neither lost nor overtaken: it
// waits, the input with it, and goes at the next frame before what was sent after it.
TEST(ProxyHeapTest, AnInputsStepMemoryRefusesToSendGoesAtTheNextFrameFirst) {
  SequencedEngine engine;
  CProxy proxy(&engine);
  {
    const CProxy::COneStep input(&proxy);
    proxy.SendToEngine(Edit(1, 0));
    proxy.SendToEngine(Edit(2, 1));
    testheap::SetFull(true);
  }
  testheap::SetFull(false);
  EXPECT_TRUE(engine.m_macros.empty());
  EXPECT_TRUE(proxy.HoldsInput());
  proxy.SendToEngine(Edit(3, 2));
  EXPECT_TRUE(engine.m_macros.empty()) << "nothing overtakes it";
  proxy.SendBuilt();
  std::vector<unsigned> asked;
  for (const CCmdMacro& macro : engine.m_macros)
    for (const CCmdItem& item : macro.GetItems()) asked.push_back(item.GetArgument1().GetUnsigned());
  EXPECT_EQ(asked, (std::vector<unsigned>{1, 2, 3}));
  EXPECT_EQ(proxy.GetCountUndo(), 2u);
  engine.AnswerAll();
  proxy.Undo();
  proxy.Undo();
  EXPECT_EQ(engine.m_macros.back().GetCount(), 2u) << "the input's step undone at once";
}

// At the quit, what waits for memory goes to the engine before it saves; an edit it still has no
// memory for, and a refused step whose inverse could not go, are named in the log. Requests nobody
// waits for are no loss.
TEST_F(ProxyShortOfMemoryTest, AtTheQuitWhatWaitsGoesToTheEngineOrIsNamed) {
  support::LogCapture log;
  m_engine.m_refusals = 1;
  m_proxy.SendToEngine(Edit(1, 0));
  m_proxy.SendToEngine(Request());
  EXPECT_TRUE(m_proxy.HandOverAtQuit());
  EXPECT_EQ(LabelsAsked(m_engine), (std::vector<unsigned>{1}));
  EXPECT_EQ(m_engine.m_macros.size(), 2u);
  m_engine.AnswerAll();
  EXPECT_FALSE(m_proxy.HoldsInput());

  m_engine.m_refusals = 3;
  m_proxy.SendToEngine(Edit(2, 1));
  m_proxy.SendToEngine(Request());
  EXPECT_FALSE(m_proxy.HandOverAtQuit());
  EXPECT_EQ(LabelsAsked(m_engine), (std::vector<unsigned>{1}));
  EXPECT_EQ(log.Count("At the quit the engine had no memory to take an edit (1 record(s), the first PersModel "
                      "SetLabel): it is lost"),
            1u)
      << log.Text();
  EXPECT_EQ(log.Count("At the quit"), 1u) << "the request is not named";
  EXPECT_FALSE(m_proxy.HoldsInput()) << "nothing waits any more";

  m_engine.m_refusals = 0;
  m_proxy.SendToEngine(Edit(2, 1));
  const auto sent = static_cast<unsigned>(m_engine.GetSequenceSent());
  m_engine.m_refusals = 3;
  m_proxy.RefuseShort(sent, sent);
  EXPECT_FALSE(m_proxy.HandOverAtQuit());
  EXPECT_EQ(log.Count("At the quit the engine had no memory to undo a step memory ran out for (1 record(s), the "
                      "first PersModel SetLabel): what it had made of the step is kept as far as it came"),
            1u)
      << log.Text();
}
