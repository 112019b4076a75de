/*
 * Collects the notes for an upload and keeps Send enabled only while their length is allowed. The
 * constructor builds the widgets, then SetLines writes the texts naming the folder and the user,
 * and UpdateControls sets the counter; both run again when the language changes. Edits and clicks
 * in the field reach UpdateControls through OnChange. The dialog observes the model it was given
 * and drops its pointer when the model reports its release, while the label is kept for the owner.
 */
#include "dialogs/DialogUpload.h"

#include <algorithm>

#include "app/App.h"
#include "app/Notify.h"
#include "core/Printf.h"
#include "dialogs/DialogLayout.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxOptions.h"
#include "proxy/PrxPersModel.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaEditField.h"
#include "ui/AreaLabel.h"

namespace {

// The instruction, on as many lines as it needs, between the dialog's top and the notes field.
constexpr int c_notice_top = 8;
// The counter is right-aligned in this fixed width, so its end stays put while it grows from 5/100
// to 100/100.
constexpr unsigned int c_counter_width = 100;
// Below the notes field, down to the counter.
constexpr int c_counter_gap = 10;

CAreaLabel* NewLine(CArea2* dialog, TAlignment alignment) {
  auto* line = new CAreaLabel(dialog, true, false);
  line->SetAlignment(alignment);
  return line;
}

}  // namespace

CDialogUpload::CDialogUpload(CArea2* parent, CProxyBuilder* builder)
    : CDialogText(parent, "CDialogUpload", c_width, c_height), m_options(builder ? builder->GetOptions() : nullptr) {
  // Before the children, which copy the colours.
  SetColourBrush(dialoglayout::c_colour_brush_light);
  m_caption = new CAreaCaptionBar(this, false);
  m_caption->SetKeepWhole(true);
  m_caption->SetLabel("Change notes", true, true);
  AddArea(m_caption);
  m_notice = NewLine(this, ALIGNMENT_LEFT);
  m_notice->SetMultiline(true);
  AddArea(m_notice);
  m_counter = NewLine(this, ALIGNMENT_RIGHT);
  AddArea(m_counter);
  m_user = NewLine(this, ALIGNMENT_LEFT);
  AddArea(m_user);
  m_field = new CAreaEditField(this, false, false);
  m_field->SetLabelWidth(0);
  m_field->SetOnChange([this](CArea2* sender) { OnChange(sender); });
  m_field->SetOnClick([this](CArea2* sender) { OnChange(sender); });
  AddArea(m_field);
  m_field->SetFocus(true);
  // Send stands where OK would, so that Return presses it.
  m_ok = NewButton("Send", true);
  AddArea(m_ok);
  m_cancel = NewButton("Cancel", true);
  AddArea(m_cancel);
  m_clear = NewButton("X", true);
  AddArea(m_clear);

  SetLines();
  UpdateControls();
}

// Both texts mix translated words with a folder or user name that must appear as it is, so they
// are translated piece by piece here. With no options or an empty user name the line says
// Anonymous.
void CDialogUpload::SetLines() {
  m_notice->SetLabel(CApp::Translate("You are about to upload the personality file to the server of") + " " +
                         CApp::GetMyDocumentsSubFolder() + CApp::Translate(". Please describe your changes."),
                     false, false);
  const std::string user = m_options ? m_options->GetUserName() : std::string();
  m_user->SetLabel(user.empty() ? CApp::Translate("Username: Anonymous") : CApp::Translate("Username") + ": " + user,
                   false, false);
}

void CDialogUpload::OnRelabel() {
  SetLines();
  CDialogText::OnRelabel();
}

CDialogUpload::~CDialogUpload() = default;

std::string CDialogUpload::Get() const { return m_field->GetText(); }

void CDialogUpload::Set(const std::string& notes) {
  m_field->SetText(notes, false);
  UpdateControls();
}

