#include "core/Lzw.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

namespace {

// The table may hold at most 2^width codes, so every code fits its width.
std::size_t TableLimit(std::uint8_t width) { return std::size_t{1} << width; }

bool WidthUsable(std::uint8_t width) { return width >= CLzw::c_min_width && width <= CLzw::c_max_width; }

}  // namespace

CLzw::CLzw() {
  m_table.reserve(256);
  for (unsigned v = 0; v < 256; ++v) m_table.emplace_back(TBytes{static_cast<unsigned char>(v)});
}

CLzw::TBytes CLzw::GetString(unsigned short code) const {
  if (code >= m_table.size()) return {};
  return m_table[code].GetBytes();
}

unsigned short CLzw::GetCode(const TBytes& bytes) const {
  for (std::size_t i = 0; i < m_table.size(); ++i)
    if (m_table[i].GetBytes() == bytes) return static_cast<unsigned short>(i);
  return 0;
}

bool CLzw::HasString(const TBytes& bytes, unsigned char byte) const {
  for (const CLzwItem& item : m_table) {
    const TBytes& entry = item.GetBytes();
    if (entry.size() == bytes.size() + 1 && entry.back() == byte &&
        std::equal(bytes.begin(), bytes.end(), entry.begin()))
      return true;
  }
  return false;
}

void CLzw::Add(unsigned short code, unsigned char byte) {
  TBytes bytes = GetString(code);
  bytes.push_back(byte);
  m_table.emplace_back(bytes);
}

void CLzw::Add(const TBytes& bytes) { m_table.emplace_back(bytes); }

void CLzw::OutputCode(std::uint16_t code, TDeque& output, std::uint8_t width) {
  for (std::uint8_t bit = 0; bit < width; ++bit) {
    if (m_bit_count == 0) output.push_back(0);
    if ((code >> bit) & 1u) output.back() = static_cast<unsigned char>(output.back() | (1u << m_bit_count));
    m_bit_count = static_cast<std::uint8_t>((m_bit_count + 1) % 8);
  }
}

std::uint16_t CLzw::InputCode(TDeque& input, std::uint8_t width) {
  std::uint32_t code = 0;
  for (std::uint8_t bit = 0; bit < width && !input.empty(); ++bit) {
    const unsigned used = m_bit_count == 0 ? 0 : 8u - m_bit_count;
    if ((input.front() >> used) & 1u) code |= 1u << bit;
    if (used == 7) {
      input.pop_front();
      m_bit_count = 0;
    } else {
      m_bit_count = static_cast<std::uint8_t>(7 - used);
    }
  }
  return static_cast<std::uint16_t>(code);
}

std::size_t CLzw::BitsLeft(const TDeque& input) const {
  if (input.empty()) return 0;
  return m_bit_count == 0 ? input.size() * 8 : (input.size() - 1) * 8 + m_bit_count;
}

void CLzw::Output(const TBytes& bytes, TQueue& output) const {
  for (unsigned char b : bytes) output.push(b);
}

void CLzw::Encode(TQueue& input, TDeque& output, std::uint8_t width) {
  if (input.empty() || !WidthUsable(width)) return;
  // Looking strings up by (code of the string, next byte) gives the same codes as a linear search
  // for the first equal entry, without scanning the table for every input byte.
  std::unordered_map<std::uint32_t, std::uint16_t> next;
  {
    // Keyed by text rather than byte vectors: GCC 12 at -O3 takes the vectors' three-way compare
    // for a read of unbounded size.
    std::map<std::string, std::uint16_t> first;
    for (std::size_t i = 0; i < m_table.size(); ++i) {
      const TBytes& entry = m_table[i].GetBytes();
      first.emplace(std::string(entry.begin(), entry.end()), static_cast<std::uint16_t>(i));
    }
    for (std::size_t i = 0; i < m_table.size(); ++i) {
      const TBytes& entry = m_table[i].GetBytes();
      if (entry.size() < 2) continue;
      auto prefix = first.find(std::string(entry.begin(), entry.end() - 1));
      if (prefix != first.end())
        next.emplace(std::uint32_t{prefix->second} << 8 | entry.back(), static_cast<std::uint16_t>(i));
    }
  }
  auto key = [](std::uint16_t code, unsigned char byte) { return std::uint32_t{code} << 8 | byte; };

  TBytes current{input.front()};
  std::uint16_t current_code = GetCode(current);
  input.pop();
  while (!input.empty()) {
    const unsigned char k = input.front();
    input.pop();
    auto found = next.find(key(current_code, k));
    if (found != next.end()) {
      current.push_back(k);
      current_code = found->second;
      continue;
    }
    OutputCode(current_code, output, width);
    if (m_table.size() < TableLimit(width)) {
      const auto code = static_cast<std::uint16_t>(m_table.size());
      current.push_back(k);
      m_table.emplace_back(current);
      next.emplace(key(current_code, k), code);
    }
    current.assign(1, k);
    current_code = GetCode(current);
  }
  OutputCode(current_code, output, width);
}

void CLzw::Decode(TDeque& input, TQueue& output, std::uint8_t width, std::size_t max_output) {
  if (input.empty() || !WidthUsable(width)) return;
  const std::size_t limit = output.size() + std::min(max_output, SIZE_MAX - output.size());
  std::uint16_t previous = InputCode(input, width);
  // The coder's first code is always a single byte; anything else is not our stream.
  if (previous >= 256 || previous >= m_table.size()) return;
  if (max_output == 0) return;
  Output(m_table[previous].GetBytes(), output);
  // Padding bits after the last code never form a code of their own.
  while (BitsLeft(input) >= width && output.size() < limit) {
    const std::uint16_t code = InputCode(input, width);
    TBytes string;
    if (code < m_table.size()) {
      string = m_table[code].GetBytes();
    } else if (code == m_table.size() && m_table.size() < TableLimit(width) &&
               !m_table[previous].GetBytes().empty()) {
      string = m_table[previous].GetBytes();
      string.push_back(string.front());
    } else {
      return;  // refers past the entry the coder could have made
    }
    if (string.empty()) return;
    Output(string, output);
    if (m_table.size() < TableLimit(width)) Add(previous, string.front());
    previous = code;
  }
}
