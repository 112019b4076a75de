#include <gtest/gtest.h>

#include "core/CmdItem.h"
#include "proxy/Proxy.h"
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
