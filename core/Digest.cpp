/*
 * Turns typed values into text, feeds that text to SHA-1 and holds the result as five words. Each
 * typed input is first reduced to one fixed text form, so changing a form, or the order of the
 * Input calls, changes the digests. Feeding marks the hash as pending, and Get then finishes the
 * computation and stores the digest.
 */
#include "core/Digest.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/Colour.h"
#include "core/Date.h"
#include "core/IpAddress.h"
#include "core/Time.h"

// Copies 20 bytes, so `data` must point to at least that many; it need not be aligned.
void CDigest::Set(const void* data) { std::memcpy(m_words.data(), data, sizeof m_words); }

std::string CDigest::GetString() const {
  char text[48];
  std::snprintf(text, sizeof text, "%08X%08X%08X%08X%08X", m_words[0], m_words[1], m_words[2], m_words[3],
                m_words[4]);
  return text;
}

void CDigest::Parse(const std::string& text) {
  if (text.size() != 40) return;
  for (std::size_t w = 0; w < 5; ++w) {
    const char* p = text.data() + w * 8;
    const char* end = p + 8;
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
    // from_chars does not skip white space itself, hence the loop above. It stops at the first
    // character that is not a hexadecimal digit, so "12G45678" gives 0x12.
    uint32_t value = 0;
    std::from_chars(p, end, value, 16);  // a group without a leading digit gives 0
    m_words[w] = value;
  }
}

void CHash::Feed(const std::string& bytes) {
  m_sha.Input(bytes.data(), static_cast<unsigned int>(bytes.size()));
  m_pending = true;
}

void CHash::Input(const std::string& text) {
  // An empty text still feeds "0:", so it counts as input.
  Feed(std::to_string(text.size()) + ":");
  // Longer than 32 bits of length: fed in pieces.
  std::size_t done = 0;
  while (done < text.size()) {
    std::size_t piece = std::min<std::size_t>(text.size() - done, 1u << 30);
    m_sha.Input(text.data() + done, static_cast<unsigned int>(piece));
    done += piece;
  }
}

void CHash::Input(unsigned int value) { Feed(std::to_string(value)); }

void CHash::Input(int value) { Feed(std::to_string(value)); }

void CHash::Input(float value) {
  char text[400];
  // to_chars ignores the locale, so 1.5 is "1.500000" everywhere. The largest float has 39 digits
  // before the point, well within the buffer.
  auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 6);
  Feed(std::string(text, result.ptr));
}

void CHash::Input(const CDigest& digest) {
  std::string text;
  for (uint32_t word : digest.GetResult()) text += std::to_string(word);
  Feed(text);
}

void CHash::Input(const CColour8& colour) { Feed(colour.GetString()); }

void CHash::Input(const CColour16& colour) { Feed(colour.GetString()); }

void CHash::Input(const CTime& time) { Feed(time.GetString()); }

void CHash::Input(const CDate& date) { Feed(date.Save()); }

void CHash::Input(const CIpAddress& address) {
  char text[48];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", unsigned{address.GetByte(0)}, unsigned{address.GetByte(1)},
                unsigned{address.GetByte(2)}, unsigned{address.GetByte(3)}, unsigned{address.GetPort()});
  Feed(text);
}

CDigest CHash::Get() {
  if (m_pending) {
    std::array<uint32_t, 5> words{};
    static_assert(sizeof(unsigned int) == sizeof(uint32_t));
    // The stored digest is replaced only if Result succeeds.
    if (m_sha.Result(reinterpret_cast<unsigned int*>(words.data()))) m_digest = CDigest(words);
    m_pending = false;
  }
  return m_digest;
}
