/*
 * Mirrors a status and a list of changes, and carries its changes' requests to the proxy. Incoming
 * items are routed by recipient; a count answer resizes the list and then makes each change fetch
 * its values.
 */
#include "proxy/PrxSyncClient.h"

#include "app/Notify.h"
#include "core/CmdMacro.h"
#include "proxy/MirrorList.h"
#include "proxy/Proxy.h"
#include "proxy/Requests.h"

CPrxSyncClient::~CPrxSyncClient() {
  // Must happen here: in the base destructor m_changes would be gone and ReleaseOwned would no
  // longer resolve to this class.
  Release();
  DeleteFromBack(m_changes);
}

void CPrxSyncClient::ReleaseOwned() { ReleaseEach(m_changes); }

CPrxSyncChange* CPrxSyncClient::GetItem(unsigned index) const { return ItemIn(m_changes, index); }

int CPrxSyncClient::IndexOf(const CPrxSyncChange* change) const { return IndexIn(m_changes, change); }

void CPrxSyncClient::Send(const CCmdMacro& macro) {
  if (m_proxy) m_proxy->SendToEngine(macro);
}

void CPrxSyncClient::Receive(const CCmdItem& item) {
  if (item.GetRecepient() == rcp::SyncClient) {
    Process(item);
  } else if (item.GetRecepient() == rcp::SyncChange) {
    if (CPrxSyncChange* change = ItemIn(m_changes, item.GetIndex())) change->Receive(item);
  }
}

void CPrxSyncClient::Process(const CCmdItem& item) {
  const CArg& value = item.GetArgument1();
  switch (item.GetCommand()) {
    case cmd::Notify:
      switch (value.GetUnsigned()) {
        // The count alone is enough, since its answer makes SetCount refresh the changes too.
        case NOTIFY_LIST: Send(Requests(item, {cmd::GetCount}, true)); return;
        case NOTIFY_STATUS: Send(Requests(item, {cmd::ccGetStatus}, true)); return;
        default: Send(Requests(item, {cmd::GetCount, cmd::ccGetStatus}, true)); return;
      }
    case cmd::GetCount: SetCount(value.GetUnsigned()); return;
    case cmd::ccGetStatus: StoreAnswer(*this, m_status, value.GetUnsigned(), NOTIFY_STATUS); return;
    default: return;
  }
}

void CPrxSyncClient::SetCount(unsigned count) {
  const bool changed = ResizeFromFront(m_changes, count, [this] { return std::make_unique<CPrxSyncChange>(this); });
  // Runs even when the count is unchanged, as entries may differ under the same length: three
  // changes send three batches of five gets, at indexes 0 to 2.
  for (std::size_t i = 0; i < m_changes.size(); ++i)
    m_changes[i]->Receive(MadeUpNotify(rcp::SyncChange, NOTIFY_UNKNOWN, static_cast<int>(i)));
  if (changed) Notify(NOTIFY_UNKNOWN);
}
