#pragma once
// How a mirror talks to the engine: it asks for values with copies of the engine's item, keeping its
// recipient and index path, with the command replaced, all in one batch without undo items so that
// they never enter the undo history; it keeps an answer only when it differs from what it holds.
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "core/CmdMacro.h"
#include "core/Subject.h"

// The copies' arguments are emptied unless `keep_arguments`.
inline CCmdMacro Requests(const CCmdItem& incoming, const std::vector<TCmdCommand>& commands,
                          bool keep_arguments = false) {
  CCmdMacro macro;
  for (TCmdCommand command : commands) {
    CCmdItem request(incoming);
    if (!keep_arguments) request.ClearArguments();
    request.SetCommand(command);
    macro.Add(request);
  }
  return macro;
}

// A conditional get: a request that carries the mirror's cached values, which the engine answers
// only when its own differ.
inline CCmdItem ConditionalGet(const CCmdItem& incoming, TCmdCommand command, const CArg& cached,
                               const CArg& cached2 = CArg()) {
  CCmdItem request(incoming);
  request.ClearArguments();
  request.SetCommand(command);
  request.SetArgument1(cached);
  request.SetArgument2(cached2);
  return request;
}

// Appends an undo item: the address with one value.
inline void AddUndoSet(CCmdMacro& macro, CCmdItem address, const CArg& value) {
  address.SetArgument1(value);
  macro.AddUndo(std::move(address));
}

// A notification as the engine would send it, made up by a mirror for its own children.
inline CCmdItem MadeUpNotify(TCmdRecepient recepient, unsigned code, int index, int index_sub = -1) {
  CCmdItem item(recepient, cmd::Notify);
  item.SetIndex(index);
  item.SetIndexSub(index_sub);
  item.SetArgument1(CArg(code));
  return item;
}

// The same, for the object an incoming item addresses: its recipient and index path.
inline CCmdItem MadeUpNotify(const CCmdItem& incoming, unsigned code) {
  CCmdItem item(incoming);
  item.ClearArguments();
  item.SetCommand(cmd::Notify);
  item.SetArgument1(CArg(code));
  return item;
}

// A batch of one command without an undo item: a request that does not enter the undo history.
inline CCmdMacro SingleCommand(TCmdRecepient recepient, TCmdCommand command, const CArg& argument = CArg()) {
  CCmdItem item(recepient, command);
  item.SetArgument1(argument);
  CCmdMacro macro;
  macro.Add(item);
  return macro;
}

// A batch of one item, undone by one item.
inline CCmdMacro Undoable(const CCmdItem& item, const CCmdItem& undo) {
  CCmdMacro macro;
  macro.Add(item);
  macro.AddUndo(undo);
  return macro;
}

// An undoable change of one value: the item with the new value, undone by the same item with the old.
inline CCmdMacro UndoableSet(const CCmdItem& address, const CArg& value, const CArg& old) {
  CCmdItem item(address);
  item.SetArgument1(value);
  CCmdItem undo(address);
  undo.SetArgument1(old);
  return Undoable(item, undo);
}

// One digest request per child of an owner: the owner's address with the child's recipient and
// the child's position at `level`. Each child that differs from the engine's then asks for all.
inline void AskDigests(CCmdItem address, TCmdRecepient child, int level, std::size_t count, CCmdMacro& requests) {
  address.ClearArguments();
  address.SetCommand(cmd::ccDigest);
  address.SetRecepient(child);
  for (std::size_t i = 0; i < count; ++i) {
    address.SetIndex(static_cast<unsigned>(level), static_cast<int>(i));
    requests.Add(address);
  }
}

// A removal of the children at `positions` (ascending, from PositionsIn): `remove(position)` gives
// each do item, run from the highest position down so that every position stays right;
// `restore(position, macro)` adds the undo items that re-create each, from the lowest up. Appends
// to `macro`, so that one batch can remove from several owners.
template <typename Remove, typename Restore>
void AddRemoval(const std::vector<int>& positions, Remove remove, Restore restore, CCmdMacro& macro) {
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) macro.Add(remove(*it));
  for (int position : positions) restore(position, macro);
}

// A request whose answer a screen acts on (the message after a save or an export, the progress of
// an upload, the window rebuilt or a sound played after an option is set): a batch without undo
// items that holds one is awaited as an edit is, so that the input after it waits for its answer.
inline bool IsAwaited(const CCmdItem& item) {
  const TCmdCommand command = item.GetCommand();
  switch (item.GetRecepient()) {
    case rcp::PersManager: return command == cmd::ccSave || command == cmd::ccExportRafinUser;
    case rcp::PersManufacturer: return command == cmd::ccSave;
    case rcp::UploadManager: return command == cmd::ccUpload;
    case rcp::Options:
      switch (command) {
        case cmd::ccSetAudioOutEnabled:
        case cmd::ccSetCheckUpdates:
        case cmd::ccSetEnableKeyboard:
        case cmd::ccSetTabColour:
        case cmd::ccSetScreenSize:
        case cmd::ccSetLastCheckUpdate:
        case cmd::ccSetUserName:
        case cmd::ccSetLanguage: return true;
        default: return false;
      }
    default: return false;
  }
}

