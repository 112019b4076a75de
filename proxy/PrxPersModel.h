#pragma once
// The mirror of a fixture model.
#include <string>

#include "core/Subject.h"

class CPrxPersManufacturer;

// Still missing: the model's mirrored values beyond the label, its modes and its commands.
class CPrxPersModel : public CSubject {
 public:
  CPrxPersModel(CPrxPersManufacturer* manufacturer, const std::string& label)
      : m_manufacturer(manufacturer), m_label(label) {}
  std::string GetLabel() const { return m_label; }
  CPrxPersManufacturer* GetManufacturer() const { return m_manufacturer; }

 private:
  CPrxPersManufacturer* m_manufacturer;
  std::string m_label;
};
