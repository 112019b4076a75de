/*
 * Extends the mode into a whole fixture model: the inherited subs and wheels are shared, and
 * beside them stand the modes, a change log, an alias, angles and an optional forced class.
 * Receive routes an item by its recipient and the index at level 2, and Process answers queries or
 * makes edits. Modes report modified marks and stale channel counts up to the model, which passes
 * the modified mark on to its manufacturer once it is in that list. Fixture class and channel
 * ranges are worked out on request from the shared parts and the modes together.
 */
#include "personality/PersModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <new>
#include <string_view>

#include "app/App.h"
#include "app/Notify.h"
#include "core/Repairs.h"
#include "core/TextHelpers.h"
#include "core/Xml.h"
#include "personality/ClassRules.h"
#include "personality/Labels.h"
#include "personality/ModelContent.h"
#include "personality/PersChange.h"
#include "personality/PersEdits.h"
#include "personality/PersManufacturer.h"
#include "personality/PersWheel.h"

namespace {

// A label missing, or not UTF-8 (kept as it is, but no font draws it), is told in the file's repairs.
void NoteLabel(const pugi::xml_node& node, const char* missing) {
  // An attribute that is present but empty does not count as missing. The label itself is left
  // alone; only the note is made.
  const char* label = xml::FindAttribute(node, "label");
  if (!label)
    repairs::Note(missing);
  else if (!IsUtf8(label))
    repairs::Note("labels with bytes that are not UTF-8 (kept as they are)");
}

using persedit::Truncated;

// Date and time are settled separately: if the application's clock gives a date but no time, the
// date is kept and only the time comes from the system. Both are asked for before the test, so one
// failing does not skip the other.
void Now(CDate& date, CTime& time) {
  const bool have_date = CApp::GetClockDate(date);
  const bool have_time = CApp::GetClockTime(time);
  if (have_date && have_time) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 become year 2025 and month 1.
  if (!have_date)
    date = CDate(static_cast<unsigned short>(local.tm_year + 1900), static_cast<unsigned char>(local.tm_mon + 1),
                 static_cast<unsigned char>(local.tm_mday));
  // tm_sec may be 60 in a leap second, which is held at 59.
  if (!have_time)
    time = CTime(static_cast<unsigned char>(local.tm_hour), static_cast<unsigned char>(local.tm_min),
                 static_cast<unsigned char>(std::min(local.tm_sec, 59)));
}

// Rounds to the nearest whole number without decimals: 359.6 gives "360". The longest float has 39
// digits and a sign, so 64 bytes suffice. This is not persedit::Whole, which wraps edits.
std::string Whole(float value) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.0f", static_cast<double>(value));
  return text;
}

}  // namespace

// The base is given no model, since a model is the top of its own modes; its way up is the
// manufacturer. The parent set here replaces the null one that the base constructor set.
CPersModel::CPersModel(CColourManager* colours, CGoboManager* gobos, CPersManufacturer* manufacturer)
    : CPersMode(nullptr, colours, gobos, manufacturer, "", rcp::PersModel), m_manufacturer(manufacturer) {
  SetEnginePartParent(manufacturer);
}

// Changes and modes hold a pointer to this model, so they go while it is still whole; the base
// destructor clears the shared subs afterwards.
CPersModel::~CPersModel() {
  ClearChanges();
  ClearModes();
}

void CPersModel::ClearModes() { m_modes.Clear(); }

void CPersModel::ClearChanges() { m_changes.Clear(); }

// -1 also serves as the sign that the model is not in its manufacturer's list, which Notify and
// SetModified rely on.
int CPersModel::GetIndex() const { return m_manufacturer ? m_manufacturer->IndexOf(this) : -1; }

// The manufacturer writes its levels first. When it returns 1, the model's index goes to level 1
// and the result is 2, where its modes, shared subs, wheels and changes are numbered.
int CPersModel::SetIndex(CCmdItem& item) const {
  if (!m_manufacturer) return 1;
  const int level = m_manufacturer->SetIndex(item);
  item.SetIndex(static_cast<unsigned int>(level), GetIndex());
  return level + 1;
}

bool CPersModel::operator<(const CPersModel& other) const { return perslabel::Less(m_label, other.m_label); }

