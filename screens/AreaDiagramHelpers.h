#pragma once
// What the channel diagram's rows, blocks and columns share: finding a listed mirror from the
// subject that notified, a rectangle from its sides, and bringing a list of child areas to a count.
#include <algorithm>
#include <cstddef>
#include <vector>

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

// Negative sides count as 0.
inline CRect Rect(int left, int top, int width, int height) {
  CRect rect;
  rect.Init(left, top, std::max(width, 0), std::max(height, 0));
  return rect;
}

// Removes areas from the end of the list, or appends new ones (`make(index)`) as children of the
// parent, until the list holds `count`; true when it changed.
template <typename T, typename Make>
bool Fit(CArea2& parent, std::vector<T*>& areas, std::size_t count, Make make) {
  bool changed = false;
  while (areas.size() > count) {
    T* area = areas.back();
    areas.pop_back();
    parent.RemoveArea(area);
    changed = true;
  }
  while (areas.size() < count) {
    T* area = make(areas.size());
    areas.push_back(area);
    parent.AddArea(area, false);
    changed = true;
  }
  return changed;
}

}  // namespace diagram
