#pragma once
// One fixture model of a manufacturer (recipient 6).
#include <pugixml.hpp>

#include <string>

#include "core/EnginePart.h"

// Still missing: modes, subs, parts, ranges, the change log and every model command but the label.
class CPersModel : public CEnginePart {
 public:
  CPersModel(CEnginePart* manufacturer, const std::string& label)
      : CEnginePart(manufacturer, rcp::PersModel), m_label(label) {}

  std::string GetLabel() const { return m_label; }
  void Receive(const CCmdItem& item) override;
  // Appends the model's element to `parent`.
  void SaveXml(pugi::xml_node parent) const;

 private:
  std::string m_label;
};
