#pragma once
// A bounded set of mirrors of one kind, to each of which one screen (the observer) is attached, so
// that the screen hears of a change in any of them. Ordered by address, not by the order in which
// they were added. It does not own the mirrors.
//
// A list never holds a deleted mirror: it watches each member, and a member that announces its
// release leaves the list (the screen's own link to it ends with the mirror).
#include <cstdint>
#include <map>
#include <set>

#include "app/Notify.h"
#include "core/Observer.h"
#include "core/Subject.h"

template <typename T>
class CSubjectList : private CObserver {
 public:
  // What every list a screen creates holds at most.
  static constexpr uint32_t c_max_default = 8192;

  explicit CSubjectList(uint32_t max = c_max_default) : m_max(max) {}
  // The watching links belong to this list alone.
  CSubjectList(const CSubjectList&) = delete;
  CSubjectList& operator=(const CSubjectList&) = delete;
  ~CSubjectList() override = default;

  uint32_t GetMax() const { return m_max; }
  const std::set<T*>& GetSet() const { return m_set; }
  std::size_t size() const { return m_set.size(); }
  bool empty() const { return m_set.empty(); }
  typename std::set<T*>::const_iterator begin() const { return m_set.begin(); }
  typename std::set<T*>::const_iterator end() const { return m_set.end(); }
  bool Contains(T* item) const { return m_set.count(item) != 0; }

  // Lists the mirror and attaches the observer to it; nothing for a null observer or mirror, a
  // full list or a mirror already listed.
  void Add(CObserver* observer, T* item) {
    if (!observer || !item || m_set.size() >= m_max || Contains(item)) return;
    m_set.insert(item);
    auto* subject = static_cast<CSubject*>(item);
    m_watched.emplace(subject, item);
    AddSubject(subject);
    observer->AddSubject(subject);
  }

  // Detaches the observer (when not null) from every listed mirror, in the list's order, and
  // empties the list.
  void Clear(CObserver* observer) {
    const std::set<T*> listed = m_set;
    m_set.clear();
    for (T* item : listed) {
      auto* subject = static_cast<CSubject*>(item);
      if (observer) observer->RemoveSubject(subject);
      m_watched.erase(subject);
      RemoveSubject(subject);
    }
  }

  // Takes one mirror out without touching any observer's link to it.
  void Erase(const T* item) {
    for (auto it = m_watched.begin(); it != m_watched.end(); ++it) {
      if (it->second != item) continue;
      CSubject* subject = it->first;
      m_set.erase(it->second);
      m_watched.erase(it);
      RemoveSubject(subject);
      return;
    }
  }

 private:
  // The member is being destroyed: only its address is compared.
  void UpdateObserver(CSubject* subject, unsigned int code) override {
    if (code != NOTIFY_RELEASE) return;
    auto it = m_watched.find(subject);
    if (it == m_watched.end()) return;
    m_set.erase(it->second);
    m_watched.erase(it);
  }

  uint32_t m_max;
  std::set<T*> m_set;
  // Each member's subject base, worked out while it is alive.
  std::map<CSubject*, T*> m_watched;
};
