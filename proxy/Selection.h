#pragma once
// An ordered set of mirrors of one kind that the user has picked, bounded by a maximum. Beside the
// members it keeps the changed list: the members whose membership the last operation changed, so
// that an observer repaints only their rows. Single-member operations notify code 0 unless silent,
// list operations NOTIFY_LIST.
//
// A selection never holds a deleted mirror: it observes each member while that member is selected,
// and a member that announces its release leaves as by Remove(member, false).
//
// A selection may follow another (its leader): it then admits only what belongs to the object its
// leaders' first members show, and after every change of its leader it drops what it no longer
// admits, its own followers after it, all before the leader's observers hear of the change. So a
// screen never finds in a selection an entry of an object it no longer shows.
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/Notify.h"
#include "core/Observer.h"
#include "core/Subject.h"

// The leader and follower side of every selection, whatever it holds. A leader outlives its
// followers: the proxy root deletes its selections in the reverse order of their creation.
class CSelectionLink {
 public:
  CSelectionLink() = default;
  CSelectionLink(const CSelectionLink&) = delete;
  CSelectionLink& operator=(const CSelectionLink&) = delete;

  // Drops the members no longer admitted, then narrows the followers.
  virtual void Narrow() = 0;

 protected:
  virtual ~CSelectionLink() { Unlink(); }

  // From now on this selection is narrowed after every change of the leader; null follows none.
  void Follow(CSelectionLink* leader) {
    Unlink();
    m_leader = leader;
    if (m_leader) m_leader->m_followers.push_back(this);
  }
  // Leaves its leader and its followers.
  void Unlink() {
    if (m_leader) std::erase(m_leader->m_followers, this);
    m_leader = nullptr;
    for (CSelectionLink* follower : m_followers) follower->m_leader = nullptr;
    m_followers.clear();
  }
  void NarrowFollowers() {
    const std::vector<CSelectionLink*> followers = m_followers;
    for (CSelectionLink* follower : followers) follower->Narrow();
  }

 private:
  CSelectionLink* m_leader = nullptr;
  std::vector<CSelectionLink*> m_followers;
};

template <typename T>
class CSelection : public CSubject, public CObserver, public CSelectionLink {
 public:
  static constexpr uint32_t c_max = 512;

  CSelection() = default;
  CSelection(const CSelection&) = delete;
  CSelection& operator=(const CSelection&) = delete;
  // Released while both lists are still intact.
  ~CSelection() override {
    // Nothing narrows a selection that is going.
    Unlink();
    Release();
    m_selected.clear();
    m_changed.clear();
  }

  uint32_t GetMax() const { return c_max; }
  const std::vector<T*>& GetSelected() const { return m_selected; }
  const std::vector<T*>& GetChanged() const { return m_changed; }
  unsigned GetCount() const { return static_cast<unsigned>(m_selected.size()); }
  // The member at that position; null out of range. The first is the one dependent views follow.
  T* GetItem(unsigned index) const { return index < m_selected.size() ? m_selected[index] : nullptr; }
  bool IsSelected(const T* item) const { return Contains(m_selected, item); }
  // Whether the item may be a member: every item unless a subclass follows another selection. An
  // item not admitted counts as null in every operation.
  virtual bool Admits(const T* /*item*/) const { return true; }

  virtual void Clear(bool silent) {
    if (m_selected.empty()) return;
    const std::vector<T*> old = m_selected;
    m_selected.clear();
    Changed(old, silent ? c_silent : NOTIFY_UNKNOWN);
  }

  virtual void Set(T* item, bool silent) {
    item = Admitted(item);
    if (m_selected.size() == 1 && m_selected.front() == item) return;
    const std::vector<T*> old = m_selected;
    m_selected.clear();
    if (item) m_selected.push_back(item);
    Changed(old, silent ? c_silent : NOTIFY_UNKNOWN);
  }

  virtual void Add(T* item, bool silent) {
    item = Admitted(item);
    if (item && IsSelected(item)) return;
    const std::vector<T*> old = m_selected;
    if (item && m_selected.size() < c_max) m_selected.push_back(item);
    Changed(old, silent ? c_silent : NOTIFY_UNKNOWN);
  }

  // Empties the changed list rather than listing the item: it may be on its way out of the tree.
  virtual void Remove(const T* item, bool silent) {
    if (!item) return;
    auto it = std::find(m_selected.begin(), m_selected.end(), item);
    if (it == m_selected.end()) return;
    T* gone = *it;
    m_selected.erase(it);
    m_changed.clear();
    Unwatch(gone);
    NarrowFollowers();
    if (!silent) Notify(NOTIFY_UNKNOWN);
  }

