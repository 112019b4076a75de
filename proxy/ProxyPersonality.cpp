#include "proxy/ProxyPersonality.h"

CProxyPersonality::CProxyPersonality(CEngineLink* engine)
    : CProxy(engine),
      m_personality_manager(new CPrxPersManager(this)),
      m_colour_manager(new CPrxColourManager(this)),
      m_gobo_manager(new CPrxGoboManager(this)),
      m_options(new CPrxOptions(this)) {}

CProxyPersonality::~CProxyPersonality() {
  delete m_options;
  m_options = nullptr;
  delete m_personality_manager;
  m_personality_manager = nullptr;
  delete m_colour_manager;
  m_colour_manager = nullptr;
  delete m_gobo_manager;
  m_gobo_manager = nullptr;
}

void CProxyPersonality::OnHistoryMoved(const CCmdMacro& sent) {
  if (!m_personality_manager) return;
  // Read through once here rather than by the library and each manufacturer in turn: a step that
  // pastes or restores whole models holds hundreds of thousands of items below them.
  CCmdMacro outline;
  for (const CCmdItem& item : sent.GetItems())
    if (item.GetRecepient() == rcp::PersManager || item.GetRecepient() == rcp::PersManufacturer) outline.Add(item);
  m_personality_manager->OnHistoryMoved(outline);
}

void CProxyPersonality::OnNotCarried(const CCmdMacro& sent, std::size_t from) {
  if (m_personality_manager) m_personality_manager->OnNotCarried(sent, from);
}

void CProxyPersonality::SendQueued() {
  if (m_personality_manager) m_personality_manager->SendRemovals();
}

void CProxyPersonality::OnFrameDrained() {
  if (m_personality_manager) m_personality_manager->CheckFills();
}

bool CProxyPersonality::WarmUp(std::chrono::steady_clock::time_point deadline) {
  return m_personality_manager && m_personality_manager->WarmDigests(deadline);
}
