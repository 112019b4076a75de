#include "proxy/PrxPersRange.h"

#include "proxy/PrxPersWheel.h"

CDigest CPrxPersRange::CalculateDigest() const {
  CHash hash;
  hash.Input(m_offset);
  hash.Input(static_cast<int>(m_min));
  hash.Input(static_cast<int>(m_max));
  hash.Input(static_cast<int>(m_type));
  return hash.Get();
}

void CPrxPersRange::InvalidateDigest() {
  if (GetStale()) return;
  CSubject::InvalidateDigest();
  if (m_wheel) m_wheel->InvalidateDigest();
}
