#pragma once
// The root of the engine side: the engine thread "EngineThread", the two queues of command batches
// that are the only road between it and the user-interface thread, and the engine-side managers.
// Lock order: the upward mutex may be held while the downward one is taken, never the reverse.
// Batches that meet in a queue are joined into one, in order, up to a size past which a batch keeps
// its own place; the engine takes everything that has arrived in one go, a frame what it can hand
// over within its budget, a few items at a time, the rest at the next frame. The engine answers as
// soon as requests arrive, not at its next tick, and a frame's drain waits a little for the answers
// to the requests it sent itself, so a mirror that fills level by level does so within a few frames.
#include <SDL_mutex.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "app/App.h"
#include "core/CmdMacro.h"
#include "core/EnginePart.h"
#include "core/SteadyClock.h"
#include "proxy/EngineLink.h"

struct SDL_Thread;
class CColourManager;
class CGoboManager;
class CPersManager;
class COptions;
class CUploadManager;
class CProxy;

class CEngine : public CEnginePart, public CEngineLink {
 public:
  // Reads the switches "-count" and "-export" and starts the engine thread at once. Frames measure
  // their drain budgets, and the idle digest computation its slices, on `clock`, which outlives
  // the engine.
  CEngine(int argc, char** argv, const CSteadyClock& clock = CSteadyClock::System());
  // Stops the thread (which carries out what was handed over, saves what is modified and deletes the
  // managers) and waits for it.
  ~CEngine() override;
  CEngine(const CEngine&) = delete;
  CEngine& operator=(const CEngine&) = delete;

  // The engine's own records go to Process.
  void Receive(const CCmdItem&) override {}
  // User-interface thread: appends a copy of the batch to the downward queue; false, with nothing
  // queued, when memory runs out.
  bool Receive(const CCmdMacro& macro) override;
  // Engine thread: appends a copy of the batch to the upward queue. An answer memory refuses is
  // counted as a record refused (TellRefused).
  void Send(const CCmdMacro& macro) override;
  // Engine thread: hands the batch's items over to the upward queue.
  void Send(CCmdMacro&& macro) override;
  void NotifyUpwards(const CCmdItem& item) override;
  void InvalidateDigest() override {}
  CDigest CalculateDigest() const override;
  void Notify(unsigned code);

  // Longest a frame's drain hands answers over and waits for those to the requests it sent while
  // draining: half of a frame at the program's pace, which leaves the other half to input and
  // painting, and brings the largest restore or paste to the screen within about two seconds.
  static constexpr std::chrono::milliseconds c_drain_budget{20};
  // Tests: another budget.
  void SetDrainBudget(std::chrono::milliseconds budget) { m_drain_budget = budget; }
  // Tests: the engine thread runs `hold` once, before it carries out the next batch it takes, and
  // is busy for as long as it runs; any thread.
  void HoldForTest(std::function<void()> hold) {
    std::lock_guard<std::mutex> guard(m_wake_mutex);
    m_hold_for_test = std::move(hold);
  }
  // Tests: the `nth` record the engine carries out from now runs out of memory before it does
  // anything, as one whose first allocation is refused, and the next `notices` tries to queue the
  // notice of a refusal find no memory either; any thread.
  void RefuseForTest(unsigned nth, unsigned notices = 0) {
    m_refuse_notices.store(notices);
    m_refuse_in.store(nth);
  }
  // Tests: runs on the engine thread with each record before it is carried out, and with null after
  // the last record of each request batch, with the number of the request batch; empty runs
  // nothing. Any thread.
  using TRecordHook = std::function<void(uint64_t batch, const CCmdItem* record)>;
  void SetRecordHookForTest(TRecordHook hook) {
    std::lock_guard<std::mutex> guard(m_wake_mutex);
    m_record_hook = std::move(hook);
  }
  // Tests: the next `batches` batches handed to the engine (Receive) find no memory to be queued.
  void RefuseReceiveForTest(unsigned batches) { m_refuse_receives.store(batches); }
  // A batch of this many items or more is not joined with another on either queue.
  static constexpr unsigned c_join_limit = 4096;
  // The same on the upward queue, smaller, so that joining stays cheap for the engine thread.
  static constexpr unsigned c_join_limit_up = 512;
  // A drain hands the upward batches over this many items at a time, looking at the time between:
  // one batch on its own (the answer to one request) may hold far more than a frame can take.
  static constexpr unsigned c_drain_slice = 32;

