/*
 * Turns a quoted reference text into pointers to library objects and answers questions about the
 * fixture they describe. Parsing walks from manufacturer to model to mode, each looked up by label
 * in the one before. Attribute queries go to the sub alone when one is set, otherwise to the model
 * and then the mode. Channel and sub counts come from the model, which is handed the mode even
 * when that is null.
 */
#include "personality/Personality.h"

#include "core/Digest.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersMode.h"
#include "personality/PersModel.h"
#include "personality/PersSlot.h"
#include "personality/PersSub.h"
#include "personality/PersWheel.h"

// For "A" "B" from position 0, the first call returns A and leaves position 3, just past the
// closing quote, so the next call finds B. Without a closing quote the position stays at the
// field's start.
std::string ReadPersonalityField(const std::string& text, std::string::size_type& position) {
  const auto open = text.find('"', position);
  if (open != std::string::npos) position = open + 1;
  const auto close = text.find('"', position);
  std::string field = text.substr(position, close == std::string::npos ? std::string::npos : close - position);
  if (close != std::string::npos) position = close + 1;
  return field;
}

std::string QuotePersonalityField(const std::string& text) { return "\"" + text + "\""; }

TFixtureClass CellClass(TFixtureClass model_class) {
  switch (model_class) {
    case fixtureclass::Dimmer:
      return fixtureclass::DimmerChannel;
    case fixtureclass::Panel:
    case fixtureclass::Led:
      return fixtureclass::Pixel;
    case fixtureclass::Switchpack:
      return fixtureclass::SwitchChannel;
    default:
      return model_class;
  }
}

void CPersonality::Parse(const std::string& text, const CPersManager* manager, bool user) {
  std::string::size_type position = 0;
  const std::string manufacturer_label = ReadPersonalityField(text, position);
  const std::string model_label = ReadPersonalityField(text, position);
  const std::string mode_label = ReadPersonalityField(text, position);
  *this = CPersonality();
  // The object is already reset, so an early return here or below leaves every pointer null.
  if (!manager) return;
  CPersManufacturer* manufacturer =
      user ? manager->GetItemUser(manufacturer_label) : manager->GetItemFactory(manufacturer_label);
  if (!manufacturer) return;
  // Models are looked up by label next, so they must be loaded first; this can block the caller.
  if (manufacturer->GetState() != c_manufacturer_loaded) manufacturer->LoadBlocking();
  CPersModel* model = manufacturer->GetItem(model_label);
  // The manufacturer is kept even when the model or mode is not found.
  m_manufacturer = manufacturer;
  m_model = model;
  m_mode = model ? model->GetItem(mode_label) : nullptr;
}

std::string CPersonality::ToString() const { return PersonalityText(m_manufacturer, m_model, m_mode, m_sub); }

bool CPersonality::IsValid() const {
  return m_manufacturer && m_model && (m_model->GetCount() == 0 || m_mode);
}

TFixtureClass CPersonality::GetClass() const {
  if (!m_model) return fixtureclass::Unknown;
  return m_sub ? CellClass(m_model->GetClass()) : m_model->GetClass();
}

unsigned int CPersonality::GetCountChannel() const { return m_model ? m_model->GetCountChannel(m_mode) : 0; }

unsigned int CPersonality::GetCountSub() const { return m_model ? m_model->GetCountSub(m_mode) : 0; }

unsigned int CPersonality::GetMatrixWidth() const {
  // A sub counts as a single cell, and a missing model also gives 1, not 0.
  if (m_sub || !m_model) return 1;
  return m_model->GetMatrixWidth(m_mode);
}

TMatrixMapping CPersonality::GetMatrixMapping() const {
  return m_model ? m_model->GetMatrixMapping(m_mode) : matrixmapping::Unknown;
}

CPersWheel* CPersonality::GetItemWheelAttribute(TAttribute attribute) const {
  if (m_sub) return m_sub->GetItemWheelAttribute(attribute);
  CPersWheel* wheel = m_model ? m_model->GetItemWheelAttribute(attribute) : nullptr;
  if (!wheel && m_mode) wheel = m_mode->GetItemWheelAttribute(attribute);
  return wheel;
}

bool CPersonality::SupportsAttribute(TAttribute attribute) const {
  if (m_sub) return m_sub->SupportsAttribute(attribute);
  // With one such wheel on the model, a request for the third (occurrence 2) skips the model and
  // asks the mode for its second.
  return AskModelThenMode(m_model, m_mode, attribute,
                          [](const CPersSub* holder, TAttribute a) { return holder->SupportsAttribute(a); });
}

bool CPersonality::SupportsAttributeAndRange(TAttribute attribute, TRangeType type) const {
  if (m_sub) return m_sub->SupportsAttributeAndRange(attribute, type);
  return AskModelThenMode(m_model, m_mode, attribute, [type](const CPersSub* holder, TAttribute a) {
    return holder->SupportsAttributeAndRange(a, type);
  });
}

bool CPersonality::SupportsVirtualDimmer() const {
  // With a sub set, both lookups see only that sub, so a dimmer on the model does not count.
  return GetItemWheelAttribute(attribute::ColourRGB) && !GetItemWheelAttribute(attribute::Dimmer);
}

CArg CPersonality::GetDefaultValue(TAttribute attribute) const { return DefaultValueOf(*this, attribute); }

// Hashes labels and sub index, not pointers, so equally labelled user and factory entries hash
// alike though operator== tells them apart.
void HashInput(CHash& hash, const CPersonality& personality) { hash.Input(personality.ToString()); }
