#include "core/Files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <thread>

#include "core/Log.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/RefusedMoves.h"
#include "tests/support/RefusedWrites.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string g_write_log;
void CaptureWrite(const std::string&, const std::string& text, int) { g_write_log += text + "\n"; }

unsigned ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// Sets the process's umask for one scope.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
  ~ScopedUmask() { ::umask(m_old); }

 private:
  mode_t m_old;
};

}  // namespace

TEST(Files, WriteAtomicReplacesAndLeavesNoTemporary) {
  support::TempDir dir("files");
  auto target = dir.Path() / "a.xml";
  ASSERT_TRUE(files::WriteAtomic(target, "old"));
  ASSERT_TRUE(files::WriteAtomic(target, "new content"));
  EXPECT_EQ(dir.Read("a.xml"), "new content");
  EXPECT_EQ(support::FileNames(dir.Path()), std::vector<std::string>{"a.xml"});
  const std::string name = files::TemporaryPathFor(target).filename().string();
  EXPECT_EQ(name.size(), std::string("a.xml").size() + files::c_temporary_suffix_bytes);
  EXPECT_EQ(name.rfind("a.xml.", 0), 0u);
  EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
  EXPECT_NE(files::TemporaryPathFor(target), files::TemporaryPathFor(target));
}

TEST(Files, FailedWriteKeepsTheOldFileAndSaysWhy) {
  support::TempDir dir("files");
  auto target = dir.Path() / "keep.txt";
  ASSERT_TRUE(files::WriteAtomic(target, "precious"));
  // A file-size limit makes the write itself fail, even for root.
  rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit tiny = old;
  tiny.rlim_cur = 4;
  auto* previous = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  g_write_log.clear();
  core::SetLogSink(&CaptureWrite);
  const bool written = files::WriteAtomic(target, "lost for good?");
  core::SetLogSink(nullptr);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(dir.Read("keep.txt"), "precious");
  EXPECT_EQ(support::FileNames(dir.Path()), std::vector<std::string>{"keep.txt"});
  // The reason is the write's own, not whatever the clean-up left in errno.
  EXPECT_NE(g_write_log.find(std::string("write: ") + std::strerror(EFBIG)), std::string::npos) << g_write_log;
  EXPECT_FALSE(files::WriteAtomic(dir.Path() / "no" / "such" / "folder.txt", "x"));
}

TEST(Files, NewFilesTakeTheUmaskAndReplacedFilesKeepTheirMode) {
  support::TempDir dir("files");
  ScopedUmask mask(077);
  struct Case {
    const char* name;
    unsigned widest;
    int existing;  // -1: no file before
    unsigned expected;
  };
  const Case cases[] = {
      {"new.txt", files::c_mode_default, -1, 0600},
      {"shared.txt", files::c_mode_default, 0664, 0664},  // the user's own choice survives a save
      {"options.xml", files::c_mode_private, 0600, 0600},
      {"loose.xml", files::c_mode_private, 0644, 0600},  // a private file never opens up again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = dir.Path() / c.name;
    if (c.existing >= 0) {
      support::WriteFile(target, "before");
      ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(c.existing)), 0);
    }
    ASSERT_TRUE(files::WriteAtomic(target, "after", "Test", c.widest));
    EXPECT_EQ(ModeOf(target), c.expected);
  }
  ScopedUmask open(022);
  ASSERT_TRUE(files::WriteAtomic(dir.Path() / "open.txt", "x"));
  EXPECT_EQ(ModeOf(dir.Path() / "open.txt"), 0644u);
}

TEST(Files, APlantedLinkAtTheTemporaryNameIsNeverFollowed) {
  support::TempDir dir("files");
  const fs::path victim = dir.Path() / "victim";
  support::WriteFile(victim, "untouched");
  const fs::path target = dir.Path() / "options.xml";
  files::SeedTemporaryNames(42);
  const fs::path planted = files::TemporaryPathFor(target);
  fs::create_symlink(victim, planted);
  files::SeedTemporaryNames(42);  // the writer's first try is the planted name
  ASSERT_TRUE(files::WriteAtomic(target, "mine"));
  EXPECT_EQ(dir.Read("victim"), "untouched");
  EXPECT_EQ(dir.Read("options.xml"), "mine");
  EXPECT_TRUE(fs::is_symlink(planted));  // not ours to remove
}

