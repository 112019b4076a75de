#pragma once
// An ordered batch of command records plus the records that reverse it. A batch is also the unit
// of undo and redo: Swap turns it into its own inverse.
#include <vector>

#include "core/CmdItem.h"

class CCmdMacro {
 public:
  void Add(const CCmdItem& item) { m_items.push_back(item); }
  void AddUndo(const CCmdItem& item) { m_undo_items.push_back(item); }
  // Appends the items of another batch after these, in their order; its undo items are not taken.
  void AddItems(const CCmdMacro& other) { m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end()); }

  // The number of items; undo items are not counted.
  unsigned int GetCount() const { return static_cast<unsigned int>(m_items.size()); }
  // A copy of item i; a default record at or beyond the count.
  CCmdItem GetItem(unsigned int i) const { return i < m_items.size() ? m_items[i] : CCmdItem(); }
  // Item i without a copy; i must be below the count.
  const CCmdItem& ItemAt(unsigned int i) const { return m_items[i]; }
  bool GetUndoable() const { return !m_undo_items.empty(); }
  // Exchanges the items and the undo items; each list keeps its own order.
  void Swap() { m_items.swap(m_undo_items); }

 private:
  std::vector<CCmdItem> m_items;
  std::vector<CCmdItem> m_undo_items;
};
