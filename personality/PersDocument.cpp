#include "personality/PersDocument.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/App.h"
#include "core/Files.h"
#include "core/Reason.h"
#include "core/Repairs.h"
#include "core/Shortage.h"
#include "core/Xml.h"

namespace persdocument {

namespace {

// The library's own walk visits each node with one call and no recursion, so a hostile file cannot
// exhaust the stack here either; it stops as soon as the nesting passes the limit.
class CDepthWalker : public pugi::xml_tree_walker {
 public:
  explicit CDepthWalker(unsigned int limit) : m_limit(limit) {}
  bool for_each(pugi::xml_node& node) override {
    // Parents come before their children, so only a node deeper than any seen so far can count.
    const unsigned int level = static_cast<unsigned int>(depth()) + 1;
    if (level > m_deepest && node.type() == pugi::node_element) {
      m_deepest = level;
      if (m_deepest > m_limit) return false;
    }
    return true;
  }
  unsigned int Deepest() const { return m_deepest; }

 private:
  unsigned int m_limit;
  unsigned int m_deepest = 0;
};

// The deepest level of any node, text and comments included, which needs no look at each node's
// kind. Only an element holds children, so the deepest element lies at this level or one above:
// when this stays within the limit, so do the elements.
class CNodeDepthWalker : public pugi::xml_tree_walker {
 public:
  explicit CNodeDepthWalker(int limit) : m_limit(limit) {}
  // A node's level is its depth plus one; the first node past the limit ends the walk, which the
  // walk's result then tells, so nothing needs keeping per node.
  bool for_each(pugi::xml_node&) override { return depth() < m_limit; }

