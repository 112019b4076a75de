// Reading takes regular files only and never waits on what lies at a name instead (a named pipe
// without a writer, a device, a folder, a link loop): each is refused at once with why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "core/Files.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/RefusedMoves.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Runs `read` on a thread of its own; should it wait on the pipe at `pipe`, a writer opening the
// pipe lets it go after a minute, and the test fails. Whether it ended by itself.
template <typename Read>
bool EndsWithoutAWriter(const fs::path& pipe, Read read) {
  std::packaged_task<void()> task(read);
  std::future<void> done = task.get_future();
  std::thread reader(std::move(task));
  const bool ended = done.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  if (!ended) {
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
  }
  reader.join();
  return ended;
}

}  // namespace

TEST(FilesRead, WhatIsNotARegularFileIsRefusedAtOnceWithWhy) {
  support::TempDir dir("read");
  const fs::path pipe = dir.Path() / "pipe.xml";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0) << std::strerror(errno);
  fs::create_directory(dir.Path() / "folder.xml");
  fs::create_symlink("/dev/zero", dir.Path() / "zero.xml");
  fs::create_symlink(dir.Path() / "loop.xml", dir.Path() / "loop.xml");
  support::WriteFile(dir.Path() / "plain.xml", "content");
  struct Case {
    const char* name;
    const char* reason;  // empty: read
  };
  const Case cases[] = {
      {"plain.xml", ""},
      {"missing.xml", "No such file or directory"},
      {"folder.xml", "Is a directory"},
      {"pipe.xml", "a named pipe, not a file"},
      {"zero.xml", "a device, not a file"},
      {"loop.xml", "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "before";
    std::string reason;
    bool read = false;
    EXPECT_TRUE(EndsWithoutAWriter(pipe, [&] { read = files::ReadAll(dir.Path() / c.name, out, 1024, &reason); }));
    EXPECT_EQ(read, std::string(c.reason).empty());
    EXPECT_EQ(read ? std::string() : reason, c.reason);
    EXPECT_EQ(out, read ? "content" : "before");
  }
  std::string reason;
  std::string out;
  EXPECT_FALSE(files::ReadAll(dir.Path() / "plain.xml", out, 3, &reason));
  EXPECT_EQ(reason, "larger than 3 bytes");

  // Nor does a move that copies for want of other ways take the pipe's place or wait on it.
  support::RefusedMoves moves;
  std::error_code error;
  EXPECT_TRUE(EndsWithoutAWriter(pipe, [&] { files::MoveNoReplace(pipe, dir.Path() / "moved.xml", error); }));
  EXPECT_EQ(error.value(), EINVAL);
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Path() / "moved.xml")));
}
