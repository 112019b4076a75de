#include "dialogs/DialogString.h"

#include <SDL_keycode.h>

#include <algorithm>

#include "app/App.h"
#include "core/IpAddress.h"
#include "core/TextHelpers.h"
#include "dialogs/DialogKeys.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogParts.h"
#include "dialogs/TextDialog.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaEditField.h"
#include "ui/AreaLabel.h"

namespace {

unsigned int ParentWidth(const CArea2* parent) { return parent ? parent->GetWidth() : 0; }
unsigned int ParentHeight(const CArea2* parent) { return parent ? parent->GetHeight() : 0; }

}  // namespace

CDialogString::CDialogString(CArea2* parent)
    : CArea2(parent, false,
             static_cast<unsigned int>(CalculateSize(ParentWidth(parent), ParentHeight(parent)).GetWidth()),
             static_cast<unsigned int>(CalculateSize(ParentWidth(parent), ParentHeight(parent)).GetHeight())),
      m_invalid_characters(textdialog::c_invalid_characters) {
  SetClassName("CDialogString");
  SetColourBrush(dialoglayout::c_colour_brush);
  m_ok = dialogparts::NewButton(this, "Ok", true, this, &CDialogString::WrapperChange);
  m_cancel = dialogparts::NewButton(this, "Cancel", true, this, &CDialogString::WrapperChange);
  m_clear = dialogparts::NewButton(this, "X", true, this, &CDialogString::WrapperChange);
  m_field = new CAreaEditField(this, false, true);
  m_field->SetOnClick(this, &CDialogString::WrapperChange);
  m_field->SetOnChange(this, &CDialogString::WrapperChange);
  m_error = new CAreaLabel(this, false, false);
  m_error->SetAlignment(ALIGNMENT_LEFT);
  m_error->SetColourFont(CColour8(255, 0, 0, 255));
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

CRect CDialogString::CalculateSize(unsigned int parent_width, unsigned int parent_height) {
  const auto width = std::min(360u, static_cast<unsigned int>(parent_width / 1.2));
  const auto height = std::min(240u, parent_height / 2);
  return CRect(static_cast<int>(width), static_cast<int>(height));
}

void CDialogString::SetLabel(const std::string& text) { m_caption->SetLabel(text, true, true); }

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
  if (error.empty() && m_ip_validation && !CIpAddress::Validate(text)) error = CApp::Translate("Invalid IP");
  if (!error.empty()) m_error->SetLabel(error, false, false);
  m_error_shown = !error.empty();
  m_error->SetVisible(m_error_shown && GetVisible());
  m_clear->SetEnabled(!text.empty());
  m_ok->SetEnabled(!m_error_shown);
}

void CDialogString::OnVisible() { m_error->SetVisible(m_error_shown && GetVisible()); }

void CDialogString::OnButtonChange(CArea2* sender) {
  if (sender == m_ok) {
    SetModalResult(MODAL_RESULT_OK);
  } else if (sender == m_cancel) {
    SetModalResult(MODAL_RESULT_CANCEL);
  } else if (sender == m_clear) {
    m_field->SetText("", false);
    UpdateControls();
  } else if (sender == m_field) {
    UpdateControls();
  }
}

void CDialogString::WrapperChange(void* owner, CArea2* sender) {
  static_cast<CDialogString*>(owner)->OnButtonChange(sender);
}

// The field takes the text keys first; Return and Escape stand for OK and Cancel and act on
// release, so a disabled OK ignores Return.
void CDialogString::OnKeyDown(int key, bool& handled) {
  if (dialogkeys::PressButtonForKey(key, true, m_ok, m_cancel)) handled = true;
}

void CDialogString::OnKeyUp(int key, bool& handled) {
  if (dialogkeys::PressButtonForKey(key, false, m_ok, m_cancel)) {
    handled = true;
  } else {
    std::string nothing;
    ApplyKeyToString(key, nothing, handled);
  }
}

void CDialogString::OnResize() {
  if (!m_caption) return;
  textdialog::LayOut(*this, *m_caption, *m_field, *m_clear, *m_ok, *m_cancel);
  textdialog::PlaceLine(*m_error, *m_caption, *m_ok, *m_cancel);
}
