#pragma once
// Value types that only typed arguments carry, for the framework's other editions, and the
// enumerations of those editions that arguments carry as plain 32-bit numbers.
#include <cstdint>

#include "core/IpAddress.h"
#include "core/MidiAddress.h"
#include "core/Time.h"

enum TPlayState : uint32_t {};
enum TPlaybackCommand : uint32_t {};
enum TCueCondition : uint32_t {};
enum TCueState : uint32_t {};
enum TTempoDivider : uint32_t {};

// An action object of other editions; arguments refer to one and never own or use it.
class CAction;

struct CMacAddress {
  uint8_t bytes[6] = {0, 0, 0, 0, 0, 0};  // in written order

  bool operator==(const CMacAddress&) const = default;
};

struct CUdpMessage {
  CTime time_stamp;
  CIpAddress sender;  // address and port
  uint8_t data[32] = {};
};

struct CMidiMessage {
  uint8_t kind = 0;
  CMidiAddress address;
  CTime time_stamp;
};
