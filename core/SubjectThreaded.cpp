/*
 * Queues codes under a mutex and later replays them to the observers in the order first queued.
 */
#include "core/SubjectThreaded.h"

#include <SDL_mutex.h>

#include <algorithm>

#include "core/SdlMutex.h"

CSubjectThreaded::CSubjectThreaded() : m_lock(SDL_CreateMutex()) {}

CSubjectThreaded::CSubjectThreaded(const CSubjectThreaded& other) : CSubject(other), m_lock(SDL_CreateMutex()) {}

CSubjectThreaded::~CSubjectThreaded() {
  // The qualified call reaches observers at once; the override would only queue the code.
  CSubject::Notify(c_notify_release);
  {
    CSdlMutexGuard guard(m_lock);
    m_pending.clear();
  }
  if (m_lock) SDL_DestroyMutex(m_lock);
  m_lock = nullptr;
}

void CSubjectThreaded::Notify(unsigned int code) {
  CSdlMutexGuard guard(m_lock);
  if (std::find(m_pending.begin(), m_pending.end(), code) == m_pending.end()) m_pending.push_back(code);
}

void CSubjectThreaded::SendNotifies() {
  // Held during the observers' calls, so another thread's Notify waits until the queue has been
  // cleared.
  CSdlMutexGuard guard(m_lock);
  // The size is read afresh: codes queued by an observer during its call go out in this pass.
  for (std::size_t i = 0; i < m_pending.size(); ++i) CallObservers(m_pending[i]);
  m_pending.clear();
}

void CSubjectThreaded::NotifyImmediately(unsigned int code) { CSubject::Notify(code); }
