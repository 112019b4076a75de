#pragma once
// The mirror of a fixture model (recipient 6): its own values, its modes, its model-level subs and
// parts (held by the mode and sub bases) and its change log. Edits are undoable batches; the cache
// changes only on the engine's answers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/FixtureClass.h"
#include "proxy/MirrorList.h"
#include "proxy/PrxPersChange.h"
#include "proxy/PrxPersMode.h"

class CObserver;
class CPrxPersManufacturer;
class CPrxPersRange;
class CPrxPersSlot;
template <typename T>
class CSubjectList;

class CPrxPersModel : public CPrxPersMode {
 public:
  static constexpr float c_default_angle_pan = 180.0f;
  static constexpr float c_default_angle_tilt = 90.0f;

  CPrxPersModel(CProxyPersonality* proxy, CPrxPersManufacturer* manufacturer);
  // Deletes its modes, then its change log, each from the last to the first; then (in the bases)
  // its model-level subs and parts.
  ~CPrxPersModel() override;

  // Marks its digest stale once and passes the mark to the manufacturer mirror.
  void InvalidateDigest() override;
  // Label, alias, forced class, pan, tilt, then the digests of the modes, the model-level subs, the
  // model-level parts and the change-log entries, as the engine's model.
  CDigest CalculateDigest() const override;
  // Its position in the manufacturer mirror; -1 without one.
  int GetIndex() const override;
  // Items for the model (recipient 6) and, by level 2, for its modes, subs, parts and entries.
  void Receive(const CCmdItem& item) override;
  // Undo items that give a model re-created at its place (with the one entry the engine gives a new
  // model) everything this one holds, in the order of its digest.
  void AddUndos(CCmdMacro& macro) const override;
  // The manufacturer's position at level 0 and its own at level 1; returns 2 (1 without one).
  int SetIndex(CCmdItem& item) const override;
  // Undo removes the part again, carrying the flag. Copied parts paste as into any sub.
  void AddWheel(TPart part, bool flag) override;
  using CPrxPersSub::AddWheel;
  // To the manufacturer mirror; dropped without one.
  void Send(const CCmdMacro& macro) override;

  // Channel counts as the screens show them: the highest offset used + 1, and 1 when no channel is
  // used, where the engine's own count (and the export) gives 0. Not the engine's count.
  // A mode's count within this model: the model-level parts and subs and the mode's own offsets
  // (none for a null mode), computed afresh.
  unsigned GetCountChannel(CPrxPersMode* mode);
  // On a model the inherited count is not kept: 0.
  unsigned GetCountChannel() override { return 0; }
  // The smallest and the largest count over its modes (the model-level count without modes).
  unsigned GetCountChannelMin();
  unsigned GetCountChannelMax();
  using CPrxPersSub::GetOffsets;
  // Every offset of the model: its parts, its subs and all its modes, with the mode's own; a new
  // list, ascending.
  TOffsets GetOffsets(CPrxPersMode* mode);
  using CPrxPersMode::GetOffsetsExcSubs;
  // The offsets of the model-level parts and of the mode's own parts only; a new list, ascending.
  TOffsets GetOffsetsExcSubs(CPrxPersMode* mode);

  // The forced class when there is one, else the automatic class.
  TFixtureClass GetClass();
  // The class its content gives, whatever is forced; cached until its digest next goes stale.
  TFixtureClass GetClassAuto();
  void InvalidateClass() { m_class_stale = true; }
  // The first model-level Colour Mix part has a cyan range.
  bool GetSupportsColourCmy() const;
  // Matrix rows: the subs (the model's, and the mode's when it is one of its modes) over the width.
  unsigned GetMatrixHeight(const CPrxPersMode* mode) const;

