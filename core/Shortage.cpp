#include "core/Shortage.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>
#include <new>

namespace shortage {

namespace {

// A fixed table, so that neither a registration nor an asking ever needs memory; there are only
// ever a few givers (one per copy in the clipboard with a paste built ahead).
constexpr std::size_t c_max_givers = 64;

struct TGivers {
  std::mutex mutex;
  std::array<CGiver*, c_max_givers> givers{};
  std::size_t count = 0;
};

// Never destroyed: a giver may go while static destructors run.
TGivers& Givers() {
  static auto* givers = new TGivers();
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
  // Beyond the table a giver is simply never asked: it keeps what it keeps, as before.
  if (all.count < c_max_givers) all.givers[all.count++] = giver;
}

void Unregister(CGiver* giver) noexcept {
  TGivers& all = Givers();
  const std::lock_guard<std::mutex> lock(all.mutex);
  const auto end = all.givers.begin() + static_cast<std::ptrdiff_t>(all.count);
  const auto found = std::find(all.givers.begin(), end, giver);
  if (found == end) return;
  *found = all.givers[--all.count];
  all.givers[all.count] = nullptr;
}

bool GiveWay() noexcept {
  TGivers& all = Givers();
  const std::lock_guard<std::mutex> lock(all.mutex);
  bool freed = false;
  for (std::size_t i = 0; i < all.count; ++i) freed = all.givers[i]->GiveWay() || freed;
  return freed;
}

void InstallNewHandler() noexcept { std::set_new_handler(&OnShortage); }

}  // namespace shortage