// The digest is dropped before the early return, so it is renewed even for a model that may not
// tell anything yet. SetForcedClass, the angle setters and MoveMode do not drop it themselves and
// depend on this line.
void CPersModel::Notify(unsigned int code) {
  InvalidateDigest();
  // As NotifyUpwards: a model made by the batch under way tells nothing yet, nor one out of its
  // manufacturer's list (kept aside, or made before it goes in), which no mirror has.
  if (!m_manufacturer || MadeByThisBatch() || GetIndex() < 0) return;
  CCmdItem item(rcp::PersModel, cmd::Notify);
  SetIndex(item);
  item.SetArgument1(CArg(code));
  CCmdMacro macro;
  macro.Add(std::move(item));
  Send(std::move(macro));
}

void CPersModel::UpdateProxy(TCmdCommand command, const CArg& argument) {
  CCmdItem item(rcp::PersModel, command);
  SetIndex(item);
  item.SetArgument1(argument);
  NotifyUpwards(item);
}

// Guards the queries that take a mode: one that belongs to another model must not mix its subs or
// matrix settings into this model's answer.
bool CPersModel::Owns(const CPersMode* mode) const {
  return m_modes.Contains(mode);
}

CPersMode* CPersModel::GetItem(unsigned int index) const { return index < m_modes.size() ? m_modes[index] : nullptr; }

CPersMode* CPersModel::GetItem(const std::string& label) const {
  for (CPersMode* mode : m_modes)
    if (perslabel::Same(mode->GetLabel(), label)) return mode;
  return nullptr;
}

int CPersModel::IndexOf(const CPersMode* mode) const { return m_modes.IndexOf(mode); }

int CPersModel::IndexOf(const std::string& label) const { return IndexOf(GetItem(label)); }

int CPersModel::IndexOf(const CPersChange* change) const { return m_changes.IndexOf(change); }

// Labels are the key by which modes are found, so candidates are tried against GetItem until one
// is free.
CPersMode* CPersModel::AddMode(const std::string& label, int index, bool silent) {
  return InsertMode(
      perslabel::MakeUnique(label, "", [this](const std::string& candidate) { return GetItem(candidate) != nullptr; }),
      index, silent);
}

// The label must already be free among the modes, as nothing here checks it; AddMode and LoadXml
// see to that beforehand. The list owns the mode, and the returned pointer ends with its removal.
CPersMode* CPersModel::InsertMode(const std::string& unique, int index, bool silent) {
  CPersMode* mode = m_modes.Insert(
      std::make_unique<CPersMode>(this, GetColourManager(), GetGoboManager(), m_manufacturer, unique, rcp::PersMode),
      index);
  InvalidateCountChannel();
  InvalidateDigest();
  if (!silent) TellModes();
  return mode;
}

// The mode is destroyed here, so the pointer must not be used afterwards. One that Destroy does
// not find leaves caches and flags alone.
void CPersModel::RemoveMode(const CPersMode* mode, bool silent) {
  if (!m_modes.Destroy(mode)) return;
  InvalidateCountChannel();
  InvalidateDigest();
  if (!silent) TellModes();
}

void CPersModel::TellModes() {
  // Marked before anything is told: memory refused for the telling leaves the change whole.
  SetModified(true);
  Notify(NOTIFY_LIST_MODE);
}

// Moves by swapping neighbours, so the other modes keep their order among themselves. Steps beyond
// an end do nothing: of four modes, the one at index 1 moved by 5 goes to 2, then 3, and stays
// there. A distance outside -511 to 511 is ignored altogether, not shortened.
void CPersModel::MoveMode(const CPersMode* mode, int distance) {
  if (!mode || distance == 0 || distance < -511 || distance > 511) return;
  bool moved = false;
  for (int step = std::abs(distance); step > 0; --step) {
    const int index = IndexOf(mode);
    if (index < 0) break;
    const int other = distance > 0 ? index + 1 : index - 1;
    if (other < 0 || other >= static_cast<int>(m_modes.size())) continue;
    m_modes.Swap(static_cast<std::size_t>(index), static_cast<std::size_t>(other));
    moved = true;
  }
  // A mode already at the end it is pushed towards causes no notice and no modified mark;
  // otherwise one notice covers all the steps.
  if (!moved) return;
  SetModified(true);
  Notify(NOTIFY_LIST_MODE);
}

