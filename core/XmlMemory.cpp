#include "core/XmlMemory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <pugixml.hpp>
#include <vector>

#include "core/HugeChunk.h"

namespace xmlmemory {

namespace {

constexpr std::size_t c_chunk = hugechunk::c_size;
constexpr std::size_t c_align = 16;
// Free chunks kept for the next document, so back-to-back loads do not fault their pages again.
constexpr std::size_t c_cached = 2;

// At the start of every chunk; a block's chunk is found by rounding its address down.
struct TChunk {
  // Blocks handed out and not yet freed, plus one while a thread is still filling the chunk.
  std::atomic<std::size_t> live;
  std::size_t used;
  std::size_t mapped;
};

constexpr std::size_t c_header = (sizeof(TChunk) + c_align - 1) / c_align * c_align;

std::atomic<std::size_t> g_mapped{0};
std::mutex g_cache_mutex;
std::vector<TChunk*>& Cache() {
  static auto* cache = new std::vector<TChunk*>();
  return *cache;
}

// `bytes` rounded up to whole chunks, aligned to the chunk size.
TChunk* Map(std::size_t bytes) {
  void* memory = hugechunk::Map(bytes);
  if (!memory) return nullptr;
  const std::size_t size = hugechunk::Rounded(bytes);
  g_mapped += size;
  auto* chunk = new (memory) TChunk{};
  chunk->mapped = size;
  return chunk;
}

void Unmap(TChunk* chunk) {
  const std::size_t size = chunk->mapped;
  hugechunk::Unmap(chunk, size);
  g_mapped -= size;
}

// A chunk nobody uses any more: kept for reuse when it is a plain one and the cache has room.
void Recycle(TChunk* chunk) {
  if (chunk->mapped == c_chunk) {
    const std::lock_guard<std::mutex> lock(g_cache_mutex);
    if (Cache().size() < c_cached) {
      Cache().push_back(chunk);
      return;
    }
  }
  Unmap(chunk);
}

void Release(TChunk* chunk) {
  if (chunk->live.fetch_sub(1, std::memory_order_acq_rel) == 1) Recycle(chunk);
}

[[maybe_unused]] TChunk* NewChunk() {
  TChunk* chunk = nullptr;
  {
    const std::lock_guard<std::mutex> lock(g_cache_mutex);
    if (!Cache().empty()) {
      chunk = Cache().back();
      Cache().pop_back();
    }
  }
  if (!chunk) chunk = Map(c_chunk);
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

}  // namespace

void* Allocate(std::size_t size) {
#ifdef BRAKFELD_ORDINARY_HEAP
  return std::malloc(size);
#else
  // No document needs this much; the rounding below must not wrap.
  if (size > (std::size_t{1} << 40)) return nullptr;
  const std::size_t bytes = (size + c_align - 1) / c_align * c_align;
  if (bytes > c_chunk - c_header) {
    // A block of its own, freed back to the system with it.
    TChunk* chunk = Map(c_header + bytes);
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

}  // namespace xmlmemory
