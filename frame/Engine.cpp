#include "frame/Engine.h"

#include <SDL_thread.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <utility>

#include "app/Notify.h"
#include "app/Schedular.h"
#include "core/Digest.h"
#include "core/Reason.h"
#include "core/SdlMutex.h"
#include "frame/Allocator.h"
#include "frame/Options.h"
#include "frame/UploadManager.h"
#include "personality/ColourManager.h"
#include "personality/GoboManager.h"
#include "personality/PersManager.h"
#include "personality/ThreadManufacturer.h"
#include "proxy/Proxy.h"

CEngine::CEngine(int argc, char** argv, const CSteadyClock& clock) : CEnginePart(nullptr, rcp::Engine), m_clock(clock) {
  m_mutex_up = SDL_CreateMutex();
  m_mutex_down = SDL_CreateMutex();
  m_hertz = CApp::GetHertzEngine();
  for (int i = 0; i < argc; ++i) {
    if (!argv[i]) continue;
    if (std::strcmp(argv[i], "-count") == 0) g_flag_count = true;
    if (std::strcmp(argv[i], "-export") == 0) g_flag_rafin_export = true;
  }
  // Without both mutexes the queues cannot be shared: the engine then never starts.
  if (!m_mutex_up || !m_mutex_down) {
    CApp::Log("Engine", "Could not create the queue mutexes; the engine does not start", 0);
    return;
  }
  m_thread = SDL_CreateThread(&CEngine::ThreadHandler, "EngineThread", this);
  if (!m_thread) CApp::Log("Engine", std::string("Could not start the engine thread: ") + SDL_GetError(), 0);
}

CEngine::~CEngine() {
  Join();
  m_queue_up.clear();
  m_queue_down.clear();
  m_sequence_down.clear();
  m_ends_down.clear();
  if (m_mutex_down) SDL_DestroyMutex(m_mutex_down);
  if (m_mutex_up) SDL_DestroyMutex(m_mutex_up);
}

void CEngine::Join() {
  Stop();
  if (m_thread) SDL_WaitThread(m_thread, nullptr);
  m_thread = nullptr;
}

void CEngine::Stop() {
  m_stop = true;
  WakeEngine(false);
  { std::lock_guard<std::mutex> guard(m_answer_mutex); }
  m_answered.notify_all();
}

void CEngine::WakeEngine(bool work) {
  {
    std::lock_guard<std::mutex> guard(m_wake_mutex);
    if (work) m_work = true;
  }
  m_wake.notify_one();
}

namespace {

// Where the part of `batch` handed over from item `first` ends: c_drain_slice items on, at its end,
// or just after a model's content, which alone may make tens of thousands of mirrors, so that the
// frame's deadline is looked at after each.
unsigned SliceEnd(const CCmdMacro& batch, unsigned first) {
  const unsigned count = batch.GetCount();
  unsigned end = first;
  while (end < count && end < first + CEngine::c_drain_slice)
    if (batch.ItemAt(end++).GetCommand() == cmd::ccGetContent) break;
  return end;
}

// About how long the mirrors take to make what a model's content answer at `at` holds: some twenty
// thousand bytes of records a millisecond; 0 for any other item.
std::chrono::microseconds TakingTime(const CCmdMacro& batch, unsigned at) {
  const CCmdItem& item = batch.ItemAt(at);
  if (item.GetCommand() != cmd::ccGetContent) return std::chrono::microseconds(0);
  return std::chrono::microseconds(item.GetArgument1().GetStringRef().size() / 20);
}

// Makes room at the back of a queue for a batch of `count` items to join: the last batch takes
// them while it is below the join limit and they are few. Else a new batch: a large one keeps a
// place of its own (joining it would move every record of one of the two), and one for the small
// ones starts with room for the limit, so that the many that join it never move its records.
// True when it made a batch.
bool JoinBatch(std::deque<CCmdMacro>& queue, unsigned count, unsigned limit = CEngine::c_join_limit) {
  if (!queue.empty() && queue.back().GetCount() < limit && count < limit) return false;
  queue.emplace_back();
  // The room is only there to be quicker: without it the batch grows as it must.
  if (count < limit) try {
      queue.back().Reserve(limit);
    } catch (const std::bad_alloc&) {
    }
  return true;
}

// Appends `add`'s items to the back of the upward queue as JoinBatch places them; false, with the
// queue as it was, when memory runs out.
template <typename Add>
bool AppendUp(std::deque<CCmdMacro>& queue, unsigned count, Add add) {
  const std::size_t batches = queue.size();
  try {
    JoinBatch(queue, count, CEngine::c_join_limit_up);
    add(queue.back());
    return true;
  } catch (const std::bad_alloc&) {
    queue.resize(batches);
    return false;
  }
}

}  // namespace

