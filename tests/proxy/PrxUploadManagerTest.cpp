/*
 * Checks the upload manager mirror from both sides: messages sent down through m_root change its
 * state or make it ask for more, while Send and Cancel produce macros recorded in m_engine. The
 * tests cover which values a notification asks for, the order in which answers reach observers,
 * the contents of an upload command, and the routing of a mixed batch by recipient.
 */
#include <gtest/gtest.h>

#include "app/Notify.h"
#include "core/CmdItem.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "tests/proxy/ProxyFakes.h"

namespace {

// Builds an item as the engine would send it to the upload manager, with its one value in the
// first argument.
CCmdItem Upward(TCmdCommand command, const CArg& value) {
  CCmdItem item(rcp::UploadManager, command);
  item.SetArgument1(value);
  return item;
}

class PrxUploadTest : public testing::Test {
 protected:
  void SetUp() override {
    m_upload.Attach(&m_observer);
  }
  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
  // Refers to the mirror owned through m_root, so m_root has to be declared before it.
  CPrxUploadManager& m_upload = *m_root.GetUploadManager();
  support::RecordingObserver m_observer;
};

}  // namespace

TEST_F(PrxUploadTest, NotificationsAskForStateErrorAndProgress) {
  struct Case {
    unsigned code;
    std::vector<TCmdCommand> gets;
  };
  // The order of the commands counts: error is asked for before state, so the answers can arrive
  // in that order too. NOTIFY_UNKNOWN asks for all three values, progress first.
  const Case cases[] = {{NOTIFY_STATE, {cmd::ccGetError, cmd::GetState}},
                        {NOTIFY_PROGRESS, {cmd::ccGetProgress}},
                        {NOTIFY_UNKNOWN, {cmd::ccGetProgress, cmd::ccGetError, cmd::GetState}}};
  for (const Case& c : cases) {
    // Leaves just this row's macro to look at, so the requests are also shown to travel together
    // in a single macro.
    m_engine.m_macros.clear();
    CCmdMacro batch;
    batch.Add(Upward(cmd::Notify, CArg(c.code)));
    m_root.SendToProxy(batch);
    ASSERT_EQ(m_engine.m_macros.size(), 1u);
    EXPECT_EQ(support::Commands(m_engine.m_macros[0]), c.gets) << c.code;
  }
  EXPECT_EQ(m_root.GetCountReceived(), 3u);
}

TEST_F(PrxUploadTest, ConnectionErrorIsToldBeforeTheStateReturnsToIdle) {
  CCmdMacro answers;
  // Five answers give four notifications, because the second progress of 0.5 equals the stored one
  // and is not told. The error comes ahead of the change from state 2 to 1, so an observer
  // reacting to that last state can already read it.
  answers.Add(Upward(cmd::GetState, CArg(2u)));
  answers.Add(Upward(cmd::ccGetProgress, CArg(0.5f)));
  answers.Add(Upward(cmd::ccGetProgress, CArg(0.5f)));
  answers.Add(Upward(cmd::ccGetError, CArg(1u)));
  answers.Add(Upward(cmd::GetState, CArg(1u)));
  m_root.SendToProxy(answers);
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_STATE, NOTIFY_PROGRESS, NOTIFY_ERROR, NOTIFY_STATE}));
  EXPECT_EQ(m_upload.GetError(), UPLOAD_ERROR_CONNECT);
  EXPECT_EQ(m_upload.GetState(), 1u);
  EXPECT_FLOAT_EQ(m_upload.GetProgress(), 0.5f);
}

TEST_F(PrxUploadTest, SendNamesManufacturerAndModelAndCancelFollows) {
  // Without a model there is nothing to name, so no macro is sent.
  m_upload.Send(nullptr);
  EXPECT_TRUE(m_engine.m_macros.empty());
  // One user manufacturer with one model, as the engine's answers build them.
  support::Feed(m_root, {{rcp::PersManager, cmd::GetCount, {}, CArg(1u)},
                         {rcp::PersManufacturer, cmd::GetLabel, {0}, CArg("Acme")},
                         {rcp::PersManufacturer, cmd::GetState, {0}, CArg(1u)},
                         {rcp::PersManufacturer, cmd::GetCount, {0}, CArg(1u)},
                         {rcp::PersModel, cmd::GetLabel, {0, 0}, CArg("Spot One")}});
  // Clears what building the tree sent, so that macro 0 below is the upload and macro 1 the
  // cancel.
  m_engine.m_macros.clear();
  const CPrxPersModel* model = m_root.GetPersonalityManager()->GetItem(0)->GetItem(0);
  ASSERT_NE(model, nullptr);
  m_upload.Send(model);
  m_upload.Cancel();
  ASSERT_EQ(m_engine.m_macros.size(), 2u);
  const CCmdItem upload = m_engine.m_macros[0].GetItem(0);
  EXPECT_EQ(upload.GetRecepient(), rcp::UploadManager);
  EXPECT_EQ(upload.GetCommand(), cmd::ccUpload);
  EXPECT_EQ(upload.GetArgument1().GetString(), "Acme");
  EXPECT_EQ(upload.GetArgument2().GetString(), "Spot One");
  EXPECT_EQ(support::Commands(m_engine.m_macros[1]), std::vector<TCmdCommand>{cmd::ccCancelUpload});
  // Neither sending nor cancelling leaves a step in the undo history.
  EXPECT_FALSE(m_root.CanUndo());
}

TEST_F(PrxUploadTest, RootRoutesOptionsAnswersToTheOptionsMirror) {
  CCmdItem answer(rcp::Options, cmd::ccGetUserName);
  answer.SetArgument1(CArg(std::string("Cleo")));
  CCmdMacro batch;
  batch.Add(answer);
  batch.Add(Upward(cmd::GetState, CArg(1u)));
  batch.Add(CCmdItem(rcp::PersModel, cmd::GetLabel));  // no model mirror at that index: dropped
  m_root.SendToProxy(batch);
  EXPECT_EQ(m_root.GetOptions()->GetUserName(), "Cleo");
  EXPECT_EQ(m_upload.GetState(), 1u);
}
