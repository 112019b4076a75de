/*
 * Pins down what can be observed of CArg, a value whose kind says which of its members count while
 * the others may still hold something from earlier use. The tests run through construction,
 * copying, equality, ordering, arithmetic, colour slots, wildcard matching and moving. Much of it
 * turns on one distinction: a copy-constructed argument starts from defaults, while assignment
 * into an existing one leaves the members outside the new kind alone. For moving, one helper fills
 * every member, another reads them all back, and the moved argument is held against a copied one.
 * The tests share only constants and helpers, so they can run in any order.
 */
#include "core/Arg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/CmdItem.h"

namespace {

// Checks the bytes from `from` to the end, so a caller can step over the value itself: for the
// unsigned 5 it starts at byte 4, behind the four bytes of the number.
bool PayloadIsZero(const CArg& arg, std::size_t from = 0) {
  for (std::size_t i = from; i < CArg::c_payload_size; ++i)
    if (arg.GetPayload()[i] != 0) return false;
  return true;
}

const CColour16 c_red16(CColour8(255, 0, 0));
const CColour16 c_green(CColour8(0, 255, 0));
const CColour16 c_blue16(CColour8(0, 0, 255));
const CColour16 c_white16(CColour8(255, 255, 255));
// The packed value 0 is what an unfilled slot reads back as. It is not CColour16(), which is
// opaque black and counts as a colour.
const CColour16 c_empty(CColour8(0u));

}  // namespace

TEST(Arg, FreshArgumentsHoldDefaultsAndNothingBeyondTheirValue) {
  CArg unknown;
  EXPECT_EQ(unknown.GetType(), atUnknown);
  EXPECT_EQ(static_cast<float>(unknown), 0.0f);
  EXPECT_EQ(unknown.GetMin(), 0.0f);
  EXPECT_EQ(unknown.GetMax(), 1.0f);
  EXPECT_EQ(unknown.GetDefault(), 0.5f);
  EXPECT_EQ(unknown.GetString(), "");
  EXPECT_EQ(unknown.GetAction(), nullptr);
  EXPECT_EQ(unknown.GetActionlist(), 0u);
  // Leftover bytes would matter: colour arguments are compared by their whole payload, so two
  // equal colours with different bytes behind them would differ.
  EXPECT_TRUE(PayloadIsZero(unknown));

  CArg five(5u);
  EXPECT_EQ(five.GetType(), atUnsigned);
  EXPECT_EQ(five.GetUnsigned(), 5u);
  EXPECT_TRUE(PayloadIsZero(five, sizeof(uint32_t)));
  // The limits are not fitted to the value, nor the value to the limits: 5 stands beside a maximum
  // of 1.
  EXPECT_EQ(five.GetMax(), 1.0f);
  EXPECT_EQ(five.GetDefault(), 0.5f);

  // Some rows guard the choice of constructor. A literal has to become a String although the
  // language prefers turning a pointer into a bool over building a std::string, and a double has
  // to become a Float.
  struct Case {
    CArg arg;
    TArgumentType type;
  } cases[] = {
      {CArg(1.5f), atFloat},           {CArg(2.5), atFloat},           {CArg(true), atBool},
      {CArg(std::string("t")), atString}, {CArg("t"), atString},       {CArg(c_red16), atColour},
      {CArg(CColour8(1, 2, 3)), atColour}, {CArg(CTime(90.0)), atTime}, {CArg(CDate()), atDate},
      {CArg(CDigest()), atDigest},     {CArg(CDmxRange()), atRange},   {CArg(CPoint(1, 2)), atPoint},
      {CArg(atShape), atShape},        {CArg(std::filesystem::path("a/b")), atPath},
  };
  for (const Case& c : cases) EXPECT_EQ(c.arg.GetType(), c.type) << CArg::TypeToString(c.type);
  EXPECT_EQ(static_cast<float>(CArg(2.5)), 2.5f);
  EXPECT_TRUE(static_cast<bool>(CArg(true)));
  // A packed 8-bit colour is widened into the first slot.
  EXPECT_EQ(CArg(CColour8(255, 128, 0)).GetColour(), CColour16(CColour8(255, 128, 0)));
}

