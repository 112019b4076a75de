#include "screens/AreaPartSlotted.h"

#include <algorithm>

#include "app/App.h"
#include "app/Notify.h"
#include "core/Attribute.h"
#include "core/DmxRange.h"
#include "core/Printf.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxGobo.h"
#include "proxy/PrxOptions.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersSlotColour.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxPersonality.h"
#include "proxy/PrxSelectionPersRange.h"
#include "proxy/PrxSelectionPersSlot.h"
#include "proxy/PrxSelectionPersWheel.h"
#include "proxy/SubjectList.h"
#include "proxy/UtilitiesPrxPersonality.h"
#include "screens/AreaDiagram.h"
#include "screens/ScreenParts.h"
#include "screens/UtilitiesAttribute.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaGrid.h"
#include "ui/GlyphManager.h"

namespace {
using screenparts::c_pen_focused;
using screenparts::c_pen_unfocused;
constexpr int c_slotted_button_width = 100;
constexpr int c_slotted_button_height = 40;
using screenparts::c_gap;
constexpr unsigned int c_slotted_channel_width = 36;
constexpr unsigned int c_range_width = 66;

// The range types a gobo or prism wheel may take once each, in the order the list shows them.
constexpr TRangeType c_available[] = {rtScroll,
                                      rtIndexMsb,
                                      rtIndexLsb,
                                      rtRotateCw,
                                      rtRotateCcw,
                                      rtShake,
                                      rtFunctionManual,
                                      rtFunctionScroll,
                                      rtFunctionRotationCw,
                                      rtFunctionRotationCcw,
                                      rtFunctionShake,
                                      rtFunctionScrollRotationCw,
                                      rtFunctionScrollRotationCcw};
constexpr TRangeType c_column_types[] = {rtOn, rtShake, rtRotateCw, rtRotateCcw, rtScroll};

using screenparts::NonEmptyRectOf;

std::string MinMax(const CPrxPersRange& range) {
  return strfmt::Printf("%u, %u", range.GetMin(), range.GetMax());
}

bool IsSlotted(TPart kind) { return kind == part::Gobo || kind == part::Prism; }
}  // namespace

CAreaPartSlotted::CAreaPartSlotted(CArea2* parent, CProxyBuilder* builder)
    : CArea2(parent, false), CScreenFace(this), m_builder(builder) {
  SetClassName("CAreaPartSlotted");
  InitializeManager();
  auto button = [this](TButton which, const char* label) {
    auto* created = new CAreaButtonSoft(this, true);
    if (label) created->SetLabel(label, false);
    created->SetOnClick(this, &CAreaPartSlotted::WrapperChange);
    AddArea(created);
    m_buttons[which] = created;
  };
  button(BUTTON_ADD, ">>");
  button(BUTTON_REMOVE, "<<");
  button(BUTTON_ADD_SLOT, nullptr);
  button(BUTTON_REMOVE_SLOT, nullptr);
  button(BUTTON_CHANGE, nullptr);
  button(BUTTON_FLIP, nullptr);
  button(BUTTON_CLEAR, nullptr);
  button(BUTTON_CLOSE, nullptr);
  button(BUTTON_UP, nullptr);
  button(BUTTON_DOWN, nullptr);
  for (TButton held : {BUTTON_REMOVE, BUTTON_ADD_SLOT, BUTTON_REMOVE_SLOT})
    m_buttons[held]->SetOnClickLong(this, &CAreaPartSlotted::WrapperLongClick);
  m_buttons[BUTTON_UP]->SetIcon(CGlyphManager::Instance().Get(CGlyphManager::c_page_display, "up", 32));
  m_buttons[BUTTON_DOWN]->SetIcon(CGlyphManager::Instance().Get(CGlyphManager::c_page_display, "down", 32));
  UpdateObserverOptions();
  // The diagram reads its selections from the proxy root at once; without one there is none.
  if (builder) {
    m_diagram = new CAreaDiagram(this, builder);
    AddArea(m_diagram);
  }
  m_grid_available = new CAreaGrid(this, true, false);
  m_grid_available->SetColumns(1);
  m_grid_slot = new CAreaGrid(this, true, true);
  m_grid_slot->SetColumns(c_columns);
  // The label column takes what the fixed channel and range columns leave (OnResize).
  m_grid_slot->SetAutoWidth(false);
  for (CAreaGrid* grid : {m_grid_available, m_grid_slot}) {
    grid->SetOnGetCaption(this, &CAreaPartSlotted::WrapperGetCaption);
    grid->SetOnGetCell(this, &CAreaPartSlotted::WrapperGetCell);
    grid->SetOnClick(this, &CAreaPartSlotted::WrapperSelect);
    grid->SetOnDblClick(this, &CAreaPartSlotted::WrapperDblClick);
    AddArea(grid);
  }
  m_grid_slot->SetOnRectChanged(this, &CAreaPartSlotted::WrapperChange);
  m_slots = new CSubjectList<CPrxPersSlot>(CSubjectList<CPrxPersSlot>::c_max_default);
  m_colours = new CSubjectList<CPrxPersSlotColour>(CSubjectList<CPrxPersSlotColour>::c_max_default);
  m_ranges = new CSubjectList<CPrxPersRange>(CSubjectList<CPrxPersRange>::c_max_default);
  UpdateControls();
}

