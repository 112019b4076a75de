/*
 * Keeps a list of library mirrors in step with the engine through messages. Edits are sent as
 * commands and leave the list alone; it changes when a count answer reaches SetCount through
 * Receive and Process. Items for a library or a colour go to the library at the item's index,
 * which handles them itself.
 */
#include "proxy/PrxColourManager.h"

#include "app/Language.h"
#include "app/Notify.h"
#include "core/CmdMacro.h"
#include "proxy/MirrorList.h"
#include "proxy/Proxy.h"
#include "proxy/Requests.h"

CPrxColourManager::~CPrxColourManager() {
  // ReleaseOwned is virtual and can reach this class's version only while this destructor runs,
  // not from the base destructor, so Release is called here, while the libraries still exist.
  Release();
  DeleteFromBack(m_libraries);
}

void CPrxColourManager::ReleaseOwned() { ReleaseEach(m_libraries); }

CPrxColourLibrary* CPrxColourManager::GetItem(unsigned index) const { return ItemIn(m_libraries, index); }

CPrxColourLibrary* CPrxColourManager::GetItem(const std::string& label) const {
  for (const auto& library : m_libraries)
    if (EqualsIgnoringCase(library->GetLabel(), label)) return library.get();
  return nullptr;
}

int CPrxColourManager::IndexOf(const CPrxColourLibrary* library) const { return IndexIn(m_libraries, library); }

void CPrxColourManager::Send(const CCmdMacro& macro) {
  if (m_proxy) m_proxy->SendToEngine(macro);
}

void CPrxColourManager::Add() {
  CCmdItem undo(rcp::ColourManager, cmd::Remove);
  // The undo removes by position: with 3 libraries the new one lands at index 3, which is the
  // count before the add.
  undo.SetArgument1(CArg(GetCount()));
  Send(Undoable(CCmdItem(rcp::ColourManager, cmd::Add), undo));
}

void CPrxColourManager::Remove(const std::vector<CPrxColourLibrary*>& libraries) {
  CCmdMacro macro;
  for (const CPrxColourLibrary* library : libraries) {
    // A pointer that is not in the list gives a negative position and is skipped before its label
    // or address is used.
    const int position = IndexOf(library);
    if (position < 0) continue;
    CCmdItem remove(rcp::ColourManager, cmd::Remove);
    remove.SetArgument1(CArg(library->GetLabel()));
    macro.Add(remove);
    // Re-added at the end, moved back to its place, labelled, then refilled colour by colour.
    macro.AddUndo(CCmdItem(rcp::ColourManager, cmd::Add));
    CCmdItem move = library->Address(cmd::Move);
    // With three libraries and only the one at 1 removed, two remain, so the re-added one sits at
    // 2, the old count minus 1, and moves back to 1.
    move.SetIndex(static_cast<int>(GetCount()) - 1);
    move.SetArgument1(CArg(static_cast<unsigned>(position)));
    macro.AddUndo(move);
    CCmdItem label = library->Address(cmd::SetLabel);
    label.SetArgument1(CArg(library->GetLabel()));
    macro.AddUndo(label);
    for (unsigned k = 0; k < library->GetCount(); ++k) {
      const CPrxColourItem* colour = library->GetItem(k);
      macro.AddUndo(library->Address(cmd::Add));
      // Colours are re-added in order of k, so each exists at its old position before the commands
      // addressed to it run.
      CCmdItem colour_label = colour->Address(cmd::SetLabel);
      colour_label.SetArgument1(CArg(colour->GetLabel()));
      macro.AddUndo(colour_label);
      CCmdItem colour_value = colour->Address(cmd::SetColour);
      colour_value.SetArgument1(CArg(colour->GetColour()));
      macro.AddUndo(colour_value);
    }
  }
  if (macro.GetCount() > 0) Send(macro);
}

void CPrxColourManager::Reload() { Send(SingleCommand(rcp::ColourManager, cmd::Reload)); }

void CPrxColourManager::Receive(const CCmdItem& item) {
  const TCmdRecepient recepient = item.GetRecepient();
  if (recepient == rcp::ColourManager) {
    Process(item);
  } else if (recepient == rcp::ColourLibrary || recepient == rcp::Colour) {
    if (CPrxColourLibrary* library = ItemIn(m_libraries, item.GetIndex())) library->Receive(item);
  }
}

void CPrxColourManager::Process(const CCmdItem& item) {
  switch (item.GetCommand()) {
    case cmd::Notify: {
      const unsigned code = item.GetArgument1().GetUnsigned();
      if (code != NOTIFY_MODIFIED && code != NOTIFY_RELEASE) Send(Requests(item, {cmd::GetCount}));
      return;
    }
    case cmd::GetCount: SetCount(item.GetArgument1().GetUnsigned()); return;
    default: return;
  }
}

void CPrxColourManager::SetCount(unsigned count) {
  // Shrinking from 3 to 2 drops the first mirror, so the one that stood at 1 now stands at 0 and
  // still holds another library's values until its answers arrive.
  const bool changed =
      ResizeFromFront(m_libraries, count, [this] { return std::make_unique<CPrxColourLibrary>(this); });
  // Every library asks for its count and label again, changed or not.
  for (std::size_t k = 0; k < m_libraries.size(); ++k)
    m_libraries[k]->Receive(MadeUpNotify(rcp::ColourLibrary, NOTIFY_UNKNOWN, static_cast<int>(k)));
  if (changed) Notify(NOTIFY_LIST);
}
