#pragma once
// The mirror of one colour of a slot: a colour and its label, kept current by the engine's answers;
// a change of either is one undoable batch.
#include <string>

#include "core/CmdCommand.h"
#include "core/Colour.h"
#include "core/Subject.h"

class CCmdItem;
class CCmdMacro;
class CPrxPersSlot;
namespace content {
class CReader;
}

class CPrxPersSlotColour : public CSubject {
 public:
  CPrxPersSlotColour(CPrxPersSlot* slot, TCmdRecepient recepient) : m_slot(slot), m_recepient(recepient) {}
  // Fills a mirror just made, holding nothing yet, from the records of a content answer
  // (core/ContentRecords.h); false when they end early.
  bool TakeContent(content::CReader& reader);

  // The colour without alpha, then the label, as the engine's slot colour.
  CDigest CalculateDigest() const override;
  // Marks its digest stale once and passes the mark to its slot.
  void InvalidateDigest() override;

  CColour8 GetColour() const { return m_colour; }
  std::string GetLabel() const { return m_label; }
  CPrxPersSlot* GetSlot() const { return m_slot; }
  TCmdRecepient GetRecepient() const { return m_recepient; }
  // Its position in its slot's colours; -1 without slot.
  int GetIndex() const;
  // The slot's path and its own position; returns the next level.
  int SetIndex(CCmdItem& item) const;
  void Send(const CCmdMacro& macro);

  // Sent when the colour or the label differs from the cache.
  void Set(const CColour8& colour, const std::string& label);
  void Receive(const CCmdItem& item);
  // Nothing: the slot's own re-creation item carries colour and label.
  void AddUndos(CCmdMacro&) const {}
  // The undo item that creates it again at its position in its slot with its colour and label.
  void AddUndosCreate(CCmdMacro& macro) const;

 private:
  CColour8 m_colour;
  std::string m_label;
  CPrxPersSlot* m_slot;
  TCmdRecepient m_recepient;
};
