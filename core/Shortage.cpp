#include "core/Shortage.h"

#include <mutex>
#include <new>

namespace shortage {

namespace {

// The givers registered, linked through themselves: one per copy in the clipboard with a paste
// built ahead, as many as there are copies, and never an allocation to register or ask them (the
// asking runs inside operator new's handler, while the heap refuses).
struct TGivers {
  std::mutex mutex;
  CGiver* first = nullptr;
};

// Never destroyed: a giver may go while static destructors run. Made in static storage, not on the
// heap: the first asking may come from operator new's handler, while the heap refuses.
TGivers& Givers() {
  alignas(TGivers) static unsigned char storage[sizeof(TGivers)];
  static TGivers* const givers = ::new (static_cast<void*>(storage)) TGivers();
  return *givers;
}

// The handler operator new calls when the heap refuses: it returns to be tried again only when a
// giver freed something; otherwise the shortage is reported as operator new reports it.
void OnShortage() {
  if (!GiveWay()) throw std::bad_alloc();
}

}  // namespace

void Register(CGiver* giver) noexcept {
  TGivers& all = Givers();
  const std::lock_guard<std::mutex> lock(all.mutex);
  if (giver->m_registered) return;
  giver->m_registered = true;
  giver->m_previous = nullptr;
  giver->m_next = all.first;
  if (all.first) all.first->m_previous = giver;
  all.first = giver;
}

void Unregister(CGiver* giver) noexcept {
  TGivers& all = Givers();
  const std::lock_guard<std::mutex> lock(all.mutex);
  if (!giver->m_registered) return;
  (giver->m_previous ? giver->m_previous->m_next : all.first) = giver->m_next;
  if (giver->m_next) giver->m_next->m_previous = giver->m_previous;
  giver->m_previous = giver->m_next = nullptr;
  giver->m_registered = false;
}

bool GiveWay() noexcept {
  TGivers& all = Givers();
  const std::lock_guard<std::mutex> lock(all.mutex);
  bool freed = false;
  for (CGiver* giver = all.first; giver; giver = giver->m_next) freed = giver->GiveWay() || freed;
  return freed;
}

void InstallNewHandler() noexcept { std::set_new_handler(&OnShortage); }

}  // namespace shortage
