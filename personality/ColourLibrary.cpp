/*
 * Keeps the colours of one family in an owning list whose order gives each its position. Changes
 * to the list or label are made under the manager's exclusive lock, and notices go up after it is
 * released. Receive passes commands for a colour on to that colour and handles the family's own;
 * the plain look-ups here take no lock themselves.
 */
#include "personality/ColourLibrary.h"

#include <algorithm>

#include "app/Notify.h"
#include "core/AsciiCase.h"
#include "personality/ColourManager.h"

CColourLibrary::CColourLibrary(CColourManager* manager, const std::string& label)
    : CEnginePart(manager, rcp::ColourLibrary), m_manager(manager), m_label(label) {}

CColourLibrary::~CColourLibrary() {
  COwnedList<CColourItem> colours;
  {
    // Swapping empties m_colours in one step under the lock; the colours are then deleted outside
    // it, when no look-up can reach them through this list.
    auto lock = LockForChange(this);
    colours.swap(m_colours);
  }
  colours.Clear();
  Notify(NOTIFY_RELEASE);
}

// The mutex is not recursive: a thread that already holds it, shared or exclusive, must not call
// this or a method that uses it. The empty lock lets callers without a manager run the same code.
std::unique_lock<std::shared_mutex> CColourLibrary::LockForChange(const CColourLibrary* library) {
  if (!library || !library->m_manager) return {};
  return std::unique_lock<std::shared_mutex>(library->m_manager->GetMutex());
}

void CColourLibrary::SetLabel(const std::string& label, bool silent) {
  if (label == m_label) return;
  {
    auto lock = LockForChange(this);
    m_label = label;
  }
  m_modified = true;
  if (!silent) UpdateProxy(GetIndex(), cmd::GetLabel, CArg(m_label));
}

CColourItem* CColourLibrary::GetItem(unsigned int index) const {
  return index < m_colours.size() ? m_colours[index] : nullptr;
}

CColourItem* CColourLibrary::GetItem(const std::string& label) const {
  for (CColourItem* colour : m_colours)
    if (EqualsIgnoringCase(colour->GetLabel(), label)) return colour;
  return nullptr;
}

CColourItem* CColourLibrary::GetItem(const CColour8& value) const {
  for (CColourItem* colour : m_colours)
    if (colour->GetColour() == value) return colour;
  return nullptr;
}

int CColourLibrary::IndexOf(const CColourItem* colour) const { return m_colours.IndexOf(colour); }

int CColourLibrary::GetIndex() const { return m_manager ? m_manager->IndexOf(this) : -1; }

void CColourLibrary::SetPalette(bool palette) {
  if (palette == m_palette) return;
  m_palette = palette;
  m_modified = true;
}

bool CColourLibrary::GetModified() const {
  return m_modified || std::any_of(m_colours.begin(), m_colours.end(),
                                   [](const CColourItem* colour) { return colour->GetModified(); });
}

void CColourLibrary::SetModified(bool modified) {
  m_modified = modified;
  // Clearing has to reach the colours, because GetModified also reports true for a single modified
  // colour. Setting the mark touches the library alone.
  if (!modified)
    for (CColourItem* colour : m_colours) colour->SetModified(false);
}

std::string CColourLibrary::ColourToString(const CColour8&) const { return std::string(); }

std::string CColourLibrary::CreateUniqueLabel() const {
  // The lowest free number wins: with "Colour 01" and "Colour 03" present the result is "Colour
  // 02". GetItem ignores case, so "colour 01" counts as taken too. The zero is added up to 9, then
  // follows "Colour 10".
  for (unsigned int n = 1;; ++n) {
    const std::string label = std::string(n < 10 ? "Colour 0" : "Colour ") + std::to_string(n);
    if (!GetItem(label)) return label;
  }
}

