/*
 * Turns a reference text of four fields into pointers to mirrors and answers questions about the
 * personality they select. Each level is looked up in the one above it, so Parse resolves
 * manufacturer, model, mode and sub in that order. For a model, mode or sub without a mirror yet,
 * the kept text or index lets the Refresh overloads fill the pointer later, again from the model
 * down. The queries then combine the levels: a chosen sub is asked first or answers alone,
 * otherwise the model and the mode share the answer.
 */
#include "proxy/PrxPersonality.h"

#include <charconv>

#include "personality/Personality.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxPersWheel.h"

namespace {

// The decimal integer at the start of the field (blanks and a sign before it allowed); -1 when
// the field is empty, holds no such integer or one beyond 32 bits.
int ReadSubIndex(const std::string& field) {
  // std::from_chars neither skips blanks nor takes a plus sign, so both are stepped over by hand.
  // Text after the digits is ignored: " +12x" gives 12.
  std::size_t start = field.find_first_not_of(" \t");
  if (start == std::string::npos) return -1;
  if (field[start] == '+') ++start;
  int value = -1;
  const auto [end, error] = std::from_chars(field.data() + start, field.data() + field.size(), value);
  (void)end;
  return error == std::errc() ? value : -1;
}

}  // namespace

bool CPrxPersonality::operator==(const CPrxPersonality& other) const {
  return m_manufacturer == other.m_manufacturer && m_model == other.m_model && m_mode == other.m_mode &&
         m_sub == other.m_sub && m_text_manufacturer == other.m_text_manufacturer;
}

bool CPrxPersonality::Parse(const std::string& text, const CPrxPersManager* manager, bool user) {
  std::string::size_type position = 0;
  m_text_manufacturer = ReadPersonalityField(text, position);
  m_text_model = ReadPersonalityField(text, position);
  m_text_mode = ReadPersonalityField(text, position);
  const int index = ReadSubIndex(ReadPersonalityField(text, position));
  if (manager) m_manufacturer = manager->GetItem(m_text_manufacturer, user);
  if (m_manufacturer) m_model = m_manufacturer->GetItem(m_text_model);
  if (m_model) {
    m_mode = m_model->GetItemMode(m_text_mode);
    // Needs m_mode set first, since an index past the model's own subs is looked up in the mode.
    SetSub(index);
  } else {
    m_sub_index = index;
  }
  return IsValid();
}

std::string CPrxPersonality::ToString() const { return PersonalityText(m_manufacturer, m_model, m_mode, m_sub); }

// A label the manufacturer does not have sets the pointer to null but is still kept as text, for
// Refresh to match. Mode and sub are not touched here, so they have to be set again after a change
// of model.
bool CPrxPersonality::SetModel(const std::string& label) {
  bool changed = false;
  if (m_manufacturer) {
    CPrxPersModel* model = m_manufacturer->GetItem(label);
    changed = model != m_model;
    m_model = model;
  }
  if (m_text_model != label) {
    m_text_model = label;
    changed = true;
  }
  return changed;
}

bool CPrxPersonality::SetMode(const std::string& label) {
  bool changed = false;
  if (m_model) {
    CPrxPersMode* mode = m_model->GetItemMode(label);
    changed = mode != m_mode;
    m_mode = mode;
  }
  if (m_text_mode != label) {
    m_text_mode = label;
    changed = true;
  }
  return changed;
}

bool CPrxPersonality::SetSub(int index) {
  // One index runs over the model's own subs and then the mode's. With 4 own subs, index 2 is the
  // model's sub 2, while index 6 becomes the mode's sub 2 and is kept as 2. A negative index
  // selects no sub.
  int keep = index;
  CPrxPersSub* candidate = m_sub;
  if (m_model) {
    const auto own = static_cast<int>(m_model->GetCountSub());
    if (index < own) {
      candidate = index >= 0 ? m_model->GetItemSub(static_cast<unsigned>(index)) : nullptr;
    } else {
      keep = index - own;
      if (m_mode) candidate = m_mode->GetItemSub(static_cast<unsigned>(keep));
    }
  }
  // The index counts as well as the pointer, so a change is reported even while the sub has no
  // mirror.
  const bool changed = candidate != m_sub || keep != m_sub_index;
  m_sub = candidate;
  m_sub_index = keep;
  return changed;
}

bool CPrxPersonality::IsValid() const {
  // A mode is required only of a model that has modes; a missing sub does not make the reference
  // invalid.
  return m_manufacturer && m_model && (m_model->GetCountMode() == 0 || m_mode);
}

CPrxPersWheel* CPrxPersonality::GetItemWheelAttribute(TAttribute attribute) const {
  if (m_sub)
    if (CPrxPersWheel* wheel = m_sub->GetItemWheelAttribute(attribute)) return wheel;
  if (!m_model) return m_mode ? m_mode->GetItemWheelAttribute(attribute) : nullptr;
  TPart kind = part::Position;
  unsigned int occurrence = 0;
  AttributeToPart(attribute, kind, occurrence);
  // The model's parts of a kind are numbered before the mode's, so the mode is asked with the
  // attribute adjusted by the model's count. The count is capped at 255 because the cast to
  // unsigned char would turn 256 into 0.
  const unsigned int own = m_model->GetCountWheel(kind);
  CPrxPersWheel* wheel = occurrence < own ? m_model->GetItemWheelAttribute(attribute) : nullptr;
  if (!wheel && m_mode)
    wheel = m_mode->GetItemWheelAttribute(CalcNewAttribute(attribute, static_cast<unsigned char>(own > 255 ? 255 : own)));
  return wheel;
}

