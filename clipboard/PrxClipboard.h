#pragma once
// The editor's own copy buffer: an ordered list of records that screens fill on copy and cut and
// read on paste. There is one, g_clipboard, created and deleted by the proxy root.
#include <vector>

#include "clipboard/PrxClip.h"
#include "core/Subject.h"
#include "proxy/ClipboardLink.h"

// Still missing: GetItem and Contains.
class CPrxClipboard : public CSubject {
 public:
  // How the proxy root creates and deletes g_clipboard.
  static CClipboardLink Link();

  // Both notify code 0; Clear also when there was nothing to clear.
  void Add(const CPrxClip& clip);
  void Clear();
  unsigned GetCount() const { return static_cast<unsigned>(m_clips.size()); }

 private:
  std::vector<CPrxClip> m_clips;
};

extern CPrxClipboard* g_clipboard;
