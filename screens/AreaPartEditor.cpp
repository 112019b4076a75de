/*
 * Carries what the part editors have in common: the shown part, the list of range types on offer,
 * the buttons, the dialogs, keys and layout. Clicks, rectangle changes and keys end in OnChange or
 * OnDblClick, which hand the work to overridable methods such as Change, OnButton and ApplyRange.
 * Changes in the part come back as notifications through UpdateObserver, which rebuild the lists
 * and refresh the controls. Subjects are watched only while the screen is visible. A derived
 * editor has to call AddMainGrid before a part is set or the screen is shown, since m_grid_main is
 * used unchecked.
 */
#include "screens/AreaPartEditor.h"

#include <SDL.h>

#include <algorithm>

#include "app/App.h"
#include "app/Notify.h"
#include "clipboard/PrxClip.h"
#include "clipboard/PrxClipboard.h"
#include "core/DmxRange.h"
#include "core/Printf.h"
#include "dialogs/DialogMultiSlot.h"
#include "dialogs/DialogRange.h"
#include "dialogs/DialogUnsigned.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxOptions.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersRange.h"
#include "proxy/PrxSelectionPersWheel.h"
#include "proxy/SubjectList.h"
#include "screens/AreaDiagram.h"
#include "screens/PasteReport.h"
#include "screens/ScreenParts.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaGrid.h"
#include "ui/GlyphManager.h"

namespace {
using screenparts::c_gap;
using screenparts::c_pen_focused;
using screenparts::c_pen_unfocused;
using screenparts::NonEmptyRectOf;
}  // namespace

// Slots of m_buttons without an entry in `buttons` stay null. Comparing a sender with such a slot
// simply never matches, but code that calls through a slot needs the button to exist.
CAreaPartEditor::CAreaPartEditor(CArea2* parent, CProxyBuilder* builder, const char* class_name,
                                 const std::vector<TButtonEntry>& buttons, unsigned int button_count)
    : CArea2(parent, false),
      CScreenFace(this),
      m_builder(builder),
      m_ranges(std::make_unique<CSubjectList<CPrxPersRange>>(CSubjectList<CPrxPersRange>::c_max_default)),
      m_buttons(button_count, nullptr) {
  SetClassName(class_name);
  LookUpMirrors();
  for (const TButtonEntry& entry : buttons) {
    CAreaButtonSoft* created = NewButton();
    if (*entry.label) created->SetLabel(entry.label, entry.translate);
    AddArea(created);
    m_buttons[entry.which] = created;
  }
  // Up and Down are used without a check, so every editor has to list both among its entries.
  m_buttons[SHARED_UP]->SetIcon(CGlyphManager::Instance().Get(CGlyphManager::c_page_display, "up", 32));
  m_buttons[SHARED_DOWN]->SetIcon(CGlyphManager::Instance().Get(CGlyphManager::c_page_display, "down", 32));
  // The diagram reads its selections from the proxy root at once; without one there is none.
  if (builder) {
    m_diagram = new CAreaDiagram(this, builder);
    AddArea(m_diagram);
  }
  m_grid_available = new CAreaGrid(this, true, false);
  m_grid_available->SetColumns(1);
  m_grid_available->SetOnGetCaption(
      [this](CArea2* sender, unsigned int column, std::string& text) { OnGetCaption(sender, column, text); });
  m_grid_available->SetOnGetCell(CAreaGrid::CellOf<&CAreaPartEditor::OnGetCell>(this));
  m_grid_available->SetOnClick(
      [this](CArea2* sender, unsigned int column, unsigned int row) { OnSelect(sender, column, row); });
  m_grid_available->SetOnDblClick(
      [this](CArea2* sender, unsigned int column, unsigned int row) { OnDblClick(sender, column, row); });
  AddArea(m_grid_available);
}

// The list lets go of its ranges while this observer still exists; the list itself is destroyed
// only afterwards.
CAreaPartEditor::~CAreaPartEditor() { m_ranges->Clear(this); }

void CAreaPartEditor::LookUpMirrors() {
  if (!m_builder) return;
  m_options = m_builder->GetOptions();
  m_selection_wheel = m_builder->GetSelectionWheel();
  m_selection_range = m_builder->GetSelectionRange();
}

