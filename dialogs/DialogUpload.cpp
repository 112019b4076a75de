#include "dialogs/DialogUpload.h"

#include <algorithm>

#include "app/App.h"
#include "core/Printf.h"
#include "dialogs/DialogKeys.h"
#include "dialogs/DialogLayout.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxOptions.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaEditField.h"
#include "ui/AreaLabel.h"

namespace {

// The instruction, on as many lines as it needs, between the dialog's top and the notes field.
constexpr int c_notice_top = 8;
constexpr unsigned int c_counter_width = 100;
// Below the notes field, down to the counter.
constexpr int c_counter_gap = 10;

CAreaLabel* NewLine(CArea2* dialog, TAlignment alignment) {
  auto* line = new CAreaLabel(dialog, true, false);
  line->SetAlignment(alignment);
  return line;
}

CAreaButtonSoft* NewButton(CArea2* dialog, const char* label) {
  auto* button = new CAreaButtonSoft(dialog, true);
  button->SetLabel(label, true);
  button->SetOnClick(dialog, CDialogUpload::WrapperChange);
  return button;
}

}  // namespace

CDialogUpload::CDialogUpload(CArea2* parent, CProxyBuilder* builder)
    : CArea2(parent, false, c_width, c_height), m_options(builder ? builder->GetOptions() : nullptr) {
  SetClassName("CDialogUpload");
  // Before the children, which copy the colours.
  SetColourBrush(dialoglayout::c_colour_brush_light);
  m_caption = new CAreaCaptionBar(this, false);
  m_caption->SetLabel("Change notes", false, true);
  AddArea(m_caption);
  m_notice = NewLine(this, ALIGNMENT_LEFT);
  m_notice->SetMultiline(true);
  AddArea(m_notice);
  m_counter = NewLine(this, ALIGNMENT_RIGHT);
  AddArea(m_counter);
  m_user = NewLine(this, ALIGNMENT_LEFT);
  AddArea(m_user);
  m_notes = new CAreaEditField(this, false, false);
  m_notes->SetLabelWidth(0);
  m_notes->SetOnChange(this, WrapperChange);
  m_notes->SetOnClick(this, WrapperChange);
  AddArea(m_notes);
  m_notes->SetFocus(true);
  m_send = NewButton(this, "Send");
  AddArea(m_send);
  m_cancel = NewButton(this, "Cancel");
  AddArea(m_cancel);
  m_clear = NewButton(this, "X");
  AddArea(m_clear);

  m_notice->SetLabel(CApp::Translate("You are about to upload the personality file to the server of") + " " +
                         CApp::GetMyDocumentsSubFolder() + CApp::Translate(". Please describe your changes."),
                     false, false);
  const std::string user = m_options ? m_options->GetUserName() : std::string();
  m_user->SetLabel(user.empty() ? CApp::Translate("Username: Anonymous") : CApp::Translate("Username") + ": " + user,
                   false, false);
  UpdateControls();
}

CDialogUpload::~CDialogUpload() = default;

std::string CDialogUpload::Get() const { return m_notes->GetText(); }

void CDialogUpload::Set(const std::string& notes) {
  m_notes->SetText(notes, false);
  UpdateControls();
}

void CDialogUpload::SetLabel(const std::string& text) { m_caption->SetLabel(text, true, true); }

void CDialogUpload::UpdateControls() {
  const size_t length = m_notes->GetText().size();
  m_counter->SetLabel(strfmt::Printf("%zu/%u", length, c_max_char), false, false);
  m_send->SetEnabled(length >= c_min_char && length <= c_max_char);
}

void CDialogUpload::OnButtonChange(CArea2* sender) {
  if (sender == m_send) {
    SetModalResult(MODAL_RESULT_OK);
  } else if (sender == m_cancel) {
    SetModalResult(MODAL_RESULT_CANCEL);
  } else if (sender == m_clear) {
    m_notes->SetText("", false);
    UpdateControls();
  } else if (sender == m_notes) {
    UpdateControls();
  }
}

void CDialogUpload::WrapperChange(void* owner, CArea2* sender) {
  static_cast<CDialogUpload*>(owner)->OnButtonChange(sender);
}

void CDialogUpload::OnKeyDown(int key, bool& handled) {
  if (!dialogkeys::PressButtonForKey(key, true, m_send, m_cancel)) return;
  handled = true;
  UpdateControls();
}

void CDialogUpload::OnKeyUp(int key, bool& handled) {
  if (!dialogkeys::PressButtonForKey(key, false, m_send, m_cancel)) return;
  handled = true;
  UpdateControls();
}

void CDialogUpload::OnResize() {
  const int width = static_cast<int>(GetWidth());
  const int left = dialoglayout::PlaceCaption(*this, *m_caption);
  const unsigned int button_height = (GetHeight() - 16) / 5;
  m_cancel->SetHeight(button_height);
  m_send->SetWidthAndHeight(m_cancel->GetWidth(), button_height);
  dialoglayout::PlaceButtons(*this, {m_cancel, m_send}, dialoglayout::c_gap);

  const int field_height = static_cast<int>(m_notes->GetHeight());
  m_notes->SetTopLeft(CPoint(left, m_cancel->GetTop() / 2 - field_height / 2));
  m_clear->SetWidthAndHeight(m_notes->GetHeight(), m_notes->GetHeight());
  m_clear->SetTopLeft(CPoint(width - static_cast<int>(m_clear->GetWidth()) - dialoglayout::c_gap, m_notes->GetTop()));
  m_notes->SetWidth(static_cast<unsigned int>(std::max(m_clear->GetLeft() - left - dialoglayout::c_gap, 0)));

  m_user->SetTopLeft(CPoint(left, m_notes->GetBottom() + dialoglayout::c_gap));
  m_user->SetWidth(static_cast<unsigned int>(std::max(m_send->GetLeft() - left - dialoglayout::c_gap, 0)));
  m_notice->SetTopLeft(CPoint(left, c_notice_top));
  m_notice->SetWidthAndHeight(static_cast<unsigned int>(std::max(width - left - dialoglayout::c_gap, 0)),
                              static_cast<unsigned int>(std::max(m_notes->GetTop() - dialoglayout::c_gap - c_notice_top, 0)));
  m_counter->SetTopLeft(CPoint(width - static_cast<int>(c_counter_width) - dialoglayout::c_gap,
                               m_notes->GetBottom() + c_counter_gap));
  m_counter->SetWidth(c_counter_width);
}
