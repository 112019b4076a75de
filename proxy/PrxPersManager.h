#pragma once
// The mirror of the personality library (recipient 3): one manufacturer mirror per manufacturer of
// the engine, in the engine's order, user manufacturers first. Its edits are batches sent to the
// engine; its list changes only with the engine's answers.
//
// The engine adds a user manufacturer at the end of the user manufacturers and removes only those
// that are named, so the list grows and shrinks there too: a count answer inserts new mirrors after
// the last user mirror, and deletes the mirrors a removal of this mirror named, else the last user
// mirror, else the last mirror. Every other mirror keeps its manufacturer, so a screen holding one
// goes on showing and editing that one; digest checks per position heal anything else.
//
// A removal waits only until the engine has read the models of every manufacturer it names
// (proxy/PendingRemoval.h): its undo brings back what the engine kept aside (proxy/Stash.h), not
// what the mirrors hold.
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Subject.h"
#include "personality/ExportLeftOut.h"
#include "proxy/ClipPaste.h"
#include "proxy/MirrorList.h"
#include "proxy/PendingRemoval.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/Proxy.h"

class CArg;
class CCmdItem;
class CCmdMacro;
class CProxyPersonality;

class CPrxPersManager : public CSubject {
 public:
  explicit CPrxPersManager(CProxyPersonality* proxy);
  // Tells its observers first, then deletes its manufacturer mirrors from the last to the first.
  ~CPrxPersManager() override;

  unsigned GetCount() const { return static_cast<unsigned>(m_manufacturers.size()); }
  unsigned GetCountFactory() const;
  unsigned GetCountUser() const { return GetCount() - GetCountFactory(); }
  CPrxPersManufacturer* GetItem(unsigned index) const;
  CPrxPersManufacturer* GetItemUser(unsigned index) const;
  CPrxPersManufacturer* GetItemFactory(unsigned index) const;
  // The first of the kind whose label equals `label` ignoring ASCII case.
  CPrxPersManufacturer* GetItemUser(const std::string& label) const;
  CPrxPersManufacturer* GetItemFactory(const std::string& label) const;
  CPrxPersManufacturer* GetItem(const std::string& label, bool user) const;
  // The first of the kind whose label is not less than `text` (ignoring case); null when none is.
  CPrxPersManufacturer* GetItemFirstFactory(const std::string& text) const;
  CPrxPersManufacturer* GetItemFirstUser(const std::string& text) const;
  // The type-ahead: an equal label, factory then user, else the first not less, factory then user.
  CPrxPersManufacturer* GetItemFirst(const std::string& text) const;
  int IndexOf(const CPrxPersManufacturer* manufacturer) const;
  // Where the engine holds it now, which every command addresses: the manufacturers whose removal
  // was sent are gone there already, while their mirrors stay listed until its answer. -1 for one
  // of those.
  int IndexInEngine(const CPrxPersManufacturer* manufacturer) const;
  // Its position among the factory manufacturers; -1 for null.
  int IndexOfFactory(const CPrxPersManufacturer* manufacturer) const;

