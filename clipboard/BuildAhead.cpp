/*
 * Runs a queue of paste builds on a single worker thread, started by the first Add. Add and LetGo
 * change the queues under m_mutex and wake Run, which takes work out under the lock and carries it
 * out unlocked. Freeing comes before building, and only builds wait for the settle time.
 */
#include "clipboard/BuildAhead.h"

#include <new>
#include <system_error>
#include <utility>

CBuildAhead::CBuildAhead(TClock::duration settle) : CBuildAhead(CSteadyClock::System(), settle) {}

CBuildAhead::CBuildAhead(const CSteadyClock& clock, TClock::duration settle) : m_clock(clock), m_settle(settle) {}

CBuildAhead::~CBuildAhead() {
  // Called before the guard below, as LetGo locks the same non-recursive mutex.
  LetGo();
  if (!m_thread.joinable()) return;
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_quit = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

void CBuildAhead::Add(std::shared_ptr<CPrebuiltCommands> prebuilt) {
  if (!prebuilt) return;
  std::lock_guard<std::mutex> guard(m_mutex);
  try {
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    m_given.push_back(prebuilt);
    m_waiting.push_back(prebuilt);
  } catch (const std::system_error&) {
    prebuilt->Take();
    return;
  } catch (const std::bad_alloc&) {
    prebuilt->Take();
    return;
  }
  // Each Add restarts the wait for the whole queue: with 250 ms, copies given at 0 and 200 ms let
  // the first build start at 450 ms.
  m_given_at = m_clock.Now();
  m_wake.notify_all();
}

void CBuildAhead::LetGo() {
  std::lock_guard<std::mutex> guard(m_mutex);
  for (const std::shared_ptr<CPrebuiltCommands>& prebuilt : m_given) {
    CCmdMacro ready = prebuilt->Take();
    if (ready.GetCount() == 0) continue;
    try {
      m_freeing.push_back(std::move(ready));
    } catch (const std::bad_alloc&) {
      // No room to hand them over: freed here and now.
    }
  }
  m_given.clear();
  m_waiting.clear();
  m_wake.notify_all();
}

bool CBuildAhead::Idle() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return !m_busy && m_waiting.empty() && m_freeing.empty();
}

void CBuildAhead::Run() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    // Waiting builds are dropped on quitting, but m_freeing is not, so another pass empties it
    // before the return.
    if (m_quit) m_waiting.clear();
    if (m_waiting.empty() && m_freeing.empty()) {
      if (m_quit) return;
      m_wake.wait(lock, [this] { return m_quit || !m_waiting.empty() || !m_freeing.empty(); });
      continue;
    }
    std::vector<CCmdMacro> freeing;
    freeing.swap(m_freeing);
    std::shared_ptr<CPrebuiltCommands> next;
    if (freeing.empty()) {
      const TClock::time_point start = m_given_at + m_settle;
      if (m_clock.Now() < start) {
        // Until then, or a copy given or let go meanwhile, or what is to be freed, or the end.
        m_clock.WaitUntil(m_wake, lock, start, [&] {
          return m_quit || m_given_at + m_settle != start || m_waiting.empty() || !m_freeing.empty();
        });
        continue;
      }
      next = std::move(m_waiting.front());
      m_waiting.pop_front();
    }
    // Set before unlocking, so that Idle stays false while the work is in neither queue.
    m_busy = true;
    lock.unlock();
    freeing.clear();
    if (next) next->Build();
    // A copy that left meanwhile goes with it, here.
    next.reset();
    lock.lock();
    m_busy = false;
  }
}