bool CEngine::Receive(const CCmdMacro& macro) {
  if (macro.GetCount() == 0) return true;
  if (m_refuse_receives.load(std::memory_order_relaxed) != 0 && m_refuse_receives.fetch_sub(1) != 0) return false;
  {
    CSdlMutexGuard guard(m_mutex_down);
    const std::size_t batches = m_queue_down.size();
    try {
      if (JoinBatch(m_queue_down, macro.GetCount())) {
        m_sequence_down.emplace_back();
        m_ends_down.emplace_back();
      }
      std::vector<unsigned>& ends = m_ends_down.back();
      ends.reserve(ends.size() + 1);
      // The engine carries out items only: the undo items stay in the history.
      m_queue_down.back().AddItems(macro);
      ends.push_back(m_queue_down.back().GetCount());
    } catch (const std::bad_alloc&) {
      // Nothing of it is queued: a batch made for it goes again.
      m_queue_down.resize(batches);
      m_sequence_down.resize(batches);
      m_ends_down.resize(batches);
      return false;
    }
    m_sequence_down.back() = ++m_sequence_sent;
  }
  WakeEngine(true);
  return true;
}

void CEngine::Send(const CCmdMacro& macro) {
  if (macro.GetCount() == 0) return;
  CSdlMutexGuard guard(m_mutex_up);
  if (!AppendUp(m_queue_up, macro.GetCount(), [&macro](CCmdMacro& batch) { batch.AddItems(macro); })) ++m_refused;
}

void CEngine::Send(CCmdMacro&& macro) {
  if (macro.GetCount() == 0) return;
  CSdlMutexGuard guard(m_mutex_up);
  if (!AppendUp(m_queue_up, macro.GetCount(), [&macro](CCmdMacro& batch) { batch.AddItems(std::move(macro)); }))
    ++m_refused;
}

void CEngine::NotifyUpwards(const CCmdItem& item) {
  CSdlMutexGuard guard(m_mutex_up);
  if (!AppendUp(m_queue_up, 1, [&item](CCmdMacro& batch) { batch.Add(item); })) ++m_refused;
}

CDigest CEngine::CalculateDigest() const { return CHash().Get(); }

void CEngine::Notify(unsigned code) {
  CCmdItem item(rcp::Engine, cmd::Notify);
  item.SetArgument1(CArg(code));
  NotifyUpwards(item);
}

void CEngine::Beep(TCmdCommand command) { NotifyUpwards(CCmdItem(rcp::Engine, command)); }

void CEngine::OnClockUi(float) {
  // Set on this thread only.
  if (m_proxy) m_proxy->SendBuilt();
  const auto deadline = m_frame_deadline = m_clock.Now() + m_drain_budget;
  const uint64_t before = GetSequenceSent();
  if (m_proxy) m_proxy->SendQueued();
  const uint64_t sent = GetSequenceSent();
  // A step that waited for the frame, the engine having nothing older to carry out: its answers
  // come within the frame while the engine keeps pace, so that it shows in this frame's paint.
  if (sent != before && HasAnswered(before)) WaitAnswered(sent, deadline);
  // While a step is on its way the input waits for it anyway: the frame waits for its answers
  // within its budget too, rather than paint without them and show them a frame later.
  if (m_proxy && m_proxy->IsStepOnItsWay() && !m_proxy->IsBuilding()) WaitAnswered(m_proxy->GetStepSent(), deadline);
  Deliver(deadline, deadline);
  if (!m_proxy) return;
  m_proxy->OnFrameDrained();
  m_proxy->CheckHolds();
}

