#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Notify.h"
#include "core/Reason.h"
#include "personality/PersManager.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/Stash.h"
#include "tests/proxy/PersMirrorFakes.h"
#include "tests/proxy/ProxyFakes.h"
#include "tests/support/EnginePump.h"
#include "tests/support/RefusedWrites.h"
#include "tests/support/FixtureLibrary.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PersTreeCheck.h"

using support::FakeManufacturer;
using support::Item;

namespace {

Item ManagerNotice(unsigned code) { return {rcp::PersManager, cmd::Notify, {}, CArg(code)}; }
Item Count(unsigned count) { return {rcp::PersManager, cmd::GetCount, {}, CArg(count)}; }
Item Digest(int position, const CDigest& digest) {
  return {rcp::PersManufacturer, cmd::ccDigest, {position}, CArg(digest)};
}

// The removal of the manufacturer at `place`, kept aside under `key`, and the undo item that
// brings it back there.
Item Removal(unsigned place, unsigned key) { return {rcp::PersManager, cmd::Remove, {}, CArg(place), CArg(key)}; }
Item Restore(int place, unsigned key) { return {rcp::PersManager, cmd::ccRestoreStashed, {place}, CArg(key)}; }

// Two user manufacturers, then three factory ones.
const std::vector<FakeManufacturer> c_two_and_three = {
    {"Alpha", true, {"a1"}}, {"Beta", true, {"b1", "b2"}}, {"Acme"}, {"Mono"}, {"Zeta"}};

class PrxPersManagerTest : public testing::Test {
 protected:
  CPrxPersManager& Manager() { return *m_root.GetPersonalityManager(); }
  void Feed(const std::vector<Item>& items) { support::Feed(m_root, items); }
  void Build(const std::vector<FakeManufacturer>& library) { support::BuildLibrary(m_root, m_engine, library); }
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (unsigned p = 0; p < Manager().GetCount(); ++p) labels.push_back(Manager().GetItem(p)->GetLabel());
    return labels;
  }
  // The engine's answer that the mirror at `position` holds what the engine holds.
  Item Confirm(int position) { return Digest(position, Manager().GetItem(position)->GetDigest()); }

  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
  support::RecordingObserver m_observer;
};

}  // namespace

TEST_F(PrxPersManagerTest, NotificationsAskForTheCount) {
  const std::pair<unsigned, std::vector<Item>> cases[] = {
      {NOTIFY_UNKNOWN, {{rcp::PersManager, cmd::GetCount}}},
      {NOTIFY_LIST, {{rcp::PersManager, cmd::GetCount}}},
      {NOTIFY_STATE, {{rcp::PersManager, cmd::GetCount}}},
      {NOTIFY_MODIFIED, {}},
      {NOTIFY_RELEASE, {}},
  };
  for (const auto& [code, sent] : cases) {
    SCOPED_TRACE(code);
    Feed({ManagerNotice(code)});
    EXPECT_EQ(m_engine.TakeSent(), sent);
  }
  EXPECT_FALSE(m_root.CanUndo());
}

// The engine inserts without moving any other manufacturer, so the mirrors after the new one keep
// what they hold (loaded models included) and only the new one asks.
TEST_F(PrxPersManagerTest, AnInsertionTakesItsPlaceAndOnlyTheNewMirrorAsks) {
  struct Case {
    unsigned index;
    std::vector<std::string> labels;
    std::vector<int> asking;
  };
  const Case cases[] = {
      {2, {"Alpha", "Beta", "", "Acme", "Mono", "Zeta"}, {2}},
      {5, {"Alpha", "Beta", "Acme", "Mono", "Zeta", ""}, {5}},
      {9, {"Alpha", "Beta", "Acme", "Mono", "Zeta", ""}, {5}},  // past the end: appended
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Build(c_two_and_three);
    Manager().Attach(&m_observer);
    m_observer.Clear();
    CPrxPersManufacturer* acme = Manager().GetItem(2);
    Feed({{rcp::PersManager, cmd::Notify, {}, CArg(NOTIFY_INSERT), CArg(c.index)}});
    EXPECT_EQ(Labels(), c.labels);
    EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_LIST});
    std::vector<Item> sent;
    for (int p : c.asking) sent.push_back({rcp::PersManufacturer, cmd::ccGetInitialInfo, {p}});
    EXPECT_EQ(m_engine.TakeSent(), sent);
    EXPECT_EQ(Manager().IndexOf(acme), c.index <= 2 ? 3 : 2) << "a moved mirror keeps its object";
    m_observer.RemoveSubject(&Manager());
    Feed({Count(0)});
    m_engine.m_macros.clear();
  }
}

