#include "screens/PasteReport.h"

#include <map>
#include <string>

#include "app/App.h"
#include "clipboard/PrxClipSub.h"
#include "clipboard/PrxClipWheel.h"
#include "core/DmxRange.h"
#include "dialogs/DialogMessage.h"
#include "personality/BasePersonalityMode.h"
#include "personality/PersSub.h"
#include "personality/PersWheel.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxPersWheel.h"
#include "ui/Area.h"

namespace {

template <typename T, typename Name>
std::string Joined(const std::vector<T>& items, Name name) {
  std::string text;
  for (const T& item : items) text += (text.empty() ? "" : ", ") + name(item);
  return text;
}

// A message over `owner` with a translated caption and the two lines as they are.
void ShowPasteMessage(CArea2& owner, const std::string& caption, const std::string& line1, const std::string& line2) {
  auto* dialog = new CDialogMessage(&owner);
  dialog->SetLabel(caption, true);
  dialog->SetMessage1(line1, false);
  dialog->SetMessage2(line2, false);
  dialog->SetEnableCancel(false);
  owner.AddPopup(dialog, false);
}

}  // namespace

void ReportLeftOut(CArea2* owner, const std::string& heading, const std::string& what, const std::string& why) {
  if (!owner || what.empty()) return;
  ShowPasteMessage(*owner, heading == "Not added" ? "Add" : "Paste", heading + ": " + what, why);
}

void ReportPasteRefused(CArea2* owner, const std::string& why) {
  if (owner) ShowPasteMessage(*owner, "Paste", "Nothing was pasted", why);
}

void ReportStepRefused(CArea2* owner, const std::string& why) {
  if (owner) ShowPasteMessage(*owner, "Memory", "Nothing of it was done", why);
}

void ReportRangesLeftOut(CArea2* owner, const std::vector<TRangeType>& left_out, bool pasted) {
  if (left_out.empty()) return;
  // Each type once, in the order first left out, with how often when more than once.
  std::vector<TRangeType> types;
  std::map<TRangeType, unsigned int> times;
  bool one_each = true;
  for (TRangeType type : left_out) {
    if (times[type]++ == 0) types.push_back(type);
    if (CPersWheel::MaximumAllowed(type) > 1) one_each = false;
  }
  const std::string what = Joined(types, [&](TRangeType t) {
    return range_type::Name(t) + (times[t] > 1 ? " (" + std::to_string(times[t]) + ")" : "");
  });
  ReportLeftOut(owner, pasted ? "Not pasted" : "Not added", what,
                one_each ? "A part holds one range of each such type" : "The part holds the most ranges of that type allowed");
}

namespace {

// Takes out of `ranges` what the part would refuse (the engine counts the type it stores, which a
// part kind may change), logging each; returns the types taken out.
template <typename Range, typename TypeOf>
std::vector<TRangeType> KeepRangesTaken(const CPrxPersWheel& part, std::vector<Range>& ranges, TypeOf type_of) {
  std::map<TRangeType, unsigned int> taken;
  std::vector<Range> kept;
  std::vector<TRangeType> left_out;
  for (const Range& range : ranges) {
    const TRangeType given = type_of(range);
    const TRangeType type = CPersWheel::TypeStored(part.GetPart(), given);
    if (type == rtUnknown || part.GetCountRange(type) + taken[type] >= CPersWheel::MaximumAllowed(type)) {
      CApp::Log("PasteReport", "Add left out a " + range_type::Name(given) + " range: its part holds the most allowed", 1);
      left_out.push_back(given);
      continue;
    }
    ++taken[type];
    kept.push_back(range);
  }
  ranges.swap(kept);
  return left_out;
}

}  // namespace

void AddRanges(CArea2* owner, CPrxPersWheel& part, const std::vector<TRangeType>& types) {
  std::vector<TRangeType> kept = types;
  const std::vector<TRangeType> left_out = KeepRangesTaken(part, kept, [](TRangeType t) { return t; });
  if (!kept.empty()) part.Add(kept);
  ReportRangesLeftOut(owner, left_out, false);
}

std::size_t AddRanges(CArea2* owner, CPrxPersWheel& part, const std::vector<CDmxRange>& ranges) {
  std::vector<CDmxRange> kept = ranges;
  const std::vector<TRangeType> left_out = KeepRangesTaken(part, kept, [](const CDmxRange& r) { return r.GetType(); });
  if (!kept.empty()) part.Add(kept);
  ReportRangesLeftOut(owner, left_out, false);
  return kept.size();
}

void PasteParts(CArea2* owner, CPrxPersSub& container, const std::vector<CPrxClipWheel>& wheels) {
  std::map<TPart, unsigned int> taken;
  std::vector<CPrxClipWheel> kept;
  std::vector<TPart> left_out;
  for (const CPrxClipWheel& wheel : wheels) {
    const TPart kind = wheel.GetPart();
    const unsigned int limit = CPersSub::MaximumAllowed(kind);
    if (limit != 0 && container.GetCountWheel(kind) + taken[kind] >= limit) {
      CApp::Log("PasteReport", "Paste left out a " + PartToString(kind) + " part: its owner has the most allowed", 1);
      left_out.push_back(kind);
      continue;
    }
    ++taken[kind];
    kept.push_back(wheel);
  }
  if (!kept.empty()) container.AddWheel(kept);
  if (left_out.empty()) return;
  ReportLeftOut(owner, "Not pasted", Joined(left_out, [](TPart p) { return PartToString(p); }),
                "Its owner holds the most parts of that kind allowed");
}

void PasteSubs(CArea2* owner, CPrxPersMode& mode, const std::vector<CPrxClipSub>& subs, unsigned int room) {
  if (subs.size() <= room) {
    mode.AddSub(subs);
    return;
  }
  const std::size_t left_out = subs.size() - room;
  CApp::Log("PasteReport", "Paste left out " + std::to_string(left_out) + " subs: the model holds the most allowed", 1);
  if (room > 0) mode.AddSub(std::vector<CPrxClipSub>(subs.begin(), subs.begin() + room));
  ReportLeftOut(owner, "Not pasted", std::to_string(left_out) + (left_out == 1 ? " sub" : " subs"),
                "A model holds at most " + std::to_string(CBasePersonalityMode::c_max_subs) + " subs");
}
