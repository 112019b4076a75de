#include "core/DmxRange.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <cstdint>
#include <cstring>

#include "core/AsciiCase.h"
#include "core/Log.h"
#include "core/Repairs.h"
#include "core/Scan.h"
#include "core/Xml.h"

namespace {

bool EqualsAny(const std::string& text, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (EqualsIgnoringCase(text, name)) return true;
  return false;
}

}  // namespace

void CDmxRange::SetMin(int value) {
  m_min = static_cast<unsigned char>(std::clamp(value, 0, 255));
  m_valid = true;
}

void CDmxRange::SetMax(int value) {
  m_max = static_cast<unsigned char>(std::clamp(value, 0, 255));
  m_valid = true;
}

void CDmxRange::SetOffset(int value) {
  m_offset = static_cast<unsigned int>(std::clamp(value, 0, static_cast<int>(c_max_offset)));
  m_valid = true;
}

bool CDmxRange::InRange(int value) const { return value >= GetSmallest() && value <= GetBiggest(); }

unsigned char CDmxRange::Output(unsigned char position) const {
  float value = static_cast<float>(m_min) +
                static_cast<float>(static_cast<int>(m_max) - static_cast<int>(m_min)) * (position / 255.0f);
  return static_cast<unsigned char>(static_cast<int>(value));
}

unsigned char CDmxRange::Output(float fraction) const {
  // Written so that NaN also ends up at 0.
  if (!(fraction > 0.0f)) fraction = 0.0f;
  if (fraction > 1.0f) fraction = 1.0f;
  float value = static_cast<float>(m_min) +
                static_cast<float>(static_cast<int>(m_max) - static_cast<int>(m_min)) * fraction;
  return static_cast<unsigned char>(static_cast<int>(value));
}

float CDmxRange::Input(unsigned char value) const {
  if (m_min == m_max) return 0.0f;
  return static_cast<float>(static_cast<int>(value) - static_cast<int>(m_min)) /
         static_cast<float>(static_cast<int>(m_max) - static_cast<int>(m_min));
}

std::string CDmxRange::TypeToString(TRangeType type) { return range_type::Name(type); }

std::string CDmxRange::TypeToStringOldStyle(TRangeType type) { return range_type::NameOldStyle(type); }

namespace {

std::string Folded(std::string_view text) { return ToUpperAscii(std::string(text)); }

// The rule itself: the aliases, then the current names, then the names of older files.
TRangeType WalkNames(const std::string& text) {
  const std::string name = EqualsIgnoringCase(text, "Function Index") ? std::string("Function Manual") : text;
  if (EqualsAny(name, {"Cold White", "Cold", "White", "White MSB"})) return rtColdWhite;
  if (EqualsAny(name, {"Cold White LSB", "Cold LSB", "White LSB"})) return rtColdWhiteLsb;
  for (uint32_t type = 0; type < rtUnknown; ++type)
    if (EqualsIgnoringCase(name, range_type::Name(type))) return static_cast<TRangeType>(type);
  for (uint32_t type = 0; type < rtUnknown; ++type)
    if (EqualsIgnoringCase(name, range_type::NameOldStyle(type))) return static_cast<TRangeType>(type);
  return rtUnknown;
}

}  // namespace

