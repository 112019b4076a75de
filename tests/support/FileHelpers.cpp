/*
 * Builds small files and folders for tests and reads results back. MakeLibrary writes through
 * WriteFile. A missing folder makes the two directory readers throw, while ReadLines returns an
 * empty list for a file it cannot open.
 */
#include "tests/support/FileHelpers.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include <pugixml.hpp>

#include "core/Xml.h"

namespace fs = std::filesystem;

namespace support {

std::string XmlText(const xml::CDocument& doc) {
  std::string text;
  xml::ToString(doc, text);
  return text;
}


std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  // A last line without a line end still counts: "a\nb" and "a\nb\n" both give two lines.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting makes comparisons repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  // The temporary stream closes as this statement ends, so the bytes are flushed before the
  // return.
  std::ofstream(file, std::ios::binary) << bytes;
}

fs::path MakeLibrary(const fs::path& root, const std::string& name, const std::string& text,
                     const std::vector<std::string>& files) {
  const fs::path folder = root / name;
  fs::create_directories(folder);
  if (!text.empty()) WriteFile(folder / "library.txt", text);
  for (const auto& file : files) WriteFile(folder / file, "");
  return folder;
}

std::set<std::string> ModelLabelsInFolder(const fs::path& folder) {
  std::set<std::string> models;
  for (const auto& entry : fs::directory_iterator(folder)) {
    pugi::xml_document doc;
    // A link that leads nowhere or round in a loop holds no models either.
    std::error_code error;
    // The type check comes first, so a named pipe is never opened and cannot block the scan.
    if (!entry.is_regular_file(error) || !doc.load_file(entry.path().c_str())) continue;
    for (pugi::xml_node manufacturer : xml::Elements(xml::FirstElement(doc, "personalities")))
      for (pugi::xml_node model : xml::Elements(manufacturer, "model")) models.insert(xml::GetAttribute(model, "label"));
  }
  return models;
}

bool EndsWithoutAWriter(const fs::path& pipe, const std::function<void()>& read) {
  std::packaged_task<void()> task(read);
  std::future<void> done = task.get_future();
  std::thread reader(std::move(task));
  // An exception from `read` also makes the future ready, so it counts as ended.
  const bool ended = done.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  if (!ended) {
    // Opening for writing releases a reader blocked in its own open; closing then gives it end of
    // file, so the join can return.
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
  }
  reader.join();
  return ended;
}

}  // namespace support
