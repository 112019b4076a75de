#pragma once
// The interface thread's read-only copy of the engine's colour libraries (recipient 0): one mirror
// per library, in the engine's order, each with its colours. The palettes are not mirrored. A count
// answer makes the list as long as the engine's (a shrinking list loses its first libraries) and
// every library fetches its values again.
#include <memory>
#include <string>
#include <vector>

#include "core/Subject.h"
#include "proxy/PrxColourLibrary.h"

class CCmdItem;
class CCmdMacro;
class CProxy;

class CPrxColourManager : public CSubject {
 public:
  explicit CPrxColourManager(CProxy* proxy) : m_proxy(proxy) {}
  // Tells its observers first, then deletes its libraries from the last to the first.
  ~CPrxColourManager() override;

  unsigned GetCount() const { return static_cast<unsigned>(m_libraries.size()); }
  CPrxColourLibrary* GetItem(unsigned index) const;
  // The first library whose label equals the text ignoring ASCII case; null if none.
  CPrxColourLibrary* GetItem(const std::string& label) const;
  int IndexOf(const CPrxColourLibrary* library) const;

  // Undoable edits.
  void Add();
  void Remove(const std::vector<CPrxColourLibrary*>& libraries);
  // Not undoable: the engine cannot clear its libraries back into the state before a reload.
  void Reload();

  // Items for the manager (recipient 0) and, by Index, for its libraries and their colours (1, 2).
  void Receive(const CCmdItem& item);
  void Send(const CCmdMacro& macro);

 private:
  void ReleaseOwned() override;
  void Process(const CCmdItem& item);
  void SetCount(unsigned count);

  std::vector<std::unique_ptr<CPrxColourLibrary>> m_libraries;
  CProxy* m_proxy;
};
