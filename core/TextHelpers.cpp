/*
 * Edits typed text, cuts quoted values and file names out of strings, and builds and writes
 * line-based settings files. The Save functions turn a value into text and share one line builder
 * that pads the key and appends the line to the caller's vector. The finished vector then goes to
 * SaveToFile, which joins it into one string and hands that over in a single atomic write. Nothing
 * here keeps state between calls.
 */
#include "core/TextHelpers.h"

#include <SDL_keycode.h>

#include <charconv>

#include "core/Files.h"

namespace {

// Key codes of characters beyond ASCII are their Unicode code points (SDL's rule for layouts with
// such keys); the scancode-made codes of other keys lie far above the last code point.
bool IsNonAsciiCharacter(int key) {
  // Starts at 0xA0 so that the control codes 0x80 to 0x9F are not typed into a text, and leaves
  // out the surrogates, which UTF-8 cannot carry.
  return key >= 0xA0 && key <= 0x10FFFF && !(key >= 0xD800 && key <= 0xDFFF);
}

// Expects a code of at least 0x80, as there is no one-byte branch. The branches write the lead
// byte and the middle bytes, the shared last line the final six bits: 0xFC gives 0xC3 0xBC.
void AppendUtf8(std::string& text, int code) {
  const auto byte = [](int value) { return static_cast<char>(value); };
  if (code < 0x800) {
    text += byte(0xC0 | (code >> 6));
  } else if (code < 0x10000) {
    text += byte(0xE0 | (code >> 12));
    text += byte(0x80 | ((code >> 6) & 0x3F));
  } else {
    text += byte(0xF0 | (code >> 18));
    text += byte(0x80 | ((code >> 12) & 0x3F));
    text += byte(0x80 | ((code >> 6) & 0x3F));
  }
  text += byte(0x80 | (code & 0x3F));
}

}  // namespace

void ApplyKeyToString(int key, std::string& text, bool& changed) {
  if (key == SDLK_BACKSPACE) {
    // A whole UTF-8 character: its continuation bytes, then the byte that starts it.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    // The text may have held continuation bytes only, so it can already be empty here.
    if (!text.empty()) text.pop_back();
    changed = true;
    return;
  }
  // A letter such as "ü" is kept as typed; whether a label may hold it is the label check's to say.
  if (IsNonAsciiCharacter(key)) {
    AppendUtf8(text, key);
    changed = true;
    return;
  }
  // Every printable ASCII character but the grave accent, letters and digits included.
  if (key >= 32 && key <= 126 && key != '`') {
    text += static_cast<char>(key);
    changed = true;
    return;
  }
  // Keypad keys have scancode-made codes, so none of the ranges above caught them. Any key not
  // listed leaves both text and changed as they were.
  char keypad = 0;
  switch (key) {
    case SDLK_KP_DIVIDE: keypad = '/'; break;
    case SDLK_KP_MULTIPLY: keypad = '*'; break;
    case SDLK_KP_MINUS: keypad = '-'; break;
    case SDLK_KP_PLUS: keypad = '+'; break;
    case SDLK_KP_PERIOD: keypad = '.'; break;
    default: return;
  }
  text += keypad;
  changed = true;
}

void FilterLastCompoundFromString(std::string& text) {
  auto last = text.rfind('"');
  if (last == std::string::npos) {
    text.clear();
    return;
  }
  // With the quote at position 0, last - 1 would wrap to npos and the search would find the same
  // quote again.
  auto before = last == 0 ? std::string::npos : text.rfind('"', last - 1);
  // In x "a" "b" the last two quotes stand at 6 and 8, so one character from 7 is kept: b.
  text = before == std::string::npos ? text.substr(0, last) : text.substr(before + 1, last - before - 1);
}

// Takes the outermost quotes, so inner ones survive: SaveString writes a"b as "a"b", and this
// gives a"b back.
std::string ExtractStringFromCompound(const std::string& text) {
  auto first = text.find('"');
  if (first == std::string::npos) return text;
  auto last = text.rfind('"');
  if (last == first) return text.substr(first + 1);
  return text.substr(first + 1, last - first - 1);
}

std::string ExtractFileFromPath(const std::string& path, bool keep_extension) {
  auto separator = path.find_last_of("\\/");
  std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  if (!keep_extension) {
    // Searched in the bare name, so a point in a folder name does not count. Only the last
    // extension goes: a.tar.gz becomes a.tar, and .cfg becomes empty.
    auto dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
  }
  return name;
}

void RemoveFileFromPath(std::string& path) {
  auto separator = path.rfind('\\');
  if (separator != std::string::npos) path.resize(separator);
}

std::string RemoveExtension(const std::string& text) {
  auto dot = text.rfind('.');
  return dot == std::string::npos ? text : text.substr(0, dot);
}

int ApplyKeyboardModifiers(int key) { return key; }

void BringApplicationToFront() {}

namespace {

// A template so that the vector and the deque overloads share one body. No lines give an empty
// content.
template <typename Lines>
bool WriteLines(const std::filesystem::path& file, const Lines& lines) {
  std::string content;
  for (const auto& line : lines) {
    content += line;
    content += '\n';
  }
  return files::WriteAtomic(file, content, "SaveToFile");
}

// With indent 1, key Width and column 12, the nine characters are padded to twelve before "= "
// follows.
void AppendLine(std::vector<std::string>& lines, const std::string& key, int indent, int column,
                const std::string& value) {
  std::string line(indent > 0 ? static_cast<std::size_t>(indent) * 4 : 0, ' ');
  line += key;
  // The sign is tested before the cast, since a negative column would turn into a huge size.
  if (column > 0 && line.size() < static_cast<std::size_t>(column)) line.resize(static_cast<std::size_t>(column), ' ');
  line += "= ";
  line += value;
  lines.push_back(std::move(line));
}

}  // namespace

bool SaveToFile(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  return WriteLines(file, lines);
}

bool SaveToFile(const std::string& file, const std::deque<std::string>& lines) {
  return WriteLines(std::filesystem::path(file), lines);
}

void SaveUnsigned(std::vector<std::string>& lines, unsigned int value, const std::string& key, int indent,
                  int column) {
  AppendLine(lines, key, indent, column, std::to_string(value));
}

void SaveBool(std::vector<std::string>& lines, bool value, const std::string& key, int indent, int column) {
  AppendLine(lines, key, indent, column, value ? "ON" : "OFF");
}

void SaveString(std::vector<std::string>& lines, const std::string& value, const std::string& key, int indent,
                int column) {
  AppendLine(lines, key, indent, column, "\"" + value + "\"");
}

void SaveFloat(std::vector<std::string>& lines, float value, const std::string& key, int indent, int column) {
  char text[400];
  // Writes a point whatever the locale and no terminating zero, hence the length from result.ptr.
  // The largest float needs 39 digits before the point, well within the buffer.
  auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 6);
  AppendLine(lines, key, indent, column, std::string(text, result.ptr));
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Length 0 marks a byte that cannot start a character, such as a stray continuation byte or
    // the Latin-1 byte 0xFC.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

void AppendQuoted(std::string& list, const std::string& label) {
  list += (list.empty() ? "\"" : ", \"") + label + "\"";
}
