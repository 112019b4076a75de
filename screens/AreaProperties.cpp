/*
 * Shows the properties of one fixture model and lets the user change them: a class list with an
 * automatic row at its end, and five fields, each with a Change button that opens a dialog. While
 * the screen is visible it follows the first entry of the shared model selection. MakeCurrent is
 * the one place that swaps the model, keeping pointer and observer registration in step. Accepted
 * dialogs write to the model in OnClose, and the model's notifications lead back to
 * UpdateControls, which refills the fields. RowToClass and ClassToRow translate between list rows
 * and classes and must change together.
 */
#include "screens/AreaProperties.h"

#include <SDL_keycode.h>

#include <utility>

#include "app/App.h"
#include "app/Notify.h"
#include "core/TextHelpers.h"
#include "dialogs/DialogMatrixMapping.h"
#include "dialogs/DialogString.h"
#include "dialogs/DialogUnsigned.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxOptions.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxSelectionPersModel.h"
#include "screens/ScreenParts.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaEditField.h"
#include "ui/AreaGrid.h"

namespace {

using screenparts::c_column_width;
using screenparts::c_gap;
using screenparts::RectOf;

// These limits bind the dialogs only; the fields show whatever angle the model holds, even one
// outside them.
constexpr unsigned int c_angle_min = 10;
constexpr unsigned int c_angle_max = 1000;
constexpr unsigned int c_matrix_width_max = 512;

// An angle as the fields and dialogs show it: truncated to a whole number, never below 0.
unsigned int WholeAngle(float angle) { return angle > 0.0f ? static_cast<unsigned int>(angle) : 0u; }

}  // namespace

CAreaProperties::CAreaProperties(CArea2* parent, CProxyBuilder* builder)
    : CArea2(parent, true, screenparts::c_width, screenparts::c_height), CScreenFace(this), m_proxy(builder) {
  SetClassName("CAreaProperties");
  // Without a builder both mirrors stay null. They are only looked up here; OnVisible starts and
  // ends the watching.
  if (m_proxy) {
    m_options = m_proxy->GetOptions();
    m_selection_model = m_proxy->GetSelectionUserModel();
  }
  // The controls must exist before the next two calls, which dereference them unchecked.
  CreateControls();
  UpdateObserverOptions();
  UpdateControls();
}

// The controls go with the area; the observer base lets go of the mirrors.
CAreaProperties::~CAreaProperties() = default;

void CAreaProperties::CreateControls() {
  m_caption = new CAreaCaptionBar(this, false);
  AddArea(m_caption);
  m_grid = new CAreaGrid(this, true, false);
  m_grid->SetOnGetCaption(
      [this](CArea2* sender, unsigned int column, std::string& text) { OnGetCaption(sender, column, text); });
  m_grid->SetOnGetCell(CAreaGrid::CellOf<&CAreaProperties::OnGetCell>(this));
  m_grid->SetOnClick([this](CArea2* sender, unsigned int column, unsigned int row) { OnSelect(sender, column, row); });
  AddArea(m_grid);
  // The loop runs over the addresses of the members, so each new field is stored in its member as
  // well as added to the area.
  for (CAreaEditField** field : {&m_alias, &m_pan, &m_tilt, &m_width, &m_mapping}) {
    *field = new CAreaEditField(this, false, true);
    AddArea(*field);
  }
  // Close and the five Change buttons share one handler, which tells them apart by the sender's
  // pointer.
  for (CAreaButtonSoft** button :
       {&m_change_alias, &m_close, &m_change_pan, &m_change_tilt, &m_change_width, &m_change_mapping}) {
    *button = new CAreaButtonSoft(this, true);
    (*button)->SetOnClick([this](CArea2* sender) { OnChange(sender); });
    AddArea(*button);
  }
}

void CAreaProperties::UpdateObserverOptions() {
  m_caption->SetLabel("Model Properties", true, true);
  m_alias->SetLabel("Alias", true);
  m_pan->SetLabel("Angle Pan", true);
  m_tilt->SetLabel("Angle Tilt", true);
  m_width->SetLabel("Matrix Width", true);
  m_mapping->SetLabel("Matrix Mapping", true);
  m_close->SetLabel("Close", true);
  for (CAreaButtonSoft* button : {m_change_alias, m_change_pan, m_change_tilt, m_change_width, m_change_mapping})
    button->SetLabel("Change", true);
  // Caption and class texts are fetched while the grid paints, so a repaint is enough to renew
  // them.
  m_grid->Invalidate();
}

