#pragma once
// Base64 with the standard alphabet and '=' padding, without line breaks.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class CBase64 {
 public:
  static constexpr const char* c_characters_used_for_encoding =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // What the buffer decoder returns when the text does not fit.
  static constexpr unsigned int c_decode_failed = 0xFFFFFFFFu;

  static std::string EncodeTriplet(unsigned char a, unsigned char b, unsigned char c);
  static std::string EncodeTriplet(const unsigned char* three);
  static std::string Encode(const unsigned char* data, unsigned int length);
  static std::string Encode(const std::vector<unsigned char>& data);
  static std::string Encode(const std::string& data);
  // The largest file Encode reads.
  static constexpr std::size_t c_max_file = 64u << 20;
  // The empty text when the file cannot be read (logged): missing, no regular file, or larger than
  // c_max_file.
  static std::string Encode(const std::filesystem::path& path);

  // Four characters into at most three bytes; returns how many they give (0 for a bad group).
  static unsigned int DecodeTriplet(const char* four, unsigned char* out);
  // Skips characters outside the alphabet; returns the byte count, or c_decode_failed when a
  // group does not fit in the remaining capacity (bytes decoded before it stay in the buffer).
  static unsigned int Decode(const std::string& text, unsigned char* buffer, unsigned int capacity);
  // Appends to `out`. Skips only leading characters outside the alphabet; a group holding one
  // ends the decoding.
  static void Decode(const std::string& text, std::vector<unsigned char>& out);

  // 0..63, or -1 for a character outside the alphabet ('=' included).
  static int GetCharValue(char c);
};
