#pragma once
// The mirror of one manufacturer of the personality library (recipient 4): its label, load state,
// kind and modified flag, and, once the engine has loaded them, its models. It is filled only by
// the engine's answers; its edits are batches sent to the engine.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CmdItem.h"
#include "core/Subject.h"
#include "proxy/Proxy.h"
#include "proxy/ClipPaste.h"
#include "proxy/MirrorList.h"
#include "proxy/PendingRemoval.h"
#include "proxy/PrxPersModel.h"

class CCmdMacro;
class CProxyPersonality;
class CPrxPersManager;

using TPersManufacturerState = unsigned int;

class CPrxPersManufacturer : public CSubject {
 public:
  // The state of a manufacturer whose models the engine has read.
  static constexpr TPersManufacturerState c_loaded = 1;
  // The engine could not read its file: it holds the models made since only (GetUnreadReason says why).
  static constexpr TPersManufacturerState c_unread = 2;

  explicit CPrxPersManufacturer(CProxyPersonality* proxy);
  // Deletes its models from the last to the first.
  ~CPrxPersManufacturer() override;

  // Label, kind (0 or 1), then the models' digests, as the engine's manufacturer.
  CDigest CalculateDigest() const override;
  // Marks its digest stale once and passes the mark to the library mirror.
  void InvalidateDigest() override;

  std::string GetLabel() const { return m_label; }
  TPersManufacturerState GetState() const { return m_state; }
  bool GetUser() const { return m_user; }
  bool GetModified() const { return m_modified; }
  // Why the engine last refused a rename of it (told as NOTIFY_REFUSED, after the label it keeps);
  // empty before any refusal.
  const std::string& GetRefusal() const { return m_refusal; }
  // Where the history keeps the step of that rename: for Undo or Redo to ask again, or nowhere.
  CProxy::TRefusedStep GetRefusedStep() const { return m_refused_step; }
  // Whether the engine's model list is there to mirror: read, or unread (the models made since).
  bool ListsModels() const { return m_state == c_loaded || m_state == c_unread; }
  // While unread, once the engine has told it (NOTIFY_ERROR): why, in the engine's words, and the
  // file it could not read; empty before.
  const std::string& GetUnreadReason() const { return m_unread_reason; }
  const std::string& GetUnreadFile() const { return m_unread_file; }
  unsigned GetCount() const { return static_cast<unsigned>(m_models.size()); }
  CPrxPersModel* GetItem(unsigned index) const;
  // The first model whose label equals `label` ignoring ASCII case.
  CPrxPersModel* GetItem(const std::string& label) const;
  // The first model whose label is not less than `text` (ignoring case), else the last model.
  CPrxPersModel* GetItemFirst(const std::string& text) const;
  int IndexOf(const CPrxPersModel* model) const;
  // Where the engine holds the model now, which every command addresses: the models whose removal
  // was sent are gone there already, while their mirrors stay listed until its answer.
  int IndexInEngine(const CPrxPersModel* model) const;
  // Its position in the library mirror, level 0 of what it sends; -1 without one.
  int GetIndex() const;
  // Where the engine holds it now, which its commands address (CPrxPersManager::IndexInEngine).
  int GetIndexInEngine() const;
  CPrxPersManager* GetManager() const { return m_manager; }

  // Complete: its models are loaded and its digest equals the engine's, asked for after the last
  // item that reached it. What is built from it then holds exactly what the engine holds.
  // Not while a removal of its models waits or is on its way: the undo of its own removal would
  // bring those models back a second time.
  bool IsComplete() const { return m_complete && m_removal.Empty() && m_removed.empty(); }
  // Forgets an earlier confirmation, has the engine load the models when they are not, asks for the
  // content of the models that hold their own values only, and asks for the engine's digest; asks
  // again after each drain that brought it items, until confirmed (a filling mirror differs).
  void CheckComplete();
  // Asks for the digest again when items reached it since it last asked.
  void RecheckComplete();
  // A removal of it may go: the engine has read its models, or tried and could not (it keeps the
  // manufacturer aside whole for the undo), and no removal of its own models waits or is on its
  // way (the undo of its removal would bring those back a second time).
  bool ReadyForRemoval() const { return ListsModels() && m_removal.Empty() && m_removed.empty(); }
  // Has the engine read its models, when it has not.
  void PrepareRemoval();
  // Sends the removal of its models that is next, when it may go (CPrxPersManager::SendRemovals).
  void SendRemovalWhenReady();
  // The work that wanted the check ended without it: it is no longer asked again after each drain.
  void StopCheckingComplete() { m_confirm_wanted = false; }

