/*
 * Exercises CSelection, an ordered set of mirror pointers that records what its last operation
 * changed and notifies observers. A table runs operations from given starting members and compares
 * the members, the changed list and the code told. Further tests cover the limit of 512 members,
 * members or selections destroyed in either order, a follower selection filtered by its leader,
 * and members that are not subjects. Lifetimes matter throughout, since a selection holds plain
 * pointers and watches members that are subjects in order to drop them when they die.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Notify.h"
#include "proxy/PrxGobo.h"
#include "proxy/PrxSelectionPersMode.h"
#include "proxy/Selection.h"
#include "tests/proxy/ProxyFakes.h"

namespace {

// A mirror whose subject part does not start at its address, as with mirrors of two bases.
struct Named {
  virtual ~Named() = default;
  std::string name;
};
// CSubject is the second base, so converting a Mirror pointer to its subject shifts the address;
// comparing the two without a conversion would miss the member.
struct Mirror : Named, CSubject {};

using Selection = CSelection<Mirror>;

class SelectionTest : public testing::Test {
 protected:
  SelectionTest() { m_selection.Attach(&m_observer); }

  // These take addresses of array elements declared further down. Only the address is formed here,
  // and no mirror is used before it is constructed.
  Mirror* A = &m_mirrors[0];
  Mirror* B = &m_mirrors[1];
  Mirror* C = &m_mirrors[2];
  Mirror* D = &m_mirrors[3];
  // Declared before m_selection, so the mirrors outlive the selection that points at them.
  Mirror m_mirrors[4];
  Selection m_selection;
  support::RecordingObserver m_observer;
};

}  // namespace

TEST_F(SelectionTest, OperationsOnEachStartingState) {
  using Members = std::vector<Mirror*>;
  // A value set apart from the codes in the table, meaning that the observer must have recorded
  // nothing.
  const unsigned none = ~0u;
  struct Case {
    const char* what;
    Members start;  // set as a list first, so the changed list starts as these members
    std::function<void(Selection&)> operation;
    Members selected;
    Members changed;
    unsigned code;  // `none` when nothing may be notified
  };
  // The changed list names members that left first, then those that joined. A single-item call
  // that finds nothing to do leaves the previous list in place, while a list call that changes
  // nothing empties it.
  const Case cases[] = {
      {"Clear, empty", {}, [](Selection& s) { s.Clear(false); }, {}, {}, none},
      {"Clear", {A, B}, [](Selection& s) { s.Clear(false); }, {}, {A, B}, NOTIFY_UNKNOWN},
      {"Clear, silent", {A, B}, [](Selection& s) { s.Clear(true); }, {}, {A, B}, none},
      // Nothing happens at all, so the changed list of the operation before stays.
      {"Set the only member", {A}, [&](Selection& s) { s.Set(A, false); }, {A}, {A}, none},
      {"Set one of two", {A, B}, [&](Selection& s) { s.Set(A, false); }, {A}, {B}, NOTIFY_UNKNOWN},
      {"Set another", {B}, [&](Selection& s) { s.Set(A, false); }, {A}, {B, A}, NOTIFY_UNKNOWN},
      {"Set null", {A, B}, [](Selection& s) { s.Set(nullptr, false); }, {}, {A, B}, NOTIFY_UNKNOWN},
      {"Set null, empty", {}, [](Selection& s) { s.Set(nullptr, false); }, {}, {}, NOTIFY_UNKNOWN},
      {"Add a member", {A}, [&](Selection& s) { s.Add(A, false); }, {A}, {A}, none},
      {"Add", {A, B}, [&](Selection& s) { s.Add(D, false); }, {A, B, D}, {D}, NOTIFY_UNKNOWN},
      {"Add null", {A}, [](Selection& s) { s.Add(nullptr, false); }, {A}, {}, NOTIFY_UNKNOWN},
      {"Add, silent", {A}, [&](Selection& s) { s.Add(B, true); }, {A, B}, {B}, none},
      // The removed member is not listed: it may be on its way out of the tree.
      {"Remove", {A, B}, [&](Selection& s) { s.Remove(A, false); }, {B}, {}, NOTIFY_UNKNOWN},
      {"Remove a stranger", {A, B}, [&](Selection& s) { s.Remove(D, false); }, {A, B}, {A, B}, none},
      {"Remove null", {A}, [](Selection& s) { s.Remove(nullptr, false); }, {A}, {A}, none},
      {"Remove, silent", {A}, [&](Selection& s) { s.Remove(A, true); }, {}, {}, none},
      {"Toggle off", {A}, [&](Selection& s) { s.Toggle(A, false); }, {}, {A}, NOTIFY_UNKNOWN},
      {"Toggle on", {B}, [&](Selection& s) { s.Toggle(A, false); }, {B, A}, {A}, NOTIFY_UNKNOWN},
      {"Toggle null", {A}, [](Selection& s) { s.Toggle(nullptr, false); }, {A}, {}, NOTIFY_UNKNOWN},
      {"Set list with repeats",
       {},
       [&](Selection& s) {
         // The null is skipped and the second A ignored, so A and B join once each, in the order
         // given.
         s.Set(Members{A, nullptr, A, B});
       },
       {A, B},
       {A, B},
       NOTIFY_LIST},
      {"Set empty list, empty", {}, [](Selection& s) { s.Set(Members{}); }, {}, {}, none},
      {"Set the same list",
       {A, B},
       [&](Selection& s) {
         // No member leaves or joins, so the changed list is empty, yet setting a list that is not
         // empty still notifies.
         s.Set(Members{A, B});
       },
       {A, B},
       {},
       NOTIFY_LIST},
      {"Set overlapping list",
       {A, B, C},
       [&](Selection& s) {
         // C stays and is not listed. A and B leave and D joins, which gives A, B, D.
         s.Set(Members{C, D});
       },
       {C, D},
       {A, B, D},
       NOTIFY_LIST},
      {"Add members only",
       {A, B},
       [&](Selection& s) {
         // Both are members already, so the order A, B stays and nothing is told.
         s.Add(Members{B, A});
       },
       {A, B},
       {},
       none},
      {"Add empty list", {A}, [](Selection& s) { s.Add(Members{}); }, {A}, {}, none},
      {"Add list",
       {A},
       [&](Selection& s) {
         // A is already in, the null is skipped and the repeated B counts once, leaving B as the
         // one change.
         s.Add(Members{A, B, nullptr, B});
       },
       {A, B},
       {B},
       NOTIFY_LIST},
      {"Add list of null", {A}, [](Selection& s) { s.Add(Members{nullptr}); }, {A}, {}, NOTIFY_LIST},
      {"Toggle empty list", {A}, [](Selection& s) { s.Toggle(Members{}); }, {A}, {}, none},
      // The changed list holds the difference of the whole call.
      {"Toggle list, empty",
       {},
       [&](Selection& s) {
         s.Toggle(Members{A, B});
       },
       {A, B},
       {A, B},
       NOTIFY_LIST},
      {"Toggle list",
       {B},
       [&](Selection& s) {
         // A joins and B leaves. The changed list still puts B first, although A comes first in
         // the call.
         s.Toggle(Members{A, B});
       },
       {A},
       {B, A},
       NOTIFY_LIST},
      {"Toggle list twice",
       {},
       [&](Selection& s) {
         // A goes in and out again within one call, so neither the members nor the changed list
         // shows it; C is the net difference.
         s.Toggle(Members{A, C, A});
       },
       {C},
       {C},
       NOTIFY_LIST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Selection selection;
    // Set before the observer is attached, so its own notification is not recorded. It also fills
    // the changed list with the starting members, which rows that do nothing expect to find
    // untouched.
    selection.Set(c.start);
    support::RecordingObserver observer;
    selection.Attach(&observer);
    c.operation(selection);
    EXPECT_EQ(selection.GetSelected(), c.selected);
    EXPECT_EQ(selection.GetChanged(), c.changed);
    // One call tells at most one code, however many members it moves.
    EXPECT_EQ(observer.m_codes, c.code == none ? std::vector<unsigned>{} : std::vector<unsigned>{c.code});
  }
}

TEST_F(SelectionTest, NothingJoinsBeyondTheMaximum) {
  // Sized once and not grown afterwards, so the pointers collected below stay valid.
  std::vector<Mirror> many(600);
  std::vector<Mirror*> all;
  for (Mirror& mirror : many) all.push_back(&mirror);

  m_selection.Set(all);
  ASSERT_EQ(m_selection.GetCount(), 512u);
  EXPECT_EQ(m_selection.GetItem(511), all[511]) << "the first 512 are kept";
  EXPECT_EQ(m_selection.GetItem(512), nullptr);
  // Counts the mirrors that joined, not the 600 that were offered.
  EXPECT_EQ(m_selection.GetChanged().size(), 512u);

  m_observer.Clear();
  // Each of these four calls is turned away by the full selection. The three that are not silent
  // notify all the same, with an empty changed list, which gives the three codes expected below.
  m_selection.Add(all[599], false);
  m_selection.Toggle(all[599], false);
  m_selection.Add(std::vector<Mirror*>{all[598]});
  m_selection.Add(all[597], true);
  EXPECT_EQ(m_selection.GetCount(), 512u);
  EXPECT_FALSE(m_selection.IsSelected(all[599]));
  EXPECT_TRUE(m_selection.GetChanged().empty());
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_UNKNOWN, NOTIFY_UNKNOWN, NOTIFY_LIST}));
}

TEST_F(SelectionTest, ADestroyedMemberLeavesTheSelection) {
  auto doomed = std::make_unique<Mirror>();
  Selection other;
  m_selection.Set(std::vector<Mirror*>{A, doomed.get(), B});
  // The same mirror sits in two selections, and its death has to remove it from both.
  other.Set(doomed.get(), false);
  m_observer.Clear();

  doomed.reset();
  EXPECT_EQ(m_selection.GetSelected(), (std::vector<Mirror*>{A, B}));
  EXPECT_TRUE(m_selection.GetChanged().empty()) << "an observer must never be handed the dying mirror";
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_UNKNOWN});
  EXPECT_EQ(other.GetCount(), 0u);

  // A member that left before it dies is no longer watched.
  auto left = std::make_unique<Mirror>();
  m_selection.Add(left.get(), false);
  // Toggling takes the mirror out again, so the selection should have stopped watching it before
  // it is destroyed.
  m_selection.Toggle(left.get(), false);
  m_observer.Clear();
  left.reset();
  EXPECT_TRUE(m_observer.m_codes.empty());
  EXPECT_EQ(m_selection.GetCount(), 2u);
}

TEST_F(SelectionTest, ASelectionDiesBeforeItsMembersAndTellsItsObserversOnce) {
  auto mirror = std::make_unique<Mirror>();
  auto selection = std::make_unique<CPrxSelectionPersMode>();
  // Lives on the stack past the reset of the selection, so its observer list can be read
  // afterwards.
  CPrxPersMode mode(nullptr, nullptr);
  selection->Set(&mode, false);
  support::RecordingObserver observer;
  selection->Attach(&observer);
  auto kept = std::make_unique<Selection>();
  kept->Set(mirror.get(), false);
  kept->Attach(&observer);

  // Both selections report to the same observer, so two release codes mean one from each.
  selection.reset();
  kept.reset();
  EXPECT_EQ(observer.m_codes, (std::vector<unsigned>{NOTIFY_RELEASE, NOTIFY_RELEASE}));
  EXPECT_TRUE(mode.GetObservers().empty()) << "the selection let go of its member";
  mirror.reset();  // must not reach the deleted selection
}

namespace {

// Follows a selection of mirrors: admits the mirrors named after its leader's first member.
class Follower : public Selection {
 public:
  // Follow runs in the body, when m_leader is already set, because Admits reads it.
  explicit Follower(Selection* leader) : m_leader(leader) { Follow(leader); }
  bool Admits(const Mirror* item) const override {
    // An empty leader has no first member, so nothing is admitted.
    const Mirror* shown = m_leader->GetItem(0);
    return shown && item->name == shown->name;
  }

 private:
  // Not owned and not cleared when the leader dies, so Admits must not be called after that.
  const Selection* m_leader;
};

}  // namespace

// A follower admits what its leader's first member shows and lets go of the rest when the leader
// changes; whichever of the two goes first, the other never reaches it through the link.
TEST_F(SelectionTest, ALinkBetweenSelectionsEndsWithEitherOfThem) {
  // Two pairs share a name: A and C are admitted while the leader shows A, B and D while it shows
  // B.
  A->name = C->name = "a";
  B->name = D->name = "b";
  m_selection.Set(A, false);
  auto follower = std::make_unique<Follower>(&m_selection);
  // The leader shows A, named "a", so C gets in and D is turned away.
  follower->Set(std::vector<Mirror*>{C, D});
  EXPECT_EQ(follower->GetSelected(), std::vector<Mirror*>{C});
  // The leader now shows "b", so C no longer fits and the follower drops it without being called
  // itself.
  m_selection.Set(B, false);
  EXPECT_EQ(follower->GetCount(), 0u);
  // D fits the new leader, so the follower is destroyed while it holds a member. The leader's next
  // change must then not reach it.
  follower->Set(D, false);
  follower.reset();
  m_selection.Set(A, false);
  EXPECT_EQ(m_selection.GetItem(0), A);

  // The leader goes first: the follower's own end then touches nothing of it (as the sanitizer
  // stage checks), and its members still leave it when they go.
  auto leader = std::make_unique<Selection>();
  leader->Set(A, false);
  auto orphan = std::make_unique<Follower>(leader.get());
  auto doomed = std::make_unique<Mirror>();
  // The name has to match A's, or the mirror would not be admitted and the final count of 0 would
  // prove nothing.
  doomed->name = "a";
  orphan->Set(doomed.get(), false);
  leader.reset();
  doomed.reset();
  EXPECT_EQ(orphan->GetCount(), 0u);
  orphan.reset();
}

TEST(SelectionOfCatalogueTest, MembersThatAreNoSubjectsAreHeldWithoutBeingWatched) {
  const CPrxGobo open(nullptr, "open.gif");
  const CPrxGobo closed(nullptr, "closed.gif");
  // Declared after the two gobos and so destroyed before them. As they are not watched, they would
  // not leave the selection by themselves when destroyed.
  CSelection<const CPrxGobo> selection;
  selection.Set(std::vector<const CPrxGobo*>{&open, &closed});
  selection.Toggle(&open, false);
  EXPECT_EQ(selection.GetSelected(), std::vector<const CPrxGobo*>{&closed});
  EXPECT_EQ(selection.GetChanged(), std::vector<const CPrxGobo*>{&open});
}
