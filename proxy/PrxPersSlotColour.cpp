/*
 * Keeps a cached colour and label in step with the engine and turns edits into undoable batches.
 * An edit does not touch the cache: it goes out through the slot, and the cached values change
 * when an answer reaches Receive. A notification or a differing digest leads to a request, whose
 * answer is then stored. The position is looked up in the slot's list each time it is needed.
 */
#include "proxy/PrxPersSlotColour.h"

#include <utility>

#include "app/Notify.h"
#include "core/CmdMacro.h"
#include "core/ContentRecords.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/Requests.h"

bool CPrxPersSlotColour::TakeContent(content::CReader& reader) {
  content::TColour colour;
  if (!reader.Get(colour)) return false;
  // As the answer's colour argument carries it.
  m_colour = CColour8(CColour16(colour.colour));
  m_label = std::move(colour.label);
  return true;
}

CDigest CPrxPersSlotColour::CalculateDigest() const {
  CHash hash;
  hash.Input(m_colour);
  hash.Input(m_label);
  return hash.Get();
}

void CPrxPersSlotColour::InvalidateDigest() {
  // A stale mark has already reached the slot, so repeats stop here.
  if (GetStale()) return;
  CSubject::InvalidateDigest();
  if (m_slot) m_slot->InvalidateDigest();
}

int CPrxPersSlotColour::GetIndex() const { return m_slot ? m_slot->IndexOf(this) : -1; }

int CPrxPersSlotColour::SetIndex(CCmdItem& item) const {
  const int level = m_slot ? m_slot->SetIndex(item) : 0;
  item.SetIndex(static_cast<unsigned>(level), GetIndex());
  return level + 1;
}

void CPrxPersSlotColour::Send(const CCmdMacro& macro) {
  if (m_slot) m_slot->Send(macro);
}

void CPrxPersSlotColour::Set(const CColour8& colour, const std::string& label) {
  if (colour == m_colour && label == m_label) return;
  CCmdItem item(m_recepient, cmd::Set);
  SetIndex(item);
  // Copied once the path is set, so both items address the same colour; the undo then takes the
  // cached values from before the edit.
  CCmdItem undo(item);
  item.SetArgument1(CArg(colour));
  item.SetArgument2(CArg(label));
  undo.SetArgument1(CArg(m_colour));
  undo.SetArgument2(CArg(m_label));
  Send(Undoable(item, undo));
}

void CPrxPersSlotColour::Receive(const CCmdItem& item) {
  const CArg& a1 = item.GetArgument1();
  auto colour = [&] { StoreAnswer(*this, m_colour, CColour8(a1.GetColour(0)), NOTIFY_COLOUR1); };
  auto label = [&](const CArg& text) { StoreAnswer(*this, m_label, text.GetString(), NOTIFY_LABEL); };
  CCmdMacro requests;
  switch (item.GetCommand()) {
    case cmd::Notify:
      switch (a1.GetUnsigned()) {
        case NOTIFY_MODIFIED:
        case NOTIFY_RELEASE: break;
        case NOTIFY_COLOUR1: requests = Requests(item, {cmd::GetColour}); break;
        case NOTIFY_LABEL: requests = Requests(item, {cmd::GetLabel}); break;
        default: requests = Requests(item, {cmd::GetValue}); break;
      }
      break;
    case cmd::GetLabel: label(a1); break;
    case cmd::GetColour: colour(); break;
    case cmd::GetValue:
      colour();
      label(item.GetArgument2());
      break;
    case cmd::ccDigest:
      // A differing digest does not say which value changed, so the made-up notification falls to
      // the default case above and asks for both.
      if (static_cast<CDigest>(a1) != GetDigest()) Receive(MadeUpNotify(item, NOTIFY_UNKNOWN));
      break;
    default: break;
  }
  if (requests.GetCount() > 0) Send(requests);
}

void CPrxPersSlotColour::AddUndosCreate(CCmdMacro& macro) const {
  // Addressed to the slot, since the colour itself is gone when this undo runs; its position
  // follows the slot's path as one more level.
  CCmdItem add(m_slot ? m_slot->GetRecepient() : m_recepient, cmd::ccAddColour);
  const int level = m_slot ? m_slot->SetIndex(add) : 0;
  add.SetIndex(static_cast<unsigned>(level), GetIndex());
  add.SetArgument1(CArg(m_colour));
  add.SetArgument2(CArg(m_label));
  macro.AddUndo(std::move(add));
  AddUndos(macro);
}
