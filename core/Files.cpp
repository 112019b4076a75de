#include "core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <random>
#include <system_error>

#include "core/AsciiCase.h"
#include "core/Log.h"
#include "core/Reason.h"
#include "core/Shortage.h"

namespace files {

namespace {

constexpr std::size_t c_max_file_name = 255;

std::mt19937_64& NameGenerator() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return generator;
}

bool Fail(const std::filesystem::path& target, const std::string& source, const char* what, int code,
          std::string* reason) {
  core::Log(source, "Failed to save " + target.string() + " (" + what + ": " + std::strerror(code) + ")", 0);
  if (reason) *reason = std::strerror(code);
  return false;
}

// Makes a rename of `entry` durable in the folder that holds it, as far as it can. It runs once the
// rename is made, so it allocates nothing: memory refused then would report a failure for a change
// that happened.
void SyncFolderOf(const std::filesystem::path& entry) noexcept {
  const std::string& name = entry.native();
  const std::size_t slash = name.find_last_of('/');
  char folder[PATH_MAX] = ".";
  if (slash != std::string::npos) {
    const std::size_t length = slash == 0 ? 1 : slash;
    // A folder whose name the system would refuse anyway.
    if (length >= sizeof folder) return;
    std::memcpy(folder, name.data(), length);
    folder[length] = '\0';
  }
  const int dir = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

// The error a test makes every write of content give, as a full disk does; 0: written.
std::atomic<int> g_refused_write{0};

// Writes all of `content` to `fd`, resuming after interruptions; 0, or the error of the write that failed.
int WriteWhole(int fd, std::string_view content) {
  if (const int refused = g_refused_write.load(); refused != 0 && !content.empty()) return refused;
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& target) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  std::string name = target.filename().string();
  // The temporary name must fit where the target's name does, so a long name gives up its tail.
  if (name.size() > c_max_file_name - c_temporary_suffix_bytes) name.resize(c_max_file_name - c_temporary_suffix_bytes);
  name += '.';
  for (int i = 0; i < 6; ++i) name += letters[pick(NameGenerator())];
  name += ".tmp";
  return target.parent_path() / name;
}

void SeedTemporaryNames(std::uint64_t seed) { NameGenerator().seed(seed); }

bool IsTemporaryName(std::string_view name, std::string_view extension) {
  if (name.size() <= c_temporary_suffix_bytes || name.size() > c_max_file_name) return false;
  const std::size_t base = name.size() - c_temporary_suffix_bytes;
  if (name[base] != '.' || name.substr(name.size() - 4) != ".tmp") return false;
  for (std::size_t i = base + 1; i < base + 7; ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  const std::string_view target = name.substr(0, base);
  if (target.size() == c_max_file_name - c_temporary_suffix_bytes) return true;
  return target.size() > extension.size() &&
         EqualsIgnoringCase(target.substr(target.size() - extension.size()), extension);
}

std::vector<std::filesystem::path> RemoveTemporaryFiles(const std::filesystem::path& folder,
                                                        std::string_view extension) {
  namespace fs = std::filesystem;
  std::vector<fs::path> removed;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return removed;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path path = it->path();
    std::error_code status_error;
    // A link of that name is left alone: only a file the writer made is its to remove.
    if (!fs::is_regular_file(fs::symlink_status(path, status_error)) || status_error) continue;
    if (!IsTemporaryName(path.filename().string(), extension)) continue;
    std::error_code remove_error;
    if (fs::remove(path, remove_error))
      removed.push_back(path);
    else if (remove_error)
      core::Log("Files", "Could not remove " + path.string() + ": " + remove_error.message(), 0);
  }
  if (ec) core::Log("Files", "Cannot list " + folder.string() + ": " + ec.message(), 0);
  return removed;
}

namespace {

// Writes `content` to a fresh temporary file beside `target`, flushed and closed; 0, or the error
// of the step named in `what`, with nothing left. A new file has the widest mode less the umask
// (open applies it); one that replaces `replaced` keeps that file's mode.
int WriteTemporary(const std::filesystem::path& target, std::string_view content, unsigned mode,
                   const struct stat* replaced, std::filesystem::path& tmp, const char*& what) {
  // A fresh name, never an existing entry: a file or link planted there is neither followed nor reused.
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = TemporaryPathFor(target);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode & 0777));
    if (fd < 0 && errno != EEXIST) {
      what = "open";
      return errno;
    }
  }
  what = "open";
  if (fd < 0) return EEXIST;
  auto fail = [&](const char* step, int code) {
    ::close(fd);
    ::unlink(tmp.c_str());
    what = step;
    return code;
  };
  if (replaced && ::fchmod(fd, replaced->st_mode & mode & 07777) != 0) return fail("chmod", errno);
  if (const int code = WriteWhole(fd, content)) return fail("write", code);
  if (::fsync(fd) != 0) return fail("fsync", errno);
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(tmp.c_str());
    what = "close";
    return code;
  }
  return 0;
}