  // Undoable edits.
  void Add();
  // A copied manufacturer with its models, as a new user manufacturer: the engine places it after
  // the user manufacturers there are.
  void Add(const CClipPasteManufacturer& manufacturer);
  // Several, in order, as one undoable batch.
  void Add(const std::vector<const CClipPasteManufacturer*>& manufacturers) { Add(manufacturers, nullptr); }
  // The same from snapshots the call takes: the batch is built from them on a thread of its own
  // while frames go on (CProxy::SendToEngineWhenBuilt).
  template <typename Snapshot>
  void Add(std::vector<Snapshot> manufacturers) {
    const auto owned = std::make_shared<const std::vector<Snapshot>>(std::move(manufacturers));
    Add(ClipPasteList<CClipPasteManufacturer>(*owned), owned);
  }
  void CopyFromFactory(const CPrxPersManufacturer* source);
  // Sent with the frame's queued steps (SendRemovals), once the engine has read every named
  // manufacturer's models and after a removal that waits before it (proxy/PendingRemoval.h); the
  // removals of models asked in the same frame go first. Nulls, repeats and
  // factory manufacturers are left out (the engine removes only user ones: a factory one named
  // would lose its mirror at the removal's answer while the engine keeps it).
  void Remove(const std::vector<CPrxPersManufacturer*>& manufacturers);
  // Removes every user manufacturer; nothing when there is none.
  void Clear();
  // Not recorded.
  void Reload();
  void SaveIfModified();
  // The engine answers whether it wrote the file; the answer is told as NOTIFY_REPORT.
  void ExportRafinUser();
  // The last export answer: whether the file was written (false before the first) and, when not,
  // why, or, when written, how many models, modes and parts it left out (its format cannot hold
  // them; the log names each); and whether it was the factory export written at the start
  // ("-export"), which no one here asked for.
  bool GetExportSucceeded() const { return m_export_succeeded; }
  const std::string& GetExportRefusal() const { return m_export_refusal; }
  const CExportLeftOut& GetExportLeftOut() const { return m_export_left_out; }
  bool GetExportFactory() const { return m_export_factory; }
  // The engine tells of a manufacturer whose own file could not be written (on Save, Ctrl+S or at
  // quit) with its label and the reason, told as NOTIFY_ERROR; these are the last ones told.
  const std::string& GetSaveFailedLabel() const { return m_save_failed_label; }
  const std::string& GetSaveFailedReason() const { return m_save_failed_reason; }
  // The engine refused to remove a manufacturer (its file could not be put aside): its mirror stays
  // listed, and its label and the reason are told as NOTIFY_REFUSED; these are the last ones told.
  const std::string& GetRemoveRefusedLabel() const { return m_remove_refused_label; }
  // Why the refusal told last (a removal's, or a copy's: GetRefusedCopy) was made.
  const std::string& GetRefusedReason() const { return m_refused_reason; }
  // The refusal told last ended a removal of manufacturers or models before it was sent (its
  // mirrors never became complete): nothing of it was removed, and the reason names those mirrors.
  bool GetRemoveRefusedUnsent() const { return m_remove_refused_unsent; }
  // The refusal told last was of a copy from the factory library (its source could not be read):
  // nothing was copied, the history forgot the copy (or keeps a redo of it to ask again), and
  // GetRefusedReason says why.
  bool GetRefusedCopy() const { return m_refused_copy; }
  // The refusal told last was of the undo of a removal (what was put aside could not be put back):
  // that manufacturer stays removed, its file aside and kept with its edits, Undo asks for it again
  // (GetRefusedStep), and GetRefusedReason names it and says why.
  bool GetRefusedRestore() const { return m_refused_restore; }
  // Where the history keeps the step of the refusal told last: for Undo or Redo to ask again (an
  // undo or a redo refused), or nowhere (a new step refused).
  CProxy::TRefusedStep GetRefusedStep() const { return m_refused_step; }
  // The records of `sent` from `from` on, which the engine did not carry out: the mirrors of
  // manufacturers and models their removals named stay.
  void OnNotCarried(const CCmdMacro& sent, std::size_t from);
  void TellRemovalUnsent(const std::string& why);
  // The removal that waits; empty when none does.
  const std::vector<CPrxPersManufacturer*>& GetRemovalWaiting() const { return m_removal.GetList(); }

  void Send(const CCmdMacro& macro);
  // The same, handing the batch over (the removal and the paste of whole manufacturers).
  void Send(CCmdMacro&& macro);
  // Items for the library (recipient 3) and, by level 0, for its manufacturers and below.
  void Receive(const CCmdItem& item);
  // After each drain of the engine's answers: a waiting removal asks again where things changed.
  void OnDrained();
  // Once a frame, before its drain: the removals asked since, models' first, each once what it names
  // is ready, in the order they were asked.
  void SendRemovals();
  // Once a frame, after its drain: the models whose content was on its way for a screen tell
  // whether it has come (CPrxPersManufacturer::CheckFills).
  void CheckFills();
  // An undo or a redo went to the engine: a waiting removal is sent only once the engine has
  // answered a count asked after it, so that the places its undo names are the engine's. The
  // manufacturers it removes leave the list at that answer, every other mirror staying with its
  // manufacturer, so that the waiting removal still names the ones chosen. `sent` holds the step's
  // items for the library and its manufacturers (recipients 3 and 4) only, in their order.
  void OnHistoryMoved(const CCmdMacro& sent);
  void OnClock(float seconds);
  // Computes the stale digests of the manufacturers and below until `deadline` (CDigestWarm),
  // so that a check after a large mirror has filled finds its digest computed. Whether it computed
  // any.
  bool WarmDigests(std::chrono::steady_clock::time_point deadline);

