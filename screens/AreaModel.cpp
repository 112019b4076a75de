/*
 * Shows one model for editing: grids of its modes, subs and parts, button columns beside them and
 * a diagram below. Becoming visible makes the screen observe the shared selections and take the
 * selected user model through Set; hiding undoes both. Row clicks only change those selections,
 * whose notifications return through UpdateObserver, which recounts rows, rules the buttons and
 * repaints the grids. What the grids list is worked out afresh from the selections each time,
 * falling back from sub to mode to model. Observing the model's subs and parts is put off to a
 * timer, so a model just set has its modes observed first.
 */
#include "screens/AreaModel.h"

#include <cstdio>
#include <initializer_list>

#include "app/App.h"
#include "app/Notify.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxOptions.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersMode.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/PrxSelectionPersSub.h"
#include "proxy/PrxSelectionPersWheel.h"
#include "proxy/UtilitiesPrxPersonality.h"
#include "screens/AreaDiagram.h"
#include "screens/ScreenParts.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaGrid.h"
#include "ui/AreaScrollbar.h"
#include "ui/AreaTextCache.h"
#include "ui/FontManager.h"
#include "ui/GlyphManager.h"

namespace {

using screenparts::c_pen_focused;
using screenparts::c_pen_unfocused;
// Pixels between neighbouring widgets. With the grid spacing below it fixes the button columns
// beside the first two grids: 108 less a gap of 4 on either side leaves 100.
constexpr unsigned int c_model_gap = 4;
// Between a grid and the next grid: the button column and a gap on either side.
constexpr int c_grid_spacing = 108;
// The channel column keeps this width however wide the grid gets; only the label column follows
// the grid, in OnResize.
constexpr unsigned int c_mode_channel_width = 60;
// Taken off the grid's width to get the label column: a grid 300 wide gives labels 220 and
// channels 60, which leaves 20 over.
constexpr unsigned int c_mode_label_margin = 80;
// The text of row 0 in the mode and sub grids. That row stands for having nothing selected at that
// level, so every real item sits one row below its index.
constexpr const char* c_main = "[Main]";

// The buttons that carry a text, with their captions, in the order they are relabelled.
struct TextButton {
  CAreaModel::TButton button;
  const char* caption;
};
// The four arrow buttons are absent because they carry icons, set once in CreateControls, and need
// no new text when the options change.
constexpr TextButton c_text_buttons[] = {
    {CAreaModel::BUTTON_MODE_ADD, "Add"},     {CAreaModel::BUTTON_MODE_REMOVE, "Remove"},
    {CAreaModel::BUTTON_RENAME, "Rename"},    {CAreaModel::BUTTON_PROPERTIES, "Properties"},
    {CAreaModel::BUTTON_SUB_ADD, "Add"},      {CAreaModel::BUTTON_SUB_REMOVE, "Remove"},
    {CAreaModel::BUTTON_PART_ADD, "Add"},     {CAreaModel::BUTTON_PART_REMOVE, "Remove"},
    {CAreaModel::BUTTON_EDIT, "Edit"},        {CAreaModel::BUTTON_CLOSE, "Close"},
};

// The order in which the buttons join the screen, and so their drawing order.
constexpr CAreaModel::TButton c_creation_order[] = {
    CAreaModel::BUTTON_MODE_ADD,  CAreaModel::BUTTON_MODE_REMOVE, CAreaModel::BUTTON_RENAME,
    CAreaModel::BUTTON_PROPERTIES, CAreaModel::BUTTON_SUB_ADD,    CAreaModel::BUTTON_SUB_REMOVE,
    CAreaModel::BUTTON_PART_ADD,  CAreaModel::BUTTON_PART_REMOVE, CAreaModel::BUTTON_EDIT,
    CAreaModel::BUTTON_CLOSE,     CAreaModel::BUTTON_MODE_UP,     CAreaModel::BUTTON_MODE_DOWN,
    CAreaModel::BUTTON_PART_UP,   CAreaModel::BUTTON_PART_DOWN,
};

using screenparts::RectOf;

// Frees what the widgets of a hidden tree keep for painting.
void ReleasePictures(CArea2& area) {
  if (auto* grid = dynamic_cast<CAreaGrid*>(&area)) {
    grid->ReleasePictures();
  } else if (auto* button = dynamic_cast<CAreaButtonSoft*>(&area)) {
    button->ReleasePictures();
  } else if (auto* bar = dynamic_cast<CAreaScrollbar*>(&area)) {
    bar->ReleasePictures();
  }
  // Runs for every widget, also for one of none of the three kinds, so that a plain container does
  // not hide the grids or buttons inside it.
  for (unsigned int i = 0; i < area.GetCountArea(); ++i)
    if (CArea2* child = area.GetItemArea(i)) ReleasePictures(*child);
}

}  // namespace