TEST(Arg, CopyCarriesOnlyTheMembersOfTheNewKind) {
  CArg source;
  source = 3.0f;  // a value left behind in the source
  source.SetMin(-1);
  source.SetMax(9);
  source.SetDefault(4);
  source = std::string("label");
  ASSERT_EQ(source.GetType(), atString);

  // The source still holds 3, -1, 9 and 4 from its time as a number. The copy must show 0, 0, 1
  // and 0.5 instead, so the numbers come from a fresh argument and not from the source.
  CArg copy(source);
  EXPECT_EQ(copy.GetString(), "label");
  EXPECT_EQ(static_cast<float>(copy), 0.0f);
  EXPECT_EQ(copy.GetMin(), 0.0f);
  EXPECT_EQ(copy.GetMax(), 1.0f);
  EXPECT_EQ(copy.GetDefault(), 0.5f);

  // The same through a command record.
  CCmdItem item;
  item.SetArgument1(source);
  EXPECT_EQ(item.GetArgument1().GetString(), "label");
  EXPECT_EQ(item.GetArgument1().GetMax(), 1.0f);

  // Assignment leaves the members it does not copy as they were in the target.
  CArg target("kept text");
  target = CArg(0.75f);
  EXPECT_EQ(target.GetType(), atFloat);
  EXPECT_EQ(static_cast<float>(target), 0.75f);
  EXPECT_EQ(target.GetString(), "kept text");

  // Unsigned carries its text along with the numbers; Path carries only the path.
  CArg number(7u);
  number.SetString("note");
  number.SetMax(3);
  CArg number_copy(number);
  EXPECT_EQ(number_copy.GetString(), "note");
  EXPECT_EQ(number_copy.GetMax(), 3.0f);
  CArg path(std::filesystem::path("x/y"));
  path.SetMax(3);
  CArg path_copy(path);
  EXPECT_EQ(path_copy.GetPath(), std::filesystem::path("x/y"));
  EXPECT_EQ(path_copy.GetMax(), 1.0f);
}

TEST(Arg, EqualityByKind) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  CArg percentage(atPercentage);
  percentage.LoadFromString("50%");
  CArg wide(c_red16);
  wide.AddColour(c_green);
  wide = CColour16(c_blue16);  // the second slot keeps green
  // Only the addresses of these two matter, and they differ. Equal text still makes the arguments
  // equal, so the pointer plays no part in the comparison.
  int action_a = 0, action_b = 0;
  CArg act_a(reinterpret_cast<CAction*>(&action_a));
  CArg act_b(reinterpret_cast<CAction*>(&action_b));
  act_a.SetString("go");
  act_b.SetString("go");
  struct Case {
    const char* name;
    CArg a, b;
    bool equal;
  } cases[] = {
      {"floats", CArg(1.0f), CArg(1.0), true},
      {"kinds differ", CArg(1.0f), CArg(1u), false},
      {"NaN", CArg(nan), CArg(nan), false},
      {"strings", CArg("a"), CArg("a"), true},
      {"strings differ", CArg("a"), CArg("A"), false},
      {"bools", CArg(true), CArg(false), false},
      {"actions by text", act_a, act_b, true},
      {"colour payload", CArg(c_blue16), CArg(c_blue16), true},
      {"stale second slot", wide, CArg(c_blue16), false},
      {"dates", CArg(CDate()), CArg(CDate()), true},
      {"paths", CArg(std::filesystem::path("a/b")), CArg(std::filesystem::path("a/b")), true},
      {"unknowns", CArg(), CArg(), true},
  };
  for (const Case& c : cases) {
    // Both operators are checked in each row so that != stays the exact negation of ==, for NaN
    // too: == is false there and != true.
    EXPECT_EQ(c.a == c.b, c.equal) << c.name;
    EXPECT_EQ(c.a != c.b, !c.equal) << c.name;
  }

  EXPECT_TRUE(CArg(5u) == 5u);
  EXPECT_FALSE(CArg(6u) == 5u);
  EXPECT_FALSE(CArg(atPlayState) == 0u);  // demands the Unsigned kind
  EXPECT_TRUE(CArg(0.5f) == 0.5f);
  EXPECT_FALSE(percentage == 0.5f);  // demands Float
  EXPECT_TRUE(CArg(true) == true);
  EXPECT_TRUE(CArg("x") == std::string("x"));
  EXPECT_TRUE(CArg("x") == "x");
  // Against a bare colour only the first slot counts, so the green left in the second slot, which
  // makes the comparison of two arguments fail, does no harm here.
  EXPECT_TRUE(wide == c_blue16);
  EXPECT_TRUE(CArg(5u).CompareX(CArg(5u)));
  EXPECT_FALSE(CArg(5u).CompareX(CArg(5.0f)));
}

