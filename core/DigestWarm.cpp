#include "core/DigestWarm.h"

namespace {
thread_local CDigestWarm* t_warm = nullptr;
}  // namespace

CDigestWarm::CDigestWarm(CSteadyClock::TTime deadline, const CSteadyClock& clock)
    : m_deadline(deadline), m_clock(clock), m_before(t_warm) {
  t_warm = this;
}

CDigestWarm::~CDigestWarm() { t_warm = m_before; }

CDigestWarm* CDigestWarm::Current() { return t_warm; }

bool CDigestWarm::Stop() {
  // The clock is read once every few digests: most of a tree's digests take well under a microsecond.
  if (!m_expired && ++m_computed % 32 == 0) m_expired = m_clock.Now() >= m_deadline;
  return m_expired;
}