// A staging folder's files: written once, never over an entry already there (file or link), and
// flushed together.
TEST(Files, WriteNewMakesOnlyNewFilesAndTheFolderIsFlushedOnce) {
  support::TempDir dir("files");
  const fs::path victim = dir.Path() / "victim";
  support::WriteFile(victim, "untouched");
  fs::create_symlink(victim, dir.Path() / "linked.xml");
  ASSERT_TRUE(files::WriteNew(dir.Path() / "a.xml", "first"));
  g_write_log.clear();
  core::SetLogSink(CaptureWrite);
  EXPECT_FALSE(files::WriteNew(dir.Path() / "a.xml", "second"));
  EXPECT_FALSE(files::WriteNew(dir.Path() / "linked.xml", "through the link"));
  EXPECT_FALSE(files::WriteNew(dir.Path() / "missing" / "b.xml", "nowhere"));
  core::SetLogSink(nullptr);
  EXPECT_NE(g_write_log.find("Failed to save " + (dir.Path() / "a.xml").string() + " (open: File exists)"),
            std::string::npos) << g_write_log;
  EXPECT_EQ(dir.Read("a.xml"), "first");
  EXPECT_EQ(dir.Read("victim"), "untouched");
  EXPECT_EQ(support::FileNames(dir.Path()), (std::vector<std::string>{"a.xml", "linked.xml", "victim"}));
  EXPECT_TRUE(files::SyncFolderFiles(dir.Path()));
  EXPECT_FALSE(files::SyncFolderFiles(dir.Path() / "missing"));
}

// Numbered names: a file, a link (never followed) or a folder at a name passes it by; a name that
// cannot be made at all ends the search; with every name taken nothing moves and no temporary stays.
// The same on a file system without RENAME_NOREPLACE and hard links, where a copy takes the name.
TEST(Files, FreeNamesPassEveryTakenNameAndNeverReplaceOne) {
  for (const bool by_copy : {false, true}) {
    SCOPED_TRACE(by_copy ? "by copy" : "in one step");
    support::RefusedMoves moves(by_copy);
    support::TempDir dir("files");
    const fs::path victim = dir.Path() / "victim";
    support::WriteFile(victim, "untouched");
    support::WriteFile(dir.Path() / "copy.1", "first");
    fs::create_symlink(victim, dir.Path() / "copy.2");
    fs::create_directory(dir.Path() / "copy.3");
    const files::TNumberedName copies = [&](unsigned n) { return dir.Path() / ("copy." + std::to_string(n)); };
    std::error_code error;
    EXPECT_EQ(files::WriteToFreeName("written", copies, 5, "Files", error), dir.Path() / "copy.4");
    EXPECT_EQ(dir.Read("copy.4"), "written");
    EXPECT_EQ(files::WriteToFreeName("more", copies, 5, "Files", error), fs::path());
    EXPECT_EQ(error, std::errc::file_exists);
    support::WriteFile(dir.Path() / "moved", "moved");
    EXPECT_EQ(files::MoveToFreeName(dir.Path() / "moved", copies, 5, error), fs::path());
    EXPECT_EQ(error, std::errc::file_exists);
    const files::TNumberedName too_long = [&](unsigned) { return dir.Path() / std::string(300, 'x'); };
    EXPECT_EQ(files::MoveToFreeName(dir.Path() / "moved", too_long, 5, error), fs::path());
    EXPECT_EQ(error, std::errc::filename_too_long);
    EXPECT_EQ(files::MoveToFreeName(dir.Path() / "moved", copies, 6, error), dir.Path() / "copy.5");
    EXPECT_EQ(dir.Read("copy.5"), "moved");
    EXPECT_EQ(dir.Read("copy.1"), "first");
    EXPECT_EQ(dir.Read("victim"), "untouched");
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "copy.2"));
    EXPECT_EQ(support::FileNames(dir.Path()),
              (std::vector<std::string>{"copy.1", "copy.2", "copy.3", "copy.4", "copy.5", "victim"}));
  }
}

