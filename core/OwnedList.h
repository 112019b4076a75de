#pragma once
// A list that owns its items, for trees whose parts are added one by one and handed out as plain
// pointers: items come in and go out as unique_ptr, reading yields raw pointers. Clearing destroys
// the items last first, each taken off the list before it is destroyed, so a destructor that looks
// at the list finds only the items still alive.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <typename T, template <typename> class Allocator = std::allocator>
class COwnedList {
  // Plain pointers, each owned by the list: growing the list moves bare words, as the loader's
  // large trees need.
  using Storage = std::vector<T*, Allocator<T*>>;

 public:
  // Walks the items as raw pointers; the list keeps them.
  using const_iterator = typename Storage::const_iterator;
  using iterator = const_iterator;

  COwnedList() = default;
  COwnedList(COwnedList&& other) noexcept : m_items(std::move(other.m_items)) { other.m_items.clear(); }
  COwnedList& operator=(COwnedList&& other) noexcept {
    if (this != &other) {
      Clear();
      m_items.swap(other.m_items);
    }
    return *this;
  }
  COwnedList(const COwnedList&) = delete;
  COwnedList& operator=(const COwnedList&) = delete;
  ~COwnedList() { Clear(); }

  std::size_t size() const { return m_items.size(); }
  bool empty() const { return m_items.empty(); }
  void reserve(std::size_t count) { m_items.reserve(count); }
  T* operator[](std::size_t index) const { return m_items[index]; }
  T* front() const { return m_items.front(); }
  T* back() const { return m_items.back(); }
  const_iterator begin() const { return m_items.cbegin(); }
  const_iterator end() const { return m_items.cend(); }

  // Adopts the item before `position`; a position outside the list (negative included) appends.
  T* Insert(std::unique_ptr<T>&& item, int position = -1) {
    T* added = item.get();
    if (position >= 0 && static_cast<std::size_t>(position) < m_items.size())
      m_items.insert(m_items.begin() + position, added);
    else
      AddLast(added);
    return item.release();
  }
  T* push_back(std::unique_ptr<T>&& item) {
    AddLast(item.get());
    return item.release();
  }

  // The item's index; -1 when it is not in the list (null included).
  int IndexOf(const T* item) const {
    if (!item) return -1;
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
  }
  bool Contains(const T* item) const { return IndexOf(item) >= 0; }

  // Takes the item off the list and hands it over; null when it is not in the list.
  std::unique_ptr<T> Take(const T* item) {
    const int index = IndexOf(item);
    if (index < 0) return nullptr;
    std::unique_ptr<T> taken(m_items[static_cast<std::size_t>(index)]);
    m_items.erase(m_items.begin() + index);
    return taken;
  }
  // Takes the item off the list, then destroys it; false when it is not in the list.
  bool Destroy(const T* item) { return Take(item) != nullptr; }

  void Swap(std::size_t a, std::size_t b) { std::swap(m_items[a], m_items[b]); }
  // Sorts by a comparison of raw pointers, keeping the order of equal items.
  template <typename Less>
  void StableSort(Less less) {
    std::stable_sort(m_items.begin(), m_items.end(), less);
  }
  // Moves every item of `other` to the end of this list, in their order.
  void Append(COwnedList&& other) {
    m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
    other.m_items.clear();
  }
  void swap(COwnedList& other) noexcept { m_items.swap(other.m_items); }

  // Destroys the items last first.
  void Clear() {
    while (!m_items.empty()) {
      T* last = m_items.back();
      m_items.pop_back();
      delete last;
    }
  }

 private:
  // The first item gets room for two: the smallest block of the node pool, like the heap's
  // smallest chunk, holds two pointers anyway, and a second item then moves nothing.
  void AddLast(T* item) {
    if (m_items.capacity() == 0) m_items.reserve(2);
    m_items.push_back(item);
  }

  Storage m_items;
};
