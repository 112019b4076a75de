#pragma once
// Helpers the personality records share in carrying out edit commands on their lists.
#include <cmath>
#include <new>
#include <utility>

#include "core/Arg.h"
#include "core/CmdMacro.h"
#include "core/EnginePart.h"

namespace persedit {

// Distances and positions of move commands travel as floats and are truncated; a value that is
// not a number or beyond the int range gives 0.
inline int Truncated(const CArg& argument) {
  const float value = static_cast<float>(argument);
  if (!std::isfinite(value) || value > 2.0e9f || value < -2.0e9f) return 0;
  return static_cast<int>(value);
}

// Makes the change of the record being carried out, `change`, whole or not at all. The change
// allocates what it needs before its first step, or undoes what it began, so that memory refused on
// its way leaves the library as it was: the record is then refused for want of memory
// (CEnginePart::CBatch), and the caller tells nothing of it. What the record tells once the change is
// made comes after this, outside it: memory refused there leaves a change that is done. Whether the
// change was made.
template <typename Change>
bool Whole(Change&& change) {
  try {
    change();
    return true;
  } catch (const std::bad_alloc&) {
    CEnginePart::CBatch::RefuseRecord(CEnginePart::CBatch::TRefusal::ShortOfMemory);
    return false;
  }
}

// Refuses the record being carried out by name, having changed nothing, with the answers `fill` puts
// in (the reason, for the screen that asked and the history), sent up by `part`. Memory refused for
// them makes it a refusal for want of memory instead: the engine takes a record whose std::bad_alloc
// escapes as done, whatever it said before.
template <typename Fill>
void RefuseAnswered(CEnginePart& part, Fill&& fill) {
  try {
    CCmdMacro answers;
    fill(answers);
    part.Send(std::move(answers));
    CEnginePart::CBatch::RefuseRecord(CEnginePart::CBatch::TRefusal::ByName);
  } catch (const std::bad_alloc&) {
    CEnginePart::CBatch::RefuseRecord(CEnginePart::CBatch::TRefusal::ShortOfMemory);
  }
}

}  // namespace persedit
