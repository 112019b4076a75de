/*
 * Finds character starts by scanning bytes without validating sequences; both functions share one
 * rule, so Offset at Length gives the text's size.
 */
#include "ui/Utf8.h"

namespace utf8 {

namespace {

bool Continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::size_t Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) count += (i == 0 || !Continues(text[i]));
  return count;
}

std::size_t Offset(std::string_view text, std::size_t index) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i != 0 && Continues(text[i])) continue;
    // In bytes 61 C3 A9 62, index 2 gives 3.
    if (index == 0) return i;
    --index;
  }
  return text.size();
}

}  // namespace utf8