CAreaPartSlotted::~CAreaPartSlotted() {
  m_slots->Clear(this);
  m_colours->Clear(this);
  m_ranges->Clear(this);
  delete m_slots;
  delete m_colours;
  delete m_ranges;
}

void CAreaPartSlotted::InitializeManager() {
  if (!m_builder) return;
  m_options = m_builder->GetOptions();
  m_selection_wheel = m_builder->GetSelectionWheel();
  m_selection_slot = m_builder->GetSelectionSlot();
  m_selection_range = m_builder->GetSelectionRange();
  m_gobos = m_builder->GetGoboManager();
}

TRangeType CAreaPartSlotted::ColumnType(unsigned int column) {
  return column >= 2 && column < c_columns ? c_column_types[column - 2] : rtUnknown;
}

// The shown wheel.

void CAreaPartSlotted::Set(CPrxPersWheel* wheel) {
  if (wheel != m_wheel) TakeWheel(wheel);
}

void CAreaPartSlotted::TakeWheel(CPrxPersWheel* wheel) {
  if (m_wheel) RemoveSubject(m_wheel);
  m_wheel = wheel;
  if (m_wheel && GetVisible()) AddSubject(m_wheel);
  RebuildLists();
  RefreshAvailable();
  UpdateControls();
  m_grid_slot->Invalidate();
}

// The wheel is gone or the screen hidden: nothing of it may be used again.
void CAreaPartSlotted::ForgetWheel() {
  if (m_wheel) RemoveSubject(m_wheel);
  m_wheel = nullptr;
  m_chosen.clear();
  RebuildLists();
  RefreshAvailable();
  UpdateControls();
  m_grid_slot->Invalidate();
}

void CAreaPartSlotted::RebuildLists() {
  CPrxPersWheel* wheel = GetVisible() ? m_wheel : nullptr;
  CPrxPersWheel::SubjectListBuildSlot(this, m_slots, wheel);
  SubjectListBuildSlotColour(this, m_colours, wheel);
  CPrxPersWheel::SubjectListBuildRange(this, m_ranges, wheel);
}

void CAreaPartSlotted::OnVisible() {
  if (!GetVisible()) {
    for (CSubject* subject : {static_cast<CSubject*>(m_options), static_cast<CSubject*>(m_selection_wheel),
                              static_cast<CSubject*>(m_selection_slot), static_cast<CSubject*>(m_selection_range)})
      if (subject) RemoveSubject(subject);
    m_ranges->Clear(this);
    m_colours->Clear(this);
    m_slots->Clear(this);
    m_chosen.clear();
    if (m_wheel) ForgetWheel();
    return;
  }
  for (CSubject* subject : {static_cast<CSubject*>(m_options), static_cast<CSubject*>(m_selection_wheel),
                            static_cast<CSubject*>(m_selection_slot), static_cast<CSubject*>(m_selection_range)})
    if (subject) AddSubject(subject);
  if (m_selection_wheel) {
    CPrxPersWheel* candidate = m_selection_wheel->GetItem(0);
    if (candidate != m_wheel) TakeWheel(candidate);
  }
  UpdateObserverOptions();
}

// Rows and selections.

CPrxPersSlot* CAreaPartSlotted::SlotAt(int row) const {
  if (!m_wheel || row < 0) return nullptr;
  return m_wheel->GetItemSlot(static_cast<unsigned>(row));
}

