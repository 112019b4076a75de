#pragma once
// The mirror of a DMX range of a part or of a slot: its offset, minimum, maximum and type, kept
// current by the engine's answers; edits are undoable batches and never change the cache.
#include "core/CmdCommand.h"
#include "core/RangeType.h"
#include "core/Subject.h"

class CCmdItem;
namespace content {
class CReader;
}
class CCmdMacro;
class CPrxPersSlot;
class CPrxPersWheel;

class CPrxPersRange : public CSubject {
 public:
  // A part-level range (recipients 22 to 25), of type Control until the engine says otherwise.
  CPrxPersRange(CPrxPersWheel* wheel, TCmdRecepient recepient);
  // A range of a slot (26 to 29), of type On until the engine says otherwise.
  CPrxPersRange(CPrxPersSlot* slot, TCmdRecepient recepient);

  // Offset, minimum, maximum, type, as the engine's range.
  CDigest CalculateDigest() const override;
  // Marks its digest stale once and passes the mark to its owner.
  void InvalidateDigest() override;

  void Initialise();
  unsigned GetOffset() const { return m_offset; }
  unsigned GetMin() const { return m_min; }
  unsigned GetMax() const { return m_max; }
  TRangeType GetType() const { return m_type; }
  TCmdRecepient GetRecepient() const { return m_recepient; }
  CPrxPersWheel* GetWheel() const { return m_wheel; }
  CPrxPersSlot* GetSlot() const { return m_slot; }
  // Its position in its owner's ranges; -1 without owner.
  int GetIndex() const;

  // The owner's path and its own position; returns the next level.
  int SetIndex(CCmdItem& item) const;
  // Where the engine holds it now, which its commands address; -1 while its removal is on its way.
  int IndexInEngine() const;
  void Send(const CCmdMacro& macro);
  // Tells the owner that the channel offsets changed.
  void InvalidateOffset();
  void Receive(const CCmdItem& item);
  // Fills a mirror just made, holding nothing yet, from the records of a content answer
  // (core/ContentRecords.h); false when they end early.
  bool TakeContent(content::CReader& reader);

  // Undoable edits, sent only when they change something (a flip always). The engine clamps the
  // offset; its answer brings the clamped value back.
  void SetMinMax(unsigned char min, unsigned char max);
  void SetOffset(unsigned offset);
  void SetMin(unsigned char min);
  void SetMax(unsigned char max);
  void Flip();
  // Undo items that give a range re-created at its place this one's offset, minimum and maximum.
  void AddUndos(CCmdMacro& macro) const;
  // The undo item that gives it back its present offset.
  void AddUndoOffset(CCmdMacro& macro) const;
  // The undo items that create it again at its position in its owner, of its type, followed by
  // those of AddUndos: what restores it after its removal.
  void AddUndosCreate(CCmdMacro& macro) const;

 private:
  CCmdItem Address(TCmdCommand command) const;
  void StoreOffset(unsigned offset);

  CPrxPersWheel* m_wheel = nullptr;
  CPrxPersSlot* m_slot = nullptr;
  unsigned m_offset = 0;
  unsigned char m_min = 0;
  unsigned char m_max = 255;
  TRangeType m_type;
  TCmdRecepient m_recepient;
};