namespace {

// Every range of every file is looked up here. The rule ignores case, so its answer for each name it
// knows, taken once, answers every spelling; any other text is unknown. The text is upper-cased and
// hashed in one pass into a stack copy, then found in an open table: no copy on the heap, no division.
constexpr std::size_t c_longest_name = 64;
constexpr std::size_t c_table_size = 1024;  // a power of two, several times the names

std::uint32_t Step(std::uint32_t hash, char c) { return (hash ^ static_cast<unsigned char>(c)) * 16777619u; }
constexpr std::uint32_t c_hash_start = 2166136261u;

struct TKnownName {
  std::string folded;
  TRangeType type = rtUnknown;
  bool used = false;
};

using TKnownNames = std::array<TKnownName, c_table_size>;

std::uint32_t Hash(std::string_view folded) {
  std::uint32_t hash = c_hash_start;
  for (char c : folded) hash = Step(hash, c);
  return hash;
}

const TKnownNames& KnownNames() {
  static const TKnownNames known = [] {
    TKnownNames names;
    // The first answer for a name stands.
    auto add = [&names](const std::string& name) {
      const std::string folded = Folded(name);
      if (folded.size() > c_longest_name) return;
      for (std::size_t slot = Hash(folded) & (c_table_size - 1);; slot = (slot + 1) & (c_table_size - 1)) {
        if (names[slot].used) {
          if (names[slot].folded == folded) return;
          continue;
        }
        names[slot] = TKnownName{folded, WalkNames(name), true};
        return;
      }
    };
    for (const char* alias : {"Function Index", "Cold White", "Cold", "White", "White MSB", "Cold White LSB",
                              "Cold LSB", "White LSB"})
      add(alias);
    for (uint32_t type = 0; type < rtUnknown; ++type) {
      add(range_type::Name(type));
      add(range_type::NameOldStyle(type));
    }
    return names;
  }();
  return known;
}

TRangeType LookUpFolded(std::string_view folded, std::uint32_t hash) {
  const TKnownNames& known = KnownNames();
  for (std::size_t slot = hash & (c_table_size - 1); known[slot].used; slot = (slot + 1) & (c_table_size - 1))
    if (known[slot].folded == folded) return known[slot].type;
  return rtUnknown;
}

TRangeType LookUpType(std::string_view text) {
  // No name is this long: unknown, whatever it says.
  if (text.size() > c_longest_name) return rtUnknown;
  char folded[c_longest_name];
  std::uint32_t hash = c_hash_start;
  for (std::size_t i = 0; i < text.size(); ++i) {
    folded[i] = UpperAscii(text[i]);
    hash = Step(hash, folded[i]);
  }
  return LookUpFolded(std::string_view(folded, text.size()), hash);
}

// The same over a terminated text, folded as it is measured.
TRangeType LookUpType(const char* text) {
  char folded[c_longest_name];
  std::uint32_t hash = c_hash_start;
  std::size_t size = 0;
  for (; text[size]; ++size) {
    if (size == c_longest_name) return rtUnknown;
    folded[size] = UpperAscii(text[size]);
    hash = Step(hash, folded[size]);
  }
  return LookUpFolded(std::string_view(folded, size), hash);
}

// A whole library names only a few dozen functions, so each thread keeps the texts it looked up with
// their answers, exactly as written: a text seen before costs one byte-wise compare instead of a
// fold, a hash and a probe. Texts are placed by their first two bytes, two to a place, the latest
// first; a text that does not fit is simply looked up each time.
constexpr std::size_t c_cached_length = 31;
constexpr std::size_t c_cache_places = 64;  // a power of two

struct TCachedName {
  char text[c_cached_length + 1];  // terminated; "" when the entry was never filled
  TRangeType type;
};
thread_local TCachedName t_cached_names[c_cache_places][2]{};

// Stops at the first difference or at the common terminator, so neither text is read past its end.
bool SameText(const char* text, const char* kept) {
  for (std::size_t i = 0; text[i] == kept[i]; ++i)
    if (!text[i]) return true;
  return false;
}

TRangeType LookUpTypeCached(const char* text) {
  // An empty entry never matches a text that has a first byte; the empty text itself is not kept.
  if (!text[0]) return LookUpType(text);
  const std::size_t place =
      (static_cast<unsigned char>(text[0]) * 31u + static_cast<unsigned char>(text[1])) & (c_cache_places - 1);
  TCachedName* const pair = t_cached_names[place];
  if (SameText(text, pair[0].text)) return pair[0].type;
  if (SameText(text, pair[1].text)) {
    std::swap(pair[0], pair[1]);
    return pair[0].type;
  }
  const TRangeType type = LookUpType(text);
  std::size_t size = 0;
  while (size <= c_cached_length && text[size]) ++size;
  if (size > c_cached_length) return type;
  pair[1] = pair[0];
  std::memcpy(pair[0].text, text, size + 1);
  pair[0].type = type;
  return type;
}

}  // namespace

TRangeType CDmxRange::StringToType(const std::string& text) { return LookUpType(text); }

void CDmxRange::Save(pugi::xml_node parent) const {
  if (!parent) return;
  pugi::xml_node element = parent.append_child("range");
  std::string function;
  if (m_type == rtColdWhite)
    function = "White";
  else if (m_type == rtColdWhiteLsb)
    function = "White LSB";
  else
    function = TypeToString(m_type);
  element.append_attribute("function").set_value(function.c_str());
  element.append_attribute("offset").set_value(std::to_string(m_offset).c_str());
  const std::string text = std::to_string(m_min) + "," + std::to_string(m_max);
  element.append_child(pugi::node_pcdata).set_value(text.c_str());
}

void CDmxRange::Load(pugi::xml_node node) {
  // A null node's kind is node_null, so this one test turns both away.
  if (node.type() != pugi::node_element) return;
  // Both attributes in one walk; the first of each name counts, as with a look-up by name.
  const char* function = nullptr;
  const char* offset_text = nullptr;
  // The walk stops on the attribute that completes the pair, without stepping past it.
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    const char* name = a.name();
    if (!function && xml::NameIs(name, "function"))
      function = a.value();
    else if (!offset_text && xml::NameIs(name, "offset"))
      offset_text = a.value();
    else
      continue;
    if (function && offset_text) break;
  }
  if (function) {
    TRangeType type = LookUpTypeCached(function);
    if (type != rtUnknown)
      m_type = type;
    else
      repairs::Note("unknown range functions ignored");
  }
  int32_t offset = 0;
  uint32_t bare_offset = 0;
  // Bare digits need neither the sign nor the saturation of the general reading.
  bool offset_read = scan::QuickUnsigned(offset_text, bare_offset);
  if (offset_read)
    offset = static_cast<int32_t>(bare_offset);
  else
    offset_read = xml::QueryIntValue(offset_text, offset);
  if (offset_read) {
    // A channel offset outside one universe would make channel counts huge.
    if (offset < 0 || offset > static_cast<int32_t>(c_max_offset)) {
      core::Log("DmxRange", "Offset " + std::to_string(offset) + " out of range, clamped to 0.." +
                                std::to_string(c_max_offset), 1);
      repairs::Note("range offsets clamped");
    }
    m_offset = static_cast<unsigned int>(std::clamp(offset, 0, static_cast<int32_t>(c_max_offset)));
  }
  // "min,max"; each number keeps its low 8 bits, and a number that does not read keeps its field.
  // Read from the raw text: the numbers skip blanks themselves and a blank run before the comma
  // fails it either way, so trimming and collapsing first would change nothing.
  uint32_t min = 0;
  uint32_t max = 0;
  const int count = scan::UnsignedPair(xml::GetRawTextValue(node), min, max);
  if (count >= 1) {
    if (min > 255) repairs::Note("range values above 255 cut to 8 bits");
    m_min = static_cast<unsigned char>(min);
  }
  if (count == 2) {
    if (max > 255) repairs::Note("range values above 255 cut to 8 bits");
    m_max = static_cast<unsigned char>(max);
  } else {
    repairs::Note("range values that did not read");
  }
  m_valid = true;
}
