#pragma once
// The one value type of the command protocol. A kind tag says which member holds the value;
// every operation that depends on the kind dispatches on it. Arguments are plain values: they
// are copied into and out of command records and never shared between threads.
#include <pugixml.hpp>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

#include "core/ArgValues.h"
#include "core/Colour.h"
#include "core/Connection.h"
#include "core/Coordinate.h"
#include "core/CueNumber.h"
#include "core/Date.h"
#include "core/Digest.h"
#include "core/DmxAddress.h"
#include "core/DmxRange.h"
#include "core/Frame.h"
#include "core/Point.h"
#include "core/IpAddress.h"
#include "core/MidiAddress.h"
#include "core/Money.h"
#include "core/OrlamoImage.h"
#include "core/Time.h"
#include "core/Timecode.h"
#include "core/Version.h"
#include "core/WeekdayAndTime.h"

enum TArgumentType : uint32_t {
  atFloat = 0,
  atUnsigned = 1,
  atString = 2,
  atColour = 3,
  atPlayState = 4,
  atBool = 5,
  atCoordinate = 6,
  atTime = 7,
  atMidiAddress = 8,
  atCommand = 9,
  atCueCondition = 10,
  atCueState = 11,
  atPlaybackFunction = 12,
  atShape = 13,
  atFrame = 14,
  atDate = 15,
  atDateAndTime = 16,
  atWeekdayAndTime = 17,
  atTempoDivider = 18,
  atAction = 19,
  atActionlist = 20,
  atIpAddress = 21,
  atVersion = 22,
  atDigest = 23,
  atDmxAddress = 24,
  atRange = 25,
  atMacAddress = 26,
  atPath = 27,
  atMoney = 28,
  atImage = 29,
  atPercentage = 30,
  atPoint = 31,
  atCueNumber = 32,
  atUdpMessage = 33,
  atMidiMessage = 34,
  atConnection = 35,
  atTimecode = 36,
  atUnknown = 37,
};

class CArg {
 public:
  // Up to four colours side by side: the largest value the payload holds.
  static constexpr std::size_t c_payload_size = 4 * sizeof(CColour16);
  static constexpr unsigned int c_max_colours = 4;

  CArg();
  CArg(TArgumentType type);
  CArg(float value);
  CArg(double value);
  CArg(unsigned int value);
  CArg(bool value);
  CArg(const std::string& text);
  CArg(const char* text);
  CArg(const CColour16& colour);
  CArg(const CColour8& colour);
  CArg(TPlayState value);
  CArg(const CCoordinate& value);
  CArg(const CTime& value);
  CArg(const CMidiAddress& value);
  CArg(TPlaybackCommand value);
  CArg(TCueCondition value);
  CArg(TCueState value);
  CArg(const CFrame& value);
  CArg(const CDate& value);
  CArg(const CDateAndTime& value);
  CArg(const CWeekdayAndTime& value);
  CArg(TTempoDivider value);
  CArg(CAction* action);
  CArg(const CIpAddress& value);
  CArg(const CVersion& value);
  CArg(const CDigest& value);
  CArg(const CDmxAddress& value);
  CArg(const CDmxRange& value);
  CArg(const CMacAddress& value);
  CArg(const std::filesystem::path& path);
  CArg(const CMoney& value);
  CArg(const COrlamoImage& image);
  CArg(const CPoint& value);
  CArg(const CCueNumber& value);
  CArg(const CUdpMessage& value);
  CArg(const CMidiMessage& value);
  CArg(const CConnection& value);
  CArg(const CTimecode& value);
  CArg(const CArg& other);
  // Gives what the copy gives, taking the text, path and picture instead of copying them; the
  // source is left valid with unspecified contents.
  CArg(CArg&& other) noexcept;
  ~CArg() = default;

  // Copies the kind, then only the members of the new kind; the others keep what they held.
  CArg& operator=(const CArg& other);
  // As the copy, by the same rule; the members copied are taken from the source instead.
  CArg& operator=(CArg&& other) noexcept;
  // Each sets the kind and stores the value; every other member keeps what it held.
  CArg& operator=(float value);
  CArg& operator=(unsigned int value);
  CArg& operator=(const std::string& text);
  CArg& operator=(const char* text);
  CArg& operator=(bool value);
  CArg& operator=(const CColour16& colour);
  CArg& operator=(const CColour8& colour);
  CArg& operator=(const CCoordinate& value);
  CArg& operator=(const CPoint& value);
  CArg& operator=(const CTime& value);
  CArg& operator=(const CTimecode& value);
  CArg& operator=(const CDateAndTime& value);
  CArg& operator=(const CIpAddress& value);
  CArg& operator=(const CWeekdayAndTime& value);
  CArg& operator=(const CCueNumber& value);
  CArg& operator=(const CDate& value);
  CArg& operator=(const CFrame& value);