// All buttons share one handler, and OnChange tells them apart by comparing pointers.
CAreaButtonSoft* CAreaPartEditor::NewButton() {
  auto* button = new CAreaButtonSoft(this, true);
  button->SetOnClick([this](CArea2* sender) { OnChange(sender); });
  return button;
}

// A long press reaches OnLongClick, which here reacts to Remove alone. The button must already
// exist.
void CAreaPartEditor::HoldButton(unsigned int which) {
  m_buttons[which]->SetOnClickLong([this](CArea2* sender) { OnLongClick(sender); });
}

// Editors that need single clicks on cells pass `click`. Without it the grid reports only double
// clicks and changes of its rectangle.
void CAreaPartEditor::AddMainGrid(CAreaGrid* grid, bool click) {
  m_grid_main = grid;
  grid->SetOnGetCaption(
      [this](CArea2* sender, unsigned int column, std::string& text) { OnGetCaption(sender, column, text); });
  grid->SetOnGetCell(CAreaGrid::CellOf<&CAreaPartEditor::OnGetCell>(this));
  if (click) {
    grid->SetOnClick([this](CArea2* sender, unsigned int column, unsigned int row) { OnSelect(sender, column, row); });
  }
  grid->SetOnDblClick(
      [this](CArea2* sender, unsigned int column, unsigned int row) { OnDblClick(sender, column, row); });
  grid->SetOnRectChanged([this](CArea2* sender) { OnChange(sender); });
  AddArea(grid);
}

// The shown part.

void CAreaPartEditor::Set(CPrxPersWheel* part) {
  if (part != m_part) TakePart(part);
}

void CAreaPartEditor::TakePart(CPrxPersWheel* part) {
  // The old part is let go before the pointer is overwritten, as afterwards it could no longer be
  // reached.
  if (m_part) RemoveSubject(m_part);
  m_part = part;
  // Nothing chosen on another part stays chosen on this one: no type, and no cell frame once the
  // selections let go of that part's entries.
  m_chosen.clear();
  // Entries still in the selections keep the frame, so a selection made elsewhere does not lose
  // it.
  if (!HoldsEntries()) m_grid_main->SetSelectionRect(CRect());
  if (m_part && GetVisible()) AddSubject(m_part);
  // The order matters: RefreshAvailable may drop chosen types, and UpdateControls reads both the
  // chosen types and the count of available ones.
  RebuildLists();
  RefreshAvailable();
  UpdateControls();
  m_grid_main->Invalidate();
}

// The part is gone or the screen hidden: nothing of it may be used again.
void CAreaPartEditor::ForgetPart() {
  if (m_part) RemoveSubject(m_part);
  // The pointer is cleared before the refresh calls, so they see no part and empty themselves
  // instead of reading the one that is going away.
  m_part = nullptr;
  m_chosen.clear();
  RebuildLists();
  RefreshAvailable();
  UpdateControls();
  m_grid_main->Invalidate();
}

void CAreaPartEditor::RebuildLists() {
  // A null part yields an empty list, so a hidden screen watches no ranges.
  CPrxPersWheel::SubjectListBuildRange(this, m_ranges.get(), GetVisible() ? m_part : nullptr);
}

void CAreaPartEditor::ClearLists() { m_ranges->Clear(this); }

// Without a builder these pointers are null, so callers check each one before use.
std::vector<CSubject*> CAreaPartEditor::Watched() const {
  return {m_options, m_selection_wheel, m_selection_range};
}

bool CAreaPartEditor::SelectionsReady() const { return m_selection_range != nullptr; }

bool CAreaPartEditor::HoldsEntries() const { return m_selection_range && m_selection_range->GetCount() != 0; }

// Hiding undoes what showing did: the watched subjects, the lists, the chosen types and the part
// are all dropped. Showing watches the subjects again and takes the first item of the part
// selection.
void CAreaPartEditor::OnVisible() {
  const std::vector<CSubject*> watched = Watched();
  if (!GetVisible()) {
    for (CSubject* subject : watched)
      if (subject) RemoveSubject(subject);
    ClearLists();
    m_chosen.clear();
    if (m_part) ForgetPart();
    return;
  }
  for (CSubject* subject : watched)
    if (subject) AddSubject(subject);
  // With nothing selected the candidate is null and equals the forgotten part, so only the
  // controls are refreshed.
  CPrxPersWheel* candidate = m_selection_wheel ? m_selection_wheel->GetItem(0) : nullptr;
  if (candidate != m_part) {
    TakePart(candidate);
  } else {
    // Showing the screen shows every child, also those the controls keep hidden.
    UpdateControls();
  }
  UpdateObserverOptions();
}

