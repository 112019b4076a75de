#pragma once
// The owned child lists of the mirrors that follow the engine by count answers.
#include <cstddef>
#include <memory>
#include <vector>

// Makes an owned list of mirrors as long as the engine's: surplus mirrors leave from the front, each
// taken out of the list before it dies (and tells its observers), new ones from `make` join at the
// back. True when the list changed.
template <typename T, typename Make>
bool ResizeFromFront(std::vector<std::unique_ptr<T>>& list, unsigned count, Make make) {
  bool changed = false;
  while (list.size() > count) {
    std::unique_ptr<T> gone = std::move(list.front());
    list.erase(list.begin());
    gone.reset();
    changed = true;
  }
  while (list.size() < count) {
    list.push_back(make());
    changed = true;
  }
  return changed;
}

// Deletes an owned list of mirrors from the last to the first.
template <typename T>
void DeleteFromBack(std::vector<std::unique_ptr<T>>& list) {
  while (!list.empty()) list.pop_back();
}

// The position of a mirror in an owned list; -1 when absent.
template <typename T>
int IndexIn(const std::vector<std::unique_ptr<T>>& list, const T* item) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == item) return static_cast<int>(i);
  return -1;
}

// The mirror at a position of an owned list; null out of range (a negative index included).
template <typename T>
T* ItemIn(const std::vector<std::unique_ptr<T>>& list, long long index) {
  return index >= 0 && index < static_cast<long long>(list.size()) ? list[static_cast<std::size_t>(index)].get()
                                                                   : nullptr;
}
