// The file browser and file manager mirrors: nothing in this edition answers them, so what matters
// is what they send, and that answers, were any to come, land where they belong.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "app/Notify.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxFileBrowser.h"
#include "tests/proxy/ProxyFakes.h"

using support::Item;

namespace {

// Members are built in the order declared and destroyed in reverse, so the recording engine exists
// before the builder that is handed its address, and outlives it.
class PrxFileTest : public testing::Test {
 protected:
  CPrxFileBrowser& Browser() { return *m_root.GetFileBrowser(); }
  CPrxFileManager& Manager() { return *m_root.GetFileManager(); }

  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
  support::RecordingObserver m_observer;
};

}  // namespace

// An operation must reach the engine as exactly one macro holding exactly one item, and that macro
// must be marked as not undoable, so that browsing and file commands never become steps of the
// history.
TEST_F(PrxFileTest, CommandsAreSentAsSingleItemsOutsideTheHistory) {
  struct Case {
    std::function<void()> operation;
    Item sent;
  };
  // Texts and numbers travel in the first argument; the empty braces are the position path, which
  // neither the browser nor the manager needs. Click and DblClick take an integer but send it as a
  // float: 3 arrives as 3.0f, and -1 is passed on as -1.0f, not dropped.
  const Case cases[] = {
      {[&] { Browser().Refresh(); }, {rcp::FileBrowser, cmd::Refresh}},
      {[&] { Browser().SetFilename("/tmp/a.xml"); }, {rcp::FileBrowser, cmd::SetFilename, {}, CArg("/tmp/a.xml")}},
      {[&] { Browser().SetFilterExtension("xml"); }, {rcp::FileBrowser, cmd::ccSetFilter, {}, CArg("xml")}},
      {[&] { Browser().Click(3); }, {rcp::FileBrowser, cmd::Click, {}, CArg(3.0f)}},
      {[&] { Browser().DblClick(-1); }, {rcp::FileBrowser, cmd::DblClick, {}, CArg(-1.0f)}},
      {[&] { Manager().New(); }, {rcp::FileManager, cmd::New}},
      {[&] { Manager().Load("a.xml"); }, {rcp::FileManager, cmd::Load, {}, CArg("a.xml")}},
      {[&] { Manager().Import("b.xml"); }, {rcp::FileManager, cmd::ccImport, {}, CArg("b.xml")}},
      {[&] { Manager().SaveAs("c.xml"); }, {rcp::FileManager, cmd::SaveAs, {}, CArg("c.xml")}},
      {[&] { Manager().SetImportFilter("um"); }, {rcp::FileManager, cmd::ccSetFilter, {}, CArg("um")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sent));
    c.operation();
    // Fatal on purpose: the next lines read the first macro, which would not exist if the
    // operation had sent nothing.
    ASSERT_EQ(m_engine.m_macros.size(), 1u);
    EXPECT_EQ(support::Items(m_engine.m_macros[0]), std::vector<Item>{c.sent});
    EXPECT_FALSE(m_engine.m_macros[0].GetUndoable());
    // Emptied for each case, or the count of one would fail from the second case on.
    m_engine.m_macros.clear();
  }
}

// One command serves both directions: with an argument, as GetCount with 1u here, it is an answer,
// and without one, as in the expected lists, it is a request.
TEST_F(PrxFileTest, NotificationsAskForTheMatchingValues) {
  // The count answer creates entry 0, which at once sends the seven requests below. That entry
  // must stay in place, as the cases further down address it by position.
  support::Feed(m_root, {{rcp::FileBrowser, cmd::GetCount, {}, CArg(1u)}});
  const std::vector<Item> entry = {{rcp::File, cmd::GetLabel, {0}},       {rcp::File, cmd::ccGetDate, {0}},
                                   {rcp::File, cmd::ccGetTime, {0}},      {rcp::File, cmd::ccGetSize, {0}},
                                   {rcp::File, cmd::ccGetDirectory, {0}}, {rcp::File, cmd::ccGetValid, {0}},
                                   {rcp::File, cmd::ccGetReadOnly, {0}}};
  EXPECT_EQ(m_engine.TakeSent(), entry) << "a new entry asks for all its values";
  struct Case {
    Item incoming;
    std::vector<Item> sent;
  };
  // Entry 0 repeats its whole set of requests for an unknown change, only the label for a label
  // change, and nothing for a release. Position 1 lies past the single entry, so its notice finds
  // no mirror and sends nothing. A modified browser asks for count, path and selection together.
  const Case cases[] = {
      {{rcp::FileBrowser, cmd::Notify, {}, CArg(NOTIFY_LIST)}, {{rcp::FileBrowser, cmd::GetCount}}},
      {{rcp::FileBrowser, cmd::Notify, {}, CArg(NOTIFY_SELECTION)}, {{rcp::FileBrowser, cmd::ccGetSelection}}},
      {{rcp::FileBrowser, cmd::Notify, {}, CArg(NOTIFY_MODIFIED)},
       {{rcp::FileBrowser, cmd::GetCount},
        {rcp::FileBrowser, cmd::ccGetPath},
        {rcp::FileBrowser, cmd::ccGetSelection}}},
      {{rcp::File, cmd::Notify, {0}, CArg(NOTIFY_LABEL)}, {{rcp::File, cmd::GetLabel, {0}}}},
      {{rcp::File, cmd::Notify, {0}, CArg(NOTIFY_UNKNOWN)}, entry},
      {{rcp::File, cmd::Notify, {0}, CArg(NOTIFY_RELEASE)}, {}},
      {{rcp::File, cmd::Notify, {1}, CArg(NOTIFY_UNKNOWN)}, {}},
      {{rcp::FileManager, cmd::Notify, {}, CArg(NOTIFY_PROGRESS)},
       {{rcp::FileManager, cmd::ccGetPath}, {rcp::FileManager, cmd::ccGetImportFilter}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.incoming));
    support::Feed(m_root, {c.incoming});
    // Taking what was sent also empties the record, so each case is compared with its own requests
    // alone.
    EXPECT_EQ(m_engine.TakeSent(), c.sent);
  }
}

