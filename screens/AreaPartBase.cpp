#include "screens/AreaPartBase.h"

#include <SDL.h>

#include <algorithm>

#include "app/App.h"
#include "app/Notify.h"
#include "core/DmxRange.h"
#include "core/Printf.h"
#include "dialogs/DialogRange.h"
#include "dialogs/DialogUnsigned.h"
#include "proxy/ProxyBuilder.h"
#include "screens/AreaDiagram.h"
#include "proxy/PrxOptions.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersRange.h"
#include "proxy/PrxSelectionPersWheel.h"
#include "proxy/SubjectList.h"
#include "screens/PasteReport.h"
#include "screens/ScreenParts.h"
#include "ui/AreaButtonSoft.h"
#include "ui/GlyphManager.h"

namespace {
using screenparts::c_pen_focused;
using screenparts::c_pen_unfocused;
constexpr unsigned int c_part_button_width = 100;
constexpr unsigned int c_part_button_height = 40;
using screenparts::c_gap;

using screenparts::RectOf;
}  // namespace

CAreaPartBase::CAreaPartBase(CArea2* parent, CProxyBuilder* builder, const char* class_name, bool add_buttons)
    : CArea2(parent, false), CScreenFace(this), m_builder(builder) {
  SetClassName(class_name);
  if (m_builder) {
    m_options = m_builder->GetOptions();
    m_selection_wheel = m_builder->GetSelectionWheel();
    m_selection_range = m_builder->GetSelectionRange();
  }
  auto button = [this](TButton which, const std::string& label, bool translate) {
    auto* created = new CAreaButtonSoft(this, true);
    if (!label.empty()) created->SetLabel(label, translate);
    created->SetOnClick(this, &CAreaPartBase::WrapperChange);
    AddArea(created);
    m_buttons[which] = created;
  };
  button(BUTTON_ADD, ">>", false);
  button(BUTTON_REMOVE, "<<", false);
  m_buttons[BUTTON_REMOVE]->SetOnClickLong(this, &CAreaPartBase::WrapperLongClick);
  button(BUTTON_CHANGE, "Change", true);
  button(BUTTON_FLIP, "Flip", true);
  button(BUTTON_CLOSE, "Close", true);
  if (add_buttons) {
    button(BUTTON_ADD_ALL, "Add All", true);
    button(BUTTON_ADD_RGB, "Add RGB", true);
    button(BUTTON_ADD_RGBW, "Add RGBW", true);
    button(BUTTON_ADD_CMY, "Add CMY", true);
    for (TButton add : {BUTTON_ADD_ALL, BUTTON_ADD_RGB, BUTTON_ADD_RGBW, BUTTON_ADD_CMY})
      m_buttons[add]->SetWidthAndHeight(c_part_button_width, c_part_button_height);
  }
  button(BUTTON_UP, "", false);
  m_buttons[BUTTON_UP]->SetIcon(CGlyphManager::Instance().Get(CGlyphManager::c_page_display, "up", 32));
  button(BUTTON_DOWN, "", false);
  m_buttons[BUTTON_DOWN]->SetIcon(CGlyphManager::Instance().Get(CGlyphManager::c_page_display, "down", 32));
  // The diagram reads its selections from the proxy root at once; without one there is none.
  if (builder) {
    m_diagram = new CAreaDiagram(this, builder);
    AddArea(m_diagram);
  }
  m_grid_available = new CAreaGrid(this, true, false);
  m_grid_available->SetColumns(1);
  m_grid_available->SetOnGetCaption(this, &CAreaPartBase::WrapperGetCaption);
  m_grid_available->SetOnGetCell(this, &CAreaPartBase::WrapperGetCell);
  m_grid_available->SetOnClick(this, &CAreaPartBase::WrapperSelect);
  m_grid_available->SetOnDblClick(this, &CAreaPartBase::WrapperDblClick);
  AddArea(m_grid_available);
  m_grid_ranges = new CAreaGridSmart<CPrxPersRange>(this, true, true);
  m_grid_ranges->SetColumns(3);
  m_grid_ranges->SetOnGetCaption(this, &CAreaPartBase::WrapperGetCaption);
  m_grid_ranges->SetOnGetCell(this, &CAreaPartBase::WrapperGetCell);
  m_grid_ranges->SetOnGetCount(this, &CAreaPartBase::WrapperGetCount);
  m_grid_ranges->SetOnGetItem(this, &CAreaPartBase::WrapperGetItem);
  m_grid_ranges->SetOnDoSelection(this, &CAreaPartBase::WrapperDoSelection);
  m_grid_ranges->SetOnRectChanged(this, &CAreaPartBase::WrapperRectChanged);
  m_grid_ranges->SetOnDblClick(this, &CAreaPartBase::WrapperDblClick);
  AddArea(m_grid_ranges);
  m_ranges = new CSubjectList<CPrxPersRange>(CSubjectList<CPrxPersRange>::c_max_default);
}

