/*
 * Keeps one current colour in step with the library tabs, the swatches and the faders. The
 * controls report to OnChange: a tab changes only the library selection, and UpdateObserver then
 * refills the swatches, while a swatch or a fader sets the colour and reports it to the owner. No
 * selected library means the manual mix, in which the faders take the place of the scroll bar and
 * the swatches. UpdateControls brings tabs, scroll bar, faders and OK in line with this state and
 * has to follow each change of it.
 */
#include "dialogs/DialogProgrammerColour.h"

#include <algorithm>

#include "app/Notify.h"
#include "dialogs/DialogKeys.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogParts.h"
#include "proxy/ProxyPersonality.h"
#include "proxy/PrxColourItem.h"
#include "proxy/PrxColourLibrary.h"
#include "proxy/PrxColourManager.h"
#include "proxy/PrxOptions.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaFaderSoft.h"
#include "ui/AreaScrollbar.h"
#include "ui/AreaSwatch.h"

namespace {

// The faders only store the attribute they stand for.
constexpr TAttribute c_fader_attribute = 4;
// Red, green, blue and white, the order in which UpdateControls and OnChange also index the
// faders.
const CColour8 c_fader_bars[4] = {
    CColour8(255, 0, 0, 255), CColour8(0, 255, 0, 255), CColour8(0, 0, 255, 255), CColour8(255, 255, 255, 255)};
constexpr int c_scroll_width = 40;
constexpr int c_button_column = 100;
// Below this width the dialog places only its caption and its swatches.
constexpr unsigned int c_width_minimum = 200;
constexpr const char* c_standard = "Standard";

}  // namespace

CDialogProgrammerColour::CDialogProgrammerColour(CArea2* parent, CProxyPersonality* personality)
    : CArea2(parent, false, c_width, c_height) {
  SetClassName("CDialogProgrammerColour");
  // Before the children, which copy the colours.
  SetColourBrush(dialoglayout::c_colour_brush);
  m_caption = dialogparts::NewCaption(this, "Select Colour");
  AddArea(m_caption);
  m_ok = dialogparts::NewButton(this, "Ok", true, [this](CArea2* sender) { OnChange(sender); });
  m_ok->SetEnabled(false);
  AddArea(m_ok);
  m_cancel = dialogparts::NewButton(this, "Cancel", true, [this](CArea2* sender) { OnChange(sender); });
  AddArea(m_cancel);
  m_scroll = new CAreaScrollbar(this, false);
  m_scroll->SetOnChange([this](CArea2* sender) { OnChange(sender); });
  AddArea(m_scroll);
  for (unsigned int i = 0; i < 4; ++i) {
    m_faders[i] = new CAreaFaderSoft(this, c_fader_attribute, true, ORIENTATION_VERTICAL);
    m_faders[i]->SetColourBar(c_fader_bars[i]);
    m_faders[i]->SetOnChange([this](CArea2* sender) { OnChange(sender); });
    AddArea(m_faders[i], true);
  }
  // Without a personality there are no libraries: the manual mix is the only tab, and the
  // destructor has no options to write to.
  if (personality) {
    m_options = personality->GetOptions();
    m_colour_manager = personality->GetColourManager();
  }
  // Made even without a colour manager, because GetLibrary reads the library selection unchecked.
  m_selection_library = std::make_unique<CSelection<CPrxColourLibrary>>();
  m_selection_colour = std::make_unique<CSelection<CPrxColourItem>>();
  if (m_colour_manager) {
    // The first library is chosen before the dialog observes the selection, so this change is not
    // reported to a dialog that has no tabs yet.
    m_selection_library->Set(m_colour_manager->GetItem(std::string(c_standard)), true);
    AddSubject(m_colour_manager);
  }
  AddSubject(m_selection_library.get());
  AddSubject(m_selection_colour.get());
  Load();
  UpdateControls();
}

CDialogProgrammerColour::~CDialogProgrammerColour() {
  if (m_colour_manager) RemoveSubject(m_colour_manager);
  RemoveSubject(m_selection_library.get());
  RemoveSubject(m_selection_colour.get());
  // GetLibrary needs the library selection, so this runs before the resets below. The manual mix
  // has no library, and a negative index has no unsigned form; both leave the remembered tab as it
  // was.
  if (const CPrxColourLibrary* library = GetLibrary(); library && m_options) {
    const int index = library->GetIndex();
    if (index >= 0) m_options->SetTabColour(static_cast<uint32_t>(index));
  }
  m_selection_colour.reset();
  m_selection_library.reset();
}

