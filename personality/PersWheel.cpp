#include "personality/PersWheel.h"

#include <cmath>
#include <cstdio>

#include "app/Notify.h"
#include "core/Xml.h"
#include "personality/PersSub.h"

CPersWheel::CPersWheel(CPersSub* sub, TPart part, TCmdRecepient recepient, CColourManager* colours,
                       CGoboManager* gobos)
    : CEnginePart(sub, recepient),
      CBasePersonalityWheel(part),
      m_gobo_manager(gobos),
      m_sub(sub),
      m_colour_manager(colours) {}

CPersWheel::~CPersWheel() = default;

unsigned int CPersWheel::GetCountRange(TRangeType) const { return 0; }
bool CPersWheel::GetSupportsShake() const { return false; }
bool CPersWheel::GetSupportsRotation() const { return false; }

unsigned int CPersWheel::GetCountSlotAnswer() const {
  return m_part == part::Macro ? GetCountRange(rtOn) : GetCountSlot();
}

int CPersWheel::GetIndex() const { return m_sub ? m_sub->IndexOf(this) : -1; }

int CPersWheel::SetIndex(CCmdItem& item) const {
  if (!m_sub) return 1;
  const int level = m_sub->SetIndex(item);
  item.SetIndex(static_cast<unsigned int>(level), GetIndex());
  return level + 1;
}

TCmdRecepient CPersWheel::GetRecepientSlot() const {
  switch (GetRecipient()) {
    case rcp::PersModeWheel: return rcp::PersModeSlot;
    case rcp::PersModelSubWheel: return rcp::PersModelSubSlot;
    case rcp::PersModeSubWheel: return rcp::PersModeSubSlot;
    default: return rcp::PersModelSlot;
  }
}

TCmdRecepient CPersWheel::GetRecepientRange() const {
  switch (GetRecipient()) {
    case rcp::PersModeWheel: return rcp::PersModeRange;
    case rcp::PersModelSubWheel: return rcp::PersModelSubRange;
    case rcp::PersModeSubWheel: return rcp::PersModeSubRange;
    default: return rcp::PersModelRange;
  }
}

void CPersWheel::SetModified(bool modified) {
  if (!modified) {
    m_modified = false;
    return;
  }
  if (m_modified) return;
  m_modified = true;
  if (m_sub) m_sub->SetModified(true);
}

void CPersWheel::SetLabel(const std::string& label, bool silent) {
  if (label == m_label) return;
  m_label = label;
  InvalidateDigest();
  if (silent) return;
  UpdateProxy(cmd::GetLabel, CArg(m_label));
  SetModified(true);
}

void CPersWheel::SetTime(float time, bool silent) {
  if (time == m_time) return;
  m_time = time;
  InvalidateDigest();
  if (silent) return;
  UpdateProxy(cmd::ccGetTime, CArg(m_time));
  SetModified(true);
}

void CPersWheel::InvalidateCountChannel() {
  if (m_sub) m_sub->InvalidateCountChannel();
}

CPersWheel& CPersWheel::operator=(const CPersWheel& other) {
  if (this == &other) return *this;
  m_part = other.m_part;
  m_label = other.m_label;
  m_time = other.m_time;
  Notify(NOTIFY_UNKNOWN);
  return *this;
}

void CPersWheel::Notify(unsigned int code) {
  if (!m_sub) return;
  CCmdItem item(GetRecipient(), cmd::Notify);
  SetIndex(item);
  item.SetArgument1(CArg(code));
  NotifyUpwards(item);
}

void CPersWheel::UpdateProxy(TCmdCommand command, const CArg& argument) {
  CCmdItem item(GetRecipient(), command);
  SetIndex(item);
  item.SetArgument1(argument);
  NotifyUpwards(item);
}

CDigest CPersWheel::CalculateDigest() const {
  CHash hash;
  hash.Input(static_cast<int>(m_part));
  hash.Input(m_label);
  hash.Input(m_time);
  return hash.Get();
}

void CPersWheel::Receive(const CCmdItem& item) {
  const TCmdRecepient r = item.GetRecepient();
  if (r == rcp::PersModelWheel || r == rcp::PersModeWheel || r == rcp::PersModelSubWheel ||
      r == rcp::PersModeSubWheel)
    Process(item);
}

void CPersWheel::Process(const CCmdItem& item) {
  CCmdMacro replies;
  CCmdItem reply = item;
  switch (item.GetCommand()) {
    case cmd::GetLabel:
      reply.SetArgument1(CArg(m_label));
      replies.Add(reply);
      break;
    case cmd::SetLabel:
      SetLabel(item.GetArgument1().GetString(), false);
      break;
    case cmd::ccGetPart:
      reply.SetArgument1(CArg(static_cast<unsigned int>(m_part)));
      reply.SetArgument2(CArg(GetCountSlotAnswer()));
      replies.Add(reply);
      break;
    case cmd::ccGetCountRange:
      reply.SetArgument1(CArg(GetCountRange()));
      replies.Add(reply);
      break;
    case cmd::ccGetCountSlot:
      reply.SetArgument1(CArg(GetCountSlotAnswer()));
      replies.Add(reply);
      break;
    case cmd::ccDigest:
      reply.SetArgument1(CArg(GetDigest()));
      replies.Add(reply);
      break;
    case cmd::ccGetTime:
      // Answered only when the mirror's cached time differs.
      if (static_cast<float>(item.GetArgument1()) != m_time) {
        reply.SetArgument1(CArg(m_time));
        replies.Add(reply);
      }
      break;
    case cmd::ccSetTime:
      SetTime(static_cast<float>(item.GetArgument1()), false);
      break;
    default:
      break;
  }
  if (replies.GetCount() > 0) Send(replies);
}

void CPersWheel::Save(pugi::xml_node element) const {
  if (!element) return;
  element.append_attribute("attribute") = FunctionToString(PartToAttribute(m_part)).c_str();
  if (!m_label.empty()) element.append_attribute("label") = m_label.c_str();
  if (m_time != c_default_time) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(m_time));
    element.append_attribute("time") = text;
  }
}

void CPersWheel::Load(pugi::xml_node element) {
  if (!element) return;
  if (m_part == part::Custom && xml::HasAttribute(element, "label")) m_label = xml::GetAttribute(element, "label");
  const bool timed = m_part == part::Lamp || m_part == part::Reset || m_part == part::LAD ||
                     m_part == part::StandAlone || m_part == part::Display;
  float time = m_time;
  if (timed && xml::QueryFloat(element, "time", time)) m_time = time;
}
