#pragma once
// The root of the mirrors on the user-interface thread and their only way to the engine. It keeps
// the undo and redo history of the undoable batches it sends, and tells its observers (code 0)
// whenever that history changes.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CmdMacro.h"
#include "core/Reason.h"
#include "core/Subject.h"

class CEngineLink;

class CProxy : public CSubject {
 public:
  // Batches kept for undo.
  static constexpr std::size_t c_max_undo = 16;

  explicit CProxy(CEngineLink* engine);
  // Logs how many batches arrived from the engine.
  ~CProxy() override;

  void InvalidateDigest() override {}
  virtual void Refresh() {}
  // A batch from the engine's upward queue; the edition's root routes it to the mirrors (within
  // a CTaking scope).
  virtual void SendToProxy(const CCmdMacro& macro);
  // After a drain of the upward queue that handed over at least one batch: the mirrors' own
  // (OnMirrorsDrained), then the work that holds the input goes on.
  void OnDrained();
  // Once the frame's input is over, and again before the next frame's drain: sends the steps that
  // waited for it (the removals asked meanwhile, which go in the order they were asked once what
  // they name is ready).
  virtual void SendQueued() {}
  // Once a frame, after its drain (whether or not it handed anything over): what waits for answers
  // to have been delivered goes on.
  virtual void OnFrameDrained() {}
  // Once a frame, after its paint, in the time left: computes ahead, until `deadline`, what the
  // mirrors will need (the digests of the trees just filled), which would otherwise take one frame
  // whole. Whether it computed anything.
  virtual bool WarmUp(std::chrono::steady_clock::time_point /*deadline*/) { return false; }
  // After an undo or a redo went to the engine (`sent`, its items): what it changes reaches the
  // mirrors only with the engine's answers.
  virtual void OnHistoryMoved(const CCmdMacro& /*sent*/) {}
  // The engine did not carry out the records of `sent` (a step as it was sent) from `from` on
  // (TakeRefused, NoteStopped): the mirrors that expect their changes expect them no more.
  virtual void OnNotCarried(const CCmdMacro& /*sent*/, std::size_t /*from*/) {}
  virtual void OnClock(float) {}

  // Records an undoable batch (the redo history is then cleared), then hands it to the engine; a
  // batch without undo items that asks for what a screen acts on (IsAwaited) is awaited as an edit.
  // While a batch is being built (SendToEngineWhenBuilt), what is sent waits behind it.
  void SendToEngine(const CCmdMacro& macro);
  // The same, the history sharing the batch's records with the engine instead of a copy (the
  // largest are the removals and pastes of whole models and manufacturers).
  void SendToEngine(CCmdMacro&& macro);
  // While one lives, the undoable batches sent make one step (the records of each after those of the
  // one before, what undoes each before what undoes the one before), and what is sent after the first
  // of them waits behind it; the outermost sends them as it ends. One input is one step so: what the
  // engine refuses of it, each record counting on the places the ones before it make, ends the step
  // there, and its undo reaches exactly what it did. A build, an undo, a redo or a clear of the
  // history sends what was gathered first.
  class COneStep {
   public:
    explicit COneStep(CProxy* proxy);
    ~COneStep();
    COneStep(const COneStep&) = delete;
    COneStep& operator=(const COneStep&) = delete;

