/*
 * Copies the wheels of a sub, of a model or of a mode, and replays them as commands on a sub just
 * created. The overloads with separate numbers build the path and choose the recipient, and all
 * end in the one with a stop token. Wheels are addressed by position, so the new sub must start
 * empty.
 */
#include "clipboard/PrxClipSub.h"

#include "clipboard/ClipSnapshot.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxPersWheel.h"

CPrxClipSub& CPrxClipSub::operator=(const CPrxPersSub& sub) {
  TakeAll(m_wheels, sub.GetCountWheel(), [&](unsigned i) { return sub.GetItemWheel(i); });
  return *this;
}

CPrxClipWheel CPrxClipSub::GetItem(unsigned index) const {
  return index < m_wheels.size() ? m_wheels[index] : CPrxClipWheel();
}

void CPrxClipSub::SetCommands(CCmdMacro& macro, const CCmdItem& address) const {
  SetCommands(macro, address, std::stop_token());
}

void CPrxClipSub::SetCommands(CCmdMacro& macro, const CCmdItem& address, const std::stop_token& stop) const {
  // The wheels' recipient follows from the sub's: anything other than a mode's sub is treated as a
  // model's.
  const TCmdRecepient wheel =
      address.GetRecepient() == rcp::PersModeSub ? rcp::PersModeSubWheel : rcp::PersModelSubWheel;
  AppendChildren(macro, address, cmd::ccAddWheel, m_wheels, wheel, PartKey<CPrxClipWheel>, stop);
}

void CPrxClipSub::SetCommands(CCmdMacro& macro, unsigned manufacturer, unsigned model, unsigned sub) const {
  SetCommands(macro, ClipAddress(rcp::PersModelSub, {static_cast<int>(manufacturer), static_cast<int>(model),
                                                     static_cast<int>(sub)}));
}

// One more number changes the meaning of the third: (0, 4, 2) is sub 2 of model 4, while (0, 4, 2,
// 1) is sub 1 of that model's mode 2.
void CPrxClipSub::SetCommands(CCmdMacro& macro, unsigned manufacturer, unsigned model, unsigned mode,
                              unsigned sub) const {
  SetCommands(macro, ClipAddress(rcp::PersModeSub, {static_cast<int>(manufacturer), static_cast<int>(model),
                                                    static_cast<int>(mode), static_cast<int>(sub)}));
}