// The steps depend on each other: the focus needs the grid that CreateControls makes, and
// UpdateControls needs both grids and buttons. No model is set yet, so the screen starts with
// empty grids and disabled buttons until OnVisible brings one.
CAreaModel::CAreaModel(CArea2* parent, CProxyBuilder* builder)
    : CArea2(parent, false), CScreenFace(this), m_proxy(builder) {
  SetClassName("CAreaModel");
  InitializeManagers();
  CreateControls();
  SetFocus(m_grid_mode);
  UpdateControls();
}

// The subject lists detach the screen with themselves; the base frees the controls.
CAreaModel::~CAreaModel() {
  m_list_wheels.Clear(this);
  m_list_subs.Clear(this);
  m_list_modes.Clear(this);
}

void CAreaModel::InitializeManagers() {
  // Without a builder there are no selections to work with; the methods below test those pointers
  // before they use them.
  if (!m_proxy) return;
  m_options = m_proxy->GetOptions();
  m_selection_model = m_proxy->GetSelectionUserModel();
  m_selection_mode = m_proxy->GetSelectionMode();
  m_selection_sub = m_proxy->GetSelectionSub();
  m_selection_wheel = m_proxy->GetSelectionWheel();
}

void CAreaModel::CreateControls() {
  // All buttons are made first, in the order of the enumeration, so that each index in m_buttons
  // is valid before handlers, icons and captions are set by name. They join the screen later, in
  // the separate creation order.
  for (unsigned int k = 0; k < BUTTON_COUNT; ++k) m_buttons[k] = new CAreaButtonSoft(this, true);
  for (CAreaButtonSoft* button : m_buttons) button->SetOnClick([this](CArea2* sender) { OnChange(sender); });
  for (TButton button : {BUTTON_MODE_REMOVE, BUTTON_SUB_ADD, BUTTON_SUB_REMOVE, BUTTON_PART_REMOVE})
    m_buttons[button]->SetOnClickLong([this](CArea2* sender) { OnLongClick(sender); });
  for (TButton button : {BUTTON_MODE_UP, BUTTON_PART_UP})
    m_buttons[button]->SetIcon(CGlyphManager::Instance().Get(CGlyphManager::c_page_display, "up", c_icon_size));
  for (TButton button : {BUTTON_MODE_DOWN, BUTTON_PART_DOWN})
    m_buttons[button]->SetIcon(CGlyphManager::Instance().Get(CGlyphManager::c_page_display, "down", c_icon_size));
  UpdateObserverOptions();
  for (TButton button : c_creation_order) AddArea(m_buttons[button]);

  // The diagram follows the proxy root's selection: without a root there is nothing to draw.
  if (m_proxy) {
    m_diagram = new CAreaDiagram(this, m_proxy);
    AddArea(m_diagram, false);
  }

  m_grid_mode = new CAreaGrid(this, true, false);
  m_grid_mode->SetColumns(2);
  m_grid_mode->SetAutoWidth(false);
  // Only column 1 gets its width here; column 0 depends on the size of the screen and is set in
  // OnResize.
  m_grid_mode->SetCustomWidth(1, c_mode_channel_width);
  m_grid_mode->SetOnClick(
      [this](CArea2* sender, unsigned int column, unsigned int row) { OnSelect(sender, column, row); });
  m_grid_sub = new CAreaGrid(this, true, false);
  m_grid_sub->SetColumns(1);
  m_grid_sub->SetOnClick(
      [this](CArea2* sender, unsigned int column, unsigned int row) { OnSelect(sender, column, row); });
  // Unlike the two grids before it, this one asks for its row count and items through callbacks
  // and hands selection actions to OnDoSelection, which can select several parts. The mode and sub
  // grids go through OnSelect, which sets one item or none.
  m_grid_parts = new CAreaGridSmart<CPrxPersWheel>(this, true, true);
  m_grid_parts->SetColumns(1);
  m_grid_parts->SetOnGetCount([this](CArea2* sender) { return OnGetCount(sender); });
  m_grid_parts->SetOnGetItem([this](CArea2* sender, unsigned int row) { return OnGetItem(sender, row); });
  m_grid_parts->SetOnDoSelection([this](CArea2* sender, TSelectionAction action) { OnDoSelection(sender, action); });
  m_grid_parts->SetOnDblClick(
      [this](CArea2* sender, unsigned int column, unsigned int row) { OnDblClick(sender, column, row); });
  m_grid_parts->SetOnRectChanged([this](CArea2* sender) { OnChange(sender); });
  // The cast gives all three pointers one type, without which the list in braces could not be
  // deduced.
  for (CAreaGrid* grid : {m_grid_mode, m_grid_sub, static_cast<CAreaGrid*>(m_grid_parts)}) {
    grid->SetOnGetCaption(
        [this](CArea2* sender, unsigned int column, std::string& text) { OnGetCaption(sender, column, text); });
    grid->SetOnGetCell(CAreaGrid::CellOf<&CAreaModel::OnGetCell>(this));
    AddArea(grid);
  }
}

