// The sibling application's export: per fixture a profile naming the function of each of its first
// channels, written as hexadecimal text.
#include <algorithm>
#include <cstdio>
#include <new>

#include "app/App.h"
#include "core/CmdMacro.h"
#include "core/Files.h"
#include "core/Shortage.h"
#include "core/Xml.h"
#include "core/XmlMemory.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersMode.h"
#include "personality/PersModel.h"
#include "personality/PersRange.h"
#include "personality/PersSlot.h"
#include "personality/PersWheel.h"

namespace {

constexpr unsigned char c_none = 0x80;
constexpr unsigned char c_end = 0x00;
constexpr unsigned char c_fine = 0x20;
constexpr unsigned char c_inverted = 0x40;
constexpr unsigned char c_warm_white = 18;
constexpr unsigned char c_uv = 19;

bool Inverted(const CPersRange& range) {
  switch (range.GetType()) {
    case rtOn:
    case rtOff:
    case rtRotateCw:
    case rtRotateCcw:
    case rtScroll:
      return false;
    default:
      return range.GetMin() > range.GetMax();
  }
}

// Control and Control LSB of the focus-like parts; none for other types.
bool ControlPair(TRangeType type, unsigned char coarse, unsigned char& code) {
  if (type == rtControl) {
    code = coarse;
    return true;
  }
  if (type == rtControlLsb) {
    code = static_cast<unsigned char>(coarse | c_fine);
    return true;
  }
  return false;
}

bool FanCode(TRangeType type, unsigned char& code, bool& pairing) {
  if (!ControlPair(type, 18, code)) return false;
  pairing = true;
  return true;
}

bool ColourMixCode(TRangeType type, unsigned char& code, bool& pairing) {
  switch (type) {
    case rtRed: code = 4; return true;
    case rtRedLsb: code = 36; return true;
    case rtGreen: code = 5; return true;
    case rtGreenLsb: code = 37; return true;
    case rtBlue: code = 6; return true;
    case rtBlueLsb: code = 38; return true;
    case rtColdWhite: code = 8; return true;
    case rtColdWhiteLsb: code = 40; return true;
    case rtWarmWhite: code = 18; pairing = true; return true;
    case rtWarmWhiteLsb: code = 50; pairing = true; return true;
    case rtAmber: code = 7; return true;
    case rtAmberLsb: code = 39; return true;
    case rtUv: code = 19; return true;
    case rtUvLsb: code = 51; return true;
    case rtCyan: code = 68; return true;
    case rtCyanLsb: code = 100; return true;
    case rtMagenta: code = 69; return true;
    case rtMagentaLsb: code = 101; return true;
    case rtYellow: code = 70; return true;
    case rtYellowLsb: code = 102; return true;
    default: return false;
  }
}

}  // namespace

bool CPersMode::FetchProfile(TPart kind, const CPersRange& range, unsigned char& code, bool& pairing) {
  const TRangeType type = range.GetType();
  switch (kind) {
    case part::Position:
      switch (type) {
        case rtPan: code = 2; return true;
        case rtPanLsb: code = 34; return true;
        case rtTilt: code = 3; return true;
        case rtTiltLsb: code = 35; return true;
        case rtSpeed: code = 20; return true;
        default: return false;
      }
    case part::Dimmer:
    case part::Fog: return ControlPair(type, 1, code);
    case part::Shutter: code = 12; return true;
    case part::Iris: return ControlPair(type, 13, code);
    case part::Focus: return ControlPair(type, 15, code);
    case part::Zoom: return ControlPair(type, 17, code);
    case part::Frost: return ControlPair(type, 14, code);
    case part::ColourMix: return ColourMixCode(type, code, pairing);
    case part::ColourFix: code = 9; return true;
    case part::Gobo:
      switch (type) {
        case rtIndexMsb:
        case rtRotateCw:
        case rtRotateCcw:
        case rtRotation: code = 11; return true;
        case rtIndexLsb: code = 43; return true;
        default: code = 10; return true;
      }
    case part::Prism: code = 16; return true;
    case part::Fan: return FanCode(type, code, pairing);
    case part::Barrel: code = 19; return true;
    case part::Custom:
      if (pairing) return ControlPair(type, c_uv, code);
      return FanCode(type, code, pairing);
    case part::Parked:
      code = range.GetMin() < 64 ? 20 : (range.GetMin() <= 180 ? 21 : 22);
      return true;
    default:
      // Parts without a function of their own occupy channels without naming them.
      return true;
  }
}

