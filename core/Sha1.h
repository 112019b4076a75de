#pragma once
// SHA-1 (FIPS 180-1) over a byte stream fed in pieces.
#include <cstdint>

class SHA1 {
 public:
  SHA1() { Reset(); }
  virtual ~SHA1() = default;
  SHA1(const SHA1&) = default;
  SHA1& operator=(const SHA1&) = default;

  void Reset();
  // Input after the result was taken, or beyond 2^64 bits, corrupts the state.
  void Input(const unsigned char* bytes, unsigned int length);
  void Input(const char* bytes, unsigned int length);
  void Input(unsigned char byte) { Input(&byte, 1); }
  void Input(char byte) { Input(&byte, 1); }
  SHA1& operator<<(const char* text);
  SHA1& operator<<(const unsigned char* text);
  SHA1& operator<<(char byte);
  SHA1& operator<<(unsigned char byte);

  // Finishes the computation on the first call and writes H0..H4 into out[0..4]; false (out
  // untouched) when the state is corrupted.
  bool Result(unsigned int* out);

 private:
  void PadMessage();
  void ProcessMessageBlock();

  uint32_t m_digest[5];
  uint32_t m_length_low;
  uint32_t m_length_high;
  unsigned char m_block[64];
  int32_t m_block_index;
  bool m_computed;
  bool m_corrupted;
};
