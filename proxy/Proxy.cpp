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
    while (m_undo.size() > c_max_undo) m_undo.pop_back();
    m_redo.clear();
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

void CProxy::Undo() {
  if (!m_engine || m_undo.empty()) return;
  CCmdMacro inverse = m_undo.front();
  inverse.Swap();
  m_undo.pop_front();
  m_redo.push_front(inverse);
  NoteCountsSent(inverse);
  m_engine->Receive(inverse);
  OnHistoryMoved(inverse);
  Notify(NOTIFY_UNKNOWN);
}

void CProxy::Redo() {
  if (!m_engine || m_redo.empty()) return;
  CCmdMacro again = m_redo.front();
  again.Swap();
  m_redo.pop_front();
  m_undo.push_front(again);
  NoteCountsSent(again);
  m_engine->Receive(again);
  OnHistoryMoved(again);
  Notify(NOTIFY_UNKNOWN);
}

void CProxy::ClearUndoAndRedo() {
  m_redo.clear();
  m_undo.clear();
  Notify(NOTIFY_UNKNOWN);
}
