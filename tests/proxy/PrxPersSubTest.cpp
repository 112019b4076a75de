/*
 * Drives the proxy's mirrors of a model, its subs and its parts by hand: a test feeds messages as
 * if the engine had sent them, then checks the mirrors' state, the codes their observers got and
 * the requests that went out. Nothing answers those requests by itself, so a mirror keeps its
 * state after an edit until a test feeds the reply. The tree grows from the top down, because a
 * count answer creates the children that later messages address. Steps within a test build on each
 * other, so the order of feeds and of edits matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Notify.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "tests/proxy/PersMirrorFakes.h"
#include "tests/proxy/ProxyFakes.h"

using support::Item;

namespace {

// Model (0, 0) with one mode and, at its model level, two subs and one part; the second sub and the
// mode's sub hold what a test grows into them.
class PrxPersSubTest : public testing::Test {
 protected:
  // The mode count goes before the mode's sub count, since path {0, 0, 0} reaches a mode only once
  // the model has one. The sub count of 2 makes index 1 valid for Sub(), and the accessors below
  // dereference without a check.
  PrxPersSubTest() {
    support::BuildLibrary(m_root, m_engine, {{"Mine", true, {"Spot"}}});
    Grow({{rcp::PersModel, cmd::GetCountMode, {0, 0}, CArg(1u)},
          {rcp::PersModel, cmd::GetCountSub, {0, 0}, CArg(2u)},
          {rcp::PersModel, cmd::GetCountWheel, {0, 0}, CArg(1u)},
          {rcp::PersMode, cmd::GetCountSub, {0, 0, 0}, CArg(1u)}});
  }
  CPrxPersModel& Model() { return *m_root.GetPersonalityManager()->GetItem(0)->GetItem(0); }
  CPrxPersSub& Sub() { return *Model().GetItemSub(1); }
  CPrxPersSub& ModeSub() { return *Model().GetItemMode(0)->GetItemSub(0); }
  CPrxPersWheel& Part() { return *Model().GetItemWheel(0); }
  void Feed(const std::vector<Item>& items) { support::Feed(m_root, items); }
  // Mirrors react to being grown with requests of their own. Dropping those here leaves a test
  // with only what its next step causes.
  void Grow(const std::vector<Item>& items) {
    Feed(items);
    m_engine.m_macros.clear();
  }
  // The parts of the second model-level sub, of these kinds.
  void GrowSub(const std::vector<TPart>& kinds) {
    // The count creates the part mirrors, so it has to arrive before the answers that give each
    // one its kind at {0, 0, 1, i}.
    Grow({{rcp::PersModelSub, cmd::GetCountWheel, {0, 0, 1}, CArg(static_cast<unsigned>(kinds.size()))}});
    for (int i = 0; i < static_cast<int>(kinds.size()); ++i)
      Grow({{rcp::PersModelSubWheel, cmd::ccGetPart, {0, 0, 1, i}, CArg(kinds[i])}});
  }

  // Declared before the root, which takes its address, so the engine is built first and outlives
  // the proxy.
  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
  support::RecordingObserver m_observer;
};

// The path is manufacturer 0, model 0, part 0, the part that Part() returns. The same shape serves
// as a fed answer and as an expected request, and a request may carry an argument too, as
// ccGetTime does with the cached time.
Item ModelPartItem(TCmdCommand command, CArg a1 = CArg(), CArg a2 = CArg()) {
  return {rcp::PersModelWheel, command, {0, 0, 0}, std::move(a1), std::move(a2)};
}

}  // namespace

// Takes one sub through notices, a shrinking count, an equal count, digests and a count of zero,
// each step starting from what the last one left.
TEST_F(PrxPersSubTest, ASubFollowsItsPartCountFromTheBack) {
  GrowSub({part::Dimmer, part::Zoom, part::Fog});
  CPrxPersSub& sub = Sub();
  CPrxPersWheel* first = sub.GetItemWheel(0);
  support::RecordingObserver gone;
  // Part 2 is the one a count of 2 cuts off, so this observer must see its release.
  sub.GetItemWheel(2)->Attach(&gone);
  sub.Attach(&m_observer);

  // Neither code gives the sub anything to fetch, so no request may follow.
  Feed({{rcp::PersModelSub, cmd::Notify, {0, 0, 1}, CArg(NOTIFY_MODIFIED)},
        {rcp::PersModelSub, cmd::Notify, {0, 0, 1}, CArg(NOTIFY_RELEASE)}});
  EXPECT_TRUE(m_engine.m_macros.empty());
  // The notice only makes the sub ask for its count. Its list stays at three parts until the
  // answer comes.
  Feed({{rcp::PersModelSub, cmd::Notify, {0, 0, 1}, CArg(NOTIFY_LIST_WHEEL)}});
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::PersModelSub, cmd::GetCountWheel, {0, 0, 1}}}));

  // None of the parts has been given a range. Reading the count here also works out the offsets,
  // which the shrink below then makes stale.
  EXPECT_EQ(sub.GetCountChannel(), 0u) << "its parts use no channel";
  // Going from 3 to 2 drops the mirror at index 2 and keeps the others as the same objects, so
  // pointers to the surviving parts stay valid.
  Feed({{rcp::PersModelSub, cmd::GetCountWheel, {0, 0, 1}, CArg(2u)}});
  EXPECT_EQ(gone.m_codes, std::vector<unsigned>{NOTIFY_RELEASE});
  EXPECT_EQ(sub.GetItemWheel(0), first);
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_UNKNOWN, NOTIFY_LIST_WHEEL}))
      << "its offsets went stale, then its list changed";
  // A count can't tell whether the places still hold the same parts, so each survivor is asked for
  // its digest.
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::PersModelSubWheel, cmd::ccDigest, {0, 0, 1, 0}},
                                                   {rcp::PersModelSubWheel, cmd::ccDigest, {0, 0, 1, 1}}}));
  m_observer.Clear();
  Feed({{rcp::PersModelSub, cmd::GetCountWheel, {0, 0, 1}, CArg(2u)}});
  EXPECT_TRUE(m_observer.m_codes.empty()) << "an equal count only checks";
  EXPECT_EQ(m_engine.TakeSent().size(), 2u);

  // A digest equal to the mirror's own ends the check without a request. A different one, below,
  // makes the sub ask for its count again, and that answer leads on to the digests of its parts.
  Feed({{rcp::PersModelSub, cmd::ccDigest, {0, 0, 1}, CArg(sub.GetDigest())}});
  EXPECT_TRUE(m_engine.m_macros.empty());
  Feed({{rcp::PersModelSub, cmd::ccDigest, {0, 0, 1}, CArg(CDigest())}});
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::PersModelSub, cmd::GetCountWheel, {0, 0, 1}}}));

  // Called for its effect alone: with the offsets worked out again, emptying the list has
  // something to make stale, and NOTIFY_UNKNOWN is expected once more ahead of the list code.
  sub.GetOffsets();
  Feed({{rcp::PersModelSub, cmd::GetCountWheel, {0, 0, 1}, CArg(0u)}});
  EXPECT_EQ(sub.GetCountWheel(), 0u);
  EXPECT_TRUE(m_engine.m_macros.empty()) << "no part left to ask";
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_UNKNOWN, NOTIFY_LIST_WHEEL}));
  EXPECT_EQ(sub.GetCountChannel(), 0u);
}

TEST_F(PrxPersSubTest, PartQueriesOfASub) {
  GrowSub({part::Gobo, part::Dimmer, part::Gobo, part::ColourFix});
  const CPrxPersSub& sub = Sub();
  // The gobos stand at indices 0 and 2, so occurrence 1 is the part at index 2. Occurrences count
  // from zero within a kind, not within the whole list.
  EXPECT_EQ(sub.GetCountWheel(part::Gobo), 2u);
  EXPECT_EQ(sub.GetItemWheelPart(part::Gobo, 1), sub.GetItemWheel(2));
  EXPECT_EQ(sub.GetItemWheelPart(part::ColourFix, 1), nullptr);
  EXPECT_EQ(sub.GetItemWheelAttribute(attribute::Gobo2), sub.GetItemWheel(2)) << "by occurrence";
  EXPECT_TRUE(sub.SupportsAttribute(attribute::Gobo2));
  EXPECT_TRUE(sub.SupportsAttribute(attribute::Colour1));
  EXPECT_FALSE(sub.SupportsAttribute(attribute::Colour2)) << "the second colour wheel with only one";
  // A fixed colour wheel gives the sub a colour attribute but doesn't count as colour mixing.
  EXPECT_FALSE(sub.GetSupportsColourMix());
  EXPECT_EQ(sub.GetItemWheel(3)->GetIndex(), 3);
  EXPECT_EQ(sub.GetIndex(), 1);
  // Index 4 is one past the last of the four parts and yields null.
  EXPECT_EQ(sub.GetItemWheel(4), nullptr);
}

TEST_F(PrxPersSubTest, EditsOfASubsParts) {
  GrowSub({part::Dimmer, part::Zoom, part::Fog, part::Iris});
  Grow({{rcp::PersModeSub, cmd::GetCountWheel, {0, 0, 0, 0}, CArg(1u)},
        {rcp::PersModeSubWheel, cmd::ccGetPart, {0, 0, 0, 0, 0}, CArg(part::Shutter)}});
  CPrxPersSub& sub = Sub();
  CPrxPersWheel* w1 = sub.GetItemWheel(1);
  CPrxPersWheel* w3 = sub.GetItemWheel(3);
  const std::vector<int> s = {0, 0, 1};
  // One removed part comes back as three items: its creation at the old place, then its label and
  // time addressed to that place. The empty label and 5.0 are what these mirrors hold, as no
  // answer has set either.
  const auto restore = [](std::vector<int> path, TCmdRecepient sub_recepient, TCmdRecepient wheel, TPart kind) {
    return std::vector<Item>{{sub_recepient, cmd::ccAddWheel, path, CArg(kind), CArg(false)},
                             {wheel, cmd::SetLabel, path, CArg("")},
                             {wheel, cmd::ccSetTime, path, CArg(5.0f)}};
  };
  // Undo runs upwards, Zoom at 1 before Iris at 3. With two parts left, place 3 exists only after
  // the first one is back.
  std::vector<Item> undo = restore({0, 0, 1, 1}, rcp::PersModelSub, rcp::PersModelSubWheel, part::Zoom);
  for (const Item& item : restore({0, 0, 1, 3}, rcp::PersModelSub, rcp::PersModelSubWheel, part::Iris))
    undo.push_back(item);
  // Removal runs from the back. Taking out 1 first would slide Iris from 3 to 2, and the command
  // for 3 would miss it.
  const std::vector<Item> remove = {{rcp::PersModelSub, cmd::ccRemoveWheel, s, CArg(3u)},
                                    {rcp::PersModelSub, cmd::ccRemoveWheel, s, CArg(1u)}};
  // Each row gives an edit, the commands it sends and the items that undo it. Serials run on
  // through all rows, undos included: 1 for the addition, 2 and 3 for the removal and its undo, 4
  // and 5 for the cleared sub. A move carries a distance and the current place, so 2 from place 1
  // is undone by -2 from place 3. No count is answered, so removed parts keep their mirrors and
  // are refused by later edits.
  support::ExpectEdits(m_root, m_engine, {
      {"AddWheel", [&] { sub.AddWheel(part::Prism, true); },
       {{rcp::PersModelSub, cmd::ccAddWheel, {0, 0, 1, 4}, CArg(part::Prism), CArg(true)},
        {rcp::PersModelSub, cmd::GetCountWheel, s, CArg(), CArg(1u)}},
       {{rcp::PersModelSub, cmd::ccRemoveWheel, s, CArg(4u)}}},
      {"Move", [&] { sub.Move(w1, 2); }, {{rcp::PersModelSub, cmd::ccMoveWheel, s, CArg(2.0f), CArg(1.0f)}},
       {{rcp::PersModelSub, cmd::ccMoveWheel, s, CArg(-2.0f), CArg(3.0f)}}},
      {"Move nothing", [&] { sub.Move(nullptr, 1); }, {}, {}},
      // A removal and its undo end with count requests whose serials name the places.
      {"RemoveWheel 3 and 1", [&] { sub.RemoveWheel({w3, w1}); },
       support::WithCount(remove, {rcp::PersModelSub, cmd::GetCountWheel, s, CArg(), CArg(2u)}),
       support::WithCount(undo, {rcp::PersModelSub, cmd::GetCountWheel, s, CArg(), CArg(3u)})},
      {"RemoveWheel 1 and 3 again: on their way already", [&] { sub.RemoveWheel({w1, w3}); }, {}, {}},
      {"Move of a part on its way out", [&] { sub.Move(w1, 2); }, {}, {}},
      {"RemoveWheel of the model's own part", [&] { sub.RemoveWheel({&Part()}); }, {}, {}},
      {"ClearParts of a mode's sub", [&] { ModeSub().ClearParts(); },
       {{rcp::PersModeSub, cmd::ccRemoveWheel, {0, 0, 0, 0}, CArg(0u)},
        {rcp::PersModeSub, cmd::GetCountWheel, {0, 0, 0, 0}, CArg(), CArg(4u)}},
       support::WithCount(restore({0, 0, 0, 0, 0}, rcp::PersModeSub, rcp::PersModeSubWheel, part::Shutter),
               {rcp::PersModeSub, cmd::GetCountWheel, {0, 0, 0, 0}, CArg(), CArg(5u)})},
  });

  // Re-created at its place, the sub gets its parts back appended.
  CCmdMacro macro;
  // Four parts give three items each, which makes twelve. The creation names only the sub's path,
  // without a place, because the parts go one after another into an empty sub.
  sub.AddUndos(macro);
  const std::vector<Item> undos = support::UndoItems(macro);
  ASSERT_EQ(undos.size(), 12u);
  EXPECT_EQ(undos[0], (Item{rcp::PersModelSub, cmd::ccAddWheel, s, CArg(part::Dimmer), CArg(false)}));
  EXPECT_EQ(undos[1], (Item{rcp::PersModelSubWheel, cmd::SetLabel, {0, 0, 1, 0}, CArg("")}));
}

TEST_F(PrxPersSubTest, APartAsksByNotificationAndByKind) {
  struct Case {
    unsigned code;
    std::vector<Item> asks;
  };
  // A notice leads to requests for just what it concerns. A changed kind asks for no slot count,
  // since the kind's answer brings that along as its second argument.
  const Case cases[] = {
      {NOTIFY_MODIFIED, {}},
      {NOTIFY_RELEASE, {}},
      {NOTIFY_TIME, {ModelPartItem(cmd::ccGetTime, CArg(5.0f))}},
      {NOTIFY_LIST_SLOT, {ModelPartItem(cmd::ccGetCountSlot)}},
      {NOTIFY_LIST_RANGE, {ModelPartItem(cmd::ccGetCountRange)}},
      {NOTIFY_LABEL, {ModelPartItem(cmd::GetLabel)}},
      {NOTIFY_UNKNOWN, {ModelPartItem(cmd::ccGetPart), ModelPartItem(cmd::ccGetCountRange)}},
      {NOTIFY_PART, {ModelPartItem(cmd::ccGetPart), ModelPartItem(cmd::ccGetCountRange)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // TakeSent hands over the requests and empties the record, so each case sees only its own.
    Feed({ModelPartItem(cmd::Notify, CArg(c.code))});
    EXPECT_EQ(m_engine.TakeSent(), c.asks);
  }
  struct KindCase {
    TPart kind;
    std::vector<Item> asks;
  };
  // The kind's answer decides what else is worth asking: the time for a lamp or display, the label
  // for a custom part, nothing more for a colour mix.
  const KindCase kinds[] = {
      {part::Lamp, {ModelPartItem(cmd::ccGetTime, CArg(5.0f))}},
      {part::Display, {ModelPartItem(cmd::ccGetTime, CArg(5.0f))}},
      {part::Custom, {ModelPartItem(cmd::GetLabel)}},
      {part::ColourMix, {}},
  };
  for (const KindCase& c : kinds) {
    SCOPED_TRACE(c.kind);
    Feed({ModelPartItem(cmd::ccGetPart, CArg(c.kind))});
    EXPECT_EQ(m_engine.TakeSent(), c.asks);
    EXPECT_EQ(Part().GetPart(), c.kind);
  }
  Feed({ModelPartItem(cmd::ccDigest, CArg(Part().GetDigest()))});
  EXPECT_TRUE(m_engine.m_macros.empty());
  // A digest that differs leads to the same two requests as a changed kind.
  Feed({ModelPartItem(cmd::ccDigest, CArg(CDigest()))});
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{ModelPartItem(cmd::ccGetPart), ModelPartItem(cmd::ccGetCountRange)}));
}

TEST_F(PrxPersSubTest, APartsAnswersAndChildLists) {
  CPrxPersWheel& part = Part();
  part.Attach(&m_observer);
  // One answer carries both the kind and a slot count of 4, so observers get two codes, the kind's
  // before the list's.
  Feed({ModelPartItem(cmd::ccGetPart, CArg(part::Gobo), CArg(4u))});
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_PART, NOTIFY_LIST_SLOT}));
  ASSERT_EQ(part.GetCountSlot(), 4u);
  // A slot takes its kind from the part, and its recipient from the level at which the part hangs.
  EXPECT_EQ(part.GetItemSlot(3)->GetPart(), part::Gobo);
  EXPECT_EQ(part.GetItemSlot(3)->GetRecepient(), rcp::PersModelSlot);
  std::vector<Item> digests;
  for (int i = 0; i < 4; ++i) digests.push_back({rcp::PersModelSlot, cmd::ccDigest, {0, 0, 0, i}});
  EXPECT_EQ(m_engine.TakeSent(), digests);

  m_observer.Clear();
  Feed({ModelPartItem(cmd::ccGetCountRange, CArg(3u))});
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_LIST_RANGE});
  CPrxPersRange* kept = part.GetItemRange(0);
  support::RecordingObserver gone;
  // One observer watches both ranges about to go, so two releases are expected in its list.
  part.GetItemRange(1)->Attach(&gone);
  part.GetItemRange(2)->Attach(&gone);
  m_engine.m_macros.clear();
  m_observer.Clear();
  Feed({ModelPartItem(cmd::ccGetCountRange, CArg(1u))});
  EXPECT_EQ(gone.m_codes, (std::vector<unsigned>{NOTIFY_RELEASE, NOTIFY_RELEASE}));
  EXPECT_EQ(part.GetItemRange(0), kept);
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_LIST_RANGE});
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::PersModelRange, cmd::ccDigest, {0, 0, 0, 0}}}));

  m_observer.Clear();
  Feed({ModelPartItem(cmd::ccGetTime, CArg(5.0f)), ModelPartItem(cmd::GetLabel, CArg(""))});
  EXPECT_TRUE(m_observer.m_codes.empty()) << "equal answers";
  // NaN is unequal even to itself, so the second identical answer still counts as a change and is
  // reported.
  Feed({ModelPartItem(cmd::ccGetTime, CArg(std::nanf(""))), ModelPartItem(cmd::ccGetTime, CArg(std::nanf(""))),
        ModelPartItem(cmd::GetLabel, CArg("G"))});
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_TIME, NOTIFY_TIME, NOTIFY_LABEL})) << "NaN differs";

  // Re-created at its place, the part gets its label, time, slots and ranges back.
  CCmdMacro macro;
  // The ten items are label, time, four slots and one range. The slots are empty, so a creation is
  // enough for each, while the range needs its offset, minimum and maximum set after it.
  part.AddUndos(macro);
  std::vector<TCmdCommand> commands;
  for (const Item& item : support::UndoItems(macro)) commands.push_back(item.command);
  EXPECT_EQ(commands, (std::vector<TCmdCommand>{cmd::SetLabel, cmd::ccSetTime, cmd::ccAddSlot, cmd::ccAddSlot,
                                                cmd::ccAddSlot, cmd::ccAddSlot, cmd::ccAddRange, cmd::ccSetOffset,
                                                cmd::ccSetMin, cmd::ccSetMax}));
  EXPECT_EQ(support::UndoItems(macro)[2].argument1, CArg(false));
}

TEST_F(PrxPersSubTest, ChannelsAndCaptionsOfAPart) {
  CPrxPersWheel& part = Part();
  EXPECT_EQ(part.GetCountChannel(), 1u) << "no range: one channel, where the engine counts none";
  EXPECT_FALSE(part.IsOffsetUsed(0));
  Feed({ModelPartItem(cmd::ccGetCountRange, CArg(1u))});  // a new range mirror: Control at offset 0
  EXPECT_TRUE(part.IsOffsetUsed(0));
  EXPECT_FALSE(part.IsOffsetUsed(1));
  EXPECT_EQ(part.GetCountChannel(), 1u);
  struct Case {
    TPart kind;
    std::string label;
    unsigned offset;
    std::string caption;
  };
  // A position part is captioned by the function of its range at that offset, and by nothing where
  // no range lies. Dimmer, zoom and gobo give their name at whichever offset is asked here, even
  // 7. Custom and parked parts answer only at the used offset 0, and a custom label appears in
  // brackets only when there is one.
  const Case cases[] = {
      {part::Position, "", 0, "Control"},
      {part::Position, "", 1, ""},
      {part::Dimmer, "", 0, "Dimmer"},
      {part::Zoom, "", 1, "Zoom"},
      {part::Custom, "Fx", 0, "Custom (Fx)"},
      {part::Custom, "", 0, "Custom"},
      {part::Custom, "Fx", 1, ""},
      {part::Parked, "", 0, "P @ 0"},
      {part::Parked, "", 1, ""},
      {part::Gobo, "", 7, "Gobo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.offset);
    // The label is fed with each case so that "Fx" can't linger into the next one.
    Feed({ModelPartItem(cmd::ccGetPart, CArg(c.kind)), ModelPartItem(cmd::GetLabel, CArg(c.label))});
    EXPECT_EQ(part.GetStringParts(c.offset), c.caption);
  }
}
