/*
 * Lets the user edit stored program settings and keeps the widgets in step with them. Clicks
 * arrive in OnChange and OnSelect, which write to m_options; its notifications return through
 * UpdateObserver, which refills or repaints the widgets. The grids ask for their contents through
 * OnGetCaption and OnGetCell, which look at the stored options, m_screen_sizes and the language
 * manager at that moment. CreateControls has to run before the refresh and layout methods, because
 * these use the widget pointers without testing them.
 */
#include "screens/AreaOptions.h"

#include <SDL_keycode.h>

#include "app/LanguageManager.h"
#include "app/Notify.h"
#include "dialogs/DialogString.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxOptions.h"
#include "screens/ScreenParts.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaCheckbox.h"
#include "ui/AreaEditField.h"
#include "ui/AreaGrid.h"
#include "ui/AreaLabel.h"

namespace {

using screenparts::c_column_width;
using screenparts::c_gap;
using screenparts::RectOf;

// The right column's slots: Change in the fourth, Close in the seventh.
constexpr size_t c_column_slots = 7;
constexpr size_t c_slot_change = 3;
constexpr size_t c_slot_close = 6;

}  // namespace

CAreaOptions::CAreaOptions(CArea2* parent, CProxyBuilder* builder)
    : CArea2(parent, screenparts::c_width, screenparts::c_height), CScreenFace(this), m_proxy(builder) {
  SetClassName("CAreaOptions");
  // Without a builder m_options stays null, and the screen then shows an empty user name and
  // cleared boxes.
  if (m_proxy) m_options = m_proxy->GetOptions();
  CreateControls();
  // The widgets exist by now, so a notification from the options can't meet an unset widget
  // pointer.
  AddSubject(m_options);
  // Filled before the first UpdateControls, which takes the row count of the size grid from it.
  m_screen_sizes = {SCREEN_XGA, SCREEN_SXGA, SCREEN_WSVGA};
  if (const CLanguageManager* languages = CApp::GetLanguageManager())
    m_grid_language->Goto(languages->IndexOf(languages->GetItem(languages->GetSelected())), false);
  UpdateControls();
  SetTexts();
  UpdateControls();
  m_grid_screen_size->Invalidate();
}

// The children go with the area; the Close button, never one of them, with its pointer.
CAreaOptions::~CAreaOptions() = default;

void CAreaOptions::CreateControls() {
  m_caption = new CAreaCaptionBar(this, false);
  AddArea(m_caption);
  m_user_name = new CAreaEditField(this, false, true);
  AddArea(m_user_name);
  m_close = std::make_unique<CAreaButtonSoft>(this, true);
  m_close->SetOnClick([this](CArea2* sender) { OnChange(sender); });
  m_change = new CAreaButtonSoft(this, true);
  m_change->SetOnClick([this](CArea2* sender) { OnChange(sender); });
  AddArea(m_change);
  // Both grids share the same handlers, which tell them apart by comparing the sender with the
  // member pointers.
  for (CAreaGrid** grid : {&m_grid_language, &m_grid_screen_size}) {
    *grid = new CAreaGrid(this, true, false);
    (*grid)->SetOnGetCaption(
        [this](CArea2* sender, unsigned int column, std::string& text) { OnGetCaption(sender, column, text); });
    (*grid)->SetOnGetCell(CAreaGrid::CellOf<&CAreaOptions::OnGetCell>(this));
    (*grid)->SetOnClick(
        [this](CArea2* sender, unsigned int column, unsigned int row) { OnSelect(sender, column, row); });
    AddArea(*grid);
  }
  for (CAreaCheckbox** box : {&m_enable_sounds, &m_check_updates}) {
    *box = new CAreaCheckbox(this, true);
    (*box)->SetOnChange([this](CArea2* sender) { OnChange(sender); });
    AddArea(*box);
  }
  for (CAreaLabel** label : {&m_about, &m_spare}) {
    *label = new CAreaLabel(this, true, true);
    (*label)->SetAlignment(ALIGNMENT_LEFT);
    AddArea(*label);
  }
}

void CAreaOptions::SetTexts() {
  // The grids' headings are asked for while they paint.
  m_grid_language->Invalidate();
  m_grid_screen_size->Invalidate();
  m_caption->SetLabel("Options", true, true);
  m_close->SetLabel("Close", true);
  m_change->SetLabel("Change", true);
  m_user_name->SetLabel("Username", true);
  m_check_updates->SetLabel("Check for program updates", true);
  m_enable_sounds->SetLabel("Enable sounds", true);
}