// Shared subs come first and the mode's own follow in one numbering. With 2 shared and 3 own the
// count is 5, and index 3 in GetItemSub is the mode's own sub 1.
unsigned int CPersModel::GetCountSub(const CPersMode* mode) const {
  return GetCountSub() + (Owns(mode) ? mode->GetCountSub() : 0u);
}

CPersSub* CPersModel::GetItemSub(const CPersMode* mode, unsigned int index) const {
  if (index < GetCountSub()) return GetItemSub(index);
  // The index is at least the shared count here, so the subtraction cannot wrap below zero.
  return Owns(mode) ? mode->GetItemSub(index - GetCountSub()) : nullptr;
}

// The first width that is not 0 wins: the mode's, the model's, the number of shared subs, then 1.
// With neither width set and 8 shared subs the answer is 8, and it is never 0, so callers may
// divide by it.
unsigned int CPersModel::GetMatrixWidth(const CPersMode* mode) const {
  if (Owns(mode) && mode->GetMatrixWidth() != 0) return mode->GetMatrixWidth();
  if (m_matrix_width != 0) return m_matrix_width;
  if (GetCountSub() != 0) return GetCountSub();
  return 1;
}

// Unlike the width, there is no falling back: the mapping of an owned mode is returned even when
// it is Unknown.
TMatrixMapping CPersModel::GetMatrixMapping(const CPersMode* mode) const {
  return Owns(mode) ? mode->GetMatrixMappingMethod() : m_matrix_mapping;
}

bool CPersModel::HasSubs() const {
  if (GetCountSub() > 0) return true;
  // Without shared subs every mode must bring its own. The test for no modes is needed because
  // all_of is true for an empty list.
  return !m_modes.empty() && std::all_of(m_modes.begin(), m_modes.end(), [](const CPersMode* m) {
    return m->GetCountSub() > 0;
  });
}

CPersChange* CPersModel::GetItemChange(unsigned int index) const {
  return index < m_changes.size() ? m_changes[index] : nullptr;
}

// The entry is stamped with the present moment; the assignment operator overwrites that stamp when
// it copies a log. The digest is dropped even when silent, because it covers the log.
CPersChange* CPersModel::AddChange(const std::string& user_name, const std::string& notes, int index, bool silent) {
  CDate date;
  CTime time;
  Now(date, time);
  CPersChange* change = m_changes.Insert(std::make_unique<CPersChange>(this, user_name, notes, date, time), index);
  InvalidateDigest();
  if (!silent) {
    Notify(NOTIFY_LIST_CHANGE);
    SetModified(true);
  }
  return change;
}

void CPersModel::RemoveChange(const CPersChange* change, bool silent) {
  if (!m_changes.Destroy(change)) return;
  InvalidateDigest();
  if (!silent) {
    Notify(NOTIFY_LIST_CHANGE);
    SetModified(true);
  }
}

// An empty alias means none: GetLabelDefault then names the fixture after its class, and Save
// writes no alias.
void CPersModel::SetAlias(const std::string& alias, bool silent) {
  if (alias == m_alias) return;
  m_alias = alias;
  InvalidateDigest();
  if (silent) return;
  Notify(NOTIFY_ALIAS);
  SetModified(true);
}

// Unknown lifts the forcing, and GetClass goes back to working the class out.
void CPersModel::SetForcedClass(TFixtureClass fixture_class) {
  if (fixture_class == m_forced_class) return;
  m_forced_class = fixture_class;
  Notify(NOTIFY_CLASS);
  SetModified(true);
}

void CPersModel::SetAnglePan(float angle) {
  if (angle == m_angle_pan) return;
  m_angle_pan = angle;
  Notify(NOTIFY_ANGLE);
  SetModified(true);
}

void CPersModel::SetAngleTilt(float angle) {
  if (angle == m_angle_tilt) return;
  m_angle_tilt = angle;
  Notify(NOTIFY_ANGLE);
  SetModified(true);
}

TFixtureClass CPersModel::GetClass() const {
  return m_forced_class != fixtureclass::Unknown ? m_forced_class : DetermineClass();
}

