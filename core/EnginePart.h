#pragma once
// Base of every object that lives on the engine thread inside an addressed tree: its place in the
// tree (parent and recipient kind), the upward path for replies and change reports, and a cached
// content digest recomputed only after something below has changed.
//
// Routing rule for Receive, for a part at depth d (the top object handles level 0): a record whose
// recipient is this part's own kind is carried out here; one for a kind further down goes to the
// child at the index of level d, compared as unsigned with the number of children, so an index out
// of range (-1 included) drops it without a reply; any other recipient is ignored.
#include <cstdint>

#include "core/Arg.h"
#include "core/CmdItem.h"
#include "core/CmdMacro.h"
#include "core/Digest.h"
#include "core/NodePool.h"

class CEnginePart {
 public:
  CEnginePart(CEnginePart* parent, TCmdRecepient recepient);
  CEnginePart(const CEnginePart&) = delete;
  CEnginePart& operator=(const CEnginePart&) = delete;
  virtual ~CEnginePart() = default;

  // Trees of engine parts are many small objects built and dropped together.
  static void* operator new(std::size_t size) { return nodepool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { nodepool::Free(block, size); }

  virtual void Receive(const CCmdItem& item) = 0;
  // Passes the batch to the parent; without a parent it is dropped. While a CCapture lives on this
  // thread, the batch is appended to the capture's instead.
  virtual void Send(const CCmdMacro& macro);
  // The same, handing the items over instead of copying them on the way up. A part that overrides
  // the copying form and has no parent receives it there.
  virtual void Send(CCmdMacro&& macro);

  // Collects, on its thread and for its lifetime, the batches the parts send, so that answers to
  // requests made up by the engine itself can be gathered into one.
  class CCapture {
   public:
    explicit CCapture(CCmdMacro& into);
    CCapture(const CCapture&) = delete;
    CCapture& operator=(const CCapture&) = delete;
    ~CCapture();

   private:
    CCmdMacro* m_before;
  };
  // Marks, on its thread and for its lifetime, one batch of commands being carried out (the
  // engine's): the parts it makes tell nothing of themselves until it ends, see NotifyUpwards.
  class CBatch {
   public:
    CBatch();
    CBatch(const CBatch&) = delete;
    CBatch& operator=(const CBatch&) = delete;
    ~CBatch();

    // Why the record being carried out was refused, having changed nothing.
    enum class TRefusal {
      None,
      // Its files did not allow it: its part answered it, saying why.
      ByName,
      // Memory ran out for it: what it began was undone before the refusal left it (a record that
      // lets std::bad_alloc out is done as far as it came instead), and the engine tells the proxy
      // root which record it was.
      ShortOfMemory,
    };
    // The record being carried out was refused and changed nothing. The records of its request batch
    // after it are not carried out, only the counts: each may address what it was to make.
    //
    // The rule every record follows, a new one included: its change is whole or not made at all.
    // Whatever it allocates comes before its first change (an object built beside its list, then put
    // in; room made ahead in the lists and stashes it will go to), or what it began is undone should
    // memory run out (a file put aside goes back); nothing it held (an object kept aside for an undo,
    // with its unsaved edits) goes with a refusal. Memory refused before or during the change is the
    // record's to catch: it calls RefuseRecord(TRefusal::ShortOfMemory) and returns. Once the change
    // is made nothing of it may throw: a log line is written only as far as memory allows, and no step
    // after a change on disk may fail before the change in memory that matches it. What only tells of
    // the change (a notification, an answer) comes after it, and a std::bad_alloc that escapes there
    // leaves a change that is done; one that escapes before it would be taken for one.
    static void RefuseRecord(TRefusal why = TRefusal::ByName);
    // Why the record just carried out was refused (None: it was not); forgets it.
    static TRefusal TakeRecordRefused();

   private:
    uint64_t m_before;
  };
  // Whether this part or one above it was made by the batch being carried out on this thread.
  bool MadeByThisBatch() const;
  // A part the batch under way brings back (kept aside by a removal) counts as made by it: it has
  // no mirror yet either.
  void JoinThisBatch();
  // Marks this part stale, then passes the record to the parent; a part made by the batch being
  // carried out passes nothing on. Its mirror does not exist yet: the part above the new ones tells
  // of them (a count, a list notice), and a new mirror asks for all it mirrors once it is made, so
  // what the new parts told while they were filled would only make every mirror above ask again,
  // once for each thing told.
  virtual void NotifyUpwards(const CCmdItem& item);
  // Marks this part and the parts above it stale, stopping at the first that already is.
  virtual void InvalidateDigest();
  // Report a value upward as a record of this part's kind with the given indices at levels 0, 1.
  virtual void UpdateProxy(TCmdCommand command, const CArg& argument);
  virtual void UpdateProxy(TCmdCommand command, const CArg& argument1, const CArg& argument2);
  virtual void UpdateProxy(int index, TCmdCommand command, const CArg& argument);
  virtual void UpdateProxy(int index, TCmdCommand command, const CArg& argument1, const CArg& argument2);
  virtual void UpdateProxy(int index, int index_sub, TCmdCommand command, const CArg& argument);
  // The digest of this part's content; the base has none (the digest of the empty message).
  virtual CDigest CalculateDigest() const;

  void UpdateProxy(int index, int index_sub, int index_sub_sub, TCmdCommand command, const CArg& argument);

  // Recomputes the digest when stale; returns the cached digest (within a warm, core/DigestWarm.h,
  // only until its deadline).
  CDigest GetDigest();
  bool GetStale() const { return m_stale; }

  void SetEnginePartParent(CEnginePart* parent) { m_parent = parent; }
  CEnginePart* GetEnginePartParent() const { return m_parent; }
  void SetEnginePartRecepient(TCmdRecepient recepient) { m_recepient = recepient; }
  TCmdRecepient GetRecipient() const { return m_recepient; }

 private:
  CEnginePart* m_parent;
  TCmdRecepient m_recepient;
  // The batch that made it (see CBatch); 0 outside any.
  uint64_t m_batch;
  bool m_stale = true;
  CDigest m_digest;
};
