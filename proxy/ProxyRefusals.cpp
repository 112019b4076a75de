// Every refusal of a step the history sent ends here. The engine tells what it refused as it answers
// (a stop at a record, a refusal by name, a notice that memory ran out), and so do the mirrors when
// they run out of memory taking the answers; each is noted on the step (TMoved), and once the step's
// whole answer is in, one of two policies decides what becomes of it:
//
// - The disk's (a record its files refused: a name taken, a full disk, a read-only folder): what was
//   carried out before the refused record stays done, with exactly what undoes it, where Undo or
//   Redo reaches it; the rest of an undo or a redo goes back where it was, to be asked again once the
//   cause is mended, and the rest of a new step never happened. Undoing what was done could meet the
//   same disk again.
// - The memory's (a record memory ran out for, or answers lost on the way): the inverse of what was
//   carried out goes to the engine, and the history is as before the step (a new step leaves it, an
//   undo or a redo goes back whole). The mirrors missed answers, so nothing of the step is kept.
//
// Memory refusal wins over the disk's when both meet one step. Nothing is ever undone that the
// engine did not say it carried out; where memory runs out for the settling itself, the step waits
// (on its way, the input with it) for a later frame, as a batch the engine cannot take does.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Notify.h"
#include "core/Shortage.h"
#include "proxy/EngineLink.h"
#include "proxy/Proxy.h"
#include "proxy/Requests.h"
#include "proxy/StepHelpers.h"

void CProxy::NoteStopped(uint64_t batch, std::size_t carried) {
  std::size_t at = 0;
  TMoved* sent = SentIn(batch, at);
  if (!sent) return;
  sent->carried = std::min(sent->carried, carried);
  // Read in place: memory may be short.
  OnNotCarried((*sent->history)[at], carried);
}

CProxy::TRefusedStep CProxy::TakeRefused(const TPick& refused) {
  const auto find = [&refused](const std::vector<CCmdItem>& items) {
    return static_cast<std::size_t>(std::find_if(items.begin(), items.end(), refused) - items.begin());
  };
  // The step on its way, as it was sent: noted, its fate settled once its whole answer is in.
  TMoved& last = LastSent();
  if (last.history && !last.history->empty() && &last.history->front().GetItems() == last.items) {
    const CCmdMacro& step = last.history->front();
    const std::size_t refused_at = find(step.GetItems());
    if (refused_at < step.GetCount()) {
      last.carried = std::min(last.carried, refused_at);
      OnNotCarried(step, refused_at);
      const TRefusedStep kept = last.made ? TRefusedStep::Forgotten
                                : last.history == &m_redo ? TRefusedStep::UndoKept
                                                          : TRefusedStep::RedoKept;
      Settle();
      return kept;
    }
  }
  // Else the step that does such a record (an undone step holds what undoes it as its items), as it
  // was first sent, the fronts of the histories first.
  std::vector<std::pair<std::deque<CCmdMacro>*, std::size_t>> order;
  for (std::deque<CCmdMacro>* each : {&m_undo, &m_redo})
    for (std::size_t place = 0; place < each->size(); ++place) order.emplace_back(each, place);
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.second == 0 && b.second != 0; });
  for (const auto& [history, at] : order) {
    const CCmdMacro& step = (*history)[at];
    const bool undone = history == &m_redo;
    const std::size_t refused_at = find(undone ? step.GetUndoItems() : step.GetItems());
    if (refused_at == (undone ? step.GetUndoItems() : step.GetItems()).size()) continue;
    // Not on its way any more: what it did not carry out is forgotten at once.
    try {
      KeepCarried(*history, at, undone, refused_at, false);
    } catch (const std::bad_alloc&) {
      // Without the memory to part it, the step leaves the history whole: its undo would reach what
      // it never made.
      const std::vector<CCmdItem>* before = &step.GetItems();
      CCmdMacro gone = std::move((*history)[at]);
      history->erase(history->begin() + static_cast<std::ptrdiff_t>(at));
      Repoint(before, nullptr);
      LetGo(gone);
      shortage::GiveWay();
    }
    return TRefusedStep::Forgotten;
  }
  return TRefusedStep::None;
}