// Only gathers facts; ClassFromFacts decides. Position, gobo, RGB and mode_colour also look into
// the modes, while barrel, fog, CMY, ColourFix, shutter and dimmer count only when the model
// itself has them. The modes' own subs do not set has_subs.
TFixtureClass CPersModel::DetermineClass() const {
  auto carries = [](const CPersSub* holder, TAttribute a) { return holder->GetItemWheelAttribute(a) != nullptr; };
  auto any_mode = [this](auto test) { return std::any_of(m_modes.begin(), m_modes.end(), test); };
  CClassFacts facts;
  facts.has_subs = GetCountSub() > 0;
  // The first shared sub stands for all of them; without shared subs its three facts keep their
  // initial values.
  if (const CPersSub* first = facts.has_subs ? GetItemSub(0u) : nullptr) {
    facts.first_sub_colour_mix = first->GetSupportsColourMix();
    facts.first_sub_dimmer = carries(first, attribute::Dimmer);
    facts.first_sub_shutter = carries(first, attribute::Shutter);
  }
  facts.barrel = carries(this, attribute::Barrel);
  facts.position = carries(this, attribute::Position) ||
                   any_mode([&](const CPersMode* m) { return carries(m, attribute::Position); });
  facts.pan = m_angle_pan;
  facts.tilt = m_angle_tilt;
  facts.gobo = GetCountWheel(part::Gobo) != 0 ||
               any_mode([](const CPersMode* m) { return m->GetCountWheel(part::Gobo) != 0; });
  facts.fog = carries(this, attribute::Fog);
  facts.rgb = any_mode([](const CPersMode* m) { return m->GetSupportsColourRgb(); }) || GetSupportsColourRgb();
  facts.cmy = GetSupportsColourCmy();
  facts.colour_fix = GetCountWheel(part::ColourFix) != 0;
  facts.mode_colour =
      any_mode([&](const CPersMode* m) { return carries(m, attribute::ColourCMY) || m->GetCountColours() != 0; });
  facts.shutter = carries(this, attribute::StrobeLinear);
  facts.dimmer = carries(this, attribute::Dimmer);
  return ClassFromFacts(facts);
}

// Goes by GetClass, so forcing a class also changes whether lenses are supported.
bool CPersModel::GetSupportsLenses() const {
  switch (GetClass()) {
    case fixtureclass::Scanner:
    case fixtureclass::YokeSpot:
    case fixtureclass::ColourChanger:
    case fixtureclass::Conventional:
    case fixtureclass::YokeWash:
    case fixtureclass::Barrel:
    case fixtureclass::Flower:
      return true;
    default:
      return false;
  }
}

// An index past the list answers 10.0, so callers need not check the size first.
float CPersModel::GetItemLens(unsigned int index) const { return index < m_lenses.size() ? m_lenses[index] : 10.0f; }

// The alias wins over the class. Both yoke classes give "yoke", and a class without a case here
// gives "fixture".
std::string CPersModel::GetLabelDefault() const {
  if (!m_alias.empty()) return m_alias;
  switch (GetClass()) {
    case fixtureclass::Scanner: return "scanner";
    case fixtureclass::YokeSpot:
    case fixtureclass::YokeWash: return "yoke";
    case fixtureclass::ColourChanger: return "colour";
    case fixtureclass::Strobe: return "strobe";
    case fixtureclass::Fog: return "fog";
    case fixtureclass::Dimmer: return "dimmer";
    case fixtureclass::Conventional: return "spot";
    case fixtureclass::Panel: return "panel";
    case fixtureclass::Fan: return "fan";
    case fixtureclass::Barrel: return "barrel";
    case fixtureclass::Flower: return "flower";
    case fixtureclass::Switchpack: return "switch";
    default: return "fixture";
  }
}

// Nothing above is told, and the modes are not marked, because their counts cover only their own
// subs and wheels.
void CPersModel::InvalidateCountChannel() { SetCountStale(true); }

