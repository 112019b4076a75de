/*
 * Holds one DMX band and keeps its owner, a wheel or a slot, in step with it. A setter that
 * changes a value stores it, drops the cached digest, tells the owner its channels changed, marks
 * the range and its owner modified and sends a notice upwards, in that order. Receive turns remote
 * commands into those setters or into replies. Initialise and Load replace the fields without
 * marking anything modified or sending a notice.
 */
#include "personality/PersRange.h"

#include <algorithm>

#include "app/Notify.h"
#include "personality/PersSlot.h"
#include "personality/PersWheel.h"

namespace {

// Construction, Initialise, SetOffset and Load pass offsets through here, so m_offset stays within
// 0..511: 600 becomes 511.
unsigned int ClampOffset(unsigned int offset) { return std::min(offset, CDmxRange::c_max_offset); }

}  // namespace

// The wheel is passed twice, as the engine part's owner and as the typed pointer; the slot stays
// null, so at most one of m_wheel and m_slot is set.
CPersRange::CPersRange(CPersWheel* wheel, TCmdRecepient recepient, const CDmxRange& range)
    : CPersRange(wheel, wheel, nullptr, recepient, range) {}

CPersRange::CPersRange(CPersSlot* slot, TCmdRecepient recepient, const CDmxRange& range)
    : CPersRange(slot, nullptr, slot, recepient, range) {}

// The fields are set directly rather than through Initialise: a new part's digest is stale from the
// start, so there is nothing to invalidate but the owner's channel bookkeeping.
CPersRange::CPersRange(CEnginePart* owner, CPersWheel* wheel, CPersSlot* slot, TCmdRecepient recepient,
                       const CDmxRange& range)
    : CEnginePart(owner, recepient),
      m_offset(ClampOffset(range.GetOffset())),
      m_min(range.GetMin()),
      m_max(range.GetMax()),
      m_type(range.GetType()),
      m_wheel(wheel),
      m_slot(slot) {
  InvalidateOwner();
}

CPersRange::~CPersRange() = default;

// Detaches the range as well: with both pointers null, GetIndex gives -1 and later edits reach
// neither wheel nor slot.
void CPersRange::Initialise(const CDmxRange& range) {
  InvalidateDigest();
  m_wheel = nullptr;
  m_slot = nullptr;
  m_type = range.GetType();
  m_min = range.GetMin();
  m_max = range.GetMax();
  m_offset = ClampOffset(range.GetOffset());
  m_modified = false;
}

int CPersRange::GetIndex() const {
  if (m_wheel) return m_wheel->IndexOf(this);
  if (m_slot) return m_slot->IndexOf(this);
  return -1;
}

void CPersRange::InvalidateOwner() {
  if (m_slot)
    m_slot->InvalidateCountChannel();
  else if (m_wheel)
    m_wheel->InvalidateCountChannel();
}

void CPersRange::SetModified(bool modified) {
  // The owner is told only when the flag goes from clear to set; further edits of a range already
  // marked stop here.
  if (m_modified == modified) return;
  m_modified = modified;
  if (!modified) return;
  if (m_wheel)
    m_wheel->SetModified(true);
  else if (m_slot)
    m_slot->SetModified(true);
}

void CPersRange::MarkModified() { SetModified(true); }

void CPersRange::SetOffset(unsigned int offset, bool silent) {
  // Clamped before the comparison, so asking for 600 on a range already at 511 changes nothing.
  offset = ClampOffset(offset);
  if (offset == m_offset) return;
  m_offset = offset;
  InvalidateDigest();
  InvalidateOwner();
  // A silent change leaves the modified flag alone and sends no notice, but the digest and the
  // owner's channel data are already refreshed.
  if (silent) return;
  MarkModified();
  Notify(NOTIFY_OFFSET);
}

// The notice goes last, so a listener that asks back finds the new type and a digest marked stale.
void CPersRange::SetType(TRangeType type) {
  if (type == m_type) return;
  m_type = type;
  InvalidateDigest();
  InvalidateOwner();
  MarkModified();
  Notify(NOTIFY_TYPE);
}

void CPersRange::SetMin(unsigned char min) {
  if (min == m_min) return;
  m_min = min;
  InvalidateDigest();
  InvalidateOwner();
  MarkModified();
  Notify(NOTIFY_MIN);
}

void CPersRange::SetMax(unsigned char max) {
  if (max == m_max) return;
  m_max = max;
  InvalidateDigest();
  InvalidateOwner();
  MarkModified();
  Notify(NOTIFY_MAX);
}

void CPersRange::Flip() {
  if (m_min == m_max) return;
  // Swapped directly rather than through SetMin and SetMax, so both bounds are in place before the
  // first notice: 0..255 is already 255..0 when NOTIFY_MIN goes out.
  std::swap(m_min, m_max);
  InvalidateDigest();
  InvalidateOwner();
  MarkModified();
  Notify(NOTIFY_MIN);
  Notify(NOTIFY_MAX);
}

