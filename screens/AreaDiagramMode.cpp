#include "screens/AreaDiagramMode.h"

#include <algorithm>
#include <set>
#include <string>

#include "app/Notify.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/UtilitiesPrxPersonality.h"
#include "screens/AreaDiagram.h"
#include "screens/AreaDiagramHelpers.h"
#include "screens/AreaDiagramSub.h"
#include "ui/AreaCaptionBar.h"
#include "ui/Texture.h"

using diagram::FindIn;
using diagram::Rect;

struct CAreaDiagramMode::TWatches {
  diagram::TWatch<CPrxPersSlot, CAreaDiagramMode, &CAreaDiagramMode::UpdateObserverSlot> slots;
  diagram::TWatch<CPrxPersRange, CAreaDiagramMode, &CAreaDiagramMode::UpdateObserverRange> ranges;

  explicit TWatches(CAreaDiagramMode& row) : slots(row, c_max_shown), ranges(row, c_max_shown) {}
  void Clear() {
    slots.Clear();
    ranges.Clear();
  }
};

CAreaDiagramMode::CAreaDiagramMode(CArea2* parent, CProxyBuilder* builder, unsigned int mode_index)
    : CArea2(parent, false),
      m_proxy(builder),
      m_panel(dynamic_cast<const CAreaDiagram*>(parent)),
      m_selection(builder->GetSelectionUserModel()), m_mode_index(mode_index) {
  SetClassName("CAreaDiagramMode");
  m_caption = new CAreaCaptionBar(this, false);
  AddArea(m_caption);
  m_end = new CAreaCaptionBar(this, true);
  AddArea(m_end);
  m_list_mode = new CSubjectList<CPrxPersMode>(CSubjectList<CPrxPersMode>::c_max_default);
  m_list_sub = new CSubjectList<CPrxPersSub>(c_max_shown);
  m_list_wheel = new CSubjectList<CPrxPersWheel>(c_max_shown);
  // What one row shows of the largest models exceeds the usual bound.
  m_watches = std::make_unique<TWatches>(*this);
}

CAreaDiagramMode::~CAreaDiagramMode() {
  RemoveSubject(m_selection);
  if (m_model) RemoveSubject(m_model);
  m_model = nullptr;
  m_mode = nullptr;
  m_list_mode->Clear(this);
  m_list_sub->Clear(this);
  m_list_wheel->Clear(this);
  m_watches->Clear();
  delete m_list_mode;
  delete m_list_sub;
  delete m_list_wheel;
}

void CAreaDiagramMode::Set(CPrxPersModel* model, CPrxPersMode* mode) {
  if (model != m_model) {
    DropColumns(m_model, m_mode);
    if (m_model) RemoveSubject(m_model);
    m_model = model;
    // The new model's mode at once: the refresh never mixes one model with another's mode.
    m_mode = mode;
    if (GetVisible()) {
      if (m_model && !IsSubject(m_model)) AddSubject(m_model);
      RebuildLists();
      UpdateControls();
    }
  }
  if (mode != m_mode) {
    DropColumns(nullptr, m_mode);
    m_mode = mode;
    if (GetVisible()) RebuildListMode();
    if (GetVisible() && m_mode) {
      RebuildListsSubAndWheel();
      UpdateControls();
    }
  }
}

void CAreaDiagramMode::DropColumns(const CPrxPersModel* model, const CPrxPersMode* mode) {
  m_leading.Drop(model, mode, nullptr);
  m_trailing.Drop(model, mode, nullptr);
}

void CAreaDiagramMode::ForgetModel() {
  DropColumns(m_model, m_mode);
  if (m_model) RemoveSubject(m_model);
  m_model = nullptr;
  if (!GetVisible()) return;
  RebuildLists();
  UpdateControls();
}

void CAreaDiagramMode::FollowSelection() {
  CPrxPersModel* model = m_selection->GetItem(0);
  if (model) {
    Set(model, model->GetItemMode(m_mode_index));
  } else {
    ForgetModel();
    m_mode = nullptr;
  }
}

void CAreaDiagramMode::RebuildLists() {
  RebuildListMode();
  RebuildListsSubAndWheel();
}

