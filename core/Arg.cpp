/*
 * Stores, copies, compares and calculates with a value whose kind is known only at run time. The
 * kind tag picks the storage: a float member, a text, an action pointer, a separately allocated
 * block for paths and pictures, or raw payload bytes for the other kinds. Constructors and value
 * assignments set tag and storage together, while comparisons and arithmetic dispatch on the left
 * operand's tag. Copy and move carry only what the new kind uses, so the remaining members may
 * still hold data of an earlier kind.
 */
#include "core/Arg.h"

#include <cmath>
#include <limits>

namespace {

// A date and time keeps its date and then its time; a weekday and time its time and then its
// day mask.
constexpr std::size_t AlignUp(std::size_t n, std::size_t a) { return (n + a - 1) / a * a; }
// The date's size is rounded up to the time's alignment: a 6-byte date and a 4-byte alignment
// would give (6 + 3) / 4 * 4 = 8.
constexpr std::size_t c_offset_time_of_date = AlignUp(sizeof(CDate), alignof(CTime));
constexpr std::size_t c_offset_days_of_weekday = sizeof(CTime);
// Read and Write check only the size of a value, not its offset, so the two-part kinds are proved
// to fit here.
static_assert(c_offset_time_of_date + sizeof(CTime) <= CArg::c_payload_size);
static_assert(c_offset_days_of_weekday + 1 <= CArg::c_payload_size);

// A float to an unsigned number, truncated toward zero; out-of-range values saturate instead of
// being undefined.
unsigned int TruncateToUnsigned(float value) {
  // The negated comparison also catches NaN, which would fail a plain test for being at or below
  // zero.
  if (!(value > 0.0f)) return 0;
  // The limit is 2^32, the first value that no longer fits; the largest float below it,
  // 4294967040, still converts exactly.
  if (value >= 4294967296.0f) return std::numeric_limits<unsigned int>::max();
  return static_cast<unsigned int>(value);
}

// A free colour slot is recognised by its value, so storing this same colour leaves a slot counted
// as free.
bool IsEmptyColour(const CColour16& colour) {
  static const CColour16 empty{CColour8(0u)};
  return colour == empty;
}

}  // namespace

CArg::CArg() = default;

// Sets the tag only; the members keep their initial values, so an argument made with atUnsigned
// reads as 0.
CArg::CArg(TArgumentType type) : m_type(type) {}

CArg::CArg(float value) : m_type(atFloat), m_value(value) {}

// Narrowed to float, so digits beyond float precision are lost: 16777217.0 is kept as 16777216.
CArg::CArg(double value) : m_type(atFloat), m_value(static_cast<float>(value)) {}

CArg::CArg(unsigned int value) : m_type(atUnsigned) { Write<uint32_t>(value); }

// A bool uses the first payload byte alone, and the comparisons and the conversion to bool look at
// no other.
CArg::CArg(bool value) : m_type(atBool) { m_payload[0] = value ? 1 : 0; }

CArg::CArg(const std::string& text) : m_type(atString), m_text(text) {}

CArg::CArg(const char* text) : m_type(atString), m_text(text ? text : "") {}

CArg::CArg(const CColour16& colour) : m_type(atColour) { SetColourSlot(0, colour); }

CArg::CArg(const CColour8& colour) : m_type(atColour) { SetColourSlot(0, CColour16(colour)); }

// Enumerations are stored as 32-bit numbers, so they share GetUnsigned for reading back and
// comparing.
CArg::CArg(TPlayState value) : m_type(atPlayState) { Write<uint32_t>(value); }

CArg::CArg(const CCoordinate& value) : m_type(atCoordinate) { Write(value); }

CArg::CArg(const CTime& value) : m_type(atTime) { Write(value); }

CArg::CArg(const CMidiAddress& value) : m_type(atMidiAddress) { Write(value); }

CArg::CArg(TPlaybackCommand value) : m_type(atCommand) { Write<uint32_t>(value); }

CArg::CArg(TCueCondition value) : m_type(atCueCondition) { Write<uint32_t>(value); }

CArg::CArg(TCueState value) : m_type(atCueState) { Write<uint32_t>(value); }

CArg::CArg(const CFrame& value) : m_type(atFrame) { Write(value); }

CArg::CArg(const CDate& value) : m_type(atDate) { Write(value); }