  // User-interface thread, once a frame: has the proxy root send a batch it has finished building,
  // then hands the upward batches to the proxy root within the budget (what is left waits for the
  // next frame, in order) and tells it the drain is over; while the drain's own requests are
  // answered within the budget, drains again. Then tells the proxy root the frame's drain is over
  // (CProxy::OnFrameDrained) and has it end the input holds that wait in vain (CProxy::CheckHolds).
  void OnClockUi(float seconds);
  // User-interface thread, after the frame's input: has the proxy root send the removals the input
  // asked for (CProxy::SendQueued); then a step on its way that the input sent (a removal, an undo,
  // a redo, a copy from the factory, an edit) is waited for, with the requests its answers make,
  // within what is left of this frame's drain budget, and handed over, so that it reaches this
  // frame's paint and the input kept behind it is taken in this frame, not the next; whether it
  // came whole. A step that takes the engine longer goes on to the next frame's drain.
  bool DeliverStep();
  // User-interface thread, once a frame after its paint: lets the proxy root compute ahead until
  // `deadline` (CProxy::WarmUp), in the time the frame's own work left; whether it computed anything.
  bool WarmUp(std::chrono::steady_clock::time_point deadline);
  std::chrono::milliseconds GetDrainBudget() const { return m_drain_budget; }
  // User-interface thread: request batches received so far.
  uint64_t GetSequenceSent() override;
  // User-interface thread: whether a drain has handed the proxy root every answer to the first
  // `sequence` batches (or none will come: the engine stops or never started).
  bool HasDelivered(uint64_t sequence) override;
  // User-interface thread: whether a manufacturer is being read on a loading thread.
  bool IsBusy() override;
  void GetCommands();
  void Process(const CCmdItem& item);
  // One tick of the engine loop: the downward queue, the loaders' hand-overs, the upload.
  void OnClock(float seconds);
  static int ThreadHandler(void* engine);
  void Execute();
  void Create();
  void Load();
  void Close();
  // Sets the stop flag; the thread ends after its current tick.
  void Stop();
  // Stops the thread and waits for it: the batches handed over before are carried out, what it saves
  // is saved and its managers are gone.
  void Join();
  bool IsStopping() const { return m_stop.load(); }
  // After Join: whether edits could not be kept as the thread ended: not saved in the library, or a
  // step memory ran out for that the history never undid, saved as far as it came (logged).
  bool GetSaveFailed() const { return m_save_failed.load(); }
  bool IsRunning() const { return m_thread != nullptr; }
  // Whether the tick loop runs: from the end of loading until the stop flag is seen.
  bool IsTicking() const { return m_ticking.load(); }
  // Whether the thread rests between ticks, with nothing in flight, until a request or the stop
  // wakes it: ticks with nothing to do are not run. Any thread.
  bool IsResting();
  // Any thread: whether the engine thread may still compute digests in its idle time (tests read the
  // engine's objects only once it no longer does).
  bool IsWarming() const { return m_warm_pending.load(); }

  // What the engine thread does once a tick is over and nothing waits to be taken.
  enum class TIdle {
    Tick,  // goes on ticking at its pace
    Warm,  // computes the digests the mirrors check next, then rests unless a request came first
    Rest,  // waits for a request or the stop
  };
  // `carried`: the tick carried out a batch, whose answers may bring more; `loading`: a loading
  // thread hands its models over at a tick; `uploading`: an upload reports at each tick; `stale`:
  // digests the mirrors watch may be stale (CPersManager::WarmDigests).
  static TIdle DecideIdle(bool carried, bool loading, bool uploading, bool stale);

  void SetProxy(CProxy* proxy);
  // Any thread: the options' screen size, 17 (full screen) while there are no options.
  TScreenSize GetScreenSize() const;
  // Any thread: the options' sound switch, true while there are no options.
  bool GetEnableSounds() const;

  // Null once the stop flag is set.
  CColourManager* GetColourManager() const;
  CGoboManager* GetGoboManager() const;
  CPersManager* GetPersonalityManager() const;
  CUploadManager* GetUploadManager() const;
  COptions* GetOptions() const { return m_options.load(); }
  void SetAllManagers();
  void ClearAllManagers();

  void BeepSuccess() { Beep(cmd::ccBeepSuccess); }
  void BeepFailure() { Beep(cmd::ccBeepFailure); }
  void BeepPositive() { Beep(cmd::ccBeepPositive); }
  void BeepNegative() { Beep(cmd::ccBeepNegative); }