 private:
  int m_limit;
};

bool DeeperThan(pugi::xml_node& node, unsigned int limit) {
  CNodeDepthWalker walker(static_cast<int>(limit));
  // Every node within the limit (the usual file): no element can be deeper. Otherwise the elements
  // alone decide, a text one level below the deepest element being no deeper nesting.
  return !node.traverse(walker) && Depth(node, limit) > limit;
}

}  // namespace

unsigned int Depth(const pugi::xml_node& node, unsigned int limit) {
  CDepthWalker walker(limit);
  pugi::xml_node(node).traverse(walker);
  return walker.Deepest();
}

namespace {

// Why the reader refused a text, as a reason: its own description where no phrase tells it.
std::string ParseFailure(const pugi::xml_parse_result& result) {
  switch (result.status) {
    case pugi::status_out_of_memory: return std::string(shortage::c_not_enough_memory);
    case pugi::status_internal_error: return reasons::Make(TReason::ParserInternal);
    case pugi::status_unrecognized_tag: return reasons::Make(TReason::ParserTagType);
    case pugi::status_bad_pi: return reasons::Make(TReason::ParserInstruction);
    case pugi::status_bad_comment: return reasons::Make(TReason::ParserComment);
    case pugi::status_bad_cdata: return reasons::Make(TReason::ParserCdata);
    case pugi::status_bad_doctype: return reasons::Make(TReason::ParserDoctype);
    case pugi::status_bad_pcdata: return reasons::Make(TReason::ParserPcdata);
    case pugi::status_bad_start_element: return reasons::Make(TReason::ParserStartTag);
    case pugi::status_bad_attribute: return reasons::Make(TReason::ParserAttribute);
    case pugi::status_bad_end_element: return reasons::Make(TReason::ParserEndTag);
    case pugi::status_end_element_mismatch: return reasons::Make(TReason::ParserMismatch);
    case pugi::status_no_document_element: return reasons::Make(TReason::ParserNoElement);
    default: return result.description();
  }
}

// The parse result as a reason, and the nesting bound every reader applies.
bool Checked(pugi::xml_document& doc, const pugi::xml_parse_result& result, std::string& error) {
  if (!result) {
    error = ParseFailure(result);
    return false;
  }
  if (DeeperThan(doc, c_max_depth)) {
    doc.reset();
    error = reasons::Make(TReason::NestedDeeper, {std::to_string(c_max_depth)});
    return false;
  }
  return true;
}

}  // namespace

bool Load(pugi::xml_document& doc, const std::filesystem::path& path, std::string& error) {
  // One descriptor for the size and the bytes: no buffered stream and no second look-up by name;
  // nothing but a regular file is opened, and nothing waits on what is not one.
  std::uintmax_t size = 0;
  const int fd = files::OpenRegular(path, size, error);
  if (fd < 0) return false;
  if (size > c_max_bytes) {
    ::close(fd);
    error = reasons::Make(TReason::FileLargerThanMiB, {std::to_string(c_max_bytes >> 20)});
    return false;
  }
  // Read straight into a buffer the document takes over and parses in place: no zero fill and no
  // second copy of the file, which on a large library is most of the memory traffic of a load.
  const std::size_t bytes = static_cast<std::size_t>(size);
  void* buffer = pugi::get_memory_allocation_function()(bytes == 0 ? 1 : bytes);
  if (!buffer) {
    ::close(fd);
    error = shortage::c_not_enough_memory;
    return false;
  }
  std::size_t read = 0;
  int failure = 0;
  while (read < bytes) {
    const ssize_t got = ::read(fd, static_cast<char*>(buffer) + read, bytes - read);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failure = errno;
    if (got <= 0) break;
    read += static_cast<std::size_t>(got);
  }
  // A file that grew since its size was taken is refused as well: its tail was not read.
  char extra = 0;
  ssize_t more = 0;
  if (failure == 0) {
    do more = ::read(fd, &extra, 1);
    while (more < 0 && errno == EINTR);
    if (more < 0) failure = errno;
  }
  ::close(fd);
  if (read != bytes || more != 0) {
    pugi::get_memory_deallocation_function()(buffer);
    error = failure != 0 ? std::string(std::strerror(failure)) : reasons::Make(TReason::ItChangedWhileRead);
    return false;
  }
  const pugi::xml_parse_result result = doc.load_buffer_inplace_own(buffer, bytes);
  return Checked(doc, result, error);
}

bool LoadBuffer(pugi::xml_document& doc, const void* data, std::size_t size, std::string& error, unsigned int options,
                pugi::xml_encoding* encoding) {
  if (size > c_max_bytes) {
    error = reasons::Make(TReason::FileLargerThanMiB, {std::to_string(c_max_bytes >> 20)});
    return false;
  }
  const pugi::xml_parse_result result = doc.load_buffer(data, size, options);
  if (encoding) *encoding = result.encoding;
  return Checked(doc, result, error);
}

namespace {

// Where the element whose start tag begins at `start` of the well-formed `text` ends (just past its
// end tag); npos when the text says otherwise.
std::size_t ElementEnd(const std::string& text, std::size_t start) {
  int depth = 0;
  std::size_t at = start;
  while (at < text.size()) {
    at = text.find('<', at);
    if (at == std::string::npos) break;
    // Comments, character data and instructions hold no tags of their own.
    bool skipped = false;
    for (const auto& [open, close] : {std::pair{"<!--", "-->"}, std::pair{"<![CDATA[", "]]>"}, std::pair{"<?", "?>"}}) {
      if (text.compare(at, std::strlen(open), open) != 0) continue;
      at = text.find(close, at + std::strlen(open));
      if (at == std::string::npos) return at;
      at += std::strlen(close);
      skipped = true;
      break;
    }
    if (skipped) continue;
    // A tag ends at the first '>' outside its quoted attribute values.
    std::size_t end = at + 1;
    for (char quote = 0; end < text.size() && (quote || text[end] != '>'); ++end)
      if (text[end] == quote) {
        quote = 0;
      } else if (!quote && (text[end] == '"' || text[end] == '\'')) {
        quote = text[end];
      }
    if (end >= text.size()) break;
    if (text[at + 1] == '/') {
      --depth;
    } else if (text[end - 1] != '/') {
      ++depth;
    }
    at = end + 1;
    if (depth <= 0) return at;
  }
  return std::string::npos;
}

// The element as the program writes it at the first level below the root, without the indentation
// of its first line and the line end after it; false when the text could not grow.
bool ElementText(const pugi::xml_node& element, std::string& text) {
  std::string written;
  if (!xml::ToString(element, 1, written)) return false;
  const std::size_t first = written.find_first_not_of(" \t");
  const std::size_t last = written.find_last_not_of("\r\n");
  text = first == std::string::npos || last < first ? std::string() : written.substr(first, last + 1 - first);
  return true;
}

}  // namespace

namespace {

// The root's elements, in order.
std::vector<pugi::xml_node> RootElements(const pugi::xml_node& root) {
  std::vector<pugi::xml_node> elements;
  for (pugi::xml_node each : xml::Elements(root)) elements.push_back(each);
  return elements;
}

// Whether `element` is one of that name and label.
bool Is(const pugi::xml_node& element, const std::string& name, const std::string& label) {
  return element && name == element.name() && xml::GetAttribute(element, "label") == label;
}

// Whether `text`, read on its own as UTF-8, is exactly one element of that name and label.
bool OneElement(std::string_view text, const std::string& name, const std::string& label) {
  pugi::xml_document alone;
  if (!alone.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) return false;
  const pugi::xml_node first = alone.first_child();
  return first && !first.next_sibling() && Is(first, name, label);
}

// The element at `place` of `elements` cut out of `before`, or replaced by `written` when that is
// not empty, byte for byte around it, what it cut told to `taken` when given; false, leaving `text`
// as it was, when the cut cannot be confirmed: the bytes cut must be that element alone, and the
// result read back must hold the root's elements as they were, the one written (of `written_label`)
// in its place or none there.
bool CutInPlace(const std::string& before, const std::vector<pugi::xml_node>& elements, std::size_t place,
                const std::string& written, const std::string& written_label, std::string& text, CTaken* taken) {
  const pugi::xml_node found = elements[place];
  const std::string name = found.name();
  const std::string label = xml::GetAttribute(found, "label");
  const std::ptrdiff_t offset = found.offset_debug();
  if (offset <= 0) return false;
  const std::size_t start = static_cast<std::size_t>(offset) - 1;
  if (before.compare(start, name.size() + 1, "<" + name) != 0) return false;
  const std::size_t end = ElementEnd(before, start);
  if (end == std::string::npos || !OneElement(std::string_view(before).substr(start, end - start), name, label))
    return false;
  // Taken out with the blank run before it, so that no empty line stays where it stood.
  const std::size_t cut = written.empty() ? before.find_last_not_of(" \t\r\n", start - 1) + 1 : start;
  // One copy of a file that may be tens of megabytes.
  std::string result;
  result.reserve(before.size() - (end - cut) + written.size());
  result.append(before, 0, cut).append(written).append(before, end, std::string::npos);
  // What the root must hold then: every other element as it was, the one written in its place.
  std::vector<std::pair<std::string, std::string>> expected;
  for (const pugi::xml_node& each : elements) expected.emplace_back(each.name(), xml::GetAttribute(each, "label"));
  if (written.empty())
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(place));
  else
    expected[place] = {"manufacturer", written_label};
  // Read back for the root's elements alone: the text it came from kept within the nesting bound,
  // and nothing cut out or written here nests deeper.
  pugi::xml_document check;
  if (!check.load_buffer(result.data(), result.size())) return false;
  const std::vector<pugi::xml_node> after = RootElements(xml::FirstElement(check, "personalities"));
  if (after.size() != expected.size()) return false;
  for (std::size_t i = 0; i < after.size(); ++i)
    if (!Is(after[i], expected[i].first, expected[i].second)) return false;
  if (taken) {
    taken->element.assign(before, start, end - start);
    taken->cut_at = cut;
    taken->cut_bytes = end - cut;
  }
  text = std::move(result);
  return true;
}

}  // namespace