// The date lies at offset 0, so a plain read as CDate works on this kind too; the time needs its
// offset.
CArg::CArg(const CDateAndTime& value) : m_type(atDateAndTime) {
  Write(value.GetDate());
  Write(value.GetTime(), c_offset_time_of_date);
}

CArg::CArg(const CWeekdayAndTime& value) : m_type(atWeekdayAndTime) {
  Write(value.GetTime());
  Write<uint8_t>(value.GetDayMask(), c_offset_days_of_weekday);
}

CArg::CArg(TTempoDivider value) : m_type(atTempoDivider) { Write<uint32_t>(value); }

// Keeps the bare pointer. The defaulted destructor does not delete it, so the action must be kept
// alive elsewhere.
CArg::CArg(CAction* action) : m_type(atAction), m_action(action) {}

CArg::CArg(const CIpAddress& value) : m_type(atIpAddress) { Write(value); }

CArg::CArg(const CVersion& value) : m_type(atVersion) { Write(value); }

CArg::CArg(const CDigest& value) : m_type(atDigest) { Write(value); }

CArg::CArg(const CDmxAddress& value) : m_type(atDmxAddress) { Write(value); }

CArg::CArg(const CDmxRange& value) : m_type(atRange) { Write(value); }

CArg::CArg(const CMacAddress& value) : m_type(atMacAddress) { Write(value); }

// Allocates the separate block, which other kinds do without.
CArg::CArg(const std::filesystem::path& path) : m_type(atPath) { Rare().path = path; }

CArg::CArg(const CMoney& value) : m_type(atMoney) { Write(value); }

CArg::CArg(const COrlamoImage& image) : m_type(atImage) { Rare().image = image; }

CArg::CArg(const CPoint& value) : m_type(atPoint) { Write(value); }

CArg::CArg(const CCueNumber& value) : m_type(atCueNumber) { Write(value); }

CArg::CArg(const CUdpMessage& value) : m_type(atUdpMessage) { Write(value); }

CArg::CArg(const CMidiMessage& value) : m_type(atMidiMessage) { Write(value); }

CArg::CArg(const CConnection& value) : m_type(atConnection) { Write(value); }

CArg::CArg(const CTimecode& value) : m_type(atTimecode) { Write(value); }

// The members start from their initial values and the assignment then copies only those of the
// kind. A copied text therefore has the initial minimum and maximum, whatever the source had set.
CArg::CArg(const CArg& other) { *this = other; }

// Lets const readers see an empty path or picture without allocating a block for an argument that
// has none.
const CArg::TRare& CArg::RareOrNone() const {
  static const TRare none;
  return m_rare ? *m_rare : none;
}

// Takes the whole payload, not just the bytes the kind uses, together with the float value and its
// limits. Text, action and the path or picture are left to the caller.
void CArg::CopyNumbers(const CArg& other) {
  m_value = other.m_value;
  m_min = other.m_min;
  m_max = other.m_max;
  m_default = other.m_default;
  std::memcpy(m_payload, other.m_payload, c_payload_size);
}

CArg& CArg::operator=(const CArg& other) {
  if (this == &other) return *this;
  m_type = other.m_type;
  switch (m_type) {
    case atString:
      m_text = other.m_text;
      break;
    // An unsigned number carries its text along, unlike the other numeric kinds.
    case atUnsigned:
      CopyNumbers(other);
      m_text = other.m_text;
      break;
    case atAction:
    case atActionlist:
      m_action_list = other.m_action_list;
      m_action = other.m_action;
      m_text = other.m_text;
      break;
    case atPath:
      // A source without a block still yields an empty path here, replacing any path the target
      // held.
      Rare().path = other.RareOrNone().path;
      break;
    case atImage:
      Rare().image = other.RareOrNone().image;
      break;
    default:
      CopyNumbers(other);
      break;
  }
  return *this;
}

CArg::CArg(CArg&& other) noexcept { *this = std::move(other); }

// Must not throw, which is why paths and pictures go through TakeRare, which never allocates,
// instead of through Rare().
CArg& CArg::operator=(CArg&& other) noexcept {
  if (this == &other) return *this;
  m_type = other.m_type;
  switch (m_type) {
    case atString:
      m_text = std::move(other.m_text);
      break;
    case atUnsigned:
      CopyNumbers(other);
      m_text = std::move(other.m_text);
      break;
    case atAction:
    case atActionlist:
      m_action_list = other.m_action_list;
      // The pointer is copied and the source keeps it too; as neither side owns the action,
      // nothing has to be reset.
      m_action = other.m_action;
      m_text = std::move(other.m_text);
      break;
    case atPath:
    case atImage:
      TakeRare(other);
      break;
    default:
      CopyNumbers(other);
      break;
  }
  return *this;
}