bool CEngine::DeliverStep() {
  if (!m_proxy) return false;
  // The removals the input asked for go now, in their order, instead of when the next frame starts.
  m_proxy->SendQueued();
  if (!m_proxy->IsStepOnItsWay() || m_proxy->IsBuilding()) return false;
  if (m_clock.Now() >= m_frame_deadline || !WaitAnswered(m_proxy->GetStepSent(), m_frame_deadline)) return false;
  Deliver(m_frame_deadline, m_frame_deadline);
  return !m_proxy->IsStepOnItsWay();
}

bool CEngine::WarmUp(std::chrono::steady_clock::time_point deadline) { return m_proxy && m_proxy->WarmUp(deadline); }

uint64_t CEngine::Deliver(CSteadyClock::TTime first, CSteadyClock::TTime deadline) {
  uint64_t carried = 0;
  for (bool once = true;; once = false) {
    const uint64_t sent_before = GetSequenceSent();
    const uint64_t items = DrainOnce(once ? first : deadline);
    carried += items;
    const uint64_t sent = GetSequenceSent();
    // Answers to what this pass asked come within the frame while the engine keeps pace.
    if (items == 0 || sent == sent_before || !m_ticking.load()) break;
    if (m_clock.Now() >= deadline || !WaitAnswered(sent, deadline)) break;
  }
  return carried;
}

bool CEngine::HasDelivered(uint64_t sequence) {
  return m_sequence_delivered >= sequence || m_stop.load() || !m_thread;
}

bool CEngine::IsBusy() { return TThreadManufacturer::GetCountAlive() > 0; }

uint64_t CEngine::DrainOnce(CSteadyClock::TTime deadline) {
  // The engine queues a batch's answers before it counts the batch answered: every answer to the
  // batches counted by now is in the batches queued when the queue is taken below. Once those have
  // been handed over, the mirrors have every answer to them (a frame may hand over only some).
  uint64_t answered = 0;
  {
    std::lock_guard<std::mutex> guard(m_answer_mutex);
    answered = m_sequence_answered;
  }
  CSdlMutexGuard guard(m_mutex_up);
  if (m_mark_batches == 0 && answered > m_sequence_delivered) {
    m_mark_answered = answered;
    m_mark_batches = m_queue_up.size();
    if (m_mark_batches == 0) m_sequence_delivered = answered;
  }
  uint64_t items = 0;
  bool delivered = false;
  // A few items at a time until the deadline, since one answer may make hundreds of mirrors: what
  // is left waits for the next frame, in its order.
  while (!m_queue_up.empty() && (!delivered || m_clock.Now() < deadline)) {
    CCmdMacro& front = m_queue_up.front();
    // A model's content that would take the frame past its deadline starts the next frame's drain.
    if (delivered && m_clock.Now() + TakingTime(front, m_front_taken) > deadline) break;
    const unsigned end = SliceEnd(front, m_front_taken);
    const bool last = end >= front.GetCount();
    CCmdMacro macro = last && m_front_taken == 0 ? std::move(front) : front.TakeItems(m_front_taken, end - m_front_taken);
    m_front_taken = last ? 0 : end;
    bool last_marked = false;
    if (last) {
      m_queue_up.pop_front();
      last_marked = m_mark_batches > 0 && --m_mark_batches == 0;
      if (m_proxy) ++m_count_batches_up;
    }
    if (m_proxy) {
      items += macro.GetCount();
      m_proxy->SendToProxy(macro);
      delivered = true;
    }
    // Once the mirrors have taken the batch, so that the requests they send as they take it count
    // with the answers that caused them; before the drain's end is told, so that what waited for a
    // history step's answers goes now.
    if (last_marked) m_sequence_delivered = m_mark_answered;
  }
  if (delivered) m_proxy->OnDrained();
  return items;
}

uint64_t CEngine::GetSequenceSent() {
  CSdlMutexGuard guard(m_mutex_down);
  return m_sequence_sent;
}

bool CEngine::HasAnsweredAll() { return HasAnswered(GetSequenceSent()); }

