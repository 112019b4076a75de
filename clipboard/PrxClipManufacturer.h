#pragma once
// A copy of one manufacturer with all its models, that appends the commands adding the models to
// a manufacturer just created by the same batch; the label travels in the creating command. Its
// copies share the models, which never change once taken: copying the largest manufacturer costs
// nothing, and a thread that builds a paste from one copy reads what no other thread writes.
#include <memory>
#include <string>
#include <vector>

#include "clipboard/PrxClipModel.h"
#include "proxy/ClipPaste.h"

class CCmdItem;
class CCmdMacro;
class CPrxPersManufacturer;

class CPrxClipManufacturer : public CClipPasteManufacturer {
 public:
  // The models the mirror lists at this moment.
  CPrxClipManufacturer& operator=(const CPrxPersManufacturer& manufacturer);

  unsigned GetCount() const { return m_models ? static_cast<unsigned>(m_models->size()) : 0u; }
  std::string GetLabel() const override { return m_label; }
  // The index must be below GetCount.
  CPrxClipModel GetItem(unsigned index) const { return (*m_models)[index]; }

  void SetCommands(CCmdMacro& macro, unsigned manufacturer) const;
  // The same for the manufacturer whose position `address` holds at its first level.
  void SetCommands(CCmdMacro& macro, const CCmdItem& address) const override;

 private:
  std::shared_ptr<const std::vector<CPrxClipModel>> m_models;
  std::string m_label;
};
