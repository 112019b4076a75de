#pragma once
// Settings shipped beside the program in "defaults.txt" (one "name = value" a line, '#' starts a
// comment line), each of which an environment variable may override. Addresses of outside servers
// live there rather than in the code.
#include <string>

namespace defaults {

// The value of `name` in the defaults file at `path`; empty when the file or the name is missing,
// or when the file cannot be read (logged: something that is no regular file, larger than 1 MiB).
std::string ReadSetting(const std::string& path, const std::string& name);

// $`environment` when set and not empty, else the setting of "defaults.txt" in the shared
// resources folder, else `fallback`.
std::string GetSetting(const std::string& name, const char* environment, const std::string& fallback);

}  // namespace defaults
