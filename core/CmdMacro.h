#pragma once
// An ordered batch of command records plus the records that reverse it. A batch is also the unit
// of undo and redo: Swap turns it into its own inverse.
//
// Copies share their records: each list sits behind a shared pointer, so that the undo history,
// the downward queue and the engine thread hold one list of a paste's hundreds of thousands of
// records, not a copy each. The rule that makes this safe across threads: a list that has once
// been shared is never written again. A write to a batch whose list was ever shared first gives
// the batch a list of its own (copy on write), whether or not the other holders still live; a list
// is thus written only by the one batch that has never let it go, and read by any thread.
#include <atomic>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/CmdItem.h"

// Batches grow by moving their records, never by copying them.
static_assert(std::is_nothrow_move_constructible_v<CCmdItem> && std::is_nothrow_move_assignable_v<CCmdItem>);

class CCmdMacro {
 public:
  CCmdMacro() = default;
  // Shares the other's lists: neither is written again.
  CCmdMacro(const CCmdMacro& other) : m_items(Share(other.m_items)), m_undo_items(Share(other.m_undo_items)) {}
  CCmdMacro& operator=(const CCmdMacro& other) {
    m_items = Share(other.m_items);
    m_undo_items = Share(other.m_undo_items);
    return *this;
  }
  // The other is left empty.
  CCmdMacro(CCmdMacro&&) noexcept = default;
  CCmdMacro& operator=(CCmdMacro&&) noexcept = default;

  void Add(const CCmdItem& item) { Own(m_items).push_back(item); }
  void Add(CCmdItem&& item) { Own(m_items).push_back(std::move(item)); }
  void AddUndo(const CCmdItem& item) { Own(m_undo_items).push_back(item); }
  void AddUndo(CCmdItem&& item) { Own(m_undo_items).push_back(std::move(item)); }
  // Appends the items of another batch after these, in their order; its undo items are not taken.
  // An empty batch without room for them shares the other's list instead of copying it.
  void AddItems(const CCmdMacro& other) {
    if (other.GetCount() == 0) return;
    if (TakesWhole(other)) {
      m_items = Share(other.m_items);
      return;
    }
    const std::vector<CCmdItem>& theirs = other.m_items->items;
    std::vector<CCmdItem>& mine = Own(m_items);
    mine.insert(mine.end(), theirs.begin(), theirs.end());
  }
  // The same, taking the items instead of copying them where the other holds them alone; the
  // other batch is left empty of items.
  void AddItems(CCmdMacro&& other) {
    if (other.GetCount() == 0) return;
    if (TakesWhole(other)) {
      m_items = std::move(other.m_items);
      return;
    }
    std::vector<CCmdItem>& mine = Own(m_items);
    std::vector<CCmdItem>& theirs = other.m_items->items;
    if (other.m_items->shared.load(std::memory_order_relaxed))
      mine.insert(mine.end(), theirs.begin(), theirs.end());
    else
      mine.insert(mine.end(), std::make_move_iterator(theirs.begin()), std::make_move_iterator(theirs.end()));
    other.m_items.reset();
  }
  // Items [first, first + count) as a batch of their own, so that a large batch can be handed on bit
  // by bit: moved out where this batch holds its list alone (what is left of them here are empty
  // records), else copied, so that a shared list is neither written nor copied whole.
  CCmdMacro TakeItems(unsigned int first, unsigned int count) {
    CCmdMacro part;
    if (count == 0) return part;
    std::vector<CCmdItem>& theirs = Own(part.m_items);
    std::vector<CCmdItem>& mine = m_items->items;
    const auto begin = mine.begin() + first;
    if (m_items->shared.load(std::memory_order_relaxed))
      theirs.assign(begin, begin + count);
    else
      theirs.assign(std::make_move_iterator(begin), std::make_move_iterator(begin + count));
    return part;
  }
  // Room for `count` items in all, so that a batch of known size is not moved while it grows.
  void Reserve(unsigned int count) { Own(m_items).reserve(count); }

  // The number of items; undo items are not counted.
  unsigned int GetCount() const { return static_cast<unsigned int>(GetItems().size()); }
  // A copy of item i; a default record at or beyond the count.
  CCmdItem GetItem(unsigned int i) const { return i < GetCount() ? GetItems()[i] : CCmdItem(); }
  // Item i without a copy; i must be below the count.
  const CCmdItem& ItemAt(unsigned int i) const { return m_items->items[i]; }
  // Item i to write in place (a batch built ahead, readdressed); where the list was ever shared, the
  // batch first takes a copy of its own. i must be below the count.
  CCmdItem& ItemToWrite(unsigned int i) { return Own(m_items)[i]; }
  bool GetUndoable() const { return !GetUndoItems().empty(); }
  // The items and the undo items, each in their order.
  const std::vector<CCmdItem>& GetItems() const { return Read(m_items); }
  const std::vector<CCmdItem>& GetUndoItems() const { return Read(m_undo_items); }
  // Exchanges the items and the undo items; each list keeps its own order.
  void Swap() { m_items.swap(m_undo_items); }
  // Whether this batch's items are the very list another's are (shared, not copied).
  bool SharesItemsWith(const CCmdMacro& other) const { return m_items && m_items == other.m_items; }

 private:
  struct TList {
    std::vector<CCmdItem> items;
    // Set by the first copy that shares the list, never cleared.
    std::atomic<bool> shared{false};
  };

  static std::shared_ptr<TList> Share(const std::shared_ptr<TList>& list) {
    if (list) list->shared.store(true, std::memory_order_relaxed);
    return list;
  }
  // The list to write, made or copied first where there is none or it was shared.
  static std::vector<CCmdItem>& Own(std::shared_ptr<TList>& list) {
    if (!list) {
      list = std::make_shared<TList>();
    } else if (list->shared.load(std::memory_order_relaxed)) {
      auto copy = std::make_shared<TList>();
      copy->items = list->items;
      list = std::move(copy);
    }
    return list->items;
  }
  static const std::vector<CCmdItem>& Read(const std::shared_ptr<TList>& list) {
    static const std::vector<CCmdItem> none;
    return list ? list->items : none;
  }
  // An empty batch takes the other's list whole unless its own room is enough.
  bool TakesWhole(const CCmdMacro& other) const {
    return !m_items || (m_items->items.empty() && m_items->items.capacity() < other.GetCount());
  }

  std::shared_ptr<TList> m_items;
  std::shared_ptr<TList> m_undo_items;
};