  // Not recorded for undo. Also asks again for the content of the models whose mirrors dropped it
  // (not of those that show the engine's summary in their rows), and from then on mirrors its
  // models whole, but for those that join while running (see CPrxPersManager::SetModelsOnDemand
  // and CPrxPersModel::AddRequestsRow).
  void Load();
  // The browser has left it: the models nothing holds drop the mirrors below them (asked again by
  // Load, or by a completeness check); not while a change of its model list waits or is on its way.
  void DropContent();
  void Save();
  // Undoable edits.
  void SetLabel(const std::string& label);
  void Add(const std::string& user_name);
  // A copied model with everything below it, as a new model after the others; the user name goes to
  // the change-log entry the engine starts it with, which the copy's first entry then overwrites.
  void Add(const CClipPasteModel& model) { Add(std::string(), model, false); }
  void Add(const std::string& user_name, const CClipPasteModel& model) { Add(user_name, model, true); }
  // Several, in order, as one undoable batch.
  void Add(const std::vector<const CClipPasteModel*>& models) { Add(std::string(), models, false, nullptr); }
  // The same from snapshots the call takes: the batch is built from them on a thread of its own
  // while frames go on (CProxy::SendToEngineWhenBuilt).
  template <typename Snapshot>
  void Add(std::vector<Snapshot> models) {
    const auto owned = std::make_shared<const std::vector<Snapshot>>(std::move(models));
    Add(std::string(), ClipPasteList<CClipPasteModel>(*owned), false, owned);
  }
  void CopyFromFactory(const CPrxPersModel* source);
  // Its own models, in ascending position order; nulls, repeats and other manufacturers' models are
  // left out, so that the undo brings each back at its place. Sent with the frame's queued steps
  // (CProxy::SendQueued), or after a removal that waits before it; the undo brings back what the engine kept aside
  // (proxy/Stash.h), so nothing waits for what the model mirrors hold.
  void Remove(const std::vector<CPrxPersModel*>& models);
  void Clear();

  // Writes its position at level 0 and returns 1, the next free level.
  int SetIndex(CCmdItem& item) const;
  void Send(const CCmdMacro& macro);
  // The same, handing the batch over (the removal and the paste of whole models).
  void Send(CCmdMacro&& macro);
  // Items for the manufacturer (recipient 4) and, by level 1, for its models.
  void Receive(const CCmdItem& item);
  // What the library mirror asks of the manufacturer at `index` to find whether this mirror still
  // mirrors it: its digest; while the content of some of its models is not mirrored (its digest then
  // never equals the engine's, and costs the engine a walk of every model), what a differing digest
  // would have it ask.
  void AddCheck(CCmdMacro& macro, int index) const;
  // Forgets state, kind and models and asks the engine for what it tells a new mirror.
  void GetInitialInfo();
  // Counts as a user manufacturer before the engine has said so (the engine adds only those while
  // running); the engine's answer corrects it.
  void PresumeUser() { m_user_presumed = true; }
  // Lists its models with their own values only, as dropped, until Load or a completeness check asks
  // for them whole: for a manufacturer added while running (a paste, a copy, an undone removal),
  // which no screen shows yet and whose models may number hundreds of thousands of items.
  void MirrorModelsWhenShown() { m_content_wanted = false; }
  // Its kind for the places of the library mirror: user, or presumed to be one.
  bool CountsAsUser() const { return m_user || m_user_presumed; }
  // Once per drain of the engine's answers: asks again about the models a waiting removal names,
  // and whether it is complete while a check waits for its confirmation.
  void OnDrained();
  // A model's content is on its way for a screen (CPrxPersModel::MirrorWhole).
  void NoteFilling() { m_filling = true; }
  // Once a frame, after its drain: tells the models whose content was on its way whether it has
  // come (a drain may hand the last answers over before the engine link counts them delivered).
  void CheckFills();
  bool HasRemovalWaiting() const { return !m_removal.Empty(); }
  // An undo or a redo went to the engine (`sent`, its items), addressing this manufacturer at
  // `index`: the models it removes by place with a count of this manufacturer's after them (a redo
  // of a removal) are on their way out, so that the count's answer deletes exactly them. True when
  // it marked some.
  bool MarkRemovedBy(const CCmdMacro& sent, int index);
  // The engine did not carry out the removal of the model at `place` (a place of the list as it
  // stands while the removal is on its way): its mirror stays.
  void KeepModel(unsigned place);
  // An undo or a redo went to the engine: with a removal waiting, or when `sent` (the undo's or
  // redo's items; empty when it moves manufacturers) brings models back in their places, appends a
  // count request to `macro`; a waiting removal is sent only after its answer, and the models that
  // `sent` removes or creates here leave or join the list at that answer, each other mirror keeping
  // its model. `index`: where the engine holds this manufacturer once it has carried out `sent`.
  void OnHistoryMoved(CCmdMacro& macro, const CCmdMacro& sent, int index);
  // While out of sync, asks once a second (the time shared by every manufacturer mirror) whether
  // the engine's digest now equals its own. Nothing drives it.
  void OnClock(float seconds);