void CAreaOptions::ShowLanguage(const std::string& label) {
  // The selection has to change before the relabelling below, or the window would be labelled in
  // the old language.
  if (CLanguageManager* languages = CApp::GetLanguageManager()) languages->SetSelected(label);
  m_grid_language->Invalidate();
  // The walk ends at the area that has no parent, which is this screen itself if it stands alone.
  CArea2* root = this;
  while (root->GetParent()) root = root->GetParent();
  root->Relabel();
}

// Sets the row counts of the grids but not their cells, which OnGetCell supplies on request.
// Without a language manager the language grid keeps the rows it had.
void CAreaOptions::UpdateControls() {
  if (const CLanguageManager* languages = CApp::GetLanguageManager()) m_grid_language->SetRows(languages->GetCount());
  m_user_name->SetText(m_options ? m_options->GetUserName() : std::string(), false);
  m_spare->SetLabel("", false, false);
  m_about->SetLabel(CApp::GetMyDocumentsSubFolder() + " " + CApp::ApplicationToString() + " " +
                        CApp::GetVersion().GetString(),
                    false, false);
  m_check_updates->SetOn(m_options && m_options->GetCheckUpdates());
  m_enable_sounds->SetOn(m_options && m_options->GetEnableSounds());
  m_grid_screen_size->SetRows(static_cast<unsigned int>(m_screen_sizes.size()));
}

void CAreaOptions::UpdateObserver(CSubject* subject, unsigned int code) {
  // The null test matters because m_options may be null too: a null subject would then match it,
  // and the language case below would use a null pointer.
  if (subject && subject == m_options) UpdateObserverOptions(code);
}

void CAreaOptions::UpdateObserverOptions(unsigned int code) {
  switch (code) {
    case NOTIFY_SCREEN_SIZE:
      // OnGetCell works out the highlighted row from the stored size, so a repaint is enough to
      // move the highlight.
      m_grid_screen_size->Invalidate();
      break;
    case NOTIFY_LANGUAGE:
      // The stored language, chosen here or put back by an undo or a redo, is the one shown.
      ShowLanguage(m_options->GetLanguage());
      UpdateControls();
      break;
    case NOTIFY_USER:
      UpdateControls();
      break;
    default:
      // A code without a case of its own doesn't tell what changed, so texts, values and the size
      // grid are all refreshed.
      SetTexts();
      UpdateControls();
      m_grid_screen_size->Invalidate();
      break;
  }
}

void CAreaOptions::OnChange(CArea2* area) {
  if (area == m_check_updates) {
    if (m_options) m_options->SetCheckUpdates(m_check_updates->GetOn());
  } else if (area == m_enable_sounds) {
    if (m_options) m_options->SetEnableSounds(m_enable_sounds->GetOn());
  } else if (area == m_change) {
    // Nothing is stored yet: the new name is taken in OnClose. The pointer stays set while the
    // dialog is open, so that OnClose can recognise it.
    m_dialog_user_name = new CDialogString(this);
    m_dialog_user_name->Set(m_options ? m_options->GetUserName() : std::string());
    m_dialog_user_name->SetLabel("Edit Username", true);
    AddPopup(m_dialog_user_name, false);
  }
}

void CAreaOptions::OnClose(CArea2* popup, TModalResult result) {
  // m_dialog_user_name is null while no name dialog is open, so a null popup has to be ruled out
  // before the comparison.
  if (!popup || popup != m_dialog_user_name) return;
  // The text is read before the pointer is dropped. Any result other than OK leaves the stored
  // name as it was.
  if (result == MODAL_RESULT_OK && m_options) m_options->SetUserName(m_dialog_user_name->Get());
  m_dialog_user_name = nullptr;
}

// Captions are translated at each request, so a repaint is enough to show them in a new language.
// Columns other than 0 leave the caption as it was passed in.
void CAreaOptions::OnGetCaption(CArea2* grid, unsigned int column, std::string& caption) {
  if (column != 0) return;
  if (grid == m_grid_language) {
    caption = CApp::Translate("language", true);
  } else if (grid == m_grid_screen_size) {
    caption = CApp::Translate("screen size", true);
  }
}

void CAreaOptions::OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text,
                             CColour8& colour, bool& highlight, std::vector<COrlamoImage>& icons) {
  if (grid == m_grid_language) {
    const CLanguageManager* languages = CApp::GetLanguageManager();
    if (const CLanguage* language = languages ? languages->GetItem(row) : nullptr) {
      // The highlight covers every column of the row, while the text and the icon go to column 0.
      highlight = languages->IsSelected(language);
      if (column == 0) {
        text = language->GetLabel();
        screenparts::AddGlyphIcon("language", language->GetIconLabel(), icons);
      }
    }
  } else if (grid == m_grid_screen_size && row < m_screen_sizes.size()) {
    text = CApp::ScreenSizeToString(m_screen_sizes[row]);
    highlight = m_options && m_screen_sizes[row] == m_options->GetScreenSize();
  }
  // Chosen last, once highlight is settled. For a row that matched nothing above, highlight still
  // has the value the caller passed in.
  colour = highlight ? GetColourBrush() : GetColourPen();
}