// Takes the widest of the shared parts and the mode, not their sum: 10 shared and 16 in the mode
// give 16, while 10 shared and 8 in the mode give 10. A null mode leaves the shared count.
unsigned int CPersModel::GetCountChannel(CPersMode* mode) {
  unsigned int count = GetCountChannel();
  for (unsigned int i = 0; i < GetCountSub(); ++i) count = std::max(count, GetItemSub(i)->GetCountChannel());
  if (mode) count = std::max(count, mode->GetCountChannel());
  return count;
}

// Compares the modes' own counts without the shared parts, which AddSummary does include. Modes of
// 24 and 16 channels bring the starting 513 down to 24 and then 16.
unsigned int CPersModel::GetCountChannelsMin() {
  if (m_modes.empty()) return GetCachedCountChannel();
  unsigned int count = 513;
  for (CPersMode* mode : m_modes) count = std::min(count, mode->GetCountChannel());
  return count;
}

unsigned int CPersModel::GetCountChannelsMax() {
  if (m_modes.empty()) return GetCachedCountChannel();
  unsigned int count = 0;
  for (CPersMode* mode : m_modes) count = std::max(count, mode->GetCountChannel());
  return count;
}

bool CPersModel::GetModified() const {
  if (CPersMode::GetModified()) return true;
  return std::any_of(m_modes.begin(), m_modes.end(), [](const CPersMode* m) { return m->GetModified(); }) ||
         std::any_of(m_changes.begin(), m_changes.end(), [](const CPersChange* c) { return c->GetModified(); });
}

// Clearing reaches the shared subs through the base, then the modes and the log entries, since
// GetModified asks all of them. Setting stops at a flag already set, so repeated edits do not
// climb again.
void CPersModel::SetModified(bool modified) {
  if (!modified) {
    CPersMode::SetModified(false);
    for (CPersMode* mode : m_modes) mode->SetModified(false);
    for (CPersChange* change : m_changes) change->SetModified(false);
    return;
  }
  if (GetModifiedFlag()) return;
  SetModifiedFlag(true);
  // A model made aside (a copy built before it goes in) changes nothing of the manufacturer yet.
  if (m_manufacturer && GetIndex() >= 0) m_manufacturer->SetModified(true);
}

// The label is not taken over, so a copy keeps its own. Assigning to itself must stop here,
// because the modes and the log are destroyed before they are read.
CPersModel& CPersModel::operator=(const CPersModel& other) {
  if (this == &other) return *this;
  m_forced_class = other.m_forced_class;
  m_alias = other.m_alias;
  m_lenses = other.m_lenses;
  m_angle_pan = other.m_angle_pan;
  m_angle_tilt = other.m_angle_tilt;
  ClearModes();
  // The label goes in on creation because assigning a mode does not copy it.
  for (const CPersMode* source : other.m_modes) *AddMode(source->GetLabel(), -1, true) = *source;
  ClearChanges();
  for (const CPersChange* source : other.m_changes) {
    CPersChange* change = AddChange(source->GetUserName(), source->GetNotes(), -1, true);
    change->SetDate(source->GetDate(), false);
    change->SetTime(source->GetTime(), false);
  }
  // Brings over the shared matrix settings, subs and wheels, which the mode's assignment already
  // handles.
  CPersMode::operator=(other);
  InvalidateDigest();
  return *this;
}

// Children enter in list order, so moving a mode changes the digest, and so does adding a log
// entry.
CDigest CPersModel::CalculateDigest() const {
  CHash hash;
  hash.Input(m_label);
  hash.Input(m_alias);
  hash.Input(static_cast<unsigned int>(m_forced_class));
  hash.Input(m_angle_pan);
  hash.Input(m_angle_tilt);
  for (CPersMode* mode : m_modes) hash.Input(mode->GetDigest());
  for (CPersSub* sub : GetSubs()) hash.Input(sub->GetDigest());
  for (unsigned int i = 0; i < GetCountWheel(); ++i) hash.Input(GetItemWheel(i)->GetDigest());
  for (CPersChange* change : m_changes) hash.Input(change->GetDigest());
  return hash.Get();
}

// The element is written even when the log is empty.
void CPersModel::SaveChangeLog(pugi::xml_node element) const {
  if (!element) return;
  pugi::xml_node log = element.append_child("changelogs");
  for (const CPersChange* change : m_changes) change->Save(log.append_child("change"));
}

