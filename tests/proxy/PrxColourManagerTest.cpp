/*
 * Exercises the proxy's mirror of the engine's colour libraries, mostly against a recording
 * engine. Answers and notices are fed into the proxy root, which updates its libraries and
 * colours, tells their observers and may send requests back. The tests then compare the recorded
 * requests, the codes the observers heard and the mirrored values. An edit goes the other way: it
 * is sent as a batch with its undo, and the mirror keeps the old value until an answer arrives.
 * The last test replaces the recorder with an engine pump that loads libraries from XML.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/Notify.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxColourManager.h"
#include "proxy/UtilitiesPrxColour.h"
#include "tests/proxy/ProxyFakes.h"
#include "tests/support/EnginePump.h"

using support::Item;

namespace {

// Alpha is left to CColour8's default, which differs from 128: the answers test relies on that
// difference.
CArg Colour(int red, int green, int blue) { return CArg(CColour8(red, green, blue)); }

// Every test gets a fresh engine, root and observer, so no mirror state or undo history carries
// over from one to the next.
class PrxColourTest : public testing::Test {
 protected:
  CPrxColourManager& Manager() { return *m_root.GetColourManager(); }
  void Feed(const std::vector<Item>& items) { support::Feed(m_root, items); }
  // Libraries with these numbers of colours, each colour labelled "c<library><colour>"; then
  // nothing sent and nothing observed.
  void Build(const std::vector<unsigned>& colours) {
    // Counts go in before labels, because a label's path {l, c} can reach a colour only after the
    // counts have created it. Build({2, 0, 3}) makes three libraries, the middle one empty, with
    // colours c00, c01, c20, c21 and c22.
    Feed({{rcp::ColourManager, cmd::GetCount, {}, CArg(static_cast<unsigned>(colours.size()))}});
    for (int l = 0; l < static_cast<int>(colours.size()); ++l) {
      Feed({{rcp::ColourLibrary, cmd::GetCount, {l}, CArg(colours[l])}});
      // The two indices are joined without a separator, so labels are sure to be unique only while
      // both stay below 10.
      for (int c = 0; c < static_cast<int>(colours[l]); ++c)
        Feed({{rcp::Colour, cmd::GetLabel, {l, c}, CArg("c" + std::to_string(l) + std::to_string(c))}});
    }
    // The count answers above made the proxy ask for labels and values. Dropping those requests
    // lets a test's first TakeSent show just what the test itself caused.
    m_engine.m_macros.clear();
  }

  // Declared before the root, which is given its address: members are constructed in declaration
  // order and destroyed in reverse, so the engine outlives the proxy.
  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
  support::RecordingObserver m_observer;
};

}  // namespace

// A notice carries no value, just a code for what changed, and the proxy answers with a request
// for that value. NOTIFY_UNKNOWN on a library asks for both its count and its label, in that
// order.
TEST_F(PrxColourTest, NotificationsAskForTheMatchingValues) {
  Build({1});
  struct Case {
    Item incoming;
    std::vector<Item> sent;
  };
  // The index list is a path: {} is the manager, {0} a library, {0, 0} a colour in it. Build({1})
  // leaves one library with one colour, so {1, 0} and {0, 1} each lie one past the end. A list
  // notice on a colour fetches GetValue, whose answer holds colour and label together.
  const Case cases[] = {
      {{rcp::ColourManager, cmd::Notify, {}, CArg(NOTIFY_LIST)}, {{rcp::ColourManager, cmd::GetCount}}},
      {{rcp::ColourManager, cmd::Notify, {}, CArg(NOTIFY_UNKNOWN)}, {{rcp::ColourManager, cmd::GetCount}}},
      {{rcp::ColourManager, cmd::Notify, {}, CArg(NOTIFY_MODIFIED)}, {}},
      {{rcp::ColourManager, cmd::Notify, {}, CArg(NOTIFY_RELEASE)}, {}},
      {{rcp::ColourLibrary, cmd::Notify, {0}, CArg(NOTIFY_LIST)}, {{rcp::ColourLibrary, cmd::GetCount, {0}}}},
      {{rcp::ColourLibrary, cmd::Notify, {0}, CArg(NOTIFY_LABEL)}, {{rcp::ColourLibrary, cmd::GetLabel, {0}}}},
      {{rcp::ColourLibrary, cmd::Notify, {0}, CArg(NOTIFY_UNKNOWN)},
       {{rcp::ColourLibrary, cmd::GetCount, {0}}, {rcp::ColourLibrary, cmd::GetLabel, {0}}}},
      {{rcp::ColourLibrary, cmd::Notify, {0}, CArg(NOTIFY_RELEASE)}, {}},
      {{rcp::Colour, cmd::Notify, {0, 0}, CArg(NOTIFY_COLOUR1)}, {{rcp::Colour, cmd::GetColour, {0, 0}}}},
      {{rcp::Colour, cmd::Notify, {0, 0}, CArg(NOTIFY_LABEL)}, {{rcp::Colour, cmd::GetLabel, {0, 0}}}},
      {{rcp::Colour, cmd::Notify, {0, 0}, CArg(NOTIFY_LIST)}, {{rcp::Colour, cmd::GetValue, {0, 0}}}},
      {{rcp::Colour, cmd::Notify, {0, 0}, CArg(NOTIFY_MODIFIED)}, {}},
      // Past the last library or colour: ignored.
      {{rcp::Colour, cmd::Notify, {1, 0}, CArg(NOTIFY_UNKNOWN)}, {}},
      {{rcp::Colour, cmd::Notify, {0, 1}, CArg(NOTIFY_UNKNOWN)}, {}},
      {{rcp::ColourLibrary, cmd::Notify, {-1}, CArg(NOTIFY_UNKNOWN)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.incoming));
    Feed({c.incoming});
    // The whole ordered list is compared, so an extra or reordered request fails the row. Taking
    // the requests also empties the recorder for the next row.
    EXPECT_EQ(m_engine.TakeSent(), c.sent);
  }
  // Fetching values must leave no entry in the user's undo history.
  EXPECT_FALSE(m_root.CanUndo());
}

// Going from 0 to 2 creates both libraries and asks for the count and label of each in index
// order. Going back to 0 releases them and asks for nothing.
TEST_F(PrxColourTest, CountAnswersOfTheManagerBuildAndEmptyTheLibraries) {
  Manager().Attach(&m_observer);
  Feed({{rcp::ColourManager, cmd::GetCount, {}, CArg(2u)}});
  EXPECT_EQ(Manager().GetCount(), 2u);
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::ColourLibrary, cmd::GetCount, {0}},
                                                    {rcp::ColourLibrary, cmd::GetLabel, {0}},
                                                    {rcp::ColourLibrary, cmd::GetCount, {1}},
                                                    {rcp::ColourLibrary, cmd::GetLabel, {1}}}));
  // Has to be attached while library 1 still exists, since the release notice comes when the count
  // drops to 0.
  support::RecordingObserver library_observer;
  Manager().GetItem(1)->Attach(&library_observer);

  Feed({{rcp::ColourManager, cmd::GetCount, {}, CArg(0u)}});
  EXPECT_EQ(Manager().GetCount(), 0u);
  EXPECT_EQ(library_observer.m_codes, std::vector<unsigned>{NOTIFY_RELEASE});
  Feed({{rcp::ColourManager, cmd::GetCount, {}, CArg(0u)}});
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_LIST, NOTIFY_LIST})) << "the second 0 changes nothing";
  EXPECT_TRUE(m_engine.m_macros.empty()) << "no mirror is left to refresh";
}

// An unchanged count does not prove unchanged contents, so all the values are fetched again.
// Observers of the library hear no list notice because its members are the same objects.
TEST_F(PrxColourTest, AnEqualCountRefetchesEveryColourWithoutAListNotice) {
  Build({3});
  CPrxColourLibrary& library = *Manager().GetItem(0);
  library.Attach(&m_observer);
  Feed({{rcp::ColourLibrary, cmd::GetCount, {0}, CArg(3u)}});
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::Colour, cmd::GetValue, {0, 0}},
                                                    {rcp::Colour, cmd::GetValue, {0, 1}},
                                                    {rcp::Colour, cmd::GetValue, {0, 2}}}));
  EXPECT_TRUE(m_observer.m_codes.empty());
}

// Going from 5 to 3 drops indices 0 and 1, and the survivors move down: 2 becomes 0, 3 becomes 1,
// 4 becomes 2. The count alone does not say which colours the engine removed, so the values at all
// three remaining indices are fetched again.
TEST_F(PrxColourTest, AShrinkingLibraryLosesItsFirstColours) {
  Build({5});
  CPrxColourLibrary& library = *Manager().GetItem(0);
  // Kept to prove by address that the surviving object is moved, not rebuilt.
  const CPrxColourItem* third = library.GetItem(2);
  support::RecordingObserver first_observer;
  support::RecordingObserver third_observer;
  library.GetItem(0)->Attach(&first_observer);
  library.GetItem(2)->Attach(&third_observer);
  library.Attach(&m_observer);

  Feed({{rcp::ColourLibrary, cmd::GetCount, {0}, CArg(3u)}});
  ASSERT_EQ(library.GetCount(), 3u);
  EXPECT_EQ(library.GetItem(0), third);
  // The index must follow the new position.
  EXPECT_EQ(third->GetIndex(), 0);
  EXPECT_EQ(library.GetItem(2)->GetLabel(), "c04") << "the last stays the last";
  EXPECT_EQ(first_observer.m_codes, std::vector<unsigned>{NOTIFY_RELEASE});
  EXPECT_TRUE(third_observer.m_codes.empty()) << "the former third keeps its observers";
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_LIST});
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::Colour, cmd::GetValue, {0, 0}},
                                                    {rcp::Colour, cmd::GetValue, {0, 1}},
                                                    {rcp::Colour, cmd::GetValue, {0, 2}}}));
}

// A value answer holds the colour and then the label, and observers hear of them in that order.
TEST_F(PrxColourTest, AnswersAreStoredAndToldOnlyWhenTheyDiffer) {
  Build({1});
  CPrxColourItem& colour = *Manager().GetItem(0)->GetItem(0);
  colour.Attach(&m_observer);
  Feed({{rcp::Colour, cmd::GetValue, {0, 0}, Colour(255, 0, 0), CArg("Red")}});
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_COLOUR1, NOTIFY_LABEL}));
  EXPECT_TRUE(colour.GetColour() == CColour8(255, 0, 0));
  EXPECT_EQ(colour.GetLabel(), "Red");

  m_observer.Clear();
  // The first two answers repeat what is stored and stay silent. The third has the same red, green
  // and blue but alpha 128, so exactly one colour notice is expected.
  Feed({{rcp::Colour, cmd::GetValue, {0, 0}, Colour(255, 0, 0), CArg("Red")},
        {rcp::Colour, cmd::GetLabel, {0, 0}, CArg("Red")},
        {rcp::Colour, cmd::GetColour, {0, 0}, CArg(CColour8(255, 0, 0, 128))}});
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_COLOUR1}) << "alpha counts too";

  CPrxColourLibrary& library = *Manager().GetItem(0);
  library.Attach(&m_observer);
  m_observer.Clear();
  Feed({{rcp::ColourLibrary, cmd::GetLabel, {0}, CArg("Standard")},
        {rcp::ColourLibrary, cmd::GetLabel, {0}, CArg("Standard")}});
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_LABEL});
  // Lookup by label ignores case but needs the whole label, not a prefix.
  EXPECT_EQ(Manager().GetItem("standard"), &library);
  EXPECT_EQ(Manager().GetItem("standar"), nullptr);
  EXPECT_TRUE(m_engine.m_macros.empty());
}

// No answers are fed between the edits, so each one is built from the same mirror: two colours in
// library 0 and one in library 1. That is why the undo of removing the colour restores "c01" and
// not "Ruby".
TEST_F(PrxColourTest, EditsAreUndoableBatchesThatWaitForTheEngine) {
  Build({2, 1});
  CPrxColourLibrary& second = *Manager().GetItem(1);
  CPrxColourItem& colour = *Manager().GetItem(0)->GetItem(1);
  // Gives the colour a known value, so the undo batches have something distinct from black to
  // restore.
  Feed({{rcp::Colour, cmd::GetValue, {0, 1}, Colour(1, 2, 3), CArg("c01")}});
  Feed({{rcp::ColourLibrary, cmd::GetLabel, {1}, CArg("Pastel")}});
  m_engine.m_macros.clear();

  colour.SetLabel("c01");  // unchanged: nothing is sent
  colour.SetLabel("Ruby");
  EXPECT_EQ(colour.GetLabel(), "c01") << "the label changes only with the engine's answer";
  // Equal to the stored colour, so nothing is sent. With the unchanged label above, eight calls
  // leave six batches.
  colour.SetColour(CColour8(1, 2, 3));
  colour.SetColour(CColour8(9, 9, 9));
  Manager().GetItem(0)->Add();
  Manager().GetItem(0)->Remove({&colour});
  Manager().Add();
  Manager().Remove({&second});
  struct Case {
    std::vector<Item> items;
    std::vector<Item> undo;
  };
  // Undoing an Add removes index 2, the current count and so the zero-based place of an appended
  // item. Undoing a Remove adds an item at the end, moves it to its old index and then sets its
  // values. For a library this includes its colours, and "c10" comes back black because no colour
  // was ever fed for it.
  const Case expected[] = {
      {{{rcp::Colour, cmd::SetLabel, {0, 1}, CArg("Ruby")}}, {{rcp::Colour, cmd::SetLabel, {0, 1}, CArg("c01")}}},
      {{{rcp::Colour, cmd::SetColour, {0, 1}, Colour(9, 9, 9)}},
       {{rcp::Colour, cmd::SetColour, {0, 1}, Colour(1, 2, 3)}}},
      {{{rcp::ColourLibrary, cmd::Add, {0}}}, {{rcp::ColourLibrary, cmd::Remove, {0}, CArg(2u)}}},
      {{{rcp::ColourLibrary, cmd::Remove, {0}, CArg("c01")}},
       {{rcp::ColourLibrary, cmd::Add, {0}},
        {rcp::Colour, cmd::Move, {0, 1}, CArg(1u)},
        {rcp::Colour, cmd::SetLabel, {0, 1}, CArg("c01")},
        {rcp::Colour, cmd::SetColour, {0, 1}, Colour(1, 2, 3)}}},
      {{{rcp::ColourManager, cmd::Add}}, {{rcp::ColourManager, cmd::Remove, {}, CArg(2u)}}},
      {{{rcp::ColourManager, cmd::Remove, {}, CArg("Pastel")}},
       {{rcp::ColourManager, cmd::Add},
        {rcp::ColourLibrary, cmd::Move, {1}, CArg(1u)},
        {rcp::ColourLibrary, cmd::SetLabel, {1}, CArg("Pastel")},
        {rcp::ColourLibrary, cmd::Add, {1}},
        {rcp::Colour, cmd::SetLabel, {1, 0}, CArg("c10")},
        {rcp::Colour, cmd::SetColour, {1, 0}, Colour(0, 0, 0)}}},
  };
  // Must stop the test on a mismatch, since the loop indexes the recorded batches by the expected
  // count.
  ASSERT_EQ(m_engine.m_macros.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(support::Items(m_engine.m_macros[i]), expected[i].items);
    EXPECT_EQ(support::UndoItems(m_engine.m_macros[i]), expected[i].undo);
  }
  // One undo step per edit, however many items its undo batch holds.
  EXPECT_EQ(m_root.GetCountUndo(), std::size(expected));
}

TEST_F(PrxColourTest, ReloadIsSentWithoutAnUndoThatWouldEmptyEveryLibrary) {
  Manager().Reload();
  ASSERT_EQ(m_engine.m_macros.size(), 1u);
  EXPECT_EQ(support::Items(m_engine.m_macros[0]), (std::vector<Item>{{rcp::ColourManager, cmd::Reload}}));
  // The flag on the sent batch and the root's undo history are checked separately.
  EXPECT_FALSE(m_engine.m_macros[0].GetUndoable());
  EXPECT_FALSE(m_root.CanUndo());
}

// The builders fill a list from the mirror and attach the observer to its members. The empty
// library in the middle checks that the walk goes on past it.
TEST_F(PrxColourTest, SubjectListBuildersListEveryLibraryAndColourAndAttachOnce) {
  Build({2, 0, 3});
  // Returns a set, so the comparisons do not depend on the order inside the list.
  auto labels = [](const CSubjectList<CPrxColourItem>& list) {
    std::set<std::string> labels;
    for (CPrxColourItem* colour : list) labels.insert(colour->GetLabel());
    return labels;
  };
  CSubjectList<CPrxColourLibrary> libraries;
  SubjectListBuildColourLibrary(&m_observer, &libraries, &Manager());
  EXPECT_EQ(libraries.GetSet(), (std::set<CPrxColourLibrary*>{Manager().GetItem(0), Manager().GetItem(1),
                                                               Manager().GetItem(2)}));
  CSubjectList<CPrxColourItem> colours;
  SubjectListBuildColourItem(&m_observer, &colours, &Manager());
  EXPECT_EQ(labels(colours), (std::set<std::string>{"c00", "c01", "c20", "c21", "c22"}));
  // Each member tells the screen once, whichever list it came through.
  m_observer.Clear();
  Manager().GetItem(2)->Notify(NOTIFY_LABEL);
  Manager().GetItem(2)->GetItem(1)->Notify(NOTIFY_LABEL);
  EXPECT_EQ(m_observer.m_from, (std::vector<CSubject*>{Manager().GetItem(2), Manager().GetItem(2)->GetItem(1)}));

  // A full list keeps the first colours in walk order: library by library, past an empty one.
  CSubjectList<CPrxColourItem> short_list(3);
  // With room for three, the walk takes c00 and c01, finds nothing in library 1 and takes c20,
  // which leaves out c21 and c22.
  SubjectListBuildColourItem(&m_observer, &short_list, &Manager());
  EXPECT_EQ(labels(short_list), (std::set<std::string>{"c00", "c01", "c20"}));

  // No manager: empty, and the screen no longer hears the old members. No observer: empty.
  SubjectListBuildColourItem(&m_observer, &colours, nullptr);
  // The first colour is in both colour lists, so both are emptied before silence is checked.
  SubjectListBuildColourItem(&m_observer, &short_list, nullptr);
  SubjectListBuildColourLibrary(&m_observer, &libraries, nullptr);
  EXPECT_TRUE(colours.empty() && short_list.empty() && libraries.empty());
  m_observer.Clear();
  Manager().GetItem(2)->Notify(NOTIFY_LABEL);
  Manager().GetItem(0)->GetItem(0)->Notify(NOTIFY_LABEL);
  EXPECT_TRUE(m_observer.m_from.empty());
  SubjectListBuildColourItem(nullptr, &colours, &Manager());
  EXPECT_TRUE(colours.empty());
}

// Nothing is fed by hand here: the count, label and value requests have to follow from one another
// until the mirror is complete.
TEST(PrxColourPumpTest, TheEnginesFirstListNoticeBuildsEveryLibraryAndColour) {
  support::EnginePump pump;
  pump.LayEmpty("Personalities");
  // Grey is marked as a palette, so of the three libraries in the two files two are expected in
  // the mirror.
  pump.Lay("Colours", "A.xml",
           "<show><libraries><library label=\"Standard\"><colour label=\"Red\">0xFF0000</colour>"
           "<colour label=\"Teal\">0x008080</colour></library>"
           "<library label=\"Grey\" palette=\"true\"><colour label=\"Mid\">0x808080</colour></library>"
           "</libraries></show>");
  pump.Lay("Colours", "B.xml",
           "<show><libraries><library label=\"Pastel\"><colour label=\"Rose\">0xFFC0CB</colour></library>"
           "</libraries></show>");
  // Both steps must succeed before the mirror is read, as the checks below dereference its items.
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());

  const CPrxColourManager& manager = *pump.Proxy().GetColourManager();
  ASSERT_EQ(manager.GetCount(), 2u) << "palettes are not mirrored";
  const CPrxColourLibrary& standard = *manager.GetItem(0);
  EXPECT_EQ(standard.GetLabel(), "Standard");
  ASSERT_EQ(standard.GetCount(), 2u);
  EXPECT_EQ(standard.GetItem(0)->GetLabel(), "Red");
  EXPECT_TRUE(standard.GetItem(0)->GetColour() == CColour8(255, 0, 0));
  EXPECT_EQ(standard.GetItem(1)->GetLabel(), "Teal");
  // The file's hex digits are read as red, green, blue: 0x008080 gives 0, 128, 128.
  EXPECT_TRUE(standard.GetItem(1)->GetColour() == CColour8(0, 128, 128));
  const CPrxColourLibrary* pastel = manager.GetItem("PASTEL");
  ASSERT_NE(pastel, nullptr);
  ASSERT_EQ(pastel->GetCount(), 1u);
  EXPECT_EQ(pastel->GetItem(0)->GetLabel(), "Rose");
  EXPECT_TRUE(pastel->GetItem(0)->GetColour() == CColour8(255, 192, 203));
  EXPECT_FALSE(pump.Proxy().CanUndo());
}
