#include "proxy/PrxPersSlot.h"

#include <string>

#include "proxy/PrxPersWheel.h"

CDigest CPrxPersSlot::CalculateDigest() const {
  CHash hash;
  hash.Input(m_facet);
  hash.Input(static_cast<int>(m_part));
  hash.Input(std::string());  // no gobo
  return hash.Get();
}

void CPrxPersSlot::InvalidateDigest() {
  if (GetStale()) return;
  CSubject::InvalidateDigest();
  if (m_wheel) m_wheel->InvalidateDigest();
}