void CAreaModel::UpdateObserverOptions() {
  // Runs when the options notify and again each time the screen is shown, since the options are
  // not observed while it is hidden and may have changed meanwhile.
  for (const TextButton& text : c_text_buttons) m_buttons[text.button]->SetLabel(text.caption, true);
}

// Observing.

void CAreaModel::Watch(bool watch) {
  CSubject* subjects[] = {m_options, m_selection_model, m_selection_mode, m_selection_sub, m_selection_wheel};
  for (CSubject* subject : subjects) {
    if (!subject) continue;
    // Asking first keeps a repeated Watch(true) from adding the same subject twice.
    if (watch && !IsSubject(subject)) AddSubject(subject);
    if (!watch) RemoveSubject(subject);
  }
}

void CAreaModel::OnVisible() {
  if (GetVisible()) {
    // Both marks are taken before the model is set, so that what its display opens or draws counts
    // as newer than them and can be given back on hiding.
    m_fonts_since = CFontManager::Instance().GetCountOpened();
    m_texts_since = text_cache::GetMark();
    Watch(true);
    // Hiding has set the model to null, so this is a real change whenever a model is selected, and
    // the lists and grids are built anew even for the same model.
    Set(m_selection_model ? m_selection_model->GetItem(0) : nullptr);
    UpdateObserverOptions();
  } else {
    Watch(false);
    Set(nullptr);
    // The widgets' pictures go too (about a MiB): showing the screen lays it out, which makes them again.
    ReleasePictures(*this);
    // So do the fonts its paint opened at sizes nothing else shows (a MiB or two on a large model).
    CFontManager::Instance().CloseUnheld(m_fonts_since);
    // And the texts it kept drawn in the fonts that stay (its rows' numbers and captions).
    text_cache::ForgetSince(m_texts_since);
    // Spent marks are replaced by the largest value, so that hiding again without a show in
    // between does not work from old ones.
    m_fonts_since = m_texts_since = std::numeric_limits<unsigned long>::max();
  }
}

void CAreaModel::Set(CPrxPersModel* model) {
  if (!m_selection_mode || !m_selection_sub || !m_selection_wheel) return;
  // These three are read before anything is switched and serve at the end to bring the grids to
  // the selected rows.
  CPrxPersMode* mode = GetFirstMode();
  CPrxPersSub* sub = GetFirstSub();
  CPrxPersWheel* wheel = GetFirstWheel();
  // Setting the same model again changes nothing, so the pending lists are not restarted by a
  // selection that notifies without a new first model.
  if (model == m_model) return;
  if (m_model) RemoveSubject(m_model);
  m_model = model;
  // The model is observed only while the screen is visible; the hiding path calls Set with null
  // and so ends here without a subject.
  if (m_model && GetVisible()) AddSubject(m_model);
  // Observing every sub and part of a large model costs more than the first frame may spend.
  m_list_subs.Clear(this);
  m_list_wheels.Clear(this);
  // While this is true RebuildSubs and RebuildWheels return at once, so the calls below build only
  // the mode list. With a null model it is false and all three run with null.
  m_lists_pending = m_model != nullptr;
  m_lists_shown = false;
  m_lists_waited = 0;
  if (m_lists_pending) SetTimerWanted(true);
  // The cell frame of parts no longer chosen goes with them.
  if (m_selection_wheel->GetCount() == 0) m_grid_parts->SetSelectionRect(CRect());
  RebuildModes();
  RebuildSubs();
  RebuildWheels();
  UpdateControls();
  // Past this point a model is certain, which the owner needs: with no mode selected GetSubOwner
  // returns the model itself, and it is dereferenced without a test.
  if (!m_model) return;
  m_grid_mode->Goto(RowOf(m_model->IndexOf(mode)), false);
  const CPrxPersMode* owner = GetSubOwner();
  m_grid_sub->Goto(RowOf(owner->IndexOfSub(sub)), false);
  const CPrxPersSub* container = GetContainer();
  m_grid_parts->Goto(RowOf(container ? container->IndexOfWheel(wheel) : -1), false);
}

