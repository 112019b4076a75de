#pragma once
// The mirrors' one road to the engine: its downward queue. The engine fills this in, so the
// proxy layer needs nothing of the engine itself.
class CCmdMacro;

class CEngineLink {
 public:
  virtual ~CEngineLink() = default;
  // User-interface thread: appends a copy of the batch to the downward queue.
  virtual void Receive(const CCmdMacro& macro) = 0;
};
