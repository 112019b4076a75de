/*
 * Converts a MIDI address between its fields, a packed integer and a text label. Assignment from
 * an integer unpacks the fields with shifts and masks; Load cuts a text at its dashes and scans
 * each piece for a keyword and a number. A piece that does not read gets a default, so Load sets
 * all the fields whatever the text.
 */
#include "core/MidiAddress.h"

#include "core/Printf.h"
#include "core/Scan.h"

namespace {

// Splits at the first '-'; without one, both halves are the whole text.
void Cut(const std::string& text, std::string& head, std::string& tail) {
  const std::size_t dash = text.find('-');
  head = text.substr(0, dash);
  tail = dash == std::string::npos ? text : text.substr(dash + 1);
}

// The scanf pattern "<lead blanks?>keyword %i|%u" on one field of the text.
bool ReadKeyword(const std::string& field, bool skip_lead, const char* keyword, bool as_int, uint32_t& out) {
  std::size_t pos = 0;
  if (skip_lead) scan::SkipSpace(field, pos);
  if (!scan::Literal(field, pos, keyword)) return false;
  scan::SkipSpace(field, pos);
  if (!as_int) return scan::Unsigned(field, pos, out);
  int32_t value = 0;
  if (!scan::Int(field, pos, value)) return false;
  out = static_cast<uint32_t>(value);
  return true;
}

}  // namespace

// 0x913C gives index 0x3C (60), channel 1 and message type 9. Bits above 15 are ignored, and the
// masked channel is 0 to 15, so an unpacked address never holds c_any_channel.
CMidiAddress& CMidiAddress::operator=(unsigned int packed) {
  m_index = static_cast<uint8_t>(packed & 0xFFu);
  m_channel = static_cast<int32_t>((packed >> 8) & 0x0Fu);
  m_message_type = static_cast<TMidiMessageType>((packed >> 12) & 0x0Fu);
  return *this;
}

// Not transitive: channel 1 matches -1 and -1 matches channel 2, yet 1 does not match 2. Type and
// index must agree even when the channel is a wildcard.
bool CMidiAddress::CompareX(const CMidiAddress& other) const {
  if (m_channel == c_any_channel || other.m_channel == c_any_channel)
    return m_message_type == other.m_message_type && m_index == other.m_index;
  return *this == other;
}

std::string CMidiAddress::GetLabel() const {
  return strfmt::Printf("Channel %i - Message %u - Index %u", m_channel, static_cast<unsigned>(m_message_type),
                        static_cast<unsigned>(m_index));
}

// Leaves the channel out, so addresses that differ only in channel share this text.
std::string CMidiAddress::GetLabelShort() const {
  return MessageTypeToString(m_message_type) + strfmt::Printf(" - Index %u", static_cast<unsigned>(m_index));
}

// The type can hold a value without an enumerator, such as 0 to 7 from a packed address below
// 0x8000; those reach "Unknown".
std::string CMidiAddress::MessageTypeToString(TMidiMessageType type) {
  switch (type) {
    case MIDI_NOTE_OFF: return "Note Off";
    case MIDI_NOTE_ON: return "Note On";
    case MIDI_AFTER_TOUCH: return "AfterTouch";
    case MIDI_CONTROL_CHANGE: return "Control Change";
    case MIDI_PROGRAM_CHANGE: return "Program Change";
    case MIDI_CHANNEL_PRESSURE: return "Channel Pressure";
    case MIDI_PITCH_WHEEL: return "Pitch Wheel";
    case MIDI_CLOCK: return "Clock";
  }
  return "Unknown";
}

// "Channel 3 - Message 9 - Index 60" is cut into "Channel 3 ", " Message 9 " and " Index 60". The
// blank after each dash stays on the later pieces, which is why only those are read with
// skip_lead.
void CMidiAddress::Load(const std::string& text) {
  std::string channel_field, rest, message_field, index_field;
  Cut(text, channel_field, rest);
  Cut(rest, message_field, index_field);
  uint32_t value = 0;
  if (ReadKeyword(channel_field, false, "Channel", true, value) ||
      ReadKeyword(channel_field, false, "channel", true, value))
    m_channel = static_cast<int32_t>(value);
  else
    m_channel = c_any_channel;
  m_message_type =
      ReadKeyword(message_field, true, "Message", false, value) ? static_cast<TMidiMessageType>(value) : MIDI_NOTE_OFF;
  m_index = ReadKeyword(index_field, true, "Index", false, value) ? static_cast<uint8_t>(value) : 0;
}
