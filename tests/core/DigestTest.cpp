/*
 * Compares digests with known SHA-1 values and with SHA-1 over expected text. The first tests
 * drive SHA1 directly, through padding, input in pieces and refusal after the end; the next covers
 * the 40-character text form of CDigest. The Hash tests then use Sha1Text as the yardstick: a
 * CHash fed some value must end at the same digest as the bytes that value should turn into.
 */
#include "core/Digest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Colour.h"
#include "core/Date.h"
#include "core/IpAddress.h"
#include "core/Time.h"

namespace {

std::string Sha1Text(const std::string& bytes) {
  SHA1 sha;
  sha.Input(bytes.data(), static_cast<unsigned int>(bytes.size()));
  std::array<uint32_t, 5> words{};
  EXPECT_TRUE(sha.Result(words.data()));
  return CDigest(words).GetString();
}

}  // namespace

TEST(Sha1, StandardVectorsAndPadding) {
  struct Case {
    std::string message;
    std::string digest;
  } cases[] = {
      {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
      {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
      // Lengths around the block end, where the padding needs an extra block or not.
      {std::string(55, 'a'), "C1C8BBDC22796E28C0E15163D20899B65621D65A"},
      {std::string(56, 'a'), "C2DB330F6083854C99D4B5BFB6E8F29F201BE699"},
      {std::string(63, 'a'), "03F09F5B158A7A8CDAD920BDDC29B81C18A551F5"},
      {std::string(64, 'a'), "0098BA824B5C16427BD7A1122A5A442A25EC644D"},
      {std::string(119, 'a'), "EE971065AAA017E0632A8CA6C77BB3BF8B1DFC56"},
      {std::string(120, 'a'), "F34C1488385346A55709BA056DDD08280DD4C6D6"},
      {std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
  };
  // A message is followed by one marker byte and an eight-byte length: 55 + 1 + 8 fills one
  // 64-byte block exactly, while 56 spills into a second. 119 and 120 are the same step one block
  // later. On failure the size is printed, not a text of up to a million letters.
  for (const auto& c : cases) EXPECT_EQ(Sha1Text(c.message), c.digest) << c.message.size();
}

TEST(Sha1, PiecewiseInputAndCorruption) {
  SHA1 sha;
  sha << "ab" << 'c';
  sha.Input("", 0);
  std::array<uint32_t, 5> first{}, second{};
  ASSERT_TRUE(sha.Result(first.data()));
  // Asking again must not pad a second time, so both results have to match.
  ASSERT_TRUE(sha.Result(second.data()));
  EXPECT_EQ(CDigest(first).GetString(), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(first, second);
  sha.Input('d');  // after the result: refused, and the state refuses from now on
  std::array<uint32_t, 5> untouched{7, 7, 7, 7, 7};
  // A refused Result leaves the caller's array alone, hence the 7 that is still there.
  EXPECT_FALSE(sha.Result(untouched.data()));
  EXPECT_EQ(untouched[0], 7u);
  // Reset lifts the refusal and drops the old input, which gives the digest of the empty message.
  sha.Reset();
  ASSERT_TRUE(sha.Result(first.data()));
  EXPECT_EQ(CDigest(first).GetString(), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
}

TEST(Digest, TextForm) {
  CDigest digest(std::array<uint32_t, 5>{0xA9993E36u, 0x4706816Au, 0xBA3E2571u, 0x7850C26Cu, 0x9CD0D89Du});
  const std::string text = "A9993E364706816ABA3E25717850C26C9CD0D89D";
  EXPECT_EQ(digest.GetString(), text);
  CDigest parsed;
  parsed.Parse(text);
  EXPECT_EQ(parsed, digest);
  CDigest lower;
  lower.Parse("a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(lower, digest);
  // Lengths 39, 41 and 0 are not 40, so Parse leaves the earlier value in place.
  for (const std::string& wrong : {text.substr(1), text + "0", std::string()}) {
    CDigest kept = digest;
    kept.Parse(wrong);
    EXPECT_EQ(kept, digest) << wrong.size();
  }
  CDigest partial;
  // Each group of eight characters is read alone: leading blanks are skipped and reading stops at
  // the first character that is no hex digit. So "  1abcZZ" gives 0x1ABC and eight Zs give 0,
  // without spoiling the groups after them.
  partial.Parse("  1abcZZ" "ZZZZZZZZ" "00000002" "00000003" "FFFFFFFF");
  EXPECT_EQ(partial.GetResult(), (std::array<uint32_t, 5>{0x1ABC, 0, 2, 3, 0xFFFFFFFF}));
  EXPECT_EQ(CDigest().GetString(), std::string(40, '0'));
  uint32_t raw[5] = {1, 2, 3, 4, 5};
  CDigest set;
  set.Set(raw);
  EXPECT_EQ(set.GetResult()[4], 5u);
}

// Floats go in with six decimals, strings and paths with their length and a colon in front, and a
// digest as its words without leading zeros, so {1, 2, 3, 4, 5} is "12345". Numbers carry no
// separator: 12, "ab" and 7 run on as "12" + "2:ab" + "7".
TEST(Hash, FeedsValuesAsText) {
  CColour8 red(255, 0, 0, 10);
  struct Case {
    const char* what;
    std::function<void(CHash&)> feed;
    std::string bytes;
  } cases[] = {
      {"nothing", [](CHash&) {}, ""},
      {"unsigned 0", [](CHash& h) { h.Input(0u); }, "0"},
      {"int -1", [](CHash& h) { h.Input(-1); }, "-1"},
      {"float 1", [](CHash& h) { h.Input(1.0f); }, "1.000000"},
      {"float 0.5", [](CHash& h) { h.Input(0.5f); }, "0.500000"},
      {"float -2.25", [](CHash& h) { h.Input(-2.25f); }, "-2.250000"},
      {"digest", [](CHash& h) { h.Input(CDigest(std::array<uint32_t, 5>{1, 2, 3, 4, 5})); }, "12345"},
      {"colour", [&](CHash& h) { h.Input(red); }, "0xFF0000"},
      {"colour16", [&](CHash& h) { h.Input(CColour16(red)); }, "0xFF0000"},
      {"time", [](CHash& h) { CTime t; t.Load("13-05-09-50"); h.Input(t); }, "13-05-09-50"},
      {"date", [](CHash& h) { CDate d; d.Load("2015-03-07"); h.Input(d); }, "2015-03-07"},
      {"address", [](CHash& h) { h.Input(CIpAddress(192, 168, 1, 20, 8080)); }, "192.168.1.20:8080"},
      {"string", [](CHash& h) { h.Input(std::string("abc")); }, "3:abc"},
      {"empty string", [](CHash& h) { h.Input(std::string()); }, "0:"},
      {"path", [](CHash& h) { h.Input(std::filesystem::path("/a/b.xml")); }, "8:/a/b.xml"},
      {"literal", [](CHash& h) { h.Input("xy"); }, "2:xy"},
      {"sequence", [](CHash& h) { h.Input(12u); h.Input(std::string("ab")); h.Input(7); }, "122:ab7"},
  };
  for (const auto& c : cases) {
    CHash hash;
    c.feed(hash);
    EXPECT_EQ(hash.Get().GetString(), Sha1Text(c.bytes)) << c.what;
  }
  EXPECT_EQ(CHash().Get().GetString(), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
}

TEST(Hash, StringsDoNotRunTogether) {
  auto digest = [](std::initializer_list<std::string> texts) {
    CHash hash;
    for (const auto& t : texts) hash.Input(t);
    return hash.Get();
  };
  // The length prefix keeps the pieces apart: {"ab", ""} feeds "2:ab0:" and {"a", "b"} feeds
  // "1:a1:b", where the bare letters would both be "ab".
  EXPECT_NE(digest({"ab", ""}), digest({"a", "b"}));
  EXPECT_NE(digest({"", "ab"}), digest({"ab"}));
  EXPECT_NE(digest({"1:a"}), digest({"1", "a"}));
  EXPECT_EQ(digest({"a", "b"}), digest({"a", "b"}));
  CColour8 opaque(1, 2, 3, 255), clear(1, 2, 3, 0);
  CHash a, b;
  a.Input(opaque);
  b.Input(clear);
  EXPECT_EQ(a.Get(), b.Get());  // alpha is not part of a colour's digest
}

TEST(Hash, GetFinishesOnce) {
  CHash hash;
  hash.Input(std::string("abc"));
  CDigest first = hash.Get();
  EXPECT_EQ(hash.Get(), first);
  hash.Input(5u);  // refused by the finished computation
  EXPECT_EQ(hash.Get(), first);
  // Assignment carries the finished state along, so the copy returns the same digest.
  CHash copy;
  copy = hash;
  EXPECT_EQ(copy.Get(), first);
}
