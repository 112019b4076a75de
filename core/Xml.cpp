#include "core/Xml.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <climits>
#include <new>
#include <stdexcept>

#include "core/Files.h"
#include "core/Log.h"
#include "core/Repairs.h"
#include "core/Shortage.h"
#include "core/XmlMemory.h"

namespace {

// Every document of the program takes its memory from the document chunks.
const bool g_document_memory = xmlmemory::Install();

}  // namespace

namespace xml {
namespace {

// What isdigit answers in every locale, without a library call per character.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Sign and digits from `p` on; `at_end(p)` tells where the text stops (never, for a terminated
// string: the terminator is no blank, sign or digit). False when no digit follows.
template <typename AtEnd>
bool ParseLeadingInteger(const char* p, AtEnd at_end, bool& negative, uint64_t& magnitude) {
  while (!at_end(p) && IsBlank(*p)) ++p;
  negative = false;
  if (!at_end(p) && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (at_end(p) || !IsDigit(*p)) return false;
  magnitude = 0;
  for (; !at_end(p) && IsDigit(*p); ++p) {
    // Saturate: a value this large is out of range for every caller anyway.
    if (magnitude < (UINT64_MAX - 9) / 10) magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
  }
  return true;
}

bool ParseLeadingInteger(std::string_view text, bool& negative, uint64_t& magnitude) {
  const char* end = text.data() + text.size();
  return ParseLeadingInteger(text.data(), [end](const char* p) { return p == end; }, negative, magnitude);
}

// A terminated string read where it stands, without measuring it first.
bool ParseLeadingInteger(const char* text, bool& negative, uint64_t& magnitude) {
  return ParseLeadingInteger(text, [](const char*) { return false; }, negative, magnitude);
}

bool ToInt(bool negative, uint64_t magnitude, int32_t& out) {
  if (negative)
    out = magnitude > static_cast<uint64_t>(INT32_MAX) + 1 ? INT32_MIN : static_cast<int32_t>(-static_cast<int64_t>(magnitude));
  else
    out = magnitude > static_cast<uint64_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(magnitude);
  return true;
}

bool ToUnsigned(bool negative, uint64_t magnitude, uint32_t& out) {
  if (magnitude > UINT32_MAX) magnitude = UINT32_MAX;
  out = negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(magnitude)) : static_cast<uint32_t>(magnitude);
  return true;
}

template <typename Text>
bool ParseIntFrom(Text text, int32_t& out) {
  bool negative = false;
  uint64_t magnitude = 0;
  return ParseLeadingInteger(text, negative, magnitude) && ToInt(negative, magnitude, out);
}

template <typename Text>
bool ParseUnsignedFrom(Text text, uint32_t& out) {
  bool negative = false;
  uint64_t magnitude = 0;
  return ParseLeadingInteger(text, negative, magnitude) && ToUnsigned(negative, magnitude, out);
}

}  // namespace

namespace {

// The words of a text when nothing inside them needs collapsing: [begin, end) then holds the text
// under the rules, blanks around it left out. Most texts are of this form.
bool Trimmed(const char* value, const char*& begin, const char*& end) {
  begin = value;
  while (IsBlank(*begin)) ++begin;
  // Every blank is the space or a control character, so a letter passes with one compare; a word
  // that runs to the terminator is the whole text, found in one walk.
  const char* word_end = begin;
  while (static_cast<unsigned char>(*word_end) > ' ') ++word_end;
  if (!*word_end) {
    end = word_end;
    return true;
  }
  end = word_end + std::strlen(word_end);
  while (end > begin && IsBlank(end[-1])) --end;
  const char* blank = word_end;
  while (blank < end && (static_cast<unsigned char>(*blank) > ' ' ||
                         !(IsBlank(*blank) && (*blank != ' ' || IsBlank(blank[1])))))
    ++blank;
  return blank == end;
}

// The text under the rules, inner blank runs made one space, appended to an empty `out`.
void Collapse(const char* value, std::string& out) {
  bool pending_blank = false;
  for (const char* p = value; *p; ++p) {
    if (IsBlank(*p)) {
      pending_blank = !out.empty();
      continue;
    }
    if (pending_blank) out += ' ';
    pending_blank = false;
    out += *p;
  }
}

}  // namespace

std::string GetText(const pugi::xml_node& element) {
  pugi::xml_node first = element.first_child();
  if (!IsText(first)) return {};
  const char* begin = nullptr;
  const char* end = nullptr;
  if (Trimmed(first.value(), begin, end)) return std::string(begin, end);
  std::string out;
  Collapse(first.value(), out);
  return out;
}

std::string_view GetText(const pugi::xml_node& element, std::string& scratch) {
  pugi::xml_node first = element.first_child();
  if (!IsText(first)) return {};
  const char* begin = nullptr;
  const char* end = nullptr;
  if (Trimmed(first.value(), begin, end)) return std::string_view(begin, static_cast<std::size_t>(end - begin));
  scratch.clear();
  Collapse(first.value(), scratch);
  return scratch;
}

std::string_view GetRawText(const pugi::xml_node& element) { return GetRawTextValue(element); }

std::string GetAttribute(const pugi::xml_node& element, const char* name, const std::string& fallback) {
  pugi::xml_attribute a = element.attribute(name);
  return a ? std::string(a.value()) : fallback;
}

std::string GetAttribute(const pugi::xml_node& element, const char* name) {
  const char* value = FindAttribute(element, name);
  return value ? std::string(value) : std::string();
}

bool HasAttribute(const pugi::xml_node& element, const char* name) { return static_cast<bool>(element.attribute(name)); }

const char* FindAttribute(const pugi::xml_node& element, const char* name) {
  const pugi::xml_attribute a = element.attribute(name);
  return a ? a.value() : nullptr;
}

bool ParseInt(std::string_view text, int32_t& out) { return ParseIntFrom(text, out); }

bool ParseUnsigned(std::string_view text, uint32_t& out) { return ParseUnsignedFrom(text, out); }

bool ParseDouble(std::string_view text, double& out) {
  // strtod in the C locale is exactly "%lf"; it needs a terminated string.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  std::string copy(text);
  char* end = nullptr;
  double value = strtod_l(copy.c_str(), &end, c_locale);
  if (end == copy.c_str()) return false;
  out = value;
  return true;
}

namespace {

// A number attribute that is there but does not read keeps the value before it: a repair to tell.
bool Noted(bool read) {
  if (!read) repairs::Note("numbers that did not read");
  return read;
}

}  // namespace

bool QueryInt(const pugi::xml_node& element, const char* name, int32_t& out) {
  pugi::xml_attribute a = element.attribute(name);
  return a && Noted(ParseIntFrom(a.value(), out));
}

bool QueryIntValue(const char* value, int32_t& out) { return value && Noted(ParseIntFrom(value, out)); }

bool QueryUnsigned(const pugi::xml_node& element, const char* name, uint32_t& out) {
  pugi::xml_attribute a = element.attribute(name);
  return a && Noted(ParseUnsignedFrom(a.value(), out));
}

bool QueryDouble(const pugi::xml_node& element, const char* name, double& out) {
  pugi::xml_attribute a = element.attribute(name);
  return a && Noted(ParseDouble(a.value(), out));
}

bool QueryFloat(const pugi::xml_node& element, const char* name, float& out) {
  double value = 0;
  if (!QueryDouble(element, name, value)) return false;
  out = static_cast<float>(value);
  return true;
}

pugi::xml_node FirstElement(const pugi::xml_node& parent, const char* name) {
  for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element && (!name || std::string_view(n.name()) == name)) return n;
  return {};
}

