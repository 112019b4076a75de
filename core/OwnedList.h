#pragma once
// A list that owns its items, for trees whose parts are added one by one and handed out as plain
// pointers: items come in and go out as unique_ptr, reading yields raw pointers. Clearing destroys
// the items last first, each taken off the list before it is destroyed, so a destructor that looks
// at the list finds only the items still alive.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

template <typename T, template <typename> class Allocator = std::allocator>
class COwnedList {
  using Storage = std::vector<std::unique_ptr<T>, Allocator<std::unique_ptr<T>>>;

 public:
  // Walks the items as raw pointers; the list keeps them.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = T*;

    const_iterator() = default;
    explicit const_iterator(typename Storage::const_iterator at) : m_at(at) {}

    T* operator*() const { return m_at->get(); }
    T* operator[](difference_type n) const { return m_at[n].get(); }
    const_iterator& operator++() {
      ++m_at;
      return *this;
    }
    const_iterator operator++(int) { return const_iterator(m_at++); }
    const_iterator& operator--() {
      --m_at;
      return *this;
    }
    const_iterator operator--(int) { return const_iterator(m_at--); }
    const_iterator& operator+=(difference_type n) {
      m_at += n;
      return *this;
    }
    const_iterator& operator-=(difference_type n) {
      m_at -= n;
      return *this;
    }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.m_at - b.m_at; }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_at == b.m_at; }
    friend bool operator<(const const_iterator& a, const const_iterator& b) { return a.m_at < b.m_at; }
    friend bool operator>(const const_iterator& a, const const_iterator& b) { return b < a; }
    friend bool operator<=(const const_iterator& a, const const_iterator& b) { return !(b < a); }
    friend bool operator>=(const const_iterator& a, const const_iterator& b) { return !(a < b); }

   private:
    typename Storage::const_iterator m_at{};
  };
  using iterator = const_iterator;

  COwnedList() = default;
  COwnedList(COwnedList&& other) noexcept = default;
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
  T* operator[](std::size_t index) const { return m_items[index].get(); }
  T* front() const { return m_items.front().get(); }
  T* back() const { return m_items.back().get(); }
  const_iterator begin() const { return const_iterator(m_items.cbegin()); }
  const_iterator end() const { return const_iterator(m_items.cend()); }

  // Adopts the item before `position`; a position outside the list (negative included) appends.
  T* Insert(std::unique_ptr<T> item, int position = -1) {
    T* added = item.get();
    if (position >= 0 && static_cast<std::size_t>(position) < m_items.size())
      m_items.insert(m_items.begin() + position, std::move(item));
    else
      m_items.push_back(std::move(item));
    return added;
  }
  T* push_back(std::unique_ptr<T> item) {
    m_items.push_back(std::move(item));
    return m_items.back().get();
  }

  // The item's index; -1 when it is not in the list (null included).
  int IndexOf(const T* item) const {
    if (!item) return -1;
    const auto it = std::find_if(m_items.begin(), m_items.end(), [item](const auto& own) { return own.get() == item; });
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
  }
  bool Contains(const T* item) const { return IndexOf(item) >= 0; }

  // Takes the item off the list and hands it over; null when it is not in the list.
  std::unique_ptr<T> Take(const T* item) {
    const int index = IndexOf(item);
    if (index < 0) return nullptr;
    std::unique_ptr<T> taken = std::move(m_items[static_cast<std::size_t>(index)]);
    m_items.erase(m_items.begin() + index);
    return taken;
  }

  // Takes the item off the list, then destroys it; false when it is not in the list.
  bool Destroy(const T* item) { return Take(item) != nullptr; }

  void Swap(std::size_t a, std::size_t b) { m_items[a].swap(m_items[b]); }
  // Sorts by a comparison of raw pointers, keeping the order of equal items.
  template <typename Less>
  void StableSort(Less less) {
    std::stable_sort(m_items.begin(), m_items.end(),
                     [&less](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return less(a.get(), b.get()); });
  }
  // Moves every item of `other` to the end of this list, in their order.
  void Append(COwnedList&& other) {
    m_items.reserve(m_items.size() + other.m_items.size());
    for (auto& item : other.m_items) m_items.push_back(std::move(item));
    other.m_items.clear();
  }
  void swap(COwnedList& other) noexcept { m_items.swap(other.m_items); }

  // Destroys the items last first.
  void Clear() {
    while (!m_items.empty()) {
      std::unique_ptr<T> last = std::move(m_items.back());
      m_items.pop_back();
    }
  }

 private:
  Storage m_items;
};