  bool Fetch(CCmdMacro& macro);
  bool ReceiveEmpty();
  // The caller makes sure the downward queue is not empty.
  CCmdMacro ReceivePop();
  // Items routed since the start, and ticks of the engine loop completed; any thread.
  uint32_t GetCountItems() const { return m_count_items.load(); }
  uint64_t GetCountTicks() const { return m_count_ticks.load(); }
  // Batches the engine took from the downward queue and the drains handed to the proxy root.
  uint64_t GetCountBatchesDown() const { return m_count_batches_down.load(); }
  uint64_t GetCountBatchesUp() const { return m_count_batches_up.load(); }
  // Whether every request batch received so far has been carried out; any thread.
  bool HasAnsweredAll();
  // Whether the engine has answered the first `sequence` batches.
  bool HasAnswered(uint64_t sequence);

  void Suspend() {}
  void Continue() {}

 private:
  void Beep(TCmdCommand command);
  void Route(const CCmdItem& item);
  // What became of a record routed.
  enum class TCarried {
    Done,
    // Its part refused it, changing nothing, and answered why (CEnginePart::CBatch).
    RefusedByName,
    // Memory ran out for it and it changed nothing (CEnginePart::CBatch).
    RefusedShort,
    // Memory ran out for it or its answers: what it began stays as far as it came.
    OutOfMemory,
  };
  // Routes a record; a refusal for want of memory is counted.
  TCarried Carry(const CCmdItem& item);
  // A record of a request batch stopped by a refusal, not carried out: the library hears of it
  // (CPersManager::PassedOver).
  void PassOver(const CCmdItem& item);
  // A record's files refused it, or memory ran out, in the request batch numbered `batch`, which
  // carried out its first `carried` records and none after them but the counts: told to the proxy
  // root at once (cmd::ccStoppedAt), before the answers to those counts, so that the mirrors know
  // what was not done when they come. One that cannot be queued leaves the step to be refused whole
  // for want of memory, as far as the refusal's own answer tells.
  void TellStopped(uint64_t batch, unsigned carried);
  // Queues one stop; false, nothing queued, when memory runs out.
  bool QueueStop(uint64_t batch, unsigned carried);
  // Queues the stops not queued when they were told, in order; whether none is left.
  bool QueueUnsentStops();
  // After the request batches `first` to `last` (0, 0: the engine's own work of a tick), when memory
  // ran out for any of their records: logged, and told to the proxy root (cmd::ccOutOfMemory), which
  // refuses the step among them whole. A notice memory refuses is never lost: merged with the next
  // one, it is told again at each tick until it has been queued, and meanwhile no batch from its
  // first on counts as answered, so that the step it refuses stays on its way. Then as well when
  // only a notice waits.
  void TellRefused(uint64_t first, uint64_t last);
  // The request batches up to `sequence` have been carried out: they count as answered unless a
  // notice of a refusal still waits to be queued.
  void Answered(uint64_t sequence);
  // As the thread ends, after the last batches were carried: a refusal the proxy root never heard of
  // (its notice not queued, or not handed over) leaves a step the history did not undo: logged.
  void NameUnrefusedAtQuit();
  // As the thread ends: the options and the library's edits, what could not be saved logged.
  void SaveAtQuit();
  // Engine thread: runs the test's hold, if one was given.
  void HoldIfAsked();
  // Takes the front batch, the number of the last request batch it holds and where each ends.
  bool Fetch(CCmdMacro& macro, uint64_t& sequence, std::vector<unsigned>& ends);
  // One pass over the upward queue, batch by batch until `deadline` (at least one); the items it
  // handed over.
  uint64_t DrainOnce(CSteadyClock::TTime deadline);
  // Drains, the first pass until `first`; while a pass's own requests are answered before
  // `deadline`, drains again until then. The items handed over.
  uint64_t Deliver(CSteadyClock::TTime first, CSteadyClock::TTime deadline);
  // Until the engine has answered every batch up to `sequence`; false at the deadline or a stop.
  bool WaitAnswered(uint64_t sequence, CSteadyClock::TTime deadline);
  // The engine thread's sleep between ticks, cut short to serve requests as they arrive; while
  // nothing waits, it computes the watched digests a slice at a time (WarmDigests).
  void SleepServing(uint32_t ms);
  void WakeEngine(bool work);
  // Engine thread: whether a request waits to be taken.
  bool HasWork();
  // Engine thread: slices of the watched digests' computation until `until` or a request comes.
  void WarmDigests(CSteadyClock::TTime until);
  // After a tick, as DecideIdle says: returns at once to tick, or computes what is left to warm and
  // then waits for a request or the stop; true when it waited.
  bool RestWhileIdle();
  // A slice of the idle digest computation: short, so that a request waits no longer for it.
  static constexpr std::chrono::milliseconds c_warm_slice{2};