  // Sets the kind, the numbers to their defaults, no action and a zero payload; text, path and
  // image keep what they held.
  void Clear(TArgumentType type);
  // Sets the kind tag alone; false when it already was that kind.
  bool SetType(TArgumentType type);

  bool operator==(const CArg& other) const;
  bool operator!=(const CArg& other) const { return !(*this == other); }
  bool operator==(float value) const;
  bool operator!=(float value) const { return !(*this == value); }
  bool operator==(unsigned int value) const;
  bool operator!=(unsigned int value) const { return !(*this == value); }
  bool operator==(bool value) const;
  bool operator!=(bool value) const { return !(*this == value); }
  bool operator==(const CColour16& colour) const;
  bool operator!=(const CColour16& colour) const { return !(*this == colour); }
  bool operator==(const CCoordinate& value) const;
  bool operator!=(const CCoordinate& value) const { return !(*this == value); }
  bool operator==(const std::string& text) const;
  bool operator!=(const std::string& text) const { return !(*this == text); }
  bool operator==(const char* text) const { return *this == std::string(text ? text : ""); }
  bool operator!=(const char* text) const { return !(*this == text); }

  // Ordering by the kind of this argument; the other's kind is not checked.
  bool operator<(const CArg& other) const;
  bool operator>=(const CArg& other) const { return !(*this < other); }
  bool operator>(const CArg& other) const;

  // Equality, except for the kinds with wildcard values, which match as their value types do.
  bool CompareX(const CArg& other) const;

  CArg& operator+=(const CArg& other);
  CArg& operator-=(const CArg& other);
  CArg& operator*=(float factor);
  CArg& operator/=(float divisor);

  // Conversions read their member directly, whatever the kind.
  operator float() const { return m_value; }
  operator double() const { return m_value; }
  operator unsigned int() const { return GetUnsigned(); }
  operator bool() const { return m_payload[0] != 0; }
  operator std::string() const { return m_text; }
  operator std::filesystem::path() const { return RareOrNone().path; }
  operator COrlamoImage() const { return RareOrNone().image; }
  operator CColour16() const { return GetColour(); }
  operator CTime() const;
  operator CTimecode() const { return Read<CTimecode>(); }
  operator CDate() const { return Read<CDate>(); }
  operator CFrame() const { return Read<CFrame>(); }
  operator CDateAndTime() const;
  operator CWeekdayAndTime() const;
  operator CCoordinate() const { return Read<CCoordinate>(); }
  operator CMoney() const { return Read<CMoney>(); }
  operator CVersion() const { return Read<CVersion>(); }
  operator CDigest() const { return Read<CDigest>(); }
  operator CIpAddress() const { return Read<CIpAddress>(); }
  operator CMacAddress() const { return Read<CMacAddress>(); }
  operator CDmxRange() const { return Read<CDmxRange>(); }
  operator CDmxAddress() const { return Read<CDmxAddress>(); }
  operator CMidiAddress() const { return Read<CMidiAddress>(); }
  operator CMidiMessage() const { return Read<CMidiMessage>(); }
  operator CPoint() const { return Read<CPoint>(); }
  operator CCueNumber() const { return Read<CCueNumber>(); }
  operator CConnection() const { return Read<CConnection>(); }
  operator CUdpMessage() const { return Read<CUdpMessage>(); }
  operator TCueCondition() const { return static_cast<TCueCondition>(GetUnsigned()); }
  operator TTempoDivider() const { return static_cast<TTempoDivider>(GetUnsigned()); }
  operator TCueState() const { return static_cast<TCueState>(GetUnsigned()); }
  operator TPlayState() const { return static_cast<TPlayState>(GetUnsigned()); }
  operator TPlaybackCommand() const { return static_cast<TPlaybackCommand>(GetUnsigned()); }