// Values equal to the defaults are left out, among them a pan of 180 and a tilt of 90. Angles are
// written as whole numbers, so a fraction does not survive saving and loading.
void CPersModel::Save(pugi::xml_node element) const {
  if (!element) return;
  element.append_attribute("label") = m_label.c_str();
  if (m_forced_class != fixtureclass::Unknown)
    element.append_attribute("class") = FixtureClassToString(m_forced_class).c_str();
  if (!m_alias.empty()) element.append_attribute("alias") = m_alias.c_str();
  if (m_angle_pan != 180.0f) element.append_attribute("angle_pan") = Whole(m_angle_pan).c_str();
  if (m_angle_tilt != 90.0f) element.append_attribute("angle_tilt") = Whole(m_angle_tilt).c_str();
  SaveMatrix(element);
  SaveChangeLog(element);
  // The sub's Save is called by name because the mode's would write label, matrix settings and
  // subs a second time.
  CPersSub::Save(element);
  for (const CPersSub* sub : GetSubs()) sub->Save(element.append_child("sub"));
  for (const CPersMode* mode : m_modes) mode->Save(element.append_child("mode"));
}

void CPersModel::LoadXml(pugi::xml_node node) {
  if (!node) return;
  NoteLabel(node, "models without a label");
  m_label = xml::GetAttribute(node, "label");
  if (const char* alias = xml::FindAttribute(node, "alias")) m_alias = alias;
  xml::QueryFloat(node, "angle_pan", m_angle_pan);
  xml::QueryFloat(node, "angle_tilt", m_angle_tilt);
  // A class text that is not recognised is logged and noted, and the forced class stays as it was.
  if (const char* value = xml::FindAttribute(node, "class")) {
    const std::string text = value;
    const TFixtureClass fixture_class = StringToFixtureClass(text);
    if (fixture_class == fixtureclass::Unknown) {
      CApp::Log("Model", "ERROR: Invalide class \"" + text + "\".", 1);
      repairs::Note("unknown classes ignored");
    } else {
      m_forced_class = fixture_class;
    }
  }
  LoadMatrix(node);
  for (pugi::xml_node child : xml::Elements(node)) {
    const char* name = child.name();
    if (xml::NameIs(name, "changelogs")) {
      for (pugi::xml_node entry : xml::Elements(child)) {
        CPersChange* change = m_changes.push_back(std::make_unique<CPersChange>(this));
        change->Load(entry);
      }
    } else if (xml::NameIs(name, "mode")) {
      NoteLabel(child, "modes without a label");
      const std::string label = xml::GetAttribute(child, "label");
      // The first mode of a label wins: a later one is dropped with all its subs and parts, and
      // reading goes on with the next element.
      if (GetItem(label)) {
        CApp::Log("Model", "ERROR: Mode \"" + label + "\" already exists.", 1);
        repairs::Note("modes of a label read before dropped");
        continue;
      }
      // No mode holds this label, so a label given is already unique; an empty one still needs a
      // number made up for it.
      (label.empty() ? AddMode(label, -1, true) : InsertMode(label, -1, true))->LoadXml(child);
    } else if (xml::NameIs(name, "sub")) {
      // Shared subs carry the recipient PersModelSub, so that items meant for them are told apart
      // from those for a mode's subs.
      AddSub(rcp::PersModelSub, -1, true)->LoadXml(child);
    } else if (xml::NameIs(name, "part")) {
      LoadPart(child);
    }
  }
  Finalize();
}

