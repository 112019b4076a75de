/*
 * Keeps a local copy of one change's values in step with the engine. Receive handles both halves
 * of the exchange: a notification becomes a batch of get requests sent through the owning client,
 * and the answers come back into Receive, where observers hear only of a value that differs.
 */
#include "proxy/PrxSyncChange.h"

#include "app/Notify.h"
#include "core/CmdItem.h"
#include "proxy/PrxSyncClient.h"
#include "proxy/Requests.h"

int CPrxSyncChange::GetIndex() const { return m_client ? m_client->IndexOf(this) : -1; }

void CPrxSyncChange::Receive(const CCmdItem& item) {
  const CArg& value = item.GetArgument1();
  std::vector<TCmdCommand> gets;
  switch (item.GetCommand()) {
    case cmd::Notify:
      switch (value.GetUnsigned()) {
        case NOTIFY_RELEASE: Notify(NOTIFY_RELEASE); return;
        case NOTIFY_ACTION: gets = {cmd::ccGetAction}; break;
        case NOTIFY_CATAGORY: gets = {cmd::ccGetCatagory}; break;
        case NOTIFY_REVISION: gets = {cmd::ccGetRevision}; break;
        case NOTIFY_CHECK: gets = {cmd::ccGetCheck}; break;
        case NOTIFY_LABEL: gets = {cmd::GetLabel}; break;
        // A code without its own case, such as the NOTIFY_UNKNOWN the client makes up after a
        // count, refreshes all five values.
        default: gets = {cmd::GetLabel, cmd::ccGetCatagory, cmd::ccGetAction, cmd::ccGetRevision, cmd::ccGetCheck};
      }
      if (m_client) m_client->Send(Requests(item, gets, true));
      return;
    case cmd::GetLabel: StoreAnswer(*this, m_label, value.GetString(), NOTIFY_LABEL); return;
    case cmd::ccGetCatagory: StoreAnswer(*this, m_catagory, value.GetUnsigned(), NOTIFY_CATAGORY); return;
    case cmd::ccGetAction: StoreAnswer(*this, m_action, value.GetUnsigned(), NOTIFY_ACTION); return;
    // StoreAnswer deduces one type from cache and value, hence the cast to bool.
    case cmd::ccGetCheck: StoreAnswer(*this, m_check, static_cast<bool>(value), NOTIFY_CHECK); return;
    case cmd::ccGetRevision: StoreAnswer(*this, m_revision, value.GetUnsigned(), NOTIFY_REVISION); return;
    default: return;
  }
}
