/*
 * Checks CTimecode, an hour, minute, second and frame with a frame rate attached, through
 * arithmetic, reading, single steps, comparison and conversion to and from CTime. Parse takes a
 * complete timecode or changes nothing, while Load takes whatever fields it finds. The rate
 * decides how many frames carry into a second and how a frame maps to hundredths; neither
 * arithmetic nor Parse changes it.
 */
#include "core/Timecode.h"

#include <gtest/gtest.h>

namespace {

// The rate is 30 unless given, which is also the default of CTimecode, so results can be compared
// with == although that includes the rate.
CTimecode Tc(unsigned h, unsigned m, unsigned s, unsigned f, TTimecodeFps fps = TIMECODE_FPS_30) {
  CTimecode tc;
  tc.SetHour(static_cast<uint8_t>(h));
  tc.SetMinute(static_cast<uint8_t>(m));
  tc.SetSecond(static_cast<uint8_t>(s));
  tc.SetFrame(static_cast<uint8_t>(f));
  tc.SetFps(fps);
  return tc;
}

}  // namespace

TEST(Timecode, Arithmetic) {
  // The left operand's rate sets the carry: at 25, frames 15 + 20 = 35 make one second and frame
  // 10, even though the right side is at 30. Sums past midnight start again at zero, and
  // differences below zero count back from the end of the day, whose last frame is 23 at rate 24.
  struct Case {
    CTimecode a;
    bool add;
    CTimecode b;
    const char* expected;
  } cases[] = {
      {Tc(10, 20, 30, 15, TIMECODE_FPS_25), true, Tc(0, 0, 0, 20), "10:20:31:10"},
      {Tc(23, 59, 59, 29), true, Tc(0, 0, 0, 1), "00:00:00:00"},
      {Tc(0, 0, 0, 23, TIMECODE_FPS_24), true, Tc(0, 0, 0, 1), "00:00:01:00"},
      {Tc(1, 50, 50, 0), true, Tc(2, 20, 20, 0), "04:11:10:00"},
      {Tc(0, 0, 0, 1), false, Tc(0, 0, 0, 2), "23:59:59:29"},
      {Tc(0, 0, 0, 1, TIMECODE_FPS_24), false, Tc(0, 0, 0, 2), "23:59:59:23"},
      {Tc(5, 0, 0, 0), false, Tc(1, 0, 0, 1), "03:59:59:29"},
      {Tc(5, 30, 20, 10), false, Tc(1, 10, 10, 5), "04:20:10:05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    CTimecode result = c.a;
    if (c.add)
      result += c.b;
    else
      result -= c.b;
    EXPECT_EQ(result.GetString(), c.expected);
    EXPECT_EQ(result.GetFps(), c.a.GetFps());
  }
}

TEST(Timecode, ParseAndText) {
  // The frame limit is 29 whatever the rate: "23:59:59:29" is taken although the object runs at
  // 25. On failure the old 09:09:09:09 stays whole.
  struct Case {
    const char* text;
    bool ok;
    const char* result;
  } cases[] = {
      {"01:02:03:04", true, "01:02:03:04"}, {"1-2-3-4", true, "01:02:03:04"},
      {"1.2.3.4", true, "01:02:03:04"},     {"23:59:59:29", true, "23:59:59:29"},
      {"24:00:00:00", false, "09:09:09:09"}, {"01:60:00:00", false, "09:09:09:09"},
      {"01:00:00:30", false, "09:09:09:09"}, {"01:02:03", false, "09:09:09:09"},
      {" 01:02:03:04", false, "09:09:09:09"}, {"", false, "09:09:09:09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CTimecode tc = Tc(9, 9, 9, 9, TIMECODE_FPS_25);
    EXPECT_EQ(tc.Parse(c.text), c.ok);
    EXPECT_EQ(tc.GetString(), c.result);
    EXPECT_EQ(tc.GetFps(), TIMECODE_FPS_25);  // reading never changes the rate
  }
  // The constructor does not report bad text; the result is simply a default timecode.
  EXPECT_EQ(CTimecode("bad"), CTimecode());
  EXPECT_EQ(CTimecode("01:02:03:04"), Tc(1, 2, 3, 4));
  EXPECT_EQ(Tc(24, 60, 30, 0).GetString(), "XX:XX:30:00");
  EXPECT_EQ(Tc(0, 0, 60, 7).GetString(), "00:00:XX:07");
}

TEST(Timecode, LoadIsLenient) {
  // Nothing here checks the range: 300 - 256 = 44 is kept as the hour though it lies past 23.
  struct Case {
    const char* text;
    const char* result;
  } cases[] = {
      {"no separators", "09:09:09:09"},
      {"5:6", "05:06:09:09"},        // hour and minute only
      {"5:6:7", "05:06:07:09"},      // no frame separator: frame kept
      {"5:6:7.8", "05:06:07:08"},
      {"x:y:z:w", "XX:XX:XX:00"},    // unread fields take their "any" value
      {"1.2:3", "01:03:09:09"},      // '.' only separates the frame
      {"300:1:2:3", "44:01:02:03"},  // low 8 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CTimecode tc = Tc(9, 9, 9, 9);
    tc.Load(c.text);
    EXPECT_EQ(tc.GetString(), c.result);
  }
}

TEST(Timecode, StepsStopAtTheirLimits) {
  CTimecode tc = Tc(23, 59, 59, 29);
  EXPECT_FALSE(tc.IncrementFramesPossible());
  EXPECT_FALSE(tc.IncrementSecondsPossible());
  EXPECT_FALSE(tc.IncrementMinutesPossible());
  // Each step moves only its own field and stops at its limit, with no carry, so the last timecode
  // of the day stays as it is.
  tc.IncrementFrames();
  tc.IncrementSeconds();
  tc.IncrementMinutes();
  tc.IncrementHours();
  EXPECT_EQ(tc, Tc(23, 59, 59, 29));
  // A frame of 30 is ignored and the old 29 stays.
  tc.SetFrame(30);
  EXPECT_EQ(tc.GetFrame(), 29);
  CTimecode zero;
  EXPECT_FALSE(zero.DecrementFramesPossible());
  zero.DecrementFrames();
  zero.DecrementSeconds();
  zero.DecrementMinutes();
  zero.DecrementHours();
  EXPECT_EQ(zero, CTimecode());
  zero.IncrementFrames();
  zero.IncrementHours();
  EXPECT_EQ(zero, Tc(1, 0, 0, 1));
  zero.DecrementHours();
  EXPECT_EQ(zero, Tc(0, 0, 0, 1));
}

TEST(Timecode, OrderIgnoresRateEqualityDoesNot) {
  EXPECT_TRUE(Tc(1, 0, 0, 0) > Tc(0, 59, 59, 29));
  EXPECT_TRUE(Tc(0, 0, 1, 0) < Tc(0, 0, 1, 1));
  // Both <= and >= hold although the two are not equal, so neither a sort nor a search by order
  // may take "not less either way" as ==.
  EXPECT_TRUE(Tc(0, 0, 1, 1, TIMECODE_FPS_24) <= Tc(0, 0, 1, 1));
  EXPECT_TRUE(Tc(0, 0, 1, 1, TIMECODE_FPS_24) >= Tc(0, 0, 1, 1));
  EXPECT_NE(Tc(0, 0, 1, 1, TIMECODE_FPS_24), Tc(0, 0, 1, 1));
}

TEST(Timecode, ToAndFromTime) {
  // Hundredths are frame * 100 / rate, rounded: 12 at 25 gives 48, and 23 at 24 gives 95.8, so 96.
  struct Case {
    TTimecodeFps fps;
    unsigned frame, hundredths;
  } cases[] = {
      {TIMECODE_FPS_24, 12, 50}, {TIMECODE_FPS_25, 12, 48}, {TIMECODE_FPS_30, 12, 40},
      {TIMECODE_FPS_30_DROP, 29, 97},
      // Frames past the rate's last one convert as the last frame.
      {TIMECODE_FPS_24, 23, 96}, {TIMECODE_FPS_24, 29, 96}, {TIMECODE_FPS_25, 29, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fps << "/" << c.frame);
    const CTime time = Tc(1, 2, 3, c.frame, c.fps);
    EXPECT_EQ(time.GetHour(), 1u);
    EXPECT_EQ(time.GetMinute(), 2u);
    EXPECT_EQ(time.GetSecond(), 3u);
    EXPECT_EQ(time.GetHundreds(), c.hundredths);
  }
  CTime time(4, 5, 6);
  time.SetHundreds(99);
  // On the way back the frame is cut, not rounded: 99 hundredths * 30 is 29.7 and gives 29, which
  // keeps it below 30.
  EXPECT_EQ(CTimecode(time), Tc(4, 5, 6, 29));
  time.SetHundreds(50);
  EXPECT_EQ(CTimecode(time).GetFrame(), 15);
  EXPECT_EQ(CTimecode::GetNumberOfFrames(TIMECODE_FPS_30_DROP), 30u);
}