// Available types.

void CAreaPartEditor::SetAvailable(std::vector<TRangeType> types) {
  m_available = std::move(types);
  // Chosen types that are no longer offered are dropped, for example one that was just added to
  // the part. Walking backwards keeps the remaining indexes right after an erase, and the test
  // before the decrement ends the loop at once for an empty list.
  for (size_t i = m_chosen.size(); i-- > 0;)
    if (std::find(m_available.begin(), m_available.end(), m_chosen[i]) == m_available.end())
      m_chosen.erase(m_chosen.begin() + static_cast<std::ptrdiff_t>(i));
}

void CAreaPartEditor::SetAvailableOnce(bool kind_fits, const TRangeType* types, std::size_t count) {
  std::vector<TRangeType> once;
  // When the kind does not fit, the empty list is still passed on, which also clears the chosen
  // types.
  if (m_part && kind_fits)
    for (std::size_t i = 0; i < count; ++i)
      if (m_part->GetCountRange(types[i]) == 0) once.push_back(types[i]);
  SetAvailable(std::move(once));
}

// The pen colour is the only sign of which grid Tab has given the focus to, so it has to be set
// again after each change of focus.
void CAreaPartEditor::PaintFocus() {
  m_grid_available->SetColourPen(GetFocus() == m_grid_available ? c_pen_focused : c_pen_unfocused);
  m_grid_main->SetColourPen(GetFocus() == m_grid_main ? c_pen_focused : c_pen_unfocused);
}

// Observers.

void CAreaPartEditor::UpdateObserver(CSubject* subject, unsigned int code) {
  // Notifications are sorted by the identity of the subject. Whatever is not one of the known
  // mirrors is tried as a member of the lists.
  if (!subject) return;
  if (subject == m_options) {
    UpdateObserverOptions();
  } else if (m_part && subject == static_cast<CSubject*>(m_part)) {
    UpdateObserverWheel(code);
  } else if (subject == m_selection_range) {
    UpdateObserverSelectionRange();
  } else if (subject != m_selection_wheel) {
    // A new part is taken only when the screen is shown again.
    UpdateObserverMember(subject, code);
  }
}

// Runs on each options notification and each time the screen is shown. Overrides call this one
// first and then set their own labels.
void CAreaPartEditor::UpdateObserverOptions() {
  m_buttons[SHARED_CHANGE]->SetLabel("Change", true);
  m_buttons[SHARED_FLIP]->SetLabel("Flip", true);
  m_buttons[SHARED_CLOSE]->SetLabel("Close", true);
}

void CAreaPartEditor::UpdateObserverWheel(unsigned int code) {
  // A released part must not be read again, so this returns before the refresh below.
  if (code == NOTIFY_RELEASE) {
    ForgetPart();
    return;
  }
  RebuildLists();
  RefreshAvailable();
  UpdateControls();
  m_grid_main->Invalidate();
}

void CAreaPartEditor::UpdateObserverSelectionWheel() {
  Set(m_selection_wheel ? m_selection_wheel->GetItem(0) : nullptr);
}

void CAreaPartEditor::UpdateObserverSelectionRange() {
  UpdateControls();
  m_grid_main->Invalidate();
}

// A released range leaves m_ranges at once, so later notifications are not compared with a dead
// pointer. Any other change can alter which types are on offer, hence the full refresh.
void CAreaPartEditor::UpdateObserverRange(CPrxPersRange* range, unsigned int code) {
  if (code == NOTIFY_RELEASE) {
    m_ranges->Erase(range);
    RemoveSubject(range);
    return;
  }
  RefreshAvailable();
  UpdateControls();
  RepaintRange(range);
}

bool CAreaPartEditor::UpdateObserverMember(CSubject* subject, unsigned int code) {
  for (CPrxPersRange* range : *m_ranges) {
    // The cast compares both pointers as CSubject, the type in which the notification names its
    // sender.
    if (static_cast<CSubject*>(range) != subject) continue;
    UpdateObserverRange(range, code);
    // Returning at once is required: UpdateObserverRange may have erased the range from the list
    // this loop walks. The result tells an override whether it still has to search its own lists.
    return true;
  }
  return false;
}

