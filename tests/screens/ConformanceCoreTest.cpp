// What the screens rely on of the core values: colours, times, name tables, key editing, ranges,
// rectangles, dates and the observer pair.
#include <SDL_keycode.h>

#include <memory>

#include "core/Attribute.h"
#include "core/BaseFixture.h"
#include "core/Colour.h"
#include "core/Date.h"
#include "core/DmxRange.h"
#include "core/FixtureClass.h"
#include "core/IpAddress.h"
#include "core/Observer.h"
#include "core/Rect.h"
#include "core/Subject.h"
#include "core/TextHelpers.h"
#include "core/Time.h"
#include "tests/screens/Conformance.h"

namespace {

using conformance::Row;
using conformance::Box;
using conformance::Rgba;
using conformance::Text;

// The five numbers come out as red, green, blue, cold, alpha, and the widening row's expected text
// depends on that order. Cold sits between blue and alpha, so that row also shows that a widened
// colour gets no white.
std::string Channels(const CColour16& c) {
  return std::to_string(c.GetRed16()) + "," + std::to_string(c.GetGreen16()) + "," + std::to_string(c.GetBlue16()) +
         "," + std::to_string(c.GetCold16()) + "," + std::to_string(c.GetAlpha16());
}
// Each field is printed without padding, so 5 milliseconds would read ".5" and not ".005";
// expected texts must follow that. The sign goes at the end because the fields hold the magnitude:
// CTime(-1.0) reads "0:0:1.0 -".
std::string Time(const CTime& t) {
  return std::to_string(t.GetHour()) + ":" + std::to_string(t.GetMinute()) + ":" + std::to_string(t.GetSecond()) +
         "." + std::to_string(t.GetMiliseconds()) + (t.GetPositive() ? " +" : " -");
}
// The type is printed as its number, so a range that was given no type starts with 63.
std::string Range(const CDmxRange& r) {
  return std::to_string(r.GetType()) + " " + std::to_string(r.GetOffset()) + " " + std::to_string(r.GetMin()) + "-" +
         std::to_string(r.GetMax()) + (r.GetValid() ? " valid" : " invalid");
}
// A text after a key, and whether the key was marked handled.
std::string Keyed(std::string text, int key) {
  // Starts out false, so "true" in a row can only come from ApplyKeyToString. The text is a
  // by-value copy, so the edit stays within this call.
  bool handled = false;
  ApplyKeyToString(key, text, handled);
  // The quotes keep an emptied text visible: Backspace on nothing reads "" true.
  return "\"" + text + "\" " + Text(handled);
}

// Several recorders write to one log, so the entries show the order in which observers were called
// as well as the codes they got. The log is held by reference and must outlive each recorder.
struct Recorder : CObserver {
  explicit Recorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  void UpdateObserver(CSubject*, unsigned int code) override { log.push_back(name + ":" + std::to_string(code)); }
  std::string name;
  std::vector<std::string>& log;
};

TEST(ConformanceCoreTest, ValuesNameTablesAndHelpers) {
  // One colour covers both widening cases: 1 becomes 1 * 256 = 256, while 255 becomes 65535 and
  // not 255 * 256 = 65280, so full stays full.
  CColour16 wide(CColour8(255, 0, 1, 255));
  // Red 0x12FE: the high byte is 18 where rounding would give 19.
  const CColour16 odd(0.0742f, 0.0f, 1.0f);
  CRect wide_rect;
  wide_rect.SetWidth(5000);
  // The two arguments are width and height, with the corner at 0,0. Clamping the top to 0 leaves
  // the height at 10.
  CRect high_rect(10, 10);
  high_rect.SetTop(-3);
  CRect shrunk(10, 10);
  // Takes 2 off each of the four sides: the corner moves to 2,2 and each length becomes 10 - 2 * 2
  // = 6.
  shrunk.Shrink(2);
  CDmxRange offset;
  // Does two things the row checks together: 600 is cut to 511, and the range, invalid by default,
  // becomes valid.
  offset.SetOffset(600);
  const CRect edge(10, 10);

  // EXPECT_EQ in Check lets the remaining rows run after one fails. Worked values: 208 * 0.65 =
  // 135.2 gives 135; 0x80402010 splits from the low byte up into 16, 32, 64, 128; 3661.2506 s is 1
  // h, 1 min, 1 s and 250.6 ms, which gives 251.
  conformance::Check({
      {"Dim(0.65) of the grid pen", Rgba(CColour8(208, 208, 208, 255).Dim(0.65f)), "135,135,135,255"},
      {"Dim(0) is black with the alpha kept", Rgba(CColour8(208, 10, 20, 100).Dim(0.0f)), "0,0,0,100"},
      {"Dim(1.5) changes nothing", Rgba(CColour8(208, 10, 20, 100).Dim(1.5f)), "208,10,20,100"},
      {"the default colour is opaque black", Rgba(CColour8()), "0,0,0,255"},
      {"packed 0 is all zero", Rgba(CColour8(0u)), "0,0,0,0"},
      {"packed red is the low byte", Rgba(CColour8(0x80402010u)), "16,32,64,128"},
      {"colour text", CColour8(1, 171, 255, 0).GetString(), "0x01ABFF"},
      {"widening: 255 gives 65535, v gives 256 v, the whites 0", Channels(wide), "65535,0,256,0,65535"},
      {"narrowing keeps the high byte", Rgba(CColour8(odd)), "18,0,255,255"},
      {"CTime(-1.0) is switch", Time(CTime(-1.0)), "0:0:1.0 -"},
      {"CTime(-1.0) reads back as -1", std::to_string(CTime(-1.0).CastToDouble()), std::to_string(-1.0)},
      {"milliseconds round half up", Time(CTime(3661.2506)), "1:1:1.251 +"},
      {"selectable classes", std::to_string(FixtureClassSelectableCount()), "14"},
      {"Dimmer Channel is not selectable", Text(FixtureClassIsSelectable(6)), "false"},
      {"18 is selectable", Text(FixtureClassIsSelectable(18)), "true"},
      {"class 17", FixtureClassToString(17), "Laser"},
      {"class 18", FixtureClassToString(18), "Unknown"},
      {"part 23", PartToString(23), "Parked"},
      {"part 24", PartToString(24), ""},
      {"Gobo's first attribute", std::to_string(PartToAttribute(10)), "27"},
      {"Prism's first attribute", std::to_string(PartToAttribute(11)), "36"},
      {"range type 15", CDmxRange::TypeToString(static_cast<TRangeType>(15)), ""},
      {"range type 63", CDmxRange::TypeToString(static_cast<TRangeType>(63)), "Unknown"},
      {"range type 49", CDmxRange::TypeToString(static_cast<TRangeType>(49)), "Function Scroll and Rotation CW"},
      {"mapping 8", MatrixMappingToString(8), "cwbl"},
      {"mapping 9", MatrixMappingToString(9), "Unknown"},
      {"mapping 10", MatrixMappingToString(10), ""},
      {"Backspace on an empty text", Keyed("", SDLK_BACKSPACE), "\"\" true"},
      {"Backspace", Keyed("ab", SDLK_BACKSPACE), "\"a\" true"},
      {"a letter", Keyed("ab", SDLK_c), "\"abc\" true"},
      {"a digit", Keyed("", SDLK_7), "\"7\" true"},
      {"the keypad's point", Keyed("1", SDLK_KP_PERIOD), "\"1.\" true"},
      {"an arrow changes nothing", Keyed("ab", SDLK_LEFT), "\"ab\" false"},
      {"the default range", Range(CDmxRange()), "63 0 0-255 invalid"},
      {"a range of a type", Range(CDmxRange(static_cast<TRangeType>(8))), "8 0 0-255 invalid"},
      {"offsets stop at 511", Range(offset), "63 511 0-255 valid"},
      {"widths stop at 4096", Box(wide_rect), "0,0 4096x0"},
      {"a negative top is 0", Box(high_rect), "0,0 10x10"},
      {"Shrink(2)", Box(shrunk), "2,2 6x6"},
      {"the last column is inside", Text(edge.Contains(CPoint(9, 9))), "true"},
      {"the right edge is outside", Text(edge.Contains(CPoint(10, 9))), "false"},
      {"an empty rectangle holds nothing", Text(CRect(0, 5).Contains(CPoint(0, 0))), "false"},
      {"the default date", CDate().Save(), "2007-01-01"},
      {"an address with a port", Text(CIpAddress::Validate("192.168.0.1:8080")), "true"},
      {"three parts are no address", Text(CIpAddress::Validate("1.2.3")), "false"},
      {"the most subs of a fixture", std::to_string(CBaseFixture::c_max_subs), "192"},
  });
}

TEST(ConformanceCoreTest, SubjectsNotifyTheLastAttachedFirstAndReleaseTheirObservers) {
  // Declared before the recorders, so it is destroyed after them.
  std::vector<std::string> log;
  Recorder first("first", log), second("second", log);
  // Held by pointer so that the subject can be destroyed in mid-test while both observers still
  // live.
  auto subject = std::make_unique<CSubject>();
  first.AddSubject(subject.get());
  second.AddSubject(subject.get());
  first.AddSubject(nullptr);
  subject->Notify(1100);
  second.RemoveSubject(subject.get());
  // The second removal must do nothing: the observer is no longer attached, and the log gains no
  // entry.
  second.RemoveSubject(subject.get());
  // Destroying the subject sends code 6 to whoever is still attached. That is only "first", since
  // "second" was removed above.
  subject.reset();
  // "second" was attached last and so hears 1100 before "first".
  EXPECT_EQ(log, (std::vector<std::string>{"second:1100", "first:1100", "first:6"}));
  // Adding null earlier must not have been recorded as a subject.
  EXPECT_FALSE(first.IsSubject(nullptr));
}

}  // namespace