TEST(Arg, OrderingByKindOfTheLeftArgument) {
  CDate early;
  early.Load("2015-03-07");
  CDate late;
  late.Load("2016-01-01");
  // Versions go number by number: 1.10.0 is above 1.9.99, though as text it would come first. The
  // Unknown row answers true to both < and >, which breaks what std::sort demands of its
  // comparison, so lists that may hold Unknown arguments cannot be sorted by these operators.
  struct Case {
    const char* name;
    CArg a, b;
    bool less, greater;
  } cases[] = {
      {"float", CArg(1.0f), CArg(2.0f), true, false},
      {"equal floats", CArg(2.0f), CArg(2.0f), false, false},
      {"unsigned", CArg(10u), CArg(9u), false, true},
      {"string prefix", CArg("ab"), CArg("abc"), true, false},
      {"string bytes", CArg("b"), CArg("abc"), false, true},
      {"bool", CArg(false), CArg(true), true, false},
      {"colour grey scale", CArg(c_white16), CArg(c_red16), false, true},
      {"date", CArg(early), CArg(late), true, false},
      {"time", CArg(CTime(5.0)), CArg(CTime(6.0)), true, false},
      {"version", CArg(CVersion(1, 10, 0)), CArg(CVersion(1, 9, 99)), false, true},
      {"unknown", CArg(), CArg(1.0f), true, true},
      {"range has no order", CArg(CDmxRange()), CArg(CDmxRange()), false, false},
      {"point has no order", CArg(CPoint(0, 0)), CArg(CPoint(1, 1)), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a < c.b, c.less) << c.name;
    // >= is the negation of < and not "greater or equal" worked out by itself, so two ranges,
    // neither less nor greater, are >= each other.
    EXPECT_EQ(c.a >= c.b, !c.less) << c.name;
    EXPECT_EQ(c.a > c.b, c.greater) << c.name;
  }
}

TEST(Arg, TimeFromTimecodeDependsOnTheReader) {
  CTimecode code;
  ASSERT_TRUE(code.Parse("01:02:03:15"));
  CArg arg(code);
  const CTime converted = arg.GetTime();
  EXPECT_EQ(converted, static_cast<CTime>(code));
  // For a timecode the implicit conversion gives something other than GetTime does, so a reader
  // that wants the converted time has to call GetTime by name.
  const CTime raw = arg;
  EXPECT_NE(raw, converted);
  // A time compared with a timecode converts the timecode.
  EXPECT_TRUE(CArg(CTime(3000.0)) < arg);
  // The timecode is 3600 + 2 * 60 + 3 = 3723 seconds and some frames, between the 3000 above and
  // the 4000 here.
  EXPECT_FALSE(CArg(CTime(4000.0)) < arg);
}

TEST(Arg, ColourListFillsFourSlotsAndCountsUpToTheFirstEmpty) {
  CArg arg;
  const CColour16 colours[] = {c_red16, c_green, c_blue16, c_white16, CColour16(CColour8(9, 9, 9))};
  for (const CColour16& c : colours) arg.AddColour(c);
  EXPECT_EQ(arg.GetType(), atColour);
  EXPECT_EQ(arg.GetCountColour(), 4u);
  for (unsigned int i = 0; i < 4; ++i) EXPECT_EQ(arg.GetColour(i), colours[i]) << i;
  // An index past the last slot answers the empty colour. The fifth colour was dropped: it neither
  // raised the count nor replaced one of the first four.
  EXPECT_EQ(arg.GetColour(4), c_empty);

  // Opaque black is a colour, not an empty slot.
  CArg black;
  black.AddColour(CColour16());
  black.AddColour(c_red16);
  EXPECT_EQ(black.GetCountColour(), 2u);

  // An unreadable second word leaves slot 1 empty: counting stops there.
  CArg gap(atColour);
  gap.LoadFromString(c_red16.GetStringRgbcwau() + " junk " + c_blue16.GetStringRgbcwau());
  EXPECT_EQ(gap.GetColour(2), c_blue16);
  EXPECT_EQ(gap.GetCountColour(), 1u);
  // Saving stops at the gap as well, so the blue in slot 2 is lost from the text although
  // GetColour(2) still gives it.
  EXPECT_EQ(gap.SaveToString(), c_red16.GetStringRgbcwau());
  // The next colour goes into the gap.
  gap.AddColour(c_green);
  // One added colour raises the count from 1 to 3, because filling slot 1 brings the blue behind
  // it back into the run.
  EXPECT_EQ(gap.GetCountColour(), 3u);

  CArg was_float(0.3f);
  // Adding a colour turns the argument into a Colour but leaves its number in place, which lies
  // outside the colour slots.
  was_float.AddColour(c_red16);
  EXPECT_EQ(was_float.GetType(), atColour);
  EXPECT_EQ(static_cast<float>(was_float), 0.3f);
}

