#pragma once
// Label rules shared by the library tree: the list order, look-ups that ignore case, new unique
// labels, and the one mapping from a manufacturer's label to its file name.
#include <filesystem>
#include <functional>
#include <string>

namespace perslabel {

// Byte by byte over the shorter label, each byte a signed 8-bit value upper-cased by ASCII rules
// (bytes from 0x80 come before all ASCII); a shorter prefix first. <0, 0 or >0.
int Compare(const std::string& a, const std::string& b);
inline bool Less(const std::string& a, const std::string& b) { return Compare(a, b) < 0; }
// Same length and equal after ASCII upper-casing.
bool Same(const std::string& a, const std::string& b);

// The wanted label, then "<wanted> - Copy", then "<wanted> - Copy (n)" from 2, the first that is
// not taken; an empty wanted label gives "<base>01", "<base>02" and so on.
std::string MakeUnique(const std::string& wanted, const std::string& base,
                       const std::function<bool(const std::string&)>& taken);

// What a removed manufacturer's file name gets appended; it is kept beside under that name.
inline constexpr const char* c_removed_suffix = ".removed";
// Copies put aside beside one file are numbered up to this (exclusive).
inline constexpr unsigned int c_max_aside_number = 1000;

// The file name of a label: '/', '\\', '%', NUL and other control bytes and a leading '.' are
// percent-encoded, the name is cut (never inside an escape or a UTF-8 character) so that it stays
// within 255 bytes with "." and the extension and with the longest suffix a name derived from it
// gets (the atomic writer's temporary name, a removal's name with its number). An empty label gets
// "%00". A `number` from 2 on gives the label's other names: " (<number>)" before the extension,
// never cut.
std::string ToFileName(const std::string& label, const std::string& extension, unsigned int number = 0);

// The label a file name stands for, as ToFileName makes names: the name without its extension
// (the text from its last dot), its escapes decoded, "%00" an empty label. For a file whose content
// cannot tell its label.
std::string FromFileName(const std::string& name);

// folder / ToFileName(label, extension, number), or an empty path when the result would not lie
// directly in the folder.
std::filesystem::path PathInFolder(const std::filesystem::path& folder, const std::string& label,
                                   const std::string& extension, unsigned int number = 0);

// The name a file is kept under beside itself when put aside: "<name>.removed", and from `number` 2
// on, numbered as a label's other names are: "<stem> (<number>)<extension>.removed".
std::filesystem::path AsidePath(const std::filesystem::path& path, unsigned int number);

}  // namespace perslabel
