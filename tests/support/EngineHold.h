#pragma once
// The engine thread held busy, as during a long save or the reading of a large manufacturer: it
// stops before the next batch it takes, until the test lets it go (or a limit passes), and then
// carries the batch out. Meanwhile the interface's frames go on.
//
//   support::EngineHold hold;
//   hold.Arm(engine);                  // the next batch the engine takes waits
//   proxy.Undo();                      // ... the undo is that batch
//   ASSERT_TRUE(hold.WaitEntered());   // the engine thread has stopped there
//   hold.Open();                       // it goes on
//
// Header-only: for test programs that link the engine.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "frame/Engine.h"

namespace support {

class EngineHold {
 public:
  EngineHold() = default;
  // Lets the engine go, whatever holds it still.
  ~EngineHold() { Open(); }
  EngineHold(const EngineHold&) = delete;
  EngineHold& operator=(const EngineHold&) = delete;

  // The next batch the engine takes waits until Open or until `limit` has passed since it stopped.
  void Arm(CEngine& engine, std::chrono::milliseconds limit = std::chrono::minutes(1)) {
    Open();
    m_state = std::make_shared<State>();
    engine.HoldForTest([state = m_state, limit] {
      std::unique_lock<std::mutex> lock(state->mutex);
      state->entered = true;
      state->changed.notify_all();
      state->changed.wait_for(lock, limit, [&] { return state->open; });
      state->left = true;
    });
  }
  void Open() {
    if (!m_state) return;
    {
      std::lock_guard<std::mutex> guard(m_state->mutex);
      m_state->open = true;
    }
    m_state->changed.notify_all();
  }
  // Whether the engine thread has stopped at the hold (it may have gone on since).
  bool Entered() const {
    if (!m_state) return false;
    std::lock_guard<std::mutex> guard(m_state->mutex);
    return m_state->entered;
  }
  // Whether the engine thread waits at the hold now: it has stopped there and not gone on (by Open
  // or at the limit). Frames run while this holds before and after them waited for no answer.
  bool Holding() const {
    if (!m_state) return false;
    std::lock_guard<std::mutex> guard(m_state->mutex);
    return m_state->entered && !m_state->left;
  }
  // Until it has stopped there; false after `limit`.
  bool WaitEntered(std::chrono::milliseconds limit = std::chrono::seconds(20)) const {
    if (!m_state) return false;
    std::unique_lock<std::mutex> lock(m_state->mutex);
    return m_state->changed.wait_for(lock, limit, [&] { return m_state->entered; });
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool left = false;
    bool open = false;
  };
  std::shared_ptr<State> m_state;
};

}  // namespace support
