// The mirrors' own subject-list members against the general builders: each lists what the matching
// builder lists (or the walk its mirror follows), whatever the list's maximum: none, part of the
// walk, or more than there is.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/Notify.h"
#include "proxy/UtilitiesPrxPersonality.h"
#include "tests/proxy/ProxyFakes.h"
#include "tests/proxy/SampleTree.h"

namespace {

using Set = std::set<CSubject*>;

// The result is a set of base pointers, so comparing two of them ignores the order in which a list
// was filled. Its size counts distinct members: an entry listed twice would count once.
template <typename T>
Set Members(const CSubjectList<T>& list) {
  return Set(list.begin(), list.end());
}

// Gives what a list capped at count should hold if it is filled in the order of the walk. The
// count is clamped to the walk's length, since stepping past end() is undefined: a count of 12 on
// a walk of 7 gives all 7, and a count of 0 gives an empty set.
template <typename T>
Set First(const std::vector<T*>& walk, std::size_t count) {
  return Set(walk.begin(), walk.begin() + static_cast<std::ptrdiff_t>(std::min(count, walk.size())));
}

class MirrorSubjectListTest : public testing::Test, public support::SampleTree {
 protected:
  // The feed is one batch handled in order, and its last entry relies on that: the part count for
  // model 0 of manufacturer 1 creates the part that the range count at {1, 0, 0} then addresses.
  // With these additions that model has 3 ranges, and model 0 of manufacturer 0 has 7.
  MirrorSubjectListTest() {
    // More ranges, spread so that a capped list shows the walk: a mode part's and a mode sub's part,
    // and a part of the factory manufacturer's model. Model m1 keeps none.
    support::Feed(m_root, {{rcp::PersModeWheel, cmd::ccGetCountRange, {0, 0, 0, 1}, CArg(2u)},
                           {rcp::PersModeSubWheel, cmd::ccGetCountRange, {0, 0, 0, 0, 0}, CArg(1u)},
                           {rcp::PersModel, cmd::GetCountWheel, {1, 0}, CArg(1u)},
                           {rcp::PersModelWheel, cmd::ccGetCountRange, {1, 0, 0}, CArg(3u)}});
  }

  // Every part of every model, in the builders' walk (one container entry a part).
  std::vector<CPrxPersWheel*> Wheels(const std::function<bool(const CPrxPersWheel*)>& keep) {
    // The container is filled for the whole library and keep picks from it without reordering, so
    // a filtered result has the same relative order as the full walk.
    CSubjectListContainerSlot container;
    SubjectListBuildSlot(&m_observer, &container, Manager());
    std::vector<CPrxPersWheel*> wheels;
    for (const auto& entry : container)
      if (keep(entry->wheel)) wheels.push_back(entry->wheel);
    return wheels;
  }
  // The ranges of those parts as each part adds them: its slots' ranges, then its own.
  static std::vector<CPrxPersRange*> RangeWalk(const std::vector<CPrxPersWheel*>& wheels) {
    // The order matters as soon as a list is capped: at a maximum of 3 the test expects exactly
    // the first three ranges of this walk, so a part's slot ranges use up the room before its own
    // do.
    std::vector<CPrxPersRange*> walk;
    for (const CPrxPersWheel* wheel : wheels) {
      for (unsigned s = 0; s < wheel->GetCountSlot(); ++s)
        for (unsigned r = 0; r < wheel->GetItemSlot(s)->GetCountRange(); ++r) walk.push_back(wheel->GetItemSlot(s)->GetItemRange(r));
      for (unsigned r = 0; r < wheel->GetCountRange(); ++r) walk.push_back(wheel->GetItemRange(r));
    }
    return walk;
  }
  // The parts of one model, in the walk: those the model's part builder lists.
  std::vector<CPrxPersWheel*> WheelsOf(CPrxPersModel* model) {
    // This list serves only as a membership test, while the order comes from the walk in Wheels.
    // It is given no maximum, so that no part of the model is missed.
    CSubjectList<CPrxPersWheel> of_model;
    SubjectListBuildWheel(&m_observer, &of_model, model);
    return Wheels([&](const CPrxPersWheel* wheel) { return of_model.Contains(const_cast<CPrxPersWheel*>(wheel)); });
  }
  std::vector<CPrxPersRange*> RangesOfModel(CPrxPersModel* model) { return RangeWalk(WheelsOf(model)); }
  std::vector<CPrxPersRange*> RangesOfMaker(const CPrxPersManufacturer* maker) {
    std::vector<CPrxPersRange*> walk;
    for (unsigned i = 0; i < maker->GetCount(); ++i) {
      const auto ranges = RangesOfModel(maker->GetItem(i));
      walk.insert(walk.end(), ranges.begin(), ranges.end());
    }
    return walk;
  }
  // How often the observer hears one notification of the subject.
  int Heard(CSubject* subject) {
    // Clearing first keeps earlier notifications out of the count. A result of 0 means the
    // observer is not attached to the subject, 1 that it is attached once; what other subjects
    // send is not counted.
    m_observer.Clear();
    subject->Notify(NOTIFY_LABEL);
    return static_cast<int>(std::count(m_observer.m_from.begin(), m_observer.m_from.end(), subject));
  }