TEST_F(PrxPersManagerTest, TheListGrowsAndShrinksAtTheEndOfTheUserManufacturers) {
  struct Case {
    const char* why;
    std::vector<FakeManufacturer> library;
    unsigned count;
    std::vector<std::string> labels;  // "" for a new mirror
  };
  const Case cases[] = {
      {"a new one joins after the last user one", c_two_and_three, 6, {"Alpha", "Beta", "", "Acme", "Mono", "Zeta"}},
      {"the last user one leaves", c_two_and_three, 4, {"Alpha", "Acme", "Mono", "Zeta"}},
      {"every user one leaves, the factory ones stay", c_two_and_three, 3, {"Acme", "Mono", "Zeta"}},
      {"without user ones, the last leaves", {{"Acme"}, {"Mono"}, {"Zeta"}}, 2, {"Acme", "Mono"}},
      {"nothing is left", c_two_and_three, 0, {}},
      {"an equal count only checks", c_two_and_three, 5, {"Alpha", "Beta", "Acme", "Mono", "Zeta"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Build(c.library);
    std::map<CPrxPersManufacturer*, CDigest> before;
    std::map<CPrxPersManufacturer*, support::RecordingObserver> observers;
    for (unsigned p = 0; p < Manager().GetCount(); ++p) {
      CPrxPersManufacturer* m = Manager().GetItem(p);
      before[m] = m->GetDigest();
      m->Attach(&observers[m]);
    }
    Manager().Attach(&m_observer);
    m_observer.Clear();

    Feed({Count(c.count)});
    EXPECT_EQ(Labels(), c.labels);
    // A manufacturer that joins while running is shown by no screen yet: it asks what it is,
    // not a digest of every model (which costs the engine a walk of them all and could only differ).
    std::vector<Item> asked;
    for (int p = 0; p < static_cast<int>(c.count); ++p) {
      if (c.labels[static_cast<std::size_t>(p)].empty()) {
        for (TCmdCommand command : {cmd::ccGetModified, cmd::GetLabel, cmd::GetState, cmd::GetUser})
          asked.push_back({rcp::PersManufacturer, command, {p}});
      } else {
        asked.push_back({rcp::PersManufacturer, cmd::ccDigest, {p}});
      }
    }
    EXPECT_EQ(m_engine.TakeSent(), asked);
    const bool changed = c.count != c.library.size();
    EXPECT_EQ(m_observer.m_codes, changed ? std::vector<unsigned>{NOTIFY_LIST} : std::vector<unsigned>{});
    for (auto& [mirror, observer] : observers) {
      const bool gone = Manager().IndexOf(mirror) < 0;
      EXPECT_EQ(observer.m_codes, gone ? std::vector<unsigned>{NOTIFY_RELEASE} : std::vector<unsigned>{});
      if (!gone) {
        EXPECT_EQ(mirror->GetDigest(), before[mirror]) << mirror->GetLabel() << " keeps its content";
      }
    }
    m_observer.RemoveSubject(&Manager());
    Feed({Count(0)});
    m_engine.m_macros.clear();
  }
}

TEST_F(PrxPersManagerTest, LookUpsByPositionKindAndLabel) {
  Build(c_two_and_three);
  CPrxPersManager& manager = Manager();
  EXPECT_EQ(manager.GetCountUser(), 2u);
  EXPECT_EQ(manager.GetCountFactory(), 3u);
  EXPECT_EQ(manager.GetItemFactory(0), manager.GetItem(2));
  EXPECT_EQ(manager.GetItemFactory(3), nullptr);
  EXPECT_EQ(manager.GetItemUser(1), manager.GetItem(1));
  EXPECT_EQ(manager.GetItemUser(2), nullptr);
  EXPECT_EQ(manager.IndexOfFactory(manager.GetItem(4)), 2);
  EXPECT_EQ(manager.IndexOfFactory(nullptr), -1);
  EXPECT_EQ(manager.GetItem(5), nullptr);
  EXPECT_EQ(manager.GetItem("BETA", true), manager.GetItem(1));
  EXPECT_EQ(manager.GetItem("beta", false), nullptr);
  EXPECT_EQ(manager.GetItemFactory("acme"), manager.GetItem(2));
  EXPECT_EQ(manager.GetItemFactory("acm"), nullptr);
}

// The type-ahead of the library and of a manufacturer differ past the last label: the library finds
// nothing, the manufacturer its last model.
TEST_F(PrxPersManagerTest, FirstMatchesOfTheLibraryAndOfAManufacturer) {
  Build({{"Mine", true, {"Acme", "Zeta"}}, {"Acme"}, {"Zeta"}});
  const CPrxPersManager& manager = Manager();
  const CPrxPersManufacturer& mine = *manager.GetItem(0);
  struct Case {
    std::string text;
    const CPrxPersManufacturer* factory;
    const CPrxPersModel* model;
  };
  const Case cases[] = {
      {"M", manager.GetItem(2), mine.GetItem(1)},
      {"Zz", nullptr, mine.GetItem(1)},
      {"B", manager.GetItem(2), mine.GetItem(1)},
      {"", manager.GetItem(1), mine.GetItem(0)},
      {"acme", manager.GetItem(1), mine.GetItem(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(manager.GetItemFirstFactory(c.text), c.factory);
    EXPECT_EQ(mine.GetItemFirst(c.text), c.model);
  }
  EXPECT_EQ(manager.GetItemFirstUser("N"), nullptr);
  EXPECT_EQ(manager.GetItemFirst("mine"), manager.GetItem(0)) << "an equal user label before a larger factory one";
  EXPECT_EQ(manager.GetItemFirst("N"), manager.GetItem(2));
}

TEST_F(PrxPersManagerTest, EditsAndRequestsOfTheLibrary) {
  Build(c_two_and_three);
  CPrxPersManager& manager = Manager();
  support::ExpectEdits(m_root, m_engine, {
      // Each creation ends with a count request whose answer shows it, undone or not.
      {"Add", [&] { manager.Add(); }, {{rcp::PersManager, cmd::Add, {2}}, {rcp::PersManager, cmd::GetCount, {}, CArg(), CArg(1u)}},
       {{rcp::PersManager, cmd::Remove, {}, CArg(2u)}}},
      // Placed past the manufacturer added before, which the engine has not reported yet.
      {"CopyFromFactory",
       [&] { manager.CopyFromFactory(manager.GetItem(3)); },
       {{rcp::PersManager, cmd::Copy, {3}, CArg(3u)}, {rcp::PersManager, cmd::GetCount, {}, CArg(), CArg(2u)}},
       {{rcp::PersManager, cmd::Remove, {}, CArg(3u)}}},
      {"CopyFromFactory of nothing", [&] { manager.CopyFromFactory(nullptr); }, {}, {}},
      // The engine has no reload; recorded, its undo would clear the whole library.
      {"Reload", [&] { manager.Reload(); }, {{rcp::PersManager, cmd::Reload}}, {}},
      {"SaveIfModified", [&] { manager.SaveIfModified(); }, {{rcp::PersManager, cmd::ccSave}}, {}},
      {"ExportRafinUser", [&] { manager.ExportRafinUser(); }, {{rcp::PersManager, cmd::ccExportRafinUser}}, {}},
  });
  EXPECT_EQ(Labels().size(), 5u) << "nothing changes before the engine answers";
}

// The engine answers the export with whether it wrote the file; the mirror passes that on.
TEST_F(PrxPersManagerTest, TheExportAnswerIsPassedOnAsAReport) {
  Build(c_two_and_three);
  support::RecordingObserver observer;
  observer.AddSubject(&Manager());
  EXPECT_FALSE(Manager().GetExportSucceeded());
  for (bool written : {true, false}) {
    SCOPED_TRACE(written);
    observer.Clear();
    Feed({{rcp::PersManager, cmd::ccExportRafinUser, {}, CArg(written)}});
    EXPECT_EQ(Manager().GetExportSucceeded(), written);
    EXPECT_EQ(observer.m_codes, std::vector<unsigned>{NOTIFY_REPORT});
  }
  EXPECT_EQ(Labels().size(), 5u) << "the list is left alone";

  // The second argument is why nothing was written, or what the written file left out.
  Feed({{rcp::PersManager, cmd::ccExportRafinUser, {}, CArg(true), CArg("2 1 5")}});
  EXPECT_EQ(Manager().GetExportRefusal(), "");
  const CExportLeftOut& left_out = Manager().GetExportLeftOut();
  EXPECT_EQ(std::vector<unsigned>({left_out.models, left_out.modes, left_out.parts}), std::vector<unsigned>({2u, 1u, 5u}));
  Feed({{rcp::PersManager, cmd::ccExportRafinUser, {}, CArg(false), CArg("no room")}});
  EXPECT_EQ(Manager().GetExportRefusal(), "no room");
  EXPECT_TRUE(Manager().GetExportLeftOut().IsEmpty());
}

TEST_F(PrxPersManagerTest, ClearRemovesEveryUserManufacturerAndWithoutOneSendsNothing) {
  Build({{"A", true}, {"B", true}, {"Acme"}});
  const unsigned key = StashKeys();
  Manager().Clear();
  EXPECT_TRUE(m_engine.m_macros.empty()) << "sent with the frame's queued steps";
  m_root.SendQueued();
  EXPECT_EQ(support::Items(m_engine.m_macros.back()), (std::vector<Item>{Removal(1, key + 2), Removal(0, key + 1),
                                                                        {rcp::PersManager, cmd::GetCount, {}, CArg(), CArg(1u)}}));
  Feed({Count(1)});
  m_engine.m_macros.clear();

  Build({{"Acme"}, {"Zeta"}});
  const std::size_t steps = m_root.GetCountUndo();
  Manager().Clear();
  Manager().Remove({Manager().GetItem(0), nullptr});
  m_root.SendQueued();
  EXPECT_TRUE(m_engine.m_macros.empty());
  EXPECT_TRUE(Manager().GetRemovalWaiting().empty());
  EXPECT_EQ(m_root.GetCountUndo(), steps);
}

// The engine keeps each removed manufacturer aside whole, under a key of its own, so a removal waits
// for nothing its mirrors hold: it goes with the frame's queued steps. The undo brings each back at
// the place it had, from the lowest up, so every other manufacturer is back at its index too.
TEST_F(PrxPersManagerTest, ARemovalGoesWithTheNextFrameAndItsUndoAddressesWhereTheyComeBack) {
  Build({{"A", true, {"a1", "a2"}}, {"B", true}, {"C", true, {"c1"}}, {"D", true}, {"Acme"}});
  CPrxPersManager& manager = Manager();
  CPrxPersManufacturer* a = manager.GetItem(0);
  CPrxPersManufacturer* c = manager.GetItem(2);
  ASSERT_FALSE(a->IsComplete());
  const unsigned key = StashKeys();
  manager.Remove({a, manager.GetItem(4), nullptr, c, a});
  EXPECT_TRUE(m_engine.m_macros.empty());
  m_root.SendQueued();
  ASSERT_EQ(m_engine.m_macros.size(), 1u);
  const CCmdMacro removal = m_engine.m_macros[0];
  EXPECT_EQ(support::Items(removal), (std::vector<Item>{Removal(2, key + 2), Removal(0, key + 1),
                                                        {rcp::PersManager, cmd::GetCount, {}, CArg(), CArg(1u)}}));
  EXPECT_EQ(support::UndoItems(removal), (std::vector<Item>{Restore(0, key + 1), Restore(2, key + 2)}));
  EXPECT_TRUE(m_root.CanUndo());
  EXPECT_TRUE(manager.GetRemovalWaiting().empty());

  // The engine's answer deletes the two mirrors the removal named, and no other.
  support::RecordingObserver b_observer;
  CPrxPersManufacturer* b = manager.GetItem(1);
  b->Attach(&b_observer);
  Feed({ManagerNotice(NOTIFY_LIST), Count(3)});
  EXPECT_EQ(Labels(), (std::vector<std::string>{"B", "D", "Acme"}));
  EXPECT_EQ(manager.GetItem(0), b);
  EXPECT_TRUE(b_observer.m_codes.empty());
}

// The engine removes a manufacturer whose models it has read: one not read yet is read first, and
// its removal goes once the engine says it has read it.
TEST_F(PrxPersManagerTest, AMirrorNotLoadedIsLoadedFirst) {
  Build({{"A", true, {"a1"}}, {"B", true, {}, false}});
  CPrxPersManufacturer* b = Manager().GetItem(1);
  Manager().Remove({b});
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::PersManufacturer, cmd::Load, {1}}}));
  EXPECT_FALSE(m_root.CanUndo());
  EXPECT_EQ(Manager().GetRemovalWaiting(), std::vector<CPrxPersManufacturer*>{b});

  // The loading thread is done: state, then the list of its models.
  const unsigned key = StashKeys();
  Feed({{rcp::PersManufacturer, cmd::Notify, {1}, CArg(NOTIFY_STATE)}});
  Feed({{rcp::PersManufacturer, cmd::GetState, {1}, CArg(1u)}});
  ASSERT_TRUE(m_root.CanUndo());
  EXPECT_EQ(support::Items(m_engine.m_macros.back()),
            (std::vector<Item>{Removal(1, key + 1), {rcp::PersManager, cmd::GetCount, {}, CArg(), CArg(1u)}}));
  EXPECT_EQ(support::UndoItems(m_engine.m_macros.back()), std::vector<Item>{Restore(1, key + 1)});
  EXPECT_TRUE(Manager().GetRemovalWaiting().empty());
}