// Reads the kind from m_type, so the caller must have set the new tag first. Three cases follow:
// the source has no block, only the source has one, or both have one.
void CArg::TakeRare(CArg& other) noexcept {
  const bool path = m_type == atPath;
  if (!other.m_rare) {
    // The source holds an empty value of the kind: so does the target afterwards.
    if (m_rare && path) m_rare->path.clear();
    if (m_rare && !path) m_rare->image = COrlamoImage();
    return;
  }
  if (!m_rare) {
    // The target held nothing rare: the source's block becomes its own, less the member not copied.
    m_rare = std::move(other.m_rare);
    if (path)
      m_rare->image = COrlamoImage();
    else
      m_rare->path.clear();
    return;
  }
  // With a block on both sides only the member of the current kind moves; the target's other
  // member stays, as it does in a copy.
  if (path)
    m_rare->path = std::move(other.m_rare->path);
  else
    m_rare->image = std::move(other.m_rare->image);
}

CArg& CArg::operator=(float value) {
  m_type = atFloat;
  m_value = value;
  return *this;
}

CArg& CArg::operator=(unsigned int value) {
  m_type = atUnsigned;
  Write<uint32_t>(value);
  return *this;
}

CArg& CArg::operator=(const std::string& text) {
  m_type = atString;
  m_text = text;
  return *this;
}

CArg& CArg::operator=(const char* text) { return *this = std::string(text ? text : ""); }

// Only the first payload byte is written; the bytes after it may still belong to an earlier value.
CArg& CArg::operator=(bool value) {
  m_type = atBool;
  m_payload[0] = value ? 1 : 0;
  return *this;
}

// Replaces slot 0 only; colours already in slots 1 to 3 stay there.
CArg& CArg::operator=(const CColour16& colour) {
  m_type = atColour;
  SetColourSlot(0, colour);
  return *this;
}

CArg& CArg::operator=(const CColour8& colour) { return *this = CColour16(colour); }

CArg& CArg::operator=(const CCoordinate& value) {
  m_type = atCoordinate;
  Write(value);
  return *this;
}

CArg& CArg::operator=(const CPoint& value) {
  m_type = atPoint;
  Write(value);
  return *this;
}

CArg& CArg::operator=(const CTime& value) {
  m_type = atTime;
  Write(value);
  return *this;
}

CArg& CArg::operator=(const CTimecode& value) {
  m_type = atTimecode;
  Write(value);
  return *this;
}

// Both halves must use the same offsets as the constructor, since the conversions read from those
// places.
CArg& CArg::operator=(const CDateAndTime& value) {
  m_type = atDateAndTime;
  Write(value.GetDate());
  Write(value.GetTime(), c_offset_time_of_date);
  return *this;
}

CArg& CArg::operator=(const CIpAddress& value) {
  m_type = atIpAddress;
  Write(value);
  return *this;
}

CArg& CArg::operator=(const CWeekdayAndTime& value) {
  m_type = atWeekdayAndTime;
  Write(value.GetTime());
  Write<uint8_t>(value.GetDayMask(), c_offset_days_of_weekday);
  return *this;
}

CArg& CArg::operator=(const CCueNumber& value) {
  m_type = atCueNumber;
  Write(value);
  return *this;
}

CArg& CArg::operator=(const CDate& value) {
  m_type = atDate;
  Write(value);
  return *this;
}

CArg& CArg::operator=(const CFrame& value) {
  m_type = atFrame;
  Write(value);
  return *this;
}

// Restores the values the members have in a new argument, a range of 0 to 1 with 0.5 as default,
// whatever kind is asked for.
void CArg::Clear(TArgumentType type) {
  m_type = type;
  m_value = 0.0f;
  m_min = 0.0f;
  m_max = 1.0f;
  m_default = 0.5f;
  m_action_list = 0;
  m_action = nullptr;
  std::memset(m_payload, 0, c_payload_size);
}

// The stored bytes are not converted, only read differently afterwards: an unsigned 1 retagged as
// atPlayState reads as play state 1.
bool CArg::SetType(TArgumentType type) {
  if (m_type == type) return false;
  m_type = type;
  return true;
}

