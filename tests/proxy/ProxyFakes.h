#pragma once
// Stand-ins for the two ends a mirror talks to: an engine that keeps what it receives, and an
// observer that keeps the codes it is told.
#include <vector>

#include "core/CmdMacro.h"
#include "core/Observer.h"
#include "proxy/EngineLink.h"

namespace support {

class RecordingEngine : public CEngineLink {
 public:
  void Receive(const CCmdMacro& macro) override { m_macros.push_back(macro); }
  std::vector<CCmdMacro> m_macros;
};

class RecordingObserver : public CObserver {
 public:
  void UpdateObserver(CSubject*, unsigned int code) override { m_codes.push_back(code); }
  std::vector<unsigned> m_codes;
};

// The commands of a batch's items, in order.
inline std::vector<TCmdCommand> Commands(const CCmdMacro& macro) {
  std::vector<TCmdCommand> commands;
  for (unsigned i = 0; i < macro.GetCount(); ++i) commands.push_back(macro.GetItem(i).GetCommand());
  return commands;
}

}  // namespace support
