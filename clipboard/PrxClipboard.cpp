#include "clipboard/PrxClipboard.h"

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
  Notify(NOTIFY_UNKNOWN);
}

void CPrxClipboard::Clear() {
  m_clips.clear();
  Notify(NOTIFY_UNKNOWN);
}

CPrxClipboard* ClipboardOf(const CProxyBuilder* proxy) { return proxy ? proxy->GetClipboard() : nullptr; }