// In the full list the row number is the class value itself. In the short list the row counts
// selectable classes only: if the second class is not selectable, row 1 is the next selectable one
// after it. The row past the last class gives Unknown, which stands for automatic.
TFixtureClass CAreaProperties::RowToClass(unsigned int row) const {
  if (m_all_classes) return row <= fixtureclass::Laser ? row : fixtureclass::Unknown;
  unsigned int rank = 0;
  for (TFixtureClass c = fixtureclass::Scanner; c <= fixtureclass::Laser; ++c) {
    if (!FixtureClassIsSelectable(c)) continue;
    if (rank == row) return c;
    ++rank;
  }
  return fixtureclass::Unknown;
}

unsigned int CAreaProperties::ClassToRow(TFixtureClass fixture_class) const {
  // The automatic row is the last one in both forms of the list, and it also receives any class
  // that has no row of its own.
  const unsigned int automatic = CountRows() - 1;
  if (fixture_class > fixtureclass::Laser) return automatic;
  if (m_all_classes) return fixture_class;
  if (!FixtureClassIsSelectable(fixture_class)) return automatic;
  unsigned int rank = 0;
  // Counts the selectable classes before this one, the reverse of the walk in RowToClass.
  for (TFixtureClass c = fixtureclass::Scanner; c < fixture_class; ++c) rank += FixtureClassIsSelectable(c) ? 1 : 0;
  return rank;
}

unsigned int CAreaProperties::CountRows() const {
  // The added one is the automatic row.
  return m_all_classes ? c_rows_all_classes : FixtureClassSelectableCount() + 1;
}

void CAreaProperties::Watch(CSubject* subject) {
  // OnVisible may run while a subject is already watched; the check keeps it from being registered
  // twice.
  if (subject && !IsSubject(subject)) AddSubject(subject);
}

// Returns whether the model changed. The list's rows and the fields may be stale afterwards, so
// callers follow up with UpdateControls.
bool CAreaProperties::MakeCurrent(CPrxPersModel* model) {
  if (model == m_model) return false;
  // The old model is released while the pointer still names it, before the member is overwritten.
  if (m_model) RemoveSubject(m_model);
  m_model = model;
  m_all_classes = false;
  if (!m_model) return true;
  Watch(m_model);
  // Its automatic class follows its content and its angles, which this screen changes.
  m_model->MirrorWhole();
  // A forced class that is not selectable would have no row in the short list, so the full list is
  // used. This is decided once per model: picking another class later does not change the form of
  // the list.
  m_all_classes = !FixtureClassIsSelectable(m_model->GetClassForce());
  // Scrolled by the row that shows the forced class, which the list must hold first.
  m_grid->SetRows(CountRows());
  m_grid->Goto(ClassToRow(m_model->GetClassForce()), false);
  return true;
}

void CAreaProperties::Set(CPrxPersModel* model) {
  if (MakeCurrent(model)) UpdateControls();
}

void CAreaProperties::UpdateControls() {
  m_grid->SetRows(CountRows());
  m_grid->Invalidate();
  // A missing model and an empty alias look alike in the field; the dialog gets the real, empty
  // alias.
  std::string alias = m_model ? m_model->GetAlias() : std::string();
  if (alias.empty()) alias = "[none]";
  // Angles are cut to whole numbers: 539.9 reads 539. Without a model the field is empty.
  const std::string pan = m_model ? std::to_string(WholeAngle(m_model->GetAnglePan())) : std::string();
  const std::string tilt = m_model ? std::to_string(WholeAngle(m_model->GetAngleTilt())) : std::string();
  // The null test comes first and guards the call after it; without a model the field reads as
  // automatic.
  const std::string width = !m_model || m_model->MatrixWidthIsAutomatic() ? CApp::Translate("Automatic")
                                                                          : std::to_string(m_model->GetMatrixWidth());
  const std::string mapping = MatrixMappingToString(m_model ? m_model->GetMatrixMapping() : matrixmapping::Unknown);
  m_close->SetEnabled(true);
  // Without a model (none chosen, or gone) there is nothing to change.
  for (CAreaButtonSoft* change : {m_change_alias, m_change_pan, m_change_tilt, m_change_width, m_change_mapping})
    change->SetEnabled(m_model != nullptr);
  m_alias->SetText(alias, false);
  m_pan->SetText(pan, false);
  m_tilt->SetText(tilt, false);
  m_width->SetText(width, false);
  m_mapping->SetText(mapping, false);
}

void CAreaProperties::OnRelabel() { UpdateControls(); }

void CAreaProperties::UpdateObserver(CSubject* subject, unsigned int code) {
  // The mirror members may be null, and a null subject would compare equal to one of them.
  if (!subject) return;
  if (subject == m_options) {
    UpdateObserverOptions();
  } else if (subject == m_model) {
    UpdateObserverModel(code);
  } else if (subject == m_selection_model) {
    UpdateObserverSelectionModel();
  }
}

