#include "dialogs/DialogMessage.h"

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

}  // namespace

CDialogMessage::CDialogMessage(CArea2* parent) : CArea2(parent, false, c_width, c_height) {
  SetClassName("CDialogMessage");
  // Before the children, which copy the colours.
  SetColourBrush(c_colour_brush);
  SetColourPen(c_colour_pen);
  m_caption = new CAreaCaptionBar(this, false);
  AddArea(m_caption);
  m_line1 = new CAreaLabel(this, false, false);
  m_line1->SetAlignment(ALIGNMENT_LEFT);
  AddArea(m_line1);
  m_line2 = new CAreaLabel(this, false, false);
  m_line2->SetAlignment(ALIGNMENT_LEFT);
  AddArea(m_line2);
  m_ok = new CAreaButtonSoft(this, false);
  m_ok->SetLabel("Ok", true);
  m_ok->SetOnClick(this, &CDialogMessage::WrapperChange);
  AddArea(m_ok);
  m_cancel = new CAreaButtonSoft(this, false);
  m_cancel->SetLabel("Cancel", true);
  m_cancel->SetOnClick(this, &CDialogMessage::WrapperChange);
  AddArea(m_cancel, true);
}

CDialogMessage::~CDialogMessage() = default;

void CDialogMessage::SetLabel(const std::string& text, bool translate) { m_caption->SetLabel(text, translate, true); }

void CDialogMessage::SetMessage1(const std::string& text, bool translate) { m_line1->SetLabel(text, translate, false); }

void CDialogMessage::SetMessage2(const std::string& text, bool translate) { m_line2->SetLabel(text, translate, false); }

void CDialogMessage::SetEnableCancel(bool enable) {
  m_cancel_enabled = enable;
  m_cancel->SetVisible(enable && GetVisible());
  Resize(false);
}

void CDialogMessage::SetLink2(const std::string& url) {
  m_link = url;
  m_line2->SetLink(!url.empty());
}

void CDialogMessage::SetVisible(bool visible) {
  CArea2::SetVisible(visible);
  m_cancel->SetVisible(visible && m_cancel_enabled);
}

void CDialogMessage::OnButtonChange(CArea2* sender) {
  if (sender == m_ok) {
    SetModalResult(MODAL_RESULT_OK);
  } else if (sender == m_cancel) {
    SetModalResult(MODAL_RESULT_CANCEL);
  }
}

void CDialogMessage::WrapperChange(void* owner, CArea2* sender) {
  static_cast<CDialogMessage*>(owner)->OnButtonChange(sender);
}

// Left unhandled: the press goes on as if the line were plain text.
void CDialogMessage::OnMouseDown(const CPoint& point, TMouseButton, bool&) {
  if (!m_link.empty() && m_line2->Contains(point)) CApp::OpenBrowser(m_link);
}

void CDialogMessage::OnKeyDown(int key, bool& handled) {
  if (dialogkeys::PressButtonForKey(key, true, m_ok, m_cancel)) handled = true;
}

void CDialogMessage::OnKeyUp(int key, bool& handled) {
  if (dialogkeys::PressButtonForKey(key, false, m_ok, m_cancel)) handled = true;
}

void CDialogMessage::OnResize() {
  const int height = static_cast<int>(GetHeight());
  dialoglayout::PlaceCaption(*this, *m_caption);
  dialoglayout::PlaceButtons(*this, {m_cancel_enabled ? m_cancel : nullptr, m_ok}, 0);
  // The lines start a second caption width further in than the other dialogs' content.
  const int left = m_caption->GetLeft() + 2 * static_cast<int>(m_caption->GetWidth()) + dialoglayout::c_gap;
  const unsigned int width = static_cast<unsigned int>(std::max(static_cast<int>(GetWidth()) - left - 4, 0));
  m_line1->SetTopLeft(CPoint(left, height / 3));
  m_line1->SetWidth(width);
  m_line2->SetTopLeft(CPoint(left, static_cast<int>(m_line2->GetHeight() * 1.5 + height / 3)));
  m_line2->SetWidth(width);
}
