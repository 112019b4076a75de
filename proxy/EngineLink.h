#pragma once
// The mirrors' one road to the engine: its downward queue. The engine fills this in, so the
// proxy layer needs nothing of the engine itself.
#include <cstdint>

class CCmdMacro;

class CEngineLink {
 public:
  virtual ~CEngineLink() = default;
  // User-interface thread: appends a copy of the batch to the downward queue; false, with nothing
  // of it queued, when memory runs out.
  virtual bool Receive(const CCmdMacro& macro) = 0;
  // User-interface thread: how many batches it has received so far.
  virtual uint64_t GetSequenceSent() { return 0; }
  // User-interface thread: whether the answers to the first `sequence` batches received have all
  // reached the mirrors (always where no engine answers, or none ever will).
  virtual bool HasDelivered(uint64_t /*sequence*/) { return true; }
  // User-interface thread: whether the engine carries on with work of its own whose end it tells
  // the mirrors later (a manufacturer read on its loading thread), its batches answered already.
  virtual bool IsBusy() { return false; }
};