// Grids.

void CAreaPartEditor::OnGetCaption(CArea2* grid, unsigned int column, std::string& text) {
  if (grid == m_grid_available && column == 0) {
    text = CApp::Translate("Available", true);
  } else if (grid == m_grid_main) {
    // A null caption leaves the heading text as it was.
    if (const char* caption = MainCaption(column)) text = CApp::Translate(caption, true);
  }
}

// The type's name serves both as the cell text and as the name of its glyph, so renaming a type
// also changes which glyph is looked up.
void CAreaPartEditor::NameCell(TRangeType type, std::string& text, std::vector<COrlamoImage>& icons) const {
  text = CDmxRange::TypeToString(type);
  icons.push_back(CGlyphManager::Instance().Get("range", text, 32));
}

std::string CAreaPartEditor::MinMaxText(const CPrxPersRange& range) {
  // The limits are widened to unsigned to match %u. A range from 0 to 255 reads "0, 255".
  return strfmt::Printf("%u, %u", unsigned{range.GetMin()}, unsigned{range.GetMax()});
}

// The caller passes the channel and range columns because editors place them differently. Column 0
// is the type in all of them, and other columns stay empty.
void CAreaPartEditor::RangeCell(const CPrxPersRange& range, unsigned int column, unsigned int channel_column,
                                unsigned int range_column, std::string& text,
                                std::vector<COrlamoImage>& icons) const {
  if (column == 0) {
    NameCell(range.GetType(), text, icons);
  } else if (column == channel_column) {
    text = strfmt::Printf("%u", range.GetOffset() + 1);
  } else if (column == range_column) {
    text = MinMaxText(range);
  }
}

void CAreaPartEditor::OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text,
                                CColour8& colour, bool& highlight, std::vector<COrlamoImage>& icons) {
  // Without a part both grids draw empty cells, and the colour stays untouched for a cell that
  // gets no content.
  if (!m_part) return;
  if (grid == m_grid_available) {
    if (row >= m_available.size()) return;
    NameCell(m_available[row], text, icons);
    highlight = std::find(m_chosen.begin(), m_chosen.end(), m_available[row]) != m_chosen.end();
  } else if (grid != m_grid_main || !MainCell(column, row, text, highlight, icons)) {
    return;
  }
  // A highlighted cell swaps to the brush colour, so its text stands out from the highlight.
  colour = highlight ? GetColourBrush() : GetColourPen();
}

void CAreaPartEditor::OnSelect(CArea2* grid, unsigned int, unsigned int row) {
  if (grid != m_grid_available) return;
  // At most one type is chosen by clicking, and a click below the last row chooses none.
  m_chosen.clear();
  if (row < m_available.size()) m_chosen.push_back(m_available[row]);
  UpdateControls();
  m_grid_available->Invalidate();
}

void CAreaPartEditor::OnDblClick(CArea2* grid, unsigned int, unsigned int) {
  if (!SelectionsReady() || !m_part) return;
  if (grid == m_grid_available) {
    if (!m_chosen.empty()) AddChosen(false);
  } else if (grid == m_grid_main) {
    // The selections are brought in line with the rectangle before Change reads them. Change is
    // called here without regard to whether its button is enabled, so each override has to check
    // the cell itself.
    SelectFromGrid();
    Change();
  }
}

// Buttons.

void CAreaPartEditor::AddChosen(bool) {
  // The flag tells the Add button (true) from a double click (false). It makes no difference here,
  // but an override can use it.
  if (m_part && !m_chosen.empty()) AddRanges(this, *m_part, m_chosen);
}

void CAreaPartEditor::OnMainGridChanged() { UpdateControls(); }

void CAreaPartEditor::OnChange(CArea2* area) {
  // The grid and Close come before the check for a part, because the screen must stay responsive
  // and be left even when it shows none.
  if (area == m_grid_main) {
    OnMainGridChanged();
    return;
  }
  if (area == m_buttons[SHARED_CLOSE]) {
    ChangeView(VIEW_BACK);
    return;
  }
  // Everything below may rely on a part, and OnButton overrides use m_part without checking it.
  if (!m_part) return;
  if (area == m_buttons[SHARED_ADD]) {
    AddChosen(true);
  } else if (area == m_buttons[SHARED_CHANGE]) {
    Change();
  } else {
    OnButton(area);
  }
}

