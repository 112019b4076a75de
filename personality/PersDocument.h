#pragma once
// Reading a manufacturer file with the bounds every reader of the library applies: a size limit,
// a nesting limit, and a reason in words when the file is refused.
#include <pugixml.hpp>

#include <cstddef>
#include <filesystem>
#include <string>

namespace persdocument {

constexpr std::size_t c_max_bytes = 64u << 20;
constexpr unsigned int c_max_depth = 64;

// False, with the reason in `error`, for a missing, unreadable, too large, malformed or too deeply
// nested file.
bool Load(pugi::xml_document& doc, const std::filesystem::path& path, std::string& error);
// The same bounds for a manufacturer file already in memory.
bool LoadBuffer(pugi::xml_document& doc, const void* data, std::size_t size, std::string& error);

// The deepest element nesting below `node` (an element child counts 1); stops counting past `limit`.
unsigned int Depth(const pugi::xml_node& node, unsigned int limit);

}  // namespace persdocument
