#include "core/Observer.h"

#include "core/Subject.h"

CObserver::~CObserver() { RemoveAllSubjects(); }

void CObserver::UpdateObserver(CSubject*, unsigned int) {}

void CObserver::AddSubject(CSubject* subject) {
  if (!subject) return;
  if (auto it = m_subjects.find(subject); it != m_subjects.end()) {
    ++it->second;
    return;
  }
  subject->Attach(this);
}

void CObserver::RemoveSubject(CSubject* subject) {
  auto it = m_subjects.find(subject);
  if (it == m_subjects.end()) return;
  if (--it->second > 0) return;
  try {
    subject->Detach(this);
  } catch (...) {
    // The link is dropped on this side whatever the subject reports.
  }
  m_subjects.erase(subject);
}

bool CObserver::IsSubject(CSubject* subject) const { return m_subjects.count(subject) != 0; }

void CObserver::RemoveAllSubjects() {
  // Detach may reach back into this set (a subject's override), so walk a copy.
  std::map<CSubject*, unsigned> subjects;
  subjects.swap(m_subjects);
  for (const auto& [subject, count] : subjects) {
    try {
      subject->Detach(this);
    } catch (...) {
    }
  }
  m_subjects.clear();
}