void CAreaPartEditor::OnLongClick(CArea2* area) {
  // Holding Remove clears the part's ranges in one go, whatever is selected.
  if (m_part && area == m_buttons[SHARED_REMOVE]) m_part->ClearRanges();
}

// Dialogs.

void CAreaPartEditor::OpenChannelDialog(const char* caption, unsigned int offset) {
  m_dialog_channel = new CDialogUnsigned(this);
  m_dialog_channel->SetLabel(caption, true);
  // The dialog works with channels 1 to 512 while offsets start at 0: offset 0 is shown as 1 and
  // 511 as 512. OnClose subtracts the 1 again.
  m_dialog_channel->SetMin(1);
  m_dialog_channel->SetMax(512);
  m_dialog_channel->SetValue(offset + 1);
  AddPopup(m_dialog_channel, false);
}

void CAreaPartEditor::OpenRangeDialog(const CPrxPersRange* shown) {
  m_dialog_range = new CDialogRange(this);
  // With no range to show, the dialog keeps its own starting values.
  if (shown) m_dialog_range->Set(shown->GetMin(), shown->GetMax());
  AddPopup(m_dialog_range, false);
}

void CAreaPartEditor::OpenSeriesDialog() {
  // The pointer stays set until OnClose, so a repeated request does not open a second dialog on
  // top.
  if (m_dialog_multi) return;
  m_dialog_multi = new CDialogMultiSlot(this);
  AddPopup(m_dialog_multi, false);
}

CAreaButtonSoft* CAreaPartEditor::SeriesButton() const { return nullptr; }

void CAreaPartEditor::AddSeries(unsigned int, unsigned int, unsigned int) {}

// Each branch reads its dialog's values, clears the pointer and only then applies, on Cancel too,
// so the dialog can be opened again. The rectangle is the one at closing time, not at opening.
void CAreaPartEditor::OnClose(CArea2* popup, TModalResult result) {
  const CRect rect = m_grid_main->GetSelectionRect();
  // The part may have been released while the dialog was open, in which case OK changes nothing.
  const bool apply = result == MODAL_RESULT_OK && m_part;
  if (popup == m_dialog_channel) {
    const unsigned value = m_dialog_channel->GetValue();
    m_dialog_channel = nullptr;
    // A value of 0 is refused, since subtracting 1 would wrap to a huge offset.
    if (apply && value >= 1) ApplyChannel(value - 1, rect);
  } else if (popup == m_dialog_range) {
    const unsigned minimum = m_dialog_range->GetMin();
    const unsigned maximum = m_dialog_range->GetMax();
    m_dialog_range = nullptr;
    if (apply) ApplyRange(minimum, maximum, rect);
  } else if (popup == m_dialog_multi) {
    const unsigned count = m_dialog_multi->GetCount();
    const unsigned minimum = m_dialog_multi->GetMin();
    const unsigned maximum = m_dialog_multi->GetMax();
    m_dialog_multi = nullptr;
    // Held by Insert, the button is still down: the dialog took the key's release.
    if (CAreaButtonSoft* held = SeriesButton()) held->ClickUp();
    if (apply) AddSeries(count, minimum, maximum);
  } else {
    OnCloseOther(popup, result, rect);
  }
}

void CAreaPartEditor::OnCloseOther(CArea2*, TModalResult, const CRect&) {}

// Keys.

CAreaButtonSoft* CAreaPartEditor::KeyButton(int key, bool) const {
  switch (key) {
    case SDLK_RETURN: return m_buttons[SHARED_CHANGE];
    case SDLK_ESCAPE: return m_buttons[SHARED_CLOSE];
    case SDLK_f: return m_buttons[SHARED_FLIP];
    default: return nullptr;
  }
}

