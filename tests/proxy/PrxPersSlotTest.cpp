/*
 * Drives the mirror of one personality slot, with its ranges and colours, against a recording
 * engine and checks the traffic in both directions. Answers and notifications are fed in as Items
 * addressed by path, after which a test looks at the cached values, the codes an observer
 * collected and the requests that went out. Edits run the other way: a setter is called, and the
 * commands it sends are compared along with those of its undo. Steps inside a test build on one
 * another, because later expectations rely on values that earlier answers left in the mirror.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Notify.h"
#include "core/DmxRange.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxGoboLibrary.h"
#include "proxy/PrxGoboManager.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersSlotColour.h"
#include "proxy/PrxPersWheel.h"
#include "tests/proxy/PersMirrorFakes.h"
#include "tests/proxy/ProxyFakes.h"

using support::Item;

namespace {

// Paths of model (0, 0)'s one model-level part, of its first slot, and of that slot's children.
const std::vector<int> c_part = {0, 0, 0};
const std::vector<int> c_slot = {0, 0, 0, 0};
// Ranges and colours of the slot share these paths, so only the recipient of an Item tells range 1
// from colour 1.
std::vector<int> Child(int position) { return {0, 0, 0, 0, position}; }

// Serves both for answers fed in and for requests expected out. The two often carry the same
// command and path and differ only in their arguments, as with GetCount, which is bare as a
// request and holds the number as an answer.
Item SlotItem(TCmdCommand command, CArg a1 = CArg(), CArg a2 = CArg()) {
  return {rcp::PersModelSlot, command, c_slot, std::move(a1), std::move(a2)};
}
Item RangeItem(int position, TCmdCommand command, CArg a1 = CArg(), CArg a2 = CArg()) {
  return {rcp::PersModelSlotRange, command, Child(position), std::move(a1), std::move(a2)};
}
Item ColourItem(int position, TCmdCommand command, CArg a1 = CArg(), CArg a2 = CArg()) {
  return {rcp::PersModelSlotColour, command, Child(position), std::move(a1), std::move(a2)};
}
Item PartItem(TCmdCommand command, CArg a1 = CArg(), CArg a2 = CArg()) {
  return {rcp::PersModelWheel, command, c_part, std::move(a1), std::move(a2)};
}

// Model (0, 0) with one model-level colour fix part that holds one slot.
class PrxPersSlotTest : public testing::Test {
 protected:
  // The model's wheel count comes before the part's answer, because that answer is addressed to a
  // part which exists only once the count of one has arrived. The part's answer then gives its
  // kind and a slot count of one.
  PrxPersSlotTest() {
    support::BuildLibrary(m_root, m_engine, {{"Mine", true, {"Spot"}}});
    Grow({{rcp::PersModel, cmd::GetCountWheel, {0, 0}, CArg(1u)},
          PartItem(cmd::ccGetPart, CArg(static_cast<unsigned>(part::ColourFix)), CArg(1u))});
  }
  // These accessors walk down from the root at position 0 on each call, so they depend on the tree
  // that the constructor has grown.
  CPrxPersModel& Model() { return *m_root.GetPersonalityManager()->GetItem(0)->GetItem(0); }
  CPrxPersWheel& Part() { return *Model().GetItemWheel(0); }
  CPrxPersSlot& Slot() { return *Part().GetItemSlot(0); }
  void Feed(const std::vector<Item>& items) { support::Feed(m_root, items); }
  // Used for setup: the requests that the answers provoke are thrown away, so that a later
  // TakeSent reports only what the step under test has sent.
  void Grow(const std::vector<Item>& items) {
    Feed(items);
    m_engine.m_macros.clear();
  }
  // The slot's ranges, each given as {offset, min, max, type}.
  void GrowRanges(const std::vector<CDmxRange>& ranges) {
    // The count goes first, since it creates the range mirrors to which the offset, type and
    // bounds are then addressed.
    Grow({SlotItem(cmd::ccGetCountRange, CArg(static_cast<unsigned>(ranges.size())))});
    for (int i = 0; i < static_cast<int>(ranges.size()); ++i)
      Grow({RangeItem(i, cmd::ccGetOffsetType, CArg(ranges[i].GetOffset()), CArg(static_cast<unsigned>(ranges[i].GetType()))),
            RangeItem(i, cmd::ccGetMinMax, CArg(static_cast<unsigned>(ranges[i].GetMin())),
                      CArg(static_cast<unsigned>(ranges[i].GetMax())))});
  }
  void GrowColours(unsigned count) {
    // Colour i becomes (i * 10, 0, 0) with the label "c" + i, so colour 3 is (30, 0, 0) with "c3".
    // The tests write these values out in their expectations, so changing the pattern here breaks
    // them.
    Grow({SlotItem(cmd::GetCount, CArg(count))});
    for (unsigned i = 0; i < count; ++i)
      Grow({ColourItem(static_cast<int>(i), cmd::GetValue, CArg(CColour8(static_cast<int>(i) * 10, 0, 0)),
                       CArg("c" + std::to_string(i)))});
  }

  support::RecordingEngine m_engine;
  // Takes the engine's address, so the engine has to be declared above it: it is then constructed
  // earlier and destroyed later than the root.
  CProxyBuilder m_root{&m_engine};
  support::RecordingObserver m_observer;
};

}  // namespace

// A notification carries only a code and no value, so the slot has to turn the code into requests.
// A code with nothing to fetch must send nothing.
TEST_F(PrxPersSlotTest, NotificationsAskForTheMatchingValues) {
  struct Case {
    unsigned code;
    std::vector<Item> asks;
  };
  // NOTIFY_UNKNOWN and NOTIFY_LABEL ask for the part and the range count but not for the colours,
  // because the answer about the part triggers the request for its content. The 1 sent with
  // ccGetFacet is the facet that the slot has cached from the start.
  const Case cases[] = {
      {NOTIFY_LIST, {SlotItem(cmd::GetCount)}},
      {NOTIFY_MODIFIED, {}},
      {NOTIFY_RELEASE, {}},
      {NOTIFY_ARGUMENT, {SlotItem(cmd::ccGetFacet, CArg(1u))}},
      {NOTIFY_LIST_RANGE, {SlotItem(cmd::ccGetCountRange)}},
      {NOTIFY_PART, {SlotItem(cmd::ccGetPart)}},
      {NOTIFY_UNKNOWN, {SlotItem(cmd::ccGetPart), SlotItem(cmd::ccGetCountRange)}},
      {NOTIFY_LABEL, {SlotItem(cmd::ccGetPart), SlotItem(cmd::ccGetCountRange)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Feed({SlotItem(cmd::Notify, CArg(c.code))});
    EXPECT_EQ(m_engine.TakeSent(), c.asks);
  }
  // Requests for values must leave no trace in the undo history.
  EXPECT_FALSE(m_root.CanUndo());
}

// The kind of part decides what a slot asks for next: the colour count for ColourFix, the gobo for
// Gobo and the facet for Prism.
TEST_F(PrxPersSlotTest, APartAnswerAsksForTheContentOfThatPartEvenWhenUnchanged) {
  CPrxPersSlot& slot = Slot();
  slot.Attach(&m_observer);
  // The slot already holds ColourFix, so the observer hears nothing, yet the request for the
  // content still goes out. Without it, a refresh that finds the same kind would never reach the
  // colours.
  Feed({SlotItem(cmd::ccGetPart, CArg(static_cast<unsigned>(part::ColourFix)))});
  EXPECT_TRUE(m_observer.m_codes.empty());
  EXPECT_EQ(m_engine.TakeSent(), std::vector<Item>{SlotItem(cmd::GetCount)});

  Feed({SlotItem(cmd::ccGetPart, CArg(static_cast<unsigned>(part::Gobo)))});
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_PART});
  EXPECT_EQ(m_engine.TakeSent(), std::vector<Item>{SlotItem(cmd::ccGetGobo)});
  Feed({SlotItem(cmd::Notify, CArg(NOTIFY_ARGUMENT))});
  EXPECT_EQ(m_engine.TakeSent(), std::vector<Item>{SlotItem(cmd::ccGetGobo)}) << "a gobo slot's argument";

  // The facet request is sent while the first Item is handled, so it still carries the cached 1.
  // The 3 arrives with the second Item and shows only in GetFacet.
  Feed({SlotItem(cmd::ccGetPart, CArg(static_cast<unsigned>(part::Prism))),
        SlotItem(cmd::ccGetFacet, CArg(3u))});
  EXPECT_EQ(m_engine.TakeSent(), std::vector<Item>{SlotItem(cmd::ccGetFacet, CArg(1u))});
  EXPECT_EQ(slot.GetFacet(), 3u);
  m_observer.Clear();
  Feed({SlotItem(cmd::ccGetFacet, CArg(3u)), SlotItem(cmd::ccGetGobo, CArg("NO_SUCH"))});
  EXPECT_TRUE(m_observer.m_codes.empty()) << "equal values and an unknown tag change nothing";
  EXPECT_EQ(slot.GetGobo(), nullptr);

  // A digest equal to the slot's own means that there is nothing to fetch. A default digest
  // differs from it and makes the slot ask again for its part and its range count, the same pair
  // as for NOTIFY_UNKNOWN.
  Feed({SlotItem(cmd::ccDigest, CArg(slot.GetDigest()))});
  EXPECT_TRUE(m_engine.m_macros.empty());
  Feed({SlotItem(cmd::ccDigest, CArg(CDigest()))});
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{SlotItem(cmd::ccGetPart), SlotItem(cmd::ccGetCountRange)}));
}

// A count answer changes a child list only at its end, so the mirrors that remain keep their
// identity and values. The count says nothing about their content, which is why each child is then
// asked for its digest.
TEST_F(PrxPersSlotTest, ChildListsFollowTheCountFromTheBackAndAskEachChildForItsDigest) {
  CPrxPersSlot& slot = Slot();
  slot.Attach(&m_observer);
  Feed({SlotItem(cmd::ccGetCountRange, CArg(2u))});
  EXPECT_EQ(m_engine.TakeSent(),
            (std::vector<Item>{RangeItem(0, cmd::ccDigest), RangeItem(1, cmd::ccDigest)}));
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_LIST_RANGE});
  EXPECT_EQ(slot.GetItemRange(0)->GetType(), rtOn) << "a slot's range starts as On";
  m_observer.Clear();
  Feed({SlotItem(cmd::ccGetCountRange, CArg(2u))});
  EXPECT_TRUE(m_observer.m_codes.empty());
  EXPECT_EQ(m_engine.TakeSent().size(), 2u) << "an equal count only checks the digests";

  GrowColours(3);
  // Kept to show that shrinking the list does not rebuild the mirrors in front. A pointer to a
  // child stays usable until that child itself is dropped, which its observers learn through
  // NOTIFY_RELEASE.
  CPrxPersSlotColour* first = slot.GetItemColour(0);
  support::RecordingObserver gone;
  slot.GetItemColour(2)->Attach(&gone);
  m_observer.Clear();
  Feed({SlotItem(cmd::GetCount, CArg(2u))});
  EXPECT_EQ(gone.m_codes, std::vector<unsigned>{NOTIFY_RELEASE}) << "the last colour mirror goes";
  EXPECT_EQ(slot.GetItemColour(0), first);
  EXPECT_EQ(slot.GetColour(1), CColour8(10, 0, 0));
  // Only two colours are left, so 5 is past the end and yields a default colour instead of
  // failing.
  EXPECT_EQ(slot.GetColour(5), CColour8());
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_LIST});
  EXPECT_EQ(m_engine.TakeSent(),
            (std::vector<Item>{ColourItem(0, cmd::ccDigest), ColourItem(1, cmd::ccDigest)}));
}

TEST_F(PrxPersSlotTest, OffsetsAndQueries) {
  // Offset 4 occurs twice and the offsets are not in ascending order, so both the sorting and the
  // removal of duplicates are put to the test.
  GrowRanges({CDmxRange(rtOn, 4, 0, 10), CDmxRange(rtShake, 2, 11, 20), CDmxRange(rtShake, 4, 21, 30)});
  CPrxPersSlot& slot = Slot();
  EXPECT_EQ(slot.GetOffsets(), (std::vector<unsigned>{2, 4})) << "ascending, each once";
  // Offsets count from 0, so the highest one, 4, makes five channels.
  EXPECT_EQ(Part().GetCountChannel(), 5u);
  EXPECT_EQ(slot.GetCount(rtShake), 2u);
  // The second argument counts only ranges of the given type. The rtShake ranges sit at positions
  // 1 and 2, so number 1 among them is range 2 of the slot, and number 2 does not exist.
  EXPECT_EQ(slot.GetItemRange(rtShake, 1), slot.GetItemRange(2));
  EXPECT_EQ(slot.GetItemRange(rtShake, 2), nullptr);
  EXPECT_EQ(slot.IndexOf(slot.GetItemRange(1)), 1);
  EXPECT_EQ(slot.GetItemRange(1)->GetIndex(), 1);
  EXPECT_TRUE(Part().GetSupportsShake());

  // The last range moves from 4 to 9, but 4 stays in the list because the first range still uses
  // it. The part's channel count has to follow as well, to 9 + 1 = 10.
  Feed({RangeItem(2, cmd::ccGetOffset, CArg(9u))});
  EXPECT_EQ(slot.GetOffsets(), (std::vector<unsigned>{2, 4, 9})) << "a new offset reaches the list";
  EXPECT_EQ(Part().GetCountChannel(), 10u);
}

TEST_F(PrxPersSlotTest, TheArgumentAGridShowsByPartKind) {
  CPrxPersSlot& slot = Slot();
  // One colour more than an argument takes, so that the cut to four can be seen.
  GrowColours(5);
  CArg colours = slot.GetArgument();
  EXPECT_EQ(colours.GetType(), atColour);
  EXPECT_EQ(colours.GetCountColour(), 4u) << "an argument holds four colours";
  EXPECT_EQ(CColour8(colours.GetColour(1)), CColour8(10, 0, 0));

  Feed({SlotItem(cmd::ccGetPart, CArg(static_cast<unsigned>(part::Prism))), SlotItem(cmd::ccGetFacet, CArg(3u))});
  EXPECT_EQ(slot.GetArgument().GetType(), atUnsigned);
  EXPECT_EQ(slot.GetArgument().GetUnsigned(), 3u);

  // Without a gobo the argument is a colour argument with no colours, not an empty string. A
  // caller therefore can't tell the kind of part from the argument's type alone.
  Feed({SlotItem(cmd::ccGetPart, CArg(static_cast<unsigned>(part::Gobo)))});
  EXPECT_EQ(slot.GetArgument().GetType(), atColour) << "a gobo slot without a gobo";
  EXPECT_EQ(slot.GetArgument().GetCountColour(), 0u);
  const CPrxGoboManager* gobos = m_root.GetGoboManager();
  // The tag is read from the first gobo of the first library entry, so the test stops here if
  // either list is empty.
  ASSERT_TRUE(gobos->GetCount() > 0 && gobos->GetItem(0u)->GetCount() > 0);
  const std::string tag = gobos->GetItem(0u)->GetItem(0u)->GetTag();
  Feed({SlotItem(cmd::ccGetGobo, CArg(tag))});
  EXPECT_EQ(slot.GetArgument().GetType(), atString);
  EXPECT_EQ(slot.GetArgument().GetString(), tag);

  // A gobo was set just before, yet the argument is of the colour type again: the current kind of
  // part makes the choice.
  Feed({SlotItem(cmd::ccGetPart, CArg(static_cast<unsigned>(part::Dimmer)))});
  EXPECT_EQ(slot.GetArgument().GetType(), atColour);
}

// An edit only sends commands, and the cached lists wait for the engine's answer. That is why
// RemoveRange(2) below still finds no range after the AddRange case, and why the expected undos
// are all built from the values grown here.
TEST_F(PrxPersSlotTest, EditsOfASlot) {
  GrowRanges({CDmxRange(rtOn, 2, 0, 10), CDmxRange(rtShake, 5, 11, 20)});
  GrowColours(8);
  CPrxPersSlot& slot = Slot();
  const CPrxGobo* gobo = m_root.GetGoboManager()->GetItem(0u)->GetItem(0u);
  // Takes the offset first and the type last, while CDmxRange wants the type first, so the order
  // is swapped here.
  auto range = [](unsigned offset, unsigned min, unsigned max, TRangeType type) {
    return CArg(CDmxRange(type, offset, static_cast<unsigned char>(min), static_cast<unsigned char>(max)));
  };
  // What an undo sends for a lost range: an add that names only the type, followed by offset, min
  // and max, each addressed to the range at its position.
  auto restore = [](int position, TRangeType type, unsigned offset, unsigned min, unsigned max) {
    return std::vector<Item>{SlotItem(cmd::ccAddRange, CArg(static_cast<unsigned>(type))),
                             RangeItem(position, cmd::ccSetOffset, CArg(offset)),
                             RangeItem(position, cmd::ccSetMin, CArg(min)), RangeItem(position, cmd::ccSetMax, CArg(max))};
  };
  std::vector<Item> restore_both = restore(0, rtOn, 2, 0, 10);
  // The restoring add goes to the slot as recipient but carries the path of the place that the
  // range is to take again. The lambda fills in the slot's own path, so it is replaced here and
  // for the second range.
  restore_both[0].levels = Child(0);
  std::vector<Item> second = restore(1, rtShake, 5, 11, 20);
  second[0].levels = Child(1);
  restore_both.insert(restore_both.end(), second.begin(), second.end());
  // Three ranges are pasted, so three have to go. They are removed from the back, 2, 1, 0, so that
  // no removal shifts an index still to come; only then do the two old ranges return, in their
  // former order.
  std::vector<Item> set_ranges_undo = {SlotItem(cmd::ccRemoveRange, CArg(2u)), SlotItem(cmd::ccRemoveRange, CArg(1u)),
                                       SlotItem(cmd::ccRemoveRange, CArg(0u))};
  set_ranges_undo.insert(set_ranges_undo.end(), restore_both.begin(), restore_both.end());
  Item colour_back = ColourItem(3, cmd::ccAddColour, CArg(CColour8(30, 0, 0)), CArg("c3"));
  // Both removals name index 0, because the second colour moves up to that place once the first is
  // gone.
  std::vector<Item> split_undo = {SlotItem(cmd::ccRemoveColour, CArg(0u)), SlotItem(cmd::ccRemoveColour, CArg(0u))};
  for (int i = 0; i < 8; ++i) {
    Item back = ColourItem(i, cmd::ccAddColour, CArg(CColour8(i * 10, 0, 0)), CArg("c" + std::to_string(i)));
    // ColourItem addresses the colour itself, but adding is a command to the slot. Only the
    // recipient changes; the path goes on naming the colour's place.
    back.recepient = rcp::PersModelSlot;
    split_undo.push_back(back);
  }
  colour_back.recepient = rcp::PersModelSlot;

  // Each row holds a name, the edit, the Items it must send and the Items its undo must send. Two
  // empty lists mean that the call must send nothing and leave nothing to undo.
  support::ExpectEdits(
      m_root, m_engine,
      {{"a ninth colour is sent; its undo removes what is not there",
        [&] { slot.AddColour(CColour8(1, 2, 3), "new"); },
        {SlotItem(cmd::ccAddColour, CArg(CColour8(1, 2, 3)), CArg("new"))},
        {SlotItem(cmd::ccRemoveColour, CArg(8u))}},
       // A creation ends with the count request whose answer shows it.
       {"a range", [&] { slot.AddRange(CDmxRange(rtOff, 1, 2, 3)); },
        {SlotItem(cmd::ccAddRange, range(1, 2, 3, rtOff)), SlotItem(cmd::ccGetCountRange, CArg(), CArg(1u))},
        {SlotItem(cmd::ccRemoveRange, CArg(2u))}},
       {"the cached facet", [&] { slot.SetFacet(1); }, {}, {}},
       {"a facet", [&] { slot.SetFacet(6); }, {SlotItem(cmd::ccSetFacet, CArg(6u))}, {SlotItem(cmd::ccSetFacet, CArg(1u))}},
       {"no gobo", [&] { slot.SetGobo(nullptr); }, {}, {}},
       {"a gobo, sent every time", [&] { slot.SetGobo(gobo); },
        {SlotItem(cmd::ccSetGobo, CArg(gobo->GetTag()))},
        {SlotItem(cmd::ccSetGobo, CArg(std::string()))}},
       {"pasted ranges take the offset of the slot's first range",
        [&] {
          // The first range of the slot has offset 2, so the pasted 7, 8 and 9 all become 2, while
          // types and bounds go through unchanged.
          slot.SetRanges({CDmxRange(rtOff, 7, 1, 2), CDmxRange(rtShake, 8, 3, 4), CDmxRange(rtOn, 9, 5, 6)});
        },
        {SlotItem(cmd::ccClearRanges), SlotItem(cmd::ccAddRange, range(2, 1, 2, rtOff)),
         SlotItem(cmd::ccAddRange, range(2, 3, 4, rtShake)), SlotItem(cmd::ccAddRange, range(2, 5, 6, rtOn))},
        set_ranges_undo},
       // A removal and its undo end with count requests whose serials name the place.
       {"the second range", [&] { slot.RemoveRange(1); },
        {SlotItem(cmd::ccRemoveRange, CArg(1u)), SlotItem(cmd::ccGetCountRange, CArg(), CArg(2u))},
        support::WithCount(second, SlotItem(cmd::ccGetCountRange, CArg(), CArg(3u)))},
       {"no range there", [&] { slot.RemoveRange(2); }, {}, {}},
       {"the fourth colour comes back at its place", [&] { slot.RemoveColour(3); },
        {SlotItem(cmd::ccRemoveColour, CArg(3u))}, {colour_back}},
       {"no colour there", [&] { slot.RemoveColour(8); }, {}, {}},
       {"a split; undo removes the two neighbours' colours it may have taken and gives the slot its own back",
        [&] { slot.SplitColour(); }, {SlotItem(cmd::ccSplitColour)}, split_undo}});

  // The answer to the removal's count request, as if the first range had gone too.
  Grow({SlotItem(cmd::ccGetCountRange, CArg(0u), CArg(2u))});
  // No first range is left to supply an offset, so 7 and 8 are sent as given. With no old ranges
  // to restore either, the undo consists of the two removals, again from the back.
  support::ExpectEdits(m_root, m_engine,
                       {{"pasted ranges into a slot without ranges keep their offsets",
                         [&] { slot.SetRanges({CDmxRange(rtOff, 7, 1, 2), CDmxRange(rtShake, 8, 3, 4)}); },
                         {SlotItem(cmd::ccClearRanges), SlotItem(cmd::ccAddRange, range(7, 1, 2, rtOff)),
                          SlotItem(cmd::ccAddRange, range(8, 3, 4, rtShake))},
                         {SlotItem(cmd::ccRemoveRange, CArg(1u)), SlotItem(cmd::ccRemoveRange, CArg(0u))}}});
}

// Requests for the type, the offset or the combined pairs carry the range's cached values, whereas
// those for min or max alone go out bare.
TEST_F(PrxPersSlotTest, ARangeAsksWithItsCachedValuesAndKeepsOnlyWhatDiffers) {
  GrowRanges({CDmxRange(rtOn, 2, 0, 10)});
  CPrxPersRange& range = *Slot().GetItemRange(0);
  struct Case {
    unsigned code;
    std::vector<Item> asks;
  };
  const Case cases[] = {
      {NOTIFY_UNKNOWN,
       {RangeItem(0, cmd::ccGetOffsetType, CArg(2u), CArg(static_cast<unsigned>(rtOn))),
        RangeItem(0, cmd::ccGetMinMax, CArg(0u), CArg(10u))}},
      {NOTIFY_TYPE, {RangeItem(0, cmd::ccGetType, CArg(static_cast<unsigned>(rtOn)))}},
      {NOTIFY_OFFSET, {RangeItem(0, cmd::ccGetOffset, CArg(2u))}},
      {NOTIFY_MAX, {RangeItem(0, cmd::ccGetMax)}},
      {NOTIFY_MIN, {RangeItem(0, cmd::ccGetMin)}},
      {NOTIFY_RELEASE, {}},
      {NOTIFY_LABEL, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Feed({RangeItem(0, cmd::Notify, CArg(c.code))});
    EXPECT_EQ(m_engine.TakeSent(), c.asks);
  }

  // The same observer listens to the range and to its model, so its list of codes also shows which
  // of the two spoke first.
  range.Attach(&m_observer);
  Model().Attach(&m_observer);
  // The range's offset 2 is the highest, which makes 2 + 1 = 3 channels. Offset 511 further down
  // gives 512 in the same way.
  EXPECT_EQ(Model().GetCountChannel(nullptr), 3u);
  EXPECT_EQ(Model().GetCountChannelMax(), 3u);
  m_observer.Clear();
  // The answer holds two values, but offset 2 is already cached, so only the type is reported and
  // no channel count is touched.
  Feed({RangeItem(0, cmd::ccGetOffsetType, CArg(2u), CArg(static_cast<unsigned>(rtShake)))});
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_TYPE}) << "the offsets stay valid";
  m_observer.Clear();
  Feed({RangeItem(0, cmd::ccGetOffset, CArg(511u))});
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_OFFSET, NOTIFY_COUNT_CHANNEL}))
      << "told first, then the owners' counts go stale";
  EXPECT_EQ(Model().GetCountChannel(nullptr), 512u);
  m_observer.Clear();
  // Against the cached bounds 0 and 10, the first answer changes only max, to 20, and the second
  // changes min to 1. The last two repeat what the range already holds and stay silent, which
  // leaves exactly two codes.
  Feed({RangeItem(0, cmd::ccGetMinMax, CArg(0u), CArg(20u)), RangeItem(0, cmd::ccGetMin, CArg(1u)),
        RangeItem(0, cmd::ccGetMax, CArg(20u)), RangeItem(0, cmd::ccGetType, CArg(static_cast<unsigned>(rtShake)))});
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_MAX, NOTIFY_MIN}));
  EXPECT_EQ(range.GetMin(), 1u);
  EXPECT_EQ(range.GetMax(), 20u);

  Feed({RangeItem(0, cmd::ccDigest, CArg(range.GetDigest()))});
  EXPECT_TRUE(m_engine.m_macros.empty());
  Feed({RangeItem(0, cmd::ccDigest, CArg(CDigest()))});
  EXPECT_EQ(m_engine.TakeSent().size(), 2u) << "a different digest asks for everything";
}

TEST_F(PrxPersSlotTest, EditsOfARange) {
  GrowRanges({CDmxRange(rtOn, 2, 0, 10)});
  CPrxPersRange& range = *Slot().GetItemRange(0);
  // The setters compare with the cached offset 2 and bounds 0 and 10, and send nothing when they
  // match. Sending does not alter the cache: SetMax(10) is still a repeat after SetMinMax(0, 11).
  // The offset 600 goes out as given, without being limited on this side. Flip is its own inverse,
  // so its undo needs no stored values.
  support::ExpectEdits(
      m_root, m_engine,
      {{"the cached pair", [&] { range.SetMinMax(0, 10); }, {}, {}},
       {"one of the pair changed", [&] { range.SetMinMax(0, 11); },
        {RangeItem(0, cmd::ccSetMinMax, CArg(0u), CArg(11u))},
        {RangeItem(0, cmd::ccSetMinMax, CArg(0u), CArg(10u))}},
       {"the cached offset", [&] { range.SetOffset(2); }, {}, {}},
       {"an offset the engine clamps", [&] { range.SetOffset(600); },
        {RangeItem(0, cmd::ccSetOffset, CArg(600u))},
        {RangeItem(0, cmd::ccSetOffset, CArg(2u))}},
       {"min", [&] { range.SetMin(5); }, {RangeItem(0, cmd::ccSetMin, CArg(5u))}, {RangeItem(0, cmd::ccSetMin, CArg(0u))}},
       {"the cached max", [&] { range.SetMax(10); }, {}, {}},
       {"max", [&] { range.SetMax(9); }, {RangeItem(0, cmd::ccSetMax, CArg(9u))}, {RangeItem(0, cmd::ccSetMax, CArg(10u))}},
       {"a flip undoes itself", [&] { range.Flip(); }, {RangeItem(0, cmd::ccFlip)}, {RangeItem(0, cmd::ccFlip)}}});
}

TEST_F(PrxPersSlotTest, ASlotColourFollowsTheEngineAndSetsBothValuesInOneEdit) {
  GrowColours(2);
  CPrxPersSlotColour& colour = *Slot().GetItemColour(1);
  EXPECT_EQ(colour.GetIndex(), 1);
  struct Case {
    unsigned code;
    std::vector<Item> asks;
  };
  // The colour and the label can be asked for singly, but NOTIFY_UNKNOWN uses GetValue, whose one
  // answer brings both.
  const Case cases[] = {{NOTIFY_MODIFIED, {}},
                        {NOTIFY_RELEASE, {}},
                        {NOTIFY_COLOUR1, {ColourItem(1, cmd::GetColour)}},
                        {NOTIFY_LABEL, {ColourItem(1, cmd::GetLabel)}},
                        {NOTIFY_UNKNOWN, {ColourItem(1, cmd::GetValue)}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Feed({ColourItem(1, cmd::Notify, CArg(c.code))});
    EXPECT_EQ(m_engine.TakeSent(), c.asks);
  }

  // Set sends colour and label together even if just one of them differs, and the undo likewise
  // puts back the whole old pair. Only when both match the cache is nothing sent.
  support::ExpectEdits(m_root, m_engine,
                       {{"the cached pair", [&] { colour.Set(CColour8(10, 0, 0), "c1"); }, {}, {}},
                        {"a new label with the cached colour", [&] { colour.Set(CColour8(10, 0, 0), "red"); },
                         {ColourItem(1, cmd::Set, CArg(CColour8(10, 0, 0)), CArg("red"))},
                         {ColourItem(1, cmd::Set, CArg(CColour8(10, 0, 0)), CArg("c1"))}}});

  colour.Attach(&m_observer);
  // The edit above has left the cached label at "c1", so the engine's "red" still counts as a
  // change, while the equal colour is not reported.
  Feed({ColourItem(1, cmd::GetValue, CArg(CColour8(10, 0, 0)), CArg("red"))});
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_LABEL}) << "only the label changed";
  m_observer.Clear();
  // Taken before the alpha value changes, to be compared with the digest afterwards.
  const CDigest digest = colour.GetDigest();
  Feed({ColourItem(1, cmd::GetColour, CArg(CColour8(10, 0, 0, 7)))});
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_COLOUR1}) << "alpha counts for the cache";
  EXPECT_EQ(colour.GetColour(), CColour8(10, 0, 0, 7));
  EXPECT_EQ(colour.GetDigest(), digest) << "but not for the digest";
  // The digest from before the alpha change still matches, so nothing is requested. A difference
  // in alpha alone is therefore not found by a digest check and has to arrive as a colour answer.
  Feed({ColourItem(1, cmd::ccDigest, CArg(digest))});
  EXPECT_TRUE(m_engine.m_macros.empty());
  Feed({ColourItem(1, cmd::ccDigest, CArg(CDigest()))});
  EXPECT_EQ(m_engine.TakeSent(), std::vector<Item>{ColourItem(1, cmd::GetValue)});
}
