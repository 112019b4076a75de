#include "app/DefaultSettings.h"

#include <cstdlib>
#include <fstream>

#include "app/App.h"

namespace {

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

namespace defaults {

std::string ReadSetting(const std::string& path, const std::string& name) {
  std::ifstream in(path);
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
