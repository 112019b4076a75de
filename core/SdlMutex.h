#pragma once
// An SDL mutex held for the length of a scope. A null mutex (one that could not be created) is
// never locked; owners that cannot work unprotected check for it when they create the mutex.
#include <SDL_mutex.h>

class CSdlMutexGuard {
 public:
  explicit CSdlMutexGuard(SDL_mutex* mutex) : m_mutex(mutex) {
    if (m_mutex) SDL_LockMutex(m_mutex);
  }
  ~CSdlMutexGuard() {
    if (m_mutex) SDL_UnlockMutex(m_mutex);
  }
  CSdlMutexGuard(const CSdlMutexGuard&) = delete;
  CSdlMutexGuard& operator=(const CSdlMutexGuard&) = delete;

 private:
  SDL_mutex* m_mutex;
};