// The same level 2 index counts wheels, subs, changes or modes depending on the recipient. An item
// for PersModeSubWheel with 1 at level 2 and 0 at level 3 goes to the second mode, which passes it
// to its first sub. An index without a child drops the item unanswered.
void CPersModel::Receive(const CCmdItem& item) {
  const auto at_level_2 = static_cast<unsigned int>(item.GetIndexSubSub());
  switch (item.GetRecepient()) {
    case rcp::PersModel:
      Process(item);
      return;
    case rcp::PersModelWheel:
    case rcp::PersModelSlot:
    case rcp::PersModelRange:
    case rcp::PersModelSlotRange:
    case rcp::PersModelSlotColour:
      if (CPersWheel* wheel = GetItemWheel(at_level_2)) wheel->Receive(item);
      return;
    case rcp::PersModelSub:
    case rcp::PersModelSubWheel:
    case rcp::PersModelSubSlot:
    case rcp::PersModelSubRange:
    case rcp::PersModelSubSlotRange:
    case rcp::PersModelSubSlotColour:
      if (CPersSub* sub = GetItemSub(at_level_2)) sub->Receive(item);
      return;
    case rcp::PersChange:
      if (CPersChange* change = GetItemChange(at_level_2)) change->Receive(item);
      return;
    case rcp::PersMode:
    case rcp::PersModeWheel:
    case rcp::PersModeSlot:
    case rcp::PersModeSub:
    case rcp::PersModeSubWheel:
    case rcp::PersModeSubSlot:
    case rcp::PersModeRange:
    case rcp::PersModeSubRange:
    case rcp::PersModeSlotRange:
    case rcp::PersModeSubSlotRange:
    case rcp::PersModeSlotColour:
    case rcp::PersModeSubSlotColour:
      if (CPersMode* mode = GetItem(at_level_2)) mode->Receive(item);
      return;
    default:
      return;
  }
}

// Commands shared with the mode are tried first, then adding and removing modes, then the rest. An
// edit leaves the replies empty, so SendIfAny has nothing to send for it.
void CPersModel::Process(const CCmdItem& item) {
  CCmdMacro replies;
  if (ProcessWheelCommand(item, 2u, replies) || ProcessModeCommand(item, rcp::PersModelSub, 2, replies)) {
    SendIfAny(replies);
    return;
  }
  // Before the answer below is made: a change copies nothing before it is made.
  switch (item.GetCommand()) {
    case cmd::ccAddMode:
      // The mode goes in silently and is told only when Whole returns true, so a failed addition
      // sends no notice.
      if (persedit::Whole([&] { AddMode(item.GetArgument1().GetStringRef(), item.GetIndexSubSub(), true); }))
        TellModes();
      return;
    case cmd::ccRemoveMode: {
      // The type of the argument chooses the lookup: an unsigned number is an index, a string is a
      // label, and other types select no mode.
      const CArg& which = item.GetArgument1();
      const CPersMode* mode = which.GetType() == atUnsigned ? GetItem(which.GetUnsigned())
                              : which.GetType() == atString ? GetItem(which.GetStringRef())
                                                            : nullptr;
      if (mode && persedit::Whole([&] { RemoveMode(mode, true); })) TellModes();
      return;
    }
    default:
      break;
  }
  // A copy of the request, so each answer carries the address and command it was asked with.
  CCmdItem reply = item;
  auto answer = [&](const CArg& value) {
    reply.SetArgument1(value);
    replies.Add(reply);
  };
  switch (item.GetCommand()) {
    case cmd::ccGetCountChange:
      answer(CArg(GetCountChange()));
      break;
    case cmd::GetCountMode:
      answer(CArg(GetCount()));
      break;
    // The second argument is the mode's index and the first the distance. A negative index is
    // refused before the cast, which would turn it into a huge number.
    case cmd::ccMoveMode: {
      const int index = Truncated(item.GetArgument2());
      if (CPersMode* mode = index >= 0 ? GetItem(static_cast<unsigned int>(index)) : nullptr)
        MoveMode(mode, Truncated(item.GetArgument1()));
      break;
    }
    // Answers the forced class, which is Unknown when none is set; the class worked out from the
    // parts goes out with the summary.
    case cmd::GetClass:
      answer(CArg(static_cast<unsigned int>(m_forced_class)));
      break;
    case cmd::ccSetClass:
      SetForcedClass(static_cast<TFixtureClass>(static_cast<unsigned int>(item.GetArgument1())));
      break;
    case cmd::ccGetAngle:
      // Tilt has to be set before the call, because answer fills the first argument and adds the
      // reply at once.
      reply.SetArgument2(CArg(m_angle_tilt));
      answer(CArg(m_angle_pan));
      break;
    case cmd::ccSetAngle: {
      // Each angle that differs is stored and reported on its own.
      const float pan = static_cast<float>(item.GetArgument1());
      const float tilt = static_cast<float>(item.GetArgument2());
      if (pan != m_angle_pan) {
        m_angle_pan = pan;
        Notify(NOTIFY_ANGLE);
        SetModified(true);
      }
      if (tilt != m_angle_tilt) {
        m_angle_tilt = tilt;
        Notify(NOTIFY_ANGLE);
        SetModified(true);
      }
      break;
    }
    case cmd::ccGetAlias:
      answer(CArg(m_alias));
      break;
    case cmd::ccSetAlias:
      SetAlias(item.GetArgument1().GetString(), false);
      break;
    case cmd::ccGetInitialInfo: {
      // Each fact is a fresh copy of the request under the command that would have asked for it,
      // so it reads like an ordinary answer.
      auto add = [&](TCmdCommand command, const CArg& value) {
        CCmdItem each = item;
        each.SetCommand(command);
        each.SetArgument1(value);
        return each;
      };
      replies.Add(add(cmd::GetLabel, CArg(m_label)));
      if (!m_alias.empty()) replies.Add(add(cmd::ccGetAlias, CArg(m_alias)));
      if (!m_modes.empty()) replies.Add(add(cmd::GetCountMode, CArg(GetCount())));
      if (GetCountSub() > 0) replies.Add(add(cmd::GetCountSub, CArg(GetCountSub())));
      if (GetCountWheel() > 0) replies.Add(add(cmd::GetCountWheel, CArg(GetCountWheel())));
      if (m_forced_class != fixtureclass::Unknown)
        replies.Add(add(cmd::GetClass, CArg(static_cast<unsigned int>(m_forced_class))));
      // Both angles travel in one reply, so one that differs from its default brings the other
      // along.
      if (m_angle_pan != 180.0f || m_angle_tilt != 90.0f) {
        CCmdItem angles = add(cmd::ccGetAngle, CArg(m_angle_pan));
        angles.SetArgument2(CArg(m_angle_tilt));
        replies.Add(angles);
      }
      break;
    }
    case cmd::ccAddChange:
      AddChange(item.GetArgument1().GetString(), item.GetArgument2().GetString(), -1, false);
      break;
    case cmd::ccRemoveChange:
      RemoveChange(GetItemChange(item.GetArgument1().GetUnsigned()), false);
      break;
    // Gives the same digest as ccDigest.
    case cmd::ccGetLoop:
      answer(CArg(GetDigest()));
      break;
    case cmd::ccGetModified:
      answer(CArg(GetModified()));
      break;
    case cmd::ccGetSummary:
      AddSummary(item, replies);
      break;
    case cmd::ccGetContent:
      try {
        answer(CArg(ContentOf(*this)));
      } catch (const std::bad_alloc&) {
        // Without a text, which its mirror takes as refused: the answer always comes.
        answer(CArg());
      }
      break;
    default:
      break;
  }
  SendIfAny(replies);
}

