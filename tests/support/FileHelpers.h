#pragma once
// Small file builders and readers the tests share.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/Xml.h"

namespace support {

// The document as the program writes it; empty when it was not built whole.
std::string XmlText(const xml::CDocument& doc);

// Every line of a text file, without line ends; empty when it cannot be read.
std::vector<std::string> ReadLines(const std::filesystem::path& path);
// The names of a folder's entries, sorted.
std::vector<std::string> FileNames(const std::filesystem::path& folder);
// Writes `bytes` to `file`, creating its folders.
void WriteFile(const std::filesystem::path& file, const std::string& bytes);
// A gobo library folder `root`/`name` with "library.txt" holding `text` (none when `text` is empty)
// and the empty picture files `files`.
std::filesystem::path MakeLibrary(const std::filesystem::path& root, const std::string& name,
                                  const std::string& text, const std::vector<std::string>& files = {});

// Runs `read` on a thread of its own; should it wait on the named pipe `pipe` (which has no
// writer), a writer opening the pipe lets it go after a minute, and the caller's test fails rather
// than hangs. Whether it ended by itself.
bool EndsWithoutAWriter(const std::filesystem::path& pipe, const std::function<void()>& read);

// The labels of the models of every manufacturer file in `folder`, whatever its name ends with
// (copies put aside too); a file that does not parse is passed over.
std::set<std::string> ModelLabelsInFolder(const std::filesystem::path& folder);

}  // namespace support
