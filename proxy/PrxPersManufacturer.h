#pragma once
// The mirror of a manufacturer of the personality library.
#include <string>

#include "core/Subject.h"

// Still missing: the model mirrors it owns, its commands and its answers but the label.
class CPrxPersManufacturer : public CSubject {
 public:
  explicit CPrxPersManufacturer(const std::string& label) : m_label(label) {}
  std::string GetLabel() const { return m_label; }

 private:
  std::string m_label;
};
