/*
 * Runs the editor's root window from one piece of state, the view stack m_views. Clicks and the
 * screens' reports enter through OnChange, which posts a user event, calls the proxy root or
 * changes the stack; notices from the proxy root, the selections and the clipboard enter through
 * UpdateObserver. Changes of either kind lead to UpdateControls, which works out anew which screen
 * is visible and which buttons are lit. The constructor must make the buttons before it calls
 * UpdateControls, which uses them without a null test. Layout goes by the window's own size.
 */
#include "screens/AreaMain.h"

#include <algorithm>

#include "app/App.h"
#include "app/Notify.h"
#include "clipboard/PrxClipboard.h"
#include "core/TextHelpers.h"
#include "dialogs/DialogMessage.h"
#include "dialogs/Phrases.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxOptions.h"
#include "proxy/PrxPersManager.h"
#include "screens/AreaManager.h"
#include "screens/AreaModel.h"
#include "screens/AreaOptions.h"
#include "screens/AreaPart.h"
#include "screens/AreaPartColour.h"
#include "screens/AreaPartMacro.h"
#include "screens/AreaPartSlotted.h"
#include "screens/AreaProperties.h"
#include "screens/PasteReport.h"
#include "screens/ScreenParts.h"
#include "ui/AreaButton.h"
#include "ui/SkinManager.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"

namespace {

using screenparts::RectOf;

// The toolbar runs from its left edge to the right margin: 1024 - 620 - 30 leaves it 374 pixels,
// and 1280 - 880 - 30 leaves 370, so the wider window moves it rather than stretching it.
constexpr int c_toolbar_left = 620;
constexpr int c_toolbar_left_sxga = 880;
constexpr int c_toolbar_right_margin = 30;
constexpr int c_screen_margin = 11;
constexpr unsigned int c_skin_size = 32;
constexpr unsigned int c_notify_screen_size = 73;

// Indexed by TButton, so the order must be that of the enum; a name missing at the end would leave
// a null pointer for CreateButtons to pass on.
const char* const c_button_names[CAreaMain::BUTTON_COUNT] = {"cut", "copy", "paste", "undo", "redo", "options", "exit"};

}  // namespace

CAreaMain::CAreaMain(CArea2* parent, unsigned int width, unsigned int height, CProxyBuilder* builder)
    : CArea2(parent, false, width, height), m_proxy(builder) {
  SetFontSize(CApp::GetRetina() ? 22 : 11);
  SetVisible(true);
  SetColourBrush(CColour8(0u));
  SetClassName("CAreaMain");
  InitializeManagers();
  CreateButtons();
  CreateAreas();
  UpdateControls();
  Invalidate();
}

// The screens and buttons go with the children; the observers detach with the observer base.
CAreaMain::~CAreaMain() = default;

// Without a proxy root the four members stay null, which the rest of the class tests for. The
// clipboard is observed but not kept in a member, so UpdateObserver fetches it again to recognise
// it.
void CAreaMain::InitializeManagers() {
  if (!m_proxy) return;
  m_options = m_proxy->GetOptions();
  m_manager = m_proxy->GetPersonalityManager();
  m_selection_model = m_proxy->GetSelectionUserModel();
  m_selection_wheel = m_proxy->GetSelectionWheel();
  AddSubject(m_proxy);
  AddSubject(m_options);
  AddSubject(m_manager);
  AddSubject(m_selection_model);
  AddSubject(m_selection_wheel);
  AddSubject(ClipboardOf(GetProxy()));
}

void CAreaMain::CreateButtons() {
  for (unsigned int k = 0; k < BUTTON_COUNT; ++k) {
    auto* button = new CAreaButton(this, c_button_names[k], true);
    // One handler serves the whole toolbar; OnChange tells the buttons apart by comparing the
    // sender with m_buttons.
    button->SetOnClick([this](CArea2* sender) { OnChange(sender); });
    m_buttons[k] = button;
  }
  // Exit works by being held: the press opens the dialog and the release removes it. Its click
  // also arrives in OnChange, where it matches no command and no screen and so does nothing.
  m_buttons[BUTTON_EXIT]->SetOnDown([this](CArea2* sender) { OnDown(sender); });
  m_buttons[BUTTON_EXIT]->SetOnUp([this](CArea2* sender) { OnUp(sender); });
  for (CAreaButton* button : m_buttons) AddArea(button);
}