void CAreaDiagramMode::RebuildListMode() {
  // Its own mode only: the panel hears the other modes once for all rows and passes their changes on.
  m_list_mode->Clear(this);
  if (m_model && m_mode) m_list_mode->Add(this, m_mode);
}

void CAreaDiagramMode::RebuildListsSubAndWheel() {
  // Only the subs the row shows: another mode's subs never change this row.
  m_list_sub->Clear(this);
  for (unsigned int i = 0; m_model && i < m_model->GetCountSub(m_mode); ++i)
    m_list_sub->Add(this, m_model->GetItemSub(m_mode, i));
  RebuildListWheel();
}

void CAreaDiagramMode::RebuildListWheel() {
  // Only the parts the row shows: the model level, the mode and the subs it shows.
  m_list_wheel->Clear(this);
  const auto add = [&](const CPrxPersSub* container) {
    for (unsigned int w = 0; container && w < container->GetCountWheel(); ++w)
      m_list_wheel->Add(this, container->GetItemWheel(w));
  };
  if (m_model) {
    add(m_model);
    add(m_mode);
    for (unsigned int i = 0; i < m_model->GetCountSub(m_mode); ++i) add(m_model->GetItemSub(m_mode, i));
  }
  MarkStale(true);
}

void CAreaDiagramMode::RebuildListsShown() {
  m_watches->Clear();
  m_shown_next = 0;
  m_shown_building = m_model && GetVisible();
  m_shown_late = false;
  ContinueListsShown(false);
}

void CAreaDiagramMode::ContinueListsShown(bool complete) {
  if (!m_shown_building) return;
  if (!m_model) {
    m_shown_building = false;
    return;
  }
  // What is seen comes first: while the diagram still makes rows or blocks, observing waits.
  if (!complete && m_panel && m_panel->GetBuilding()) {
    m_shown_late = true;
    SetTimerWanted(true);
    return;
  }
  const auto add = [&](const CPrxPersSub* container) {
    for (unsigned int w = 0; container && w < container->GetCountWheel(); ++w) {
      const CPrxPersWheel* wheel = container->GetItemWheel(w);
      if (!wheel) continue;
      for (unsigned int r = 0; r < wheel->GetCountRange(); ++r) m_watches->ranges.Add(wheel->GetItemRange(r));
      for (unsigned int s = 0; s < wheel->GetCountSlot(); ++s) {
        CPrxPersSlot* slot = wheel->GetItemSlot(s);
        m_watches->slots.Add(slot);
        for (unsigned int r = 0; slot && r < slot->GetCountRange(); ++r) m_watches->ranges.Add(slot->GetItemRange(r));
      }
    }
  };
  // The model level, the mode, then each sub shown: one container at least, more while the
  // frame's budget lasts, so that the largest rows spread their observing over frames.
  const unsigned int count = 2 + m_model->GetCountSub(m_mode);
  const unsigned int first = m_shown_next;
  while (m_shown_next < count && (complete || m_shown_next == first || diagram::BudgetLeft())) {
    const unsigned int k = m_shown_next++;
    add(k == 0 ? static_cast<const CPrxPersSub*>(m_model)
               : k == 1 ? static_cast<const CPrxPersSub*>(m_mode) : m_model->GetItemSub(m_mode, k - 2));
  }
  if (m_shown_next < count) {
    m_shown_late = true;
    SetTimerWanted(true);
    return;
  }
  m_shown_building = false;
  // A change made before the row took up its parts (the columns may have read them) shows now;
  // columns that did not change are not painted again.
  if (!m_shown_late) return;
  m_leading.Refresh();
  m_trailing.Refresh();
  for (CAreaDiagramSub* block : m_subs) block->GetStrip().Refresh();
}

void CAreaDiagramMode::MarkStale(bool lists) {
  m_stale_lists = m_stale_lists || lists;
  if (m_stale_columns && !lists) return;
  m_stale_columns = true;
  InvalidatePart();
  SetTimerWanted(true);
}

// The channels' part names are the program's words: they are looked up again.
void CAreaDiagramMode::OnRelabel() { MarkStale(false); }