  CPrxPersManufacturer* GetManufacturer() const { return m_manufacturer; }
  std::string GetAlias() const { return m_alias; }
  float GetAnglePan() const { return m_angle_pan; }
  float GetAngleTilt() const { return m_angle_tilt; }
  // The forced class; fixtureclass::Unknown when not forced.
  TFixtureClass GetClassForce() const { return m_class_force; }
  TMatrixMapping GetMatrixMapping() const { return m_matrix_mapping; }
  // The stored width; when it is 0 (automatic), the number of model-level subs, at least 1.
  unsigned GetMatrixWidth() const;
  bool MatrixWidthIsAutomatic() const { return m_matrix_width == 0; }
  bool GetModified() const { return m_modified; }

  unsigned GetCountMode() const { return static_cast<unsigned>(m_modes.size()); }
  CPrxPersMode* GetItemMode(unsigned index) const;
  // The first mode whose label equals the text ignoring ASCII case; null if none.
  CPrxPersMode* GetItemMode(const std::string& label) const;
  int IndexOf(const CPrxPersMode* mode) const;
  // Where the engine holds the mode now, which every command addresses: a mode whose removal was
  // sent is gone there already, while its mirror stays listed until the answer. -1 for one of those.
  int IndexInEngine(const CPrxPersMode* mode) const;
  int IndexOf(const CPrxPersChange* change) const;
  unsigned GetCountChange() const { return static_cast<unsigned>(m_changes.size()); }
  CPrxPersChange* GetItemChange(unsigned index) const;

  using CPrxPersMode::GetCountSub;
  using CPrxPersMode::GetItemSub;
  // The model-level subs, followed by the mode's subs when the mode is one of this model's.
  unsigned GetCountSub(const CPrxPersMode* mode) const;
  CPrxPersSub* GetItemSub(const CPrxPersMode* mode, unsigned index) const;

  // Undoable edits. Label, alias, angles and class are sent only when they change; the matrix
  // setters always.
  void SetLabel(const std::string& label);
  void SetAlias(const std::string& alias);
  void SetAnglePan(float pan);
  void SetAngleTilt(float tilt);
  void SetClassForce(TFixtureClass fixture_class);
  void SetMatrixMapping(TMatrixMapping mapping);
  void SetMatrixWidth(unsigned width);
  void AddMode();
  // A copied mode with its subs and parts, after the others; the engine keeps its label unique.
  void AddMode(const CClipPasteMode& mode);
  // Several, in order, as one undoable batch.
  void AddMode(const std::vector<const CClipPasteMode*>& modes);
  template <typename Snapshot>
  void AddMode(const std::vector<Snapshot>& modes) {
    AddMode(ClipPasteList<CClipPasteMode>(modes));
  }
  void AddChange(const std::string& user_name, const std::string& notes);
  using CPrxPersSub::Move;
  void Move(const CPrxPersMode* mode, int distance);
  // Its own modes, in ascending position order; nulls, repeats and other models' modes are left
  // out. Each comes back at its place with its content on undo.
  void Remove(const std::vector<CPrxPersMode*>& modes);
  void ClearModes();

  // Complete: its manufacturer is loaded and its digest equals the engine's model's, asked for
  // after the last item that reached it, so what is built from it (the undo of its removal, a copy)
  // holds exactly what the engine holds.
  bool IsComplete() const;
  // Forgets an earlier confirmation and asks for the engine's digest.
  void CheckComplete();
  // Asks for the digest again when items reached it since it last asked.
  void RecheckComplete();
  // A listed model may be removed at any time: the engine keeps it aside whole for the undo, so
  // nothing waits for its content.
  bool ReadyForRemoval() const { return true; }
  void PrepareRemoval() {}