CPrxPersRange* CAreaPartSlotted::WheelRangeAt(int row) const {
  if (!m_wheel || row < static_cast<int>(m_wheel->GetCountSlot())) return nullptr;
  return m_wheel->GetItemRange(static_cast<unsigned>(row) - m_wheel->GetCountSlot());
}

bool CAreaPartSlotted::IsOwn(const CPrxPersRange* range) const {
  if (!m_wheel || !range) return false;
  if (const CPrxPersSlot* slot = range->GetSlot()) return slot->GetWheel() == m_wheel && slot->IndexOf(range) >= 0;
  return range->GetWheel() == m_wheel && m_wheel->IndexOf(range) >= 0;
}

std::vector<CPrxPersSlot*> CAreaPartSlotted::OwnSlots() const {
  std::vector<CPrxPersSlot*> own;
  if (!m_wheel || !m_selection_slot) return own;
  for (CPrxPersSlot* slot : m_selection_slot->GetSelected())
    if (m_wheel->IndexOf(slot) >= 0) own.push_back(slot);
  return own;
}

std::vector<CPrxPersRange*> CAreaPartSlotted::OwnRanges() const {
  std::vector<CPrxPersRange*> own;
  if (!m_wheel || !m_selection_range) return own;
  for (CPrxPersRange* range : m_selection_range->GetSelected())
    if (IsOwn(range)) own.push_back(range);
  return own;
}

std::vector<CPrxPersRange*> CAreaPartSlotted::OwnWheelRanges() const {
  std::vector<CPrxPersRange*> own;
  for (CPrxPersRange* range : OwnRanges())
    if (!range->GetSlot()) own.push_back(range);
  return own;
}

CPrxPersSlot* CAreaPartSlotted::FirstOwnSlot() const {
  CPrxPersSlot* first = m_selection_slot ? m_selection_slot->GetItem(0) : nullptr;
  return m_wheel && m_wheel->IndexOf(first) >= 0 ? first : nullptr;
}

void CAreaPartSlotted::SelectFromGrid() {
  if (!m_selection_slot || !m_selection_range) return;
  m_selection_range->Clear(false);
  m_selection_slot->Clear(false);
  const CRect rect = m_grid_slot->GetSelectionRect();
  for (int row = rect.GetTop(); row < rect.GetTop() + rect.GetHeight(); ++row) {
    if (CPrxPersSlot* slot = SlotAt(row)) {
      m_selection_slot->Add(slot, false);
      for (int column = std::max(rect.GetLeft(), 2); column < rect.GetLeft() + rect.GetWidth(); ++column)
        if (CPrxPersRange* range = slot->GetItemRange(ColumnType(static_cast<unsigned>(column)), 0))
          m_selection_range->Add(range, false);
    } else if (CPrxPersRange* range = WheelRangeAt(row)) {
      m_selection_range->Add(range, false);
    }
  }
  UpdateControls();
}

// Available types and controls.

void CAreaPartSlotted::RefreshAvailable() {
  m_available.clear();
  if (m_wheel && IsSlotted(m_wheel->GetPart()))
    for (TRangeType type : c_available)
      if (m_wheel->GetCountRange(type) == 0) m_available.push_back(type);
  for (size_t i = m_chosen.size(); i-- > 0;)
    if (std::find(m_available.begin(), m_available.end(), m_chosen[i]) == m_available.end())
      m_chosen.erase(m_chosen.begin() + static_cast<std::ptrdiff_t>(i));
}