bool CEngine::HasAnswered(uint64_t sequence) {
  std::lock_guard<std::mutex> guard(m_answer_mutex);
  return m_sequence_answered >= sequence;
}

bool CEngine::WaitAnswered(uint64_t sequence, CSteadyClock::TTime deadline) {
  std::unique_lock<std::mutex> lock(m_answer_mutex);
  return m_clock.WaitUntil(m_answered, lock, deadline,
                           [&] { return m_sequence_answered >= sequence || m_stop.load(); }) &&
         !m_stop.load();
}

void CEngine::SetProxy(CProxy* proxy) {
  CSdlMutexGuard guard(m_mutex_up);
  m_proxy = proxy;
}

bool CEngine::Fetch(CCmdMacro& macro) {
  uint64_t sequence = 0;
  std::vector<unsigned> ends;
  return Fetch(macro, sequence, ends);
}

bool CEngine::Fetch(CCmdMacro& macro, uint64_t& sequence, std::vector<unsigned>& ends) {
  CSdlMutexGuard guard(m_mutex_down);
  if (m_queue_down.empty()) return false;
  macro = std::move(m_queue_down.front());
  m_queue_down.pop_front();
  sequence = m_sequence_down.front();
  m_sequence_down.pop_front();
  ends = std::move(m_ends_down.front());
  m_ends_down.pop_front();
  return true;
}

bool CEngine::ReceiveEmpty() {
  CSdlMutexGuard guard(m_mutex_down);
  return m_queue_down.empty();
}

CCmdMacro CEngine::ReceivePop() {
  CSdlMutexGuard guard(m_mutex_down);
  if (m_queue_down.empty()) return CCmdMacro();
  CCmdMacro macro = std::move(m_queue_down.front());
  m_queue_down.pop_front();
  m_sequence_down.pop_front();
  m_ends_down.pop_front();
  return macro;
}

void CEngine::HoldIfAsked() {
  std::function<void()> hold;
  {
    std::lock_guard<std::mutex> guard(m_wake_mutex);
    hold = std::exchange(m_hold_for_test, nullptr);
  }
  if (hold) hold();
}

void CEngine::GetCommands() {
  CCmdMacro macro;
  uint64_t sequence = 0;
  std::vector<unsigned> ends;
  while (Fetch(macro, sequence, ends)) {
    HoldIfAsked();
    ++m_count_batches_down;
    // The request batches joined into it are numbered one after another, up to `sequence`.
    const uint64_t first = sequence + 1 - ends.size();
    uint64_t refused_first = 0, refused_last = 0;
    TRecordHook hook;
    {
      std::lock_guard<std::mutex> guard(m_wake_mutex);
      hook = m_record_hook;
    }
    {
      CEnginePart::CBatch batch;
      std::size_t part = 0;
      bool refused = false;
      unsigned refused_before = m_refused;
      // At the end of a request batch: answers lost without a record refused (a reply that found no
      // memory) name the batch as carried out whole, so that the step it sent is the one refused.
      const auto end_part = [&] {
        if (!refused && m_refused != refused_before)
          TellStopped(first + part, ends[part] - (part == 0 ? 0 : ends[part - 1]));
        refused = false;
        refused_before = m_refused;
        if (hook) hook(first + part, nullptr);
      };
      for (unsigned i = 0; i < macro.GetCount(); ++i) {
        for (; part < ends.size() && i >= ends[part]; ++part) end_part();
        if (hook) hook(first + part, &macro.ItemAt(i));
        // Where the request batch of this record starts in the joined one.
        const unsigned start = part == 0 ? 0 : ends[part - 1];
        ++m_count_items;
        const CCmdItem& item = macro.ItemAt(i);
        // After a record of its request batch was refused, the records after it would land where
        // what it was to make is not (the next object up, another manufacturer): only the counts
        // go on, which tell the mirrors what the engine holds, and the marks of what was asked.
        if (refused && !cmd::IsCount(item.GetCommand()) && item.GetCommand() != cmd::ccUndoAsked) {
          PassOver(item);
          continue;
        }
        const TCarried carried = Carry(item);
        if (carried == TCarried::Done) continue;
        refused = true;
        TellStopped(first + part, i - start + (carried == TCarried::OutOfMemory ? 1 : 0));
        // A refusal by name is answered already; one for want of memory is told below.
        if (carried == TCarried::RefusedByName) continue;
        refused_last = first + part;
        if (refused_first == 0) refused_first = refused_last;
      }
      if (part < ends.size()) end_part();
    }
    // Told before the batch counts as answered, so that the step it refuses is still on its way.
    // Answers lost without a record refused leave the step among the batch's own to refuse.
    if (refused_first == 0) TellRefused(first, sequence);
    else TellRefused(refused_first, refused_last);
    m_busy = true;
    m_warm_pending = true;
    Answered(sequence);
  }
}

