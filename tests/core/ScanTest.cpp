/*
 * Pins the readers that turn text into numbers: a general one that follows scanf, and a quick
 * one-pass one that either gives the same answer or declines. General and Quick bring both into
 * the same TPair, and Show turns that into text so a mismatch prints readably. A table of
 * hand-picked texts and then the ranges of the sample files are run through both. The last tests
 * cover the process locale and formatted output.
 */
#include "core/Scan.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <vector>

#include "core/Printf.h"
#include "core/Xml.h"
#include "tests/support/ShippedSample.h"

TEST(Scan, NumbersLikeScanfConversions) {
  struct UCase {
    const char* text;
    bool ok;
    uint32_t value;
    std::size_t end;
  } unsigned_cases[] = {
      {"12,3", true, 12, 2}, {"  7x", true, 7, 3}, {"-1", true, 4294967295u, 2}, {"+5", true, 5, 2},
      {"x1", false, 0, 0},   {"", false, 0, 0},    {"- 1", false, 0, 0},         {"4294967297", true, 1, 10},
      // Past 64 bits the number reads as the largest whatever its sign; at 64 bits a '-' still negates.
      {"99999999999999999999", true, 4294967295u, 20}, {"-99999999999999999999", true, 4294967295u, 21},
      {"-18446744073709551615", true, 1, 21}, {" \v\f-4x", true, 4294967292u, 5}, {"-", false, 0, 0},
  };
  // The result is the low 32 bits of a wider reading: 4294967297 is 2^32 + 1 and gives 1, while -1
  // gives 4294967295. On failure the position stays at 0, even where a sign came first, as in "-
  // 1".
  for (const UCase& c : unsigned_cases) {
    SCOPED_TRACE(c.text);
    std::size_t pos = 0;
    uint32_t out = 0;
    EXPECT_EQ(scan::Unsigned(c.text, pos, out), c.ok);
    EXPECT_EQ(out, c.value);
    EXPECT_EQ(pos, c.end);
  }
  struct ICase {
    const char* text;
    int32_t value;
  } int_cases[] = {{"3", 3}, {"-1", -1}, {"0x10", 16}, {"010", 8}, {" -0x1f", -31}};
  // The prefix picks the base, as with scanf's %i: "010" is octal 8 and "0x10" is 16.
  for (const ICase& c : int_cases) {
    int32_t out = 0;
    EXPECT_TRUE(scan::Int(c.text, out)) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
  // Starting at 1 shows that the match begins at the position, not at the start of the text. A
  // match moves it past the word, 1 + 7 = 8; a mismatch leaves it there.
  std::size_t pos = 1;
  EXPECT_TRUE(scan::Literal("xChannel 3", pos, "Channel"));
  EXPECT_EQ(pos, 8u);
  EXPECT_FALSE(scan::Literal("xChannel 3", pos, "Index"));
  EXPECT_EQ(pos, 8u);
}

namespace {

struct TPair {
  // How many numbers were read, from 0 to 2.
  int count = 0;
  uint32_t first = 7777;  // values a reading must leave alone when it does not reach them
  uint32_t second = 8888;
  bool operator==(const TPair&) const = default;
};

TPair General(const std::string& text) {
  TPair pair;
  // The explicit string_view picks the general overload; the const char* overload is compared with
  // it in the pair test.
  pair.count = scan::UnsignedPair(std::string_view(text), pair.first, pair.second);
  return pair;
}

// The one-pass reading's answer, or nothing when it hands the text on.
std::optional<TPair> Quick(const std::string& text) {
  TPair pair;
  // Declining differs from finding no number: "x1,2" is answered with a count of 0, while " 5,6"
  // is declined and gives nullopt.
  if (!scan::QuickUnsignedPair(text.c_str(), pair.count, pair.first, pair.second)) return std::nullopt;
  return pair;
}

std::string Show(const TPair& p) {
  return std::to_string(p.count) + ":" + std::to_string(p.first) + "," + std::to_string(p.second);
}

}  // namespace

TEST(Scan, PairsReadAlikeOnBothPaths) {
  struct Case {
    const char* text;
    bool quick;  // the one-pass reading answers by itself
    TPair expected;
  } cases[] = {
      // The forms files hold.
      {"0,255", true, {2, 0, 255}},
      {"7,12", true, {2, 7, 12}},
      {"128,9", true, {2, 128, 9}},
      {"255,0", true, {2, 255, 0}},
      {"000,010", true, {2, 0, 10}},
      // Trailing text is never read.
      {"1,2,3", true, {2, 1, 2}},
      {"1,2 x", true, {2, 1, 2}},
      {"1,2x", true, {2, 1, 2}},
      // Only the first number, or none.
      {"5", true, {1, 5, 8888}},
      {"5,", true, {1, 5, 8888}},
      {"5;6", true, {1, 5, 8888}},
      {"5,x", true, {1, 5, 8888}},
      {"5 ,6", true, {1, 5, 8888}},
      {"", true, {0, 7777, 8888}},
      {"x1,2", true, {0, 7777, 8888}},
      {",2", true, {0, 7777, 8888}},
      // Blanks and signs are the general reading's.
      {" 5,6", false, {2, 5, 6}},
      {"\t\n5,\v6", false, {2, 5, 6}},
      {"5, 6", false, {2, 5, 6}},
      {"+5,-6", false, {2, 5, 4294967290u}},
      {"-1,2", false, {2, 4294967295u, 2}},
      {"5,+", false, {1, 5, 8888}},
      {"5, ", false, {1, 5, 8888}},
      {"-", false, {0, 7777, 8888}},
      {" ", false, {0, 7777, 8888}},
      // Nine digits are still the quick reading's; ten or more, with their overflow, are not.
      {"999999999,123456789", true, {2, 999999999u, 123456789u}},
      {"1000000000,1", false, {2, 1000000000u, 1}},
      {"1,4294967296", false, {2, 1, 0}},
      {"4294967297,1", false, {2, 1, 1}},
      {"1,99999999999999999999", false, {2, 1, 4294967295u}},
      {"0000000000000000000000000000042,7", false, {2, 42, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TPair general = General(c.text);
    EXPECT_EQ(Show(general), Show(c.expected));
    const std::optional<TPair> quick = Quick(c.text);
    // The table also fixes which texts are declined, so a change in what the quick reading accepts
    // fails here even if the values still agree.
    EXPECT_EQ(quick.has_value(), c.quick);
    if (quick) {
      EXPECT_EQ(Show(*quick), Show(general));
    }
    TPair both;
    both.count = scan::UnsignedPair(c.text, both.first, both.second);
    EXPECT_EQ(Show(both), Show(general));
  }
  uint32_t a = 1, b = 2;
  // A null text counts as holding no numbers, and the outputs are expected to keep 1 and 2.
  EXPECT_EQ(scan::UnsignedPair(static_cast<const char*>(nullptr), a, b), 0);
  EXPECT_EQ(a + b, 3u);
}

TEST(Scan, QuickUnsignedOnlyAnswersWhatEveryReadingAgreesOn) {
  const char* texts[] = {"0", "42", "511\"", "9x", "123456789", "1234567890", "99999999999", "", " 4",
                         "-4", "+4", "x", "0012"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    uint32_t quick = 7;
    if (!scan::QuickUnsigned(text, quick)) {
      // A declined text must leave the output untouched, so a caller can go on to another reading.
      EXPECT_EQ(quick, 7u);
      continue;
    }
    int32_t as_int = -1;
    uint32_t as_unsigned = 0;
    ASSERT_TRUE(xml::ParseInt(text, as_int));
    ASSERT_TRUE(scan::Unsigned(text, as_unsigned));
    EXPECT_EQ(static_cast<uint32_t>(as_int), quick);
    EXPECT_EQ(as_unsigned, quick);
  }
  uint32_t out = 0;
  // Nine digits reach at most 999999999, which fits both int32_t and uint32_t; ten digits can
  // exceed either, so they are declined.
  EXPECT_TRUE(scan::QuickUnsigned("123456789", out));
  EXPECT_EQ(out, 123456789u);
  EXPECT_FALSE(scan::QuickUnsigned("1234567890", out));
  EXPECT_FALSE(scan::QuickUnsigned(" 4", out));
  EXPECT_FALSE(scan::QuickUnsigned(nullptr, out));
}

// Every range of the shipped library is read by the one-pass path, with the general reading's values.
TEST(Scan, ShippedRangesTakeTheQuickPathAlike) {
  std::size_t ranges = 0;
  for (const auto& path : support::ShippedPersonalities()) {
    SCOPED_TRACE(path.filename().string());
    pugi::xml_document doc;
    ASSERT_TRUE(xml::LoadFile(doc, path, "test"));
    // A stack of nodes replaces recursion. Children are pushed before the name is tested, so
    // ranges are found at any depth; the order of visits does not matter, as each range is checked
    // by itself.
    std::vector<pugi::xml_node> todo{doc};
    while (!todo.empty()) {
      const pugi::xml_node node = todo.back();
      todo.pop_back();
      for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) todo.push_back(child);
      if (!xml::NameIs(node.name(), "range")) continue;
      ++ranges;
      const std::string text = xml::GetRawTextValue(node);
      const std::optional<TPair> quick = Quick(text);
      // This has to be an ASSERT, since the next line dereferences the optional.
      ASSERT_TRUE(quick.has_value()) << text;
      ASSERT_EQ(Show(*quick), Show(General(text))) << text;
      const char* offset = node.attribute("offset").value();
      uint32_t quick_offset = 0;
      int32_t general_offset = -1;
      ASSERT_TRUE(scan::QuickUnsigned(offset, quick_offset)) << offset;
      ASSERT_TRUE(xml::ParseInt(offset, general_offset)) << offset;
      // Widening to 64 bits compares the unsigned and the signed value without a sign conversion
      // that could make a negative one match.
      ASSERT_EQ(static_cast<int64_t>(quick_offset), general_offset) << offset;
    }
  }
  // Without a minimum count the test would pass if no files or no range elements were found.
  EXPECT_GT(ranges, 1000u);
}

TEST(Scan, DecimalPointIgnoresProcessLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because a later setlocale call may overwrite the string it returned.
  const std::string saved = old ? old : "C";
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "scripts/install-deps makes this locale";
  // Proves that the comma is in force; otherwise the checks below would pass without testing
  // anything.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  std::size_t pos = 0;
  float value = 0;
  EXPECT_TRUE(scan::Float("0.25 1", pos, value));
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_EQ(pos, 4u);
  EXPECT_EQ(strfmt::Printf("%0.2f|%s", 1.5, "x"), "1.50|x");
  // The locale belongs to the whole process, so it is put back for the tests that run afterwards.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Printf, GrowsToFit) {
  EXPECT_EQ(strfmt::Printf("%s-%u", std::string(5000, 'a').c_str(), 7u), std::string(5000, 'a') + "-7");
  // The double nearest to 1.005 lies slightly below it, so two decimals round down to 1.00.
  EXPECT_EQ(strfmt::Printf("%0.2f", 1.005), "1.00");
}
