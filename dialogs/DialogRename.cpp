/*
 * Edits the label of one object and lets OK through only while Fault finds nothing against the
 * text. A setter names the object and its kind and fills the field; edits then lead to
 * UpdateControls, which shows the fault or enables OK. OK hands the label to the object, after
 * which the dialog closes, except for a manufacturer whose label changes: there m_sent holds the
 * text, and the dialog waits until UpdateObserver sees the new label, a refusal or the
 * manufacturer's release.
 */
#include "dialogs/DialogRename.h"

#include <SDL_keycode.h>

#include <filesystem>

#include "app/App.h"
#include "app/Notify.h"
#include "core/AsciiCase.h"
#include "core/TextHelpers.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogParts.h"
#include "dialogs/Phrases.h"
#include "dialogs/TextDialog.h"
#include "proxy/PrxColourItem.h"
#include "proxy/PrxColourLibrary.h"
#include "proxy/PrxColourManager.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaEditField.h"
#include "ui/AreaLabel.h"
#include "ui/ToolkitServices.h"

namespace {

// The user events that tell the frame a text entry begins and ends.
constexpr int c_user_event_text_begins = 2;
constexpr int c_user_event_text_ends = 3;
constexpr float c_hold_clears = 1.0f;

// Whether one of the `count` items that `item_at` gives, other than `edited`, bears the label,
// ignoring ASCII case.
template <typename ItemAt, typename Item>
bool InUse(unsigned int count, ItemAt item_at, const Item* edited, const std::string& label) {
  for (unsigned int i = 0; i < count; ++i) {
    const auto* item = item_at(i);
    // The edited item is told apart by its address, so keeping its own label or changing only its
    // case is no clash. Another item called "SPOT" does clash with "spot".
    if (item && item != edited && EqualsIgnoringCase(item->GetLabel(), label)) return true;
  }
  return false;
}

}  // namespace

CDialogRename::CDialogRename(CArea2* parent) : CDialogText(parent, "CDialogRename", 600, 250) {
  Initialise();
  CreateControls();
}

void CDialogRename::Initialise() {
  SetWidthAndHeight(600, 250);
  SetColourBrush(dialoglayout::c_colour_brush);
  // The subjects go together with the pointers below, so no notice arrives for an object the
  // dialog no longer knows.
  RemoveAllSubjects();
  m_manager = nullptr;
  m_manufacturer = nullptr;
  m_model = nullptr;
  m_mode = nullptr;
  m_colours = nullptr;
  m_library = nullptr;
  m_colour = nullptr;
  m_kind = RENAME_COLOUR_LIBRARY;
  m_sent.clear();
  m_refused.clear();
  m_refusal.clear();
  m_hold = false;
  m_hold_time = 0.0f;
  UpdateControls();
}

// This constructor and the three after it give the container whose labels the new one is compared
// with. The object to rename follows through a setter, such as SetManufacturer after a manager or
// SetMode after a model.
CDialogRename::CDialogRename(CArea2* parent, CPrxPersManager* manager) : CDialogRename(parent) {
  m_manager = manager;
  Watch(manager);
}

CDialogRename::CDialogRename(CArea2* parent, CPrxPersManufacturer* manufacturer) : CDialogRename(parent) {
  m_manufacturer = manufacturer;
  Watch(manufacturer);
}

CDialogRename::CDialogRename(CArea2* parent, CPrxPersModel* model) : CDialogRename(parent) {
  m_model = model;
  Watch(model);
}

CDialogRename::CDialogRename(CArea2* parent, CPrxColourManager* colours) : CDialogRename(parent) {
  m_colours = colours;
  Watch(colours);
}

// Pairs with the event posted in CreateControls. Every constructor goes through the first one, so
// each dialog posts one beginning and one end, however it was closed.
CDialogRename::~CDialogRename() { CApp::PostUserEvent(c_user_event_text_ends); }