  virtual void Toggle(T* item, bool silent) {
    const std::vector<T*> old = m_selected;
    Flip(Admitted(item));
    Changed(old, silent ? c_silent : NOTIFY_UNKNOWN);
  }

  // Null entries, repeated entries and entries beyond the maximum are skipped.
  virtual void Set(const std::vector<T*>& items) {
    const std::vector<T*> old = m_selected;
    m_selected.clear();
    for (T* entry : items)
      if (T* item = Admitted(entry); item && !IsSelected(item) && m_selected.size() < c_max) m_selected.push_back(item);
    Changed(old, old.empty() && items.empty() ? c_silent : NOTIFY_LIST);
  }

  // Notifies only when the list held a null or an entry that was not yet selected.
  virtual void Add(const std::vector<T*>& items) {
    const std::vector<T*> old = m_selected;
    bool news = false;
    for (T* entry : items) {
      T* item = Admitted(entry);
      if (item && IsSelected(item)) continue;
      news = true;
      if (item && m_selected.size() < c_max) m_selected.push_back(item);
    }
    Changed(old, news ? NOTIFY_LIST : c_silent);
  }

  // The changed list holds the difference of the whole call.
  virtual void Toggle(const std::vector<T*>& items) {
    if (items.empty()) {
      m_changed.clear();
      return;
    }
    const std::vector<T*> old = m_selected;
    for (T* item : items) Flip(Admitted(item));
    Changed(old, NOTIFY_LIST);
  }

  // Members are dropped as by one list operation.
  void Narrow() override {
    std::vector<T*> kept;
    for (T* item : m_selected)
      if (Admits(item)) kept.push_back(item);
    if (kept.size() == m_selected.size()) {
      NarrowFollowers();
      return;
    }
    const std::vector<T*> old = m_selected;
    m_selected = std::move(kept);
    Changed(old, NOTIFY_LIST);
  }

  // A member that announces its release leaves the selection.
  void UpdateObserver(CSubject* subject, unsigned int code) override {
    if (code != NOTIFY_RELEASE) return;
    for (const auto& [watched, item] : m_watched) {
      if (watched != subject) continue;
      const T* member = item;
      Remove(member, false);
      return;
    }
  }

 private:
  static constexpr unsigned c_silent = ~0u;
  // Only mirrors are subjects; the gobo catalogue's members live as long as their manager.
  static constexpr bool c_observes = std::is_base_of_v<CSubject, std::remove_const_t<T>>;

  T* Admitted(T* item) const { return item && Admits(item) ? item : nullptr; }

  static bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }

  // Takes a member out, or appends a new one while there is room; null changes nothing.
  void Flip(T* item) {
    if (!item) return;
    auto it = std::find(m_selected.begin(), m_selected.end(), item);
    if (it != m_selected.end()) {
      m_selected.erase(it);
    } else if (m_selected.size() < c_max) {
      m_selected.push_back(item);
    }
  }

  // The changed list becomes the members that left (old order) followed by those that joined
  // (new order); the members are watched accordingly, the followers narrowed, then the observers
  // hear `code`.
  void Changed(const std::vector<T*>& old, unsigned code) {
    m_changed = old;
    for (T* item : m_selected) {
      auto it = std::find(m_changed.begin(), m_changed.end(), item);
      if (it != m_changed.end()) {
        m_changed.erase(it);
      } else {
        m_changed.push_back(item);
      }
    }
    for (T* item : m_changed) {
      if (IsSelected(item)) {
        Watch(item);
      } else {
        Unwatch(item);
      }
    }
    NarrowFollowers();
    if (code != c_silent) Notify(code);
  }

  // The subject base is worked out while the member is alive and kept, so that a member that is
  // being destroyed is only ever compared by address.
  void Watch(T* item) {
    if constexpr (c_observes) {
      auto* subject = const_cast<CSubject*>(static_cast<const CSubject*>(item));
      if (IsSubject(subject)) return;
      m_watched.emplace_back(subject, item);
      AddSubject(subject);
    }
  }

  void Unwatch(const T* item) {
    for (auto it = m_watched.begin(); it != m_watched.end(); ++it) {
      if (it->second != item) continue;
      CSubject* subject = it->first;
      m_watched.erase(it);
      RemoveSubject(subject);
      return;
    }
  }

  std::vector<T*> m_selected;
  std::vector<T*> m_changed;
  std::vector<std::pair<CSubject*, T*>> m_watched;
};
