#include "core/Subject.h"

#include <algorithm>

#include "core/DigestWarm.h"
#include "core/Observer.h"

CSubject::~CSubject() {
  LetObserversGo();
  m_stale = true;
}

void CSubject::Release() {
  LetObserversGo();
  if (m_released) return;
  m_released = true;
  ReleaseOwned();
}

void CSubject::LetObserversGo() {
  if (m_observers.empty()) return;
  CallObservers(c_notify_release);
  while (!m_observers.empty()) {
    CObserver* observer = m_observers.back();
    if (observer->IsSubject(this)) {
      Detach(observer);  // every entry of this observer, and its link whatever the count
    } else {
      // Nothing on the observer's side refers to this subject; just drop the entry.
      m_observers.pop_back();
    }
  }
}

void CSubject::Attach(CObserver* observer) {
  if (!observer) return;
  m_observers.push_back(observer);
  // Record the link on the observer's side too, so its destruction always detaches it here.
  // A bare attach counts as one add there.
  observer->m_subjects.try_emplace(this, 1u);
}

void CSubject::Detach(CObserver* observer) {
  if (!observer) return;
  std::erase(m_observers, observer);
  // A list watched for a while (an editor open on a large model) gives its room back when left alone.
  if (m_observers.empty()) std::vector<CObserver*>().swap(m_observers);
  // The observer forgets this subject too, so its destruction never calls back into a dead subject.
  observer->m_subjects.erase(this);
}

void CSubject::Notify(unsigned int code) {
  CallObservers(code);
  InvalidateDigest();
}

void CSubject::InvalidateDigest() { m_stale = true; }

CDigest CSubject::CalculateDigest() const { return CDigest(); }

CDigest CSubject::GetDigest() {
  return CDigestWarm::Cached(m_stale, m_digest, [this] { return CalculateDigest(); });
}

void CSubject::CallObservers(unsigned int code) {
  const std::vector<CObserver*> snapshot = m_observers;
  // An entry is called only while the observer still stands in the list at least as often as in
  // the part of the snapshot not yet walked: one attached twice is called twice, one that has
  // detached (or died) is not called again.
  for (std::size_t i = snapshot.size(); i-- > 0;) {
    CObserver* observer = snapshot[i];
    const auto live = std::count(m_observers.begin(), m_observers.end(), observer);
    const auto still_to_call = std::count(snapshot.begin(), snapshot.begin() + static_cast<std::ptrdiff_t>(i) + 1, observer);
    if (live < still_to_call) continue;
    observer->UpdateObserver(this, code);
  }
}
