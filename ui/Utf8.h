#pragma once
// Texts are UTF-8: they are cut, stepped and counted by whole characters, never inside one, so a
// shortened text stays valid (SDL2_ttf refuses to draw invalid text). A character begins at every
// byte that does not continue a sequence (10xxxxxx), and at the text's first byte.
#include <cstddef>
#include <string_view>

namespace utf8 {

// The number of characters.
std::size_t Length(std::string_view text);
// The byte position where the character of that index begins; the text's size at or past the end.
std::size_t Offset(std::string_view text, std::size_t index);

}  // namespace utf8
