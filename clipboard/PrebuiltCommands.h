#pragma once
// The commands a copied model or manufacturer pastes with, built ahead from the copy (which never
// changes) by the clipboard's builder (clipboard/BuildAhead.h), so that the paste only readdresses
// them: building the largest model's hundred and fifty thousand records takes a fifth of a second,
// readdressing them a few milliseconds. Taken once: a later paste of the same copy builds its own.
// They are kept only to be quicker, so they are the first to give way when memory runs short
// (core/Shortage.h): dropped, or their build stopped, and the paste builds its own.
#include <functional>
#include <mutex>
#include <stop_token>

#include "core/CmdMacro.h"
#include "core/Shortage.h"

class CPrebuiltCommands;

// Appends the commands `prebuilt` built ahead for the path (0, 0, ...), taken, where `create` goes:
// the first, which stands for the creating command, is `create`, and every other one takes its
// first `levels` indices. False, with nothing appended, when there are none ready to take (a build
// not ended is then stopped: the paste builds its own).
bool AppendPrebuilt(CCmdMacro& macro, CPrebuiltCommands* prebuilt, const CCmdItem& create, unsigned levels);

class CPrebuiltCommands final : public shortage::CGiver {
 public:
  // `build` appends the commands to the batch it is given, ending early once `stop` is asked.
  using TBuild = std::function<void(CCmdMacro& commands, const std::stop_token& stop)>;
  explicit CPrebuiltCommands(TBuild build);
  // Waits for nothing: whoever builds them holds them until the build has ended.
  ~CPrebuiltCommands();
  CPrebuiltCommands(const CPrebuiltCommands&) = delete;
  CPrebuiltCommands& operator=(const CPrebuiltCommands&) = delete;

  // Builds them here, once, unless stopped before; without the memory to build them, none are built.
  void Build();
  // The build has ended (the commands are ready, taken, given way, stopped or could not be made).
  bool Done() const;
  // The commands are ready and not taken yet.
  bool Ready() const;
  // The commands, once, when ready; else an empty batch. Either way they are wanted no more: a
  // build not ended is stopped (a paste that finds it unfinished builds its own, a copy that left
  // the clipboard hands what was ready to be freed where no frame waits for it).
  CCmdMacro Take();
  // Memory runs short: ready commands are dropped, a build not ended is stopped (its commands go
  // as it ends). Whether it freed anything now.
  bool GiveWay() noexcept override;

 private:
  enum class TState { Waiting, Building, Ready, Ended };

  // Stops a build not ended; the lock held.
  void StopLocked();

  // Read and let go by Build alone.
  TBuild m_build;
  std::stop_source m_stop;
  mutable std::mutex m_mutex;
  TState m_state = TState::Waiting;
  CCmdMacro m_commands;
};
