/*
 * Shows the library as four grids, factory manufacturers and models on the left and the user's on
 * the right, with command buttons beside them. The selections of the proxy root are the shared
 * state: mouse, keys and typed search change a selection, and its notice comes back through
 * UpdateObserver, which loads the chosen manufacturer, observes its models and redraws the rows
 * concerned. UpdateControls then derives row counts and enabled buttons from the same state. Three
 * subject lists record which mirrors are observed, and a released mirror has to leave its list and
 * the remembered pointers at once.
 */
#include "screens/AreaManager.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cstdio>

#include "app/App.h"
#include "app/Notify.h"
#include "app/UploadError.h"
#include "core/BaseFixture.h"
#include "core/FixtureClass.h"
#include "dialogs/DialogChangeLog.h"
#include "dialogs/DialogMessage.h"
#include "dialogs/DialogNotification.h"
#include "dialogs/DialogProgress.h"
#include "dialogs/DialogRename.h"
#include "dialogs/DialogUpload.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxOptions.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxSelectionPersManufacturer.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/PrxUploadManager.h"
#include "proxy/UtilitiesPrxPersonality.h"
#include "screens/ScreenParts.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaGrid.h"
#include "ui/GlyphManager.h"

#ifdef BRAKFELD_BENCH
// Set once the factory manufacturers' grid holds rows: the start-up benchmark's finish line.
bool g_bench_factory_rows = false;
#endif

