#include "proxy/Proxy.h"

#include "app/App.h"
#include "app/Notify.h"
#include "proxy/EngineLink.h"
#include "proxy/Requests.h"
#include "proxy/Stash.h"

CProxy::CProxy(CEngineLink* engine) : m_engine(engine) { ResetCountSerials(); }

CProxy::~CProxy() {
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
  if (m_in_subtree) {
    CCmdMacro kept;
    for (unsigned i = 0; i < macro.GetCount(); ++i)
      if (!AnsweredBySubtree(macro.ItemAt(i))) kept.Add(macro.ItemAt(i));
    NoteCountsSent(kept);
    if (kept.GetCount() > 0) Ask(kept);
    return;
  }
  NoteCountsSent(macro);
  Ask(macro);
}

void CProxy::Ask(const CCmdMacro& requests) {
  const bool step_on_its_way = m_taking && IsHistoryOnItsWay();
  m_engine->Receive(requests);
  if (step_on_its_way) m_history_sent = m_engine->GetSequenceSent();
}

void CProxy::SendToEngine(CCmdMacro&& macro) {
  if (!macro.GetUndoable()) {
    SendToEngine(static_cast<const CCmdMacro&>(macro));
    return;
  }
  if (!m_engine || macro.GetCount() == 0) return;
  m_undo.push_front(std::move(macro));
  // Stays where it is while older batches leave the back.
  const CCmdMacro& kept = m_undo.front();
  NoteCountsHeld(kept, true);
  while (m_undo.size() > c_max_undo) {
    LetGo(m_undo.back());
    m_undo.pop_back();
  }
  LetGo(m_redo);
  Notify(NOTIFY_UNKNOWN);
  NoteCountsSent(kept);
  m_engine->Receive(kept);
}

void CProxy::Undo() { MoveHistory(m_undo, m_redo); }

void CProxy::Redo() { MoveHistory(m_redo, m_undo); }

void CProxy::MoveHistory(std::deque<CCmdMacro>& from, std::deque<CCmdMacro>& to) {
  if (!m_engine || from.empty()) return;
  // Moved, not copied: the step of a whole model or manufacturer holds hundreds of thousands of
  // items. What follows sends requests only, which leave the history as it is.
  to.push_front(std::move(from.front()));
  from.pop_front();
  CCmdMacro& step = to.front();
  step.Swap();
  NoteCountsSent(step);
  m_engine->Receive(step);
  OnHistoryMoved(step);
  m_history_sent = m_engine->GetSequenceSent();
  Notify(NOTIFY_UNKNOWN);
}

bool CProxy::IsHistoryOnItsWay() const {
  return m_engine && m_history_sent != 0 && !m_engine->HasDelivered(m_history_sent);
}

void CProxy::LetGo(std::deque<CCmdMacro>& history) {
  for (const CCmdMacro& macro : history) LetGo(macro);
  history.clear();
}

void CProxy::LetGo(const CCmdMacro& step) {
  NoteCountsHeld(step, false);
  const CCmdMacro forgets = StashForgets(step);
  if (m_engine && forgets.GetCount() > 0) m_engine->Receive(forgets);
}

void CProxy::ClearUndoAndRedo() {
  LetGo(m_redo);
  LetGo(m_undo);
  Notify(NOTIFY_UNKNOWN);
}
