// What the model editor does when the user acts: its buttons and their long presses, the dialogs
// it opens, a double click on a part, its keys, and cut, copy and paste.
#include <SDL_keycode.h>

#include <algorithm>

#include "app/App.h"
#include "clipboard/PrxClipboard.h"
#include "dialogs/DialogRename.h"
#include "dialogs/DialogSelectPart.h"
#include "dialogs/DialogUnsigned.h"
#include "dialogs/Phrases.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersMode.h"
#include "proxy/PrxSelectionPersSub.h"
#include "proxy/PrxSelectionPersWheel.h"
#include "screens/AreaModel.h"
#include "screens/PasteReport.h"
#include "ui/AreaButtonSoft.h"

namespace {

// Exactly one entry, and not a null one.
template <typename Selection>
bool OneSelected(const Selection* selection) {
  // The count is tested before GetItem(0), so an empty selection is never indexed. MoveMode and
  // MovePart rely on this check because they move a single entry by a distance; with none or
  // several selected they do nothing.
  return selection && selection->GetCount() == 1 && selection->GetItem(0);
}

// Custom and Dimmer parts are added with the engine's default content.
bool AddsWithFlag(TPart part) { return part == part::Custom || part == part::Dimmer; }

}  // namespace

// Shared by the Edit button and the double click on a part, so both open the same editor. Gobo and
// Prism share the slotted view, and a kind without a case of its own gets the general VIEW_PART.
TView CAreaModel::PartToView(TPart part) {
  switch (part) {
    case part::ColourFix: return VIEW_PART_COLOUR;
    case part::Gobo:
    case part::Prism: return VIEW_PART_SLOTTED;
    case part::Macro: return VIEW_PART_MACRO;
    default: return VIEW_PART;
  }
}

// Buttons.

void CAreaModel::OnChange(CArea2* source) {
  // A null source has to stop here: m_buttons starts out filled with nulls, so null would compare
  // equal to a button that has not been created.
  if (!source || !m_selection_mode || !m_selection_sub || !m_selection_wheel) return;
  if (source == m_buttons[BUTTON_MODE_ADD]) {
    if (m_model) m_model->AddMode();
  } else if (source == m_buttons[BUTTON_MODE_REMOVE]) {
    // The selected modes are copied into a local vector first, because removing them changes the
    // selection they came from. The sub and part branches below do the same.
    const std::vector<CPrxPersMode*> modes = m_selection_mode->GetSelected();
    if (m_model) m_model->Remove(modes);
  } else if (source == m_buttons[BUTTON_RENAME]) {
    OpenRename();
  } else if (source == m_buttons[BUTTON_PROPERTIES]) {
    ChangeView(VIEW_PROPERTIES);
  } else if (source == m_buttons[BUTTON_MODE_UP]) {
    MoveMode(-1);
  } else if (source == m_buttons[BUTTON_MODE_DOWN]) {
    MoveMode(1);
  } else if (source == m_buttons[BUTTON_SUB_ADD]) {
    // Goes through AddSubs rather than straight to the owner, so a click when no room is left adds
    // nothing.
    AddSubs(1);
  } else if (source == m_buttons[BUTTON_SUB_REMOVE]) {
    CPrxPersMode* owner = GetSubOwner();
    const std::vector<CPrxPersSub*> subs = m_selection_sub->GetSelected();
    if (owner) owner->RemoveSub(subs);
  } else if (source == m_buttons[BUTTON_PART_ADD]) {
    OpenSelectPart();
  } else if (source == m_buttons[BUTTON_PART_REMOVE]) {
    const std::vector<CPrxPersWheel*> wheels = m_selection_wheel->GetSelected();
    if (CPrxPersSub* container = GetContainer()) container->RemoveWheel(wheels);
  } else if (source == m_buttons[BUTTON_EDIT]) {
    if (CPrxPersWheel* wheel = GetFirstWheel()) ChangeView(PartToView(wheel->GetPart()));
  } else if (source == m_buttons[BUTTON_PART_UP]) {
    MovePart(-1);
  } else if (source == m_buttons[BUTTON_PART_DOWN]) {
    MovePart(1);
  } else if (source == m_buttons[BUTTON_CLOSE]) {
    ChangeView(VIEW_BACK);
  }
}