// The second goes once the first's mirror has gone, so that its undo counts the places anew.
TEST_F(PrxPersManagerTest, ASecondRemovalIsCarriedOutAfterTheFirst) {
  Build({{"A", true}, {"B", true}, {"C", true}});
  const unsigned key = StashKeys();
  Manager().Remove({Manager().GetItem(0)});
  Manager().Remove({Manager().GetItem(1)});
  m_root.SendQueued();
  ASSERT_EQ(m_root.GetCountUndo(), 1u);
  EXPECT_EQ(support::Items(m_engine.m_macros.back()),
            (std::vector<Item>{Removal(0, key + 1), {rcp::PersManager, cmd::GetCount, {}, CArg(), CArg(1u)}}));
  EXPECT_EQ(Manager().GetRemovalWaiting().size(), 1u);
  m_engine.m_macros.clear();
  Feed({Count(2)});
  ASSERT_EQ(m_root.GetCountUndo(), 2u);
  ASSERT_FALSE(m_engine.m_macros.empty());
  const CCmdMacro second = m_engine.m_macros.back();
  EXPECT_EQ(support::Items(second), (std::vector<Item>{Removal(0, key + 2), {rcp::PersManager, cmd::GetCount, {}, CArg(), CArg(2u)}}));
  EXPECT_EQ(support::UndoItems(second), std::vector<Item>{Restore(0, key + 2)}) << "B, at the place it has now";
  EXPECT_TRUE(Manager().GetRemovalWaiting().empty());
}

TEST_F(PrxPersManagerTest, AWaitingRemovalLeavesOutAMirrorThatGoes) {
  Build({{"A", true, {}, false}, {"B", true}, {"C", true, {}, false}});
  // The undo of an earlier add takes the last user manufacturer away while both wait to be read:
  // it needs removing no more, and the rest of the removal goes on.
  Manager().Remove({Manager().GetItem(2), Manager().GetItem(0)});
  m_engine.m_macros.clear();
  Feed({Count(2)});
  EXPECT_EQ(Manager().GetRemovalWaiting(), std::vector<CPrxPersManufacturer*>{Manager().GetItem(0)});
  const unsigned key = StashKeys();
  Feed({{rcp::PersManufacturer, cmd::GetState, {0}, CArg(1u)}});
  ASSERT_TRUE(m_root.CanUndo());
  EXPECT_EQ(support::Items(m_engine.m_macros.back()),
            (std::vector<Item>{Removal(0, key + 1), {rcp::PersManager, cmd::GetCount, {}, CArg(), CArg(1u)}}));
}

// A waiting removal of manufacturers, or of models, whose every mirror goes before it is sent (the
// undo of an earlier add takes them away) ends with a log line, and the input it held goes on at
// once: nothing is sent for it, told of it, or refused later.
TEST_F(PrxPersManagerTest, AWaitingRemovalWhoseEveryMirrorWentEndsAndLetsTheInputGoAtOnce) {
  struct Case {
    const char* what;
    std::function<void()> remove;
    std::vector<Item> gone;  // the engine's count after the undo
    std::string logged;
  };
  const Case cases[] = {
      {"manufacturers", [&] { Manager().Remove({Manager().GetItem(2)}); }, {Count(2)}, "the manufacturer \"C\""},
      {"models", [&] { Manager().GetItem(0)->Remove({Manager().GetItem(0)->GetItem(1)}); },
       {{rcp::PersManufacturer, cmd::GetCount, {0}, CArg(1u)}}, "the model \"a1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build({{"A", true, {"a0", "a1"}}, {"B", true}, {"C", true}});
    Manager().Attach(&m_observer);
    m_observer.Clear();
    support::LogCapture log;
    c.remove();
    EXPECT_TRUE(m_root.HoldsInput());
    m_engine.m_macros.clear();
    Feed(c.gone);
    EXPECT_EQ(log.Count("[Proxy] Removal ended: " + c.logged + " went away before it was sent"), 1u);
    EXPECT_TRUE(Manager().GetRemovalWaiting().empty());
    EXPECT_FALSE(Manager().GetItem(0)->HasRemovalWaiting());
    EXPECT_FALSE(m_root.HoldsInput());
    for (unsigned frame = 0; frame < CProxy::c_hold_rounds; ++frame) m_root.CheckHolds();
    EXPECT_EQ(std::count(m_observer.m_codes.begin(), m_observer.m_codes.end(), NOTIFY_REFUSED), 0);
    EXPECT_EQ(log.Count("ended unsent"), 0u);
    EXPECT_FALSE(m_root.CanUndo());
    m_observer.RemoveSubject(&Manager());
  }
}

// A waiting removal of a manufacturer the engine never reads (its load is never answered) ends once
// its hold has seen no progress for its rounds: nothing of it is sent or recorded, and the library
// tells the screens what it waited for.
TEST_F(PrxPersManagerTest, AWaitingRemovalOfAManufacturerNeverReadEndsUnsentAndIsTold) {
  Build({{"A", true, {"a0", "a1"}}, {"B", true}, {"C", true, {}, false}});
  Manager().Attach(&m_observer);
  m_observer.Clear();
  support::LogCapture log;
  Manager().Remove({Manager().GetItem(2), Manager().GetItem(1)});
  m_root.SendQueued();
  for (unsigned frame = 0; frame + 1 < CProxy::c_hold_rounds; ++frame) m_root.CheckHolds();
  ASSERT_TRUE(m_root.HoldsInput());
  m_root.CheckHolds();
  EXPECT_FALSE(m_root.HoldsInput());
  const std::string why = "Could not read all of \"C\"";
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_REFUSED});
  EXPECT_TRUE(Manager().GetRemoveRefusedUnsent());
  EXPECT_EQ(reasons::English(Manager().GetRefusedReason()), why);
  EXPECT_TRUE(Manager().GetRemovalWaiting().empty());
  EXPECT_FALSE(m_root.CanUndo());
  for (const Item& sent : m_engine.Sent()) EXPECT_NE(sent.command, cmd::Remove);
  EXPECT_EQ(log.Count("ended unsent: " + why), 1u) << log.Text();
  m_observer.RemoveSubject(&Manager());
}

