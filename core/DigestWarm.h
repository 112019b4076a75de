#pragma once
// While one lives on a thread, the cached digests (of mirrors and of engine objects) that its calls
// compute are computed only until `deadline`: past it, a stale digest is left stale, and so is every
// digest above it, so that the digests of a large tree are computed a part at a time (a later warm
// goes on where this one stopped, each part computed once). What a digest read answers meanwhile is
// kept by no one and means nothing; only the digests it keeps count.
#include <chrono>

#include "core/SteadyClock.h"

class CDigestWarm {
 public:
  // `deadline` on `clock`, which outlives the warm.
  explicit CDigestWarm(CSteadyClock::TTime deadline, const CSteadyClock& clock = CSteadyClock::System());
  CDigestWarm(const CDigestWarm&) = delete;
  CDigestWarm& operator=(const CDigestWarm&) = delete;
  ~CDigestWarm();
  // Whether the deadline has passed: some digests were left stale.
  bool Expired() const { return m_expired; }
  // Before a stale digest is computed: whether the deadline has passed.
  bool Stop();

  // The warm living on this thread; null for none.
  static CDigestWarm* Current();
  // The cached-digest rule of both kinds of tree: a fresh digest as it is; a stale one computed by
  // `calculate` and kept (its stale mark cleared) unless a warm's deadline passed below or before it.
  template <typename Calculate, typename Digest>
  static Digest Cached(bool& stale, Digest& cached, Calculate calculate) {
    if (!stale) return cached;
    CDigestWarm* warm = Current();
    if (warm && warm->Stop()) return Digest();
    const Digest digest = calculate();
    if (warm && warm->Expired()) return digest;
    cached = digest;
    stale = false;
    return cached;
  }

 private:
  CSteadyClock::TTime m_deadline;
  const CSteadyClock& m_clock;
  unsigned m_computed = 0;
  bool m_expired = false;
  CDigestWarm* m_before;
};
