/*
 * Cuts an add or a paste down to what its target has room for, sends the rest in one call and
 * tells the user what was dropped. The add and paste functions compare each item with the target's
 * present count plus what this batch has already taken, then send the kept items before reporting.
 * The reports end in one message dialog over the owner, whose lines are passed as functions so
 * that they can be composed again later. Without an owner the items are still sent, but no message
 * appears.
 */
#include "screens/PasteReport.h"

#include <map>
#include <string>
#include <utility>

#include "app/App.h"
#include "clipboard/PrxClipSub.h"
#include "clipboard/PrxClipWheel.h"
#include "core/DmxRange.h"
#include "dialogs/DialogMessage.h"
#include "dialogs/Phrases.h"
#include "personality/BasePersonalityMode.h"
#include "personality/PersSub.h"
#include "personality/PersWheel.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxPersWheel.h"
#include "ui/Area.h"

namespace {

// Calls `name` once per item and keeps the order and any duplicates; an empty list gives an empty
// string.
template <typename T, typename Name>
std::string Joined(const std::vector<T>& items, Name name) {
  std::string text;
  for (const T& item : items) text += (text.empty() ? "" : ", ") + name(item);
  return text;
}

// A message over `owner` with its caption and its two lines composed in the selected language.
void ShowPasteMessage(CArea2& owner, TPhrase caption, std::function<std::string()> line1,
                      std::function<std::string()> line2) {
  auto* dialog = new CDialogMessage(&owner);
  dialog->SetLabel(phrases::Key(caption), true);
  dialog->ComposeMessage1(std::move(line1));
  dialog->ComposeMessage2(std::move(line2));
  dialog->SetEnableCancel(false);
  owner.AddPopup(dialog, false);
}

// What was not done, for the reason the proxy gave.
void ShowNotDone(CArea2& owner, TPhrase caption, TPhrase line1, const std::string& why) {
  // The lambdas capture by value because the dialog can call them after this function has
  // returned, when the caller's string may be gone.
  ShowPasteMessage(
      owner, caption, [line1] { return phrases::Compose(line1); }, [why] { return phrases::Reason(why); });
}

}  // namespace

// Calls `what` once at the start just to see whether there is anything to tell; an empty text
// shows no dialog. The function itself is then copied into the message line.
void ReportLeftOut(CArea2* owner, bool pasted, std::function<std::string()> what, std::function<std::string()> why) {
  if (!owner || !what || what().empty()) return;
  ShowPasteMessage(
      *owner, pasted ? TPhrase::Paste : TPhrase::Add,
      [pasted, what] { return phrases::Compose(pasted ? TPhrase::NotPasted : TPhrase::NotAdded, {what()}); },
      std::move(why));
}

void ReportPasteRefused(CArea2* owner, const std::string& why) {
  if (owner) ShowNotDone(*owner, TPhrase::Paste, TPhrase::NothingPasted, why);
}

void ReportStepRefused(CArea2* owner, const std::string& why) {
  if (owner) ShowNotDone(*owner, TPhrase::Memory, TPhrase::NothingDone, why);
}

void ReportRangesLeftOut(CArea2* owner, const std::vector<TRangeType>& left_out, bool pasted) {
  if (left_out.empty()) return;
  // Each type once, in the order first left out, with how often when more than once.
  std::vector<TRangeType> types;
  std::map<TRangeType, unsigned int> times;
  // Stays true only if every type left out is limited to one range. A single type that allows more
  // switches the reason for the whole message to the general phrase.
  bool one_each = true;
  for (TRangeType type : left_out) {
    // The old count is tested, so a type enters the list at its first appearance only. Left out A,
    // A, B reads "A (2), B".
    if (times[type]++ == 0) types.push_back(type);
    if (CPersWheel::MaximumAllowed(type) > 1) one_each = false;
  }
  const std::string what = Joined(types, [&](TRangeType t) {
    return range_type::Name(t) + (times[t] > 1 ? " (" + std::to_string(times[t]) + ")" : "");
  });
  const TPhrase why = one_each ? TPhrase::OneRangeEach : TPhrase::MostRangesOfType;
  ReportLeftOut(owner, pasted, [what] { return what; }, [why] { return phrases::Compose(why); });
}

namespace {

// Takes out of `ranges` what the part would refuse (the engine counts the type it stores, which a
// part kind may change), logging each; returns the types taken out.
template <typename Range, typename TypeOf>
std::vector<TRangeType> KeepRangesTaken(const CPrxPersWheel& part, std::vector<Range>& ranges, TypeOf type_of) {
  // Counts what this batch has already kept, since the part's own count does not move until the
  // ranges are sent. With a limit of 3 and 2 present, the first new range passes (2 + 0) and the
  // second does not (2 + 1).
  std::map<TRangeType, unsigned int> taken;
  std::vector<Range> kept;
  std::vector<TRangeType> left_out;
  for (const Range& range : ranges) {
    const TRangeType given = type_of(range);
    const TRangeType type = CPersWheel::TypeStored(part.GetPart(), given);
    // Limits apply to the stored type, so two given types stored as the same one share a limit. A
    // type stored as unknown is left out whatever the counts are.
    if (type == rtUnknown || part.GetCountRange(type) + taken[type] >= CPersWheel::MaximumAllowed(type)) {
      CApp::Log("PasteReport", "Add left out a " + range_type::Name(given) + " range: its part holds the most allowed", 1);
      // The given type is recorded, not the stored one, so the message names what the user asked
      // for.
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
  // Passed explicitly because the parameter's default would word the message as a paste.
  ReportRangesLeftOut(owner, left_out, false);
}

// Returns 0 when every range was left out; in that case the part is not called at all.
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
    // A limit of 0 means the kind is not limited. Otherwise parts present and parts already kept
    // from this paste count together: with a limit of 2 and 1 present, only the first of two
    // copies goes in.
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
  ReportLeftOut(
      owner, true, [kinds = Joined(left_out, [](TPart p) { return PartToString(p); })] { return kinds; },
      [] { return phrases::Compose(TPhrase::MostPartsOfKind); });
}

void PasteSubs(CArea2* owner, CPrxPersMode& mode, const std::vector<CPrxClipSub>& subs, unsigned int room) {
  if (subs.size() <= room) {
    mode.AddSub(subs);
    return;
  }
  // Cannot wrap below zero, because the branch above has returned whenever the subs fit.
  const std::size_t left_out = subs.size() - room;
  CApp::Log("PasteReport", "Paste left out " + std::to_string(left_out) + " subs: the model holds the most allowed", 1);
  // The first ones are kept, in order: 5 subs with room for 3 sends subs 0 to 2 and reports 2.
  // With no room, nothing is sent and all are reported.
  if (room > 0) mode.AddSub(std::vector<CPrxClipSub>(subs.begin(), subs.begin() + room));
  const TPhrase subs_left_out = left_out == 1 ? TPhrase::OneSub : TPhrase::SomeSubs;
  ReportLeftOut(
      owner, true, [subs_left_out, left_out] { return phrases::Compose(subs_left_out, {std::to_string(left_out)}); },
      [] { return phrases::Compose(TPhrase::AtMostSubs, {std::to_string(CBasePersonalityMode::c_max_subs)}); });
}