void CAreaProperties::UpdateObserverModel(unsigned int code) {
  switch (code) {
    case NOTIFY_RELEASE:
      // The mirror is going: never keep a pointer to it.
      MakeCurrent(nullptr);
      UpdateControls();
      break;
    case NOTIFY_UNKNOWN:
    case NOTIFY_CLASS:
    case NOTIFY_ALIAS:
    case NOTIFY_ANGLE:
    case NOTIFY_MATRIX_MAPPING:
    case NOTIFY_MATRIX_WIDTH:
      UpdateControls();
      break;
    default:
      break;
  }
}

void CAreaProperties::UpdateObserverSelectionModel() {
  // Only the first selected model is shown, however many are selected.
  Set(m_selection_model ? m_selection_model->GetItem(0) : nullptr);
}

void CAreaProperties::OnVisible() {
  // The screen watches its mirrors only while visible. On showing, it reads selection and labels
  // anew, because changes made in the meantime were not reported to it.
  if (GetVisible()) {
    Watch(m_options);
    Watch(m_selection_model);
    UpdateObserverSelectionModel();
    UpdateObserverOptions();
    return;
  }
  if (m_options) RemoveSubject(m_options);
  if (m_selection_model) RemoveSubject(m_selection_model);
  if (m_model) {
    // The model is dropped with the rest, so a hidden screen keeps no pointer to a mirror whose
    // release it would not hear of.
    MakeCurrent(nullptr);
    UpdateControls();
  }
}

void CAreaProperties::OnGetCaption(CArea2* grid, unsigned int column, std::string& caption) {
  if (grid == m_grid && column == 0) caption = CApp::Translate("Class", true);
}

void CAreaProperties::OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text,
                                CColour8& colour, bool& highlight, std::vector<COrlamoImage>& icons) {
  // Without a model the cells get neither text nor icon.
  if (grid == m_grid && m_model && column == 0 && row < CountRows()) {
    const TFixtureClass shown = RowToClass(row);
    if (shown == fixtureclass::Unknown) {
      text = CApp::Translate("Automatic");
      // The automatic row shows what the automatic choice currently is.
      screenparts::AddGlyphIcon("class", FixtureClassToString(m_model->GetClassAuto()), icons);
    } else {
      text = FixtureClassToString(shown);
      screenparts::AddGlyphIcon("class", text, icons);
    }
    // Unknown is both the class of the automatic row and the forced class when none is forced, so
    // one comparison serves every row.
    highlight = m_model->GetClassForce() == shown;
  }
  colour = highlight ? GetColourBrush() : GetColourPen();
}

void CAreaProperties::OnSelect(CArea2* grid, unsigned int, unsigned int row) {
  if (grid != m_grid || !m_model || row >= c_rows_all_classes) return;
  // The automatic row passes Unknown here, the same value OnGetCell compares with to highlight
  // that row.
  m_model->SetClassForce(RowToClass(row));
  UpdateControls();
}

// The caller keeps the returned pointer, by which OnClose knows the property a closing dialog
// belongs to.
CDialogUnsigned* CAreaProperties::OpenUnsigned(const char* label, unsigned int minimum, unsigned int maximum,
                                               unsigned int value) {
  auto* dialog = new CDialogUnsigned(this);
  dialog->SetLabel(label, true);
  dialog->SetMin(minimum);
  dialog->SetMax(maximum);
  dialog->SetValue(value);
  AddPopup(dialog, false);
  return dialog;
}

void CAreaProperties::OnChange(CArea2* area) {
  // Close is handled before the model test because it has to work without a model.
  if (area == m_close) {
    ChangeView(VIEW_BACK);
    return;
  }
  if (!m_model) return;
  if (area == m_change_alias) {
    m_dialog_alias = new CDialogString(this);
    m_dialog_alias->Set(m_model->GetAlias());
    AddPopup(m_dialog_alias, false);
  } else if (area == m_change_pan) {
    m_dialog_pan = OpenUnsigned("Angle Pan", c_angle_min, c_angle_max, WholeAngle(m_model->GetAnglePan()));
  } else if (area == m_change_tilt) {
    m_dialog_tilt = OpenUnsigned("Angle Tilt", c_angle_min, c_angle_max, WholeAngle(m_model->GetAngleTilt()));
  } else if (area == m_change_width) {
    // An automatic width opens as 0, which is why this dialog's minimum is 0; a width of 16 opens
    // as 16.
    const unsigned int width = m_model->MatrixWidthIsAutomatic() ? 0u : m_model->GetMatrixWidth();
    m_dialog_width = OpenUnsigned("Matrix Width", 0, c_matrix_width_max, width);
  } else if (area == m_change_mapping) {
    m_dialog_mapping = new CDialogMatrixMapping(this);
    m_dialog_mapping->Set(m_model->GetMatrixMapping());
    AddPopup(m_dialog_mapping, false);
  }
}

