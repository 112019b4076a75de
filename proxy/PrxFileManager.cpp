/*
 * Sends file commands to the engine and stores the path, progress and import filter it reports. No
 * command changes a stored value by itself; Receive does that when an answer arrives, and tells
 * the observers.
 */
#include "proxy/PrxFileManager.h"

#include "app/Notify.h"
#include "core/CmdMacro.h"
#include "proxy/Proxy.h"
#include "proxy/Requests.h"

void CPrxFileManager::Send(const CCmdMacro& macro) {
  // Without a proxy the command is dropped silently.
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

// The recipient is not checked here, so the caller must pass only items meant for the file
// manager. A notification of any code asks for path and import filter but not for progress, which
// is stored whenever it is delivered.
void CPrxFileManager::Receive(const CCmdItem& item) {
  const CArg& value = item.GetArgument1();
  switch (item.GetCommand()) {
    case cmd::Notify: Send(Requests(item, {cmd::ccGetPath, cmd::ccGetImportFilter})); return;
    case cmd::ccGetPath: StoreAnswer(*this, m_path, value.GetString(), NOTIFY_UNKNOWN); return;
    // A NaN never equals, so it always counts as new.
    case cmd::ccGetProgress: StoreAnswer(*this, m_progress, static_cast<float>(value), NOTIFY_PROGRESS); return;
    case cmd::ccGetImportFilter: StoreAnswer(*this, m_import_filter, value.GetString(), NOTIFY_IMPORT_FILTER); return;
    default: return;
  }
}
