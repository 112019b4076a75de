/*
 * Takes everything below a model, plus its settings, from the mirror and replays it as commands on
 * a new model. Assignment gathers the lists in one shared block, which later copies and a build
 * running ahead read together. AppendCreation prefers the commands BuildAhead prepared and
 * otherwise generates them from the position in `create`. Both ways end in the SetCommands with a
 * stop token, which adds modes, subs and wheels, then writes the change log and the settings.
 */
#include "clipboard/PrxClipModel.h"

#include "clipboard/ClipSnapshot.h"
#include "proxy/PrxPersChange.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersWheel.h"

const CPrxClipModel::TBelow& CPrxClipModel::Below() const {
  // One empty block serves the models that were never assigned, so counts read 0 and loops run
  // zero times without a null check at each use.
  static const TBelow none;
  return m_below ? *m_below : none;
}

CPrxClipModel& CPrxClipModel::operator=(const CPrxPersModel& model) {
  // A new block is filled and then put in place, not edited where it is: earlier copies may still
  // be reading the old one, perhaps on another thread.
  auto below = std::make_shared<TBelow>();
  TakeAll(below->modes, model.GetCountMode(), [&](unsigned i) { return model.GetItemMode(i); });
  TakeAll(below->wheels, model.GetCountWheel(), [&](unsigned i) { return model.GetItemWheel(i); });
  TakeAll(below->subs, model.GetCountSub(), [&](unsigned i) { return model.GetItemSub(i); });
  TakeAll(below->changes, model.GetCountChange(), [&](unsigned i) { return model.GetItemChange(i); });
  m_below = std::move(below);
  m_prebuilt.reset();
  m_label = model.GetLabel();
  m_angle_pan = model.GetAnglePan();
  m_angle_tilt = model.GetAngleTilt();
  m_class = model.GetClassForce();
  // An automatic width is kept as 0, so the paste sends 0 and not the number the mirror reports at
  // this moment.
  m_matrix_width = model.MatrixWidthIsAutomatic() ? 0 : model.GetMatrixWidth();
  m_matrix_mapping = model.GetMatrixMapping();
  return *this;
}

std::shared_ptr<CPrebuiltCommands> CPrxClipModel::BuildAhead() {
  if (!m_prebuilt) {
    // Copied before m_prebuilt is set: a later copy would make the prebuilt object hold a pointer
    // to itself and never be freed.
    CPrxClipModel copy = *this;
    m_prebuilt = std::make_shared<CPrebuiltCommands>([copy](CCmdMacro& commands, const std::stop_token& stop) {
      commands.Add(CCmdItem(rcp::PersManufacturer, cmd::Add));
      // Built for model 0 of manufacturer 0, as the real position is known only when
      // AppendCreation receives `create`.
      copy.SetCommands(commands, 0, 0, stop);
    });
  }
  return m_prebuilt;
}

void CPrxClipModel::AppendCreation(CCmdMacro& macro, const CCmdItem& create, const std::stop_token& stop) const {
  // The prebuilt list already begins with the creating command, so returning here keeps the model
  // from being added twice.
  if (AppendPrebuilt(macro, m_prebuilt.get(), create, 2)) return;
  macro.Add(create);
  SetCommands(macro, static_cast<unsigned>(create.GetIndex(0)), static_cast<unsigned>(create.GetIndex(1)), stop);
}

void CPrxClipModel::SetCommands(CCmdMacro& macro, const CCmdItem& address) const {
  SetCommands(macro, static_cast<unsigned>(address.GetIndex(0)), static_cast<unsigned>(address.GetIndex(1)));
}

void CPrxClipModel::SetCommands(CCmdMacro& macro, unsigned manufacturer, unsigned model) const {
  SetCommands(macro, manufacturer, model, std::stop_token());
}

void CPrxClipModel::SetCommands(CCmdMacro& macro, unsigned manufacturer, unsigned model,
                                const std::stop_token& stop) const {
  const CCmdItem address = ClipAddress(rcp::PersModel, {static_cast<int>(manufacturer), static_cast<int>(model)});
  const TBelow& below = Below();
  AppendChildren(macro, address, cmd::ccAddMode, below.modes, rcp::PersMode,
                 [](const CPrxClipMode& mode) { return CArg(mode.GetLabel()); }, stop);
  AppendChildren(macro, address, cmd::AddSub, below.subs, rcp::PersModelSub, [](const CPrxClipSub&) { return CArg(); },
                 stop);
  AppendChildren(macro, address, cmd::ccAddWheel, below.wheels, rcp::PersModelWheel, PartKey<CPrxClipWheel>, stop);
  for (unsigned i = 0; i < below.changes.size() && !stop.stop_requested(); ++i) {
    // With three copied entries, entry 0 goes into the existing one and entries 1 and 2 each get
    // an add first: two adds in all.
    if (i > 0) AppendCommand(macro, address, cmd::ccAddChange);
    below.changes[i].SetCommands(macro, manufacturer, model, i);
  }
  AppendCommand(macro, address, cmd::ccSetAngle, CArg(m_angle_pan), CArg(m_angle_tilt));
  AppendCommand(macro, address, cmd::ccSetClass, CArg(static_cast<unsigned>(m_class)));
  AppendCommand(macro, address, cmd::ccSetMatrixWidth, CArg(m_matrix_width));
  AppendCommand(macro, address, cmd::ccSetMatrixMapping, CArg(static_cast<unsigned>(m_matrix_mapping)));
}
