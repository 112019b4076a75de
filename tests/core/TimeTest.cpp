/*
 * Checks CTime by building values from seconds, fields, stored text, loosely typed text,
 * milliseconds and clock instants, then comparing hour, minute, second, milliseconds and sign. The
 * four numbers are magnitudes and the sign is kept apart from them. Hour 24, minute 60 and second
 * 60 double as wildcards and print as XX, so the same value can be a quantity in arithmetic and
 * "any" in CompareX.
 */
#include "core/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Lexical.h"
#include "tests/support/TimeHelpers.h"

namespace {

struct Fields {
  THour h;
  TMinute m, s;
  unsigned short ms;
  bool positive;
};

// Uses EXPECT, not ASSERT, so a failing row reports all its wrong parts at once; what names the
// row.
void ExpectFields(const CTime& t, const Fields& f, const std::string& what) {
  EXPECT_EQ(t.GetHour(), f.h) << what;
  EXPECT_EQ(t.GetMinute(), f.m) << what;
  EXPECT_EQ(t.GetSecond(), f.s) << what;
  EXPECT_EQ(t.GetMiliseconds(), f.ms) << what;
  EXPECT_EQ(t.GetPositive(), f.positive) << what;
}

using support::MakeTime;

}  // namespace

TEST(Time, FromSignedSeconds) {
  // The fraction is rounded to the nearest millisecond after the whole seconds are split off, so
  // 1.2346 gives 1 s and 235 ms. In the last row the 61.5 s beyond the full hours become 1 min, 1
  // s and 500 ms.
  struct Case {
    double seconds;
    Fields expected;
  } cases[] = {
      {90.0, {0, 1, 30, 0, true}},
      {-90.0, {0, 1, 30, 0, false}},
      {90000.0, {25, 0, 0, 0, true}},  // durations are not folded into days
      {86400.0, {24, 0, 0, 0, true}},
      {1.2346, {0, 0, 1, 235, true}},
      {59.9996, {0, 0, 59, 1000, true}},  // nothing carries into the seconds
      {0.0, {0, 0, 0, 0, true}},
      // Far beyond 32-bit seconds: computed without wrapping.
      {3600.0 * 3000000000.0 + 61.5, {3000000000u, 1, 1, 500, true}},
  };
  for (const auto& c : cases) ExpectFields(CTime(c.seconds), c.expected, std::to_string(c.seconds));
  // Exactly one day is hour 24, which the text form shows as the wildcard.
  EXPECT_EQ(CTime(86400.0).GetString(), "XX-00-00-00");
}

