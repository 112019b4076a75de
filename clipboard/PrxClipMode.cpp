/*
 * Copies a mode's subs, wheels, label and matrix settings and replays them as commands on a
 * freshly created mode. The SetCommands overloads all end in the one with a stop token: separate
 * numbers become a path, and a missing token becomes one that never asks to stop. Children are
 * addressed by position, so the mode must start without subs or wheels.
 */
#include "clipboard/PrxClipMode.h"

#include "clipboard/ClipSnapshot.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersWheel.h"

CPrxClipMode& CPrxClipMode::operator=(const CPrxPersMode& mode) {
  TakeAll(m_subs, mode.GetCountSub(), [&](unsigned i) { return mode.GetItemSub(i); });
  TakeAll(m_wheels, mode.GetCountWheel(), [&](unsigned i) { return mode.GetItemWheel(i); });
  m_label = mode.GetLabel();
  m_matrix_width = mode.GetMatrixWidth();
  m_matrix_mapping = mode.GetMatrixMappingMethod();
  return *this;
}

CPrxClipSub CPrxClipMode::GetItemSub(unsigned index) const {
  return index < m_subs.size() ? m_subs[index] : CPrxClipSub();
}

CPrxClipWheel CPrxClipMode::GetItemWheel(unsigned index) const {
  return index < m_wheels.size() ? m_wheels[index] : CPrxClipWheel();
}

void CPrxClipMode::SetCommands(CCmdMacro& macro, const CCmdItem& address) const {
  SetCommands(macro, address, std::stop_token());
}

void CPrxClipMode::SetCommands(CCmdMacro& macro, const CCmdItem& address, const std::stop_token& stop) const {
  // A sub is added without an argument because its snapshot has no label; a wheel's add carries
  // its PartKey.
  AppendChildren(macro, address, cmd::AddSub, m_subs, rcp::PersModeSub, [](const CPrxClipSub&) { return CArg(); },
                 stop);
  AppendChildren(macro, address, cmd::ccAddWheel, m_wheels, rcp::PersModeWheel, PartKey<CPrxClipWheel>, stop);
  // The matrix commands are appended even after a stop, so their presence does not show that the
  // children are complete.
  AppendCommand(macro, address, cmd::ccSetMatrixWidth, CArg(m_matrix_width));
  AppendCommand(macro, address, cmd::ccSetMatrixMapping, CArg(static_cast<unsigned>(m_matrix_mapping)));
}

void CPrxClipMode::SetCommands(CCmdMacro& macro, unsigned manufacturer, unsigned model, unsigned mode) const {
  SetCommands(macro, ClipAddress(rcp::PersMode, {static_cast<int>(manufacturer), static_cast<int>(model),
                                                 static_cast<int>(mode)}));
}
