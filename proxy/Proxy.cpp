#include "proxy/Proxy.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/App.h"
#include "app/Notify.h"
#include "core/Shortage.h"
#include "proxy/EngineLink.h"
#include "proxy/Requests.h"
#include "proxy/Stash.h"
#include "proxy/StepHelpers.h"

// A batch built on a thread of its own: the thread alone writes `macro` and `failure` until `done`.
struct CProxy::TBuild {
  CCmdMacro macro;
  // Sent in the batch's place when its build fails, and why it failed (empty when it did not).
  CCmdMacro refused;
  std::string failure;
  std::atomic<bool> done{false};
  // Last, so that it is stopped and joined before the rest goes.
  std::jthread thread;
};

namespace {

// Runs a build; whatever it throws ends it with nothing of the batch kept: why, else empty.
std::string BuildCaught(const CProxy::TBuildItems& build, CCmdMacro& macro, std::stop_token stop) {
  try {
    build(macro, std::move(stop));
    return std::string();
  } catch (const std::bad_alloc&) {
    // Its memory goes before the reason takes any.
    macro = CCmdMacro();
    return std::string(reasons::c_coded<TReason::NoMemoryToMake>);
  } catch (const std::exception& error) {
    macro = CCmdMacro();
    return reasons::Make(TReason::NotMadeBecause, {error.what()});
  } catch (...) {
    macro = CCmdMacro();
    return std::string(reasons::c_coded<TReason::NotMade>);
  }
}

}  // namespace

CProxy::CProxy(CEngineLink* engine) : m_engine(engine) { ResetCountSerials(); }

CProxy::~CProxy() {
  // A batch still being built never reached the engine, nor any mirror: it goes with the program.
  if (m_build) CApp::Log("Proxy", "A batch still being built at the end was dropped", 1);
  m_build.reset();
  m_behind.clear();
  CApp::Log("Proxy", "Proxy received " + std::to_string(m_received) + " macros", 1);
  m_redo.clear();
  m_undo.clear();
}

void CProxy::SendToProxy(const CCmdMacro&) {}

void CProxy::SendToEngine(const CCmdMacro& macro) {
  if (!m_engine || macro.GetCount() == 0) return;
  if (macro.GetUndoable()) {
    SendToEngine(CCmdMacro(macro));
    return;
  }
  Pass(macro, std::any_of(macro.GetItems().begin(), macro.GetItems().end(), IsAwaited));
}

void CProxy::SendToEngine(CCmdMacro&& macro) {
  if (!macro.GetUndoable()) {
    SendToEngine(static_cast<const CCmdMacro&>(macro));
    return;
  }
  if (!m_engine || macro.GetCount() == 0) return;
  Pass(std::move(macro), false);
}

void CProxy::Pass(CCmdMacro macro, bool awaited) {
  if (m_gathering > 0 && (macro.GetUndoable() || m_gathered.GetCount() > 0)) {
    Gather(std::move(macro), awaited);
    return;
  }
  // An input's step memory refused to keep behind goes first, at a later frame.
  if (m_gathering == 0 && (m_gathered.GetCount() > 0 || !m_gathered_behind.empty())) {
    m_gathered_behind.emplace_back(std::move(macro), awaited);
    return;
  }
  // The engine carries out batches in the order they come: nothing overtakes one being built, nor
  // one the engine could not take yet; and no step goes while the fate of one refused is open.
  if (m_build || m_refusing || !m_behind.empty() || (macro.GetUndoable() && RefusalWaits()) || !Go(macro, awaited))
    m_behind.emplace_back(std::move(macro), awaited);
}

CProxy::COneStep::COneStep(CProxy* proxy) : m_proxy(proxy) {
  if (m_proxy) ++m_proxy->m_gathering;
}

CProxy::COneStep::~COneStep() {
  if (!m_proxy || --m_proxy->m_gathering > 0) return;
  // As the input ends: memory that runs out telling the screens of the step refuses it, as the
  // frame refuses a step whose telling ran out of memory.
  try {
    m_proxy->SendGathered();
  } catch (const std::bad_alloc&) {
    try {
      m_proxy->RefuseTaking();
    } catch (const std::bad_alloc&) {
    }
  }
}