  unsigned int GetUnsigned() const { return Read<uint32_t>(); }
  std::string GetString() const { return m_text; }
  // The same without a copy, for the long texts that carry a model's content.
  const std::string& GetStringRef() const { return m_text; }
  std::filesystem::path GetPath() const { return RareOrNone().path; }
  CColour16 GetColour() const { return GetColour(0); }
  // Colour slot i, empty or not; an index above the last slot gives an empty colour.
  CColour16 GetColour(unsigned int i) const;
  // A Timecode is converted to a time; every other kind gives the payload read as a time.
  CTime GetTime() const;
  CTimecode GetTimecode() const { return Read<CTimecode>(); }
  CDate GetDate() const { return Read<CDate>(); }
  CFrame GetFrame() const { return Read<CFrame>(); }
  CIpAddress GetIp() const { return Read<CIpAddress>(); }

  TArgumentType GetType() const { return m_type; }
  float GetMin() const { return m_min; }
  void SetMin(float min) { m_min = min; }
  float GetMax() const { return m_max; }
  void SetMax(float max) { m_max = max; }
  float GetDefault() const { return m_default; }
  void SetDefault(float value) { m_default = value; }
  // Sets the text; the kind is unchanged.
  void SetString(const std::string& text) { m_text = text; }
  CAction* GetAction() const { return m_action; }
  uint64_t GetActionlist() const { return m_action_list; }

  // Makes the argument a Colour and stores the colour in the first empty slot; when all four
  // slots are taken the colour is dropped.
  void AddColour(const CColour16& colour);
  // The number of leading non-empty slots: counting stops at the first empty one.
  unsigned int GetCountColour() const;

  static std::string TypeToString(TArgumentType type);
  static TArgumentType StringToType(const std::string& name);

  // Display text of the value.
  std::string GetLabel() const;
  // Text meant to be read back by LoadFromString.
  std::string SaveToString() const;
  // Reads a stored text into the value of the current kind; the kind is not changed. A number
  // that does not convert throws CBadLexicalCast, leaving the value as it was.
  void LoadFromString(const std::string& text);
  // Appends an element "argument" (attribute "type", text = the stored text) to the parent.
  void Save(pugi::xml_node parent) const;
  // Reads an element written by Save; an unknown kind name changes nothing.
  void Load(pugi::xml_node node);

  // The raw value store, for the kinds that keep their value there.
  const unsigned char* GetPayload() const { return m_payload; }

 private:
  template <typename T>
  T Read(std::size_t offset = 0) const {
    static_assert(std::is_trivially_copyable_v<T>);
    static_assert(sizeof(T) <= c_payload_size);
    std::array<unsigned char, sizeof(T)> bytes;
    std::memcpy(bytes.data(), m_payload + offset, sizeof(T));
    return std::bit_cast<T>(bytes);
  }
  template <typename T>
  void Write(const T& value, std::size_t offset = 0) {
    static_assert(std::is_trivially_copyable_v<T>);
    static_assert(sizeof(T) <= c_payload_size);
    T copy = value;
#if defined(__has_builtin)
#if __has_builtin(__builtin_clear_padding)
    // Equal values must give equal bytes: the payload is compared byte for byte.
    __builtin_clear_padding(&copy);
#endif
#endif
    std::memcpy(m_payload + offset, static_cast<const void*>(&copy), sizeof(T));
  }
  void CopyNumbers(const CArg& other);
  // The path or the picture (by the kind) from another argument, by the copy rule.
  void TakeRare(CArg& other) noexcept;
  void SetColourSlot(unsigned int i, const CColour16& colour);

  TArgumentType m_type = atUnknown;
  float m_value = 0.0f;
  float m_min = 0.0f;
  float m_max = 1.0f;
  float m_default = 0.5f;
  std::string m_text;
  // Paths and pictures are rare in commands: kept apart, so that every argument stays small.
  struct TRare {
    std::filesystem::path path;
    COrlamoImage image;
  };
  TRare& Rare() {
    if (!m_rare) m_rare = std::make_unique<TRare>();
    return *m_rare;
  }
  const TRare& RareOrNone() const;
  std::unique_ptr<TRare> m_rare;
  uint64_t m_action_list = 0;
  CAction* m_action = nullptr;
  alignas(8) unsigned char m_payload[c_payload_size] = {};
};
