// The message family: the shared make, then the message and the notification.
#include "dialogs/DialogMessageBase.h"

#include <algorithm>
#include <utility>

#include "app/App.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogMessage.h"
#include "dialogs/DialogNotification.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"
#include "ui/ToolkitServices.h"

namespace {

unsigned int ForDensity(unsigned int size) { return toolkit::GetRetina() ? 2 * size : size; }

CAreaLabel* NewMessageLine(CArea2& dialog) {
  auto* line = new CAreaLabel(&dialog, false, false);
  line->SetAlignment(ALIGNMENT_LEFT);
  dialog.AddArea(line);
  return line;
}

}  // namespace

CDialogMessageBase::CDialogMessageBase(CArea2* parent, const TStyle& style)
    : CDialogBase(parent, style.class_name, ForDensity(style.width), ForDensity(style.height)),
      m_layout(style.layout) {
  SetColourBrush(dialoglayout::c_colour_brush);
  SetColourPen(dialoglayout::c_colour_pen_warning);
  m_caption = new CAreaCaptionBar(this, false);
  m_caption->SetKeepWhole(true);
  AddArea(m_caption);
  m_line1 = NewMessageLine(*this);
  m_line1->SetMultiline(style.wrap_line1);
  m_line2 = NewMessageLine(*this);
  m_ok = NewButton(style.ok_label);
  AddArea(m_ok);
  m_cancel = NewButton("Cancel");
  AddArea(m_cancel, true);
}

CDialogMessageBase::~CDialogMessageBase() = default;

void CDialogMessageBase::SetMessage1(const std::string& text, bool translate) {
  m_compose1 = nullptr;
  m_line1->SetLabel(text, translate, false);
}

void CDialogMessageBase::SetMessage2(const std::string& text, bool translate) {
  m_compose2 = nullptr;
  m_line2->SetLabel(text, translate, false);
}

void CDialogMessageBase::ComposeMessage1(std::function<std::string()> compose) {
  m_compose1 = std::move(compose);
  m_line1->SetLabel(m_compose1 ? m_compose1() : std::string(), false, false);
}

void CDialogMessageBase::ComposeMessage2(std::function<std::string()> compose) {
  m_compose2 = std::move(compose);
  m_line2->SetLabel(m_compose2 ? m_compose2() : std::string(), false, false);
}

void CDialogMessageBase::OnRelabel() {
  if (m_compose1) m_line1->SetLabel(m_compose1(), false, false);
  if (m_compose2) m_line2->SetLabel(m_compose2(), false, false);
}

void CDialogMessageBase::SetEnableCancel(bool enable) {
  m_cancel_enabled = enable;
  ApplyCancelVisibility();
  Resize(true);
}

void CDialogMessageBase::SetLink2(const std::string& url) {
  m_link = url;
  m_line2->SetLink(!url.empty());
}

void CDialogMessageBase::SetVisible(bool visible) {
  CArea2::SetVisible(visible);
  ApplyCancelVisibility();
}

// Visibility reaches every child, so it is set again after every change of the dialog's own.
void CDialogMessageBase::ApplyCancelVisibility() { m_cancel->SetVisible(m_cancel_enabled && GetVisible()); }

// Left unhandled: the press goes on as if the line were plain text.
void CDialogMessageBase::OnMouseDown(const CPoint& point, TMouseButton, bool&) {
  if (!m_link.empty() && m_line2->Contains(point)) CApp::OpenBrowser(m_link);
}

void CDialogMessageBase::OnResize() {
  const bool corner = m_layout == TLayout::Corner;
  const int content = dialoglayout::PlaceCaption(*this, *m_caption);
  dialoglayout::PlaceButtons(*this, {m_cancel_enabled ? m_cancel : nullptr, m_ok}, corner ? 0 : dialoglayout::c_gap);
  const int left = corner ? content + static_cast<int>(m_caption->GetWidth()) : content;
  const unsigned int width = static_cast<unsigned int>(std::max(static_cast<int>(GetWidth()) - left - 4, 0));
  m_line1->SetWidth(width);
  m_line2->SetWidth(width);
  if (corner) {
    PlaceLinesInCorner(left);
  } else {
    PlaceLinesCentred(left);
  }
}

void CDialogMessageBase::PlaceLinesInCorner(int left) {
  const int third = static_cast<int>(GetHeight() / 3);
  m_line1->SetTopLeft(CPoint(left, third));
  m_line2->SetTopLeft(CPoint(left, static_cast<int>(m_line2->GetHeight() * 1.5 + third)));
}

void CDialogMessageBase::PlaceLinesCentred(int left) {
  const int half = static_cast<int>(GetHeight() / 2);
  if (m_line2->GetLabel().empty()) {
    // Room for two wrapped lines, centred where one line (as built) would be.
    const unsigned int line = ForDensity(15);
    m_line1->SetHeight(2 * line);
    m_line1->SetTopLeft(CPoint(left, half - static_cast<int>(line / 2)));
  } else {
    m_line1->SetTopLeft(CPoint(left, half - static_cast<int>(m_line1->GetHeight())));
  }
  m_line2->SetTopLeft(CPoint(left, m_line1->GetTop() + static_cast<int>(m_line1->GetHeight())));
}

CDialogMessage::CDialogMessage(CArea2* parent)
    : CDialogMessageBase(parent, {"CDialogMessage", 650, 200, "Ok", false, TLayout::Corner}) {}

void CDialogMessage::SetLabel(const std::string& text, bool translate) { m_caption->SetLabel(text, translate, true); }

CDialogNotification::CDialogNotification(CArea2* parent)
    : CDialogMessageBase(parent, {"CDialogNotification", 400, 200, "OK", true, TLayout::Centred}) {
  m_caption->SetLabel("Warning", true, true);
}

void CDialogNotification::SetCaption(const std::string& text, bool translate) {
  m_caption->SetLabel(text, translate, false);
}