void CDialogUpload::SetLabel(const std::string& text, bool translate) { m_caption->SetLabel(text, translate, true); }

void CDialogUpload::SetModel(CPrxPersModel* model) {
  // The old model is let go before the pointer changes; otherwise this dialog would stay
  // registered with it. The label is copied at once, so it can be read after the model is gone; a
  // null model empties it.
  if (m_model) RemoveSubject(m_model);
  m_model = model;
  m_model_label = model ? model->GetLabel() : std::string();
  if (m_model) AddSubject(m_model);
}

void CDialogUpload::UpdateObserver(CSubject* subject, unsigned int code) {
  if (!m_model || subject != m_model || code != NOTIFY_RELEASE) return;
  // Still whole while its end is told: its label then is the one the user last saw.
  m_model_label = m_model->GetLabel();
  // Cleared so that a later SetModel does not call RemoveSubject on a model that no longer exists.
  m_model = nullptr;
}

void CDialogUpload::UpdateControls() {
  // Counts bytes, not letters. Lengths 5 and 100 enable Send; 4 and 101 disable it, the latter
  // showing 101/100.
  const size_t length = m_field->GetText().size();
  m_counter->SetLabel(strfmt::Printf("%zu/%u", length, c_max_char), false, false);
  m_ok->SetEnabled(length >= c_min_char && length <= c_max_char);
}

// A key that presses no button leaves handled untouched.
void CDialogUpload::OnKeyDown(int key, bool& handled) {
  if (!PressButtonForKey(key, true)) return;
  handled = true;
  UpdateControls();
}

void CDialogUpload::OnKeyUp(int key, bool& handled) {
  if (!PressButtonForKey(key, false)) return;
  handled = true;
  UpdateControls();
}

void CDialogUpload::OnResize() {
  const int width = static_cast<int>(GetWidth());
  const int left = dialoglayout::PlaceCaption(*this, *m_caption);
  // A height of 250 gives 46. The buttons are placed before the rest because the field is centred
  // in the space above Cancel.
  const unsigned int button_height = (GetHeight() - 16) / 5;
  m_cancel->SetHeight(button_height);
  m_ok->SetWidthAndHeight(m_cancel->GetWidth(), button_height);
  dialoglayout::PlaceButtons(*this, {m_cancel, m_ok}, dialoglayout::c_gap);

  const int field_height = static_cast<int>(m_field->GetHeight());
  m_field->SetTopLeft(CPoint(left, m_cancel->GetTop() / 2 - field_height / 2));
  m_clear->SetWidthAndHeight(m_field->GetHeight(), m_field->GetHeight());
  m_clear->SetTopLeft(CPoint(width - static_cast<int>(m_clear->GetWidth()) - dialoglayout::c_gap, m_field->GetTop()));
  // The field takes what is left between the caption bar and the clear button, which is why that
  // button is placed first; a narrow dialog gives 0, not a negative width.
  m_field->SetWidth(static_cast<unsigned int>(std::max(m_clear->GetLeft() - left - dialoglayout::c_gap, 0)));

  m_user->SetTopLeft(CPoint(left, m_field->GetBottom() + dialoglayout::c_gap));
  m_user->SetWidth(static_cast<unsigned int>(std::max(m_ok->GetLeft() - left - dialoglayout::c_gap, 0)));
  m_notice->SetTopLeft(CPoint(left, c_notice_top));
  // The notice ends one gap above the field, so the field must already be in place.
  m_notice->SetWidthAndHeight(static_cast<unsigned int>(std::max(width - left - dialoglayout::c_gap, 0)),
                              static_cast<unsigned int>(std::max(m_field->GetTop() - dialoglayout::c_gap - c_notice_top, 0)));
  m_counter->SetTopLeft(CPoint(width - static_cast<int>(c_counter_width) - dialoglayout::c_gap,
                               m_field->GetBottom() + c_counter_gap));
  m_counter->SetWidth(c_counter_width);
}
