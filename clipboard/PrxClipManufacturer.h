#pragma once
// A copy of one manufacturer with all its models, that appends the commands adding the models to
// a manufacturer just created by the same batch; the label travels in the creating command. Its
// copies share the models, which never change once taken: copying the largest manufacturer costs
// nothing, and a thread that builds a paste from one copy reads what no other thread writes.
#include <memory>
#include <stop_token>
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
  // What AppendCreation appends, to be built ahead (by the clipboard's builder, BuildAhead.h): made
  // once, and every copy of this copy shares it.
  std::shared_ptr<CPrebuiltCommands> BuildAhead();
  // `create` addresses the manufacturer at its first level.
  void AppendCreation(CCmdMacro& macro, const CCmdItem& create, const std::stop_token& stop) const override;
  bool CreationReady() const override { return m_prebuilt && m_prebuilt->Ready(); }

 private:
  // SetCommands model by model, ending early once `stop` is asked.
  void AppendModels(CCmdMacro& macro, unsigned manufacturer, const std::stop_token& stop) const;

  std::shared_ptr<const std::vector<CPrxClipModel>> m_models;
  std::shared_ptr<CPrebuiltCommands> m_prebuilt;
  std::string m_label;
};