CAreaPartBase::~CAreaPartBase() {
  m_ranges->Clear(this);
  delete m_ranges;
}

void CAreaPartBase::Set(CPrxPersWheel* part) {
  if (part == m_part) return;
  TakePart(part);
}

void CAreaPartBase::TakePart(CPrxPersWheel* part) {
  if (m_part) RemoveSubject(m_part);
  m_part = part;
  if (m_part && GetVisible()) AddSubject(m_part);
  RebuildRangeList();
  RefreshAvailable();
  UpdateControls();
}

// The part is gone or the screen hidden: nothing of it may be used again.
void CAreaPartBase::ForgetPart() {
  if (m_part) RemoveSubject(m_part);
  m_part = nullptr;
  m_chosen.clear();
  RebuildRangeList();
  RefreshAvailable();
  UpdateControls();
}

void CAreaPartBase::RebuildRangeList() {
  CPrxPersWheel::SubjectListBuildRange(this, m_ranges, GetVisible() ? m_part : nullptr);
}

void CAreaPartBase::SetAvailable(std::vector<TRangeType> types) {
  m_available = std::move(types);
  for (size_t i = m_chosen.size(); i-- > 0;)
    if (std::find(m_available.begin(), m_available.end(), m_chosen[i]) == m_available.end())
      m_chosen.erase(m_chosen.begin() + static_cast<std::ptrdiff_t>(i));
}

bool CAreaPartBase::RectHasColumn(const CRect& rect, int column) {
  return column >= rect.GetLeft() && column < rect.GetLeft() + rect.GetWidth();
}

CPrxPersRange* CAreaPartBase::RangeAt(int row) const {
  if (!m_part || row < 0) return nullptr;
  return m_part->GetItemRange(static_cast<unsigned>(row));
}

void CAreaPartBase::UpdateControls() { UpdateShared(); }

void CAreaPartBase::UpdateShared() {
  const CRect rect = m_grid_ranges->GetSelectionRect();
  if (!m_part) {
    for (unsigned b = 0; b < BUTTON_COUNT; ++b)
      if (m_buttons[b] && b != BUTTON_ADD) m_buttons[b]->SetEnabled(false);
    m_buttons[BUTTON_ADD]->SetEnabled(!m_chosen.empty());
    // Without its part (its creation undone) the editor still lets the user leave.
    m_buttons[BUTTON_CLOSE]->SetEnabled(true);
    m_grid_available->SetRows(static_cast<unsigned>(m_available.size()));
    m_grid_ranges->SetRows(0);
    return;
  }
  m_grid_available->SetColourPen(GetFocus() == m_grid_available ? c_pen_focused : c_pen_unfocused);
  m_grid_ranges->SetColourPen(GetFocus() == m_grid_ranges ? c_pen_focused : c_pen_unfocused);
  const unsigned count = m_part->GetCountRange();
  const unsigned selected = m_selection_range ? m_selection_range->GetCount() : 0;
  // A selection or a cell frame left from another part has nothing of this part to act on.
  bool selected_here = false;
  for (unsigned i = 0; i < selected && !selected_here; ++i) selected_here = m_part->IndexOf(m_selection_range->GetItem(i)) >= 0;
  m_buttons[BUTTON_FLIP]->SetEnabled(selected_here);
  m_buttons[BUTTON_CHANGE]->SetEnabled(rect.GetWidth() == 1 && (rect.GetLeft() == 1 || rect.GetLeft() == 2) &&
                                       rect.GetHeight() >= 1 && rect.GetTop() >= 0 &&
                                       static_cast<unsigned>(rect.GetTop()) < count);
  const int index = selected == 1 ? m_part->IndexOf(m_selection_range->GetItem(0)) : -1;
  m_buttons[BUTTON_UP]->SetEnabled(index > 0);
  m_buttons[BUTTON_DOWN]->SetEnabled(index >= 0 && static_cast<unsigned>(index) + 1 < count);
  m_buttons[BUTTON_CLOSE]->SetEnabled(true);
  m_buttons[BUTTON_ADD]->SetEnabled(!m_chosen.empty());
  m_buttons[BUTTON_REMOVE]->SetEnabled(count != 0);
  m_grid_available->SetRows(static_cast<unsigned>(m_available.size()));
  m_grid_ranges->SetRows(count);
}

