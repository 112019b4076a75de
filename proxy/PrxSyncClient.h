#pragma once
// The interface side of the framework's synchronisation service (recipient 75): a status and a list
// of changes. No engine object of this edition answers it, so it stays empty.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Subject.h"
#include "proxy/PrxSyncChange.h"

class CCmdItem;
class CCmdMacro;
class CProxy;

class CPrxSyncClient : public CSubject {
 public:
  explicit CPrxSyncClient(CProxy* proxy) : m_proxy(proxy) {}
  // Tells its observers first, then deletes its changes from the last to the first.
  ~CPrxSyncClient() override;

  unsigned GetCount() const { return static_cast<unsigned>(m_changes.size()); }
  CPrxSyncChange* GetItem(unsigned index) const;
  int IndexOf(const CPrxSyncChange* change) const;
  bool GetFinished() const { return m_finished; }
  uint32_t GetStatus() const { return m_status; }

  void Send(const CCmdMacro& macro);
  // Recipient 75 for the client, 76 for the change at Index; anything else is ignored.
  void Receive(const CCmdItem& item);
  void Process(const CCmdItem& item);

 private:
  void ReleaseOwned() override;
  void SetCount(unsigned count);

  std::vector<std::unique_ptr<CPrxSyncChange>> m_changes;
  CProxy* m_proxy;
  bool m_finished = false;
  uint32_t m_status = 0;
};
