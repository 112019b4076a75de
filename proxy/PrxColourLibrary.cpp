#include "proxy/PrxColourLibrary.h"

#include "app/Notify.h"
#include "core/CmdMacro.h"
#include "proxy/MirrorList.h"
#include "proxy/PrxColourManager.h"
#include "proxy/Requests.h"

CPrxColourLibrary::~CPrxColourLibrary() { DeleteFromBack(m_items); }

void CPrxColourLibrary::ReleaseOwned() { ReleaseEach(m_items); }

CPrxColourItem* CPrxColourLibrary::GetItem(unsigned index) const { return ItemIn(m_items, index); }

int CPrxColourLibrary::IndexOf(const CPrxColourItem* item) const { return IndexIn(m_items, item); }

int CPrxColourLibrary::GetIndex() const { return m_manager ? m_manager->IndexOf(this) : -1; }

CCmdItem CPrxColourLibrary::Address(TCmdCommand command) const {
  CCmdItem item(rcp::ColourLibrary, command);
  item.SetIndex(GetIndex());
  return item;
}

void CPrxColourLibrary::Send(const CCmdMacro& macro) {
  if (m_manager) m_manager->Send(macro);
}

void CPrxColourLibrary::SetLabel(const std::string& label) {
  if (label == m_label) return;
  Send(UndoableSet(Address(cmd::SetLabel), CArg(label), CArg(m_label)));
}

void CPrxColourLibrary::Add() {
  CCmdItem undo = Address(cmd::Remove);
  undo.SetArgument1(CArg(GetCount()));  // the position the new colour will take
  Send(Undoable(Address(cmd::Add), undo));
}

void CPrxColourLibrary::Remove(const std::vector<CPrxColourItem*>& colours) {
  CCmdMacro macro;
  for (const CPrxColourItem* colour : colours) {
    const int position = IndexOf(colour);
    if (position < 0) continue;
    CCmdItem remove = Address(cmd::Remove);
    remove.SetArgument1(CArg(colour->GetLabel()));
    macro.Add(remove);
    // Re-added at the end, moved back to its place, then given its label and value.
    macro.AddUndo(Address(cmd::Add));
    CCmdItem move = colour->Address(cmd::Move);
    move.SetIndexSub(static_cast<int>(GetCount()) - 1);
    move.SetArgument1(CArg(static_cast<unsigned>(position)));
    macro.AddUndo(move);
    CCmdItem label = colour->Address(cmd::SetLabel);
    label.SetArgument1(CArg(colour->GetLabel()));
    macro.AddUndo(label);
    CCmdItem value = colour->Address(cmd::SetColour);
    value.SetArgument1(CArg(colour->GetColour()));
    macro.AddUndo(value);
  }
  if (macro.GetCount() > 0) Send(macro);
}

void CPrxColourLibrary::Receive(const CCmdItem& item) {
  if (item.GetRecepient() == rcp::ColourLibrary) {
    Process(item);
  } else if (item.GetRecepient() == rcp::Colour) {
    if (CPrxColourItem* colour = ItemIn(m_items, item.GetIndexSub())) colour->Receive(item);
  }
}

void CPrxColourLibrary::Process(const CCmdItem& item) {
  switch (item.GetCommand()) {
    case cmd::Notify:
      switch (item.GetArgument1().GetUnsigned()) {
        case NOTIFY_LIST: Send(Requests(item, {cmd::GetCount})); return;
        case NOTIFY_MODIFIED:
        case NOTIFY_RELEASE: return;
        case NOTIFY_LABEL: Send(Requests(item, {cmd::GetLabel})); return;
        default: Send(Requests(item, {cmd::GetCount, cmd::GetLabel})); return;
      }
    case cmd::GetCount: SetCount(item.GetArgument1().GetUnsigned()); return;
    case cmd::GetLabel: StoreAnswer(*this, m_label, item.GetArgument1().GetString(), NOTIFY_LABEL); return;
    default: return;
  }
}

void CPrxColourLibrary::SetCount(unsigned count) {
  const bool changed = ResizeFromFront(m_items, count, [this] { return std::make_unique<CPrxColourItem>(this); });
  // Every colour fetches the values of its position again, changed or not.
  const int index = GetIndex();
  for (std::size_t k = 0; k < m_items.size(); ++k)
    m_items[k]->Receive(MadeUpNotify(rcp::Colour, NOTIFY_UNKNOWN, index, static_cast<int>(k)));
  if (changed) Notify(NOTIFY_LIST);
}
