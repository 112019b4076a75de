/*
 * Tests how a CDmxRange gets its type, offset and end values, and how it turns a level into a DMX
 * value and back. Names go through StringToType and two name tables; Load and Save carry a range
 * through an XML element. Three tests then read many names one after another and on two threads,
 * with StringToType's answer for the lone name as the reference, so that no read depends on the
 * ones before. The last test covers the text form of CDmxAddress.
 */
#include "core/DmxRange.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <thread>
#include <vector>

#include "core/DmxAddress.h"
#include "core/Lexical.h"
#include "core/Repairs.h"
#include "core/Xml.h"
#include "tests/support/FileHelpers.h"

TEST(DmxRange, Defaults) {
  CDmxRange range;
  EXPECT_EQ(range.GetType(), rtUnknown);
  EXPECT_EQ(range.GetOffset(), 0u);
  EXPECT_EQ(range.GetMin(), 0);
  EXPECT_EQ(range.GetMax(), 255);
  EXPECT_FALSE(range.GetValid());
  // A type alone leaves the range invalid, while the constructor that also takes offset and ends
  // marks it valid.
  EXPECT_FALSE(CDmxRange(rtRed).GetValid());
  CDmxRange full(rtPan, 700, 3, 4);
  EXPECT_TRUE(full.GetValid());
  EXPECT_EQ(full.GetOffset(), 700u);  // the constructor does not limit the offset
}

TEST(DmxRange, StringToTypeAliasesAndFallback) {
  struct Case {
    const char* text;
    uint32_t type;
  } cases[] = {
      {"red", 16},           {"RED MSB", 16},          {"Red", 16},             {"cold", 22},
      {"White", 22},         {"white msb", 22},        {"Cold White", 22},      {"Cold LSB", 23},
      {"White LSB", 23},     {"Cold White LSB", 23},   {"Function Index", 43},  {"function manual", 43},
      {"", 15},              {"Unknown", 63},          {"Strobe", 63},          {"Warm MSB", 24},
      {"Warm LSB", 25},      {"Control MSB", 4},       {"Z LSB", 62},           {"Red ", 63},
      {"Function Scroll and Rotation CCW", 50},
  };
  // Case does not matter but a trailing blank does: "RED MSB" is 16, "Red " is unknown, 63. Plain
  // "White" means cold white, 22. The empty text has a type of its own, 15, and does not count as
  // unknown.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CDmxRange::StringToType(c.text), c.type);
  }
}

TEST(DmxRange, NameTables) {
  EXPECT_EQ(CDmxRange::TypeToString(rtNoName), "");
  EXPECT_EQ(CDmxRange::TypeToString(static_cast<TRangeType>(64)), "");
  EXPECT_EQ(CDmxRange::TypeToString(rtUnknown), "Unknown");
  EXPECT_EQ(CDmxRange::TypeToString(rtColdWhite), "Cold White");
  EXPECT_EQ(CDmxRange::TypeToStringOldStyle(rtColdWhite), "White MSB");
  EXPECT_EQ(CDmxRange::TypeToStringOldStyle(static_cast<TRangeType>(200)), "");
  // Every named type reads back from both of its names.
  for (uint32_t t = 0; t < rtUnknown; ++t) {
    SCOPED_TRACE(t);
    const auto type = static_cast<TRangeType>(t);
    EXPECT_EQ(CDmxRange::StringToType(CDmxRange::TypeToString(type)), type);
    EXPECT_EQ(CDmxRange::StringToType(CDmxRange::TypeToStringOldStyle(type)), type);
  }
}