// Sends four replies to one request, each with the kind of fact as first argument and its value as
// second.
void CPersModel::AddSummary(const CCmdItem& request, CCmdMacro& replies) {
  const auto fact = [&](unsigned which, unsigned value) {
    CCmdItem reply = request;
    reply.SetArgument1(CArg(which));
    reply.SetArgument2(CArg(value));
    replies.Add(reply);
  };
  // The screens count a fixture without channels as one channel.
  const auto shown = [this](CPersMode* mode) { return std::max(1u, GetCountChannel(mode)); };
  // Without modes the shared parts alone give both ends of the range.
  unsigned smallest = shown(nullptr), largest = smallest;
  if (!m_modes.empty()) {
    // The range starts afresh here, since the shared count would otherwise stay the smallest: 4
    // shared channels with modes of 12 and 16 give 12 to 16, not 4 to 16.
    smallest = ~0u;
    largest = 0;
    for (CPersMode* mode : m_modes) {
      smallest = std::min(smallest, shown(mode));
      largest = std::max(largest, shown(mode));
    }
  }
  // The class worked out is sent even when another one is forced.
  fact(summary::ClassAuto, static_cast<unsigned>(DetermineClass()));
  fact(summary::ChannelsMin, smallest);
  fact(summary::ChannelsMax, largest);
  // Counts the shared subs only, not those of the modes.
  fact(summary::Subs, GetCountSub());
}
