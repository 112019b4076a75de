/*
 * Shows one sub as a caption over a strip of channel columns that the block paints itself. While
 * visible it observes the selection, and FollowSelection leads through Pick to Set, which swaps
 * model, mode and sub together. Swap moves the observation from the old subject to the new one and
 * ends in UpdateControls, which gathers the channel offsets, writes the caption and refills the
 * strip. Notifications from the held subjects come in through UpdateObserver and either refresh
 * the block, pick again by the two indices or let go of what is released. Hiding drops every
 * subject, so showing the block again starts from the selection.
 */
#include "screens/AreaDiagramSub.h"

#include <algorithm>
#include <string>

#include "app/App.h"
#include "app/Notify.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/ProxyBuilder.h"
#include "screens/AreaDiagramHelpers.h"
#include "ui/AreaCaptionBar.h"
#include "ui/Texture.h"

CAreaDiagramSub::CAreaDiagramSub(CArea2* parent, CProxyBuilder* builder, unsigned int mode_index,
                                 unsigned int sub_index)
    : CArea2(parent, false),
      m_proxy(builder),
      m_mode_index(mode_index),
      m_sub_index(sub_index),
      m_selection(builder->GetSelectionUserModel()) {
  SetClassName("CAreaDiagramSub");
  // Before the caption bar, which copies the colours.
  SetColourBrush(CColour8(208, 208, 208, 255).Dim(0.65f));
  SetColourPen(CColour8(10, 10, 10, 255));
  m_caption = new CAreaCaptionBar(this, false);
  m_caption->SetOrientation(ORIENTATION_HORIZONTAL);
  m_caption->SetColourPen(CColour8(85, 85, 85, 255));
  m_caption->SetColourBrush(CColour8(255, 255, 255, 255));
  AddArea(m_caption);
}

CAreaDiagramSub::~CAreaDiagramSub() { Release(); }

// The columns drop their subjects first, while the three pointers still name them. Nothing here
// calls UpdateControls, so this also suits the destructor.
void CAreaDiagramSub::Release() {
  m_columns.Drop(m_model, m_mode, m_sub);
  RemoveSubject(m_selection);
  for (CSubject* subject : {static_cast<CSubject*>(m_model), static_cast<CSubject*>(m_mode), static_cast<CSubject*>(m_sub)})
    if (subject) RemoveSubject(subject);
  m_model = nullptr;
  m_mode = nullptr;
  m_sub = nullptr;
}

// The old subject is let go even while hidden, but a new one is observed only while visible. The
// IsSubject test keeps a subject from being added twice. During Set the refresh is only noted in
// m_taken.
void CAreaDiagramSub::Swap(CSubject* old_subject, CSubject* new_subject) {
  if (old_subject) RemoveSubject(old_subject);
  if (!GetVisible()) return;
  if (new_subject && !IsSubject(new_subject)) AddSubject(new_subject);
  if (m_taking) {
    m_taken = true;
    return;
  }
  UpdateControls();
}

// The field changes before Swap runs, because Swap may refresh at once and the refresh must see
// the new state.
void CAreaDiagramSub::TakeModel(CPrxPersModel* model) {
  if (model == m_model) return;
  CPrxPersModel* old = m_model;
  m_model = model;
  // The columns may still read the old one until the next refresh.
  m_columns.Drop(old, nullptr, nullptr);
  Swap(old, model);
}

void CAreaDiagramSub::TakeMode(CPrxPersMode* mode) {
  if (mode == m_mode) return;
  CPrxPersMode* old = m_mode;
  m_mode = mode;
  m_columns.Drop(nullptr, old, nullptr);
  Swap(old, mode);
}

void CAreaDiagramSub::TakeSub(CPrxPersSub* sub) {
  if (sub == m_sub) return;
  CPrxPersSub* old = m_sub;
  m_sub = sub;
  m_columns.Drop(nullptr, nullptr, old);
  Swap(old, sub);
}

// With the model unchanged but a new mode and sub, a visible block refreshes once; with all three
// unchanged it does not refresh at all.
void CAreaDiagramSub::Set(CPrxPersModel* model, CPrxPersMode* mode, CPrxPersSub* sub) {
  // One refresh for all three: the block shows nothing in between.
  m_taking = true;
  m_taken = false;
  TakeModel(model);
  TakeMode(mode);
  TakeSub(sub);
  m_taking = false;
  if (m_taken) UpdateControls();
}

void CAreaDiagramSub::Pick(CPrxPersModel* model) {
  CPrxPersMode* mode = model->GetItemMode(m_mode_index);
  Set(model, mode, model->GetItemSub(mode, m_sub_index));
}

void CAreaDiagramSub::Forget() { Set(nullptr, nullptr, nullptr); }

void CAreaDiagramSub::FollowSelection() {
  CPrxPersModel* model = m_selection->GetItem(0);
  if (model) {
    Pick(model);
  } else {
    Forget();
  }
}

// The set merges channels that several wheels share and sorts them: wheels using 0, 1 and 1, 4
// give 0, 1, 4, hence three columns. Empty wheel entries are skipped.
void CAreaDiagramSub::DetermineOffsets(std::set<unsigned int>& offsets) const {
  if (!m_sub) return;
  for (unsigned int w = 0; w < m_sub->GetCountWheel(); ++w) {
    CPrxPersWheel* wheel = m_sub->GetItemWheel(w);
    if (!wheel) continue;
    const std::vector<unsigned int>& used = wheel->GetOffsets();
    offsets.insert(used.begin(), used.end());
  }
}