   private:
    CProxy* m_proxy;
  };
  // Appends the items of a batch on a thread of its own, reading only what it was given (a
  // snapshot, places worked out before); it may end early once `stop` is requested (a quit).
  using TBuildItems = std::function<void(CCmdMacro& macro, std::stop_token stop)>;
  // An undoable batch whose items take long to make (the paste of a whole model or manufacturer):
  // `build` appends them to `macro`, which holds the undo items, while frames go on; the first
  // frame after it is done sends the batch as SendToEngine does (SendBuilt), then what was sent
  // meanwhile, in order. The caller has worked out every place as if the batch had gone now. One
  // at a time: a second one, an undo or a redo waits for the one being built. Not `off_thread`
  // (what `build` reads lives only as long as the call), it is built and sent within the call.
  // A build that throws (a paste too large for the memory left) is refused: nothing of the batch
  // goes and no step is recorded; `refused` goes in its place (the requests whose answers give the
  // caller back the places it counted on), and the observers are told NOTIFY_REFUSED.
  void SendToEngineWhenBuilt(CCmdMacro macro, TBuildItems build, bool off_thread = true,
                             CCmdMacro refused = CCmdMacro());
  // Why the last step was refused: a batch refused while it was built could not be made, or memory
  // ran out for a step (RefuseShort).
  const std::string& GetRefusal() const { return m_refusal; }
  // Whether the last refusal was of memory that ran out for a step (RefuseShort), rather than of a
  // batch that could not be built.
  bool GetRefusalShort() const { return m_refusal_short; }
  // What the user is told when memory ran out for a step.
  static constexpr std::string_view c_short_of_memory = reasons::c_coded<TReason::StepShortOfMemory>;
  // Memory ran out for a step on the engine thread, for some records of the request batches numbered
  // `first` to `last` (cmd::ccOutOfMemory; 0, 0: for what the screens asked): the step among them (the
  // one a stop names, else the last edit, undo or redo sent) is refused at once by the memory policy
  // of proxy/ProxyRefusals.cpp, the engine telling this after every answer to them. Every input hold
  // ends, refused for that reason; the observers are told NOTIFY_REFUSED unless only holds were,
  // whose refusals tell the user.
  void RefuseShort(uint64_t first = 0, uint64_t last = 0);
  // Told by the engine as it stops a request batch at a record its files refused or memory ran out
  // for (cmd::ccStoppedAt): the batch numbered `batch` (as 32 bits) carried out only its first
  // `carried` records, and none after them but the counts. The step of the history sent in it, even
  // one with another sent after it, keeps that until its whole answer is in, and the mirrors hear at
  // once what was not carried out (OnNotCarried), before the answers to the batch's counts.
  void NoteStopped(uint64_t batch, std::size_t carried);
  // The mirrors ran out of memory taking the engine's answers: the step on its way, whose answers
  // they are, is refused by the memory policy once its whole answer is in (else only the holds and
  // the user hear of it).
  void RefuseTaking();
  // Once a frame, before the engine's answers are handed over: sends the batch being built once it
  // is done, and what the engine had no memory to take, in order.
  void SendBuilt();
  // At the quit, before the engine saves: the batch being built (once done), the inverse of a step
  // refused and every batch still waiting go to the engine, in order. False when the engine had no
  // memory to take some of them: each edit (or awaited request) left is named in the log, and so is
  // a refused step left half done.
  bool HandOverAtQuit();
  // Each sends the step and returns; what it creates and removes reaches the mirrors only with the
  // engine's answers. One the engine has no memory to take, or that would overtake a batch still
  // waiting for memory, leaves the history as it was, and the observers are told NOTIFY_REFUSED.
  void Undo();
  void Redo();
  // Whether a step is on its way: a batch is being built, or an edit, an undo, a redo or an awaited
  // request (IsAwaited, proxy/Requests.h) went to the engine and its answers, those to the counts
  // sent with it and those to what the mirrors asked as they took them, have not all reached the
  // mirrors. Every place an action addresses is worked out from the mirrors, and each of these
  // steps changes places the mirrors do not show yet or makes a screen act on its answer (a dialog
  // opens, a row is chosen), so meanwhile nothing the user does may be addressed: the frame holds
  // the input, and what acts by itself waits too.
  bool IsStepOnItsWay() const;
  // The engine link's count of batches once the last step and its counts had gone; 0 before any.
  uint64_t GetStepSent() const { return m_step_sent; }
  // Whether the user's next input waits: a step is on its way, or the work of an earlier input goes
  // on after it was handed over (a CInputHold lives and has not ended: a copy waiting for its
  // mirrors). The frame hands input over, as if each input were done before the next is read, only
  // when this is false.
  bool HoldsInput() const;

