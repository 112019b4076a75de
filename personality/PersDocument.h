#pragma once
// Reading a manufacturer file with the bounds every reader of the library applies (the options file
// too): a size limit, a nesting limit, and a reason in words when the file is refused.
#include <pugixml.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace repairs {
class CTally;
}

namespace persdocument {

constexpr std::size_t c_max_bytes = 64u << 20;
constexpr unsigned int c_max_depth = 64;

// False, with the reason in `error`, for a missing, unreadable, too large, malformed or too deeply
// nested file.
bool Load(pugi::xml_document& doc, const std::filesystem::path& path, std::string& error);
// The same bounds for a manufacturer file already in memory, read with the parser's `options`;
// `encoding`, when given, gets the encoding the text was read in.
bool LoadBuffer(pugi::xml_document& doc, const void* data, std::size_t size, std::string& error,
                unsigned int options = pugi::parse_default, pugi::xml_encoding* encoding = nullptr);

// The element Rewrite replaced or took out, as text that reading again gives the same nodes: its own
// bytes when only they changed, else printed raw (UTF-8); empty when there was none. And where the
// bytes changed: the text written is `before` with its `cut_bytes` bytes from `cut_at` (the element's,
// with the blanks before it when taken out) replaced by the element written, or by none. No bytes:
// the text was written whole.
struct CTaken {
  std::string element;
  std::size_t cut_at = 0;
  std::size_t cut_bytes = 0;
};

// The text `before` of a manufacturer file with the `element`-th element under its "personalities"
// root (counted from 0, whatever its name) replaced by a "manufacturer" element that `fill` fills,
// or taken out when `fill` is empty. That element must still carry `label` (byte for byte): other
// elements of the file may hold that label too, or the label may have moved since. When it does not
// (another program changed the file), a filled element is appended and nothing is taken out.
// Every other element keeps every letter: where the text was read as UTF-8 byte for byte (UTF-8, or
// an encoding the reader does not convert, as windows-1252), only the element's own bytes change,
// once reading the result back confirms it; otherwise the document is written whole, its comments,
// instructions and document type kept: converted text (UTF-16, ISO-8859-1) as UTF-8 with a
// declaration that says so (no other encoding holds every letter an edit may bring), text taken
// byte for byte with the bytes and the declaration it had. `element` becomes the place
// of the element written. What it replaced or took out goes to `taken` when given, from the same
// reading (CTaken). False, with the reason in `error`, when the text is refused, has no such root or
// the element is not there to take out.
bool Rewrite(const std::string& before, int& element, const std::string& label,
             const std::function<void(pugi::xml_node)>& fill, std::string& text, std::string& error,
             CTaken* taken = nullptr);
// The same for the file at `path`, read first.
bool Rewrite(const std::filesystem::path& path, int& element, const std::string& label,
             const std::function<void(pugi::xml_node)>& fill, std::string& text, std::string& error);

// One log line a file, when its reader noted anything: what it refused, cut or repaired there and
// how often, so that a user can find why the library differs from the file.
void LogRepairs(const std::filesystem::path& path, const repairs::CTally& tally);

// The deepest element nesting below `node` (an element child counts 1); stops counting past `limit`.
unsigned int Depth(const pugi::xml_node& node, unsigned int limit);

}  // namespace persdocument
