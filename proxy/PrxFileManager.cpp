#include "proxy/PrxFileManager.h"

#include <cmath>

#include "app/Notify.h"
#include "core/CmdMacro.h"
#include "proxy/Proxy.h"
#include "proxy/Requests.h"

void CPrxFileManager::Send(const CCmdMacro& macro) {
  if (m_proxy) m_proxy->SendToEngine(macro);
}

void CPrxFileManager::New() { Send(SingleCommand(rcp::FileManager, cmd::New)); }

void CPrxFileManager::Load(const std::string& path) { Send(SingleCommand(rcp::FileManager, cmd::Load, CArg(path))); }

void CPrxFileManager::Import(const std::string& path) {
  Send(SingleCommand(rcp::FileManager, cmd::ccImport, CArg(path)));
}

void CPrxFileManager::SaveAs(const std::string& path) {
  Send(SingleCommand(rcp::FileManager, cmd::SaveAs, CArg(path)));
}

void CPrxFileManager::SetImportFilter(const std::string& text) {
  Send(SingleCommand(rcp::FileManager, cmd::ccSetFilter, CArg(text)));
}

void CPrxFileManager::Receive(const CCmdItem& item) {
  const CArg& value = item.GetArgument1();
  switch (item.GetCommand()) {
    case cmd::Notify: Send(Requests(item, {cmd::ccGetPath, cmd::ccGetImportFilter})); return;
    case cmd::ccGetPath:
      if (value.GetString() == m_path) return;
      m_path = value.GetString();
      Notify(NOTIFY_UNKNOWN);
      return;
    case cmd::ccGetProgress: {
      const float progress = static_cast<float>(value);
      if (progress == m_progress) return;  // a NaN never equals, so it always counts as new
      m_progress = progress;
      Notify(NOTIFY_PROGRESS);
      return;
    }
    case cmd::ccGetImportFilter:
      if (value.GetString() == m_import_filter) return;
      m_import_filter = value.GetString();
      Notify(NOTIFY_IMPORT_FILTER);
      return;
    default: return;
  }
}
