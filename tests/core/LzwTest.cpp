/*
 * Exercises CLzw from whole streams down to single codes and table entries. Encode empties a byte
 * queue into a deque of packed codes, and Decode empties that deque into a queue while rebuilding
 * the same table from the codes alone. The table starts with the 256 single bytes and grows from
 * code 256. An object holds both its table and its bit position, so the tests take a fresh one for
 * each stream.
 */
#include "core/Lzw.h"

#include <gtest/gtest.h>

#include <random>

namespace {

CLzw::TDeque Bytes(std::initializer_list<unsigned char> b) { return CLzw::TDeque(b); }

CLzw::TQueue Queue(const std::vector<unsigned char>& b) {
  CLzw::TQueue q;
  for (unsigned char c : b) q.push(c);
  return q;
}

std::vector<unsigned char> Drain(CLzw::TQueue& q) {
  std::vector<unsigned char> out;
  for (; !q.empty(); q.pop()) out.push_back(q.front());
  return out;
}

// Two separate coders are used so that nothing but the coded bytes and the width reaches the
// decoder.
std::vector<unsigned char> RoundTrip(const std::vector<unsigned char>& input, std::uint8_t width) {
  CLzw encoder;
  CLzw::TQueue in = Queue(input);
  CLzw::TDeque coded;
  encoder.Encode(in, coded, width);
  CLzw decoder;
  CLzw::TQueue out;
  decoder.Decode(coded, out, width);
  return Drain(out);
}

}  // namespace

TEST(Lzw, RepeatedByteCodesAndTable) {
  CLzw lzw;
  CLzw::TQueue in = Queue({7, 7, 7, 7});
  CLzw::TDeque out;
  lzw.Encode(in, out, 16);
  // The codes are 7, 256 and 7, low byte first. The first 7 goes out when 7,7 proves new and
  // becomes 256; the next two bytes match 256, and 7,7,7 becomes 257; the last byte goes out at
  // the end.
  EXPECT_EQ(out, Bytes({0x07, 0x00, 0x00, 0x01, 0x07, 0x00}));
  EXPECT_TRUE(in.empty());
  ASSERT_EQ(lzw.GetCount(), 258u);
  EXPECT_EQ(lzw.GetString(256), (CLzw::TBytes{7, 7}));
  EXPECT_EQ(lzw.GetString(257), (CLzw::TBytes{7, 7, 7}));
  EXPECT_EQ(lzw.GetCode({7, 7, 7}), 257);

  CLzw decoder;
  CLzw::TQueue decoded;
  // Code 256 arrives before the decoder has added it, so it must be worked out as the previous
  // string plus its own first byte.
  decoder.Decode(out, decoded, 16);
  EXPECT_EQ(Drain(decoded), (std::vector<unsigned char>{7, 7, 7, 7}));
  EXPECT_TRUE(out.empty());
}

TEST(Lzw, EmptyStreamsAndUnusableWidths) {
  CLzw lzw;
  CLzw::TQueue in;
  CLzw::TDeque out;
  lzw.Encode(in, out, 16);
  EXPECT_TRUE(out.empty());
  CLzw::TQueue decoded;
  lzw.Decode(out, decoded, 16);
  EXPECT_TRUE(decoded.empty());
  EXPECT_EQ(lzw.GetCount(), 256u);

  // A zero width would never consume input; over-wide codes do not fit the code type.
  for (std::uint8_t width : {0, 7, 17}) {
    CLzw coder;
    CLzw::TDeque data = Bytes({1, 2, 3});
    coder.Decode(data, decoded, width);
    EXPECT_TRUE(decoded.empty()) << int(width);
    CLzw::TQueue input = Queue({1, 2, 3});
    CLzw::TDeque coded;
    coder.Encode(input, coded, width);
    EXPECT_TRUE(coded.empty()) << int(width);
  }
}

TEST(Lzw, BitPackingLeastSignificantFirst) {
  CLzw lzw;
  CLzw::TDeque out;
  lzw.OutputCode(1, out, 12);
  lzw.OutputCode(2, out, 12);
  // Code 1 fills the first byte and the low half of the second; code 2 starts in the high half,
  // giving 0x20, and its upper bits make the last byte.
  EXPECT_EQ(out, Bytes({0x01, 0x20, 0x00}));

  CLzw reader;
  EXPECT_EQ(reader.InputCode(out, 12), 1);
  EXPECT_EQ(out.size(), 2u);  // the half-read byte stays in front
  EXPECT_EQ(reader.InputCode(out, 12), 2);
  EXPECT_TRUE(out.empty());

  // Missing high bits read as zero.
  CLzw::TDeque short_input = Bytes({0xAB});
  EXPECT_EQ(CLzw().InputCode(short_input, 16), 0xAB);
}