void CDialogRename::CreateControls() {
  m_caption = dialogparts::NewCaption(this, "Rename");
  AddArea(m_caption);
  m_field = new CAreaEditField(this, false, true);
  m_field->SetLabel("New label", true);
  AddArea(m_field);
  m_field->SetFocus(true);
  m_field->SetOnChange([this](CArea2* sender) { OnChange(sender); });
  m_ok = NewButton("Ok");
  m_cancel = NewButton("Cancel");
  m_clear = NewButton("X");
  AddArea(m_ok);
  AddArea(m_cancel);
  AddArea(m_clear);
  m_error = new CAreaLabel(this, true, true);
  m_error->SetLabel("None", false, true);
  textdialog::SetUpRefusalLine(*m_error);
  AddArea(m_error, true);
  UpdateControls();
  CApp::PostUserEvent(c_user_event_text_begins);
}

void CDialogRename::Watch(CSubject* subject) {
  // An object can arrive twice, for instance through the constructor and again through a setter.
  // It is registered once, which matches the single RemoveSubject on its release.
  if (subject && !IsSubject(subject)) AddSubject(subject);
}

void CDialogRename::Show(TRenameKind kind, const std::string& label, const char* caption) {
  // The kind has to be set before UpdateControls, since it decides which labels the text is
  // compared with; for the same reason the setters store their object before they call Show.
  m_kind = kind;
  m_field->SetText(label, false);
  UpdateControls();
  m_caption->SetLabel(caption, true, true);
}

void CDialogRename::SetManufacturer(CPrxPersManufacturer* manufacturer) {
  m_manufacturer = manufacturer;
  Watch(manufacturer);
  Show(RENAME_MANUFACTURER, manufacturer ? manufacturer->GetLabel() : "", "RENAME MANUFACTURER");
}

void CDialogRename::SetModel(CPrxPersModel* model) {
  m_model = model;
  Watch(model);
  Show(RENAME_MODEL, model ? model->GetLabel() : "", "RENAME MODEL");
}

void CDialogRename::SetMode(CPrxPersMode* mode) {
  m_mode = mode;
  Watch(mode);
  Show(RENAME_MODE, mode ? mode->GetLabel() : "", "RENAME MODE");
}

void CDialogRename::SetColourLibrary(CPrxColourLibrary* library) {
  m_library = library;
  Watch(library);
  Show(RENAME_COLOUR_LIBRARY, library ? library->GetLabel() : "", "RENAME COLOUR LIBRARY");
}

void CDialogRename::SetColourItem(CPrxColourItem* colour) {
  m_colour = colour;
  Watch(colour);
  // Its library holds the labels it is compared with.
  if (colour) Watch(colour->GetLibrary());
  Show(RENAME_COLOUR, colour ? colour->GetLabel() : "", "RENAME COLOUR");
}

// Gives the holder itself and not just a yes or no, because Fault may have to name its file.
const CPrxPersManufacturer* CDialogRename::ManufacturerWithLabel(const std::string& label) const {
  if (!m_manager) return nullptr;
  for (unsigned int i = 0; i < m_manager->GetCount(); ++i) {
    const CPrxPersManufacturer* manufacturer = m_manager->GetItem(i);
    // Factory manufacturers never block: only user ones are saved beside each other.
    if (manufacturer && manufacturer != m_manufacturer && manufacturer->GetUser() &&
        EqualsIgnoringCase(manufacturer->GetLabel(), label))
      return manufacturer;
  }
  return nullptr;
}

// The model's own manufacturer holds its siblings, whichever container the dialog was built with:
// two models of one manufacturer must never share a label, since the upload finds a model by it.
bool CDialogRename::LabelInUseByModels(const std::string& label) const {
  const CPrxPersManufacturer* manufacturer =
      m_model && m_model->GetManufacturer() ? m_model->GetManufacturer() : m_manufacturer;
  if (!manufacturer) return false;
  return InUse(manufacturer->GetCount(), [&](unsigned int i) { return manufacturer->GetItem(i); }, m_model, label);
}

bool CDialogRename::LabelInUseByModes(const std::string& label) const {
  if (!m_model) return false;
  return InUse(m_model->GetCountMode(), [&](unsigned int i) { return m_model->GetItemMode(i); }, m_mode, label);
}

bool CDialogRename::LabelInUseByColourLibraries(const std::string& label) const {
  if (!m_colours) return false;
  return InUse(m_colours->GetCount(), [&](unsigned int i) { return m_colours->GetItem(i); }, m_library, label);
}

