#pragma once
// Number reads with the scanf rules the stored texts were written for: leading blanks skipped, an
// optional sign, the longest run of digits; the read fails only when no digit follows.
#include <cstdint>

namespace textscan {

// "%u": a minus sign wraps around, a value beyond 32 bits keeps its low bits.
bool Unsigned(const char* text, uint32_t& out, const char** end = nullptr);
// "%d" (base 10) and "%i" (base 0: a leading 0 means octal, 0x hexadecimal).
bool Int(const char* text, int32_t& out, const char** end = nullptr, int base = 10);

}  // namespace textscan
