#pragma once
// The mirror of one colour library (recipient 1): its label and its colour mirrors, which follow the
// engine's count; a shrinking list loses its first colours.
#include <memory>
#include <string>
#include <vector>

#include "core/CmdItem.h"
#include "core/Subject.h"
#include "proxy/PrxColourItem.h"

class CCmdMacro;
class CPrxColourManager;

class CPrxColourLibrary : public CSubject {
 public:
  explicit CPrxColourLibrary(CPrxColourManager* manager) : m_manager(manager) {}
  // Deletes its colours from the last to the first.
  ~CPrxColourLibrary() override;

  std::string GetLabel() const { return m_label; }
  unsigned GetCount() const { return static_cast<unsigned>(m_items.size()); }
  CPrxColourItem* GetItem(unsigned index) const;
  int IndexOf(const CPrxColourItem* item) const;
  // Its position in the manager; -1 without one.
  int GetIndex() const;
  CPrxColourManager* GetManager() const { return m_manager; }

  // Undoable edits.
  void SetLabel(const std::string& label);
  void Add();
  // The colours of this library, removed by label in the given order; others are passed over.
  void Remove(const std::vector<CPrxColourItem*>& colours);

  // Items for the library itself (recipient 1) and for its colours (recipient 2, by IndexSub).
  void Receive(const CCmdItem& item);
  void Send(const CCmdMacro& macro);
  CCmdItem Address(TCmdCommand command) const;

 private:
  void ReleaseOwned() override;
  void Process(const CCmdItem& item);
  void SetCount(unsigned count);

  CPrxColourManager* m_manager;
  std::vector<std::unique_ptr<CPrxColourItem>> m_items;
  std::string m_label;
};
