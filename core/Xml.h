#pragma once
// The program's reading and writing rules for XML, over pugixml. Every XML file goes through here:
// - an element's text is its first child when that is text, trimmed, inner blank runs made one space;
// - integer and float attributes read like "%d" / "%lf": leading blanks skipped, the longest number
//   prefix taken, '.' as the decimal point whatever the locale;
// - iteration over children sees elements only;
// - documents are written with a declaration and four-space indentation, atomically, and only
//   when they and their text were built whole.
#include <pugixml.hpp>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/Files.h"
#include "core/XmlMemory.h"

namespace xml {

// Whether a node is text: an element's text is its first child's when that is text (a missing
// child's type is none).
inline bool IsText(const pugi::xml_node& node) {
  const pugi::xml_node_type type = node.type();
  return type == pugi::node_pcdata || type == pugi::node_cdata;
}

// The element's text under the rules above; empty when the first child is not text.
std::string GetText(const pugi::xml_node& element);
// The same text without a copy where the file holds it as it reads: a view into the document, or
// into `scratch` when inner blanks had to be collapsed. It lives as long as both.
std::string_view GetText(const pugi::xml_node& element, std::string& scratch);
// The same text as the file holds it, neither trimmed nor collapsed, without a copy; for readers
// that skip blanks themselves. It lives as long as the document.
std::string_view GetRawText(const pugi::xml_node& element);
// The same as a terminated text, not measured: "" when the first child is not text.
// Inlined: the readers take it for most elements they read.
inline const char* GetRawTextValue(const pugi::xml_node& element) {
  const pugi::xml_node first = element.first_child();
  return IsText(first) ? first.value() : "";
}

// The attribute's raw value, or `fallback` when the attribute is missing.
std::string GetAttribute(const pugi::xml_node& element, const char* name, const std::string& fallback);
// The same with an empty fallback, which no caller then builds and drops.
std::string GetAttribute(const pugi::xml_node& element, const char* name);
bool HasAttribute(const pugi::xml_node& element, const char* name);
// The attribute's raw value without a copy, or null when the attribute is missing; it lives as long
// as the document.
const char* FindAttribute(const pugi::xml_node& element, const char* name);

// "%d"-like reads of text; false leaves `out` untouched.
bool ParseInt(std::string_view text, int32_t& out);
bool ParseUnsigned(std::string_view text, uint32_t& out);
bool ParseDouble(std::string_view text, double& out);

// Attribute forms of the reads above; false when missing or not a number.
bool QueryInt(const pugi::xml_node& element, const char* name, int32_t& out);
bool QueryUnsigned(const pugi::xml_node& element, const char* name, uint32_t& out);
bool QueryDouble(const pugi::xml_node& element, const char* name, double& out);
bool QueryFloat(const pugi::xml_node& element, const char* name, float& out);
// Exact comparison of a node or attribute name, inlined: the per-element dispatch of a load runs it
// for every child.
inline bool NameIs(const char* name, const char* expected) {
  // For a literal the length is a constant, so the loop unrolls (at -O2 too) into compares with
  // constants; the name's terminator differs from any letter of `expected`, so nothing past it is read.
  const std::size_t size = std::strlen(expected);
#pragma GCC unroll 16
  for (std::size_t i = 0; i <= size; ++i)
    if (name[i] != expected[i]) return false;
  return true;
}
// The same, ASCII letters of either case alike; `expected` is written in lower case.
inline bool NameIsIgnoringCase(const char* name, const char* expected) {
  for (;; ++name, ++expected) {
    const char c = *name >= 'A' && *name <= 'Z' ? static_cast<char>(*name - 'A' + 'a') : *name;
    if (c != *expected) return false;
    if (!c) return true;
  }
}
// QueryInt on a raw value already found (null when the attribute is missing).
bool QueryIntValue(const char* value, int32_t& out);

// Element children only, optionally of one name: `for (pugi::xml_node c : xml::Elements(parent, "mode"))`.
// The name is kept as given, not copied: every reader passes a literal, and the readers run this for
// every slot and part of a library.
class ElementIterator {
 public:
  ElementIterator() = default;
  // A null or empty name takes every element.
  ElementIterator(pugi::xml_node node, const char* name) : m_node(node), m_name(name && *name ? name : nullptr) {
    Skip();
  }
  pugi::xml_node operator*() const { return m_node; }
  ElementIterator& operator++() {
    m_node = m_node.next_sibling();
    Skip();
    return *this;
  }
  bool operator!=(const ElementIterator& other) const { return m_node != other.m_node; }
  bool operator==(const ElementIterator& other) const { return m_node == other.m_node; }

 private:
  void Skip() {
    while (m_node && !(m_node.type() == pugi::node_element && (!m_name || std::strcmp(m_name, m_node.name()) == 0)))
      m_node = m_node.next_sibling();
  }
  pugi::xml_node m_node;
  const char* m_name = nullptr;
};
class ElementRange {
 public:
  ElementRange(pugi::xml_node parent, const char* name) : m_parent(parent), m_name(name) {}
  ElementIterator begin() const { return ElementIterator(m_parent.first_child(), m_name); }
  ElementIterator end() const { return ElementIterator(); }

 private:
  pugi::xml_node m_parent;
  const char* m_name;
};
inline ElementRange Elements(const pugi::xml_node& parent, const char* name = nullptr) {
  return ElementRange(parent, name);
}
// The first element child, optionally of one name; null when none.
pugi::xml_node FirstElement(const pugi::xml_node& parent, const char* name = nullptr);

// Parses a file; on failure logs under `source` (with the reason) and returns false.
// Files larger than `max_bytes` are refused.
bool LoadFile(pugi::xml_document& doc, const std::filesystem::path& path, const std::string& source,
              std::size_t max_bytes = 64u << 20);
bool LoadString(pugi::xml_document& doc, std::string_view text);
// Parses a file without logging; on failure `error` says why (too large, unreadable, the parser's
// description) for a caller that logs in its own words.
bool ReadFile(pugi::xml_document& doc, const std::filesystem::path& path, std::size_t max_bytes, std::string& error);

// A document the program builds to write. It is whole when no memory was refused on its thread since
// it was made (xmlmemory::GetRefused): built, checked and written on that one thread, as every
// writer below does.
class CDocument : public pugi::xml_document {
 public:
  bool BuiltWhole() const { return xmlmemory::GetRefused() == m_refused; }

 private:
  std::uint64_t m_refused = xmlmemory::GetRefused();
};

// The document as the program writes it: declaration (added when missing), four-space indentation.
// False, with `text` empty, when the document was not built whole or the text could not grow.
bool ToString(const CDocument& doc, std::string& text);
// An element as the program writes it at nesting `depth`, its first line indented too; false, with
// `text` empty, when the text could not grow.
bool ToString(const pugi::xml_node& element, unsigned depth, std::string& text);
// An element as it was read, with no white space added, so that reading it again gives the same
// nodes; false, with `text` empty, when the text could not grow.
bool ToRawString(const pugi::xml_node& element, std::string& text);
// Writes the document atomically when it is whole; false (logged, the old file kept, the reason in
// `reason` when given: shortage::c_not_enough_memory for a document or a text not whole) otherwise.
bool SaveFile(const CDocument& doc, const std::filesystem::path& path, const std::string& source,
              unsigned mode = files::c_mode_default, std::string* reason = nullptr);

}  // namespace xml
