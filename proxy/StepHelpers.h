#pragma once
// Which records of a history step undo which, so that a step the engine carried out only in part (a
// record refused, and nothing after it in its request batch) is split in two: the records carried
// out with what undoes exactly them, and the rest with what undoes that.
//
// A step does its work in units: a record that creates, removes or brings back a child (the unit's
// head) and the records after it that fill or address what it made. What undoes the step holds a
// unit for each head of the same parent, in the reverse order (the last made is the first taken
// away), or, for a head that clears a whole list, every unit that list held. A removal kept aside
// under a key pairs with the bringing back of that key, whatever their order. A record that only
// sets a value pairs with the one that sets the same value of the same object back. A request for
// a count pairs with nothing: it goes with every part, so that the mirrors learn what the engine
// holds whatever came of the step.
#include <cstddef>
#include <vector>

#include "core/CmdMacro.h"

namespace step {

// For each undo item of `step`, the index of the item whose carrying out makes it needed; -1 for
// one that is always needed (a count request).
std::vector<int> UndoPairs(const CCmdMacro& step);

struct TParts {
  // The first items and what undoes them.
  CCmdMacro carried;
  // The other items and what undoes them.
  CCmdMacro rest;
};
// `step`'s items as sent and what undoes them; its first `carried` items were carried out. Each
// part takes every count request of the step besides.
TParts Split(const CCmdMacro& step, std::size_t carried);

// `inverse` (what undoes an undo or a redo carried out in part) with each removal of a manufacturer
// it keeps aside under a key followed by the record that marks the undo of that removal as asked
// (cmd::ccUndoAsked); itself, not copied, when it removes none.
CCmdMacro MarkUndoAsked(CCmdMacro inverse);

// Whether a record changes something (not a request for a count).
bool IsChange(const CCmdItem& item);
// Whether one of the step's items changes something.
bool HasChange(const CCmdMacro& step);

}  // namespace step
