/*
 * Offers the part kinds one container can still take, narrows them by typed text and keeps one as
 * the choice. The selection proxies give their first items to Set, which stores them as containers
 * and runs CreateList to fill m_allowed; FilterList copies the matching kinds to m_shown, and the
 * grid reads that back through OnGetCell. Every change of the choice ends in UpdateControls, so OK
 * follows what is shown. m_preselected marks the kind the owner asked for until a pick or a filter
 * clears it in favour of m_chosen. OnVisible starts and ends the watching of proxies and
 * containers.
 */
#include "dialogs/DialogSelectPart.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cstring>

#include "app/App.h"
#include "app/Notify.h"
#include "core/AsciiCase.h"
#include "dialogs/DialogLayout.h"
#include "personality/PersSub.h"
#include "proxy/ProxyBuilder.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaGrid.h"
#include "ui/GlyphManager.h"

namespace {

// The right-hand column holds six slots; OK and Cancel take the last two.
constexpr size_t c_select_button_slots = 6;
constexpr const char* c_select_glyph_page = "part";

// The characters that narrow the list, besides ASCII letters and digits.
bool IsSearchKey(int key) {
  if ((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return true;
  // The bounds matter because strchr also finds the terminating zero, so key 0 would count as a
  // match, and it cuts its argument to a char, so a key code of 296 would pass as 40, the opening
  // parenthesis.
  return key > 0 && key < 128 && std::strchr(" ._()[]{}<>", key) != nullptr;
}

// Whether the name begins with the text, ASCII letters compared without case.
bool BeginsWith(const std::string& name, const std::string& text) {
  // Keeps name[i] in range below. An empty text passes and matches every name, which is how an
  // empty search shows the whole allowed list.
  if (name.size() < text.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (LowerAscii(name[i]) != LowerAscii(text[i])) return false;
  return true;
}

}  // namespace

CDialogSelectPart::CDialogSelectPart(CArea2* parent, CProxyBuilder* builder)
    : CDialogPicker(parent, "CDialogSelectPart", c_width, c_height) {
  // Before the children, which copy the colours.
  SetColourBrush(dialoglayout::c_colour_brush_light);
  m_caption = new CAreaCaptionBar(this, false);
  m_caption->SetKeepWhole(true);
  m_caption->SetLabel("Select Part", true, true);
  AddArea(m_caption);
  m_grid = NewGrid(false, true, true);
  AddArea(m_grid);
  m_cancel = NewButton("Cancel");
  AddArea(m_cancel);
  m_ok = NewButton("Ok");
  AddArea(m_ok);
  // The proxies are only stored here; OnVisible watches them and reads their items. Without a
  // builder they stay null and containers come only through Set.
  if (builder) {
    m_selection_model = builder->GetSelectionUserModel();
    m_selection_mode = builder->GetSelectionMode();
    m_selection_sub = builder->GetSelectionSub();
  }
  UpdateControls();
}

CDialogSelectPart::~CDialogSelectPart() = default;

// The comparison is with the preselection, not with the chosen kind: once a pick has reset the
// preselection to c_none, asking for the same kind again takes effect. The kind need not be
// allowed; UpdateControls then leaves OK disabled.
void CDialogSelectPart::SetSelected(TPart kind) {
  if (kind == m_preselected) return;
  m_preselected = kind;
  m_chosen = kind;
  UpdateControls();
}

// All three pointers are replaced before the lists are rebuilt, so CreateList never sees a mix of
// old and new containers. When nothing differs the lists are left alone. The search text is kept
// either way.
void CDialogSelectPart::Set(CPrxPersModel* model, CPrxPersMode* mode, CPrxPersSub* sub) {
  bool changed = false;
  auto replace = [&](auto*& stored, auto* given) {
    if (stored == given) return;
    Replace(stored, given);
    stored = given;
    changed = true;
  };
  replace(m_model, model);
  replace(m_mode, mode);
  replace(m_sub, sub);
  if (!changed) return;
  CreateList();
  FilterList();
}

// While the dialog is hidden the new object is stored by Set but not watched; OnVisible catches up
// when the dialog is shown.
void CDialogSelectPart::Replace(CSubject* old_subject, CSubject* new_subject) {
  Unwatch(old_subject);
  if (GetVisible()) Watch(new_subject);
}

void CDialogSelectPart::Watch(CSubject* subject) {
  // OnVisible may ask for a container that Set has just begun to watch, so one already observed is
  // not added a second time.
  if (subject && !IsSubject(subject)) AddSubject(subject);
}

void CDialogSelectPart::Unwatch(CSubject* subject) {
  if (subject) RemoveSubject(subject);
}

void CDialogSelectPart::CreateList() {
  m_allowed.clear();
  // The innermost container wins: with a sub set, the counts of the mode and the model play no
  // part. Without any container the list stays empty and OK disabled.
  const CPrxPersSub* container = m_sub ? m_sub : m_mode ? static_cast<CPrxPersSub*>(m_mode) : m_model;
  if (!container) return;
  for (TPart kind = part::Position; kind <= part::Parked; ++kind) {
    // A limit of 0 means unlimited. With a limit of 2, a container holding one of the kind still
    // lists it and one holding two does not.
    const unsigned int limit = CPersSub::MaximumAllowed(kind);
    if (limit == 0 || container->GetCountWheel(kind) < limit) m_allowed.push_back(kind);
  }
}

// When no name matches, m_chosen is left as it was and only OK goes off, so deleting the last
// typed character can bring the same choice back. An empty search never moves the choice.
void CDialogSelectPart::FilterList() {
  m_shown.clear();
  for (TPart kind : m_allowed)
    if (BeginsWith(PartToString(kind), m_search)) m_shown.push_back(kind);
  // A filter that hides the chosen kind chooses the first row left, so OK never adds a hidden kind.
  if (!m_search.empty() && !m_shown.empty() && ShownIndexOfChosen() < 0) {
    m_chosen = m_shown.front();
    m_preselected = c_none;
  }
  UpdateControls();
}

// OK only for a kind the list shows: with every row filtered away there is nothing to take.
void CDialogSelectPart::UpdateControls() {
  m_grid->SetRows(static_cast<unsigned int>(m_shown.size()));
  m_ok->SetEnabled(ShownIndexOfChosen() >= 0);
  // Needed even when the row count stays the same, since a pick moves the highlight and a new
  // filter can swap one set of names for another of equal length.
  m_grid->Invalidate();
}

bool CDialogSelectPart::IsPartSelected(TPart kind) const {
  return m_preselected != c_none && kind == m_preselected &&
         std::find(m_allowed.begin(), m_allowed.end(), m_preselected) != m_allowed.end();
}

std::string CDialogSelectPart::GetSearchString() const {
  return m_search.empty() ? " [" + CApp::Translate("filter") + "]" : " [" + m_search + "...]";
}

void CDialogSelectPart::UpdateObserver(CSubject* subject, unsigned int code) {
  CSubject* selections[] = {m_selection_model, m_selection_mode, m_selection_sub};
  // The null test keeps a null subject from matching a selection pointer that is itself null.
  const bool from_selection =
      subject && std::find(std::begin(selections), std::end(selections), subject) != std::end(selections);
  // One released selection drops all three, because they are used only as a set. The pointers are
  // cleared before Set, which then lets go of the containers as well.
  if (from_selection && code == NOTIFY_RELEASE) {
    // The proxy root is going: nothing it held may be read any more.
    for (CSubject* selection : selections) Unwatch(selection);
    m_selection_model = nullptr;
    m_selection_mode = nullptr;
    m_selection_sub = nullptr;
    Set(nullptr, nullptr, nullptr);
  } else if (from_selection && m_selection_model && m_selection_mode && m_selection_sub) {
    Set(m_selection_model->GetItem(0), m_selection_mode->GetItem(0), m_selection_sub->GetItem(0));
  } else if (code == NOTIFY_RELEASE && subject) {
    // A released container is forgotten at once, and what it allowed with it.
    if (subject == static_cast<CSubject*>(m_sub)) m_sub = nullptr;
    if (subject == static_cast<CSubject*>(m_mode)) m_mode = nullptr;
    if (subject == static_cast<CSubject*>(m_model)) m_model = nullptr;
    Unwatch(subject);
    CreateList();
    FilterList();
  }
}

void CDialogSelectPart::OnGetCaption(CArea2*, unsigned int column, std::string& text) {
  if (column == 0) text = CApp::Translate("Parts", true) + GetSearchString();
}

void CDialogSelectPart::OnGetCell(CArea2*, unsigned int column, unsigned int row, std::string& text,
                                  CColour8& colour, bool& highlight, std::vector<COrlamoImage>& icons) {
  if (column == 0 && row < m_shown.size()) {
    const TPart kind = m_shown[row];
    text = PartToString(kind);
    // A standing preselection is the only row marked, and only while it is allowed; once it is
    // cleared the mark follows m_chosen.
    highlight = m_preselected != c_none ? IsPartSelected(kind) : kind == m_chosen;
    icons.push_back(CGlyphManager::Instance().Get(c_select_glyph_page, text, c_icon_size));
  }
  colour = highlight ? GetColourBrush() : GetColourPen();
}

void CDialogSelectPart::OnSelect(CArea2*, unsigned int, unsigned int row) {
  if (row >= m_shown.size()) return;
  m_chosen = m_shown[row];
  m_preselected = c_none;
  UpdateControls();
}

int CDialogSelectPart::ShownIndexOfChosen() const {
  const auto it = std::find(m_shown.begin(), m_shown.end(), m_chosen);
  return it == m_shown.end() ? -1 : static_cast<int>(it - m_shown.begin());
}

// The index must be below the size of m_shown, as nothing is checked here; OnKeyDown returns early
// on an empty list.
void CDialogSelectPart::Choose(size_t index) {
  m_chosen = m_shown[index];
  m_preselected = c_none;
  m_grid->Goto(static_cast<unsigned int>(index), false);
  UpdateControls();
}

void CDialogSelectPart::OnKeyDown(int key, bool& handled) {
  if (PressButtonForKey(key, true)) {
    handled = true;
    return;
  }
  const int current = ShownIndexOfChosen();
  const int last = static_cast<int>(m_shown.size()) - 1;
  if (key == SDLK_UP || key == SDLK_DOWN) {
    // With no part shown there is no row to go to.
    if (m_shown.empty()) return;
    if (key == SDLK_UP) {
      // Both arrows wrap. With five rows, Up from row 0 goes to row 4 and Down from row 4 to row
      // 0. A chosen kind that is not shown has index -1, so Up takes the last row and Down the
      // first.
      Choose(static_cast<size_t>(current <= 0 ? last : current - 1));
    } else {
      Choose(static_cast<size_t>(current < 0 || current == last ? 0 : current + 1));
    }
  } else if (IsSearchKey(key) || key == SDLK_BACKSPACE) {
    if (key == SDLK_BACKSPACE) {
      if (!m_search.empty()) m_search.pop_back();
    } else {
      m_search += static_cast<char>(key);
    }
    handled = true;
    FilterList();
    // The rows left are shown from the top, not below the offset the longer list was scrolled to.
    m_grid->GotoHome();
  }
}

void CDialogSelectPart::OnResize() {
  const int left = dialoglayout::PlaceCaption(*this, *m_caption);
  dialoglayout::PlaceButtonColumn(*this, *m_ok, *m_cancel, c_select_button_slots);
  m_grid->SetTopLeft(CPoint(left, 0));
  // The buttons are placed first because the width is read from the left edge of OK. The clamp to
  // 0 stops a narrow dialog's negative difference from becoming a huge unsigned width.
  m_grid->SetWidthAndHeight(static_cast<unsigned int>(std::max(m_ok->GetLeft() - dialoglayout::c_gap - left, 0)),
                            GetHeight());
}

void CDialogSelectPart::OnVisible() {
  CSubject* selections[] = {m_selection_model, m_selection_mode, m_selection_sub};
  if (!GetVisible()) {
    // The proxy pointers survive hiding, so the next showing can read the selection again; the
    // containers are dropped, while the search text and the choice stay.
    for (CSubject* selection : selections) Unwatch(selection);
    Set(nullptr, nullptr, nullptr);
    return;
  }
  for (CSubject* selection : selections) Watch(selection);
  if (m_selection_model && m_selection_mode && m_selection_sub)
    Set(m_selection_model->GetItem(0), m_selection_mode->GetItem(0), m_selection_sub->GetItem(0));
  // Shown again: observe what was set while hidden.
  Watch(m_model);
  Watch(m_mode);
  Watch(m_sub);
  if (m_preselected == c_none) return;
  // The row is looked up in m_shown, since a filter shifts positions: the fifth allowed kind may
  // be the second row.
  const auto it = std::find(m_shown.begin(), m_shown.end(), m_preselected);
  if (it != m_shown.end() && IsPartSelected(m_preselected))
    m_grid->Goto(static_cast<unsigned int>(it - m_shown.begin()), false);
}