// The engine takes an added user manufacturer away again on undo. Under the rule as first written
// the list lost its first mirror instead, and every user mirror slid onto its neighbour's
// manufacturer: the one a screen held now edits another.
TEST_F(PrxPersManagerTest, UndoingAnAddDeletesTheAddedMirrorAndNoOther) {
  struct Case {
    bool front_rule;
    int deleted;      // position before the undo
    int held_after;   // where the held mirror sits
  };
  for (const Case& c : {Case{true, 0, 0}, Case{false, 2, 1}}) {
    SCOPED_TRACE(c.front_rule ? "front rule" : "end of the user manufacturers");
    support::RecordingEngine engine;
    CProxyBuilder root(&engine);
    CPrxPersManager& manager = *root.GetPersonalityManager();
    manager.UseFrontRuleForTest(c.front_rule);
    support::BuildLibrary(root, engine, c_two_and_three);
    CPrxPersManufacturer* held = manager.GetItem(1);

    manager.Add();
    support::Feed(root, {{rcp::PersManager, cmd::Notify, {}, CArg(NOTIFY_INSERT), CArg(2u)}});
    support::Feed(root, {{rcp::PersManufacturer, cmd::GetLabel, {2}, CArg("Manufacturer01")},
                         {rcp::PersManufacturer, cmd::GetState, {2}, CArg(1u)},
                         {rcp::PersManufacturer, cmd::GetUser, {2}, CArg(true)}});
    for (int p = 3; p < 6; ++p)
      support::Feed(root, {{rcp::PersManufacturer, cmd::GetLabel, {p}, CArg(c_two_and_three[p - 1].label)}});
    const CPrxPersManufacturer* doomed = manager.GetItem(c.deleted);
    support::RecordingObserver doomed_observer;
    manager.GetItem(c.deleted)->Attach(&doomed_observer);

    root.Undo();
    support::Feed(root, {ManagerNotice(NOTIFY_LIST)});
    support::Feed(root, {Count(5)});
    EXPECT_EQ(doomed_observer.m_codes, std::vector<unsigned>{NOTIFY_RELEASE});
    EXPECT_EQ(manager.IndexOf(doomed), -1);
    EXPECT_EQ(manager.IndexOf(held), c.held_after);

    engine.m_macros.clear();
    held->SetLabel("Renamed");
    EXPECT_EQ(engine.TakeSent(), (std::vector<Item>{{rcp::PersManufacturer, cmd::SetLabel, {c.held_after},
                                                     CArg("Renamed")}}));
  }
}

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string ManufacturerFile(const std::string& label, const std::vector<std::string>& models) {
  std::string xml = "<?xml version=\"1.0\"?><personalities><manufacturer label=\"" + label + "\" revision=\"1\">";
  for (const std::string& model : models) xml += "<model label=\"" + model + "\"/>";
  return xml + "</manufacturer></personalities>";
}

// Every regular file below the folder with its size and time of last change, but those below the
// folders of `skip`.
std::map<std::string, std::string> Files(const std::filesystem::path& folder,
                                         const std::vector<std::filesystem::path>& skip) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    if (std::any_of(skip.begin(), skip.end(), [&](const auto& s) { return path.rfind(s.string(), 0) == 0; })) continue;
    files[path] = std::to_string(entry.file_size()) + "@" +
                  std::to_string(entry.last_write_time().time_since_epoch().count());
  }
  return files;
}

// The labels of the `count` mirrors `item` gives, in order.
template <typename Item>
std::vector<std::string> LabelsOf(unsigned count, Item item) {
  std::vector<std::string> labels;
  for (unsigned k = 0; k < count; ++k) labels.push_back(item(k)->GetLabel());
  return labels;
}
std::vector<std::string> ModelLabels(const CPrxPersManufacturer& manufacturer) {
  return LabelsOf(manufacturer.GetCount(), [&](unsigned k) { return manufacturer.GetItem(k); });
}
std::vector<std::string> UserLabels(const CPrxPersManager& manager) {
  return LabelsOf(manager.GetCountUser(), [&](unsigned k) { return manager.GetItemUser(k); });
}

}  // namespace

TEST(PrxPersManagerPumpTest, RemovingAManufacturerNotLoadedAndUndoingItBringsItBackWhole) {
  support::EnginePump pump;
  pump.Lay("Personalities", "A.xml", ManufacturerFile("A", {"a1"}), true);
  pump.Lay("Personalities", "B.xml", ManufacturerFile("B", {"b1", "b2", "b3"}), true);
  pump.Lay("Personalities", "C.xml", ManufacturerFile("C", {"c1", "c2"}), true);
  const std::filesystem::path user = pump.CommonData() / "Personalities" / "User";
  const std::string c_file = ReadFile(user / "C.xml");
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  CPrxPersManager& manager = *pump.Proxy().GetPersonalityManager();
  ASSERT_EQ(manager.GetCountUser(), 3u);
  CPrxPersManufacturer* b = manager.GetItem(1);
  ASSERT_EQ(b->GetLabel(), "B");
  ASSERT_EQ(b->GetState(), 0u);
  // The log says where the removed file is kept.
  const std::vector<std::filesystem::path> skip = {pump.CommonData() / "Personalities",
                                                   CApp::GetPathApplicationData() + "/Logs"};
  const auto outside = Files(pump.Home(), skip);

  manager.Remove({b});
  EXPECT_FALSE(pump.Proxy().CanUndo());
  ASSERT_TRUE(pump.Settle());
  ASSERT_TRUE(pump.Proxy().CanUndo()) << "sent once B was loaded and confirmed";
  ASSERT_EQ(manager.GetCount(), 2u);
  EXPECT_EQ(manager.GetItem(1)->GetLabel(), "C");
  EXPECT_FALSE(std::filesystem::exists(user / "B.xml"));

  pump.Proxy().Undo();
  ASSERT_TRUE(pump.Settle());
  ASSERT_EQ(manager.GetCount(), 3u);
  const CPrxPersManufacturer& back = *manager.GetItem(1);
  EXPECT_EQ(back.GetLabel(), "B") << "back at its place";
  EXPECT_TRUE(back.GetUser());
  EXPECT_EQ(ModelLabels(back), (std::vector<std::string>{"b1", "b2", "b3"}));
  EXPECT_EQ(manager.GetItem(2)->GetLabel(), "C");
  EXPECT_EQ(ReadFile(user / "C.xml"), c_file) << "C keeps its file";
  EXPECT_EQ(Files(pump.Home(), skip), outside);
}

