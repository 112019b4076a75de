/*
 * Builds GIF files in memory, feeds them to the reader and compares frames, palettes and settings;
 * other tests write files and read them back. GifBuilder lays out the blocks in call order, and
 * CodePacker or LiteralCodes supplies the compressed indices for its Data step. ParseBytes hands
 * the result to CGif through a memory stream, and Raster copies a frame's indices out for
 * comparison. Since the builder checks no order, a test must call Header, then Screen, then the
 * blocks, and can leave parts out to make a broken file.
 */
#include "core/Gif.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/OrlamoImage.h"
#include "tests/support/TempDir.h"

namespace {

using TBytes = std::vector<unsigned char>;

// Packs codes least significant bit first, each with its own width.
class CodePacker {
 public:
  // Codes may straddle bytes. Putting 4, 1 and 6 at 3 bits each fills the first byte with 0x8C,
  // and the top bit of the 6 opens a second byte holding 1.
  void Put(unsigned code, unsigned width) {
    for (unsigned b = 0; b < width; ++b, ++m_bit) {
      // A byte is added just when its first bit is due, so the unused high bits of the last byte
      // stay 0.
      if (m_bit % 8 == 0) m_bytes.push_back(0);
      if ((code >> b) & 1u) m_bytes.back() = static_cast<unsigned char>(m_bytes.back() | (1u << (m_bit % 8)));
    }
  }
  const TBytes& Bytes() const { return m_bytes; }

 private:
  TBytes m_bytes;
  unsigned m_bit = 0;
};

// Codes indices as literal codes only, with a clear code before the table would widen the codes.
TBytes LiteralCodes(const TBytes& indices, unsigned code_size) {
  // The clear code is the first number after the literals and the end code follows it, so code
  // size 2 has literals 0 to 3, clear 4 and end 5.
  const unsigned clear = 1u << code_size;
  CodePacker packer;
  unsigned since_clear = 0;
  packer.Put(clear, code_size + 1);
  for (unsigned char index : indices) {
    // At code size 2 this allows two literals between clears. The first adds no table entry and
    // the second adds 6, so the next free code is 7 and 3 bits still do; a third would add 7 and
    // make a decoder move to 4 bits. Each index must be below the clear code or it would be read
    // as a command.
    if (since_clear == clear - 2) {
      packer.Put(clear, code_size + 1);
      since_clear = 0;
    }
    packer.Put(index, code_size + 1);
    ++since_clear;
  }
  packer.Put(clear + 1, code_size + 1);
  return packer.Bytes();
}

// Builds GIF files block by block.
class GifBuilder {
 public:
  GifBuilder& Header(const std::string& text = "GIF89a") {
    Append(text);
    return *this;
  }
  GifBuilder& Screen(unsigned w, unsigned h, int palette_bits = 2) {
    Le16(w);
    Le16(h);
    // Bit 7 announces a global table and the low three bits hold its size in bits less one: 2 bits
    // give 0x81 and four entries. With 0 bits neither the flag nor a table is written.
    m_bytes.push_back(static_cast<unsigned char>(palette_bits > 0 ? 0x80 | (palette_bits - 1) : 0));
    m_bytes.push_back(0);
    m_bytes.push_back(0);
    if (palette_bits > 0) Palette(1u << palette_bits);
    return *this;
  }
  // Entry i is (i, 2i, 3i) truncated to bytes, so every entry is told apart.
  GifBuilder& Palette(unsigned entries) {
    // Truncation matters from entry 86 on, where 3i passes 255: entry 200 is (200, 144, 88).
    for (unsigned i = 0; i < entries; ++i) Raw({uint8(i), uint8(2 * i), uint8(3 * i)});
    return *this;
  }
  GifBuilder& Control(unsigned char packed, unsigned delay, unsigned char index) {
    // The 4 is the length of the fields that follow: packed flags, a two-byte delay in hundredths
    // of a second and the transparent index. The last 0 ends the block.
    Raw({0x21, 0xF9, 0x04, packed});
    Le16(delay);
    Raw({index, 0x00});
    return *this;
  }
  // In the packed byte, 0x80 announces a local table, whose size less one in bits goes in the low
  // three bits, and 0x40 marks interlaced rows. The table itself is not written here, so a caller
  // that sets 0x80 must follow with Palette.
  GifBuilder& Descriptor(unsigned x, unsigned y, unsigned w, unsigned h, unsigned char packed = 0) {
    m_bytes.push_back(0x2C);
    Le16(x);
    Le16(y);
    Le16(w);
    Le16(h);
    m_bytes.push_back(packed);
    return *this;
  }
  GifBuilder& Data(unsigned char code_size, const TBytes& coded) {
    m_bytes.push_back(code_size);
    return SubBlocks(coded);
  }
  GifBuilder& SubBlocks(const TBytes& data, std::size_t chunk = 255) {
    // Each piece is preceded by its length in one byte, so chunk must lie between 1 and 255. 600
    // bytes become pieces of 255, 255 and 90, then the closing 0; empty data writes just the
    // closing 0.
    for (std::size_t at = 0; at < data.size(); at += chunk) {
      const std::size_t n = std::min(chunk, data.size() - at);
      m_bytes.push_back(uint8(n));
      m_bytes.insert(m_bytes.end(), data.begin() + at, data.begin() + at + n);
    }
    m_bytes.push_back(0);
    return *this;
  }
  // A whole frame of literal codes.
  GifBuilder& Frame(unsigned w, unsigned h, const TBytes& indices, unsigned code_size = 2, unsigned char packed = 0) {
    // The caller must pass w * h indices to fill the frame; neither the count nor the values are
    // checked.
    return Descriptor(0, 0, w, h, packed).Data(uint8(code_size), LiteralCodes(indices, code_size));
  }
  GifBuilder& Application(const std::string& id, const TBytes& data) {
    Raw({0x21, 0xFF, uint8(id.size())});
    Append(id);
    return SubBlocks(data);
  }
  // Takes a braced list, so tests that hold their bytes in a vector append them one at a time.
  GifBuilder& Raw(std::initializer_list<unsigned char> bytes) {
    m_bytes.insert(m_bytes.end(), bytes);
    return *this;
  }
  GifBuilder& Trailer() { return Raw({0x3B}); }
  const TBytes& Bytes() const { return m_bytes; }

