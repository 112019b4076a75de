#include "core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "core/AsciiCase.h"
#include "core/Log.h"

namespace files {

std::filesystem::path TemporaryPathFor(const std::filesystem::path& target) {
  std::filesystem::path tmp = target;
  tmp += ".tmp";
  return tmp;
}

bool WriteAtomic(const std::filesystem::path& target, std::string_view content, const std::string& source,
                 unsigned mode) {
  const std::filesystem::path tmp = TemporaryPathFor(target);
  auto fail = [&](const char* what) {
    core::Log(source, std::string("Failed to save ") + target.string() + " (" + what + ": " + std::strerror(errno) + ")",
              0);
    ::unlink(tmp.c_str());
    return false;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) return fail("open");
  ::fchmod(fd, static_cast<mode_t>(mode));  // an old temporary file may have other permissions
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return fail("write");
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    ::close(fd);
    return fail("fsync");
  }
  if (::close(fd) != 0) return fail("close");
  if (::rename(tmp.c_str(), target.c_str()) != 0) return fail("rename");
  // Make the rename itself durable.
  std::filesystem::path folder = target.parent_path();
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool ReadAll(const std::filesystem::path& path, std::string& out, std::size_t max_bytes) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec || size > max_bytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string data(static_cast<std::size_t>(size), '\0');
  in.read(data.data(), static_cast<std::streamsize>(size));
  if (static_cast<std::uintmax_t>(in.gcount()) != size) return false;
  out = std::move(data);
  return true;
}

}  // namespace files

namespace tvar {

std::string GetExtension(const std::string& name) {
  auto dot = name.rfind('.');
  if (dot == std::string::npos) return name;
  if (dot == 0) return "";
  return name.substr(dot + 1);
}

uint32_t GetFilenames(const std::filesystem::path& folder, const std::string& pattern,
                      std::vector<std::filesystem::path>& out, bool files_only) {
  namespace fs = std::filesystem;
  const std::string wanted = GetExtension(pattern);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return static_cast<uint32_t>(out.size());
  fs::directory_iterator it(folder, ec);
  if (ec) {
    core::Log("Files", "Cannot list " + folder.string() + ": " + ec.message(), 0);
    return static_cast<uint32_t>(out.size());
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::directory_entry& entry = *it;
    std::error_code status_error;
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(status_error)) {
      if (wanted == "*" || EqualsIgnoringCase(GetExtension(name), wanted)) out.push_back(folder / name);
    } else if (!status_error && !files_only && entry.is_directory(status_error) && name != ".svn") {
      out.push_back(folder / name);
    }
  }
  if (ec) core::Log("Files", "Listing of " + folder.string() + " stopped: " + ec.message(), 0);
  return static_cast<uint32_t>(out.size());
}

}  // namespace tvar
