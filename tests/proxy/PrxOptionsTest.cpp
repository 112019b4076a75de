/*
 * Drives the options mirror with hand-made engine items and checks what it sends, stores and tells
 * its observers. A notice from the engine makes the mirror ask for values; the answer comes back
 * under the same Get command, now with a value, and is stored and told on if it is new. Setters
 * only send a command and leave the mirrored value alone until the engine answers.
 */
#include <gtest/gtest.h>

#include "app/Notify.h"
#include "core/CmdItem.h"
#include "proxy/Proxy.h"
#include "proxy/PrxOptions.h"
#include "tests/proxy/ProxyFakes.h"

namespace {

// Builds an item as the engine would send it, with the notice code or the answered value in the
// first argument.
CCmdItem FromEngine(TCmdCommand command, const CArg& value) {
  CCmdItem item(rcp::Options, command);
  item.SetArgument1(value);
  return item;
}

// Engine, proxy and options each take the address of the one before, so the order of these members
// matters.
class PrxOptionsTest : public testing::Test {
 protected:
  void SetUp() override {
    m_options.Attach(&m_observer);
  }
  support::RecordingEngine m_engine;
  CProxy m_proxy{&m_engine};
  CPrxOptions m_options{&m_proxy};
  support::RecordingObserver m_observer;
};

}  // namespace

TEST_F(PrxOptionsTest, NotificationsAskForTheMatchingValuesInOneBatch) {
  // The order counts, since the commands are compared as a list.
  const std::vector<TCmdCommand> all = {cmd::ccGetAudioOutEnabled, cmd::ccGetEnableKeyboard, cmd::ccGetCheckUpdates,
                                        cmd::ccGetLanguage,        cmd::ccGetScreenSize,     cmd::ccGetLastCheckUpdate,
                                        cmd::ccGetUserName};
  struct Case {
    unsigned code;
    std::vector<TCmdCommand> gets;
  };
  // A language change asks for everything again, and the two codes about checking for updates lead
  // to the same request. A selection means nothing to the options and must send nothing.
  const Case cases[] = {
      {NOTIFY_UNKNOWN, all},
      {NOTIFY_MODIFIED, all},
      {NOTIFY_LANGUAGE, all},
      {NOTIFY_USER, {cmd::ccGetUserName}},
      {NOTIFY_SCREEN_SIZE, {cmd::ccGetScreenSize}},
      {NOTIFY_CHECK_UPDATES, {cmd::ccGetCheckUpdates}},
      {NOTIFY_CHECK_DATA, {cmd::ccGetCheckUpdates}},
      {NOTIFY_LAST_CHECK_UPDATE, {cmd::ccGetLastCheckUpdate}},
      {NOTIFY_SELECTION, {}},
  };
  for (const Case& c : cases) {
    m_engine.m_macros.clear();
    m_options.Receive(FromEngine(cmd::Notify, CArg(c.code)));
    // Handled apart, because without a request there is no macro for the checks below to read.
    if (c.gets.empty()) {
      EXPECT_TRUE(m_engine.m_macros.empty()) << c.code;
      continue;
    }
    ASSERT_EQ(m_engine.m_macros.size(), 1u) << c.code;
    EXPECT_EQ(support::Commands(m_engine.m_macros[0]), c.gets) << c.code;
    EXPECT_FALSE(m_engine.m_macros[0].GetUndoable());
    EXPECT_EQ(m_engine.m_macros[0].GetItem(0).GetRecepient(), rcp::Options);
  }
  EXPECT_FALSE(m_proxy.CanUndo());
}

TEST_F(PrxOptionsTest, AnswersStoreTheValueAndNotifyOnlyOnChange) {
  // Seven answers give five notices: the second "Ann" and the date 2007-01-01 equal what the
  // mirror holds. The sound setting has no code of its own here and is told as NOTIFY_UNKNOWN.
  m_options.Receive(FromEngine(cmd::ccGetUserName, CArg(std::string("Ann"))));
  m_options.Receive(FromEngine(cmd::ccGetUserName, CArg(std::string("Ann"))));
  m_options.Receive(FromEngine(cmd::ccGetScreenSize, CArg(9u)));
  m_options.Receive(FromEngine(cmd::ccGetLanguage, CArg(std::string("Deutsch"))));
  m_options.Receive(FromEngine(cmd::ccGetAudioOutEnabled, CArg(true)));
  m_options.Receive(FromEngine(cmd::ccGetLastCheckUpdate, CArg(CDate(2007, 1, 1))));  // unchanged
  m_options.Receive(FromEngine(cmd::ccGetLastCheckUpdate, CArg(CDate(2024, 5, 6))));
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_USER, NOTIFY_SCREEN_SIZE, NOTIFY_LANGUAGE,
                                                        NOTIFY_UNKNOWN, NOTIFY_LAST_CHECK_UPDATE}));
  EXPECT_EQ(m_options.GetUserName(), "Ann");
  EXPECT_EQ(m_options.GetScreenSize(), SCREEN_SXGA);
  EXPECT_TRUE(m_options.GetEnableSounds());
  EXPECT_TRUE(m_options.GetLastCheckUpdate() == CDate(2024, 5, 6));
}

TEST_F(PrxOptionsTest, OnlyUserNameAndLanguageChangesAreUndoable) {
  m_options.SetUserName("");  // the mirrored value already: nothing is sent
  EXPECT_TRUE(m_engine.m_macros.empty());
  m_options.SetEnableSounds(false);  // always sent, never undoable
  m_options.SetScreenSize(SCREEN_XGA);  // the mirrored value: not sent
  m_options.SetUserName("Bea");
  m_options.SetLanguage("Deutsch");
  // Five setter calls send three macros, and only the user name and the language become undo
  // steps.
  ASSERT_EQ(m_engine.m_macros.size(), 3u);
  EXPECT_EQ(support::Commands(m_engine.m_macros[0]), std::vector<TCmdCommand>{cmd::ccSetAudioOutEnabled});
  EXPECT_EQ(support::Commands(m_engine.m_macros[1]), std::vector<TCmdCommand>{cmd::ccSetUserName});
  EXPECT_EQ(m_proxy.GetCountUndo(), 2u);
  EXPECT_EQ(m_options.GetUserName(), "") << "the mirror changes only on the engine's answer";
  m_proxy.Undo();  // the language
  m_proxy.Undo();  // the user name
  // Undo runs from the newest step back, so the last macro belongs to the user name. It carries
  // the value mirrored when SetUserName was called, not "Bea".
  const CCmdItem undo = m_engine.m_macros.back().GetItem(0);
  EXPECT_EQ(undo.GetCommand(), cmd::ccSetUserName);
  EXPECT_EQ(undo.GetArgument1().GetString(), "");
}
