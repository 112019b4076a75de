#pragma once
// Helpers the personality records share in carrying out edit commands on their lists.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/Arg.h"

namespace persedit {

// Inserts before `position`; a position outside the list appends.
template <typename List, typename T>
void InsertAt(List& list, T* item, int position) {
  if (position >= 0 && static_cast<std::size_t>(position) < list.size())
    list.insert(list.begin() + position, item);
  else
    list.push_back(item);
}

// The item's index in the list; -1 when it is not there.
template <typename List, typename T>
int Find(const List& list, const T* item) {
  const auto it = std::find(list.begin(), list.end(), item);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Distances and positions of move commands travel as floats and are truncated; a value that is
// not a number or beyond the int range gives 0.
inline int Truncated(const CArg& argument) {
  const float value = static_cast<float>(argument);
  if (!std::isfinite(value) || value > 2.0e9f || value < -2.0e9f) return 0;
  return static_cast<int>(value);
}

}  // namespace persedit
