/*
 * Builds lists of mirrors from the sample tree and checks two things about each: which mirrors it
 * holds, and how often an observer hears them. A builder takes an observer, a list and a root to
 * walk; it replaces what the list held and attaches the observer to the new members. The tests
 * then notify a mirror directly and count what the fixture's one observer recorded, so a missing,
 * doubled or left-over attachment shows as a wrong count. Later tests press on repeated mirrors, a
 * full list, mirrors deleted under a list, two lists sharing a mirror, and containers with a list
 * for each part.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "app/Notify.h"
#include "proxy/UtilitiesPrxPersonality.h"
#include "tests/proxy/ProxyFakes.h"
#include "tests/proxy/SampleTree.h"

namespace {

// Lists are locals of the test bodies while the observer and the tree belong to the fixture, so
// the lists are destroyed first, while what they point to still exists.
class SubjectListTest : public testing::Test, public support::SampleTree {
 protected:
  // How often the observer hears one notification of the subject.
  int Heard(CSubject* subject) {
    // Drops what was recorded before, such as notifications from feeding the tree, so that only
    // the Notify below is counted.
    m_observer.Clear();
    subject->Notify(NOTIFY_LABEL);
    int count = 0;
    // Only entries from this very subject count; one that came from another mirror is passed over.
    for (CSubject* from : m_observer.m_from) count += from == subject;
    return count;
  }
  support::RecordingObserver m_observer;
};

// A set loses order and repeats, so comparing these shows membership only. Where repeats or order
// matter, the tests check the list's size or Contains instead.
template <typename T>
std::set<CSubject*> ListMembers(const CSubjectList<T>& list) {
  std::set<CSubject*> members;
  for (T* item : list) members.insert(item);
  return members;
}

}  // namespace

TEST_F(SubjectListTest, BuildersCollectTheirKindUnderTheRootAndAttachTheObserver) {
  using Set = std::set<CSubject*>;
  CPrxPersModel* m0 = Model(0);
  CPrxPersMode* d0 = Mode(0);
  CPrxPersSub* sub = ModeSub(0);
  struct Case {
    const char* what;
    // The lambdas hold the lists by reference, so the lists have to be declared before the cases
    // and outlive them.
    std::function<Set(CObserver*)> build;
    Set expected;
  };
  // Cases of one kind share a list, so each after the first rebuilds over earlier members. Part(0)
  // stands in two wheel cases running: were the first attachment not removed, it would be heard
  // twice. "Parts of nothing" likewise has to empty a list that still holds two parts.
  CSubjectList<CPrxPersManufacturer> makers;
  CSubjectList<CPrxPersModel> models;
  CSubjectList<CPrxPersMode> modes;
  CSubjectList<CPrxPersSub> subs;
  CSubjectList<CPrxPersWheel> wheels;
  CSubjectList<CPrxPersSlot> slots;
  CSubjectList<CPrxPersRange> ranges;
  CSubjectList<CPrxPersSlotColour> colours;
  // The sample model has 3 parts of its own, 2 in its first mode and 2 in that mode's first sub,
  // hence 7. Part(0) alone has slots, and its 4 ranges are 3 of its own and 1 inside Slot(0).
  const Case cases[] = {
      {"manufacturers", [&](CObserver* o) { SubjectListBuildManufacturer(o, &makers, Manager()); return ListMembers(makers); },
       {Maker(0), Maker(1), Maker(2)}},
      {"models of one manufacturer",
       [&](CObserver* o) { SubjectListBuildModel(o, &models, Maker(0)); return ListMembers(models); },
       {Model(0), Model(1), Model(2)}},
      {"models of every manufacturer",
       [&](CObserver* o) { SubjectListBuildModel(o, &models, Manager()); return ListMembers(models); },
       {Model(0), Model(1), Model(2), Maker(1)->GetItem(0)}},
      {"modes", [&](CObserver* o) { SubjectListBuildMode(o, &modes, m0); return ListMembers(modes); }, {Mode(0), Mode(1)}},
      {"subs: the model's, then each mode's",
       [&](CObserver* o) { SubjectListBuildSub(o, &subs, m0); return ListMembers(subs); },
       {Sub(0), Sub(1), ModeSub(0), ModeSub(1), ModeSub(2)}},
      {"every part of a model", [&](CObserver* o) { SubjectListBuildWheel(o, &wheels, m0); return ListMembers(wheels); },
       {Part(0), Part(1), Part(2), ModePart(0), ModePart(1), SubPart(0), SubPart(1)}},
      {"parts of model, mode and sub",
       [&](CObserver* o) { SubjectListBuildWheel(o, &wheels, m0, d0, sub); return ListMembers(wheels); },
       {Part(0), Part(1), Part(2), ModePart(0), ModePart(1), SubPart(0), SubPart(1)}},
      {"parts of only a sub",
       [&](CObserver* o) { SubjectListBuildWheel(o, &wheels, nullptr, nullptr, sub); return ListMembers(wheels); },
       {SubPart(0), SubPart(1)}},
      {"parts of nothing",
       [&](CObserver* o) { SubjectListBuildWheel(o, &wheels, nullptr, nullptr, nullptr); return ListMembers(wheels); },
       {}},
      {"slots of a part", [&](CObserver* o) { SubjectListBuildSlot(o, &slots, Part(0)); return ListMembers(slots); },
       {Slot(0), Slot(1)}},
      {"slots of only a sub",
       [&](CObserver* o) { SubjectListBuildSlot(o, &slots, nullptr, nullptr, sub); return ListMembers(slots); },
       {}},
      {"slots of the model", [&](CObserver* o) { SubjectListBuildSlot(o, &slots, m0, nullptr, nullptr); return ListMembers(slots); },
       {Slot(0), Slot(1)}},
      {"slots of every model", [&](CObserver* o) { SubjectListBuildSlot(o, &slots, Manager()); return ListMembers(slots); },
       {Slot(0), Slot(1)}},
      {"ranges: part-level and in slots",
       [&](CObserver* o) { SubjectListBuildRange(o, &ranges, m0, d0, sub); return ListMembers(ranges); },
       {Range(0), Range(1), Range(2), Slot(0)->GetItemRange(0)}},
      {"ranges of only a sub",
       [&](CObserver* o) { SubjectListBuildRange(o, &ranges, nullptr, nullptr, sub); return ListMembers(ranges); },
       {}},
      {"a part's own range list",
       [&](CObserver* o) { CPrxPersWheel::SubjectListBuildRange(o, &ranges, Part(0)); return ListMembers(ranges); },
       {Range(0), Range(1), Range(2), Slot(0)->GetItemRange(0)}},
      {"slot colours",
       [&](CObserver* o) { SubjectListBuildSlotColour(o, &colours, Part(0)); return ListMembers(colours); },
       {Slot(0)->GetItemColour(0), Slot(0)->GetItemColour(1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Set members = c.build(&m_observer);
    EXPECT_EQ(members, c.expected);
    // Exactly 1: 0 would mean listed but not attached, 2 an attachment left from an earlier case.
    for (CSubject* member : members) EXPECT_EQ(Heard(member), 1);
  }
}

TEST_F(SubjectListTest, RebuildingDetachesFromTheOldMembers) {
  CSubjectList<CPrxPersMode> modes;
  SubjectListBuildMode(nullptr, &modes, Model(0));
  EXPECT_TRUE(modes.empty()) << "a null observer only empties";
  EXPECT_EQ(Heard(Mode(0)), 0);
  // A real build first, so that the next call has two attachments to undo.
  SubjectListBuildMode(&m_observer, &modes, Model(0));
  ASSERT_EQ(modes.size(), 2u);
  // The cast picks the overload for a model, which a bare nullptr could not name. A null root
  // still empties the list and detaches, although an observer is given.
  SubjectListBuildMode(&m_observer, &modes, static_cast<CPrxPersModel*>(nullptr));
  EXPECT_TRUE(modes.empty());
  EXPECT_EQ(Heard(Mode(0)), 0);
  EXPECT_EQ(Heard(Mode(1)), 0);
  SubjectListBuildMode(&m_observer, nullptr, Model(0));  // no list: nothing happens
  EXPECT_EQ(Heard(Mode(0)), 0);
}

TEST_F(SubjectListTest, AMirrorMetTwiceIsListedAndAttachedOnce) {
  CSubjectList<CPrxPersWheel> wheels;
  // The model given as the mode too: its parts are met twice.
  SubjectListBuildWheel(&m_observer, &wheels, Model(0), Model(0), nullptr);
  // Three parts, not six: the second meeting adds neither an entry nor an attachment.
  EXPECT_EQ(wheels.size(), 3u);
  EXPECT_EQ(Heard(Part(0)), 1);
  SubjectListBuildWheel(&m_observer, &wheels, nullptr, nullptr, nullptr);
  EXPECT_EQ(Heard(Part(0)), 0) << "one rebuild removes the one attachment";
}

TEST_F(SubjectListTest, AFullListKeepsTheFirstInWalkOrder) {
  // Gives part 1 more ranges than a list takes, 8200 against 8192.
  support::Feed(m_root, {{rcp::PersModelWheel, cmd::ccGetCountRange, {0, 0, 1}, CArg(8200u)}});
  CPrxPersWheel* big = Part(1);
  ASSERT_EQ(big->GetCountRange(), 8200u);
  CSubjectList<CPrxPersRange> ranges;
  // The big part comes after part 0's four ranges.
  SubjectListBuildRange(&m_observer, &ranges, Model(0), nullptr, nullptr);
  // Part 0 fills 4 places, which leaves 8188 for the big part: its ranges 0 to 8187 get in and
  // 8188 is the first left out.
  ASSERT_EQ(ranges.size(), 8192u);
  EXPECT_TRUE(ranges.Contains(Range(0)));
  EXPECT_TRUE(ranges.Contains(big->GetItemRange(8187)));
  EXPECT_FALSE(ranges.Contains(big->GetItemRange(8188)));
  EXPECT_EQ(Heard(big->GetItemRange(8187)), 1);
  // A range that found no place is not attached either, so the observer hears nothing from outside
  // the list.
  EXPECT_EQ(Heard(big->GetItemRange(8188)), 0);

  // The part's own list adds nothing once full.
  big->SubjectListAddRange(&m_observer, &ranges);
  EXPECT_EQ(ranges.size(), 8192u);
  EXPECT_EQ(Heard(big->GetItemRange(8199)), 0);
}

TEST_F(SubjectListTest, AMirrorDeletedByACountAnswerLeavesTheList) {
  CSubjectList<CPrxPersRange> ranges;
  SubjectListBuildRange(&m_observer, &ranges, Model(0), nullptr, nullptr);
  ASSERT_EQ(ranges.size(), 4u);
  // Taken before the count shrinks, to show that the same object survives and stays listed.
  CPrxPersRange* kept = Range(0);
  // The count drops from 3 to 1, which deletes Range(1) and Range(2). Of the 4 members, Range(0)
  // and the one inside the slot remain.
  support::Feed(m_root, {{rcp::PersModelWheel, cmd::ccGetCountRange, {0, 0, 0}, CArg(1u)}});
  ASSERT_EQ(Part(0)->GetCountRange(), 1u);
  EXPECT_EQ(ranges.size(), 2u);
  EXPECT_TRUE(ranges.Contains(kept));
  // Rebuilding walks only live mirrors (under AddressSanitizer a freed one would show here).
  SubjectListBuildRange(&m_observer, &ranges, nullptr, nullptr, nullptr);
  EXPECT_TRUE(ranges.empty());
  EXPECT_EQ(Heard(kept), 0);
}

TEST_F(SubjectListTest, AScreenFollowingOneMirrorThroughTwoListsIsToldOnceAndKeepsIt) {
  CSubjectList<CPrxPersRange> diagram, part;
  SubjectListBuildRange(&m_observer, &diagram, Model(0), nullptr, nullptr);
  CPrxPersWheel::SubjectListBuildRange(&m_observer, &part, Part(0));
  // Both lists hold Range(1) for the same observer, yet one notification reaches it once.
  EXPECT_EQ(Heard(Range(1)), 1);
  SubjectListBuildRange(&m_observer, &diagram, nullptr, nullptr, nullptr);
  EXPECT_EQ(Heard(Range(1)), 1) << "the other list still follows it";
  // With the last list that holds the range emptied, the attachment goes too.
  CPrxPersWheel::SubjectListBuildRange(&m_observer, &part, nullptr);
  EXPECT_EQ(Heard(Range(1)), 0);
}

TEST_F(SubjectListTest, ContainersHoldOneListPerPart) {
  CSubjectListContainerSlot slots;
  SubjectListBuildSlot(&m_observer, &slots, Manager());
  // 3 parts of the model, 2 of its mode and 2 of the sub. A part without slots still gets its
  // entry, with an empty list.
  ASSERT_EQ(slots.size(), 7u) << "every part of m0; the other models have none";
  EXPECT_EQ(slots[0]->wheel, Part(0));
  EXPECT_EQ(ListMembers(slots[0]->list), (std::set<CSubject*>{Slot(0), Slot(1)}));
  EXPECT_EQ(Heard(Slot(1)), 1);

  CSubjectListContainerRange ranges;
  SubjectListBuildRange(&m_observer, &ranges, Manager());
  ASSERT_EQ(ranges.size(), 7u);
  EXPECT_EQ(ranges[0]->list.size(), 4u);
  // A null observer keeps the shape, one entry for each of the 7 parts, but leaves the lists
  // empty.
  SubjectListBuildRange(nullptr, &ranges, Manager());
  ASSERT_EQ(ranges.size(), 7u);
  EXPECT_TRUE(ranges[0]->list.empty());
  EXPECT_EQ(Heard(Range(0)), 0) << "the discarded entries let go of their ranges";
  slots.Discard();
  EXPECT_EQ(Heard(Slot(1)), 0);
}