// A move takes another way only where the file system lacks one: without RENAME_NOREPLACE (or
// renameat2) a hard link, without links as well a copy made new under the name with the file's
// mode. An error that concerns these names is the answer, and nothing else is tried.
TEST(Files, AMoveFallsBackOnlyWhereTheFileSystemLacksAWay) {
  enum TWay { KEPT, COPIED, REFUSED };  // KEPT: the same file under the new name
  struct Case {
    const char* name;
    int rename_error;  // 0: as the file system at hand answers
    int link_error;
    TWay way;
    int error;
  };
  const Case cases[] = {
      {"every way", 0, 0, KEPT, 0},
      {"no RENAME_NOREPLACE", EINVAL, 0, KEPT, 0},
      {"no renameat2", ENOSYS, 0, KEPT, 0},
      {"a FUSE mount without rename flags or links", EINVAL, EPERM, COPIED, 0},
      {"a network mount refusing both", EOPNOTSUPP, EOPNOTSUPP, COPIED, 0},
      {"names on two mounts", ENOSYS, EXDEV, COPIED, 0},
      {"the file's links at their limit", EINVAL, EMLINK, COPIED, 0},
      {"a rename refused for the names", EACCES, 0, REFUSED, EACCES},
      {"a link refused for the names", EINVAL, EACCES, REFUSED, EACCES},
      {"a disk full", EINVAL, ENOSPC, REFUSED, ENOSPC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::RefusedMoves moves(true, c.rename_error, c.link_error);
    support::TempDir dir("files");
    const fs::path from = dir.Path() / "mine";
    support::WriteFile(from, "my content");
    fs::permissions(from, fs::perms(0640));
    support::WriteFile(dir.Path() / "copy.1", "theirs");
    struct stat before {};
    ASSERT_EQ(::stat(from.c_str(), &before), 0);
    const files::TNumberedName copies = [&](unsigned n) { return dir.Path() / ("copy." + std::to_string(n)); };
    std::error_code error;
    const fs::path taken = files::MoveToFreeName(from, copies, 4, error);
    EXPECT_EQ(dir.Read("copy.1"), "theirs");
    if (c.way == REFUSED) {
      EXPECT_EQ(taken, fs::path());
      EXPECT_EQ(error.value(), c.error) << error.message();
      EXPECT_EQ(dir.Read("mine"), "my content");
      EXPECT_EQ(support::FileNames(dir.Path()), (std::vector<std::string>{"copy.1", "mine"}));
      continue;
    }
    ASSERT_EQ(taken, dir.Path() / "copy.2") << error.message();
    EXPECT_EQ(dir.Read("copy.2"), "my content");
    EXPECT_EQ(ModeOf(taken), 0640u);
    struct stat after {};
    ASSERT_EQ(::stat(taken.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino == before.st_ino, c.way == KEPT);
    EXPECT_EQ(support::FileNames(dir.Path()), (std::vector<std::string>{"copy.1", "copy.2"}));
  }

  // The copy reads no file through a link: the link stays, and so does what it points to.
  support::RefusedMoves moves;
  support::TempDir dir("files");
  support::WriteFile(dir.Path() / "victim", "untouched");
  fs::create_symlink(dir.Path() / "victim", dir.Path() / "linked");
  std::error_code error;
  EXPECT_FALSE(files::MoveNoReplace(dir.Path() / "linked", dir.Path() / "moved", error));
  EXPECT_EQ(error.value(), ELOOP);
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "linked"));
  EXPECT_EQ(dir.Read("victim"), "untouched");
  EXPECT_EQ(support::FileNames(dir.Path()), (std::vector<std::string>{"linked", "victim"}));
}