// Different kinds are unequal even when they hold the same number: a float 1 does not equal an
// unsigned 1, nor a percentage 1.
bool CArg::operator==(const CArg& other) const {
  if (m_type != other.m_type) return false;
  switch (m_type) {
    case atFloat:
    case atPercentage:
      return m_value == other.m_value;
    case atUnsigned:
    case atPlayState:
    case atCommand:
    case atCueCondition:
    case atCueState:
    case atPlaybackFunction:
    case atTempoDivider:
      // Only the first four bytes count here, so leftovers further along the payload cannot make
      // equal numbers differ.
      return GetUnsigned() == other.GetUnsigned();
    case atString:
    case atAction:
    case atActionlist:
      return m_text == other.m_text;
    case atBool:
      return m_payload[0] == other.m_payload[0];
    case atPath:
      return RareOrNone().path.compare(other.RareOrNone().path) == 0;
    default:
      // Compares the full payload, including bytes beyond the value itself; for a colour all four
      // slots take part. This depends on Write clearing padding where the compiler offers it.
      return std::memcmp(m_payload, other.m_payload, c_payload_size) == 0;
  }
}

// Checks the tag before the value, so a percentage never equals a plain float through this
// overload.
bool CArg::operator==(float value) const { return m_type == atFloat && m_value == value; }

bool CArg::operator==(unsigned int value) const { return m_type == atUnsigned && GetUnsigned() == value; }

bool CArg::operator==(bool value) const { return m_type == atBool && (m_payload[0] != 0) == value; }

// Looks at slot 0 only, whereas comparing two colour arguments covers every slot.
bool CArg::operator==(const CColour16& colour) const { return m_type == atColour && GetColour(0) == colour; }

bool CArg::operator==(const CCoordinate& value) const {
  return m_type == atCoordinate && Read<CCoordinate>() == value;
}

bool CArg::operator==(const std::string& text) const { return m_type == atString && m_text == text; }

// Reads the other argument as if it had this one's kind, so callers should compare arguments of
// one kind. An unsigned 5 against a newly made float 7 compares 5 with 0, because the float's
// payload is still zero.
bool CArg::operator<(const CArg& other) const {
  switch (m_type) {
    case atFloat:
    case atPercentage:
      return m_value < other.m_value;
    case atUnsigned:
    case atCommand:
    case atCueCondition:
    case atCueState:
    case atPlaybackFunction:
    case atTempoDivider:
      return GetUnsigned() < other.GetUnsigned();
    case atString:
      return m_text.compare(other.m_text) < 0;
    case atColour:
      // Colours are ordered by the grey value of slot 0, so two different colours of equal grey
      // are neither less nor greater.
      return GetColour(0).GetGrayScale() < other.GetColour(0).GetGrayScale();
    case atBool:
      return m_payload[0] < other.m_payload[0];
    case atTime:
      // GetTime converts a timecode on the right-hand side, so a time can be ordered against one.
      return Read<CTime>() < other.GetTime();
    case atMidiAddress:
      return Read<CMidiAddress>() < other.Read<CMidiAddress>();
    case atFrame:
      return Read<CFrame>() < other.Read<CFrame>();
    case atDate:
      return static_cast<unsigned int>(Read<CDate>()) < static_cast<unsigned int>(other.Read<CDate>());
    case atTimecode:
      return Read<CTimecode>() < other.Read<CTimecode>();
    case atUnknown:
      return true;
    // Kinds without a case are never less; operator>= is the negation of this function and so
    // answers true for them.
    default:
      return false;
  }
}

// Has its own switch and is not derived from operator<, so a newly ordered kind needs a case in
// both.
bool CArg::operator>(const CArg& other) const {
  switch (m_type) {
    case atFloat:
    case atPercentage:
      return m_value > other.m_value;
    case atUnsigned:
    case atCommand:
    case atCueCondition:
    case atCueState:
    case atPlaybackFunction:
    case atTempoDivider:
      return GetUnsigned() > other.GetUnsigned();
    case atString:
      return m_text.compare(other.m_text) > 0;
    case atColour:
      return GetColour(0).GetGrayScale() > other.GetColour(0).GetGrayScale();
    case atBool:
      return m_payload[0] > other.m_payload[0];
    case atTime:
      return Read<CTime>() > other.GetTime();
    case atFrame:
      return Read<CFrame>() > other.Read<CFrame>();
    case atDate:
      return static_cast<unsigned int>(Read<CDate>()) > static_cast<unsigned int>(other.Read<CDate>());
    case atVersion:
      return Read<CVersion>() > other.Read<CVersion>();
    case atTimecode:
      return Read<CTimecode>() > other.Read<CTimecode>();
    case atAction:
    case atActionlist:
    case atUnknown:
      return true;
    default:
      // Coordinates have no order, like the other kinds without one.
      return false;
  }
}

