/*
 * Keeps a local copy of one DMX range and turns edits into command batches. A change notice
 * reaches Receive, which sends get requests through the owner; the answers come back to Receive,
 * which stores them and tells observers. The setters leave the cached fields alone: they send the
 * new value with the cached one as its undo, and the cache follows once the engine answers.
 * Addresses and stale marks run through the owner, which is either a part or a slot.
 */
#include "proxy/PrxPersRange.h"

#include <utility>

#include "app/Notify.h"
#include "core/CmdMacro.h"
#include "core/ContentRecords.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/Requests.h"

CPrxPersRange::CPrxPersRange(CPrxPersWheel* wheel, TCmdRecepient recepient)
    : m_wheel(wheel), m_type(rtControl), m_recepient(recepient) {}

CPrxPersRange::CPrxPersRange(CPrxPersSlot* slot, TCmdRecepient recepient)
    : m_slot(slot), m_type(rtOn), m_recepient(recepient) {}

// Receive compares this hash with the one the engine sends, so the order of the fields and their
// widening to int are part of the contract. A change here alone would make equal ranges look
// different and be fetched again.
CDigest CPrxPersRange::CalculateDigest() const {
  CHash hash;
  hash.Input(m_offset);
  hash.Input(static_cast<int>(m_min));
  hash.Input(static_cast<int>(m_max));
  hash.Input(static_cast<int>(m_type));
  return hash.Get();
}

void CPrxPersRange::InvalidateDigest() {
  // A range that is already stale passed the mark to its owner when it first went stale, so the
  // walk up stops here.
  if (GetStale()) return;
  CSubject::InvalidateDigest();
  if (m_wheel)
    m_wheel->InvalidateDigest();
  else if (m_slot)
    m_slot->InvalidateDigest();
}

void CPrxPersRange::Initialise() {
  m_offset = 0;
  m_min = 0;
  m_max = 255;
}

int CPrxPersRange::GetIndex() const {
  if (m_wheel) return m_wheel->IndexOf(this);
  if (m_slot) return m_slot->IndexOf(this);
  return -1;
}

int CPrxPersRange::IndexInEngine() const {
  if (m_wheel) return m_wheel->IndexInEngine(this);
  if (m_slot) return m_slot->IndexInEngine(this);
  return -1;
}

// The owner fills its own levels first and returns the next free one. If it returns 4, this
// range's position goes to level 4 and the result is 5.
int CPrxPersRange::SetIndex(CCmdItem& item) const {
  const int level = m_wheel ? m_wheel->SetIndex(item) : m_slot ? m_slot->SetIndex(item) : 0;
  item.SetIndex(static_cast<unsigned>(level), IndexInEngine());
  return level + 1;
}

void CPrxPersRange::Send(const CCmdMacro& macro) {
  if (m_wheel)
    m_wheel->Send(macro);
  else if (m_slot)
    m_slot->Send(macro);
}

// A part is told directly; a slot first marks its own offset list stale and then tells its part.
void CPrxPersRange::InvalidateOffset() {
  if (m_wheel)
    m_wheel->InvalidateCountChannel();
  else if (m_slot)
    m_slot->InvalidateOffsets();
}

void CPrxPersRange::StoreOffset(unsigned offset) {
  if (StoreAnswer(*this, m_offset, offset, NOTIFY_OFFSET)) InvalidateOffset();
}

// Notices only collect requests and answers only store values. The requests leave together in one
// batch at the end.
void CPrxPersRange::Receive(const CCmdItem& item) {
  const unsigned a1 = item.GetArgument1().GetUnsigned();
  const unsigned a2 = item.GetArgument2().GetUnsigned();
  CCmdMacro requests;
  switch (item.GetCommand()) {
    case cmd::Notify:
      switch (a1) {
        case NOTIFY_UNKNOWN:
          requests.Add(ConditionalGet(item, cmd::ccGetOffsetType, CArg(m_offset), CArg(static_cast<unsigned>(m_type))));
          requests.Add(ConditionalGet(item, cmd::ccGetMinMax, CArg(static_cast<unsigned>(m_min)),
                                      CArg(static_cast<unsigned>(m_max))));
          break;
        // Passed on to the observers; nothing is asked of the engine.
        case NOTIFY_RELEASE: Notify(NOTIFY_RELEASE); break;
        case NOTIFY_TYPE: requests.Add(ConditionalGet(item, cmd::ccGetType, CArg(static_cast<unsigned>(m_type)))); break;
        case NOTIFY_OFFSET: requests.Add(ConditionalGet(item, cmd::ccGetOffset, CArg(m_offset))); break;
        case NOTIFY_MAX: requests = Requests(item, {cmd::ccGetMax}); break;
        case NOTIFY_MIN: requests = Requests(item, {cmd::ccGetMin}); break;
        default: break;
      }
      break;
    case cmd::ccGetType: StoreAnswer(*this, m_type, static_cast<TRangeType>(a1), NOTIFY_TYPE); break;
    case cmd::ccGetOffsetType:
      StoreOffset(a1);
      StoreAnswer(*this, m_type, static_cast<TRangeType>(a2), NOTIFY_TYPE);
      break;
    case cmd::ccGetMin: StoreAnswer(*this, m_min, static_cast<unsigned char>(a1), NOTIFY_MIN); break;
    case cmd::ccGetMax: StoreAnswer(*this, m_max, static_cast<unsigned char>(a1), NOTIFY_MAX); break;
    case cmd::ccGetMinMax:
      StoreAnswer(*this, m_min, static_cast<unsigned char>(a1), NOTIFY_MIN);
      StoreAnswer(*this, m_max, static_cast<unsigned char>(a2), NOTIFY_MAX);
      break;
    case cmd::ccGetOffset: StoreOffset(a1); break;
    case cmd::ccDigest:
      // On a mismatch the range sends itself a NOTIFY_UNKNOWN, which fetches offset, type, minimum
      // and maximum again. Equal digests cost no further traffic.
      if (static_cast<CDigest>(item.GetArgument1()) != GetDigest()) Receive(MadeUpNotify(item, NOTIFY_UNKNOWN));
      break;
    default: break;
  }
  if (requests.GetCount() > 0) Send(requests);
}

