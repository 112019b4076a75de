/*
 * Builds a caption, two lines of text and two buttons inside a dialog it is given, then works out
 * what clicks, presses and keys mean for them. It holds a reference to that dialog, which must
 * therefore outlive it. The dialog has to pass its events on to ResultOf, Press and Key.
 */
#include "dialogs/DialogMessageParts.h"

#include "app/App.h"
#include "dialogs/DialogKeys.h"
#include "dialogs/DialogLayout.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"

CDialogMessageParts::CDialogMessageParts(CArea2& dialog, const std::string& ok_label,
                                         COwnerFunction::TFunction on_click)
    : m_dialog(dialog) {
  dialog.SetColourBrush(dialoglayout::c_colour_brush);
  dialog.SetColourPen(dialoglayout::c_colour_pen_warning);
  m_caption = new CAreaCaptionBar(&dialog, false);
  dialog.AddArea(m_caption);
  m_line1 = new CAreaLabel(&dialog, false, false);
  m_line1->SetAlignment(ALIGNMENT_LEFT);
  dialog.AddArea(m_line1);
  m_line2 = new CAreaLabel(&dialog, false, false);
  m_line2->SetAlignment(ALIGNMENT_LEFT);
  dialog.AddArea(m_line2);
  m_ok = new CAreaButtonSoft(&dialog, false);
  m_ok->SetLabel(ok_label, true);
  // Both buttons share this function, so the receiver tells them apart by handing the sender to
  // ResultOf.
  m_ok->SetOnClick(&dialog, on_click);
  dialog.AddArea(m_ok);
  m_cancel = new CAreaButtonSoft(&dialog, false);
  m_cancel->SetLabel("Cancel", true);
  m_cancel->SetOnClick(&dialog, on_click);
  dialog.AddArea(m_cancel, true);
}

void CDialogMessageParts::SetLink2(const std::string& url) {
  m_link = url;
  m_line2->SetLink(!url.empty());
}

void CDialogMessageParts::SetEnableCancel(bool enable) {
  m_cancel_enabled = enable;
  // Only the visibility changes here; placing the buttons again is left to the dialog.
  ApplyCancelVisibility();
}

void CDialogMessageParts::ApplyCancelVisibility() { m_cancel->SetVisible(m_cancel_enabled && m_dialog.GetVisible()); }

TModalResult CDialogMessageParts::ResultOf(const CArea2* sender) const {
  // A null sender gives MODAL_RESULT_OPEN, like an area that is neither button.
  if (sender && sender == m_ok) return MODAL_RESULT_OK;
  if (sender && sender == m_cancel) return MODAL_RESULT_CANCEL;
  return MODAL_RESULT_OPEN;
}

void CDialogMessageParts::Press(const CPoint& point) const {
  if (!m_link.empty() && m_line2->Contains(point)) CApp::OpenBrowser(m_link);
}

bool CDialogMessageParts::Key(int key, bool down) const {
  return dialogkeys::PressButtonForKey(key, down, m_ok, m_cancel);
}
