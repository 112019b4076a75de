#include "frame/Allocator.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "app/App.h"

#ifdef BRAKFELD_JEMALLOC
extern "C" {
// Read by jemalloc at its first allocation, process-wide. Freed pages go back to the system on the
// allocator's own thread within about a second of their last use, page run by page run, so the
// threads that allocate never wait for a whole heap to be walked; muzzy pages (given back lazily,
// still counted resident until the system is short of memory) are skipped.
const char* malloc_conf = "background_thread:true,dirty_decay_ms:1000,muzzy_decay_ms:0";
// jemalloc's own, declared here rather than through its header, which redeclares malloc and free.
extern void (*malloc_message)(void* opaque, const char* text);
int mallctl(const char* name, void* old_value, std::size_t* old_length, void* new_value, std::size_t new_length);
}
#endif

namespace allocator {

namespace {

// What jemalloc says each time it fails to start a background thread (with the error's number),
// from the thread that starts the others or when the first is started. With the address space
// limited, the thread that starts the others tries again at once, round after round: the same line
// over a thousand times, and a core kept busy, until a thread can be started.
constexpr const char* c_thread_failure = "background thread creation failed";

// The first such message, kept without allocating: the writer runs inside the allocator.
std::atomic<bool> g_failure_claimed{false};
std::atomic<bool> g_failure_written{false};
std::atomic<bool> g_failure_told{false};
char g_failure_text[160] = {};

void WriteToStandardError(const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(STDERR_FILENO, text, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Installed before main runs, well before the engine starts the threads whose first allocations
// make jemalloc start more background threads. (A failure to start the very first one, as jemalloc
// itself starts, leaves the process without its allocator at all: no writer helps there.)
#ifdef BRAKFELD_JEMALLOC
[[maybe_unused]] const bool g_installed = (malloc_message = &WriteMessage, true);
#endif

}  // namespace

bool Linked() {
#ifdef BRAKFELD_JEMALLOC
  return true;
#else
  return false;
#endif
}

void WriteMessage(void*, const char* text) {
  if (!text) return;
  if (std::strstr(text, c_thread_failure)) {
    if (g_failure_claimed.exchange(true)) return;
    std::strncpy(g_failure_text, text, sizeof g_failure_text - 1);
    g_failure_written.store(true, std::memory_order_release);
  }
  WriteToStandardError(text, std::strlen(text));
}

void TellThreadFailure() {
  // Only one atomic read a frame while all is well.
  if (!g_failure_written.load(std::memory_order_acquire) || g_failure_told.exchange(true)) return;
  std::string said = g_failure_text;
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  std::string outcome = "memory still goes back to the system, on the threads that free it";
#ifdef BRAKFELD_JEMALLOC
  // Without a background thread jemalloc gives pages back as the threads that free them allocate
  // and free more, on the same decay times; turned off, it stops trying to start one. Checking the
  // setting instead would not do: it stays on when the thread could not be started.
  bool off = false;
  if (mallctl("background_thread", nullptr, nullptr, &off, sizeof off) != 0)
    outcome = "the allocator keeps trying to start it (it could not be turned off)";
#endif
  CApp::Log("Allocator",
            "The allocator could not start its thread that gives memory back (" + said + "); " + outcome, 0);
}

void ResetForTest() {
  g_failure_told = false;
  g_failure_written = false;
  g_failure_claimed = false;
  std::memset(g_failure_text, 0, sizeof g_failure_text);
}

}  // namespace allocator