void CAreaPartSlotted::UpdateControls() {
  const CRect rect = m_grid_slot->GetSelectionRect();
  bool change = false, flip = false, clear = false, up = false, down = false;
  if (m_selection_range && m_wheel) {
    m_grid_available->SetColourPen(GetFocus() == m_grid_available ? c_pen_focused : c_pen_unfocused);
    m_grid_slot->SetColourPen(GetFocus() == m_grid_slot ? c_pen_focused : c_pen_unfocused);
    const std::vector<CPrxPersRange*> ranges = OwnRanges();
    flip = !ranges.empty();
    clear = flip && rect.GetLeft() >= 2;
    change = rect.GetLeft() >= 1 && rect.GetWidth() == 1 && rect.GetHeight() >= 1;
    if (ranges.size() == 1) {
      change = rect.GetLeft() == 1 || rect.GetLeft() == 2;
      const int index = ranges.front()->GetSlot() ? -1 : m_wheel->IndexOf(ranges.front());
      up = index > 0;
      down = index >= 0 && static_cast<unsigned>(index) + 1 < m_wheel->GetCountRange();
    }
    if (const CPrxPersSlot* slot = FirstOwnSlot()) {
      change = true;
      const int index = m_wheel->IndexOf(slot);
      up = index > 0;
      down = static_cast<unsigned>(index) + 1 < m_wheel->GetCountSlot();
    }
  }
  m_buttons[BUTTON_CHANGE]->SetEnabled(change);
  m_buttons[BUTTON_FLIP]->SetEnabled(flip);
  m_buttons[BUTTON_CLEAR]->SetEnabled(clear);
  m_buttons[BUTTON_UP]->SetEnabled(up);
  m_buttons[BUTTON_DOWN]->SetEnabled(down);
  m_buttons[BUTTON_ADD]->SetEnabled(!m_chosen.empty());
  m_buttons[BUTTON_REMOVE]->SetEnabled(m_wheel && m_wheel->GetCountRange() != 0);
  for (TButton always : {BUTTON_ADD_SLOT, BUTTON_REMOVE_SLOT, BUTTON_CLOSE}) m_buttons[always]->SetEnabled(true);
  m_grid_available->SetRows(static_cast<unsigned>(m_available.size()));
  m_grid_slot->SetRows(m_wheel ? m_wheel->GetCountSlot() + m_wheel->GetCountRange() : 0);
}

// Notifications.

void CAreaPartSlotted::UpdateObserver(CSubject* subject, unsigned int code) {
  if (!subject) return;
  if (subject == m_options) {
    UpdateObserverOptions(code);
  } else if (m_wheel && subject == static_cast<CSubject*>(m_wheel)) {
    UpdateObserverWheel(code);
  } else if (subject == m_selection_slot) {
    UpdateObserverSelectionSlot();
  } else if (subject == m_selection_range) {
    UpdateObserverSelectionRange();
  } else if (subject == m_selection_wheel) {
    // A new wheel is taken only when the screen is shown again.
  } else {
    for (CPrxPersSlot* slot : *m_slots)
      if (static_cast<CSubject*>(slot) == subject) return UpdateObserverSlot(slot, code);
    for (CPrxPersRange* range : *m_ranges)
      if (static_cast<CSubject*>(range) == subject) return UpdateObserverRange(range, code);
    for (CPrxPersSlotColour* colour : *m_colours)
      if (static_cast<CSubject*>(colour) == subject) return UpdateObserverSlotColour(colour, code);
  }
}

void CAreaPartSlotted::UpdateObserverOptions(unsigned int) {
  static const std::pair<TButton, const char*> c_labels[] = {
      {BUTTON_CHANGE, "Change"}, {BUTTON_FLIP, "Flip"},         {BUTTON_CLEAR, "Clear"},
      {BUTTON_CLOSE, "Close"},   {BUTTON_ADD_SLOT, "Add Slot"}, {BUTTON_REMOVE_SLOT, "Remove Slot"}};
  for (const auto& [button, label] : c_labels) m_buttons[button]->SetLabel(label, true);
}

void CAreaPartSlotted::UpdateObserverWheel(unsigned int code) {
  if (code == NOTIFY_RELEASE) {
    ForgetWheel();
    return;
  }
  RebuildLists();
  RefreshAvailable();
  UpdateControls();
  m_grid_slot->Invalidate();
}

void CAreaPartSlotted::UpdateObserverSelectionWheel() {
  if (m_selection_wheel) Set(m_selection_wheel->GetItem(0));
}

void CAreaPartSlotted::UpdateObserverSelectionSlot() {
  UpdateControls();
  m_grid_slot->Invalidate();
}

void CAreaPartSlotted::UpdateObserverSelectionRange() {
  UpdateControls();
  m_grid_slot->Invalidate();
}

void CAreaPartSlotted::InvalidateSlotRow(const CPrxPersSlot* slot) {
  const int index = m_wheel ? m_wheel->IndexOf(slot) : -1;
  m_grid_slot->InvalidateRow(index >= 0 ? static_cast<unsigned>(index) : 0u);
}

void CAreaPartSlotted::UpdateObserverSlot(CPrxPersSlot* slot, unsigned int code) {
  if (code == NOTIFY_RELEASE) {
    m_slots->Erase(slot);
    RemoveSubject(slot);
    return;
  }
  CPrxPersWheel* wheel = GetVisible() ? m_wheel : nullptr;
  SubjectListBuildSlotColour(this, m_colours, wheel);
  CPrxPersWheel::SubjectListBuildRange(this, m_ranges, wheel);
  RefreshAvailable();
  UpdateControls();
  InvalidateSlotRow(slot);
}