std::function<void(const std::filesystem::path&)>& TakingHook() {
  static std::function<void(const std::filesystem::path&)> hook;
  return hook;
}

}  // namespace

bool WriteAtomic(const std::filesystem::path& target, std::string_view content, const std::string& source,
                 unsigned mode, std::string* reason) {
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  std::filesystem::path tmp;
  const char* what = "";
  if (const int code = WriteTemporary(target, content, mode, replacing ? &old : nullptr, tmp, what))
    return Fail(target, source, what, code, reason);
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    const int code = errno;
    ::unlink(tmp.c_str());
    return Fail(target, source, "rename", code, reason);
  }
  SyncFolderOf(target);
  return true;
}

void SetBeforeTakingName(std::function<void(const std::filesystem::path&)> hook) { TakingHook() = std::move(hook); }

namespace {

// The errors a test makes RENAME_NOREPLACE and link give without trying them; 0: tried.
std::atomic<int> g_refused_rename{0};
std::atomic<int> g_refused_link{0};

// Whether a way of moving failed for what the file system or the system offers, not for these names,
// so that another way may still do it: EINVAL and ENOSYS, no RENAME_NOREPLACE or no renameat2; EPERM,
// link's word for a file system without hard links (and a rename's for a move it will not make);
// EOPNOTSUPP, how FUSE and network file systems refuse a call they lack; EXDEV, names on two mounts;
// EMLINK, the file's links at their limit.
bool WayUnavailable(int code) {
  return code == EINVAL || code == ENOSYS || code == EPERM || code == EOPNOTSUPP || code == EXDEV ||
         code == EMLINK;
}

int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (const int refused = g_refused_rename.load()) return refused;
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
}

int Link(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (const int refused = g_refused_link.load()) return refused;
  return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// What a copy reads through, taken before anything is opened: memory refused later would leave
// descriptors open and a temporary file behind. On the heap: the engine's threads need not have stacks
// for it.
struct CCopyBuffers {
  std::vector<char> one = std::vector<char>(std::size_t{1} << 16);
  std::vector<char> other = std::vector<char>(one.size());
};

// Copies everything `in` holds to `out` from where both stand; 0, or the error of the step that failed.
int CopyWhole(int in, int out, std::vector<char>& buffer, std::uintmax_t& copied) {
  copied = 0;
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    if (const int code = WriteWhole(out, std::string_view(buffer.data(), static_cast<std::size_t>(got)))) return code;
    copied += static_cast<std::uintmax_t>(got);
  }
}

