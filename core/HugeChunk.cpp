#include "core/HugeChunk.h"

#include <sys/mman.h>

#include <cstdint>

namespace hugechunk {

void* Map(std::size_t bytes) {
  const std::size_t size = Rounded(bytes);
  // Twice the alignment is mapped and the aligned middle kept.
  void* mapped = mmap(nullptr, size + c_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + c_size - 1) & ~(c_size - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t end = start + size + c_size;
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  // Refused on kernels without transparent huge pages; small pages then do.
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void Unmap(void* chunk, std::size_t bytes) {
  if (chunk) munmap(chunk, Rounded(bytes));
}

}  // namespace hugechunk
