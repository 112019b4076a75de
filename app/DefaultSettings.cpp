#include "app/DefaultSettings.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/App.h"
#include "core/Files.h"

namespace {

// A few lines of addresses; anything larger is no defaults file.
constexpr std::size_t c_max_file = 1u << 20;

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

namespace defaults {

std::string ReadSetting(const std::string& path, const std::string& name) {
  // Read through the one open of a regular file: what lies there instead (a named pipe, a device, a
  // folder) is refused at once, never waited on. No file at all says nothing: the built-in values
  // hold.
  std::string text;
  std::string reason;
  if (!files::ReadAll(path, text, c_max_file, &reason)) {
    std::error_code error;
    if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found)
      CApp::Log("Defaults", "The defaults file " + path + " could not be read (" + reason + "); the built-in values hold",
                1);
    return "";
  }
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    std::size_t eq = trimmed.find('=');
    if (eq == std::string::npos || Trim(trimmed.substr(0, eq)) != name) continue;
    return Trim(trimmed.substr(eq + 1));
  }
  return "";
}

std::string GetSetting(const std::string& name, const char* environment, const std::string& fallback) {
  if (environment) {
    if (const char* value = std::getenv(environment); value && *value) return value;
  }
  std::string setting = ReadSetting(CApp::GetPathResourcesShared() + "/defaults.txt", name);
  return setting.empty() ? fallback : setting;
}

}  // namespace defaults