void CEngine::Answered(uint64_t sequence) {
  m_sequence_carried = std::max(m_sequence_carried, sequence);
  uint64_t answered = m_sequence_carried;
  if (m_notice && m_notice->first != 0) answered = std::min(answered, m_notice->first - 1);
  // So does a stop not queued yet: the step it names stays on its way until the proxy root hears it.
  if (m_count_unsent_stops > 0) answered = std::min(answered, m_unsent_stops[0].first - 1);
  {
    std::lock_guard<std::mutex> guard(m_answer_mutex);
    if (answered <= m_sequence_answered) return;
    m_sequence_answered = answered;
  }
  m_answered.notify_all();
}

bool CEngine::HasWork() {
  std::lock_guard<std::mutex> guard(m_wake_mutex);
  return m_work || m_stop.load();
}

void CEngine::WarmDigests(CSteadyClock::TTime until) {
  CPersManager* personalities = m_personality_manager.load();
  if (!personalities) m_warm_pending = false;
  while (m_warm_pending && !HasWork()) {
    const auto now = m_clock.Now();
    if (now >= until) return;
    m_warm_pending = personalities->WarmDigests(std::min(until, now + c_warm_slice), m_clock);
  }
}

void CEngine::SleepServing(uint32_t ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  const auto warm_until = m_clock.Now() + std::chrono::milliseconds(ms);
  for (;;) {
    // What the mirrors check next is computed while nothing else is asked.
    WarmDigests(warm_until);
    {
      std::unique_lock<std::mutex> lock(m_wake_mutex);
      if (!m_wake.wait_until(lock, deadline, [&] { return m_work || m_stop.load(); }) || m_stop.load()) return;
      m_work = false;
    }
    GetCommands();
  }
}

CEngine::TIdle CEngine::DecideIdle(bool carried, bool loading, bool uploading, bool stale) {
  if (carried || loading || uploading) return TIdle::Tick;
  return stale ? TIdle::Warm : TIdle::Rest;
}

bool CEngine::RestWhileIdle() {
  CPersManager* personalities = m_personality_manager.load();
  CUploadManager* uploads = m_upload_manager.load();
  switch (DecideIdle(m_busy, personalities && personalities->GetLoadersRunning(), uploads && !uploads->IsIdle(),
                     m_warm_pending)) {
    case TIdle::Tick: return false;
    case TIdle::Warm:
      // Here and not only in the pacer's sleep, which a late pacer leaves out: the engine rests once
      // they are computed, however loaded the machine.
      WarmDigests(CSteadyClock::TTime::max());
      if (m_warm_pending) return false;
      break;
    case TIdle::Rest: break;
  }
  std::unique_lock<std::mutex> lock(m_wake_mutex);
  if (m_work || m_stop.load()) return false;
  m_resting = true;
  m_wake.wait(lock, [&] { return m_work || m_stop.load(); });
  m_resting = false;
  // The tick that follows takes everything queued.
  m_work = false;
  return true;
}

bool CEngine::IsResting() {
  std::lock_guard<std::mutex> guard(m_wake_mutex);
  return m_resting && !m_work;
}