void CAreaDiagramMode::Flush(bool complete) {
  if (m_stale_lists) {
    m_stale_lists = false;
    RebuildListsShown();
  }
  ContinueListsShown(complete);
  if (!m_stale_columns) return;
  m_stale_columns = false;
  m_leading.MarkStale();
  m_trailing.MarkStale();
  for (CAreaDiagramSub* block : m_subs) block->MarkColumnsStale();
}

// Reading the row is done seldom (tests, benchmarks); it settles what a change left open.
const std::vector<CDiagramChannel>& CAreaDiagramMode::GetColumnsLeading() const {
  const_cast<CAreaDiagramMode*>(this)->Flush(true);
  return m_leading.Get();
}

const std::vector<CAreaDiagramSub*>& CAreaDiagramMode::GetSubs() const {
  const_cast<CAreaDiagramMode*>(this)->Flush(true);
  return m_subs;
}

const std::vector<CDiagramChannel>& CAreaDiagramMode::GetColumnsTrailing() const {
  const_cast<CAreaDiagramMode*>(this)->Flush(true);
  return m_trailing.Get();
}

void CAreaDiagramMode::SetElementsWide(unsigned int elements) {
  if (elements == m_elements_wide) return;
  m_elements_wide = elements;
  Resize(false);
}

// Leading: every channel below the lowest sub channel; trailing: every channel above the highest
// sub channel up to the highest one outside subs. Channels outside subs that lie among the sub
// channels get no column of their own.
void CAreaDiagramMode::Offsets(std::vector<unsigned int>& leading, std::vector<unsigned int>& trailing) const {
  leading.clear();
  trailing.clear();
  if (!m_model) return;
  const std::vector<unsigned int> outside = m_model->GetOffsetsExcSubs(m_mode);
  std::set<unsigned int> inside;
  for (unsigned int i = 0; i < m_model->GetCountSub(m_mode); ++i) {
    if (CPrxPersSub* sub = m_model->GetItemSub(m_mode, i)) {
      const std::vector<unsigned int>& used = sub->GetOffsets();
      inside.insert(used.begin(), used.end());
    }
  }
  const unsigned int highest = outside.empty() ? 0 : *outside.rbegin();
  if (inside.empty()) {
    for (unsigned int offset = 0; offset <= highest; ++offset) trailing.push_back(offset);
    return;
  }
  const unsigned int low = *inside.begin();
  const unsigned int high = *inside.rbegin();
  for (unsigned int offset = 0; offset < low; ++offset) leading.push_back(offset);
  if (!outside.empty())
    for (unsigned int offset = high + 1; offset <= highest; ++offset) trailing.push_back(offset);
}

// The columns take their channels at once; the blocks pick their subs as they are made.
void CAreaDiagramMode::CreateOrRemoveAreas() {
  std::vector<unsigned int> leading, trailing;
  Offsets(leading, trailing);
  bool changed = leading.size() != m_leading.size() || trailing.size() != m_trailing.size();
  m_leading.Set(m_model, m_mode, nullptr, leading);
  const unsigned int subs = m_model ? m_model->GetCountSub(m_mode) : 0;
  while (m_subs.size() > subs) {
    RemoveArea(m_subs.back());
    m_subs.pop_back();
    changed = true;
  }
  // A few blocks at once, more while the frame's budget lasts, the rest at the next ticks.
  for (size_t made = 0; m_subs.size() < subs && (made < c_blocks_at_once || diagram::BudgetLeft()); ++made) {
    AddBlock();
    changed = true;
  }
  m_blocks_pending = m_subs.size() < subs;
  if (m_blocks_pending) SetTimerWanted(true);
  m_trailing.Set(m_model, m_mode, nullptr, trailing);
  if (changed) Resize(false);
}

void CAreaDiagramMode::UpdateControls() {
  CreateOrRemoveAreas();
  MarkStale(true);
  // The user's label as typed, in every language; only the placeholder is the program's.
  if (m_mode) {
    m_caption->SetLabel(m_mode->GetLabel(), false, false);
  } else if (m_model) {
    m_caption->SetLabel(m_model->GetLabel(), false, false);
  } else {
    m_caption->SetLabel("mode", true, false);
  }
  unsigned int elements = 1;
  if (m_model) {
    const std::vector<unsigned int> offsets = m_model->GetOffsets(m_mode);
    if (!offsets.empty()) elements = *offsets.rbegin() + 1;
  }
  if (elements != m_elements_wide) {
    m_elements_wide = elements;
    Resize(false);
  }
}

