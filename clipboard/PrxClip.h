#pragma once
// One clipboard record: a tag naming its kind of content and the snapshot of that kind.

// Still missing: the tag, the snapshots and values it names, and assignment from the mirrors.
class CPrxClip {};