TEST(DmxRange, SettersClampAndMarkValid) {
  struct Case {
    void (CDmxRange::*set)(int);
    int value;
    unsigned expected;
    unsigned (*get)(const CDmxRange&);
  } cases[] = {
      {&CDmxRange::SetOffset, 600, 511, [](const CDmxRange& r) { return r.GetOffset(); }},
      {&CDmxRange::SetOffset, -4, 0, [](const CDmxRange& r) { return r.GetOffset(); }},
      {&CDmxRange::SetMin, 300, 255, [](const CDmxRange& r) { return unsigned{r.GetMin()}; }},
      {&CDmxRange::SetMin, -1, 0, [](const CDmxRange& r) { return unsigned{r.GetMin()}; }},
      {&CDmxRange::SetMax, 256, 255, [](const CDmxRange& r) { return unsigned{r.GetMax()}; }},
      {&CDmxRange::SetMax, 17, 17, [](const CDmxRange& r) { return unsigned{r.GetMax()}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // A new range for each case, since a valid mark left by an earlier setter would hide one that
    // fails to set it. An offset of 600 ends at 511, the last of the 512 channels of a universe
    // counted from 0.
    CDmxRange range;
    (range.*c.set)(c.value);
    EXPECT_EQ(c.get(range), c.expected);
    EXPECT_TRUE(range.GetValid());
  }
  CDmxRange range(rtRed);
  range.SetType(rtBlue);
  EXPECT_FALSE(range.GetValid());  // the type alone does not make a range valid
}

TEST(DmxRange, FallingRangeAndOutput) {
  CDmxRange falling(rtLinear, 0, 200, 100);
  // The ends may come in falling order: InRange takes the smaller and the bigger of them as its
  // limits, both included.
  for (int v : {100, 150, 200}) EXPECT_TRUE(falling.InRange(v)) << v;
  for (int v : {99, 201}) EXPECT_FALSE(falling.InRange(v)) << v;
  EXPECT_EQ(falling.GetBiggest(), 200);
  EXPECT_EQ(falling.GetSmallest(), 100);
  // Output runs from min to max, not from small to big, so full level gives 100 here. A quarter of
  // the way is 200 - 0.25 * 100 = 175.
  EXPECT_EQ(falling.Output(static_cast<unsigned char>(255)), 100);
  EXPECT_EQ(falling.Output(0.25f), 175);

  CDmxRange rising(rtLinear, 0, 10, 20);
  EXPECT_EQ(rising.Output(static_cast<unsigned char>(255)), 20);
  EXPECT_EQ(rising.Output(static_cast<unsigned char>(0)), 10);
  EXPECT_EQ(rising.Output(static_cast<unsigned char>(128)), 15);
  EXPECT_EQ(rising.Output(1.5f), 20);
  EXPECT_EQ(rising.Output(-1.0f), 10);
  // Input is the way back, (value - min) / (max - min): 15 gives 5 / 10, and 0 gives -10 / 10.
  EXPECT_FLOAT_EQ(rising.Input(15), 0.5f);
  EXPECT_FLOAT_EQ(rising.Input(0), -1.0f);  // not clamped
  // Equal ends leave a span of 0; the answer is then 0 instead of a division by zero.
  EXPECT_EQ(CDmxRange(rtLinear, 0, 7, 7).Input(7), 0.0f);
}

TEST(DmxRange, SaveWritesElementInOrder) {
  pugi::xml_document doc;
  pugi::xml_node parent = doc.append_child("wheel");
  CDmxRange(rtRed, 3, 0, 255).Save(parent);
  CDmxRange(rtNoName, 1, 9, 8).Save(parent);
  CDmxRange(rtRed).Save(pugi::xml_node());  // no parent, nothing happens
  pugi::xml_node first = parent.first_child();
  ASSERT_TRUE(first);
  EXPECT_STREQ(first.name(), "range");
  EXPECT_STREQ(first.first_attribute().name(), "function");
  EXPECT_STREQ(first.first_attribute().value(), "Red");
  EXPECT_STREQ(first.first_attribute().next_attribute().name(), "offset");
  EXPECT_STREQ(first.first_attribute().next_attribute().value(), "3");
  EXPECT_EQ(xml::GetText(first), "0,255");
  EXPECT_STREQ(first.next_sibling().attribute("function").value(), "");
  // A falling range is written in its own order, min first, not sorted.
  EXPECT_EQ(xml::GetText(first.next_sibling()), "9,8");
  EXPECT_FALSE(first.next_sibling().next_sibling());
}

TEST(DmxRange, WhiteTypesSurviveSaveAndLoad) {
  struct Case {
    TRangeType type;
    const char* written;
  } cases[] = {{rtColdWhite, "White"}, {rtColdWhiteLsb, "White LSB"}, {rtWarmWhite, "Warm White"}};
  // Cold white is saved as "White", which differs from both name tables, "Cold White" and "White
  // MSB". It survives because "White" is read as cold white too; a new written name needs such an
  // alias.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    xml::CDocument doc;
    pugi::xml_node parent = doc.append_child("part");
    const CDmxRange original(c.type, 5, 12, 34);
    original.Save(parent);
    EXPECT_STREQ(parent.child("range").attribute("function").value(), c.written);
    // Through text, as the file holds it.
    pugi::xml_document reread;
    ASSERT_TRUE(xml::LoadString(reread, support::XmlText(doc)));
    CDmxRange loaded;
    loaded.Load(reread.child("part").child("range"));
    EXPECT_EQ(loaded, original);
  }
}

TEST(DmxRange, LoadKeepsWhatTheElementDoesNotGive) {
  struct Case {
    const char* xml;
    uint32_t type, offset;
    unsigned min, max;
  } cases[] = {
      // Unknown function keeps the type; offsets are clamped to one universe; numbers keep their low 8 bits.
      {R"(<range function="Strobe" offset="700">300,12</range>)", 63, 511, 44, 12},
      {R"(<range function="Strobe" offset="-3">1,2</range>)", 63, 0, 1, 2},
      {R"(<range function="Unknown" offset="2">1,2</range>)", 63, 2, 1, 2},
      {R"(<range function="Tilt">7,8</range>)", 40, 9, 7, 8},
      {R"(<range offset="4x">  5 , 6</range>)", 63, 4, 5, 66},
      {R"(<range offset="nope"/>)", 63, 9, 55, 66},
      {R"(<range offset="0000000000007">+1,0000000000300</range>)", 63, 7, 1, 44},
      {R"(<range offset="+8">12</range>)", 63, 8, 12, 66},
      {R"(<range>-1,abc</range>)", 63, 9, 255, 66},
      // Blanks around the numbers are skipped, but not between the first number and its comma.
      {"<range>\n\t5,\t\n 6 </range>", 63, 9, 5, 6},
      {"<range>\n\t5\t,\n6\n</range>", 63, 9, 5, 66},
      {"<range><![CDATA[ 7,8 ]]></range>", 63, 9, 7, 8},
      {"<range><b/>1,2</range>", 63, 9, 55, 66},
      // The first attribute of each name counts; names are matched exactly.
      {R"(<range offset="3" label="x" function="Tilt" offset="8" function="Nope">1,2</range>)", 40, 3, 1, 2},
      {R"(<range Function="Tilt" OFFSET="3">1,2</range>)", 63, 9, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    pugi::xml_document doc;
    ASSERT_TRUE(xml::LoadString(doc, c.xml));
    CDmxRange range;
    // Cases other than the Strobe ones start from 9, 55 and 66, so one of these numbers in its
    // expected column marks a field that Load left alone. The setters also mark the range valid,
    // which is taken back here to show that Load sets it.
    if (std::string(c.xml).find("Strobe") == std::string::npos) {
      range.SetOffset(9);
      range.SetMin(55);
      range.SetMax(66);
      range.SetValid(false);
    }
    range.Load(doc.first_child());
    // Some of the numbers traced: 300 keeps 300 - 256 = 44, and -1 becomes 255. "4x" gives 4, as
    // reading stops at the letter, while "nope" has no digit and leaves 9. In "5 , 6" the blank
    // before the comma ends the reading, so max stays 66.
    EXPECT_EQ(range.GetType(), c.type);
    EXPECT_EQ(range.GetOffset(), c.offset);
    EXPECT_EQ(range.GetMin(), c.min);
    EXPECT_EQ(range.GetMax(), c.max);
    // Even an element that gives nothing usable, such as offset="nope" without text, marks the
    // range valid.
    EXPECT_TRUE(range.GetValid());
  }
}

// Each range's function must read as if looked up alone, whatever the range before it named: repeats,
// other spellings of the same name, prefixes and extensions of it, unknown and overlong names.
TEST(DmxRange, FunctionsReadAloneWhateverCameBefore) {
  const std::string longest(64, 'Q');
  const std::string too_long = longest + "Q";
  const std::string sequence[] = {
      "On",        "On",       "ON",     "on",    "O",        "On",     "On ",        "Onx",     "On",
      "",          "",         "Strobe", "Strobe", "Tilt",    "Til",    "Tilt LSB",   "Tilt",    longest,
      longest,     too_long,   too_long, "On",    too_long,   "On",     "Cold White", "White",   "Red",
      "Red MSB",   "red msb",  "Red",
  };
  for (const std::string& function : sequence) {
    SCOPED_TRACE(function);
    const uint32_t alone = CDmxRange::StringToType(function);
    pugi::xml_document doc;
    doc.append_child("range").append_attribute("function").set_value(function.c_str());
    // Starting from rtOff tells an ignored name, which keeps the type, from one that was stored as
    // unknown.
    CDmxRange range(rtOff);
    // The tally is new in each round and made before Load, so its summary shows the repairs of
    // this one element.
    repairs::CTally tally;
    range.Load(doc.first_child());
    EXPECT_EQ(range.GetType(), alone == rtUnknown ? rtOff : alone);
    // An unknown name is noted every time, a repeat too.
    EXPECT_EQ(tally.Summary().find("unknown range functions ignored") != std::string::npos, alone == rtUnknown)
        << tally.Summary();
  }
}

// Every name of every type, with other spellings, prefixes, extensions and texts around the longest
// kept length, read in a scrambled order many times over: names that begin alike keep crowding each
// other out of what was read before, and each must still read as if looked up alone.
TEST(DmxRange, FunctionsBeginningAlikeReadAloneInAnyOrder) {
  std::vector<std::string> pool;
  for (uint32_t type = 0; type <= rtUnknown; ++type) {
    const std::string name = CDmxRange::TypeToString(static_cast<TRangeType>(type));
    pool.push_back(name);
    pool.push_back(CDmxRange::TypeToStringOldStyle(static_cast<TRangeType>(type)));
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    pool.push_back(upper);
    // For the empty name size() - 1 wraps to the largest value, and substr then returns the whole
    // empty text.
    pool.push_back(name.substr(0, name.size() - 1));
    pool.push_back(name + " ");
    pool.push_back(name + "X");
  }
  // 31 characters, so that the long variants below are 30, 31, 32 and 33 long and differ in
  // nothing but length.
  const std::string thirty_one = "Re" + std::string(29, 'd');
  for (const std::string& text : {std::string("R"), std::string("Re"), std::string("Red"), thirty_one,
                                  thirty_one + "d", thirty_one + "dd", thirty_one.substr(0, 30)})
    pool.push_back(text);
  std::vector<uint32_t> alone;
  for (const std::string& text : pool) alone.push_back(CDmxRange::StringToType(text));

  pugi::xml_document doc;
  pugi::xml_attribute function = doc.append_child("range").append_attribute("function");
  uint32_t seed = 12345;
  int wrong = 0;
  for (int i = 0; i < 20000; ++i) {
    // A fixed seed gives the same order in each run; the product simply wraps at 32 bits. About
    // one round in four picks from the whole pool, the others from its last seven texts, the ones
    // beginning with R that were added last.
    seed = seed * 1103515245u + 12345u;
    // Mostly the few names that begin with the same bytes, so they keep displacing each other.
    const std::size_t pick = (seed >> 16) % 4 == 0 ? (seed >> 8) % pool.size() : pool.size() - 1 - (seed >> 8) % 7;
    function.set_value(pool[pick].c_str());
    CDmxRange range(rtOff);
    range.Load(doc.first_child());
    const uint32_t expected = alone[pick] == rtUnknown ? rtOff : alone[pick];
    if (range.GetType() != expected) {
      // Five messages at most, so a broken lookup does not print thousands; the count after the
      // loop still decides.
      if (++wrong <= 5) ADD_FAILURE() << "\"" << pool[pick] << "\" read as " << range.GetType() << ", alone " << expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Threads reading at once each get their own answers.
TEST(DmxRange, ThreadsReadingFunctionsAtOnceKeepTheirOwnAnswers) {
  // Each thread has its own document, ranges and counter, so what the two share is limited to what
  // StringToType and Load use themselves.
  auto read = [](const char* a, const char* b, int& wrong) {
    pugi::xml_document doc;
    pugi::xml_attribute function = doc.append_child("range").append_attribute("function");
    const uint32_t type_a = CDmxRange::StringToType(a);
    const uint32_t type_b = CDmxRange::StringToType(b);
    for (int i = 0; i < 20000; ++i) {
      // Runs of three: rounds 0 to 2 read a, 3 to 5 read b, so both repeats and changes of name
      // occur.
      const bool first = (i / 3) % 2 == 0;
      function.set_value(first ? a : b);
      CDmxRange range;
      range.Load(doc.first_child());
      if (range.GetType() != (first ? type_a : type_b)) ++wrong;
    }
  };
  int wrong_one = 0;
  int wrong_two = 0;
  // std::thread copies its arguments, hence std::ref for the counters. They are read after both
  // joins, when neither thread can write them any more.
  std::thread one(read, "Pan", "Tilt", std::ref(wrong_one));
  std::thread two(read, "Red", "Blue", std::ref(wrong_two));
  one.join();
  two.join();
  EXPECT_EQ(wrong_one, 0);
  EXPECT_EQ(wrong_two, 0);
}

TEST(DmxRange, LoadIgnoresNonElements) {
  pugi::xml_document doc;
  ASSERT_TRUE(xml::LoadString(doc, "<r>text</r>"));
  CDmxRange range;
  range.Load(doc.child("r").first_child());  // a text node
  range.Load(pugi::xml_node());
  EXPECT_EQ(range, CDmxRange());
}

TEST(DmxAddress, LoadFields) {
  struct Case {
    const char* text;
    bool throws;
    unsigned universe, channel;
  } cases[] = {
      {"2:100", false, 1, 100},        {"2.100", false, 1, 100},     {"1:2:3:4:5:junk", false, 0, 2},
      {"1:", true, 0, 7},              {"", true, 9, 7},             {"3", false, 2, 7},
      {"0:70000", false, 255, 4464},   {"+2:-1", false, 1, 65535},   {"2:1a", true, 1, 7},
      {"2: 1", true, 1, 7},            {"1:2:3:x", true, 0, 2},      {"99999999999:1", true, 9, 7},
  };
  // The universe is written from 1 and kept from 0, so "2:100" is universe 1; the channel is kept
  // as written. Numbers too big or too small wrap: universe 0 becomes 255, and channel 70000
  // becomes 70000 - 65536 = 4464.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CDmxAddress address(9, 7);
    if (c.throws)
      EXPECT_THROW(address.Load(c.text), CBadLexicalCast);
    else
      EXPECT_NO_THROW(address.Load(c.text));
    // Fields are stored one by one, so a throw does not undo earlier ones: "2:1a" leaves the new
    // universe 1 with the old channel 7, and "" leaves both 9 and 7.
    EXPECT_EQ(address.GetUniverse(), c.universe);
    EXPECT_EQ(address.GetChannel(), c.channel);
  }
  EXPECT_EQ(CDmxAddress(0, 37).GetString(), "1:37");
}