void CDialogProgrammerColour::Set(const CColour16& colour) {
  // With both colours equal, this call does not enable OK; the initial colour is also what Cancel
  // goes back to. The owner's change callback is not called.
  m_colour_initial = colour;
  m_colour = colour;
  UpdateControls();
}

std::string CDialogProgrammerColour::GetLabel() const {
  const CPrxColourItem* item = m_selection_colour ? m_selection_colour->GetItem(0) : nullptr;
  return item ? item->GetLabel() : std::string();
}

void CDialogProgrammerColour::Load() {
  for (CAreaButtonSoft* tab : m_tabs) RemoveArea(tab);
  m_tabs.clear();
  const unsigned int libraries = m_colour_manager ? m_colour_manager->GetCount() : 0;
  // Tab k must stand for library k of the manager: OnChange passes the tab's position to GetItem,
  // and UpdateControls compares it with IndexOf.
  for (unsigned int k = 0; k < libraries; ++k) {
    m_tabs.push_back(dialogparts::NewButton(this, m_colour_manager->GetItem(k)->GetLabel().c_str(), false,
                                            [this](CArea2* sender) { OnChange(sender); }));
  }
  m_tabs.push_back(dialogparts::NewButton(this, "Manual Mix", true, [this](CArea2* sender) { OnChange(sender); }));
  for (CAreaButtonSoft* tab : m_tabs) AddArea(tab);
}

void CDialogProgrammerColour::BuildSwatches() {
  m_columns = c_columns;
  // The default height of 600 gives 12 rows and 48 swatches; a height of 550 gives 8 rows and 32
  // swatches.
  m_rows = GetHeight() < c_height_small ? c_rows_small : c_rows;
  for (CAreaSwatch* swatch : m_swatches) RemoveArea(swatch);
  m_swatches.clear();
  for (unsigned int i = 0; i < m_columns * m_rows; ++i) {
    auto* swatch = new CAreaSwatch(this);
    swatch->SetOnClick([this](CArea2* sender) { OnChange(sender); });
    swatch->SetOnDblClick([this](CArea2* sender) { OnDblClick(sender); });
    AddArea(swatch);
    m_swatches.push_back(swatch);
  }
  SetSwatches();
}

CPrxColourItem* CDialogProgrammerColour::ColourAt(unsigned int swatch) const {
  const CPrxColourLibrary* library = GetLibrary();
  // The offset counts rows, not colours: with 4 columns and an offset of 3, swatch 5 shows item 5
  // + 3 * 4 = 17.
  return library ? library->GetItem(swatch + m_scroll_offset * m_columns) : nullptr;
}

void CDialogProgrammerColour::SetSwatches() {
  for (unsigned int i = 0; i < m_swatches.size(); ++i) {
    CAreaSwatch* swatch = m_swatches[i];
    if (const CPrxColourItem* item = ColourAt(i)) {
      swatch->SetColourPen(item->GetColour());
      swatch->SetLabel(item->GetLabel());
      // Follows the dialog's own visibility, so that filling the grid of a hidden dialog does not
      // bring up its swatches.
      swatch->SetVisible(GetVisible());
    } else {
      swatch->SetVisible(false);
    }
  }
  Invalidate();
}

void CDialogProgrammerColour::ArrangeSwatches(const CRect& area) {
  // The reduced width is also the step from column to column. An area 400 wide with 4 columns
  // gives 98, so the swatches start at 0, 98, 196 and 294 from its left edge and 8 pixels stay
  // free on the right.
  const int width = area.GetWidth() / static_cast<int>(m_columns) - 2;
  const int height = area.GetHeight() / static_cast<int>(m_rows);
  for (unsigned int i = 0; i < m_swatches.size(); ++i) {
    const int column = static_cast<int>(i % m_columns);
    const int row = static_cast<int>(i / m_columns);
    m_swatches[i]->SetTopLeft(CPoint(area.GetLeft() + width * column, height * row));
    m_swatches[i]->SetWidthAndHeight(static_cast<unsigned int>(std::max(width, 0)),
                                     static_cast<unsigned int>(std::max(height, 0)));
  }
}

unsigned int CDialogProgrammerColour::RowsNeeded() const {
  const CPrxColourLibrary* library = GetLibrary();
  // Rounds up: 48 colours in 4 columns give 51 / 4 = 12 rows, 49 give 52 / 4 = 13. Without a
  // library no rows are needed.
  return library ? (library->GetCount() + m_columns - 1) / m_columns : 0;
}