  support::RecordingObserver m_observer;
};

}  // namespace

// Each case pairs one way of filling a list through a mirror with a second source for the same
// members, either a free builder or a walk made by the fixture. Every call makes a new list, so
// nothing carries over from one maximum to the next.
TEST_F(MirrorSubjectListTest, EachMirrorListsWhatTheBuildersWalkUpToTheMaximum) {
  CPrxPersModel* m0 = Model(0);
  CPrxPersModel* empty = Model(1);
  CPrxPersModel* solo = Maker(1)->GetItem(0);
  ASSERT_EQ(RangesOfModel(m0).size(), 7u);
  ASSERT_EQ(RangesOfModel(solo).size(), 3u);
  struct Case {
    const char* what;
    // Fills a list of that maximum through the mirror's member; returns its members.
    std::function<Set(uint32_t)> member;
    // What the matching builder (or the walk) gives for that maximum.
    std::function<Set(uint32_t)> expected;
    // Number of members without a cap; the maxima tried for the case are derived from it.
    std::size_t total;
  };
  // The builder's list for a maximum, from a walk of the wanted kind.
  const auto walk_of = [](auto walk) { return [walk](uint32_t max) { return First(walk, max); }; };
  std::vector<CPrxPersSub*> subs_walk;
  std::vector<CPrxPersWheel*> wheels_walk = WheelsOf(m0);
  std::vector<CPrxPersSlot*> slots_walk;
  for (CPrxPersWheel* wheel : wheels_walk)
    for (unsigned s = 0; s < wheel->GetCountSlot(); ++s) slots_walk.push_back(wheel->GetItemSlot(s));
  // A model's own subs come before those of its modes, taken mode by mode. When the cap is half
  // the total, this order decides which subs the expected set contains.
  for (unsigned i = 0; i < m0->GetCountSub(); ++i) subs_walk.push_back(m0->GetItemSub(i));
  for (unsigned d = 0; d < m0->GetCountMode(); ++d)
    for (unsigned i = 0; i < m0->GetItemMode(d)->GetCountSub(); ++i) subs_walk.push_back(m0->GetItemMode(d)->GetItemSub(i));
  std::vector<CPrxPersRange*> all_ranges;
  // Manufacturers are joined in index order: 7 ranges from the first and 3 from the second make
  // the 10 that the library case states as its total.
  for (unsigned i = 0; i < Manager()->GetCount(); ++i) {
    const auto ranges = RangesOfMaker(Maker(i));
    all_ranges.insert(all_ranges.end(), ranges.begin(), ranges.end());
  }

  // walk_of copies its walk into the function it returns, so a temporary such as RangesOfModel(m0)
  // may be passed. The totals written as numbers also pin the tree: a walk of another length would
  // fail the size comparison below.
  const Case cases[] = {
      {"model: subs",
       [&](uint32_t max) { CSubjectList<CPrxPersSub> l(max); m0->SubjectListAddSub(&m_observer, &l); return Members(l); },
       [&](uint32_t max) { CSubjectList<CPrxPersSub> l(max); SubjectListBuildSub(&m_observer, &l, m0); return Members(l); },
       subs_walk.size()},
      {"model: parts",
       [&](uint32_t max) { CSubjectList<CPrxPersWheel> l(max); m0->SubjectListAddWheel(&m_observer, &l); return Members(l); },
       [&](uint32_t max) { CSubjectList<CPrxPersWheel> l(max); SubjectListBuildWheel(&m_observer, &l, m0); return Members(l); },
       wheels_walk.size()},
      {"model: slots", [&](uint32_t max) { CSubjectList<CPrxPersSlot> l(max); m0->SubjectListAddSlot(&m_observer, &l); return Members(l); },
       walk_of(slots_walk), slots_walk.size()},
      {"model: ranges",
       [&](uint32_t max) { CSubjectList<CPrxPersRange> l(max); m0->SubjectListAddRange(&m_observer, &l); return Members(l); },
       walk_of(RangesOfModel(m0)), 7},
      {"model without parts: ranges",
       [&](uint32_t max) { CSubjectList<CPrxPersRange> l(max); empty->SubjectListAddRange(&m_observer, &l); return Members(l); },
       walk_of(std::vector<CPrxPersRange*>{}), 0},
      {"model: build subs",
       [&](uint32_t max) { CSubjectList<CPrxPersSub> l(max); CPrxPersModel::SubjectListBuildSub(&m_observer, &l, m0); return Members(l); },
       walk_of(subs_walk), subs_walk.size()},
      {"model: build parts",
       [&](uint32_t max) { CSubjectList<CPrxPersWheel> l(max); CPrxPersModel::SubjectListBuildWheel(&m_observer, &l, m0); return Members(l); },
       walk_of(wheels_walk), wheels_walk.size()},
      {"model: build slots",
       [&](uint32_t max) { CSubjectList<CPrxPersSlot> l(max); CPrxPersModel::SubjectListBuildSlot(&m_observer, &l, m0); return Members(l); },
       walk_of(slots_walk), slots_walk.size()},
      {"model: build ranges",
       [&](uint32_t max) { CSubjectList<CPrxPersRange> l(max); CPrxPersModel::SubjectListBuildRange(&m_observer, &l, m0); return Members(l); },
       walk_of(RangesOfModel(m0)), 7},
      {"manufacturer: ranges",
       [&](uint32_t max) { CSubjectList<CPrxPersRange> l(max); Maker(0)->SubjectListAddRange(&m_observer, &l); return Members(l); },
       walk_of(RangesOfMaker(Maker(0))), 7},
      {"manufacturer: build ranges",
       [&](uint32_t max) { CSubjectList<CPrxPersRange> l(max); CPrxPersManufacturer::SubjectListBuildRange(&m_observer, &l, Maker(1)); return Members(l); },
       walk_of(RangesOfModel(solo)), 3},
      {"manufacturer without models: build ranges",
       [&](uint32_t max) { CSubjectList<CPrxPersRange> l(max); CPrxPersManufacturer::SubjectListBuildRange(&m_observer, &l, Maker(2)); return Members(l); },
       walk_of(std::vector<CPrxPersRange*>{}), 0},
      {"library: build ranges",
       [&](uint32_t max) { CSubjectList<CPrxPersRange> l(max); Manager()->SubjectListBuildRange(&m_observer, &l); return Members(l); },
       walk_of(all_ranges), 10},
  };
  for (const Case& c : cases) {
    // For a total of 7 the maxima are 0, 3, 7 and 12, and the lists must hold 0, 3, 7 and 7
    // members. A maximum of 0 therefore means an empty list, not an unlimited one.
    for (const std::size_t max : {std::size_t{0}, c.total / 2, c.total, c.total + 5}) {
      SCOPED_TRACE(std::string(c.what) + ", at most " + std::to_string(max));
      const Set members = c.member(static_cast<uint32_t>(max));
      EXPECT_EQ(members, c.expected(static_cast<uint32_t>(max)));
      // Equal sets would also pass if both sides were wrong in the same way, for example both
      // empty; the size ties them to the total.
      EXPECT_EQ(members.size(), std::min(max, c.total));
    }
  }
  // The free builders over a model give the same unlimited lists as the members.
  CSubjectList<CPrxPersRange> by_model, by_builder;
  m0->SubjectListAddRange(&m_observer, &by_model);
  SubjectListBuildRange(&m_observer, &by_builder, m0, m0->GetItemMode(0), m0->GetItemMode(0)->GetItemSub(0));
  EXPECT_EQ(Members(by_model), Members(by_builder)) << "the model's parts, its first mode's and that mode's first sub's";
}

