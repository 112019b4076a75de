#include "proxy/StepHelpers.h"

#include <algorithm>
#include <map>
#include <utility>

namespace step {

namespace {

// How many index levels address an object of the kind (the object's own place included): a
// record's indices from that level on name a child.
int Depth(TCmdRecepient recepient) {
  switch (recepient) {
    case rcp::ColourManager:
    case rcp::PersManager: return 0;
    case rcp::ColourLibrary:
    case rcp::PersManufacturer: return 1;
    case rcp::Colour:
    case rcp::PersModel: return 2;
    case rcp::PersMode:
    case rcp::PersModelWheel:
    case rcp::PersModelSub:
    case rcp::PersChange: return 3;
    case rcp::PersModeWheel:
    case rcp::PersModeSub:
    case rcp::PersModelSubWheel:
    case rcp::PersModelSlot:
    case rcp::PersModelRange: return 4;
    case rcp::PersModeSubWheel:
    case rcp::PersModeSlot:
    case rcp::PersModeRange:
    case rcp::PersModelSubSlot:
    case rcp::PersModelSubRange:
    case rcp::PersModelSlotRange:
    case rcp::PersModelSlotColour: return 5;
    case rcp::PersModeSubSlot:
    case rcp::PersModeSubRange:
    case rcp::PersModeSlotRange:
    case rcp::PersModelSubSlotRange:
    case rcp::PersModeSlotColour:
    case rcp::PersModelSubSlotColour: return 6;
    case rcp::PersModeSubSlotRange:
    case rcp::PersModeSubSlotColour: return 7;
    default: return static_cast<int>(CCmdItem::c_levels);
  }
}

// Whether the record creates, removes or brings back children of the object it addresses.
bool IsHead(TCmdCommand command) {
  switch (command) {
    case cmd::Add:
    case cmd::AddSub:
    case cmd::ccAddWheel:
    case cmd::ccAddMode:
    case cmd::ccAddSlot:
    case cmd::ccAddRange:
    case cmd::ccAddColour:
    case cmd::ccAddChange:
    case cmd::Copy:
    case cmd::Remove:
    case cmd::ccRemoveSub:
    case cmd::ccRemoveWheel:
    case cmd::ccRemoveMode:
    case cmd::ccRemoveSlot:
    case cmd::ccRemoveRange:
    case cmd::ccRemoveColour:
    case cmd::ccRemoveChange:
    case cmd::ccRestoreStashed:
    case cmd::Clear:
    case cmd::ccClearSubs:
    case cmd::ccClearSlots:
    case cmd::ccClearRanges: return true;
    default: return false;
  }
}

// The object whose children a head changes: its kind and the indices that address it.
using TParent = std::pair<TCmdRecepient, std::vector<int>>;

TParent ParentOf(const CCmdItem& item) {
  const int depth = std::min(Depth(item.GetRecepient()), static_cast<int>(CCmdItem::c_levels));
  std::vector<int> indices;
  for (int level = 0; level < depth; ++level) indices.push_back(item.GetIndex(static_cast<unsigned>(level)));
  return {item.GetRecepient(), std::move(indices)};
}

// The key a removal keeps its object aside under, or the key a bringing back names; 0 for none.
unsigned KeyOf(const CCmdItem& item) {
  const CArg& key = item.GetCommand() == cmd::ccRestoreStashed ? item.GetArgument1()
                    : item.GetCommand() == cmd::Remove          ? item.GetArgument2()
                                                                : CArg();
  return key.GetType() == atUnsigned ? key.GetUnsigned() : 0;
}

bool SameValueOf(const CCmdItem& a, const CCmdItem& b) {
  if (a.GetRecepient() != b.GetRecepient() || a.GetCommand() != b.GetCommand()) return false;
  for (unsigned level = 0; level < CCmdItem::c_levels; ++level)
    if (a.GetIndex(level) != b.GetIndex(level)) return false;
  return true;
}

// The heads of `items` at `depth`, by the object whose children they change, in order.
std::map<TParent, std::vector<int>> HeadsAt(const std::vector<CCmdItem>& items, int depth) {
  std::map<TParent, std::vector<int>> heads;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (IsHead(items[i].GetCommand()) && Depth(items[i].GetRecepient()) == depth)
      heads[ParentOf(items[i])].push_back(static_cast<int>(i));
  return heads;
}

}  // namespace

bool IsChange(const CCmdItem& item) { return !cmd::IsCount(item.GetCommand()); }

bool HasChange(const CCmdMacro& step) {
  const std::vector<CCmdItem>& items = step.GetItems();
  return std::any_of(items.begin(), items.end(), [](const CCmdItem& item) { return IsChange(item); });
}

std::vector<int> UndoPairs(const CCmdMacro& step) {
  const std::vector<CCmdItem>& does = step.GetItems();
  const std::vector<CCmdItem>& undoes = step.GetUndoItems();
  std::vector<int> pairs(undoes.size(), -1);
  int first_change = -1;
  for (std::size_t i = 0; i < does.size() && first_change < 0; ++i)
    if (IsChange(does[i])) first_change = static_cast<int>(i);
  // The units are those of the shallowest heads: deeper ones fill what those make.
  int top = static_cast<int>(CCmdItem::c_levels) + 1;
  for (const std::vector<CCmdItem>* items : {&does, &undoes})
    for (const CCmdItem& item : *items)
      if (IsHead(item.GetCommand())) top = std::min(top, Depth(item.GetRecepient()));
  std::map<TParent, std::vector<int>> done = HeadsAt(does, top);
  std::map<TParent, std::vector<int>> undone = HeadsAt(undoes, top);
  std::vector<int> head_pair(undoes.size(), first_change);
  // A key pairs a removal with the bringing back of what it kept aside, whatever their order.
  for (auto& [parent, heads] : undone) {
    std::vector<int>& candidates = done[parent];
    std::erase_if(heads, [&](int u) {
      const unsigned key = KeyOf(undoes[static_cast<std::size_t>(u)]);
      if (key == 0) return false;
      const auto found = std::find_if(candidates.begin(), candidates.end(),
                                      [&](int d) { return KeyOf(does[static_cast<std::size_t>(d)]) == key; });
      if (found == candidates.end()) return false;
      head_pair[static_cast<std::size_t>(u)] = *found;
      candidates.erase(found);
      return true;
    });
  }
  // The others from the back: the last made is the first taken away.
  for (const auto& [parent, heads] : undone) {
    const std::vector<int>& candidates = done[parent];
    const std::size_t n = candidates.size();
    for (std::size_t j = 0; j < heads.size() && n > 0; ++j) {
      // One head that clears a list is undone by every unit of it; units beyond the heads pair with
      // the first of them.
      const std::size_t from_back = n == heads.size() ? n - 1 - j : n == 1 ? 0 : std::min(j, n - 1);
      head_pair[static_cast<std::size_t>(heads[j])] = candidates[from_back];
    }
  }
  // Each undo item goes with the unit it belongs to; those before the first unit, and those of a
  // step without units, with the item that sets the same value.
  std::vector<bool> taken(does.size(), false);
  int unit = -2;
  for (std::size_t u = 0; u < undoes.size(); ++u) {
    const CCmdItem& item = undoes[u];
    if (!IsChange(item)) continue;
    if (IsHead(item.GetCommand()) && Depth(item.GetRecepient()) == top) unit = head_pair[u];
    if (unit != -2) {
      pairs[u] = unit;
      continue;
    }
    pairs[u] = first_change;
    for (std::size_t d = 0; d < does.size(); ++d)
      if (!taken[d] && SameValueOf(does[d], item)) {
        taken[d] = true;
        pairs[u] = static_cast<int>(d);
        break;
      }
  }
  return pairs;
}

CCmdMacro MarkUndoAsked(CCmdMacro inverse) {
  const auto kept_aside = [](const CCmdItem& item) {
    return item.GetRecepient() == rcp::PersManager && item.GetCommand() == cmd::Remove && KeyOf(item) != 0;
  };
  const std::vector<CCmdItem>& items = inverse.GetItems();
  if (std::none_of(items.begin(), items.end(), kept_aside)) return inverse;
  CCmdMacro marked;
  for (const CCmdItem& item : items) {
    marked.Add(item);
    if (!kept_aside(item)) continue;
    // Right after its removal: a refusal later in the batch leaves the marks before it made.
    CCmdItem asked(rcp::PersManager, cmd::ccUndoAsked);
    asked.SetArgument1(CArg(KeyOf(item)));
    marked.Add(asked);
  }
  for (const CCmdItem& undo : inverse.GetUndoItems()) marked.AddUndo(undo);
  return marked;
}

TParts Split(const CCmdMacro& step, std::size_t carried) {
  TParts parts;
  const std::vector<CCmdItem>& does = step.GetItems();
  const std::vector<CCmdItem>& undoes = step.GetUndoItems();
  for (std::size_t i = 0; i < does.size(); ++i) {
    const bool count = !IsChange(does[i]);
    if (count || i < carried) parts.carried.Add(does[i]);
    if (count || i >= carried) parts.rest.Add(does[i]);
  }
  const std::vector<int> pairs = UndoPairs(step);
  for (std::size_t u = 0; u < undoes.size(); ++u) {
    const int pair = pairs[u];
    if (pair < 0 || static_cast<std::size_t>(pair) < carried) parts.carried.AddUndo(undoes[u]);
    if (pair < 0 || static_cast<std::size_t>(pair) >= carried) parts.rest.AddUndo(undoes[u]);
  }
  return parts;
}

}  // namespace step