void CAreaModel::RebuildModes() { SubjectListBuildMode(this, &m_list_modes, m_model); }
void CAreaModel::RebuildSubs() {
  // Calls that come while the lists are pending are dropped, not queued; CatchUpLists builds from
  // the model as it is by then, so nothing is lost.
  if (!m_lists_pending) SubjectListBuildSub(this, &m_list_subs, m_model);
}
void CAreaModel::RebuildWheels() {
  if (!m_lists_pending) SubjectListBuildWheel(this, &m_list_wheels, m_model);
}

// Carries the delayed build over several ticks. The first only notes that the model was shown;
// later ones wait while the visible diagram is building or has a timer running below it, and the
// first tick that finds it done, or reaches the limit, builds the lists. Without a diagram that is
// the second tick.
void CAreaModel::OnTimer(float) {
  if (!m_lists_pending) {
    SetTimerWanted(false);
    return;
  }
  // This tick belongs to the frame that shows the model first; the diagram's rows come next.
  if (!m_lists_shown) {
    m_lists_shown = true;
    return;
  }
  // The diagram's rows make and then observe what they show first; a second at most.
  if (m_diagram && m_diagram->GetVisible() && (m_diagram->GetBuilding() || m_diagram->GetTimerBelow()) &&
      ++m_lists_waited < c_lists_wait_most)
    return;
  CatchUpLists();
}

void CAreaModel::CatchUpLists() {
  // Must be cleared before the two rebuilds, which would otherwise return without doing anything.
  m_lists_pending = false;
  SetTimerWanted(false);
  RebuildSubs();
  RebuildWheels();
  // A sub or part edited before it was observed: the grids ask for their rows again.
  UpdateControls();
  m_grid_sub->Invalidate();
  m_grid_parts->Invalidate();
}

void CAreaModel::UpdateObserver(CSubject* subject, unsigned int code) {
  if (!subject) return;
  if (subject == m_options) {
    UpdateObserverOptions();
    return;
  }
  // Tested before the casts below: a model is also a mode by inheritance, but it needs its own
  // handling, including that of its release.
  if (m_model && subject == static_cast<CSubject*>(m_model)) {
    UpdateObserverModel(code);
    return;
  }
  // Any other mirror going: its lists and the selections let go of it by themselves, and nothing of
  // it is read any more.
  if (code == NOTIFY_RELEASE) return;
  // The cast alone does not settle the kind, since a mode is also a sub. Asking the list as well,
  // and asking modes before subs, sends each subject to the handler of the list that holds it.
  if (auto* mode = dynamic_cast<CPrxPersMode*>(subject); mode && m_list_modes.Contains(mode)) {
    UpdateObserverMode(mode, code);
    return;
  }
  if (auto* sub = dynamic_cast<CPrxPersSub*>(subject); sub && m_list_subs.Contains(sub)) {
    UpdateObserverSub(sub, code);
    return;
  }
  if (auto* wheel = dynamic_cast<CPrxPersWheel*>(subject); wheel && m_list_wheels.Contains(wheel)) {
    UpdateObserverWheel(wheel, code);
    return;
  }
  if (subject == m_selection_model) {
    Set(m_selection_model->GetItem(0));
  } else if (subject == m_selection_mode) {
    // The row counts are renewed before the grids are repainted, because another mode may have
    // fewer or more subs and parts than the last.
    UpdateControls();
    // The sub and parts grids list what belongs to the first selected mode.
    m_grid_mode->Invalidate();
    m_grid_sub->Invalidate();
    m_grid_parts->Invalidate();
  } else if (subject == m_selection_sub) {
    UpdateControls();
    m_grid_sub->Invalidate();
    m_grid_parts->Invalidate();
  } else if (subject == m_selection_wheel) {
    // Cleared elsewhere (another screen, an undo): the grid's cell frame goes with it.
    if (m_selection_wheel->GetCount() == 0) m_grid_parts->SetSelectionRect(CRect());
    UpdateControls();
    m_grid_parts->Invalidate();
  }
}