void CAreaMain::CreateAreas() {
  // Each is told where to report before it joins the tree, the browser shown and the rest hidden.
  auto add = [this](auto* screen, bool hidden) {
    screen->SetOnChange([this](CArea2* sender) { OnChange(sender); });
    AddArea(screen, hidden);
    return screen;
  };
  m_area_manager = add(new CAreaManager(this, m_proxy), false);
  m_area_options = add(new CAreaOptions(this, m_proxy), true);
  m_area_properties = add(new CAreaProperties(this, m_proxy), true);
  m_area_model = add(new CAreaModel(this, m_proxy), true);
  m_area_part_slotted = add(new CAreaPartSlotted(this, m_proxy), true);
  m_area_part_macro = add(new CAreaPartMacro(this, m_proxy), true);
  m_area_part_colour = add(new CAreaPartColour(this, m_proxy), true);
  // Made last on purpose: SetVisible takes a non-null m_area_part as the sign that the other
  // screens and the buttons exist. A screen added after this one would break that test.
  m_area_part = add(new CAreaPart(this, m_proxy), true);
}

// Every screen is a CArea2 and a CScreenFace.
CScreenFace* CAreaMain::GetFace(TView view) const { return dynamic_cast<CScreenFace*>(GetScreen(view)); }

CArea2* CAreaMain::GetScreen(TView view) const {
  switch (view) {
    case VIEW_OPTIONS: return m_area_options;
    case VIEW_MANAGER: return m_area_manager;
    case VIEW_MODEL: return m_area_model;
    case VIEW_PROPERTIES: return m_area_properties;
    case VIEW_PART_SLOTTED: return m_area_part_slotted;
    case VIEW_PART: return m_area_part;
    case VIEW_PART_MACRO: return m_area_part_macro;
    case VIEW_PART_COLOUR: return m_area_part_colour;
    // VIEW_BACK lands here as well, being a command to the stack and not a screen. A new view
    // needs a case above and a place before VIEW_BACK in the enum, or the loops over the views
    // miss it.
    default: return nullptr;
  }
}

TView CAreaMain::GetView() const { return m_views.empty() ? VIEW_MANAGER : m_views.back(); }

void CAreaMain::AddView(TView view) {
  // Compares with the top entry alone, so a view may appear again deeper down. On an empty stack
  // adding VIEW_MANAGER changes nothing, since the browser is what an empty stack shows.
  if (view == GetView()) return;
  m_views.push_back(view);
  UpdateControls();
}

void CAreaMain::PopView() {
  if (m_views.empty()) return;
  m_views.pop_back();
  UpdateControls();
}

void CAreaMain::SetView(TView view) {
  m_views.clear();
  AddView(view);
}

void CAreaMain::OnChangeView(TView view) {
  if (view == VIEW_BACK) {
    PopView();
  } else {
    AddView(view);
  }
}

void CAreaMain::UpdateControls() {
  const TView view = GetView();
  for (unsigned int v = VIEW_OPTIONS; v < VIEW_BACK; ++v) {
    CArea2* screen = GetScreen(static_cast<TView>(v));
    // Only a change: showing a shown screen again would show the widgets it keeps hidden.
    if (screen && screen->GetVisible() != (v == view)) screen->SetVisible(v == view);
  }
  // Cut and copy are put out at each refresh, while the others mirror a state: something on the
  // clipboard, a step to undo or redo, the options screen being shown.
  m_buttons[BUTTON_CUT]->SetOn(false);
  m_buttons[BUTTON_COPY]->SetOn(false);
  m_buttons[BUTTON_PASTE]->SetOn(ClipboardOf(GetProxy()) && ClipboardOf(GetProxy())->GetCount() != 0);
  m_buttons[BUTTON_UNDO]->SetOn(m_proxy && m_proxy->CanUndo());
  m_buttons[BUTTON_REDO]->SetOn(m_proxy && m_proxy->CanRedo());
  m_buttons[BUTTON_OPTIONS]->SetOn(view == VIEW_OPTIONS);
}

void CAreaMain::SetVisible(bool visible) {
  // The base must go first: it shows the children, and UpdateControls then hides the screens of
  // the other views. The other way round they would stay visible.
  CArea2::SetVisible(visible);
  // Not while the constructor shows the main screen before its screens exist.
  if (visible && m_area_part) UpdateControls();
}

void CAreaMain::ShowPowerDialog(bool show) {
  if (CScreenFace* face = GetFace(GetView())) face->ShowPowerDialog(show);
}

void CAreaMain::Undo() {
  if (m_proxy) m_proxy->Undo();
}

void CAreaMain::Redo() {
  if (m_proxy) m_proxy->Redo();
}

