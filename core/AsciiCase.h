#pragma once
// The one case rule for names, labels and extensions: only the ASCII letters change case; every
// other byte (UTF-8 sequences included) stays as it is, whatever the process locale.
#include <string>
#include <string_view>

char UpperAscii(char c);
char LowerAscii(char c);
std::string ToUpperAscii(std::string text);
std::string ToLowerAscii(std::string text);
// Same length and equal after ASCII upper-casing; nothing else is normalised.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Negative, zero or positive: byte order after ASCII upper-casing, bytes taken as signed (so UTF-8
// sequences sort before ASCII), a shorter prefix first.
int CompareIgnoringCase(std::string_view a, std::string_view b);