TEST(Lzw, RoundTripsAcrossWidths) {
  // The fixed seed gives the same bytes on every run, and the small alphabet of seven values makes
  // strings repeat.
  std::mt19937 random(42);
  std::vector<unsigned char> noisy(3000);
  for (auto& b : noisy) b = static_cast<unsigned char>(random() % 7);
  std::vector<unsigned char> text;
  for (int i = 0; i < 200; ++i) text.insert(text.end(), {'a', 'b', 'a', 'b', 'c', static_cast<unsigned char>(i)});

  for (std::uint8_t width : {9, 10, 12, 13, 16}) {
    EXPECT_EQ(RoundTrip(noisy, width), noisy) << int(width);
    EXPECT_EQ(RoundTrip(text, width), text) << int(width);
    EXPECT_EQ(RoundTrip({0}, width), (std::vector<unsigned char>{0})) << int(width);
  }
  // Width 8 leaves no room for new entries: every byte is its own code.
  EXPECT_EQ(RoundTrip(text, 8), text);
}

TEST(Lzw, TableStopsAtTheWidthsReach) {
  std::vector<unsigned char> input;
  // 31 and 251 share no factor, so the values repeat only after 251 bytes. The first pass adds a
  // new pair at nearly every byte, and later passes add longer strings until the 512 codes of 9
  // bits are used up.
  for (int i = 0; i < 4000; ++i) input.push_back(static_cast<unsigned char>((i * 31) % 251));
  CLzw encoder;
  CLzw::TQueue in = Queue(input);
  CLzw::TDeque coded;
  encoder.Encode(in, coded, 9);
  EXPECT_EQ(encoder.GetCount(), 512u);
  CLzw decoder;
  CLzw::TQueue out;
  decoder.Decode(coded, out, 9);
  EXPECT_EQ(Drain(out), input);
  EXPECT_EQ(decoder.GetCount(), 512u);
}

TEST(Lzw, MalformedCodesEndDecoding) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> codes;
    std::vector<unsigned char> expected;
  };
  // After the first code the next free entry is 256. Receiving 256 itself can be resolved, as 5,5;
  // receiving 258 cannot, and what was decoded before it is kept.
  const Case cases[] = {
      {"first code not a byte", {300, 1}, {}},
      {"code past the next entry", {5, 258, 1}, {5}},
      {"next entry is the repeat case", {5, 256, 1}, {5, 5, 5, 1}},
  };
  for (const Case& c : cases) {
    CLzw packer;
    CLzw::TDeque data;
    for (std::uint16_t code : c.codes) packer.OutputCode(code, data, 16);
    CLzw decoder;
    CLzw::TQueue out;
    decoder.Decode(data, out, 16);
    EXPECT_EQ(Drain(out), c.expected) << c.name;
  }
}

TEST(Lzw, TableOperations) {
  CLzw lzw;
  EXPECT_TRUE(lzw.HasCode(255));
  EXPECT_FALSE(lzw.HasCode(256));
  EXPECT_TRUE(lzw.GetString(256).empty());
  // 0 is also the code of the byte 0, so HasString is needed to tell a missing string from that
  // one.
  EXPECT_EQ(lzw.GetCode({1, 2}), 0);
  EXPECT_FALSE(lzw.HasString({1}, 2));
  lzw.Add(1, 2);
  EXPECT_TRUE(lzw.HasString({1}, 2));
  EXPECT_EQ(lzw.GetCode({1, 2}), 256);
  lzw.Add(999, 9);  // a code beyond the table adds the byte alone
  EXPECT_EQ(lzw.GetString(257), (CLzw::TBytes{9}));
  lzw.Add(CLzw::TBytes{4, 5, 6});
  EXPECT_EQ(lzw.GetCode({4, 5, 6}), 258);
  EXPECT_TRUE(CLzwItem({1, 2}) == CLzwItem({1, 2}));
  EXPECT_FALSE(CLzwItem({1, 2}) == CLzwItem({1, 2, 3}));
}

TEST(Lzw, DecodingStopsAtTheOutputLimit) {
  // A run of ever-longer repeat codes stands for far more bytes than it takes.
  std::vector<unsigned char> input(5000, 3);
  CLzw encoder;
  CLzw::TQueue in = Queue(input);
  CLzw::TDeque coded;
  encoder.Encode(in, coded, 16);
  // Decode consumes its input, and the codes are needed again for the zero limit below.
  CLzw::TDeque copy = coded;
  CLzw decoder;
  CLzw::TQueue out;
  out.push(9);
  decoder.Decode(copy, out, 16, 10);
  // The limit counts newly decoded bytes, not the 9 already queued: 1 + 10 = 11. The upper bound
  // leaves room for a last string that runs past the limit.
  EXPECT_GE(out.size(), 11u);
  EXPECT_LT(out.size(), 200u);
  EXPECT_EQ(out.front(), 9);
  CLzw::TQueue none;
  CLzw().Decode(coded, none, 16, 0);
  EXPECT_TRUE(none.empty());
}
