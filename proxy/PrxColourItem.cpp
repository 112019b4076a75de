#include "proxy/PrxColourItem.h"

#include "app/Notify.h"
#include "core/CmdMacro.h"
#include "proxy/PrxColourLibrary.h"
#include "proxy/Requests.h"

int CPrxColourItem::GetIndex() const { return m_library ? m_library->IndexOf(this) : -1; }

CCmdItem CPrxColourItem::Address(TCmdCommand command) const {
  CCmdItem item(rcp::Colour, command);
  item.SetIndex(m_library ? m_library->GetIndex() : -1);
  item.SetIndexSub(GetIndex());
  return item;
}

void CPrxColourItem::Send(const CCmdMacro& macro) {
  if (m_library) m_library->Send(macro);
}

void CPrxColourItem::SetLabel(const std::string& label) {
  if (label == m_label) return;
  Send(UndoableSet(Address(cmd::SetLabel), CArg(label), CArg(m_label)));
}

void CPrxColourItem::SetColour(const CColour8& colour) {
  if (colour == m_colour) return;
  Send(UndoableSet(Address(cmd::SetColour), CArg(colour), CArg(m_colour)));
}

void CPrxColourItem::Receive(const CCmdItem& item) {
  switch (item.GetCommand()) {
    case cmd::Notify:
      switch (item.GetArgument1().GetUnsigned()) {
        case NOTIFY_MODIFIED:
        case NOTIFY_RELEASE: return;
        case NOTIFY_COLOUR1: Send(Requests(item, {cmd::GetColour})); return;
        case NOTIFY_LABEL: Send(Requests(item, {cmd::GetLabel})); return;
        default: Send(Requests(item, {cmd::GetValue})); return;
      }
    case cmd::GetLabel: StoreAnswer(*this, m_label, item.GetArgument1().GetString(), NOTIFY_LABEL); return;
    case cmd::GetColour:
      StoreAnswer(*this, m_colour, CColour8(item.GetArgument1().GetColour()), NOTIFY_COLOUR1);
      return;
    case cmd::GetValue:
      StoreAnswer(*this, m_colour, CColour8(item.GetArgument1().GetColour()), NOTIFY_COLOUR1);
      StoreAnswer(*this, m_label, item.GetArgument2().GetString(), NOTIFY_LABEL);
      return;
    default: return;
  }
}
