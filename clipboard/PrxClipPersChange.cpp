/*
 * Copies a change-log entry from its mirror and writes its four values into an entry that the
 * model snapshot has made sure exists.
 */
#include "clipboard/PrxClipPersChange.h"

#include "clipboard/ClipSnapshot.h"
#include "proxy/PrxPersChange.h"

CPrxClipPersChange& CPrxClipPersChange::operator=(const CPrxPersChange& change) {
  const auto date = change.GetDate();
  // The date is dereferenced only when there is one; the fallback means SetCommands has a calendar
  // day to send in either case.
  m_date = date ? CDate(*date) : CDate(2007, 1, 1);
  m_time = change.GetTime();
  m_user_name = change.GetUserName();
  m_notes = change.GetNotes();
  return *this;
}

void CPrxClipPersChange::SetCommands(CCmdMacro& macro, unsigned manufacturer, unsigned model,
                                     unsigned entry) const {
  const CCmdItem address = ClipAddress(
      rcp::PersChange, {static_cast<int>(manufacturer), static_cast<int>(model), static_cast<int>(entry)});
  AppendCommand(macro, address, cmd::SetUser, CArg(m_user_name));
  AppendCommand(macro, address, cmd::ccSetNotes, CArg(m_notes));
  AppendCommand(macro, address, cmd::ccSetDate, CArg(m_date));
  AppendCommand(macro, address, cmd::ccSetTime, CArg(m_time));
}