  // The ranges of every model, model by model as each model adds them (CPrxPersModel), to what the
  // list holds; Build empties the list first (detaching the observer) and adds the manufacturer's
  // when one is given.
  void SubjectListAddRange(CObserver* observer, CSubjectList<CPrxPersRange>* list) const;
  static void SubjectListBuildRange(CObserver* observer, CSubjectList<CPrxPersRange>* list,
                                    const CPrxPersManufacturer* manufacturer);

 private:
  void ReleaseOwned() override;
  void Process(const CCmdItem& item);
  void ProcessNotify(const CCmdItem& item);
  void SetCount(unsigned count);
  // What is built from it (a copy, the undo of its removal) must hold every model whole: asks for
  // the content of those that hold their own values only.
  void AddRequestsWhole(CCmdMacro& macro);
  // An edit (a batch with undo items) on its way makes an earlier confirmation stale.
  void NoteEdit(const CCmdMacro& macro);
  // At the answer to the count after an undo or a redo: its removals and creations of models, as
  // the engine carries them out, when the list showed everything before it.
  void TakeHistory(unsigned serial);
  void Add(const std::string& user_name, const CClipPasteModel& model, bool with_user_name);
  // Built here while `owner` is null; else off the thread, `owner` keeping the models alive.
  void Add(const std::string& user_name, const std::vector<const CClipPasteModel*>& models, bool with_user_name,
           std::shared_ptr<const void> owner);
  CCmdItem Address(TCmdCommand command) const;
  // The engine refused a rename of it (`answer`, with the label it kept), changing nothing: the
  // history forgets a new rename, and keeps an undone or redone one where Undo or Redo reaches it
  // again (CProxy::TakeRefused).
  void ForgetRefusedRename(const CCmdItem& answer);
  // One item to itself, without undo item.
  void Request(TCmdCommand command);

  std::vector<std::unique_ptr<CPrxPersModel>> m_models;
  CPendingRemoval<CPrxPersModel> m_removal{"model"};
  // Models whose removal went to the engine: the next shrink deletes them, wherever they stand.
  std::vector<const CPrxPersModel*> m_removed;
  // Count requests after creations and removals carry serials: the answer to a removal's ends it.
  unsigned m_serial = 0;
  unsigned m_removal_serial = 0;
  unsigned m_history_serial = 0;
  // The removals and creations of models of each undo or redo sent while a removal waits, by the
  // serial of the count asked after it.
  std::vector<std::pair<unsigned, std::vector<CCmdItem>>> m_history;
  CCreationsInFlight m_models_in_flight;
  std::string m_label;
  std::string m_refusal;
  CProxy::TRefusedStep m_refused_step = CProxy::TRefusedStep::None;
  std::string m_unread_reason;
  std::string m_unread_file;
  CProxyPersonality* m_proxy;
  CPrxPersManager* m_manager;
  TPersManufacturerState m_state = 0;
  bool m_user = false;
  bool m_user_presumed = false;
  bool m_modified = true;
  bool m_out_of_sync = false;
  // Its models are mirrored whole once the engine has them: from the start, or, with models on
  // demand, once Load or a completeness check asked for them.
  bool m_content_wanted;
  // It has listed its models once: a model that joins from then on joins while running.
  bool m_listed = false;
  // Items reached it since it last asked for the digest; and the last answer confirmed it.
  bool m_heard = true;
  bool m_complete = false;
  // The serial of the digest request that may confirm it; 0 while none may.
  unsigned m_digest_serial = 0;
  // A completeness check waits for its confirmation.
  bool m_confirm_wanted = false;
  // Some model's content may be on its way for a screen.
  bool m_filling = false;
  static float s_clock;
};
