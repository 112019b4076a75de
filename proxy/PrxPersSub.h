#pragma once
// The mirror of a sub: a cell of a multi-cell fixture, held by a model (recipient 12) or by a mode
// (16). It is also the part-holding base of the mode and model mirrors, which use everything here
// they do not override with their own recipient and path.
#include <memory>
#include <vector>

#include "core/Attribute.h"
#include "core/CmdMacro.h"
#include "core/Subject.h"
#include "proxy/ChannelOffsets.h"
#include "proxy/ClipPaste.h"
#include "proxy/MirrorList.h"

class CProxyPersonality;
class CPrxPersMode;
class CPrxPersModel;
class CPrxPersWheel;
namespace content {
class CReader;
}

class CPrxPersSub : public CSubject {
 public:
  // A model-level sub.
  CPrxPersSub(CProxyPersonality* proxy, CPrxPersModel* model);
  // A sub of a mode.
  CPrxPersSub(CProxyPersonality* proxy, CPrxPersModel* model, CPrxPersMode* mode);
  // Deletes its parts from the last to the first.
  ~CPrxPersSub() override;

  // Marks its digest stale once and passes the mark to the model, then to the mode.
  void InvalidateDigest() override;
  // Its parts' digests in order, as the engine's sub.
  CDigest CalculateDigest() const override;

  // Its position in its mode's subs, else in its model's model-level subs; -1 without owner.
  virtual int GetIndex() const;
  // Items for the sub itself and, by the part level, for its parts.
  virtual void Receive(const CCmdItem& item);
  // Fills a sub mirror just made, holding nothing yet, from the records of a content answer
  // (core/ContentRecords.h); false when they end early.
  bool TakeContent(content::CReader& reader);
  // Undo items that fill the sub again after it has been re-created at its place: each part
  // appended, then what fills the part.
  virtual void AddUndos(CCmdMacro& macro) const;
  virtual unsigned GetCountWheel() const;
  virtual unsigned GetCountWheel(TPart part) const;
  // Whether one more part of the kind stays within the engine's limit for one owner.
  bool BelowLimit(TPart part) const;
  // The highest channel offset its parts use (not a count), 0 when none.
  virtual unsigned GetCountChannel();
  virtual void InvalidateCountChannel();
  // Fills its path into the item and returns the next free level.
  virtual int SetIndex(CCmdItem& item) const;
  // Undoable edits of its parts.
  virtual void AddWheel(TPart part, bool flag);
  // Copied parts, appended in list order as one undoable batch. A part that its kind's limit in
  // this owner would refuse is left out and logged, so that the later parts land where addressed.
  void AddWheel(const CClipPasteWheel& wheel) { AddWheel(std::vector<const CClipPasteWheel*>{&wheel}); }
  void AddWheel(const std::vector<const CClipPasteWheel*>& wheels);
  template <typename Snapshot>
  void AddWheel(const std::vector<Snapshot>& wheels) {
    AddWheel(ClipPasteList<CClipPasteWheel>(wheels));
  }
  // Its own parts, in ascending position order; nulls, repeats and other owners' parts are left out.
  virtual void RemoveWheel(const std::vector<CPrxPersWheel*>& wheels);
  // Up the owner chain to the proxy root; dropped without owner.
  virtual void Send(const CCmdMacro& macro);
  virtual bool SupportsAttribute(TAttribute attribute) const;

  void ClearParts();
  void Move(const CPrxPersWheel* wheel, int distance);

  CPrxPersModel* GetModel() const { return m_model; }
  CPrxPersMode* GetMode() const { return m_mode; }
  TCmdRecepient GetRecepient() const { return m_recepient; }
  CPrxPersWheel* GetItemWheel(unsigned index) const;
  // The n-th (from 0) part of a kind; null when there are fewer.
  CPrxPersWheel* GetItemWheelPart(TPart part, unsigned n) const;
  // The part that carries an attribute: of the attribute's kind, at its occurrence.
  CPrxPersWheel* GetItemWheelAttribute(TAttribute attribute) const;
  int IndexOfWheel(const CPrxPersWheel* wheel) const;
  // Where the engine holds the part now, which its commands address; -1 while its removal is on its way.
  int IndexInEngineOfWheel(const CPrxPersWheel* wheel) const;
  // Whether it must stay: something observes it or anything below it, or a change of a list below
  // it is on its way.
  virtual bool HeldOrChanging() const;
  bool GetSupportsColourMix() const;
  // The part for the RGB attribute (the first Colour Mix part) has a red, green or blue range.
  bool GetSupportsColourRgb() const;
  // The same, asked of the first Colour Mix part.
  bool SupportsColourRgb() const;
  bool SupportsColourWhite() const;
  // The channel offsets of its parts, ascending; valid until the next change below it.
  const TOffsets& GetOffsets();

 protected:
  // Handles an item addressed to the object itself.
  virtual void Process(const CCmdItem& item);
  void ReleaseOwned() override;
  virtual void CalculateCountChannel();
  // A new, empty mirror for the next part of this owner.
  virtual std::unique_ptr<CPrxPersWheel> NewWheel();

  // An item to itself: its recipient and path.
  CCmdItem Address(TCmdCommand command) const;
  // The recipient of its parts.
  TCmdRecepient WheelRecepient() const;
  // Makes the part list as long as the engine's (removing and inserting where the answer's serial
  // names, else at the back) and asks every part for its digest; true when the list changed.
  bool SetCountWheel(const CCmdItem& answer, CCmdMacro& requests);
  // Appends `count` parts filled from the records of a content answer.
  bool TakeParts(unsigned count, content::CReader& reader);
  // The place of a new part: past those sent before the mirror heard of them.
  unsigned NextWheel() { return m_wheels_in_flight.Next(m_wheels_places.CountInEngine(m_wheels)); }
  // Sends a batch that creates parts at the end, closed by the count request whose answer shows
  // every part sent, even when an undo has taken some away again before it came.
  void SendWheelCreation(CCmdMacro& macro);
  std::vector<std::unique_ptr<CPrxPersWheel>> m_wheels;
  CCreationsInFlight m_wheels_in_flight;
  CListInFlight<CPrxPersWheel> m_wheels_places;
  CProxyPersonality* m_proxy;
  CPrxPersModel* m_model;
  bool m_count_stale = true;
  unsigned m_count_channel = 0;
  TOffsets m_offsets;
  TCmdRecepient m_recepient;
  CPrxPersMode* m_mode = nullptr;
};
