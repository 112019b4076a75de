#pragma once
// A copy of one change-log entry of a model, written back with its own date and time: pasting
// stamps nothing with the moment of the paste.
#include <string>

#include "core/Date.h"
#include "core/Time.h"

class CCmdMacro;
class CPrxPersChange;

class CPrxClipPersChange {
 public:
  // A date the mirror does not hold as a calendar day becomes 2007-01-01.
  CPrxClipPersChange& operator=(const CPrxPersChange& change);

  CDate GetDate() const { return m_date; }
  CTime GetTime() const { return m_time; }
  std::string GetUserName() const { return m_user_name; }
  std::string GetNotes() const { return m_notes; }

  // Writes user name, notes, date and time into the entry at `entry`, which must exist.
  void SetCommands(CCmdMacro& macro, unsigned manufacturer, unsigned model, unsigned entry) const;

 private:
  std::string m_user_name;
  std::string m_notes;
  CDate m_date;
  CTime m_time;
};