TEST(Arg, ArithmeticKeepsUnsignedAndBoolSound) {
  CArg n(10u);
  n += CArg(5u);
  EXPECT_EQ(n.GetUnsigned(), 15u);
  n -= CArg(20u);
  EXPECT_EQ(n.GetUnsigned(), 4294967291u);  // 32-bit wrap
  CArg m(10u);
  m *= 2.5f;
  EXPECT_EQ(m.GetUnsigned(), 25u);
  m /= 4.0f;
  // 25 / 4 = 6.25, and the fraction is dropped.
  EXPECT_EQ(m.GetUnsigned(), 6u);
  // Scaling and subtraction treat values below zero differently: 15 - 20 wrapped round above,
  // while 6 * -1 stops at 0.
  m *= -1.0f;  // a negative product saturates at 0
  EXPECT_EQ(m.GetUnsigned(), 0u);

  CArg flag(true);
  flag *= 0.5f;
  // A product of exactly 0.5 still counts as true; the further factor 0.4 falls below that and
  // turns the flag off.
  EXPECT_TRUE(static_cast<bool>(flag));
  flag *= 0.4f;
  EXPECT_FALSE(static_cast<bool>(flag));

  CArg unknown;
  unknown += CArg(2.0f);
  // The addition changes the number but gives the argument no kind. Had it become a Float, the
  // subtraction below would bring it back to 0.
  EXPECT_EQ(static_cast<float>(unknown), 2.0f);
  unknown -= CArg(2.0f);
  EXPECT_EQ(static_cast<float>(unknown), 2.0f);  // Unknown takes part in += only
}

TEST(Arg, ClearAndSetType) {
  CArg arg("text");
  // The result tells whether the kind changed, so setting the kind it already has gives false.
  EXPECT_FALSE(arg.SetType(atString));
  EXPECT_TRUE(arg.SetType(atFloat));
  EXPECT_EQ(arg.GetString(), "text");

  CArg full(7u);
  full.SetMax(5);
  full.SetString("keep");
  // Clear resets the limits and the payload but not the text, so an argument cleared for reuse
  // still carries its old string.
  full.Clear(atBool);
  EXPECT_EQ(full.GetType(), atBool);
  EXPECT_EQ(full.GetMax(), 1.0f);
  EXPECT_TRUE(PayloadIsZero(full));
  EXPECT_EQ(full.GetString(), "keep");
}

TEST(Arg, ImageTravelsByCopyAndComparesByPayloadOnly) {
  COrlamoImage picture(3, 2);
  picture.SetPixel(2u, 1u, CColour8(10, 20, 30));
  CArg arg(picture);
  EXPECT_EQ(arg.GetType(), atImage);
  CArg copy(arg);
  const COrlamoImage back = copy;
  EXPECT_EQ(back, picture);
  EXPECT_EQ(back.GetPixel(2u, 1u), CColour8(10, 20, 30));

  // Pictures are not compared: two Image arguments built by the constructor are equal.
  EXPECT_EQ(CArg(picture), CArg(COrlamoImage(1, 1)));
  EXPECT_EQ(arg.GetLabel(), "");
  // A picture has no text form, so an argument that goes through SaveToString arrives without it.
  EXPECT_EQ(arg.SaveToString(), "");

  // Assigning another kind leaves the picture in place; copying that kind does not carry it.
  CArg reused(picture);
  reused = CArg(1u);
  EXPECT_EQ(static_cast<COrlamoImage>(reused), picture);
  EXPECT_EQ(static_cast<COrlamoImage>(CArg(reused)), COrlamoImage());
}

