#pragma once
// The editor's own copy buffer: an ordered list of records that screens fill on copy and cut and
// read on paste. There is one, created, held and deleted by the proxy root (CProxyBuilder::GetClipboard).
#include <vector>

#include "clipboard/BuildAhead.h"
#include "clipboard/PrxClip.h"
#include "core/Subject.h"
#include "proxy/ClipboardLink.h"

class CProxyBuilder;

class CPrxClipboard : public CSubject {
 public:
  // How the proxy root creates and deletes its clipboard.
  static CClipboardLink Link();

  // Both notify code 0; Clear also when there was nothing to clear. A copied model or manufacturer
  // has its paste built ahead while it stays (clipboard/BuildAhead.h); cleared, that stops.
  void Add(const CPrxClip& clip);
  void Clear();
  unsigned GetCount() const { return static_cast<unsigned>(m_clips.size()); }
  // A copy; a fresh record (tag 27) at or beyond the count.
  CPrxClip GetItem(unsigned index) const { return index < m_clips.size() ? m_clips[index] : CPrxClip(); }
  // Whether the first record carries the tag; later records are not looked at.
  bool Contains(TClipboardType type) const { return !m_clips.empty() && m_clips.front().GetType() == type; }

 private:
  std::vector<CPrxClip> m_clips;
  // Builds the pastes of its models and manufacturers ahead.
  CBuildAhead m_ahead;
};

// The clipboard of that proxy root; null without a root or a clipboard.
CPrxClipboard* ClipboardOf(const CProxyBuilder* proxy);
