#include "core/NodePool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "core/HugeChunk.h"
#include "core/Shortage.h"

namespace nodepool {

namespace {

constexpr std::size_t c_granule = 16;
constexpr std::size_t c_classes = c_max_block / c_granule;
constexpr std::size_t c_chunk = hugechunk::c_size;
// What a thread takes from the shared chunk at a time to hand out blocks of one size without the lock.
constexpr std::size_t c_slice = std::size_t{64} << 10;
// Free blocks of one size a thread keeps before handing a batch of them back to the others.
constexpr std::size_t c_batch = 128;

// A free block; the first block of a batch in the shared lists also links to the next batch.
struct TFreeBlock {
  TFreeBlock* next;
  TFreeBlock* next_batch;
};
static_assert(sizeof(TFreeBlock) <= c_granule);

// The unused rest of a slice of one size, left by a thread that ended, at the start of that rest.
struct TSpareSlice {
  TSpareSlice* next;
  char* end;
};
static_assert(sizeof(TSpareSlice) <= c_granule);

[[maybe_unused]] constexpr std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / c_granule; }
constexpr std::size_t BytesOf(std::size_t index) { return (index + 1) * c_granule; }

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

// One thread's blocks, used without a lock. Trivially destructible, so it stays usable for frees
// that come after the thread's clean-up (static destructors on the main thread).
struct TLocal {
  std::array<TFreeBlock*, c_classes> free;
  // Blocks known to be in each list (at most as many as there are).
  std::array<std::size_t, c_classes> count;
  // Each size is cut from a slice of its own: blocks of one size lie together, so a walk
  // through a free list of recycled blocks stays within few lines and pages.
  std::array<char*, c_classes> next;
  std::array<char*, c_classes> end;
  // Bytes given out minus bytes freed on this thread; read by other threads.
  std::atomic<std::ptrdiff_t> in_use;
  bool registered;
  bool retired;
};

thread_local TLocal t_local{};

// Blocks shared between threads: batches of free blocks per size, and the chunk being cut up.
class CShared {
 public:
  // A batch of free blocks of the class, or null.
  TFreeBlock* TakeBatch(std::size_t index) {
    const std::lock_guard<CSpinLock> lock(m_lock);
    TFreeBlock* batch = m_free[index];
    if (batch) m_free[index] = batch->next_batch;
    return batch;
  }

  void GiveBatch(std::size_t index, TFreeBlock* batch) {
    const std::lock_guard<CSpinLock> lock(m_lock);
    batch->next_batch = m_free[index];
    m_free[index] = batch;
  }

  // `bytes` cut from the current chunk (a new one when it is short), never null.
  char* Cut(std::size_t bytes) {
    const std::lock_guard<CSpinLock> lock(m_lock);
    if (static_cast<std::size_t>(m_end - m_next) < bytes) NewChunk();
    char* block = m_next;
    m_next += bytes;
    return block;
  }

  // The rest of a slice of one size, for the next thread that cuts blocks of that size: short-lived
  // loader threads would otherwise leave a rest of every size they made behind them.
  void GiveSlice(std::size_t index, char* next, char* end) {
    auto* spare = reinterpret_cast<TSpareSlice*>(next);
    spare->end = end;
    const std::lock_guard<CSpinLock> lock(m_lock);
    spare->next = m_spare[index];
    m_spare[index] = spare;
  }

  bool TakeSlice(std::size_t index, char*& next, char*& end) {
    const std::lock_guard<CSpinLock> lock(m_lock);
    TSpareSlice* spare = m_spare[index];
    if (!spare) return false;
    m_spare[index] = spare->next;
    next = reinterpret_cast<char*>(spare);
    end = spare->end;
    return true;
  }

  // For a thread whose clean-up has run: one block at a time under the lock.
  void* AllocateRetired(std::size_t index) {
    const std::lock_guard<CSpinLock> lock(m_lock);
    m_retired_in_use += static_cast<std::ptrdiff_t>(BytesOf(index));
    if (TFreeBlock* batch = m_free[index]) {
      m_free[index] = batch->next_batch;
      if (TFreeBlock* rest = batch->next) {
        rest->next_batch = m_free[index];
        m_free[index] = rest;
      }
      return batch;
    }
    if (static_cast<std::size_t>(m_end - m_next) < BytesOf(index)) NewChunk();
    char* block = m_next;
    m_next += BytesOf(index);
    return block;
  }