void CAreaDiagramMode::UpdateObserver(CSubject* subject, unsigned int code) {
  if (!subject) return;
  if (m_model && subject == static_cast<CSubject*>(m_model)) {
    UpdateObserverModel(code);
  } else if (subject == static_cast<CSubject*>(m_selection)) {
    UpdateObserverSelectionModel(code);
  } else if (m_mode && subject == static_cast<CSubject*>(m_mode)) {
    UpdateObserverMode(m_mode, code);
  } else if (CPrxPersMode* mode = FindIn(*m_list_mode, subject)) {
    UpdateObserverMode(mode, code);
  } else if (CPrxPersSub* sub = FindIn(*m_list_sub, subject)) {
    UpdateObserverSub(sub, code);
  } else if (CPrxPersWheel* wheel = FindIn(*m_list_wheel, subject)) {
    UpdateObserverWheel(wheel, code);
  }
  // Slots and ranges shown reach UpdateObserverSlot and UpdateObserverRange through their watches.
}

void CAreaDiagramMode::UpdateObserverSelectionModel(unsigned int) { FollowSelection(); }

void CAreaDiagramMode::UpdateObserverModel(unsigned int code) {
  switch (code) {
    case NOTIFY_UNKNOWN:
    case NOTIFY_LIST_SUB:
      RebuildLists();
      UpdateControls();
      break;
    case NOTIFY_LIST_WHEEL:
      RebuildListWheel();
      UpdateControls();
      break;
    case NOTIFY_COUNT_CHANNEL: UpdateControls(); break;
    case NOTIFY_LIST_MODE:
      Set(m_model, m_model->GetItemMode(m_mode_index));
      RebuildLists();
      break;
    case NOTIFY_RELEASE:
      ForgetModel();
      m_mode = nullptr;
      break;
    default: break;
  }
}

void CAreaDiagramMode::UpdateObserverMode(CPrxPersMode* mode, unsigned int code) {
  if (mode == m_mode) {
    switch (code) {
      case NOTIFY_UNKNOWN:
      case NOTIFY_LIST_SUB:
        RebuildListsSubAndWheel();
        UpdateControls();
        break;
      case NOTIFY_LIST_WHEEL:
        RebuildListWheel();
        UpdateControls();
        break;
      case NOTIFY_LABEL:
      case NOTIFY_COUNT_CHANNEL: UpdateControls(); break;
      case NOTIFY_RELEASE:
        m_list_mode->Erase(mode);
        RemoveSubject(mode);
        DropColumns(nullptr, m_mode);
        m_mode = nullptr;
        break;
      default: break;
    }
    return;
  }
  if (code == NOTIFY_LIST_SUB || code == NOTIFY_LIST_WHEEL) {
    UpdateControls();
  } else if (code == NOTIFY_RELEASE) {
    m_list_mode->Erase(mode);
    RemoveSubject(mode);
  }
}

void CAreaDiagramMode::UpdateObserverSub(CPrxPersSub* sub, unsigned int code) {
  if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST_WHEEL) {
    RebuildListWheel();
    Resize(false);
  } else if (code == NOTIFY_RELEASE) {
    m_list_sub->Erase(sub);
    RemoveSubject(sub);
  }
}

void CAreaDiagramMode::UpdateObserverWheel(CPrxPersWheel* wheel, unsigned int code) {
  if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST_RANGE) {
    Resize(false);
    MarkStale(true);
  } else if (code == NOTIFY_LIST_SLOT) {
    MarkStale(true);
  } else if (code == NOTIFY_PART || code == NOTIFY_LABEL) {
    // A part that changes its kind (a paste answered after the count) changes its names and spans.
    MarkStale(false);
  } else if (code == NOTIFY_RELEASE) {
    m_list_wheel->Erase(wheel);
    RemoveSubject(wheel);
  }
}

void CAreaDiagramMode::UpdateObserverSlot(CPrxPersSlot*, unsigned int code) {
  if (code == NOTIFY_LIST_RANGE) MarkStale(true);
}

