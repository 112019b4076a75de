#pragma once
// A whole-character check for the texts a test reads back: every sequence has its lead byte and as
// many continuation bytes as the lead announces, so no text was cut inside a character.
#include <string>

#include "core/TextHelpers.h"

namespace support {

inline bool ValidUtf8(const std::string& text) { return IsUtf8(text); }

}  // namespace support
