#pragma once
// What the engine part and its mirror share: kind, label and switching time, and the table that
// decides whether the part supports an attribute, so that both threads decide alike.
#include <string>

#include "core/Attribute.h"
#include "core/RangeType.h"

class CBasePersonalityWheel {
 public:
  static constexpr float c_default_time = 5.0f;
  // The most slots a part is meant to carry; the engine part does not refuse more.
  static constexpr unsigned int c_max_slot = 128;

  explicit CBasePersonalityWheel(TPart part) : m_part(part) {}

  // Part-level ranges of a type (for the engine part, slot ranges do not count).
  virtual unsigned int GetCountRange(TRangeType type) const = 0;
  virtual bool SupportsAttribute(TAttribute attribute) const;
  virtual bool GetSupportsShake() const = 0;
  virtual bool GetSupportsRotation() const = 0;

  const std::string& GetLabel() const { return m_label; }
  TPart GetPart() const { return m_part; }
  float GetTime() const { return m_time; }

 protected:
  ~CBasePersonalityWheel() = default;
  CBasePersonalityWheel(const CBasePersonalityWheel&) = default;
  CBasePersonalityWheel& operator=(const CBasePersonalityWheel&) = default;

  bool Has(TRangeType type) const { return GetCountRange(type) != 0; }

  std::string m_label;
  TPart m_part;
  float m_time = c_default_time;
};