  // Empties the list (detaching the observer), then adds the ranges of every manufacturer in list
  // order, as each manufacturer adds them (CPrxPersManufacturer).
  void SubjectListBuildRange(CObserver* observer, CSubjectList<CPrxPersRange>* list) const;

  // For the manufacturers mirrored from now on: with models on demand, a manufacturer the engine has
  // read although the browser never chose it (the "-count" start reads every one) lists its models
  // with their own values only, as dropped, until Load or a completeness check asks for them whole.
  void SetModelsOnDemand(bool on_demand) { m_models_on_demand = on_demand; }
  bool GetModelsOnDemand() const { return m_models_on_demand; }

  // Tests only: the list rule as first written (shrink from the front, grow at the back), to show
  // what it did to mirrors that screens hold.
  void UseFrontRuleForTest(bool front) { m_front_rule = front; }

 private:
  void ReleaseOwned() override;
  // Built here while `owner` is null; else off the thread, `owner` keeping the manufacturers alive.
  void Add(const std::vector<const CClipPasteManufacturer*>& manufacturers, std::shared_ptr<const void> owner);
  void Process(const CCmdItem& item);
  // The engine refused the removal of the manufacturer at `index` (argument 1): its mirror stays, the
  // history keeps what the step carried out, and the refusal is told.
  void KeepRefused(const CCmdItem& item);
  // The engine refused a copy from the factory library: no manufacturer was made, so the history
  // keeps nothing of the copy (its undo would remove another), and the refusal is told.
  void ForgetRefusedCopy(const CCmdItem& item);
  // The engine could not put back what the removal under the answer's key put aside, and changed
  // nothing: the history keeps that part of the step where Undo reaches it again (CProxy::TakeRefused),
  // and the refusal is told.
  void KeepRefusedRestore(const CCmdItem& item);
  CProxy::TRefusedStep TakeRefused(const CProxy::TPick& refused);
  void Insert(unsigned index);
  void SetCount(unsigned count);
  // The mirror a shrinking list loses next.
  std::size_t Surplus() const;
  void DeleteAt(std::size_t position);
  void SendRemovalWhenReady();
  // The engine has removed the manufacturers whose removal went to it: their mirrors go.
  void DeleteRemoved();
  // The user manufacturers the engine holds now.
  unsigned UsersInEngine() const;
  // Where the engine holds each listed manufacturer now, by list position; -1 for one on its way out.
  std::vector<int> PlacesInEngine() const;
  // The answer to the count after an undo or a redo: the mirrors of the manufacturers it removed
  // go, wherever they stand, when the list showed everything before it.
  void TakeHistory(unsigned serial);

  std::vector<std::unique_ptr<CPrxPersManufacturer>> m_manufacturers;
  CProxyPersonality* m_proxy;
  CPendingRemoval<CPrxPersManufacturer> m_removal{"manufacturer"};
  // Mirrors whose removal went to the engine: the next shrink deletes them.
  std::vector<const CPrxPersManufacturer*> m_removed;
  // Count requests after creations and removals carry serials: the answer to a removal's ends it.
  unsigned m_serial = 0;
  unsigned m_removal_serial = 0;
  unsigned m_history_serial = 0;
  // The manufacturers' removals and creations of each undo or redo sent while a removal waits, by
  // the serial of the count asked after it.
  std::vector<std::pair<unsigned, std::vector<CCmdItem>>> m_history;
  CCreationsInFlight m_users_in_flight;
  unsigned m_users_seen = 0;
  bool m_front_rule = false;
  bool m_models_on_demand = false;
  bool m_export_succeeded = false;
  std::string m_export_refusal;
  CExportLeftOut m_export_left_out;
  bool m_export_factory = false;
  // What the last refusal told (NOTIFY_REFUSED) was of, with its reason and the label it names.
  enum class TRefused { Removal, RemovalUnsent, Copy, Restore };
  void TellRefused(TRefused what, const std::string& reason, const std::string& label = std::string(),
                   CProxy::TRefusedStep step = CProxy::TRefusedStep::None);
  CProxy::TRefusedStep m_refused_step = CProxy::TRefusedStep::None;
  bool m_refused_copy = false;
  bool m_refused_restore = false;
  std::string m_save_failed_label;
  std::string m_save_failed_reason;
  std::string m_remove_refused_label;
  std::string m_refused_reason;
  bool m_remove_refused_unsent = false;
};
