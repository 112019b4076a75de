/*
 * Mirrors one change entry of a personality model: user, notes, date and time. Its values come
 * either from a content record in one go or from single answers in Receive. Requests go out
 * through the model, and a digest from the engine is compared with the local one to find out
 * whether the values must be fetched again.
 */
#include "proxy/PrxPersChange.h"

#include "app/Notify.h"
#include "core/CmdMacro.h"
#include "core/ContentRecords.h"
#include "proxy/PrxPersModel.h"
#include "proxy/Requests.h"

bool CPrxPersChange::TakeContent(content::CReader& reader) {
  content::TChange change;
  // Reading goes into a local record, so a failed read leaves all members as they were.
  if (!reader.Get(change)) return false;
  m_user_name = std::move(change.user);
  m_notes = std::move(change.notes);
  m_date = change.date;
  m_time = change.time;
  return true;
}

void CPrxPersChange::InvalidateDigest() {
  // A stale digest ends the walk here, which relies on the model having been marked stale along
  // with it.
  if (GetStale()) return;
  CSubject::InvalidateDigest();
  if (m_model) m_model->InvalidateDigest();
}

// The engine's digest can match only if it covers the same values in the same order. A missing
// date adds nothing to the hash.
CDigest CPrxPersChange::CalculateDigest() const {
  CHash hash;
  hash.Input(m_user_name);
  hash.Input(m_notes);
  if (m_date) hash.Input(*m_date);
  hash.Input(m_time);
  return hash.Get();
}

std::optional<std::chrono::year_month_day> CPrxPersChange::GetDate() const {
  return m_date ? m_date->ToGregorian() : std::nullopt;
}

int CPrxPersChange::GetIndex() const { return m_model ? m_model->IndexOf(this) : -1; }

int CPrxPersChange::SetIndex(CCmdItem& item) const {
  if (!m_model) {
    item.SetIndex(-1);
    return 1;
  }
  // The model writes its own part of the address first and returns the next free level. If that is
  // 1, this entry's position goes to level 1 and 2 is returned for whatever lies below.
  const int level = m_model->SetIndex(item);
  item.SetIndex(static_cast<unsigned>(level), GetIndex());
  return level + 1;
}

void CPrxPersChange::Send(const CCmdMacro& macro) {
  if (m_model) m_model->Send(macro);
}

void CPrxPersChange::StoreDate(const CDate& date) {
  // The date is optional, so the first one to arrive always counts as new.
  if (m_date && *m_date == date) return;
  m_date = date;
  Notify(NOTIFY_DATE);
}

void CPrxPersChange::StoreTime(const CTime& time) { StoreAnswer(*this, m_time, time, NOTIFY_TIME); }

void CPrxPersChange::Receive(const CCmdItem& item) {
  const CArg& value = item.GetArgument1();
  std::vector<TCmdCommand> gets;
  switch (item.GetCommand()) {
    case cmd::Notify:
      switch (value.GetUnsigned()) {
        case NOTIFY_NOTES: gets = {cmd::ccGetNotes}; break;
        case NOTIFY_MODIFIED:
        case NOTIFY_RELEASE: break;
        case NOTIFY_TIME: gets = {cmd::ccGetTime}; break;
        case NOTIFY_USER: gets = {cmd::GetUser}; break;
        case NOTIFY_DATE: gets = {cmd::ccGetDate}; break;
        default: gets = {cmd::GetUser, cmd::ccGetNotes, cmd::ccGetDateTime}; break;
      }
      break;
    case cmd::GetUser: StoreAnswer(*this, m_user_name, value.GetString(), NOTIFY_USER); break;
    case cmd::ccGetNotes: StoreAnswer(*this, m_notes, value.GetString(), NOTIFY_LABEL); break;
    case cmd::ccGetDate: StoreDate(static_cast<CDate>(value)); break;
    case cmd::ccGetTime: StoreTime(static_cast<CTime>(value)); break;
    case cmd::ccGetDateTime:
      // This answer carries the date in its first argument and the time in its second, and each is
      // announced only if it differs.
      StoreDate(static_cast<CDate>(value));
      StoreTime(static_cast<CTime>(item.GetArgument2()));
      break;
    case cmd::ccDigest:
      // On a mismatch the entry notifies itself, and that nested call requests user, notes and
      // date with time. The outer call then has nothing left to send.
      if (static_cast<CDigest>(value) != GetDigest()) Receive(MadeUpNotify(item, NOTIFY_UNKNOWN));
      break;
    default: break;
  }
  if (!gets.empty()) Send(Requests(item, gets));
}

void CPrxPersChange::AddSetUndos(CCmdMacro& macro) const {
  // Each undo command is addressed with the position the entry has now and carries its current
  // value.
  auto set = [&](TCmdCommand command, const CArg& value) {
    CCmdItem item(rcp::PersChange, command);
    SetIndex(item);
    item.SetArgument1(value);
    macro.AddUndo(item);
  };
  set(cmd::SetUser, CArg(m_user_name));
  set(cmd::ccSetNotes, CArg(m_notes));
  // Without a date no date command is recorded.
  if (m_date) set(cmd::ccSetDate, CArg(*m_date));
  set(cmd::ccSetTime, CArg(m_time));
}