void CPersMode::AddToProfile(TProfile& profile, unsigned char code, const CPersRange& range, unsigned int count_channel) {
  const unsigned int offset = range.GetOffset();
  if (offset >= count_channel || offset >= c_max_profile_length || profile[offset] != c_none) return;
  profile[offset] = static_cast<unsigned char>(Inverted(range) ? code | c_inverted : code);
}

void CPersMode::SetSpecial(const CPersRange&, unsigned int part_index, unsigned int range_index) {
  m_special_ranges.emplace_back(part_index, range_index);
}

void CPersMode::FinalizeSpecials(TProfile& profile) {
  const unsigned int count_channel = GetCountChannel();
  for (const auto& [part_index, range_index] : m_special_ranges) {
    const CPersWheel* wheel = GetItemWheel(part_index);
    const CPersRange* range = wheel ? wheel->GetItemRange(range_index) : nullptr;
    if (!range) continue;
    const unsigned char code = range->GetType() == rtWarmWhite ? c_warm_white : c_uv;
    const unsigned int offset = range->GetOffset();
    if (offset >= count_channel || offset >= c_max_profile_length) continue;
    for (unsigned char& byte : profile) {
      if (byte == c_end) break;
      if (byte == code) byte = c_none;
    }
    profile[offset] = code;
  }
  m_special_ranges.clear();
}

void CPersMode::AddProfile(TProfile& profile) {
  const unsigned int count_channel = GetCountChannel();
  unsigned char last = c_none;
  bool pairing = false;
  m_special_ranges.clear();
  for (unsigned int i = 0; i < GetCountWheel(); ++i) {
    const CPersWheel* wheel = GetItemWheel(i);
    const TPart kind = wheel->GetPart();
    for (unsigned int j = 0; j < wheel->GetCountRange(); ++j) {
      const CPersRange& range = *wheel->GetItemRange(j);
      if (last == c_warm_white) pairing = range.GetType() != rtControlLsb;
      if (range.GetType() == rtWarmWhite || range.GetType() == rtUv) SetSpecial(range, i, j);
      unsigned char code = c_none;
      const bool claims = FetchProfile(kind, range, code, pairing);
      last = claims ? code : c_none;
      if (claims) AddToProfile(profile, code, range, count_channel);
    }
    for (unsigned int s = 0; s < wheel->GetCountSlot(); ++s) {
      const CPersSlot* slot = wheel->GetItemSlot(s);
      for (unsigned int j = 0; j < slot->GetCountRange(); ++j) {
        const CPersRange& range = *slot->GetItem(j);
        unsigned char code = c_none;
        // Within slots only a Warm White code pairs the following Custom part.
        bool slot_pairing = pairing;
        const bool claims = FetchProfile(kind, range, code, slot_pairing);
        last = claims ? code : c_none;
        if (!claims) continue;
        if (code == c_warm_white) pairing = true;
        AddToProfile(profile, code, range, count_channel);
      }
    }
  }
  FinalizeSpecials(profile);
}

void CPersModel::PrepareProfile(TProfile& profile, CPersMode* mode) {
  profile.fill(c_none);
  const unsigned int count_channel = GetCountChannel(mode);
  if (count_channel < c_max_profile_length) profile[count_channel] = c_end;
}

std::string CPersModel::ConvertProfile(const TProfile& profile) {
  std::string text;
  for (unsigned char byte : profile) {
    if (byte == c_end) break;
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", byte);
    text += digits;
  }
  return text;
}

