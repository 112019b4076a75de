/*
 * Links engine parts into a tree through which replies, change records and digest staleness climb
 * from child to parent. Change reports become command items that go up via NotifyUpwards, which
 * also marks digests stale so that GetDigest can recompute them. Thread-local state bends these
 * paths: a live capture takes sent macros, and a running batch silences the parts it made. Both
 * guards restore the value they found, so they must end in reverse order on the thread that made
 * them.
 */
#include "core/EnginePart.h"

#include "core/Digest.h"
#include "core/DigestWarm.h"

#include <utility>

namespace {
thread_local CCmdMacro* t_capture = nullptr;
// The batch being carried out on this thread (0: none), and the last number given to one.
thread_local uint64_t t_batch = 0;
thread_local uint64_t t_batches = 0;
// Neither end of a CBatch clears this, so a refusal stays until TakeRecordRefused reads it.
thread_local CEnginePart::CBatch::TRefusal t_record_refused = CEnginePart::CBatch::TRefusal::None;
}  // namespace

CEnginePart::CEnginePart(CEnginePart* parent, TCmdRecepient recepient)
    : m_parent(parent), m_recepient(recepient), m_batch(t_batch) {}

CEnginePart::CCapture::CCapture(CCmdMacro& into) : m_before(t_capture) { t_capture = &into; }

CEnginePart::CCapture::~CCapture() { t_capture = m_before; }

// Numbers are not reused when batches nest: with outer 1 and inner 2, ending the inner restores 1,
// and the next batch gets 3.
CEnginePart::CBatch::CBatch() : m_before(t_batch) { t_batch = ++t_batches; }

CEnginePart::CBatch::~CBatch() { t_batch = m_before; }

void CEnginePart::CBatch::RefuseRecord(TRefusal why) { t_record_refused = why; }

CEnginePart::CBatch::TRefusal CEnginePart::CBatch::TakeRecordRefused() {
  return std::exchange(t_record_refused, TRefusal::None);
}

bool CEnginePart::MadeByThisBatch() const {
  // Parts made outside a batch carry 0 and would otherwise match here.
  if (t_batch == 0) return false;
  for (const CEnginePart* part = this; part; part = part->m_parent)
    if (part->m_batch == t_batch) return true;
  return false;
}

void CEnginePart::JoinThisBatch() { m_batch = t_batch; }

void CEnginePart::Send(const CCmdMacro& macro) {
  if (t_capture) {
    t_capture->AddItems(macro);
    return;
  }
  if (m_parent) m_parent->Send(macro);
}

void CEnginePart::Send(CCmdMacro&& macro) {
  if (t_capture) {
    t_capture->AddItems(std::move(macro));
    return;
  }
  if (m_parent)
    m_parent->Send(std::move(macro));
  else
    Send(static_cast<const CCmdMacro&>(macro));
}

void CEnginePart::NotifyUpwards(const CCmdItem& item) {
  // Comes before the batch test, so older parts above still turn stale when the record itself
  // stops here.
  InvalidateDigest();
  if (t_batch != 0 && m_batch == t_batch) return;
  if (m_parent) m_parent->NotifyUpwards(item);
}

void CEnginePart::InvalidateDigest() {
  // Stopping early is right only while everything above a stale part is stale too.
  if (m_stale) return;
  m_stale = true;
  if (m_parent) m_parent->InvalidateDigest();
}

void CEnginePart::UpdateProxy(TCmdCommand command, const CArg& argument) {
  CCmdItem item(m_recepient, command);
  item.SetArgument1(argument);
  NotifyUpwards(item);
}

void CEnginePart::UpdateProxy(TCmdCommand command, const CArg& argument1, const CArg& argument2) {
  CCmdItem item(m_recepient, command);
  item.SetArgument1(argument1);
  item.SetArgument2(argument2);
  NotifyUpwards(item);
}

void CEnginePart::UpdateProxy(int index, TCmdCommand command, const CArg& argument) {
  CCmdItem item(m_recepient, command);
  item.SetIndex(0u, index);
  item.SetArgument1(argument);
  NotifyUpwards(item);
}

void CEnginePart::UpdateProxy(int index, TCmdCommand command, const CArg& argument1, const CArg& argument2) {
  CCmdItem item(m_recepient, command);
  item.SetIndex(0u, index);
  item.SetArgument1(argument1);
  item.SetArgument2(argument2);
  NotifyUpwards(item);
}

void CEnginePart::UpdateProxy(int index, int index_sub, TCmdCommand command, const CArg& argument) {
  CCmdItem item(m_recepient, command);
  item.SetIndex(0u, index);
  item.SetIndex(1u, index_sub);
  item.SetArgument1(argument);
  NotifyUpwards(item);
}

void CEnginePart::UpdateProxy(int index, int index_sub, int index_sub_sub, TCmdCommand command,
                              const CArg& argument) {
  CCmdItem item(m_recepient, command);
  item.SetIndex(0u, index);
  item.SetIndex(1u, index_sub);
  // Indices 4, 2, 7 land at levels 0, 1, 2.
  item.SetIndex(2u, index_sub_sub);
  item.SetArgument1(argument);
  NotifyUpwards(item);
}

CDigest CEnginePart::CalculateDigest() const { return CHash().Get(); }

CDigest CEnginePart::GetDigest() {
  return CDigestWarm::Cached(m_stale, m_digest, [this] { return CalculateDigest(); });
}