// The same undo of an add on the real engine: under the rule as first written the held mirror
// shows, and renames, the manufacturer before it.
TEST(PrxPersManagerPumpTest, AfterUndoingAnAddAHeldMirrorRenamesItsOwnManufacturer) {
  for (const bool front_rule : {true, false}) {
    SCOPED_TRACE(front_rule ? "front rule" : "end of the user manufacturers");
    support::EnginePump pump;
    pump.Lay("Personalities", "A.xml", ManufacturerFile("A", {}), true);
    pump.Lay("Personalities", "B.xml", ManufacturerFile("B", {}), true);
    for (const char* label : {"X", "Y", "Z"})
      pump.Lay("Personalities", std::string(label) + ".xml", ManufacturerFile(label, {}));
    ASSERT_TRUE(pump.Start());
    ASSERT_TRUE(pump.Settle());
    CPrxPersManager& manager = *pump.Proxy().GetPersonalityManager();
    manager.UseFrontRuleForTest(front_rule);
    CPrxPersManufacturer* held = manager.GetItem(1);
    ASSERT_EQ(held->GetLabel(), "B");

    manager.Add();
    ASSERT_TRUE(pump.Settle());
    ASSERT_EQ(manager.GetCountUser(), 3u);
    pump.Proxy().Undo();
    ASSERT_TRUE(pump.Settle());
    ASSERT_EQ(manager.GetCount(), 5u);
    ASSERT_NE(manager.IndexOf(held), -1);
    EXPECT_EQ(held->GetLabel(), front_rule ? "A" : "B");

    held->SetLabel("Renamed");
    ASSERT_TRUE(pump.Settle());
    const std::filesystem::path user = pump.CommonData() / "Personalities" / "User";
    EXPECT_TRUE(std::filesystem::exists(user / "Renamed.xml"));
    EXPECT_EQ(std::filesystem::exists(user / "A.xml"), !front_rule);
    EXPECT_EQ(std::filesystem::exists(user / "B.xml"), front_rule);
  }
}

// What a removal keeps aside on the engine thread lives while the history can still undo it: the
// engine forgets it once the step leaves the history (pushed out past its length, dropped with the
// redo history by a new step, or cleared), and an undo leaves nothing kept.
TEST(PrxPersManagerPumpTest, WhatARemovalKeptIsForgottenOnceTheHistoryLetsItGo) {
  support::EnginePump pump;
  pump.Lay("Personalities", "A.xml", ManufacturerFile("A", {"a1", "a2", "a3"}), true);
  pump.Lay("Personalities", "B.xml", ManufacturerFile("B", {"b1"}), true);
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  CPrxPersManager& manager = *pump.Proxy().GetPersonalityManager();
  const CPersManager& engine = *pump.Engine().GetPersonalityManager();
  CPrxPersManufacturer& a = *manager.GetItemUser("A");
  a.Load();
  ASSERT_TRUE(pump.Settle());
  ASSERT_EQ(a.GetCount(), 3u);
  // Read once everything sent is answered, while the engine rests.
  const auto kept = [&] {
    EXPECT_TRUE(pump.Settle());
    return engine.GetCountStashed();
  };
  const auto edit = [&](int i) { a.GetItem(0u)->SetAlias("alias " + std::to_string(i)); };

  a.Remove({a.GetItem(0u)});
  EXPECT_EQ(kept(), 1u);
  manager.Remove({manager.GetItemUser("B")});
  EXPECT_EQ(kept(), 2u);
  for (std::size_t i = 2; i < CProxy::c_max_undo; ++i) edit(static_cast<int>(i));
  EXPECT_EQ(kept(), 2u) << "both removals can still be undone";
  edit(0);
  EXPECT_EQ(kept(), 1u) << "the model's removal left the history";
  edit(1);
  EXPECT_EQ(kept(), 0u) << "and then the manufacturer's";

  a.Remove({a.GetItem(0u)});
  EXPECT_EQ(kept(), 1u);
  pump.Proxy().Undo();
  EXPECT_EQ(kept(), 0u) << "brought back";
  edit(2);
  EXPECT_EQ(kept(), 0u);
  EXPECT_FALSE(pump.Proxy().CanRedo());

  a.Remove({a.GetItem(0u)});
  manager.Remove({&a});
  EXPECT_EQ(kept(), 2u);
  pump.Proxy().ClearUndoAndRedo();
  EXPECT_EQ(kept(), 0u);
  EXPECT_EQ(UserLabels(manager), std::vector<std::string>{});
}

// A removal the engine refuses (the file cannot be kept aside) keeps nothing aside and leaves no step
// in the history: neither an undo nor a redo stands for it, so no copy of the manufacturer that
// stayed comes back and no redo removes it later. Refused with another that went, the step undoes
// and redoes the other alone.
TEST(PrxPersManagerPumpTest, ARemovalTheEngineRefusedLeavesNoStep) {
  support::EnginePump pump;
  pump.Lay("Personalities", std::string(250, 'l') + ".xml", ManufacturerFile("Long", {"l1"}), true);
  pump.Lay("Personalities", "Mine.xml", ManufacturerFile("Mine", {"m1"}), true);
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  CPrxPersManager& manager = *pump.Proxy().GetPersonalityManager();
  ASSERT_EQ(UserLabels(manager), (std::vector<std::string>{"Long", "Mine"}));

  manager.Remove({manager.GetItemUser("Long")});
  ASSERT_TRUE(pump.Settle());
  EXPECT_EQ(manager.GetRemoveRefusedLabel(), "Long");
  EXPECT_EQ(UserLabels(manager), (std::vector<std::string>{"Long", "Mine"}));
  EXPECT_FALSE(pump.Proxy().CanUndo());
  EXPECT_FALSE(pump.Proxy().CanRedo());
  pump.Proxy().Undo();
  ASSERT_TRUE(pump.Settle());
  EXPECT_EQ(UserLabels(manager), (std::vector<std::string>{"Long", "Mine"}));
  EXPECT_EQ(pump.Engine().GetPersonalityManager()->GetCountUser(), 2u);

  manager.Remove({manager.GetItemUser("Long"), manager.GetItemUser("Mine")});
  ASSERT_TRUE(pump.Settle());
  EXPECT_EQ(UserLabels(manager), (std::vector<std::string>{"Long"}));
  ASSERT_EQ(pump.Proxy().GetCountUndo(), 1u);
  for (const char* step : {"undo", "redo", "undo again"}) {
    SCOPED_TRACE(step);
    const bool redo = std::string(step) == "redo";
    if (redo)
      pump.Proxy().Redo();
    else
      pump.Proxy().Undo();
    ASSERT_TRUE(pump.Settle());
    const std::vector<std::string> shown = redo ? std::vector<std::string>{"Long"} : std::vector<std::string>{"Long", "Mine"};
    EXPECT_EQ(UserLabels(manager), shown);
    EXPECT_EQ(pump.Engine().GetPersonalityManager()->GetCountUser(), redo ? 1u : 2u);
  }
  EXPECT_EQ(pump.Engine().GetPersonalityManager()->GetCountStashed(), 0u);
}