bool CDialogRename::LabelInUseByColourItems(const std::string& label) const {
  const CPrxColourLibrary* library = m_colour ? m_colour->GetLibrary() : nullptr;
  if (!library) return false;
  return InUse(library->GetCount(), [&](unsigned int i) { return library->GetItem(i); }, m_colour, label);
}

const char* CDialogRename::InUseFault(const std::string& text) const {
  // The kind decides, not which pointers are set: a dialog built with a model and then given a
  // mode holds both, yet compares only modes. The texts returned are phrases that Fault
  // translates.
  switch (m_kind) {
    case RENAME_COLOUR_LIBRARY:
      return LabelInUseByColourLibraries(text) ? "Label already in use by a colour library" : nullptr;
    case RENAME_COLOUR:
      return LabelInUseByColourItems(text) ? "Label already in use by a colour" : nullptr;
    case RENAME_MANUFACTURER:
      return LabelInUseByManufacturers(text) ? "Label already in use by a manufacturer" : nullptr;
    case RENAME_MODEL:
      return LabelInUseByModels(text) ? "Label already in use by a model" : nullptr;
    case RENAME_MODE:
      return LabelInUseByModes(text) ? "Label already in use by a mode" : nullptr;
  }
  return nullptr;
}

// The checks run in order and the first fault is the one shown; an empty result means the label
// can be used. A refusal counts only while the text is exactly the refused one, so any other text
// goes on to the checks below.
std::string CDialogRename::Fault(const std::string& text) const {
  if (text.empty()) return CApp::Translate("Invalid label");
  // The engine's words, as a failed save's are shown.
  if (!m_refusal.empty() && text == m_refused) return phrases::Reason(m_refusal);
  std::string fault = textdialog::LabelFault(text, textdialog::c_invalid_characters);
  if (!fault.empty()) return fault;
  const char* in_use = InUseFault(text);
  if (!in_use) return fault;
  fault = CApp::Translate(in_use);
  // One the engine could not read holds the label by its file, which is named.
  const CPrxPersManufacturer* holder = m_kind == RENAME_MANUFACTURER ? ManufacturerWithLabel(text) : nullptr;
  // Only the file's name is added, not its folders: "data/lamps.dat" ends the message with (Not
  // read: "lamps.dat").
  if (holder && !holder->GetUnreadFile().empty())
    fault += " (" + CApp::Translate("Not read") + ": \"" +
             std::filesystem::path(holder->GetUnreadFile()).filename().string() + "\")";
  return fault;
}

void CDialogRename::UpdateControls() {
  // Initialise comes here before CreateControls has made the controls. m_error is made last, so
  // once it is set the field and OK exist as well.
  if (!m_error) return;
  const std::string fault = Fault(m_field->GetText());
  if (!fault.empty()) m_error->SetLabel(fault, false, false);
  m_error_shown = !fault.empty();
  m_error->SetVisible(m_error_shown && GetVisible());
  // OK is also off while a sent label awaits its answer, so the same rename cannot be sent twice.
  m_ok->SetEnabled(!m_error_shown && m_sent.empty());
}

void CDialogRename::OnChange(CArea2* sender) {
  if (sender && sender == m_ok) {
    const std::string label = m_field->GetText();
    // The kind is tested together with the pointer, because the container given to the constructor
    // may be set as well and must keep its label.
    if (m_kind == RENAME_COLOUR_LIBRARY && m_library) m_library->SetLabel(label);
    if (m_kind == RENAME_COLOUR && m_colour) m_colour->SetLabel(label);
    if (m_kind == RENAME_MODEL && m_model) m_model->SetLabel(label);
    if (m_kind == RENAME_MODE && m_mode) m_mode->SetLabel(label);
    if (m_kind == RENAME_MANUFACTURER && m_manufacturer) {
      // Compared before SetLabel, which may change what GetLabel returns. An unchanged label
      // leaves nothing to wait for and goes on to the base like the other kinds.
      const bool changes = label != m_manufacturer->GetLabel();
      m_manufacturer->SetLabel(label);
      if (changes) {
        m_sent = label;
        UpdateControls();
        // Skips the base's handling of OK, so the dialog stays open until the answer arrives.
        return;
      }
    }
  }
  CDialogText::OnChange(sender);
}