void CDialogProgrammerColour::UpdateControls() {
  const CPrxColourLibrary* library = GetLibrary();
  // Stays -1 in the manual mix, which matches no library tab.
  const int shown = library && m_colour_manager ? m_colour_manager->IndexOf(library) : -1;
  if (library) {
    const unsigned int total = RowsNeeded();
    // The scroll bar leaves a position past a library that fits alone; the grid must not start there.
    const unsigned int last = total > m_rows ? total - m_rows : 0;
    // With 13 rows needed and 12 shown the last offset is 1, so an offset of 3 left by a longer
    // library becomes 1. The swatches are filled again because ColourAt counts from the offset.
    if (m_scroll_offset > last) {
      m_scroll_offset = last;
      SetSwatches();
    }
    m_scroll->Set(total, m_rows, m_scroll_offset);
  }
  for (size_t k = 0; k < m_tabs.size(); ++k) {
    const bool manual = k + 1 == m_tabs.size();
    m_tabs[k]->SetOn(manual ? !library : static_cast<int>(k) == shown);
  }
  ApplyVisibility();
  m_faders[0]->SetLevel(m_colour.GetFloatRed());
  m_faders[1]->SetLevel(m_colour.GetFloatGreen());
  m_faders[2]->SetLevel(m_colour.GetFloatBlue());
  m_faders[3]->SetLevel(m_colour.GetFloatCold());
  // OK is only ever enabled here, not disabled, so it stays available when a later mix comes back
  // to the initial colour.
  if (!(m_colour == m_colour_initial)) m_ok->SetEnabled(true);
}

void CDialogProgrammerColour::ApplyVisibility() {
  const bool library = GetLibrary() != nullptr;
  m_scroll->SetVisible(GetVisible() && library);
  for (CAreaFaderSoft* fader : m_faders) fader->SetVisible(GetVisible() && !library);
}

void CDialogProgrammerColour::SetVisible(bool visible) {
  // The base goes first because ApplyVisibility reads GetVisible. Showing the dialog must still
  // leave hidden the controls of the other mode and the swatches without a colour.
  CArea2::SetVisible(visible);
  ApplyVisibility();
  for (unsigned int i = 0; i < m_swatches.size(); ++i) m_swatches[i]->SetVisible(visible && ColourAt(i));
}

void CDialogProgrammerColour::ReportChange() { m_on_change.Call(this); }

void CDialogProgrammerColour::OnChange(CArea2* sender) {
  if (sender == m_ok) {
    SetModalResult(MODAL_RESULT_OK);
    return;
  }
  if (sender == m_cancel) {
    SetModalResult(MODAL_RESULT_CANCEL);
    // The restored colour is reported too, so an owner that followed each change goes back to the
    // initial one.
    m_colour = m_colour_initial;
    ReportChange();
    return;
  }
  if (sender == m_scroll) {
    // The bar already stands at its new position, so only the swatches have to follow.
    m_scroll_offset = m_scroll->GetScroll();
    SetSwatches();
    return;
  }
  if (auto tab = std::find(m_tabs.begin(), m_tabs.end(), sender); tab != m_tabs.end()) {
    // The last tab is the manual mix whatever the language calls it.
    const auto k = static_cast<unsigned int>(tab - m_tabs.begin());
    // Once the manager is gone, a library tab has nothing to look up and clears the selection as
    // the manual mix does. The swatches and controls follow through UpdateObserver.
    if (k + 1 == m_tabs.size() || !m_colour_manager) {
      m_selection_library->Clear(false);
    } else {
      m_selection_library->Set(m_colour_manager->GetItem(k), false);
    }
    return;
  }
  if (auto swatch = std::find(m_swatches.begin(), m_swatches.end(), sender); swatch != m_swatches.end()) {
    CPrxColourItem* item = ColourAt(static_cast<unsigned int>(swatch - m_swatches.begin()));
    // A swatch beyond the last colour of the library stands for nothing and changes nothing.
    if (!item) return;
    m_selection_colour->Set(item, false);
    m_colour = item->GetColour();
    ReportChange();
    // The colour selection's own notice may have updated the controls before m_colour was set, so
    // they are updated again with the new colour.
    UpdateControls();
    return;
  }
  if (std::find(std::begin(m_faders), std::end(m_faders), sender) != std::end(m_faders)) {
    // All four levels are read whichever fader moved, so the colour is always the whole mix shown.
    m_colour.SetRed(m_faders[0]->GetLevel());
    m_colour.SetGreen(m_faders[1]->GetLevel());
    m_colour.SetBlue(m_faders[2]->GetLevel());
    m_colour.SetCold(m_faders[3]->GetLevel());
    UpdateControls();
    ReportChange();
  }
}

