#pragma once
// Tells the user, in a message over the screen they pasted on, which copied ranges the part could
// not take; nothing when every one was pasted.
#include <vector>

#include "core/RangeType.h"

class CArea2;

void ReportRangesLeftOut(CArea2* owner, const std::vector<TRangeType>& left_out);
