/*
 * Checks how a part stores, limits and edits its ranges and slots, and what it works out from
 * them: channels, idle bands, supported attributes and digest. Parts are created on the fixture's
 * model and driven either by direct calls, often silent ones, or by commands whose replies are
 * then counted. Direct calls set the scene without adding replies, which is why the expected
 * number of answers matches the commands that changed something. Other tests cover loading and
 * saving, assignment, and the lists of sharers that parts keep of one another.
 */
#include "personality/PersWheel.h"

#include <gtest/gtest.h>

#include "app/Notify.h"
#include "core/Xml.h"
#include "tests/personality/PartFixture.h"
#include "tests/support/FileHelpers.h"

using parttest::PartTest;

namespace {

using PersWheelTest = PartTest;

// A shutter changes the type before it stores a range: On becomes Closed and Control becomes
// Linear. The limit applies to the type after the change, which is why a second Control is refused
// while a Linear is there.
TEST_F(PersWheelTest, ShutterStoresOnAsClosedAndControlAsLinear) {
  CPersWheel* shutter = Wheel(part::Shutter);
  ASSERT_NE(shutter->AddRange(rtOn, true), nullptr);
  ASSERT_NE(shutter->AddRange(rtControl, true), nullptr);
  EXPECT_EQ(Types(shutter), (std::vector<TRangeType>{rtClosed, rtLinear}));
  // Only one linear band, whichever way it is asked for.
  EXPECT_EQ(shutter->AddRange(rtLinear, true), nullptr);
  EXPECT_EQ(shutter->AddRange(rtControl, false), nullptr);
  EXPECT_EQ(shutter->GetCountRange(), 2u);

  // A file's list of ranges passes the same adjustments.
  pugi::xml_document doc;
  // Three elements leave two ranges: Control takes the single linear place and the Linear after it
  // is refused. Control has no offset of its own and takes 3 from the element before.
  ASSERT_TRUE(xml::LoadString(doc,
                              "<part attribute=\"Shutter\"><range function=\"On\" offset=\"3\">0,9</range>"
                              "<range function=\"Control\">10,200</range><range function=\"Linear\">1,2</range>"
                              "</part>"));
  m_model->RemoveWheel(shutter, true);
  CPersWheel* loaded = Wheel(part::Shutter);
  loaded->Load(doc.child("part"));
  EXPECT_EQ(Types(loaded), (std::vector<TRangeType>{rtClosed, rtLinear}));
  EXPECT_EQ(loaded->GetItemRange(1u)->GetOffset(), 3u);
}

// The limit depends on the type: 256 for on, closed and reserved bands, 1 for shake and red, and 0
// for rtUnknown, whose loop adds nothing so that the very first one is refused.
TEST_F(PersWheelTest, RangesPerTypeAreLimited) {
  struct Case {
    TRangeType type;
    unsigned int limit;
  };
  const Case cases[] = {{rtOn, 256}, {rtClosed, 256}, {rtReserved, 256}, {rtShake, 1}, {rtRed, 1}, {rtUnknown, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CDmxRange::TypeToString(c.type));
    CPersWheel* wheel = Wheel(part::Dimmer);
    for (unsigned int i = 0; i < c.limit; ++i) ASSERT_NE(wheel->AddRange(c.type, true), nullptr) << i;
    EXPECT_EQ(wheel->AddRange(c.type, true), nullptr);
    EXPECT_EQ(wheel->GetCountRange(c.type), c.limit);
    m_model->RemoveWheel(wheel, true);
  }
}

// A limit counts the type's own ranges only, however many others the list holds.
TEST_F(PersWheelTest, RangeLimitsCountTheirOwnTypeAmongOthers) {
  CPersWheel* wheel = Wheel(part::Dimmer);
  ASSERT_NE(wheel->AddRange(rtRed, true), nullptr);
  for (unsigned int i = 0; i < 255; ++i) ASSERT_NE(wheel->AddRange(rtOn, true), nullptr) << i;
  ASSERT_NE(wheel->AddRange(rtOff, true), nullptr);
  // 257 ranges, 255 of them on bands: one more fits, and not two.
  EXPECT_NE(wheel->AddRange(rtOn, true), nullptr);
  EXPECT_EQ(wheel->AddRange(rtOn, true), nullptr);
  EXPECT_EQ(wheel->AddRange(rtRed, true), nullptr);
  // Green has its own limit of one, untouched by the red already there. The total is 256 on, one
  // off, one red and one green: 259.
  EXPECT_NE(wheel->AddRange(rtGreen, true), nullptr);
  EXPECT_EQ(wheel->GetCountRange(rtOn), 256u);
  EXPECT_EQ(wheel->GetCountRange(), 259u);
}

// The idle limit counts the idle bands the ranges leave, which can outnumber the ranges: each range
// in the middle of a channel of its own leaves a band below it and one above.
TEST_F(PersWheelTest, IdleLimitCountsTheBandsLeftNotTheRanges) {
  struct Case {
    unsigned int channels;
    bool idle_accepted;
  };
  // A range of 1-254 leaves the bands 0-0 and 255-255 on its channel. 127 channels make 254 bands,
  // which leaves room for an idle range; 128 channels make 256, and it is refused although the
  // part holds only 128 ranges.
  const Case cases[] = {{127, true}, {128, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channels);
    CPersWheel* wheel = Wheel(part::Dimmer);
    for (unsigned int offset = 0; offset < c.channels; ++offset)
      ASSERT_NE(wheel->AddRange(CDmxRange(rtOn, offset, 1, 254), true), nullptr) << offset;
    // Checked before the idle range is tried, so that a wrong band count is not mistaken for a
    // wrong limit.
    ASSERT_EQ(wheel->GetCountIdle(), 2 * c.channels);
    EXPECT_EQ(wheel->AddRange(CDmxRange(rtIdle, 0, 0, 0), true) != nullptr, c.idle_accepted);
    m_model->RemoveWheel(wheel, true);
  }
}

// What a part works out from its ranges, once asked for, follows a range added afterwards.
TEST_F(PersWheelTest, ChannelsBandsAndDigestFollowAnAddedRange) {
  // The values are asked for before the second range is added, so a result kept from the first
  // asking and not dropped would show up as stale below.
  CPersWheel* wheel = Wheel(part::Dimmer);
  ASSERT_NE(wheel->AddRange(CDmxRange(rtOn, 1, 0, 99), true), nullptr);
  EXPECT_EQ(wheel->GetCountChannel(), 2u);
  EXPECT_EQ(m_model->GetCountChannel(), 2u);
  EXPECT_FALSE(wheel->IsOffsetUsed(4u));
  ASSERT_EQ(wheel->GetCountIdle(), 1u);
  const CDigest before = wheel->GetDigest();

  ASSERT_NE(wheel->AddRange(CDmxRange(rtOff, 4, 100, 199), true), nullptr);
  EXPECT_EQ(wheel->GetCountChannel(), 5u);
  EXPECT_EQ(m_model->GetCountChannel(), 5u);
  EXPECT_TRUE(wheel->IsOffsetUsed(4u));
  // Channel 1 keeps its band 100-255. The new range 100-199 on channel 4 leaves one band below and
  // one above, making three, ordered by channel.
  ASSERT_EQ(wheel->GetCountIdle(), 3u);
  EXPECT_EQ(wheel->GetItemIdle(0), CDmxRange(rtIdle, 1, 100, 255));
  EXPECT_EQ(wheel->GetItemIdle(1), CDmxRange(rtIdle, 4, 0, 99));
  EXPECT_EQ(wheel->GetItemIdle(2), CDmxRange(rtIdle, 4, 200, 255));
  EXPECT_NE(wheel->GetDigest(), before);
}

// Through a command, a range given by type alone gets its channel from the part, counting its
// slots' ranges as well as its own.
TEST_F(PersWheelTest, AddRangeByTypeOpensTheNextChannelAndJoiningTypesTakeTheLastOne) {
  CPersWheel* gobo = Wheel(part::Gobo);
  gobo->AddRange(CDmxRange(rtIndexMsb, 2, 0, 255), true);
  gobo->AddSlot(true, -1, false)->AddRange(CDmxRange(rtOn, 4, 0, 255), -1, true);

  // The highest offset is 4, held by the slot's range and not by the part itself, so shake opens
  // channel 5. Scroll, sent next, is a type that joins the last channel and stays on 5.
  ToWheel(rcp::PersModelWheel, cmd::ccAddRange, 0, {}, CArg(static_cast<unsigned int>(rtShake)));
  ASSERT_EQ(gobo->GetCountRange(), 2u);
  EXPECT_EQ(gobo->GetItemRange(1u)->GetDmxRange(), CDmxRange(rtShake, 5, 0, 255));
  ToWheel(rcp::PersModelWheel, cmd::ccAddRange, 0, {}, CArg(static_cast<unsigned int>(rtScroll)));
  EXPECT_EQ(gobo->GetItemRange(2u)->GetOffset(), 5u);
  // A whole range keeps its own offset unless its type joins the last channel.
  ToWheel(rcp::PersModelWheel, cmd::ccAddRange, 0, {}, CArg(CDmxRange(rtSpeed, 9, 10, 20)));
  EXPECT_EQ(gobo->GetItemRange(3u)->GetDmxRange(), CDmxRange(rtSpeed, 9, 10, 20));
  // One answer for each of the three commands; the silent calls that set up the part gave none.
  // The last one reports 4 ranges: the index range from the start plus three added ones.
  const auto counts = Answers(cmd::ccGetCountRange);
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_EQ(counts.back().GetArgument1().GetUnsigned(), 4u);
  EXPECT_EQ(counts.back().GetIndexSubSub(), 0);

  // A linear strobe starts above the closed value; the next channel never leaves the universe.
  CPersWheel* shutter = Wheel(part::Shutter);
  // Closed takes only the value 0 on channel 511, the last of a universe of 512. Linear joins that
  // channel from 1 upwards, and shake, which would otherwise open channel 512, stays on 511.
  shutter->AddRange(CDmxRange(rtClosed, 511, 0, 0), true);
  ToWheel(rcp::PersModelWheel, cmd::ccAddRange, 1, {}, CArg(static_cast<unsigned int>(rtLinear)));
  ASSERT_EQ(shutter->GetCountRange(), 2u);
  EXPECT_EQ(shutter->GetItemRange(1u)->GetDmxRange(), CDmxRange(rtLinear, 511, 1, 255));
  ToWheel(rcp::PersModelWheel, cmd::ccAddRange, 1, {}, CArg(static_cast<unsigned int>(rtShake)));
  EXPECT_EQ(shutter->GetItemRange(2u)->GetOffset(), 511u);
}

// On bands of a macro part do not keep the offset they are given: the one added with 2 ends up on
// 6, the channel of the part's first range.
TEST_F(PersWheelTest, MacroOnBandsShareTheFirstChannelAndCountAsSlots) {
  CPersWheel* macro = Wheel(part::Macro);
  macro->AddRange(CDmxRange(rtReserved, 6, 0, 9), true);
  macro->AddRange(CDmxRange(rtOn, 2, 10, 19), true);
  macro->AddRange(CDmxRange(rtOn, 3, 20, 29), true);
  macro->AddSlot(true, -1, false);
  EXPECT_EQ(macro->GetItemRange(1u)->GetOffset(), 6u);
  // The slot count answered is the number of on bands, 2; the slot added above does not raise it.
  // The reply to ccGetPart carries the same number as its second argument.
  ToWheel(rcp::PersModelWheel, cmd::ccGetCountSlot, 0);
  ToWheel(rcp::PersModelWheel, cmd::ccGetPart, 0);
  ASSERT_EQ(Answers(cmd::ccGetCountSlot).size(), 1u);
  EXPECT_EQ(Answers(cmd::ccGetCountSlot)[0].GetArgument1().GetUnsigned(), 2u);
  EXPECT_EQ(Answers(cmd::ccGetPart)[0].GetArgument2().GetUnsigned(), 2u);
}

// Some attributes come with the kind of part alone, others need a range of a fitting type. The
// shutter's Control range gives StrobeLinear because it is stored as Linear. A colour mix offers
// Dimmer with green but not with cyan.
TEST_F(PersWheelTest, AttributeSupportFollowsTheRanges) {
  struct Case {
    TPart kind;
    std::vector<TRangeType> ranges;
    TAttribute attribute;
    bool expected;
  };
  namespace at = attribute;
  const Case cases[] = {
      {part::Position, {}, at::Shape, true},
      {part::Position, {}, at::Speed, false},
      {part::Position, {rtSpeed}, at::Speed, true},
      {part::Shutter, {}, at::Shutter, false},
      {part::Shutter, {rtOn}, at::Shutter, true},
      {part::Shutter, {rtControl}, at::StrobeLinear, true},
      {part::Shutter, {rtLinear}, at::StrobePulse, false},
      {part::Shutter, {rtRandom}, at::StrobeRandom, true},
      {part::ColourMix, {rtCyan}, at::Dimmer, false},
      {part::ColourMix, {rtGreen}, at::Dimmer, true},
      {part::ColourMix, {rtUv}, at::ColourRGB, true},
      {part::ColourMix, {rtUv}, at::Shutter, false},
      {part::ColourMix, {rtCyan}, at::ColourCMY, true},
      {part::ColourFix, {}, at::Colour3, true},
      {part::ColourFix, {rtScroll}, at::Colour2Scroll, true},
      {part::ColourFix, {rtRandom}, at::Colour2Random, true},
      {part::ColourFix, {}, at::Colour1Random, false},
      {part::Gobo, {rtRotateCcw}, at::Gobo2Rotation, true},
      {part::Gobo, {}, at::Gobo3Rotation, false},
      {part::Gobo, {rtIndexMsb}, at::GoboIndex, true},
      {part::Gobo, {rtShake}, at::GoboShake, true},
      {part::Prism, {rtScroll}, at::PrismScroll, true},
      {part::Prism, {}, at::PrismRotation, false},
      {part::Lamp, {rtOn}, at::LampOn, true},
      {part::Lamp, {rtOn}, at::LampOff, false},
      {part::Fog, {}, at::Fog, true},
      {part::Fog, {}, at::Dimmer, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(PartToString(c.kind) + " " + AttributeToString(c.attribute));
    CPersWheel* wheel = Wheel(c.kind);
    // A refused range must stop the test: a case that expects no support would otherwise pass
    // without its range ever being there.
    for (TRangeType type : c.ranges) ASSERT_NE(wheel->AddRange(type, true), nullptr);
    EXPECT_EQ(wheel->SupportsAttribute(c.attribute), c.expected);
    m_model->RemoveWheel(wheel, true);
  }
  // Rotation and shake of a gobo also come from the ranges of its slots.
  CPersWheel* gobo = Wheel(part::Gobo);
  // The part itself has no range here, so support can come only from the slot. Shake alone does
  // not bring rotation; that needs the slot's rotating range added below.
  CPersSlot* slot = gobo->AddSlot(true, -1, false);
  slot->AddRange(rtShake, -1, true);
  EXPECT_TRUE(gobo->SupportsAttribute(at::GoboShake));
  EXPECT_FALSE(gobo->SupportsAttribute(at::Gobo1Rotation));
  slot->AddRange(rtRotateCw, -1, true);
  EXPECT_TRUE(gobo->SupportsAttribute(at::Gobo1Rotation));
}

TEST_F(PersWheelTest, AddSlotGivesGobosFacetsAndADefaultBand) {
  CPersWheel* gobo = Wheel(part::Gobo);
  // With false the slot is bare: neither a band nor a gobo. It is cleared again so that the next
  // slots are numbered from 0.
  ToWheel(rcp::PersModelWheel, cmd::ccAddSlot, 0, {-1}, CArg(false));
  ASSERT_EQ(gobo->GetCountSlot(), 1u);
  EXPECT_EQ(gobo->GetItemSlot(0u)->GetCountRange(), 0u);
  EXPECT_EQ(gobo->GetItemSlot(0u)->GetGobo(), nullptr);
  gobo->ClearSlots(true);

  ToWheel(rcp::PersModelWheel, cmd::ccAddSlot, 0, {-1}, CArg(true));
  ToWheel(rcp::PersModelWheel, cmd::ccAddSlot, 0, {-1}, CArg(true));
  ToWheel(rcp::PersModelWheel, cmd::ccAddSlot, 0, {-1}, CArg(true));
  ASSERT_EQ(gobo->GetCountSlot(), 3u);
  // The gobo goes by the slot's place: the default for the first, the tag NO_01 for the second.
  // The third finds no gobo for its tag and is still added, with none.
  EXPECT_EQ(gobo->GetItemSlot(0u)->GetGobo(), m_gobos.GetItemDefault());
  // Both sides of the comparison above could be null and still be equal, so the gobo is checked to
  // exist.
  ASSERT_NE(m_gobos.GetItemDefault(), nullptr);
  EXPECT_EQ(gobo->GetItemSlot(1u)->GetGobo(), m_gobos.GetItemGobo("NO_01"));
  ASSERT_NE(m_gobos.GetItemGobo("NO_01"), nullptr);
  EXPECT_EQ(gobo->GetItemSlot(2u)->GetGobo(), nullptr);  // no gobo tagged NO_02
  EXPECT_EQ(gobo->GetItemSlot(0u)->GetItemRange(0u), CDmxRange(rtOn, 0, 0, 255));
  EXPECT_TRUE(gobo->GetModified());
  const auto counts = Answers(cmd::ccGetCountSlot);
  // The bare slot and the three with a band were answered once each; the silent clearing between
  // them was not.
  ASSERT_EQ(counts.size(), 4u);
  EXPECT_EQ(counts.back().GetArgument1().GetUnsigned(), 3u);

  // A later slot takes the first free band of the part's channels.
  CPersWheel* colours = Wheel(part::ColourFix);
  // Two numbers in place of the flag give the limits of the slot's band, here 0-99.
  ToWheel(rcp::PersModelWheel, cmd::ccAddSlot, 1, {-1}, CArg(0u), CArg(99u));
  // Moving the first slot to channel 3 shows that the next slot follows the part's channel instead
  // of starting at 0. On channel 3 the values 0-99 are taken, so it gets 100-255.
  colours->GetItemSlot(0u)->GetItem(0u)->SetOffset(3, true);
  ToWheel(rcp::PersModelWheel, cmd::ccAddSlot, 1, {-1}, CArg(true));
  ASSERT_EQ(colours->GetCountSlot(), 2u);
  EXPECT_EQ(colours->GetItemSlot(0u)->GetItemRange(0u), CDmxRange(rtOn, 3, 0, 99));
  EXPECT_EQ(colours->GetItemSlot(1u)->GetItemRange(0u), CDmxRange(rtOn, 3, 100, 255));

  CPersWheel* prism = Wheel(part::Prism);
  for (int i = 0; i < 3; ++i) prism->AddSlot(false, -1, true);
  // Facets follow the slot's place but skip 2: the first three slots get 1, 3 and 4.
  EXPECT_EQ(prism->GetItemSlot(0u)->GetFacet(), 1u);
  EXPECT_EQ(prism->GetItemSlot(1u)->GetFacet(), 3u);
  EXPECT_EQ(prism->GetItemSlot(2u)->GetFacet(), 4u);
}

TEST_F(PersWheelTest, SilentRemovalOfASlotStillMarksThePartButOfARangeDoesNot) {
  CPersWheel* gobo = Wheel(part::Gobo);
  gobo->AddRange(rtShake, true);
  gobo->AddSlot(true, -1, true);
  // Adding the slot and range may have marked the part, so the mark and the replies are cleared
  // first. Whatever is seen below then comes from the removals.
  gobo->SetModified(false);
  m_root.Clear();
  gobo->RemoveRange(gobo->GetItemRange(0u), true);
  EXPECT_FALSE(gobo->GetModified());
  gobo->RemoveSlot(gobo->GetItemSlot(0u), true);
  EXPECT_TRUE(gobo->GetModified());
  EXPECT_TRUE(m_root.Replies().empty());
}

TEST_F(PersWheelTest, MovesAnswerTheCountOnceAndRemovalsByIndex) {
  CPersWheel* wheel = Wheel(part::Dimmer);
  for (TRangeType type : {rtOn, rtOff, rtShake}) wheel->AddRange(type, true);
  // The second argument is the range to move and the first its target. A target of 5 is past the
  // end of three ranges, so the first range goes to the end.
  ToWheel(rcp::PersModelWheel, cmd::ccMoveRange, 0, {}, CArg(5.0f), CArg(0.0f));
  EXPECT_EQ(Types(wheel), (std::vector<TRangeType>{rtOff, rtShake, rtOn}));
  // A target of 600 and the removal of range 7 are both turned down: the order stays and no answer
  // is sent, so the count of answers is still the single one from the first move.
  ToWheel(rcp::PersModelWheel, cmd::ccMoveRange, 0, {}, CArg(600.0f), CArg(0.0f));
  ToWheel(rcp::PersModelWheel, cmd::ccRemoveRange, 0, {}, CArg(7u));
  EXPECT_EQ(Answers(cmd::ccGetCountRange).size(), 1u);
  ToWheel(rcp::PersModelWheel, cmd::ccRemoveRange, 0, {}, CArg(1u));
  EXPECT_EQ(Types(wheel), (std::vector<TRangeType>{rtOff, rtOn}));
  ToWheel(rcp::PersModelWheel, cmd::ccClearRanges, 0);
  EXPECT_EQ(wheel->GetCountRange(), 0u);
  // The move, the removal and the clearing were answered once each, and clearing reports 0 ranges.
  ASSERT_EQ(Answers(cmd::ccGetCountRange).size(), 3u);
  EXPECT_EQ(Answers(cmd::ccGetCountRange)[2].GetArgument1().GetUnsigned(), 0u);
}

// The lists of sharers hold plain pointers to sibling parts, so removing a part has to take it out
// of the others' lists as well.
TEST_F(PersWheelTest, ARemovedPartLeavesItsSiblingsCoopLists) {
  CPersWheel* shutter = Wheel(part::Shutter);
  CPersWheel* lamp = Wheel(part::Lamp);
  CPersWheel* dimmer = Wheel(part::Dimmer);
  m_model->Finalize();
  ASSERT_EQ(shutter->GetCoop(), (std::vector<CPersWheel*>{lamp, dimmer}));
  m_model->RemoveWheel(lamp, true);
  EXPECT_EQ(shutter->GetCoop(), (std::vector<CPersWheel*>{dimmer}));
  EXPECT_EQ(dimmer->GetCoop(), (std::vector<CPersWheel*>{shutter}));
  // The added range gives the shutter something to hand to its sharers. A pointer to the removed
  // lamp left in the list would be followed here, after the lamp is gone.
  shutter->AddRange(CDmxRange(rtClosed, 0, 0, 10), true);
  shutter->Finalize();  // reads its co-op list
}

TEST_F(PersWheelTest, AssignmentCopiesSlotsAndRangesAndDropsTheCoopList) {
  CPersWheel* source = Wheel(part::Gobo);
  source->SetLabel("Wheel", true);
  source->SetTime(2.0f, true);
  source->AddRange(CDmxRange(rtRotateCw, 1, 0, 127), true);
  source->AddSlot(false, -1, true);
  source->AddSlot(false, -1, true);
  CPersWheel* target = Wheel(part::Gobo);
  // The target starts with a sharer and a slot of its own so that the assignment has something to
  // drop. Two slots afterwards, not three, show that the source's slots replace the old one
  // instead of joining it.
  target->AddCoop(source);
  target->AddSlot(true, -1, true);
  *target = *source;
  EXPECT_TRUE(target->GetCoop().empty());
  // The copied part and its slots still have to answer as parts and slots of a model, so the
  // recipients are checked as well as the content.
  EXPECT_EQ(target->GetRecipient(), rcp::PersModelWheel);
  EXPECT_EQ(target->GetDigest(), source->GetDigest());
  ASSERT_EQ(target->GetCountSlot(), 2u);
  EXPECT_EQ(target->GetItemSlot(1u)->GetGobo(), m_gobos.GetItemGobo("NO_01"));
  EXPECT_EQ(target->GetItemSlot(1u)->GetRecipient(), rcp::PersModelSlot);
  EXPECT_EQ(target->GetCountChannel(), 2u);
}

TEST_F(PersWheelTest, SavedPartReadsBackTheSame) {
  CPersWheel* gobo = Wheel(part::Gobo);
  gobo->SetTime(2.5f, true);
  // The range falls from 200 to 100 and must come back that way round. Its type is written under
  // the name White, so reading has to map that name back to the same type.
  gobo->AddRange(CDmxRange(rtColdWhite, 4, 200, 100), true);
  gobo->AddSlot(true, -1, true)->AddRange(CDmxRange(rtShake, 5, 1, 2), -1, true);
  gobo->AddSlot(true, -1, true);
  gobo->AddSlot(true, -1, false);  // without gobo
  xml::CDocument doc;
  gobo->Save(doc.append_child("part"));
  const std::string text = support::XmlText(doc);
  EXPECT_NE(text.find("time=\"2.5\""), std::string::npos) << text;
  EXPECT_NE(text.find("function=\"White\""), std::string::npos) << text;
  EXPECT_NE(text.find("<gobo>UNKNOWN_GOBO</gobo>"), std::string::npos) << text;

  CPersWheel* copy = Wheel(part::Gobo);
  copy->Load(doc.child("part"));
  EXPECT_EQ(copy->GetTime(), 5.0f);  // a gobo part takes no time from the file
  // Loading left the time at 5, so it is set by hand to the source's value before the digests are
  // compared.
  copy->SetTime(2.5f, true);
  EXPECT_EQ(copy->GetDigest(), gobo->GetDigest());
  // Neither reading from a file nor a silent change marks the part as modified.
  EXPECT_FALSE(copy->GetModified());

  // A range element without an offset takes the one of the element before.
  pugi::xml_document second;
  // What an element leaves out is carried over from the one before, even when that one was
  // refused. Scroll takes offset 7 from the first element and, having a single number, the upper
  // value 20 from the second, which gives 30 to 20.
  ASSERT_TRUE(xml::LoadString(second,
                              "<part><range function=\"Shake\" offset=\"7\">0,9</range>"
                              "<range function=\"bogus\">10,20</range><range function=\"Scroll\">30</range></part>"));
  CPersWheel* prism = Wheel(part::Prism);
  prism->Load(second.child("part"));
  ASSERT_EQ(prism->GetCountRange(), 2u);  // the second is a second "Shake" and refused
  EXPECT_EQ(prism->GetItemDmxRange(1u), CDmxRange(rtScroll, 7, 30, 20));
}

// A digest already worked out must change with every slot added, loaded or edited, with or
// without its first range.
TEST_F(PersWheelTest, AddedSlotChangesTheDigestAlreadyWorkedOut) {
  for (const bool silent : {true, false}) {
    for (const bool with_range : {false, true}) {
      SCOPED_TRACE(testing::Message() << "silent " << silent << ", with range " << with_range);
      CPersWheel* wheel = Wheel(part::Prism);
      // The digest is asked for while the part is still empty, so that one is already worked out
      // when the first slot arrives.
      std::vector<CDigest> seen{wheel->GetDigest()};
      for (unsigned int count = 1; count <= 3; ++count) {
        ASSERT_NE(wheel->AddSlot(silent, 0, with_range), nullptr);
        ASSERT_EQ(wheel->GetCountSlot(), count);
        const CDigest now = wheel->GetDigest();
        // Comparing with the whole history, and not just the last digest, also catches one that
        // falls back to the value of an earlier slot count.
        for (const CDigest& earlier : seen) EXPECT_NE(now, earlier);
        seen.push_back(now);
      }
      m_model->RemoveWheel(wheel, true);
    }
  }
}

}  // namespace
