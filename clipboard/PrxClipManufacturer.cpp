/*
 * Takes a manufacturer's models from its mirror and turns them back into commands for a paste.
 * Assignment puts the models in a fresh shared vector, BuildAhead prepares the creation for
 * position 0, and AppendCreation uses that result if it can, or else generates the commands for
 * the position in `create`. Both routes run through AppendModels, which addresses models by
 * position from 0, so the target manufacturer must start without models.
 */
#include "clipboard/PrxClipManufacturer.h"

#include "clipboard/ClipSnapshot.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"

CPrxClipManufacturer& CPrxClipManufacturer::operator=(const CPrxPersManufacturer& manufacturer) {
  std::vector<CPrxClipModel> models;
  TakeAll(models, manufacturer.GetCount(), [&](unsigned i) { return manufacturer.GetItem(i); });
  m_models = std::make_shared<const std::vector<CPrxClipModel>>(std::move(models));
  // The prebuilt commands describe the former models; copies made earlier keep both.
  m_prebuilt.reset();
  m_label = manufacturer.GetLabel();
  return *this;
}

std::shared_ptr<CPrebuiltCommands> CPrxClipManufacturer::BuildAhead() {
  if (!m_prebuilt) {
    // Copied while m_prebuilt is still null, so the stored builder does not own itself through the
    // lambda.
    CPrxClipManufacturer copy = *this;
    m_prebuilt = std::make_shared<CPrebuiltCommands>([copy](CCmdMacro& commands, const std::stop_token& stop) {
      commands.Add(CCmdItem(rcp::PersManager, cmd::Add));
      copy.AppendModels(commands, 0, stop);
    });
  }
  return m_prebuilt;
}

void CPrxClipManufacturer::AppendCreation(CCmdMacro& macro, const CCmdItem& create,
                                          const std::stop_token& stop) const {
  if (AppendPrebuilt(macro, m_prebuilt.get(), create, 1)) return;
  macro.Add(create);
  AppendModels(macro, static_cast<unsigned>(create.GetIndex(0)), stop);
}

void CPrxClipManufacturer::SetCommands(CCmdMacro& macro, const CCmdItem& address) const {
  SetCommands(macro, static_cast<unsigned>(address.GetIndex(0)));
}

void CPrxClipManufacturer::SetCommands(CCmdMacro& macro, unsigned manufacturer) const {
  AppendModels(macro, manufacturer, std::stop_token());
}

void CPrxClipManufacturer::AppendModels(CCmdMacro& macro, unsigned manufacturer, const std::stop_token& stop) const {
  const CCmdItem address = ClipAddress(rcp::PersManufacturer, {static_cast<int>(manufacturer)});
  for (unsigned i = 0; i < GetCount() && !stop.stop_requested(); ++i) {
    const CPrxClipModel& model = (*m_models)[i];
    // The add must precede the model's own commands: for manufacturer 3, the second pass adds to
    // {3}, then fills {3, 1}.
    AppendCommand(macro, address, cmd::Add, CArg(model.GetLabel()));
    clipsnapshot::ChildStarts(macro);
    model.SetCommands(macro, manufacturer, i, stop);
  }
}