void CAreaProperties::OnClose(CArea2* popup, TModalResult result) {
  // Dialog members that are not in use are null, so a null popup would match one of them.
  if (!popup) return;
  // OK counts only while there is still a model, since it can be released while the dialog is
  // open. Each branch reads the value before it resets its member, and resets it on cancel too, so
  // that a later popup cannot match an old pointer.
  const bool apply = result == MODAL_RESULT_OK && m_model;
  if (popup == m_dialog_pan) {
    if (apply) m_model->SetAnglePan(static_cast<float>(m_dialog_pan->GetValue()));
    m_dialog_pan = nullptr;
  } else if (popup == m_dialog_tilt) {
    if (apply) m_model->SetAngleTilt(static_cast<float>(m_dialog_tilt->GetValue()));
    m_dialog_tilt = nullptr;
  } else if (popup == m_dialog_alias) {
      if (apply) m_model->SetAlias(m_dialog_alias->Get());
    m_dialog_alias = nullptr;
  } else if (popup == m_dialog_width) {
    if (apply) m_model->SetMatrixWidth(m_dialog_width->GetValue());
    m_dialog_width = nullptr;
  } else if (popup == m_dialog_mapping) {
    if (apply) m_model->SetMatrixMapping(m_dialog_mapping->Get());
    m_dialog_mapping = nullptr;
  }
}

void CAreaProperties::KeyDown(int key, bool& handled) {
  // While the alias field has the focus, keys go straight to this screen's OnKeyDown instead of
  // the base's dispatch. An open popup takes precedence and gets its keys through the base.
  if (!GetPopup() && GetVisible() && m_alias->HasFocus()) {
    OnKeyDown(key, handled);
    return;
  }
  CArea2::KeyDown(key, handled);
}

void CAreaProperties::OnKeyDown(int key, bool& handled) {
  // After the typed key the method goes on, so F2 and Escape work from within the alias field too.
  if (m_alias->HasFocus()) {
    std::string text = m_alias->GetText();
    ApplyKeyToString(key, text, handled);
    m_alias->SetText(text, false);
    // The alias changes only through its dialog: the field shows the model's again.
    UpdateControls();
  }
  if (key == SDLK_F2) {
    // The key only presses the button; OnKeyUp releases it.
    m_change_alias->ClickDown();
    handled = true;
  } else if (key == SDLK_ESCAPE) {
    m_close->ClickDown();
    handled = true;
  }
}

// Must name the same button for each key as OnKeyDown does, or a button pressed by key would stay
// down.
void CAreaProperties::OnKeyUp(int key, bool& handled) {
  if (key == SDLK_F2) {
    m_change_alias->ClickUp();
    handled = true;
  } else if (key == SDLK_ESCAPE) {
    m_close->ClickUp();
    handled = true;
  }
}

void CAreaProperties::OnResize() {
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  m_caption->SetHeight(static_cast<unsigned int>(height));
  // This pass gives the controls their heights and vertical places in the right-hand column. Only
  // Close stays there: the fields are moved left below and keep the row they were given, and the
  // Change buttons take their place.
  ArrangeControls({m_alias, m_pan, m_tilt, m_width, m_mapping, m_close},
                  RectOf(width - c_column_width, 0, c_column_width, height), c_gap, ORIENTATION_VERTICAL);

  const int grid_left = m_caption->GetRect().GetRight() + c_gap;
  // The grid takes half of the space between the caption bar and the right-hand column. With
  // grid_left 40, Close at 640 and a gap of 10 it becomes (640 - 40 - 10) / 2 = 295 wide.
  m_grid->SetRect(RectOf(grid_left, 0, (m_close->GetLeft() - grid_left - c_gap) / 2, height));

  const int field_left = m_grid->GetRect().GetRight() + c_gap;
  const int field_width = m_close->GetLeft() - field_left - c_gap;
  // The alias field is the top row, so it gets top 0 and borrows the height of Close.
  m_alias->SetRect(RectOf(field_left, 0, field_width, static_cast<int>(m_close->GetHeight())));
  for (CAreaEditField* field : {m_pan, m_tilt, m_width, m_mapping})
    field->SetRect(RectOf(field_left, field->GetTop(), field_width, static_cast<int>(field->GetHeight())));

  const std::pair<CAreaEditField*, CAreaButtonSoft*> rows[] = {{m_alias, m_change_alias},
                                                               {m_pan, m_change_pan},
                                                               {m_tilt, m_change_tilt},
                                                               {m_width, m_change_width},
                                                               {m_mapping, m_change_mapping}};
  // Runs last because each button is placed from its field's final rectangle. It fills the rest of
  // the row up to one gap from the edge: width 800, left 650 and a gap of 10 leave 140.
  for (const auto& [field, button] : rows) {
    const int left = field->GetRect().GetRight() + c_gap;
    button->SetRect(RectOf(left, field->GetTop(), width - left - c_gap, static_cast<int>(field->GetHeight())));
  }
}