void CProxy::Gather(CCmdMacro macro, bool awaited) {
  // A request waits behind the step, in its order.
  if (!macro.GetUndoable()) {
    m_gathered_behind.emplace_back(std::move(macro), awaited);
    return;
  }
  // The records after the step's, in place; what undoes each is joined once, as the input ends.
  CCmdMacro undo;
  macro.Swap();
  undo.AddItems(macro);
  macro.Swap();
  // Room first, so that the records never go in without what undoes them.
  m_gathered_undo.reserve(m_gathered_undo.size() + 1);
  m_gathered.AddItems(std::move(macro));
  m_gathered_undo.push_back(std::move(undo));
}

void CProxy::SendGathered() {
  if (m_gathering > 0 || (m_gathered.GetCount() == 0 && m_gathered_behind.empty())) return;
  // Behind what waits, in order; what memory refuses to keep there stays gathered for a later frame.
  try {
    if (!m_gathered_undo.empty()) {
      // What undoes the last sent goes first; joined beside, so that memory refused leaves it to join again.
      CCmdMacro joined;
      joined.AddItems(m_gathered);
      for (auto undo = m_gathered_undo.rbegin(); undo != m_gathered_undo.rend(); ++undo)
        for (const CCmdItem& item : undo->GetItems()) joined.AddUndo(item);
      m_gathered = std::move(joined);
      m_gathered_undo.clear();
    }
    if (m_gathered.GetCount() > 0) {
      m_behind.emplace_back(std::move(m_gathered), false);
      m_gathered = CCmdMacro();
    }
    while (!m_gathered_behind.empty()) {
      m_behind.push_back(std::move(m_gathered_behind.front()));
      m_gathered_behind.pop_front();
    }
  } catch (const std::bad_alloc&) {
    shortage::GiveWay();
    return;
  }
  // Behind a batch still being built, it goes once that is done (SendBuilt).
  if (!m_build) SendWaiting();
}

bool CProxy::Go(CCmdMacro& macro, bool awaited) {
  if (macro.GetCount() == 0) return true;
  if (!macro.GetUndoable()) {
    if (!Ask(macro, awaited)) return false;
    NoteCountsSent(macro);
    return true;
  }
  // Room in the history first: once the engine has taken the batch, nothing may fail before it is
  // recorded, or a step would be carried out that no undo reaches (and memory refused later would
  // refuse the step before it). Without that room the batch waits as one the engine cannot take.
  try {
    m_undo.emplace_front();
  } catch (const std::bad_alloc&) {
    shortage::GiveWay();
    return false;
  }
  // Shared with the history, not copied. The engine starts on it before the screens hear of the
  // history's change, which may take them a while (a screen hidden letting go of what it showed).
  if (!Taken(macro)) {
    m_undo.pop_front();
    return false;
  }
  const uint64_t sent = m_engine->GetSequenceSent();
  NoteCountsSent(macro);
  m_undo.front() = std::move(macro);
  RememberSent({sent, &m_undo, &m_undo.front().GetItems(), true});
  // Stays where it is while older batches leave the back.
  const CCmdMacro& kept = m_undo.front();
  NoteCountsHeld(kept, true);
  while (m_undo.size() > c_max_undo) {
    LetGo(m_undo.back());
    m_undo.pop_back();
  }
  LetGo(m_redo);
  m_step_sent = m_engine->GetSequenceSent();
  Notify(NOTIFY_UNKNOWN);
  return true;
}

bool CProxy::Ask(const CCmdMacro& requests, bool awaited) {
  const bool belongs = awaited || (m_taking && IsStepOnItsWay());
  if (!Taken(requests)) return false;
  if (belongs) m_step_sent = m_engine->GetSequenceSent();
  return true;
}