// Gathers failures in m_save_failures and rewrites the texts of one message from the whole list,
// so several failed saves share a dialog. Two manufacturers failing for the same reason give two
// quoted labels and the reason once.
void CAreaMain::ShowSaveFailure() {
  if (!m_manager) return;
  // A message taken away without being closed names nothing any more.
  if (m_save_failure && GetPopup() != m_save_failure) {
    m_save_failure = nullptr;
    m_save_failures.clear();
  }
  // Copied now, because the manager is asked for a single failure and the message needs the
  // earlier ones too.
  m_save_failures.emplace_back(m_manager->GetSaveFailedLabel(), m_manager->GetSaveFailedReason());
  std::string labels;
  std::vector<std::string> reasons;
  for (const auto& [label, reason] : m_save_failures) {
    AppendQuoted(labels, label);
    if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end()) reasons.push_back(reason);
  }
  const bool open = m_save_failure != nullptr;
  if (!open) {
    m_save_failure = new CDialogMessage(this);
    m_save_failure->SetLabel(phrases::Key(TPhrase::Save), true);
    m_save_failure->SetColourPen(CColour8(192, 192, 192, 255));
    m_save_failure->SetEnableCancel(false);
  }
  // The lambdas capture copies, since they are kept by the dialog after these locals are gone.
  // Setting them on an open message replaces its text.
  m_save_failure->ComposeMessage1([labels] { return phrases::Compose(TPhrase::CouldNotSave, {labels}); });
  m_save_failure->ComposeMessage2([reasons] {
    std::string text;
    for (const std::string& reason : reasons) text += (text.empty() ? "" : "; ") + phrases::Reason(reason);
    return text;
  });
  if (!open) AddPopup(m_save_failure, false);
}

// Needs a non-null m_manager; its caller, UpdateObserver, has just read the export's result from
// it.
void CAreaMain::ShowFactoryExportFailure() {
  auto* dialog = new CDialogMessage(this);
  dialog->SetLabel(phrases::Key(TPhrase::Export), true);
  dialog->SetColourPen(CColour8(192, 192, 192, 255));
  dialog->SetEnableCancel(false);
  dialog->SetMessage1(phrases::Key(TPhrase::FactoryExportFailed), true);
  dialog->ComposeMessage2([refusal = m_manager->GetExportRefusal()] { return phrases::Reason(refusal); });
  AddPopup(dialog, false);
}

void CAreaMain::OnClose(CArea2* popup, TModalResult result) {
  // Forgets the message before the base handles the close, so the next failed save starts a new
  // dialog with an empty list and does not write to the old one.
  if (popup == m_save_failure) {
    m_save_failure = nullptr;
    m_save_failures.clear();
  }
  CArea2::OnClose(popup, result);
}

void CAreaMain::OnChange(CArea2* area) {
  if (area == m_buttons[BUTTON_CUT]) {
    CApp::PostUserEvent(4);
  } else if (area == m_buttons[BUTTON_COPY]) {
    CApp::PostUserEvent(5);
  } else if (area == m_buttons[BUTTON_PASTE]) {
    CApp::PostUserEvent(6);
  } else if (area == m_buttons[BUTTON_UNDO]) {
    Undo();
  } else if (area == m_buttons[BUTTON_REDO]) {
    Redo();
  } else if (area == m_buttons[BUTTON_OPTIONS]) {
    // Options is a toggle: from {VIEW_MODEL} one click gives {VIEW_MODEL, VIEW_OPTIONS} and the
    // next gives {VIEW_MODEL} again, back where the user was.
    if (!m_views.empty() && m_views.back() == VIEW_OPTIONS) {
      PopView();
    } else {
      AddView(VIEW_OPTIONS);
    }
  } else {
    // The sender is a screen, then: find it by its pointer and follow the view it asks for, which
    // may be VIEW_BACK.
    for (unsigned int v = VIEW_OPTIONS; v < VIEW_BACK; ++v) {
      if (area != GetScreen(static_cast<TView>(v))) continue;
      OnChangeView(GetFace(static_cast<TView>(v))->GetNextView());
      return;
    }
  }
}

void CAreaMain::OnDown(CArea2* area) {
  if (area == m_buttons[BUTTON_EXIT]) ShowPowerDialog(true);
}

void CAreaMain::OnUp(CArea2* area) {
  if (area == m_buttons[BUTTON_EXIT]) ShowPowerDialog(false);
}

// Codes 8, 9 and 13 count as handled even when there is no proxy root or manager to act on them;
// other codes leave the flag as it came.
void CAreaMain::OnUserEvent(int code, bool& handled) {
  switch (code) {
    case 8:
      Undo();
      handled = true;
      break;
    case 9:
      Redo();
      handled = true;
      break;
    case 13:
      if (m_manager) m_manager->SaveIfModified();
      handled = true;
      break;
    default:
      break;
  }
}