  // Appends what a mirror that knows nothing of its model asks: its whole content, in one answer
  // (cmd::ccGetContent), which also confirms it complete unless an edit went down after it.
  void AddRequestsAll(CCmdMacro& macro);
  // Appends what a dropped mirror asks: its own values, not its lists, which stay empty.
  void AddRequestsOwn(CCmdMacro& macro);
  // The same, and the engine's summary of what its content gives the browser's row (class, channel
  // counts, model-level subs), which the row shows while the content is not mirrored: for a model
  // that joins a listed manufacturer while running (a paste, a copy, an undone removal), whose
  // content only a screen that shows it, a copy or a removal needs.
  void AddRequestsRow(CCmdMacro& macro);
  // A screen is about to show the model whole (the model editor, its properties, its change log,
  // a change-log entry it will be given): asks for its content when it holds its own values only.
  // Whether its content is on its way; it tells NOTIFY_LOADED once it has come (the answers to what
  // it asked, and to what the mirrors below asked as they took them, have reached the mirrors).
  bool MirrorWhole();
  // After a drain of the engine's answers, while its content is on its way: tells NOTIFY_LOADED
  // once it has come. Whether it is still on its way.
  bool CheckFilled();
  // Drops the mirrors below the model (modes, subs, parts, entries) while nothing holds them: no
  // observer on the model or below it, no change of their lists on its way. Its own values stay.
  // True when it dropped them; it then counts as dropped until it asks for everything again.
  bool DropContent();
  // Whether anything holds the model or below it, or a change of one of its lists is on its way.
  bool HeldOrChanging() const override;
  bool IsDropped() const { return m_dropped; }
  // Its row shows what the engine's summary told: asked for while it was dropped, until its content
  // has come whole (a row never counts content still on its way).
  bool HasSummary() const { return m_summary_asked && (m_dropped || m_whole_on_way); }
  // Nothing asked for it or told it yet: a mirror that has just joined its list.
  bool IsFresh() const { return m_fresh; }
  // The model-level subs: the engine's count while only the summary is mirrored.
  unsigned GetCountSubSummary() const;

  // While the dirty flag is set, asks about once a second (the time shared by every model mirror)
  // whether the engine's digest equals its own. Nothing sets the flag yet.
  void SetDirty() { m_dirty = true; }
  void OnClock(float seconds);

  // Subject lists over this model, in the walk of the general builders (proxy/UtilitiesPrxPersonality.h):
  // the Add members add to what the list holds; the Build ones empty it first (detaching the
  // observer), then add the model's, when one is given.
  void SubjectListAddSub(CObserver* observer, CSubjectList<CPrxPersSub>* list) const;
  void SubjectListAddWheel(CObserver* observer, CSubjectList<CPrxPersWheel>* list) const;
  void SubjectListAddSlot(CObserver* observer, CSubjectList<CPrxPersSlot>* list) const;
  void SubjectListAddRange(CObserver* observer, CSubjectList<CPrxPersRange>* list) const;
  static void SubjectListBuildSub(CObserver* observer, CSubjectList<CPrxPersSub>* list, const CPrxPersModel* model);
  static void SubjectListBuildWheel(CObserver* observer, CSubjectList<CPrxPersWheel>* list, const CPrxPersModel* model);
  static void SubjectListBuildSlot(CObserver* observer, CSubjectList<CPrxPersSlot>* list, const CPrxPersModel* model);
  static void SubjectListBuildRange(CObserver* observer, CSubjectList<CPrxPersRange>* list, const CPrxPersModel* model);

 protected:
  void Process(const CCmdItem& item) override;
  void CalculateCountChannel() override;
  std::unique_ptr<CPrxPersWheel> NewWheel() override;
  std::unique_ptr<CPrxPersSub> NewSub() override;
  // Its modes and changes, then what a mode owns.
  void ReleaseOwned() override;

