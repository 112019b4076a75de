#pragma once
// One clipboard record: a tag naming its kind of content and, side by side, a member for every
// kind; only the member the tag names is meaningful. Assigning a mirror or a value sets the tag and
// replaces that one member, leaving the others as they were.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "clipboard/PrxClipManufacturer.h"
#include "clipboard/PrxClipMode.h"
#include "clipboard/PrxClipModel.h"
#include "clipboard/PrxClipRange.h"
#include "clipboard/PrxClipSlot.h"
#include "clipboard/PrxClipSub.h"
#include "clipboard/PrxClipWheel.h"
#include "core/Connection.h"
#include "core/IpAddress.h"

class CPrxPersManufacturer;
class CPrxPersModel;
class CPrxPersMode;
class CPrxPersSub;
class CPrxPersWheel;
class CPrxPersSlot;
class CPrxPersRange;

enum TClipboardType : uint32_t {
  ctManufacturer = 9,
  ctModel = 10,
  ctMode = 11,
  ctSub = 12,
  ctWheel = 13,
  ctRange = 14,
  ctSlot = 15,
  ctIpAddress = 18,
  ctUnsigned = 19,
  ctConnection = 23,
  ctString = 24,
  ctFloat = 26,
  ctEmpty = 27,
};

class CPrxClip {
 public:
  CPrxClip& operator=(const CPrxPersManufacturer& manufacturer);
  CPrxClip& operator=(const CPrxPersModel& model);
  CPrxClip& operator=(const CPrxPersMode& mode);
  CPrxClip& operator=(const CPrxPersSub& sub);
  CPrxClip& operator=(const CPrxPersWheel& wheel);
  CPrxClip& operator=(const CPrxPersSlot& slot);
  CPrxClip& operator=(const CPrxPersRange& range);
  CPrxClip& operator=(const CIpAddress& address);
  CPrxClip& operator=(unsigned value);
  CPrxClip& operator=(const CConnection& connection);
  CPrxClip& operator=(const std::string& text);
  CPrxClip& operator=(float value);

  TClipboardType GetType() const { return m_type; }
  // A model's or a manufacturer's commands of its paste, to be built ahead (BuildAhead of
  // CPrxClipModel, CPrxClipManufacturer); null for the other kinds.
  std::shared_ptr<CPrebuiltCommands> BuildAhead();
  // Copies of the members, whatever the tag.
  CPrxClipManufacturer GetManufacturer() const { return m_manufacturer; }
  CPrxClipModel GetModel() const { return m_model; }
  CPrxClipMode GetMode() const { return m_mode; }
  CPrxClipSub GetSub() const { return m_sub; }
  CPrxClipWheel GetWheel() const { return m_wheel; }
  CPrxClipSlot GetSlot() const { return m_slot; }
  CPrxClipRange GetRange() const { return m_range; }
  CIpAddress GetIpAddress() const { return CIpAddress(m_ip[0], m_ip[1], m_ip[2], m_ip[3], m_port); }
  CConnection GetConnection() const { return m_connection; }
  unsigned GetUnsigned() const { return m_unsigned; }
  float GetFloat() const { return m_float; }
  std::string GetString() const { return m_string; }

 private:
  TClipboardType m_type = ctEmpty;
  CPrxClipManufacturer m_manufacturer;
  CPrxClipModel m_model;
  CPrxClipMode m_mode;
  CPrxClipSub m_sub;
  CPrxClipWheel m_wheel;
  CPrxClipSlot m_slot;
  CPrxClipRange m_range;
  std::array<uint8_t, 4> m_ip{};
  uint16_t m_port = 0;
  CConnection m_connection;
  unsigned m_unsigned = 0;
  float m_float = 0.0f;
  std::string m_string;
};