// Reads up to `size` bytes at `offset`, resuming after interruptions; what was read, -1 on an error.
ssize_t ReadAt(int fd, char* data, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

// Whether `a` and `b` hold the same bytes, read from their starts; 0 when they do, EAGAIN when they
// differ, or the error of a read.
int SameContent(int a, int b, std::vector<char>& left, std::vector<char>& right) {
  for (off_t offset = 0;; offset += static_cast<off_t>(left.size())) {
    const ssize_t got_left = ReadAt(a, left.data(), left.size(), offset);
    const ssize_t got_right = ReadAt(b, right.data(), right.size(), offset);
    if (got_left < 0 || got_right < 0) return errno;
    if (got_left != got_right || std::memcmp(left.data(), right.data(), static_cast<std::size_t>(got_left)) != 0)
      return EAGAIN;
    if (static_cast<std::size_t>(got_left) < left.size()) return 0;
  }
}

bool SameVersion(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

std::function<void(const std::filesystem::path&)>& CopyingHook() {
  static std::function<void(const std::filesystem::path&)> hook;
  return hook;
}

// Writes what `in` holds to a fresh temporary file beside `to` with `mode`, flushed; 0 with its
// name in `tmp` and its descriptor, open for reading, in `out`; else the error, nothing left.
int CopyToTemporary(int in, const std::filesystem::path& to, mode_t mode, std::vector<char>& buffer,
                    std::filesystem::path& tmp, int& out, std::uintmax_t& copied) {
  out = -1;
  for (int attempt = 0; attempt < 16 && out < 0; ++attempt) {
    tmp = TemporaryPathFor(to);
    // Created under the umask, so never wider than the file; widened back to its own mode where allowed.
    out = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (out < 0 && errno != EEXIST) return errno;
  }
  if (out < 0) return EEXIST;
  (void)::fchmod(out, mode);
  int code = CopyWhole(in, out, buffer, copied);
  if (code == 0 && ::fsync(out) != 0) code = errno;
  if (code != 0) {
    ::close(out);
    out = -1;
    ::unlink(tmp.c_str());
  }
  return code;
}

// Whether the file `in`, named `from`, is still the one that was copied: the same file under the
// name, of the size and time it had (`before`) and of the size copied; where times are kept to the
// second only, a change within the second shows in the content alone, which is compared with the
// copy `out`. 0, EAGAIN when it changed, or the error of a step.
int Unchanged(int in, const std::filesystem::path& from, const struct stat& before, int out, std::uintmax_t copied,
              CCopyBuffers& buffers) {
  struct stat after {};
  struct stat named {};
  if (::fstat(in, &after) != 0 || ::lstat(from.c_str(), &named) != 0) return errno;
  if (!SameVersion(before, after) || !SameVersion(before, named) ||
      copied != static_cast<std::uintmax_t>(before.st_size))
    return EAGAIN;
  return before.st_mtim.tv_nsec == 0 ? SameContent(in, out, buffers.one, buffers.other) : 0;
}

// Gives the flushed file `tmp` the name `to` where nothing may be renamed onto without replacing
// it: `to` is taken first by an empty file made new (O_EXCL), which `tmp` then replaces, once it is
// seen to be still that file. 0, or the error (EEXIST when the name is taken).
int RenameOntoNewName(const std::filesystem::path& tmp, const std::filesystem::path& to) {
  const int held = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (held < 0) return errno;
  struct stat made {};
  const int code_made = ::fstat(held, &made) != 0 ? errno : 0;
  ::close(held);
  struct stat named {};
  // Another program that took the name from under it made the file there its own: it stays.
  if (code_made != 0) {
    ::unlink(to.c_str());
    return code_made;
  }
  if (::lstat(to.c_str(), &named) != 0 || named.st_dev != made.st_dev || named.st_ino != made.st_ino ||
      named.st_size != 0)
    return EEXIST;
  if (::rename(tmp.c_str(), to.c_str()) != 0) {
    const int code = errno;
    ::unlink(to.c_str());
    return code;
  }
  return 0;
}

// The move where the file system can neither refuse a rename's target nor link: the content goes to
// a temporary file beside `to`, is flushed, and takes the name `to` only once `from` is seen not to
// have changed meanwhile and nothing lies at `to`; then `from` goes, so that a crash leaves `from`
// whole, never neither. A file that changed meanwhile stays where it is, and so does one that
// cannot be removed; the copy goes then. 0, or the error of the step that failed (EEXIST when `to`
// is taken, EAGAIN when `from` changed).
int CopyNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  CCopyBuffers buffers;
  // Not waiting on a named pipe: only a regular file is copied, a folder or a device has no content
  // that is the file.
  const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return errno;
  // Closed however this ends, memory refused for a temporary name included.
  const struct CClosesDescriptor {
    int fd;
    ~CClosesDescriptor() { ::close(fd); }
  } closing{in};
  struct stat before {};
  const int code_status = ::fstat(in, &before) != 0 ? errno : S_ISREG(before.st_mode) ? 0 : EINVAL;
  if (code_status != 0) return code_status;
  std::filesystem::path tmp;
  int out = -1;
  std::uintmax_t copied = 0;
  int code = CopyToTemporary(in, to, static_cast<mode_t>(before.st_mode & 0777), buffers.one, tmp, out, copied);
  if (code == 0) {
    if (CopyingHook()) CopyingHook()(from);
    // Another program's change (or another file now under that name) must not be removed with a
    // copy of what was there before it.
    code = Unchanged(in, from, before, out, copied, buffers);
    if (::close(out) != 0 && code == 0) code = errno;
    if (code == 0) code = RenameOntoNewName(tmp, to);
    if (code != 0) ::unlink(tmp.c_str());
  }
  if (code != 0) return code;
  SyncFolderOf(to);
  if (::unlink(from.c_str()) != 0) {
    code = errno;
    ::unlink(to.c_str());
  }
  return code;
}

}  // namespace

