/*
 * Keeps one change-log entry of a model and answers the commands sent to it. Receive turns a
 * command into a setter call or a reply, and the setters ignore an unchanged value and otherwise
 * report the new one through Notify. Notifications take their position from the owning model,
 * while Save and Load move the four values to and from XML attributes without notifying anyone.
 */
#include "personality/PersChange.h"

#include "app/Notify.h"
#include "core/Xml.h"
#include "personality/PersModel.h"

CPersChange::CPersChange(CPersModel* model) : CEnginePart(model, rcp::PersChange), m_model(model) {}

CPersChange::CPersChange(CPersModel* model, const std::string& user_name, const std::string& notes,
                         const CDate& date, const CTime& time)
    : CEnginePart(model, rcp::PersChange),
      m_user_name(user_name),
      m_notes(notes),
      m_date(date),
      m_time(time),
      m_model(model) {}

int CPersChange::GetIndex() const { return m_model ? m_model->IndexOf(this) : -1; }

void CPersChange::SetModified(bool modified) {
  // Only a change of the flag goes on, so the model is told once when the entry becomes modified;
  // clearing the flag here leaves the model's own flag alone.
  if (modified == m_modified) return;
  m_modified = modified;
  if (modified && m_model) m_model->SetModified(true);
}

void CPersChange::SetDate(const CDate& date, bool silent) {
  if (!(date != m_date)) return;
  m_date = date;
  // Done before the silent return, because the date is part of the digest even when nobody is told
  // of the change.
  InvalidateDigest();
  if (silent) return;
  SetModified(true);
  Notify(NOTIFY_DATE);
}

void CPersChange::SetTime(const CTime& time, bool silent) {
  if (!(time != m_time)) return;
  m_time = time;
  InvalidateDigest();
  if (silent) return;
  SetModified(true);
  Notify(NOTIFY_TIME);
}

void CPersChange::SetUserName(const std::string& user_name, bool) {
  if (user_name == m_user_name) return;
  m_user_name = user_name;
  Notify(NOTIFY_USER);
}

void CPersChange::SetNotes(const std::string& notes, bool) {
  if (notes == m_notes) return;
  m_notes = notes;
  Notify(NOTIFY_NOTES);
}

bool CPersChange::operator==(const CPersChange& other) const {
  return m_user_name == other.m_user_name && m_notes == other.m_notes;
}

void CPersChange::Notify(unsigned int code) {
  CCmdItem item(rcp::PersChange, cmd::Notify);
  item.SetArgument1(CArg(code));
  if (m_model) {
    // The model fills in its part of the address first and returns the level at which this entry's
    // own index then goes. Without a model the item travels with no index set here.
    const int level = m_model->SetIndex(item);
    item.SetIndex(static_cast<unsigned int>(level), GetIndex());
  }
  NotifyUpwards(item);
}

void CPersChange::SendDigest() {
  CCmdItem item(rcp::PersChange, cmd::ccDigest);
  item.SetArgument1(CArg(GetDigest()));
  CCmdMacro macro;
  macro.Add(std::move(item));
  Send(std::move(macro));
}

CDigest CPersChange::CalculateDigest() const {
  // The order of the inputs is part of the result: swapping two of them gives other digests for
  // the same entry.
  CHash hash;
  hash.Input(m_user_name);
  hash.Input(m_notes);
  hash.Input(m_date);
  hash.Input(m_time);
  return hash.Get();
}

void CPersChange::Save(pugi::xml_node element) const {
  // Attributes are appended, not replaced, so the element should be a fresh one: saving twice into
  // it would give it each attribute twice.
  if (!element) return;
  element.append_attribute("username") = m_user_name.c_str();
  element.append_attribute("notes") = m_notes.c_str();
  element.append_attribute("date") = m_date.Save().c_str();
  element.append_attribute("time") = m_time.GetString().c_str();
}

void CPersChange::Load(pugi::xml_node element) {
  if (!element) return;
  // One look-up per attribute: a missing one leaves the value as it was.
  if (const char* user_name = xml::FindAttribute(element, "username")) m_user_name = user_name;
  if (const char* notes = xml::FindAttribute(element, "notes")) m_notes = notes;
  if (const char* text = xml::FindAttribute(element, "date")) {
    // Parsed into a copy that starts from the present date, so the member is assigned only when
    // the text gives a different one.
    CDate date = m_date;
    date.Load(text);
    if (date != m_date) m_date = date;
  }
  if (const char* text = xml::FindAttribute(element, "time")) {
    CTime time = m_time;
    time.Load(text);
    if (time != m_time) m_time = time;
  }
}

void CPersChange::Receive(const CCmdItem& item) {
  CCmdMacro replies;
  // A reply starts as a copy of the request, so it keeps the command and whatever address came
  // with it; only the arguments are overwritten.
  CCmdItem reply = item;
  switch (item.GetCommand()) {
    case cmd::SetUser:
      SetUserName(item.GetArgument1().GetString(), false);
      break;
    case cmd::GetUser:
      reply.SetArgument1(CArg(m_user_name));
      replies.Add(reply);
      break;
    case cmd::ccGetNotes:
      reply.SetArgument1(CArg(m_notes));
      replies.Add(reply);
      break;
    case cmd::ccSetNotes:
      SetNotes(item.GetArgument1().GetString(), false);
      break;
    case cmd::ccGetDate:
      reply.SetArgument1(CArg(m_date));
      replies.Add(reply);
      break;
    case cmd::ccSetDate:
      // Not silent: a new date marks the entry and its model modified and notifies, while the date
      // it already has does nothing.
      SetDate(static_cast<CDate>(item.GetArgument1()), false);
      break;
    case cmd::ccDigest:
      reply.SetArgument1(CArg(GetDigest()));
      replies.Add(reply);
      break;
    case cmd::ccGetTime:
      reply.SetArgument1(CArg(m_time));
      replies.Add(reply);
      break;
    case cmd::ccSetTime:
      SetTime(item.GetArgument1().GetTime(), false);
      break;
    case cmd::ccGetDateTime:
      reply.SetArgument1(CArg(m_date));
      reply.SetArgument2(CArg(m_time));
      replies.Add(reply);
      break;
    default:
      break;
  }
  // Setters and unknown commands add no reply, so nothing is sent for them here.
  if (replies.GetCount() > 0) Send(std::move(replies));
}
