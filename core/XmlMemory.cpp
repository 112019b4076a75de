#include "core/XmlMemory.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <pugixml.hpp>
#include <vector>

#include "core/HugeChunk.h"
#include "core/Shortage.h"

namespace xmlmemory {

namespace {

constexpr std::size_t c_chunk = hugechunk::c_size;
constexpr std::size_t c_align = 16;
// Free plain chunks kept for the next document outside a series of loads.
constexpr std::size_t c_cached = 2;
// What a series of loads keeps at most, whatever its documents took (four of the largest files).
constexpr std::size_t c_max_kept = std::size_t{256} << 20;

// At the start of every chunk; a block's chunk is found by rounding its address down.
struct TChunk {
  // Blocks handed out and not yet freed, plus one while a thread is still filling the chunk.
  std::atomic<std::size_t> live;
  std::size_t used;
  std::size_t mapped;
};

constexpr std::size_t c_header = (sizeof(TChunk) + c_align - 1) / c_align * c_align;

std::atomic<std::size_t> g_mapped{0};

// Free chunks, plain ones and the larger ones of single big blocks, under one lock.
struct TCache {
  std::mutex mutex;
  std::vector<TChunk*> chunks;
  std::size_t bytes = 0;
  // The most bytes documents held at once, and the live CKeepChunks.
  std::size_t peak = 0;
  unsigned int keepers = 0;
};

// Never destroyed: documents may still be freed while static destructors run.
TCache& Cache() {
  static auto* cache = new TCache();
  return *cache;
}

// Counted while the cache lock is held, so the peak sees every chunk taken.
void NoteTaken(TCache& cache) { cache.peak = std::max(cache.peak, g_mapped.load() - cache.bytes); }

// `bytes` rounded up to whole chunks, aligned to the chunk size.
TChunk* Map(std::size_t bytes) {
  void* memory = hugechunk::Map(bytes);
  if (!memory) return nullptr;
  const std::size_t size = hugechunk::Rounded(bytes);
  g_mapped += size;
  auto* chunk = new (memory) TChunk{};
  chunk->mapped = size;
  {
    TCache& cache = Cache();
    const std::lock_guard<std::mutex> lock(cache.mutex);
    NoteTaken(cache);
  }
  return chunk;
}

void Unmap(TChunk* chunk) {
  const std::size_t size = chunk->mapped;
  hugechunk::Unmap(chunk, size);
  g_mapped -= size;
}

// A kept chunk of at least `bytes` (a plain one for a plain chunk), the smallest that fits.
TChunk* TakeKept(std::size_t bytes) {
  const std::size_t size = hugechunk::Rounded(bytes);
  TCache& cache = Cache();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  std::size_t best = cache.chunks.size();
  for (std::size_t i = 0; i < cache.chunks.size(); ++i) {
    const std::size_t mapped = cache.chunks[i]->mapped;
    if (mapped < size || (size == c_chunk && mapped != c_chunk)) continue;
    if (best == cache.chunks.size() || mapped < cache.chunks[best]->mapped) best = i;
  }
  if (best == cache.chunks.size()) return nullptr;
  TChunk* chunk = cache.chunks[best];
  cache.chunks[best] = cache.chunks.back();
  cache.chunks.pop_back();
  cache.bytes -= chunk->mapped;
  NoteTaken(cache);
  return chunk;
}

TChunk* TakeOrMap(std::size_t bytes) {
  TChunk* chunk = TakeKept(bytes);
  return chunk ? chunk : Map(bytes);
}

// Whether a free chunk may join the cache as it stands: of its chunks, the first `kept` (all but while
// it shrinks in place).
bool Fits(const TCache& cache, const TChunk& chunk, std::size_t kept = SIZE_MAX) {
  if (cache.keepers > 0) return cache.bytes + chunk.mapped <= std::min(cache.peak, c_max_kept);
  if (chunk.mapped != c_chunk) return false;
  std::size_t plain = 0;
  for (std::size_t i = 0; i < std::min(kept, cache.chunks.size()); ++i)
    plain += cache.chunks[i]->mapped == c_chunk ? 1 : 0;
  return plain < c_cached && cache.bytes + c_chunk <= c_cached * c_chunk;
}

// A chunk nobody uses any more: kept for reuse when the cache has room for it. Runs as documents
// are freed, where nothing may throw: a cache that cannot grow lets the chunk go instead.
void Recycle(TChunk* chunk) {
  {
    TCache& cache = Cache();
    const std::lock_guard<std::mutex> lock(cache.mutex);
    if (Fits(cache, *chunk)) {
      try {
        cache.chunks.push_back(chunk);
        cache.bytes += chunk->mapped;
        return;
      } catch (const std::bad_alloc&) {
      }
    }
  }
  Unmap(chunk);
}

void Release(TChunk* chunk) {
  if (chunk->live.fetch_sub(1, std::memory_order_acq_rel) == 1) Recycle(chunk);
}

[[maybe_unused]] TChunk* NewChunk() {
  TChunk* chunk = TakeOrMap(c_chunk);
  if (!chunk) return nullptr;
  chunk->live.store(1, std::memory_order_relaxed);
  chunk->used = c_header;
  return chunk;
}

// The chunk this thread fills; its reference is dropped when the thread ends.
struct TOwner {
  TChunk* current = nullptr;
  ~TOwner() {
    if (current) Release(current);
  }
};

thread_local TOwner t_owner;

thread_local std::uint64_t t_refused = 0;
thread_local unsigned t_refuse_in = 0;
thread_local unsigned t_refuse_count = 0;

void* AllocateBlock(std::size_t size) {
#ifdef BRAKFELD_ORDINARY_HEAP
  return std::malloc(size);
#else
  // No document needs this much; the rounding below must not wrap.
  if (size > (std::size_t{1} << 40)) return nullptr;
  const std::size_t bytes = (size + c_align - 1) / c_align * c_align;
  if (bytes > c_chunk - c_header) {
    // A block in a chunk of its own, which goes back to the system (or to a series) with it.
    TChunk* chunk = TakeOrMap(c_header + bytes);
    if (!chunk) return nullptr;
    chunk->live.store(1, std::memory_order_relaxed);
    chunk->used = c_header + bytes;
    return reinterpret_cast<char*>(chunk) + c_header;
  }
  TChunk*& current = t_owner.current;
  // Every block of the chunk is freed: fill it again from the start.
  if (current && current->live.load(std::memory_order_acquire) == 1) current->used = c_header;
  if (!current || current->used + bytes > c_chunk) {
    if (current) Release(current);
    current = NewChunk();
    if (!current) return nullptr;
  }
  void* block = reinterpret_cast<char*>(current) + current->used;
  current->used += bytes;
  current->live.fetch_add(1, std::memory_order_relaxed);
  return block;
#endif
}

}  // namespace

void* Allocate(std::size_t size) {
  if (!Allow()) return nullptr;
  void* block = AllocateBlock(size);
  // What is kept only to be quicker goes first; then once more.
  if (!block && shortage::GiveWay()) block = AllocateBlock(size);
  if (!block) NoteRefused();
  return block;
}

std::uint64_t GetRefused() { return t_refused; }

void NoteRefused() { ++t_refused; }

bool Allow() {
  if (t_refuse_in == 0) return true;
  if (t_refuse_in > 1) {
    --t_refuse_in;
    return true;
  }
  if (--t_refuse_count == 0) t_refuse_in = 0;
  NoteRefused();
  return false;
}

void RefuseForTest(unsigned nth, unsigned count) {
  t_refuse_in = count == 0 ? 0 : nth;
  t_refuse_count = count;
}

void Deallocate(void* block) {
  if (!block) return;
#ifdef BRAKFELD_ORDINARY_HEAP
  std::free(block);
#else
  auto* chunk = reinterpret_cast<TChunk*>(reinterpret_cast<std::uintptr_t>(block) & ~(c_chunk - 1));
  Release(chunk);
#endif
}

bool Install() {
  static const bool installed = [] {
    pugi::set_memory_management_functions(&Allocate, &Deallocate);
    return true;
  }();
  return installed;
}

std::size_t MappedBytes() { return g_mapped.load(); }

std::size_t CachedBytes() {
  TCache& cache = Cache();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  return cache.bytes;
}

CKeepChunks::CKeepChunks() {
  TCache& cache = Cache();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  ++cache.keepers;
}

// The last keeper gone: the cache shrinks to what a single document may keep. In place, so that
// nothing here needs memory: the surplus is unmapped before the lock goes.
CKeepChunks::~CKeepChunks() {
  TCache& cache = Cache();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  if (--cache.keepers > 0) return;
  std::vector<TChunk*>& chunks = cache.chunks;
  cache.bytes = 0;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    TChunk* chunk = chunks[i];
    if (Fits(cache, *chunk, kept)) {
      chunks[kept++] = chunk;
      cache.bytes += chunk->mapped;
    } else {
      Unmap(chunk);
    }
  }
  chunks.resize(kept);
}

}  // namespace xmlmemory
