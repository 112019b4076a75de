#pragma once
// The notifying side of the observer pair. A subject calls its observers from the last attached
// to the first, keeps a content digest that is recomputed only after a change, and sends the
// release code to every observer when its end begins (Release), else when it dies.
#include <cstdint>
#include <vector>

#include "core/Digest.h"

class CObserver;

class CSubject {
 public:
  // The code sent to every observer when the subject's end begins; observers then drop their
  // reference and read nothing of it any more.
  static constexpr unsigned int c_notify_release = 6;

  CSubject() = default;
  // Observers are never copied: a copy starts like a new subject, and assignment changes nothing.
  CSubject(const CSubject&) {}
  CSubject& operator=(const CSubject&) { return *this; }
  virtual ~CSubject();

  virtual void Attach(CObserver* observer);
  // Removes every entry of the observer, and this subject from the observer's set.
  virtual void Detach(CObserver* observer);
  virtual void Notify(unsigned int code);
  virtual void InvalidateDigest();
  virtual CDigest CalculateDigest() const;

  // Begins the subject's end while it is whole: its observers hear the release code and are let
  // go, then the subjects it owns are released in turn (ReleaseOwned), parents before children.
  // Its owner calls it just before deleting it; a subject deleted without it sends the code from
  // this base's destructor, when what derives from it is gone. Once only: an observer attached
  // afterwards hears the code as the subject dies.
  void Release();

  CDigest GetDigest();

  // The observer list in attachment order (an observer attached twice stands twice).
  const std::vector<CObserver*>& GetObservers() const { return m_observers; }
  bool GetStale() const { return m_stale; }

 protected:
  // Releases the subjects this one owns (Release on each); nothing by default.
  virtual void ReleaseOwned() {}
  // Calls UpdateObserver on the entries present at entry, last first, skipping any entry that has
  // left the list in the meantime, so a walk never reads a detached or destroyed observer.
  void CallObservers(unsigned int code);

 private:
  // Sends the release code to the observers and lets every one of them go.
  void LetObserversGo();

  std::vector<CObserver*> m_observers;
  bool m_stale = true;
  bool m_released = false;
  CDigest m_digest;
};
