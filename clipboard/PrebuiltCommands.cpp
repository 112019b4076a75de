#include "clipboard/PrebuiltCommands.h"

#include <new>
#include <system_error>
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

CPrebuiltCommands::CPrebuiltCommands(TBuild build) {
  try {
    m_thread = std::jthread([this, build = std::move(build)](std::stop_token stop) {
      CCmdMacro commands;
      bool made = true;
      try {
        build(commands, stop);
        // The paste appends its count request after them: room for it, so that no record moves then.
        if (!stop.stop_requested()) commands.Reserve(commands.GetCount() + 1);
      } catch (const std::bad_alloc&) {
        // Not enough memory to build ahead: the paste builds them itself, as without.
        commands = CCmdMacro();
        made = false;
      }
      std::lock_guard<std::mutex> guard(m_mutex);
      m_done = true;
      if (made && !stop.stop_requested()) {
        m_commands = std::move(commands);
      } else {
        m_taken = true;
      }
    });
  } catch (const std::system_error&) {
    m_done = m_taken = true;
  } catch (const std::bad_alloc&) {
    m_done = m_taken = true;
  }
  shortage::Register(this);
}

CPrebuiltCommands::~CPrebuiltCommands() {
  shortage::Unregister(this);
  m_thread.request_stop();
  if (m_thread.joinable()) m_thread.join();
}

bool CPrebuiltCommands::Done() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_done;
}

bool CPrebuiltCommands::Ready() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_done && !m_taken;
}

CCmdMacro CPrebuiltCommands::Take() {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (!m_done || m_taken) return CCmdMacro();
  m_taken = true;
  return std::move(m_commands);
}

bool CPrebuiltCommands::GiveWay() noexcept {
  // Whoever holds the lock takes or keeps the commands in a moment: that one is passed by.
  std::unique_lock<std::mutex> lock(m_mutex, std::try_to_lock);
  if (!lock.owns_lock()) return false;
  if (!m_done) {
    m_thread.request_stop();
    return false;
  }
  if (m_taken) return false;
  m_taken = true;
  const CCmdMacro dropped = std::move(m_commands);
  lock.unlock();
  return dropped.GetCount() > 0;
}
