/*
 * Checks the starting values of a cue and a cue list, and the tables that turn their settings into
 * display names and back. Five name tables share one test body through pairs of function pointers,
 * so a row states just how long a table is and which value stands for unmatched text. Single
 * entries are pinned after that loop, because a round trip alone does not show which name belongs
 * to which number.
 */
#include "core/BaseCue.h"

#include <gtest/gtest.h>

#include "core/AsciiCase.h"

TEST(BaseCue, Defaults) {
  const CBaseCue cue;
  EXPECT_EQ(cue.GetLabel(), "");
  EXPECT_EQ(cue.GetNumber(), CCueNumber());
  EXPECT_EQ(cue.GetLink(), CCueNumber());
  EXPECT_EQ(cue.GetWait(), CTime());
  EXPECT_EQ(cue.GetDelay(), CTime());
  EXPECT_EQ(cue.GetFadeIn(), CTime());
  EXPECT_EQ(cue.GetFadeOut(), CTime());
  EXPECT_EQ(cue.GetCondition(), cuecondition::Halt);
  EXPECT_EQ(cue.GetState(), 0u);

  const CBaseCuelist list("Act 1");
  EXPECT_EQ(list.GetLabel(), "Act 1");
  EXPECT_EQ(CBaseCuelist::TempoDividerToString(list.GetTempoDivider()), "1/1");
  EXPECT_EQ(CBaseCuelist::PrecedenceToString(list.GetPrecedence()), "LTP");
  EXPECT_EQ(CBaseCuelist::RepeatToString(list.GetRepeat()), "Loop");
  EXPECT_EQ(list.GetReleaseTime(), CTime());
  EXPECT_FALSE(list.GetChase());
}

TEST(BaseCue, TempoDividerValue) {
  // Values 0 to 6 give 1 shifted left by the value; from 7 on, up to the largest 32-bit number,
  // the result is 2.
  const unsigned expected[] = {1, 2, 4, 8, 16, 32, 64, 2, 2, 2};
  for (uint32_t d = 0; d < 10; ++d) EXPECT_EQ(CBaseCuelist::GetTempoDividerValue(TTempoDivider{d}), expected[d]) << d;
  EXPECT_EQ(CBaseCuelist::GetTempoDividerValue(TTempoDivider{0xFFFFFFFFu}), 2u);
}

TEST(BaseCue, NameTables) {
  struct Case {
    std::string (*toString)(std::uint32_t);
    std::uint32_t (*fromString)(const std::string&);
    std::uint32_t count;     // names by value
    std::uint32_t fallback;  // also the value of any text that names nothing
  } tables[] = {
      {[](std::uint32_t v) { return CBaseCue::ConditionToString(TCueCondition{v}); },
       [](const std::string& text) -> std::uint32_t { return CBaseCue::StringToCondition(text); }, 4, 3},
      {[](std::uint32_t v) { return CBaseCuelist::PlayStateToString(TPlayState{v}); },
       [](const std::string& text) -> std::uint32_t { return CBaseCuelist::StringToPlayState(text); }, 5, 4},
      {[](std::uint32_t v) { return CBaseCuelist::TempoDividerToString(TTempoDivider{v}); },
       [](const std::string& text) -> std::uint32_t { return CBaseCuelist::StringToTempoDivider(text); }, 8, 7},
      {CBaseCuelist::PrecedenceToString, CBaseCuelist::StringToPrecedence, 3, 2},
      {CBaseCuelist::RepeatToString, CBaseCuelist::StringToRepeat, 5, 4},
  };
  for (const Case& t : tables) {
    SCOPED_TRACE(t.toString(0));
    // The loop stops below the fallback because that value need not survive a round trip: repeat
    // value 4 prints "Off", but "Off" reads back as 3.
    for (std::uint32_t v = 0; v < t.fallback; ++v) {
      std::string name = t.toString(v);
      ASSERT_FALSE(name.empty());
      EXPECT_EQ(t.fromString(name), v);
      EXPECT_EQ(t.fromString(ToLowerAscii(name)), v);
    }
    EXPECT_FALSE(t.toString(t.fallback).empty());
    // The count is the first number past the table, and it prints as empty text, not as the name
    // of the fallback.
    EXPECT_EQ(t.toString(t.count), "");
    EXPECT_EQ(t.toString(0xFFFFFFFFu), "");
    EXPECT_EQ(t.fromString(""), t.fallback);
    EXPECT_EQ(t.fromString("no such name"), t.fallback);
  }
  EXPECT_EQ(CBaseCue::StringToCondition("follow"), 1u);
  // A text that merely begins with a valid name does not match, so "Follow up" falls back to 3
  // while "follow" is 1.
  EXPECT_EQ(CBaseCue::StringToCondition("Follow up"), 3u);
  EXPECT_EQ(CBaseCue::ConditionToString(TCueCondition{7}), "");
  EXPECT_EQ(CBaseCuelist::StringToRepeat("Off"), 3u);
  EXPECT_EQ(CBaseCuelist::RepeatToString(4), "Off");
  EXPECT_EQ(CBaseCuelist::RepeatToString(5), "");
  EXPECT_EQ(CBaseCuelist::StringToTempoDivider("1/8"), 6u);
  EXPECT_EQ(CBaseCuelist::StringToPrecedence("-"), 2u);
  EXPECT_EQ(CBaseCuelist::StringToPlayState("STOPPED"), 3u);
}