// Observers.

void CAreaPartBase::UpdateObserver(CSubject* subject, unsigned int code) {
  if (!subject) return;
  if (subject == m_options) {
    UpdateObserverOptions();
  } else if (m_part && subject == static_cast<CSubject*>(m_part)) {
    UpdateObserverWheel(code);
  } else if (subject == m_selection_range) {
    UpdateObserverSelectionRange();
  } else if (subject == m_selection_wheel) {
    // A new part is taken only when the screen is shown again.
  } else {
    for (CPrxPersRange* range : *m_ranges) {
      if (static_cast<CSubject*>(range) != subject) continue;
      UpdateObserverRange(range, code);
      return;
    }
  }
}

void CAreaPartBase::UpdateObserverOptions() {
  m_buttons[BUTTON_CHANGE]->SetLabel("Change", true);
  m_buttons[BUTTON_FLIP]->SetLabel("Flip", true);
  m_buttons[BUTTON_CLOSE]->SetLabel("Close", true);
}

void CAreaPartBase::UpdateObserverWheel(unsigned int code) {
  if (code == NOTIFY_RELEASE) {
    ForgetPart();
    return;
  }
  RebuildRangeList();
  RefreshAvailable();
  UpdateControls();
  m_grid_ranges->Invalidate();
}

void CAreaPartBase::UpdateObserverSelectionWheel() {
  Set(m_selection_wheel ? m_selection_wheel->GetItem(0) : nullptr);
}

void CAreaPartBase::UpdateObserverSelectionRange() {
  // Cleared elsewhere (another screen, an undo): the grid's cell frame goes with it.
  if (!m_selection_range || m_selection_range->GetCount() == 0) m_grid_ranges->SetSelectionRect(CRect());
  UpdateControls();
  m_grid_ranges->Invalidate();
}

void CAreaPartBase::UpdateObserverRange(CPrxPersRange* range, unsigned int code) {
  if (code == NOTIFY_RELEASE) {
    m_ranges->Erase(range);
    RemoveSubject(range);
    return;
  }
  RefreshAvailable();
  UpdateControls();
  const int index = m_part ? m_part->IndexOf(range) : -1;
  if (index >= 0) m_grid_ranges->InvalidateRow(static_cast<unsigned>(index));
}

// Grids.

void CAreaPartBase::OnGetCaption(CArea2* grid, unsigned int column, std::string& text) {
  if (grid == m_grid_available && column == 0) {
    text = CApp::Translate("Available", true);
  } else if (grid == m_grid_ranges && column < 3) {
    static const char* const c_captions[] = {"Type", "Channel", "Range"};
    text = CApp::Translate(c_captions[column], true);
  }
}

void CAreaPartBase::NameCell(TRangeType type, std::string& text, std::vector<COrlamoImage>& icons) const {
  text = CDmxRange::TypeToString(type);
  icons.push_back(CGlyphManager::Instance().Get("range", text, 32));
}