void CAreaOptions::OnSelect(CArea2* grid, unsigned int, unsigned int row) {
  if (grid == m_grid_language) {
    const CLanguageManager* languages = CApp::GetLanguageManager();
    if (!languages) return;
    const CLanguage* language = languages->GetItem(row);
    if (!language) {
      m_grid_language->Invalidate();
      return;
    }
    // Held as a copy, because ShowLanguage changes the manager before the same label is handed to
    // SetLanguage.
    const std::string label = language->GetLabel();
    // The texts follow the language at once, not only when the stored option answers.
    ShowLanguage(label);
    if (m_options) m_options->SetLanguage(label);
  } else if (grid == m_grid_screen_size && row < m_screen_sizes.size()) {
    // No repaint here: the highlight moves when the options answer with NOTIFY_SCREEN_SIZE.
    if (m_options) m_options->SetScreenSize(m_screen_sizes[row]);
  }
}

void CAreaOptions::OnKeyDown(int key, bool& handled) {
  if (key == SDLK_ESCAPE) {
    handled = true;
    ChangeView(VIEW_BACK);
    return;
  }
  // L arms a two-key sequence. L then 2 beeps and refreshes the controls; L then 4 reaches the
  // last line, which disarms it.
  if (key == SDLK_l || key == 'L') {
    m_pending_l = true;
    handled = true;
    return;
  }
  // These digits are marked as handled even when no L came before them, but then they have no
  // further effect.
  if (key >= SDLK_0 && key <= SDLK_3) {
    handled = true;
    if (m_pending_l) {
      if (m_proxy) m_proxy->BeepSuccess();
      UpdateControls();
    }
    m_pending_l = false;
    return;
  }
  m_pending_l = false;
}

void CAreaOptions::OnKeyUp(int key, bool& handled) {
  // The press has already asked for the previous view, so the release is taken as well and not
  // passed on as a separate key.
  if (key == SDLK_ESCAPE) handled = true;
}

// The steps depend on their order, because each reads positions set by an earlier one: the caption
// bar places the language grid, that grid places the size grid, and the size grid places the stack
// below it.
void CAreaOptions::OnResize() {
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  m_caption->SetHeight(static_cast<unsigned int>(height));

  std::vector<CArea2*> column(c_column_slots, nullptr);
  column[c_slot_change] = m_change;
  column[c_slot_close] = m_close.get();
  ArrangeControls(column, RectOf(width - c_column_width, 0, c_column_width, height), c_gap, ORIENTATION_VERTICAL);
  // Everything left of the column ends c_gap before it.
  const int right = width - c_column_width - c_gap;

  const int caption_top = m_caption->GetTop();
  const int caption_height = static_cast<int>(m_caption->GetHeight());
  const int language_left = m_caption->GetLeft() + static_cast<int>(m_caption->GetWidth()) + c_gap;
  // Takes half of the space between the caption bar and the right column. If language_left were
  // 54, right 896 and c_gap 4, this grid would be 421 wide, and the size grid would start at 479
  // and be 417 wide.
  m_grid_language->SetRect(RectOf(language_left, caption_top, (right - language_left) / 2, caption_height));

  const int next_left = m_grid_language->GetLeft() + static_cast<int>(m_grid_language->GetWidth()) + c_gap;
  m_grid_screen_size->SetRect(RectOf(next_left, caption_top, right - next_left, caption_height / 2));

  const int stack_top = m_grid_screen_size->GetBottom() + c_gap;
  ArrangeControls({m_user_name, m_check_updates, m_enable_sounds, m_about, m_spare},
                  RectOf(next_left, stack_top, right - next_left, static_cast<int>(m_grid_language->GetHeight()) - stack_top),
                  c_gap, ORIENTATION_VERTICAL);

  // Keeps the left edge and width given by the right column, but takes the top and height of the
  // user name field so that the two line up. This has to follow the stacking above, which places
  // that field.
  m_change->SetRect(RectOf(m_change->GetLeft(), m_user_name->GetTop(), static_cast<int>(m_change->GetWidth()),
                           static_cast<int>(m_user_name->GetHeight())));
}