void CAreaMain::UpdateObserver(CSubject* subject, unsigned int code) {
  // Without a proxy root the members compared below are null, and a null subject would match them.
  if (!subject) return;
  if (subject == m_options) {
    // The window rebuilds itself, its renderer and the screens at the new size.
    if (code == c_notify_screen_size) toolkit::RestartScreenResolution();
    return;
  }
  if (subject == m_manager) {
    if (code == NOTIFY_RELEASE) {
      // Once the pointer is null, a save event and ShowSaveFailure do nothing instead of using a
      // manager that has gone.
      RemoveSubject(m_manager);
      m_manager = nullptr;
    } else if (code == NOTIFY_ERROR) {
      ShowSaveFailure();
    } else if (code == NOTIFY_REPORT && m_manager->GetExportFactory() && !m_manager->GetExportSucceeded()) {
      ShowFactoryExportFailure();
    }
    return;
  }
  // A paste refused while it was built, or a step memory ran out for: whatever screen started it,
  // the user is told here.
  if (subject == m_proxy && code == NOTIFY_REFUSED)
    (m_proxy->GetRefusalShort() ? ReportStepRefused : ReportPasteRefused)(this, m_proxy->GetRefusal());
  // A refusal told above comes through here too, its subject being the proxy root, so undo, redo
  // and paste are lit afresh after the message.
  if (subject == m_selection_model || subject == m_selection_wheel || subject == m_proxy || subject == ClipboardOf(GetProxy()))
    UpdateControls();
}

// The size the window was made at, not the options mirror's: the window follows the engine's
// option at once, while the mirror learns of it a frame later, and a frame laid out between the two
// would put the toolbar of one size on the window of another.
namespace {
// Width and height must both match a size. XGA is not searched for: it is the answer for whatever
// matches neither of the two.
TScreenSize WindowScreenSize(const CArea2& window) {
  for (TScreenSize size : {SCREEN_WSVGA, SCREEN_SXGA})
    if (window.GetWidth() == CApp::ScreenSizeToWidth(size) && window.GetHeight() == CApp::ScreenSizeToHeigth(size))
      return size;
  return SCREEN_XGA;
}
}  // namespace

void CAreaMain::OnResize() {
  const TScreenSize size = WindowScreenSize(*this);
  const char* name = size == SCREEN_WSVGA ? "background_wsvga" : size == SCREEN_SXGA ? "background_sxga" : "background";
  CSkinManager::Instance().Get(m_background, name, c_skin_size);
  OnResizeButtons();
  OnResizeAreas();
}

void CAreaMain::OnResizeButtons() {
  const int left = WindowScreenSize(*this) == SCREEN_SXGA ? c_toolbar_left_sxga : c_toolbar_left;
  // The width is what remains between the left edge and the right margin; ArrangeControls shares
  // it among the seven buttons in the order of the enum.
  const CRect rect = RectOf(left, c_toolbar_top, static_cast<int>(GetWidth()) - left - c_toolbar_right_margin, c_toolbar_height);
  ArrangeControls(std::vector<CArea2*>(m_buttons.begin(), m_buttons.end()), rect, c_toolbar_spacing, ORIENTATION_HORIZONTAL);
}

void CAreaMain::OnResizeAreas() {
  // In a window of 1024 by 768 this gives 1024 - 9 - 11 = 1004 by 768 - 59 - 11 = 698. Hidden
  // screens get it as well, so a change of view needs no new layout.
  const CRect rect = RectOf(c_screen_left, c_screen_top, static_cast<int>(GetWidth()) - c_screen_left - c_screen_margin,
                   static_cast<int>(GetHeight()) - c_screen_top - c_screen_margin);
  for (unsigned int v = VIEW_OPTIONS; v < VIEW_BACK; ++v)
    if (CArea2* screen = GetScreen(static_cast<TView>(v))) screen->SetRect(rect);
}

void CAreaMain::OnPaint(CTexture& view) { view.Draw(m_background); }

void CAreaMain::CopyBackground(CArea2* child) const {
  // Draws the window's background shifted by the child's position: for a child at (9, 59) it
  // starts at (-9, -59), so the child's corner shows the pixel that lies behind it.
  if (child) BackgroundImageOf(child).Draw(-child->GetLeft(), -child->GetTop(), m_background, false);
}

CRect CAreaMain::GetClientRect() const {
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  // Width and height step down separately to the largest design size that fits, and a smaller
  // window is used whole. A window of 1920 by 1080 gives 1280 by 1024 at left 960 - 640 = 320 and
  // top 540 - 512 = 28.
  const int client_width = width >= 1280 ? 1280 : width >= 1024 ? 1024 : width;
  const int client_height = height >= 1024 ? 1024 : height >= 800 ? 800 : height >= 768 ? 768 : height;
  return RectOf(width / 2 - client_width / 2, height / 2 - client_height / 2, client_width, client_height);
}
