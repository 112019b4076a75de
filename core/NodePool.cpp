#include "core/NodePool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <new>
#include <thread>

#include "core/HugeChunk.h"

namespace nodepool {

namespace {

constexpr std::size_t c_granule = 16;
constexpr std::size_t c_classes = c_max_block / c_granule;
constexpr std::size_t c_chunk = hugechunk::c_size;

struct TFreeBlock {
  TFreeBlock* next;
};

// Held for a few instructions at a time, so a thread that finds it taken spins briefly, then
// yields; uncontended it costs one exchange and a store, against two library calls for a mutex.
class CSpinLock {
 public:
  void lock() noexcept {
    while (m_flag.exchange(true, std::memory_order_acquire)) {
      for (int spin = 0; m_flag.load(std::memory_order_relaxed); ++spin)
        if (spin >= 64) std::this_thread::yield();
    }
  }
  void unlock() noexcept { m_flag.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> m_flag{false};
};

class CPool {
 public:
  void* Allocate(std::size_t size) {
    const std::size_t index = ClassOf(size);
    const std::lock_guard<CSpinLock> lock(m_lock);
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
    const std::lock_guard<CSpinLock> lock(m_lock);
    auto* freed = static_cast<TFreeBlock*>(block);
    freed->next = m_free[index];
    m_free[index] = freed;
    m_in_use -= (index + 1) * c_granule;
  }

  std::size_t Reserved() {
    const std::lock_guard<CSpinLock> lock(m_lock);
    return m_reserved;
  }

  std::size_t InUse() {
    const std::lock_guard<CSpinLock> lock(m_lock);
    return m_in_use;
  }

 private:
  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / c_granule; }

  void NewChunk() {
    void* chunk = hugechunk::Map(c_chunk);
    if (!chunk) throw std::bad_alloc();
    // The rest of the previous chunk is given to the free lists rather than lost.
    while (static_cast<std::size_t>(m_end - m_next) >= c_granule) {
      std::size_t index = std::min(c_classes, static_cast<std::size_t>(m_end - m_next) / c_granule) - 1;
      auto* rest = reinterpret_cast<TFreeBlock*>(m_next);
      rest->next = m_free[index];
      m_free[index] = rest;
      m_next += (index + 1) * c_granule;
    }
    m_next = static_cast<char*>(chunk);
    m_end = m_next + c_chunk;
    m_reserved += c_chunk;
  }

  CSpinLock m_lock;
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
#ifdef BRAKFELD_ORDINARY_HEAP
  return ::operator new(size);
#else
  if (size > c_max_block) return ::operator new(size);
  return Pool().Allocate(size);
#endif
}

void Free(void* block, std::size_t size) noexcept {
  if (!block) return;
#ifdef BRAKFELD_ORDINARY_HEAP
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

std::size_t ReservedBytes() { return Pool().Reserved(); }

std::size_t BytesInUse() { return Pool().InUse(); }

}  // namespace nodepool
