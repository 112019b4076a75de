/*
 * Asks for one line of text and keeps OK in step with whether that text is acceptable. Set and
 * SetInvalidChars both end in UpdateControls, which derives the error line, the clear button and
 * OK from the field's current text and the validation settings. Whether a fault exists is
 * remembered in m_error_shown, so OnVisible can restore the line without validating again. The
 * system text input is on from the end of the constructor until the destructor.
 */
#include "dialogs/DialogString.h"

#include <SDL_keycode.h>

#include <algorithm>

#include "app/App.h"
#include "core/IpAddress.h"
#include "core/TextHelpers.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogParts.h"
#include "dialogs/TextDialog.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaEditField.h"
#include "ui/AreaLabel.h"

namespace {

// A missing parent counts as size 0, which makes CalculateSize return 0 x 0.
unsigned int ParentWidth(const CArea2* parent) { return parent ? parent->GetWidth() : 0; }
unsigned int ParentHeight(const CArea2* parent) { return parent ? parent->GetHeight() : 0; }

}  // namespace

CDialogString::CDialogString(CArea2* parent)
    : CDialogText(parent, "CDialogString",
                  static_cast<unsigned int>(CalculateSize(ParentWidth(parent), ParentHeight(parent)).GetWidth()),
                  static_cast<unsigned int>(CalculateSize(ParentWidth(parent), ParentHeight(parent)).GetHeight())),
      m_invalid_characters(textdialog::c_invalid_characters) {
  SetColourBrush(dialoglayout::c_colour_brush);
  m_ok = NewButton("Ok");
  m_cancel = NewButton("Cancel");
  m_clear = NewButton("X");
  m_field = new CAreaEditField(this, false, true);
  m_field->SetOnClick([this](CArea2* sender) { OnChange(sender); });
  m_field->SetOnChange([this](CArea2* sender) { OnChange(sender); });
  m_error = new CAreaLabel(this, false, false);
  textdialog::SetUpRefusalLine(*m_error);
  // Created after the other children, so that a caption that exists means they all exist; OnResize
  // relies on this.
  m_caption = dialogparts::NewCaption(this, "Edit String");

  AddArea(m_caption);
  AddArea(m_field);
  m_field->SetFocus(true);
  AddArea(m_ok);
  AddArea(m_error, true);
  AddArea(m_cancel);
  AddArea(m_clear);
  UpdateControls();
  SetKeyboard(true);
}

CDialogString::~CDialogString() { SetKeyboard(false); }

// Static because the constructor needs it before the base is built. A 1200 x 900 parent gives the
// full 360 x 240; a 300 x 300 parent gives 250 x 150.
CRect CDialogString::CalculateSize(unsigned int parent_width, unsigned int parent_height) {
  const auto width = std::min(360u, static_cast<unsigned int>(parent_width / 1.2));
  const auto height = std::min(240u, parent_height / 2);
  return CRect(static_cast<int>(width), static_cast<int>(height));
}

void CDialogString::SetLabel(const std::string& text, bool translate) { m_caption->SetLabel(text, translate, true); }

void CDialogString::Set(const std::string& text) {
  m_field->SetText(text, false);
  m_field->SelectAll();
  UpdateControls();
}

std::string CDialogString::Get() const { return m_field->GetText(); }

void CDialogString::SetInvalidChars(const std::string& characters) {
  m_invalid_characters = characters;
  UpdateControls();
}

void CDialogString::SetKeyboard(bool show) { ShowKeyboard(show); }

void CDialogString::UpdateControls() {
  const std::string& text = m_field->GetText();
  std::string error = textdialog::LabelFault(text, m_invalid_characters);
  // The address is checked only when the label rules found nothing, so one message shows at a
  // time.
  if (error.empty() && m_ip_validation && !CIpAddress::Validate(text)) error = CApp::Translate("Invalid IP");
  // The message is already translated, hence the first false. Without a fault the old words stay
  // in the label, which is merely hidden.
  if (!error.empty()) m_error->SetLabel(error, false, false);
  m_error_shown = !error.empty();
  m_error->SetVisible(m_error_shown && GetVisible());
  m_clear->SetEnabled(!text.empty());
  m_ok->SetEnabled(!m_error_shown);
}

void CDialogString::OnVisible() { m_error->SetVisible(m_error_shown && GetVisible()); }

// The field takes the text keys first; Return and Escape stand for OK and Cancel and act on
// release, so a disabled OK ignores Return. Other released keys go to the text rules, which leave
// nothing to change here.
void CDialogString::OnKeyUp(int key, bool& handled) {
  if (PressButtonForKey(key, false)) {
    handled = true;
  } else {
    // A throwaway target: whatever the key would do to a text is discarded, and only handled is
    // passed on.
    std::string nothing;
    ApplyKeyToString(key, nothing, handled);
  }
}

void CDialogString::OnResize() {
  if (!m_caption) return;
  textdialog::LayOut(*this, *m_caption, *m_field, *m_clear, *m_ok, *m_cancel);
  // Comes after LayOut, as the line is positioned from the caption and the buttons placed there.
  textdialog::PlaceLine(*m_error, *m_caption, *m_ok, *m_cancel);
}