void CProxy::RefuseShort(uint64_t first, uint64_t last) {
  // The record carries the numbers as 32 bits.
  const auto among = [first, last](uint64_t sequence) {
    const uint64_t number = static_cast<uint32_t>(sequence);
    return first != 0 && first <= number && number <= last;
  };
  // The step a stop names, whatever was sent after it; else the last one sent, refused whole.
  TMoved* step = nullptr;
  for (TMoved& sent : m_sent)
    if (!step && sent.history && sent.carried != c_all && among(sent.sent)) step = &sent;
  TMoved& newest = LastSent();
  if (!step && newest.history && Find(*newest.history, newest.items) == 0 && among(newest.sent)) step = &newest;
  try {
    CApp::Log("Proxy", step ? "Memory ran out for the last step: it is undone and leaves no trace in the history"
                            : "Memory ran out for what the screens asked",
              0);
  } catch (const std::bad_alloc&) {
  }
  m_refusal = c_short_of_memory;
  m_refusal_short = true;
  // The engine tells this after every answer to those batches: the step is settled now, its inverse
  // sent before anything a hold's refusal sends.
  bool told = false;
  if (step) {
    step->short_of_memory = true;
    const bool waited = m_refusing.has_value();
    Settle(step);
    told = !waited && !m_refusing;
  }
  // A hold's own refusal tells the user what was not done; otherwise the observers tell it. A step
  // whose inverse has not gone yet is told when it goes.
  if (!EndHolds(c_short_of_memory) && !step) TellShort();
  if (told) TellShort();
}

void CProxy::RefuseTaking() {
  // The answers being taken are the step's while it is on its way: shown in part, it is refused once
  // the engine has told all it will of it.
  TMoved& last = LastSent();
  if (!last.history || !m_engine || m_engine->HasDelivered(last.sent)) {
    RefuseShort();
    return;
  }
  last.short_of_memory = true;
  m_refusal = c_short_of_memory;
  m_refusal_short = true;
  EndHolds(c_short_of_memory);
}

bool CProxy::RefusalWaits() const {
  return std::any_of(m_sent.begin(), m_sent.end(), [](const TMoved& sent) { return sent.Refused(); });
}

void CProxy::Settle(const TMoved* now) {
  // The inverse of a step refused before goes first: nothing is settled past it.
  if (m_refusing && !SendRefused(true)) return;
  for (std::size_t i = 0; i < m_sent.size(); ++i) {
    TMoved& sent = m_sent[i];
    if (!sent.Refused()) continue;
    if (&sent != now && m_engine && !m_engine->HasDelivered(sent.sent)) continue;
    const std::size_t at = Find(*sent.history, sent.items);
    if (at >= sent.history->size()) {
      // It left the history meanwhile (a clear): nothing is left to settle.
      sent = {};
      continue;
    }
    const std::size_t carried = std::min<std::size_t>(sent.carried, (*sent.history)[at].GetCount());
    if (sent.short_of_memory) {
      // The engine's notice is told by RefuseShort, after the holds; a refusal settled later here.
      UndoCarried(sent, &sent != now);
      // One inverse at a time: the next refused waits for it.
      if (m_refusing) return;
      continue;
    }
    if (carried == (*sent.history)[at].GetCount()) {
      sent.carried = c_all;
      continue;
    }
    try {
      // The rest of an undo or a redo on its way goes back to be asked again; of a new step, it never
      // happened.
      KeepCarried(*sent.history, at, false, carried, !sent.made);
    } catch (const std::bad_alloc&) {
      shortage::GiveWay();
      return;
    }
  }
}

