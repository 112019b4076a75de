#pragma once
// The mirror of a sub: a cell of a multi-cell fixture, the base of the mode and model mirrors.
#include "core/Subject.h"

// Still missing: everything but being a subject that selections can hold.
class CPrxPersSub : public CSubject {};