void CAreaPartSlotted::UpdateObserverRange(CPrxPersRange* range, unsigned int code) {
  if (code == NOTIFY_RELEASE) {
    m_ranges->Erase(range);
    RemoveSubject(range);
    return;
  }
  RefreshAvailable();
  UpdateControls();
  if (range->GetSlot()) {
    InvalidateSlotRow(range->GetSlot());
  } else if (m_wheel) {
    const int index = m_wheel->IndexOf(range);
    if (index >= 0) m_grid_slot->InvalidateRow(m_wheel->GetCountSlot() + static_cast<unsigned>(index));
  }
}

void CAreaPartSlotted::UpdateObserverSlotColour(CPrxPersSlotColour* colour, unsigned int code) {
  if (code == NOTIFY_RELEASE) {
    m_colours->Erase(colour);
    RemoveSubject(colour);
    return;
  }
  InvalidateSlotRow(colour->GetSlot());
}

// Grids.

void CAreaPartSlotted::OnGetCaption(CArea2* grid, unsigned int column, std::string& text) {
  static const char* const c_captions[c_columns] = {"Slot/Type", "Chn",      "Default", "Shake",
                                                    "Rot. CW",   "Rot. CCW", "Scroll"};
  if (grid == m_grid_available && column == 0) {
    text = CApp::Translate("Available", true);
  } else if (grid == m_grid_slot && column < c_columns) {
    text = CApp::Translate(c_captions[column], true);
  }
}

void CAreaPartSlotted::SlotCell(CPrxPersSlot* slot, unsigned int column, unsigned int row, std::string& text,
                                std::vector<COrlamoImage>& icons) {
  if (column == 0) {
    CRect rect = m_grid_slot->GetCellRect(0, static_cast<int>(row));
    rect.ShrinkToProportion(1.0f, false);
    rect.Shrink(2);
    if (rect.GetWidth() > 0 && rect.GetHeight() > 0) {
      COrlamoImage picture(static_cast<unsigned>(rect.GetWidth()), static_cast<unsigned>(rect.GetHeight()));
      static const CPrxPersonality c_no_personality;
      DrawAttribute(PartToAttribute(m_wheel->GetPart()), slot->GetArgument(), GetColourPen(), GetColourBrush(),
                    c_no_personality, picture, m_gobos);
      icons.push_back(std::move(picture));
    }
    if (slot->GetGobo()) text = slot->GetGobo()->GetLabel();
  } else if (column == 1) {
    if (const CPrxPersRange* first = slot->GetItemRange(0u)) text = strfmt::Printf("%u", first->GetOffset() + 1);
  } else if (const CPrxPersRange* range = slot->GetItemRange(ColumnType(column), 0)) {
    text = MinMax(*range);
  }
}

void CAreaPartSlotted::OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text,
                                 CColour8& colour, bool& highlight, std::vector<COrlamoImage>& icons) {
  if (!m_wheel) return;
  if (grid == m_grid_available) {
    if (row >= m_available.size()) return;
    text = CDmxRange::TypeToString(m_available[row]);
    icons.push_back(CGlyphManager::Instance().Get("range", text, 32));
    highlight = std::find(m_chosen.begin(), m_chosen.end(), m_available[row]) != m_chosen.end();
  } else if (grid == m_grid_slot) {
    if (CPrxPersSlot* slot = SlotAt(static_cast<int>(row))) {
      SlotCell(slot, column, row, text, icons);
      highlight = m_selection_slot && m_selection_slot->IsSelected(slot);
    } else if (CPrxPersRange* range = WheelRangeAt(static_cast<int>(row))) {
      if (column == 0) {
        text = CDmxRange::TypeToString(range->GetType());
        icons.push_back(CGlyphManager::Instance().Get("range", text, 32));
      } else if (column == 1) {
        text = strfmt::Printf("%u", range->GetOffset() + 1);
      } else if (column == 2) {
        text = MinMax(*range);
      }
      highlight = m_selection_range && m_selection_range->IsSelected(range);
    } else {
      return;
    }
  } else {
    return;
  }
  colour = highlight ? GetColourBrush() : GetColourPen();
}