TEST_F(PrxFileTest, TheBrowserFollowsCountPathAndSelection) {
  // The count comes first, because labels can only land in entries that exist. The selection
  // arrives as a float and loses its fraction: 2.9 selects entry 2, whose full path then is the
  // browser's file name.
  support::Feed(m_root, {{rcp::FileBrowser, cmd::GetCount, {}, CArg(3u)},
                         {rcp::File, cmd::GetLabel, {0}, CArg("/d/zero.xml")},
                         {rcp::File, cmd::GetLabel, {2}, CArg("/d/Two.XML")},
                         {rcp::FileBrowser, cmd::ccGetSelection, {}, CArg(2.9f)}});
  EXPECT_EQ(Browser().GetSelected(), 2);
  EXPECT_EQ(Browser().GetFilename(), "/d/Two.XML");
  // A lookup by name compares the file name without its folder and ignores case, so "two.xml"
  // finds "/d/Two.XML".
  EXPECT_EQ(Browser().GetItem("two.xml"), Browser().GetItem(2u));
  CPrxFile* last = Browser().GetItem(2u);
  support::RecordingObserver entry_observer;
  // Attached after the first labels have landed, so only what the second batch changes is
  // recorded.
  last->Attach(&entry_observer);

  Browser().Attach(&m_observer);
  // Going from 3 entries to 1 drops the first two, so the former entry 2 is now entry 0 and the
  // later answers for position 0 reach the same object. Its label is repeated unchanged and stays
  // silent, while the size is new. "/d//" names the same folder as "/d/" and gives no second path
  // notice.
  support::Feed(m_root, {{rcp::FileBrowser, cmd::GetCount, {}, CArg(1u)},
                         {rcp::FileBrowser, cmd::ccGetPath, {}, CArg("/d/")},
                         {rcp::FileBrowser, cmd::ccGetPath, {}, CArg("/d//")},
                         {rcp::FileBrowser, cmd::ccGetSelection, {}, CArg(std::nanf(""))},
                         {rcp::File, cmd::GetLabel, {0}, CArg("/d/Two.XML")},
                         {rcp::File, cmd::ccGetSize, {0}, CArg(2048u)}});
  EXPECT_EQ(Browser().GetItem(0u), last) << "the list shrinks from the front";
  EXPECT_EQ(last->GetSize(), "2kB");
  EXPECT_EQ(entry_observer.m_codes, std::vector<unsigned>{NOTIFY_SIZE}) << "the same path is no news";
  EXPECT_EQ(Browser().GetSelected(), -1) << "no integer for a NaN";
  EXPECT_EQ(Browser().GetFilename(), "");
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_LIST, NOTIFY_PATH, NOTIFY_SELECTION}))
      << "paths compare as paths";
}

// Checks the values held before any answer, then that an answer is stored and told to observers
// only if it differs from the value held.
TEST_F(PrxFileTest, TheFileManagerKeepsPathProgressAndFilter) {
  Manager().Attach(&m_observer);
  EXPECT_FLOAT_EQ(Manager().GetProgress(), -1.0f);
  EXPECT_EQ(Manager().GetImportFilter(), "ufcamplbg");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Seven answers give five notices. The second "/x" and the second 0.5 equal what is held and
  // stay silent; both NaNs are told, because a NaN compares unequal even to itself.
  support::Feed(m_root, {{rcp::FileManager, cmd::ccGetPath, {}, CArg("/x")},
                         {rcp::FileManager, cmd::ccGetPath, {}, CArg("/x")},
                         {rcp::FileManager, cmd::ccGetProgress, {}, CArg(0.5f)},
                         {rcp::FileManager, cmd::ccGetProgress, {}, CArg(0.5f)},
                         {rcp::FileManager, cmd::ccGetProgress, {}, CArg(nan)},
                         {rcp::FileManager, cmd::ccGetProgress, {}, CArg(nan)},
                         {rcp::FileManager, cmd::ccGetImportFilter, {}, CArg("um")}});
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_UNKNOWN, NOTIFY_PROGRESS, NOTIFY_PROGRESS,
                                                       NOTIFY_PROGRESS, NOTIFY_IMPORT_FILTER}))
      << "a NaN always counts as new";
  EXPECT_EQ(Manager().GetPath(), "/x");
  EXPECT_EQ(Manager().GetImportFilter(), "um");
}
