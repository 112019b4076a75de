#include "clipboard/PrebuiltCommands.h"

#include <new>
#include <utility>

bool AppendPrebuilt(CCmdMacro& macro, CPrebuiltCommands* prebuilt, const CCmdItem& create, unsigned levels) {
  CCmdMacro commands = prebuilt ? prebuilt->Take() : CCmdMacro();
  if (commands.GetCount() == 0) return false;
  commands.ItemToWrite(0) = create;
  for (unsigned i = 1; i < commands.GetCount(); ++i) {
    CCmdItem& item = commands.ItemToWrite(i);
    for (unsigned level = 0; level < levels; ++level) item.SetIndex(level, create.GetIndex(level));
  }
  macro.AddItems(std::move(commands));
  return true;
}

CPrebuiltCommands::CPrebuiltCommands(TBuild build) : m_build(std::move(build)) { shortage::Register(this); }

CPrebuiltCommands::~CPrebuiltCommands() { shortage::Unregister(this); }

void CPrebuiltCommands::Build() {
  const std::stop_token stop = m_stop.get_token();
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_state != TState::Waiting) return;
    m_state = TState::Building;
  }
  CCmdMacro commands;
  bool made = false;
  try {
    m_build(commands, stop);
    // The paste appends its count request after them: room for it, so that no record moves then.
    if (!stop.stop_requested()) commands.Reserve(commands.GetCount() + 1);
    made = true;
  } catch (const std::bad_alloc&) {
    // Not enough memory to build ahead: the paste builds them itself, as without.
    commands = CCmdMacro();
  }
  m_build = nullptr;
  std::unique_lock<std::mutex> lock(m_mutex);
  if (made && !stop.stop_requested()) {
    m_state = TState::Ready;
    m_commands = std::move(commands);
    return;
  }
  m_state = TState::Ended;
  lock.unlock();
  // What a stopped build made goes here, on the thread that built it.
}

bool CPrebuiltCommands::Done() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_state == TState::Ready || m_state == TState::Ended;
}

bool CPrebuiltCommands::Ready() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_state == TState::Ready;
}

void CPrebuiltCommands::StopLocked() {
  m_stop.request_stop();
  if (m_state == TState::Waiting) m_state = TState::Ended;
}

CCmdMacro CPrebuiltCommands::Take() {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (m_state != TState::Ready) {
    StopLocked();
    return CCmdMacro();
  }
  m_state = TState::Ended;
  return std::move(m_commands);
}

bool CPrebuiltCommands::GiveWay() noexcept {
  // Whoever holds the lock takes or keeps the commands in a moment: that one is passed by.
  std::unique_lock<std::mutex> lock(m_mutex, std::try_to_lock);
  if (!lock.owns_lock()) return false;
  if (m_state != TState::Ready) {
    StopLocked();
    return false;
  }
  m_state = TState::Ended;
  const CCmdMacro dropped = std::move(m_commands);
  lock.unlock();
  return dropped.GetCount() > 0;
}
