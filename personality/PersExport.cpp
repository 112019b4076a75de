// The sibling application's export: per fixture a profile naming the function of each of its first
// channels, written as hexadecimal text.
#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/Attribute.h"
#include "core/CmdMacro.h"
#include "core/Files.h"
#include "core/Reason.h"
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

void CPersMode::AddToProfile(TProfile& profile, unsigned char code, const CPersRange& range, unsigned int count_channel,
                             const CPersWheel* wheel, CProfileClaims* claims) {
  const unsigned int offset = range.GetOffset();
  if (offset >= count_channel || offset >= c_max_profile_length) return;
  // A range without a function of its own names nothing the format could lose.
  if (claims && code != c_none) claims->claimed.emplace_back(wheel, offset);
  if (profile[offset] != c_none) return;
  profile[offset] = static_cast<unsigned char>(Inverted(range) ? code | c_inverted : code);
  if (claims && profile[offset] != c_none) claims->holder[offset] = wheel;
}

void CPersMode::SetSpecial(const CPersRange&, unsigned int part_index, unsigned int range_index) {
  m_special_ranges.emplace_back(part_index, range_index);
}

void CPersMode::FinalizeSpecials(TProfile& profile, CProfileClaims* claims) {
  const unsigned int count_channel = GetCountChannel();
  for (const auto& [part_index, range_index] : m_special_ranges) {
    const CPersWheel* wheel = GetItemWheel(part_index);
    const CPersRange* range = wheel ? wheel->GetItemRange(range_index) : nullptr;
    if (!range) continue;
    const unsigned char code = range->GetType() == rtWarmWhite ? c_warm_white : c_uv;
    const unsigned int offset = range->GetOffset();
    if (offset >= count_channel || offset >= c_max_profile_length) continue;
    for (std::size_t at = 0; at < profile.size() && profile[at] != c_end; ++at) {
      if (profile[at] != code) continue;
      profile[at] = c_none;
      // The function that stood here is gone: taken by the code's own channel.
      if (claims) claims->holder[at] = wheel;
    }
    profile[offset] = code;
    if (claims) {
      claims->holder[offset] = wheel;
      claims->claimed.emplace_back(wheel, offset);
    }
  }
  m_special_ranges.clear();
}

void CPersMode::AddProfile(TProfile& profile, CProfileClaims* claims) {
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
      const bool claims_channel = FetchProfile(kind, range, code, pairing);
      last = claims_channel ? code : c_none;
      if (claims_channel) AddToProfile(profile, code, range, count_channel, wheel, claims);
    }
    for (unsigned int s = 0; s < wheel->GetCountSlot(); ++s) {
      const CPersSlot* slot = wheel->GetItemSlot(s);
      for (unsigned int j = 0; j < slot->GetCountRange(); ++j) {
        const CPersRange& range = *slot->GetItem(j);
        unsigned char code = c_none;
        // Within slots only a Warm White code pairs the following Custom part.
        bool slot_pairing = pairing;
        const bool claims_channel = FetchProfile(kind, range, code, slot_pairing);
        last = claims_channel ? code : c_none;
        if (!claims_channel) continue;
        if (code == c_warm_white) pairing = true;
        AddToProfile(profile, code, range, count_channel, wheel, claims);
      }
    }
  }
  FinalizeSpecials(profile, claims);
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

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Named(const char* kind, const std::string& label) { return std::string(kind) + " " + Quoted(label); }

// "channel 3" or "channels 1, 2, 3", counted from 1 as the editor shows them.
std::string Channels(const std::vector<unsigned int>& offsets) {
  std::string text = offsets.size() == 1 ? "channel " : "channels ";
  for (std::size_t i = 0; i < offsets.size(); ++i) text += (i == 0 ? "" : ", ") + std::to_string(offsets[i] + 1);
  return text;
}

// A part is named by its place among its holder's parts and its label, or its kind without one.
std::string PartName(const CPersMode& holder, const CPersWheel& wheel) {
  const std::string& label = wheel.GetLabel();
  return "part " + std::to_string(holder.IndexOf(&wheel) + 1) + " " +
         Quoted(label.empty() ? PartToString(wheel.GetPart()) : label);
}

struct CPartChannels {
  const CPersWheel* wheel = nullptr;
  std::vector<unsigned int> lost;
  std::vector<unsigned int> kept;
};

