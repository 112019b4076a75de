#include "tests/support/TestHeap.h"

#include <cstdlib>
#include <new>

namespace {

// Memory refused on this thread (from the moment the engine took a batch, or for one allocation),
// as the heap refuses it.
thread_local bool t_heap_full = false;
thread_local unsigned t_refuse_in = 0;

bool Refused() {
  if (t_heap_full) return true;
  return t_refuse_in != 0 && --t_refuse_in == 0;
}

}  // namespace

namespace testheap {

void SetFull(bool full) { t_heap_full = full; }
void RefuseNth(unsigned nth) { t_refuse_in = nth; }
bool RefusalPending() { return t_refuse_in != 0; }
unsigned TakeRefusalDue() {
  const unsigned due = t_refuse_in;
  t_refuse_in = 0;
  return due;
}

}  // namespace testheap

// Every form that frees what these allocate is replaced with them (the aligned ones keep the
// library's own pairs).
void* operator new(std::size_t size) {
  if (!Refused())
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Refused() ? nullptr : std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept { return ::operator new(size, nothrow); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
