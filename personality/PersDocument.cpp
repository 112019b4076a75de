#include "personality/PersDocument.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "core/Files.h"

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

}  // namespace

unsigned int Depth(const pugi::xml_node& node, unsigned int limit) {
  CDepthWalker walker(limit);
  pugi::xml_node(node).traverse(walker);
  return walker.Deepest();
}

namespace {

// The parse result in words, and the nesting bound every reader applies.
bool Checked(pugi::xml_document& doc, const pugi::xml_parse_result& result, std::string& error) {
  if (!result) {
    error = result.description();
    return false;
  }
  if (Depth(doc, c_max_depth) > c_max_depth) {
    doc.reset();
    error = "elements nested deeper than " + std::to_string(c_max_depth);
    return false;
  }
  return true;
}

}  // namespace

bool Load(pugi::xml_document& doc, const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  if (size > c_max_bytes) {
    error = "file larger than " + std::to_string(c_max_bytes >> 20) + " MiB";
    return false;
  }
  // Read straight into a buffer the document takes over and parses in place: no zero fill and no
  // second copy of the file, which on a large library is most of the memory traffic of a load.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot be read";
    return false;
  }
  const std::size_t bytes = static_cast<std::size_t>(size);
  void* buffer = pugi::get_memory_allocation_function()(bytes == 0 ? 1 : bytes);
  if (!buffer) {
    std::fclose(file);
    error = "out of memory";
    return false;
  }
  const std::size_t read = bytes == 0 ? 0 : std::fread(buffer, 1, bytes, file);
  // A file that grew since its size was taken is refused as well: its tail was not read.
  const bool complete = read == bytes && std::fgetc(file) == EOF;
  std::fclose(file);
  if (!complete) {
    pugi::get_memory_deallocation_function()(buffer);
    error = "cannot be read";
    return false;
  }
  const pugi::xml_parse_result result = doc.load_buffer_inplace_own(buffer, bytes);
  return Checked(doc, result, error);
}

bool LoadBuffer(pugi::xml_document& doc, const void* data, std::size_t size, std::string& error) {
  if (size > c_max_bytes) {
    error = "file larger than " + std::to_string(c_max_bytes >> 20) + " MiB";
    return false;
  }
  return Checked(doc, doc.load_buffer(data, size), error);
}

}  // namespace persdocument
