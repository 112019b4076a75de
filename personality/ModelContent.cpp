/*
 * Flattens a model into one string of records, depth first. Each record that has children carries
 * their counts and is followed at once by those children, so the nesting can be told from the
 * counts alone. The order of the loops therefore belongs to the format: a count and the loop that
 * writes its records must change together.
 */
#include "personality/ModelContent.h"

#include "core/ContentRecords.h"
#include "personality/Gobo.h"
#include "personality/PersChange.h"
#include "personality/PersMode.h"
#include "personality/PersModel.h"
#include "personality/PersRange.h"
#include "personality/PersSlot.h"
#include "personality/PersSlotColour.h"
#include "personality/PersSub.h"
#include "personality/PersWheel.h"

namespace {

// The parts whose slots a mirror holds; a macro part counts its ranges where others count slots.
bool HoldsSlots(TPart part) { return part == part::ColourFix || part == part::Gobo || part == part::Prism; }

void Write(content::CWriter& out, const CPersRange& range) {
  out.Put(content::TRange{range.GetOffset(), range.GetType(), range.GetMin(), range.GetMax()});
}

void Write(content::CWriter& out, const CPersSlot& slot) {
  // A gobo is written as its tag, not as a pointer or index; a slot without one gets an empty tag.
  const CGobo* gobo = slot.GetGobo();
  out.Put(content::TSlot{slot.GetPart(), slot.GetFacet(), gobo ? gobo->GetTag() : std::string(), slot.GetCountColour(),
                         slot.GetCountRange()});
  for (unsigned i = 0; i < slot.GetCountColour(); ++i) {
    const CPersSlotColour& colour = *slot.GetItemColour(i);
    out.Put(content::TColour{colour.GetColour(), colour.GetLabel()});
  }
  for (unsigned i = 0; i < slot.GetCountRange(); ++i) Write(out, *slot.GetItem(i));
}

void Write(content::CWriter& out, const CPersWheel& wheel) {
  // The same number goes into the record and bounds the loop below. A macro part with 5 ranges is
  // written with 0 slots and 5 ranges; taking its slot count as it stands would announce 5 slots
  // that are really its ranges.
  const unsigned slots = HoldsSlots(wheel.GetPart()) ? wheel.GetCountSlot() : 0;
  out.Put(content::TPartRecord{wheel.GetPart(), wheel.GetLabel(), wheel.GetTime(), slots, wheel.GetCountRange()});
  for (unsigned i = 0; i < slots; ++i) Write(out, *wheel.GetItemSlot(i));
  for (unsigned i = 0; i < wheel.GetCountRange(); ++i) Write(out, *wheel.GetItemRange(i));
}

// Writes no count of its own: the holder's record, put just before, has already given it. Modes
// and the model pass through here too, as they are also holders of parts.
void WriteParts(content::CWriter& out, const CPersSub& holder) {
  for (unsigned i = 0; i < holder.GetCountWheel(); ++i) Write(out, *holder.GetItemWheel(i));
}

void Write(content::CWriter& out, const CPersSub& sub) {
  out.Put(content::TSub{sub.GetCountWheel()});
  WriteParts(out, sub);
}

// Subs come before the holder's own parts, for a mode and for the model alike.
void WriteSubsAndParts(content::CWriter& out, const CPersMode& mode) {
  for (unsigned i = 0; i < mode.GetCountSub(); ++i) Write(out, *mode.GetItemSub(i));
  WriteParts(out, mode);
}

// A mode with 2 subs of 3 parts each and 4 parts of its own gives the mode record (2, 4), then
// twice a sub record (3) with its 3 parts, then the 4 parts.
void Write(content::CWriter& out, const CPersMode& mode) {
  out.Put(content::TMode{mode.GetLabel(), mode.GetMatrixMappingMethod(), mode.GetMatrixWidth(), mode.GetCountSub(),
                         mode.GetCountWheel()});
  WriteSubsAndParts(out, mode);
}

}  // namespace

std::string ContentOf(const CPersModel& model) {
  content::CWriter out;
  out.Put(content::TModel{model.GetLabel(), model.GetAlias(), model.GetForcedClass(), model.GetAnglePan(),
                          model.GetAngleTilt(), model.GetMatrixMappingMethod(), model.GetMatrixWidth(),
                          model.GetModified(), model.GetCount(), model.GetCountSub(), model.GetCountWheel(),
                          model.GetCountChange()});
  for (unsigned i = 0; i < model.GetCount(); ++i) Write(out, *model.GetItem(i));
  // The model is passed as a mode, so its own subs and parts follow directly after its modes
  // without a mode record; the model record already holds their counts.
  WriteSubsAndParts(out, model);
  // Changes come last and have no children, so each is a single record.
  for (unsigned i = 0; i < model.GetCountChange(); ++i) {
    const CPersChange& change = *model.GetItemChange(i);
    out.Put(content::TChange{change.GetUserName(), change.GetNotes(), change.GetDate(), change.GetTime()});
  }
  return out.Take();
}
