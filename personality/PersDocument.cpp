#include "personality/PersDocument.h"

#include <algorithm>
#include <system_error>

#include "core/Files.h"

namespace persdocument {

unsigned int Depth(const pugi::xml_node& node, unsigned int limit) {
  // Walks the tree without recursion, so a hostile file cannot exhaust the stack here either.
  unsigned int deepest = 0;
  unsigned int level = 1;
  pugi::xml_node current = node.first_child();
  while (current) {
    if (current.type() == pugi::node_element) {
      deepest = std::max(deepest, level);
      if (deepest > limit) return deepest;
    }
    if (current.first_child()) {
      current = current.first_child();
      ++level;
      continue;
    }
    while (!current.next_sibling()) {
      current = current.parent();
      --level;
      if (!current || current == node) return deepest;
    }
    current = current.next_sibling();
  }
  return deepest;
}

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
  std::string bytes;
  if (!files::ReadAll(path, bytes, c_max_bytes)) {
    error = "cannot be read";
    return false;
  }
  return LoadBuffer(doc, bytes.data(), bytes.size(), error);
}

bool LoadBuffer(pugi::xml_document& doc, const void* data, std::size_t size, std::string& error) {
  if (size > c_max_bytes) {
    error = "file larger than " + std::to_string(c_max_bytes >> 20) + " MiB";
    return false;
  }
  const pugi::xml_parse_result result = doc.load_buffer(data, size);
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

}  // namespace persdocument