bool CProxy::Taken(const CCmdMacro& macro) {
  if (m_engine->Receive(macro)) {
    m_engine_refused = false;
    return true;
  }
  // What is kept only to be quicker gives way, and the batch goes again at the next frame; the
  // input waits for it meanwhile.
  if (!m_engine_refused) try {
      CApp::Log("Proxy", "The engine had no memory to take a batch; it is sent again", 0);
    } catch (const std::bad_alloc&) {
    }
  m_engine_refused = true;
  shortage::GiveWay();
  return false;
}

void CProxy::SendToEngineWhenBuilt(CCmdMacro macro, TBuildItems build, bool off_thread, CCmdMacro refused) {
  if (!m_engine || !build) return;
  // What the input gathered goes before it.
  if (m_gathering > 0) {
    const unsigned depth = std::exchange(m_gathering, 0u);
    SendGathered();
    m_gathering = depth;
  }
  // Built here: sent as any batch, behind what waits.
  const auto build_here = [&](CCmdMacro& batch, const TBuildItems& items) {
    const std::string failure = BuildCaught(items, batch, std::stop_token());
    if (failure.empty()) {
      SendToEngine(std::move(batch));
      return;
    }
    // The count that gives the places back is awaited as the paste would have been.
    if (refused.GetCount() > 0) Pass(std::move(refused), true);
    Refuse(failure);
  };
  if (!off_thread) {
    build_here(macro, build);
    return;
  }
  SendWaiting();
  auto job = std::make_unique<TBuild>();
  job->macro = std::move(macro);
  job->refused = std::move(refused);
  TBuild* at = job.get();
  const auto work = std::make_shared<TBuildItems>(std::move(build));
  try {
    job->thread = std::jthread([at, work](std::stop_token stop) {
      at->failure = BuildCaught(*work, at->macro, stop);
      at->done.store(true, std::memory_order_release);
    });
  } catch (const std::system_error& error) {
    CApp::Log("Proxy", std::string("Could not start a thread to build a batch, built here: ") + error.what(), 0);
    refused = std::move(job->refused);
    build_here(job->macro, *work);
    return;
  }
  m_build = std::move(job);
}

void CProxy::SendBuilt() {
  Settle();
  if (m_refusing) return;
  if (m_gathering == 0 && (m_gathered.GetCount() > 0 || !m_gathered_behind.empty())) {
    SendGathered();
    return;
  }
  if (m_build ? m_build->done.load(std::memory_order_acquire) : !m_behind.empty()) SendWaiting();
}

void CProxy::SendWaiting() {
  // The inverse of a step refused goes before anything sent after the step.
  if (m_refusing && !SendRefused(true)) return;
  if (m_build) {
    std::unique_ptr<TBuild> build = std::move(m_build);
    build->thread.join();
    const bool built = build->failure.empty();
    CCmdMacro& batch = built ? build->macro : build->refused;
    if (!Go(batch, !built)) m_behind.emplace_front(std::move(batch), !built);
    if (!built) Refuse(build->failure);
  }
  // What one of these sends (an observer told of the history) joins the back; what the engine
  // cannot take yet waits at the front for the next frame, and so does a step while the fate of one
  // refused is open.
  while (!m_behind.empty()) {
    if (m_behind.front().first.GetUndoable() && RefusalWaits()) return;
    auto [next, awaited] = std::move(m_behind.front());
    m_behind.pop_front();
    if (!Go(next, awaited)) {
      m_behind.emplace_front(std::move(next), awaited);
      return;
    }
  }
}

void CProxy::Refuse(const std::string& why) {
  CApp::Log("Proxy", "A batch could not be built and was not sent: " + why, 1);
  m_refusal = why;
  m_refusal_short = false;
  Notify(NOTIFY_REFUSED);
}

