#pragma once
// The one case rule for names, labels and extensions: only the ASCII letters change case; every
// other byte (UTF-8 sequences included) stays as it is, whatever the process locale.
#include <string>
#include <string_view>

// Inline: the loaders fold every element and function name through these.
inline char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string ToUpperAscii(std::string text);
std::string ToLowerAscii(std::string text);
// Same length and equal after ASCII upper-casing; nothing else is normalised.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Negative, zero or positive: byte order after ASCII upper-casing, bytes taken as signed (so UTF-8
// sequences sort before ASCII), a shorter prefix first.
int CompareIgnoringCase(std::string_view a, std::string_view b);
