#include "dialogs/DialogNotification.h"

#include <algorithm>

#include "app/App.h"
#include "dialogs/DialogLayout.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"

namespace {

// A label's height as built: one line of text.
unsigned int StandardLabelHeight() { return CApp::GetRetina() ? 30 : 15; }

}  // namespace

CDialogNotification::CDialogNotification(CArea2* parent)
    : CArea2(parent, false, CApp::GetRetina() ? 2 * c_width : c_width, CApp::GetRetina() ? 2 * c_height : c_height),
      m_parts(*this, "OK", &CDialogNotification::WrapperChange) {
  SetClassName("CDialogNotification");
  m_parts.Caption()->SetLabel("Warning", true, true);
  m_parts.Line1()->SetMultiline(true);
}

CDialogNotification::~CDialogNotification() = default;

void CDialogNotification::SetCaption(const std::string& text, bool translate) {
  m_parts.Caption()->SetLabel(text, translate, false);
}

void CDialogNotification::SetMessage1(const std::string& text, bool translate) {
  m_parts.Line1()->SetLabel(text, translate, false);
}

void CDialogNotification::SetMessage2(const std::string& text, bool translate) {
  m_parts.Line2()->SetLabel(text, translate, false);
}

void CDialogNotification::SetEnableCancel(bool enable) {
  m_parts.SetEnableCancel(enable);
  OnResize();
  Invalidate();
}

void CDialogNotification::SetLink2(const std::string& url) { m_parts.SetLink2(url); }

void CDialogNotification::SetVisible(bool visible) {
  CArea2::SetVisible(visible);
  m_parts.ApplyCancelVisibility();
}

void CDialogNotification::OnButtonChange(CArea2* sender) {
  if (const TModalResult result = m_parts.ResultOf(sender)) SetModalResult(result);
}

void CDialogNotification::WrapperChange(void* owner, CArea2* sender) {
  static_cast<CDialogNotification*>(owner)->OnButtonChange(sender);
}

// Left unhandled: the press goes on as if the line were plain text.
void CDialogNotification::OnMouseDown(const CPoint& point, TMouseButton, bool&) { m_parts.Press(point); }

void CDialogNotification::OnKeyDown(int key, bool& handled) {
  if (m_parts.Key(key, true)) handled = true;
}

void CDialogNotification::OnKeyUp(int key, bool& handled) {
  if (m_parts.Key(key, false)) handled = true;
}

void CDialogNotification::OnResize() {
  const int left = dialoglayout::PlaceCaption(*this, *m_parts.Caption());
  dialoglayout::PlaceButtons(*this, {m_parts.GetEnableCancel() ? m_parts.Cancel() : nullptr, m_parts.Ok()},
                             dialoglayout::c_gap);
  CAreaLabel* line1 = m_parts.Line1();
  CAreaLabel* line2 = m_parts.Line2();
  const int half = static_cast<int>(GetHeight() / 2);
  if (line2->GetLabel().empty()) {
    // Room for two wrapped lines, centred where one line would be.
    const unsigned int line = StandardLabelHeight();
    line1->SetHeight(2 * line);
    line1->SetTopLeft(CPoint(left, half - static_cast<int>(line / 2)));
  } else {
    line1->SetTopLeft(CPoint(left, half - static_cast<int>(line1->GetHeight())));
  }
  const unsigned int width = static_cast<unsigned int>(std::max(static_cast<int>(GetWidth()) - left - 4, 0));
  line1->SetWidth(width);
  line2->SetWidth(width);
  line2->SetTopLeft(CPoint(left, line1->GetTop() + static_cast<int>(line1->GetHeight())));
}