 private:
  static unsigned char uint8(std::size_t v) { return static_cast<unsigned char>(v & 0xFF); }
  // GIF stores its 16-bit numbers low byte first: 150 becomes 0x96, 0x00.
  void Le16(unsigned v) { Raw({uint8(v), uint8(v >> 8)}); }
  void Append(const std::string& text) { m_bytes.insert(m_bytes.end(), text.begin(), text.end()); }
  TBytes m_bytes;
};

// Reads a byte image through the same path as a file.
void ParseBytes(CGif& gif, const TBytes& bytes) {
  // The stream reads straight from the vector, which must therefore outlive the call; temporaries
  // passed by the tests do. The const_cast does no harm because the stream is opened for reading.
  // A failed ASSERT here returns from this helper and not from the test that called it.
  std::FILE* file = fmemopen(const_cast<unsigned char*>(bytes.data()), bytes.size(), "rb");
  ASSERT_NE(file, nullptr);
  gif.Parse(file);
  std::fclose(file);
}

TBytes Raster(const CGifImage& frame) {
  TBytes out;
  for (unsigned i = 0; i < frame.GetWidth() * frame.GetHeight(); ++i) out.push_back(frame.GetRaster(i));
  return out;
}

void WriteFile(const std::filesystem::path& path, const TBytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // An empty vector still leaves an empty file behind, which the picture test needs; the write is
  // skipped because data() may then be null.
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

TBytes Ramp(std::size_t n, unsigned modulo) {
  TBytes out(n);
  // Ramp(5, 3) is 0, 1, 2, 0, 1.
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(i % modulo);
  return out;
}

}  // namespace

TEST(Gif, ScreenSizeLimitAndHeaders) {
  struct Case {
    std::string header;
    unsigned w, h;
    unsigned frames;
  };
  // A side of 150 is the largest accepted and 151 is refused in either direction. The letters
  // after "GI" may differ from the usual signature, but a wrong second letter yields no frames.
  const Case cases[] = {
      {"GIF89a", 150, 150, 1}, {"GIF87a", 4, 4, 1},   {"GIxyz!", 4, 4, 1},
      {"GXF89a", 4, 4, 0},     {"GIF89a", 151, 10, 0}, {"GIF89a", 10, 151, 0},
  };
  for (const Case& c : cases) {
    CGif gif(nullptr, 10, 10);
    ParseBytes(gif, GifBuilder().Header(c.header).Screen(c.w, c.h).Frame(2, 2, {1, 2, 3, 0}).Trailer().Bytes());
    EXPECT_EQ(gif.GetCount(), c.frames) << c.header << " " << c.w << "x" << c.h;
    // A refused file has no frame 0, so the raster is looked at just for the accepted ones.
    if (c.frames == 1) {
      EXPECT_EQ(Raster(*gif.GetItem(0)), (TBytes{1, 2, 3, 0}));
    }
  }
  // A refused screen keeps the size it stated.
  CGif gif(nullptr, 10, 10);
  ParseBytes(gif, GifBuilder().Header().Screen(151, 10).Bytes());
  EXPECT_EQ(gif.GetWidth(), 151);
  EXPECT_EQ(gif.GetHeight(), 10);
}

TEST(Gif, DescriptorClampsAndPalettes) {
  CGif gif(nullptr, 10, 10);
  ParseBytes(gif, GifBuilder()
                      .Header()
                      .Screen(150, 150, 4)
                      .Descriptor(200, 3, 0, 200)
                      .Data(4, LiteralCodes(Ramp(150, 16), 4))
                      .Trailer()
                      .Bytes());
  ASSERT_EQ(gif.GetCount(), 1u);
  const CGifImage& frame = *gif.GetItem(0);
  // The descriptor stated x 200, y 3, width 0 and height 200. Size is held to 1..150 and the
  // offset is cut to 150, each value on its own. The frame is thus 1 x 150, which is why 150
  // indices were supplied.
  EXPECT_EQ(frame.GetWidth(), 1u);
  EXPECT_EQ(frame.GetHeight(), 150u);
  EXPECT_EQ(frame.GetOffsetX(), 150u);
  EXPECT_EQ(frame.GetOffsetY(), 3u);
  EXPECT_EQ(Raster(frame), Ramp(150, 16));
  EXPECT_TRUE(gif.GetPalette());
  EXPECT_EQ(gif.GetGlobalBitsPerPixel(), 4u);
  // With no local table the frame takes its depth from the global one.
  EXPECT_EQ(frame.GetBitsPerPixel(), 4u);
  EXPECT_FALSE(frame.GetLocalPalette());
}

TEST(Gif, LocalTablesOfEveryStatedSizeAreReadWhole) {
  // A table of 8, 32, 64 or 128 entries must be read whole or the image data is misread.
  for (unsigned bits = 1; bits <= 8; ++bits) {
    const unsigned entries = 1u << bits;
    // GIF image data starts at code size 2 even for two colours, so the one-bit table needs a
    // larger code size than its own depth.
    const unsigned code_size = std::max(bits, 2u);
    CGif gif(nullptr, 10, 10);
    ParseBytes(gif, GifBuilder()
                        .Header()
                        .Screen(4, 4, 0)
                        .Control(0x01, 0, 255)
                        .Descriptor(0, 0, 4, 1, static_cast<unsigned char>(0x80 | (bits - 1)))
                        .Palette(entries)
                        .Data(static_cast<unsigned char>(code_size), LiteralCodes({1, 0, 1, 1}, code_size))
                        .Trailer()
                        .Bytes());
    ASSERT_EQ(gif.GetCount(), 1u) << bits;
    const CGifImage& frame = *gif.GetItem(0);
    EXPECT_TRUE(frame.GetLocalPalette());
    EXPECT_EQ(frame.GetBitsPerPixel(), bits);
    // The control block asked for index 255, which is cut to the last entry of the local table: 7
    // for 3 bits, while 8 bits keep 255. The control block comes before the table, so the limit
    // has to be applied once the table size is known.
    EXPECT_EQ(frame.GetTransparentIndex(), entries - 1) << bits;
    EXPECT_EQ(Raster(frame), (TBytes{1, 0, 1, 1})) << bits;
  }

  CGif gif(nullptr, 10, 10);
  ParseBytes(gif, GifBuilder().Header().Screen(2, 1, 0).Descriptor(0, 0, 2, 1, 0x82).Palette(8).Data(3, LiteralCodes({1, 1}, 3)).Bytes());
  ASSERT_EQ(gif.GetCount(), 1u);
  CGifImage& frame = *gif.GetItem(0);
  // None of these values changes the depth of 3 that the eight-entry table gave. A frame refuses 9
  // outright, whereas the file's global depth setter cuts 12 down to 8.
  for (unsigned refused : {0u, 3u, 9u, 128u}) {
    frame.SetBitsPerPixel(refused);
    EXPECT_EQ(frame.GetBitsPerPixel(), 3u) << refused;
  }
  frame.SetBitsPerPixel(16);  // a count of entries
  EXPECT_EQ(frame.GetBitsPerPixel(), 4u);
  // Sixteen entries end at index 15, so 40 is cut to that.
  frame.SetTransparentIndex(40);
  EXPECT_EQ(frame.GetTransparentIndex(), 15u);
}

TEST(Gif, ControlExtensionFields) {
  struct Case {
    unsigned char packed;
    unsigned delay;
    unsigned char index;
    unsigned disposal;
    bool transparent;
    unsigned expected_index;
  };
  // Bit 0 is the transparency flag and bits 2 to 4 are the disposal method: 0x09 gives transparent
  // and 2. 0x1C holds method 7, which comes out as 2. The index is kept without the flag as well,
  // and 200 is cut to 15 by the 16-entry palette.
  const Case cases[] = {
      {0x09, 150, 3, 2, true, 3},   {0x1C, 0, 0, 2, false, 0}, {0x04, 7, 1, 1, false, 1},
      {0x0C, 7, 1, 3, false, 1},    {0x00, 7, 1, 0, false, 1}, {0x01, 7, 200, 0, true, 15},
  };
  for (const Case& c : cases) {
    CGif gif(nullptr, 10, 10);
    ParseBytes(gif, GifBuilder()
                        .Header()
                        .Screen(2, 2, 4)
                        .Control(c.packed, c.delay, c.index)
                        .Control(0x00, 999, 5)  // only the first one before a frame counts
                        .Frame(2, 2, {1, 1, 1, 1}, 4)
                        .Frame(2, 2, {2, 2, 2, 2}, 4)
                        .Trailer()
                        .Bytes());
    ASSERT_EQ(gif.GetCount(), 2u);
    const CGifImage& frame = *gif.GetItem(0);
    EXPECT_EQ(frame.GetDisposalMethod(), c.disposal) << int(c.packed);
    EXPECT_EQ(frame.GetTransparent(), c.transparent) << int(c.packed);
    EXPECT_EQ(frame.GetTransparentIndex(), c.expected_index) << int(c.packed);
    EXPECT_FLOAT_EQ(frame.GetDuration(), static_cast<float>(c.delay) / 100.0f);
    // The pending extension is dropped after its frame.
    const CGifImage& second = *gif.GetItem(1);
    // The second frame has no control block of its own and shows the defaults, one second and
    // disposal 2. Neither the ignored delay of 999 nor the first frame's values reach it. In the
    // first case the file therefore lasts 1.5 + 1 = 2.5 seconds.
    EXPECT_FLOAT_EQ(second.GetDuration(), 1.0f);
    EXPECT_EQ(second.GetDisposalMethod(), 2u);
    EXPECT_FLOAT_EQ(gif.GetDuration(), frame.GetDuration() + 1.0f);
  }
}

TEST(Gif, InterlacedRowsComeOutInOrder) {
  // Stored rows are picture rows 0, 4, 2, 6, 1, 3, 5, 7; row r is filled with the value r.
  const unsigned order[] = {0, 4, 2, 6, 1, 3, 5, 7};
  TBytes stored;
  // Each stored row is three pixels wide, so a row put in the wrong place shows up as a run of
  // three wrong values.
  for (unsigned r : order) stored.insert(stored.end(), 3, static_cast<unsigned char>(r));
  CGif gif(nullptr, 10, 10);
  ParseBytes(gif, GifBuilder()
                      .Header()
                      .Screen(3, 8, 3)
                      .Frame(3, 8, stored, 3, 0x40)
                      .Frame(3, 1, {5, 6, 7}, 3, 0x40)
                      .Trailer()
                      .Bytes());
  ASSERT_EQ(gif.GetCount(), 2u);
  TBytes expected;
  for (unsigned r = 0; r < 8; ++r) expected.insert(expected.end(), 3, static_cast<unsigned char>(r));
  EXPECT_TRUE(gif.GetItem(0)->GetInterlaced());
  EXPECT_EQ(Raster(*gif.GetItem(0)), expected);
  // A single interlaced row belongs to the first pass; the later passes start at rows 4, 2 and 1,
  // below this picture, and must add nothing.
  EXPECT_EQ(Raster(*gif.GetItem(1)), (TBytes{5, 6, 7}));
}

TEST(Gif, InterlacedPassesOnAnOddHeight) {
  // 11 rows: pass one 0, 8; pass two 4; pass three 2, 6, 10; pass four 1, 3, 5, 7, 9.
  const unsigned order[] = {0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9};
  TBytes stored;
  for (unsigned r : order) stored.push_back(static_cast<unsigned char>(r));
  CGif gif(nullptr, 10, 10);
  // The row numbers reach 10, so the indices need 4 bits. Eleven is no multiple of 8, which makes
  // the passes end at different distances from the bottom edge.
  ParseBytes(gif, GifBuilder().Header().Screen(1, 11, 4).Frame(1, 11, stored, 4, 0x40).Trailer().Bytes());
  ASSERT_EQ(gif.GetCount(), 1u);
  EXPECT_EQ(Raster(*gif.GetItem(0)), Ramp(11, 11));
}

TEST(Gif, LzwCodesOfATwoColourFrame) {
  // Code size 2: literals 0..3, clear 4, end 5; 6 = "1 1", 7 = "1 1 1" grows the width to 4 bits.
  CodePacker packer;
  packer.Put(4, 3);
  packer.Put(1, 3);  // 1
  packer.Put(6, 3);  // 1 1 (the entry being made), table gets 6
  packer.Put(6, 3);  // 1 1, table gets 7 and the width grows
  packer.Put(0, 4);  // 0
  // The clear code is itself still written at the wider width; the narrow width applies from the
  // code after it.
  packer.Put(4, 4);  // clear: back to 3 bits
  packer.Put(3, 3);  // 3
  packer.Put(5, 3);
  CGif gif(nullptr, 10, 10);
  ParseBytes(gif, GifBuilder().Header().Screen(10, 1, 1).Descriptor(0, 0, 10, 1).Data(2, packer.Bytes()).Trailer().Bytes());
  ASSERT_EQ(gif.GetCount(), 1u);
  // The codes give 1, then 1 1, then 1 1, then 0 and 3: seven indices for ten pixels, so the last
  // three stay 0. Index 3 is kept although the palette has just two entries.
  EXPECT_EQ(Raster(*gif.GetItem(0)), (TBytes{1, 1, 1, 1, 1, 0, 3, 0, 0, 0}));
}

TEST(Gif, CodeWidthStaysTwelveOnAFullTable) {
  // Code size 8: 3838 more codes fill the table to 4096; after that codes stay 12 bits wide.
  CodePacker packer;
  unsigned width = 9;
  unsigned next = 258;
  packer.Put(256, width);
  packer.Put(0, width);
  // The first free code is 258 and 4096 - 258 = 3838. The literal 0 before the loop adds no entry
  // because nothing precedes it, while each code in the loop adds one.
  for (int i = 0; i < 3838; ++i) {
    packer.Put(1, width);
    ++next;
    // The width grows as soon as the next free code no longer fits: after 254 rounds it is 512 and
    // codes go from 9 to 10 bits. At 4096 the second condition holds the width at 12, the largest
    // GIF allows.
    if (next == (1u << width) && width < 12) ++width;
  }
  ASSERT_EQ(next, 4096u);
  ASSERT_EQ(width, 12u);
  // The full table takes no more entries, yet its codes must go on decoding until the clear code,
  // after which codes are 9 bits wide again.
  packer.Put(2, 12);
  packer.Put(3, 12);
  packer.Put(256, 12);  // clear
  packer.Put(4, 9);
  packer.Put(257, 9);
  TBytes expected(1 + 3838, 1);
  expected[0] = 0;
  expected.insert(expected.end(), {2, 3, 4});
  CGif gif(nullptr, 10, 10);
  ParseBytes(gif, GifBuilder().Header().Screen(150, 150, 8).Descriptor(0, 0, 150, 150).Data(8, packer.Bytes()).Trailer().Bytes());
  ASSERT_EQ(gif.GetCount(), 1u);
  TBytes raster = Raster(*gif.GetItem(0));
  // The coded data covers 3842 of the 22500 pixels and the rest must be 0.
  expected.resize(raster.size(), 0);
  EXPECT_EQ(raster, expected);
}

TEST(Gif, MalformedImageDataLeavesTheRestZero) {
  struct Case {
    const char* name;
    std::vector<std::pair<unsigned, unsigned>> codes;  // code, width
    TBytes expected;
  };
  // After a clear and one literal the next free code is 6, so 6 is legal there but 7 is not and
  // stops the decoding, dropping the 2 behind it. A 6 straight after a clear has no earlier string
  // to build on. In the last case 1, 6 and 7 yield 1 + 2 + 3 = 6 indices and fill the row; the two
  // codes of 4 bits then find no room.
  const Case cases[] = {
      {"data ends early", {{4, 3}, {1, 3}, {2, 3}}, {1, 2, 0, 0, 0, 0}},
      {"code above the next free code", {{4, 3}, {1, 3}, {7, 3}, {2, 3}, {5, 3}}, {1, 0, 0, 0, 0, 0}},
      {"first code not a literal", {{4, 3}, {6, 3}, {1, 3}}, {0, 0, 0, 0, 0, 0}},
      {"first code after a clear not a literal", {{4, 3}, {2, 3}, {4, 3}, {6, 3}, {1, 3}}, {2, 0, 0, 0, 0, 0}},
      {"end code stops", {{4, 3}, {3, 3}, {5, 3}, {3, 3}}, {3, 0, 0, 0, 0, 0}},
      {"output beyond the raster dropped", {{4, 3}, {1, 3}, {6, 3}, {7, 3}, {7, 4}, {7, 4}}, {1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    CodePacker packer;
    for (auto [code, width] : c.codes) packer.Put(code, width);
    CGif gif(nullptr, 10, 10);
    ParseBytes(gif, GifBuilder().Header().Screen(6, 1, 2).Descriptor(0, 0, 6, 1).Data(2, packer.Bytes()).Trailer().Bytes());
    // Broken image data still leaves a frame, filled up to the point of failure.
    ASSERT_EQ(gif.GetCount(), 1u) << c.name;
    EXPECT_EQ(Raster(*gif.GetItem(0)), c.expected) << c.name;
  }
}

TEST(Gif, ApplicationBlocks) {
  struct Case {
    TBytes loop_data;
    bool loop;
  };
  for (const Case& c : {Case{{1, 0, 0}, true}, Case{{0, 0, 0}, false}}) {
    CGif gif(nullptr, 10, 10);
    // The setting starts as the opposite of what the block says, so the check can pass only if the
    // block was applied.
    gif.SetLoop(!c.loop);
    ParseBytes(gif, GifBuilder()
                        .Header()
                        .Screen(2, 2)
                        .Raw({0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3})
                        .Raw({c.loop_data[0], c.loop_data[1], c.loop_data[2], 0})
                        .Frame(2, 2, {0, 1, 2, 3})
                        .Trailer()
                        .Bytes());
    EXPECT_EQ(gif.GetLoop(), c.loop);
    EXPECT_EQ(gif.GetCount(), 1u);
    // The looping block must not be taken for the program's own 32-byte block.
    EXPECT_FALSE(gif.GetApplicationDataFound());
  }

  TBytes block(32);
  // Every byte differs, so the value of a field tells its offset in the block: 0xB4 is byte 20 and
  // 0xBB is byte 27.
  for (unsigned i = 0; i < 32; ++i) block[i] = static_cast<unsigned char>(0xA0 + i);
  TBytes id = {'O', 'r', 'l', 'a', 'm', 'o', 'D', 'M', 'X', 0, 0};
  GifBuilder builder;
  builder.Header().Screen(2, 2).Raw({0x21, 0xFF, 0x0B});
  for (unsigned char b : id) builder.Raw({b});
  builder.SubBlocks(block).Frame(2, 2, {0, 1, 2, 3}).Trailer();
  CGif gif(nullptr, 10, 10);
  ParseBytes(gif, builder.Bytes());
  ASSERT_TRUE(gif.GetApplicationDataFound());
  const TGifOrlamoDMXData150& data = gif.GetApplicationData();
  EXPECT_EQ(data.data[0], 0xA0);
  EXPECT_EQ(data.colour[0], 0xB4);
  EXPECT_EQ(data.values[3], 0xBB);
  // The last four bytes, 0xBC to 0xBF, are read low byte first.
  EXPECT_EQ(data.value, 0xBFBEBDBCu);
  ASSERT_EQ(gif.GetCount(), 1u);

  // Written back unchanged.
  const TBytes written = gif.Serialise();
  // The identifier, the length 0x20, the 32 bytes and the closing 0 are searched for as one run,
  // so a block written in another layout or split into pieces would not match.
  TBytes expected_block = {0x21, 0xFF, 0x0B};
  expected_block.insert(expected_block.end(), id.begin(), id.end());
  expected_block.push_back(0x20);
  expected_block.insert(expected_block.end(), block.begin(), block.end());
  expected_block.push_back(0);
  EXPECT_NE(std::search(written.begin(), written.end(), expected_block.begin(), expected_block.end()), written.end());

  // A short block leaves the rest zero.
  GifBuilder short_builder;
  short_builder.Header().Screen(2, 2).Raw({0x21, 0xFF, 0x0B});
  for (unsigned char b : id) short_builder.Raw({b});
  short_builder.SubBlocks({1, 2, 3}).Trailer();
  CGif short_gif(nullptr, 10, 10);
  ParseBytes(short_gif, short_builder.Bytes());
  EXPECT_TRUE(short_gif.GetApplicationDataFound());
  EXPECT_EQ(short_gif.GetApplicationData().data[2], 3);
  EXPECT_EQ(short_gif.GetApplicationData().data[3], 0);
  // A newly made block has 255 in this byte, so 0 shows that the missing part of a stored block is
  // not filled from those defaults.
  EXPECT_EQ(short_gif.GetApplicationData().colour[3], 0);
}

TEST(Gif, FailuresEndReadingButKeepEarlierFrames) {
  struct Case {
    const char* name;
    TBytes tail;
    unsigned frames;
  };
  // This frame follows the questionable bytes and shows whether reading went on. With the two bad
  // code sizes, a reader that kept the damaged frame and carried on would end with 3 frames.
  const TBytes good = GifBuilder().Frame(2, 1, {1, 2}).Bytes();
  const Case cases[] = {
      {"code size 1", GifBuilder().Descriptor(0, 0, 2, 1).Raw({1, 0}).Bytes(), 2},
      {"code size 13", GifBuilder().Descriptor(0, 0, 2, 1).Raw({13, 0}).Bytes(), 2},
      {"control without terminator", GifBuilder().Raw({0x21, 0xF9, 4, 0, 0, 0, 0, 7}).Bytes(), 1},
      {"unknown bytes between blocks are skipped", GifBuilder().Raw({0x00, 0x99}).Bytes(), 2},
      {"comment skipped", GifBuilder().Raw({0x21, 0xFE, 2, 'h', 'i', 0}).Bytes(), 2},
  };
  for (const Case& c : cases) {
    GifBuilder builder;
    builder.Header().Screen(2, 1).Frame(2, 1, {3, 3});
    // Tail and good frame are raw bytes, appended between the first frame and the trailer.
    for (unsigned char b : c.tail) builder.Raw({b});
    for (unsigned char b : good) builder.Raw({b});
    builder.Trailer();
    CGif gif(nullptr, 10, 10);
    ParseBytes(gif, builder.Bytes());
    EXPECT_EQ(gif.GetCount(), c.frames) << c.name;
    EXPECT_EQ(Raster(*gif.GetItem(0)), (TBytes{3, 3})) << c.name;
  }
}

TEST(Gif, FrameCountIsBounded) {
  GifBuilder builder;
  builder.Header().Screen(150, 150);
  // Each of these frames takes 12 bytes in the file, a descriptor of 10 and empty image data of 2,
  // yet stands for 22500 pixels. The limit keeps a small file from asking for a huge amount of
  // memory.
  for (unsigned i = 0; i < CGif::c_max_frames + 5; ++i) builder.Descriptor(0, 0, 150, 150).Raw({2, 0});
  CGif gif(nullptr, 10, 10);
  ParseBytes(gif, builder.Trailer().Bytes());
  EXPECT_EQ(gif.GetCount(), CGif::c_max_frames);
}

TEST(Gif, TruncatedFilesNeverReadPastTheEnd) {
  const TBytes full = GifBuilder()
                          .Header()
                          .Screen(6, 6, 3)
                          .Control(0x01, 10, 2)
                          .Descriptor(0, 0, 6, 6, 0x82)
                          .Palette(8)
                          .Data(3, LiteralCodes(Ramp(36, 8), 3))
                          .Frame(6, 6, Ramp(36, 5), 3)
                          .Trailer()
                          .Bytes();
  CGif whole(nullptr, 10, 10);
  ParseBytes(whole, full);
  ASSERT_EQ(whole.GetCount(), 2u);
  // Signature 6, screen block 7 and eight palette entries of 3 bytes make 37, and first_data comes
  // to 37 + 8 + 10 + 24 + 1 = 80.
  const std::size_t header_and_palette = 6 + 7 + 24;
  const std::size_t first_data = header_and_palette + 8 + 10 + 24 + 1;  // control, descriptor, table, code size
  for (std::size_t cut = 0; cut < full.size(); ++cut) {
    // Cutting the file short must never turn EOF into bytes: each prefix is read as far as it goes.
    TBytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    CGif gif(nullptr, 10, 10);
    ParseBytes(gif, prefix);
    if (cut <= header_and_palette) {
      EXPECT_EQ(gif.GetCount(), 0u) << cut;
      continue;
    }
    // Up to here no coded byte has been read. Whether a frame exists yet depends on where the cut
    // falls, so 0 and 1 are both accepted.
    if (cut <= first_data) {
      // A frame cut before its data keeps zero indices and no palette of bytes beyond the end.
      ASSERT_LE(gif.GetCount(), 1u) << cut;
      if (gif.GetCount() == 1) {
        EXPECT_EQ(Raster(*gif.GetItem(0)), TBytes(36, 0)) << cut;
      }
      continue;
    }
    ASSERT_GE(gif.GetCount(), 1u) << cut;
    // Indices read so far match the whole file; the rest stay 0.
    const TBytes got = Raster(*gif.GetItem(0));
    const TBytes want = Ramp(36, 8);
    // Counts the leading indices that are right; everything after them must be 0, so a wrong
    // non-zero value fails wherever it sits. The exact count is left open because it varies with
    // the cut.
    std::size_t same = 0;
    while (same < got.size() && got[same] == want[same]) ++same;
    EXPECT_EQ(TBytes(got.begin() + static_cast<std::ptrdiff_t>(same), got.end()), TBytes(got.size() - same, 0))
        << "cut " << cut;
  }
}

std::string g_gif_log;
// A plain function with a global string, since the sink is set as a function pointer and has
// nowhere to keep state.
void CaptureGifLog(const std::string& source, const std::string& text, int) { g_gif_log += source + ": " + text + "\n"; }

// A file cut short still shows what it holds, and says so in the log; a whole one says nothing.
TEST(Gif, ACutFileIsLogged) {
  const TBytes full =
      GifBuilder().Header().Screen(6, 6, 3).Descriptor(0, 0, 6, 6, 0x82).Palette(8).Data(3, LiteralCodes(Ramp(36, 8), 3)).Trailer().Bytes();
  support::TempDir dir("gif-cut");
  const auto write = [&](const std::string& name, std::size_t size) {
    // The size is passed along because the GIF holds zero bytes, which would otherwise end the
    // string early.
    return dir.Write(name, std::string(reinterpret_cast<const char*>(full.data()), size));
  };
  const std::filesystem::path whole = write("whole.gif", full.size());
  // Six bytes less removes the trailer, the closing 0 of the image data and the last four coded
  // bytes. The next file lacks just the trailer, so its picture is complete but the log must still
  // mention it.
  const std::filesystem::path cut = write("cut.gif", full.size() - 6);
  const std::filesystem::path no_end = write("no end.gif", full.size() - 1);
  g_gif_log.clear();
  core::SetLogSink(&CaptureGifLog);
  for (const std::filesystem::path& path : {whole, cut, no_end}) {
    CGif gif(nullptr, 10, 10);
    gif.Load(path);
    EXPECT_EQ(gif.GetCount(), 1u) << path;
  }
  // Taken out before the text is checked, so later tests don't write into it. The loop above uses
  // EXPECT, which does not leave the test on failure, so this line is reached.
  core::SetLogSink(nullptr);
  EXPECT_EQ(g_gif_log.find("whole.gif"), std::string::npos) << g_gif_log;
  for (const std::filesystem::path& path : {cut, no_end})
    EXPECT_NE(g_gif_log.find("Gif: The GIF file \"" + path.string() + "\" is cut short or broken"), std::string::npos)
        << g_gif_log;
}

TEST(Gif, WriterBytes) {
  CGif gif(nullptr, 3, 2);
  gif.SetLoop(false);
  CGifImage* frame = gif.Insert(0, -1);
  ASSERT_NE(frame, nullptr);
  frame->SetDuration(0.25f);
  frame->SetTransparent(true);
  frame->SetTransparentIndex(99);  // beyond the 8-entry palette: the last index
  frame->SetInterlaced(true);
  const TBytes bytes = gif.Serialise();

  // 0x82 announces a global table of eight entries, the default depth of 3 bits. They are black,
  // which gives the 24 zero bytes added next.
  TBytes expected = {'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0, 0x82, 0, 0};
  expected.insert(expected.end(), 24, 0);
  expected.insert(expected.end(), {0x21, 0xFF, 0x0B, 'O', 'r', 'l', 'a', 'm', 'o', 'D', 'M', 'X', 0, 0, 0x20});
  expected.insert(expected.end(), 23, 0);
  expected.push_back(255);  // opaque colour of a new block
  expected.insert(expected.end(), 8, 0);
  expected.push_back(0);
  // The byte after the length 3 is 0 because looping is off; the reader takes that same byte as
  // the loop setting.
  expected.insert(expected.end(), {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 0, 0, 0, 0});
  const std::string comment = "Created with OrlamoPro ";
  expected.insert(expected.end(), {0x21, 0xFE, 23});
  expected.insert(expected.end(), comment.begin(), comment.end());
  expected.push_back(0);
  // 0x09 combines the default disposal 2 with the transparency flag, 25 is 0.25 seconds in
  // hundredths, and 7 is the index 99 cut to the last entry.
  expected.insert(expected.end(), {0x21, 0xF9, 0x04, 0x09, 25, 0, 7, 0});
  // The packed byte lacks 0x40 although the frame was set to interlaced: rows are written in plain
  // order.
  expected.insert(expected.end(), {0x2C, 0, 0, 0, 0, 3, 0, 2, 0, 0x03, 3});
  ASSERT_GT(bytes.size(), expected.size());
  // The coded data after this prefix is not compared byte by byte; reading the file back further
  // down checks it.
  EXPECT_EQ(TBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
  EXPECT_EQ(bytes.back(), 0x3B);
  // Writing also clears the flag on the frame itself, so the frame matches what was written.
  EXPECT_FALSE(frame->GetInterlaced());

  CGif back(nullptr, 10, 10);
  ParseBytes(back, bytes);
  ASSERT_EQ(back.GetCount(), 1u);
  EXPECT_FALSE(back.GetLoop());
  EXPECT_TRUE(back.GetApplicationDataFound());
  EXPECT_EQ(back.GetItem(0)->GetTransparentIndex(), 7u);
  EXPECT_FLOAT_EQ(back.GetItem(0)->GetDuration(), 0.25f);
  EXPECT_EQ(Raster(*back.GetItem(0)), TBytes(6, 0));
}

// The writer's output is read back by our reader and by SDL2_image, which decodes GIF on its own.
TEST(Gif, WrittenFramesDecodeElsewhereToo) {
  support::TempDir dir("gif");
  // The fixed seed gives the same rasters on each run.
  std::mt19937 random(7);
  struct Case {
    unsigned bits, w, h;
    bool noisy;
  };
  // Noise at 8 bits barely compresses and drives the code table to its limit, while the smooth
  // case has runs of seven equal indices that build long strings. The small cases cover a one-bit
  // palette and a single pixel.
  const Case cases[] = {{8, 150, 150, true}, {8, 150, 150, false}, {1, 17, 5, true}, {4, 150, 3, true}, {3, 1, 1, true}};
  for (const Case& c : cases) {
    CGif gif(nullptr, static_cast<int>(c.w), static_cast<int>(c.h));
    gif.SetGlobalBitsPerPixel(c.bits);
    gif.SetPalette(true);
    CGifImage* frame = gif.Insert(0, -1);
    ASSERT_EQ(frame->GetWidth(), c.w);
    TBytes raster(c.w * c.h);
    for (std::size_t i = 0; i < raster.size(); ++i)
      raster[i] = static_cast<unsigned char>((c.noisy ? random() : i / 7) % (1u << c.bits));
    // LoadRaster returns 0 on success and 1 for a null pointer.
    ASSERT_EQ(frame->LoadRaster(raster.data()), 0);

    const TBytes bytes = gif.Serialise();
    if (c.noisy && c.bits == 8) {
      EXPECT_GT(bytes.size(), 20000u);  // larger than a fixed working buffer
    }
    CGif back(nullptr, 10, 10);
    ParseBytes(back, bytes);
    ASSERT_EQ(back.GetCount(), 1u);
    EXPECT_EQ(Raster(*back.GetItem(0)), raster) << c.bits << " " << c.w << "x" << c.h;

    const auto path = dir.Path() / "frame.gif";
    ASSERT_TRUE(gif.Save(path));
    SDL_Surface* surface = IMG_Load(path.c_str());
    ASSERT_NE(surface, nullptr) << IMG_GetError();
    ASSERT_EQ(static_cast<unsigned>(surface->w), c.w);
    ASSERT_EQ(static_cast<unsigned>(surface->h), c.h);
    // One byte per pixel means that the surface holds palette indices, which can be compared with
    // the raster directly.
    ASSERT_EQ(surface->format->BytesPerPixel, 1);
    TBytes decoded;
    for (unsigned y = 0; y < c.h; ++y) {
      // Rows are found by pitch, since a surface row may be longer than the picture is wide.
      const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * static_cast<unsigned>(surface->pitch);
      decoded.insert(decoded.end(), row, row + c.w);
    }
    SDL_FreeSurface(surface);
    EXPECT_EQ(decoded, raster) << c.bits << " " << c.w << "x" << c.h;
  }
}

TEST(Gif, FrameListAndSettings) {
  CGif gif(nullptr, 400, 0);
  EXPECT_TRUE(gif.GetPalette());
  EXPECT_EQ(gif.GetGlobalBitsPerPixel(), 3u);
  CGifImage* a = gif.Insert(0, -1);
  // The first argument is the position and -1 as the second asks for a blank frame. Position 5 is
  // cut to the end and -3 to the front, so the order becomes c, a, b.
  CGifImage* b = gif.Insert(5, -1);
  CGifImage* c = gif.Insert(-3, -1);
  EXPECT_EQ(a->GetWidth(), 150u);  // the screen's size, within a frame's limits
  EXPECT_EQ(a->GetHeight(), 1u);
  ASSERT_EQ(gif.GetCount(), 3u);
  EXPECT_EQ(gif[0], c);
  EXPECT_EQ(gif[1], a);
  EXPECT_EQ(gif.GetItem(2), b);
  EXPECT_EQ(gif[-1], nullptr);
  EXPECT_EQ(gif.GetItem(3), nullptr);
  EXPECT_EQ(b->GetIndex(), 2u);
  // A frame that is not in the list gives the largest unsigned value.
  EXPECT_EQ(gif.IndexOf(nullptr), 0xFFFFFFFFu);
  // The list is now c, d, a, b; removing d moves a back to index 1.
  CGifImage* d = gif.Insert(1, -1);
  EXPECT_EQ(gif.IndexOf(d), 1u);
  gif.Remove(d);
  EXPECT_EQ(gif.IndexOf(a), 1u);
  gif.Clear();
  EXPECT_EQ(gif.GetCount(), 0u);

  gif.SetWidth(500);
  EXPECT_EQ(gif.GetWidth(), 150);
  gif.SetGlobalBitsPerPixel(12);
  EXPECT_EQ(gif.GetGlobalBitsPerPixel(), 8u);
  gif.SetPalette(false);
  EXPECT_FALSE(gif.GetPalette());

  // This frame refers to the file but is not in its list, so the limits can be tried without
  // changing the count.
  CGifImage frame(&gif);
  frame.SetWidth(0);
  EXPECT_EQ(frame.GetWidth(), 1u);
  frame.SetHeight(151);
  EXPECT_EQ(frame.GetHeight(), 150u);
  // The frame is 1 x 150, so 149 is its last pixel and 150 is already outside.
  frame.SetRaster(149, 9);
  EXPECT_EQ(frame.GetRaster(149), 9);
  EXPECT_EQ(frame.GetRaster(150), 0);
  frame.SetRaster(150, 9);  // beyond the raster: ignored
  EXPECT_EQ(frame.LoadRaster(nullptr), 1);
  frame.SetOffsetX(1000);
  EXPECT_EQ(frame.GetOffsetX(), 150u);
}

TEST(Gif, PaletteColoursAndNearestIndex) {
  CGif gif(nullptr, 3, 1);
  gif.SetGlobalBitsPerPixel(2);
  gif.SetPaletteColour(0, CColour8(10, 10, 10));
  gif.SetPaletteColour(1, CColour8(200, 0, 0, 7));  // alpha is not stored
  gif.SetPaletteColour(2, CColour8(200, 0, 0));
  gif.SetPaletteColour(3, CColour8(0, 0, 255));
  gif.SetPaletteColour(4, CColour8(1, 2, 3));  // beyond the palette: ignored
  EXPECT_EQ(gif.GetPaletteColour(1), CColour8(200, 0, 0));
  EXPECT_EQ(gif.GetPaletteColour(4), CColour8());
  EXPECT_EQ(gif.GetSystemPalette(1, 2), CColour8());

  CGifImage* frame = gif.Insert(0, -1);
  // Entries 1 and 2 hold the same red, both 10, 5 and 5 away in the three channels.
  EXPECT_EQ(frame->GetNearestColour(CColour8(190, 5, 5)), 1u);  // a tie keeps the lower index
  EXPECT_EQ(frame->GetNearestColour(CColour8(0, 0, 0)), 0u);
  frame->SetPixel(1, 0, CColour8(0, 0, 250));
  frame->SetPixel(3, 0, CColour8(0, 0, 250));  // outside: nothing
  EXPECT_EQ(frame->GetRaster(1), 3);
  // Setting a pixel stores the index of the nearest entry, so reading it back gives that entry's
  // blue of 255 and not the 250 that was asked for.
  EXPECT_EQ(frame->GetPixel(1, 0), CColour8(0, 0, 255, 255));
  EXPECT_EQ(frame->GetPixel(0, 1), CColour8());
  // The raster accepts an index that the four-entry palette lacks; it shows when the colour is
  // looked up.
  frame->SetRaster(2, 9);
  EXPECT_EQ(frame->GetPixel(2, 0), CColour8());  // index beyond the palette
  frame->SetTransparentIndex(2);
  EXPECT_EQ(frame->GetTransparentColour(), CColour8(200, 0, 0));

  gif.SetPalette(false);
  EXPECT_EQ(frame->GetPixel(1, 0), CColour8());
  EXPECT_EQ(frame->GetNearestColour(CColour8(0, 0, 250)), 0u);
  gif.SetPalette(true);
  // Switching the palette off drops its colours, so the blue of entry 3 does not return.
  EXPECT_EQ(gif.GetPaletteColour(3), CColour8());  // a new palette is black
}

TEST(Gif, PictureLoadTakesTheFirstFrame) {
  support::TempDir dir("gif");
  // Palette entry i is (i, 2i, 3i); the frame is transparent on index 1, which is not applied.
  const TBytes bytes = GifBuilder()
                           .Header()
                           .Screen(150, 150, 2)
                           .Control(0x01, 0, 1)
                           .Frame(3, 2, {0, 1, 2, 3, 2, 1})
                           .Frame(1, 1, {3})
                           .Trailer()
                           .Bytes();
  // The ending is recognised in capitals too, and so is a file named just "gif" without a dot.
  for (const char* name : {"a.gif", "B.GIF", "gif"}) {
    WriteFile(dir.Path() / name, bytes);
    COrlamoImage picture(5, 5);
    ASSERT_TRUE(picture.Load(dir.Path() / name)) << name;
    // The picture takes the size of the first frame, 3 x 2, and not the 150 x 150 of the screen.
    ASSERT_EQ(picture.GetWidth(), 3) << name;
    ASSERT_EQ(picture.GetHeight(), 2) << name;
    EXPECT_EQ(picture.GetPixel(0u, 0u), CColour8(0, 0, 0, 255));
    EXPECT_EQ(picture.GetPixel(1u, 0u), CColour8(1, 2, 3, 255));
    EXPECT_EQ(picture.GetPixel(0u, 1u), CColour8(3, 6, 9, 255));
    EXPECT_EQ(picture.GetPixel(2u, 1u), CColour8(1, 2, 3, 255));
  }

  // Unreadable GIFs leave the picture as it was.
  WriteFile(dir.Path() / "wide.gif", GifBuilder().Header().Screen(151, 10).Frame(1, 1, {1}).Trailer().Bytes());
  WriteFile(dir.Path() / "empty.gif", {});
  // Signature and screen block take 13 bytes and the palette 12 more, so a cut at 20 falls inside
  // the palette.
  WriteFile(dir.Path() / "cut.gif", TBytes(bytes.begin(), bytes.begin() + 20));
  COrlamoImage picture(4, 4);
  picture.SetPixel(0u, 0u, CColour8(9, 8, 7));
  const COrlamoImage before = picture;
  for (const char* name : {"wide.gif", "empty.gif", "cut.gif", "missing.gif"}) {
    EXPECT_FALSE(picture.Load(dir.Path() / name)) << name;
    EXPECT_TRUE(picture == before) << name;
  }
}

TEST(Gif, FrameToPictureAndBack) {
  CGif gif(nullptr, 3, 1);
  gif.SetGlobalBitsPerPixel(2);
  gif.SetPaletteColour(0, CColour8(0, 0, 0));
  gif.SetPaletteColour(1, CColour8(255, 0, 0));
  gif.SetPaletteColour(2, CColour8(0, 255, 0));
  gif.SetPaletteColour(3, CColour8(0, 255, 0));  // equal colour, different index
  CGifImage* frame = gif.Insert(0, -1);
  // Indices 2 and 3 share one green and 9 lies beyond the palette, which separates matching by
  // colour from matching by index.
  const unsigned char raster[] = {2, 3, 9};
  frame->LoadRaster(raster);
  frame->SetTransparent(true);
  frame->SetTransparentIndex(2);

  COrlamoImage plain;
  frame->GetBitmap(plain, false, CColour8(1, 1, 1, 0));
  ASSERT_EQ(plain.GetWidth(), 3);
  EXPECT_EQ(plain.GetPixel(0u, 0u), CColour8(0, 255, 0));
  EXPECT_EQ(plain.GetPixel(2u, 0u), CColour8());  // index beyond the palette
  COrlamoImage keyed;
  frame->GetBitmap(keyed, true, CColour8(1, 1, 1, 0));
  // Both pixels of the transparent colour take the background, whatever their index.
  EXPECT_EQ(keyed.GetPixel(0u, 0u), CColour8(1, 1, 1, 0));
  EXPECT_EQ(keyed.GetPixel(1u, 0u), CColour8(1, 1, 1, 0));
  // The pixel without a palette entry keeps the empty colour and does not take the background.
  EXPECT_EQ(keyed.GetPixel(2u, 0u), CColour8());

  CGifImage orphan(nullptr);
  COrlamoImage untouched(2, 2);
  // A frame without a file has no palette to draw from, so the target keeps its 2 x 2 size.
  orphan.GetBitmap(untouched, false, CColour8());
  EXPECT_EQ(untouched.GetWidth(), 2);

  COrlamoImage source(200, 2);
  source.Fill(CColour8(250, 10, 0));
  source.SetPixel(1u, 1u, CColour8(0, 200, 0));
  // With false the frame takes the picture's size, 200 cut to 150, and each pixel becomes its
  // nearest entry: (250, 10, 0) is closest to the red at 1.
  frame->SetBitmap(source, false);
  EXPECT_EQ(frame->GetWidth(), 150u);
  EXPECT_EQ(frame->GetHeight(), 2u);
  EXPECT_EQ(frame->GetRaster(0), 1);
  // Raster index 151 is pixel (1, 1) at a width of 150, the one set to green above.
  EXPECT_EQ(frame->GetRaster(151), 2);  // the first of two equal colours
  COrlamoImage small(1, 1);
  small.Fill(CColour8(0, 250, 0));
  frame->SetBitmap(small, true);  // keeps 150 x 2; pixels outside the picture read transparent black
  EXPECT_EQ(frame->GetWidth(), 150u);
  EXPECT_EQ(frame->GetRaster(0), 2);
  // Black at index 0 is the nearest entry for the pixels outside the small picture.
  EXPECT_EQ(frame->GetRaster(1), 0);
}

TEST(Gif, CopiesOfFramesAndFiles) {
  CGif gif(nullptr, 2, 2);
  gif.SetGlobalBitsPerPixel(2);
  gif.SetPaletteColour(1, CColour8(255, 0, 0));
  gif.SetPaletteColour(2, CColour8(0, 0, 255));
  gif.SetLoop(false);
  TGifOrlamoDMXData150 data{};
  data.value = 77;
  gif.SetApplicationData(data);
  CGifImage* first = gif.Insert(0, -1);
  const unsigned char raster[] = {0, 1, 2, 1};
  first->LoadRaster(raster);
  first->SetDuration(0.5f);
  first->SetOffsetX(4);
  first->SetTransparent(true);
  first->SetTransparentIndex(2);

  CGifImage* copy = gif.Insert(0, 1);  // there is no frame at index 1 yet: a blank frame
  EXPECT_EQ(Raster(*copy), TBytes(4, 0));
  // Position 5 is cut to the end, so the order is blank, first, copy. Pixels, timing, offset and
  // transparency must all come along.
  copy = gif.Insert(5, 1);  // first is now at index 1
  ASSERT_EQ(gif.GetCount(), 3u);
  EXPECT_EQ(gif.IndexOf(copy), 2u);
  EXPECT_EQ(Raster(*copy), (TBytes{0, 1, 2, 1}));
  EXPECT_FLOAT_EQ(copy->GetDuration(), 0.5f);
  EXPECT_EQ(copy->GetOffsetX(), 4u);
  EXPECT_TRUE(copy->GetTransparent());
  EXPECT_EQ(copy->GetTransparentIndex(), 2u);

  CGif other(nullptr, 10, 10);
  other = gif;
  EXPECT_EQ(other.GetWidth(), 2);
  EXPECT_EQ(other.GetGlobalBitsPerPixel(), 2u);
  EXPECT_EQ(other.GetPaletteColour(2), CColour8(0, 0, 255));
  EXPECT_FALSE(other.GetLoop());
  EXPECT_EQ(other.GetApplicationData().value, 77u);
  ASSERT_EQ(other.GetCount(), 3u);
  EXPECT_EQ(Raster(*other.GetItem(1)), (TBytes{0, 1, 2, 1}));
  // Assignment makes frames of its own: equal content at different addresses, with indices counted
  // in the new list.
  EXPECT_NE(other.GetItem(1), gif.GetItem(1));
  EXPECT_EQ(other.GetItem(1)->GetIndex(), 1u);
}
