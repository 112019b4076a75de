/*
 * Checks what a new playback starts with for several types, and the name tables for its commands
 * and button functions. Both look-ups ignore case and answer unmatched text with the last value of
 * their table.
 */
#include "core/BasePlayback.h"

#include <gtest/gtest.h>

TEST(BasePlayback, DefaultsDependOnlyOnType) {
  for (TPlaybackType type : {0u, 1u, 7u}) {
    const CBasePlayback playback(type);
    SCOPED_TRACE(type);
    EXPECT_EQ(playback.GetType(), type);
    // Type 0 starts at intensity 0 and the other tested types at full; the remaining defaults do
    // not change with the type.
    EXPECT_FLOAT_EQ(playback.GetIntensity(), type == 0 ? 0.0f : 1.0f);
    EXPECT_EQ(playback.GetFunctionButtonPrimair(), 0u);
    EXPECT_EQ(playback.GetFunctionButtonSecundair(), 2u);
    EXPECT_EQ(playback.GetFunctionButtonTertiair(), 3u);
    EXPECT_EQ(playback.GetFunctionButtonQuadruple(), 4u);
    EXPECT_EQ(playback.GetBundle(), 0u);
    EXPECT_FALSE(playback.GetFaderStart() || playback.GetBackground() || playback.GetFlash() ||
                 playback.GetSolo());
    EXPECT_FLOAT_EQ(playback.GetSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(playback.GetAttack(), 0.5f);
    EXPECT_FLOAT_EQ(playback.GetFxRate(), 0.0f);
  }
}

TEST(BasePlayback, NameTables) {
  EXPECT_EQ(CBasePlayback::CommandToString(TPlaybackCommand{2}), "Go Back");
  EXPECT_EQ(CBasePlayback::CommandToString(TPlaybackCommand{8}), "Unknown");
  // Value 8 is the last command with a text; 9 is past the table and prints as empty.
  EXPECT_EQ(CBasePlayback::CommandToString(TPlaybackCommand{9}), "");
  EXPECT_EQ(CBasePlayback::FunctionToString(3), "Go-");
  EXPECT_EQ(CBasePlayback::FunctionToString(5), "-");
  EXPECT_EQ(CBasePlayback::FunctionToString(6), "");

  // Matching takes the whole text, so "Go " with its blank and, among the functions, "Go" without
  // a sign both miss. "-" reads as 5 either way, since it names the very value used for a miss.
  struct Case {
    const char* text;
    std::uint32_t expected;
  } commands[] = {{"go back", 2}, {"GO-RELEASE", 6}, {"Flash", 7}, {"Unknown", 8}, {"Go ", 8},
                  {"", 8}},
    functions[] = {{"go+", 2}, {"RELEASE", 4}, {"flash", 0}, {"-", 5}, {"Go", 5}, {"", 5}};
  for (const Case& c : commands) EXPECT_EQ(CBasePlayback::StringToCommand(c.text), c.expected) << c.text;
  for (const Case& c : functions) EXPECT_EQ(CBasePlayback::StringToFunction(c.text), c.expected) << c.text;
}
