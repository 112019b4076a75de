#pragma once
// The interface thread's reference to one concrete personality among the mirrors: manufacturer,
// model, optionally a mode and a sub, read from and written as the engine's reference text. It
// also keeps the texts it was given, so that a reference to something not mirrored yet can be
// completed later (Refresh). It owns none of the mirrors and must not outlive them.
#include <string>

#include "core/Arg.h"
#include "core/Attribute.h"
#include "core/FixtureClass.h"

class CPrxPersManager;
class CPrxPersManufacturer;
class CPrxPersMode;
class CPrxPersModel;
class CPrxPersSub;
class CPrxPersWheel;

class CPrxPersonality {
 public:
  CPrxPersonality() = default;
  CPrxPersonality(CPrxPersManufacturer* manufacturer, CPrxPersModel* model, CPrxPersMode* mode)
      : m_manufacturer(manufacturer), m_model(model), m_mode(mode) {}

  // The four pointers and the manufacturer text; the model and mode texts and the kept index are
  // not compared.
  bool operator==(const CPrxPersonality& other) const;

  // Reads all four fields and keeps the texts; what is not mirrored stays null, and without a
  // manager (manufacturer, model) the level stays as it was. A fourth field that does not begin
  // with a decimal integer within 32 bits counts as -1. Returns IsValid().
  bool Parse(const std::string& text, const CPrxPersManager* manager, bool user);
  // As the engine's reference text, from the mirrors.
  std::string ToString() const;

  CPrxPersManufacturer* GetManufacturer() const { return m_manufacturer; }
  void SetManufacturer(CPrxPersManufacturer* manufacturer) { m_manufacturer = manufacturer; }
  CPrxPersModel* GetModel() const { return m_model; }
  CPrxPersMode* GetMode() const { return m_mode; }
  CPrxPersSub* GetSub() const { return m_sub; }
  // The manufacturer's model (the model's mode) of that label; the level stays without the owner.
  // True when the pointer or the kept text changed.
  bool SetModel(const std::string& label);
  bool SetMode(const std::string& label);
  // Below the model's own sub count the model's sub, else the mode's sub at index - that count.
  bool SetSub(int index);
  std::string GetUnknownManufacturer() const { return m_text_manufacturer; }
  int GetSubIndex() const { return m_sub_index; }

  bool IsValid() const;
  CPrxPersWheel* GetItemWheelAttribute(TAttribute attribute) const;
  CPrxPersWheel* GetItemWheelPart(TPart part, unsigned int n) const;
  TFixtureClass GetClass() const;
  unsigned int GetCountChannel() const;
  unsigned int GetCountSub() const;
  bool SupportsAttribute(TAttribute attribute) const;
  bool SupportsColourRgb() const;
  bool SupportsColourWhite() const;
  unsigned int GetMatrixWidth() const;
  unsigned int GetMatrixHeight() const;
  TMatrixMapping GetMatrixMapping() const;
  bool IsMatrixLayer() const;
  CArg GetDefaultValue(TAttribute attribute) const;

  // Complete the value from the kept texts as the mirrors appear; true when something was set.
  bool Refresh(CPrxPersModel* model);
  bool Refresh(CPrxPersMode* mode);
  bool Refresh(CPrxPersSub* sub);

 private:
  CPrxPersManufacturer* m_manufacturer = nullptr;
  CPrxPersModel* m_model = nullptr;
  CPrxPersMode* m_mode = nullptr;
  CPrxPersSub* m_sub = nullptr;
  std::string m_text_manufacturer;
  std::string m_text_model;
  std::string m_text_mode;
  int m_sub_index = -1;
};