void CPersRange::Notify(unsigned int code) {
  CCmdItem item(GetRecipient(), cmd::Notify);
  // The owner fills in the indices that lead to it and returns the level at which the range adds
  // its own position; without an owner that is level 1 with index -1.
  int level = 1;
  if (m_wheel)
    level = m_wheel->SetIndex(item);
  else if (m_slot)
    level = m_slot->SetIndex(item);
  item.SetIndex(static_cast<unsigned int>(level), GetIndex());
  item.SetArgument1(CArg(code));
  NotifyUpwards(item);
}

void CPersRange::SendDigest() {
  CCmdItem item(GetRecipient(), cmd::ccDigest);
  item.SetArgument1(CArg(GetDigest()));
  CCmdMacro macro;
  macro.Add(std::move(item));
  Send(std::move(macro));
}

// The modified flag and the owner stay out, so ranges with the same four fields have equal
// digests.
CDigest CPersRange::CalculateDigest() const {
  CHash hash;
  hash.Input(m_offset);
  hash.Input(static_cast<int>(m_min));
  hash.Input(static_cast<int>(m_max));
  hash.Input(static_cast<int>(m_type));
  return hash.Get();
}

void CPersRange::Save(pugi::xml_node parent) const { GetDmxRange().Save(parent); }

void CPersRange::Load(pugi::xml_node node) {
  if (!node) return;
  // Loading starts from the current values, so a field the element leaves untouched keeps what it
  // had.
  CDmxRange range = GetDmxRange();
  range.Load(node);
  m_type = range.GetType();
  m_min = range.GetMin();
  m_max = range.GetMax();
  const unsigned int offset = ClampOffset(range.GetOffset());
  InvalidateDigest();
  if (offset != m_offset) {
    m_offset = offset;
    InvalidateOwner();
  }
  // The fields now match what was read, so nothing is left to save.
  m_modified = false;
}

void CPersRange::Receive(const CCmdItem& item) {
  CCmdMacro replies;
  CCmdItem reply = item;
  // The reply keeps the request's command and addressing but not the values the asker sent.
  reply.ClearArguments();
  const unsigned int a1 = item.GetArgument1();
  const unsigned int a2 = item.GetArgument2();
  switch (item.GetCommand()) {
    case cmd::ccFlip:
      Flip();
      break;
    case cmd::ccGetType:
      // The request carries the value the asker already has, and a reply goes out only when it
      // differs.
      if (a1 != static_cast<unsigned int>(m_type)) {
        reply.SetArgument1(CArg(static_cast<unsigned int>(m_type)));
        replies.Add(reply);
      }
      break;
    case cmd::ccGetOffsetType:
      // One difference is enough to send both: at offset 3, a request with 5 and the right type
      // gets 3 and the type back.
      if (a1 != m_offset || a2 != static_cast<unsigned int>(m_type)) {
        reply.SetArgument1(CArg(m_offset));
        reply.SetArgument2(CArg(static_cast<unsigned int>(m_type)));
        replies.Add(reply);
      }
      break;
    case cmd::ccGetMin:
      reply.SetArgument1(CArg(static_cast<unsigned int>(m_min)));
      replies.Add(reply);
      break;
    case cmd::ccSetMin:
      SetMin(static_cast<unsigned char>(a1));
      break;
    case cmd::ccGetMax:
      reply.SetArgument1(CArg(static_cast<unsigned int>(m_max)));
      replies.Add(reply);
      break;
    case cmd::ccSetMax:
      SetMax(static_cast<unsigned char>(a1));
      break;
    case cmd::ccGetMinMax:
      if (static_cast<unsigned char>(a1) != m_min || static_cast<unsigned char>(a2) != m_max) {
        reply.SetArgument1(CArg(static_cast<unsigned int>(m_min)));
        reply.SetArgument2(CArg(static_cast<unsigned int>(m_max)));
        replies.Add(reply);
      }
      break;
    case cmd::ccSetMinMax:
      // Each setter ignores an equal value, so only a bound that really changes is announced.
      SetMin(static_cast<unsigned char>(a1));
      SetMax(static_cast<unsigned char>(a2));
      break;
    case cmd::ccGetOffset:
      if (a1 != m_offset) {
        reply.SetArgument1(CArg(m_offset));
        replies.Add(reply);
      }
      break;
    case cmd::ccSetOffset:
      SetOffset(a1, false);
      break;
    case cmd::ccDigest:
      reply.SetArgument1(CArg(GetDigest()));
      replies.Add(reply);
      break;
    default:
      break;
  }
  // Setters and unknown commands leave the macro empty, and then nothing is sent.
  if (replies.GetCount() > 0) Send(std::move(replies));
}