// A long press on a Remove button empties the whole list whatever is selected in it, where the
// plain click in OnChange removes only the selected entries. The target is found the same way as
// for the click: GetSubOwner for subs, GetContainer for parts.
void CAreaModel::OnLongClick(CArea2* source) {
  if (!source || !m_selection_mode || !m_selection_sub || !m_selection_wheel) return;
  if (source == m_buttons[BUTTON_MODE_REMOVE]) {
    if (m_model) m_model->ClearModes();
  } else if (source == m_buttons[BUTTON_SUB_REMOVE]) {
    CPrxPersMode* owner = GetSubOwner();
    if (owner) owner->ClearSubs();
  } else if (source == m_buttons[BUTTON_PART_REMOVE]) {
    if (CPrxPersSub* container = GetContainer()) container->ClearParts();
  } else if (source == m_buttons[BUTTON_SUB_ADD]) {
    // The release would go to the dialog and leave the button held down: the press ends here.
    m_buttons[BUTTON_SUB_ADD]->ClickUp();
    OpenAddSubs();
  }
}

void CAreaModel::MoveMode(int distance) {
  if (!m_model || !OneSelected(m_selection_mode)) return;
  // The mode's mirror moves with it once the engine answers, so the selection stays as it is.
  m_model->Move(m_selection_mode->GetItem(0), distance);
}

void CAreaModel::MovePart(int distance) {
  CPrxPersSub* container = GetContainer();
  if (!m_model || !container || !OneSelected(m_selection_wheel)) return;
  container->Move(m_selection_wheel->GetItem(0), distance);
  // The selection is stepped once in the direction of the move, unlike in MoveMode, which leaves
  // it alone. Only the sign of the distance counts here, which fits the callers: they pass -1 or
  // 1.
  if (distance < 0) {
    m_selection_wheel->Previous(m_model, GetFirstMode(), GetFirstSub());
  } else {
    m_selection_wheel->Next(m_model, GetFirstMode(), GetFirstSub());
  }
}

// Adds no more than fit, so no add is sent that the engine would refuse.
void CAreaModel::AddSubs(unsigned int count) {
  // The room is worked out at the moment of adding, so a number chosen in the dialog is cut again
  // if less fits by then: a count of 5 with room for 3 adds 3. Both the Add button and the dialog
  // end up here.
  const unsigned int room = GetRoomForSubs();
  count = std::min(count, room);
  if (count == 0) return;
  CPrxPersMode* owner = GetSubOwner();
  owner->AddSub(count);
}

// Dialogs. Each is stored only once it is open: opening it closes any other popup first, whose
// OnClose may run.

void CAreaModel::OpenRename() {
  // Works on the first selected mode, even when several are selected. The dialog is given its mode
  // before AddPopup shows it.
  CPrxPersMode* mode = GetFirstMode();
  if (!m_model || !mode) return;
  auto* dialog = new CDialogRename(this, m_model);
  dialog->SetMode(mode);
  AddPopup(dialog, false);
  m_dialog_rename = dialog;
}

void CAreaModel::OpenSelectPart() {
  auto* dialog = new CDialogSelectPart(this, m_proxy);
  // Starts the dialog on the kind picked last, which OnClose stores in m_last_pick; before the
  // first pick that is Parked.
  dialog->SetSelected(m_last_pick);
  AddPopup(dialog, false);
  m_dialog_select_part = dialog;
}

// Offers at most what still fits, and nothing when no sub fits.
void CAreaModel::OpenAddSubs() {
  const unsigned int room = GetRoomForSubs();
  if (room == 0) return;
  auto* dialog = new CDialogUnsigned(this);
  // The smaller of the two limits wins: room for 50 offers 32, room for 5 offers 5. The number
  // chosen comes back through OnClose, which hands it to AddSubs.
  dialog->SetMax(std::min(room, c_max_subs_at_once));
  AddPopup(dialog, false);
  m_dialog_unsigned = dialog;
}

void CAreaModel::AddPart(TPart part) {
  // The container is looked up when the dialog closes, not when it opened, so the part goes to
  // whatever sub, mode or model is current at that time.
  CPrxPersSub* container = GetContainer();
  if (!container) return;
  // The container may have filled up while the dialog was open.
  if (!container->BelowLimit(part)) {
    CApp::Log("AreaModel", "No " + PartToString(part) + " part added: its owner has the most allowed", 1);
    // The part is captured by value, so the callable does not depend on this call's local
    // variables.
    ReportLeftOut(
        this, false, [part] { return PartToString(part); }, [] { return phrases::Compose(TPhrase::MostPartsOfKind); });
    return;
  }
  container->AddWheel(part, AddsWithFlag(part));
}

