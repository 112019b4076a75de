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
    return "There is not enough memory to make it";
  } catch (const std::exception& error) {
    macro = CCmdMacro();
    return std::string("It could not be made: ") + error.what();
  } catch (...) {
    macro = CCmdMacro();
    return "It could not be made";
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
  // The engine carries out batches in the order they come: nothing overtakes one being built, nor
  // one the engine could not take yet.
  if (m_build || m_refusing || !m_behind.empty() || !Go(macro, awaited))
    m_behind.emplace_back(std::move(macro), awaited);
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
  m_moved = {sent, &m_undo, &m_undo.front().GetItems(), true};
  RememberSent(m_moved);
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
  if (m_refusing && !SendRefused(true)) return;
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
  // cannot take yet waits at the front for the next frame.
  while (!m_behind.empty()) {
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

void CProxy::RefuseShort(uint64_t first, uint64_t last) {
  // The record carries the numbers as 32 bits.
  const auto among = [first, last](uint64_t sequence) {
    const uint64_t number = static_cast<uint32_t>(sequence);
    return first != 0 && first <= number && number <= last;
  };
  // The step a stop names, whatever was sent after it; else the last one sent, refused whole.
  TRefusing refusing;
  for (std::size_t i = 0; i < m_count_stops && !refusing.step.history; ++i) {
    std::size_t at = 0;
    if (const TMoved* sent = among(m_stops[i].batch) ? SentIn(m_stops[i].batch, at) : nullptr) {
      refusing.step = *sent;
      refusing.carried = m_stops[i].carried;
    }
  }
  m_count_stops = 0;
  if (!refusing.step.history && m_moved.history && Find(*m_moved.history, m_moved.items) == 0 && among(m_moved.sent))
    refusing.step = m_moved;
  const bool step = refusing.step.history != nullptr;
  CApp::Log("Proxy", step ? "Memory ran out for the last step: it is undone and leaves no trace in the history"
                          : "Memory ran out for what the screens asked",
            0);
  bool gone = false;
  if (step) {
    // Refused once: what memory refuses later is not this step's any more.
    if (m_moved.items == refusing.step.items) m_moved = {};
    for (TMoved& sent : m_sent)
      if (sent.items == refusing.step.items) sent = {};
    m_refusing = std::move(refusing);
    gone = SendRefused(false);
  }
  m_refusal = c_short_of_memory;
  m_refusal_short = true;
  // A hold's own refusal tells the user what was not done; otherwise the observers tell it. A step
  // whose inverse has not gone yet is told when it goes.
  if (!EndHolds(c_short_of_memory) && !step) TellShort();
  if (gone) TellShort();
}

void CProxy::NoteStopped(uint64_t batch, std::size_t carried) {
  if (m_count_stops < m_stops.size()) m_stops[m_count_stops++] = {batch, carried};
  std::size_t at = 0;
  const TMoved* sent = SentIn(batch, at);
  if (!sent) return;
  // Read in place: memory is short.
  OnNotCarried((*sent->history)[at], carried);
}

void CProxy::RememberSent(const TMoved& moved) {
  std::move(m_sent.begin() + 1, m_sent.end(), m_sent.begin());
  m_sent.back() = moved;
}

std::size_t CProxy::Find(const std::deque<CCmdMacro>& history, const std::vector<CCmdItem>* items) {
  for (std::size_t at = 0; items && at < history.size(); ++at)
    if (&history[at].GetItems() == items) return at;
  return static_cast<std::size_t>(-1);
}

const CProxy::TMoved* CProxy::SentIn(uint64_t batch, std::size_t& at) const {
  for (const TMoved& sent : m_sent) {
    if (!sent.history || static_cast<uint32_t>(sent.sent) != static_cast<uint32_t>(batch)) continue;
    at = Find(*sent.history, sent.items);
    return at < sent.history->size() ? &sent : nullptr;
  }
  return nullptr;
}

void CProxy::Repoint(const std::vector<CCmdItem>* before, const std::vector<CCmdItem>* after) {
  const auto follow = [&](TMoved& moved) {
    if (moved.items != before) return;
    if (after)
      moved.items = after;
    else
      moved = {};
  };
  follow(m_moved);
  for (TMoved& sent : m_sent) follow(sent);
  if (m_refusing && m_refusing->step.items == before) m_refusing->step.items = after;
}

bool CProxy::SendRefused(bool tell) {
  TRefusing& refusing = *m_refusing;
  TMoved& step = refusing.step;
  // Still where it was refused: its inverse is made anew, in case the engine's refusal of some of
  // its changes left it less to undo (TakeRefused). Only what undoes the records carried out goes,
  // never what would undo the one refused, which changed nothing: that would reach another object.
  const std::size_t at = step.history ? Find(*step.history, step.items) : static_cast<std::size_t>(-1);
  const bool there = step.history && at < step.history->size();
  if (there) {
    const CCmdMacro& refused = (*step.history)[at];
    try {
      if (refusing.carried < refused.GetCount()) {
        refusing.inverse = step::Split(refused, refusing.carried).carried;
      } else {
        // Every record carried out: the step's own records, shared, not copied.
        refusing.inverse = refused;
      }
      refusing.inverse.Swap();
    } catch (const std::bad_alloc&) {
      shortage::GiveWay();
      return false;
    }
  }
  // An undo or a redo goes back to the other history: room there first, so that nothing fails once
  // the engine has taken the inverse.
  std::deque<CCmdMacro>* back = nullptr;
  if (there && !step.made) {
    back = step.history == &m_undo ? &m_redo : &m_undo;
    try {
      back->emplace_front();
    } catch (const std::bad_alloc&) {
      shortage::GiveWay();
      return false;
    }
  }
  // What undoes nothing carried out needs no batch: it goes as taken.
  if (refusing.inverse.GetCount() > 0 && !Taken(refusing.inverse)) {
    if (back) back->pop_front();
    return false;
  }
  const TRefusing gone = std::move(refusing);
  m_refusing.reset();
  if (gone.inverse.GetCount() > 0) {
    m_step_sent = m_engine->GetSequenceSent();
    NoteCountsSent(gone.inverse);
  }
  CCmdMacro refused;
  if (there) {
    std::deque<CCmdMacro>& holder = *gone.step.history;
    if (back) {
      back->front() = std::move(holder[at]);
      back->front().Swap();
    } else {
      refused = std::move(holder[at]);
    }
    holder.erase(holder.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // The history is as before the step: what follows may take memory.
  if (there && !back) LetGo(refused);
  OnHistoryMoved(gone.inverse);
  Notify(NOTIFY_UNKNOWN);
  if (tell) TellShort();
  return true;
}

void CProxy::TellShort() {
  m_refusal = c_short_of_memory;
  m_refusal_short = true;
  Notify(NOTIFY_REFUSED);
}

bool CProxy::HandOverAtQuit() {
  if (!m_engine) return true;
  // Twice: what the engine could not take the first time goes again once what is kept only to be
  // quicker gave way (Taken asks it).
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

void CProxy::RefuseTaking() {
  // The answers being taken are the step's while it is on its way: shown in part, it is refused.
  const bool on_way = m_moved.history && m_engine && !m_engine->HasDelivered(m_moved.sent);
  const auto number = static_cast<uint32_t>(m_moved.sent);
  if (on_way)
    RefuseShort(number, number);
  else
    RefuseShort();
}

void CProxy::Undo() { MoveHistory(m_undo, m_redo); }

void CProxy::Redo() { MoveHistory(m_redo, m_undo); }

void CProxy::MoveHistory(std::deque<CCmdMacro>& from, std::deque<CCmdMacro>& to) {
  if (!m_engine) return;
  // The frame holds an undo back while a batch is being built; one asked for all the same undoes
  // the step the user saw last.
  SendWaiting();
  if (from.empty()) return;
  // Nothing overtakes what still waits for memory: the history stays as it was.
  if (m_refusing || !m_behind.empty()) {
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
  m_moved = {m_engine->GetSequenceSent(), &to, &step.GetItems(), false};
  RememberSent(m_moved);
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

bool CProxy::EndHolds(const std::string& why) {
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
  if (work.given.refuse) work.given.refuse(what.empty() ? "It could not be done" : "Could not read all of " + what);
}

uint64_t CProxy::SequenceSent() const { return m_engine ? m_engine->GetSequenceSent() : 0; }

bool CProxy::AnsweredUpTo(uint64_t sequence) const {
  if (m_build || m_refusing || !m_behind.empty()) return false;
  return !m_engine || (m_engine->HasDelivered(sequence) && !m_engine->IsBusy());
}

bool CProxy::IsStepOnItsWay() const {
  if (m_build || m_refusing || !m_behind.empty()) return true;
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

CProxy::TRefusedStep CProxy::TakeRefused(const TPick& refused) {
  const auto find = [&refused](const std::vector<CCmdItem>& items) {
    return static_cast<std::size_t>(std::find_if(items.begin(), items.end(), refused) - items.begin());
  };
  // The step on its way, as it was sent; else the step that does such a record (an undone step holds
  // what undoes it as its items), as it was first sent.
  std::deque<CCmdMacro>* history = nullptr;
  std::size_t at = 0;
  std::size_t refused_at = 0;
  bool as_undone = false;
  const bool on_way = m_moved.history && !m_moved.history->empty() &&
                      &m_moved.history->front().GetItems() == m_moved.items;
  if (on_way) {
    refused_at = find(m_moved.history->front().GetItems());
    if (refused_at < m_moved.history->front().GetCount()) history = m_moved.history;
  }
  // Refused as it was sent last: an undo or a redo the user may ask for again.
  const bool sent_now = history != nullptr;
  std::vector<std::pair<std::deque<CCmdMacro>*, std::size_t>> order;
  for (std::deque<CCmdMacro>* each : {&m_undo, &m_redo})
    for (std::size_t place = 0; place < each->size(); ++place) order.emplace_back(each, place);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second == 0 && b.second != 0; });
  for (std::size_t i = 0; i < order.size() && !history; ++i) {
    const CCmdMacro& step = (*order[i].first)[order[i].second];
    const bool undone = order[i].first == &m_redo;
    const std::vector<CCmdItem>& does = undone ? step.GetUndoItems() : step.GetItems();
    refused_at = find(does);
    if (refused_at == does.size()) continue;
    history = order[i].first;
    at = order[i].second;
    as_undone = undone;
  }
  if (!history) return TRefusedStep::None;
  CCmdMacro& step = (*history)[at];
  CCmdMacro sent = step;
  if (as_undone) sent.Swap();
  step::TParts parts = step::Split(sent, refused_at);
  const bool stays = step::HasChange(parts.carried);
  // What an undo or a redo could not do goes back where it was; of a new step, it never happened.
  std::deque<CCmdMacro>* back = sent_now && !m_moved.made ? (history == &m_undo ? &m_redo : &m_undo) : nullptr;
  const std::vector<CCmdItem>* before = &step.GetItems();
  NoteCountsHeld(step, false);
  if (stays) {
    if (as_undone) parts.carried.Swap();
    NoteCountsHeld(parts.carried, true);
    step = std::move(parts.carried);
  } else {
    history->erase(history->begin() + static_cast<std::ptrdiff_t>(at));
  }
  // The step keeps its place as the last sent, for a refusal of what it carried out.
  Repoint(before, stays ? &(*history)[at].GetItems() : nullptr);
  if (back) {
    parts.rest.Swap();
    NoteCountsHeld(parts.rest, true);
    back->push_front(std::move(parts.rest));
    // A step split in two: the oldest gives way, as to a new step.
    if (m_undo.size() + m_redo.size() > c_max_undo && !m_undo.empty()) {
      LetGo(m_undo.back());
      m_undo.pop_back();
    }
  } else {
    ForgetKept(parts.rest);
  }
  OnNotCarried(sent, refused_at);
  Notify(NOTIFY_UNKNOWN);
  if (!back) return TRefusedStep::Forgotten;
  return back == &m_undo ? TRefusedStep::UndoKept : TRefusedStep::RedoKept;
}

void CProxy::ClearUndoAndRedo() {
  m_moved = {};
  m_sent = {};
  // A step whose inverse waits leaves with the rest: the inverse goes all the same.
  if (m_refusing) m_refusing->step.items = nullptr;
  LetGo(m_redo);
  LetGo(m_undo);
  Notify(NOTIFY_UNKNOWN);
}
