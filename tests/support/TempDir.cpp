/*
 * Creates a uniquely named folder, resolves later reads and writes against its path, and deletes
 * the tree at the end.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace support {

TempDir::TempDir(const std::string& tag) {
  // mkdtemp overwrites the six trailing X's in place, so the pattern must be a mutable string
  // ending in them.
  std::string pattern = (std::filesystem::temp_directory_path() / ("brakfeld-" + tag + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  m_path = pattern;
}

TempDir::~TempDir() {
  // With an error code, a failed removal is ignored instead of throwing out of the destructor,
  // which would terminate the program.
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& content) const {
  std::filesystem::path p = m_path / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << content;
  return p;
}

std::string TempDir::Read(const std::string& relative) const {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(m_path / relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace support