// The full disk the tests stand in: every write of content fails with the system's reason and
// leaves the folder as it was, the old file whole and no temporary behind; a rename, which takes no
// room, still goes, but a move that must copy for want of one does not. Once room is made, writes go.
TEST(Files, AFullDiskRefusesEveryWriteAndLeavesTheFolderAsItWas) {
  const std::map<std::string, std::string> start = {{"kept", "old"}, {"mine", "my content"}};
  struct Case {
    const char* name;
    bool by_copy;
    // The step; whether it was done, with why not.
    std::function<bool(const fs::path& folder, std::string& why)> step;
    std::map<std::string, std::string> after;
  };
  const files::TNumberedName copies = [](unsigned n) { return fs::path("copy." + std::to_string(n)); };
  const Case cases[] = {
      {"an atomic write over a file", false,
       [](const fs::path& folder, std::string& why) {
         return files::WriteAtomic(folder / "kept", "new", "Files", files::c_mode_default, &why);
       },
       start},
      {"a write under a free name", false,
       [&](const fs::path& folder, std::string& why) {
         std::error_code error;
         const bool written = !files::WriteToFreeName(
                                   "new", [&](unsigned n) { return folder / copies(n); }, 5, "Files", error)
                                   .empty();
         why = error.message();
         return written;
       },
       start},
      {"a new file in a staging folder", false,
       [](const fs::path& folder, std::string& why) {
         // It says why in the log alone.
         g_write_log.clear();
         core::SetLogSink(&CaptureWrite);
         const bool written = files::WriteNew(folder / "new", "new");
         core::SetLogSink(nullptr);
         const std::string said = std::string("(write: ") + std::strerror(ENOSPC) + ")";
         why = g_write_log.find(said) != std::string::npos ? std::strerror(ENOSPC) : g_write_log;
         return written;
       },
       start},
      {"an empty file, which takes no room", false,
       [](const fs::path& folder, std::string& why) {
         return files::WriteAtomic(folder / "empty", "", "Files", files::c_mode_default, &why);
       },
       {{"empty", ""}, {"kept", "old"}, {"mine", "my content"}}},
      {"a rename", false,
       [](const fs::path& folder, std::string& why) {
         std::error_code error;
         const bool moved = files::MoveNoReplace(folder / "mine", folder / "moved", error);
         why = error.message();
         return moved;
       },
       {{"kept", "old"}, {"moved", "my content"}}},
      {"a move by copy", true,
       [](const fs::path& folder, std::string& why) {
         std::error_code error;
         const bool moved = files::MoveNoReplace(folder / "mine", folder / "moved", error);
         why = error.message();
         return moved;
       },
       start},
  };
  const auto contents = [](const fs::path& folder) {
    std::map<std::string, std::string> found;
    for (const std::string& name : support::FileNames(folder)) {
      std::string bytes;
      EXPECT_TRUE(files::ReadAll(folder / name, bytes)) << name;
      found[name] = bytes;
    }
    return found;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir dir("files");
    for (const auto& [name, bytes] : start) support::WriteFile(dir.Path() / name, bytes);
    support::RefusedMoves moves(c.by_copy);
    support::RefusedWrites full;
    std::string why;
    const bool done = c.step(dir.Path(), why);
    EXPECT_EQ(done, c.after != start);
    if (!done) {
      EXPECT_EQ(why, std::strerror(ENOSPC));
    }
    EXPECT_EQ(contents(dir.Path()), c.after);
  }
  support::TempDir dir("files");
  {
    support::RefusedWrites full;
    EXPECT_FALSE(files::WriteAtomic(dir.Path() / "later", "written"));
  }
  EXPECT_TRUE(files::WriteAtomic(dir.Path() / "later", "written"));
  EXPECT_EQ(dir.Read("later"), "written");
}

TEST(Files, ReplaceFolderNeverLeavesTheTargetMissing) {
  support::TempDir dir("files");
  const fs::path target = dir.Path() / "Factory";
  const fs::path staging = dir.Path() / "Factory.staging";
  std::error_code error;
  // No target yet: the staging folder just takes its name.
  support::WriteFile(staging / "first.xml", "1");
  ASSERT_TRUE(files::ReplaceFolder(staging, target, error)) << error.message();
  EXPECT_EQ(support::FileNames(target), std::vector<std::string>{"first.xml"});

  std::atomic<bool> done{false}, gap{false};
  std::thread watcher([&] {
    while (!done) {
      std::error_code ec;
      if (!fs::is_directory(target, ec)) gap = true;
    }
  });
  for (int round = 0; round < 50; ++round) {
    for (int i = 0; i < 20; ++i) support::WriteFile(staging / ("f" + std::to_string(i) + ".xml"), "x");
    support::WriteFile(staging / "round.txt", std::to_string(round));
    ASSERT_TRUE(files::ReplaceFolder(staging, target, error)) << error.message();
  }
  done = true;
  watcher.join();
  EXPECT_FALSE(gap);
  EXPECT_EQ(dir.Read("Factory/round.txt"), "49");
  EXPECT_FALSE(fs::exists(staging));
  EXPECT_FALSE(fs::exists(target / "first.xml"));
}

TEST(Files, PrivateModeAndBoundedRead) {
  support::TempDir dir("files");
  auto target = dir.Path() / "options.xml";
  ASSERT_TRUE(files::WriteAtomic(target, "secret", "Test", files::c_mode_private));
  EXPECT_EQ(ModeOf(target), 0600u);
  std::string out;
  EXPECT_TRUE(files::ReadAll(target, out));
  EXPECT_EQ(out, "secret");
  EXPECT_FALSE(files::ReadAll(target, out, 3));
  EXPECT_FALSE(files::ReadAll(dir.Path() / "missing", out));
}