CEngine::TCarried CEngine::Carry(const CCmdItem& item) {
  if (m_refuse_in.load(std::memory_order_relaxed) != 0 && m_refuse_in.fetch_sub(1) == 1) {
    ++m_refused;
    return TCarried::OutOfMemory;
  }
  const unsigned lost_before = m_refused;
  try {
    Route(item);
    switch (CEnginePart::CBatch::TakeRecordRefused()) {
      case CEnginePart::CBatch::TRefusal::None: return TCarried::Done;
      case CEnginePart::CBatch::TRefusal::ByName:
        // Its answer found no memory: the history never hears of the refusal by name, so it hears
        // of it as of one for want of memory, which names the record all the same.
        if (m_refused == lost_before) return TCarried::RefusedByName;
        return TCarried::RefusedShort;
      case CEnginePart::CBatch::TRefusal::ShortOfMemory: break;
    }
    ++m_refused;
    return TCarried::RefusedShort;
  } catch (const std::bad_alloc&) {
    CEnginePart::CBatch::TakeRecordRefused();
    // The record is done as far as it came, and the history's inverse of its step undoes it: a record
    // lets memory's exception out only once its change is whole, with its answers lost. Before or
    // during its change it catches it and refuses itself (CEnginePart::CBatch::RefuseRecord), as every
    // record must that adds, removes, brings back or copies: the inverse of a change not made would
    // undo something else.
    ++m_refused;
    return TCarried::OutOfMemory;
  }
}

void CEngine::PassOver(const CCmdItem& item) {
  if (!rcp::InPersonalityTree(item.GetRecepient())) return;
  if (CPersManager* personalities = m_personality_manager.load()) personalities->PassedOver(item);
}

void CEngine::TellStopped(uint64_t batch, unsigned carried) {
  // Behind one not queued yet, in order; one more than are kept is told as the notice tells.
  if (m_count_unsent_stops == 0 && QueueStop(batch, carried)) return;
  if (m_count_unsent_stops < m_unsent_stops.size()) m_unsent_stops[m_count_unsent_stops++] = {batch, carried};
}

bool CEngine::QueueStop(uint64_t batch, unsigned carried) {
  CCmdItem item(rcp::Engine, cmd::ccStoppedAt);
  item.SetArgument1(CArg(static_cast<unsigned>(batch)));
  item.SetArgument2(CArg(carried));
  CSdlMutexGuard guard(m_mutex_up);
  return AppendUp(m_queue_up, 1, [&item](CCmdMacro& up) { up.Add(item); });
}

bool CEngine::QueueUnsentStops() {
  std::size_t queued = 0;
  while (queued < m_count_unsent_stops && QueueStop(m_unsent_stops[queued].first, m_unsent_stops[queued].second))
    ++queued;
  std::move(m_unsent_stops.begin() + static_cast<std::ptrdiff_t>(queued),
            m_unsent_stops.begin() + static_cast<std::ptrdiff_t>(m_count_unsent_stops), m_unsent_stops.begin());
  m_count_unsent_stops -= queued;
  return m_count_unsent_stops == 0;
}

void CEngine::TellRefused(uint64_t first, uint64_t last) {
  if (m_refused > 0) {
    const unsigned refused = std::exchange(m_refused, 0u);
    try {
      CApp::Log("Engine", "Memory ran out for " + std::to_string(refused) + " record(s) of the batches " +
                              std::to_string(first) + " to " + std::to_string(last) +
                              "; the step among them is refused",
                0);
    } catch (const std::bad_alloc&) {
    }
    // Merged with a notice that still waits: the batches of both (the engine's own work, 0, adds
    // none).
    if (!m_notice || m_notice->first == 0) {
      m_notice.emplace(first, last);
    } else if (first != 0) {
      m_notice->first = std::min(m_notice->first, first);
      m_notice->second = std::max(m_notice->second, last);
    }
  }
  // A stop not queued yet goes first, and the notice after it: the proxy root reads the notice by it.
  if (!QueueUnsentStops()) return;
  if (!m_notice) {
    Answered(m_sequence_carried);
    return;
  }
  CCmdItem item(rcp::Engine, cmd::ccOutOfMemory);
  item.SetArgument1(CArg(static_cast<unsigned>(m_notice->first)));
  item.SetArgument2(CArg(static_cast<unsigned>(m_notice->second)));
  bool queued = false;
  if (m_refuse_notices.load(std::memory_order_relaxed) != 0 && m_refuse_notices.fetch_sub(1) != 0) {
    queued = false;
  } else {
    CSdlMutexGuard guard(m_mutex_up);
    queued = AppendUp(m_queue_up, 1, [&item](CCmdMacro& batch) { batch.Add(item); });
  }
  // Else told again at the next tick. Once it went, the batches it held count as answered.
  if (!queued) return;
  m_notice.reset();
  Answered(m_sequence_carried);
}

