#pragma once
// The one way this program rewrites a file: the new content goes to a temporary file of a unique
// name in the same folder, is flushed to disk and then renamed over the target, so the old file
// survives any failure.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace files {

// The widest permissions a written file may get. A new file takes them less the user's umask; a
// replaced file keeps its own mode, less what these leave out.
constexpr unsigned c_mode_default = 0666;
constexpr unsigned c_mode_private = 0600;

// Bytes a temporary name adds to the target's file name: "." and six letters, then ".tmp".
constexpr std::size_t c_temporary_suffix_bytes = 11;

// Writes `content` to `target` atomically. False (after logging under `source`) on any failure;
// the target is then untouched and no temporary file is left. The failure's cause in words (the
// system's text, as "No space left on device") goes to `reason` when given.
bool WriteAtomic(const std::filesystem::path& target, std::string_view content,
                 const std::string& source = "Files", unsigned mode = c_mode_default, std::string* reason = nullptr);

// Gives the file `from` the name `to` only when nothing lies there (a file, a link, a folder), in
// one step: whatever appears at `to` meanwhile is never replaced. A file system that can neither
// refuse a rename's target nor link (some FUSE and network mounts) gets a copy: written under a
// temporary name beside `to` (TemporaryPathFor, which a start's sweep of temporary files removes),
// flushed, compared with `from` (size and time, and the content where the file system keeps
// times to the second only), then renamed onto an empty file made new under `to` (so nothing
// another program made there is replaced), and `from` removed; a crash meanwhile leaves `from`
// whole and at most a temporary file (or, in the instant between the two steps, that empty file).
// False with the error: EEXIST when the name is taken, EAGAIN when `from` changed while it was
// copied.
bool MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error);
// The names of one file's copies, `name(1)`, `name(2)` and on, below a bound.
using TNumberedName = std::function<std::filesystem::path(unsigned)>;
// Gives `from` the first numbered name below `count` that MoveNoReplace can give it: a name taken
// meanwhile is passed by for the next. The name given; empty with the error when a move failed for
// another cause (no number helps then) or every name was taken (EEXIST).
std::filesystem::path MoveToFreeName(const std::filesystem::path& from, const TNumberedName& name, unsigned count,
                                     std::error_code& error);
// Writes `content` durably as a new file under the first free numbered name, through a temporary
// file beside the first name (as WriteAtomic draws them for it); no temporary is left on failure,
// which is logged under `source`. The file gets `mode` less the user's umask.
std::filesystem::path WriteToFreeName(std::string_view content, const TNumberedName& name, unsigned count,
                                      const std::string& source, std::error_code& error,
                                      unsigned mode = c_mode_default);
// Tests only: runs with each name just before MoveNoReplace tries to take it, so that a test can
// take it first; an empty hook runs nothing.
void SetBeforeTakingName(std::function<void(const std::filesystem::path&)> hook);
// Tests only: MoveNoReplace meets a file system without RENAME_NOREPLACE and without hard links, its
// rename failing with `rename_error` and its link with `link_error`, neither tried; 0 tries it.
void SetRefusedMoves(int rename_error, int link_error);
// Tests only: runs with `from` once a copy made for want of RENAME_NOREPLACE and links holds all of
// it, before it is compared with `from`, so that a test can change the file meanwhile; an empty
// hook runs nothing.
void SetWhileCopying(std::function<void(const std::filesystem::path&)> hook);
// Tests only: every write of content (WriteAtomic, WriteToFreeName, WriteNew, a move's copy) that
// has a byte to write fails at its write with `error`, as a full disk refuses it (ENOSPC), and
// leaves what any such failure leaves; renames and links, which take no room, go on. 0 writes again.
void SetRefusedWrites(int error);

// Writes `content` to the new file `target` in a folder that nothing reads until it is put in place
// whole (a staging folder): no temporary name and no flush of its own; SyncFolderFiles makes the
// folder's files durable once, before the folder is put in place. An existing entry of that name
// (a file or a link) is never followed nor overwritten. False (after logging under `source`) on
// any failure, with no file left.
bool WriteNew(const std::filesystem::path& target, std::string_view content, const std::string& source = "Files");
// Flushes to disk everything written to the file system that holds `folder`, so the files written
// there with WriteNew survive a crash once this returns true.
bool SyncFolderFiles(const std::filesystem::path& folder);

// A fresh temporary name beside `target` ("<name>.<six letters>.tmp"), as WriteAtomic draws them.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);
// Makes this thread's temporary names repeat from `seed`, so a test can know the next one.
void SeedTemporaryNames(std::uint64_t seed);
// Whether `name` is one WriteAtomic draws for a target named "<anything><extension>" (ignoring
// case), or for a target name it cut short to fit.
bool IsTemporaryName(std::string_view name, std::string_view extension);
// Removes the regular files directly in `folder` that a save cut short left behind (temporary names
// of targets ending in `extension`); nothing else is touched. Returns the removed files' paths.
std::vector<std::filesystem::path> RemoveTemporaryFiles(const std::filesystem::path& folder,
                                                        std::string_view extension);

// Puts the folder `replacement` in the place of the folder `target` with one rename, so `target`
// never goes missing; the old folder is then removed. A missing `target` is simply renamed to.
bool ReplaceFolder(const std::filesystem::path& replacement, const std::filesystem::path& target,
                   std::error_code& error);

// Opens `path` (links followed) for reading when it is a regular file, never waiting on what is
// not one: a named pipe without a writer, a device, a folder. The descriptor, with the file's size
// in `size`; -1 with why in `reason`: the system's words ("Permission denied", "Too many levels of
// symbolic links", "Is a directory"), or what lies there instead of a file (a reason, core/Reason.h).
int OpenRegular(const std::filesystem::path& path, std::uintmax_t& size, std::string& reason);
// A C stream reading the regular file `path`, opened by OpenRegular (for the readers that take a
// stream: the GIF reader, SDL's picture, font and sound readers through SDL_RWFromFP); null with
// why in `reason`. The caller closes it.
std::FILE* OpenRegularStream(const std::filesystem::path& path, std::string& reason);
// Reads a whole regular file (OpenRegular); false when it cannot be opened or read, or is larger
// than `max_bytes`, or finds no memory, with why in `reason` when given.
bool ReadAll(const std::filesystem::path& path, std::string& out, std::size_t max_bytes = 256u << 20,
             std::string* reason = nullptr);

}  // namespace files

namespace tvar {

// Appends to `out` the entries of `folder` (not of its sub-folders), in the file system's order:
// regular files whose extension equals the pattern's (ignoring case; the pattern "*" or "*.*"
// takes every file) and, unless `files_only`, every sub-folder but ".svn". The extension of a
// name is the text after its last '.', the whole name when it has none, and empty for a name
// whose only dot leads it. Errors are logged and end the listing early; returns out.size().
uint32_t GetFilenames(const std::filesystem::path& folder, const std::string& pattern,
                      std::vector<std::filesystem::path>& out, bool files_only);

// Appends to `out` the entries of `folder` named as GetFilenames's files are but passed over by it
// for what they are: folders, named pipes, devices, sockets, and links that lead to one of these,
// nowhere or round in a loop; for a caller that tells of them. Returns out.size().
uint32_t GetOtherEntries(const std::filesystem::path& folder, const std::string& pattern,
                         std::vector<std::filesystem::path>& out);

// The extension by the rule above.
std::string GetExtension(const std::string& name);

}  // namespace tvar
