// Kind names, display labels, stored texts and the XML element of a typed argument.
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "core/Arg.h"
#include "core/AsciiCase.h"
#include "core/Lexical.h"
#include "core/Xml.h"

namespace {

// An entry's position is its TArgumentType value, so the order must follow the enumeration. Save
// writes these texts as the type attribute and Load matches against them, so renaming one also
// changes what stored arguments need to say.
constexpr std::array<const char*, 38> c_type_names = {
    "Float",           "Unsigned",         "String",        "Colour",
    "Play State",      "Bool",             "Coordinate",    "Time",
    "MIDI Address",    "Command",          "Cue Condition", "Cue State",
    "Playback Function", "Shape",          "Frame",         "Date",
    "Date and Time",   "Weekday and Time", "Tempo Divider", "Action",
    "Actionlist",      "IpAddress",        "Version",       "Digest",
    "DmxAddress",      "Range",            "MacAddress",    "Path",
    "Money",           "Image",            "Percentage",    "Point",
    "Cue Number",      "UDP Message",      "MIDI Message",  "Connection",
    "Timecode",        "Unknown",
};

// Fixed notation with `decimals` places, with a point whatever the process locale ("%.Nf").
std::string Fixed(double value, int decimals) {
  // A double has at most 309 digits before the point, so with a sign, the point and the at most 4
  // decimals requested in these functions the text fits.
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return {};
  return std::string(buffer, end);
}

std::string Unsigned(unsigned int value) { return std::to_string(value); }

// One number the way "%f" scans it: leading blanks skipped, the longest number taken. Advances
// `text` past it; false when no number starts there.
bool ScanFloat(std::string_view& text, float& out) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  // The sign is dropped from a copy, so a failed scan leaves `text` at the sign; only the leading
  // blanks are gone by then.
  std::string_view body = text;
  // from_chars accepts no leading '+', unlike "%f", so one is taken off by hand.
  if (!body.empty() && body.front() == '+') body.remove_prefix(1);
  if (body.empty() || body.front() == '+') return false;
  float value = 0.0f;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  // A number beyond the range of float still counts as read: from_chars leaves `value` at 0 and
  // puts `end` after the digits.
  if (ec != std::errc() && ec != std::errc::result_out_of_range) return false;
  out = value;
  // Measured from the start of `text` rather than `body`, so that a dropped '+' is removed too.
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

// Six two-digit hexadecimal bytes separated by colons, either case; false changes nothing.
bool ParseMac(const std::string& text, CMacAddress& out) {
  // Six pairs and five colons make 6 * 2 + 5 = 17 characters. With the length settled here, no
  // index below can leave the text.
  if (text.size() != 17) return false;
  CMacAddress mac;
  for (std::size_t i = 0; i < 6; ++i) {
    // Each byte takes three characters with its colon: byte 2 has its digits at 6 and 7 and the
    // colon before it at 5.
    const std::size_t at = i * 3;
    if (i > 0 && text[at - 1] != ':') return false;
    const int high = lexical::HexDigit(text[at]);
    const int low = lexical::HexDigit(text[at + 1]);
    if (high < 0 || low < 0) return false;
    mac.bytes[i] = static_cast<uint8_t>(high * 16 + low);
  }
  out = mac;
  return true;
}

}  // namespace

std::string CArg::TypeToString(TArgumentType type) {
  if (type >= c_type_names.size()) return {};
  return c_type_names[type];
}

// The scan stops before atUnknown, so the name "Unknown" and a name that matches nothing both end
// at the same return.
TArgumentType CArg::StringToType(const std::string& name) {
  for (uint32_t type = 0; type < atUnknown; ++type) {
    if (EqualsIgnoringCase(name, c_type_names[type])) return static_cast<TArgumentType>(type);
  }
  return atUnknown;
}

