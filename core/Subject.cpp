#include "core/Subject.h"

#include <algorithm>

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

namespace {
thread_local CSubject::CWarm* t_warm = nullptr;
}  // namespace

CSubject::CWarm::CWarm(std::chrono::steady_clock::time_point deadline) : m_deadline(deadline), m_before(t_warm) {
  t_warm = this;
}

CSubject::CWarm::~CWarm() { t_warm = m_before; }

bool CSubject::CWarm::Stop() {
  // The clock is read once every few digests: most of a tree's digests take well under a microsecond.
  if (!m_expired && ++m_computed % 32 == 0) m_expired = std::chrono::steady_clock::now() >= m_deadline;
  return m_expired;
}

CDigest CSubject::GetDigest() {
  if (!m_stale) return m_digest;
  if (t_warm && t_warm->Stop()) return CDigest();
  const CDigest digest = CalculateDigest();
  // A digest below was left stale: this one, computed from its stand-in, is not kept either.
  if (t_warm && t_warm->Expired()) return digest;
  m_digest = digest;
  m_stale = false;
  return m_digest;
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
