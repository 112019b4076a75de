#pragma once
// What the mirrors' paste operations need of a clipboard snapshot. The clipboard's library sits
// above this one; its snapshots implement these, so a mirror calls a snapshot without linking up.
#include <stop_token>
#include <string>
#include <vector>

#include "core/Attribute.h"
#include "core/CmdMacro.h"
#include "core/RangeType.h"

class CClipPaste {
 public:
  // Appends the commands that fill a new object which the same batch has just created empty;
  // `address` names it by its recipient and index path.
  virtual void SetCommands(CCmdMacro& macro, const CCmdItem& address) const = 0;

 protected:
  ~CClipPaste() = default;
};

// One per kind, with what the creating command carries, so a paste takes only its own kind.
class CClipPasteWheel : public CClipPaste {
 public:
  virtual TPart GetPart() const = 0;

 protected:
  ~CClipPasteWheel() = default;
};

class CClipPasteSlot : public CClipPaste {
 public:
  // The same for a slot the batch has created in a part of kind `part`: besides its ranges the slot
  // takes only what a slot of that kind holds (colours, a gobo, facets), as the part would neither
  // show, save nor mirror the rest.
  virtual void SetCommands(CCmdMacro& macro, const CCmdItem& address, TPart part) const = 0;
  using CClipPaste::SetCommands;

 protected:
  ~CClipPasteSlot() = default;
};

class CClipPasteRange : public CClipPaste {
 public:
  virtual TRangeType GetType() const = 0;

 protected:
  ~CClipPasteRange() = default;
};

// A sub's creating command carries nothing of it.
class CClipPasteSub : public CClipPaste {
 protected:
  ~CClipPasteSub() = default;
};

// Modes, models and manufacturers are created with their label.
class CClipPasteLabelled : public CClipPaste {
 public:
  virtual std::string GetLabel() const = 0;

 protected:
  ~CClipPasteLabelled() = default;
};

class CClipPasteMode : public CClipPasteLabelled {
 protected:
  ~CClipPasteMode() = default;
};

// Models and manufacturers, the largest pastes, are created with commands built ahead where they can
// be (when the copy was taken).
class CClipPasteCreated : public CClipPasteLabelled {
 public:
  // Appends `create` (the command that creates the copy where it goes: its path) and the commands
  // that fill what it creates; those built ahead are taken, once, and only readdressed there. Built
  // now, they end early once `stop` is asked (a quit; the batch is then let go). By default they are
  // built now, whole, for the path `create` holds.
  virtual void AppendCreation(CCmdMacro& macro, const CCmdItem& create, const std::stop_token& /*stop*/) const {
    macro.Add(create);
    SetCommands(macro, create);
  }
  // Whether AppendCreation would only readdress commands built ahead.
  virtual bool CreationReady() const { return false; }

 protected:
  ~CClipPasteCreated() = default;
};

class CClipPasteModel : public CClipPasteCreated {
 protected:
  ~CClipPasteModel() = default;
};

class CClipPasteManufacturer : public CClipPasteCreated {
 protected:
  ~CClipPasteManufacturer() = default;
};

// The snapshots of a list, as the paste of several takes them.
template <typename Paste, typename Snapshot>
std::vector<const Paste*> ClipPasteList(const std::vector<Snapshot>& snapshots) {
  std::vector<const Paste*> list;
  for (const Snapshot& snapshot : snapshots) list.push_back(&snapshot);
  return list;
}