void CDialogRename::UpdateObserver(CSubject* subject, unsigned int code) {
  if (!m_sent.empty() && subject == static_cast<CSubject*>(m_manufacturer)) {
    // Only the text that was sent counts as the answer; a notice of some other label leaves the
    // dialog waiting.
    if (code == NOTIFY_LABEL && m_manufacturer->GetLabel() == m_sent) {
      m_sent.clear();
      SetModalResult(MODAL_RESULT_OK);
      return;
    }
    if (code == NOTIFY_REFUSED) {
      // The text is kept with its reason, so the UpdateControls at the end shows the reason if the
      // field still holds that text. Clearing m_sent lets OK be enabled again for another one.
      m_refused = m_sent;
      m_refusal = m_manufacturer->GetRefusal();
      m_sent.clear();
    }
  }
  if (code == NOTIFY_RELEASE) {
    // Every role the mirror held goes with it.
    auto forget = [subject](auto*& pointer) {
      // Compared as CSubject pointers, since the address of a derived object may differ from that
      // of its base part.
      if (static_cast<CSubject*>(pointer) == subject) pointer = nullptr;
    };
    forget(m_manager);
    forget(m_manufacturer);
    forget(m_model);
    forget(m_mode);
    forget(m_colours);
    forget(m_library);
    forget(m_colour);
    RemoveSubject(subject);
    // The manufacturer whose answer it waited for is gone: nothing is left to rename.
    if (!m_sent.empty() && !m_manufacturer) {
      m_sent.clear();
      SetModalResult(MODAL_RESULT_OK);
      return;
    }
  }
  // Runs for the other notices too, because a sibling's new label or a released container can
  // create or remove a clash.
  UpdateControls();
}

// Keys reach the dialog only when the field left them: Enter and Escape, which act through OK and
// Cancel on release, Backspace while the field has no focus, and everything while Ctrl is held.
void CDialogRename::OnKeyDown(int key, bool& handled) {
  std::string text = m_field->GetText();
  // Ctrl with a letter is a shortcut, not text, as in the field itself.
  const bool ctrl = toolkit::GetCtrl();
  // The key works on a copy of the text, which SetText below puts back into the field before the
  // fault is looked up again.
  if (!ctrl) ApplyKeyToString(key, text, handled);
  if (PressButtonForKey(key, true)) {
    handled = true;
  } else if (key == SDLK_BACKSPACE) {
    m_hold_time = 0.0f;
    m_hold = true;
    handled = true;
  }
  m_field->SetText(text, false);
  UpdateControls();
}

void CDialogRename::OnKeyUp(int key, bool& handled) {
  // The key already changed the text when it went down, so here it is applied to a string that is
  // thrown away; only what it does to handled is kept.
  std::string nothing;
  ApplyKeyToString(key, nothing, handled);
  if (PressButtonForKey(key, false)) {
    handled = true;
  } else if (key == SDLK_BACKSPACE) {
    m_hold = false;
    handled = true;
  }
}

// Holding Backspace for a second empties the field, once a press.
void CDialogRename::OnTimer(float period) {
  // The time stays at or above the limit after clearing, which stops further clears until the next
  // press sets it to 0. With ticks of 0.4 the sum goes 0.4, 0.8, 1.2: the third tick clears the
  // field and the fourth returns here.
  if (!m_hold || m_hold_time >= c_hold_clears) return;
  m_hold_time += period;
  if (m_hold_time < c_hold_clears) return;
  m_field->SetText("", false);
  UpdateControls();
}

void CDialogRename::OnResize() {
  // A size change during Initialise can come before the controls exist.
  if (!m_error) return;
  textdialog::LayOut(*this, *m_caption, *m_field, *m_clear, *m_ok, *m_cancel);
  textdialog::PlaceLine(*m_error, *m_caption, *m_ok, *m_cancel);
}

// The refusal line is shown only while the dialog itself is visible, so its state is worked out
// again when that changes.
void CDialogRename::OnVisible() { UpdateControls(); }
