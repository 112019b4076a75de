#include "proxy/PrxPersModel.h"

#include "app/Notify.h"
#include "core/CmdMacro.h"
#include "core/Digest.h"
#include "core/FixtureClass.h"
#include "proxy/ProxyPersonality.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/Requests.h"

int CPrxPersModel::GetIndex() const { return m_manufacturer ? m_manufacturer->IndexOf(this) : -1; }

CDigest CPrxPersModel::CalculateDigest() const {
  CHash hash;
  hash.Input(m_label);
  hash.Input(std::string());                                   // alias
  hash.Input(static_cast<unsigned int>(fixtureclass::Unknown));  // forced class: automatic
  hash.Input(180.0f);                                          // pan angle
  hash.Input(90.0f);                                           // tilt angle
  return hash.Get();
}

void CPrxPersModel::InvalidateDigest() {
  if (GetStale()) return;
  CSubject::InvalidateDigest();
  if (m_manufacturer) m_manufacturer->InvalidateDigest();
}

void CPrxPersModel::Receive(const CCmdItem& item) {
  if (item.GetRecepient() != rcp::PersModel || !m_proxy) return;
  switch (item.GetCommand()) {
    case cmd::Notify: {
      const unsigned code = item.GetArgument1().GetUnsigned();
      if (code == NOTIFY_UNKNOWN || code == NOTIFY_LABEL) m_proxy->SendToEngine(Requests(item, {cmd::GetLabel}));
      return;
    }
    case cmd::GetLabel: StoreAnswer(*this, m_label, item.GetArgument1().GetString(), NOTIFY_LABEL); return;
    case cmd::ccDigest:
      if (static_cast<CDigest>(item.GetArgument1()) != GetDigest())
        m_proxy->SendToEngine(Requests(item, {cmd::GetLabel}));
      return;
    default: return;
  }
}