void CDialogProgrammerColour::OnDblClick(CArea2* sender) {
  const auto swatch = std::find(m_swatches.begin(), m_swatches.end(), sender);
  if (swatch == m_swatches.end()) return;
  CPrxColourItem* item = ColourAt(static_cast<unsigned int>(swatch - m_swatches.begin()));
  if (!item) return;
  m_selection_colour->Set(item, false);
  // The press before it chose the same colour; the label and the colour returned must agree.
  m_colour = item->GetColour();
  UpdateControls();
  ReportChange();
  SetModalResult(MODAL_RESULT_OK);
}

void CDialogProgrammerColour::UpdateObserver(CSubject* subject, unsigned int code) {
  if (subject == m_selection_library.get()) {
    UpdateObserverSelectionLibrary(code);
  } else if (subject == m_selection_colour.get()) {
    UpdateObserverSelectionColour(code);
  } else if (subject == m_colour_manager && code == NOTIFY_RELEASE) {
    // The libraries go with it; their selections follow by themselves.
    RemoveSubject(m_colour_manager);
    // From here on the null pointer keeps the destructor from removing the subject a second time
    // and OnChange from asking it for a library.
    m_colour_manager = nullptr;
  }
}

void CDialogProgrammerColour::UpdateObserverSelectionLibrary(unsigned int) {
  SetSwatches();
  // A colour chosen in the former library no longer counts, so its label is dropped with it.
  // m_colour itself stays, and in the manual mix the faders start from it.
  m_selection_colour->Clear(false);
  UpdateControls();
}

void CDialogProgrammerColour::UpdateObserverSelectionColour(unsigned int) { UpdateControls(); }

void CDialogProgrammerColour::OnMouseWheel(const CPoint&, int steps, bool& handled) {
  if (!GetEnabled()) return;
  if (GetLibrary()) {
    // Only the direction counts: a turn of -3 scrolls forward and is handed on as -1, a turn of 3
    // goes back as 1. The bar is asked first whether it can still move that way.
    const bool forward = steps < 1;
    // The bar reports the move, which moves the swatches.
    if (forward ? m_scroll->IncrementPossible() : m_scroll->DecrementPossible()) m_scroll->Wheel(forward ? -1 : 1);
    UpdateControls();
  }
  // Also set while the faders are shown, where the wheel moves nothing.
  handled = true;
}

void CDialogProgrammerColour::OnKeyDown(int key, bool& handled) {
  if (dialogkeys::PressButtonForKey(key, true, m_ok, m_cancel)) handled = true;
}

void CDialogProgrammerColour::OnKeyUp(int key, bool& handled) {
  if (dialogkeys::PressButtonForKey(key, false, m_ok, m_cancel)) handled = true;
}

void CDialogProgrammerColour::OnResize() {
  const int content_left = dialoglayout::PlaceCaption(*this, *m_caption);
  // The row count depends on the height, so the swatches are made anew on each resize and need
  // ArrangeSwatches below to give them their places.
  BuildSwatches();
  if (GetWidth() <= c_width_minimum) return;
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  std::vector<CArea2*> column(m_tabs.begin(), m_tabs.end());
  column.push_back(m_ok);
  column.push_back(m_cancel);
  CRect strip(c_button_column, height);
  strip.SetLeft(width - static_cast<int>(m_caption->GetWidth()) - static_cast<int>(m_cancel->GetWidth()) / 2);
  // The tabs, OK and Cancel share one column, which is placed first: the scroll bar and the faders
  // take their right limit from the left edge of Cancel.
  ArrangeControls(column, strip, 0, ORIENTATION_VERTICAL);
  m_scroll->SetWidthAndHeight(c_scroll_width, GetHeight());
  m_scroll->SetTopLeft(CPoint(std::max(m_cancel->GetLeft() - c_scroll_width, 0), 0));
  CRect swatches(std::max(width - 2 * static_cast<int>(m_scroll->GetWidth()) - static_cast<int>(m_ok->GetWidth()) -
                              2 * dialoglayout::c_gap,
                          0),
                 height);
  swatches.SetLeft(static_cast<int>(m_caption->GetWidth()) + dialoglayout::c_gap);
  ArrangeSwatches(swatches);
  // The faders fill the room from the caption to the button column. They may overlap the swatches
  // and the scroll bar, since the two groups are not shown together.
  CRect faders(std::max(m_cancel->GetLeft() - content_left - dialoglayout::c_gap, 0), height);
  faders.SetLeft(content_left);
  ArrangeControls(std::vector<CArea2*>(std::begin(m_faders), std::end(m_faders)), faders, dialoglayout::c_gap,
                  ORIENTATION_HORIZONTAL);
  // The bar learns the grid's new number of rows.
  UpdateControls();
}
