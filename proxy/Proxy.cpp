#include "proxy/Proxy.h"

#include "app/App.h"
#include "app/Notify.h"
#include "proxy/EngineLink.h"
#include "proxy/Requests.h"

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
    m_undo.push_front(macro);
    NoteCountsHeld(macro, true);
    while (m_undo.size() > c_max_undo) {
      NoteCountsHeld(m_undo.back(), false);
      m_undo.pop_back();
    }
    LetGo(m_redo);
    Notify(NOTIFY_UNKNOWN);
  }
  if (m_in_subtree && !macro.GetUndoable()) {
    CCmdMacro kept;
    for (unsigned i = 0; i < macro.GetCount(); ++i)
      if (!AnsweredBySubtree(macro.ItemAt(i))) kept.Add(macro.ItemAt(i));
    NoteCountsSent(kept);
    if (kept.GetCount() > 0) m_engine->Receive(kept);
    return;
  }
  NoteCountsSent(macro);
  m_engine->Receive(macro);
}

void CProxy::Undo() { MoveHistory(m_undo, m_redo); }

void CProxy::Redo() { MoveHistory(m_redo, m_undo); }

void CProxy::MoveHistory(std::deque<CCmdMacro>& from, std::deque<CCmdMacro>& to) {
  if (!m_engine || from.empty()) return;
  CCmdMacro step = from.front();
  step.Swap();
  from.pop_front();
  to.push_front(step);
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
  for (const CCmdMacro& macro : history) NoteCountsHeld(macro, false);
  history.clear();
}

void CProxy::ClearUndoAndRedo() {
  LetGo(m_redo);
  LetGo(m_undo);
  Notify(NOTIFY_UNKNOWN);
}
