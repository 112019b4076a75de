#pragma once
// What the channel diagram's rows, blocks and columns share: finding a listed mirror from the
// subject that notified, the building budget of a frame, and a rectangle from its sides.
#include <algorithm>
#include <chrono>
#include <cstddef>

#include "core/Rect.h"
#include "core/Subject.h"
#include "proxy/SubjectList.h"
#include "ui/Area.h"

namespace diagram {

// The listed mirror that is this subject; null for anything else (or a mirror being destroyed).
template <typename T>
T* FindIn(const CSubjectList<T>& list, CSubject* subject) {
  T* item = dynamic_cast<T*>(subject);
  return item && list.Contains(item) ? item : nullptr;
}

// Whether building may go on in this frame. Every diagram, row and block shares one budget a
// frame, opened by the first to build once the last one is most of a frame period old; painting
// what was built takes about as long again.
inline bool BudgetLeft() {
  static std::chrono::steady_clock::time_point opened{};
  const auto now = std::chrono::steady_clock::now();
  if (now - opened > std::chrono::milliseconds(30)) opened = now;
  return now - opened < std::chrono::milliseconds(12);
}

// Negative sides count as 0.
inline CRect Rect(int left, int top, int width, int height) {
  CRect rect;
  rect.Init(left, top, std::max(width, 0), std::max(height, 0));
  return rect;
}

}  // namespace diagram
