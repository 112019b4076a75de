#pragma once
// The mirror of a fixture model.
#include <string>

#include "core/Subject.h"

class CCmdItem;
class CCmdMacro;
class CProxyPersonality;
class CPrxPersManufacturer;

// Still missing: the model's values beyond the label, its modes, subs, parts and change log, its
// edits and undo items; until then it follows only its label, and drops items for what lies below.
class CPrxPersModel : public CSubject {
 public:
  CPrxPersModel(CProxyPersonality* proxy, CPrxPersManufacturer* manufacturer)
      : m_proxy(proxy), m_manufacturer(manufacturer) {}

  std::string GetLabel() const { return m_label; }
  CPrxPersManufacturer* GetManufacturer() const { return m_manufacturer; }
  // Its position in the manufacturer mirror; -1 without one.
  int GetIndex() const;

  // The label, then the engine's defaults for the values not mirrored yet, in the engine's order;
  // so it agrees with an engine model that holds nothing but its label.
  CDigest CalculateDigest() const override;
  // Marks its digest stale once and passes the mark to the manufacturer mirror.
  void InvalidateDigest() override;

  // Items for the model itself (recipient 6): its label and its digest.
  void Receive(const CCmdItem& item);
  void AddUndos(CCmdMacro&) const {}
  void OnClock(float) {}

 private:
  CProxyPersonality* m_proxy;
  CPrxPersManufacturer* m_manufacturer;
  std::string m_label;
};
