#pragma once
// The watching side of the observer pair: every screen, widget and dialog is one. It keeps the
// subjects it watches so that either side can undo the link when it dies.
#include <map>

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

  // Counted per subject: the first add attaches, and the link stays until as many removes have
  // come, so one screen following a mirror through two lists keeps it while one list is rebuilt,
  // and is told once per change.
  void AddSubject(CSubject* subject);
  void RemoveSubject(CSubject* subject);
  bool IsSubject(CSubject* subject) const;
  // Drops every link whatever its count.
  void RemoveAllSubjects();

 private:
  friend class CSubject;
  std::map<CSubject*, unsigned> m_subjects;  // ordered by address, with the number of adds
};
