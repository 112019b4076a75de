#pragma once
// An engine root for benchmarks that carry out records on a library without the engine thread:
// it stands where the engine would and drops everything sent up.
#include "core/CmdItem.h"
#include "core/CmdMacro.h"
#include "core/EnginePart.h"

class CSilentRoot : public CEnginePart {
 public:
  CSilentRoot() : CEnginePart(nullptr, rcp::Engine) {}
  void Receive(const CCmdItem&) override {}
  void Send(const CCmdMacro&) override {}
  void NotifyUpwards(const CCmdItem&) override {}
};