// Every part that claimed a channel another part holds at the end of the profile (the format names
// one function per channel: the first part to claim a channel keeps it, and a Warm White or UV code
// moves onto its own channel), with the channels it lost and those it kept, in the order claimed.
std::vector<CPartChannels> LostParts(const CPersMode::CProfileClaims& claims) {
  std::vector<CPartChannels> parts;
  for (const auto& [wheel, offset] : claims.claimed) {
    auto it = std::find_if(parts.begin(), parts.end(), [w = wheel](const CPartChannels& p) { return p.wheel == w; });
    if (it == parts.end()) it = parts.insert(parts.end(), CPartChannels{wheel, {}, {}});
    std::vector<unsigned int>& list = claims.holder[offset] == wheel ? it->kept : it->lost;
    if (std::find(list.begin(), list.end(), offset) == list.end()) list.push_back(offset);
  }
  std::erase_if(parts, [](const CPartChannels& p) { return p.lost.empty(); });
  for (CPartChannels& part : parts) {
    std::sort(part.lost.begin(), part.lost.end());
    std::sort(part.kept.begin(), part.kept.end());
  }
  return parts;
}

// Counts and names the parts of one written profile that another part's channels left out, wholly
// or in part. `mode` is the mode written, null for a model without modes.
void CountLostParts(const CPersModel& model, const CPersMode* mode, const std::string& of_model,
                    const CPersMode::CProfileClaims& claims, CExportLeftOut& left_out) {
  for (const CPartChannels& part : LostParts(claims)) {
    const bool own = mode && mode->IndexOf(part.wheel) >= 0;
    std::string text = PartName(own ? *mode : static_cast<const CPersMode&>(model), *part.wheel) + " of ";
    if (own) text += Named("mode", mode->GetLabel()) + " of ";
    text += of_model;
    if (mode && !own) text += ", in " + Named("mode", mode->GetLabel());
    text += ": another part took its " + Channels(part.lost);
    if (!part.kept.empty())
      text += "; its " + Channels(part.kept) + (part.kept.size() == 1 ? " is written" : " are written");
    left_out.named.push_back(std::move(text));
    ++left_out.parts;
  }
}

}  // namespace

void CPersModel::Export(pugi::xml_node element, CExportLeftOut* left_out) {
  const TFixtureClass fixture_class = GetForcedClass() == fixtureclass::Unknown ? DetermineClass() : GetForcedClass();
  element.append_attribute("label").set_value(GetLabel().c_str());
  element.append_attribute("class").set_value(FixtureClassToString(fixture_class).c_str());
  const std::string of_model =
      Named("model", GetLabel()) + " of " + Named("manufacturer", m_manufacturer ? m_manufacturer->GetLabel() : "");
  TProfile profile;
  CProfileClaims claims;
  CProfileClaims* const tracked = left_out ? &claims : nullptr;
  if (GetCount() == 0) {
    PrepareProfile(profile, nullptr);
    AddProfile(profile, tracked);
    element.text().set(ConvertProfile(profile).c_str());
    if (left_out) CountLostParts(*this, nullptr, of_model, claims, *left_out);
    return;
  }
  for (unsigned int i = 0; i < GetCount(); ++i) {
    CPersMode* mode = GetItem(i);
    if (mode->GetCountSub() > 0) {
      if (left_out) {
        left_out->named.push_back(Named("mode", mode->GetLabel()) + " of " + of_model + ": it holds subs");
        ++left_out->modes;
      }
      continue;
    }
    claims = CProfileClaims{};
    PrepareProfile(profile, mode);
    AddProfile(profile, tracked);
    mode->AddProfile(profile, tracked);
    pugi::xml_node child = element.append_child("mode");
    child.append_attribute("label").set_value(mode->GetLabel().c_str());
    child.text().set(ConvertProfile(profile).c_str());
    if (left_out) CountLostParts(*this, mode, of_model, claims, *left_out);
  }
}

bool CPersManufacturer::Export(pugi::xml_node element, std::string* refusal, CExportLeftOut* left_out) {
  element.append_attribute("label").set_value(GetLabel().c_str());
  LoadBlocking();
  // What an unread manufacturer holds would stand for its file's models in the export.
  const std::string unread = GetContentRefusal();
  if (!unread.empty() || GetState() != c_manufacturer_loaded) {
    if (refusal) *refusal = unread.empty() ? reasons::Make(TReason::ModelsNotRead) : unread;
    return false;
  }
  for (unsigned int i = 0; i < GetCount(); ++i) {
    CPersModel* model = GetItem(i);
    if (!model->HasSubs()) {
      model->Export(element.append_child("model"), left_out);
    } else if (left_out) {
      // The format cannot hold subs: a model whose every mode would lack them is left out whole.
      left_out->named.push_back(Named("model", model->GetLabel()) + " of " + Named("manufacturer", GetLabel()) +
                                (model->GetCountSub() > 0 ? ": it holds subs" : ": each of its modes holds subs"));
      ++left_out->models;
    }
  }
  return true;
}