void CEngine::Route(const CCmdItem& item) {
  const TCmdRecepient recepient = item.GetRecepient();
  if (recepient <= rcp::Colour) {
    if (CColourManager* colours = m_colour_manager.load()) colours->Receive(item);
  } else if (rcp::InPersonalityTree(recepient)) {
    if (CPersManager* personalities = m_personality_manager.load()) personalities->Receive(item);
  } else if (recepient == rcp::Options) {
    if (COptions* options = m_options.load()) options->Receive(item);
  } else if (recepient == rcp::Engine) {
    Process(item);
  } else if (recepient == rcp::UploadManager) {
    if (CUploadManager* uploads = m_upload_manager.load()) uploads->Receive(item);
  }
}

void CEngine::Process(const CCmdItem& item) {
  const TCmdCommand command = item.GetCommand();
  if (command == cmd::ccBeepSuccess || command == cmd::ccBeepPositive) Beep(command);
}

void CEngine::OnClock(float seconds) {
  allocator::TellThreadFailure();
  m_busy = false;
  GetCommands();
  try {
    if (CPersManager* personalities = m_personality_manager.load()) {
      // A loading thread's models are handed over here.
      if (personalities->GetLoadersRunning()) m_warm_pending = true;
      personalities->OnClock();
    }
    if (CUploadManager* uploads = m_upload_manager.load()) uploads->OnClock(seconds);
  } catch (const std::bad_alloc&) {
    ++m_refused;
  }
  TellRefused(0, 0);
  // A notice that still waits keeps the engine ticking to tell it again.
  if (m_notice || m_count_unsent_stops > 0) m_busy = true;
  ++m_count_ticks;
}

int CEngine::ThreadHandler(void* engine) {
  if (engine) static_cast<CEngine*>(engine)->Execute();
  return 0;
}

void CEngine::Execute() {
  TSchedularHooks hooks;
  hooks.sleep = [this](uint32_t ms) { SleepServing(ms); };
  CSchedular pacer(static_cast<float>(m_hertz), std::move(hooks));
  try {
    Create();
    Load();
  } catch (const std::bad_alloc&) {
    // The library lists what was read before: a manufacturer not read is read when asked for.
    CApp::Log("Engine", std::string("Memory ran out while the library was read at start: ") +
                            reasons::Key(TReason::NotEnoughMemory), 0);
  }
  m_ticking = !m_stop.load();
  while (!m_stop.load()) {
    pacer.Pre();
    OnClock(pacer.GetDelta());
    pacer.Post();
    if (RestWhileIdle()) pacer.GetCore().Resume();
  }
  m_ticking = false;
  // What the proxy root handed over before the stop (what waited for memory included) is carried out
  // before the save.
  GetCommands();
  TellRefused(0, 0);
  NameUnrefusedAtQuit();
  SaveAtQuit();
  Close();
}

void CEngine::NameUnrefusedAtQuit() {
  std::vector<std::pair<unsigned, unsigned>> unheard;
  if (m_notice) unheard.emplace_back(static_cast<unsigned>(m_notice->first), static_cast<unsigned>(m_notice->second));
  {
    // The user-interface thread drains no more: what is still queued up was never heard.
    CSdlMutexGuard guard(m_mutex_up);
    for (std::size_t batch = 0; batch < m_queue_up.size(); ++batch)
      for (unsigned i = batch == 0 ? m_front_taken : 0; i < m_queue_up[batch].GetCount(); ++i) {
        const CCmdItem& item = m_queue_up[batch].ItemAt(i);
        if (item.GetRecepient() == rcp::Engine && item.GetCommand() == cmd::ccOutOfMemory)
          unheard.emplace_back(item.GetArgument1().GetUnsigned(), item.GetArgument2().GetUnsigned());
      }
  }
  for (const auto& [first, last] : unheard) {
    // The engine's own work of a tick (0) changes no edit of the user's.
    if (first == 0) continue;
    m_save_failed = true;
    CApp::Log("Engine",
              "At the quit memory had run out for the batches " + std::to_string(first) + " to " +
                  std::to_string(last) + " and the step among them was not undone: it is saved as far as it came",
              0);
  }
}