// The combined kinds are rebuilt as value objects first, because their own CompareX decides what a
// wildcard matches.
bool CArg::CompareX(const CArg& other) const {
  if (m_type != other.m_type) return false;
  switch (m_type) {
    case atMidiAddress:
      return Read<CMidiAddress>().CompareX(other.Read<CMidiAddress>());
    case atDateAndTime:
      return static_cast<CDateAndTime>(*this).CompareX(static_cast<CDateAndTime>(other));
    case atWeekdayAndTime:
      return static_cast<CWeekdayAndTime>(*this).CompareX(static_cast<CWeekdayAndTime>(other));
    default:
      return *this == other;
  }
}

// The right-hand side is read as this argument's kind without conversion. Adding a newly made
// unsigned 3 to a float 2 leaves 2, since the unsigned argument's float member is 0.
CArg& CArg::operator+=(const CArg& other) {
  switch (m_type) {
    case atFloat:
    case atPercentage:
    // An argument without a kind adds up in the float member and keeps its unknown tag.
    case atUnknown:
      m_value += other.m_value;
      break;
    case atUnsigned:
      // Wraps modulo 2^32: 4294967295 + 2 gives 1.
      Write<uint32_t>(GetUnsigned() + other.GetUnsigned());
      break;
    case atColour: {
      // The payload is raw bytes, so the value is read out, changed and written back; the other
      // kinds below do the same. For colours only slot 0 changes.
      CColour16 colour = GetColour(0);
      colour += other.GetColour(0);
      SetColourSlot(0, colour);
      break;
    }
    case atCoordinate: {
      CCoordinate value = Read<CCoordinate>();
      value += other.Read<CCoordinate>();
      Write(value);
      break;
    }
    case atFrame: {
      CFrame value = Read<CFrame>();
      value += other.Read<CFrame>();
      Write(value);
      break;
    }
    case atTimecode: {
      CTimecode value = Read<CTimecode>();
      value += other.Read<CTimecode>();
      Write(value);
      break;
    }
    case atTime: {
      CTime value = Read<CTime>();
      // Going through GetTime lets a timecode be added to a time.
      value += other.GetTime();
      Write(value);
      break;
    }
    default:
      break;
  }
  return *this;
}

CArg& CArg::operator-=(const CArg& other) {
  switch (m_type) {
    case atFloat:
    case atPercentage:
      m_value -= other.m_value;
      break;
    case atUnsigned:
      // Wraps below zero as well: 1 - 2 gives 4294967295.
      Write<uint32_t>(GetUnsigned() - other.GetUnsigned());
      break;
    case atColour: {
      CColour16 colour = GetColour(0);
      colour -= other.GetColour(0);
      SetColourSlot(0, colour);
      break;
    }
    case atCoordinate: {
      CCoordinate value = Read<CCoordinate>();
      value -= other.Read<CCoordinate>();
      Write(value);
      break;
    }
    case atFrame: {
      CFrame value = Read<CFrame>();
      value -= other.Read<CFrame>();
      Write(value);
      break;
    }
    case atTimecode: {
      CTimecode value = Read<CTimecode>();
      value -= other.Read<CTimecode>();
      Write(value);
      break;
    }
    case atTime: {
      CTime value = Read<CTime>();
      value -= other.GetTime();
      Write(value);
      break;
    }
    default:
      break;
  }
  return *this;
}