TEST(Time, NonFiniteAndHugeSecondsAreDefined) {
  // NaN and both infinities become a positive zero, so even minus infinity loses its sign.
  for (double x : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
    ExpectFields(CTime(x), {0, 0, 0, 0, true}, std::to_string(x));
  CTime zero;
  zero /= CTime();  // 0 / 0
  EXPECT_EQ(zero, CTime());
  // An hour count too large for 32 bits stops at the largest value, while the minute stays in its
  // range.
  CTime huge(1e300);
  EXPECT_EQ(huge.GetHour(), std::numeric_limits<uint32_t>::max());
  EXPECT_LT(huge.GetMinute(), 60u);
}

TEST(Time, ArithmeticDoesNotOverflow32Bits) {
  // 700000 hours are 2.52e9 seconds, beyond a signed 32-bit count.
  CTime big = MakeTime(700000, 0, 0);
  EXPECT_DOUBLE_EQ(big.CastToDouble(), 2520000000.0);
  CTime sum = big + big;
  EXPECT_EQ(sum.GetHour(), 1400000u);
  EXPECT_TRUE(sum.GetPositive());
  EXPECT_EQ((CTime() - big).GetHour(), 700000u);
  EXPECT_FALSE((CTime() - big).GetPositive());
  // The difference is 700000 h = 2520000000 s, so its milliseconds need a 64-bit count.
  EXPECT_EQ(sum.GetMilisecondsLapsed(big), 2520000000000);
  EXPECT_EQ(big.GetTotalMs(), 2520000000000);
}

TEST(Time, ArithmeticAndOrdering) {
  CTime t(90.0);
  // 90 + 30.5 = 120.5 s, and the last pair of the text is hundredths, hence 50. Taking off 200 s
  // leaves -79.5 s, shown as a minus sign before 1 min 19.50 s.
  t += CTime(30.5);
  EXPECT_EQ(t.GetString(), "00-02-00-50");
  t -= CTime(200.0);
  EXPECT_EQ(t.GetString(), "-00-01-19-50");
  EXPECT_DOUBLE_EQ(t.CastToDouble(), -79.5);
  CTime p(2.0);
  p *= 1.5;
  EXPECT_DOUBLE_EQ(p.CastToDouble(), 3.0);
  // Two times multiply and divide as their counts of seconds.
  EXPECT_DOUBLE_EQ((CTime(3.0) * CTime(4.0)).CastToDouble(), 12.0);
  CTime q(10.0);
  q /= CTime(4.0);
  EXPECT_DOUBLE_EQ(q.CastToDouble(), 2.5);

  EXPECT_FALSE(CTime(-1.0) >= CTime(0.0));
  EXPECT_TRUE(CTime(0.5) > CTime(0.0));
  // 1.0004 becomes 1000 ms, which is equal and so not less; 1.0006 becomes 1001 ms.
  EXPECT_FALSE(CTime(1.0) < 1.0004);  // the number becomes whole milliseconds first
  EXPECT_TRUE(CTime(1.0) < 1.0006);
  // The result is this time minus the argument, -2.5 s, cut towards zero in whole seconds but
  // exact in milliseconds.
  EXPECT_EQ(CTime(5.0).GetSecondsLapsed(CTime(7.5)), -2);
  EXPECT_EQ(CTime(5.0).GetMilisecondsLapsed(CTime(7.5)), -2500);
  EXPECT_EQ(MakeTime(1, 2, 3).CastToUnsigned(), 3723u);
}

TEST(Time, StoredTextRoundTrip) {
  // The fourth field is a count of hundredths, not a decimal fraction: "50" is 500 ms and the "5"
  // in "12:30:45.5" is 50 ms. XX loads as the wildcard values.
  struct Case {
    std::string text;
    Fields expected;
  } cases[] = {
      {"13-05-09-50", {13, 5, 9, 500, true}},
      {"-00-01-30-00", {0, 1, 30, 0, false}},
      {"XX-XX-XX-00", {24, 60, 60, 0, true}},
      {"12:30:45.5", {12, 30, 45, 50, true}},
  };
  for (const auto& c : cases) {
    CTime t(7.0);
    EXPECT_TRUE(t.Load(c.text));
    ExpectFields(t, c.expected, c.text);
    // GetString() writes dashes, so the row typed with colons cannot come back as the same text.
    if (c.text.find(':') == std::string::npos) {
      EXPECT_EQ(t.GetString(), c.text);
    }
  }
  CTime t = MakeTime(1, 2, 3, 440);
  EXPECT_TRUE(t.Load("13:05"));  // second and milliseconds keep their values
  ExpectFields(t, {13, 5, 3, 440, true}, "13:05");
  EXPECT_FALSE(t.Load("13"));
  ExpectFields(t, {13, 5, 3, 440, true}, "13");
}

TEST(Time, Labels) {
  CTime t = MakeTime(13, 5, 9, 500);
  // The flags switch on hours, seconds and hundredths in that order. Hundredths need the seconds:
  // the third label asks for them without seconds and gets neither.
  EXPECT_EQ(t.GetLabel24(true, true, false), "13:05:09");
  EXPECT_EQ(t.GetLabel24(false, true, true), "05:09.50");
  EXPECT_EQ(t.GetLabel24(true, false, true), "13:05");
  EXPECT_EQ((CTime() - t).GetLabel24(true, true, true), "-13:05:09.50");
  EXPECT_EQ(MakeTime(24, 60, 60).GetLabel24(true, true, false), "XX:XX:XX");

  // Hour 0 shows as 12 AM, and hours below 10 are padded with a space to keep the width. The
  // wildcard hour counts as PM.
  struct Case {
    CTime time;
    bool hours;
    std::string label;
  } cases12[] = {
      {MakeTime(0, 30, 0), true, "12:30 AM"},
      {MakeTime(13, 5, 0), true, " 1:05 PM"},
      {MakeTime(12, 0, 0), true, "12:00 PM"},
      {MakeTime(13, 5, 0), false, "05 PM"},
      {MakeTime(24, 5, 0), true, "XX:05 PM"},
  };
  for (const auto& c : cases12) EXPECT_EQ(c.time.GetLabel12(c.hours, false, false), c.label);
  EXPECT_EQ(MakeTime(9, 5, 7, 120).GetLabel12(true, true, true), " 9:05:07.12 AM");

  EXPECT_EQ(t.GetString(true), "13:05:09.50");
  // The flag chooses the hundredths. This form prints a negative time without its minus sign,
  // unlike GetLabel24.
  EXPECT_EQ((CTime() - t).GetString(false), "13:05:09");
  EXPECT_EQ(MakeTime(24, 60, 60).GetString(false), "XX:XX:XX");

  // The largest unit that is not zero picks the form: with hours the seconds are dropped, so
  // 1:05:30 is "1h5m". Hundredths appear only below one minute and only when not zero.
  struct Smart {
    CTime time;
    std::string text;
  } smart[] = {
      {MakeTime(1, 5, 30), "1h5m"}, {MakeTime(0, 5, 7), "5m7s"},   {MakeTime(0, 0, 12, 500), "12.50s"},
      {MakeTime(0, 0, 12), "12s"},  {MakeTime(0, 0, 0), "0s"},      {MakeTime(0, 0, 0, 250), "0.25s"},
  };
  for (const auto& c : smart) EXPECT_EQ(c.time.GetStringSmart(), c.text);
}

TEST(Time, WildcardMatchCountsOnTheCallingSide) {
  // Wildcards match only in the object CompareX is called on, so the test is not symmetric. A part
  // that is no wildcard must still be equal: minute 6 against 5 fails.
  CTime any = MakeTime(24, 60, 60);
  CTime plain = MakeTime(13, 5, 9, 10);
  EXPECT_TRUE(any.CompareX(plain));
  EXPECT_FALSE(plain.CompareX(any));
  EXPECT_TRUE(plain.CompareX(MakeTime(13, 5, 9, 990)));  // milliseconds ignored
  EXPECT_TRUE(MakeTime(24, 5, 60).CompareX(plain));
  EXPECT_FALSE(MakeTime(24, 6, 60).CompareX(plain));
  EXPECT_TRUE(plain.InSameSecond(MakeTime(13, 5, 9, 700)));
  EXPECT_NE(plain, MakeTime(13, 5, 9, 700));
}

TEST(Time, StepsAndMilliseconds) {
  CTime t = MakeTime(0, 58, 0, 989);
  // A step adds 10 ms and is taken only if the result stays below 1000: 989 goes to 999, but 990
  // stays.
  t.IncrementHundreds();
  EXPECT_EQ(t.GetMiliseconds(), 999);
  t.SetMiliseconds(990);
  t.IncrementHundreds();
  EXPECT_EQ(t.GetMiliseconds(), 990);
  t.SetMiliseconds(1000);  // ignored
  EXPECT_EQ(t.GetMiliseconds(), 990);
  // Minutes stop at 59 and do not carry into the hour.
  EXPECT_EQ(t.IncrementMinutes(), 59u);
  EXPECT_EQ(t.IncrementMinutes(), 59u);
  EXPECT_FALSE(t.IncrementMinutesPossible());
  EXPECT_EQ(t.DecrementSeconds(), 0u);
  t.SetMiliseconds(5);
  EXPECT_EQ(t.DecrementHundreds(), 0);  // stops at zero instead of wrapping
  EXPECT_FALSE(t.DecrementHundredsPossible());
  EXPECT_TRUE(MakeTime(24, 0, 0).IsPm());
  EXPECT_FALSE(MakeTime(11, 59, 59).IsPm());

  // 3723456 ms is 1 h 2 min 3 s and 456 ms, which is cut to whole hundredths, 450.
  t.ConvertFromMiliseconds(3723456);
  ExpectFields(t, {1, 2, 3, 450, true}, "ConvertFromMiliseconds");
  // The stored number is a count of milliseconds.
  uint32_t stored = 60000;
  t.LoadEmbedded(&stored);
  ExpectFields(t, {0, 1, 0, 0, true}, "LoadEmbedded");
}

TEST(Time, LenientReader) {
  // Units add up: 90m90s is 5400 + 90 = 5490 s, or 1:31:30. A number after "h" without its own
  // unit is ignored. Two fields mean hour and minute, as in "12:30", but minute and second once a
  // fraction follows, as in "2:03.5". A fraction after plain seconds is decimal, so "12.5" has 500
  // ms, while after colons it counts hundredths, so "2:03.5" has 50 ms.
  struct Case {
    std::string text;
    Fields expected;
  } cases[] = {
      {"90s", {0, 1, 30, 0, true}},
      {"010s", {0, 0, 8, 0, true}},  // a leading 0 reads octal
      {"90m", {1, 30, 0, 0, true}},
      {"1h30m", {1, 30, 0, 0, true}},
      {"1h30", {1, 0, 0, 0, true}},
      {"2h", {2, 0, 0, 0, true}},
      {"5m30s", {0, 5, 30, 0, true}},
      {"90m90s", {1, 31, 30, 0, true}},
      {"1h2m3s", {1, 2, 3, 0, true}},
      {"1:02:03,5", {1, 2, 3, 50, true}},
      {"1-2-3-4", {1, 2, 3, 40, true}},
      {"1:02:03", {1, 2, 3, 0, true}},
      {"2:03.5", {0, 2, 3, 50, true}},
      {"12.5", {0, 0, 12, 500, true}},
      {"12.05", {0, 0, 12, 50, true}},
      {"12.25", {0, 0, 12, 250, true}},
      {"12:30", {12, 30, 0, 0, true}},
      {"7", {0, 0, 7, 0, true}},
      {".5", {0, 0, 0, 500, true}},
  };
  for (const auto& c : cases) {
    // Starting from 9:09:09.990 shows any part the reader fails to replace.
    CTime t = MakeTime(9, 9, 9, 990);
    t.StringToTime(c.text);
    ExpectFields(t, c.expected, c.text);
  }
  // Texts no form reads change nothing; a longer "m" or "h" form changes nothing either.
  for (std::string text : {"", "abc", "1234m", "-5", "1234567h"}) {
    CTime t = MakeTime(9, 9, 9, 990);
    t.StringToTime(text);
    ExpectFields(t, {9, 9, 9, 990, true}, text);
  }
  CTime p = MakeTime(9, 9, 9);
  p.Parse(nullptr);
  ExpectFields(p, {9, 9, 9, 0, true}, "null");
  p.Parse("7");
  ExpectFields(p, {0, 0, 7, 0, true}, "Parse 7");
}

TEST(Time, LenientReaderThrowsForEmptyPieces) {
  for (std::string text : {"m", "h", "1hm", "1h30s"}) {
    CTime t = MakeTime(9, 9, 9, 990);
    EXPECT_THROW(t.StringToTime(text), CBadLexicalCast) << text;
    // A throw does not restore the old time: for the forms with "h" the second and milliseconds
    // are already zero by then. A caller who needs the old value has to keep a copy.
    if (text != "m") {
      EXPECT_EQ(t.GetSecond(), 0u) << text;
      EXPECT_EQ(t.GetMiliseconds(), 0) << text;
    }
  }
  EXPECT_THROW(CTime(std::string("m")), CBadLexicalCast);
}

TEST(Time, FromInstantAndFile) {
  using namespace std::chrono;
  // The date is dropped and the 500999 microseconds are cut to 500 ms, not rounded to 501.
  sys_time<microseconds> instant = sys_days{2015y / 3 / 7} + 13h + 5min + 9s + 500999us;
  ExpectFields(CTime(instant), {13, 5, 9, 500, true}, "instant");
  // A file that does not exist gives zero time and no exception.
  ExpectFields(CTime(std::filesystem::path("/no/such/file")), {0, 0, 0, 0, true}, "missing file");
}
