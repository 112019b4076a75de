#pragma once
// An ordered batch of command records plus the records that reverse it. A batch is also the unit
// of undo and redo: Swap turns it into its own inverse.
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/CmdItem.h"

// Batches grow by moving their records, never by copying them.
static_assert(std::is_nothrow_move_constructible_v<CCmdItem> && std::is_nothrow_move_assignable_v<CCmdItem>);

class CCmdMacro {
 public:
  void Add(const CCmdItem& item) { m_items.push_back(item); }
  void Add(CCmdItem&& item) { m_items.push_back(std::move(item)); }
  void AddUndo(const CCmdItem& item) { m_undo_items.push_back(item); }
  void AddUndo(CCmdItem&& item) { m_undo_items.push_back(std::move(item)); }
  // Appends the items of another batch after these, in their order; its undo items are not taken.
  void AddItems(const CCmdMacro& other) { m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end()); }
  // The same, taking the items instead of copying them; the other batch is left empty of items.
  void AddItems(CCmdMacro&& other) {
    // An empty batch takes the other's storage whole unless its own room is enough.
    if (m_items.empty() && m_items.capacity() < other.m_items.size()) {
      m_items.swap(other.m_items);
    } else {
      m_items.insert(m_items.end(), std::make_move_iterator(other.m_items.begin()),
                     std::make_move_iterator(other.m_items.end()));
    }
    other.m_items.clear();
  }
  // Room for `count` items in all, so that a batch of known size is not moved while it grows.
  void Reserve(unsigned int count) { m_items.reserve(count); }

  // The number of items; undo items are not counted.
  unsigned int GetCount() const { return static_cast<unsigned int>(m_items.size()); }
  // A copy of item i; a default record at or beyond the count.
  CCmdItem GetItem(unsigned int i) const { return i < m_items.size() ? m_items[i] : CCmdItem(); }
  // Item i without a copy; i must be below the count.
  const CCmdItem& ItemAt(unsigned int i) const { return m_items[i]; }
  bool GetUndoable() const { return !m_undo_items.empty(); }
  // The items and the undo items, each in their order.
  const std::vector<CCmdItem>& GetItems() const { return m_items; }
  const std::vector<CCmdItem>& GetUndoItems() const { return m_undo_items; }
  // Exchanges the items and the undo items; each list keeps its own order.
  void Swap() { m_items.swap(m_undo_items); }

 private:
  std::vector<CCmdItem> m_items;
  std::vector<CCmdItem> m_undo_items;
};