CColourItem* CColourLibrary::Add(const std::string& label, const CColour8& value, bool silent) {
  auto owned = std::make_unique<CColourItem>(this);
  CColourItem* colour = owned.get();
  // Both setters lock the manager's mutex, so they must run before the block below, not inside it.
  // It also means the colour is complete when it enters the list.
  colour->SetColour(value, true);
  colour->SetLabel(label.empty() ? CreateUniqueLabel() : label, true);
  {
    auto lock = LockForChange(this);
    m_colours.push_back(std::move(owned));
  }
  // A silent add leaves the library's own mark and the listeners alone; a caller adding many
  // colours reports once at the end.
  if (!silent) {
    Notify(NOTIFY_LIST);
    m_modified = true;
  }
  return colour;
}

void CColourLibrary::Remove(CColourItem* colour) {
  // A colour that is not in this list is left alone, with no notice and no modified mark.
  if (IndexOf(colour) < 0) return;
  std::unique_ptr<CColourItem> removed;
  {
    auto lock = LockForChange(this);
    // Take hands over ownership, so the colour is deleted only after the lock is released and
    // before listeners hear of the new list.
    removed = m_colours.Take(colour);
  }
  removed.reset();
  Notify(NOTIFY_LIST);
  m_modified = true;
}

void CColourLibrary::Move(const CColourItem* colour, int steps) {
  if (!colour || steps == 0) return;
  bool moved = false;
  // Counted unsigned, so that the most negative distance has a size too.
  const unsigned int count = steps > 0 ? static_cast<unsigned int>(steps) : 0u - static_cast<unsigned int>(steps);
  for (unsigned int i = 0; i < count; ++i) {
    const int index = IndexOf(colour);
    // Moving the colour at 1 of 3 by 5 swaps it to 2; the next target, 3, is past the end and
    // stops the loop. The steps made still count, and one notice covers them all.
    const int target = steps > 0 ? index + 1 : index - 1;
    if (index < 0 || target < 0 || target >= static_cast<int>(m_colours.size())) break;
    auto lock = LockForChange(this);
    m_colours.Swap(static_cast<std::size_t>(index), static_cast<std::size_t>(target));
    moved = true;
  }
  if (!moved) return;
  m_modified = true;
  Notify(NOTIFY_LIST);
}

void CColourLibrary::Notify(unsigned int code) {
  CCmdItem item(rcp::ColourLibrary, cmd::Notify);
  item.SetIndex(GetIndex());
  item.SetArgument(CArg(code));
  NotifyUpwards(item);
}

void CColourLibrary::Receive(const CCmdItem& item) {
  if (item.GetRecepient() == rcp::Colour) {
    // An index of -1 turns into the largest unsigned value, which lies past the end, so the
    // command is dropped.
    if (CColourItem* colour = GetItem(static_cast<unsigned int>(item.GetIndexSub()))) colour->Receive(item);
    return;
  }
  if (item.GetRecepient() != rcp::ColourLibrary) return;
  CCmdMacro answers;
  CCmdItem answer(item);
  switch (item.GetCommand()) {
    case cmd::GetCount:
      answer.SetArgument(CArg(GetCount()));
      answers.Add(answer);
      break;
    case cmd::GetLabel:
      answer.SetArgument(CArg(m_label));
      answers.Add(answer);
      break;
    case cmd::SetLabel:
      SetLabel(item.GetArgument().GetString(), false);
      break;
    case cmd::Add:
      Add(std::string(), CColour8(0, 0, 0, 255), false);
      break;
    case cmd::Remove: {
      const CArg& argument = item.GetArgument();
      CColourItem* colour = nullptr;
      // The colour to remove may be given by position or by label; with a label, the first match
      // goes.
      if (argument.GetType() == atUnsigned)
        colour = GetItem(static_cast<unsigned int>(argument));
      else if (argument.GetType() == atString)
        colour = GetItem(argument.GetString());
      Remove(colour);
      break;
    }
    default:
      break;
  }
  if (answers.GetCount() > 0) Send(std::move(answers));
}

bool SortLT(const CColourLibrary* a, const CColourLibrary* b) { return *a < *b; }
