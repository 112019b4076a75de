// The allocator's failure to start its background thread is said once, however often it is met.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "frame/Allocator.h"
#include "tests/support/AppServices.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

extern "C" {
// jemalloc's, where it is linked; weak, so that this test links where it is not.
extern void (*malloc_message)(void* opaque, const char* text) __attribute__((weak));
int mallctl(const char* name, void* old_value, std::size_t* old_length, void* new_value, std::size_t new_length)
    __attribute__((weak));
}

namespace {

// What `write` sends to the standard error, caught in a file.
std::string StandardErrorOf(const std::function<void()>& write) {
  support::TempDir dir("allocator");
  const std::string path = (dir.Path() / "stderr.txt").string();
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(file, STDERR_FILENO);
  write();
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(file);
  std::vector<std::string> lines = support::ReadLines(path);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

bool BackgroundThreadOn() {
  bool on = false;
  std::size_t length = sizeof on;
  return mallctl && mallctl("background_thread", &on, &length, nullptr, 0) == 0 && on;
}

}  // namespace

// jemalloc repeats its failure to start a background thread round after round (over a thousand
// lines under an address space of about 1 GB): the standard error gets the first line only, every
// other message passes as it is, the log says it once, and the thread is turned off so that the
// allocator stops trying (memory then goes back on the threads that free it).
TEST(Allocator, AFailedBackgroundThreadIsSaidOnceAndTurnedOff) {
  support::AppServices services;
  allocator::ResetForTest();
  if (allocator::Linked()) {
    EXPECT_EQ(malloc_message, &allocator::WriteMessage) << "installed before main";
    EXPECT_TRUE(BackgroundThreadOn());
  }
  const char* failure = "<jemalloc>: background thread creation failed (11)\n";
  const std::string written = StandardErrorOf([&] {
    allocator::WriteMessage(nullptr, "<jemalloc>: arena 0 background thread creation failed (11)\n");
    for (int i = 0; i < 1500; ++i) allocator::WriteMessage(nullptr, failure);
    allocator::WriteMessage(nullptr, "<jemalloc>: another word\n");
  });
  EXPECT_EQ(written,
            "<jemalloc>: arena 0 background thread creation failed (11)\n<jemalloc>: another word\n");

  support::LogCapture log;
  for (int frame = 0; frame < 3; ++frame) allocator::TellThreadFailure();
  EXPECT_EQ(log.Count("[Allocator] The allocator could not start its thread that gives memory back (<jemalloc>: "
                      "arena 0 background thread creation failed (11)); memory still goes back to the system, on "
                      "the threads that free it"),
            1u)
      << log.Text();
  if (allocator::Linked()) {
    EXPECT_FALSE(BackgroundThreadOn());
    bool on = true;
    EXPECT_EQ(mallctl("background_thread", nullptr, nullptr, &on, sizeof on), 0);
  }
  allocator::ResetForTest();
  // Nothing failed: nothing told.
  support::LogCapture quiet;
  allocator::TellThreadFailure();
  EXPECT_EQ(quiet.Count("[Allocator]"), 0u);
}
