#pragma once
// What a DMX range does. The numbers are stored in personality files by name and travel in
// command records by number, so they never change.
#include <cstdint>
#include <string>

enum TRangeType : uint32_t {
  rtOn = 0,
  rtOff = 1,
  rtIdle = 2,
  rtReserved = 3,
  rtControl = 4,
  rtControlLsb = 5,
  rtClosed = 6,
  rtRandom = 7,
  rtLinear = 8,
  rtPulse = 9,
  rtShake = 10,
  rtIndexMsb = 11,
  rtIndexLsb = 12,
  rtRotateCw = 13,
  rtRotateCcw = 14,
  rtNoName = 15,
  rtRed = 16,
  rtRedLsb = 17,
  rtGreen = 18,
  rtGreenLsb = 19,
  rtBlue = 20,
  rtBlueLsb = 21,
  rtColdWhite = 22,
  rtColdWhiteLsb = 23,
  rtWarmWhite = 24,
  rtWarmWhiteLsb = 25,
  rtAmber = 26,
  rtAmberLsb = 27,
  rtUv = 28,
  rtUvLsb = 29,
  rtCyan = 30,
  rtCyanLsb = 31,
  rtMagenta = 32,
  rtMagentaLsb = 33,
  rtYellow = 34,
  rtYellowLsb = 35,
  rtHueMsb = 36,
  rtSaturationMsb = 37,
  rtPan = 38,
  rtPanLsb = 39,
  rtTilt = 40,
  rtTiltLsb = 41,
  rtScroll = 42,
  rtFunctionManual = 43,
  rtFunctionScroll = 44,
  rtFunctionRandom = 45,
  rtFunctionRotationCw = 46,
  rtFunctionRotationCcw = 47,
  rtFunctionShake = 48,
  rtFunctionScrollRotationCw = 49,
  rtFunctionScrollRotationCcw = 50,
  rtBlade1A = 51,
  rtBlade1B = 52,
  rtBlade2A = 53,
  rtBlade2B = 54,
  rtBlade3A = 55,
  rtBlade3B = 56,
  rtBlade4A = 57,
  rtBlade4B = 58,
  rtRotation = 59,
  rtSpeed = 60,
  rtZ = 61,
  rtZLsb = 62,
  rtUnknown = 63,
};

inline constexpr uint32_t c_range_type_count = 64;

namespace range_type {

// The names used today, and the older names that files may still hold. 15 and numbers past the
// table have the empty name.
const std::string& Name(uint32_t type);
const std::string& NameOldStyle(uint32_t type);

}  // namespace range_type
