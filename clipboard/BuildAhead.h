#pragma once
// The clipboard's one thread that builds the pastes of its copies ahead (clipboard/PrebuiltCommands.h):
// one build at a time, in the order the copies came, each started once the copies have stayed in
// the clipboard a moment (copies taken in a row, as a user looking for the one to paste takes
// them, cost only the last one's build), and stopped as soon as its copy leaves. What a copy that
// left had ready is freed on this thread too: no frame waits for a build, nor for its memory.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "clipboard/PrebuiltCommands.h"
#include "core/SteadyClock.h"

class CBuildAhead {
 public:
  using TClock = std::chrono::steady_clock;
  // How long the copies stay unchanged before the first of them is built.
  static constexpr std::chrono::milliseconds c_settle{250};

  explicit CBuildAhead(TClock::duration settle = c_settle);
  // Measures how long the copies stay on `clock` (which outlives this), which a test moves itself.
  explicit CBuildAhead(const CSteadyClock& clock, TClock::duration settle = c_settle);
  // Lets every build go and waits for the thread, which a build leaves at the next object it was
  // to append (at any depth), and which then frees what was ready.
  ~CBuildAhead();
  CBuildAhead(const CBuildAhead&) = delete;
  CBuildAhead& operator=(const CBuildAhead&) = delete;

  // Builds `prebuilt` after those given before it, once the copies have settled. Without the
  // memory or a thread to build it, it is stopped: the paste builds its own.
  void Add(std::shared_ptr<CPrebuiltCommands> prebuilt);
  // Every build given is stopped and forgotten, what was ready freed on the builder's thread;
  // nothing waits for any of them.
  void LetGo();
  // Nothing waits to be built or freed, and nothing is being built or freed.
  bool Idle() const;

 private:
  void Run();

  const CSteadyClock& m_clock;
  const TClock::duration m_settle;
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  // Every build given since the last LetGo, and those of them not started yet, in order.
  std::vector<std::shared_ptr<CPrebuiltCommands>> m_given;
  std::deque<std::shared_ptr<CPrebuiltCommands>> m_waiting;
  // When the last was given: the next starts once m_settle has passed since.
  TClock::time_point m_given_at;
  // What was ready when its copy left, to be freed on the thread.
  std::vector<CCmdMacro> m_freeing;
  bool m_busy = false;
  // The thread is to end, once what is to be freed is freed.
  bool m_quit = false;
  // Last, so that it has ended before the rest goes.
  std::thread m_thread;
};
