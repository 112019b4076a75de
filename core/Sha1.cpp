/*
 * Hashes bytes by gathering them into 64-byte blocks and folding each full block into five 32-bit
 * words. Input fills the block and has it processed when full; the first Result pads and processes
 * what is left, and later calls return the same digest. Reset must come before another message is
 * fed.
 */
#include "core/Sha1.h"

#include <cstring>

namespace {

// Bits must lie between 1 and 31, since a shift by 32 is undefined; 1, 5 and 30 are used here.
constexpr uint32_t Rotate(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

}  // namespace

void SHA1::Reset() {
  m_digest[0] = 0x67452301u;
  m_digest[1] = 0xEFCDAB89u;
  m_digest[2] = 0x98BADCFEu;
  m_digest[3] = 0x10325476u;
  m_digest[4] = 0xC3D2E1F0u;
  m_length_low = 0;
  m_length_high = 0;
  std::memset(m_block, 0, sizeof m_block);
  m_block_index = 0;
  m_computed = false;
  m_corrupted = false;
}

void SHA1::Input(const unsigned char* bytes, unsigned int length) {
  if (length == 0) return;
  if (m_computed || m_corrupted) {
    // The padding is already mixed into the digest, so no more bytes can follow; Result fails from
    // here until Reset. Empty input has returned earlier and does no harm.
    m_corrupted = true;
    return;
  }
  for (unsigned int i = 0; i < length && !m_corrupted; ++i) {
    m_block[m_block_index++] = bytes[i];
    m_length_low += 8;
    // The count is in bits and grows by 8, so the low half wraps to exactly zero and carries into
    // the high half.
    if (m_length_low == 0 && ++m_length_high == 0) m_corrupted = true;
    if (m_block_index == 64) ProcessMessageBlock();
  }
}

void SHA1::Input(const char* bytes, unsigned int length) {
  Input(reinterpret_cast<const unsigned char*>(bytes), length);
}

SHA1& SHA1::operator<<(const char* text) {
  Input(text, static_cast<unsigned int>(std::strlen(text)));
  return *this;
}

SHA1& SHA1::operator<<(const unsigned char* text) {
  return *this << reinterpret_cast<const char*>(text);
}

SHA1& SHA1::operator<<(char byte) {
  Input(byte);
  return *this;
}

SHA1& SHA1::operator<<(unsigned char byte) {
  Input(byte);
  return *this;
}

bool SHA1::Result(unsigned int* out) {
  if (m_corrupted) return false;
  if (!m_computed) {
    PadMessage();
    m_computed = true;
  }
  for (int i = 0; i < 5; ++i) out[i] = m_digest[i];
  return true;
}

void SHA1::ProcessMessageBlock() {
  static constexpr uint32_t k[4] = {0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu, 0xCA62C1D6u};
  uint32_t w[80];
  // Built by shifts, so the words are big-endian whatever the machine's byte order.
  for (int t = 0; t < 16; ++t)
    w[t] = uint32_t{m_block[t * 4]} << 24 | uint32_t{m_block[t * 4 + 1]} << 16 | uint32_t{m_block[t * 4 + 2]} << 8 |
           uint32_t{m_block[t * 4 + 3]};
  for (int t = 16; t < 80; ++t) w[t] = Rotate(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  uint32_t a = m_digest[0], b = m_digest[1], c = m_digest[2], d = m_digest[3], e = m_digest[4];
  for (int t = 0; t < 80; ++t) {
    uint32_t f;
    if (t < 20)
      f = (b & c) | (~b & d);
    else if (t < 40 || t >= 60)
      f = b ^ c ^ d;
    else
      f = (b & c) | (b & d) | (c & d);
    uint32_t temp = Rotate(a, 5) + f + e + w[t] + k[t / 20];
    e = d;
    d = c;
    c = Rotate(b, 30);
    b = a;
    a = temp;
  }
  m_digest[0] += a;
  m_digest[1] += b;
  m_digest[2] += c;
  m_digest[3] += d;
  m_digest[4] += e;
  // PadMessage relies on this to start its extra block at zero.
  m_block_index = 0;
}

void SHA1::PadMessage() {
  // One 0x80 byte, zeros, and the bit length as a big-endian 64-bit number; an extra block when
  // fewer than eight bytes are left for the length.
  m_block[m_block_index++] = 0x80;
  // With 55 bytes pending the index is now 56 and the length still fits; with 56 it is 57 and a
  // second block is needed.
  if (m_block_index > 56) {
    while (m_block_index < 64) m_block[m_block_index++] = 0;
    ProcessMessageBlock();
  }
  while (m_block_index < 56) m_block[m_block_index++] = 0;
  // For a three-byte message the low half is 24, so byte 63 holds 24 and the other length bytes
  // are zero.
  for (int i = 0; i < 4; ++i) {
    m_block[56 + i] = static_cast<unsigned char>(m_length_high >> (24 - 8 * i));
    m_block[60 + i] = static_cast<unsigned char>(m_length_low >> (24 - 8 * i));
  }
  ProcessMessageBlock();
}
