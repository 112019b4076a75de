#pragma once
// Upper case for texts shown to the user (captions, headings): UTF-8 letters of the Latin, Greek
// and Cyrillic alphabets take their capitals, "ß" becomes "SS" (the capital sharp s is missing from
// most fonts); anything else, invalid bytes included, stays as it is, whatever the process locale.
// Names and labels compare with the ASCII rule of core/AsciiCase.h instead.
#include <string>
#include <string_view>

std::string ToUpperText(std::string_view text);