// SaveToString falls back on this text for the kinds it doesn't list itself, so changing a label
// here can also change what is stored, and LoadFromString must still be able to read it.
std::string CArg::GetLabel() const {
  switch (m_type) {
    case atFloat:
    case atPercentage:
      // Rounded to a whole percentage: 0.256 shows as "26%". SaveToString has its own case for
      // these kinds because the label loses the decimals.
      return Fixed(m_value * 100, 0) + "%";
    case atUnsigned:
    case atCueCondition:
    case atCueState:
    case atPlaybackFunction:
    case atTempoDivider:
    case atShape:
      return Unsigned(GetUnsigned());
    case atString:
    case atAction:
    case atActionlist:
      return m_text;
    case atColour:
      return GetColour(0).GetString();
    case atBool:
      return m_payload[0] ? "On" : "Off";
    case atCoordinate: {
      const CCoordinate c = Read<CCoordinate>();
      return Fixed(c.GetX() * 100, 0) + "% : " + Fixed(c.GetY() * 100, 0) + "%";
    }
    case atTime:
      return Read<CTime>().GetStringSmart();
    case atMidiAddress:
      return Read<CMidiAddress>().GetLabelShort();
    case atFrame:
      return Read<CFrame>().GetString();
    case atDate:
      return Read<CDate>().Save();
    case atDateAndTime:
      return static_cast<CDateAndTime>(*this).GetString();
    case atWeekdayAndTime:
      return static_cast<CWeekdayAndTime>(*this).GetString();
    case atIpAddress:
      return Read<CIpAddress>().GetString();
    case atVersion:
      return Read<CVersion>().GetString();
    case atDigest:
      return Read<CDigest>().GetString();
    case atDmxAddress:
      return Read<CDmxAddress>().GetString();
    case atMacAddress: {
      const CMacAddress mac = Read<CMacAddress>();
      // Six pairs, five colons and the terminating zero need 18 characters.
      char buffer[24];
      std::snprintf(buffer, sizeof(buffer), "%02X:%02X:%02X:%02X:%02X:%02X", mac.bytes[0], mac.bytes[1],
                    mac.bytes[2], mac.bytes[3], mac.bytes[4], mac.bytes[5]);
      return buffer;
    }
    case atPath:
      return RareOrNone().path.string();
    case atCueNumber: {
      const CCueNumber n = Read<CCueNumber>();
      // The minor part is not padded: 3 and 5 give "3.5", 3 and 50 give "3.50".
      return Unsigned(n.GetMajor()) + "." + Unsigned(n.GetMinor());
    }
    case atTimecode:
      return Read<CTimecode>().GetString();
    case atUnknown:
      return "-";
    default:
      // Play State, Command, Range, Money, Image, Point, UDP and MIDI messages, Connection.
      return {};
  }
}

// Only kinds whose label is empty, shortened or rounded need a case here. Play State, for example,
// has no label but is stored as its number.
std::string CArg::SaveToString() const {
  switch (m_type) {
    case atFloat:
    case atPercentage:
      // Written as a plain fraction, so 0.256 is stored as "0.2560"; without a percent sign
      // LoadFromString does not divide it by 100.
      return Fixed(m_value, 4);
    case atPlayState:
      return Unsigned(GetUnsigned());
    case atShape:
      return {};
    case atColour: {
      // Slot 0 is written whatever its colour. The later slots follow, separated by spaces, up to
      // the first one equal to the zero colour, which ends the list.
      std::string text = GetColour(0).GetStringRgbcwau();
      for (unsigned int i = 1; i < c_max_colours; ++i) {
        const CColour16 colour = GetColour(i);
        if (colour == CColour16(CColour8(0u))) break;
        text += ' ';
        text += colour.GetStringRgbcwau();
      }
      return text;
    }
    case atCoordinate: {
      const CCoordinate c = Read<CCoordinate>();
      return Fixed(c.GetX(), 4) + " " + Fixed(c.GetY(), 4);
    }
    case atTime:
      return Read<CTime>().GetString();
    case atMidiAddress:
      return Read<CMidiAddress>().GetLabel();
    default:
      return GetLabel();
  }
}

