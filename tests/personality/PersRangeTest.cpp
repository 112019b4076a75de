/*
 * Tests one range of a wheel part: the commands it answers, the notifications its changes send,
 * and how those changes reach the part and the model that hold it. The part derives its channel
 * count, its idle bands and its digest from its ranges, so a range has to make its owner recount
 * after every kind of change, silent ones and loading included. Commands go in through the shared
 * part fixture, and the fake root records the answers.
 */
#include "personality/PersRange.h"

#include <gtest/gtest.h>

#include "app/Notify.h"
#include "core/Xml.h"
#include "tests/personality/PartFixture.h"

using parttest::PartTest;

namespace {

// One part-level range {Shake, offset 2, 10..20} of a model-level Gobo part.
class PersRangeTest : public PartTest {
 protected:
  // The modified mark and the records are cleared after the setup, so a mark or a code seen later
  // comes from the test itself.
  PersRangeTest() {
    m_wheel = Wheel(part::Gobo);
    m_range = m_wheel->AddRange(CDmxRange(rtShake, 2, 10, 20), true);
    m_wheel->SetModified(false);
    m_root.Clear();
  }
  void Send(TCmdCommand command, const CArg& a1 = CArg(), const CArg& a2 = CArg()) {
    ToWheel(rcp::PersModelRange, command, 0, {0}, a1, a2);
  }
  std::vector<unsigned int> Codes() const { return m_root.Codes(rcp::PersModelRange); }

  CPersWheel* m_wheel = nullptr;
  CPersRange* m_range = nullptr;
};

TEST_F(PersRangeTest, ConditionalGetsAnswerOnlyWhenAValueDiffers) {
  struct Case {
    TCmdCommand command;
    unsigned int a1, a2;
    bool answered;
  };
  // The arguments are the values the asker already holds, and an answer comes when one of them is
  // out of date. ccGetMin and ccGetMax are answered here although 10 and 20 are the current
  // values. 266 is 256 + 10, so its low 8 bits equal the minimum and nothing is sent.
  const Case cases[] = {
      {cmd::ccGetType, rtShake, 0, false},   {cmd::ccGetType, rtOn, 0, true},
      {cmd::ccGetOffsetType, 2, rtShake, false}, {cmd::ccGetOffsetType, 2, rtOn, true},
      {cmd::ccGetOffsetType, 3, rtShake, true},  {cmd::ccGetMinMax, 10, 20, false},
      {cmd::ccGetMinMax, 266, 20, false},  // compared as 8-bit values
      {cmd::ccGetMinMax, 10, 21, true},          {cmd::ccGetOffset, 2, 0, false},
      {cmd::ccGetOffset, 0, 0, true},            {cmd::ccGetMin, 10, 0, true},
      {cmd::ccGetMax, 20, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " " + std::to_string(c.a1) + "/" + std::to_string(c.a2));
    m_root.Clear();
    Send(c.command, CArg(c.a1), CArg(c.a2));
    const auto answers = m_root.Replies();
    ASSERT_EQ(answers.size(), c.answered ? 1u : 0u);
    if (!c.answered) continue;
    EXPECT_EQ(answers[0].GetIndexSubSubSub(), 0);
    EXPECT_EQ(answers[0].GetRecepient(), rcp::PersModelRange);
  }
  m_root.Clear();
  Send(cmd::ccGetMinMax, CArg(10u), CArg(0u));
  ASSERT_EQ(m_root.Replies().size(), 1u);
  EXPECT_EQ(m_root.Replies()[0].GetArgument1().GetUnsigned(), 10u);  // both values, not just the one that differs
  EXPECT_EQ(m_root.Replies()[0].GetArgument2().GetUnsigned(), 20u);
}

TEST_F(PersRangeTest, SettersNotifyOnlyRealChanges) {
  // 600 is cut to 511, the last offset of a universe, so setting 511 next is no change and one
  // notification remains.
  Send(cmd::ccSetOffset, CArg(600u));
  EXPECT_EQ(m_range->GetOffset(), 511u);
  Send(cmd::ccSetOffset, CArg(511u));
  EXPECT_EQ(Codes(), (std::vector<unsigned int>{NOTIFY_OFFSET}));
  EXPECT_TRUE(m_wheel->GetModified());

  m_root.Clear();
  // The minimum is already 10, so only the maximum is notified.
  Send(cmd::ccSetMinMax, CArg(10u), CArg(30u));
  EXPECT_EQ(Codes(), (std::vector<unsigned int>{NOTIFY_MAX}));
  m_root.Clear();
  // The flip swaps the ends, 10..30 becoming 30..10: a minimum above the maximum is a valid state.
  Send(cmd::ccFlip);
  EXPECT_EQ(Codes(), (std::vector<unsigned int>{NOTIFY_MIN, NOTIFY_MAX}));
  EXPECT_EQ(m_range->GetMin(), 30u);
  EXPECT_EQ(m_range->GetMax(), 10u);

  m_root.Clear();
  // With both ends at 7 a flip changes nothing, so it must neither notify nor mark. The set itself
  // did mark the part, hence the clearing before the flip.
  Send(cmd::ccSetMinMax, CArg(7u), CArg(7u));
  m_wheel->SetModified(false);
  m_root.Clear();
  Send(cmd::ccFlip);
  EXPECT_TRUE(Codes().empty());
  EXPECT_FALSE(m_wheel->GetModified());
}

TEST_F(PersRangeTest, ModifiedRangeMakesItsOwnerModifiedUntilCleared) {
  m_range->SetType(rtScroll);
  EXPECT_TRUE(m_wheel->GetModified());
  EXPECT_TRUE(m_model->GetModified());
  // Marks travel up from the range to the model, and clearing the model clears them all the way
  // down again.
  m_model->SetModified(false);
  EXPECT_FALSE(m_range->GetModified());
  EXPECT_FALSE(m_wheel->GetModified());
}

TEST_F(PersRangeTest, EveryChangeReachesTheOwnersChannelsAndDigest) {
  // The channel count is the highest offset plus one: offset 2 gives 3 channels, and offset 8
  // below gives 9.
  EXPECT_EQ(m_wheel->GetCountChannel(), 3u);
  const CDigest before = m_wheel->GetDigest();
  m_range->SetOffset(8, true);  // silent: no notification, no modified mark, but recounted
  EXPECT_EQ(m_wheel->GetCountChannel(), 9u);
  EXPECT_EQ(m_model->GetCountChannel(), 9u);
  EXPECT_NE(m_wheel->GetDigest(), before);
  EXPECT_TRUE(m_root.Codes(rcp::PersModelRange).empty());
  EXPECT_FALSE(m_wheel->GetModified());

  // Bands of the channel follow min and max changes.
  ASSERT_EQ(m_wheel->GetCountIdle(), 2u);
  // The range 10..20 left two idle bands, one below it and one above. 0..255 covers the channel
  // and leaves none, and 100..255 frees 0..99.
  Send(cmd::ccSetMinMax, CArg(0u), CArg(255u));
  EXPECT_EQ(m_wheel->GetCountIdle(), 0u);
  Send(cmd::ccSetMin, CArg(100u));
  ASSERT_EQ(m_wheel->GetCountIdle(), 1u);
  EXPECT_EQ(m_wheel->GetItemIdle(0), CDmxRange(rtIdle, 8, 0, 99));
}

TEST_F(PersRangeTest, DigestAnswerAndSavedForm) {
  Send(cmd::ccDigest);
  ASSERT_EQ(m_root.Replies().size(), 1u);
  EXPECT_EQ(static_cast<CDigest>(m_root.Replies()[0].GetArgument1()), m_range->GetDigest());

  pugi::xml_document doc;
  m_range->Save(doc.append_child("part"));
  pugi::xml_document other;
  // An unknown function name leaves the type as it was, and an offset of 900 is cut to 511 as it
  // is for the command.
  ASSERT_TRUE(xml::LoadString(other, "<range function=\"nothing\" offset=\"900\">1,2</range>"));
  m_range->Load(other.child("range"));
  EXPECT_EQ(m_range->GetDmxRange(), CDmxRange(rtShake, 511, 1, 2));
  EXPECT_EQ(m_wheel->GetCountChannel(), 512u);
  // Loading the saved form restores every value, and the owner's count drops from 512 back to 3.
  m_range->Load(doc.child("part").child("range"));
  EXPECT_EQ(m_range->GetDmxRange(), CDmxRange(rtShake, 2, 10, 20));
  EXPECT_EQ(m_wheel->GetCountChannel(), 3u);
}

TEST_F(PersRangeTest, OffsetsFromArgumentsStayInTheUniverse) {
  // No position is given, so the range is appended. Its offset is limited on this way in as well,
  // and the part grows to 512 channels at most.
  ToWheel(rcp::PersModelWheel, cmd::ccAddRange, 0, {}, CArg(CDmxRange(rtSpeed, 70000, 0, 255)));
  ASSERT_EQ(m_wheel->GetCountRange(), 2u);
  EXPECT_EQ(m_wheel->GetItemRange(1u)->GetOffset(), 511u);
  EXPECT_EQ(m_wheel->GetCountChannel(), 512u);
}

}  // namespace

