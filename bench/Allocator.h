#pragma once
// The allocator's figures for the benchmarks, whichever allocator the build links: jemalloc where
// the program links it (its mallctl is then present), glibc's otherwise (an older tree, a build
// without the engine), so that one source measures both side by side.
#include <malloc.h>

#include <cstddef>

extern "C" int mallctl(const char* name, void* old_value, std::size_t* old_length, void* new_value,
                       std::size_t new_length) __attribute__((weak));

namespace bench {

// The heap the program has in use, in MiB.
inline double HeapMiB() {
  if (mallctl) {
    // The statistics are a snapshot taken at each new epoch.
    uint64_t epoch = 1;
    std::size_t length = sizeof epoch;
    mallctl("epoch", &epoch, &length, &epoch, length);
    std::size_t allocated = 0;
    length = sizeof allocated;
    mallctl("stats.allocated", &allocated, &length, nullptr, 0);
    return static_cast<double>(allocated) / (1024.0 * 1024.0);
  }
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Gives every freed page back to the system at once (the benchmark's own, outside what it times).
inline void GiveBackNow() {
  if (mallctl) {
    // Every arena (4096 names them all).
    mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0);
    return;
  }
  malloc_trim(0);
}

}  // namespace bench
