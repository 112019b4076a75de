#pragma once
// The editor's own copy buffer: an ordered list of records that screens fill on copy and cut and
// read on paste. There is one, created, held and deleted by the proxy root (CProxyBuilder::GetClipboard).
#include <memory>
#include <vector>

#include "clipboard/PrxClip.h"
#include "core/Subject.h"
#include "proxy/ClipboardLink.h"

class CProxyBuilder;

class CPrxClipboard : public CSubject {
 public:
  // How the proxy root creates and deletes its clipboard.
  static CClipboardLink Link();

  // Both notify code 0; Clear also when there was nothing to clear.
  void Add(const CPrxClip& clip);
  void Clear();
  unsigned GetCount() const { return static_cast<unsigned>(m_clips.size()); }
  // A copy; a fresh record (tag 27) at or beyond the count.
  CPrxClip GetItem(unsigned index) const { return index < m_clips.size() ? m_clips[index] : CPrxClip(); }
  // Whether the first record carries the tag; later records are not looked at.
  bool Contains(TClipboardType type) const { return !m_clips.empty() && m_clips.front().GetType() == type; }

 private:
  std::vector<CPrxClip> m_clips;
  // The builds ahead of the pastes of its models and manufacturers, kept until each has ended, so
  // that no copy let go waits for its build (only the end of the clipboard does).
  std::vector<std::shared_ptr<CPrebuiltCommands>> m_building;
};

// The clipboard of that proxy root; null without a root or a clipboard.
CPrxClipboard* ClipboardOf(const CProxyBuilder* proxy);
