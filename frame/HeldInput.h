#pragma once
// The user's input on its way to the area tree, handed over in the order it came. While `waits`
// says so (a step is on its way, an edit, an undo, a redo or a paste being built, or the work an
// earlier input left going: it decides the places the next action addresses and what the screen
// shows for it), what comes is kept, and so is everything after it; Release hands it over in order
// once nothing waits, and stops again at an input that starts another step. Header-only: the
// frame holds SDL's events with it, and the tests that stand in for the frame their actions.
#include <cstddef>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

class CHeldInput {
 public:
  using TInput = std::function<void()>;

  explicit CHeldInput(std::function<bool()> waits) : m_waits(std::move(waits)) {}

  // Hands the input over now when nothing waits and nothing was kept before it; else keeps it.
  void Take(TInput input) {
    m_kept.push_back(std::move(input));
    Release();
  }
  // Called while an input is handed over: what it caused (a shortcut's own event) comes next,
  // before whatever was kept after it.
  void TakeNext(std::vector<TInput> inputs) {
    for (auto it = inputs.rbegin(); it != inputs.rend(); ++it) m_kept.push_front(std::move(*it));
  }
  // Hands over what is kept, in order, while nothing waits.
  void Release() {
    if (m_releasing) return;
    m_releasing = true;
    while (!m_kept.empty() && !m_waits()) {
      TInput input = std::move(m_kept.front());
      m_kept.pop_front();
      input();
    }
    m_releasing = false;
  }
  // Forgets what is kept (the program quits).
  void Drop() { m_kept.clear(); }
  bool Empty() const { return m_kept.empty(); }
  std::size_t GetCount() const { return m_kept.size(); }

 private:
  std::function<bool()> m_waits;
  std::deque<TInput> m_kept;
  bool m_releasing = false;
};