// The undo of a removal puts back on disk at once what the removal put aside: a manufacturer whose
// file could not be read comes back not read, with its reason, its file as it was, and edits made
// before the removal come back unsaved. Where something took a file's name meanwhile, that undo is
// refused and told with the file, changes nothing and stays to be undone: asked again once the name
// is free, it brings the manufacturer back, and nothing is lost.
TEST(PrxPersManagerPumpTest, AnUndoneRemovalIsOnDiskAtOnceAndOneTheDiskRefusesStaysToBeAskedAgain) {
  support::EnginePump pump;
  const std::string cut_short = "<?xml version=\"1.0\"?><personalities><manufacturer label=\"Cut\"><mod";
  pump.Lay("Personalities", "Cut.xml", cut_short, true);
  pump.Lay("Personalities", "Edited.xml", ManufacturerFile("Edited", {"e1"}), true);
  pump.Lay("Personalities", "Mine.xml", ManufacturerFile("Mine", {"m1"}), true);
  const std::filesystem::path user = pump.CommonData() / "Personalities" / "User";
  const std::string edited_file = ReadFile(user / "Edited.xml");
  const std::string mine_file = ReadFile(user / "Mine.xml");
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  CPrxPersManager& manager = *pump.Proxy().GetPersonalityManager();
  ASSERT_EQ(UserLabels(manager), (std::vector<std::string>{"Cut", "Edited", "Mine"}));
  CPrxPersManufacturer& edited = *manager.GetItemUser("Edited");
  edited.Load();
  ASSERT_TRUE(pump.Settle());
  edited.GetItem(0u)->SetAlias("unsaved");
  ASSERT_TRUE(pump.Settle());
  ASSERT_TRUE(edited.GetModified());

  manager.Remove({manager.GetItemUser("Cut"), &edited});
  ASSERT_TRUE(pump.Settle());
  ASSERT_EQ(UserLabels(manager), (std::vector<std::string>{"Mine"}));
  pump.Proxy().Undo();
  ASSERT_TRUE(pump.Settle());
  ASSERT_EQ(UserLabels(manager), (std::vector<std::string>{"Cut", "Edited", "Mine"}));
  EXPECT_EQ(ReadFile(user / "Cut.xml"), cut_short) << "back with no save";
  EXPECT_EQ(ReadFile(user / "Edited.xml"), edited_file) << "as last saved";
  EXPECT_FALSE(std::filesystem::exists(user / "Cut.xml.removed"));
  const CPrxPersManufacturer& cut = *manager.GetItemUser("Cut");
  EXPECT_EQ(cut.GetState(), CPrxPersManufacturer::c_unread);
  EXPECT_FALSE(cut.GetUnreadReason().empty());
  EXPECT_TRUE(manager.GetItemUser("Edited")->GetModified());

  // Redone, then a file takes Mine's name while it is removed.
  pump.Proxy().Redo();
  ASSERT_TRUE(pump.Settle());
  manager.Remove({manager.GetItemUser("Mine")});
  ASSERT_TRUE(pump.Settle());
  ASSERT_EQ(UserLabels(manager), std::vector<std::string>{});
  pump.Lay("Personalities", "Mine.xml", "another program's", true);
  pump.Proxy().Undo();
  ASSERT_TRUE(pump.Settle());
  EXPECT_TRUE(manager.GetRefusedRestore());
  EXPECT_NE(reasons::English(manager.GetRefusedReason()).find("\"Mine.xml\""), std::string::npos)
      << reasons::English(manager.GetRefusedReason());
  EXPECT_EQ(UserLabels(manager), std::vector<std::string>{});
  EXPECT_EQ(ReadFile(user / "Mine.xml"), "another program's");
  EXPECT_EQ(ReadFile(user / "Mine.xml.removed"), mine_file);
  EXPECT_EQ(manager.GetRefusedStep(), CProxy::TRefusedStep::UndoKept);
  EXPECT_FALSE(pump.Proxy().CanRedo());
  // The alias edit, the first removal and this one.
  EXPECT_EQ(pump.Proxy().GetCountUndo(), 3u) << "the refused undo stays where Undo reaches it";
  // Asked again while the cause stands: refused again, nothing changed.
  pump.Proxy().Undo();
  ASSERT_TRUE(pump.Settle());
  EXPECT_TRUE(manager.GetRefusedRestore());
  EXPECT_EQ(UserLabels(manager), std::vector<std::string>{});
  EXPECT_EQ(ReadFile(user / "Mine.xml.removed"), mine_file);
  EXPECT_EQ(pump.Proxy().GetCountUndo(), 3u);
  // The name freed, the same undo brings Mine back as it was; then the step before is undone.
  std::filesystem::remove(user / "Mine.xml");
  pump.Proxy().Undo();
  ASSERT_TRUE(pump.Settle());
  EXPECT_EQ(UserLabels(manager), std::vector<std::string>{"Mine"});
  EXPECT_EQ(ReadFile(user / "Mine.xml"), mine_file);
  EXPECT_FALSE(std::filesystem::exists(user / "Mine.xml.removed"));
  pump.Proxy().Undo();
  ASSERT_TRUE(pump.Settle());
  EXPECT_EQ(UserLabels(manager), (std::vector<std::string>{"Cut", "Edited", "Mine"}));
  EXPECT_EQ(ReadFile(user / "Cut.xml"), cut_short);
  EXPECT_EQ(pump.Engine().GetPersonalityManager()->GetCountStashed(), 0u);
  EXPECT_EQ(pump.Proxy().GetCountRedo(), 2u);
}

// A rename the engine refuses (a file of that name lies in the folder, which it could not read)
// leaves no step either; one it carried out before stays to be undone.
TEST(PrxPersManagerPumpTest, ARenameTheEngineRefusedLeavesNoStep) {
  support::EnginePump pump;
  pump.Lay("Personalities", "Mine.xml", ManufacturerFile("Mine", {"m1"}), true);
  pump.Lay("Personalities", "Taken.xml", "not a manufacturer file", true);
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  CPrxPersManager& manager = *pump.Proxy().GetPersonalityManager();
  CPrxPersManufacturer& mine = *manager.GetItemUser("Mine");
  mine.SetLabel("Ours");
  ASSERT_TRUE(pump.Settle());
  mine.SetLabel("Taken");
  ASSERT_TRUE(pump.Settle());
  EXPECT_EQ(mine.GetLabel(), "Ours");
  EXPECT_EQ(reasons::English(mine.GetRefusal()),
            "another manufacturer has that label: its file \"Taken.xml\" could not be read (No document element found)");
  EXPECT_EQ(pump.Proxy().GetCountUndo(), 1u);
  pump.Proxy().Undo();
  ASSERT_TRUE(pump.Settle());
  EXPECT_EQ(mine.GetLabel(), "Mine");
  EXPECT_FALSE(pump.Proxy().CanUndo());
  pump.Proxy().Redo();
  ASSERT_TRUE(pump.Settle());
  EXPECT_EQ(mine.GetLabel(), "Ours");
  EXPECT_FALSE(pump.Proxy().CanRedo());
}