// A change at one level rebuilds that level and those beneath it: new modes bring their own subs
// and parts, new subs their parts, while new parts touch nothing above them.
void CAreaModel::UpdateObserverModel(unsigned int code) {
  switch (code) {
    // An unspecified change is treated like the widest one, a change of the mode list.
    case NOTIFY_UNKNOWN:
    case NOTIFY_LIST_MODE:
      RebuildModes();
      RebuildSubs();
      RebuildWheels();
      UpdateControls();
      break;
    case NOTIFY_LIST_SUB:
      RebuildSubs();
      RebuildWheels();
      UpdateControls();
      break;
    case NOTIFY_LIST_WHEEL:
      RebuildWheels();
      UpdateControls();
      break;
    case NOTIFY_LABEL:
      UpdateControls();
      break;
    case NOTIFY_RELEASE:
      // Going away: forget it at once rather than wait for the selection to let go of it.
      Set(nullptr);
      break;
    default:
      break;
  }
}

void CAreaModel::UpdateObserverMode(CPrxPersMode* mode, unsigned int code) {
  switch (code) {
    case NOTIFY_LIST_SUB:
    case NOTIFY_LIST_WHEEL:
      RebuildSubs();
      RebuildWheels();
      UpdateControls();
      break;
    case NOTIFY_LABEL:
    case NOTIFY_COUNT_CHANNEL:
      // One more than the index because row 0 is the main row: the mode at index 2 is painted in
      // row 3.
      if (m_model) m_grid_mode->InvalidateRow(RowOf(m_model->IndexOf(mode)) + 1);
      break;
    default:
      break;
  }
}

void CAreaModel::UpdateObserverSub(CPrxPersSub* sub, unsigned int code) {
  if (code == NOTIFY_LIST_WHEEL) {
    RebuildWheels();
    UpdateControls();
    return;
  }
  // Any other change of a sub repaints just its row, again one below its index.
  m_grid_sub->InvalidateRow(RowOf(sub->GetIndex()) + 1);
}

void CAreaModel::UpdateObserverWheel(CPrxPersWheel* wheel, unsigned int) {
  // No offset here, as the parts grid has no main row: the part at index 2 is in row 2.
  m_grid_parts->InvalidateRow(RowOf(wheel->GetIndex()));
}

// What the selections point at.

CPrxPersMode* CAreaModel::GetFirstMode() const { return m_selection_mode ? m_selection_mode->GetItem(0) : nullptr; }
CPrxPersSub* CAreaModel::GetFirstSub() const { return m_selection_sub ? m_selection_sub->GetItem(0) : nullptr; }
CPrxPersWheel* CAreaModel::GetFirstWheel() const {
  return m_selection_wheel ? m_selection_wheel->GetItem(0) : nullptr;
}

// The model serves as its own mode when none is selected, so callers need no separate case for the
// main level. The result is null only with neither a mode nor a model.
CPrxPersMode* CAreaModel::GetSubOwner() const {
  CPrxPersMode* mode = GetFirstMode();
  return mode ? mode : m_model;
}

// The parts shown belong to the selected sub, else to the selected mode, else to the model. A
// selected sub wins over the mode, which is why OnSelect clears the sub selection when it sets
// another mode.
CPrxPersSub* CAreaModel::GetContainer() const {
  if (CPrxPersSub* sub = GetFirstSub()) return sub;
  return GetSubOwner();
}

// The controls.