bool CProxy::HandOverAtQuit() {
  if (!m_engine) return true;
  // Twice: what the engine could not take the first time goes again once what is kept only to be
  // quicker gave way (Taken asks it). A refusal whose answer is in is settled first.
  if (!m_refusing) Settle();
  SendGathered();
  SendWaiting();
  if (m_refusing || !m_behind.empty()) SendWaiting();
  bool whole = true;
  const auto named = [](const CCmdMacro& batch) {
    std::string text = std::to_string(batch.GetCount()) + " record(s)";
    if (batch.GetCount() > 0) {
      const CCmdItem& first = batch.ItemAt(0);
      text += ", the first " + std::string(CmdRecepientToString(first.GetRecepient())) + " " +
              CmdCommandToString(first.GetCommand());
    }
    return text;
  };
  if (m_refusing) {
    CApp::Log("Proxy",
              "At the quit the engine had no memory to undo a step memory ran out for (" + named(m_refusing->inverse) +
                  "): what it had made of the step is kept as far as it came",
              0);
    m_refusing.reset();
    whole = false;
  }
  for (const auto& [batch, awaited] : m_behind) {
    // A request whose answer nobody reads any more is no loss.
    if (!batch.GetUndoable() && !awaited) continue;
    CApp::Log("Proxy",
              std::string("At the quit the engine had no memory to take ") + (awaited ? "a request" : "an edit") +
                  " (" + named(batch) + "): it is lost",
              0);
    whole = false;
  }
  m_behind.clear();
  return whole;
}

void CProxy::Undo() { MoveHistory(m_undo, m_redo); }

void CProxy::Redo() { MoveHistory(m_redo, m_undo); }

void CProxy::MoveHistory(std::deque<CCmdMacro>& from, std::deque<CCmdMacro>& to) {
  if (!m_engine) return;
  // The frame holds an undo back while a batch is being built; one asked for all the same undoes
  // the step the user saw last, after what the input gathered.
  if (m_gathering > 0) {
    const unsigned depth = std::exchange(m_gathering, 0u);
    SendGathered();
    m_gathering = depth;
  }
  SendWaiting();
  if (!m_refusing) Settle();
  if (from.empty()) return;
  // Nothing overtakes what still waits for memory, nor a refusal whose fate is open: the history
  // stays as it was.
  if (m_refusing || !m_behind.empty() || RefusalWaits()) {
    TellShort();
    return;
  }
  // Room in the other history first, so that nothing fails once the engine has taken the step.
  try {
    to.emplace_front();
  } catch (const std::bad_alloc&) {
    shortage::GiveWay();
    TellShort();
    return;
  }
  // Sent in place and then moved, not copied: the step of a whole model or manufacturer holds
  // hundreds of thousands of items. What follows sends requests only, which leave the history as
  // it is.
  from.front().Swap();
  if (!Taken(from.front())) {
    // Nothing of it went: the history stays as it was.
    from.front().Swap();
    to.pop_front();
    TellShort();
    return;
  }
  to.front() = std::move(from.front());
  from.pop_front();
  CCmdMacro& step = to.front();
  RememberSent({m_engine->GetSequenceSent(), &to, &step.GetItems(), false});
  NoteCountsSent(step);
  OnHistoryMoved(step);
  m_step_sent = m_engine->GetSequenceSent();
  Notify(NOTIFY_UNKNOWN);
}

bool CProxy::HoldsInput() const {
  for (const std::weak_ptr<CInputHold::TWork>& each : m_work)
    if (const std::shared_ptr<CInputHold::TWork> work = each.lock(); work && !work->ended) return true;
  return IsStepOnItsWay();
}

CProxy::CInputHold CProxy::HoldInput(THoldWork given) {
  std::erase_if(m_work, [](const std::weak_ptr<CInputHold::TWork>& work) { return work.expired(); });
  auto work = std::make_shared<CInputHold::TWork>();
  work->given = std::move(given);
  if (work->given.progress) work->progress = work->given.progress();
  work->round_from = SequenceSent();
  m_work.push_back(work);
  return CInputHold(std::move(work));
}

void CProxy::OnDrained() {
  // A refusal whose whole answer is in now is settled before anything goes on.
  Settle();
  OnMirrorsDrained();
  // A copy: what goes on may take or let go of holds.
  const std::vector<std::weak_ptr<CInputHold::TWork>> works = m_work;
  for (const std::weak_ptr<CInputHold::TWork>& each : works)
    if (const std::shared_ptr<CInputHold::TWork> work = each.lock(); work && !work->ended && work->given.advance)
      work->given.advance();
}

