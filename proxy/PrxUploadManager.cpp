/*
 * Sends upload and cancel requests to the engine and caches the state, error and progress it
 * reports. Notifications arriving in Receive trigger get requests, whose answers return there and
 * reach observers only when they count as news. Without a proxy nothing is sent.
 */
#include "proxy/PrxUploadManager.h"

#include <cmath>
#include <vector>

#include "app/Notify.h"
#include "core/CmdItem.h"
#include "core/CmdMacro.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/Proxy.h"
#include "proxy/Requests.h"

void CPrxUploadManager::Send(const CPrxPersModel* model, const std::string& user_name, const std::string& notes) {
  if (!model || !m_proxy) return;
  CCmdMacro macro;
  // The change item precedes the upload item in the batch. The user name travels only with notes;
  // when they are empty it is not sent.
  if (!notes.empty()) {
    CCmdItem change(rcp::UploadManager, cmd::ccAddChange);
    change.SetArgument1(CArg(user_name));
    change.SetArgument2(CArg(notes));
    macro.Add(change);
  }
  CCmdItem item(rcp::UploadManager, cmd::ccUpload);
  const CPrxPersManufacturer* manufacturer = model->GetManufacturer();
  item.SetArgument1(CArg(manufacturer ? manufacturer->GetLabel() : std::string()));
  item.SetArgument2(CArg(model->GetLabel()));
  macro.Add(item);
  m_proxy->SendToEngine(macro);
}

// IsAwaited lists the upload command but not this one.
void CPrxUploadManager::Cancel() {
  if (!m_proxy) return;
  CCmdMacro macro;
  macro.Add(CCmdItem(rcp::UploadManager, cmd::ccCancelUpload));
  m_proxy->SendToEngine(macro);
}

void CPrxUploadManager::Receive(const CCmdItem& item) {
  const CArg& value = item.GetArgument1();
  switch (item.GetCommand()) {
    case cmd::Notify: {
      std::vector<TCmdCommand> gets;
      switch (value.GetUnsigned()) {
        // The error is requested first so that, with answers in request order, observers told of a
        // new state already find the matching error.
        case NOTIFY_STATE: gets = {cmd::ccGetError, cmd::GetState}; break;
        case NOTIFY_PROGRESS: gets = {cmd::ccGetProgress}; break;
        default: gets = {cmd::ccGetProgress, cmd::ccGetError, cmd::GetState}; break;
      }
      if (!m_proxy) return;
      m_proxy->SendToEngine(Requests(item, gets, true));
      return;
    }
    case cmd::GetState: {
      const unsigned state = value.GetUnsigned();
      if (state == m_state) return;
      m_state = state;
      Notify(NOTIFY_STATE);
      return;
    }
    case cmd::ccGetError: {
      const auto error = static_cast<TUploadError>(value.GetUnsigned());
      if (error == m_error) return;
      m_error = error;
      Notify(NOTIFY_ERROR);
      return;
    }
    case cmd::ccGetProgress: {
      const float progress = static_cast<float>(value);
      // NaN never counts as a repeat: 0.5 after 0.5 returns silently, while NaN after NaN is
      // stored and announced again.
      if (!std::isnan(progress) && !std::isnan(m_progress) && progress == m_progress) return;
      m_progress = progress;
      Notify(NOTIFY_PROGRESS);
      return;
    }
    default: return;
  }
}
