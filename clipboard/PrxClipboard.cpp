#include "clipboard/PrxClipboard.h"

#include "app/Notify.h"

CPrxClipboard* g_clipboard = nullptr;

CClipboardLink CPrxClipboard::Link() {
  CClipboardLink link;
  link.create = [] {
    if (!g_clipboard) g_clipboard = new CPrxClipboard();
  };
  link.destroy = [] {
    delete g_clipboard;
    g_clipboard = nullptr;
  };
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
