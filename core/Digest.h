#pragma once
// CDigest, a 160-bit SHA-1 result as a value, and CHash, which feeds typed values into SHA-1 as
// text so that the engine side and the mirrors turn equal contents into equal digests.
#include <array>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/Sha1.h"

class CColour8;
class CColour16;
class CDate;
class CIpAddress;
class CTime;
class CArg;
class COrlamoImage;

class CDigest {
 public:
  CDigest() = default;
  explicit CDigest(const std::array<uint32_t, 5>& words) : m_words(words) {}
  // Five native 32-bit words from raw memory.
  void Set(const void* data);

  bool operator==(const CDigest& other) const { return m_words == other.m_words; }
  bool operator!=(const CDigest& other) const { return m_words != other.m_words; }

  // Forty upper-case hexadecimal digits, word 0 first.
  std::string GetString() const;
  // Reads the forty-digit form (either case); a text of any other length changes nothing.
  void Parse(const std::string& text);
  const std::array<uint32_t, 5>& GetResult() const { return m_words; }

 private:
  std::array<uint32_t, 5> m_words{};
};

class CHash {
 public:
  CHash() = default;

  // A text goes in as its length in decimal, a colon, then its bytes, so that two texts can
  // never run together into the same bytes ("ab" + "" differs from "a" + "b").
  void Input(const std::string& text);
  void Input(const char* text) { Input(std::string(text ? text : "")); }
  void Input(const std::filesystem::path& path) { Input(path.native()); }
  // Numbers and fixed-form values go in as their text with nothing around it.
  void Input(unsigned int value);
  void Input(int value);
  void Input(float value);
  void Input(const CDigest& digest);
  void Input(const CColour8& colour);
  void Input(const CColour16& colour);
  void Input(const CTime& time);
  void Input(const CDate& date);
  void Input(const CIpAddress& address);
  // A typed argument goes in as its label, like a text. Only a CArg itself matches: the
  // argument's many implicit conversions must not turn other values into a label here.
  template <typename T>
    requires std::same_as<T, CArg>
  void Input(const T& argument) {
    InputArgument(argument);
  }
  // A picture goes in as its raw pixels, row by row, each as red, green, blue and alpha bytes.
  void Input(const COrlamoImage& image);

  // The digest of everything fed so far. The computation is finished at the first call; input
  // after that is refused and later calls return the same digest.
  CDigest Get();

 private:
  void Feed(const std::string& bytes);
  void InputArgument(const CArg& argument);

  SHA1 m_sha;
  bool m_pending = true;
  CDigest m_digest;
};
