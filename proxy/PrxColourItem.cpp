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
  CCmdItem item = Address(cmd::SetLabel);
  CCmdItem undo = item;
  item.SetArgument1(CArg(label));
  undo.SetArgument1(CArg(m_label));
  CCmdMacro macro;
  macro.Add(item);
  macro.AddUndo(undo);
  Send(macro);
}

void CPrxColourItem::SetColour(const CColour8& colour) {
  if (colour == m_colour) return;
  CCmdItem item = Address(cmd::SetColour);
  CCmdItem undo = item;
  item.SetArgument1(CArg(colour));
  undo.SetArgument1(CArg(m_colour));
  CCmdMacro macro;
  macro.Add(item);
  macro.AddUndo(undo);
  Send(macro);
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
    case cmd::GetLabel: StoreLabel(item.GetArgument1().GetString()); return;
    case cmd::GetColour: StoreColour(CColour8(item.GetArgument1().GetColour())); return;
    case cmd::GetValue:
      StoreColour(CColour8(item.GetArgument1().GetColour()));
      StoreLabel(item.GetArgument2().GetString());
      return;
    default: return;
  }
}

void CPrxColourItem::StoreLabel(const std::string& label) {
  if (label == m_label) return;
  m_label = label;
  Notify(NOTIFY_LABEL);
}

void CPrxColourItem::StoreColour(const CColour8& colour) {
  if (colour == m_colour) return;
  m_colour = colour;
  Notify(NOTIFY_COLOUR1);
}