  const CSteadyClock& m_clock;
  SDL_mutex* m_mutex_up = nullptr;
  SDL_mutex* m_mutex_down = nullptr;
  std::deque<CCmdMacro> m_queue_up;
  // User-interface thread: the items of the front upward batch handed over already.
  unsigned m_front_taken = 0;
  std::deque<CCmdMacro> m_queue_down;
  // Of each downward batch, the number of the last request batch joined into it, and where each
  // of them ends among its items.
  std::deque<uint64_t> m_sequence_down;
  std::deque<std::vector<unsigned>> m_ends_down;
  SDL_Thread* m_thread = nullptr;
  // The thread's rate, the context's when the engine was made.
  uint32_t m_hertz = g_hertz_engine;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_ticking{false};
  std::atomic<bool> m_save_failed{false};
  std::atomic<CColourManager*> m_colour_manager{nullptr};
  std::atomic<CGoboManager*> m_gobo_manager{nullptr};
  std::atomic<CPersManager*> m_personality_manager{nullptr};
  std::atomic<COptions*> m_options{nullptr};
  std::atomic<CUploadManager*> m_upload_manager{nullptr};
  // Held while the user-interface thread reads the options and while the engine takes them away.
  mutable std::mutex m_options_mutex;
  CProxy* m_proxy = nullptr;
  std::atomic<uint32_t> m_count_items{0};
  std::atomic<uint64_t> m_count_ticks{0};
  std::atomic<uint64_t> m_count_batches_down{0};
  std::atomic<uint64_t> m_count_batches_up{0};
  // Request batches received (under the downward mutex) and answered (under m_answer_mutex).
  uint64_t m_sequence_sent = 0;
  uint64_t m_sequence_answered = 0;
  // User-interface thread: every answer to the batches up to this one has been handed over.
  uint64_t m_sequence_delivered = 0;
  // User-interface thread: the answered number read when the queue held this many batches still to
  // hand over; once they have gone, it becomes the delivered number.
  uint64_t m_mark_answered = 0;
  std::size_t m_mark_batches = 0;
  std::mutex m_answer_mutex;
  std::condition_variable m_answered;
  // Set when requests arrive; the engine's sleep ends on it or on the stop flag.
  std::mutex m_wake_mutex;
  std::condition_variable m_wake;
  bool m_work = false;
  bool m_resting = false;
  // Tests: what the engine thread runs before its next batch, under m_wake_mutex.
  std::function<void()> m_hold_for_test;
  TRecordHook m_record_hook;
  // Engine thread: something was carried since the last tick began.
  bool m_busy = false;
  // Engine thread: records of the work under way, or answers, that memory refused.
  unsigned m_refused = 0;
  // Engine thread: the batches of a refusal whose notice memory did not let be queued yet.
  std::optional<std::pair<uint64_t, uint64_t>> m_notice;
  // Stops memory refused to queue (batch, records carried out), told again at each tick before the
  // notice; the batches from the first on count as not answered meanwhile.
  std::array<std::pair<uint64_t, unsigned>, 4> m_unsent_stops{};
  std::size_t m_count_unsent_stops = 0;
  // Engine thread: the last request batch carried out.
  uint64_t m_sequence_carried = 0;
  // Tests: records until the one that runs out of memory (0: none), and notices refused.
  std::atomic<unsigned> m_refuse_in{0};
  std::atomic<unsigned> m_refuse_notices{0};
  std::atomic<unsigned> m_refuse_receives{0};
  // Set by the engine thread: watched digests may be stale (something was carried out or loaded
  // since they were last all computed).
  std::atomic<bool> m_warm_pending{true};
  std::chrono::milliseconds m_drain_budget = c_drain_budget;
  // User-interface thread: the end of the current frame's drain budget.
  CSteadyClock::TTime m_frame_deadline{};
};
