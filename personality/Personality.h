#pragma once
// A reference to one concrete personality of the library: manufacturer, model, optionally a mode
// and a sub. It owns none of them and must not outlive them; its one-line text form is shared with
// the mirror on the interface thread.
#include <string>

#include "core/Arg.h"
#include "core/Attribute.h"
#include "core/FixtureClass.h"
#include "core/RangeType.h"

class CHash;
class CPersManager;
class CPersManufacturer;
class CPersMode;
class CPersModel;
class CPersSub;
class CPersWheel;

class CPersonality {
 public:
  CPersonality() = default;
  CPersonality(CPersManufacturer* manufacturer, CPersModel* model, CPersMode* mode)
      : m_manufacturer(manufacturer), m_model(model), m_mode(mode) {}

  CPersManufacturer* GetManufacturer() const { return m_manufacturer; }
  CPersModel* GetModel() const { return m_model; }
  CPersMode* GetMode() const { return m_mode; }
  CPersSub* GetSub() const { return m_sub; }
  void SetManufacturer(CPersManufacturer* manufacturer) { m_manufacturer = manufacturer; }
  void SetModel(CPersModel* model) { m_model = model; }
  void SetMode(CPersMode* mode) { m_mode = mode; }
  void SetSub(CPersSub* sub) { m_sub = sub; }

  bool operator==(const CPersonality& other) const = default;

  // Resolves the text against the user or the factory manufacturers, loading the manufacturer's
  // models (and waiting for them) when needed; whatever cannot be resolved becomes null. The sub
  // is never read back.
  void Parse(const std::string& text, const CPersManager* manager, bool user);
  // "<manufacturer>" "<model>" "<mode or ->" "<sub index or -1>"; a missing manufacturer or model
  // leaves out its field together with its blank.
  std::string ToString() const;

  // A manufacturer and a model, and a mode unless the model has none.
  bool IsValid() const;
  // The model's class, turned into the class of one cell when a sub is set.
  TFixtureClass GetClass() const;
  unsigned int GetCountChannel() const;
  unsigned int GetCountSub() const;
  unsigned int GetMatrixWidth() const;
  TMatrixMapping GetMatrixMapping() const;

  // The sub's part alone when a sub is set; else the model's own, then the mode's.
  CPersWheel* GetItemWheelAttribute(TAttribute attribute) const;
  // Later wheels of a group that the model lacks are asked of the mode, renumbered past the
  // model's own wheels of that group.
  bool SupportsAttribute(TAttribute attribute) const;
  bool SupportsAttributeAndRange(TAttribute attribute, TRangeType type) const;
  // A colour mix part without a dimmer part.
  bool SupportsVirtualDimmer() const;
  // The resting value: a colour-fix wheel's first slot, else the class default, else opaque white.
  CArg GetDefaultValue(TAttribute attribute) const;

 private:
  CPersManufacturer* m_manufacturer = nullptr;
  CPersModel* m_model = nullptr;
  CPersMode* m_mode = nullptr;
  CPersSub* m_sub = nullptr;
};

// Reads the next quoted field of a reference text from `position` on. A missing opening quote
// leaves the position where it is and a missing closing quote takes the rest, so a text without
// quotes is every field.
std::string ReadPersonalityField(const std::string& text, std::string::size_type& position);
std::string QuotePersonalityField(const std::string& text);
// The reference text on either thread: manufacturer and model when set, the mode's label or "-",
// and the sub's index or -1, each quoted.
template <typename Manufacturer, typename Model, typename Mode, typename Sub>
std::string PersonalityText(const Manufacturer* manufacturer, const Model* model, const Mode* mode, const Sub* sub) {
  std::string text;
  if (manufacturer) text += QuotePersonalityField(manufacturer->GetLabel());
  // Appended piece by piece: GCC 12 at -O3 takes `" " + temporary` for an overlapping copy.
  if (model) {
    text += ' ';
    text += QuotePersonalityField(model->GetLabel());
  }
  text += ' ';
  text += QuotePersonalityField(mode ? mode->GetLabel() : "-");
  text += ' ';
  text += QuotePersonalityField(std::to_string(sub ? sub->GetIndex() : -1));
  return text;
}
// The class of one cell of a model of that class.
TFixtureClass CellClass(TFixtureClass model_class);

// Asks the model first, then the mode with the attribute moved back past the model's own wheels
// of its group (the model's mode on either thread).
template <typename Model, typename Mode, typename Ask>
bool AskModelThenMode(const Model* model, const Mode* mode, TAttribute attribute, Ask ask) {
  if (!model) return mode && ask(mode, attribute);
  TPart kind = part::Position;
  unsigned int occurrence = 0;
  AttributeToPart(attribute, kind, occurrence);
  const unsigned int own = model->GetCountWheel(kind);
  if (occurrence < own && ask(model, attribute)) return true;
  if (!mode) return false;
  // The renumbering takes a byte; only parked parts have no limit of their own, so cap the count.
  const auto shift = static_cast<unsigned char>(own > 255 ? 255 : own);
  return ask(mode, CalcNewAttribute(attribute, shift));
}

// The resting value of an attribute for a reference on either thread: a colour-fix wheel's first
// slot, else the class default, else opaque white.
template <typename Personality>
CArg DefaultValueOf(const Personality& personality, TAttribute attribute) {
  CArg value(CColour8(255, 255, 255, 255));
  if (attribute == attribute::Colour1 || attribute == attribute::Colour2 || attribute == attribute::Colour3) {
    const auto* wheel = personality.GetItemWheelAttribute(attribute);
    if (wheel && wheel->GetCountSlot() > 0) value = wheel->GetItemSlot(0)->GetArgument();
    return value;
  }
  GetDefault(personality.GetClass(), attribute, value);
  return value;
}

// The digest input of a personality: its reference text. It lives here so that core need not know
// the library.
void HashInput(CHash& hash, const CPersonality& personality);