// Stores an answer that differs from the cached value and then tells the mirror's observers `code`;
// true when it did.
template <typename V>
bool StoreAnswer(CSubject& mirror, V& cached, const V& value, unsigned code) {
  if (cached == value) return false;
  cached = value;
  mirror.Notify(code);
  return true;
}

// Serials for the count requests below, unique across every list.
inline unsigned& CountSerials() {
  static unsigned serial = 0;
  return serial;
}
inline unsigned NextCountSerial() { return ++CountSerials(); }

// The serial a count answer carries; 0 for none.
inline unsigned CountSerial(const CCmdItem& answer) {
  return answer.GetArgument2().GetType() == atUnsigned ? answer.GetArgument2().GetUnsigned() : 0;
}

// A removal batch ends with a count request that carries a serial: the engine answers it after the
// removal, before anything sent later, so its answer tells the mirror when the removed are gone.
inline void AddRemovalCount(CCmdMacro& macro, CCmdItem request, unsigned serial) {
  request.ClearArguments();
  request.SetArgument2(CArg(serial));
  macro.Add(request);
}

// A digest request that asks whether a mirror is complete carries a serial: the answer to an
// earlier one, asked before an edit went down, answers for the old content and confirms nothing.
inline CCmdItem CompletenessDigest(CCmdItem request, unsigned serial) {
  request.ClearArguments();
  request.SetArgument2(CArg(serial));
  return request;
}
// Whether a digest answer may confirm a mirror whose latest completeness request carries `serial`
// (0 when an edit has gone down since): one without a serial answers a plain digest request.
inline bool MayConfirm(const CCmdItem& answer, unsigned serial) {
  if (answer.GetArgument2().GetType() != atUnsigned) return true;
  return serial != 0 && answer.GetArgument2().GetUnsigned() == serial;
}

// Whether a count answer is the one to the removal batch of `serial`.
inline bool AnswersRemoval(const CCmdItem& answer, unsigned serial) {
  return serial != 0 && answer.GetArgument2().GetType() == atUnsigned && answer.GetArgument2().GetUnsigned() == serial;
}

// Count serials that name a change of a list's places (proxy/MirrorList.h), with how many batches
// carrying each are on their way to the engine and how many count items without a serial the list
// may still pass over meanwhile: the engine tells some counts as each child comes or goes, before
// it answers the batch's own count request. A serial is kept while a batch of the undo or redo
// history carries it (`held`, items and undo items alike) or one is on its way; then it is
// forgotten, here and by its list, so that a long session keeps only what it can still send.
struct CNamedCount {
  TCmdCommand command = cmd::NoCommand;
  unsigned on_way = 0;
  unsigned skips = 0;
  unsigned children = 0;
  unsigned held = 0;
};
inline std::map<unsigned, CNamedCount>& NamedCounts() {
  static std::map<unsigned, CNamedCount> named;
  return named;
}

// Calls `each` with the named count of every count request of `items` (CCmdItem's).
template <typename Items, typename Each>
void ForEachNamedCount(const Items& items, Each each) {
  std::map<unsigned, CNamedCount>& named = NamedCounts();
  // Most often none: then a step of hundreds of thousands of items is not read through.
  if (named.empty()) return;
  for (const CCmdItem& item : items) {
    const unsigned serial = CountSerial(item);
    if (serial == 0) continue;
    const auto found = named.find(serial);
    // Only the count request itself: other items may carry the same number as a value.
    if (found == named.end() || found->second.command != item.GetCommand()) continue;
    each(found);
  }
}

// Every batch to the engine (done, undone or redone) passes here: the named counts it carries are
// on their way.
inline void NoteCountsSent(const CCmdMacro& macro) {
  ForEachNamedCount(macro.GetItems(), [](auto found) {
    ++found->second.on_way;
    found->second.skips = found->second.children + 1;
  });
}

// Whether a named count may be forgotten: nothing carrying it is on its way or held for undo.
inline bool NamedCountDone(const CNamedCount& named) { return named.on_way == 0 && named.held == 0; }

// A batch joins the undo or redo history (`held`), or leaves it: the named counts it carries are
// kept while it stays; those that nothing holds or sends any more are forgotten.
inline void NoteCountsHeld(const CCmdMacro& macro, bool held) {
  const auto note = [&](auto found) {
    if (held) {
      ++found->second.held;
    } else if (found->second.held > 0 && --found->second.held == 0 && NamedCountDone(found->second)) {
      NamedCounts().erase(found);
    }
  };
  ForEachNamedCount(macro.GetItems(), note);
  ForEachNamedCount(macro.GetUndoItems(), note);
}

// A new proxy root starts its session's serials and named counts afresh.
inline void ResetCountSerials() {
  CountSerials() = 0;
  NamedCounts().clear();
}
