/*
 * Reads integers through the C library's 64-bit conversions and keeps the low 32 bits; a failed
 * read leaves out and end untouched.
 */
#include "core/TextScan.h"

#include <cerrno>
#include <cstdlib>

namespace textscan {

bool Unsigned(const char* text, uint32_t& out, const char** end) {
  if (!text) return false;
  char* stop = nullptr;
  errno = 0;
  unsigned long long value = std::strtoull(text, &stop, 10);
  if (stop == text) return false;
  out = static_cast<uint32_t>(value);
  if (end) *end = stop;
  return true;
}

bool Int(const char* text, int32_t& out, const char** end, int base) {
  if (!text) return false;
  char* stop = nullptr;
  errno = 0;
  long long value = std::strtoll(text, &stop, base);
  if (stop == text) return false;
  // Goes through unsigned types to keep the bit pattern: 4294967295 becomes -1.
  out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
  if (end) *end = stop;
  return true;
}

}  // namespace textscan