// Writes the fields directly and notifies nobody. When the record can't be read the fields keep
// their values.
bool CPrxPersRange::TakeContent(content::CReader& reader) {
  content::TRange range;
  if (!reader.Get(range)) return false;
  m_offset = range.offset;
  m_type = range.type;
  m_min = static_cast<unsigned char>(range.min);
  m_max = static_cast<unsigned char>(range.max);
  return true;
}

CCmdItem CPrxPersRange::Address(TCmdCommand command) const {
  CCmdItem item(m_recepient, command);
  SetIndex(item);
  return item;
}

// Both limits travel in one item, so one undo brings both back. With 0 and 255 cached, a call with
// 10 and 20 sends 10 and 20 and keeps 0 and 255 as the undo.
void CPrxPersRange::SetMinMax(unsigned char min, unsigned char max) {
  if (min == m_min && max == m_max) return;
  CCmdItem item = Address(cmd::ccSetMinMax);
  item.SetArgument1(CArg(static_cast<unsigned>(min)));
  item.SetArgument2(CArg(static_cast<unsigned>(max)));
  CCmdItem undo = Address(cmd::ccSetMinMax);
  undo.SetArgument1(CArg(static_cast<unsigned>(m_min)));
  undo.SetArgument2(CArg(static_cast<unsigned>(m_max)));
  Send(Undoable(item, undo));
}

void CPrxPersRange::SetOffset(unsigned offset) {
  if (offset != m_offset) Send(UndoableSet(Address(cmd::ccSetOffset), CArg(offset), CArg(m_offset)));
}

void CPrxPersRange::SetMin(unsigned char min) {
  if (min != m_min)
    Send(UndoableSet(Address(cmd::ccSetMin), CArg(static_cast<unsigned>(min)), CArg(static_cast<unsigned>(m_min))));
}

void CPrxPersRange::SetMax(unsigned char max) {
  if (max != m_max)
    Send(UndoableSet(Address(cmd::ccSetMax), CArg(static_cast<unsigned>(max)), CArg(static_cast<unsigned>(m_max))));
}

void CPrxPersRange::Flip() {
  // The same item serves as edit and undo, since flipping twice restores the range.
  const CCmdItem flip = Address(cmd::ccFlip);
  Send(Undoable(flip, flip));
}

// The type is not among these items; AddUndosCreate hands it over as the argument of the add.
void CPrxPersRange::AddUndos(CCmdMacro& macro) const {
  AddUndoSet(macro, Address(cmd::ccSetOffset), CArg(m_offset));
  AddUndoSet(macro, Address(cmd::ccSetMin), CArg(static_cast<unsigned>(m_min)));
  AddUndoSet(macro, Address(cmd::ccSetMax), CArg(static_cast<unsigned>(m_max)));
}

void CPrxPersRange::AddUndoOffset(CCmdMacro& macro) const {
  AddUndoSet(macro, Address(cmd::ccSetOffset), CArg(m_offset));
}

void CPrxPersRange::AddUndosCreate(CCmdMacro& macro) const {
  // The add goes to the owner, because the range does not exist when the undo runs. Its position
  // is written one level below the owner's path. The add must come before the items of AddUndos,
  // which address the range at that position.
  CCmdItem add(m_wheel ? m_wheel->GetRecepient() : m_slot ? m_slot->GetRecepient() : m_recepient, cmd::ccAddRange);
  const int level = m_wheel ? m_wheel->SetIndex(add) : m_slot ? m_slot->SetIndex(add) : 0;
  add.SetIndex(static_cast<unsigned>(level), IndexInEngine());
  add.SetArgument1(CArg(static_cast<unsigned>(m_type)));
  macro.AddUndo(std::move(add));
  AddUndos(macro);
}
