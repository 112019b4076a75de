#pragma once
// A DMX value range of a personality: channel offset within its part, min and max DMX values
// (min above max makes a falling range), a validity flag and what the range does.
//
// Only SetOffset keeps the offset in 0..511. The constructors and Load store what they are given
// (files may hold larger offsets and must read back unchanged), so every user that indexes a
// channel table by the offset must check it against the table's size first.
#include <pugixml.hpp>

#include <cstdint>
#include <string>

#include "core/RangeType.h"

class CDmxRange {
 public:
  static constexpr uint32_t c_max_offset = 511;

  CDmxRange() = default;
  explicit CDmxRange(TRangeType type) : m_type(type) {}
  CDmxRange(TRangeType type, unsigned int offset, unsigned char min, unsigned char max)
      : m_offset(offset), m_min(min), m_max(max), m_valid(true), m_type(type) {}

  bool operator==(const CDmxRange& other) const = default;

  unsigned int GetOffset() const { return m_offset; }
  unsigned char GetMin() const { return m_min; }
  unsigned char GetMax() const { return m_max; }
  TRangeType GetType() const { return m_type; }
  bool GetValid() const { return m_valid; }

  // Each clamps (min and max to 0..255, the offset to 0..511) and marks the range valid.
  void SetMin(int value);
  void SetMax(int value);
  void SetOffset(int value);
  void SetType(TRangeType type) { m_type = type; }
  void SetValid(bool valid) { m_valid = valid; }

  // Inclusive, whichever of min and max is larger.
  bool InRange(int value) const;
  unsigned char GetBiggest() const { return m_min > m_max ? m_min : m_max; }
  unsigned char GetSmallest() const { return m_min < m_max ? m_min : m_max; }

  // The DMX value for a byte position 0..255 (0 gives min, 255 gives max).
  unsigned char Output(unsigned char position) const;
  // The DMX value for a fraction, clamped to 0..1 first.
  unsigned char Output(float fraction) const;
  // The fraction of a DMX value between min and max, not clamped; 0 when min equals max.
  float Input(unsigned char value) const;

  static std::string TypeToString(TRangeType type);
  static std::string TypeToStringOldStyle(TRangeType type);
  // Never fails: current names, old-style names and a few aliases, case ignored; 63 when unknown.
  static TRangeType StringToType(const std::string& text);

  // Appends one "range" element to `parent`; a null parent writes nothing.
  void Save(pugi::xml_node parent) const;
  // Reads one "range" element; fields it does not give keep their values.
  void Load(pugi::xml_node node);

 private:
  unsigned int m_offset = 0;
  unsigned char m_min = 0;
  unsigned char m_max = 255;
  bool m_valid = false;
  TRangeType m_type = rtUnknown;
};
