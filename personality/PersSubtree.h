#pragma once
// The answer to a request for an object's whole subtree (cmd::ccGetSubtree): the engine asks its own
// tree, under a capture, every value and count a new mirror of each object would ask for, so a
// mirror tree fills from one answer whatever its depth.
#include "core/CmdItem.h"
#include "core/CmdMacro.h"

class CEnginePart;

// `root` routes every personality record (the library's manager). The answer opens with the
// request, holds each object's answers before those of its children, and closes with the object's
// digest under cmd::ccSubtreeDigest; it is empty when the request names no object of the library.
CCmdMacro AnswerSubtree(CEnginePart& root, const CCmdItem& request);