CProxy::TRefusedStep CProxy::KeepCarried(std::deque<CCmdMacro>& history, std::size_t at, bool as_undone,
                                         std::size_t carried, bool keep_rest) {
  CCmdMacro& step = history[at];
  CCmdMacro sent = step;
  if (as_undone) sent.Swap();
  step::TParts parts = step::Split(sent, carried);
  const bool stays = step::HasChange(parts.carried);
  // A rest of count requests alone changes nothing to ask again.
  std::deque<CCmdMacro>* back =
      keep_rest && step::HasChange(parts.rest) ? (&history == &m_undo ? &m_redo : &m_undo) : nullptr;
  // Room first: nothing fails once the history changes.
  if (back) back->emplace_front();
  const std::vector<CCmdItem>* before = &step.GetItems();
  NoteCountsHeld(step, false);
  if (stays) {
    if (as_undone) parts.carried.Swap();
    NoteCountsHeld(parts.carried, true);
    step = std::move(parts.carried);
  } else {
    history.erase(history.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // The step keeps its place among those sent, for a refusal of what it carried out; with nothing
  // left to settle.
  Repoint(before, stays ? &history[at].GetItems() : nullptr);
  for (TMoved& each : m_sent)
    if (stays && each.items == &history[at].GetItems()) each.carried = c_all;
  // The history's limit never takes what a refusal kept: the next new step trims it.
  if (back) {
    parts.rest.Swap();
    NoteCountsHeld(parts.rest, true);
    back->front() = std::move(parts.rest);
  } else {
    ForgetKept(parts.rest);
  }
  Notify(NOTIFY_UNKNOWN);
  if (!back) return TRefusedStep::Forgotten;
  return back == &m_undo ? TRefusedStep::UndoKept : TRefusedStep::RedoKept;
}

void CProxy::UndoCarried(const TMoved& step, bool tell) {
  TRefusing refusing;
  refusing.step = step;
  refusing.step.short_of_memory = false;
  refusing.carried = step.carried;
  // Refused once: what memory refuses later is not this step's any more.
  for (TMoved& sent : m_sent)
    if (sent.items == step.items) sent = {};
  m_refusing = std::move(refusing);
  SendRefused(tell);
}

bool CProxy::SendRefused(bool tell) {
  TRefusing& refusing = *m_refusing;
  TMoved& step = refusing.step;
  // Still where it was refused: its inverse is made anew, in case the engine's refusal of some of
  // its changes left it less to undo. Only what undoes the records carried out goes, never what
  // would undo one not carried out: that would reach another object.
  const std::size_t at = step.history ? Find(*step.history, step.items) : c_all;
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
      // An undo asked for brings its manufacturers back: the inverse puts those that came back aside
      // again, each marked as asked for, so that its unsaved edits outlive the quit should it never
      // come back.
      if (!step.made) refusing.inverse = step::MarkUndoAsked(std::move(refusing.inverse));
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

void CProxy::RememberSent(const TMoved& moved) {
  // A refusal still to settle keeps its step remembered: the oldest that has none gives way.
  std::size_t free = 0;
  while (free + 1 < m_sent.size() && m_sent[free].Refused()) ++free;
  std::move(m_sent.begin() + static_cast<std::ptrdiff_t>(free) + 1, m_sent.end(),
            m_sent.begin() + static_cast<std::ptrdiff_t>(free));
  m_sent.back() = moved;
}

std::size_t CProxy::Find(const std::deque<CCmdMacro>& history, const std::vector<CCmdItem>* items) {
  for (std::size_t at = 0; items && at < history.size(); ++at)
    if (&history[at].GetItems() == items) return at;
  return c_all;
}

CProxy::TMoved* CProxy::SentIn(uint64_t batch, std::size_t& at) {
  for (TMoved& sent : m_sent) {
    if (!sent.history || static_cast<uint32_t>(sent.sent) != static_cast<uint32_t>(batch)) continue;
    at = Find(*sent.history, sent.items);
    return at < sent.history->size() ? &sent : nullptr;
  }
  return nullptr;
}

void CProxy::Repoint(const std::vector<CCmdItem>* before, const std::vector<CCmdItem>* after) {
  for (TMoved& sent : m_sent) {
    if (sent.items != before) continue;
    if (after)
      sent.items = after;
    else
      sent = {};
  }
  if (m_refusing && m_refusing->step.items == before) m_refusing->step.items = after;
}
