/*
 * Feeds engine messages into a proxy root and checks what the sync client mirror and its change
 * mirrors ask for in return and tell their observers. Messages enter through m_root, requests come
 * out in m_engine, and notifications are recorded by observers attached to the mirrors. One test
 * covers how a count answer keeps, renumbers and refetches changes. The other runs a table of
 * notifications and answers against one client, in order, because later rows rely on values that
 * earlier rows stored.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/Notify.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxSyncClient.h"
#include "tests/proxy/ProxyFakes.h"

using support::Item;

namespace {

// Everything a change asks for, in order, for the change at `index`.
std::vector<Item> AllOfChange(int index) {
  std::vector<Item> items;
  // Requests are compared as an ordered list, so this order is part of what is checked. One change
  // gives five items, so a count of 2 expects ten.
  for (TCmdCommand command : {cmd::GetLabel, cmd::ccGetCatagory, cmd::ccGetAction, cmd::ccGetRevision, cmd::ccGetCheck})
    items.push_back({rcp::SyncChange, command, {index}, CArg(NOTIFY_UNKNOWN)});
  return items;
}

class PrxSyncClientTest : public testing::Test {
 protected:
  CPrxSyncClient& Client() { return *m_root.GetSyncClient(); }
  void Count(unsigned count) { support::Feed(m_root, {{rcp::SyncClient, cmd::GetCount, {}, CArg(count)}}); }

  // m_root is built with the address of m_engine, so the engine is declared first and destroyed
  // after it.
  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
  support::RecordingObserver m_observer;
};

}  // namespace

TEST_F(PrxSyncClientTest, ACountAnswerKeepsTheLastChangesAndRefetchesThem) {
  Count(4);
  ASSERT_EQ(Client().GetCount(), 4u);
  CPrxSyncChange* third = Client().GetItem(2);
  CPrxSyncChange* fourth = Client().GetItem(3);
  support::RecordingObserver first_observer;
  Client().GetItem(0)->Attach(&first_observer);
  Client().Attach(&m_observer);
  m_engine.m_macros.clear();

  // Going from 4 to 2 drops changes 0 and 1. The same objects that stood at 2 and 3 move to 0 and
  // 1, which is why pointers are compared, and the observer of the old first change hears its
  // release.
  Count(2);
  EXPECT_EQ(Client().GetItem(0), third);
  EXPECT_EQ(Client().GetItem(1), fourth);
  EXPECT_EQ(fourth->GetIndex(), 1);
  EXPECT_EQ(first_observer.m_codes, std::vector<unsigned>{NOTIFY_RELEASE});
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_UNKNOWN});
  std::vector<Item> expected = AllOfChange(0);
  for (const Item& item : AllOfChange(1)) expected.push_back(item);
  EXPECT_EQ(m_engine.TakeSent(), expected);

  // TakeSent emptied the record above, so only the ten requests caused by this second answer are
  // compared.
  Count(2);
  EXPECT_EQ(m_engine.TakeSent(), expected) << "an equal count refetches too";
  EXPECT_EQ(m_observer.m_codes.size(), 1u) << "but tells nothing";
}

TEST_F(PrxSyncClientTest, NotificationsAskAndAnswersAreToldOnlyWhenNew) {
  Count(1);
  // Drops the requests that Count(1) caused, which would otherwise be counted in the first row.
  m_engine.m_macros.clear();
  CPrxSyncChange& change = *Client().GetItem(0);
  change.Attach(&m_observer);
  Client().Attach(&m_observer);
  struct Case {
    Item incoming;
    std::vector<TCmdCommand> asked;
    std::vector<unsigned> told;
  };
  // A repeated answer tells nothing: status 3 notifies on its first arrival and is silent on the
  // second. The last row addresses change 1 while only change 0 exists, so it neither asks nor
  // tells.
  const Case cases[] = {
      {{rcp::SyncClient, cmd::Notify, {}, CArg(NOTIFY_LIST)}, {cmd::GetCount}, {}},
      {{rcp::SyncClient, cmd::Notify, {}, CArg(NOTIFY_STATUS)}, {cmd::ccGetStatus}, {}},
      {{rcp::SyncClient, cmd::Notify, {}, CArg(NOTIFY_MODIFIED)}, {cmd::GetCount, cmd::ccGetStatus}, {}},
      {{rcp::SyncClient, cmd::ccGetStatus, {}, CArg(3u)}, {}, {NOTIFY_STATUS}},
      {{rcp::SyncClient, cmd::ccGetStatus, {}, CArg(3u)}, {}, {}},
      {{rcp::SyncChange, cmd::Notify, {0}, CArg(NOTIFY_ACTION)}, {cmd::ccGetAction}, {}},
      {{rcp::SyncChange, cmd::Notify, {0}, CArg(NOTIFY_CATAGORY)}, {cmd::ccGetCatagory}, {}},
      {{rcp::SyncChange, cmd::Notify, {0}, CArg(NOTIFY_REVISION)}, {cmd::ccGetRevision}, {}},
      {{rcp::SyncChange, cmd::Notify, {0}, CArg(NOTIFY_CHECK)}, {cmd::ccGetCheck}, {}},
      {{rcp::SyncChange, cmd::Notify, {0}, CArg(NOTIFY_LABEL)}, {cmd::GetLabel}, {}},
      {{rcp::SyncChange, cmd::Notify, {0}, CArg(NOTIFY_RELEASE)}, {}, {NOTIFY_RELEASE}},
      {{rcp::SyncChange, cmd::GetLabel, {0}, CArg("Fix")}, {}, {NOTIFY_LABEL}},
      {{rcp::SyncChange, cmd::GetLabel, {0}, CArg("Fix")}, {}, {}},
      {{rcp::SyncChange, cmd::ccGetCatagory, {0}, CArg(2u)}, {}, {NOTIFY_CATAGORY}},
      {{rcp::SyncChange, cmd::ccGetAction, {0}, CArg(4u)}, {}, {NOTIFY_ACTION}},
      {{rcp::SyncChange, cmd::ccGetRevision, {0}, CArg(7u)}, {}, {NOTIFY_REVISION}},
      {{rcp::SyncChange, cmd::ccGetCheck, {0}, CArg(true)}, {}, {NOTIFY_CHECK}},
      {{rcp::SyncChange, cmd::ccGetCheck, {0}, CArg(true)}, {}, {}},
      {{rcp::SyncChange, cmd::GetLabel, {1}, CArg("beyond")}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.incoming));
    m_observer.Clear();
    support::Feed(m_root, {c.incoming});
    // A request must go to the mirror that was notified, with the same levels and first argument.
    // Answer rows expect this list to stay empty.
    std::vector<TCmdCommand> asked;
    for (const Item& item : m_engine.TakeSent()) {
      EXPECT_EQ(item.recepient, c.incoming.recepient);
      EXPECT_EQ(item.levels, c.incoming.levels);
      EXPECT_TRUE(item.argument1 == c.incoming.argument1) << "requests keep the arguments";
      asked.push_back(item.command);
    }
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(m_observer.m_codes, c.told);
  }
  EXPECT_EQ(change.GetLabel(), "Fix");
  EXPECT_EQ(change.GetCatagory(), 2u);
  EXPECT_EQ(change.GetAction(), 4u);
  EXPECT_EQ(change.GetRevision(), 7u);
  EXPECT_TRUE(change.GetCheck());
  EXPECT_EQ(Client().GetStatus(), 3u);
  EXPECT_FALSE(Client().GetFinished());
}
