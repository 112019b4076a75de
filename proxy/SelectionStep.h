#pragma once
// Stepping a selection to the item after or before its first member within the list an owner
// holds. The classes differ only in what happens at the ends of the list, and with no member.
#include "proxy/Selection.h"

enum class TStepEnd {
  Wrap,   // past either end onto the other end
  Clear,  // past either end onto an empty selection; from none onto an end
  Stop,   // nothing past either end
};

// `position` is the first member's place in the list (-1 when it is not there), `count` the list's
// length and `at` its item at a place (null out of range). The target becomes the whole selection;
// no target leaves everything as it was.
template <typename T, typename At>
void StepSelection(CSelection<T>& selection, int position, unsigned count, bool forward, TStepEnd end, At at) {
  const long long n = count;
  long long target;
  if (!selection.GetItem(0)) {
    target = forward ? 0 : n - 1;
  } else {
    target = forward ? position + 1LL : position - 1LL;
    if (target < 0 || target >= n) {
      if (end == TStepEnd::Clear) {
        selection.Clear(false);
        return;
      }
      if (end == TStepEnd::Wrap) target = forward ? 0 : n - 1;
    }
  }
  if (target < 0 || target >= n) return;
  if (T* item = at(static_cast<unsigned>(target))) selection.Set(item, false);
}