  // What the work an input starts gives when it goes on by itself until the engine's answers let it
  // end (a copy or a removal waiting for its mirrors to be complete, the model editor for its
  // model's content), holding the user's next input meanwhile.
  struct THoldWork {
    // What it waits for, for the log and the user: the mirrors' labels ("\"m0\", \"m1\"").
    std::function<std::string()> waits_for = {};
    // Called after each drain of the engine's answers while the hold lives, so that the work goes
    // on, and may end, before the input that waits for it is handed over.
    std::function<void()> advance = {};
    // How far it has come; any change is progress (a mirror confirmed, a removal sent).
    std::function<uint64_t()> progress = {};
    // Its hold ended before the work was done (CheckHolds): the work sends nothing, records nothing
    // and says so on its screen; `why` names what did not come.
    std::function<void(const std::string& why)> refuse = {};
  };
  // While one lives, the user's next input waits (HoldsInput), until it is let go or ends; it may
  // outlive the proxy.
  class CInputHold {
   public:
    CInputHold() = default;
    bool Holds() const { return m_work != nullptr; }
    void Release() { m_work.reset(); }

   private:
    friend class CProxy;
    struct TWork {
      THoldWork given;
      // The progress last seen, the rounds without progress since, and the engine link's sequence
      // sent when the current round began.
      uint64_t progress = 0;
      unsigned rounds = 0;
      uint64_t round_from = 0;
      bool ended = false;
    };
    explicit CInputHold(std::shared_ptr<TWork> work) : m_work(std::move(work)) {}
    std::shared_ptr<TWork> m_work;
  };
  CInputHold HoldInput(THoldWork work);
  // Rounds without progress after which a hold ends. A round ends at the first frame that finds
  // every batch sent since the round began answered and handed over, and the engine doing nothing
  // of its own that answers later: of a hold whose mirrors show every answer and stay incomplete
  // (or keep asking the same again), every frame or every round trip ends one.
  static constexpr unsigned c_hold_rounds = 100;
  // Once a frame, after its drain: a hold that saw no progress for c_hold_rounds rounds ends. It
  // is logged with what it waited for, the input it held goes on, and its work is refused.
  void CheckHolds();

  // Whether a batch is being built.
  bool IsBuilding() const { return m_build != nullptr; }
  // The engine refused a change a history step asked for by name (a removal, the undo of one, a copy
  // or a rename that its files did not allow): the record changed nothing, and nothing after it in
  // its batch was carried out (CEnginePart::CBatch::RefuseRecord). `refused` picks it among the items
  // of the step on its way, as sent, else among what the other steps do (the fronts of the undo and
  // redo histories first, then the others newest first). The step on its way meets the disk policy
  // of proxy/ProxyRefusals.cpp once its whole answer is in, unless memory refuses it meanwhile; what
  // is returned is what the disk policy makes of it. A step not on its way any more keeps what was
  // carried out, and forgets the rest, at once. The mirrors hear of what was not carried out
  // (OnNotCarried).
  using TPick = std::function<bool(const CCmdItem&)>;
  enum class TRefusedStep {
    // No step holds such a record: the history stays as it is.
    None,
    Forgotten,
    // Kept where the user can ask for it again: an undo, or a redo.
    UndoKept,
    RedoKept,
  };
  TRefusedStep TakeRefused(const TPick& refused);
  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  void ClearUndoAndRedo();
  std::size_t GetCountUndo() const { return m_undo.size(); }
  std::size_t GetCountRedo() const { return m_redo.size(); }
  CEngineLink* GetEngine() const { return m_engine; }

