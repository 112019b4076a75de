/*
 * Reads GIF streams into palette-indexed frames and writes them back as GIF89a. Parse takes the
 * header, screen size and global palette, then walks the blocks: a control extension is held until
 * the next image descriptor, whose CGifImage then reads its own descriptor, palette and LZW data
 * in file order. A frame keeps a pointer to its CGif and falls back to that palette and bit count
 * when it has no local palette, so the owner must outlive it, and changing the global palette
 * changes the colours such frames show. Saving builds the whole file in one byte vector, to which
 * each frame appends its blocks.
 */
#include "core/Gif.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "core/Files.h"
#include "core/Log.h"
#include "core/OrlamoImage.h"

namespace {

// LZW codes in a GIF are at most 12 bits wide, so new table entries stop at code 4095 in both the
// reader and the writer.
constexpr unsigned c_max_codes = 4096;
constexpr unsigned c_max_code_width = 12;
constexpr char c_comment[] = "Created with OrlamoPro ";
// WriteCommentExtension writes the length byte 0x17 (23) by hand; a changed text must fail here
// instead of giving a wrong block length.
static_assert(sizeof(c_comment) - 1 == 23);

bool ReadExact(std::FILE* file, unsigned char* buffer, std::size_t count) {
  // A zero count succeeds without touching the file, so the null data() of an empty vector never
  // reaches fread.
  return count == 0 || std::fread(buffer, 1, count, file) == count;
}

// Low byte first: 0x2C 0x01 gives 0x012C, which is 300.
unsigned Le16(const unsigned char* p) { return p[0] | (unsigned{p[1]} << 8); }

void PutLe16(std::vector<unsigned char>& out, unsigned value) {
  out.push_back(static_cast<unsigned char>(value & 0xFF));
  out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void PutText(std::vector<unsigned char>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

bool ReadPalette(std::FILE* file, std::vector<TGifRgb>& palette) {
  // The caller sizes the palette beforehand and that size decides how much is read: 8 entries take
  // 24 bytes. On a short read the palette keeps its old colours.
  std::vector<unsigned char> bytes(palette.size() * 3);
  if (!ReadExact(file, bytes.data(), bytes.size())) return false;
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
  return true;
}

void WritePalette(std::vector<unsigned char>& out, const std::vector<TGifRgb>& palette) {
  for (const TGifRgb& rgb : palette) {
    out.push_back(rgb.red);
    out.push_back(rgb.green);
    out.push_back(rgb.blue);
  }
}

// Skips data sub-blocks up to the terminator; false when the file ends first.
bool SkipSubBlocks(std::FILE* file) {
  unsigned char buffer[255];
  for (;;) {
    const int size = std::fgetc(file);
    if (size == EOF) return false;
    if (size == 0) return true;
    if (!ReadExact(file, buffer, static_cast<std::size_t>(size))) return false;
  }
}

// Reads one sub-block into a zeroed 256-byte buffer; false at the terminator or the end of the file.
bool ReadSubBlock(std::FILE* file, unsigned char (&buffer)[256]) {
  const int size = std::fgetc(file);
  if (size == EOF || size == 0) return false;
  // Zeroing lets ParseApplicationExtension compare names and copy fields at fixed offsets:
  // whatever a short block lacks reads as 0 and not as leftovers of the block before.
  std::memset(buffer, 0, sizeof(buffer));
  return ReadExact(file, buffer, static_cast<std::size_t>(size));
}

unsigned ClampSide(unsigned value) { return std::clamp(value, 1u, CGifImage::c_max_side); }

// `width` bits starting at bit `bit` of `data`, least significant bit first; bytes past the end read as 0.
unsigned ReadCode(const std::vector<unsigned char>& data, std::size_t bit, unsigned width) {
  // Loads up to four bytes from the one holding the first bit, then shifts off the bits before it.
  // The shift is at most 7, leaving 25 bits for the code. For bit 9 and width 3, that is byte 1, a
  // shift of 1 and the mask 7.
  const std::size_t p = bit / 8;
  std::uint32_t word = 0;
  for (std::size_t i = 0; i < 4 && p + i < data.size(); ++i) word |= std::uint32_t{data[p + i]} << (8 * i);
  return (word >> (bit % 8)) & ((1u << width) - 1);
}

// Packs codes of varying width into bytes, lowest bits first. Fewer than 8 bits wait in the
// accumulator between calls, so a 12-bit code fits easily. Put(4, 3) and Put(1, 3) leave 4 | 1 <<
// 3 = 12 with 6 bits waiting, and Flush then writes the byte 0x0C. The output vector is held by
// reference and must outlive the writer.
class CBitWriter {
 public:
  explicit CBitWriter(std::vector<unsigned char>& out) : m_out(out) {}
  void Put(unsigned code, unsigned width) {
    m_accumulator |= std::uint32_t{code} << m_bits;
    m_bits += width;
    while (m_bits >= 8) {
      m_out.push_back(static_cast<unsigned char>(m_accumulator & 0xFF));
      m_accumulator >>= 8;
      m_bits -= 8;
    }
  }
  void Flush() {
    // The last, partly filled byte is padded with zero bits; without this step the end code could
    // be lost.
    if (m_bits > 0) m_out.push_back(static_cast<unsigned char>(m_accumulator & 0xFF));
    m_accumulator = 0;
    m_bits = 0;
  }

 private:
  std::vector<unsigned char>& m_out;
  std::uint32_t m_accumulator = 0;
  unsigned m_bits = 0;
};

// The writer's string table: the code of (string code, next index), found by open addressing.
class CStringIndex {
 public:
  CStringIndex() : m_slots(c_slots, 0) {}
  // 0 when the string is not in the table (no added string has code 0).
  unsigned Find(unsigned prefix, unsigned k) const {
    const std::uint32_t key = Key(prefix, k);
    // The probe ends only at a match or an empty slot, so the table must never fill up. Encode
    // sees to that by clearing it when the codes reach 4096, far below the 8191 slots.
    for (std::size_t i = Hash(key);; i = (i + 1) % c_slots) {
      if (m_slots[i] == 0) return 0;
      if ((m_slots[i] >> 12) == key) return m_slots[i] & 0xFFF;
    }
  }
  void Add(unsigned prefix, unsigned k, unsigned code) {
    const std::uint32_t key = Key(prefix, k);
    std::size_t i = Hash(key);
    while (m_slots[i] != 0) i = (i + 1) % c_slots;
    // One word holds the key in the upper 20 bits and the code in the lower 12. Prefix 5 with
    // index 3 has the key 1284, and with code 18 the slot becomes 1284 * 4096 + 18. Duplicates are
    // not looked for, so Find must have failed first.
    m_slots[i] = key << 12 | code;
  }
  void Clear() { std::fill(m_slots.begin(), m_slots.end(), 0); }

 private:
  static constexpr std::size_t c_slots = 8191;  // about twice the 4096 codes, so probes stay short
  // Prefix codes are below 4096 and indices below 256: 20 bits, never 0 thanks to the offset.
  static std::uint32_t Key(unsigned prefix, unsigned k) { return ((prefix << 8) | k) + 1; }
  // The unsigned product wraps around, which is well defined, and scatters keys that lie close
  // together.
  static std::size_t Hash(std::uint32_t key) { return (key * 2654435761u) % c_slots; }
  std::vector<std::uint32_t> m_slots;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// CGifImage

CGifImage::CGifImage(CGif* owner) : m_owner(owner) {
  // Negative owner sizes become 0 and ClampSide then lifts them to 1, so an owner of 500 x 0 would
  // give a 150 x 1 frame. Without an owner the frame is 1 x 1; the raster is never empty.
  if (owner) {
    m_width = ClampSide(static_cast<unsigned>(std::max(owner->GetWidth(), 0)));
    m_height = ClampSide(static_cast<unsigned>(std::max(owner->GetHeight(), 0)));
  }
  m_raster.assign(std::size_t{m_width} * m_height, 0);
}

void CGifImage::ResizeRaster(unsigned width, unsigned height) {
  // An unchanged size keeps the pixels. Any other size resets them all to index 0, since the old
  // rows would not line up with the new width.
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  m_raster.assign(std::size_t{m_width} * m_height, 0);
}

void CGifImage::SetWidth(unsigned width) { ResizeRaster(ClampSide(width), m_height); }
void CGifImage::SetHeight(unsigned height) { ResizeRaster(m_width, ClampSide(height)); }

int CGifImage::LoadRaster(const unsigned char* buffer) {
  if (!buffer) return 1;
  // The buffer must hold at least width * height bytes; its length cannot be checked here.
  std::copy(buffer, buffer + m_raster.size(), m_raster.begin());
  return 0;
}

const std::vector<TGifRgb>* CGifImage::PaletteInUse() const {
  // A local palette wins over the owner's global one. The pointer refers to the live vector, so it
  // must not be kept across a change of palette or owner.
  if (!m_local_palette.empty()) return &m_local_palette;
  if (m_owner && !m_owner->m_palette.empty()) return &m_owner->m_palette;
  return nullptr;
}

unsigned CGifImage::GetBitsPerPixel() const {
  // m_bits counts only with a local palette or without an owner; otherwise the owner's bit count
  // applies, whatever m_bits says.
  if (!m_local_palette.empty() || !m_owner) return m_bits;
  return m_owner->GetGlobalBitsPerPixel();
}

void CGifImage::SetBitsPerPixel(unsigned bits) {
  // Values above 8 name a number of entries.
  unsigned value = 0;
  // 4 and 16 both give 4 bits, while 256 gives 8. A value not listed changes nothing.
  switch (bits) {
    case 1: case 2: case 4: case 8: value = bits; break;
    case 16: value = 4; break;
    case 32: value = 5; break;
    case 64: value = 6; break;
    case 256: value = 8; break;
    default: return;
  }
  m_bits = value;
  // Growing a local palette appends black entries and shrinking cuts off its tail; the colours in
  // between stay.
  if (!m_local_palette.empty()) m_local_palette.resize(std::size_t{1} << m_bits);
}

// The limit depends on the palette in use at the time of the call: with 3 bits an index of 20
// becomes 7. Set the bit count first.
void CGifImage::SetTransparentIndex(unsigned index) { m_transparent_index = std::min(index, PaletteSize() - 1); }

CColour8 CGifImage::GetColour(unsigned index) const {
  const std::vector<TGifRgb>* palette = PaletteInUse();
  if (!palette || index >= palette->size() || index >= PaletteSize()) return CColour8();
  const TGifRgb& rgb = (*palette)[index];
  return CColour8(rgb.red, rgb.green, rgb.blue);
}

void CGifImage::GetBitmap(COrlamoImage& picture, bool apply_transparency, CColour8 background) const {
  if (!m_owner) return;
  picture.Resize(m_width, m_height, true);
  const CColour8 transparent = GetTransparentColour();
  // With 256 entries any raster byte is a valid subscript; indices beyond the palette get the
  // colour GetColour gives for them.
  CColour8 colours[256];
  for (unsigned i = 0; i < 256; ++i) {
    colours[i] = GetColour(i);
    // The test compares colours, not indices: if entries 2 and 5 are both the transparent colour,
    // pixels of either one become the background.
    if (apply_transparency && m_transparent && colours[i] == transparent) colours[i] = background;
  }
  for (unsigned y = 0; y < m_height; ++y)
    for (unsigned x = 0; x < m_width; ++x) picture.SetPixel(x, y, colours[m_raster[std::size_t{y} * m_width + x]]);
}

void CGifImage::SetBitmap(COrlamoImage& picture, bool keep_size) {
  if (!keep_size) {
    // The setters clamp to 1..150, so a 200 x 100 picture gives a 150 x 100 frame and its columns
    // from 150 on are left out.
    SetWidth(picture.GetWidth());
    SetHeight(picture.GetHeight());
  }
  for (unsigned y = 0; y < m_height; ++y)
    for (unsigned x = 0; x < m_width; ++x)
      m_raster[std::size_t{y} * m_width + x] = static_cast<unsigned char>(GetNearestColour(picture.GetPixel(x, y)));
}

CGifImage& CGifImage::operator=(const CGifImage& other) {
  if (this == &other) return *this;
  COrlamoImage picture;
  // An index means nothing in another palette, so the pixels travel as colours: GetBitmap looks
  // them up in the other frame's palette and SetBitmap finds the nearest entry in this one.
  other.GetBitmap(picture, false, CColour8());
  SetBitmap(picture, false);
  m_duration = other.m_duration;
  m_offset_x = other.m_offset_x;
  m_offset_y = other.m_offset_y;
  // Must come before SetTransparentIndex, which clamps to the palette size that this call may
  // change.
  SetBitsPerPixel(other.m_bits);
  SetTransparentIndex(other.m_transparent_index);
  m_transparent = other.m_transparent;
  m_interlaced = other.m_interlaced;
  return *this;
}

CColour8 CGifImage::GetPixel(unsigned x, unsigned y) const {
  if (x >= m_width || y >= m_height) return CColour8();
  return GetColour(m_raster[std::size_t{y} * m_width + x]);
}

void CGifImage::SetPixel(unsigned x, unsigned y, const CColour8& colour) {
  if (x >= m_width || y >= m_height) return;
  m_raster[std::size_t{y} * m_width + x] = static_cast<unsigned char>(GetNearestColour(colour));
}

unsigned CGifImage::GetNearestColour(const CColour8& colour) const {
  const std::vector<TGifRgb>* palette = PaletteInUse();
  if (!palette) return 0;
  // Entries beyond either the stored palette or its nominal size are not considered, so the result
  // stays below PaletteSize().
  const std::size_t entries = std::min<std::size_t>(palette->size(), PaletteSize());
  unsigned best = 0;
  float best_distance = 500.0f;
  for (std::size_t i = 0; i < entries; ++i) {
    const TGifRgb& rgb = (*palette)[i];
    const float distance = colour.Distance(CColour8(rgb.red, rgb.green, rgb.blue));
    // The strict comparison keeps the lowest index among equally near entries. If no entry is
    // nearer than 500, the result is 0, the same as without a palette.
    if (distance < best_distance) {
      best_distance = distance;
      best = static_cast<unsigned>(i);
    }
  }
  return best;
}

unsigned CGifImage::GetIndex() const { return m_owner ? m_owner->IndexOf(this) : 0xFFFFFFFFu; }

bool CGifImage::ParseImageDescriptor(std::FILE* file) {
  unsigned char d[9];
  if (!ReadExact(file, d, sizeof(d))) return false;
  SetOffsetX(Le16(d));
  SetOffsetY(Le16(d + 2));
  // A stored side of 0 becomes 1 and one above 150 becomes 150, which bounds the memory a frame
  // can ask for to 22500 bytes.
  ResizeRaster(ClampSide(Le16(d + 4)), ClampSide(Le16(d + 6)));
  const unsigned char packed = d[8];
  // The low three bits hold the bit count less one. 0xC1, for example, means a local table,
  // interlaced rows and 2 bits, so 4 entries or 12 bytes follow.
  const unsigned bits = (packed & 7u) + 1;
  m_interlaced = (packed & 0x40) != 0;
  m_local_palette.clear();
  if (packed & 0x80) {
    // The table's stated size is what the file holds, whatever its bit count.
    m_bits = bits;
    // The size set here tells ParseColourMap how many bytes to read; an empty table makes it read
    // nothing and succeed.
    m_local_palette.assign(std::size_t{1} << bits, TGifRgb{});
  } else if (bits == 1 || bits == 2 || bits == 4 || bits == 8) {
    m_bits = bits;
  }
  return true;
}

bool CGifImage::ParseColourMap(std::FILE* file) { return m_local_palette.empty() || ReadPalette(file, m_local_palette); }

void CGifImage::ParseControlExtension(const TGifControlExtension& control) {
  // The delay is in hundredths of a second, low byte first: 0x2C 0x01 is 300, or 3 seconds.
  m_duration = static_cast<float>(control.delay_low | (unsigned{control.delay_high} << 8)) / 100.0f;
  m_transparent = (control.packed & 1) != 0;
  m_transparent_index = std::min<unsigned>(control.transparent_index, PaletteSize() - 1);
  // Bits 2 to 4 hold the disposal method. 0x0D gives method 3, with the transparent flag set in
  // bit 0; methods 4 to 7 are stored as 2.
  const unsigned disposal = (control.packed >> 2) & 7u;
  m_disposal_method = (disposal == 0 || disposal == 1 || disposal == 3) ? disposal : 2;
}

bool CGifImage::ParseCodeSize(std::FILE* file, unsigned& code_size) {
  const int value = std::fgetc(file);
  if (value == EOF || value < 2 || value > 12) return false;
  code_size = static_cast<unsigned>(value);
  return true;
}

bool CGifImage::ParseCompressed(std::FILE* file, std::vector<unsigned char>& data) {
  unsigned char buffer[255];
  for (;;) {
    const int size = std::fgetc(file);
    if (size == EOF) return false;
    if (size == 0) return true;
    const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(size), file);
    // The bytes of a cut-off block are kept before failure is reported, because Load still decodes
    // what arrived.
    data.insert(data.end(), buffer, buffer + got);
    if (got != static_cast<std::size_t>(size)) return false;
  }
}

// Rebuilds the LZW string table while reading: each code after the first adds the previous string
// plus the first index of the current one. With code size 2, clear is 4, end is 5 and new strings
// start at 6. The codes 4, 1, 6, 5 clear the table, emit 1, then define and emit 6 as {1, 1}, so
// three pixels of index 1 result. Pixels the data does not reach stay 0.
void CGifImage::Decode(const std::vector<unsigned char>& data, unsigned code_size) {
  std::fill(m_raster.begin(), m_raster.end(), 0);
  if (code_size < 2 || code_size > 12) return;
  const unsigned clear = 1u << code_size;
  const unsigned end = clear + 1;
  // The slots for the clear and end codes stay empty, so that a code is also its subscript in the
  // table.
  std::vector<CGifString> table(clear + 2);
  for (unsigned v = 0; v < clear; ++v) table[v] = {1, {static_cast<unsigned char>(v)}};

  unsigned next = clear + 2;
  unsigned width = code_size + 1;
  int previous = -1;  // none: the next code is the first after the start or a clear
  std::size_t bit = 0;
  std::size_t out = 0;
  const std::size_t total_bits = data.size() * 8;
  auto emit = [&](const CGifString& s) {
    // A string that would run past the raster is cut to the room left.
    const std::size_t n = std::min<std::size_t>(s.length, m_raster.size() - out);
    std::copy_n(s.data.begin(), n, m_raster.begin() + static_cast<std::ptrdiff_t>(out));
    out += n;
  };

  // Once the raster is full further codes cannot change it.
  while (bit < total_bits && out < m_raster.size()) {
    const unsigned code = ReadCode(data, bit, width);
    bit += width;
    if (code == clear) {
      // Old entries stay in the table but cannot be reached, since a code must be below next; they
      // are overwritten as next climbs again.
      next = clear + 2;
      width = code_size + 1;
      previous = -1;
      continue;
    }
    if (code == end) break;
    if (previous < 0) {
      if (code >= clear) break;  // the first code must stand for itself
      emit(table[code]);
    } else if (code < next) {
      emit(table[code]);
      // A full table is not an error: codes keep being decoded with the existing strings until a
      // clear arrives.
      if (next < c_max_codes) {
        // The table grows before the reference is taken, as emplace_back may move the entries.
        if (next == table.size()) table.emplace_back();
        CGifString& entry = table[next++];
        entry.data = table[static_cast<unsigned>(previous)].data;
        entry.data.push_back(table[code].data.front());
        entry.length = static_cast<std::uint32_t>(entry.data.size());
      }
    } else if (code == next && next < c_max_codes) {
      // The code names the very string it is about to define. That string can only be the previous
      // one followed by its own first index, so it is built first and emitted afterwards.
      if (next == table.size()) table.emplace_back();
      CGifString& entry = table[next++];
      entry.data = table[static_cast<unsigned>(previous)].data;
      entry.data.push_back(entry.data.front());
      entry.length = static_cast<std::uint32_t>(entry.data.size());
      emit(entry);
    } else {
      break;  // a code no encoder could have sent
    }
    previous = static_cast<int>(code);
    // Once next no longer fits, the following code is one bit wider: at width 3 this happens when
    // next reaches 8. Encode must widen at the same code, or everything after it is misread.
    if (next == (1u << width) && width < c_max_code_width) ++width;
  }
}

void CGifImage::DeInterlace() {
  if (m_height < 2) return;
  std::vector<unsigned char> rows(m_raster.size());
  static constexpr unsigned c_start[4] = {0, 4, 2, 1};
  static constexpr unsigned c_step[4] = {8, 8, 4, 2};
  unsigned stored = 0;
  for (unsigned pass = 0; pass < 4; ++pass) {
    // The four passes together visit each row once, while stored counts the rows in file order.
    // For 10 rows the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9, so stored row 2 moves
    // to row 4.
    for (unsigned y = c_start[pass]; y < m_height; y += c_step[pass], ++stored) {
      std::copy_n(m_raster.begin() + static_cast<std::ptrdiff_t>(std::size_t{stored} * m_width), m_width,
                  rows.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * m_width));
    }
  }
  m_raster.swap(rows);
}

int CGifImage::Load(std::FILE* file, const TGifControlExtension* control) {
  if (!ParseImageDescriptor(file) || !ParseColourMap(file)) return 1;
  // Comes after the descriptor and palette because the transparent index is clamped to this
  // frame's palette size. Control is null when no control extension came before the image.
  if (control) ParseControlExtension(*control);
  unsigned code_size = 0;
  if (!ParseCodeSize(file, code_size)) return 1;
  std::vector<unsigned char> data;
  const bool complete = ParseCompressed(file, data);
  // A cut-off stream still shows the rows it holds; the file ends there.
  Decode(data, code_size);
  // Decode fills the rows in file order, so they can be rearranged only now; from here on the
  // raster runs from top to bottom.
  if (m_interlaced) DeInterlace();
  return complete ? 0 : 1;
}

void CGifImage::WriteControlExtension(std::vector<unsigned char>& out) const {
  // Methods 0 to 3 move into bits 2 to 4; anything else is written as 8, which is method 2.
  const unsigned disposal = m_disposal_method <= 3 ? m_disposal_method << 2 : 8;
  const double delay = std::trunc(100.0 * static_cast<double>(m_duration));
  // The range is enforced before the cast, since converting a double that does not fit is
  // undefined. NaN is caught separately because clamp would let it through. 1 second gives 100, a
  // negative duration 0, and the longest delay is 655.35 seconds.
  const unsigned delay16 = std::isnan(delay) ? 0u : static_cast<unsigned>(std::clamp(delay, 0.0, 65535.0));
  out.insert(out.end(), {0x21, 0xF9, 0x04, static_cast<unsigned char>(disposal | (m_transparent ? 1 : 0))});
  PutLe16(out, delay16);
  out.push_back(static_cast<unsigned char>(std::min(m_transparent_index, 255u)));
  out.push_back(0x00);
}

void CGifImage::WriteImageDescriptor(std::vector<unsigned char>& out) const {
  out.push_back(0x2C);
  PutLe16(out, m_offset_x);
  PutLe16(out, m_offset_y);
  PutLe16(out, m_width);
  PutLe16(out, m_height);
  // The table flag is set only if WriteLocalColorTable will write entries; a reader takes the
  // bytes after the descriptor for a palette or for image data by this bit.
  const unsigned packed = ((m_bits - 1) & 7u) | (m_local_palette.empty() ? 0u : 0x80u);
  out.push_back(static_cast<unsigned char>(packed));
}

void CGifImage::WriteLocalColorTable(std::vector<unsigned char>& out) const { WritePalette(out, m_local_palette); }

// Extends the current string while the table knows it, then writes its code, adds the longer
// string and starts again from the index that did not fit. With code size 2, three pixels of index
// 1 give the codes 4, 1, 6, 5 at 3 bits each, packed as 0x8C 0x0B.
std::vector<unsigned char> CGifImage::Encode(unsigned code_size) const {
  std::vector<unsigned char> out;
  CBitWriter writer(out);
  const unsigned clear = 1u << code_size;
  const unsigned end = clear + 1;
  // Indices past the palette cannot be coded at this code size; they take the last colour.
  const unsigned last = std::min(clear, PaletteSize()) - 1;
  auto index = [&](std::size_t i) { return std::min<unsigned>(m_raster[i], last); };

  CStringIndex strings;
  unsigned next = clear + 2;
  unsigned width = code_size + 1;
  writer.Put(clear, width);
  if (!m_raster.empty()) {
    unsigned prefix = index(0);
    for (std::size_t i = 1; i < m_raster.size(); ++i) {
      const unsigned k = index(i);
      if (const unsigned found = strings.Find(prefix, k); found != 0) {
        prefix = found;
        continue;
      }
      writer.Put(prefix, width);
      // The reader grows its width one code later than the table grows here.
      if (next == (1u << width) && width < c_max_code_width) ++width;
      strings.Add(prefix, k, next++);
      // Code 4095 has just been added and no wider code exists, so both sides start over. It is
      // therefore never used as a prefix, which keeps the keys of CStringIndex within 20 bits.
      if (next == c_max_codes) {
        writer.Put(clear, width);
        strings.Clear();
        next = clear + 2;
        width = code_size + 1;
      }
      prefix = k;
    }
    writer.Put(prefix, width);
    // The reader also widens after the last string code, so the end code has to follow the same
    // rule.
    if (next == (1u << width) && width < c_max_code_width) ++width;
  }
  writer.Put(end, width);
  writer.Flush();
  return out;
}

void CGifImage::WriteImageData(std::vector<unsigned char>& out) const {
  const unsigned bits = GetBitsPerPixel();
  // GIF allows no LZW code size below 2, so one-bit pictures use 2 as well.
  const unsigned code_size = bits == 1 ? 2 : bits;
  out.push_back(static_cast<unsigned char>(code_size));
  const std::vector<unsigned char> coded = Encode(code_size);
  // A sub-block's length is a single byte, so 600 coded bytes become blocks of 255, 255 and 90,
  // and a zero length ends the list.
  for (std::size_t at = 0; at < coded.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, coded.size() - at);
    out.push_back(static_cast<unsigned char>(n));
    out.insert(out.end(), coded.begin() + static_cast<std::ptrdiff_t>(at),
               coded.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  out.push_back(0x00);
}

void CGifImage::Save(std::vector<unsigned char>& out) {
  // Rows are written from top to bottom, so the frame is no longer interlaced.
  m_interlaced = false;
  // The control extension goes first because a reader applies it to the image that follows.
  WriteControlExtension(out);
  WriteImageDescriptor(out);
  WriteLocalColorTable(out);
  WriteImageData(out);
}

int CGifImage::Save(std::FILE* file) {
  std::vector<unsigned char> out;
  Save(out);
  return std::fwrite(out.data(), 1, out.size(), file) == out.size() ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------
// CGif

CGif::CGif(CColourManager* colour_manager, int width, int height)
    : m_palette(8), m_width(width), m_height(height), m_colour_manager(colour_manager) {
  // Makes the block's colour opaque black until other data is read or set. The palette starts with
  // eight black entries to match the default of 3 bits.
  m_application_data.colour[3] = 255;
}

CGif::~CGif() { Clear(); }

void CGif::Clear() {
  while (!m_frames.empty()) m_frames.pop_back();
}

float CGif::GetDuration() const {
  float sum = 0.0f;
  for (const auto& frame : m_frames) sum += frame->GetDuration();
  return sum;
}

unsigned CGif::IndexOf(const CGifImage* frame) const {
  for (std::size_t i = 0; i < m_frames.size(); ++i)
    if (m_frames[i].get() == frame) return static_cast<unsigned>(i);
  return 0xFFFFFFFFu;
}

CGifImage* CGif::Insert(int before, int copy_of) {
  auto frame = std::make_unique<CGifImage>(this);
  // The frame itself does not move when its unique_ptr does, so this pointer stays good until the
  // frame is removed.
  CGifImage* added = frame.get();
  // The copy is made before the insertion, so copy_of counts the old positions: Insert(1, 2) puts
  // a copy of frame 2 at index 1 and shifts the later frames up. An index out of range gives a
  // blank frame.
  if (copy_of >= 0 && static_cast<std::size_t>(copy_of) < m_frames.size()) *added = *m_frames[static_cast<std::size_t>(copy_of)];
  const auto at = before <= 0 ? m_frames.begin()
                  : static_cast<std::size_t>(before) >= m_frames.size()
                      ? m_frames.end()
                      : m_frames.begin() + before;
  m_frames.insert(at, std::move(frame));
  return added;
}

CGif& CGif::operator=(const CGif& other) {
  if (this == &other) return *this;
  SetWidth(static_cast<unsigned>(std::max(other.m_width, 0)));
  SetHeight(static_cast<unsigned>(std::max(other.m_height, 0)));
  // Bits and palette must be in place before the frames are copied, because frame assignment
  // matches each pixel to the nearest colour found here.
  m_bits = other.m_bits;
  if (other.m_palette.empty()) {
    m_palette.clear();
  } else {
    m_palette.assign(std::size_t{1} << m_bits, TGifRgb{});
    std::copy_n(other.m_palette.begin(), std::min(m_palette.size(), other.m_palette.size()), m_palette.begin());
  }
  Clear();
  // Each new frame is created with this object as its owner and then takes over the picture and
  // settings; the other object's frames are not shared.
  for (const auto& frame : other.m_frames) *Insert(static_cast<int>(m_frames.size()), -1) = *frame;
  m_loop = other.m_loop;
  m_application_data = other.m_application_data;
  return *this;
}

void CGif::Remove(CGifImage* frame) {
  // Destroys the frame, so the caller's pointer is dead afterwards and later frames move down by
  // one. A pointer that is not in the list removes nothing.
  std::erase_if(m_frames, [frame](const std::unique_ptr<CGifImage>& f) { return f.get() == frame; });
}

void CGif::SetPalette(bool palette) {
  if (!palette) {
    m_palette.clear();
  } else if (m_palette.empty()) {
    m_palette.assign(std::size_t{1} << m_bits, TGifRgb{});
  }
}

void CGif::SetGlobalBitsPerPixel(unsigned bits) {
  const int value = static_cast<int>(std::clamp(bits, 1u, 8u));
  if (value == m_bits) return;
  m_bits = value;
  // A non-empty global palette has exactly 1 << m_bits entries. A new bit count therefore starts
  // it over in black, while setting the current count again returns earlier and keeps the colours.
  if (!m_palette.empty()) m_palette.assign(std::size_t{1} << m_bits, TGifRgb{});
}

CColour8 CGif::GetPaletteColour(unsigned index) const {
  if (index >= m_palette.size()) return CColour8();
  return CColour8(m_palette[index].red, m_palette[index].green, m_palette[index].blue);
}

void CGif::SetPaletteColour(unsigned index, const CColour8& colour) {
  if (index < m_palette.size()) m_palette[index] = {colour.GetRed(), colour.GetGreen(), colour.GetBlue()};
}

bool CGif::ReadHeader(std::FILE* file) {
  unsigned char header[6];
  // Only the first two letters decide; the other four bytes are consumed so that the descriptor
  // comes next.
  return ReadExact(file, header, sizeof(header)) && header[0] == 'G' && header[1] == 'I';
}

bool CGif::ReadDescriptor(std::FILE* file) {
  unsigned char d[7];
  if (!ReadExact(file, d, sizeof(d))) return false;
  m_width = static_cast<int>(Le16(d));
  m_height = static_cast<int>(Le16(d + 2));
  // 0x82 means 3 bits and a global palette of 8 entries, which ReadColourMap then fills. Without
  // the top bit the palette stays as Parse left it, empty.
  m_bits = (d[4] & 7) + 1;
  if (d[4] & 0x80) m_palette.assign(std::size_t{1} << m_bits, TGifRgb{});
  return true;
}

bool CGif::ReadColourMap(std::FILE* file) { return m_palette.empty() || ReadPalette(file, m_palette); }

bool CGif::ParseExtension(std::FILE* file, TGifControlExtension& control, bool& control_pending) {
  const int label = std::fgetc(file);
  switch (label) {
    case EOF:
      return false;
    case 0xF9: {
      unsigned char d[5];
      if (!ReadExact(file, d, sizeof(d))) return false;
      // While one control block waits for its image, a further one is read past and dropped.
      if (!control_pending) {
        control = {d[0], d[1], d[2], d[3], d[4]};
        control_pending = true;
      }
      return std::fgetc(file) == 0;
    }
    case 0xFF:
      // Success is reported even if the file ended inside the block; Parse then meets the end of
      // the file at its next read and returns false.
      ParseApplicationExtension(file);
      return true;
    default:  // comments and anything unknown
      return SkipSubBlocks(file);
  }
}

void CGif::ParseApplicationExtension(std::FILE* file) {
  unsigned char buffer[256];
  while (ReadSubBlock(file, buffer)) {
    if (std::memcmp(buffer, "OrlamoDMX", 9) == 0) {
      m_application_data_found = true;
      if (!ReadSubBlock(file, buffer)) return;
      // The 32 bytes are split at fixed offsets: 20 of data, 4 of colour, 4 of values, and a
      // number with its low byte first, so 0x10 0x27 0 0 reads as 10000.
      std::memcpy(m_application_data.data, buffer, 20);
      std::memcpy(m_application_data.colour, buffer + 20, 4);
      std::memcpy(m_application_data.values, buffer + 24, 4);
      m_application_data.value = buffer[28] | (std::uint32_t{buffer[29]} << 8) | (std::uint32_t{buffer[30]} << 16) |
                                 (std::uint32_t{buffer[31]} << 24);
    }
    if (std::memcmp(buffer, "NETSCAPE2.0", 11) == 0) {
      if (!ReadSubBlock(file, buffer)) return;
      // The first byte of the data block decides, the same one WriteApplicationExtensionLoop sets
      // from m_loop.
      m_loop = buffer[0] != 0;
    }
  }
}

bool CGif::Parse(std::FILE* file) {
  Clear();
  m_palette.clear();
  // A stream that is no GIF counts as handled and leaves no frames; false is kept for a GIF that
  // breaks off, which Load reports.
  if (!ReadHeader(file)) return true;
  if (!ReadDescriptor(file)) return false;
  if (m_width > static_cast<int>(c_max_side) || m_height > static_cast<int>(c_max_side)) {
    core::Log("Gif",
              "Dimensions too big: " + std::to_string(m_width) + "x" + std::to_string(m_height) +
                  " pixels. Maximum allowed dimensions are " + std::to_string(c_max_side) + "x" +
                  std::to_string(c_max_side) + " pixels. Cannot load GIF.",
              2);
    // Returns true because the problem has been logged already; false would make Load add a second
    // message.
    return true;
  }
  if (!ReadColourMap(file)) return false;

  TGifControlExtension control{};
  bool control_pending = false;
  for (;;) {
    // A byte that is none of the three known introducers is passed over and the next one tried.
    const int introducer = std::fgetc(file);
    if (introducer == EOF || introducer == 0x3B) return introducer == 0x3B;
    if (introducer == 0x2C) {
      if (m_frames.size() >= c_max_frames) return true;
      // The frame joins the list before it loads, so a cut-off image is still there with the rows
      // it has.
      m_frames.push_back(std::make_unique<CGifImage>(this));
      const int failed = m_frames.back()->Load(file, control_pending ? &control : nullptr);
      // A control extension applies to one image only; the next starts without one unless the file
      // gives another.
      control_pending = false;
      if (failed) return false;
    } else if (introducer == 0x21) {
      if (!ParseExtension(file, control, control_pending)) return false;
    }
  }
}

void CGif::Load(const std::filesystem::path& path) {
  std::string reason;
  std::FILE* file = files::OpenRegularStream(path, reason);
  if (!file) {
    Clear();
    m_palette.clear();
    return;
  }
  Load(file, path.string());
  // The stream overload leaves the file open for its caller, so it is closed here.
  std::fclose(file);
}

void CGif::Load(std::FILE* file, const std::string& name) {
  Clear();
  m_palette.clear();
  if (!Parse(file))
    core::Log("Gif", "The GIF file \"" + name + "\" is cut short or broken; only what it holds up to there is shown", 1);
}

void CGif::WriteHeader(std::vector<unsigned char>& out) const { PutText(out, "GIF89a"); }

void CGif::WriteDescriptor(std::vector<unsigned char>& out) const {
  PutLe16(out, static_cast<unsigned>(m_width));
  PutLe16(out, static_cast<unsigned>(m_height));
  // Mirrors ReadDescriptor: 3 bits with a palette give 0x82. The reader works out the palette's
  // length from these bits, so they must match what WriteColourMap writes.
  out.push_back(static_cast<unsigned char>(((m_bits - 1) & 7) | (m_palette.empty() ? 0 : 0x80)));
  out.push_back(0);
  out.push_back(0);
}

void CGif::WriteColourMap(std::vector<unsigned char>& out) const { WritePalette(out, m_palette); }

void CGif::WriteApplicationExtension(std::vector<unsigned char>& out) const {
  out.insert(out.end(), {0x21, 0xFF, 0x0B});
  PutText(out, "OrlamoDMX");
  // Two zero bytes fill the nine letters up to the 11 announced by 0x0B; 0x20 is the length of the
  // 32 data bytes.
  out.insert(out.end(), {0x00, 0x00, 0x20});
  const TGifOrlamoDMXData150& d = m_application_data;
  out.insert(out.end(), std::begin(d.data), std::end(d.data));
  out.insert(out.end(), std::begin(d.colour), std::end(d.colour));
  out.insert(out.end(), std::begin(d.values), std::end(d.values));
  // Low half first, then high, each low byte first: 0x00012345 is written as 45 23 01 00.
  PutLe16(out, d.value & 0xFFFF);
  PutLe16(out, d.value >> 16);
  out.push_back(0x00);
}

void CGif::WriteApplicationExtensionLoop(std::vector<unsigned char>& out) const {
  out.insert(out.end(), {0x21, 0xFF, 0x0B});
  PutText(out, "NETSCAPE2.0");
  // A sub-block of three bytes, the loop flag and a 16-bit zero, followed by the terminator.
  out.insert(out.end(), {0x03, static_cast<unsigned char>(m_loop ? 1 : 0), 0x00, 0x00, 0x00});
}

void CGif::WriteCommentExtension(std::vector<unsigned char>& out) const {
  out.insert(out.end(), {0x21, 0xFE, 0x17});
  PutText(out, c_comment);
  out.push_back(0x00);
}

std::vector<unsigned char> CGif::Serialise() {
  std::vector<unsigned char> out;
  WriteHeader(out);
  WriteDescriptor(out);
  // The palette has to follow the descriptor directly, as the reader looks for it there before any
  // block.
  WriteColourMap(out);
  WriteApplicationExtension(out);
  WriteApplicationExtensionLoop(out);
  WriteCommentExtension(out);
  for (auto& frame : m_frames) frame->Save(out);
  out.push_back(0x3B);
  return out;
}

bool CGif::Save(const std::filesystem::path& path) {
  // The file is complete in memory before the path is touched.
  const std::vector<unsigned char> bytes = Serialise();
  return files::WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), "Gif");
}
