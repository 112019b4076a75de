#pragma once
// What the removal of whole manufacturers or models keeps on the engine thread for its undo. Each
// Remove carries a key of its own (argument 2), under which the engine keeps the object aside
// instead of destroying it; the undo is one ccRestoreStashed per object, with its key, at the place
// it had, and the redo removes under the same key again. So neither the removal nor its undo carries
// the object's content: the mirrors learn of the object brought back as of one created there. Once
// the history lets go of the step nothing can bring the objects back, and the library is told to
// forget the keys it names.
#include <initializer_list>
#include <vector>

#include "core/CmdMacro.h"

// Keys for the whole program, the last one given: the engine's library outlives any proxy root.
inline unsigned& StashKeys() {
  static unsigned key = 0;
  return key;
}
inline unsigned NextStashKey() { return ++StashKeys(); }

// Whether a record of a history step creates or removes children of the object it addresses.
inline bool ChangesChildren(TCmdCommand command) {
  return command == cmd::Add || command == cmd::Copy || command == cmd::Remove || command == cmd::Clear ||
         command == cmd::ccRestoreStashed;
}

// Appends the removal of the children at `positions` (ascending), each kept aside under a key of its
// own: `remove` with the position as argument 1 and the key as argument 2, from the highest position
// down, and to the undo `restore` with the key as argument 1 and the position at `level`, from the
// lowest up.
inline void AddStashedRemoval(const std::vector<int>& positions, const CCmdItem& remove, const CCmdItem& restore,
                              unsigned level, CCmdMacro& macro) {
  std::vector<unsigned> keys;
  for (std::size_t i = 0; i < positions.size(); ++i) keys.push_back(NextStashKey());
  for (std::size_t i = positions.size(); i-- > 0;) {
    CCmdItem item(remove);
    item.SetArgument1(CArg(static_cast<unsigned>(positions[i])));
    item.SetArgument2(CArg(keys[i]));
    macro.Add(std::move(item));
  }
  for (std::size_t i = 0; i < positions.size(); ++i) {
    CCmdItem item(restore);
    item.SetIndex(level, positions[i]);
    item.ClearArguments();
    item.SetArgument1(CArg(keys[i]));
    macro.AddUndo(std::move(item));
  }
}

// The batch that tells the library to forget every key a step restores from (its items and its undo
// items alike, whichever way it was last moved); empty when it names none.
inline CCmdMacro StashForgets(const CCmdMacro& step) {
  CCmdMacro forgets;
  CCmdItem forget(rcp::PersManager, cmd::ccForgetStashed);
  for (const std::vector<CCmdItem>* items : {&step.GetItems(), &step.GetUndoItems()})
    for (const CCmdItem& item : *items) {
      if (item.GetCommand() != cmd::ccRestoreStashed || item.GetArgument1().GetType() != atUnsigned) continue;
      forget.SetArgument1(item.GetArgument1());
      forgets.Add(forget);
    }
  return forgets;
}