 protected:
  // While the mirrors take a batch of answers: what they ask meanwhile follows from those answers.
  class CTaking {
   public:
    explicit CTaking(CProxy& proxy) : m_proxy(proxy), m_was(proxy.m_taking) { m_proxy.m_taking = true; }
    CTaking(const CTaking&) = delete;
    CTaking& operator=(const CTaking&) = delete;
    ~CTaking() { m_proxy.m_taking = m_was; }

   private:
    CProxy& m_proxy;
    bool m_was;
  };

  uint64_t m_received = 0;

  virtual void OnMirrorsDrained() {}

 private:
  struct TBuild;
  // Undoes or redoes the newest step of `from`, which joins `to`.
  void MoveHistory(std::deque<CCmdMacro>& from, std::deque<CCmdMacro>& to);
  // Hands a batch on (Go), or keeps it behind the one being built, one the engine could not take,
  // the inverse of a step refused, or (an undoable one) a refusal still to settle, or gathers it into
  // the step of the input (COneStep).
  void Pass(CCmdMacro macro, bool awaited);
  // Hands a batch to the engine, and records it when undoable; the input after it waits for its
  // answers, as it does after a batch without undo items that is `awaited`. False, the batch left
  // as it was, when the engine had no memory to take it.
  bool Go(CCmdMacro& macro, bool awaited);
  // Hands a batch to the engine; false (logged once, what is kept only to be quicker asked to give
  // way) when the engine had no memory to take it. Throws nothing.
  bool Taken(const CCmdMacro& macro);
  // Joins a batch to the step the input gathers (COneStep).
  void Gather(CCmdMacro macro, bool awaited);
  // What the input gathered goes behind what waits, then on as the engine takes it; what memory
  // refuses to keep behind stays gathered, sent at a later frame.
  void SendGathered();
  // Tells that memory ran out for a step (NOTIFY_REFUSED, the reason set).
  void TellShort();
  // Ends every live input hold at once, refused with `why`; whether there was one.
  bool EndHolds(std::string_view why);
  // Whether the answers to the first `sequence` batches sent have reached the mirrors, nothing is
  // built or kept to be sent, and the engine carries on with nothing that answers later.
  bool AnsweredUpTo(uint64_t sequence) const;
  uint64_t SequenceSent() const;
  void EndHold(CInputHold::TWork& work);
  // Waits for the batch being built, then sends it and what waited behind it, in order.
  void SendWaiting();
  // A batch whose build threw `why`: logged and told.
  void Refuse(const std::string& why);
  // Empties a history, letting go of each of its batches.
  void LetGo(std::deque<CCmdMacro>& history);
  // A batch leaves the history: the named counts it carries are let go, and the engine forgets what
  // it kept aside for it (proxy/Stash.h).
  void LetGo(const CCmdMacro& step);
  // Tells the engine to forget what it kept aside for the step (proxy/Stash.h).
  void ForgetKept(const CCmdMacro& step);
  // Hands requests to the engine; those the mirrors send as they take the answers of a step on its
  // way belong to the step (a notice of a list changed makes its mirror ask the count), and so do
  // awaited ones. False as Taken.
  bool Ask(const CCmdMacro& requests, bool awaited);

