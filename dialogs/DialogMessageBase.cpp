// The message family: the shared make, then the message and the notification.
#include "dialogs/DialogMessageBase.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "app/App.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogMessage.h"
#include "dialogs/DialogNotification.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"
#include "ui/FontManager.h"
#include "ui/ToolkitServices.h"

namespace {

unsigned int ForDensity(unsigned int size) { return toolkit::GetRetina() ? 2 * size : size; }

// What a popup leaves free of its owner, as the toolkit keeps its height (CArea2::DrawPopupWindow).
constexpr unsigned int c_owner_margin = 20;

// The line is added to the dialog here, so the order of calls sets the drawing order. Multiline
// and break-words must agree with the wrapping in RowsOf, or the measured rows would differ from
// the drawn ones.
CAreaLabel* NewMessageLine(CArea2& dialog) {
  auto* line = new CAreaLabel(&dialog, false, false);
  line->SetAlignment(ALIGNMENT_LEFT);
  line->SetMultiline(true);
  line->SetBreakWords(true);
  dialog.AddArea(line);
  return line;
}

// The rows a line's text wraps into as the label wraps it; none for an empty text. `skip` becomes
// the font's line height when measured.
unsigned int RowsOf(const std::string& text, unsigned int width, TTF_Font* font, unsigned int& skip) {
  // Returning here leaves `skip` untouched, so Wrap keeps the height measured from the other line,
  // or 0 when both are empty.
  if (text.empty()) return 0;
  std::vector<std::string> lines;
  CAreaLabel::ConvertStringToLines(lines, text, width, font, skip);
  CAreaLabel::BreakWideLines(lines, width, font);
  return static_cast<unsigned int>(lines.size());
}

}  // namespace

CDialogMessageBase::CDialogMessageBase(CArea2* parent, const TStyle& style)
    : CDialogBase(parent, style.class_name, ForDensity(style.width), ForDensity(style.height)),
      m_layout(style.layout),
      m_base_width(ForDensity(style.width)),
      m_base_height(ForDensity(style.height)) {
  SetColourBrush(dialoglayout::c_colour_brush);
  SetColourPen(dialoglayout::c_colour_pen_warning);
  m_caption = new CAreaCaptionBar(this, false);
  m_caption->SetKeepWhole(true);
  AddArea(m_caption);
  m_line1 = NewMessageLine(*this);
  m_line2 = NewMessageLine(*this);
  // Every layout starts from this size again, because PlaceBlock may shrink the labels' own font
  // later.
  m_font_size = m_line1->GetFontSize();
  m_ok = NewButton(style.ok_label);
  AddArea(m_ok);
  m_cancel = NewButton("Cancel");
  AddArea(m_cancel, true);
}

CDialogMessageBase::~CDialogMessageBase() = default;

// A plain text drops the composer; otherwise OnRelabel would overwrite it with the old composed
// line at the next change of language.
void CDialogMessageBase::SetMessage1(const std::string& text, bool translate) {
  m_compose1 = nullptr;
  m_line1->SetLabel(text, translate, false);
  FitToText();
}

void CDialogMessageBase::SetMessage2(const std::string& text, bool translate) {
  m_compose2 = nullptr;
  m_line2->SetLabel(text, translate, false);
  FitToText();
}

// The function is kept for OnRelabel, so whatever it captures must stay valid until it is replaced
// or the dialog goes. An empty function clears the line.
void CDialogMessageBase::ComposeMessage1(std::function<std::string()> compose) {
  m_compose1 = std::move(compose);
  m_line1->SetLabel(m_compose1 ? m_compose1() : std::string(), false, false);
  FitToText();
}

void CDialogMessageBase::ComposeMessage2(std::function<std::string()> compose) {
  m_compose2 = std::move(compose);
  m_line2->SetLabel(m_compose2 ? m_compose2() : std::string(), false, false);
  FitToText();
}

void CDialogMessageBase::OnRelabel() {
  if (m_compose1) m_line1->SetLabel(m_compose1(), false, false);
  if (m_compose2) m_line2->SetLabel(m_compose2(), false, false);
  // The lines' own translations would follow this hook; taken now, the dialog is sized on them.
  m_line1->Relabel();
  m_line2->Relabel();
  FitToText();
}

// The layout runs again because OnResize hands PlaceButtons a null in Cancel's place while it is
// disabled.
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
  // The fit comes before the base call: while GetVisible() is still false, FitToText may shrink a
  // dialog left tall by an earlier text, but afterwards it can only grow.
  if (visible && !GetVisible()) FitToText();
  CArea2::SetVisible(visible);
  ApplyCancelVisibility();
}

// Visibility reaches every child, so it is set again after every change of the dialog's own.
void CDialogMessageBase::ApplyCancelVisibility() { m_cancel->SetVisible(m_cancel_enabled && GetVisible()); }