// Listing a subject also attaches the observer to it, so sizes and Heard are checked together: a
// subject that leaves the list must fall silent too. The steps share one list, and each expected
// size depends on the calls before it.
TEST_F(MirrorSubjectListTest, AddingKeepsWhatTheListHeldAndBuildingLetsItGo) {
  CSubjectList<CPrxPersRange> ranges;
  CPrxPersModel* solo = Maker(1)->GetItem(0);
  Model(0)->SubjectListAddRange(&m_observer, &ranges);
  solo->SubjectListAddRange(&m_observer, &ranges);
  EXPECT_EQ(ranges.size(), 10u);
  // This second pass meets only ranges already listed, so the size stays at 7 + 3 and Range(0)
  // must still reach the observer once, not twice.
  Model(0)->SubjectListAddRange(&m_observer, &ranges);
  EXPECT_EQ(ranges.size(), 10u) << "nothing is listed twice";
  EXPECT_EQ(Heard(Range(0)), 1);

  CPrxPersManufacturer::SubjectListBuildRange(&m_observer, &ranges, Maker(1));
  EXPECT_EQ(ranges.size(), 3u);
  EXPECT_EQ(Heard(Range(0)), 0) << "the rebuild detached the observer from the old members";
  EXPECT_EQ(Heard(solo->GetItemWheel(0)->GetItemRange(0)), 1);

  CPrxPersModel::SubjectListBuildRange(&m_observer, &ranges, nullptr);
  EXPECT_TRUE(ranges.empty()) << "without a model the list is only emptied";
  EXPECT_EQ(Heard(solo->GetItemWheel(0)->GetItemRange(0)), 0);

  CSubjectList<CPrxPersSub> subs;
  Model(0)->SubjectListAddSub(nullptr, &subs);
  EXPECT_TRUE(subs.empty()) << "no observer, nothing listed";
  Model(0)->SubjectListAddSub(&m_observer, nullptr);  // no list: nothing happens
  Manager()->SubjectListBuildRange(&m_observer, nullptr);
  // The first of the two sub and range calls above had no observer and the later ones no list, so
  // nothing may have attached m_observer to this sub.
  EXPECT_EQ(Heard(Sub(0)), 0);
}
