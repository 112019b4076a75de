/*
 * Checks how a CArg turns into text and back, both as plain strings and as an XML element. The
 * kind is fixed first, by the constructor or by the element's type attribute, and it decides how
 * LoadFromString reads the text that follows. SaveToString gives the text meant for reading back,
 * while GetLabel gives a display form that may drop detail. The failure tests preload an argument
 * with a known value, so that a failed read which still changed something would show.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Arg.h"
#include "core/Digest.h"
#include "core/Lexical.h"
#include "core/Xml.h"

TEST(ArgText, KindNames) {
  EXPECT_EQ(CArg::TypeToString(atFloat), "Float");
  EXPECT_EQ(CArg::TypeToString(atWeekdayAndTime), "Weekday and Time");
  EXPECT_EQ(CArg::TypeToString(atUnknown), "Unknown");
  // 38 lies outside the range that ends at atUnknown, and such a value gives an empty name instead
  // of failing.
  EXPECT_EQ(CArg::TypeToString(static_cast<TArgumentType>(38)), "");
  struct Case {
    const char* name;
    TArgumentType type;
  } cases[] = {
      {"play state", atPlayState}, {"MIDI ADDRESS", atMidiAddress}, {"Timecode", atTimecode},
      {"", atUnknown},             {"unknown", atUnknown},          {"Play  State", atUnknown},
      {"Floa", atUnknown},
  };
  // Names match in any letter case but otherwise whole: a doubled space or a missing last letter
  // leads to atUnknown, just as an empty text does.
  for (const Case& c : cases) EXPECT_EQ(CArg::StringToType(c.name), c.type) << c.name;
  // The loop includes atUnknown itself. It also keeps the names distinct, because two kinds
  // sharing one name could not both read back as themselves.
  for (uint32_t t = 0; t <= atUnknown; ++t) {
    const auto type = static_cast<TArgumentType>(t);
    EXPECT_EQ(CArg::StringToType(CArg::TypeToString(type)), type);
  }
}

TEST(ArgText, LabelsAndStoredTexts) {
  CIpAddress ip;
  ASSERT_TRUE(ip.Parse("192.168.1.20"));
  CArg colours(CColour16(CColour8(255, 0, 0)));
  colours.AddColour(CColour16(CColour8(0, 0, 255)));
  // The same text "12" is loaded into two kinds. atCueState keeps it as a number and shows it
  // again, while atCommand yields empty text for both forms.
  CArg unsigned_kind(atCueState);
  unsigned_kind.LoadFromString("12");
  CArg command(atCommand);
  command.LoadFromString("12");
  // Label and stored text are separate because they may differ: 0.25 is shown as "25%" but stored
  // as "0.2500", and 90.5 seconds is shown as "1m30s" while the stored form keeps the half second
  // as a final 50. A colour list shows its first colour in the label but stores each one. A DMX
  // universe is held from zero and written from one, so (0, 37) becomes "1:37".
  struct Case {
    const char* name;
    CArg arg;
    std::string label, stored;
  } cases[] = {
      {"float", CArg(0.25f), "25%", "0.2500"},
      {"float half", CArg(0.5f), "50%", "0.5000"},
      {"unsigned", CArg(42u), "42", "42"},
      {"numbered", unsigned_kind, "12", "12"},
      {"command", command, "", ""},
      {"play state", CArg(static_cast<TPlayState>(3)), "", "3"},
      {"string", CArg("a b|c"), "a b|c", "a b|c"},
      {"bool on", CArg(true), "On", "On"},
      {"bool off", CArg(false), "Off", "Off"},
      {"colour", colours, "0xFF0000", "rgbcwauFF000000000000 rgbcwau0000FF00000000"},
      {"ip", CArg(ip), "192.168.1.20:0", "192.168.1.20:0"},
      {"dmx address", CArg(CDmxAddress(0, 37)), "1:37", "1:37"},
      {"version", CArg(CVersion(1, 4, 34)), "1.4.34", "1.4.34"},
      {"date", CArg(CDate()), "2007-01-01", "2007-01-01"},
      {"time", CArg(CTime(90.5)), "1m30s", "00-01-30-50"},
      {"digest", CArg(CHash().Get()), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709",
       "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
      {"range", CArg(CDmxRange()), "", ""},
      {"point", CArg(CPoint(1, 2)), "", ""},
      {"unknown", CArg(), "-", "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.arg.GetLabel(), c.label) << c.name;
    EXPECT_EQ(c.arg.SaveToString(), c.stored) << c.name;
  }
  CMacAddress mac;
  mac.bytes[0] = 0x0A;
  mac.bytes[5] = 0xFF;
  // Bytes are written in index order, each as two upper-case hex digits, so zero bytes keep their
  // place.
  EXPECT_EQ(CArg(mac).GetLabel(), "0A:00:00:00:00:FF");
}

TEST(ArgText, StoredTextsReadBack) {
  struct Case {
    const char* name;
    CArg arg;
  } cases[] = {
      {"float", CArg(0.125f)},
      {"unsigned", CArg(4000000000u)},
      {"string", CArg("with  spaces")},
      {"bool", CArg(true)},
      {"ip", CArg(CIpAddress(10, 0, 0, 5, 8080))},
      {"version", CArg(CVersion(2, 0, 7))},
      {"time", CArg(CTime(-90.0))},
      {"date", CArg(CDate())},
      {"digest", CArg(CHash().Get())},
      {"dmx address", CArg(CDmxAddress(3, 500))},
      {"path", CArg(std::filesystem::path("a/b c"))},
  };
  for (const Case& c : cases) {
    // The new argument gets nothing but the kind, so whatever makes it equal to the original must
    // have come through the text.
    CArg back(c.arg.GetType());
    back.LoadFromString(c.arg.SaveToString());
    EXPECT_EQ(back, c.arg) << c.name;
  }
  CMacAddress mac;
  // Six different bytes, A0 to A5, so that a swapped or repeated byte breaks the comparison.
  for (uint8_t i = 0; i < 6; ++i) mac.bytes[i] = static_cast<uint8_t>(0xA0 + i);
  CArg mac_back(atMacAddress);
  mac_back.LoadFromString(CArg(mac).SaveToString());
  EXPECT_EQ(static_cast<CMacAddress>(mac_back), mac);
  // Unlike a bad number, a bad MAC text does not throw; the address read before stays in place.
  mac_back.LoadFromString("not a mac");
  EXPECT_EQ(static_cast<CMacAddress>(mac_back), mac);
}

TEST(ArgText, NumbersReadWholeAndFailuresReachTheCaller) {
  struct Case {
    const char* text;
    float value;
  } cases[] = {{"25%", 0.25f}, {"0.2500", 0.25f}, {"1e2", 100.0f}, {"-50%", -0.5f}, {"50%junk", 0.5f}};
  // A percent sign divides by 100, so "25%" and "0.2500" give the same value. Text after the
  // percent sign is ignored, which is why "50%junk" reads as 0.5 while "12abc" in the next list
  // throws.
  for (const Case& c : cases) {
    CArg arg(atFloat);
    arg.LoadFromString(c.text);
    EXPECT_FLOAT_EQ(static_cast<float>(arg), c.value) << c.text;
  }
  for (const char* bad : {"12abc", "", "%", " 1", "abc%"}) {
    // Starting from 0.75 rather than zero shows that the throw comes before the value is touched.
    CArg arg(0.75f);
    EXPECT_THROW(arg.LoadFromString(bad), CBadLexicalCast) << bad;
    EXPECT_EQ(static_cast<float>(arg), 0.75f) << bad;
  }
  CArg number(9u);
  EXPECT_THROW(number.LoadFromString("-"), CBadLexicalCast);
  EXPECT_EQ(number.GetUnsigned(), 9u);
  // A minus sign with digits is accepted for an unsigned number and wraps modulo 2^32, so "-1"
  // becomes 4294967295. A lone "-" has no digits and throws.
  number.LoadFromString("-1");
  EXPECT_EQ(number.GetUnsigned(), 4294967295u);

  // The DMX address keeps the fields read before the failing one.
  CArg address(CDmxAddress(5, 5));
  EXPECT_THROW(address.LoadFromString("3:x"), CBadLexicalCast);
  // The universe in the text counts from one, so the 3 is held as 2; the channel still has its
  // earlier 5.
  EXPECT_EQ(static_cast<CDmxAddress>(address).GetUniverse(), 2u);
  EXPECT_EQ(static_cast<CDmxAddress>(address).GetChannel(), 5u);
}

TEST(ArgText, BoolReadsOnInAnyCaseOnly) {
  struct Case {
    const char* text;
    bool value;
  } cases[] = {{"On", true}, {"ON", true}, {"on", true}, {"oN", true},  {"Off", false},
               {"yes", false}, {"1", false}, {"o", false}, {"on ", false}, {"", false}};
  for (const Case& c : cases) {
    // Starting from the opposite value proves that the load writes the flag, also for texts that
    // mean false. No text in the table throws; whatever is not "on" simply reads as false,
    // including "on " with its trailing space.
    CArg arg(!c.value);
    arg.LoadFromString(c.text);
    EXPECT_EQ(static_cast<bool>(arg), c.value) << '"' << c.text << '"';
  }
}

TEST(ArgText, ColourTextReadsAtMostThreeWords) {
  const CColour16 red(CColour8(255, 0, 0)), green(CColour8(0, 255, 0)), blue(CColour8(0, 0, 255));
  const CColour16 white(CColour8(255, 255, 255));
  CArg four(red);
  four.AddColour(green);
  four.AddColour(blue);
  four.AddColour(white);
  CArg back(atColour);
  // Four colours are saved but three are read back, so the white at the end is lost and blue at
  // index 2 is the last one.
  back.LoadFromString(four.SaveToString());
  EXPECT_EQ(back.GetCountColour(), 3u);
  EXPECT_EQ(back.GetColour(2), blue);

  // "0x" words read too; a word that does not parse keeps its slot.
  CArg mixed(white);
  mixed.LoadFromString("bad 0x00FF00");
  // Word position selects the slot: "bad" is word 0 and leaves white there, and the next word
  // still goes to slot 1, which the argument did not have before.
  EXPECT_EQ(mixed.GetColour(0), white);
  EXPECT_EQ(mixed.GetColour(1), green);
  EXPECT_EQ(mixed.GetType(), atColour);
}

TEST(ArgText, KindIsKeptAndUnreadableKindsKeepTheirValue) {
  CArg range(CDmxRange(rtRed, 3, 10, 20));
  // A range has no text form, so loading neither changes it nor throws.
  range.LoadFromString("anything");
  EXPECT_EQ(static_cast<CDmxRange>(range), CDmxRange(rtRed, 3, 10, 20));
  CArg unknown;
  unknown.LoadFromString("5");
  EXPECT_EQ(unknown, CArg());

  CArg date(atDate);
  // A date that cannot be read does not throw either, but it does show in the label, as a row of
  // X.
  date.LoadFromString("garbage");
  EXPECT_EQ(CArg(date).GetLabel(), "XXXX-XX-XX");

  CArg coordinate(atCoordinate);
  coordinate.LoadFromString("0.25 -0.5");
  EXPECT_EQ(coordinate.SaveToString(), "0.2500 -0.5000");
  EXPECT_EQ(coordinate.GetLabel(), "25% : -50%");
  // The two words fill the two axes in order. With one word given, the second axis keeps the -0.5
  // from the load before.
  coordinate.LoadFromString("0.75");
  EXPECT_EQ(coordinate.SaveToString(), "0.7500 -0.5000");
}

TEST(ArgText, XmlElement) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("root");
  CArg().Save(root);
  // A shape has no text, so its element carries the type attribute and no child node.
  CArg(atShape).Save(root);
  CArg(0.25f).Save(root);
  CArg().Save(pugi::xml_node());  // a null parent writes nothing

  std::vector<pugi::xml_node> elements;
  for (pugi::xml_node e : xml::Elements(root)) elements.push_back(e);
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_STREQ(elements[0].name(), "argument");
  EXPECT_STREQ(elements[0].attribute("type").value(), "Unknown");
  EXPECT_EQ(xml::GetText(elements[0]), "-");
  EXPECT_STREQ(elements[1].attribute("type").value(), "Shape");
  EXPECT_FALSE(elements[1].first_child());
  EXPECT_EQ(xml::GetText(elements[2]), "0.2500");

  // Unknown names nothing: the argument stays as it was.
  CArg kept(7u);
  kept.Load(elements[0]);
  EXPECT_EQ(kept, CArg(7u));
  CArg shape(7u);
  shape.Load(elements[1]);
  EXPECT_EQ(shape.GetType(), atShape);
  // Loading an element without text switches the kind and leaves the number alone, so the old 7
  // can still be read.
  EXPECT_EQ(shape.GetUnsigned(), 7u);
  CArg number;
  number.Load(elements[2]);
  EXPECT_EQ(number, CArg(0.25f));

  pugi::xml_document other;
  // Type names are matched in any case here too. Load trims the text and folds runs of spaces,
  // giving "two words", whereas LoadFromString by itself keeps a double space.
  ASSERT_TRUE(xml::LoadString(other,
                              "<r><any type='string'>  two   words </any><x type='bool'/><y/><z type='Float'>bad</z></r>"));
  CArg text;
  text.Load(other.child("r").child("any"));  // the element's own name plays no part
  EXPECT_EQ(text, CArg("two words"));
  CArg flag(true);
  flag.Load(other.child("r").child("x"));  // kind set, no text to read
  EXPECT_EQ(flag.GetType(), atBool);
  EXPECT_TRUE(static_cast<bool>(flag));
  CArg untouched(1u);
  // An element without a type attribute and a null node are both ignored.
  untouched.Load(other.child("r").child("y"));
  untouched.Load(pugi::xml_node());
  EXPECT_EQ(untouched, CArg(1u));
  CArg failing;
  // The kind Float is known, so the text "bad" does get read, and the exception from that read
  // passes through Load to the caller.
  EXPECT_THROW(failing.Load(other.child("r").child("z")), CBadLexicalCast);
}