namespace {

// Rewrite, whose every step may run out of memory: told by the document and the texts (a document
// the library left something out of is no less well-formed), or thrown by the rest.
bool RewriteWhole(const std::string& before, int& element, const std::string& label,
                  const std::function<void(pugi::xml_node)>& fill, std::string& text, std::string& error,
                  CTaken* taken) {
  xml::CDocument doc;
  pugi::xml_encoding encoding = pugi::encoding_auto;
  // Comments, instructions and the document type too, for a document written whole.
  const unsigned int options =
      pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration | pugi::parse_doctype;
  if (!LoadBuffer(doc, before.data(), before.size(), error, options, &encoding)) return false;
  pugi::xml_node root = xml::FirstElement(doc, "personalities");
  if (!root) {
    error = reasons::Make(TReason::NoPersonalitiesRoot);
    return false;
  }
  const std::vector<pugi::xml_node> elements = RootElements(root);
  pugi::xml_node found;
  if (element >= 0 && static_cast<std::size_t>(element) < elements.size() &&
      xml::GetAttribute(elements[static_cast<std::size_t>(element)], "label") == label)
    found = elements[static_cast<std::size_t>(element)];
  if (!found && !fill) {
    error = reasons::Make(TReason::ElementMoved);
    return false;
  }
  // In place only where every offset the reader gives is one in the file's own bytes.
  if (found && encoding == pugi::encoding_utf8) {
    std::string written;
    std::string written_label;
    bool whole = true;
    if (fill) {
      pugi::xml_document scratch;
      pugi::xml_node manufacturer = scratch.append_child("manufacturer");
      fill(manufacturer);
      whole = ElementText(manufacturer, written);
      written_label = xml::GetAttribute(manufacturer, "label");
    }
    // The element and its text were made on this thread after the document: its check covers them.
    if (!whole || !doc.BuiltWhole()) {
      error = shortage::c_not_enough_memory;
      return false;
    }
    if (CutInPlace(before, elements, static_cast<std::size_t>(element), written, written_label, text, taken) &&
        doc.BuiltWhole())
      return true;
  }
  if (taken) {
    *taken = CTaken();
    if (found && !xml::ToRawString(found, taken->element)) {
      error = shortage::c_not_enough_memory;
      return false;
    }
  }
  if (fill) fill(found ? root.insert_child_before("manufacturer", found) : root.append_child("manufacturer"));
  if (found) {
    root.remove_child(found);
  } else {
    element = static_cast<int>(elements.size());
  }
  // Text the reader converted is written as UTF-8; text taken byte for byte (a declared encoding it
  // does not convert) is written with the bytes it had, which its own declaration still describes.
  const pugi::xml_node declaration = doc.first_child();
  if (encoding != pugi::encoding_utf8 && declaration.type() == pugi::node_declaration &&
      declaration.attribute("encoding"))
    declaration.attribute("encoding").set_value("UTF-8");
  if (xml::ToString(doc, text)) return true;
  error = shortage::c_not_enough_memory;
  return false;
}

}  // namespace

bool Rewrite(const std::string& before, int& element, const std::string& label,
             const std::function<void(pugi::xml_node)>& fill, std::string& text, std::string& error,
             CTaken* taken) {
  const int asked = element;
  if (taken) *taken = CTaken();
  try {
    if (RewriteWhole(before, element, label, fill, text, error, taken)) return true;
  } catch (const std::bad_alloc&) {
    error = shortage::c_not_enough_memory;
  }
  std::string().swap(text);
  if (taken) {
    std::string().swap(taken->element);
    taken->cut_at = taken->cut_bytes = 0;
  }
  element = asked;
  return false;
}

bool Rewrite(const std::filesystem::path& path, int& element, const std::string& label,
             const std::function<void(pugi::xml_node)>& fill, std::string& text, std::string& error) {
  std::string before;
  if (!files::ReadAll(path, before, c_max_bytes, &error)) return false;
  return Rewrite(before, element, label, fill, text, error);
}

void LogRepairs(const std::filesystem::path& path, const repairs::CTally& tally) {
  if (!tally.Empty()) CApp::Log("Personality", "Read \"" + path.string() + "\" with repairs: " + tally.Summary(), 1);
}

}  // namespace persdocument