TEST(Arg, CompareXMatchesWildcardsOnTheCallingSide) {
  CDate any;
  any.Load("XXXX-XX-XX");
  CDate day;
  day.Load("2015-03-07");
  CTime any_time;
  any_time.Load("XX-XX-XX-00");
  const CArg wildcard(CDateAndTime(any, any_time));
  const CArg plain(CDateAndTime(day, CTime(3600.0)));
  EXPECT_TRUE(wildcard.CompareX(plain));
  // With the sides exchanged the wildcards stand in the argument being compared with, where they
  // match nothing special. Callers must therefore put the pattern on the left.
  EXPECT_FALSE(plain.CompareX(wildcard));
  EXPECT_FALSE(wildcard == plain);
  // The date-and-time value comes back whole, its time by the plain time conversion too.
  EXPECT_EQ(static_cast<CDateAndTime>(plain).GetDate(), day);
  EXPECT_EQ(static_cast<CTime>(plain), CTime(3600.0));

  CWeekdayAndTime monday;
  monday.SetDay(static_cast<TDayOfWeek>(1));
  monday.SetTime(CTime(60.0));
  CWeekdayAndTime every_day = monday;
  // Days 0 to 6 set one bit each, 1 + 2 + 4 + ... + 64 = 127. A pattern matches when its mask
  // takes in the other side's day, which is why day 0 alone fails against day 1 at the same time.
  for (unsigned int d = 0; d < 7; ++d) every_day.EnableDay(static_cast<TDayOfWeek>(d), true);
  EXPECT_TRUE(CArg(every_day).CompareX(CArg(monday)));
  EXPECT_EQ(static_cast<CWeekdayAndTime>(CArg(every_day)).GetDayMask(), 127u);
  CWeekdayAndTime sunday = monday;
  sunday.SetDay(static_cast<TDayOfWeek>(0));
  EXPECT_FALSE(CArg(sunday).CompareX(CArg(monday)));

  // Channel -1 matches any channel, here 5, while the note must still agree: 61 fails against 60.
  // An argument of another kind never matches.
  const CArg any_channel(CMidiAddress(MIDI_NOTE_ON, -1, 60));
  EXPECT_TRUE(any_channel.CompareX(CArg(CMidiAddress(MIDI_NOTE_ON, 5, 60))));
  EXPECT_FALSE(any_channel.CompareX(CArg(CMidiAddress(MIDI_NOTE_ON, 5, 61))));
  EXPECT_FALSE(any_channel.CompareX(CArg(1u)));
}

namespace {

// Everything an argument shows, whatever its kind.
struct TArgShown {
  TArgumentType type;
  float value, min, max, fallback;
  std::string text;
  std::filesystem::path path;
  COrlamoImage image;
  CAction* action;
  uint64_t action_list;
  std::vector<unsigned char> payload;
  // Compares member by member, payload bytes included, so one stale limit or byte is enough to
  // fail. Floats compare by value, so a NaN in any of them would make an argument differ from
  // itself.
  bool operator==(const TArgShown&) const = default;
};

// The values go in by position. The four floats would compile in any order, so keep them in step
// with the fields of TArgShown.
TArgShown Shown(const CArg& arg) {
  return {arg.GetType(),
          static_cast<float>(arg),
          arg.GetMin(),
          arg.GetMax(),
          arg.GetDefault(),
          arg.GetString(),
          arg.GetPath(),
          static_cast<COrlamoImage>(arg),
          arg.GetAction(),
          arg.GetActionlist(),
          std::vector<unsigned char>(arg.GetPayload(), arg.GetPayload() + CArg::c_payload_size)};
}

// An argument of `type` whose every member holds something, told apart by `seed`; with
// `rare` false it holds no path nor picture.
CArg Loaded(TArgumentType type, int seed, bool rare = true) {
  // Static, so that the addresses outlive the call and the same seed gives the same pointer each
  // time; arguments built separately could not compare equal otherwise. The seed must not be
  // negative, since it picks the element.
  static char actions[2];
  CArg arg(reinterpret_cast<CAction*>(&actions[seed % 2]));
  if (rare) {
    COrlamoImage picture(2, 1 + static_cast<unsigned>(seed));
    picture.SetPixel(1u, 0u, CColour8(static_cast<uint8_t>(seed), 2, 3));
    arg = CArg(picture);
    arg = CArg(std::filesystem::path("dir" + std::to_string(seed) + "/a-path-too-long-for-any-short-string-buffer"));
  }
  // Each assignment from here on changes the kind but leaves what earlier ones stored, which is
  // how all members fill up. SetType has to come last: it stamps the wanted kind without
  // disturbing them, where any later assignment would change it again.
  arg = std::string("a text long enough to live outside the string itself, number ") + std::to_string(seed);
  arg = c_red16;
  arg.AddColour(seed ? c_green : c_blue16);
  arg = 1.25f + static_cast<float>(seed);
  arg.SetMin(-2.0f - static_cast<float>(seed));
  arg.SetMax(7.0f + static_cast<float>(seed));
  arg.SetDefault(3.0f + static_cast<float>(seed));
  arg.SetType(type);
  return arg;
}

}  // namespace