void CAreaPartSlotted::OnSelect(CArea2* grid, unsigned int, unsigned int row) {
  if (grid != m_grid_available) return;
  m_chosen.clear();
  if (row < m_available.size()) m_chosen.push_back(m_available[row]);
  UpdateControls();
  m_grid_available->Invalidate();
}

// Layout: the types grid top left, the slot grid beside it, the buttons on the right, the diagram
// below.
void CAreaPartSlotted::OnResize() {
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  const int grid_width = width / 3 - 100;
  const int grid_height = static_cast<int>(height * 0.5);
  m_grid_available->SetRect(NonEmptyRectOf(0, 0, grid_width, grid_height));
  const int bottom = m_grid_available->GetBottom();
  if (m_diagram) m_diagram->SetRect(NonEmptyRectOf(4, bottom + c_gap, width - 8, height - bottom - c_gap - 4));
  const int add_left = m_grid_available->GetLeft() + static_cast<int>(m_grid_available->GetWidth()) + c_gap;
  m_buttons[BUTTON_ADD]->SetRect(NonEmptyRectOf(add_left, 0, c_slotted_button_width, c_slotted_button_height));
  m_buttons[BUTTON_REMOVE]->SetRect(NonEmptyRectOf(add_left, c_slotted_button_height + c_gap, c_slotted_button_width, c_slotted_button_height));
  const int right = width - c_slotted_button_width;
  int top = 0;
  auto stack = [&](TButton button, int left, int button_width) {
    m_buttons[button]->SetRect(NonEmptyRectOf(left, top, button_width, c_slotted_button_height));
  };
  stack(BUTTON_ADD_SLOT, right, c_slotted_button_width);
  top += c_slotted_button_height + c_gap;
  stack(BUTTON_REMOVE_SLOT, right, c_slotted_button_width);
  top += c_slotted_button_height + c_gap;
  const int half = (c_slotted_button_width - c_gap) / 2;
  stack(BUTTON_UP, right, half);
  stack(BUTTON_DOWN, right + half + c_gap, width - (right + half + c_gap));
  top += c_slotted_button_height + c_gap;
  for (TButton button : {BUTTON_CHANGE, BUTTON_FLIP, BUTTON_CLEAR}) {
    stack(button, right, c_slotted_button_width);
    top += c_slotted_button_height + c_gap;
  }
  const int slot_left = add_left + c_slotted_button_width + c_gap;
  m_grid_slot->SetRect(NonEmptyRectOf(slot_left, 0, right - slot_left - c_gap, grid_height));
  m_buttons[BUTTON_CLOSE]->SetRect(
      NonEmptyRectOf(right, m_grid_slot->GetBottom() - c_slotted_button_height, c_slotted_button_width, c_slotted_button_height));
  m_grid_slot->SetCustomWidth(1, c_slotted_channel_width);
  for (unsigned column = 2; column < c_columns; ++column) m_grid_slot->SetCustomWidth(column, c_range_width);
  m_grid_slot->SetCustomWidth(0, m_grid_slot->GetColumnWidthLeft(0, 0));
}

// Wrappers.

void CAreaPartSlotted::WrapperGetCaption(void* owner, CArea2* grid, unsigned int column, std::string& text) {
  static_cast<CAreaPartSlotted*>(owner)->OnGetCaption(grid, column, text);
}
void CAreaPartSlotted::WrapperGetCell(void* owner, CArea2* grid, unsigned int column, unsigned int row,
                                      std::string& text, CColour8& colour, bool& highlight,
                                      std::vector<COrlamoImage>& icons) {
  static_cast<CAreaPartSlotted*>(owner)->OnGetCell(grid, column, row, text, colour, highlight, icons);
}
void CAreaPartSlotted::WrapperSelect(void* owner, CArea2* grid, unsigned int column, unsigned int row) {
  static_cast<CAreaPartSlotted*>(owner)->OnSelect(grid, column, row);
}
void CAreaPartSlotted::WrapperDblClick(void* owner, CArea2* grid, unsigned int column, unsigned int row) {
  static_cast<CAreaPartSlotted*>(owner)->OnDblClick(grid, column, row);
}
void CAreaPartSlotted::WrapperChange(void* owner, CArea2* area) {
  static_cast<CAreaPartSlotted*>(owner)->OnChange(area);
}
void CAreaPartSlotted::WrapperLongClick(void* owner, CArea2* area) {
  static_cast<CAreaPartSlotted*>(owner)->OnLongClick(area);
}