void CAreaModel::UpdateControls() {
  // Every button but Close acts on the model shown.
  static constexpr TButton c_ruled[] = {BUTTON_MODE_ADD, BUTTON_MODE_REMOVE, BUTTON_RENAME,      BUTTON_PROPERTIES,
                                        BUTTON_MODE_UP,  BUTTON_MODE_DOWN,   BUTTON_SUB_ADD,     BUTTON_SUB_REMOVE,
                                        BUTTON_PART_ADD, BUTTON_PART_REMOVE, BUTTON_EDIT,        BUTTON_PART_UP,
                                        BUTTON_PART_DOWN};
  // Without a model or one of the selections, the code below would dereference null; the grids are
  // emptied and the screen is left with Close alone.
  if (!m_model || !m_selection_mode || !m_selection_sub || !m_selection_wheel) {
    m_grid_mode->SetRows(0);
    m_grid_sub->SetRows(0);
    m_grid_parts->SetRows(0);
    for (TButton button : c_ruled) m_buttons[button]->SetEnabled(false);
    return;
  }
  for (CAreaGrid* grid : {m_grid_mode, m_grid_sub, static_cast<CAreaGrid*>(m_grid_parts)})
    grid->SetColourPen(HasFocus(grid) ? c_pen_focused : c_pen_unfocused);

  const CPrxPersMode* owner = GetSubOwner();
  const CPrxPersSub* container = GetContainer();
  const unsigned int modes = m_model->GetCountMode();
  // One row more than there are modes, for the main row: three modes give four rows. The sub grid
  // does the same, the parts grid does not.
  m_grid_mode->SetRows(modes + 1);
  m_grid_sub->SetRows(owner->GetCountSub() + 1);
  m_grid_parts->SetRows(container->GetCountWheel());

  const unsigned int selected_modes = m_selection_mode->GetCount();
  const bool sub_selected = m_selection_sub->GetCount() != 0;
  const CPrxPersMode* mode = GetFirstMode();
  const int index = mode ? m_model->IndexOf(mode) : -1;
  m_buttons[BUTTON_MODE_ADD]->SetEnabled(modes < c_max_modes);
  m_buttons[BUTTON_MODE_REMOVE]->SetEnabled(selected_modes != 0);
  // A rename needs exactly one mode; the properties need none, so these two are never enabled
  // together.
  m_buttons[BUTTON_RENAME]->SetEnabled(selected_modes == 1);
  m_buttons[BUTTON_PROPERTIES]->SetEnabled(selected_modes == 0);
  m_buttons[BUTTON_MODE_UP]->SetEnabled(!sub_selected && mode && index > 0);
  // The test for a negative index must come before the cast. An index of -1 would wrap to the
  // largest unsigned value, become 0 with the 1 added and pass as less than the count. With three
  // modes, index 1 passes (2 < 3) and index 2 does not.
  m_buttons[BUTTON_MODE_DOWN]->SetEnabled(!sub_selected && mode && index >= 0 &&
                                          static_cast<unsigned int>(index) + 1 < modes);
  // Room is counted for the first selected mode only, so with several modes selected the button is
  // off.
  m_buttons[BUTTON_SUB_ADD]->SetEnabled(GetRoomForSubs() != 0 && selected_modes <= 1);
  m_buttons[BUTTON_SUB_REMOVE]->SetEnabled(sub_selected);
  m_buttons[BUTTON_PART_ADD]->SetEnabled(true);
  // Depends on whether the container holds parts, not on whether one is selected, unlike the
  // remove buttons for modes and subs.
  m_buttons[BUTTON_PART_REMOVE]->SetEnabled(container->GetCountWheel() != 0);
  m_buttons[BUTTON_EDIT]->SetEnabled(m_selection_wheel->GetCount() == 1);
  // The arrows move the one part chosen, as far as its container reaches.
  const int part = m_selection_wheel->GetCount() == 1 ? container->IndexOfWheel(GetFirstWheel()) : -1;
  // The position is -1 unless exactly one part is selected, and both arrows are then off. In a
  // container of three, part 0 can only go down and part 2 only up.
  m_buttons[BUTTON_PART_UP]->SetEnabled(part > 0);
  m_buttons[BUTTON_PART_DOWN]->SetEnabled(part >= 0 && static_cast<unsigned int>(part) + 1 < container->GetCountWheel());
}

unsigned int CAreaModel::GetRoomForSubs() const {
  if (!m_model) return 0;
  const unsigned int count = m_model->GetCountSub(GetFirstMode());
  // Comparing before subtracting keeps a count at or over the limit at 0; the unsigned difference
  // would otherwise wrap to a huge number.
  return count < CBasePersonalityMode::c_max_subs ? CBasePersonalityMode::c_max_subs - count : 0;
}

