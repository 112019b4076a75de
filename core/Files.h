#pragma once
// The one way this program rewrites a file: the new content goes to "<target>.tmp" in the same
// folder, is flushed to disk and then renamed over the target, so the old file survives any failure.
#include <filesystem>
#include <string>
#include <string_view>

namespace files {

// Permissions of a newly created file; an existing file's mode is not consulted.
constexpr unsigned c_mode_default = 0644;
constexpr unsigned c_mode_private = 0600;

// Writes `content` to `target` atomically. False (after logging under `source`) on any failure;
// the target is then untouched and no temporary file is left.
bool WriteAtomic(const std::filesystem::path& target, std::string_view content,
                 const std::string& source = "Files", unsigned mode = c_mode_default);

// The temporary name WriteAtomic uses beside `target`.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

// Reads a whole file; false when it cannot be opened or is larger than `max_bytes`.
bool ReadAll(const std::filesystem::path& path, std::string& out, std::size_t max_bytes = 256u << 20);

}  // namespace files