void CAreaPartBase::OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text,
                              CColour8& colour, bool& highlight, std::vector<COrlamoImage>& icons) {
  if (!m_part) return;
  if (grid == m_grid_available) {
    if (row >= m_available.size()) return;
    NameCell(m_available[row], text, icons);
    highlight = std::find(m_chosen.begin(), m_chosen.end(), m_available[row]) != m_chosen.end();
  } else if (grid == m_grid_ranges) {
    CPrxPersRange* range = RangeAt(static_cast<int>(row));
    if (!range) return;
    if (column == 0) {
      NameCell(range->GetType(), text, icons);
    } else if (column == 1) {
      text = strfmt::Printf("%u", range->GetOffset() + 1);
    } else if (column == 2) {
      text = strfmt::Printf("%u, %u", unsigned{range->GetMin()}, unsigned{range->GetMax()});
    }
    highlight = m_selection_range && m_selection_range->IsSelected(range);
  } else {
    return;
  }
  colour = highlight ? GetColourBrush() : GetColourPen();
}

void CAreaPartBase::OnSelect(CArea2* grid, unsigned int, unsigned int row) {
  if (grid != m_grid_available) return;
  m_chosen.clear();
  if (row < m_available.size()) m_chosen.push_back(m_available[row]);
  UpdateControls();
  m_grid_available->Invalidate();
}

void CAreaPartBase::OnDblClick(CArea2* grid, unsigned int, unsigned int) {
  if (!m_selection_range || !m_part) return;
  if (grid == m_grid_available) {
    if (!m_chosen.empty()) AddChosen(false);
  } else if (grid == m_grid_ranges) {
    m_selection_range->Set(m_grid_ranges->GetItems());
    Change();
  }
}

unsigned int CAreaPartBase::OnGetCount(CArea2* grid) {
  return grid == m_grid_ranges && m_part ? m_part->GetCountRange() : 0;
}

CPrxPersRange* CAreaPartBase::OnGetItem(CArea2* grid, unsigned int row) {
  return grid == m_grid_ranges ? RangeAt(static_cast<int>(row)) : nullptr;
}

void CAreaPartBase::OnDoSelection(CArea2* grid, TSelectionAction action) {
  if (grid != m_grid_ranges || !m_selection_range) return;
  switch (action) {
    case SELECTION_ACTION_CLEAR: m_selection_range->Clear(false); break;
    case SELECTION_ACTION_ADD: m_selection_range->Add(m_grid_ranges->GetItems()); break;
    case SELECTION_ACTION_SET: m_selection_range->Set(m_grid_ranges->GetItems()); break;
    case SELECTION_ACTION_TOGGLE: m_selection_range->Toggle(m_grid_ranges->GetItems()); break;
    default: break;
  }
}

// Buttons.

void CAreaPartBase::AddChosen(bool) {
  if (m_part && !m_chosen.empty()) AddRanges(this, *m_part, m_chosen);
}

void CAreaPartBase::OnChange(CArea2* area) {
  if (area == m_grid_ranges) {
    UpdateControls();
    return;
  }
  if (area == m_buttons[BUTTON_CLOSE]) {
    ChangeView(VIEW_BACK);
    return;
  }
  if (!m_part) return;
  const unsigned selected = m_selection_range ? m_selection_range->GetCount() : 0;
  if (area == m_buttons[BUTTON_ADD]) {
    AddChosen(true);
  } else if (area == m_buttons[BUTTON_REMOVE]) {
    if (selected) m_part->Remove(std::vector<CPrxPersRange*>(m_selection_range->GetSelected()));
  } else if (area == m_buttons[BUTTON_UP] || area == m_buttons[BUTTON_DOWN]) {
    if (selected != 1) return;
    const bool up = area == m_buttons[BUTTON_UP];
    m_part->Move(m_selection_range->GetItem(0), up ? -1 : 1);
    if (up) {
      m_selection_range->Previous(m_part);
    } else {
      m_selection_range->Next(m_part);
    }
  } else if (area == m_buttons[BUTTON_FLIP]) {
    if (selected) m_part->Flip(std::vector<CPrxPersRange*>(m_selection_range->GetSelected()));
  } else if (area == m_buttons[BUTTON_CHANGE]) {
    Change();
  }
}