bool LoadFile(pugi::xml_document& doc, const std::filesystem::path& path, const std::string& source,
              std::size_t max_bytes) {
  std::string bytes;
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > max_bytes) {
    core::Log(source, "File too large, skipped: " + path.string(), 0);
    return false;
  }
  if (!files::ReadAll(path, bytes, max_bytes)) {
    core::Log(source, "Failed to open " + path.string(), 0);
    return false;
  }
  pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
  if (!result) {
    core::Log(source, "Failed to parse " + path.string() + ": " + result.description() + " at byte " +
                          std::to_string(result.offset), 0);
    return false;
  }
  return true;
}

bool ReadFile(pugi::xml_document& doc, const std::filesystem::path& path, std::size_t max_bytes, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > max_bytes) {
    error = "File too large";
    return false;
  }
  std::string bytes;
  if (!files::ReadAll(path, bytes, max_bytes)) {
    error = "Failed to open file";
    return false;
  }
  const pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
  if (!result) {
    error = result.description();
    return false;
  }
  return true;
}

bool LoadString(pugi::xml_document& doc, std::string_view text) {
  return static_cast<bool>(doc.load_buffer(text.data(), text.size()));
}

namespace {

// The text a document is written into, every growth checked: one that memory refuses (or a test
// refuses, xmlmemory::Allow) empties the text, ends it and is noted as refused on this thread.
class CTextWriter final : public pugi::xml_writer {
 public:
  explicit CTextWriter(std::string& text) : m_text(text) { m_text.clear(); }
  void write(const void* data, std::size_t size) override {
    if (m_refused || (m_text.capacity() - m_text.size() < size && !Grow(size))) return;
    m_text.append(static_cast<const char*>(data), size);
  }
  bool Whole() const { return !m_refused; }

 private:
  bool Grow(std::size_t size) {
    // Doubling: a text of many megabytes grows a few dozen times.
    const std::size_t wanted = std::max(m_text.size() + size, 2 * m_text.capacity());
    if (!xmlmemory::Allow()) return Refuse(false);
    try {
      m_text.reserve(wanted);
    } catch (const std::bad_alloc&) {
      return Refuse(true);
    } catch (const std::length_error&) {
      return Refuse(true);
    }
    return true;
  }
  bool Refuse(bool note) {
    if (note) xmlmemory::NoteRefused();
    m_refused = true;
    std::string().swap(m_text);
    return false;
  }

  std::string& m_text;
  bool m_refused = false;
};

}  // namespace

bool ToString(const CDocument& doc, std::string& text) {
  CTextWriter writer(text);
  unsigned flags = pugi::format_indent;
  if (doc.first_child().type() != pugi::node_declaration) {
    static const char c_declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    writer.write(c_declaration, sizeof c_declaration - 1);
    flags |= pugi::format_no_declaration;
  }
  doc.save(writer, "    ", flags, pugi::encoding_utf8);
  if (writer.Whole() && doc.BuiltWhole()) return true;
  std::string().swap(text);
  return false;
}

bool ToString(const pugi::xml_node& element, unsigned depth, std::string& text) {
  CTextWriter writer(text);
  element.print(writer, "    ", pugi::format_indent, pugi::encoding_utf8, depth);
  return writer.Whole();
}

bool ToRawString(const pugi::xml_node& element, std::string& text) {
  CTextWriter writer(text);
  element.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return writer.Whole();
}

bool SaveFile(const CDocument& doc, const std::filesystem::path& path, const std::string& source, unsigned mode,
              std::string* reason) {
  std::string text;
  if (!ToString(doc, text)) {
    core::Log(source, "Failed to save " + path.string() + " (" + reasons::Key(TReason::NotEnoughMemory) + ")", 0);
    if (reason) *reason = shortage::c_not_enough_memory;
    return false;
  }
  return files::WriteAtomic(path, text, source, mode, reason);
}

}  // namespace xml
