/*
 * Checks how channel counts, idle bands and the automatic fixture class follow from the DMX ranges
 * of parts and their slots. Ranges are added directly, by commands through the manager or by
 * loading XML, and the counts are then read back at part, sub, mode and model level. Idle bands
 * start from a part's own ranges; finishing a sub also cuts out the ranges of parts that list it
 * as a sharer. Band and sharer lists are compared in order, so a change in the order of carving
 * fails here even when the same values stay covered.
 */
#include <gtest/gtest.h>

#include "core/Xml.h"
#include "tests/personality/PartFixture.h"

using parttest::PartTest;

namespace {

using ChannelsTest = PartTest;

// Copies the idle bands in index order, so a comparison with the result checks their order as well
// as their limits.
std::vector<CDmxRange> Idle(const CPersWheel* wheel) {
  std::vector<CDmxRange> idle;
  for (unsigned int i = 0; i < wheel->GetCountIdle(); ++i) idle.push_back(wheel->GetItemIdle(i));
  return idle;
}

// An expected band carries the type rtIdle, because the tests compare whole ranges, type included.
CDmxRange IdleBand(unsigned int offset, unsigned char min, unsigned char max) {
  return CDmxRange(rtIdle, offset, min, max);
}

// A dimmer range at offset 4 gives 5 channels. With the shutter at offset 2 and the dimmer moved
// there too, the count is 3; adding up the two parts would give 6. The count also has to fall when
// the highest offset goes down.
TEST_F(ChannelsTest, CountsAreTheHighestOffsetPlusOneNeverASum) {
  CPersMode* mode = m_model->AddMode("Basic", -1, true);
  CPersSub* sub = mode->AddSub(rcp::PersModeSub, -1, true);
  EXPECT_EQ(sub->GetCountChannel(), 0u);
  CPersWheel* dimmer = sub->AddWheel(part::Dimmer, -1, true);
  EXPECT_EQ(dimmer->GetCountChannel(), 0u);
  dimmer->AddRange(CDmxRange(rtOn, 4, 0, 255), true);
  EXPECT_EQ(sub->GetCountChannel(), 5u);
  CPersWheel* shutter = sub->AddWheel(part::Shutter, -1, true);
  shutter->AddRange(CDmxRange(rtClosed, 2, 0, 9), true);
  dimmer->GetItemRange(0u)->SetOffset(2, false);
  EXPECT_EQ(sub->GetCountChannel(), 3u);
  EXPECT_EQ(m_model->GetCountChannel(mode), 3u);

  // Moving a range to another channel recounts the part, the sub, the mode and the next free channel.
  shutter->GetItemRange(0u)->SetOffset(9, false);
  // The dimmer stays at offset 2, so the shutter's range at 9 alone sets the count: 9 + 1 = 10.
  EXPECT_EQ(mode->GetCountChannel(), 10u);
  EXPECT_EQ(m_model->GetCountChannel(mode), 10u);
  // The last index, 1, addresses the shutter, the second part added to the sub. The command gives
  // a type and no offset, so the part has to choose the channel itself.
  CCmdItem add = testpers::Item(rcp::PersModeSubWheel, cmd::ccAddRange, {0, 0, 0, 0, 1});
  add.SetArgument1(CArg(static_cast<unsigned int>(rtRandom)));
  m_manager.Receive(add);
  ASSERT_EQ(shutter->GetCountRange(), 2u);
  EXPECT_EQ(shutter->GetItemRange(1u)->GetOffset(), 9u);  // joins the last channel
  // Same command with another type: speed does not join the last channel as random did but opens
  // the next one, 9 + 1 = 10, which raises the mode to 11 channels.
  CCmdItem speed = add;
  speed.SetArgument1(CArg(static_cast<unsigned int>(rtSpeed)));
  m_manager.Receive(speed);
  EXPECT_EQ(shutter->GetItemRange(2u)->GetOffset(), 10u);
  EXPECT_EQ(m_model->GetCountChannel(mode), 11u);
}

// Ranges held by a slot count towards the part just like its own. The slot is added with a first
// range at offset 0, which already makes one channel, and each later change to the slot's ranges
// must reach the count kept above it.
TEST_F(ChannelsTest, SlotRangeChangesReachThePartsCount) {
  CPersMode* mode = m_model->AddMode("Basic", -1, true);
  CPersWheel* colours = mode->AddWheel(part::ColourFix, -1, true);
  CPersSlot* slot = colours->AddSlot(true, -1, true);
  EXPECT_EQ(colours->GetCountChannel(), 1u);
  EXPECT_EQ(mode->GetCountChannel(), 1u);

  // The last two indexes address slot 0 and its range 0. Moving that range to offset 6 must give 7
  // channels in the part and in the model's count for the mode.
  CCmdItem offset = testpers::Item(rcp::PersModeSlotRange, cmd::ccSetOffset, {0, 0, 0, 0, 0, 0});
  offset.SetArgument1(CArg(6u));
  m_manager.Receive(offset);
  EXPECT_EQ(slot->GetItem(0u)->GetOffset(), 6u);
  EXPECT_EQ(colours->GetCountChannel(), 7u);
  EXPECT_EQ(m_model->GetCountChannel(mode), 7u);

  // The count follows the highest offset left: a range at 8 gives 9, removing it falls back to
  // offset 6 and so 7, moving the slots to offset 1 gives 2, and with no range left the count is
  // 0.
  slot->AddRange(CDmxRange(rtShake, 8, 0, 255), -1, false);
  EXPECT_EQ(colours->GetCountChannel(), 9u);
  slot->RemoveRange(slot->GetItem(1u), false);
  EXPECT_EQ(mode->GetCountChannel(), 7u);
  colours->SetOffsetAllSlots(1);
  EXPECT_EQ(mode->GetCountChannel(), 2u);
  slot->ClearRanges(false);
  EXPECT_EQ(mode->GetCountChannel(), 0u);
}

// Idle bands are the gaps on channels the part uses. In the last case channel 5 is covered at
// 10-19 and 30-39, leaving 0-9, 20-29 and 40-255, while channel 1 is covered whole and leaves
// nothing. A falling range counts by its limits: 200 down to 100 covers 100-200.
TEST_F(ChannelsTest, IdleBandsAreWhatNoRangeCovers) {
  struct Case {
    const char* name;
    std::vector<CDmxRange> ranges;
    std::vector<CDmxRange> idle;
  };
  const Case cases[] = {
      {"lower half", {CDmxRange(rtOn, 3, 0, 127)}, {IdleBand(3, 128, 255)}},
      {"both halves", {CDmxRange(rtOn, 3, 0, 127), CDmxRange(rtOff, 3, 128, 255)}, {}},
      {"inside", {CDmxRange(rtOn, 0, 100, 150)}, {IdleBand(0, 0, 99), IdleBand(0, 151, 255)}},
      {"falling", {CDmxRange(rtOn, 0, 200, 100)}, {IdleBand(0, 0, 99), IdleBand(0, 201, 255)}},
      {"upper end", {CDmxRange(rtOn, 1, 250, 255), CDmxRange(rtOff, 2, 0, 255)}, {IdleBand(1, 0, 249)}},
      {"two channels",
       {CDmxRange(rtOn, 5, 10, 19), CDmxRange(rtOff, 1, 0, 255), CDmxRange(rtReserved, 5, 30, 39)},
       {IdleBand(5, 0, 9), IdleBand(5, 20, 29), IdleBand(5, 40, 255)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPersWheel* wheel = Wheel(part::Dimmer);
    for (const CDmxRange& range : c.ranges) ASSERT_NE(wheel->AddRange(range, true), nullptr);
    EXPECT_EQ(Idle(wheel), c.idle);
    // Asked for rtIdle, the count is that of the bands worked out; no case adds a range of that
    // type.
    EXPECT_EQ(wheel->GetCountRange(rtIdle), c.idle.size());
    // A band on a channel the part does not use changes nothing.
    wheel->ProcessRange(CDmxRange(rtOn, 300, 0, 255));
    EXPECT_EQ(Idle(wheel), c.idle);
    m_model->RemoveWheel(wheel, true);
  }
}

// The codes place a against b: 6 on different channels, 5 a inside b, 3 a starts inside b and runs
// past its top, 4 a starts below b and ends inside it, 2 a encloses b, 1 same channel without
// overlap. The order of the arguments matters: swapping the pair of code 2 would make it a case of
// code 5.
TEST_F(ChannelsTest, RangeSituations) {
  struct Case {
    CDmxRange a, b;
    int expected;
  };
  const Case cases[] = {
      {CDmxRange(rtOn, 1, 0, 9), CDmxRange(rtOn, 2, 0, 9), 6},
      {CDmxRange(rtOn, 1, 3, 5), CDmxRange(rtOn, 1, 0, 9), 5},
      {CDmxRange(rtOn, 1, 5, 20), CDmxRange(rtOn, 1, 0, 9), 3},
      {CDmxRange(rtOn, 1, 0, 5), CDmxRange(rtOn, 1, 3, 9), 4},
      {CDmxRange(rtOn, 1, 0, 20), CDmxRange(rtOn, 1, 3, 9), 2},
      {CDmxRange(rtOn, 1, 0, 2), CDmxRange(rtOn, 1, 3, 9), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CPersWheel::GetRangeSituation(c.a, c.b), c.expected);
}

// Shutter, lamp and reset share channel 5 and use 0-199, 200-239 and 250-255, so the one band free
// for the three of them is 240-249. The colour mix lies on the same channel but takes no part in
// the sharing.
TEST_F(ChannelsTest, FinalizeCarvesTheSharedControlChannel) {
  pugi::xml_document doc;
  ASSERT_TRUE(xml::LoadString(doc,
                              "<sub><part attribute=\"Shutter\"><range function=\"Closed\" offset=\"5\">0,199</range>"
                              "</part><part attribute=\"Lamp\"><range function=\"On\" offset=\"5\">200,229</range>"
                              "<range function=\"Off\" offset=\"5\">230,239</range></part>"
                              "<part attribute=\"Reset\"><range function=\"On\" offset=\"5\">250,255</range></part>"
                              "<part attribute=\"Colour RGB\"><range function=\"Red\" offset=\"5\">0,255</range>"
                              "</part></sub>"));
  CPersSub* sub = m_model->AddSub(rcp::PersModelSub, -1, true);
  // Loading already finishes the sub: the shared bands are expected below without a call to
  // Finalize.
  sub->LoadXml(doc.child("sub"));
  CPersWheel* shutter = sub->GetItemWheelPart(part::Shutter, 0);
  CPersWheel* lamp = sub->GetItemWheelPart(part::Lamp, 0);
  CPersWheel* reset = sub->GetItemWheelPart(part::Reset, 0);
  CPersWheel* mix = sub->GetItemWheelPart(part::ColourMix, 0);
  ASSERT_TRUE(shutter && lamp && reset && mix);
  EXPECT_EQ(Idle(shutter), (std::vector<CDmxRange>{IdleBand(5, 240, 249)}));
  EXPECT_EQ(Idle(lamp), (std::vector<CDmxRange>{IdleBand(5, 240, 249)}));
  EXPECT_EQ(Idle(reset), (std::vector<CDmxRange>{IdleBand(5, 240, 249)}));
  // The mix has no idle band because its own range covers 0-255. Had that range been given to the
  // others, they would have none either.
  EXPECT_TRUE(Idle(mix).empty());
  EXPECT_EQ(lamp->GetCoop(), (std::vector<CPersWheel*>{shutter, reset}));

  // A later change rebuilds the bands from the part's own ranges alone.
  shutter->AddRange(CDmxRange(rtRandom, 6, 0, 255), true);
  // The ranges of lamp and reset are no longer cut out: on channel 5 only the shutter's own 0-199
  // counts, leaving 200-255, and the new range covers channel 6 whole. Another finish would be
  // needed to carve the shared channel again.
  EXPECT_EQ(Idle(shutter), (std::vector<CDmxRange>{IdleBand(5, 200, 255)}));
  EXPECT_EQ(sub->GetCountChannel(), 7u);
}

// Each finished part gives its ranges to its sharers in the fixed order of kinds, so a sharer's bands
// are split, trimmed and dropped in that order: a split band's upper part goes to the end of the
// list, a covered band leaves the others in place, and a second finish changes nothing.
TEST_F(ChannelsTest, FinalizeCarvesEachSharerInTheOrderOfKinds) {
  pugi::xml_document doc;
  ASSERT_TRUE(xml::LoadString(doc,
                              "<sub>"
                              "<part attribute=\"Lamp\"><range function=\"On\" offset=\"7\">10,19</range>"
                              "<range function=\"Off\" offset=\"7\">40,49</range></part>"
                              "<part attribute=\"Fan\"><range function=\"Off\" offset=\"7\">60,69</range></part>"
                              "<part attribute=\"Shutter\"><range function=\"Closed\" offset=\"7\">0,9</range>"
                              "<range function=\"Closed\" offset=\"8\">0,255</range>"
                              "<range function=\"Closed\" offset=\"9\">100,255</range>"
                              "<range function=\"Closed\" offset=\"7\">209,200</range></part>"
                              "<part attribute=\"Reset\"><range function=\"On\" offset=\"7\">250,255</range></part>"
                              "<part attribute=\"Dimmer\"><range function=\"Off\" offset=\"1\">0,255</range></part>"
                              "<part attribute=\"Fog\"><range function=\"Off\" offset=\"7\">100,109</range></part>"
                              "</sub>"));
  CPersSub* sub = m_model->AddSub(rcp::PersModelSub, -1, true);
  sub->LoadXml(doc.child("sub"));
  // The parts are fetched by their place in the file below, so a part refused on loading would
  // shift the later ones.
  ASSERT_EQ(sub->GetCountWheel(), 6u);
  CPersWheel* lamp = sub->GetItemWheel(0u);
  CPersWheel* fan = sub->GetItemWheel(1u);
  CPersWheel* shutter = sub->GetItemWheel(2u);
  CPersWheel* reset = sub->GetItemWheel(3u);
  CPersWheel* dimmer = sub->GetItemWheel(4u);
  CPersWheel* fog = sub->GetItemWheel(5u);
  using Bands = std::vector<CDmxRange>;
  using List = std::vector<CPersWheel*>;
  const auto check = [&] {
    // Own ranges first leave 10-199 on channel 7, 0-99 on channel 9 and 210-255 on channel 7. The
    // lamp cuts the first to 20-39 and sends 50-199 to the end, the reset trims 210-255 to
    // 210-249, and the fog splits 50-199 into 50-99 and, at the end, 110-199. The fan's 60-69
    // stays free here because the fan lists no sharers to give it to.
    EXPECT_EQ(Idle(shutter), (Bands{IdleBand(7, 20, 39), IdleBand(9, 0, 99), IdleBand(7, 210, 249),
                                    IdleBand(7, 50, 99), IdleBand(7, 110, 199)}));
    EXPECT_EQ(Idle(lamp),
              (Bands{IdleBand(7, 20, 39), IdleBand(7, 50, 99), IdleBand(7, 210, 249), IdleBand(7, 110, 199)}));
    EXPECT_EQ(Idle(reset),
              (Bands{IdleBand(7, 20, 39), IdleBand(7, 210, 249), IdleBand(7, 50, 99), IdleBand(7, 110, 199)}));
    EXPECT_TRUE(Idle(dimmer).empty());
    // Finished after the shutter and the lamp, which do not list it: only the reset reaches it.
    EXPECT_EQ(Idle(fog), (Bands{IdleBand(7, 0, 99), IdleBand(7, 110, 249)}));
    // Never finished itself, but a sharer of every other part here.
    EXPECT_EQ(Idle(fan), (Bands{IdleBand(7, 20, 39), IdleBand(7, 70, 99), IdleBand(7, 210, 249),
                                IdleBand(7, 50, 59), IdleBand(7, 110, 199)}));
    // A list of sharers does not depend on a common channel: the dimmer is on channel 1 and still
    // listed. Nor is it mutual: the fog lists the shutter, but the shutter does not list the fog.
    EXPECT_EQ(shutter->GetCoop(), (List{lamp, reset, dimmer, fan}));
    EXPECT_EQ(lamp->GetCoop(), (List{dimmer, shutter, reset, fan}));
    EXPECT_EQ(reset->GetCoop(), (List{dimmer, shutter, lamp, fog, fan}));
    EXPECT_EQ(dimmer->GetCoop(), (List{shutter, lamp, reset, fan}));
    EXPECT_EQ(fog->GetCoop(), (List{dimmer, shutter, lamp, reset, fan}));
    EXPECT_TRUE(fan->GetCoop().empty());
  };
  {
    SCOPED_TRACE("read");
    check();
  }
  // Finishing again must start from the parts' own ranges and must not list a sharer twice, or the
  // order of bands and the lists checked here would change.
  sub->Finalize();
  {
    SCOPED_TRACE("finished again");
    check();
  }
}

// The channels of a part are its distinct offsets in ascending order, from its slots' ranges and
// its own, whatever order the ranges come in.
TEST_F(ChannelsTest, OffsetsAreDistinctAndAscendingWhateverTheRangeOrder) {
  CPersWheel* wheel = Wheel(part::Gobo);
  std::set<unsigned int> offsets;
  wheel->GetOffsets(offsets);
  EXPECT_TRUE(offsets.empty());
  // Without ranges the highest offset is -1, so that highest plus one gives 0 channels.
  EXPECT_EQ(wheel->GetMaxOffsets(), -1);
  // Added without a first range, so the slot brings in only the offsets given to it below.
  CPersSlot* slot = wheel->AddSlot(true, -1, false);
  for (unsigned int offset : {6u, 2u, 6u, 9u}) slot->AddRange(CDmxRange(rtOn, offset, 0, 9), -1, true);
  for (unsigned int offset : {4u, 2u, 11u, 0u, 4u}) wheel->AddRange(CDmxRange(rtOff, offset, 0, 9), true);
  wheel->GetOffsets(offsets);
  EXPECT_EQ(offsets, (std::set<unsigned int>{0, 2, 4, 6, 9, 11}));
  EXPECT_EQ(wheel->GetMaxOffsets(), 11);
  // Gaps count too: six offsets are in use, but the highest is 11, so the part spans 12 channels.
  EXPECT_EQ(wheel->GetCountChannel(), 12u);
  for (unsigned int offset = 0; offset < 13; ++offset) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(wheel->IsOffsetUsed(offset), offsets.count(offset) == 1);
  }
  // A set counts as used when at least one of its offsets is: 9 is enough here. The empty set is
  // therefore not used.
  EXPECT_TRUE(wheel->IsOffsetUsed(std::set<unsigned int>{1, 3, 9}));
  EXPECT_FALSE(wheel->IsOffsetUsed(std::set<unsigned int>{1, 3, 5, 12}));
  EXPECT_FALSE(wheel->IsOffsetUsed(std::set<unsigned int>{}));
  // One idle band per channel, in the same order, before the ranges carve them.
  std::vector<unsigned int> channels;
  // Only neighbouring bands of one channel are merged, so a channel that turned up again later
  // would appear twice and fail the comparison.
  for (const CDmxRange& band : Idle(wheel))
    if (channels.empty() || channels.back() != band.GetOffset()) channels.push_back(band.GetOffset());
  EXPECT_EQ(channels, (std::vector<unsigned int>{0, 2, 4, 6, 9, 11}));
}

// The class comes from the kind of part, its ranges and whether it sits on the model or in a mode.
// For a colour mix, red or blue gives Led, cyan gives ColourChanger, and cold white alone on the
// model decides nothing.
TEST_F(ChannelsTest, AutomaticClassFromRangesAndSlots) {
  struct Case {
    const char* name;
    TPart kind;
    std::vector<TRangeType> ranges;
    bool in_mode;
    TFixtureClass expected;
  };
  const Case cases[] = {
      {"nothing", part::Iris, {}, false, fixtureclass::Unknown},
      {"fog", part::Fog, {}, false, fixtureclass::Fog},
      {"rgb model", part::ColourMix, {rtBlue}, false, fixtureclass::Led},
      {"rgb mode", part::ColourMix, {rtRed}, true, fixtureclass::Led},
      {"white only", part::ColourMix, {rtColdWhite}, false, fixtureclass::Unknown},
      {"cmy model", part::ColourMix, {rtCyan}, false, fixtureclass::ColourChanger},
      {"mix in mode", part::ColourMix, {}, true, fixtureclass::ColourChanger},
      {"colour fix", part::ColourFix, {}, false, fixtureclass::ColourChanger},
      {"shutter", part::Shutter, {}, false, fixtureclass::Strobe},
      {"dimmer", part::Dimmer, {}, false, fixtureclass::Dimmer},
  };
  CPersMode* mode = m_model->AddMode("Basic", -1, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cast gives both arms of the conditional one pointer type, so a case can run on the mode
    // or on the model with the same code.
    CPersSub* holder = c.in_mode ? static_cast<CPersSub*>(mode) : m_model;
    CPersWheel* wheel = holder->AddWheel(c.kind, -1, true);
    for (TRangeType type : c.ranges) wheel->AddRange(type, true);
    EXPECT_EQ(m_model->DetermineClass(), c.expected);
    // The part goes before the next case, since DetermineClass looks at the whole model and a part
    // left over could decide the class.
    holder->RemoveWheel(wheel, true);
  }
  // A colour fix part of a mode counts once it has a slot.
  CPersWheel* colours = mode->AddWheel(part::ColourFix, -1, true);
  // On the model a colour fix part without slots was enough in the table above; in a mode it is
  // not. The slot added next has no range, so its presence alone makes the difference.
  EXPECT_EQ(m_model->DetermineClass(), fixtureclass::Unknown);
  colours->AddSlot(true, -1, false);
  EXPECT_EQ(m_model->DetermineClass(), fixtureclass::ColourChanger);
}

}  // namespace
