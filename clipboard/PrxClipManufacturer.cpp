#include "clipboard/PrxClipManufacturer.h"

#include "clipboard/ClipSnapshot.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"

CPrxClipManufacturer& CPrxClipManufacturer::operator=(const CPrxPersManufacturer& manufacturer) {
  std::vector<CPrxClipModel> models;
  TakeAll(models, manufacturer.GetCount(), [&](unsigned i) { return manufacturer.GetItem(i); });
  m_models = std::make_shared<const std::vector<CPrxClipModel>>(std::move(models));
  m_label = manufacturer.GetLabel();
  return *this;
}

void CPrxClipManufacturer::SetCommands(CCmdMacro& macro, const CCmdItem& address) const {
  SetCommands(macro, static_cast<unsigned>(address.GetIndex(0)));
}

void CPrxClipManufacturer::SetCommands(CCmdMacro& macro, unsigned manufacturer) const {
  const CCmdItem address = ClipAddress(rcp::PersManufacturer, {static_cast<int>(manufacturer)});
  for (unsigned i = 0; i < GetCount(); ++i) {
    const CPrxClipModel& model = (*m_models)[i];
    AppendCommand(macro, address, cmd::Add, CArg(model.GetLabel()));
    model.SetCommands(macro, manufacturer, i);
  }
}
