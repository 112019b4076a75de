#pragma once
// The mirror of one change of the sync client (recipient 76, its position at Index).
#include <cstdint>
#include <string>

#include "core/Subject.h"

class CCmdItem;
class CPrxSyncClient;

class CPrxSyncChange : public CSubject {
 public:
  explicit CPrxSyncChange(CPrxSyncClient* client) : m_client(client) {}

  std::string GetLabel() const { return m_label; }
  bool GetCheck() const { return m_check; }
  uint32_t GetCatagory() const { return m_catagory; }
  uint32_t GetAction() const { return m_action; }
  uint32_t GetRevision() const { return m_revision; }
  // Its position in the client; -1 without one.
  int GetIndex() const;
  void SetCheck(bool) {}

  void Receive(const CCmdItem& item);

 private:
  std::string m_label;
  bool m_check = false;
  uint32_t m_catagory = 0;
  uint32_t m_action = 0;
  uint32_t m_revision = 0;
  CPrxSyncClient* m_client;
};