CPrxPersWheel* CPrxPersonality::GetItemWheelPart(TPart part, unsigned int n) const {
  for (const CPrxPersSub* holder : {m_sub, static_cast<CPrxPersSub*>(m_model), static_cast<CPrxPersSub*>(m_mode)})
    if (holder)
      if (CPrxPersWheel* wheel = holder->GetItemWheelPart(part, n)) return wheel;
  return nullptr;
}

TFixtureClass CPrxPersonality::GetClass() const {
  if (!m_model) return fixtureclass::Unknown;
  return m_sub ? CellClass(m_model->GetClass()) : m_model->GetClass();
}

unsigned int CPrxPersonality::GetCountChannel() const { return m_model ? m_model->GetCountChannel(m_mode) : 0; }

unsigned int CPrxPersonality::GetCountSub() const {
  return m_sub || !m_model ? 0 : m_model->GetCountSub(m_mode);
}

bool CPrxPersonality::SupportsAttribute(TAttribute attribute) const {
  // A chosen sub answers alone here, while GetItemWheelAttribute goes on to the model and mode.
  if (m_sub) return m_sub->SupportsAttribute(attribute);
  return AskModelThenMode(static_cast<const CPrxPersSub*>(m_model), static_cast<const CPrxPersSub*>(m_mode),
                          attribute, [](const CPrxPersSub* holder, TAttribute a) { return holder->SupportsAttribute(a); });
}

bool CPrxPersonality::SupportsColourRgb() const {
  if (m_sub) return m_sub->SupportsColourRgb();
  if (m_mode && m_mode->SupportsColourRgb()) return true;
  return m_model && m_model->SupportsColourRgb();
}

bool CPrxPersonality::SupportsColourWhite() const {
  if (m_sub) return m_sub->SupportsColourWhite();
  if (m_mode && m_mode->SupportsColourWhite()) return true;
  return m_model && m_model->SupportsColourWhite();
}

unsigned int CPrxPersonality::GetMatrixWidth() const {
  if (m_sub) return 1;
  const unsigned int model_width = m_model ? m_model->GetMatrixWidth() : 0;
  if (!m_mode) return model_width;
  // The qualified call bypasses any override in CPrxPersMode; a width of 0 from it hands over to
  // the model's width.
  const unsigned int mode_width = m_mode->CBasePersonalityMode::GetMatrixWidth();
  return mode_width != 0 ? mode_width : model_width;
}

unsigned int CPrxPersonality::GetMatrixHeight() const {
  if (m_sub || !m_model) return 0;
  const unsigned int width = GetMatrixWidth();
  // Whole rows only: 14 subs at width 4 give 3. The test for 0 prevents a division by zero.
  return width == 0 ? 0 : m_model->GetCountSub(m_mode) / width;
}

TMatrixMapping CPrxPersonality::GetMatrixMapping() const {
  return m_model ? m_model->GetMatrixMapping() : matrixmapping::Unknown;
}

bool CPrxPersonality::IsMatrixLayer() const {
  return m_manufacturer && m_model && m_manufacturer->GetLabel() == "Orlamo Handelwerks" &&
         m_model->GetLabel() == "Internal Matrix";
}

CArg CPrxPersonality::GetDefaultValue(TAttribute attribute) const { return DefaultValueOf(*this, attribute); }

bool CPrxPersonality::Refresh(CPrxPersModel* model) {
  // Only an empty level is filled, never replaced, and the manufacturer must already match.
  if (!model || m_model || model->GetManufacturer() != m_manufacturer || model->GetLabel() != m_text_model)
    return false;
  m_model = model;
  return true;
}

bool CPrxPersonality::Refresh(CPrxPersMode* mode) {
  if (!mode || m_mode || !m_model || mode->GetModel() != m_model || mode->GetLabel() != m_text_mode) return false;
  m_mode = mode;
  if (!m_sub && m_sub_index >= 0) {
    CPrxPersSub* sub = mode->GetItemSub(static_cast<unsigned>(m_sub_index));
    // The index was already reduced by SetSub, so it applies to the mode's list directly.
    if (sub && sub->GetMode() == mode && sub->GetIndex() == m_sub_index) m_sub = sub;
  }
  return true;
}

bool CPrxPersonality::Refresh(CPrxPersSub* sub) {
  if (!sub || m_sub || sub->GetIndex() != m_sub_index) return false;
  // Without a mode, a sub belonging to one is turned down even if its model matches, as its index
  // counts within that mode.
  const bool owned = m_mode ? sub->GetMode() == m_mode : (m_model && sub->GetModel() == m_model && !sub->GetMode());
  if (!owned) return false;
  m_sub = sub;
  return true;
}