void CAreaModel::OnClose(CArea2* popup, TModalResult result) {
  // A null popup must not reach the comparisons: while no part dialog is open m_dialog_select_part
  // is null as well, so the first branch would match and call GetPart on a null pointer.
  if (!popup) return;
  if (popup == m_dialog_select_part) {
    const TPart part = m_dialog_select_part->GetPart();
    // The pick is read and the member cleared before AddPart runs, so nothing that AddPart sets
    // off can reach the closing dialog through this member.
    m_dialog_select_part = nullptr;
    if (result == MODAL_RESULT_OK && m_model) AddPart(part);
    // Remembered whatever the result, so the next dialog also starts on a kind that was chosen but
    // then cancelled.
    m_last_pick = part;
    // KeyButton and StepSelection go by the focus, so from here Insert, Delete, Return and the
    // arrows act on parts.
    SetFocus(m_grid_parts);
    UpdateControls();
  } else if (popup == m_dialog_unsigned) {
    const unsigned int count = m_dialog_unsigned->GetValue();
    m_dialog_unsigned = nullptr;
    if (result == MODAL_RESULT_OK) AddSubs(count);
  } else if (popup == m_dialog_rename) {
    m_dialog_rename = nullptr;
  }
}

// Double click on a part: show it in its editor.

void CAreaModel::OnDblClick(CArea2* grid, unsigned int, unsigned int row) {
  if (grid != m_grid_parts || !m_selection_wheel) return;
  CPrxPersSub* container = GetContainer();
  CPrxPersWheel* wheel = container ? container->GetItemWheel(row) : nullptr;
  if (!wheel) return;
  // ChangeView receives only a view and not the part, so the part is made the selection before the
  // view changes.
  m_selection_wheel->Set(wheel, false);
  ChangeView(PartToView(wheel->GetPart()));
}

// Keys.

CAreaButtonSoft* CAreaModel::KeyButton(int key) const {
  // The focus is tested for null before each comparison, since a null focus would otherwise equal
  // a grid that does not exist yet. Escape ignores the focus; the other keys have a button only
  // while a suitable grid is focused.
  const CArea2* focus = GetFocus();
  const bool modes = focus && focus == m_grid_mode;
  const bool subs = focus && focus == m_grid_sub;
  const bool parts = focus && focus == m_grid_parts;
  switch (key) {
    case SDLK_RETURN: return parts ? m_buttons[BUTTON_EDIT] : nullptr;
    case SDLK_ESCAPE: return m_buttons[BUTTON_CLOSE];
    case SDLK_DELETE:
      return modes ? m_buttons[BUTTON_MODE_REMOVE]
             : subs ? m_buttons[BUTTON_SUB_REMOVE]
             : parts ? m_buttons[BUTTON_PART_REMOVE]
                     : nullptr;
    case SDLK_INSERT:
      return modes ? m_buttons[BUTTON_MODE_ADD]
             : subs ? m_buttons[BUTTON_SUB_ADD]
             : parts ? m_buttons[BUTTON_PART_ADD]
                     : nullptr;
    case SDLK_F2: return modes ? m_buttons[BUTTON_RENAME] : nullptr;
    case SDLK_F3: return modes ? m_buttons[BUTTON_PROPERTIES] : nullptr;
    default: return nullptr;
  }
}

void CAreaModel::OnKeyDown(int key, bool& handled) {
  if (CAreaButtonSoft* button = KeyButton(key)) {
    // The key only presses the button down here; OnKeyUp finds the button again through KeyButton
    // and releases it, which completes the click.
    button->ClickDown();
    handled = true;
    return;
  }
  // Arrows and Tab stand for no button, so they act at once on the press and OnKeyUp does nothing
  // for them.
  if (key == SDLK_UP || key == SDLK_DOWN) {
    StepSelection(key == SDLK_DOWN);
  } else if (key == SDLK_TAB) {
    CycleFocus();
  }
}

void CAreaModel::OnKeyUp(int key, bool& handled) {
  if (CAreaButtonSoft* button = KeyButton(key)) {
    // The click may change the view or open a dialog; nothing of the screen is touched after it.
    handled = true;
    button->ClickUp();
  }
}

void CAreaModel::StepSelection(bool forward) {
  if (!m_model || !m_selection_mode || !m_selection_sub || !m_selection_wheel) return;
  const CArea2* focus = GetFocus();
  if (!focus) return;
  if (focus == m_grid_mode) {
    if (forward) {
      m_selection_mode->Next(m_model);
    } else {
      m_selection_mode->Previous(m_model);
    }
    // The mode is fetched again after the step because the selection has changed, and the grid
    // then scrolls to its row. RowOf turns a negative index into row 0.
    if (const CPrxPersMode* mode = GetFirstMode()) m_grid_mode->Goto(RowOf(m_model->IndexOf(mode)), false);
  } else if (focus == m_grid_sub) {
    // Null when no mode is selected; the subs stepped through are then those of the model, as in
    // GetSubOwner.
    CPrxPersMode* mode = GetFirstMode();
    if (forward) {
      m_selection_sub->Next(m_model, mode);
    } else {
      m_selection_sub->Previous(m_model, mode);
    }
    if (const CPrxPersSub* sub = GetFirstSub()) m_grid_sub->Goto(RowOf(GetSubOwner()->IndexOfSub(sub)), false);
  } else if (focus == m_grid_parts) {
    CPrxPersMode* mode = GetFirstMode();
    CPrxPersSub* sub = GetFirstSub();
    if (forward) {
      m_selection_wheel->Next(m_model, mode, sub);
    } else {
      m_selection_wheel->Previous(m_model, mode, sub);
    }
    const CPrxPersSub* container = GetContainer();
    if (const CPrxPersWheel* wheel = GetFirstWheel(); wheel && container)
      m_grid_parts->Goto(RowOf(container->IndexOfWheel(wheel)), false);
  }
}

