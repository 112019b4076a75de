#include "dialogs/DialogNotification.h"

#include <algorithm>

#include "app/App.h"
#include "dialogs/DialogKeys.h"
#include "dialogs/DialogLayout.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"

namespace {

const CColour8 c_colour_brush(48, 48, 48, 255);
const CColour8 c_colour_pen(255, 255, 0, 255);

// A label's height as built: one line of text.
unsigned int StandardLabelHeight() { return CApp::GetRetina() ? 30 : 15; }

}  // namespace

CDialogNotification::CDialogNotification(CArea2* parent)
    : CArea2(parent, false, CApp::GetRetina() ? 2 * c_width : c_width, CApp::GetRetina() ? 2 * c_height : c_height) {
  SetClassName("CDialogNotification");
  // Before the children, which copy the colours.
  SetColourBrush(c_colour_brush);
  SetColourPen(c_colour_pen);
  m_caption = new CAreaCaptionBar(this, false);
  m_caption->SetLabel("Warning", true, true);
  AddArea(m_caption);
  m_line1 = new CAreaLabel(this, false, false);
  m_line1->SetAlignment(ALIGNMENT_LEFT);
  m_line1->SetMultiline(true);
  AddArea(m_line1);
  m_line2 = new CAreaLabel(this, false, false);
  m_line2->SetAlignment(ALIGNMENT_LEFT);
  AddArea(m_line2);
  m_ok = new CAreaButtonSoft(this, false);
  m_ok->SetLabel("OK", true);
  m_ok->SetOnClick(this, &CDialogNotification::WrapperChange);
  AddArea(m_ok);
  m_cancel = new CAreaButtonSoft(this, false);
  m_cancel->SetLabel("Cancel", true);
  m_cancel->SetOnClick(this, &CDialogNotification::WrapperChange);
  AddArea(m_cancel, true);
}

CDialogNotification::~CDialogNotification() = default;

void CDialogNotification::SetCaption(const std::string& text, bool translate) {
  m_caption->SetLabel(text, translate, false);
}

void CDialogNotification::SetMessage1(const std::string& text, bool translate) {
  m_line1->SetLabel(text, translate, false);
}

void CDialogNotification::SetMessage2(const std::string& text, bool translate) {
  m_line2->SetLabel(text, translate, false);
}

void CDialogNotification::SetEnableCancel(bool enable) {
  m_cancel_enabled = enable;
  m_cancel->SetVisible(enable && GetVisible());
  OnResize();
  Invalidate();
}

void CDialogNotification::SetLink2(const std::string& url) {
  m_link = url;
  m_line2->SetLink(!url.empty());
}

void CDialogNotification::SetVisible(bool visible) {
  CArea2::SetVisible(visible);
  m_cancel->SetVisible(visible && m_cancel_enabled);
}

void CDialogNotification::OnButtonChange(CArea2* sender) {
  if (sender == m_ok) {
    SetModalResult(MODAL_RESULT_OK);
  } else if (sender == m_cancel) {
    SetModalResult(MODAL_RESULT_CANCEL);
  }
}

void CDialogNotification::WrapperChange(void* owner, CArea2* sender) {
  static_cast<CDialogNotification*>(owner)->OnButtonChange(sender);
}

// Left unhandled: the press goes on as if the line were plain text.
void CDialogNotification::OnMouseDown(const CPoint& point, TMouseButton, bool&) {
  if (!m_link.empty() && m_line2->Contains(point)) CApp::OpenBrowser(m_link);
}

void CDialogNotification::OnKeyDown(int key, bool& handled) {
  if (dialogkeys::PressButtonForKey(key, true, m_ok, m_cancel)) handled = true;
}

void CDialogNotification::OnKeyUp(int key, bool& handled) {
  if (dialogkeys::PressButtonForKey(key, false, m_ok, m_cancel)) handled = true;
}

void CDialogNotification::OnResize() {
  const int left = dialoglayout::PlaceCaption(*this, *m_caption);
  dialoglayout::PlaceButtons(*this, {m_cancel_enabled ? m_cancel : nullptr, m_ok}, dialoglayout::c_gap);
  const int half = static_cast<int>(GetHeight() / 2);
  if (m_line2->GetLabel().empty()) {
    // Room for two wrapped lines, centred where one line would be.
    const unsigned int line = StandardLabelHeight();
    m_line1->SetHeight(2 * line);
    m_line1->SetTopLeft(CPoint(left, half - static_cast<int>(line / 2)));
  } else {
    m_line1->SetTopLeft(CPoint(left, half - static_cast<int>(m_line1->GetHeight())));
  }
  const unsigned int width = static_cast<unsigned int>(std::max(static_cast<int>(GetWidth()) - left - 4, 0));
  m_line1->SetWidth(width);
  m_line2->SetWidth(width);
  m_line2->SetTopLeft(CPoint(left, m_line1->GetTop() + static_cast<int>(m_line1->GetHeight())));
}
