#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Notify.h"
#include "core/CmdItem.h"
#include "proxy/Proxy.h"
#include "proxy/Requests.h"
#include "tests/proxy/ProxyFakes.h"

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
    EXPECT_EQ(m_proxy.GetRefusal(), c.why);

    m_proxy.SendToEngineWhenBuilt(
        undo_only, [](CCmdMacro& batch, std::stop_token) { batch.Add(CCmdItem(rcp::PersManager, cmd::Add)); },
        c.off_thread, Request());
    m_proxy.Undo();
    EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::PersManager, cmd::Add}, {rcp::PersManager, cmd::Remove}}));
    EXPECT_FALSE(m_proxy.IsBuilding());
  }
}