namespace {

const char* const c_export_source = "PersonalityManufacturer";

// Writes the export of the user (or factory) manufacturers to `name` in the application data
// folder, only when it holds every one of them: else nothing is written, the earlier export stays,
// and `refusal` names each left out and why. A write the disk refuses gives the system's reason.
// A file written may still lack what its format cannot hold: each is named in the log, and
// `left_out` counts them (nothing, when no file was written).
bool ExportRafin(const CPersManager& manager, const std::string& name, bool user, std::string* refusal,
                 CExportLeftOut* left_out) {
  xml::CDocument doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  declaration.append_attribute("encoding").set_value("UTF-8");
  declaration.append_attribute("standalone").set_value("no");
  pugi::xml_node root = doc.append_child("personalities");
  std::string unread;
  CExportLeftOut lacking;
  {
    // Manufacturers not yet read are read one after another: each reuses the last one's memory.
    const xmlmemory::CKeepChunks keep;
    for (unsigned int i = 0; i < manager.GetCount(); ++i) {
      CPersManufacturer* manufacturer = manager.GetItem(i);
      if (manufacturer->GetUser() != user) continue;
      std::string why;
      if (manufacturer->Export(root.append_child("manufacturer"), &why, &lacking)) continue;
      unread += (unread.empty() ? "" : "; ") + reasons::Make(TReason::Named, {manufacturer->GetLabel(), why});
    }
  }
  const std::filesystem::path folder = manager.GetPathApplicationData();
  const std::filesystem::path path = folder / name;
  std::string reason =
      unread.empty() ? reasons::Make(TReason::NoFolderToWrite) : reasons::Make(TReason::WouldLack, {unread});
  if (!unread.empty() || folder.empty() ||
      !xml::SaveFile(doc, path, c_export_source, files::c_mode_default, &reason)) {
    CApp::Log(c_export_source, "Failed to export " + path.string() + ": " + reason, 1);
    if (refusal) *refusal = reason;
    return false;
  }
  for (const std::string& text : lacking.named) CApp::Log(c_export_source, "Left out of " + path.string() + ": " + text, 1);
  if (left_out) *left_out = std::move(lacking);
  return true;
}

// An export that runs out of memory as it reads or writes is not written (the old file stays).
bool ExportCaught(const CPersManager& manager, const std::string& name, bool user, std::string* refusal,
                  CExportLeftOut* left_out) {
  if (left_out) *left_out = CExportLeftOut{};
  try {
    return ExportRafin(manager, name, user, refusal, left_out);
  } catch (const std::bad_alloc&) {
    CApp::Log(c_export_source, "Failed to export " + name + ": " + reasons::Key(TReason::NotEnoughMemory), 1);
    if (refusal) *refusal = shortage::c_not_enough_memory;
    if (left_out) *left_out = CExportLeftOut{};
    return false;
  }
}

}  // namespace

bool CPersManager::ExportRafinFactory(std::string* refusal, CExportLeftOut* left_out) {
  return ExportCaught(*this, "personalities.xml", false, refusal, left_out);
}

bool CPersManager::ExportRafinUser(std::string* refusal, CExportLeftOut* left_out) {
  return ExportCaught(*this, "user.personality", true, refusal, left_out);
}

void CPersManager::AnswerExportRafin(bool user, CCmdItem& answer) {
  std::string refusal;
  CExportLeftOut left_out;
  const bool written = user ? ExportRafinUser(&refusal, &left_out) : ExportRafinFactory(&refusal, &left_out);
  answer.SetArgument1(CArg(written));
  answer.SetArgument2(CArg(written ? (left_out.IsEmpty() ? std::string() : left_out.ToText()) : refusal));
}

void CPersManager::ExportRafinFactoryAtStart() {
  CCmdItem told(rcp::PersManager, cmd::ccExportRafinFactory);
  AnswerExportRafin(false, told);
  CCmdMacro macro;
  macro.Add(told);
  Send(std::move(macro));
}
