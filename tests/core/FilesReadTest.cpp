// Reading takes regular files only and never waits on what lies at a name instead (a named pipe
// without a writer, a device, a folder, a link loop): each is refused at once with why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/Base64.h"
#include "core/Files.h"
#include "core/Gif.h"
#include "core/Log.h"
#include "core/OrlamoImage.h"
#include "core/Reason.h"
#include "core/SdlFile.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/RefusedMoves.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

using support::EndsWithoutAWriter;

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
    EXPECT_EQ(read ? std::string() : reasons::English(reason), c.reason);
    EXPECT_EQ(out, read ? "content" : "before");
  }
  std::string reason;
  std::string out;
  EXPECT_FALSE(files::ReadAll(dir.Path() / "plain.xml", out, 3, &reason));
  EXPECT_EQ(reasons::English(reason), "larger than 3 bytes");

  // Nor does a move that copies for want of other ways take the pipe's place or wait on it.
  support::RefusedMoves moves;
  std::error_code error;
  EXPECT_TRUE(EndsWithoutAWriter(pipe, [&] { files::MoveNoReplace(pipe, dir.Path() / "moved.xml", error); }));
  EXPECT_EQ(error.value(), EINVAL);
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Path() / "moved.xml")));
}

namespace {

std::vector<std::string> g_reader_log;
void CaptureReaderLog(const std::string& source, const std::string& text, int) {
  g_reader_log.push_back(source + ": " + text);
}

}  // namespace

// Every reader of the core opens through the one open of a regular file (the base64 texts, the
// pictures, the GIF reader, the stream SDL's picture, font and sound readers are given): a named
// pipe without a writer in a file's place is refused at once, and what was read before stays.
TEST(FilesRead, EveryReaderRefusesANamedPipeAtOnce) {
  support::TempDir dir("readers");
  for (const char* name : {"text.bin", "picture.png", "picture.gif"})
    ASSERT_EQ(::mkfifo((dir.Path() / name).c_str(), 0644), 0) << std::strerror(errno);
  g_reader_log.clear();
  core::SetLogSink(&CaptureReaderLog);

  const fs::path text = dir.Path() / "text.bin";
  std::string encoded = "before";
  EXPECT_TRUE(EndsWithoutAWriter(text, [&] { encoded = CBase64::Encode(text); }));
  EXPECT_EQ(encoded, "");
  EXPECT_EQ(std::count(g_reader_log.begin(), g_reader_log.end(),
                       "Base64: Could not read " + text.string() + ": a named pipe, not a file"),
            1)
      << testing::PrintToString(g_reader_log);

  for (const char* name : {"picture.png", "picture.gif"}) {
    SCOPED_TRACE(name);
    const fs::path pipe = dir.Path() / name;
    COrlamoImage image(2, 1);
    bool loaded = true;
    EXPECT_TRUE(EndsWithoutAWriter(pipe, [&] { loaded = image.Load(pipe); }));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(image.GetWidth(), 2u);
    std::string reason;
    SDL_RWops* source = nullptr;
    EXPECT_TRUE(EndsWithoutAWriter(pipe, [&] { source = sdlfile::OpenRegular(pipe, reason); }));
    EXPECT_EQ(source, nullptr);
    EXPECT_EQ(reasons::English(reason), "a named pipe, not a file");
  }
  CGif gif(nullptr, 10, 10);
  EXPECT_TRUE(EndsWithoutAWriter(dir.Path() / "picture.gif", [&] { gif.Load(dir.Path() / "picture.gif"); }));
  EXPECT_EQ(gif.GetCount(), 0u);
  core::SetLogSink(nullptr);

  // A regular file is read through the same stream, whole.
  support::WriteFile(dir.Path() / "plain.bin", std::string("ab\0c", 4));
  std::string reason;
  SDL_RWops* source = sdlfile::OpenRegular(dir.Path() / "plain.bin", reason);
  ASSERT_NE(source, nullptr) << reason;
  char bytes[8] = {};
  EXPECT_EQ(SDL_RWread(source, bytes, 1, sizeof bytes), 4u);
  EXPECT_EQ(std::string(bytes, 4), std::string("ab\0c", 4));
  SDL_RWclose(source);
  EXPECT_EQ(CBase64::Encode(dir.Path() / "plain.bin"), "YWIAYw==");
}