namespace {

// Indexed by TButton, as is the table of conditions in UpdateButtons. "Add", "Remove", "Rename"
// and ">>" occur twice, first for manufacturers and then for models, so a label does not identify
// its button.
const char* const c_labels[CAreaManager::BUTTON_COUNT] = {
    "Add", "Remove", "Rename", "Save", "Rafin Export", ">>", "Add",
    "Remove", "Rename", "Edit", "Properties", "Send", "Change Log", ">>"};

// Indexed by TGrid, the same order in which Tab moves through the grids.
const char* const c_captions[CAreaManager::GRID_COUNT] = {"factory manufacturers", "factory models",
                                                            "user manufacturers", "user models"};

using screenparts::c_pen_focused;
using screenparts::c_pen_unfocused;
constexpr unsigned int c_manager_button_width = 100;
constexpr unsigned int c_spacing = 4;
constexpr unsigned int c_copy_width = 60;
constexpr unsigned int c_copy_height = 40;
constexpr unsigned int c_manager_channel_width = 60;
constexpr unsigned int c_class_icon_size = 32;

// Keys that search-as-you-type adds to the search text besides letters and digits.
bool IsSearchKey(int key) {
  // The accepted keys are plain ASCII, which lets OnKeyDown cast a key to char without losing
  // bits; SDL's codes for arrows and function keys are far above that range and are refused.
  if ((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return true;
  switch (key) {
    case ' ': case '.': case '_': case '(': case ')': case '[': case ']': case '{': case '}': case '<': case '>':
      return true;
    default: return false;
  }
}

CRect SizedRect(int left, int top, unsigned int width, unsigned int height) {
  CRect rect;
  rect.Init(left, top, static_cast<int>(width), static_cast<int>(height));
  return rect;
}

// The second line of a written export's message: how many models, modes and parts its format could
// not hold (the log names each); empty when it left out nothing.
std::string LeftOutLine(const CExportLeftOut& left_out) {
  struct Count {
    unsigned int count;
    const char* one;
    const char* many;
  };
  // The order here is the order in the message. With untranslated words, one model, no modes and
  // three parts give "Left out (see the log): 1 model with subs, 3 parts sharing a channel".
  const Count counts[] = {{left_out.models, "model with subs", "models with subs"},
                          {left_out.modes, "mode with subs", "modes with subs"},
                          {left_out.parts, "part sharing a channel", "parts sharing a channel"}};
  std::string line;
  for (const Count& c : counts) {
    if (c.count == 0) continue;
    line += (line.empty() ? "" : ", ") + std::to_string(c.count) + " " + CApp::Translate(c.count == 1 ? c.one : c.many);
  }
  return line.empty() ? line : CApp::Translate("Left out (see the log)") + ": " + line;
}

// Finds the item whose CSubject address is the one given, so a notice's sender gets its real type
// from the list it is in and needs no downcast. Null when the list is missing or does not hold it.
template <typename T>
T* FindIn(const CSubjectList<T>* list, CSubject* subject) {
  if (!list) return nullptr;
  for (T* item : *list)
    if (static_cast<CSubject*>(item) == subject) return item;
  return nullptr;
}

}  // namespace

void CAreaManager::CPendingCopy::UpdateObserver(CSubject* subject, unsigned int code) {
  // Other notices leave the waiting copy as it is. A released mirror is struck from it, since its
  // pointer must not be used when the copy is carried out.
  if (code != NOTIFY_RELEASE) return;
  std::erase_if(manufacturers, [&](CPrxPersManufacturer* m) { return static_cast<CSubject*>(m) == subject; });
  std::erase_if(models, [&](CPrxPersModel* m) { return static_cast<CSubject*>(m) == subject; });
  if (cut_from && static_cast<CSubject*>(cut_from) == subject) cut_from = nullptr;
  // The hold ends when nothing is left to copy. If one of two models goes, the other still waits
  // and the hold stays; losing just cut_from does not end it either.
  if (manufacturers.empty() && models.empty()) hold.Release();
}

void CAreaManager::CPendingCopy::Clear() {
  // Detaches before the vectors are emptied, because they are the record of what is observed. On
  // an empty copy the loops do nothing, so the destructor can call this without a test.
  for (CPrxPersManufacturer* m : manufacturers) RemoveSubject(m);
  for (CPrxPersModel* m : models) RemoveSubject(m);
  if (cut_from) RemoveSubject(cut_from);
  manufacturers.clear();
  models.clear();
  cut_from = nullptr;
  cut = false;
  hold.Release();
}

// The order matters: the selections and lists come first, then the buttons and grids, and
// BuildLists after that, since it needs both the manager and the lists. Without a proxy root the
// controls are still made, but they stay without content.
CAreaManager::CAreaManager(CArea2* parent, CProxyBuilder* builder)
    : CArea2(parent, true), CScreenFace(this), m_proxy(builder) {
  SetClassName("CAreaManager");
  InitializeManagers();
  CreateButtons();
  CreateGrids();
  SetFocus(m_grids[GRID_FACTORY_MANUFACTURERS]);
  BuildLists();
  // Gives the grids their row counts before Goto is asked for a row in them.
  UpdateControls();
  if (m_manager) {
    // The selections belong to the proxy root and may already hold a choice when this screen is
    // made, so both factory grids scroll to it. A negative index means the item is not listed, and
    // the grid stays at its start.
    if (CPrxPersManufacturer* factory = FactoryManufacturer()) {
      const int row = m_manager->IndexOfFactory(factory);
      if (row >= 0) m_grids[GRID_FACTORY_MANUFACTURERS]->Goto(static_cast<unsigned int>(row), false);
    }
    if (FactoryManufacturer() && m_selection_factory_model && m_selection_factory_model->GetItem(0)) {
      const int row = FactoryManufacturer()->IndexOf(m_selection_factory_model->GetItem(0));
      if (row >= 0) m_grids[GRID_FACTORY_MODELS]->Goto(static_cast<unsigned int>(row), false);
    }
  }
  UpdateControls();
}

CAreaManager::~CAreaManager() {
  // The pending copy lets go of its subjects first. The lists are then cleared on behalf of this
  // observer before they are deleted; they are owned here and are null when there was no proxy
  // root.
  m_pending.Clear();
  if (m_list_manufacturers) m_list_manufacturers->Clear(this);
  if (m_list_factory_models) m_list_factory_models->Clear(this);
  if (m_list_user_models) m_list_user_models->Clear(this);
  delete m_list_manufacturers;
  delete m_list_factory_models;
  delete m_list_user_models;
}

void CAreaManager::InitializeManagers() {
  // Leaving here also leaves the three lists unmade, which is why UpdateObserver returns at once
  // when there is no proxy root.
  if (!m_proxy) return;
  m_options = m_proxy->GetOptions();
  m_manager = m_proxy->GetPersonalityManager();
  m_selection_user_manufacturer = m_proxy->GetSelectionUserManufacturer();
  m_selection_factory_manufacturer = m_proxy->GetSelectionFactoryManufacturer();
  m_selection_factory_model = m_proxy->GetSelectionFactoryModel();
  m_selection_user_model = m_proxy->GetSelectionUserModel();
  m_upload = m_proxy->GetUploadManager();
  AddSubject(m_options);
  AddSubject(m_manager);
  AddSubject(m_upload);
  AddSubject(m_selection_factory_manufacturer);
  AddSubject(m_selection_factory_model);
  AddSubject(m_selection_user_manufacturer);
  AddSubject(m_selection_user_model);
  // Empty for now; BuildLists fills them with the mirrors this screen observes.
  m_list_manufacturers = new CSubjectList<CPrxPersManufacturer>();
  m_list_factory_models = new CSubjectList<CPrxPersModel>();
  m_list_user_models = new CSubjectList<CPrxPersModel>();
}

void CAreaManager::CreateButtons() {
  for (unsigned int k = 0; k < BUTTON_COUNT; ++k) {
    auto* button = new CAreaButtonSoft(this, true);
    button->SetOnClick([this](CArea2* sender) { OnChange(sender); });
    AddArea(button);
    m_buttons[k] = button;
  }
  SetLabels();
  // The two remove buttons answer a long press as well, through a handler of their own.
  m_buttons[BUTTON_REMOVE_MANUFACTURER]->SetOnClickLong([this](CArea2* sender) { OnLongClick(sender); });
  m_buttons[BUTTON_REMOVE_MODEL]->SetOnClickLong([this](CArea2* sender) { OnLongClick(sender); });
}

// Separate from CreateButtons because an options notice sets the labels again.
void CAreaManager::SetLabels() {
  for (unsigned int k = 0; k < BUTTON_COUNT; ++k) m_buttons[k]->SetLabel(c_labels[k], true);
}

void CAreaManager::CreateGrids() {
  for (unsigned int g = 0; g < GRID_COUNT; ++g) {
    CAreaGrid* grid = nullptr;
    if (g == GRID_USER_MANUFACTURERS) {
      // The one grid with multiple selection. It asks for the count and the items itself and
      // reports an action on a set of items, where the other three report a clicked row to
      // OnSelect.
      m_grid_user_manufacturers = new CAreaGridSmart<CPrxPersManufacturer>(this, true, false);
      m_grid_user_manufacturers->SetOnGetCount([this](CArea2* sender) { return OnGetCount(sender); });
      m_grid_user_manufacturers->SetOnGetItem(
          [this](CArea2* sender, unsigned int row) { return OnGetItem(sender, row); });
      m_grid_user_manufacturers->SetOnDoSelection(
          [this](CArea2* sender, TSelectionAction action) { OnDoSelection(sender, action); });
      // The same object is held twice: through the typed pointer for GetItems, and in m_grids so
      // that loops over the grids include it.
      grid = m_grid_user_manufacturers;
    } else {
      grid = new CAreaGrid(this, true, false);
      grid->SetOnClick(
          [this](CArea2* sender, unsigned int column, unsigned int row) { OnSelect(sender, column, row); });
    }
    grid->SetOnGetCaption(
        [this](CArea2* sender, unsigned int column, std::string& text) { OnGetCaption(sender, column, text); });
    grid->SetOnGetCell(CAreaGrid::CellOf<&CAreaManager::OnGetCell>(this));
    // The model grids have a second column for the channel count. Automatic widths are off, as
    // OnResizeGrids sets both columns by hand.
    if (g == GRID_FACTORY_MODELS || g == GRID_USER_MODELS) {
      grid->SetAutoWidth(false);
      grid->SetColumns(2);
    }
    // Opening by double click is for the user's models; a factory model has to be copied to a user
    // manufacturer first to be edited from here.
    if (g == GRID_USER_MODELS) {
      grid->SetOnDblClick(
          [this](CArea2* sender, unsigned int column, unsigned int row) { OnDblClick(sender, column, row); });
    }
    AddArea(grid);
    m_grids[g] = grid;
  }
}

// Layout.

void CAreaManager::OnResize() {
  // Buttons first: OnResizeGrids takes the left edge of the Add button as the limit of the space
  // it may fill.
  OnResizeButtons();
  OnResizeGrids();
}

void CAreaManager::OnResizeButtons() {
  // Two empty slots part the manufacturer commands from the model commands.
  const std::vector<CArea2*> column = {
      m_buttons[BUTTON_ADD_MANUFACTURER], m_buttons[BUTTON_REMOVE_MANUFACTURER], m_buttons[BUTTON_RENAME_MANUFACTURER],
      m_buttons[BUTTON_SAVE],             m_buttons[BUTTON_EXPORT],              nullptr,
      nullptr,                            m_buttons[BUTTON_ADD_MODEL],           m_buttons[BUTTON_REMOVE_MODEL],
      m_buttons[BUTTON_RENAME_MODEL],     m_buttons[BUTTON_EDIT],                m_buttons[BUTTON_PROPERTIES],
      m_buttons[BUTTON_SEND],             m_buttons[BUTTON_CHANGE_LOG]};
  // The column is fixed in width and stands at the right edge. The two ">>" buttons are not in it,
  // since OnResizeGrids places them between the factory and the user grids.
  const int left = static_cast<int>(GetWidth()) - static_cast<int>(c_manager_button_width);
  ArrangeControls(column, SizedRect(left, 0, c_manager_button_width, GetHeight()), c_spacing, ORIENTATION_VERTICAL);
}

void CAreaManager::OnResizeGrids() {
  // With right = 904, a height of 698 and the first grid at (0, 0), the factory grids are 900 *
  // 0.45 = 405 wide. The upper row is 349 high and the lower starts at 353 with 345 left. The copy
  // buttons stand at 409, the user grids at 409 + 60 + 4 = 473, and those are 904 - 473 - 4 = 427
  // wide.
  const int right = m_buttons[BUTTON_ADD_MANUFACTURER]->GetLeft();
  const int height = static_cast<int>(GetHeight());
  CAreaGrid* factory = m_grids[GRID_FACTORY_MANUFACTURERS];
  const int width = std::max(0, static_cast<int>((right - 4) * 0.45));
  // The first grid's own left and top are kept and anchor the other three, so moving it moves the
  // whole arrangement.
  const int top = factory->GetTop();
  const int grid_height = static_cast<int>(height * 0.5);
  factory->SetRect(SizedRect(factory->GetLeft(), top, width, grid_height));
  const int models_top = top + grid_height + 4;
  const unsigned int models_height = static_cast<unsigned int>(std::max(0, height - models_top));
  m_grids[GRID_FACTORY_MODELS]->SetRect(SizedRect(factory->GetLeft(), models_top, width, models_height));
  const int copy_left = factory->GetLeft() + width + 4;
  // Half the button's height of 40 is taken off the middle of the grid, which centres the button
  // beside it: 349 / 2 - 20 = 154 from the top.
  m_buttons[BUTTON_COPY_MANUFACTURER]->SetRect(
      SizedRect(copy_left, top + grid_height / 2 - 20, c_copy_width, c_copy_height));
  m_buttons[BUTTON_COPY_MODEL]->SetRect(
      SizedRect(copy_left, models_top + static_cast<int>(models_height) / 2 - 20, c_copy_width, c_copy_height));
  const int user_left = copy_left + static_cast<int>(c_copy_width) + 4;
  const unsigned int user_width = static_cast<unsigned int>(std::max(0, right - user_left - 4));
  m_grids[GRID_USER_MANUFACTURERS]->SetRect(SizedRect(user_left, top, user_width, grid_height));
  m_grids[GRID_USER_MODELS]->SetRect(SizedRect(user_left, models_top, user_width, models_height));
  for (TGrid g : {GRID_FACTORY_MODELS, GRID_USER_MODELS}) {
    CAreaGrid* grid = m_grids[g];
    grid->SetCustomWidth(1, c_manager_channel_width);
    // A grid 405 wide gives its label column 325; with 60 for the channels, 20 pixels remain free.
    // The test keeps a grid of 80 or less from taking the difference below zero.
    grid->SetCustomWidth(0, grid->GetWidth() > 80 ? grid->GetWidth() - 80 : 0);
  }
}

// What the grids show.

CPrxPersManufacturer* CAreaManager::FactoryManufacturer() const {
  return m_selection_factory_manufacturer ? m_selection_factory_manufacturer->GetItem(0) : nullptr;
}

CPrxPersManufacturer* CAreaManager::UserManufacturer() const {
  // Several user manufacturers can be selected at once; the first stands for them wherever one is
  // needed, as for the models shown below.
  return m_selection_user_manufacturer ? m_selection_user_manufacturer->GetItem(0) : nullptr;
}

CPrxPersModel* CAreaManager::UserModel() const {
  return m_selection_user_model ? m_selection_user_model->GetItem(0) : nullptr;
}

// Null for the manufacturer grids, and callers use that to tell the two kinds of grid apart.
CPrxSelectionPersModel* CAreaManager::ModelSelectionOf(const CAreaGrid* grid) const {
  if (grid == m_grids[GRID_FACTORY_MODELS]) return m_selection_factory_model;
  if (grid == m_grids[GRID_USER_MODELS]) return m_selection_user_model;
  return nullptr;
}

// Counts rows to draw, not models: a manufacturer whose models are not listed yet takes one row,
// for the "Loading..." that OnGetCell writes there. RowCount is the count to use for moving the
// selection.
unsigned int CAreaManager::ModelRows(const CPrxPersManufacturer* manufacturer) const {
  if (!manufacturer) return 0;
  if (!manufacturer->ListsModels()) return 1;
  // An unread one without models made since says so in a row of its own.
  const bool unread = manufacturer->GetState() == CPrxPersManufacturer::c_unread;
  return unread && manufacturer->GetCount() == 0 ? 1 : manufacturer->GetCount();
}

void CAreaManager::UpdateControls() {
  // The grids may not exist yet while the screen is being built, and the manager is null after its
  // release; the code below uses both.
  if (!m_grids[GRID_FACTORY_MANUFACTURERS] || !m_manager) return;
  // The pen marks the grid that receives the keys, so a change of focus has to be followed by this
  // method.
  for (CAreaGrid* grid : m_grids) grid->SetColourPen(HasFocus(grid) ? c_pen_focused : c_pen_unfocused);
  m_grids[GRID_FACTORY_MANUFACTURERS]->SetRows(m_manager->GetCountFactory());
#ifdef BRAKFELD_BENCH
  if (m_grids[GRID_FACTORY_MANUFACTURERS]->GetRows() > 0) g_bench_factory_rows = true;
#endif
  m_grids[GRID_USER_MANUFACTURERS]->SetRows(m_manager->GetCountUser());
  m_grids[GRID_FACTORY_MODELS]->SetRows(ModelRows(FactoryManufacturer()));
  m_grids[GRID_USER_MODELS]->SetRows(ModelRows(UserManufacturer()));
  UpdateButtons();
}

void CAreaManager::UpdateButtons() {
  const unsigned int users = m_manager->GetCountUser();
  // The last addition is allowed at 511 and brings the count to 512; at 512 both Add and copying a
  // manufacturer are switched off.
  const bool room = m_manager->GetCount() <= 511;
  const unsigned int user_manufacturers = m_selection_user_manufacturer ? m_selection_user_manufacturer->GetCount() : 0;
  const unsigned int user_models = m_selection_user_model ? m_selection_user_model->GetCount() : 0;
  const CPrxPersManufacturer* user = UserManufacturer();
  CPrxPersModel* model = UserModel();
  // One condition for the count and the pointer: entries that read the model test it first and
  // stop there when it is false.
  const bool one_model = user_models == 1 && model;
  const bool factory_model = m_selection_factory_model && m_selection_factory_model->GetItem(0);
  // In the order of TButton, so an entry added or moved here needs the same change in c_labels.
  // Rename, the model's Add and the model copy ask for exactly one user manufacturer, since with
  // several the target would be unclear. Editing also needs a sub count within c_max_subs, and
  // sending needs the upload manager in state 1.
  const bool enabled[BUTTON_COUNT] = {
      room,
      users > 0,
      user_manufacturers == 1,
      user && user->GetModified(),
      users > 0,
      FactoryManufacturer() && room && FactoryManufacturer()->GetState() != CPrxPersManufacturer::c_unread,
      user_manufacturers == 1,
      user && user->GetCount() > 0,
      one_model,
      one_model && model->GetCountSubSummary() <= CBaseFixture::c_max_subs,
      one_model,
      one_model && m_upload && m_upload->GetState() == 1,
      one_model,
      factory_model && user_manufacturers == 1,
  };
  for (unsigned int k = 0; k < BUTTON_COUNT; ++k) m_buttons[k]->SetEnabled(enabled[k]);
}

// The part of the caption that shows the typed search: "ro" gives " [ro...]", and with nothing
// typed a translated hint stands there.
std::string CAreaManager::GetSearchString() const {
  if (m_search.empty()) return " [" + CApp::Translate("search") + "]";
  return " [" + m_search + "...]";
}

void CAreaManager::OnGetCaption(CArea2* grid, unsigned int column, std::string& text) {
  for (unsigned int g = 0; g < GRID_COUNT; ++g) {
    if (grid != m_grids[g]) continue;
    if (column == 0) {
      text = CApp::Translate(c_captions[g], true);
      // Typing searches the focused grid, so the text appears in that caption alone.
      if (HasFocus(grid)) text += GetSearchString();
    } else if (column == 1 && (g == GRID_FACTORY_MODELS || g == GRID_USER_MODELS)) {
      text = CApp::Translate("chn", true);
    }
  }
  // An unlogged trace of the search text, one line a caption.
  std::fputs((m_search + "\n").c_str(), stdout);
}

void CAreaManager::OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text,
                             CColour8& colour, bool& highlight, std::vector<COrlamoImage>& images) {
  if (!m_manager || !m_selection_factory_manufacturer || !m_selection_factory_model) return;
  if (grid == m_grids[GRID_FACTORY_MANUFACTURERS] || grid == m_grids[GRID_USER_MANUFACTURERS]) {
    const bool user = grid == m_grids[GRID_USER_MANUFACTURERS];
    CPrxPersManufacturer* manufacturer = user ? m_manager->GetItemUser(row) : m_manager->GetItemFactory(row);
    if (manufacturer && column == 0) {
      // The star marks a user manufacturer with unsaved changes; a modified notice redraws just
      // this row to bring it up.
      text = user && manufacturer->GetModified() ? "*" + manufacturer->GetLabel() : manufacturer->GetLabel();
      const CPrxSelectionPersManufacturer* selection =
          user ? m_selection_user_manufacturer : m_selection_factory_manufacturer;
      highlight = selection && selection->IsSelected(manufacturer);
    }
  } else if (CPrxSelectionPersModel* selection = ModelSelectionOf(static_cast<CAreaGrid*>(grid))) {
    const bool user = grid == m_grids[GRID_USER_MODELS];
    CPrxPersManufacturer* manufacturer = user ? UserManufacturer() : FactoryManufacturer();
    if (manufacturer) {
      const bool loaded = manufacturer->ListsModels();
      // These texts fill the single row that ModelRows grants when there are no models to list.
      // The test for an unread one comes second, so "Not read" replaces "Loading..." where both
      // apply.
      if (!loaded && column == 0) text = "Loading...";
      if (manufacturer->GetState() == CPrxPersManufacturer::c_unread && manufacturer->GetCount() == 0 && column == 0)
        text = CApp::Translate("Not read");
      CPrxPersModel* model = manufacturer->GetItem(row);
      // Factory models that are already known are drawn while the rest is still loading, and their
      // label then replaces the placeholder. User models wait until the manufacturer lists them. A
      // placeholder row without a model ends here.
      if (model && (loaded || !user)) {
        if (column == 0) {
          text = model->GetLabel();
          COrlamoImage icon =
              CGlyphManager::Instance().Get("class", FixtureClassToString(model->GetClass()), c_class_icon_size);
          // A class without a picture gives an image of no width, which is left out.
          if (icon.GetWidth() > 0) images.push_back(icon);
        } else if (column == 1) {
          const unsigned int min = model->GetCountChannelMin();
          const unsigned int max = model->GetCountChannelMax();
          // Equal counts give one number, as "16"; 12 and 20 give "12-20"; two zeros mean the
          // counts are not known and give a question mark.
          if (min == max && min != 0) {
            text = std::to_string(min);
          } else if (min == 0 && max == 0) {
            text.assign(1, '?');  // not `= "?"`: GCC 12 at -O3 takes that copy for an overlapping one
          } else {
            text = std::to_string(min) + "-" + std::to_string(max);
          }
        }
        highlight = selection->IsSelected(model);
      }
    }
  }
  // A highlighted row is written in the brush colour, so its text stands out from the selection's
  // bar.
  colour = highlight ? GetColourBrush() : GetColourPen();
}

// Selection by mouse.

void CAreaManager::OnSelect(CArea2* grid, unsigned int, unsigned int row) {
  // Also guards the dereference of the factory selection below; the selections are set together,
  // so one test stands for them.
  if (!m_manager || !m_selection_factory_manufacturer) return;
  if (grid == m_grids[GRID_FACTORY_MANUFACTURERS]) {
    m_selection_factory_manufacturer->Set(m_manager->GetItemFactory(row), false);
  } else if (CPrxSelectionPersModel* selection = ModelSelectionOf(static_cast<CAreaGrid*>(grid))) {
    CPrxPersManufacturer* manufacturer =
        grid == m_grids[GRID_USER_MODELS] ? UserManufacturer() : FactoryManufacturer();
    if (manufacturer) {
      selection->Set(manufacturer->GetItem(row), false);
    } else {
      // With no manufacturer the row clicked belongs to nothing, so the model selection is
      // emptied.
      selection->Clear(false);
    }
  } else {
    // The user manufacturers' grid reports through OnDoSelection instead, which takes the focus
    // itself.
    return;
  }
  // Focus before refresh, because UpdateControls colours the grids by it.
  SetFocus(grid);
  UpdateControls();
}

void CAreaManager::OnDblClick(CArea2* grid, unsigned int, unsigned int row) {
  if (grid != m_grids[GRID_USER_MODELS] || !m_selection_user_model) return;
  CPrxPersManufacturer* manufacturer = UserManufacturer();
  CPrxPersModel* model = manufacturer ? manufacturer->GetItem(row) : nullptr;
  // The row may hold a placeholder and no model, in which case there is nothing to open.
  if (!model) return;
  // OpenEditor takes no argument, so the clicked model is made the selection first.
  m_selection_user_model->Set(model, false);
  OpenEditor();
}

// Feeds the grid with multiple selection, together with OnGetItem; another grid gets no rows and
// no items.
unsigned int CAreaManager::OnGetCount(CArea2* grid) {
  return grid == m_grid_user_manufacturers && m_manager ? m_manager->GetCountUser() : 0;
}

CPrxPersManufacturer* CAreaManager::OnGetItem(CArea2* grid, unsigned int index) {
  return grid == m_grid_user_manufacturers && m_manager ? m_manager->GetItemUser(index) : nullptr;
}

void CAreaManager::OnDoSelection(CArea2* grid, TSelectionAction action) {
  if (grid != m_grid_user_manufacturers || !m_selection_user_manufacturer) return;
  // A press in the grid makes it the keyboard's grid, as a click in the others does.
  SetFocus(grid);
  // The grid has already worked out which rows a click or drag covers; what remains is to apply
  // the action to those items. Clearing ignores them.
  const std::vector<CPrxPersManufacturer*>& items = m_grid_user_manufacturers->GetItems();
  switch (action) {
    case SELECTION_ACTION_CLEAR: m_selection_user_manufacturer->Clear(false); break;
    case SELECTION_ACTION_ADD: m_selection_user_manufacturer->Add(items); break;
    case SELECTION_ACTION_SET: m_selection_user_manufacturer->Set(items); break;
    case SELECTION_ACTION_TOGGLE: m_selection_user_manufacturer->Toggle(items); break;
  }
  UpdateControls();
}

// Keyboard.

CAreaManager::TGrid CAreaManager::FocusedGrid() const {
  for (unsigned int g = 0; g < GRID_COUNT; ++g)
    if (HasFocus(m_grids[g])) return static_cast<TGrid>(g);
  // GRID_COUNT stands for no focus. It is outside m_grids, so callers have to test for it before
  // they use it as an index.
  return GRID_COUNT;
}

int CAreaManager::SelectedRow(TGrid grid) const {
  // -1 means no row: no manager, nothing selected, or an item that is not in the list. A model's
  // row is its place in the manufacturer whose models are shown.
  if (!m_manager) return -1;
  switch (grid) {
    case GRID_FACTORY_MANUFACTURERS: return FactoryManufacturer() ? m_manager->IndexOfFactory(FactoryManufacturer()) : -1;
    case GRID_USER_MANUFACTURERS: return UserManufacturer() ? UserManufacturer()->GetIndex() : -1;
    case GRID_FACTORY_MODELS:
      return FactoryManufacturer() && m_selection_factory_model->GetItem(0)
                 ? FactoryManufacturer()->IndexOf(m_selection_factory_model->GetItem(0))
                 : -1;
    case GRID_USER_MODELS:
      return UserManufacturer() && UserModel() ? UserManufacturer()->IndexOf(UserModel()) : -1;
    default: return -1;
  }
}

// Counts real items and leaves out the placeholder row of ModelRows, so that paging cannot aim at
// "Loading...". Needs a manager, which OnKeyDown has tested.
unsigned int CAreaManager::RowCount(TGrid grid) const {
  switch (grid) {
    case GRID_FACTORY_MANUFACTURERS: return m_manager->GetCountFactory();
    case GRID_USER_MANUFACTURERS: return m_manager->GetCountUser();
    case GRID_FACTORY_MODELS: return FactoryManufacturer() ? FactoryManufacturer()->GetCount() : 0;
    case GRID_USER_MODELS: return UserManufacturer() ? UserManufacturer()->GetCount() : 0;
    default: return 0;
  }
}

// Call it after SelectedRow has given a row of the same grid: that proves the manager and, for the
// models, the manufacturer that is used here without a test. A row without an item leaves the
// selection alone.
void CAreaManager::SelectRow(TGrid grid, unsigned int row) {
  switch (grid) {
    case GRID_FACTORY_MANUFACTURERS:
      if (CPrxPersManufacturer* item = m_manager->GetItemFactory(row)) m_selection_factory_manufacturer->Set(item, false);
      break;
    case GRID_USER_MANUFACTURERS:
      if (CPrxPersManufacturer* item = m_manager->GetItemUser(row)) m_selection_user_manufacturer->Set(item, false);
      break;
    case GRID_FACTORY_MODELS:
      if (CPrxPersModel* item = FactoryManufacturer()->GetItem(row)) m_selection_factory_model->Set(item, false);
      break;
    case GRID_USER_MODELS:
      if (CPrxPersModel* item = UserManufacturer()->GetItem(row)) m_selection_user_model->Set(item, false);
      break;
    default: break;
  }
}

void CAreaManager::ScrollToSelection(TGrid grid) {
  // Comes before the index into m_grids, which has no place for GRID_COUNT.
  if (grid == GRID_COUNT) return;
  const int row = SelectedRow(grid);
  if (row >= 0) m_grids[grid]->Goto(static_cast<unsigned int>(row), false);
}

void CAreaManager::Search() {
  const TGrid grid = FocusedGrid();
  // An empty text would have nothing to match, so the present choice stays.
  if (m_search.empty() || grid == GRID_COUNT) return;
  switch (grid) {
    case GRID_FACTORY_MANUFACTURERS:
      // A text that matches nothing returns without touching the selection: the user keeps the
      // last match while going on typing or taking letters back.
      if (CPrxPersManufacturer* item = m_manager->GetItemFirstFactory(m_search))
        m_selection_factory_manufacturer->Set(item, false);
      else
        return;
      break;
    case GRID_USER_MANUFACTURERS:
      if (CPrxPersManufacturer* item = m_manager->GetItemFirstUser(m_search))
        m_selection_user_manufacturer->Set(item, false);
      else
        return;
      break;
    case GRID_FACTORY_MODELS:
    case GRID_USER_MODELS: {
      CPrxPersManufacturer* manufacturer = grid == GRID_USER_MODELS ? UserManufacturer() : FactoryManufacturer();
      CPrxPersModel* item = manufacturer ? manufacturer->GetItemFirst(m_search) : nullptr;
      if (!item) return;
      ModelSelectionOf(m_grids[grid])->Set(item, false);
      break;
    }
    default: return;
  }
  ScrollToSelection(grid);
}

// Maps the command keys to buttons, and just while one of the user grids has the focus. OnKeyDown
// and OnKeyUp both ask here, so a key presses and releases the button as the mouse would. Null
// sends the key on to navigation and search.
CAreaButtonSoft* CAreaManager::CommandButton(int key) const {
  const TGrid grid = FocusedGrid();
  const bool manufacturers = grid == GRID_USER_MANUFACTURERS;
  if (!manufacturers && grid != GRID_USER_MODELS) return nullptr;
  switch (key) {
    case SDLK_RETURN: return manufacturers ? nullptr : m_buttons[BUTTON_EDIT];
    case SDLK_DELETE: return m_buttons[manufacturers ? BUTTON_REMOVE_MANUFACTURER : BUTTON_REMOVE_MODEL];
    case SDLK_INSERT: return m_buttons[manufacturers ? BUTTON_ADD_MANUFACTURER : BUTTON_ADD_MODEL];
    case SDLK_F2: return m_buttons[manufacturers ? BUTTON_RENAME_MANUFACTURER : BUTTON_RENAME_MODEL];
    case SDLK_F3: return manufacturers ? nullptr : m_buttons[BUTTON_PROPERTIES];
    default: return nullptr;
  }
}

void CAreaManager::OnKeyDown(int key, bool& handled) {
  if (!m_manager || !m_selection_factory_manufacturer) return;
  if (CAreaButtonSoft* button = CommandButton(key)) {
    // Half of a click: the button stays down until OnKeyUp releases it.
    button->ClickDown();
    handled = true;
    return;
  }
  const TGrid grid = FocusedGrid();
  switch (key) {
    case SDLK_UP:
    case SDLK_DOWN: {
      const bool down = key == SDLK_DOWN;
      switch (grid) {
        case GRID_FACTORY_MANUFACTURERS:
        case GRID_USER_MANUFACTURERS: {
          CPrxSelectionPersManufacturer* selection =
              grid == GRID_USER_MANUFACTURERS ? m_selection_user_manufacturer : m_selection_factory_manufacturer;
          // The selection moves itself through the manager's order, and its notice does the
          // loading and redrawing; the grid has just to scroll afterwards.
          down ? selection->Next(m_manager) : selection->Previous(m_manager);
          break;
        }
        case GRID_FACTORY_MODELS:
        case GRID_USER_MODELS: {
          CPrxPersManufacturer* manufacturer = grid == GRID_USER_MODELS ? UserManufacturer() : FactoryManufacturer();
          CPrxSelectionPersModel* selection = ModelSelectionOf(m_grids[grid]);
          if (manufacturer) down ? selection->Next(manufacturer) : selection->Previous(manufacturer);
          break;
        }
        default: break;
      }
      ScrollToSelection(grid);
      return;
    }
    case SDLK_PAGEUP:
    case SDLK_PAGEDOWN: {
      const int row = SelectedRow(grid);
      // Paging starts from the selected row, so without a focus or a selection it does nothing.
      if (grid == GRID_COUNT || row < 0) return;
      const int visible = static_cast<int>(m_grids[grid]->GetVisibleRows());
      const int count = static_cast<int>(RowCount(grid));
      // Stops at the ends. With 20 rows visible, page up from row 5 goes to 0, and page down from
      // row 15 of 30 goes to 29, the smaller of 35 and 29. An empty list gives -1, which the next
      // test refuses.
      const int target = key == SDLK_PAGEUP ? std::max(0, row - visible) : std::min(row + visible, count - 1);
      if (target >= 0) SelectRow(grid, static_cast<unsigned int>(target));
      ScrollToSelection(grid);
      return;
    }
    case SDLK_TAB: {
      // With no grid focused Tab enters at the first one; otherwise it moves on and the remainder
      // brings the last back to the first.
      if (grid == GRID_COUNT) {
        SetFocus(m_grids[GRID_FACTORY_MANUFACTURERS]);
      } else {
        const TGrid next = static_cast<TGrid>((grid + 1) % GRID_COUNT);
        SetFocus(m_grids[next]);
        ScrollToSelection(next);
      }
      // Both grids show the focus in their pens and captions.
      for (CAreaGrid* each : m_grids) each->Invalidate();
      UpdateControls();
      return;
    }
    default: break;
  }
  // Taking back a letter searches again with what is left, so "rob" becomes a search for "ro".
  // When the last letter goes the selection stays and the caption returns to its hint.
  if (key == SDLK_BACKSPACE) {
    handled = true;
    if (m_search.empty()) return;
    m_search.pop_back();
    if (m_search.empty()) {
      UpdateControls();
    } else {
      Search();
    }
  } else if (IsSearchKey(key)) {
    handled = true;
    m_search += static_cast<char>(key);
    Search();
  } else {
    return;
  }
  // Redraws the caption with the new text, even when the search found nothing and so changed no
  // selection.
  if (grid != GRID_COUNT) m_grids[grid]->Invalidate();
}

void CAreaManager::OnKeyUp(int key, bool& handled) {
  if (CAreaButtonSoft* button = CommandButton(key)) {
    button->ClickUp();
    handled = true;
  }
}

void CAreaManager::OnTimer(float period) {
  // Adds up the time between ticks; once it exceeds c_search_period the typed text is dropped, so
  // that the next letter begins a new search, and the count starts again from this tick.
  if (m_search_clock <= c_search_period) {
    m_search_clock += period;
  } else {
    if (!m_search.empty()) {
      m_search.clear();
      UpdateControls();
      const TGrid grid = FocusedGrid();
      if (grid != GRID_COUNT) m_grids[grid]->Invalidate();
    }
    m_search_clock = period;
  }
  // Opens an editor that was waiting for its model. The model's loaded notice merely sets a flag,
  // so the change of screen happens here on a tick and not in the middle of a notification.
  OpenEditorOnceCome();
}

// Observers.

void CAreaManager::BuildLists() {
  if (!m_manager) return;
  // Observes the manufacturers known to the manager, but the models of just the two whose lists
  // are on show.
  SubjectListBuildManufacturer(this, m_list_manufacturers, m_manager);
  BuildModelList(m_list_factory_models, FactoryManufacturer());
  BuildModelList(m_list_user_models, UserManufacturer());
}

void CAreaManager::BuildModelList(CSubjectList<CPrxPersModel>* list, CPrxPersManufacturer* manufacturer) {
  if (manufacturer) {
    SubjectListBuildModel(this, list, manufacturer);
  } else if (list) {
    // No manufacturer means no models to observe; leaving the old ones in the list would keep this
    // screen listening to mirrors it no longer shows.
    list->Clear(this);
  }
}

// Sorts a notice by its sender: the manager, then the mirrors found in the lists, then the
// selections and the upload manager. A manufacturer or model that is in no list matches nothing
// and is ignored, so BuildLists decides which mirrors can be heard.
void CAreaManager::UpdateObserver(CSubject* subject, unsigned int code) {
  if (!subject || !m_proxy) return;
  if (subject == static_cast<CSubject*>(m_options)) UpdateObserverOptions(code);
  if (subject == static_cast<CSubject*>(m_manager)) {
    UpdateObserverPersonalityManager(code);
  } else if (CPrxPersManufacturer* manufacturer = FindIn(m_list_manufacturers, subject)) {
    // A mirror going is forgotten without being read.
    if (code == NOTIFY_RELEASE) {
      m_list_manufacturers->Erase(manufacturer);
      RemoveSubject(subject);
      // These pointers are compared with mirrors later on. Left standing, one could match a new
      // mirror made at the same address.
      if (m_unread_told_user == manufacturer) m_unread_told_user = nullptr;
      if (m_unread_told_factory == manufacturer) m_unread_told_factory = nullptr;
      if (m_copy_asked == manufacturer) m_copy_asked = nullptr;
    } else if (code == NOTIFY_ERROR) {
      // The engine could not read this manufacturer; the second argument says whether it is one of
      // the user's.
      TellUnreadIfChosen(manufacturer, manufacturer->GetUser());
    } else if (manufacturer->GetUser()) {
      UpdateObserverUserManufacturer(manufacturer, code);
    } else {
      UpdateObserverFactoryManufacturer(manufacturer, code);
    }
  } else if (CPrxPersModel* model = FindIn(m_list_factory_models, subject)) {
    UpdateObserverFactoryModel(model, code);
  } else if (CPrxPersModel* user_model = FindIn(m_list_user_models, subject)) {
    UpdateObserverUserModel(user_model, code);
  } else if (subject == static_cast<CSubject*>(m_selection_factory_manufacturer)) {
    if (code != NOTIFY_RELEASE) UpdateObserverSelectionFactoryManuf();
  } else if (subject == static_cast<CSubject*>(m_selection_factory_model)) {
    if (code != NOTIFY_RELEASE) UpdateObserverSelectionFactoryModel();
  } else if (subject == static_cast<CSubject*>(m_selection_user_manufacturer)) {
    if (code != NOTIFY_RELEASE) UpdateObserverSelectionUserManuf();
  } else if (subject == static_cast<CSubject*>(m_selection_user_model)) {
    if (code != NOTIFY_RELEASE) UpdateObserverSelectionUserModel();
  } else if (subject == static_cast<CSubject*>(m_upload)) {
    UpdateObserverUploadManager(code);
  }
}

void CAreaManager::UpdateObserverOptions(unsigned int) { SetLabels(); }

void CAreaManager::UpdateObserverPersonalityManager(unsigned int code) {
  // A failed save changes no list; the main screen tells of it.
  if (code == NOTIFY_MODIFIED || code == NOTIFY_ERROR) return;
  if (code == NOTIFY_RELEASE) {
    // The lists go first, while the manager is still known. With m_manager null afterwards,
    // UpdateControls and the key handler return at once.
    m_list_manufacturers->Clear(this);
    m_list_factory_models->Clear(this);
    m_list_user_models->Clear(this);
    RemoveSubject(m_manager);
    m_manager = nullptr;
    return;
  }
  if (code == NOTIFY_REFUSED) {
    ShowRemoveRefusal();
    return;
  }
  if (code == NOTIFY_REPORT) {
    // The engine's answer to the export request, with why it wrote nothing or what the file it
    // wrote left out; the main screen tells of the factory export of the start.
    if (!m_export_waiting || m_manager->GetExportFactory()) return;
    // Taken back before the dialog opens, so one request is answered by one message and a later
    // report is not mistaken for its answer.
    m_export_waiting = false;
    const bool written = m_manager->GetExportSucceeded();
    CDialogMessage* dialog =
        OpenMessage(phrases::Key(TPhrase::Export), true,
                    phrases::Key(written ? TPhrase::UserExportDone : TPhrase::UserExportFailed), "", false, true);
    // The counts are put in the program's words, which follow a change of language; a refusal is
    // the engine's reason, as it gave it.
    if (written) {
      // Captured by value, as the dialog may compose its text again long after this notice.
      const CExportLeftOut left_out = m_manager->GetExportLeftOut();
      dialog->ComposeMessage2([left_out] { return LeftOutLine(left_out); });
    } else {
      const std::string refusal = m_manager->GetExportRefusal();
      // Without a reason the second line stays empty and the first alone says that the export
      // failed.
      if (!refusal.empty()) dialog->ComposeMessage2([refusal] { return phrases::Reason(refusal); });
    }
    return;
  }
  // The remaining codes can mean manufacturers added or removed. The observed lists and row counts
  // are brought up to date before the grids are told to redraw, since drawing asks for items by
  // row.
  BuildLists();
  UpdateControls();
  for (CAreaGrid* grid : m_grids) grid->InvalidateContent();
}

void CAreaManager::UpdateObserverUserManufacturer(CPrxPersManufacturer* manufacturer, unsigned int code) {
  // Progress changes neither a label nor a row, and redrawing for it would be wasted work.
  if (code == NOTIFY_PROGRESS) return;
  if (code == NOTIFY_MODIFIED) {
    // A change inside the manufacturer shows here as the star in its row and the state of the Save
    // button, so the models need no redraw.
    const int row = manufacturer->GetIndex();
    if (row >= 0) m_grids[GRID_USER_MANUFACTURERS]->InvalidateRow(static_cast<unsigned int>(row));
    UpdateControls();
    return;
  }
  UpdateControls();
  if (m_selection_user_manufacturer->IsSelected(manufacturer)) {
    // The models on show are those of the first selected manufacturer; for another selected one
    // the observed list must stay as it is.
    if (manufacturer == UserManufacturer()) BuildModelList(m_list_user_models, manufacturer);
    m_grids[GRID_USER_MODELS]->InvalidateContent();
  }
  m_grids[GRID_USER_MANUFACTURERS]->InvalidateContent();
  if (code == NOTIFY_USER && m_rename_after_add && manufacturer->GetLabel().find("Manufacturer") != std::string::npos) {
    // Cleared first, so notices raised by the two steps below cannot open a second rename dialog.
    // The label test picks out the newly made manufacturer by its default name, one that contains
    // "Manufacturer".
    m_rename_after_add = false;
    OpenRename(manufacturer, nullptr);
    m_selection_user_manufacturer->Set(manufacturer, false);
  }
}

void CAreaManager::UpdateObserverFactoryManufacturer(CPrxPersManufacturer* manufacturer, unsigned int code) {
  if (code == NOTIFY_PROGRESS) return;
  UpdateControls();
  // Many factory manufacturers can report while they load; the model list is rebuilt for the
  // chosen one alone.
  if (manufacturer == FactoryManufacturer()) {
    BuildModelList(m_list_factory_models, manufacturer);
    m_grids[GRID_FACTORY_MODELS]->InvalidateContent();
  }
  m_grids[GRID_FACTORY_MANUFACTURERS]->InvalidateContent();
}

void CAreaManager::UpdateObserverFactoryModel(CPrxPersModel* model, unsigned int code) {
  if (code == NOTIFY_RELEASE) {
    // Leaves the list before the pointer goes, or a later search through the list would meet a
    // model that no longer exists.
    m_list_factory_models->Erase(model);
    RemoveSubject(model);
    return;
  }
  m_grids[GRID_FACTORY_MODELS]->InvalidateContent();
}

void CAreaManager::UpdateObserverUserModel(CPrxPersModel* model, unsigned int code) {
  if (code == NOTIFY_MODIFIED) {
    // An edited model makes its manufacturer unsaved, so it is the manufacturer's row that gets
    // the star. A model without a manufacturer has no row to redraw.
    CPrxPersManufacturer* manufacturer = model->GetManufacturer();
    const int row = manufacturer ? manufacturer->GetIndex() : -1;
    if (row >= 0) m_grids[GRID_USER_MANUFACTURERS]->InvalidateRow(static_cast<unsigned int>(row));
    UpdateControls();
    return;
  }
  if (code == NOTIFY_RELEASE) {
    // An editor must not go on waiting for a model that will not come.
    if (model == m_editor_waiting) StopWaitingForEditor();
    m_list_user_models->Erase(model);
    RemoveSubject(model);
    return;
  }
  if (code == NOTIFY_LOADED && model == m_editor_waiting) {
    // Just noted; OnTimer opens the editor on its next tick.
    m_editor_came = true;
    return;
  }
  m_grids[GRID_USER_MODELS]->InvalidateContent();
  // The same arrangement as for a new manufacturer, but set off by the label notice: the rename
  // dialog opens for a model whose name contains "Model", and that model becomes the selection.
  if (code == NOTIFY_LABEL && m_rename_after_add && model->GetLabel().find("Model") != std::string::npos) {
    m_rename_after_add = false;
    OpenRename(nullptr, model);
    m_selection_user_model->Set(model, false);
  }
}

void CAreaManager::UpdateObserverSelectionFactoryManuf() {
  CPrxPersManufacturer* manufacturer = FactoryManufacturer();
  // Chosen anew: told again once the engine answers its load.
  if (manufacturer != m_unread_told_factory) m_unread_told_factory = nullptr;
  // Choosing a manufacturer is what asks the engine for its content. Until the answer comes the
  // grid shows the placeholder or the models already known; the answer arrives as a notice of the
  // manufacturer and rebuilds the list.
  if (manufacturer) manufacturer->Load();
  BuildModelList(m_list_factory_models, manufacturer);
  // The changed ones include those that left the selection as well as those that joined, so the
  // old row loses its highlight along with the new one gaining it.
  for (CPrxPersManufacturer* changed : m_selection_factory_manufacturer->GetChanged()) {
    const int row = m_manager ? m_manager->IndexOfFactory(changed) : -1;
    if (row >= 0) m_grids[GRID_FACTORY_MANUFACTURERS]->InvalidateRow(static_cast<unsigned int>(row));
    // Left: the content of its models is asked again when it is chosen next.
    if (changed != manufacturer && !m_selection_factory_manufacturer->IsSelected(changed)) changed->DropContent();
  }
  UpdateControls();
  m_grids[GRID_FACTORY_MODELS]->InvalidateContent();
}

void CAreaManager::UpdateObserverSelectionUserManuf() {
  CPrxPersManufacturer* manufacturer = UserManufacturer();
  if (manufacturer != m_unread_told_user) m_unread_told_user = nullptr;
  if (manufacturer) manufacturer->Load();
  BuildModelList(m_list_user_models, manufacturer);
  for (CPrxPersManufacturer* changed : m_selection_user_manufacturer->GetChanged()) {
    // The manager is asked whether it still lists the manufacturer before anything is read from
    // it, since a removed one can be among the changed. Unlike the factory side, content that
    // leaves the selection is not dropped here.
    const int row = m_manager && m_manager->IndexOf(changed) >= 0 ? changed->GetIndex() : -1;
    if (row >= 0) m_grids[GRID_USER_MANUFACTURERS]->InvalidateRow(static_cast<unsigned int>(row));
  }
  UpdateControls();
  m_grids[GRID_USER_MODELS]->InvalidateContent();
}

void CAreaManager::UpdateObserverSelectionFactoryModel() {
  CPrxPersManufacturer* manufacturer = FactoryManufacturer();
  // A change of manufacturer can leave models of the former one among the changed; those have no
  // row here, and a negative index skips them.
  for (CPrxPersModel* changed : m_selection_factory_model->GetChanged()) {
    const int row = manufacturer ? manufacturer->IndexOf(changed) : -1;
    if (row >= 0) m_grids[GRID_FACTORY_MODELS]->InvalidateRow(static_cast<unsigned int>(row));
  }
  UpdateControls();
}

void CAreaManager::UpdateObserverSelectionUserModel() {
  CPrxPersManufacturer* manufacturer = UserManufacturer();
  for (CPrxPersModel* changed : m_selection_user_model->GetChanged()) {
    const int row = manufacturer ? manufacturer->IndexOf(changed) : -1;
    if (row >= 0) m_grids[GRID_USER_MODELS]->InvalidateRow(static_cast<unsigned int>(row));
  }
  // Redraws rows alone, as the list of models is the same; the buttons are worked out again
  // because Edit, Properties, Send and the change log depend on exactly one model being selected.
  UpdateControls();
}
