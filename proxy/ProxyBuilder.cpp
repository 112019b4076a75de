#include "proxy/ProxyBuilder.h"

#include "app/AudioOutManager.h"
#include "core/CmdItem.h"

CProxyBuilder::CProxyBuilder(CEngineLink* engine)
    : CProxyPersonality(engine), m_upload_manager(new CPrxUploadManager(this)) {}

CProxyBuilder::~CProxyBuilder() {
  delete m_upload_manager;
  m_upload_manager = nullptr;
}

void CProxyBuilder::SendToProxy(const CCmdMacro& macro) {
  ++m_received;
  for (unsigned i = 0; i < macro.GetCount(); ++i) {
    const CCmdItem item = macro.GetItem(i);
    switch (item.GetRecepient()) {
      case rcp::Options: GetOptions()->Receive(item); break;
      case rcp::Engine: Process(item); break;
      case rcp::UploadManager: m_upload_manager->Receive(item); break;
      default: break;
    }
  }
}

void CProxyBuilder::Process(const CCmdItem& item) {
  const char* sample = nullptr;
  switch (item.GetCommand()) {
    case cmd::ccBeepSuccess: sample = "success"; break;
    case cmd::ccBeepFailure: sample = "failure"; break;
    case cmd::ccBeepPositive: sample = "positive"; break;
    case cmd::ccBeepNegative: sample = "negative"; break;
    default: return;
  }
  if (g_audio_man) g_audio_man->Play(sample);
}