void CAreaDiagramMode::UpdateObserverRange(CPrxPersRange*, unsigned int code) {
  if (code != NOTIFY_MODIFIED && code != NOTIFY_RELEASE) MarkStale(false);
}

int CAreaDiagramMode::ColumnWidth() const {
  const int x0 = m_caption->GetLeft() + static_cast<int>(m_caption->GetWidth());
  const int free = m_end->GetLeft() - x0;
  // More channels than pixels, or no room at all: the columns keep their geometry.
  if (free <= 0) return 0;
  const unsigned int column = m_elements_wide == 0 ? 10u : static_cast<unsigned int>(free) / m_elements_wide;
  // A row with few channels and much room caps its columns rather than leave them unplaced.
  return static_cast<int>(std::min(column, c_width_column_max));
}

int CAreaDiagramMode::PlaceBlocks(size_t from, int w) {
  const int height = static_cast<int>(GetHeight());
  int x = m_caption->GetLeft() + static_cast<int>(m_caption->GetWidth()) + w * static_cast<int>(m_leading.size());
  // Blocks still to be made keep their room, so that what follows them stands where it belongs.
  for (unsigned int j = 0; m_model && j < m_model->GetCountSub(m_mode); ++j) {
    CPrxPersSub* sub = m_model->GetItemSub(m_mode, j);
    const int count = sub ? static_cast<int>(sub->GetOffsets().size()) : 0;
    if (j >= from && j < m_subs.size()) m_subs[j]->SetRect(Rect(x, 0, w * count, height));
    x += w * count;
  }
  return x;
}

void CAreaDiagramMode::BuildPending() {
  const unsigned int subs = m_model ? m_model->GetCountSub(m_mode) : 0;
  const size_t first = m_subs.size();
  while (m_subs.size() < subs && diagram::BudgetLeft()) AddBlock();
  m_blocks_pending = m_subs.size() < subs;
  // Only the new blocks are placed and painted; the rest of the row stands as painted.
  const int w = ColumnWidth();
  if (w > 0 && m_subs.size() > first) PlaceBlocks(first, w);
}

void CAreaDiagramMode::AddBlock() {
  auto* block = new CAreaDiagramSub(this, m_proxy, m_mode_index, static_cast<unsigned int>(m_subs.size()));
  m_subs.push_back(block);
  AddArea(block, false);
}

void CAreaDiagramMode::OnResize() {
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  m_caption->SetRect(Rect(m_caption->GetLeft(), 0, static_cast<int>(m_caption->GetWidth()), height));
  m_end->SetRect(Rect(width - static_cast<int>(c_width_end), 0, static_cast<int>(c_width_end), height));
  const int w = ColumnWidth();
  if (w == 0) return;
  int x = m_caption->GetLeft() + static_cast<int>(m_caption->GetWidth());
  for (size_t i = 0; i < m_leading.size(); ++i) {
    m_leading.SetRect(i, Rect(x, 0, w, height));
    x += w;
  }
  x = PlaceBlocks(0, w);
  for (size_t i = 0; i < m_trailing.size(); ++i) {
    m_trailing.SetRect(i, Rect(x, 0, w, height));
    x += w;
  }
  m_end->SetLeft(x);
}

void CAreaDiagramMode::OnPaint(CTexture& view) {
  Flush(false);
  m_leading.Paint(view, true);
  m_trailing.Paint(view, true);
}

void CAreaDiagramMode::OnPaintPart(CTexture& view) {
  Flush(false);
  m_leading.Paint(view, false);
  m_trailing.Paint(view, false);
}

void CAreaDiagramMode::OnTimer(float) {
  Flush(false);
  if (m_blocks_pending) BuildPending();
  SetTimerWanted(m_blocks_pending || m_shown_building);
}

void CAreaDiagramMode::OnVisible() {
  if (GetVisible()) {
    if (!IsSubject(m_selection)) AddSubject(m_selection);
    FollowSelection();
    return;
  }
  // Hidden: let go of the selection and the model without refreshing.
  RemoveSubject(m_selection);
  DropColumns(m_model, m_mode);
  if (m_model) RemoveSubject(m_model);
  m_model = nullptr;
  m_mode = nullptr;
}
