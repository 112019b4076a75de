#include "dialogs/DialogMessage.h"

#include <algorithm>

#include "dialogs/DialogLayout.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"

CDialogMessage::CDialogMessage(CArea2* parent)
    : CArea2(parent, false, c_width, c_height), m_parts(*this, "Ok", &CDialogMessage::WrapperChange) {
  SetClassName("CDialogMessage");
}

CDialogMessage::~CDialogMessage() = default;

void CDialogMessage::SetLabel(const std::string& text, bool translate) {
  m_parts.Caption()->SetLabel(text, translate, true);
}

void CDialogMessage::SetMessage1(const std::string& text, bool translate) {
  m_parts.Line1()->SetLabel(text, translate, false);
}

void CDialogMessage::SetMessage2(const std::string& text, bool translate) {
  m_parts.Line2()->SetLabel(text, translate, false);
}

void CDialogMessage::SetEnableCancel(bool enable) {
  m_parts.SetEnableCancel(enable);
  Resize(false);
}

void CDialogMessage::SetLink2(const std::string& url) { m_parts.SetLink2(url); }

void CDialogMessage::SetVisible(bool visible) {
  CArea2::SetVisible(visible);
  m_parts.ApplyCancelVisibility();
}

void CDialogMessage::OnButtonChange(CArea2* sender) {
  if (const TModalResult result = m_parts.ResultOf(sender)) SetModalResult(result);
}

void CDialogMessage::WrapperChange(void* owner, CArea2* sender) {
  static_cast<CDialogMessage*>(owner)->OnButtonChange(sender);
}

// Left unhandled: the press goes on as if the line were plain text.
void CDialogMessage::OnMouseDown(const CPoint& point, TMouseButton, bool&) { m_parts.Press(point); }

void CDialogMessage::OnKeyDown(int key, bool& handled) {
  if (m_parts.Key(key, true)) handled = true;
}

void CDialogMessage::OnKeyUp(int key, bool& handled) {
  if (m_parts.Key(key, false)) handled = true;
}

void CDialogMessage::OnResize() {
  CAreaCaptionBar* caption = m_parts.Caption();
  dialoglayout::PlaceCaption(*this, *caption);
  dialoglayout::PlaceButtons(*this, {m_parts.GetEnableCancel() ? m_parts.Cancel() : nullptr, m_parts.Ok()}, 0);
  // The lines start a second caption width further in than the other dialogs' content.
  const int left = caption->GetLeft() + 2 * static_cast<int>(caption->GetWidth()) + dialoglayout::c_gap;
  const unsigned int width = static_cast<unsigned int>(std::max(static_cast<int>(GetWidth()) - left - 4, 0));
  const int third = static_cast<int>(GetHeight() / 3);
  CAreaLabel* line2 = m_parts.Line2();
  m_parts.Line1()->SetTopLeft(CPoint(left, third));
  m_parts.Line1()->SetWidth(width);
  line2->SetTopLeft(CPoint(left, static_cast<int>(line2->GetHeight() * 1.5 + third)));
  line2->SetWidth(width);
}
