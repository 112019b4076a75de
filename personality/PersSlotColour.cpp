/*
 * Holds the colour and label of one position in a slot and answers commands about them. Receive
 * either changes the two through SetColour and SetLabel or sends a reply with the values asked
 * for. A change that differs from the stored value drops the digest, marks this object and its
 * slot modified, and then goes upwards as a notification carrying the position.
 */
#include "personality/PersSlotColour.h"

#include "app/Notify.h"
#include "personality/PersSlot.h"

CPersSlotColour::CPersSlotColour(CPersSlot* slot, TCmdRecepient recepient)
    : CEnginePart(slot, recepient), m_slot(slot) {}

CPersSlotColour::CPersSlotColour(CPersSlot* slot, TCmdRecepient recepient, const CColour8& colour,
                                 std::string_view label)
    : CEnginePart(slot, recepient), m_colour(colour), m_label(label), m_slot(slot) {}

CPersSlotColour::~CPersSlotColour() = default;

int CPersSlotColour::GetIndex() const { return m_slot ? m_slot->IndexOf(this) : -1; }

// The slot is told only when the flag turns from clear to set, so repeated edits cost nothing
// further up.
void CPersSlotColour::SetModified(bool modified) {
  if (m_modified == modified) return;
  m_modified = modified;
  if (modified && m_slot) m_slot->SetModified(true);
}

void CPersSlotColour::SetColour(const CColour8& colour, bool) {
  // An equal colour stops here, so setting the same value again neither marks anything modified
  // nor notifies.
  if (colour == m_colour) return;
  m_colour = colour;
  InvalidateDigest();
  SetModified(true);
  Notify(NOTIFY_COLOUR1);
}

void CPersSlotColour::SetLabel(const std::string& label, bool) {
  if (label == m_label) return;
  m_label = label;
  InvalidateDigest();
  SetModified(true);
  Notify(NOTIFY_LABEL);
}

void CPersSlotColour::Notify(unsigned int code) {
  CCmdItem item(GetRecipient(), cmd::Notify);
  // The slot fills in the levels above and returns the one where this colour's own position
  // belongs.
  if (m_slot) item.SetIndex(static_cast<unsigned int>(m_slot->SetIndex(item)), GetIndex());
  item.SetArgument1(CArg(code));
  NotifyUpwards(item);
}

void CPersSlotColour::SendDigest() {
  CCmdItem item(GetRecipient(), cmd::ccDigest);
  item.SetArgument1(CArg(GetDigest()));
  CCmdMacro macro;
  macro.Add(std::move(item));
  Send(std::move(macro));
}

CDigest CPersSlotColour::CalculateDigest() const {
  CHash hash;
  hash.Input(m_colour);
  hash.Input(m_label);
  return hash.Get();
}

void CPersSlotColour::Receive(const CCmdItem& item) {
  CCmdItem reply = item;
  // The reply keeps the request's command and indices, so the sender can match it; only the
  // arguments are replaced.
  reply.ClearArguments();
  switch (item.GetCommand()) {
    case cmd::GetLabel:
      reply.SetArgument1(CArg(m_label));
      break;
    case cmd::GetColour:
      reply.SetArgument1(CArg(m_colour));
      break;
    case cmd::GetValue:
      reply.SetArgument1(CArg(m_colour));
      reply.SetArgument2(CArg(m_label));
      break;
    case cmd::Set:
      // Each setter compares and notifies for itself, so one Set gives no, one or two
      // notifications, and no reply.
      SetColour(CColour8(item.GetArgument1().GetColour(0)), false);
      SetLabel(item.GetArgument2().GetString(), false);
      return;
    case cmd::ccDigest:
      reply.SetArgument1(CArg(GetDigest()));
      break;
    default:
      return;
  }
  CCmdMacro macro;
  macro.Add(std::move(reply));
  Send(std::move(macro));
}