// A manufacturer that comes back while no screen shows it (here an undone removal) lists its models
// without their content. Steps of the history that reach into those models meanwhile (values, a mode
// removed or added, a part removed, each undone or redone) leave it mirroring exactly what the
// engine holds once it is chosen.
TEST(PrxPersManagerPumpTest, AManufacturerBackUnshownIsWholeOnceChosenWhateverTheHistoryDidInside) {
  // After the edits and the removal: u = undo, r = redo.
  const char* const cases[] = {
      "u",            // the removal undone
      "uu",           // and a part removal inside
      "uuuuu",        // and every edit
      "uuuuurrr",     // the first three redone
      "uur",          // the part removal redone
      "uuuuurrrrru",  // all redone, the removal again, undone again
  };
  for (const std::string steps : cases) {
    SCOPED_TRACE(steps);
    support::EnginePump pump;
    for (const support::FixtureManufacturer* fixture : support::FixtureManufacturers(true))
      pump.Lay("Personalities", support::FixtureFileName(*fixture), support::FixtureFile(*fixture), true);
    ASSERT_TRUE(pump.Start());
    ASSERT_TRUE(pump.Settle());
    CPrxPersManager& manager = *pump.Proxy().GetPersonalityManager();
    CPersManager& engine = *pump.Engine().GetPersonalityManager();
    CPrxPersManufacturer* mine = manager.GetItemUser("Mine");
    ASSERT_NE(mine, nullptr);
    mine->Load();
    ASSERT_TRUE(pump.Settle());
    CPrxPersModel* spot = mine->GetItem("Custom Spot");
    CPrxPersModel* wash = mine->GetItem("Custom Wash");
    ASSERT_TRUE(spot && wash);
    ASSERT_EQ(spot->GetCountMode(), 2u);
    ASSERT_EQ(spot->GetCountWheel(), 2u);
    const std::vector<std::function<void()>> edits = {
        [&] { spot->SetAlias("Moved"); },
        [&] { spot->Remove({spot->GetItemMode(0)}); },
        [&] { wash->AddMode(); },
        [&] { spot->RemoveWheel({spot->GetItemWheel(1)}); },
        [&] { manager.Remove({mine}); },
    };
    for (const auto& edit : edits) {
      edit();
      ASSERT_TRUE(pump.Settle());
    }
    ASSERT_EQ(pump.Proxy().GetCountUndo(), edits.size());
    ASSERT_EQ(manager.GetItemUser("Mine"), nullptr);
    for (const char step : steps) {
      if (step == 'u')
        pump.Proxy().Undo();
      else
        pump.Proxy().Redo();
      ASSERT_TRUE(pump.Settle());
    }
    CPrxPersManufacturer* back = manager.GetItemUser("Mine");
    ASSERT_NE(back, nullptr);
    CPersManufacturer& twin = *engine.GetItem(static_cast<unsigned>(manager.IndexOf(back)));
    ASSERT_EQ(twin.GetLabel(), "Mine");
    ASSERT_EQ(back->GetCount(), twin.GetCount());
    for (unsigned m = 0; m < back->GetCount(); ++m) {
      EXPECT_EQ(back->GetItem(m)->GetLabel(), twin.GetItem(m)->GetLabel());
      // A step inside may have brought some of a model's lists; the restore alone brings none.
      if (steps == "u") {
        EXPECT_TRUE(back->GetItem(m)->IsDropped());
        EXPECT_EQ(back->GetItem(m)->GetCountMode(), 0u);
      }
    }
    back->Load();
    ASSERT_TRUE(pump.Settle());
    EXPECT_EQ(support::FirstDifference(twin, *back), "");
    EXPECT_EQ(back->GetDigest(), twin.GetDigest());
  }
}

// A model that comes back into the manufacturer the browser shows (an undone removal) shows its row
// from the engine's summary. Steps of the history that reach into it meanwhile (the angles its class
// reads, a mode and a part removed, each undone or redone) leave its row right, and it mirrors
// exactly what the engine holds once a screen shows it.
TEST(PrxPersManagerPumpTest, AModelBackInTheShownManufacturerIsWholeOnceShownWhateverTheHistoryDidInside) {
  const char c_mover[] = R"(<?xml version="1.0"?>
<personalities><manufacturer label="Mine" revision="1">
  <model label="Mover">
    <part attribute="Dimmer"><range function="Control" offset="0">0,255</range></part>
    <part attribute="Shutter"><range function="Linear" offset="1">0,255</range></part>
    <mode label="Basic"><part attribute="Position"><range function="Pan" offset="2">0,255</range></part></mode>
    <mode label="Full"><part attribute="Position"><range function="Pan" offset="2">0,255</range></part><part attribute="Gobo"><range function="Open" offset="6">0,9</range></part></mode>
  </model>
  <model label="Other"/>
</manufacturer></personalities>)";
  // After the edits and the removal: u = undo, r = redo; whether only its row is mirrored then.
  struct Case {
    std::string steps;
    bool row_only;
  };
  const Case cases[] = {
      {"u", true},
      {"uu", true},     // a yoke again a scanner: the class its row shows follows the angles
      {"uur", true},
      {"uuu", true},
      {"uuuu", false},  // a part removal undone inside
      {"uuuuu", false},
      {"uuuuurr", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    support::EnginePump pump;
    pump.Lay("Personalities", "Mine.xml", c_mover, true);
    ASSERT_TRUE(pump.Start());
    ASSERT_TRUE(pump.Settle());
    CPrxPersManager& manager = *pump.Proxy().GetPersonalityManager();
    CPrxPersManufacturer* mine = manager.GetItemUser("Mine");
    ASSERT_NE(mine, nullptr);
    mine->Load();
    ASSERT_TRUE(pump.Settle());
    CPrxPersModel* mover = mine->GetItem("Mover");
    ASSERT_NE(mover, nullptr);
    ASSERT_EQ(mover->GetCountMode(), 2u);
    ASSERT_EQ(mover->GetCountWheel(), 2u);
    const std::vector<std::function<void()>> edits = {
        [&] { mover->Remove({mover->GetItemMode(1)}); },
        [&] { mover->RemoveWheel({mover->GetItemWheel(1)}); },
        [&] { mover->SetAnglePan(400.0f); },
        [&] { mover->SetAngleTilt(200.0f); },
        [&] { mine->Remove({mover}); },
    };
    for (const auto& edit : edits) {
      edit();
      ASSERT_TRUE(pump.Settle());
    }
    ASSERT_EQ(mine->GetItem("Mover"), nullptr);
    for (const char step : c.steps) {
      if (step == 'u')
        pump.Proxy().Undo();
      else
        pump.Proxy().Redo();
      ASSERT_TRUE(pump.Settle());
    }
    CPrxPersModel* back = mine->GetItem("Mover");
    ASSERT_NE(back, nullptr);
    CPersManufacturer& twin = *pump.Engine().GetPersonalityManager()->GetItem(static_cast<unsigned>(mine->GetIndex()));
    EXPECT_EQ(back->HasSummary(), c.row_only);
    const std::vector<std::string> rows = support::Rows(*mine);
    back->MirrorWhole();
    ASSERT_TRUE(pump.Settle());
    EXPECT_EQ(support::Rows(*mine), rows);
    EXPECT_EQ(support::FirstDifference(twin, *mine), "");
  }
}

// A manufacturer whose removal is undone comes back saved or unsaved as it went, in its mirror as in
// the engine: a saved one is not starred, and one with unsaved edits is.
TEST(PrxPersManagerPumpTest, AnUndoneRemovalComesBackSavedOrUnsavedAsItWent) {
  struct Case {
    const char* name;
    bool read;
    bool edited;
  };
  for (const Case& c : {Case{"saved, never read", false, false}, Case{"saved and read", true, false},
                        Case{"with an unsaved edit", true, true}}) {
    SCOPED_TRACE(c.name);
    support::EnginePump pump;
    pump.Lay("Personalities", "Mine.xml", ManufacturerFile("Mine", {"m1"}), true);
    pump.Lay("Personalities", "Other.xml", ManufacturerFile("Other", {"o1"}), true);
    ASSERT_TRUE(pump.Start());
    ASSERT_TRUE(pump.Settle());
    CPrxPersManager& manager = *pump.Proxy().GetPersonalityManager();
    if (c.read) {
      manager.GetItemUser("Mine")->Load();
      ASSERT_TRUE(pump.Settle());
    }
    if (c.edited) {
      manager.GetItemUser("Mine")->GetItem(0u)->SetAlias("unsaved");
      ASSERT_TRUE(pump.Settle());
    }
    ASSERT_EQ(manager.GetItemUser("Mine")->GetModified(), c.edited);
    manager.Remove({manager.GetItemUser("Mine")});
    ASSERT_TRUE(pump.Settle());
    pump.Proxy().Undo();
    ASSERT_TRUE(pump.Settle());
    ASSERT_NE(manager.GetItemUser("Mine"), nullptr);
    EXPECT_EQ(manager.GetItemUser("Mine")->GetModified(), c.edited);
    EXPECT_EQ(pump.Engine().GetPersonalityManager()->GetItemUser("Mine")->GetModified(), c.edited);
    EXPECT_FALSE(manager.GetItemUser("Other")->GetModified());
  }
}

