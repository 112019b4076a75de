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

CPrebuiltCommands::CPrebuiltCommands(TBuild build)
    : m_thread([this, build = std::move(build)](std::stop_token stop) {
        CCmdMacro commands;
        bool made = true;
        try {
          build(commands, stop);
        } catch (const std::bad_alloc&) {
          // Not enough memory to build ahead: the paste builds them itself, as without.
          commands = CCmdMacro();
          made = false;
        }
        // The paste appends its count request after them: room for it, so that no record moves then.
        if (made && !stop.stop_requested()) commands.Reserve(commands.GetCount() + 1);
        std::lock_guard<std::mutex> guard(m_mutex);
        m_done = true;
        if (made && !stop.stop_requested()) {
          m_commands = std::move(commands);
        } else {
          m_taken = true;
        }
      }) {}

CPrebuiltCommands::~CPrebuiltCommands() {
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