void CPersModel::Export(pugi::xml_node element) {
  const TFixtureClass fixture_class = GetForcedClass() == fixtureclass::Unknown ? DetermineClass() : GetForcedClass();
  element.append_attribute("label").set_value(GetLabel().c_str());
  element.append_attribute("class").set_value(FixtureClassToString(fixture_class).c_str());
  TProfile profile;
  if (GetCount() == 0) {
    PrepareProfile(profile, nullptr);
    AddProfile(profile);
    element.text().set(ConvertProfile(profile).c_str());
    return;
  }
  for (unsigned int i = 0; i < GetCount(); ++i) {
    CPersMode* mode = GetItem(i);
    if (mode->GetCountSub() > 0) continue;
    PrepareProfile(profile, mode);
    AddProfile(profile);
    mode->AddProfile(profile);
    pugi::xml_node child = element.append_child("mode");
    child.append_attribute("label").set_value(mode->GetLabel().c_str());
    child.text().set(ConvertProfile(profile).c_str());
  }
}

bool CPersManufacturer::Export(pugi::xml_node element, std::string* refusal) {
  element.append_attribute("label").set_value(GetLabel().c_str());
  LoadBlocking();
  // What an unread manufacturer holds would stand for its file's models in the export.
  const std::string unread = GetContentRefusal();
  if (!unread.empty() || GetState() != c_manufacturer_loaded) {
    if (refusal) *refusal = unread.empty() ? "its models could not be read" : unread;
    return false;
  }
  for (unsigned int i = 0; i < GetCount(); ++i) {
    CPersModel* model = GetItem(i);
    if (!model->HasSubs()) model->Export(element.append_child("model"));
  }
  return true;
}

namespace {

const char* const c_export_source = "PersonalityManufacturer";

// Writes the export of the user (or factory) manufacturers to `name` in the application data
// folder, only when it holds every one of them: else nothing is written, the earlier export stays,
// and `refusal` names each left out and why. A write the disk refuses gives the system's reason.
bool ExportRafin(const CPersManager& manager, const std::string& name, bool user, std::string* refusal) {
  xml::CDocument doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  declaration.append_attribute("encoding").set_value("UTF-8");
  declaration.append_attribute("standalone").set_value("no");
  pugi::xml_node root = doc.append_child("personalities");
  std::string left_out;
  {
    // Manufacturers not yet read are read one after another: each reuses the last one's memory.
    const xmlmemory::CKeepChunks keep;
    for (unsigned int i = 0; i < manager.GetCount(); ++i) {
      CPersManufacturer* manufacturer = manager.GetItem(i);
      if (manufacturer->GetUser() != user) continue;
      std::string why;
      if (manufacturer->Export(root.append_child("manufacturer"), &why)) continue;
      left_out += (left_out.empty() ? "\"" : "; \"") + manufacturer->GetLabel() + "\": " + why;
    }
  }
  const std::filesystem::path folder = manager.GetPathApplicationData();
  const std::filesystem::path path = folder / name;
  std::string reason = left_out.empty() ? "there is no folder to write it in" : "nothing was written, as it would lack " + left_out;
  if (!left_out.empty() || folder.empty() ||
      !xml::SaveFile(doc, path, c_export_source, files::c_mode_default, &reason)) {
    CApp::Log(c_export_source, "Failed to export " + path.string() + ": " + reason, 1);
    if (refusal) *refusal = reason;
    return false;
  }
  return true;
}

// An export that runs out of memory as it reads or writes is not written (the old file stays).
bool ExportCaught(const CPersManager& manager, const std::string& name, bool user, std::string* refusal) {
  try {
    return ExportRafin(manager, name, user, refusal);
  } catch (const std::bad_alloc&) {
    CApp::Log(c_export_source, "Failed to export " + name + ": " + shortage::c_not_enough_memory, 1);
    if (refusal) *refusal = shortage::c_not_enough_memory;
    return false;
  }
}

}  // namespace

bool CPersManager::ExportRafinFactory(std::string* refusal) {
  return ExportCaught(*this, "personalities.xml", false, refusal);
}

void CPersManager::ExportRafinFactoryAtStart() {
  std::string refusal;
  CCmdItem told(rcp::PersManager, cmd::ccExportRafinFactory);
  told.SetArgument1(CArg(ExportRafinFactory(&refusal)));
  told.SetArgument2(CArg(refusal));
  CCmdMacro macro;
  macro.Add(told);
  Send(std::move(macro));
}

bool CPersManager::ExportRafinUser(std::string* refusal) { return ExportCaught(*this, "user.personality", true, refusal); }