  void FreeRetired(void* block, std::size_t index) {
    auto* freed = static_cast<TFreeBlock*>(block);
    freed->next = nullptr;
    const std::lock_guard<CSpinLock> lock(m_lock);
    m_retired_in_use -= static_cast<std::ptrdiff_t>(BytesOf(index));
    freed->next_batch = m_free[index];
    m_free[index] = freed;
  }

  void Register(TLocal* local) {
    const std::lock_guard<CSpinLock> lock(m_lock);
    m_threads.push_back(local);
  }

  // The thread's count joins the shared one; its lists are given back by the caller.
  void Unregister(TLocal* local) {
    const std::lock_guard<CSpinLock> lock(m_lock);
    m_threads.erase(std::remove(m_threads.begin(), m_threads.end(), local), m_threads.end());
    m_retired_in_use += local->in_use.load(std::memory_order_relaxed);
  }

  std::size_t Reserved() {
    const std::lock_guard<CSpinLock> lock(m_lock);
    return m_reserved;
  }

  std::size_t InUse() {
    const std::lock_guard<CSpinLock> lock(m_lock);
    std::ptrdiff_t sum = m_retired_in_use;
    for (const TLocal* local : m_threads) sum += local->in_use.load(std::memory_order_relaxed);
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(sum, 0));
  }

 private:
  void NewChunk() {
    void* chunk = hugechunk::Map(c_chunk);
    // What is kept only to be quicker goes first; then once more.
    if (!chunk && shortage::GiveWay()) chunk = hugechunk::Map(c_chunk);
    if (!chunk) throw std::bad_alloc();
    // The rest of the previous chunk is given to the free lists rather than lost.
    while (static_cast<std::size_t>(m_end - m_next) >= c_granule) {
      const std::size_t index = std::min(c_classes, static_cast<std::size_t>(m_end - m_next) / c_granule) - 1;
      auto* rest = reinterpret_cast<TFreeBlock*>(m_next);
      rest->next = nullptr;
      rest->next_batch = m_free[index];
      m_free[index] = rest;
      m_next += BytesOf(index);
    }
    m_next = static_cast<char*>(chunk);
    m_end = m_next + c_chunk;
    m_reserved += c_chunk;
  }

  CSpinLock m_lock;
  std::array<TFreeBlock*, c_classes> m_free{};
  std::array<TSpareSlice*, c_classes> m_spare{};
  char* m_next = nullptr;
  char* m_end = nullptr;
  std::size_t m_reserved = 0;
  std::ptrdiff_t m_retired_in_use = 0;
  std::vector<TLocal*> m_threads;
};

// Never destroyed: objects may still be freed while static destructors run.
CShared& Shared() {
  static CShared* shared = new CShared();
  return *shared;
}

void AddInUse(TLocal& local, std::ptrdiff_t bytes) {
  local.in_use.store(local.in_use.load(std::memory_order_relaxed) + bytes, std::memory_order_relaxed);
}

void Push(TLocal& local, std::size_t index, void* block) {
  auto* freed = static_cast<TFreeBlock*>(block);
  freed->next = local.free[index];
  local.free[index] = freed;
  ++local.count[index];
}

// The rest of a slice, cut into the largest blocks that fit, onto the thread's free lists.
void KeepRest(TLocal& local, char*& next, char* end) {
  while (static_cast<std::size_t>(end - next) >= c_granule) {
    const std::size_t index = std::min(c_classes, static_cast<std::size_t>(end - next) / c_granule) - 1;
    Push(local, index, next);
    next += BytesOf(index);
  }
}

// Gives the thread's blocks back to the others when it ends.
struct TRetirer {
  bool armed = false;
  ~TRetirer() {
    TLocal& local = t_local;
    if (!local.registered || local.retired) return;
    for (std::size_t index = 0; index < c_classes; ++index) {
      // A rest that holds a block of its size stays for that size; a smaller one is cut up.
      if (static_cast<std::size_t>(local.end[index] - local.next[index]) >= BytesOf(index))
        Shared().GiveSlice(index, local.next[index], local.end[index]);
      else
        KeepRest(local, local.next[index], local.end[index]);
      local.next[index] = local.end[index] = nullptr;
    }
    for (std::size_t index = 0; index < c_classes; ++index) {
      if (local.free[index]) Shared().GiveBatch(index, local.free[index]);
      local.free[index] = nullptr;
      local.count[index] = 0;
    }
    Shared().Unregister(&local);
    local.retired = true;
  }
};