void SetRefusedMoves(int rename_error, int link_error) {
  g_refused_rename.store(rename_error);
  g_refused_link.store(link_error);
}

void SetWhileCopying(std::function<void(const std::filesystem::path&)> hook) { CopyingHook() = std::move(hook); }

void SetRefusedWrites(int error) { g_refused_write.store(error); }

bool MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error) {
  error.clear();
  if (TakingHook()) TakingHook()(to);
  int code = RenameNoReplace(from, to);
  if (WayUnavailable(code)) {
    // A file system that cannot refuse a rename's target: a hard link never replaces one either,
    code = Link(from, to);
    if (code == 0 && ::unlink(from.c_str()) != 0) {
      code = errno;
      ::unlink(to.c_str());
      error.assign(code, std::generic_category());
      return false;
    }
    // nor does a copy made new under the name.
    if (WayUnavailable(code)) code = CopyNoReplace(from, to);
  }
  if (code == 0) {
    SyncFolderOf(to);
    return true;
  }
  error.assign(code, std::generic_category());
  return false;
}

std::filesystem::path MoveToFreeName(const std::filesystem::path& from, const TNumberedName& name, unsigned count,
                                     std::error_code& error) {
  for (unsigned number = 1; number < count; ++number) {
    // Handed back as it is, never copied: once moved, nothing may fail.
    std::filesystem::path to = name(number);
    if (MoveNoReplace(from, to, error)) return to;
    if (error != std::errc::file_exists) return {};
  }
  error = std::make_error_code(std::errc::file_exists);
  return {};
}

std::filesystem::path WriteToFreeName(std::string_view content, const TNumberedName& name, unsigned count,
                                      const std::string& source, std::error_code& error, unsigned mode) {
  const std::filesystem::path first = name(1);
  std::filesystem::path tmp;
  const char* what = "";
  if (const int code = WriteTemporary(first, content, mode, nullptr, tmp, what)) {
    error.assign(code, std::generic_category());
    Fail(first, source, what, code, nullptr);
    return {};
  }
  // Whatever leaves the move unmade, memory refused for a name included, takes the temporary with it.
  struct CUnlessTaken {
    const std::filesystem::path& tmp;
    bool taken = false;
    ~CUnlessTaken() {
      if (!taken) ::unlink(tmp.c_str());
    }
  } temporary{tmp};
  std::filesystem::path taken = MoveToFreeName(tmp, name, count, error);
  temporary.taken = !taken.empty();
  return taken;
}

bool WriteNew(const std::filesystem::path& target, std::string_view content, const std::string& source) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        static_cast<mode_t>(c_mode_default));
  if (fd < 0) return Fail(target, source, "open", errno, nullptr);
  if (const int code = WriteWhole(fd, content)) {
    ::close(fd);
    ::unlink(target.c_str());
    return Fail(target, source, "write", code, nullptr);
  }
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(target.c_str());
    return Fail(target, source, "close", code, nullptr);
  }
  return true;
}

bool SyncFolderFiles(const std::filesystem::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  // One flush of the whole file system costs far less than one per file of a large folder.
  const bool synced = ::syncfs(dir) == 0;
  ::close(dir);
  return synced;
}

