#include "clipboard/PrxClipboard.h"

#include <new>

#include "app/Notify.h"
#include "proxy/ProxyBuilder.h"

CClipboardLink CPrxClipboard::Link() {
  CClipboardLink link;
  link.create = []() -> CPrxClipboard* { return new CPrxClipboard(); };
  link.destroy = [](CPrxClipboard* clipboard) { delete clipboard; };
  return link;
}

void CPrxClipboard::Add(const CPrxClip& clip) {
  m_clips.push_back(clip);
  // Only to be quicker: without the memory to start it, the paste builds its own.
  try {
    m_ahead.Add(m_clips.back().BuildAhead());
  } catch (const std::bad_alloc&) {
  }
  Notify(NOTIFY_UNKNOWN);
}

void CPrxClipboard::Clear() {
  m_ahead.LetGo();
  m_clips.clear();
  Notify(NOTIFY_UNKNOWN);
}

CPrxClipboard* ClipboardOf(const CProxyBuilder* proxy) { return proxy ? proxy->GetClipboard() : nullptr; }