// Left unhandled: the press goes on as if the line were plain text.
void CDialogMessageBase::OnMouseDown(const CPoint& point, TMouseButton, bool&) {
  if (!m_link.empty() && m_line2->Contains(point)) CApp::OpenBrowser(m_link);
}

// The width is settled before the height, since it decides how many rows the text wraps into. In
// an owner of 500 by 150, a hidden dialog of 650 by 200 is measured at 480 wide and ends 130 high,
// below its base height.
void CDialogMessageBase::FitToText() {
  CArea2* owner = GetParent();
  unsigned int width = m_base_width;
  unsigned int most = std::numeric_limits<unsigned int>::max();
  // An owner no larger than the margin sets no limit, as the unsigned subtraction would wrap round
  // to a huge number.
  if (owner && owner->GetWidth() > c_owner_margin) width = std::min(width, owner->GetWidth() - c_owner_margin);
  if (owner && owner->GetHeight() > c_owner_margin) most = owner->GetHeight() - c_owner_margin;
  if (GetVisible()) width = GetWidth();
  unsigned int height = std::min(WantedHeight(width), most);
  if (GetVisible()) height = std::max(height, GetHeight());
  if (width == GetWidth() && height == GetHeight()) {
    // The size can stay the same while the rows have changed, so the lines still need placing.
    Resize(false);
  } else {
    SetWidthAndHeight(width, height);
  }
  if (owner && owner->GetPopup() == this) owner->DrawPopupWindow();
}

// Must mirror the sums in PlaceBlock, so that a dialog given this height holds its block at the
// full font size. In the corner layout, with a base of 200, a gap of 4 and a button 40 high, a
// block of 100 wants 66 + 100 + 44 = 210.
unsigned int CDialogMessageBase::WantedHeight(unsigned int width) const {
  const TRows rows = Wrap(m_font_size, LinesWidth(width));
  if (FitsAsBuilt(rows)) return m_base_height;
  // Under the block: a gap, then the buttons and their margin; the centred block has as much above.
  const unsigned int below = dialoglayout::c_gap + m_ok->GetHeight() + static_cast<unsigned int>(ButtonMargin());
  const unsigned int block = BlockHeight(rows);
  const unsigned int wanted = m_layout == TLayout::Corner ? m_base_height / 3 + block + below : block + 2 * below;
  return std::max(wanted, m_base_height);
}

int CDialogMessageBase::ButtonMargin() const { return m_layout == TLayout::Corner ? 0 : dialoglayout::c_gap; }

int CDialogMessageBase::LinesLeft() const {
  const int content = static_cast<int>(m_caption->GetWidth()) + dialoglayout::c_gap;
  return m_layout == TLayout::Corner ? content + static_cast<int>(m_caption->GetWidth()) : content;
}

unsigned int CDialogMessageBase::LinesWidth(unsigned int dialog_width) const {
  // Worked out signed and held at 0, because a dialog narrower than its caption and gaps would
  // otherwise give a huge unsigned width.
  return static_cast<unsigned int>(std::max(static_cast<int>(dialog_width) - LinesLeft() - dialoglayout::c_gap, 0));
}

CDialogMessageBase::TRows CDialogMessageBase::Wrap(int size, unsigned int width) const {
  TTF_Font* font =
      CFontManager::Instance().GetFont(m_line1->GetFontName(), static_cast<unsigned int>(std::max(size, 0)));
  TRows rows;
  rows.line1 = RowsOf(m_line1->GetLabel(), width, font, rows.skip);
  rows.line2 = RowsOf(m_line2->GetLabel(), width, font, rows.skip);
  return rows;
}

bool CDialogMessageBase::FitsAsBuilt(const TRows& rows) const {
  if (rows.line1 <= 1 && rows.line2 <= 1) return true;
  return m_layout == TLayout::Centred && rows.line2 == 0 && rows.line1 <= 2;
}

// In the corner layout, 3 and 2 rows of 18 pixels make 90 + 9 = 99; in the centred one they make
// 90.
unsigned int CDialogMessageBase::BlockHeight(const TRows& rows) const {
  return (rows.line1 + rows.line2) * rows.skip + Gap(rows);
}

unsigned int CDialogMessageBase::Gap(const TRows& rows) const {
  return m_layout == TLayout::Corner && rows.line1 > 0 && rows.line2 > 0 ? rows.skip / 2 : 0;
}

void CDialogMessageBase::SetLinesFont(int size, bool fit_block) {
  for (CAreaLabel* line : {m_line1, m_line2}) {
    line->CArea2::SetFontSize(size);
    line->SetFitBlock(fit_block);
  }
}

