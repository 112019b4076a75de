#pragma once
// The mirrors' one road to the engine: its downward queue. The engine fills this in, so the
// proxy layer needs nothing of the engine itself.
class CCmdMacro;

class CEngineLink {
 public:
  virtual ~CEngineLink() = default;
  // User-interface thread: appends a copy of the batch to the downward queue.
  virtual void Receive(const CCmdMacro& macro) = 0;
  // User-interface thread: returns once the engine has carried out every batch received so far and
  // its answers have reached the mirrors (nothing to wait for where no engine answers).
  virtual void AwaitAnswers() {}
};
