#pragma once
// A plain LZW dictionary coder over byte streams with fixed-width codes (no clear or end code),
// used by the coded byte form of a picture.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <queue>
#include <vector>

class CLzwItem {
 public:
  CLzwItem() = default;
  explicit CLzwItem(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {}

  bool operator==(const CLzwItem& other) const { return m_bytes == other.m_bytes; }

  const std::vector<unsigned char>& GetBytes() const { return m_bytes; }

 private:
  std::vector<unsigned char> m_bytes;
};

class CLzw {
 public:
  using TBytes = std::vector<unsigned char>;
  using TDeque = std::deque<unsigned char>;
  using TQueue = std::queue<unsigned char>;

  // Widest code the coder takes; a width outside c_min_width..c_max_width codes nothing.
  static constexpr std::uint8_t c_min_width = 8;
  static constexpr std::uint8_t c_max_width = 16;

  CLzw();

  bool HasCode(unsigned short code) const { return code < m_table.size(); }
  TBytes GetString(unsigned short code) const;
  unsigned short GetCode(const TBytes& bytes) const;
  bool HasString(const TBytes& bytes, unsigned char byte) const;
  void Add(unsigned short code, unsigned char byte);
  void Add(const TBytes& bytes);
  std::size_t GetCount() const { return m_table.size(); }

  void OutputCode(std::uint16_t code, TDeque& output, std::uint8_t width);
  std::uint16_t InputCode(TDeque& input, std::uint8_t width);
  void Output(const TBytes& bytes, TQueue& output) const;

  void Encode(TQueue& input, TDeque& output, std::uint8_t width);
  // Stops once `max_output` bytes were appended: a few bytes of codes can stand for a great many.
  void Decode(TDeque& input, TQueue& output, std::uint8_t width, std::size_t max_output = SIZE_MAX);

 private:
  // Bits still available in `input` for InputCode.
  std::size_t BitsLeft(const TDeque& input) const;

  std::vector<CLzwItem> m_table;
  // Encoding: bits used in the last output byte; decoding: bits not yet read in the first input byte.
  std::uint8_t m_bit_count = 0;
};