// The buttons are placed before the lines because OK's top is the lower limit of a block. The rows
// are counted at the size as built, not at the labels' present one, so a font shrunk by an earlier
// layout returns once the text fits again.
void CDialogMessageBase::OnResize() {
  dialoglayout::PlaceCaption(*this, *m_caption);
  dialoglayout::PlaceButtons(*this, {m_cancel_enabled ? m_cancel : nullptr, m_ok}, ButtonMargin());
  const int left = LinesLeft();
  const unsigned int width = LinesWidth(GetWidth());
  m_line1->SetWidth(width);
  m_line2->SetWidth(width);
  const TRows rows = Wrap(m_font_size, width);
  if (!FitsAsBuilt(rows)) {
    PlaceBlock(left, width, m_ok->GetTop() - dialoglayout::c_gap, rows);
    return;
  }
  SetLinesFont(m_font_size, false);
  if (m_layout == TLayout::Corner) {
    PlaceLinesInCorner(left);
  } else {
    PlaceLinesCentred(left);
  }
}

void CDialogMessageBase::PlaceLinesInCorner(int left) {
  const unsigned int line = ForDensity(15);
  m_line1->SetHeight(line);
  m_line2->SetHeight(line);
  const int third = static_cast<int>(GetHeight() / 3);
  m_line1->SetTopLeft(CPoint(left, third));
  m_line2->SetTopLeft(CPoint(left, static_cast<int>(m_line2->GetHeight() * 1.5 + third)));
}

void CDialogMessageBase::PlaceLinesCentred(int left) {
  const int half = static_cast<int>(GetHeight() / 2);
  const unsigned int line = ForDensity(15);
  m_line2->SetHeight(line);
  if (m_line2->GetLabel().empty()) {
    // Room for two wrapped lines, centred where one line (as built) would be.
    m_line1->SetHeight(2 * line);
    m_line1->SetTopLeft(CPoint(left, half - static_cast<int>(line / 2)));
  } else {
    m_line1->SetHeight(line);
    m_line1->SetTopLeft(CPoint(left, half - static_cast<int>(m_line1->GetHeight())));
  }
  m_line2->SetTopLeft(CPoint(left, m_line1->GetTop() + static_cast<int>(m_line1->GetHeight())));
}

void CDialogMessageBase::PlaceBlock(int left, unsigned int width, int bottom, TRows rows) {
  const int room = std::max(bottom - dialoglayout::c_gap, 0);
  // Each smaller size wraps both lines again, since the font changes the number of rows as well as
  // their height. The search ends at the first size that fits or at the smallest.
  int size = m_font_size;
  while (size > CArea2::c_smallest_font_size && static_cast<int>(BlockHeight(rows)) > room) rows = Wrap(--size, width);
  const unsigned int gap = Gap(rows);
  unsigned int rows1 = rows.line1;
  unsigned int rows2 = rows.line2;
  const bool fits = static_cast<int>(BlockHeight(rows)) <= room;
  if (!fits && rows.skip > 0) {
    // Even the smallest size stands too high: each line takes a share of the rows (the shorter
    // its own, the longer the rest) and gives its middle to "..." within it.
    const unsigned int total = static_cast<unsigned int>(std::max(room - static_cast<int>(gap), 0)) / rows.skip;
    // With 10 rows to share, lines of 3 and 12 rows get 3 and 7, lines of 12 and 2 get 8 and 2,
    // and two lines of 12 get 5 each.
    rows2 = std::min(rows.line2, std::max(total / 2, total - std::min(rows.line1, total)));
    rows1 = total - rows2;
  }
  const int height1 = static_cast<int>(rows1 * rows.skip);
  const int height2 = static_cast<int>(rows2 * rows.skip);
  const int block = height1 + static_cast<int>(gap) + height2;
  // Taking the smaller height keeps the corner top at a third of the base size, so a dialog grown
  // from 200 to 300 still starts its lines at 66.
  const int wanted = m_layout == TLayout::Corner ? static_cast<int>(std::min(GetHeight(), m_base_height) / 3)
                                                 : static_cast<int>(GetHeight() / 2) - block / 2;
  // A block that would run past `bottom` moves up, but no higher than the gap: with `bottom` at
  // 166, a block of 130 starts at 36 instead of 66.
  const int top = std::max(dialoglayout::c_gap, std::min(wanted, bottom - block));
  SetLinesFont(size, !fits);
  CRect rect;
  rect.Init(left, top, static_cast<int>(width), height1);
  m_line1->SetRect(rect);
  rect.Init(left, top + height1 + static_cast<int>(gap), static_cast<int>(width), height2);
  m_line2->SetRect(rect);
}

CDialogMessage::CDialogMessage(CArea2* parent)
    : CDialogMessageBase(parent, {"CDialogMessage", 650, 200, "Ok", TLayout::Corner}) {}

void CDialogMessage::SetLabel(const std::string& text, bool translate) { m_caption->SetLabel(text, translate, true); }

CDialogNotification::CDialogNotification(CArea2* parent)
    : CDialogMessageBase(parent, {"CDialogNotification", 400, 200, "OK", TLayout::Centred}) {
  m_caption->SetLabel("Warning", true, true);
}

void CDialogNotification::SetCaption(const std::string& text, bool translate) {
  m_caption->SetLabel(text, translate, false);
}