void CEngine::SaveAtQuit() {
  try {
    if (COptions* options = m_options.load()) options->SaveIfModified();
  } catch (const std::bad_alloc&) {
    CApp::Log("Engine",
              std::string("The options could not be saved at the quit: ") + reasons::Key(TReason::NotEnoughMemory), 0);
  }
  CPersManager* personalities = m_personality_manager.load();
  if (personalities && !personalities->SaveAtQuit()) m_save_failed = true;
}

void CEngine::Create() {
  m_colour_manager = new CColourManager(this);
  m_gobo_manager = new CGoboManager(this);
  m_personality_manager = new CPersManager(this);
  {
    std::lock_guard<std::mutex> guard(m_options_mutex);
    m_options = new COptions(this);
  }
  m_upload_manager = new CUploadManager(this);
  m_personality_manager.load()->SetManagers(m_colour_manager.load(), m_gobo_manager.load());
  m_upload_manager.load()->SetManagers();
}

void CEngine::Load() {
  if (COptions* options = m_options.load()) options->SetManagers(this);
  if (CColourManager* colours = m_colour_manager.load()) colours->Load();
  if (CGoboManager* gobos = m_gobo_manager.load()) gobos->Load();
  if (CPersManager* personalities = m_personality_manager.load()) {
    personalities->Load();
    if (g_flag_rafin_export) personalities->ExportRafinFactoryAtStart();
  }
}

void CEngine::Close() {
  if (CPersManager* personalities = m_personality_manager.load()) personalities->ClearManagers();
  if (CUploadManager* uploads = m_upload_manager.load()) uploads->ClearManagers();
  delete m_personality_manager.exchange(nullptr);
  delete m_colour_manager.exchange(nullptr);
  delete m_gobo_manager.exchange(nullptr);
  COptions* options = nullptr;
  {
    std::lock_guard<std::mutex> guard(m_options_mutex);
    options = m_options.exchange(nullptr);
  }
  delete options;
  delete m_upload_manager.exchange(nullptr);
}

TScreenSize CEngine::GetScreenSize() const {
  std::lock_guard<std::mutex> guard(m_options_mutex);
  COptions* options = m_options.load();
  return options ? options->GetScreenSize() : SCREEN_FULL_SCREEN;
}

bool CEngine::GetEnableSounds() const {
  // Locked like the screen size: the engine thread may be deleting the options.
  std::lock_guard<std::mutex> guard(m_options_mutex);
  COptions* options = m_options.load();
  return options ? options->GetEnableSounds() : true;
}

CColourManager* CEngine::GetColourManager() const { return m_stop.load() ? nullptr : m_colour_manager.load(); }

CGoboManager* CEngine::GetGoboManager() const { return m_stop.load() ? nullptr : m_gobo_manager.load(); }

CPersManager* CEngine::GetPersonalityManager() const {
  return m_stop.load() ? nullptr : m_personality_manager.load();
}

CUploadManager* CEngine::GetUploadManager() const { return m_stop.load() ? nullptr : m_upload_manager.load(); }

void CEngine::SetAllManagers() {
  if (CPersManager* personalities = m_personality_manager.load())
    personalities->SetManagers(m_colour_manager.load(), m_gobo_manager.load());
  if (CUploadManager* uploads = m_upload_manager.load()) uploads->SetManagers();
}

void CEngine::ClearAllManagers() {
  if (CPersManager* personalities = m_personality_manager.load()) personalities->ClearManagers();
  if (CUploadManager* uploads = m_upload_manager.load()) uploads->ClearManagers();
}
