/*
 * Checks Base64 in both directions: encoding from strings, byte vectors and files, and decoding
 * single groups or whole texts. Decoding has two forms, one filling a buffer of fixed size and one
 * appending to a vector, and they treat a line break inside the text differently. The group and
 * character tests cover the steps that whole texts are built from.
 */
#include "core/Base64.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

std::string AsText(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST(Base64, Encode) {
  struct Case {
    // Held as std::string because the last row contains a zero byte, which would cut a C string
    // short; its length of 4 is given for the same reason. One leftover byte encodes to two
    // characters and "==", two leftover bytes to three characters and "=".
    std::string plain, coded;
  } cases[] = {
      {"", ""},
      {"a", "YQ=="},
      {"ab", "YWI="},
      {"abc", "YWJj"},
      {"abcd", "YWJjZA=="},
      {std::string("\xff\xfe\x00\x3f", 4), "//4APw=="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(CBase64::Encode(c.plain), c.coded);
    EXPECT_EQ(CBase64::Encode(std::vector<unsigned char>(c.plain.begin(), c.plain.end())), c.coded);
  }
  const unsigned char three[] = {'a', 'b', 'c'};
  EXPECT_EQ(CBase64::EncodeTriplet(three), "YWJj");
}

TEST(Base64, EncodeFile) {
  support::TempDir dir;
  // The zero byte and the final line feed must both survive the reading of the file; the explicit
  // length 5 keeps the zero byte in the test data.
  const auto path = dir.Write("bytes.bin", std::string("ab\0c\n", 5));
  EXPECT_EQ(CBase64::Encode(path), "YWIAYwo=");
  // A path that cannot be read gives an empty text instead of an exception.
  EXPECT_EQ(CBase64::Encode(dir.Path() / "missing.bin"), "");
  EXPECT_EQ(CBase64::Encode(dir.Path()), "");  // a folder is not a file
}

// A group is four characters, and the count says how many bytes came out of it. Padding may stand
// just at the end, after at least two characters: "YW=j" and "Y===" give 0, as does a group with a
// foreign character in it.
TEST(Base64, DecodeTriplet) {
  struct Case {
    const char* group;
    unsigned count;
    const char* bytes;
  } cases[] = {
      {"YWJj", 3, "abc"}, {"YWI=", 2, "ab"}, {"YQ==", 1, "a"}, {"====", 0, ""},
      {"YW=j", 0, ""},    {"Y===", 0, ""},   {"YW\nj", 0, ""}, {"YQ=x", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    unsigned char out[3] = {0, 0, 0};
    const unsigned count = CBase64::DecodeTriplet(c.group, out);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), count), c.bytes);
  }
}

TEST(Base64, DecodeBothForms) {
  struct Case {
    const char* text;
    std::string buffer;  // what the buffer decoder gives
    std::string vector;  // what the vector decoder appends
  } cases[] = {
      {"YWJj", "abc", "abc"},
      {"YWI=", "ab", "ab"},
      {"YWJ", "ab", "ab"},                        // missing pad decodes as if present
      {"  \nYWJj", "abc", "abc"},                 // leading junk skipped by both
      {"YWJj\nYWJj", "abcabc", "abc"},            // inner line break: skipped / ends
      {"YQ==YWJj", "a", "a"},                     // a short group ends decoding
      {"YWJjZA==", "abcd", "abcd"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    unsigned char buffer[16] = {};
    const unsigned count = CBase64::Decode(c.text, buffer, sizeof buffer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), count), c.buffer);
    // The vector already holds one byte, so that decoding which replaced the contents would be
    // caught.
    std::vector<unsigned char> out = {'>'};
    CBase64::Decode(c.text, out);
    EXPECT_EQ(AsText(out), ">" + c.vector);  // appended, not cleared
  }
}

TEST(Base64, DecodeIntoTooSmallBufferFails) {
  unsigned char buffer[4] = {0, 0, 0, 0};
  // 4294967295 is the failure value, -1 as an unsigned number, so a caller must test for it before
  // using the result as a length.
  EXPECT_EQ(CBase64::Decode("YWJj", buffer, 2), 4294967295u);
  EXPECT_EQ(buffer[0], 0);  // nothing of the group that did not fit is written
  // This text decodes to four bytes. The first group fills the three bytes of room, and the second
  // fails for want of one more; with a size of 4 the same text fits exactly.
  EXPECT_EQ(CBase64::Decode("YWJjYQ==", buffer, 3), 4294967295u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "abc");  // earlier groups stay
  EXPECT_EQ(CBase64::Decode("YWJjYQ==", buffer, 4), 4u);
}

TEST(Base64, CharValues) {
  struct Case {
    char c;
    int value;
  } cases[] = {{'A', 0}, {'Z', 25}, {'a', 26}, {'z', 51}, {'0', 52}, {'9', 61}, {'+', 62}, {'/', 63},
               {'=', -1}, {'-', -1}, {'\0', -1}};
  for (const Case& c : cases) EXPECT_EQ(CBase64::GetCharValue(c.c), c.value) << c.c;
  // Ties the two tables together: the value of a character must be its position in the encoding
  // alphabet, or encoded data would not decode to itself.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(CBase64::GetCharValue(CBase64::c_characters_used_for_encoding[i]), i);
}