// The reader is chosen by m_type, which this method does not set itself, so the type has to be
// right before the call; Load takes care of that order.
void CArg::LoadFromString(const std::string& text) {
  switch (m_type) {
    case atFloat:
    case atPercentage: {
      // Both the label and the stored form are accepted: "25%" gives 25 / 100 = 0.25, and "0.2500"
      // is taken as it is. Whatever follows the percent sign is ignored.
      const std::size_t percent = text.find('%');
      if (percent != std::string::npos)
        m_value = lexical::ToFloat(std::string_view(text).substr(0, percent)) / 100;
      else
        m_value = lexical::ToFloat(text);
      break;
    }
    case atUnsigned:
    case atPlayState:
    case atCueCondition:
    case atCueState:
    case atPlaybackFunction:
    case atTempoDivider:
      Write<uint32_t>(lexical::ToUInt32(text));
      break;
    case atString:
    case atAction:
    case atActionlist:
      m_text = text;
      break;
    case atColour: {
      std::string_view rest = text;
      for (unsigned int slot = 0; slot < 3; ++slot) {
        const std::size_t space = rest.find(' ');
        CColour16 colour = GetColour(slot);
        colour.Parse(std::string(rest.substr(0, space)));
        SetColourSlot(slot, colour);
        // The last colour has no space after it. Slots the text does not reach keep their colours:
        // with two colours given, slot 2 is untouched.
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
      }
      break;
    }
    case atBool:
      // Only "on", in either case, switches the value on; other texts, "1" and "true" among them,
      // give off.
      m_payload[0] = EqualsIgnoringCase(text, "on") ? 1 : 0;
      break;
    case atCoordinate: {
      CCoordinate c = Read<CCoordinate>();
      std::string_view rest = text;
      float x = 0.0f;
      float y = 0.0f;
      // Whatever reads is kept: a text with one number sets x alone.
      if (ScanFloat(rest, x)) {
        c.SetX(x);
        // For "0.2500 0.7500" the first scan leaves " 0.7500", and this one skips the blank and
        // reads y. If it fails, y keeps the value it had in the argument.
        if (ScanFloat(rest, y)) c.SetY(y);
      }
      Write(c);
      break;
    }
    case atTime: {
      CTime t = Read<CTime>();
      t.Load(text);
      Write(t);
      break;
    }
    case atMidiAddress: {
      CMidiAddress a = Read<CMidiAddress>();
      a.Load(text);
      Write(a);
      break;
    }
    case atFrame: {
      CFrame f = Read<CFrame>();
      f.Load(text);
      Write(f);
      break;
    }
    case atDate: {
      // Begins with a default date, whereas the time and frame cases begin with the value already
      // held.
      CDate d;
      d.Load(text);
      Write(d);
      break;
    }
    case atDateAndTime: {
      CDateAndTime v = static_cast<CDateAndTime>(*this);
      v.Parse(text.c_str());
      *this = v;
      break;
    }
    case atWeekdayAndTime: {
      CWeekdayAndTime v = static_cast<CWeekdayAndTime>(*this);
      v.ParseTechnical(text.c_str());
      *this = v;
      break;
    }
    case atIpAddress: {
      CIpAddress ip = Read<CIpAddress>();
      ip.Parse(text);
      Write(ip);
      break;
    }
    case atVersion:
      Write(CVersion(text));
      break;
    case atDigest: {
      CDigest d = Read<CDigest>();
      d.Parse(text);
      Write(d);
      break;
    }
    case atDmxAddress: {
      CDmxAddress a = Read<CDmxAddress>();
      // Load works on the copy `a`, so without the write in the handler the fields already read
      // would be lost with it. The exception still reaches the caller.
      try {
        a.Load(text);
      } catch (...) {
        Write(a);  // the fields read before the failure keep their new values
        throw;
      }
      Write(a);
      break;
    }
    case atMacAddress: {
      CMacAddress mac = Read<CMacAddress>();
      // A malformed address leaves the previous one in place.
      if (ParseMac(text, mac)) Write(mac);
      break;
    }
    case atPath:
      Rare().path = text;
      break;
    case atCueNumber:
      Write(CCueNumber(text));
      break;
    case atTimecode: {
      CTimecode tc = Read<CTimecode>();
      tc.Parse(text);
      Write(tc);
      break;
    }
    default:
      // Command, Shape, Range, Money, Image, Point, messages, Connection and Unknown read nothing.
      break;
  }
}

// A Bool that is on becomes an argument element with the type "Bool" and the text "On". An empty
// parent handle adds nothing.
void CArg::Save(pugi::xml_node parent) const {
  if (!parent) return;
  pugi::xml_node element = parent.append_child("argument");
  element.append_attribute("type").set_value(TypeToString(m_type).c_str());
  // A shape is stored by its type alone, and Load accordingly returns before it looks for a text.
  if (m_type != atShape) element.append_child(pugi::node_pcdata).set_value(SaveToString().c_str());
}

// An empty node, a missing type attribute or a name not in the table leaves the argument exactly
// as it was.
void CArg::Load(pugi::xml_node node) {
  if (!node || node.type() != pugi::node_element) return;
  pugi::xml_attribute type = node.attribute("type");
  if (!type) return;
  const std::string name = type.value();
  // StringToType is not used because it answers atUnknown for a strange name, which would
  // overwrite the present type.
  for (uint32_t kind = 0; kind < atUnknown; ++kind) {
    if (!EqualsIgnoringCase(name, c_type_names[kind])) continue;
    // Must come before LoadFromString, which picks its reader by this field.
    m_type = static_cast<TArgumentType>(kind);
    if (m_type == atShape) return;
    // Without a leading text or CDATA child the argument takes the new type, but no value is read.
    pugi::xml_node first = node.first_child();
    if (first && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
      LoadFromString(xml::GetText(node));
    return;
  }
}
