#pragma once
// The commands a copied model or manufacturer pastes with, built ahead on a thread of their own
// from the copy (which never changes), so that the paste only readdresses them: building the
// largest model's hundred and fifty thousand records takes a fifth of a second, readdressing them a
// few milliseconds. Taken once: a later paste of the same copy builds its own. They are kept only to
// be quicker, so they are the first to give way when memory runs short (core/Shortage.h): dropped,
// or their build stopped, and the paste builds its own.
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

#include "core/CmdMacro.h"
#include "core/Shortage.h"

class CPrebuiltCommands;

// Appends the commands `prebuilt` built ahead for the path (0, 0, ...), taken, where `create` goes:
// the first, which stands for the creating command, is `create`, and every other one takes its
// first `levels` indices. False, with nothing appended, when there are none ready to take.
bool AppendPrebuilt(CCmdMacro& macro, CPrebuiltCommands* prebuilt, const CCmdItem& create, unsigned levels);

class CPrebuiltCommands final : public shortage::CGiver {
 public:
  // `build` appends the commands to the batch it is given; it may end early once `stop` is asked.
  // Without memory or a thread to build them, none are built.
  using TBuild = std::function<void(CCmdMacro& commands, std::stop_token stop)>;
  explicit CPrebuiltCommands(TBuild build);
  // Stops the build under way and waits for its thread.
  ~CPrebuiltCommands();
  CPrebuiltCommands(const CPrebuiltCommands&) = delete;
  CPrebuiltCommands& operator=(const CPrebuiltCommands&) = delete;

  // The build has ended (the commands are ready, taken, given way or could not be made).
  bool Done() const;
  // The commands are ready and not taken yet.
  bool Ready() const;
  // The commands, once, when ready; else an empty batch.
  CCmdMacro Take();
  // Memory runs short: ready commands are dropped, a build under way is stopped (its commands go
  // as it ends). Whether it freed anything now.
  bool GiveWay() noexcept override;

 private:
  mutable std::mutex m_mutex;
  CCmdMacro m_commands;
  bool m_done = false;
  bool m_taken = false;
  // Last, so that it is stopped and joined before the rest goes.
  std::jthread m_thread;
};
