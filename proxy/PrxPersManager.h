#pragma once
// The mirror of the personality library: every manufacturer, user ones first.
#include "core/Subject.h"

class CCmdItem;
class CProxy;

// Still missing: the manufacturer mirrors and the handling of what arrives; until then it holds
// no manufacturer and drops every item, counting them so that the routing to it shows.
class CPrxPersManager : public CSubject {
 public:
  explicit CPrxPersManager(CProxy*) {}

  void Receive(const CCmdItem&) { ++m_dropped; }
  unsigned GetCountDropped() const { return m_dropped; }

 private:
  unsigned m_dropped = 0;
};