// Places everything from the left, each position derived from the one before. With grids 300 wide
// the subs start at 408 and the parts at 816; the mode buttons run from 304 and the sub buttons
// from 712, both 100 wide. The order matters, as the last column reads the parts grid's finished
// rectangle.
void CAreaModel::OnResize() {
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  const int grid_width = width / 3 - static_cast<int>(c_button_width);
  const int grid_height = static_cast<int>(height * 0.5);
  const int button_height = static_cast<int>(c_button_height);
  const int gap = static_cast<int>(c_model_gap);

  m_grid_mode->SetRect(RectOf(0, 0, grid_width, grid_height));
  const int sub_left = grid_width + c_grid_spacing;
  m_grid_sub->SetRect(RectOf(sub_left, 0, grid_width, grid_height));
  const int parts_left = sub_left + grid_width + c_grid_spacing;
  // The parts grid takes what is left of the width except 104 at the right edge, kept for a gap
  // and the last button column.
  m_grid_parts->SetRect(RectOf(parts_left, 0, width - parts_left - 104, grid_height));
  m_grid_mode->SetCustomWidth(0, RowOf(grid_width - static_cast<int>(c_mode_label_margin)));
  const int diagram_top = grid_height + gap;
  if (m_diagram) m_diagram->SetRect(RectOf(gap, diagram_top, width - 2 * gap, height - diagram_top - gap));

  // A column of buttons to the right of a grid, each below the one before.
  auto column = [&](int left, int button_width, std::initializer_list<TButton> buttons) {
    // The returned top is where a next row would begin, which places the arrows under the column.
    // Four buttons 24 high would give 4 * (24 + 4) = 112.
    int top = 0;
    for (TButton button : buttons) {
      m_buttons[button]->SetRect(RectOf(left, top, button_width, button_height));
      top += button_height + gap;
    }
    return top;
  };
  // The two arrows share a row: the left one half the width less the gap, the right one the rest.
  auto arrows = [&](TButton up, TButton down, int left, int top, int right) {
    // The division rounds down and the right arrow takes the remainder, so the pair ends exactly
    // at the right edge: a width of 100 gives 48 and 48, a width of 101 gives 48 and 49.
    const int half = (right - left - gap) / 2;
    m_buttons[up]->SetRect(RectOf(left, top, half, button_height));
    m_buttons[down]->SetRect(RectOf(left + half + gap, top, right - (left + half + gap), button_height));
  };

  const int mode_left = grid_width + gap;
  const int mode_width = sub_left - mode_left - gap;
  const int mode_top =
      column(mode_left, mode_width, {BUTTON_MODE_ADD, BUTTON_MODE_REMOVE, BUTTON_RENAME, BUTTON_PROPERTIES});
  arrows(BUTTON_MODE_UP, BUTTON_MODE_DOWN, mode_left, mode_top, mode_left + mode_width);

  const int sub_buttons_left = sub_left + grid_width + gap;
  column(sub_buttons_left, parts_left - sub_buttons_left - gap, {BUTTON_SUB_ADD, BUTTON_SUB_REMOVE});

  const int part_left = m_grid_parts->GetRect().GetRight() + gap;
  const int part_top = column(part_left, width - part_left, {BUTTON_PART_ADD, BUTTON_PART_REMOVE, BUTTON_EDIT});
  arrows(BUTTON_PART_UP, BUTTON_PART_DOWN, part_left, part_top, width);

  // Sits at the foot of the part buttons' column, its bottom level with that of the grids.
  m_buttons[BUTTON_CLOSE]->SetRect(RectOf(part_left, grid_height - button_height, mode_width, button_height));
}

// The grids' content.

void CAreaModel::OnGetCaption(CArea2* grid, unsigned int column, std::string& text) {
  const char* caption = nullptr;
  if (grid == m_grid_mode) {
    caption = column == 0 ? "Modes" : column == 1 ? "Chn" : nullptr;
  } else if (grid == m_grid_sub) {
    caption = column == 0 ? "Subs" : nullptr;
  } else if (grid == m_grid_parts) {
    caption = column == 0 ? "Parts" : nullptr;
  }
  // A column without a caption leaves the caller's text as it was.
  if (caption) text = CApp::Translate(caption, true);
}

