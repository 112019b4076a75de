#include "core/EnginePart.h"

#include "core/Digest.h"

#include <utility>

namespace {
thread_local CCmdMacro* t_capture = nullptr;
}  // namespace

CEnginePart::CCapture::CCapture(CCmdMacro& into) : m_before(t_capture) { t_capture = &into; }

CEnginePart::CCapture::~CCapture() { t_capture = m_before; }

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
  InvalidateDigest();
  if (m_parent) m_parent->NotifyUpwards(item);
}

void CEnginePart::InvalidateDigest() {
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
  item.SetIndex(2u, index_sub_sub);
  item.SetArgument1(argument);
  NotifyUpwards(item);
}

CDigest CEnginePart::CalculateDigest() const { return CHash().Get(); }

CDigest CEnginePart::GetDigest() {
  if (m_stale) {
    m_digest = CalculateDigest();
    m_stale = false;
  }
  return m_digest;
}
