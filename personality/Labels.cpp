#include "personality/Labels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/AsciiCase.h"
#include "core/Files.h"
#include "core/Lexical.h"

namespace perslabel {
namespace {

bool NeedsEscape(unsigned char c, bool first) {
  return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '%' || (first && c == '.');
}

constexpr std::size_t c_max_file_name = 255;
// The widest number a name derived from another gets.
const std::size_t c_number_bytes = (" (" + std::to_string(c_max_aside_number - 1) + ")").size();
// Room every name keeps for what derived names append to it: the writer's temporary name, or a
// numbered copy put aside.
const std::size_t c_derived_suffix =
    std::max(files::c_temporary_suffix_bytes, c_number_bytes + std::strlen(c_removed_suffix));

// What follows a name's stem: its number from 2 on, then "." and the extension.
std::string NumberedSuffix(const std::string& extension, unsigned int number) {
  return (number >= 2 ? " (" + std::to_string(number) + ")." : ".") + extension;
}

}  // namespace

int Compare(const std::string& a, const std::string& b) { return CompareIgnoringCase(a, b); }

bool Same(const std::string& a, const std::string& b) { return EqualsIgnoringCase(a, b); }

std::string MakeUnique(const std::string& wanted, const std::string& base,
                       const std::function<bool(const std::string&)>& taken) {
  if (wanted.empty()) {
    for (int i = 1;; ++i) {
      char digits[16];
      std::snprintf(digits, sizeof(digits), "%02i", i);
      std::string candidate = base + digits;
      if (!taken(candidate)) return candidate;
    }
  }
  if (!taken(wanted)) return wanted;
  std::string candidate = wanted + " - Copy";
  for (int i = 2; taken(candidate); ++i) candidate = wanted + " - Copy (" + std::to_string(i) + ")";
  return candidate;
}

std::string ToFileName(const std::string& label, const std::string& extension, unsigned int number) {
  static const char hex[] = "0123456789ABCDEF";
  const std::string suffix = NumberedSuffix(extension, number);
  const std::size_t taken = suffix.size() + c_derived_suffix;
  const std::size_t room = c_max_file_name > taken ? c_max_file_name - taken : 0;
  if (label.empty()) return "%00" + suffix;
  std::string name;
  for (std::size_t i = 0; i < label.size(); ++i) {
    const auto c = static_cast<unsigned char>(label[i]);
    std::string piece;
    if (NeedsEscape(c, i == 0)) {
      piece = {'%', hex[c >> 4], hex[c & 0x0F]};
    } else if (c >= 0xC0) {
      // A whole UTF-8 character goes in at once, so a cut never splits it.
      std::size_t end = i + 1;
      while (end < label.size() && (static_cast<unsigned char>(label[end]) & 0xC0) == 0x80) ++end;
      piece = label.substr(i, end - i);
      i = end - 1;
    } else {
      piece = std::string(1, static_cast<char>(c));
    }
    if (name.size() + piece.size() > room) break;
    name += piece;
  }
  return name + suffix;
}

std::string FromFileName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  if (stem == "%00") return {};
  using lexical::HexDigit;
  std::string label;
  for (std::size_t i = 0; i < stem.size(); ++i) {
    if (stem[i] == '%' && i + 2 < stem.size() && HexDigit(stem[i + 1]) >= 0 && HexDigit(stem[i + 2]) >= 0) {
      label += static_cast<char>(HexDigit(stem[i + 1]) * 16 + HexDigit(stem[i + 2]));
      i += 2;
    } else {
      label += stem[i];
    }
  }
  return label;
}

std::filesystem::path PathInFolder(const std::filesystem::path& folder, const std::string& label,
                                   const std::string& extension, unsigned int number) {
  const std::string name = ToFileName(label, extension, number);
  const std::filesystem::path path = folder / name;
  // The encoding already rules these out; the check keeps every caller inside the folder.
  if (name.empty() || name[0] == '.' || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
      path.filename() != name)
    return {};
  return path;
}

std::filesystem::path AsidePath(const std::filesystem::path& path, unsigned int number) {
  // The extension without its dot, then the suffix: "xml.removed"; a name without one gets "removed".
  std::string extension = path.extension().string();
  extension = extension.empty() ? std::string(c_removed_suffix + 1) : extension.substr(1) + c_removed_suffix;
  return path.parent_path() / (path.stem().string() + NumberedSuffix(extension, number));
}

}  // namespace perslabel
