#pragma once
// What every snapshot does: take its children from a mirror's, address the object it rebuilds,
// and append commands to it. Every command goes out on a fresh copy of the address, so no argument
// of the command before is left over. A build that is stopped (a paste built ahead whose copy left
// the clipboard) ends before the next child it was to append, at whatever depth; what it appended
// is then incomplete, and let go.
#include <atomic>
#include <initializer_list>
#include <stop_token>
#include <utility>
#include <vector>

#include "core/CmdMacro.h"

// An item for `recepient` whose levels are `path`, filled from the first level; the rest stay -1.
inline CCmdItem ClipAddress(TCmdRecepient recepient, std::initializer_list<int> path) {
  CCmdItem item(recepient);
  unsigned level = 0;
  for (int index : path) item.SetIndex(level++, index);
  return item;
}

// The same path one level deeper, ending with `position`, for a child of recipient `recepient`.
inline CCmdItem ClipChildAddress(const CCmdItem& parent, TCmdRecepient recepient, int position) {
  CCmdItem item(recepient);
  unsigned level = 0;
  for (; level < CCmdItem::c_levels && parent.GetIndex(level) >= 0; ++level) item.SetIndex(level, parent.GetIndex(level));
  item.SetIndex(level, position);
  return item;
}

inline void AppendCommand(CCmdMacro& macro, const CCmdItem& address, TCmdCommand command,
                          const CArg& argument1 = CArg(), const CArg& argument2 = CArg()) {
  CCmdItem item(address.GetRecepient(), command);
  for (unsigned level = 0; level < CCmdItem::c_levels; ++level) item.SetIndex(level, address.GetIndex(level));
  item.SetArgument1(argument1);
  item.SetArgument2(argument2);
  macro.Add(std::move(item));
}

namespace clipsnapshot {

// Tests only: called on the building thread as each child is about to append its own commands, with
// the batch so far (the child's creating command last), so that a test can stop a build there;
// null, as in the program, calls nothing.
inline std::atomic<void (*)(const CCmdMacro& macro)> g_child_starts{nullptr};

inline void ChildStarts(const CCmdMacro& macro) {
  if (auto* hook = g_child_starts.load(std::memory_order_relaxed)) hook(macro);
}

}  // namespace clipsnapshot

// For each child snapshot in order, until `stop` is asked: the command that appends an empty child
// to `address`, carrying `key(child)`, then the child's own commands at its position, counted from
// 0 (given `extra` after the address, then `stop`).
template <typename Child, typename Key, typename... Extra>
void AppendChildren(CCmdMacro& macro, const CCmdItem& address, TCmdCommand create, const std::vector<Child>& children,
                    TCmdRecepient child_recepient, Key key, const std::stop_token& stop, const Extra&... extra) {
  for (unsigned i = 0; i < children.size() && !stop.stop_requested(); ++i) {
    AppendCommand(macro, address, create, key(children[i]));
    clipsnapshot::ChildStarts(macro);
    children[i].SetCommands(macro, ClipChildAddress(address, child_recepient, static_cast<int>(i)), extra..., stop);
  }
}

// The key a part snapshot's creating command carries: its kind.
template <typename Wheel>
CArg PartKey(const Wheel& wheel) {
  return CArg(static_cast<unsigned>(wheel.GetPart()));
}

// Each snapshot of `to` taken from the mirror child that `get` gives at the same position.
template <typename Snapshot, typename Get>
void TakeAll(std::vector<Snapshot>& to, unsigned count, Get get) {
  to.assign(count, Snapshot());
  for (unsigned i = 0; i < count; ++i) to[i] = *get(i);
}