namespace {

// The old folder a replacement put aside, removed as far as memory allows: the replacement is in
// place already, which nothing may report as failed.
void RemoveLeftOver(const std::filesystem::path& folder) {
  try {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error) core::Log("Files", "Could not remove " + folder.string() + ": " + error.message(), 0);
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

bool ReplaceFolder(const std::filesystem::path& replacement, const std::filesystem::path& target,
                   std::error_code& error) {
  error.clear();
  if (::renameat2(AT_FDCWD, replacement.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    SyncFolderOf(target);
    // The old folder now lies under the replacement's name.
    RemoveLeftOver(replacement);
    return true;
  }
  const int exchange_error = errno;
  std::error_code ec;
  if (exchange_error == ENOENT && !std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
    std::filesystem::rename(replacement, target, error);
    if (!error) SyncFolderOf(target);
    return !error;
  }
  if (exchange_error != EINVAL && exchange_error != ENOSYS) {
    error = std::error_code(exchange_error, std::generic_category());
    return false;
  }
  // A file system that cannot swap two names: move the old folder aside first, and back on failure.
  std::filesystem::path aside = target;
  aside += ".old";
  std::filesystem::remove_all(aside, ec);
  std::filesystem::rename(target, aside, error);
  if (error) return false;
  std::filesystem::rename(replacement, target, error);
  if (error) {
    std::filesystem::rename(aside, target, ec);
    return false;
  }
  SyncFolderOf(target);
  RemoveLeftOver(aside);
  return true;
}

int OpenRegular(const std::filesystem::path& path, std::uintmax_t& size, std::string& reason) {
  // Without O_NONBLOCK the open of a named pipe waits for a writer, and a device's may wait too.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return -1;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    reason = std::strerror(errno);
  } else if (S_ISREG(status.st_mode)) {
    size = static_cast<std::uintmax_t>(status.st_size);
    return fd;
  } else if (S_ISDIR(status.st_mode)) {
    reason = std::strerror(EISDIR);
  } else {
    reason = reasons::Make(S_ISFIFO(status.st_mode)                              ? TReason::NamedPipe
                           : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? TReason::Device
                                                                                : TReason::NotRegularFile);
  }
  ::close(fd);
  return -1;
}

std::FILE* OpenRegularStream(const std::filesystem::path& path, std::string& reason) {
  std::uintmax_t size = 0;
  const int fd = OpenRegular(path, size, reason);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, "rb");
  if (!stream) {
    reason = std::strerror(errno);
    ::close(fd);
  }
  return stream;
}

bool ReadAll(const std::filesystem::path& path, std::string& out, std::size_t max_bytes, std::string* reason) {
  std::string why;
  std::uintmax_t size = 0;
  const int fd = OpenRegular(path, size, why);
  bool read = fd >= 0 && size <= max_bytes;
  if (fd >= 0 && !read) why = reasons::Make(TReason::LargerThanBytes, {std::to_string(max_bytes)});
  std::string data;
  if (read) {
    try {
      data.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
      ::close(fd);
      if (reason) *reason = shortage::c_not_enough_memory;
      return false;
    }
    const ssize_t got = ReadAt(fd, data.data(), data.size(), 0);
    read = got >= 0 && static_cast<std::uintmax_t>(got) == size;
    if (!read) why = got < 0 ? std::string(std::strerror(errno)) : reasons::Make(TReason::ChangedWhileRead);
  }
  if (fd >= 0) ::close(fd);
  if (!read) {
    if (reason) *reason = why;
    return false;
  }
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

uint32_t GetOtherEntries(const std::filesystem::path& folder, const std::string& pattern,
                         std::vector<std::filesystem::path>& out) {
  namespace fs = std::filesystem;
  const std::string wanted = GetExtension(pattern);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return static_cast<uint32_t>(out.size());
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (wanted != "*" && !EqualsIgnoringCase(GetExtension(name), wanted)) continue;
    // Status through links: a link to a regular file is one; one that leads nowhere has none.
    std::error_code status_error;
    const fs::file_status status = fs::status(it->path(), status_error);
    if (status_error || !fs::is_regular_file(status)) out.push_back(folder / name);
  }
  if (ec) core::Log("Files", "Listing of " + folder.string() + " stopped: " + ec.message(), 0);
  return static_cast<uint32_t>(out.size());
}

}  // namespace tvar