void CProxy::CheckHolds() {
  // A copy: a refusal lets go of its hold and may take others.
  const std::vector<std::weak_ptr<CInputHold::TWork>> works = m_work;
  for (const std::weak_ptr<CInputHold::TWork>& each : works) {
    // Kept alive while its refusal runs, whatever that lets go.
    const std::shared_ptr<CInputHold::TWork> work = each.lock();
    if (!work || work->ended) continue;
    const uint64_t progress = work->given.progress ? work->given.progress() : 0;
    if (progress != work->progress) {
      work->progress = progress;
      work->rounds = 0;
      work->round_from = SequenceSent();
      continue;
    }
    if (!AnsweredUpTo(work->round_from)) continue;
    work->round_from = SequenceSent();
    if (++work->rounds >= c_hold_rounds) EndHold(*work);
  }
}

bool CProxy::EndHolds(std::string_view reason) {
  const std::string why(reason);
  bool ended = false;
  // A copy: a refusal lets go of its hold and may take others.
  const std::vector<std::weak_ptr<CInputHold::TWork>> works = m_work;
  for (const std::weak_ptr<CInputHold::TWork>& each : works) {
    const std::shared_ptr<CInputHold::TWork> work = each.lock();
    if (!work || work->ended) continue;
    work->ended = true;
    ended = true;
    const std::string what = work->given.waits_for ? work->given.waits_for() : std::string();
    CApp::Log("Proxy", "An input hold ended for want of memory; it waited for " + (what.empty() ? "its work" : what), 1);
    if (work->given.refuse) work->given.refuse(why);
  }
  return ended;
}

void CProxy::EndHold(CInputHold::TWork& work) {
  work.ended = true;
  const std::string what = work.given.waits_for ? work.given.waits_for() : std::string();
  CApp::Log("Proxy",
            "An input hold ended after " + std::to_string(work.rounds) +
                " rounds without progress, every answer in; it waited for " + (what.empty() ? "its work" : what),
            1);
  if (work.given.refuse)
    work.given.refuse(what.empty() ? std::string(reasons::c_coded<TReason::NotDone>)
                                   : reasons::Make(TReason::NotReadWhole, {what}));
}

uint64_t CProxy::SequenceSent() const { return m_engine ? m_engine->GetSequenceSent() : 0; }

bool CProxy::AnsweredUpTo(uint64_t sequence) const {
  if (m_build || m_refusing || !m_behind.empty() || m_gathered.GetCount() > 0 || !m_gathered_behind.empty() ||
      RefusalWaits())
    return false;
  return !m_engine || (m_engine->HasDelivered(sequence) && !m_engine->IsBusy());
}

bool CProxy::IsStepOnItsWay() const {
  if (m_build || m_refusing || !m_behind.empty() || m_gathered.GetCount() > 0 || !m_gathered_behind.empty() ||
      RefusalWaits())
    return true;
  return m_engine && m_step_sent != 0 && !m_engine->HasDelivered(m_step_sent);
}

void CProxy::LetGo(std::deque<CCmdMacro>& history) {
  for (const CCmdMacro& macro : history) LetGo(macro);
  history.clear();
}

void CProxy::LetGo(const CCmdMacro& step) {
  NoteCountsHeld(step, false);
  ForgetKept(step);
}

void CProxy::ForgetKept(const CCmdMacro& step) {
  // Only memory to be given back: without the memory to ask it, the engine keeps what it kept aside.
  try {
    const CCmdMacro forgets = StashForgets(step);
    if (m_engine && forgets.GetCount() > 0) m_engine->Receive(forgets);
  } catch (const std::bad_alloc&) {
  }
}

void CProxy::ClearUndoAndRedo() {
  // What the input gathered was asked before the clear.
  if (m_gathering > 0) {
    const unsigned depth = std::exchange(m_gathering, 0u);
    SendGathered();
    m_gathering = depth;
  }
  m_sent = {};
  // A step whose inverse waits leaves with the rest: the inverse goes all the same.
  if (m_refusing) m_refusing->step.items = nullptr;
  LetGo(m_redo);
  LetGo(m_undo);
  Notify(NOTIFY_UNKNOWN);
}