void CAreaPartEditor::OnKeyDown(int key, bool& handled) {
  if (key == SDLK_TAB) {
    handled = true;
    // From anywhere but the types grid, Tab goes to the types grid first. UpdateControls then lets
    // the editor repaint its focus.
    SetFocus(GetFocus() == m_grid_available ? static_cast<CArea2*>(m_grid_main) : m_grid_available);
    UpdateControls();
    return;
  }
  CAreaButtonSoft* button = KeyButton(key, true);
  if (!button) return;
  handled = true;
  // A key presses the button like a pointer would; the matching ClickUp comes from OnKeyUp.
  button->ClickDown();
}

void CAreaPartEditor::OnKeyUp(int key, bool& handled) {
  // The release of Tab is swallowed because its press was already handled.
  if (key == SDLK_TAB) {
    handled = true;
    return;
  }
  CAreaButtonSoft* button = KeyButton(key, false);
  if (!button) return;
  handled = true;
  button->ClickUp();
}

// Layout: the types grid top left, the main grid beside it, the buttons on the right, the diagram
// below.

int CAreaPartEditor::RightColumn() const { return static_cast<int>(GetWidth()) - c_button_width; }

// Returns the left edge for what follows the Add and Remove column, and hands the grid height back
// through the reference. LayoutMainGrid takes both values.
int CAreaPartEditor::LayoutShared(int& grid_height) {
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  // A width of 1200 gives 300. For 240 the sum is -20, and the lower bound makes it 1.
  const int grid_width = std::max(width / 3 - 100, 1);
  grid_height = static_cast<int>(height * 0.5);
  m_grid_available->SetRect(NonEmptyRectOf(0, 0, grid_width, grid_height));
  // Read after SetRect, because the diagram hangs below the grid's new bottom edge with a margin
  // of 4 on the other sides.
  const int bottom = m_grid_available->GetBottom();
  if (m_diagram) m_diagram->SetRect(NonEmptyRectOf(4, bottom + c_gap, width - 8, height - bottom - c_gap - 4));
  const int add_left = grid_width + c_gap;
  m_buttons[SHARED_ADD]->SetRect(NonEmptyRectOf(add_left, 0, c_button_width, c_button_height));
  m_buttons[SHARED_REMOVE]->SetRect(NonEmptyRectOf(add_left, c_button_height + c_gap, c_button_width, c_button_height));
  return add_left + c_button_width + c_gap;
}

// Places the buttons downwards in the order given, one button height plus a gap apart.
void CAreaPartEditor::StackButtons(int left, int top, std::initializer_list<unsigned int> buttons) {
  for (unsigned int button : buttons) {
    m_buttons[button]->SetRect(NonEmptyRectOf(left, top, c_button_width, c_button_height));
    top += c_button_height + c_gap;
  }
}

void CAreaPartEditor::LayoutMainGrid(int left, int grid_height) {
  const int right = RightColumn();
  m_grid_main->SetRect(NonEmptyRectOf(left, 0, right - c_gap - left, grid_height));
  // Close lines up with the bottom edge of the main grid, so the grid has to be placed first.
  m_buttons[SHARED_CLOSE]->SetRect(
      NonEmptyRectOf(right, m_grid_main->GetBottom() - c_button_height, c_button_width, c_button_height));
}

// Clipboard.

void CAreaPartEditor::ReadClipboard(std::vector<CPrxClipSlot>* slots, std::vector<CPrxClipRange>& ranges) const {
  for (unsigned i = 0; i < ClipboardOf(GetProxy())->GetCount(); ++i) {
    const CPrxClip clip = ClipboardOf(GetProxy())->GetItem(i);
    if (clip.GetType() == ctSlot && slots) {
      slots->push_back(clip.GetSlot());
    } else if (clip.GetType() == ctRange) {
      ranges.push_back(clip.GetRange());
    }
  }
}

// Adds behind what the clipboard already holds, so a caller that wants to replace the contents
// clears it first.
void CAreaPartEditor::AddToClipboard(const std::vector<CPrxPersSlot*>& slots) const {
  for (CPrxPersSlot* slot : slots) {
    CPrxClip clip;
    clip = *slot;
    ClipboardOf(GetProxy())->Add(clip);
  }
}

void CAreaPartEditor::AddToClipboard(const std::vector<CPrxPersRange*>& ranges) const {
  for (CPrxPersRange* range : ranges) {
    CPrxClip clip;
    clip = *range;
    ClipboardOf(GetProxy())->Add(clip);
  }
}
