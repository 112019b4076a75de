#pragma once
// This edition's proxy root: routes every batch from the engine to the mirror its recipient names.
#include "proxy/ProxyPersonality.h"
#include "proxy/PrxUploadManager.h"

class CCmdItem;

// Still missing: the clipboard, the selections and routing to the library mirrors (recipients 0 to 33).
class CProxyBuilder : public CProxyPersonality {
 public:
  explicit CProxyBuilder(CEngineLink* engine);
  ~CProxyBuilder() override;

  void SendToProxy(const CCmdMacro& macro) override;
  // The engine's own records (recipient 72): the four beep commands play their sample.
  void Process(const CCmdItem& item);

  CPrxUploadManager* GetUploadManager() const { return m_upload_manager; }
  uint64_t GetCountReceived() const { return m_received; }

 private:
  CPrxUploadManager* m_upload_manager;
};
