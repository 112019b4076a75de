#pragma once
// A removal that waits until every mirror it names is complete: its content confirmed equal to the
// engine's. The undo of a removal re-creates what the mirrors hold, so a removal sent while one of
// them is not loaded or still filling would come back empty or partial. An owner keeps at most one;
// a later removal replaces it.
//
// The mirrors it names provide IsComplete(), CheckComplete() (forget any earlier confirmation, load
// what is missing and ask the engine afresh) and RecheckComplete() (ask again when something reached
// the mirror since it last asked), and GetLabel() for the log.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"

template <typename T>
class CPendingRemoval {
 public:
  // `what` names the mirrors in the log line of a dropped removal ("manufacturer", "model").
  explicit CPendingRemoval(std::string what) : m_what(std::move(what)) {}

  bool Empty() const { return m_list.empty(); }
  const std::vector<T*>& GetList() const { return m_list; }

  // Replaces whatever waited, and starts confirming each mirror afresh.
  void Set(std::vector<T*> list) {
    m_list = std::move(list);
    for (T* mirror : m_list) mirror->CheckComplete();
  }
  void Clear() { m_list.clear(); }

  // Once per drain of the engine's answers: asks again for the mirrors that heard something.
  void Recheck() {
    for (T* mirror : m_list) mirror->RecheckComplete();
  }

  // Before a mirror is deleted: a removal naming it can no longer be built as asked, so it is
  // dropped, and logged.
  void Forget(const T* mirror) {
    if (std::find(m_list.begin(), m_list.end(), mirror) == m_list.end()) return;
    CApp::Log("Proxy",
              "Removal dropped: the " + m_what + " \"" + mirror->GetLabel() + "\" went away before it could be sent",
              1);
    m_list.clear();
  }

  // The list, when every mirror in it is complete; the removal no longer waits then.
  bool Take(std::vector<T*>& list) {
    if (m_list.empty()) return false;
    for (const T* mirror : m_list)
      if (!mirror->IsComplete()) return false;
    list = std::move(m_list);
    m_list.clear();
    return true;
  }

 private:
  std::string m_what;
  std::vector<T*> m_list;
};