TEST(Arg, MovingGivesExactlyWhatCopyingGivesForEveryKind) {
  // Relies on the kinds being numbered without gaps from atFloat to atUnknown. A kind placed
  // outside that range would go untested.
  for (unsigned t = atFloat; t <= atUnknown; ++t) {
    const auto type = static_cast<TArgumentType>(t);
    SCOPED_TRACE(CArg::TypeToString(type));
    for (bool source_rare : {true, false}) {
      for (bool target_rare : {true, false}) {
        // Into a fresh argument.
        const CArg source = Loaded(type, 1, source_rare);
        // Built a second time instead of taken from `source`, because a move may empty what it
        // takes from and `source` is needed again below.
        CArg moved_from = Loaded(type, 1, source_rare);
        const CArg copied(source);
        const CArg moved(std::move(moved_from));
        EXPECT_EQ(Shown(moved), Shown(copied));

        // Over an argument of another kind that holds its own members.
        CArg copy_target = Loaded(atDigest, 0, target_rare);
        CArg move_target = Loaded(atDigest, 0, target_rare);
        copy_target = source;
        CArg moving = Loaded(type, 1, source_rare);
        move_target = std::move(moving);
        EXPECT_EQ(Shown(move_target), Shown(copy_target));
      }
    }
    // The same through command records, which move their two arguments.
    CCmdItem item;
    // Different seeds, so a record that mixed up its two arguments would show.
    item.SetArgument1(Loaded(type, 1));
    item.SetArgument2(Loaded(type, 0, false));
    const CCmdItem copy(item);
    const CCmdItem moved(std::move(item));
    EXPECT_EQ(Shown(moved.GetArgument1()), Shown(copy.GetArgument1()));
    EXPECT_EQ(Shown(moved.GetArgument2()), Shown(copy.GetArgument2()));
  }
  // Moving into itself changes nothing.
  CArg self = Loaded(atString, 1);
  const TArgShown before = Shown(self);
  // Going through a reference keeps compilers from warning about a plain self-move.
  CArg& alias = self;
  self = std::move(alias);
  EXPECT_EQ(Shown(self), before);
  // Makes sure there was something to lose; the comparison above would also hold between two empty
  // arguments.
  EXPECT_NE(before.action, nullptr);
  EXPECT_NE(before.path, std::filesystem::path());
}

TEST(Arg, MovingTakesTheTextAndTheRareMembersInsteadOfCopyingThem) {
  CArg text = Loaded(atString, 1);
  CArg taken(std::move(text));
  // The expected text comes from a newly built argument with the same seed, since the original has
  // just been moved from.
  EXPECT_EQ(taken.GetString(), Shown(Loaded(atString, 1)).text);
  // The source gave its text away: a long text is taken, not copied.
  EXPECT_EQ(text.GetString(), "");

  CArg path = Loaded(atPath, 1);
  CArg path_taken(std::move(path));
  EXPECT_EQ(path_taken.GetPath(), Shown(Loaded(atPath, 1)).path);
  // The standard promises no particular value for a moved-from path or string, so asking for an
  // empty one goes further than the language does.
  EXPECT_EQ(path.GetPath(), std::filesystem::path());
}
