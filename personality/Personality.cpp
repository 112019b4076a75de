#include "personality/Personality.h"

#include "core/Digest.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersMode.h"
#include "personality/PersModel.h"
#include "personality/PersSlot.h"
#include "personality/PersSub.h"
#include "personality/PersWheel.h"

namespace {

// Reads the next quoted field from `position` on. A missing opening quote leaves the position
// where it is and a missing closing quote takes the rest, so a text without quotes is every field.
std::string NextField(const std::string& text, std::string::size_type& position) {
  const auto open = text.find('"', position);
  if (open != std::string::npos) position = open + 1;
  const auto close = text.find('"', position);
  std::string field = text.substr(position, close == std::string::npos ? std::string::npos : close - position);
  if (close != std::string::npos) position = close + 1;
  return field;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

void CPersonality::Parse(const std::string& text, const CPersManager* manager, bool user) {
  std::string::size_type position = 0;
  const std::string manufacturer_label = NextField(text, position);
  const std::string model_label = NextField(text, position);
  const std::string mode_label = NextField(text, position);
  *this = CPersonality();
  if (!manager) return;
  CPersManufacturer* manufacturer =
      user ? manager->GetItemUser(manufacturer_label) : manager->GetItemFactory(manufacturer_label);
  if (!manufacturer) return;
  if (manufacturer->GetState() != c_manufacturer_loaded) manufacturer->LoadBlocking();
  CPersModel* model = manufacturer->GetItem(model_label);
  m_manufacturer = manufacturer;
  m_model = model;
  m_mode = model ? model->GetItem(mode_label) : nullptr;
}

std::string CPersonality::ToString() const {
  std::string text;
  if (m_manufacturer) text += Quoted(m_manufacturer->GetLabel());
  if (m_model) text += " " + Quoted(m_model->GetLabel());
  text += " " + Quoted(m_mode ? m_mode->GetLabel() : "-");
  text += " " + Quoted(std::to_string(m_sub ? m_sub->GetIndex() : -1));
  return text;
}

bool CPersonality::IsValid() const {
  return m_manufacturer && m_model && (m_model->GetCount() == 0 || m_mode);
}

TFixtureClass CPersonality::GetClass() const {
  if (!m_model) return fixtureclass::Unknown;
  const TFixtureClass fixture_class = m_model->GetClass();
  if (!m_sub) return fixture_class;
  switch (fixture_class) {
    case fixtureclass::Dimmer:
      return fixtureclass::DimmerChannel;
    case fixtureclass::Panel:
    case fixtureclass::Led:
      return fixtureclass::Pixel;
    case fixtureclass::Switchpack:
      return fixtureclass::SwitchChannel;
    default:
      return fixture_class;
  }
}

unsigned int CPersonality::GetCountChannel() const { return m_model ? m_model->GetCountChannel(m_mode) : 0; }

unsigned int CPersonality::GetCountSub() const { return m_model ? m_model->GetCountSub(m_mode) : 0; }

unsigned int CPersonality::GetMatrixWidth() const {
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

namespace {

// Asks the model first, then the mode with the attribute moved back past the model's own wheels.
template <typename Ask>
bool AskModelThenMode(const CPersModel* model, const CPersMode* mode, TAttribute attribute, Ask ask) {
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

}  // namespace

bool CPersonality::SupportsAttribute(TAttribute attribute) const {
  if (m_sub) return m_sub->SupportsAttribute(attribute);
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
  return GetItemWheelAttribute(attribute::ColourRGB) && !GetItemWheelAttribute(attribute::Dimmer);
}

CArg CPersonality::GetDefaultValue(TAttribute attribute) const {
  CArg value(CColour8(255, 255, 255, 255));
  if (attribute == attribute::Colour1 || attribute == attribute::Colour2 || attribute == attribute::Colour3) {
    const CPersWheel* wheel = GetItemWheelAttribute(attribute);
    if (wheel && wheel->GetCountSlot() > 0) value = wheel->GetItemSlot(0)->GetArgument();
    return value;
  }
  GetDefault(GetClass(), attribute, value);
  return value;
}

void HashInput(CHash& hash, const CPersonality& personality) { hash.Input(personality.ToString()); }
