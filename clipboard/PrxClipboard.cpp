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
  std::erase_if(m_building, [](const auto& built) { return built->Done(); });
  m_clips.push_back(clip);
  // Only to be quicker: without the memory to start it, the paste builds its own.
  try {
    if (auto building = m_clips.back().BuildAhead()) m_building.push_back(std::move(building));
  } catch (const std::bad_alloc&) {
  }
  Notify(NOTIFY_UNKNOWN);
}

void CPrxClipboard::Clear() {
  m_clips.clear();
  std::erase_if(m_building, [](const auto& built) { return built->Done(); });
  Notify(NOTIFY_UNKNOWN);
}

CPrxClipboard* ClipboardOf(const CProxyBuilder* proxy) { return proxy ? proxy->GetClipboard() : nullptr; }
