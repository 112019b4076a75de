#pragma once
// The watching side of the observer pair: every screen, widget and dialog is one. It keeps the
// subjects it watches so that either side can undo the link when it dies.
#include <set>

class CSubject;

class CObserver {
 public:
  CObserver() = default;
  // A copy watches nothing: links belong to one object.
  CObserver(const CObserver&) {}
  CObserver& operator=(const CObserver&) { return *this; }
  virtual ~CObserver();

  // Called by a subject for each notification code.
  virtual void UpdateObserver(CSubject* subject, unsigned int code);

  void AddSubject(CSubject* subject);
  void RemoveSubject(CSubject* subject);
  bool IsSubject(CSubject* subject) const;
  void RemoveAllSubjects();

 private:
  friend class CSubject;
  std::set<CSubject*> m_subjects;  // ordered by address
};