void CAreaModel::CycleFocus() {
  const CArea2* focus = GetFocus();
  // The order is modes, subs, parts and back to modes. With no focus, or focus elsewhere, the
  // cycle starts at the modes.
  if (focus && focus == m_grid_mode) {
    SetFocus(m_grid_sub);
  } else if (focus && focus == m_grid_sub) {
    SetFocus(m_grid_parts);
  } else {
    SetFocus(m_grid_mode);
  }
  UpdateControls();
}

// Clipboard.

void CAreaModel::OnUserEvent(int type, bool& handled) {
  switch (type) {
    // Type 4 cuts, 5 copies and 6 pastes; other types leave handled as it was.
    case 4:
      Copy(true);
      handled = true;
      break;
    case 5:
      Copy(false);
      handled = true;
      break;
    case 6:
      Paste();
      handled = true;
      break;
    default:
      break;
  }
}

void CAreaModel::Copy(bool remove) {
  if (!ClipboardOf(GetProxy())) return;
  // Cleared before the selections are looked at, so copying with nothing selected leaves the
  // clipboard empty.
  ClipboardOf(GetProxy())->Clear();
  if (!m_selection_mode || !m_selection_sub || !m_selection_wheel) return;
  // Taken once: removing what was copied changes the selections.
  const std::vector<CPrxPersWheel*> wheels = m_selection_wheel->GetSelected();
  const std::vector<CPrxPersSub*> subs = m_selection_sub->GetSelected();
  const std::vector<CPrxPersMode*> modes = m_selection_mode->GetSelected();
  // The container and owner are also fetched before anything is removed, because both are derived
  // from the selections.
  CPrxPersSub* container = GetContainer();
  CPrxPersMode* owner = GetSubOwner();
  auto copy = [this](const auto& items) {
    for (const auto* item : items) {
      if (!item) continue;
      CPrxClip clip;
      clip = *item;
      ClipboardOf(GetProxy())->Add(clip);
    }
  };
  // Only the innermost level with a selection is copied: with two parts, one sub and one mode
  // selected, just the two parts go to the clipboard, and a cut removes just those two.
  if (!wheels.empty()) {
    copy(wheels);
    if (remove && container) container->RemoveWheel(wheels);
  } else if (!subs.empty()) {
    copy(subs);
    if (remove && owner) owner->RemoveSub(subs);
  } else if (!modes.empty()) {
    copy(modes);
    if (remove && m_model) m_model->Remove(modes);
  }
}

void CAreaModel::Paste() {
  if (!ClipboardOf(GetProxy()) || !m_model || !m_selection_mode || !m_selection_sub || !m_selection_wheel) return;
  // Both targets are fixed before any mode is added, so pasted subs and parts go to what was
  // selected when the paste began.
  CPrxPersSub* container = GetContainer();
  CPrxPersMode* owner = GetSubOwner();
  std::vector<CPrxClipMode> modes;
  std::vector<CPrxClipSub> subs;
  std::vector<CPrxClipWheel> wheels;
  // The clips are sorted by type, keeping their clipboard order within each type, so that each
  // kind is handed over in a single call.
  for (unsigned int i = 0; i < ClipboardOf(GetProxy())->GetCount(); ++i) {
    const CPrxClip clip = ClipboardOf(GetProxy())->GetItem(i);
    switch (clip.GetType()) {
      case ctMode: modes.push_back(clip.GetMode()); break;
      case ctSub: subs.push_back(clip.GetSub()); break;
      case ctWheel: wheels.push_back(clip.GetWheel()); break;
      default: break;
    }
  }
  if (!modes.empty()) m_model->AddMode(modes);
  // The room is asked for only now, after the modes have been handed over, and is passed along as
  // the limit for the subs.
  if (!subs.empty() && owner) PasteSubs(this, *owner, subs, GetRoomForSubs());
  if (!wheels.empty() && container) PasteParts(this, *container, wheels);
}
