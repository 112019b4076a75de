#pragma once
// Memory straight from the system in whole, aligned 2 MiB chunks that the kernel may back with
// huge pages: one page fault per chunk instead of one per 4 KiB, which matters most on virtual
// machines where a fault is expensive. The allocators of engine parts and of documents use it.
#include <cstddef>

// Under AddressSanitizer the allocators built on chunks step aside for the ordinary heap, so the
// sanitizer sees every block on its own. ThreadSanitizer needs no such step: the allocators hand
// blocks between threads only through locks and atomics, which it follows.
#if defined(__SANITIZE_ADDRESS__)
#define BRAKFELD_ORDINARY_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRAKFELD_ORDINARY_HEAP 1
#endif
#endif

namespace hugechunk {

// False where the allocators built on chunks use the ordinary heap instead.
#ifdef BRAKFELD_ORDINARY_HEAP
constexpr bool c_used = false;
#else
constexpr bool c_used = true;
#endif

// One huge page on x86-64 and arm64 kernels with 4 KiB base pages.
constexpr std::size_t c_size = std::size_t{2} << 20;

// `bytes` rounded up to whole chunks, aligned to c_size; null when the system refuses.
void* Map(std::size_t bytes);
// `bytes` as given to Map.
void Unmap(void* chunk, std::size_t bytes);
// What Map takes for `bytes`.
constexpr std::size_t Rounded(std::size_t bytes) { return (bytes + c_size - 1) / c_size * c_size; }

}  // namespace hugechunk
