#pragma once
// The DMX channel offsets the mirrors keep for the channel diagram and the counts: ascending, each
// once, in one array (a tree node per offset cost ten times the room and a copy on every read).
#include <algorithm>
#include <iterator>
#include <vector>

using TOffsets = std::vector<unsigned>;

namespace offsets {

// Sorts what was gathered and drops repeats, keeping no spare room.
inline void Tidy(TOffsets& gathered) {
  std::sort(gathered.begin(), gathered.end());
  gathered.erase(std::unique(gathered.begin(), gathered.end()), gathered.end());
  gathered.shrink_to_fit();
}

// Appends another list's offsets, to be tidied once everything is gathered.
inline void Gather(TOffsets& gathered, const TOffsets& more) { gathered.insert(gathered.end(), more.begin(), more.end()); }

// The offsets of both lists, ascending and each once.
inline TOffsets United(const TOffsets& one, const TOffsets& other) {
  TOffsets united;
  united.reserve(one.size() + other.size());
  std::set_union(one.begin(), one.end(), other.begin(), other.end(), std::back_inserter(united));
  return united;
}

// The highest offset; 0 when there is none.
inline unsigned Highest(const TOffsets& offsets) { return offsets.empty() ? 0 : offsets.back(); }

// Whether a tidy list holds the offset.
inline bool Holds(const TOffsets& offsets, unsigned offset) {
  return std::binary_search(offsets.begin(), offsets.end(), offset);
}

}  // namespace offsets
