/*
 * Converts bytes to Base64 text and back. The Encode overloads for vectors, strings and files all
 * end in the pointer and length version, which works three bytes at a time through EncodeTriplet.
 * Both Decode overloads collect four characters and hand them to DecodeTriplet, but they differ in
 * how they treat characters outside the alphabet and in where the bytes go. No state is kept
 * between calls.
 */
#include "core/Base64.h"

#include "core/Files.h"
#include "core/Log.h"

namespace {

// '=' counts as coded although it has no value, because padding must reach DecodeTriplet to tell
// it how many bytes the group holds.
bool IsCoded(char c) { return CBase64::GetCharValue(c) >= 0 || c == '='; }

}  // namespace

int CBase64::GetCharValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Regroups 24 bits into four 6-bit indexes. The bytes 77, 97, 110 ("Man") give 19, 22, 5, 46 and
// so "TWFu".
std::string CBase64::EncodeTriplet(unsigned char a, unsigned char b, unsigned char c) {
  const char* alphabet = c_characters_used_for_encoding;
  return {alphabet[a >> 2], alphabet[((a & 0x03) << 4) | (b >> 4)], alphabet[((b & 0x0F) << 2) | (c >> 6)],
          alphabet[c & 0x3F]};
}

std::string CBase64::EncodeTriplet(const unsigned char* three) { return EncodeTriplet(three[0], three[1], three[2]); }

std::string CBase64::Encode(const unsigned char* data, unsigned int length) {
  std::string out;
  if (!data) return out;
  out.reserve((length + 2u) / 3u * 4u);
  unsigned int i = 0;
  for (; i + 3 <= length; i += 3) out += EncodeTriplet(data + i);
  const unsigned int rest = length - i;
  // One leftover byte fills two characters, two bytes fill three; the zero bytes passed in supply
  // the missing low bits. The single byte "M" becomes "TQ==".
  if (rest == 1) out += EncodeTriplet(data[i], 0, 0).substr(0, 2) + "==";
  if (rest == 2) out += EncodeTriplet(data[i], data[i + 1], 0).substr(0, 3) + "=";
  return out;
}

std::string CBase64::Encode(const std::vector<unsigned char>& data) {
  return Encode(data.data(), static_cast<unsigned int>(data.size()));
}

std::string CBase64::Encode(const std::string& data) {
  return Encode(reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned int>(data.size()));
}

std::string CBase64::Encode(const std::filesystem::path& path) {
  // Through the one open of a regular file: a named pipe, a device or a folder is refused at once.
  std::string bytes;
  std::string reason;
  if (!files::ReadAll(path, bytes, c_max_file, &reason)) {
    core::Log("Base64", "Could not read " + path.string() + ": " + reason, 1);
    return {};
  }
  return Encode(bytes);
}

// Writes just the bytes it counts, so out needs room for three at most. Padding is accepted at the
// end of the group alone: "TQ==" gives one byte, "TQ=A" gives none.
unsigned int CBase64::DecodeTriplet(const char* four, unsigned char* out) {
  int v[4];
  for (int i = 0; i < 4; ++i) v[i] = GetCharValue(four[i]);
  if (v[0] < 0 || v[1] < 0) return 0;
  unsigned int count = 0;
  if (v[2] >= 0 && v[3] >= 0)
    count = 3;
  else if (v[2] >= 0 && four[3] == '=')
    count = 2;
  else if (four[2] == '=' && four[3] == '=')
    count = 1;
  else
    return 0;
  // Padding has the value -1, whose set bits would spoil the other fields, so it enters as 0.
  const uint32_t bits = (static_cast<uint32_t>(v[0]) << 18) | (static_cast<uint32_t>(v[1]) << 12) |
                        (static_cast<uint32_t>(v[2] < 0 ? 0 : v[2]) << 6) | static_cast<uint32_t>(v[3] < 0 ? 0 : v[3]);
  const unsigned char bytes[3] = {static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 8),
                                  static_cast<unsigned char>(bits)};
  for (unsigned int i = 0; i < count; ++i) out[i] = bytes[i];
  return count;
}

unsigned int CBase64::Decode(const std::string& text, unsigned char* buffer, unsigned int capacity) {
  // Without a buffer, text that yields any byte returns c_decode_failed, and text that yields none
  // returns 0.
  if (!buffer) capacity = 0;
  unsigned int written = 0;
  char group[4];
  int filled = 0;
  auto flush = [&]() -> bool {  // false when decoding ends
    unsigned char bytes[3];
    const unsigned int count = DecodeTriplet(group, bytes);
    // written never exceeds capacity here, so the subtraction cannot wrap; adding count to written
    // instead could.
    if (count > capacity - written) {
      written = c_decode_failed;
      return false;
    }
    for (unsigned int i = 0; i < count; ++i) buffer[written++] = bytes[i];
    filled = 0;
    // A group of fewer than three bytes is padded or bad, and either one ends the decoding, so
    // text behind the padding is ignored.
    return count == 3;
  };
  for (char c : text) {
    if (!IsCoded(c)) continue;
    group[filled++] = c;
    if (filled == 4 && !flush()) return written;
  }
  // Text without its padding still decodes: a trailing "TQ" is completed to "TQ==". A single
  // leftover character gives no byte.
  if (filled > 0) {
    while (filled < 4) group[filled++] = '=';
    flush();
  }
  return written;
}

void CBase64::Decode(const std::string& text, std::vector<unsigned char>& out) {
  std::size_t pos = 0;
  while (pos < text.size() && !IsCoded(text[pos])) ++pos;
  // Moves in fixed steps of four from the first coded character, so a line break after a full
  // group lands in the next group and stops the loop there.
  for (; pos < text.size(); pos += 4) {
    // Places past the end of the text stay '=', which completes an unpadded last group.
    char group[4] = {'=', '=', '=', '='};
    for (std::size_t i = 0; i < 4 && pos + i < text.size(); ++i) group[i] = text[pos + i];
    unsigned char bytes[3];
    const unsigned int count = DecodeTriplet(group, bytes);
    out.insert(out.end(), bytes, bytes + count);
    if (count < 3) return;
  }
}