thread_local TRetirer t_retirer;

void Register(TLocal& local) {
  t_retirer.armed = true;
  local.registered = true;
  Shared().Register(&local);
}

thread_local unsigned t_refuse_in = 0;

// Counts an allocation against the refusal a test asked for: true for the one to refuse.
bool RefusedForTest() { return t_refuse_in != 0 && --t_refuse_in == 0; }

// Kept out of line so the common path of Allocate saves no registers.
[[maybe_unused, gnu::noinline]] void* AllocateSlow(TLocal& local, std::size_t index) {
  if (RefusedForTest()) throw std::bad_alloc();
  if (local.retired) return Shared().AllocateRetired(index);
  if (!local.registered) Register(local);
  if (TFreeBlock* batch = Shared().TakeBatch(index)) {
    // How many the batch holds is not known; the count stays a lower bound.
    local.free[index] = batch->next;
    AddInUse(local, static_cast<std::ptrdiff_t>(BytesOf(index)));
    return batch;
  }
  const std::size_t bytes = BytesOf(index);
  char*& next = local.next[index];
  if (static_cast<std::size_t>(local.end[index] - next) < bytes) {
    KeepRest(local, next, local.end[index]);
    if (!Shared().TakeSlice(index, next, local.end[index])) {
      next = Shared().Cut(c_slice);
      local.end[index] = next + c_slice;
    }
  }
  void* block = next;
  next += bytes;
  AddInUse(local, static_cast<std::ptrdiff_t>(bytes));
  return block;
}

// All but the most recently freed blocks go back to the others, as one batch: whoever takes it
// later still gets the blocks newest first, as from one list.
[[maybe_unused, gnu::noinline]] void GiveBack(TLocal& local, std::size_t index) {
  TFreeBlock* last = local.free[index];
  for (std::size_t i = 1; i < c_batch; ++i) last = last->next;
  TFreeBlock* batch = last->next;
  last->next = nullptr;
  local.count[index] = c_batch;
  Shared().GiveBatch(index, batch);
}

// A free on a thread not yet registered (which registers it) or already cleaned up (the block goes
// straight to the others); true when the block is dealt with.
[[maybe_unused, gnu::noinline]] bool FreeAside(TLocal& local, void* block, std::size_t index) {
  if (local.retired) {
    Shared().FreeRetired(block, index);
    return true;
  }
  Register(local);
  return false;
}

}  // namespace

void* Allocate(std::size_t size) {
#ifdef BRAKFELD_ORDINARY_HEAP
  if (RefusedForTest()) throw std::bad_alloc();
  return ::operator new(size);
#else
  if (size > c_max_block) {
    if (RefusedForTest()) throw std::bad_alloc();
    return ::operator new(size);
  }
  const std::size_t index = ClassOf(size);
  TLocal& local = t_local;
  if (TFreeBlock* block = local.free[index]) {
    // The next block of this size is likely far from cache after a large tree was freed: fetch
    // it now, so the next request does not wait for memory.
    TFreeBlock* next = block->next;
    __builtin_prefetch(next, 1);
    local.free[index] = next;
    if (local.count[index] > 0) --local.count[index];
    AddInUse(local, static_cast<std::ptrdiff_t>(BytesOf(index)));
    return block;
  }
  return AllocateSlow(local, index);
#endif
}

void RefuseForTest(unsigned nth) { t_refuse_in = nth; }

unsigned RefusalDueInForTest() { return t_refuse_in; }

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
  const std::size_t index = ClassOf(size);
  TLocal& local = t_local;
  if ((!local.registered || local.retired) && FreeAside(local, block, index)) return;
  Push(local, index, block);
  AddInUse(local, -static_cast<std::ptrdiff_t>(BytesOf(index)));
  if (local.count[index] >= 2 * c_batch) GiveBack(local, index);
#endif
}

std::size_t ReservedBytes() { return Shared().Reserved(); }

std::size_t BytesInUse() { return Shared().InUse(); }

}  // namespace nodepool