 private:
  // Ends a batch that creates modes with a count request whose answer shows every creation sent.
  void AddModeCreationCount(CCmdMacro& macro);
  // A new mode or change-log mirror of this model, as its lists grow or its content fills them.
  std::unique_ptr<CPrxPersMode> NewMode();
  std::unique_ptr<CPrxPersChange> NewChange();
  // Makes the mode list as long as the engine's (removing and inserting where the answer's serial
  // names, else at the back) and asks every mode for its digest; true when the list changed.
  bool SetCountMode(const CCmdItem& answer, CCmdMacro& requests);
  // Starts following the engine's order of the modes as sent, when it does not already.
  void FollowModeOrder();
  // The engine has answered the last batch that changed that order: the mirrors take it, each
  // staying with its mode. True when the list changed.
  bool TakeModeOrder();
  bool SetCountChange(unsigned count, CCmdMacro& requests);
  // The answer to the content request: what it holds below it is made anew from the engine's
  // content, unless something holds part of it or a change of its lists is on its way (then the
  // lists are asked level by level, which keeps every mirror that stays).
  void TakeContent(const CCmdItem& answer);
  // Its content could not be made or taken for want of memory: none of it is kept, it counts as
  // dropped (asked for again when next needed), and the proxy root refuses what waited for it.
  void RefuseContent();
  // What a drop leaves: no mirror below it, dropped.
  void Dropped();
  // Asks its values and lists level by level, and tells NOTIFY_LOADED once they have come.
  void AskLevelByLevel();
  // Something holds a mirror below it, or a change of one of its lists is on its way.
  bool ContentHeldOrChanging() const;
  // Its content asked whole has come (in one answer or level by level): its row counts that content
  // from now on, no longer the engine's summary.
  void CameWhole();
  void DeleteContent();
  // One fact of the engine's summary (summary::...).
  void StoreSummary(unsigned fact, unsigned value);
  void AddUndosChanges(CCmdMacro& macro) const;
  TFixtureClass CalculateClass();

  std::vector<std::unique_ptr<CPrxPersMode>> m_modes;
  std::vector<std::unique_ptr<CPrxPersChange>> m_changes;
  std::string m_alias;
  CPrxPersManufacturer* m_manufacturer;
  TFixtureClass m_class_force = fixtureclass::Unknown;
  TFixtureClass m_class_auto = fixtureclass::Unknown;
  bool m_class_stale = true;
  // The model-level parts' offsets (the mode base's parts-only set stays empty on a model).
  TOffsets m_offsets_model_parts;
  unsigned m_count_channel_min = 1;
  unsigned m_count_channel_max = 1;
  bool m_dirty = false;
  bool m_dropped = false;
  bool m_fresh = true;
  // While the content MirrorWhole asked for is on its way: the engine link's count of batches once
  // the latest request of the model or below it had gone (1 before any); 0 otherwise.
  uint64_t m_fill_sent = 0;
  // The engine's summary, asked with its own values while dropped (AddRequestsRow); the facts are
  // read only while it stays dropped.
  bool m_summary_asked = false;
  // Its content has been asked whole and has not come yet (by one answer, or level by level).
  bool m_whole_on_way = false;
  // The serial of the latest content request (an earlier answer is passed over), and whether its
  // answer may confirm the mirror complete: no edit went down after it.
  unsigned m_content_serial = 0;
  bool m_content_confirms = false;
  TFixtureClass m_summary_class = fixtureclass::Unknown;
  unsigned m_summary_channels_min = 1;
  unsigned m_summary_channels_max = 1;
  unsigned m_summary_subs = 0;
  CCreationsInFlight m_modes_in_flight;
  // Modes whose removal went to the engine, and where the engine removes and re-creates them.
  CListInFlight<CPrxPersMode> m_modes_places;
  // While a move is on its way: the engine's order of the modes after everything sent (null for
  // a mode created and not mirrored yet), and the serial of the count request that ends the last
  // batch changing it; 0 when not following.
  std::vector<const CPrxPersMode*> m_modes_order;
  unsigned m_modes_order_serial = 0;
  // Items reached it since it last asked for the digest; and the last answer confirmed it.
  bool m_heard = true;
  bool m_complete = false;
  // The serial of the digest request that may confirm it; 0 while none may.
  unsigned m_digest_serial = 0;
  bool m_modified = true;
  float m_angle_pan = c_default_angle_pan;
  float m_angle_tilt = c_default_angle_tilt;
  static float s_clock;
};
