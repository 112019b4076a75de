/*
 * Keeps a clipboard value that may be of several kinds, with m_type telling which was assigned
 * last. An assignment sets the tag and fills that kind's own storage, leaving the other kinds'
 * members as they were, so m_type must be consulted before a member is read. BuildAhead follows
 * the same tag.
 */
#include "clipboard/PrxClip.h"

#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxPersWheel.h"

namespace {

// Tag and member must belong together, which the compiler can't check: each caller pairs them by
// hand.
template <typename Member, typename Value>
CPrxClip& Take(CPrxClip& clip, TClipboardType& type, TClipboardType tag, Member& member, const Value& value) {
  type = tag;
  member = value;
  return clip;
}

}  // namespace

CPrxClip& CPrxClip::operator=(const CPrxPersManufacturer& manufacturer) {
  return Take(*this, m_type, ctManufacturer, m_manufacturer, manufacturer);
}
CPrxClip& CPrxClip::operator=(const CPrxPersModel& model) { return Take(*this, m_type, ctModel, m_model, model); }
CPrxClip& CPrxClip::operator=(const CPrxPersMode& mode) { return Take(*this, m_type, ctMode, m_mode, mode); }
CPrxClip& CPrxClip::operator=(const CPrxPersSub& sub) { return Take(*this, m_type, ctSub, m_sub, sub); }
CPrxClip& CPrxClip::operator=(const CPrxPersWheel& wheel) { return Take(*this, m_type, ctWheel, m_wheel, wheel); }
CPrxClip& CPrxClip::operator=(const CPrxPersSlot& slot) { return Take(*this, m_type, ctSlot, m_slot, slot); }
CPrxClip& CPrxClip::operator=(const CPrxPersRange& range) { return Take(*this, m_type, ctRange, m_range, range); }
CPrxClip& CPrxClip::operator=(unsigned value) { return Take(*this, m_type, ctUnsigned, m_unsigned, value); }
CPrxClip& CPrxClip::operator=(const CConnection& connection) {
  return Take(*this, m_type, ctConnection, m_connection, connection);
}
CPrxClip& CPrxClip::operator=(const std::string& text) { return Take(*this, m_type, ctString, m_string, text); }
CPrxClip& CPrxClip::operator=(float value) { return Take(*this, m_type, ctFloat, m_float, value); }

// Doesn't go through Take, because the address is split over two members, the four bytes and the
// port.
CPrxClip& CPrxClip::operator=(const CIpAddress& address) {
  m_type = ctIpAddress;
  for (unsigned i = 0; i < 4; ++i) m_ip[i] = address.GetByte(i);
  m_port = address.GetPort();
  return *this;
}

// Goes by the tag, since m_model keeps its content after, say, a float is assigned; that clip
// gives null, which CBuildAhead::Add ignores.
std::shared_ptr<CPrebuiltCommands> CPrxClip::BuildAhead() {
  if (m_type == ctModel) return m_model.BuildAhead();
  if (m_type == ctManufacturer) return m_manufacturer.BuildAhead();
  return nullptr;
}
