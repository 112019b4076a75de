/*
 * Keeps the label and value of one colour and serves the commands on them. Receive passes set
 * commands to the setters with silent off, so a change travels up as an update, while get commands
 * are answered directly with a macro. The position is looked up in the library at each use, not
 * stored, so it stays right after a move.
 */
#include "personality/ColourItem.h"

#include "personality/ColourLibrary.h"

CColourItem::CColourItem(CColourLibrary* library) : CEnginePart(library, rcp::Colour), m_library(library) {}

CColourItem::~CColourItem() = default;

int CColourItem::GetIndex() const { return m_library ? m_library->IndexOf(this) : -1; }

void CColourItem::SetLabel(const std::string& label, bool silent) {
  if (label == m_label) return;
  {
    // The hold ends with this block, so UpdateProxy runs without the manager's lock.
    auto lock = CColourLibrary::LockForChange(m_library);
    m_label = label;
  }
  m_modified = true;
  if (!silent) UpdateProxy(m_library ? m_library->GetIndex() : -1, GetIndex(), cmd::GetLabel, CArg(m_label));
}

void CColourItem::SetColour(const CColour8& colour, bool silent) {
  if (colour == m_colour) return;
  {
    auto lock = CColourLibrary::LockForChange(m_library);
    m_colour = colour;
  }
  m_modified = true;
  if (!silent) UpdateProxy(m_library ? m_library->GetIndex() : -1, GetIndex(), cmd::GetColour, CArg(m_colour));
}

void CColourItem::Notify(unsigned int code) {
  CCmdItem item(rcp::Colour, cmd::Notify);
  item.SetIndex(m_library ? m_library->GetIndex() : -1);
  item.SetIndexSub(GetIndex());
  item.SetArgument(CArg(code));
  NotifyUpwards(item);
}

void CColourItem::Receive(const CCmdItem& item) {
  CCmdMacro answers;
  // Copied from the request, so the answer keeps its command and indexes and only the argument is
  // replaced.
  CCmdItem answer(item);
  switch (item.GetCommand()) {
    case cmd::GetLabel:
      answer.SetArgument(CArg(m_label));
      answers.Add(answer);
      break;
    case cmd::SetLabel:
      SetLabel(item.GetArgument().GetString(), false);
      break;
    case cmd::GetColour:
      answer.SetArgument(CArg(m_colour));
      answers.Add(answer);
      break;
    case cmd::SetColour:
      SetColour(CColour8(item.GetArgument().GetColour(0)), false);
      break;
    case cmd::GetValue:
      // One answer carries both: the colour first, the label second.
      answer.SetArgument1(CArg(m_colour));
      answer.SetArgument2(CArg(m_label));
      answers.Add(answer);
      break;
    default:
      break;
  }
  if (answers.GetCount() > 0) Send(std::move(answers));
}