void CAreaDiagramSub::SetCaption() {
  std::string text;
  if (m_sub) {
    text = std::to_string(m_sub->GetIndex() + 1);
    // The index counts from zero, so index 0 reads "1". At width 60 the number still stands alone;
    // from 61 on the word precedes it.
    if (GetWidth() > c_width_caption_long) text = CApp::Translate("Sub") + " " + text;
  }
  m_caption->SetLabel(text, false, false);
}

void CAreaDiagramSub::OnRelabel() { SetCaption(); }

void CAreaDiagramSub::AddOrRemoveAreas(unsigned int count) {
  if (count == m_columns.size()) return;
  std::vector<unsigned int> offsets = m_columns.GetOffsets();
  // Added columns repeat the last offset as placeholders: 3, 4 grown to four becomes 3, 4, 4, 4.
  // UpdateControls then sets the real offsets. The strip must have its new size before Resize, as
  // OnResize lays out that many columns.
  offsets.resize(count, offsets.empty() ? 0 : offsets.back());
  m_columns.Set(m_sub ? m_sub->GetModel() : nullptr, m_sub ? m_sub->GetMode() : nullptr, m_sub, offsets);
  Resize(false);
}

void CAreaDiagramSub::UpdateControls() {
  std::set<unsigned int> offsets;
  DetermineOffsets(offsets);
  SetCaption();
  AddOrRemoveAreas(static_cast<unsigned int>(offsets.size()));
  const std::vector<unsigned int> shown(offsets.begin(), offsets.end());
  // Needed even when the count stayed the same, since the offsets themselves may differ. Without a
  // sub the set is empty, and the call above has already brought the strip to zero columns.
  if (m_sub) m_columns.Set(m_sub->GetModel(), m_sub->GetMode(), m_sub, shown);
  // The sub's channels, traced for whoever debugs a layout.
  std::string trace;
  for (unsigned int offset : offsets) trace += std::to_string(offset) + " ";
  CApp::Log("CAreaDiagramSub", trace, 3);
}

void CAreaDiagramSub::UpdateObserver(CSubject* subject, unsigned int code) {
  if (!subject) return;
  if (m_model && subject == static_cast<CSubject*>(m_model)) {
    UpdateObserverModel(code);
  } else if (m_mode && subject == static_cast<CSubject*>(m_mode)) {
    UpdateObserverMode(code);
  } else if (m_sub && subject == static_cast<CSubject*>(m_sub)) {
    UpdateObserverSub(code);
  } else if (subject == static_cast<CSubject*>(m_selection)) {
    UpdateObserverSelectionModel(code);
  }
}

void CAreaDiagramSub::UpdateObserverSelectionModel(unsigned int) { FollowSelection(); }

void CAreaDiagramSub::UpdateObserverModel(unsigned int code) {
  switch (code) {
    case NOTIFY_UNKNOWN:
    case NOTIFY_LIST_WHEEL: UpdateControls(); break;
    case NOTIFY_LIST_MODE:
    // A changed list can put another object at the stored indices, so mode and sub are looked up
    // again rather than just redrawn.
    case NOTIFY_LIST_SUB: Pick(m_model); break;
    case NOTIFY_RELEASE: Forget(); break;
    default: break;
  }
}

void CAreaDiagramSub::UpdateObserverMode(unsigned int code) {
  switch (code) {
    case NOTIFY_LIST_SUB:
      if (m_model) Pick(m_model);
      break;
    case NOTIFY_UNKNOWN:
    case NOTIFY_LIST_WHEEL:
    case NOTIFY_LABEL: UpdateControls(); break;
    // The sub was picked through this mode and goes with it. The model stays observed, so its next
    // list change can pick both again.
    case NOTIFY_RELEASE:
      TakeMode(nullptr);
      TakeSub(nullptr);
      break;
    default: break;
  }
}

void CAreaDiagramSub::UpdateObserverSub(unsigned int code) {
  if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST_WHEEL) {
    UpdateControls();
  } else if (code == NOTIFY_RELEASE) {
    // Model and mode are kept, so a later list change from either can supply a new sub.
    TakeSub(nullptr);
  }
}

void CAreaDiagramSub::OnResize() {
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  // A fifth of the height, held between 10 and 30: height 100 gives 20, 40 gives 10 and 200 gives
  // 30.
  const int caption = std::clamp(static_cast<int>(static_cast<float>(height) * 0.2f), 10, 30);
  m_caption->SetRect(diagram::Rect(m_caption->GetLeft(), 1, width - 1, caption));
  const int top = m_caption->GetBottom();
  // ArrangeControls works through pointers, so the rectangles are copied out, arranged and written
  // back. The vector has its full size beforehand, which keeps the pointers into it valid.
  std::vector<CRect> rects(m_columns.size());
  std::vector<CRect*> places;
  for (size_t i = 0; i < m_columns.size(); ++i) {
    rects[i] = m_columns.GetRect(i);
    places.push_back(&rects[i]);
  }
  ArrangeControls(places, diagram::Rect(0, top, width - 1, height - top), 0, ORIENTATION_HORIZONTAL);
  for (size_t i = 0; i < rects.size(); ++i) m_columns.SetRect(i, rects[i]);
}

void CAreaDiagramSub::OnPaint(CTexture& view) { m_columns.Paint(view, true); }

void CAreaDiagramSub::OnPaintPart(CTexture& view) { m_columns.Paint(view, false); }

// Because hiding clears the three pointers, the next showing finds each picked subject different
// from the one held, and so observes it and refreshes.
void CAreaDiagramSub::OnVisible() {
  if (GetVisible()) {
    if (!IsSubject(m_selection)) AddSubject(m_selection);
    FollowSelection();
    return;
  }
  // Hidden: let go of everything without refreshing.
  Release();
}