void CAreaPartBase::OnLongClick(CArea2* area) {
  if (m_part && area == m_buttons[BUTTON_REMOVE]) m_part->ClearRanges();
}

void CAreaPartBase::Change() {
  if (!m_part || GetPopup()) return;
  const CRect rect = m_grid_ranges->GetSelectionRect();
  CPrxPersRange* range = RangeAt(rect.GetTop());
  if (!range) return;
  if (rect.GetLeft() == 1 && rect.GetWidth() == 1) {
    m_dialog_channel = new CDialogUnsigned(this);
    m_dialog_channel->SetLabel(ChannelCaption());
    m_dialog_channel->SetMin(1);
    m_dialog_channel->SetMax(512);
    m_dialog_channel->SetValue(range->GetOffset() + 1);
    AddPopup(m_dialog_channel, false);
  } else if (rect.GetLeft() == 2) {
    m_dialog_range = new CDialogRange(this);
    m_dialog_range->Set(range->GetMin(), range->GetMax());
    AddPopup(m_dialog_range, false);
  }
}

void CAreaPartBase::OnClose(CArea2* popup, TModalResult result) {
  const CRect rect = m_grid_ranges->GetSelectionRect();
  const bool apply = result == MODAL_RESULT_OK && m_part;
  if (popup == m_dialog_channel) {
    const unsigned value = m_dialog_channel->GetValue();
    m_dialog_channel = nullptr;
    if (apply && value >= 1) ApplyChannel(value - 1, rect);
  } else if (popup == m_dialog_range) {
    const unsigned minimum = m_dialog_range->GetMin();
    const unsigned maximum = m_dialog_range->GetMax();
    m_dialog_range = nullptr;
    if (!apply || !RectHasColumn(rect, 2)) return;
    for (int row = rect.GetTop(); row < rect.GetTop() + rect.GetHeight(); ++row)
      if (CPrxPersRange* range = RangeAt(row))
        range->SetMinMax(static_cast<unsigned char>(minimum), static_cast<unsigned char>(maximum));
  } else {
    OnCloseOther(popup, result, rect);
  }
}

void CAreaPartBase::OnCloseOther(CArea2*, TModalResult, const CRect&) {}

// Keys.

CAreaButtonSoft* CAreaPartBase::KeyButton(int key) const {
  switch (key) {
    case SDLK_RETURN: return m_buttons[BUTTON_CHANGE];
    case SDLK_ESCAPE: return m_buttons[BUTTON_CLOSE];
    case SDLK_f: return m_buttons[BUTTON_FLIP];
    case SDLK_DELETE: return m_buttons[BUTTON_REMOVE];
    case SDLK_INSERT: return m_buttons[BUTTON_ADD];
    default: return nullptr;
  }
}

void CAreaPartBase::OnKeyDown(int key, bool& handled) {
  if (key == SDLK_TAB) {
    handled = true;
    SetFocus(GetFocus() == m_grid_available ? static_cast<CArea2*>(m_grid_ranges) : m_grid_available);
    UpdateControls();
    return;
  }
  CAreaButtonSoft* button = KeyButton(key);
  if (!button) return;
  handled = true;
  if (button->GetEnabled()) button->ClickDown();
}

void CAreaPartBase::OnKeyUp(int key, bool& handled) {
  if (key == SDLK_TAB) {
    handled = true;
    return;
  }
  CAreaButtonSoft* button = KeyButton(key);
  if (!button) return;
  handled = true;
  button->ClickUp();
}