  // What the engine refused of the steps sent, and what becomes of them: proxy/ProxyRefusals.cpp.
  static constexpr std::size_t c_all = static_cast<std::size_t>(-1);
  // A step the history sent (an edit, an undo or a redo) as the engine's answers find it: the engine
  // link's number of its batch, the history that holds it, its items there (as sent) and whether it
  // was new; and what the engine told of it so far, which decides its fate once its whole answer is
  // in (Settle).
  struct TMoved {
    uint64_t sent = 0;
    std::deque<CCmdMacro>* history = nullptr;
    const std::vector<CCmdItem>* items = nullptr;
    bool made = false;
    // How many of its records were carried out, as a stop or a refusal by name told; c_all: all.
    std::size_t carried = c_all;
    // Memory ran out for it, on the engine thread or as the mirrors took its answers.
    bool short_of_memory = false;
    bool Refused() const { return history && (short_of_memory || carried != c_all); }
  };
  // The steps the history sent last, oldest first (the last at the back), so that a refusal of one
  // finds it while those sent after it are on their way too.
  static constexpr std::size_t c_sent_remembered = 4;
  std::array<TMoved, c_sent_remembered> m_sent{};
  TMoved& LastSent() { return m_sent.back(); }
  const TMoved& LastSent() const { return m_sent.back(); }
  void RememberSent(const TMoved& moved);
  // The step sent in the batch numbered `batch` (as 32 bits), and where it stands now; null when
  // none is remembered or it left the history.
  TMoved* SentIn(uint64_t batch, std::size_t& at);
  // Where the step with the items `items` stands in `history`; npos when it is not there.
  static std::size_t Find(const std::deque<CCmdMacro>& history, const std::vector<CCmdItem>* items);
  // Once a step's items are another list (split, or refused): what knows it by them follows.
  void Repoint(const std::vector<CCmdItem>* before, const std::vector<CCmdItem>* after);
  // Whether a refusal told of a step waits to be settled.
  bool RefusalWaits() const;
  // Settles each step refused whose whole answer is in (`now`: that one at once), by the disk's or
  // the memory's policy; one that memory refuses to settle waits for a later frame. Throws nothing.
  void Settle(const TMoved* now = nullptr);
  // The disk's policy for the step at `at` of `history` (its items as sent, or as undone when
  // `as_undone`): it keeps its first `carried` records with what undoes them, and leaves the history
  // when that is nothing; the rest goes back to the other history when `keep_rest`, else is
  // forgotten. What it is kept as; std::bad_alloc with nothing changed.
  TRefusedStep KeepCarried(std::deque<CCmdMacro>& history, std::size_t at, bool as_undone, std::size_t carried,
                           bool keep_rest);
  // The memory's policy for `step`: the inverse of its records carried out goes to the engine and it
  // leaves the history as it was before it (SendRefused; `tell`: the observers hear of the refusal).
  void UndoCarried(const TMoved& step, bool tell);
  // A step refused for want of memory whose inverse the engine could not take yet: the inverse, as
  // made when it was refused, where the step is, and how many of its items (as sent) were carried
  // out. Nothing is sent before it.
  struct TRefusing {
    CCmdMacro inverse;
    TMoved step;
    std::size_t carried = c_all;
  };
  std::optional<TRefusing> m_refusing;
  // Sends the inverse of the step refused (m_refusing); once it has gone, the step leaves the
  // history (or goes back), the observers hear of it and, when `tell`, of the refusal. False, nothing
  // changed, when the engine had no memory to take it.
  bool SendRefused(bool tell);

  CEngineLink* m_engine;
  // The engine link's sequence once the last step (an edit, an undo, a redo, an awaited request)
  // and its counts had gone; 0 before any.
  uint64_t m_step_sent = 0;
  // The work that holds the input, as long as its hold lives.
  std::vector<std::weak_ptr<CInputHold::TWork>> m_work;
  bool m_taking = false;
  std::deque<CCmdMacro> m_undo;  // newest first
  std::deque<CCmdMacro> m_redo;  // newest first
  // The batch being built and, in order, what was sent meanwhile (each with whether it is awaited).
  std::unique_ptr<TBuild> m_build;
  std::deque<std::pair<CCmdMacro, bool>> m_behind;
  // The input's step (COneStep): how deep the scopes are, the step and what was sent after it.
  unsigned m_gathering = 0;
  CCmdMacro m_gathered;
  // What undoes each batch gathered, in the order sent, until they are joined (SendGathered).
  std::vector<CCmdMacro> m_gathered_undo;
  std::deque<std::pair<CCmdMacro, bool>> m_gathered_behind;
  std::string m_refusal;
  bool m_refusal_short = false;
  // The engine had no memory to take the last batch handed to it.
  bool m_engine_refused = false;
};
