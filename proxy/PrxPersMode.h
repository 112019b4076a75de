#pragma once
// The mirror of a mode, one DMX channel layout of a model (recipient 7): its label, matrix mapping
// and width, its subs (16) and its parts (10). The model mirror is a mode mirror too, whose subs
// are the model-level subs and whose parts are the model-level parts.
#include <memory>
#include <string>
#include <vector>

#include "personality/BasePersonalityMode.h"
#include "proxy/PrxPersSub.h"

class CPrxPersMode : public CPrxPersSub, public CBasePersonalityMode {
 public:
  CPrxPersMode(CProxyPersonality* proxy, CPrxPersModel* model);
  // Deletes its subs from the last to the first, then (in the sub base) its parts.
  ~CPrxPersMode() override;

  // Marks its digest stale once and passes the mark to the model.
  void InvalidateDigest() override;
  // Matrix mapping, matrix width, label, then the subs' and the parts' digests, as the engine's mode.
  CDigest CalculateDigest() const override;
  // Its position among its model's modes; -1 without model.
  int GetIndex() const override;
  // Items for the mode itself and, by level 3, for its subs and parts.
  void Receive(const CCmdItem& item) override;
  // Fills a mode mirror just made, holding nothing yet, from the records of a content answer
  // (core/ContentRecords.h); false when they end early.
  bool TakeContent(content::CReader& reader);
  // Undo items that re-create its content after it has been re-created at its place.
  void AddUndos(CCmdMacro& macro) const override;
  // Once per fresh-to-stale change: the model's count too, then NOTIFY_COUNT_CHANNEL.
  void InvalidateCountChannel() override;
  // The model's path and its own position at level 2; returns 3 (1 without model, writing nothing).
  int SetIndex(CCmdItem& item) const override;

  unsigned GetCountSub() const { return static_cast<unsigned>(m_subs.size()); }
  CPrxPersSub* GetItemSub(unsigned index) const;
  int IndexOfSub(const CPrxPersSub* sub) const;
  // Where the engine holds the sub now, which its commands address; -1 while its removal is on its way.
  int IndexInEngineOfSub(const CPrxPersSub* sub) const;
  // Its parts as a sub's, and its subs.
  bool HeldOrChanging() const override;
  // The offsets of its own parts, without its subs', ascending; valid until the next change below it.
  const TOffsets& GetOffsetsExcSubs();
  // The largest count of its own parts; 0 without parts.
  unsigned GetCountChannelOwn();
  // The slots of its Colour Fix parts.
  unsigned GetCountColours() const;

  // Undoable edits. The label is sent even when it is the same.
  void SetLabel(const std::string& label);
  // The engine appends n subs, one when n is 0 or 1.
  void AddSub(unsigned n);
  // Copied subs with their parts, appended in list order as one undoable batch.
  void AddSub(const CClipPasteSub& sub) { AddSub(std::vector<const CClipPasteSub*>{&sub}); }
  void AddSub(const std::vector<const CClipPasteSub*>& subs);
  template <typename Snapshot>
  void AddSub(const std::vector<Snapshot>& subs) {
    AddSub(ClipPasteList<CClipPasteSub>(subs));
  }
  // Its own subs, in ascending position order; nulls, repeats and other owners' subs are left out.
  // Each comes back at its place with its parts on undo.
  void RemoveSub(const std::vector<CPrxPersSub*>& subs);
  void ClearSubs();

 protected:
  void Process(const CCmdItem& item) override;
  // Its subs, then its parts.
  void ReleaseOwned() override;
  void CalculateCountChannel() override;
  std::unique_ptr<CPrxPersWheel> NewWheel() override;
  // A new, empty mirror for the next sub.
  virtual std::unique_ptr<CPrxPersSub> NewSub();
  // Sends a batch that creates subs at the end, closed by the count request whose answer shows
  // every sub sent, even when an undo has taken some away again before it came.
  void SendSubCreation(CCmdMacro& macro);

  // Requests for a notification code that is handled alike by mode and model; false for others.
  bool RequestsFor(unsigned code, std::vector<TCmdCommand>& gets) const;
  // Answers handled alike by mode and model (label, matrix, digest); false for others.
  bool ProcessCommon(const CCmdItem& item);
  // Makes the sub list as long as the engine's (removing and inserting where the answer's serial
  // names, else at the back) and asks every sub for its digest; true when the list changed.
  bool SetCountSub(const CCmdItem& answer, CCmdMacro& requests);
  // Appends `subs` subs, then `parts` parts, filled from the records of a content answer.
  bool TakeSubsAndParts(unsigned subs, unsigned parts, content::CReader& reader);
  // Undo items that restore its label, matrix mapping and matrix width.
  void AddUndosSettings(CCmdMacro& macro) const;
  // Undo items that re-create every sub and part, each appended, then what fills it.
  void AddUndosChildren(CCmdMacro& macro) const;

  std::vector<std::unique_ptr<CPrxPersSub>> m_subs;
  CCreationsInFlight m_subs_in_flight;
  CListInFlight<CPrxPersSub> m_subs_places;
  TOffsets m_offsets_parts;
};
