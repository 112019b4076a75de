#include "core/NodePool.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define BRAKFELD_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRAKFELD_POOL_BYPASS 1
#endif
#endif

namespace nodepool {

namespace {

constexpr std::size_t c_granule = 16;
constexpr std::size_t c_classes = c_max_block / c_granule;
// One huge page on x86-64 and arm64 kernels with 4 KiB base pages.
constexpr std::size_t c_chunk = std::size_t{2} << 20;

struct TFreeBlock {
  TFreeBlock* next;
};

class CPool {
 public:
  void* Allocate(std::size_t size) {
    const std::size_t index = ClassOf(size);
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (TFreeBlock* block = m_free[index]) {
      m_free[index] = block->next;
      m_in_use += (index + 1) * c_granule;
      return block;
    }
    const std::size_t bytes = (index + 1) * c_granule;
    if (static_cast<std::size_t>(m_end - m_next) < bytes) NewChunk();
    void* block = m_next;
    m_next += bytes;
    m_in_use += bytes;
    return block;
  }

  void Free(void* block, std::size_t size) noexcept {
    const std::size_t index = ClassOf(size);
    const std::lock_guard<std::mutex> lock(m_mutex);
    auto* freed = static_cast<TFreeBlock*>(block);
    freed->next = m_free[index];
    m_free[index] = freed;
    m_in_use -= (index + 1) * c_granule;
  }

  std::size_t Reserved() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_reserved;
  }

  std::size_t InUse() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_in_use;
  }

 private:
  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / c_granule; }

  // Maps twice the chunk size and keeps the aligned middle, so the kernel can use one huge page.
  void NewChunk() {
    void* mapped = mmap(nullptr, 2 * c_chunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + c_chunk - 1) & ~(c_chunk - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    const std::uintptr_t tail = aligned + c_chunk;
    const std::uintptr_t end = start + 2 * c_chunk;
    if (end > tail) munmap(reinterpret_cast<void*>(tail), end - tail);
    // A kernel without transparent huge pages refuses; the chunk then works with small pages.
    madvise(reinterpret_cast<void*>(aligned), c_chunk, MADV_HUGEPAGE);
    // The rest of the previous chunk is given to the free lists rather than lost.
    while (static_cast<std::size_t>(m_end - m_next) >= c_granule) {
      std::size_t index = std::min(c_classes, static_cast<std::size_t>(m_end - m_next) / c_granule) - 1;
      auto* rest = reinterpret_cast<TFreeBlock*>(m_next);
      rest->next = m_free[index];
      m_free[index] = rest;
      m_next += (index + 1) * c_granule;
    }
    m_next = reinterpret_cast<char*>(aligned);
    m_end = m_next + c_chunk;
    m_reserved += c_chunk;
  }

  std::mutex m_mutex;
  std::array<TFreeBlock*, c_classes> m_free{};
  char* m_next = nullptr;
  char* m_end = nullptr;
  std::size_t m_reserved = 0;
  std::size_t m_in_use = 0;
};

// Never destroyed: objects may still be freed while static destructors run.
CPool& Pool() {
  static CPool* pool = new CPool();
  return *pool;
}

}  // namespace

void* Allocate(std::size_t size) {
#ifdef BRAKFELD_POOL_BYPASS
  return ::operator new(size);
#else
  if (size > c_max_block) return ::operator new(size);
  return Pool().Allocate(size);
#endif
}

void Free(void* block, std::size_t size) noexcept {
  if (!block) return;
#ifdef BRAKFELD_POOL_BYPASS
  (void)size;
  ::operator delete(block);
#else
  if (size > c_max_block) {
    ::operator delete(block);
    return;
  }
  Pool().Free(block, size);
#endif
}

bool Active() {
#ifdef BRAKFELD_POOL_BYPASS
  return false;
#else
  return true;
#endif
}

std::size_t ReservedBytes() { return Pool().Reserved(); }

std::size_t BytesInUse() { return Pool().InUse(); }

}  // namespace nodepool
