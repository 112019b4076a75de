#pragma once
// What a reader changed in what it read (a value clamped, a number that did not read, an unknown
// element dropped), gathered per file so that one log line can tell the user why a model looks
// different from its file. Readers note; the code that reads a whole file holds the tally.
#include <string>
#include <utility>
#include <vector>

namespace repairs {

// Gathers the notes of this thread while it lives; tallies nest, the innermost one counting.
class CTally {
 public:
  CTally();
  ~CTally();
  CTally(const CTally&) = delete;
  CTally& operator=(const CTally&) = delete;

  // "numbers that did not read (3), unknown parts dropped (1)": each kind with its count, in the
  // order first noted; empty when nothing was noted.
  std::string Summary() const;
  bool Empty() const { return m_counts.empty(); }
  void Add(const char* what);

 private:
  std::vector<std::pair<std::string, unsigned int>> m_counts;
  CTally* m_outer;
};

// Counts one change of that kind in this thread's innermost tally; nothing without one.
void Note(const char* what);

}  // namespace repairs