CArg& CArg::operator*=(float factor) {
  switch (m_type) {
    case atFloat:
    case atPercentage:
      m_value *= factor;
      break;
    case atUnsigned:
      // Calculated in float and then cut toward zero: 10 * 0.25 is 2.5 and gives 2. A negative
      // factor gives 0, and numbers above 2^24 may lose their low digits even with a factor of 1.
      Write<uint32_t>(TruncateToUnsigned(static_cast<float>(GetUnsigned()) * factor));
      break;
    case atColour: {
      CColour16 colour = GetColour(0);
      colour *= factor;
      SetColourSlot(0, colour);
      break;
    }
    case atCoordinate: {
      CCoordinate value = Read<CCoordinate>();
      value *= factor;
      Write(value);
      break;
    }
    case atFrame: {
      CFrame value = Read<CFrame>();
      value *= factor;
      Write(value);
      break;
    }
    case atBool:
      // A true value survives a factor of 0.5 or more and turns false below that; a false value
      // stays false.
      m_payload[0] = (m_payload[0] != 0 && factor >= 0.5f) ? 1 : 0;
      break;
    default:
      break;
  }
  return *this;
}

CArg& CArg::operator/=(float divisor) {
  switch (m_type) {
    case atFloat:
    case atPercentage:
      m_value /= divisor;
      break;
    case atUnsigned:
      // Division by zero is caught by the saturating conversion: 10 / 0 becomes infinity and gives
      // the largest unsigned number, while 0 / 0 is NaN and gives 0.
      Write<uint32_t>(TruncateToUnsigned(static_cast<float>(GetUnsigned()) / divisor));
      break;
    case atColour: {
      CColour16 colour = GetColour(0);
      colour /= divisor;
      SetColourSlot(0, colour);
      break;
    }
    case atCoordinate: {
      CCoordinate value = Read<CCoordinate>();
      value /= divisor;
      Write(value);
      break;
    }
    case atFrame: {
      CFrame value = Read<CFrame>();
      value /= divisor;
      Write(value);
      break;
    }
    case atBool:
      m_payload[0] = (m_payload[0] != 0 && divisor <= 0.5f) ? 1 : 0;
      break;
    default:
      break;
  }
  return *this;
}

CArg::operator CTime() const {
  // The date comes first in this kind, so the time has to be read from its own offset.
  if (m_type == atDateAndTime) return Read<CTime>(c_offset_time_of_date);
  // A weekday and time keeps its time first, so the plain read is its time as well.
  return Read<CTime>();
}

// The halves are read from their fixed places without looking at the tag, so the result is
// meaningful only for a date and time.
CArg::operator CDateAndTime() const {
  CDateAndTime value;
  value.SetDate(Read<CDate>());
  value.SetTime(Read<CTime>(c_offset_time_of_date));
  return value;
}

CArg::operator CWeekdayAndTime() const {
  CWeekdayAndTime value;
  value.SetTime(Read<CTime>());
  const uint8_t mask = Read<uint8_t>(c_offset_days_of_weekday);
  // Bit n of the mask stands for day n: a mask of 5, binary 101, enables days 0 and 2 and disables
  // the others.
  for (unsigned int day = 0; day < 7; ++day) value.EnableDay(static_cast<TDayOfWeek>(day), (mask >> day) & 1u);
  return value;
}

// Converts a timecode, which the conversion operator to CTime does not; that operator in turn
// knows where a date and time keeps its time.
CTime CArg::GetTime() const {
  if (m_type == atTimecode) return static_cast<CTime>(Read<CTimecode>());
  return Read<CTime>();
}

// The bound check keeps the read inside the payload, which has room for exactly c_max_colours
// slots.
CColour16 CArg::GetColour(unsigned int i) const {
  if (i >= c_max_colours) return CColour16(CColour8(0u));
  return Read<CColour16>(i * sizeof(CColour16));
}

// An index past the last slot is ignored, so nothing is written beyond the payload.
void CArg::SetColourSlot(unsigned int i, const CColour16& colour) {
  if (i < c_max_colours) Write(colour, i * sizeof(CColour16));
}

// Changing the kind does not clear the payload, so bytes left by another kind are looked at as
// slots. Call Clear(atColour) first when the argument held something else.
void CArg::AddColour(const CColour16& colour) {
  m_type = atColour;
  for (unsigned int i = 0; i < c_max_colours; ++i) {
    // Fills the first gap, which need not be at the end: with slots 0 and 2 taken, the new colour
    // goes into slot 1.
    if (IsEmptyColour(GetColour(i))) {
      SetColourSlot(i, colour);
      return;
    }
  }
}

// Colours behind a gap are not counted: a colour, an empty slot and another colour give 1.
// GetColour still returns the later one by its index.
unsigned int CArg::GetCountColour() const {
  unsigned int count = 0;
  while (count < c_max_colours && !IsEmptyColour(GetColour(count))) ++count;
  return count;
}
