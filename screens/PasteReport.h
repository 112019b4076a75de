#pragma once
// What an add or a paste would have the engine refuse is left out before sending, logged, and told
// to the user in a message over the screen they acted on; nothing is told when nothing was left
// out. A refused action thus sends nothing and records no undo step.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/Attribute.h"
#include "core/RangeType.h"

class CArea2;
class CDmxRange;
class CPrxClipSub;
class CPrxClipWheel;
class CPrxPersMode;
class CPrxPersSub;
class CPrxPersWheel;

// Left out of a paste (`pasted`) or of an add: `what` names what was left out, `why` says why; both
// are composed again at each change of language.
void ReportLeftOut(CArea2* owner, bool pasted, std::function<std::string()> what, std::function<std::string()> why);
void ReportRangesLeftOut(CArea2* owner, const std::vector<TRangeType>& left_out, bool pasted = true);
// A paste that could not be made at all (CProxy::GetRefusal says why): nothing of it was sent.
void ReportPasteRefused(CArea2* owner, const std::string& why);
// A step memory ran out for (CProxy::GetRefusalShort): nothing of it was kept.
void ReportStepRefused(CArea2* owner, const std::string& why);

// The range types the part takes, in order, as one undoable step; the others are told.
void AddRanges(CArea2* owner, CPrxPersWheel& part, const std::vector<TRangeType>& types);
// The same for whole ranges; returns how many were sent.
std::size_t AddRanges(CArea2* owner, CPrxPersWheel& part, const std::vector<CDmxRange>& ranges);
// The copied parts their new owner takes (each kind up to its limit), as one undoable step.
void PasteParts(CArea2* owner, CPrxPersSub& container, const std::vector<CPrxClipWheel>& wheels);
// The copied subs that still fit in `room`, as one undoable step.
void PasteSubs(CArea2* owner, CPrxPersMode& mode, const std::vector<CPrxClipSub>& subs, unsigned int room);
