/*
 * Checks the edits of a part's ranges, slots and colours, and what undoes them, in two settings.
 * The first feeds answers by hand to a proxy over a recording engine, so the exact commands,
 * places and serials can be compared while the mirrors stay unanswered. The second loads a library
 * file into a running engine and proxy, lets them settle after each step and compares the two
 * trees. Between them stand tests of a place taken over by another kind, of channel offsets as
 * ranges move, and of addressing inside a sub.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Notify.h"
#include "core/DmxRange.h"
#include "personality/PersManager.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersSlotColour.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxPersWheel.h"
#include "tests/proxy/PersMirrorFakes.h"
#include "tests/proxy/ProxyFakes.h"
#include "tests/support/EnginePump.h"
#include "tests/support/PersTreeCheck.h"

using support::Item;
using support::U;

namespace {

// Model (0, 0)'s model-level part at level 2; its slots and ranges at level 3, their children at 4.
const std::vector<int> c_part = {0, 0, 0};
// Extends the part's path, so Below({0, 2}) is {0, 0, 0, 0, 2}: child 2 of slot 0.
std::vector<int> Below(std::vector<int> levels) {
  std::vector<int> path = c_part;
  path.insert(path.end(), levels.begin(), levels.end());
  return path;
}
// Edits of the part itself leave `below` empty and name places in the arguments. It is filled when
// the place belongs in the path, as when a slot is inserted at 1.
Item PartItem(TCmdCommand command, CArg a1 = CArg(), CArg a2 = CArg(), std::vector<int> below = {}) {
  return {rcp::PersModelWheel, command, Below(std::move(below)), std::move(a1), std::move(a2)};
}
// The slot's index goes in front of `below`, so slot 0 with {2} gives {0, 0, 0, 0, 2}, the path at
// which a colour is put back.
Item SlotItem(int slot, TCmdCommand command, CArg a1 = CArg(), CArg a2 = CArg(), std::vector<int> below = {}) {
  below.insert(below.begin(), slot);
  return {rcp::PersModelSlot, command, Below(std::move(below)), std::move(a1), std::move(a2)};
}
CArg F(float value) { return CArg(value); }

// Undo items that put a range back: created at `position` of its owner `add` (an item without
// position), then its offset, minimum and maximum addressed to it.
std::vector<Item> Restore(Item add, int position, TCmdRecepient recepient, TRangeType type, unsigned offset,
                          unsigned min, unsigned max) {
  // The place joins the path before the items are built, so the creation and the three settings
  // after it all carry the same path. `add` is a copy, which lets callers reuse one template for
  // several places.
  add.levels.push_back(position);
  add.argument1 = U(type);
  return {add, {recepient, cmd::ccSetOffset, add.levels, U(offset)}, {recepient, cmd::ccSetMin, add.levels, U(min)},
          {recepient, cmd::ccSetMax, add.levels, U(max)}};
}
std::vector<Item> Join(std::vector<std::vector<Item>> parts) {
  std::vector<Item> items;
  for (auto& part : parts) items.insert(items.end(), part.begin(), part.end());
  return items;
}

// Model (0, 0) with one model-level colour fix part: three part-level ranges at offsets 0, 1, 2 and
// three slots; the first slot holds three colours and two ranges, the second one colour.
class PrxPersWheelTest : public testing::Test {
 protected:
  // Fills the tree level by level, as each count creates the mirrors that the next answers
  // address. The values differ from place to place, so an undo that mixes up two children shows.
  PrxPersWheelTest() {
    support::BuildLibrary(m_root, m_engine, {{"Mine", true, {"Spot"}}});
    // The kind's answer also brings the slot count of 3, so no separate slot count is needed.
    Grow({{rcp::PersModel, cmd::GetCountWheel, {0, 0}, U(1)}, PartItem(cmd::ccGetPart, U(part::ColourFix), U(3)),
          PartItem(cmd::ccGetCountRange, U(3))});
    // Range i sits at offset i and covers 10i to 10i + 9, so range 2 covers 20 to 29.
    for (int i = 0; i < 3; ++i)
      Grow({{rcp::PersModelRange, cmd::ccGetOffsetType, Below({i}), U(static_cast<unsigned>(i)), U(rtControl)},
            {rcp::PersModelRange, cmd::ccGetMinMax, Below({i}), U(10u * i), U(10u * i + 9)}});
    // Slot 2 gets nothing, so its undo later on is a bare creation.
    Grow({SlotItem(0, cmd::GetCount, U(3)), SlotItem(0, cmd::ccGetCountRange, U(2)), SlotItem(1, cmd::GetCount, U(1))});
    for (int i = 0; i < 3; ++i)
      Grow({{rcp::PersModelSlotColour, cmd::GetValue, Below({0, i}), CArg(CColour8(i, 0, 0)), CArg("c" + std::to_string(i))}});
    // Both ranges of slot 0 share offset 4, which matters for the tests of offsets. Their limits,
    // 100 to 200 and 101 to 201, tell them apart.
    for (int i = 0; i < 2; ++i)
      Grow({{rcp::PersModelSlotRange, cmd::ccGetOffsetType, Below({0, i}), U(4), U(rtOn)},
            {rcp::PersModelSlotRange, cmd::ccGetMinMax, Below({0, i}), U(100u + i), U(200u + i)}});
    Grow({{rcp::PersModelSlotColour, cmd::GetValue, Below({1, 0}), CArg(CColour8(9, 9, 9)), CArg("grey")}});
  }
  CPrxPersModel& Model() { return *m_root.GetPersonalityManager()->GetItem(0)->GetItem(0); }
  CPrxPersWheel& Part() { return *Model().GetItemWheel(0); }
  void Grow(const std::vector<Item>& items) {
    support::Feed(m_root, items);
    m_engine.m_macros.clear();
  }

  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
};

}  // namespace

TEST_F(PrxPersWheelTest, EveryEditOfAPartAndWhatUndoesIt) {
  CPrxPersWheel& part = Part();
  // These pointers are used through all the rows below. They stay valid because no count is
  // answered, so even a removed child keeps its mirror.
  CPrxPersRange* r0 = part.GetItemRange(0);
  CPrxPersRange* r1 = part.GetItemRange(1);
  CPrxPersRange* r2 = part.GetItemRange(2);
  CPrxPersSlot* s0 = part.GetItemSlot(0);
  CPrxPersSlot* s1 = part.GetItemSlot(1);
  CPrxPersSlot* s2 = part.GetItemSlot(2);
  // Templates without a place. Restore adds the place to the path and the range type to the
  // arguments.
  const Item at_part = PartItem(cmd::ccAddRange);
  const Item at_slot0 = SlotItem(0, cmd::ccAddRange);
  auto part_range = [&](int position) {
    return Restore(at_part, position, rcp::PersModelRange, rtControl, static_cast<unsigned>(position),
                   10u * position, 10u * position + 9);
  };
  auto slot_range = [&](int position) {
    return Restore(at_slot0, position, rcp::PersModelSlotRange, rtOn, 4, 100u + position, 200u + position);
  };
  // The position is the last level of the path, while colour and label travel as arguments.
  auto colour_back = [](int slot, int position, CColour8 colour, const char* label) {
    return SlotItem(slot, cmd::ccAddColour, CArg(colour), CArg(label), {position});
  };
  // What re-fills a slot re-created empty: its colours, then its ranges.
  const std::vector<Item> fill_s0_colours = {colour_back(0, 0, CColour8(0, 0, 0), "c0"),
                                             colour_back(0, 1, CColour8(1, 0, 0), "c1"),
                                             colour_back(0, 2, CColour8(2, 0, 0), "c2")};
  const std::vector<Item> fill_s0 = Join({fill_s0_colours, slot_range(0), slot_range(1)});
  const std::vector<Item> fill_s1 = {colour_back(1, 0, CColour8(9, 9, 9), "grey")};

  // Ranges as given and offsets for all, before the removals below.
  support::ExpectEdits(
      m_root, m_engine,
      {
       // A creation ends with the count request whose answer shows it; nothing is answered here, so
       // each creation goes past those before it.
       {"a range as given; undo removes it", [&] { part.Add(CDmxRange(rtOff, 7, 1, 2)); },
        {PartItem(cmd::ccAddRange, CArg(CDmxRange(rtOff, 7, 1, 2))), PartItem(cmd::ccGetCountRange, CArg(), U(1))},
        {PartItem(cmd::ccRemoveRange, U(3))}},
       {"a series of ranges as given is one batch",
        [&] { part.Add(std::vector<CDmxRange>{CDmxRange(rtOn, 0, 0, 31), CDmxRange(rtOn, 0, 32, 63)}); },
        {PartItem(cmd::ccAddRange, CArg(CDmxRange(rtOn, 0, 0, 31))), PartItem(cmd::ccAddRange, CArg(CDmxRange(rtOn, 0, 32, 63))),
         PartItem(cmd::ccGetCountRange, CArg(), U(2))},
        {PartItem(cmd::ccRemoveRange, U(4)), PartItem(cmd::ccRemoveRange, U(4))}},
       {"no ranges as given", [&] { part.Add(std::vector<CDmxRange>{}); }, {}, {}},
       {"one offset for all ranges; undo gives each part-level range its own",
        [&] { part.SetOffsetAllRanges(4); }, {PartItem(cmd::ccSetOffsetAllRanges, U(4))},
        {{rcp::PersModelRange, cmd::ccSetOffset, Below({0}), U(0)},
         {rcp::PersModelRange, cmd::ccSetOffset, Below({1}), U(1)},
         {rcp::PersModelRange, cmd::ccSetOffset, Below({2}), U(2)}}},
       {"one offset for all slots; undo gives each slot range its own",
        [&] { part.SetOffsetAllSlots(2); }, {PartItem(cmd::ccSetOffsetAllSlots, U(2))},
        {{rcp::PersModelSlotRange, cmd::ccSetOffset, Below({0, 0}), U(4)},
         {rcp::PersModelSlotRange, cmd::ccSetOffset, Below({0, 1}), U(4)}}}});

  // The history keeps 16 steps: these rows start from an empty one.
  m_root.ClearUndoAndRedo();
  // The two types land at 6 and 7, after three mirrored and three created ranges. Removals drop
  // nulls, repeats and children of another owner, then run from the back within each owner and
  // upwards over the slots. Once ranges 0 and 2 are out, range 1 is at place 0 in the engine, and
  // its move says so. A slot asked for at 7 is undone at 4, the place after three mirrored slots
  // and the appended one. Serials run from 3 to 13 over the rows, and removing colours uses none.
  support::ExpectEdits(
      m_root, m_engine,
      {{"the cached label", [&] { part.SetLabel(""); }, {}, {}},
       {"a label", [&] { part.SetLabel("Wheel"); }, {PartItem(cmd::SetLabel, CArg("Wheel"))},
        {PartItem(cmd::SetLabel, CArg(std::string()))}},
       {"the cached time", [&] { part.SetTime(part.GetTime()); }, {}, {}},
       {"a time", [&] { part.SetTime(2.5f); }, {PartItem(cmd::ccSetTime, F(2.5f))},
        {PartItem(cmd::ccSetTime, F(part.GetTime()))}},
       {"no types", [&] { part.Add(std::vector<TRangeType>{}); }, {}, {}},
       {"two types; each undo removes the first added position", [&] { part.Add({rtOff, rtShake}); },
        {PartItem(cmd::ccAddRange, U(rtOff)), PartItem(cmd::ccAddRange, U(rtShake)), PartItem(cmd::ccGetCountRange, CArg(), U(3))},
        {PartItem(cmd::ccRemoveRange, U(6)), PartItem(cmd::ccRemoveRange, U(6))}},
       {"a range moved", [&] { part.Move(r1, 1); }, {PartItem(cmd::ccMoveRange, F(1), F(1))},
        {PartItem(cmd::ccMoveRange, F(-1), F(2))}},
       {"no range to move", [&] { part.Move(static_cast<const CPrxPersRange*>(nullptr), 1); }, {}, {}},
       {"a flip undoes itself", [&] { part.Flip({r0, r2}); },
        {{rcp::PersModelRange, cmd::ccFlip, Below({0})}, {rcp::PersModelRange, cmd::ccFlip, Below({2})}},
        {{rcp::PersModelRange, cmd::ccFlip, Below({0})}, {rcp::PersModelRange, cmd::ccFlip, Below({2})}}},
       {"no flip", [&] { part.Flip({}); }, {}, {}},
       {"clearing ranges restores only the part-level ones", [&] { part.ClearRanges(); },
        {PartItem(cmd::ccClearRanges)}, Join({part_range(0), part_range(1), part_range(2)})},
       // A removal and its undo end with count requests whose serials name the places.
       {"ranges in any order, a null and a repeat, and a slot's range",
        [&] { part.Remove(std::vector<CPrxPersRange*>{r2, nullptr, r0, r2, s0->GetItemRange(0)}); },
        {PartItem(cmd::ccRemoveRange, U(2)), PartItem(cmd::ccRemoveRange, U(0)), PartItem(cmd::ccGetCountRange, CArg(), U(4))},
        Join({part_range(0), part_range(2), {PartItem(cmd::ccGetCountRange, CArg(), U(5))}})},
       {"nothing of its own", [&] { part.Remove(std::vector<CPrxPersRange*>{nullptr}); }, {}, {}},
       {"ranges on their way out: not again, and neither moved nor flipped",
        [&] {
          // The row before has already removed r0 and r2. Their mirrors are still there, as no
          // count was answered, but a second command would hit whichever range has taken the place
          // since.
          part.Remove(std::vector<CPrxPersRange*>{r0});
          part.Move(r2, -1);
          part.Flip({r0});
        },
        {}, {}},
       {"the range left is where the engine holds it", [&] { part.Move(r1, 1); },
        {PartItem(cmd::ccMoveRange, F(1), F(0))}, {PartItem(cmd::ccMoveRange, F(-1), F(1))}},
       {"(the history keeps 16 steps)", [&] { m_root.ClearUndoAndRedo(); }, {}, {}},
       {"a slot inserted at 1 is placed there by its count", [&] { part.AddSlot(true, 1); },
        {PartItem(cmd::ccAddSlot, CArg(true), CArg(), {1}), PartItem(cmd::ccGetCountSlot, CArg(), U(6))},
        {PartItem(cmd::ccRemoveSlot, U(1)), PartItem(cmd::ccGetCountSlot, CArg(), U(7))}},
       {"a slot appended", [&] { part.AddSlot(true, -1); },
        {PartItem(cmd::ccAddSlot, CArg(true)), PartItem(cmd::ccGetCountSlot, CArg(), U(8))},
        {PartItem(cmd::ccRemoveSlot, U(3))}},
       {"a slot beyond the last, past the one appended", [&] { part.AddSlot(10u, 20u, 7); },
        {PartItem(cmd::ccAddSlot, U(10), U(20), {7}), PartItem(cmd::ccGetCountSlot, CArg(), U(9))},
        {PartItem(cmd::ccRemoveSlot, U(4))}},
       {"a slot moved", [&] { part.Move(s2, -2); }, {PartItem(cmd::ccMoveSlot, F(-2), F(2))},
        {PartItem(cmd::ccMoveSlot, F(2), F(0))}},
       {"clearing slots", [&] { part.ClearSlots(); }, {PartItem(cmd::ccClearSlots)},
        Join({{PartItem(cmd::ccAddSlot, CArg(false))}, fill_s0, {PartItem(cmd::ccAddSlot, CArg(false))}, fill_s1,
              {PartItem(cmd::ccAddSlot, CArg(false))}})},
       {"colours 2 and 0 of one slot and a part-level range",
        [&] { part.RemoveInSlots(std::vector<CPrxPersSlotColour*>{s0->GetItemColour(0), nullptr, s0->GetItemColour(2)}); },
        {SlotItem(0, cmd::ccRemoveColour, U(2)), SlotItem(0, cmd::ccRemoveColour, U(0))},
        {colour_back(0, 0, CColour8(0, 0, 0), "c0"), colour_back(0, 2, CColour8(2, 0, 0), "c2")}},
       {"colours of two slots", [&] { part.RemoveInSlots(std::vector<CPrxPersSlotColour*>{s1->GetItemColour(0), s0->GetItemColour(1)}); },
        {SlotItem(0, cmd::ccRemoveColour, U(1)), SlotItem(1, cmd::ccRemoveColour, U(0))},
        {colour_back(0, 1, CColour8(1, 0, 0), "c1"), colour_back(1, 0, CColour8(9, 9, 9), "grey")}},
       {"ranges of a slot, not the part's own",
        [&] { part.RemoveInSlots(std::vector<CPrxPersRange*>{s0->GetItemRange(1), r0, s0->GetItemRange(0)}); },
        {SlotItem(0, cmd::ccRemoveRange, U(1)), SlotItem(0, cmd::ccRemoveRange, U(0)),
         SlotItem(0, cmd::ccGetCountRange, CArg(), U(10))},
        Join({slot_range(0), slot_range(1), {SlotItem(0, cmd::ccGetCountRange, CArg(), U(11))}})},
       {"slots 0 and 1, given backwards", [&] { part.Remove(std::vector<CPrxPersSlot*>{s1, s0}); },
        {PartItem(cmd::ccRemoveSlot, U(1)), PartItem(cmd::ccRemoveSlot, U(0)), PartItem(cmd::ccGetCountSlot, CArg(), U(12))},
        // Slot 0's ranges are on their way out (above): gone in the engine, not re-created.
        Join({{PartItem(cmd::ccAddSlot, CArg(false), CArg(), {0})}, fill_s0_colours,
              {PartItem(cmd::ccAddSlot, CArg(false), CArg(), {1})}, fill_s1,
              {PartItem(cmd::ccGetCountSlot, CArg(), U(13))}})},
       {"nothing in slots", [&] { part.RemoveInSlots(std::vector<CPrxPersRange*>{r0}); }, {}, {}}});

  // The time is sent only if it differs from the cached one. NaN compares unequal to everything,
  // so it gets past that check.
  part.SetTime(NAN);
  ASSERT_EQ(m_engine.m_macros.size(), 1u) << "a NaN always differs";
  // Tested with isnan, because comparing the argument with NaN would fail even for the right
  // value.
  EXPECT_TRUE(std::isnan(static_cast<float>(m_engine.m_macros[0].GetItem(0).GetArgument1())));
}

// After a removal or its undo a part mirror's place may hold a part of another kind: what the new
// kind does not fetch must not stay from the part before.
TEST_F(PrxPersWheelTest, APlaceTakenByAnotherKindDropsWhatThatKindDoesNotFetch) {
  // A colour wheel with a label and three slots, both of which a plain dimmer lacks.
  Grow({PartItem(cmd::GetLabel, CArg("Chase Speed"))});
  ASSERT_EQ(Part().GetCountSlot(), 3u);
  // The slot count of 0 clears the slots at once. The label can't be cleared that way, and a
  // dimmer's kind doesn't normally lead to a label request, so the leftover one has to be asked
  // for.
  support::Feed(m_root, {PartItem(cmd::ccGetPart, U(part::Dimmer), U(0))});
  EXPECT_EQ(Part().GetCountSlot(), 0u) << "a dimmer has no slots";
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{PartItem(cmd::GetLabel)})) << "the label left by the part before";
  support::Feed(m_root, {PartItem(cmd::GetLabel, CArg(""))});
  // The same answer again, now that the label is empty: the extra request depends on a leftover
  // value, not on the kind alone.
  support::Feed(m_root, {PartItem(cmd::ccGetPart, U(part::Dimmer), U(0))});
  EXPECT_TRUE(m_engine.TakeSent().empty()) << "nothing left over: nothing asked";
}

// Part-level and slot ranges share channels and move out of order: the part's and the model's
// offsets stay ascending and distinct, and every channel asked is found or not as they say.
TEST_F(PrxPersWheelTest, OffsetsOfPartRangesAndSlotsStayAscendingAndDistinctAsTheyMove) {
  CPrxPersWheel& part = Part();
  // Asks channel by channel from 0 to 11, beyond the highest offset used here, 9, so a wrong hit
  // past the end shows too. The result must match GetOffsets, which reaches the same facts as a
  // list.
  const auto used = [&] {
    std::vector<unsigned> found;
    for (unsigned offset = 0; offset < 12; ++offset)
      if (part.IsOffsetUsed(offset)) found.push_back(offset);
    return found;
  };
  // Offsets 0, 1 and 2 come from the part's own ranges, and 4 from both ranges of slot 0, listed
  // once.
  EXPECT_EQ(part.GetOffsets(), (std::vector<unsigned>{0, 1, 2, 4})) << "two slot ranges on one channel";
  EXPECT_EQ(used(), (std::vector<unsigned>{0, 1, 2, 4}));

  // Range 0 goes from 0 to 9, past its neighbours, and the first slot range from 4 to 1, where
  // range 1 already is. Channel 0 is free now, 1 is shared but listed once, and 4 stays because
  // the second slot range still uses it.
  Grow({{rcp::PersModelRange, cmd::ccGetOffset, Below({0}), U(9)},
        {rcp::PersModelSlotRange, cmd::ccGetOffset, Below({0, 0}), U(1)}});
  EXPECT_EQ(part.GetOffsets(), (std::vector<unsigned>{1, 2, 4, 9}));
  EXPECT_EQ(used(), (std::vector<unsigned>{1, 2, 4, 9}));
  // The count reaches up to the highest offset, 9 + 1 = 10, gaps included. It isn't the number of
  // offsets in use, which is four.
  EXPECT_EQ(part.GetCountChannel(), 10u);
  // The part is the only one in the model, so the model's offsets must match and must have
  // followed the moves.
  EXPECT_EQ(Model().GetOffsets(nullptr), (std::vector<unsigned>{1, 2, 4, 9}));
  EXPECT_EQ(Model().GetCountChannelMax(), 10u);

  // Channel 4 may go only now that its second user has left. Dropping it when the first range
  // moved would have been too early.
  Grow({{rcp::PersModelSlotRange, cmd::ccGetOffset, Below({0, 1}), U(1)}});
  EXPECT_EQ(part.GetOffsets(), (std::vector<unsigned>{1, 2, 9})) << "the slot's last range left channel 4";
  EXPECT_EQ(used(), (std::vector<unsigned>{1, 2, 9}));
}

TEST_F(PrxPersWheelTest, APartOfAModelLevelSubAddressesItsSlotsAsSubSlots) {
  // Top-down again: the sub, its part, the part's kind with one slot, then that slot's single
  // colour. Being in a sub adds a level, so the slot's path has five numbers and the colour's six.
  Grow({{rcp::PersModel, cmd::GetCountSub, {0, 0}, U(1)},
        {rcp::PersModelSub, cmd::GetCountWheel, {0, 0, 0}, U(1)},
        {rcp::PersModelSubWheel, cmd::ccGetPart, {0, 0, 0, 0}, U(part::ColourFix), U(1)},
        {rcp::PersModelSubSlot, cmd::GetCount, {0, 0, 0, 0, 0}, U(1)}});
  CPrxPersWheel& part = *Model().GetItemSub(0)->GetItemWheel(0);
  CPrxPersSlotColour* colour = part.GetItemSlot(0)->GetItemColour(0);
  // An assertion that stops the test, since the lines below dereference the colour.
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->GetRecepient(), rcp::PersModelSubSlotColour);
  // The removal goes to the slot as its owner, with the colour's index as argument, while the undo
  // carries the index in the path. The colour was never given a value, so the undo restores a
  // default colour and an empty label.
  support::ExpectEdits(m_root, m_engine,
                       {{"a colour of its slot", [&] { part.RemoveInSlots(std::vector<CPrxPersSlotColour*>{colour}); },
                         {{rcp::PersModelSubSlot, cmd::ccRemoveColour, {0, 0, 0, 0, 0}, U(0)}},
                         {{rcp::PersModelSubSlot, cmd::ccAddColour, {0, 0, 0, 0, 0, 0}, CArg(CColour8()), CArg(std::string())}}}});
}

namespace {

// A user manufacturer with one model holding every kind of slot and range: part-level ranges, a
// colour wheel whose slots hold colours and ranges, a gobo wheel and a prism, in the model, a mode
// and a mode's sub.
const char c_wheel_library[] = R"(<?xml version="1.0"?>
<personalities><manufacturer label="Mine" revision="1">
  <model label="Spot">
    <part type="Dimmer"><range function="Control" offset="0">0,255</range><range function="Control LSB" offset="1">0,255</range></part>
    <part type="Colour Fix">
      <slot><colour value="0xFF0000">Red</colour><colour value="0x00FF00">Green</colour><colour value="0x0000FF">Blue</colour><range function="On" offset="2">0,10</range><range function="Shake" offset="2">11,20</range></slot>
      <slot><colour value="0x808080">Grey</colour><range function="On" offset="2">21,30</range></slot>
      <slot><colour value="0xFFFFFF">White</colour><range function="On" offset="2">31,40</range></slot>
      <range function="Rotate CW" offset="3">0,127</range><range function="Rotate CCW" offset="3">128,255</range><range function="Control" offset="4">0,255</range>
    </part>
    <part type="Prism"><slot><prism>3</prism><range function="On" offset="5">0,100</range></slot></part>
    <mode label="Basic">
      <part type="Gobo"><slot><gobo>UNKNOWN_GOBO</gobo><range function="On" offset="6">0,9</range></slot></part>
      <sub><part type="Colour Fix"><slot><colour value="0x123456">Deep</colour><range function="On" offset="7">0,9</range></slot></part></sub>
    </mode>
  </model>
</manufacturer></personalities>)";

// Runs the proxy against a working engine, so commands are carried out and answered instead of
// only recorded. Here undo is judged by the resulting tree and not by the items sent.
class PrxPersWheelPumpTest : public testing::Test {
 protected:
  // The file has to be in place before the start for the engine to find it. The first settling
  // brings in the manufacturer, and its model is there only after Load() and a second settling.
  // This is SetUp and not a constructor because the fatal assertions need a function returning
  // void, and a failure here keeps the test body from running.
  void SetUp() override {
    m_pump.Lay("Personalities", "Mine.xml", c_wheel_library, true);
    ASSERT_TRUE(m_pump.Start());
    ASSERT_TRUE(m_pump.Settle());
    Manufacturer().Load();
    ASSERT_TRUE(m_pump.Settle());
    ASSERT_EQ(Manufacturer().GetCount(), 1u);
  }
  CPrxPersManufacturer& Manufacturer() { return *m_pump.Proxy().GetPersonalityManager()->GetItem(0); }
  // Index 1 is the colour wheel, which follows the dimmer in the model.
  CPrxPersWheel& ColourPart() { return *Manufacturer().GetItem(0)->GetItemWheel(1); }
  // Compares the engine's own manufacturer with its mirror. It is meaningful only after the pump
  // has settled, as answers still on their way would show up as differences.
  std::string FirstDifference() {
    return support::FirstDifference(*m_pump.Engine().GetPersonalityManager()->GetItem(0), Manufacturer());
  }

  support::EnginePump m_pump;
};

}  // namespace

TEST_F(PrxPersWheelPumpTest, AfterLoadingTheMirrorTreeEqualsTheEngines) {
  EXPECT_EQ(FirstDifference(), "");
  // Equal trees could both lack the same thing, so a few values are checked against the library
  // text as well: the third colour of the first slot, its second range, the third part-level range
  // and the prism's facets.
  const CPrxPersWheel& part = ColourPart();
  ASSERT_EQ(part.GetCountSlot(), 3u);
  EXPECT_EQ(part.GetItemSlot(0)->GetCountColour(), 3u);
  EXPECT_EQ(part.GetItemSlot(0)->GetItemColour(2)->GetLabel(), "Blue");
  EXPECT_EQ(part.GetItemSlot(0)->GetItemRange(1)->GetType(), rtShake);
  EXPECT_EQ(part.GetItemRange(2)->GetOffset(), 4u);
  EXPECT_EQ(Manufacturer().GetItem(0)->GetItemWheel(2)->GetItemSlot(0)->GetFacet(), 3u);
}

TEST_F(PrxPersWheelPumpTest, EachKindOfRemovalAndItsUndoLeaveThePartAsItWas) {
  ASSERT_EQ(FirstDifference(), "");
  CPrxPersWheel& part = ColourPart();
  // The digest stands for the part's content, so it has to be taken before the first removal. Each
  // round must lead back to this same value, which also makes it the start of the next round.
  const CDigest before = part.GetDigest();
  // The lambdas look up slots, ranges and colours when they run, not when the table is built. Each
  // round drops and re-creates some of them, so pointers taken up front could be stale by the time
  // they are used. The part itself is not removed, so holding it by reference is fine.
  const std::vector<std::pair<const char*, std::function<void()>>> removals = {
      {"a part-level range in the middle", [&] { part.Remove(std::vector<CPrxPersRange*>{part.GetItemRange(1)}); }},
      {"the first and last slots", [&] { part.Remove(std::vector<CPrxPersSlot*>{part.GetItemSlot(0), part.GetItemSlot(2)}); }},
      {"ranges inside two slots",
       [&] {
         // Slot 0 keeps its shake range while slot 1 loses its only one, so the undo has to insert
         // in front of a survivor as well as refill an empty list.
         part.RemoveInSlots(std::vector<CPrxPersRange*>{part.GetItemSlot(0)->GetItemRange(0), part.GetItemSlot(1)->GetItemRange(0)});
       }},
      {"colours of a slot",
       [&] { part.RemoveInSlots(std::vector<CPrxPersSlotColour*>{part.GetItemSlot(0)->GetItemColour(0), part.GetItemSlot(0)->GetItemColour(2)}); }},
      {"every part-level range", [&] { part.ClearRanges(); }},
  };
  for (const auto& [what, remove] : removals) {
    SCOPED_TRACE(what);
    remove();
    // The mirror changes only when the engine's answers arrive, so both the removal and the undo
    // need settling before the digest is read.
    ASSERT_TRUE(m_pump.Settle());
    // Shows that the removal did something. Without it, a removal without effect would pass the
    // checks after the undo.
    EXPECT_NE(part.GetDigest(), before);
    m_pump.Proxy().Undo();
    ASSERT_TRUE(m_pump.Settle());
    EXPECT_EQ(part.GetDigest(), before);
    // The digest covers the mirrored part alone. Comparing the trees also shows that the engine
    // and the rest of the manufacturer agree with it.
    EXPECT_EQ(FirstDifference(), "");
  }
}