namespace {

TEST_F(PersRangeTest, ARangeAddedAtAPositionOfThePartIsInsertedThereWithoutOneAppended) {
  // The list grows from Shake to Speed, Shake, then to Speed, RotateCw, Shake, and the Scroll
  // range goes to the end because position 9 does not exist. The argument may be a whole range or
  // just a type.
  ToWheel(rcp::PersModelWheel, cmd::ccAddRange, 0, {0}, CArg(CDmxRange(rtSpeed, 3, 1, 2)));
  ToWheel(rcp::PersModelWheel, cmd::ccAddRange, 0, {1}, CArg(static_cast<unsigned int>(rtRotateCw)));
  ToWheel(rcp::PersModelWheel, cmd::ccAddRange, 0, {9}, CArg(static_cast<unsigned int>(rtScroll)));
  ASSERT_EQ(m_wheel->GetCountRange(), 4u);
  EXPECT_EQ(m_wheel->GetItemRange(0u)->GetDmxRange(), CDmxRange(rtSpeed, 3, 1, 2));
  EXPECT_EQ(m_wheel->GetItemRange(1u)->GetType(), rtRotateCw);
  // The range from the setup is still the same object after two insertions in front of it, so
  // pointers to ranges stay valid.
  EXPECT_EQ(m_wheel->GetItemRange(2u), m_range);
  EXPECT_EQ(m_wheel->GetItemRange(3u)->GetType(), rtScroll) << "beyond the last: appended";
}

}  // namespace
