#pragma once
// A subject whose changes may be raised on another thread: codes are queued (each once) and
// delivered later, on the observers' thread, by SendNotifies.
#include <cstdint>
#include <vector>

#include "core/Subject.h"

struct SDL_mutex;

class CSubjectThreaded : public CSubject {
 public:
  CSubjectThreaded();
  CSubjectThreaded(const CSubjectThreaded& other);
  CSubjectThreaded& operator=(const CSubjectThreaded&) { return *this; }
  ~CSubjectThreaded() override;

  // Queues the code; may be called from any thread. Calls no observer.
  void Notify(unsigned int code) override;
  // Delivers and clears the queued codes; runs on the observers' thread.
  virtual void SendNotifies();
  // The plain subject's notification: observers at once, then the digest is marked stale.
  void NotifyImmediately(unsigned int code);

 private:
  std::vector<uint32_t> m_pending;
  SDL_mutex* m_lock = nullptr;  // recursive: an observer may queue a code while it is called
};
