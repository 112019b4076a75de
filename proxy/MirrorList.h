#pragma once
// The owned child lists of the mirrors that follow the engine by count answers.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// Takes the mirror at a position out of an owned list, then deletes it (it tells its observers), so
// that nothing that hears of its end finds it still listed.
template <typename T>
void DeleteAt(std::vector<std::unique_ptr<T>>& list, std::size_t position) {
  std::unique_ptr<T> gone = std::move(list[position]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(position));
  gone.reset();
}

// Makes an owned list of mirrors as long as the engine's: surplus mirrors leave from the front, new
// ones from `make` join at the back. True when the list changed.
template <typename T, typename Make>
bool ResizeFromFront(std::vector<std::unique_ptr<T>>& list, unsigned count, Make make) {
  const bool changed = list.size() != count;
  while (list.size() > count) DeleteAt(list, 0);
  while (list.size() < count) list.push_back(make());
  return changed;
}

// The same, surplus mirrors leaving from the back.
template <typename T, typename Make>
bool ResizeFromBack(std::vector<std::unique_ptr<T>>& list, unsigned count, Make make) {
  const bool changed = list.size() != count;
  while (list.size() > count) DeleteAt(list, list.size() - 1);
  while (list.size() < count) list.push_back(make());
  return changed;
}

// Deletes an owned list of mirrors from the last to the first.
template <typename T>
void DeleteFromBack(std::vector<std::unique_ptr<T>>& list) {
  while (!list.empty()) DeleteAt(list, list.size() - 1);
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

// The positions in an owned list of the given mirrors, ascending and each once; nulls and mirrors
// of other lists are left out. A removal built from them runs its do items from the highest
// position down and re-creates from the lowest up, so every position stays right.
template <typename T>
std::vector<int> PositionsIn(const std::vector<std::unique_ptr<T>>& list, const std::vector<T*>& items) {
  std::vector<int> positions;
  for (const T* item : items) {
    const int position = IndexIn(list, item);
    if (position >= 0) positions.push_back(position);
  }
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}