namespace {

// Acme, Cyan in files of their own, Beta in Shared.xml beside Zeta: on a full disk, Beta's file is
// the one a removal or its undo cannot write.
struct FullDiskLibrary {
  FullDiskLibrary() {
    pump.Lay("Personalities", "Acme.xml", ManufacturerFile("Acme", {"a1"}), true);
    pump.Lay("Personalities", "Cyan.xml", ManufacturerFile("Cyan", {"c1"}), true);
    pump.Lay("Personalities", "Shared.xml",
             "<?xml version=\"1.0\"?><personalities><manufacturer label=\"Beta\"><model label=\"b1\"/></manufacturer>"
             "<manufacturer label=\"Zeta\"><model label=\"z1\"/></manufacturer></personalities>",
             true);
  }
  CPrxPersManager& Manager() { return *pump.Proxy().GetPersonalityManager(); }
  std::vector<CPrxPersManufacturer*> Named(const std::vector<std::string>& labels) {
    std::vector<CPrxPersManufacturer*> named;
    for (const std::string& label : labels) named.push_back(Manager().GetItemUser(label));
    return named;
  }
  // The user labels the engine holds, in order: the mirrors must show the same.
  std::vector<std::string> EngineLabels() {
    std::vector<std::string> labels;
    const CPersManager& engine = *pump.Engine().GetPersonalityManager();
    for (unsigned i = 0; i < engine.GetCountUser(); ++i) labels.push_back(engine.GetItemUser(i)->GetLabel());
    return labels;
  }
  std::map<std::string, std::string> UserFiles() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(pump.CommonData() / "Personalities" / "User"))
      files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
  }

  support::EnginePump pump;
};

}  // namespace

// The disk refuses part of a step: the records before the refused one are carried out and nothing
// after it, the mirrors show exactly what the engine holds, and the history keeps what was carried
// out. An undo or a redo refused stays where Undo or Redo reaches it, and asked again once the disk
// has room it leaves the user folder as it was before the removal.
TEST(PrxPersManagerPumpTest, AStepTheDiskRefusesInPartKeepsWhatWasDoneAndTheRestToAskAgain) {
  FullDiskLibrary library;
  support::EnginePump& pump = library.pump;
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  CPrxPersManager& manager = library.Manager();
  ASSERT_EQ(UserLabels(manager), (std::vector<std::string>{"Acme", "Beta", "Cyan", "Zeta"}));
  const std::map<std::string, std::string> before = library.UserFiles();

  // A removal of three: from the highest down, Cyan goes, Beta is refused, Acme is left as it is.
  {
    support::RefusedWrites full;
    manager.Remove(library.Named({"Acme", "Beta", "Cyan"}));
    ASSERT_TRUE(pump.Settle());
  }
  EXPECT_EQ(library.EngineLabels(), (std::vector<std::string>{"Acme", "Beta", "Zeta"}));
  EXPECT_EQ(UserLabels(manager), library.EngineLabels());
  EXPECT_EQ(manager.GetRemoveRefusedLabel(), "Beta");
  EXPECT_EQ(manager.GetRefusedStep(), CProxy::TRefusedStep::Forgotten);
  ASSERT_EQ(pump.Proxy().GetCountUndo(), 1u);
  pump.Proxy().Undo();
  ASSERT_TRUE(pump.Settle());
  EXPECT_EQ(UserLabels(manager), (std::vector<std::string>{"Acme", "Beta", "Cyan", "Zeta"}));
  EXPECT_EQ(UserLabels(manager), library.EngineLabels());
  EXPECT_EQ(library.UserFiles(), before);

  // All three removed; their undo on a full disk brings Acme back and stops at Beta.
  pump.Proxy().ClearUndoAndRedo();
  manager.Remove(library.Named({"Acme", "Beta", "Cyan"}));
  ASSERT_TRUE(pump.Settle());
  ASSERT_EQ(UserLabels(manager), std::vector<std::string>{"Zeta"});
  {
    support::RefusedWrites full;
    pump.Proxy().Undo();
    ASSERT_TRUE(pump.Settle());
    EXPECT_TRUE(manager.GetRefusedRestore());
    EXPECT_EQ(manager.GetRefusedStep(), CProxy::TRefusedStep::UndoKept);
    EXPECT_NE(manager.GetRefusedReason().find("No space left on device"), std::string::npos)
        << manager.GetRefusedReason();
    EXPECT_EQ(library.EngineLabels(), (std::vector<std::string>{"Acme", "Zeta"}));
    EXPECT_EQ(UserLabels(manager), library.EngineLabels());
    EXPECT_EQ(pump.Proxy().GetCountUndo(), 1u);
    EXPECT_EQ(pump.Proxy().GetCountRedo(), 1u);
    // Asked again while the disk is full: refused again, nothing changed.
    pump.Proxy().Undo();
    ASSERT_TRUE(pump.Settle());
    EXPECT_EQ(library.EngineLabels(), (std::vector<std::string>{"Acme", "Zeta"}));
    EXPECT_EQ(pump.Proxy().GetCountUndo(), 1u);
  }
  // With room again, the same undo brings Beta and Cyan back: the folder is as before the removal.
  pump.Proxy().Undo();
  ASSERT_TRUE(pump.Settle());
  EXPECT_EQ(library.EngineLabels(), (std::vector<std::string>{"Acme", "Beta", "Cyan", "Zeta"}));
  EXPECT_EQ(UserLabels(manager), library.EngineLabels());
  EXPECT_EQ(library.UserFiles(), before);
  EXPECT_EQ(pump.Proxy().GetCountRedo(), 2u);

  // Redone: Beta and Cyan first, as they were undone last; then Acme. Beta's redo on a full disk is
  // refused and stays to redo.
  {
    support::RefusedWrites full;
    pump.Proxy().Redo();
    ASSERT_TRUE(pump.Settle());
    EXPECT_EQ(manager.GetRefusedStep(), CProxy::TRefusedStep::RedoKept);
    EXPECT_EQ(manager.GetRemoveRefusedLabel(), "Beta");
    EXPECT_EQ(library.EngineLabels(), (std::vector<std::string>{"Acme", "Beta", "Zeta"}));
    EXPECT_EQ(UserLabels(manager), library.EngineLabels());
    EXPECT_EQ(pump.Proxy().GetCountRedo(), 2u);
  }
  pump.Proxy().Redo();
  ASSERT_TRUE(pump.Settle());
  pump.Proxy().Redo();
  ASSERT_TRUE(pump.Settle());
  EXPECT_EQ(library.EngineLabels(), std::vector<std::string>{"Zeta"});
  EXPECT_EQ(UserLabels(manager), library.EngineLabels());
  EXPECT_EQ(pump.Proxy().GetCountRedo(), 0u);
  // And all undone again, at their places.
  while (pump.Proxy().CanUndo()) {
    pump.Proxy().Undo();
    ASSERT_TRUE(pump.Settle());
  }
  EXPECT_EQ(UserLabels(manager), library.EngineLabels());
  EXPECT_EQ(library.UserFiles(), before);
  EXPECT_EQ(pump.Engine().GetPersonalityManager()->GetCountStashed(), 0u);
}
