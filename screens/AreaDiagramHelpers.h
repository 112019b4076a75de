#pragma once
// What the channel diagram's rows, blocks and columns share: finding a listed mirror from the
// subject that notified, watching many mirrors cheaply, the building budget of a frame, and a
// rectangle from its sides.
#include <algorithm>
#include <chrono>
#include <cstddef>

#include "core/Observer.h"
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

// Watches mirrors of one kind for an owner and hands every code they send to the owner's handler.
// One link a mirror and nothing else: a row of the largest models shows tens of thousands of slots
// and ranges, and a subject list costs several tree nodes for each.
template <typename T, typename TOwner, void (TOwner::*Handler)(T*, unsigned int)>
class TWatch final : private CObserver {
 public:
  TWatch(TOwner& owner, std::size_t max) : m_owner(owner), m_max(max) {}
  TWatch(const TWatch&) = delete;
  TWatch& operator=(const TWatch&) = delete;
  ~TWatch() override = default;

  // Nothing for a null mirror, one already watched, or once the bound is reached.
  void Add(T* item) {
    if (!item || m_added >= m_max || IsSubject(item)) return;
    AddSubject(item);
    ++m_added;
  }
  void Clear() {
    RemoveAllSubjects();
    m_added = 0;
  }
  bool Contains(T* item) const { return item && IsSubject(item); }
  // The mirrors added since the last Clear (those destroyed since included).
  std::size_t GetCountAdded() const { return m_added; }

 private:
  // A mirror announcing its release is read no more (one deleted unreleased is in its base's
  // destructor already): no pointer for it.
  void UpdateObserver(CSubject* subject, unsigned int code) override {
    (m_owner.*Handler)(code == CSubject::c_notify_release ? nullptr : static_cast<T*>(subject), code);
  }

  TOwner& m_owner;
  std::size_t m_max;
  std::size_t m_added = 0;
};

constexpr std::chrono::milliseconds c_budget{12};

// The clock the budget reads (a test sets one of its own).
using TBudgetClock = std::chrono::steady_clock::time_point (*)();
inline TBudgetClock& BudgetClock() {
  static TBudgetClock clock = &std::chrono::steady_clock::now;
  return clock;
}

// When this frame's building budget opened (one for every diagram, row and block).
inline std::chrono::steady_clock::time_point& BudgetOpened() {
  static std::chrono::steady_clock::time_point opened{};
  return opened;
}

// Whether a diagram's ticks are running, and when the last ones began.
inline bool& BudgetInTicks() {
  static bool ticking = false;
  return ticking;
}
inline std::chrono::steady_clock::time_point& BudgetLastTicks() {
  static std::chrono::steady_clock::time_point last{};
  return last;
}

// A diagram's ticks begin: a budget opened before the last ticks belongs to an earlier frame, so
// this frame gets its own, even when it follows a late one at once; one opened since (as the editor
// opened, earlier in this frame) serves on.
// Whether this frame's budget opened outside ticks (the frame that also sets up and paints the whole
// screen around a diagram that just opened), which leaves building a smaller share of it.
inline bool& BudgetOpening() {
  static bool opening = false;
  return opening;
}
constexpr std::chrono::milliseconds c_budget_opening{4};

inline void OpenBudget() {
  const auto now = BudgetClock()();
  if (!BudgetInTicks() && BudgetOpened() <= BudgetLastTicks()) {
    BudgetOpened() = now;
    BudgetOpening() = false;
  }
  BudgetLastTicks() = now;
}

// Whether building may go on in this frame. While no diagram ticks (a refresh as the editor
// opens) the first to build opens a budget once the last one is most of a frame period old;
// painting what was built takes about as long again.
inline bool BudgetLeft() {
  constexpr std::chrono::milliseconds c_frame_most{30};
  const auto now = BudgetClock()();
  if (!BudgetInTicks() && now - BudgetLastTicks() > c_frame_most && now - BudgetOpened() > c_frame_most) {
    BudgetOpened() = now;
    BudgetOpening() = true;
  }
  return now - BudgetOpened() < (BudgetOpening() ? c_budget_opening : c_budget);
}

// Negative sides count as 0.
inline CRect Rect(int left, int top, int width, int height) {
  CRect rect;
  rect.Init(left, top, std::max(width, 0), std::max(height, 0));
  return rect;
}

}  // namespace diagram