void CAreaModel::OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text, CColour8& colour,
                           bool& highlight, std::vector<COrlamoImage>& icons) {
  if (m_model && m_selection_mode && m_selection_sub && m_selection_wheel) {
    if (grid == m_grid_mode) {
      // Row r shows the mode at r - 1. Row 0 is caught first, since 0 - 1 would wrap in unsigned
      // arithmetic.
      CPrxPersMode* mode = row == 0 ? nullptr : m_model->GetItemMode(row - 1);
      if (mode) {
        if (column == 0) text = mode->GetLabel();
        if (column == 1) text = std::to_string(m_model->GetCountChannel(mode));
        highlight = m_selection_mode->IsSelected(mode);
      } else {
        if (column == 0) text = c_main;
        // The main row is lit when no mode is selected, which is how the grid shows that the
        // model's own level is being edited.
        highlight = m_selection_mode->GetCount() == 0;
      }
    } else if (grid == m_grid_sub) {
      const CPrxPersMode* owner = GetSubOwner();
      CPrxPersSub* sub = row == 0 ? nullptr : owner->GetItemSub(row - 1);
      if (sub) {
        char name[16];
        // The number is the row, so names count from 1: the sub at index 0 reads Sub01. The
        // longest unsigned value has ten digits, which with the prefix and the terminator makes 14
        // characters and fits the buffer.
        std::snprintf(name, sizeof name, "Sub%02u", row);
        text = name;
        highlight = m_selection_sub->IsSelected(sub);
      } else {
        text = c_main;
        highlight = m_selection_sub->GetCount() == 0;
      }
    } else if (grid == m_grid_parts) {
      const CPrxPersSub* container = GetContainer();
      CPrxPersWheel* wheel = container ? container->GetItemWheel(row) : nullptr;
      if (wheel && column == 0) {
        text = PartToString(wheel->GetPart());
        // The icon is looked up by the bare part name, so this has to precede the line that may
        // append the label to the text.
        icons.push_back(CGlyphManager::Instance().Get("part", text, c_icon_size));
        const std::string label = wheel->GetLabel();
        if (wheel->GetPart() == part::Custom && !label.empty()) text += " (" + label + ")";
      }
      if (wheel) highlight = m_selection_wheel->IsSelected(wheel);
    }
  }
  // A highlighted cell swaps its text to the brush colour, so that it stands out from the other
  // rows.
  colour = highlight ? GetColourBrush() : GetColourPen();
}

// Counts from the same container as UpdateControls and OnGetItem, so that the row count and the
// items agree.
unsigned int CAreaModel::OnGetCount(CArea2* grid) {
  if (grid != m_grid_parts) return 0;
  const CPrxPersSub* container = GetContainer();
  return container ? container->GetCountWheel() : 0;
}

CPrxPersWheel* CAreaModel::OnGetItem(CArea2* grid, unsigned int row) {
  if (grid != m_grid_parts) return nullptr;
  const CPrxPersSub* container = GetContainer();
  return container ? container->GetItemWheel(row) : nullptr;
}

// Selecting.

void CAreaModel::OnDoSelection(CArea2* grid, TSelectionAction action) {
  if (grid != m_grid_parts || !m_selection_wheel) return;
  // The items come from the grid's current choice of rows; what to do with them is decided by the
  // action. Only the selection is changed here, and its notification repaints the grid.
  const std::vector<CPrxPersWheel*> items = m_grid_parts->GetItems();
  switch (action) {
    case SELECTION_ACTION_CLEAR: m_selection_wheel->Clear(false); break;
    case SELECTION_ACTION_ADD: m_selection_wheel->Add(items); break;
    case SELECTION_ACTION_SET: m_selection_wheel->Set(items); break;
    case SELECTION_ACTION_TOGGLE: m_selection_wheel->Toggle(items); break;
    default: break;
  }
}

void CAreaModel::OnSelect(CArea2* grid, unsigned int, unsigned int row) {
  if (!m_model || !m_selection_mode || !m_selection_sub || !m_selection_wheel) return;
  if (grid == m_grid_mode) {
    if (CPrxPersMode* mode = row == 0 ? nullptr : m_model->GetItemMode(row - 1)) {
      // The lower selections go first: a sub left over from the previous mode would still be taken
      // as the container, and the parts grid would list the wrong parts beside the new mode.
      m_selection_sub->Clear(false);
      m_selection_wheel->Clear(false);
      m_selection_mode->Set(mode, false);
      return;
    }
    // The model level: the sub and part selections let go of what the mode held by themselves.
    m_selection_mode->Clear(false);
  } else if (grid == m_grid_sub) {
    const CPrxPersMode* owner = GetSubOwner();
    if (CPrxPersSub* sub = row == 0 ? nullptr : owner->GetItemSub(row - 1)) {
      // The parts chosen belong to the container being left, so they are let go before another sub
      // takes its place.
      m_selection_wheel->Clear(false);
      m_selection_sub->Set(sub, false);
      return;
    }
    // Row 0 of the subs: with no sub selected the container falls back to the mode, or to the
    // model when no mode is selected, and the parts grid lists that one's own parts.
    m_selection_sub->Clear(false);
  }
}