// Layout: the types grid top left, the ranges grid beside it, the diagram below both.
void CAreaPartBase::OnResize() {
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  const int grid_width = std::max(width / 3 - 100, 1);
  const int grid_height = static_cast<int>(height * 0.5);
  m_grid_available->SetRect(RectOf(0, 0, grid_width, grid_height));
  const int bottom = grid_height;
  if (m_diagram) m_diagram->SetRect(RectOf(4, bottom + 4, std::max(width - 8, 1), std::max(height - bottom - 8, 1)));
  const int button_w = static_cast<int>(c_part_button_width);
  const int button_h = static_cast<int>(c_part_button_height);
  m_buttons[BUTTON_ADD]->SetRect(RectOf(grid_width + c_gap, 0, button_w, button_h));
  m_buttons[BUTTON_REMOVE]->SetRect(RectOf(grid_width + c_gap, button_h + c_gap, button_w, button_h));
  const int right = width - button_w;
  m_buttons[BUTTON_UP]->SetRect(RectOf(right, 0, button_w, button_h));
  m_buttons[BUTTON_DOWN]->SetRect(RectOf(right, 44, button_w, button_h));
  m_buttons[BUTTON_CHANGE]->SetRect(RectOf(right, 88, button_w, button_h));
  m_buttons[BUTTON_FLIP]->SetRect(RectOf(right, 132, button_w, button_h));
  const int ranges_left = grid_width + c_gap + button_w + c_gap;
  m_grid_ranges->SetRect(RectOf(ranges_left, 0, std::max(right - c_gap - ranges_left, 1), grid_height));
  m_buttons[BUTTON_CLOSE]->SetRect(RectOf(right, grid_height - button_h, button_w, button_h));
}

void CAreaPartBase::OnVisible() {
  if (!GetVisible()) {
    if (m_options) RemoveSubject(m_options);
    if (m_selection_wheel) RemoveSubject(m_selection_wheel);
    if (m_selection_range) RemoveSubject(m_selection_range);
    m_ranges->Clear(this);
    m_chosen.clear();
    if (m_part) ForgetPart();
    return;
  }
  if (m_options) AddSubject(m_options);
  if (m_selection_wheel) AddSubject(m_selection_wheel);
  if (m_selection_range) AddSubject(m_selection_range);
  CPrxPersWheel* candidate = m_selection_wheel ? m_selection_wheel->GetItem(0) : nullptr;
  if (candidate != m_part) {
    TakePart(candidate);
  } else {
    // Showing the screen shows every child, also those the controls keep hidden.
    UpdateControls();
  }
  UpdateObserverOptions();
}

// Wrappers.

void CAreaPartBase::WrapperGetCaption(void* owner, CArea2* grid, unsigned int column, std::string& text) {
  static_cast<CAreaPartBase*>(owner)->OnGetCaption(grid, column, text);
}
void CAreaPartBase::WrapperGetCell(void* owner, CArea2* grid, unsigned int column, unsigned int row,
                                   std::string& text, CColour8& colour, bool& highlight,
                                   std::vector<COrlamoImage>& icons) {
  static_cast<CAreaPartBase*>(owner)->OnGetCell(grid, column, row, text, colour, highlight, icons);
}
void CAreaPartBase::WrapperSelect(void* owner, CArea2* grid, unsigned int column, unsigned int row) {
  static_cast<CAreaPartBase*>(owner)->OnSelect(grid, column, row);
}
void CAreaPartBase::WrapperDblClick(void* owner, CArea2* grid, unsigned int column, unsigned int row) {
  static_cast<CAreaPartBase*>(owner)->OnDblClick(grid, column, row);
}
unsigned int CAreaPartBase::WrapperGetCount(void* owner, CArea2* grid) {
  return static_cast<CAreaPartBase*>(owner)->OnGetCount(grid);
}
CPrxPersRange* CAreaPartBase::WrapperGetItem(void* owner, CArea2* grid, unsigned int row) {
  return static_cast<CAreaPartBase*>(owner)->OnGetItem(grid, row);
}
void CAreaPartBase::WrapperDoSelection(void* owner, CArea2* grid, TSelectionAction action) {
  static_cast<CAreaPartBase*>(owner)->OnDoSelection(grid, action);
}
void CAreaPartBase::WrapperChange(void* owner, CArea2* area) { static_cast<CAreaPartBase*>(owner)->OnChange(area); }
void CAreaPartBase::WrapperRectChanged(void* owner, CArea2* grid) {
  static_cast<CAreaPartBase*>(owner)->OnChange(grid);
}
void CAreaPartBase::WrapperLongClick(void* owner, CArea2* area) {
  static_cast<CAreaPartBase*>(owner)->OnLongClick(area);
}
