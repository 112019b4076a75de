#pragma once
// Memory for the many small objects of the engine's trees (a loaded library holds hundreds of
// thousands of ranges, slots and colours). Blocks come from large chunks the kernel may back with
// huge pages, so building a tree costs a few page faults instead of one per 4 KiB, and they carry no
// per-block header. Freed blocks are kept per size for the next object of that size; chunks are
// never given back. Safe to use from any thread: each thread hands out and takes back blocks of its
// own without a lock, trading them with the others in batches. Under AddressSanitizer every block comes from the
// ordinary heap, so the sanitizer still sees each object on its own.
#include <cstddef>
#include <new>
#include <vector>

namespace nodepool {

// Blocks up to this size come from the pool; larger ones from the ordinary heap.
constexpr std::size_t c_max_block = 512;

// Never null: throws std::bad_alloc like operator new.
void* Allocate(std::size_t size);
// `size` must be the size given to Allocate.
void Free(void* block, std::size_t size) noexcept;
// Tests: the `nth` allocation from now on this thread that takes no block freed before (every one
// where the ordinary heap serves) throws std::bad_alloc, as one the system refuses does; 0: none.
void RefuseForTest(unsigned nth);
// Tests: how many allocations counted as RefuseForTest counts them this thread still makes before
// the refusal it asked for; 0 once that refusal was made, or when none was asked.
unsigned RefusalDueInForTest();

// Bytes of chunks taken from the system so far (for tests and the benchmark).
std::size_t ReservedBytes();
// Bytes of the pool's blocks now given out (blocks of the ordinary heap not counted).
std::size_t BytesInUse();

// For the lists inside engine parts, so a loaded tree's small arrays share the pool's chunks.
template <typename T>
struct Allocator {
  using value_type = T;
  Allocator() noexcept = default;
  template <typename U>
  Allocator(const Allocator<U>&) noexcept {}
  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(Allocate(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t count) noexcept { Free(block, count * sizeof(T)); }
  template <typename U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

template <typename T>
using Vector = std::vector<T, Allocator<T>>;

}  // namespace nodepool
