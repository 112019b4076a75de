/*
 * Fills a progress bar as time passes and ends the application when it is full. OnTimer adds each
 * period's share of the hold time, and the bar's position is the only record of the time gone by.
 */
#include "dialogs/DialogPower.h"

#include <algorithm>

#include "app/App.h"
#include "dialogs/DialogLayout.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"
#include "ui/AreaProgressBar.h"

namespace {

// Where the two lines of text start.
constexpr int c_line_left = 75;
constexpr int c_line1_top = 150;
constexpr int c_line2_top = 190;

}  // namespace

CDialogPower::CDialogPower(CArea2* parent) : CArea2(parent, false, c_width, c_height) {
  SetClassName("CDialogPower");
  // Before the children, which copy the colours.
  SetColourBrush(dialoglayout::c_colour_brush);
  SetColourPen(dialoglayout::c_colour_pen_warning);
  m_caption = new CAreaCaptionBar(this, false);
  m_caption->SetKeepWhole(true);
  m_caption->SetLabel("closing down", true, true);
  AddArea(m_caption);
  m_line1 = new CAreaLabel(this, false, false);
  m_line1->SetLabel("Keep depressed for 4 seconds", true, false);
  m_line1->SetAlignment(ALIGNMENT_LEFT);
  AddArea(m_line1);
  m_line2 = new CAreaLabel(this, false, false);
  m_line2->SetLabel("Release to cancel", true, false);
  m_line2->SetAlignment(ALIGNMENT_LEFT);
  AddArea(m_line2);
  m_bar = new CAreaProgressBar(this);
  AddArea(m_bar);
}

CDialogPower::~CDialogPower() = default;

void CDialogPower::OnTimer(float period) {
  // With a hold time of 4 and a period of 0.1, each tick adds 0.025, so forty ticks add up to 1.
  const float position = m_bar->GetPosition() + period / c_hold_time;
  m_bar->SetPosition(position);
  // The local sum is compared, so the test does not depend on how the bar stores a position beyond
  // its maximum.
  if (position >= m_bar->GetMax()) CApp::ExitApplication();
}

void CDialogPower::OnResize() {
  const int width = static_cast<int>(GetWidth());
  const int bar_left = dialoglayout::PlaceCaption(*this, *m_caption);
  m_bar->SetTopLeft(CPoint(bar_left, 0));
  m_bar->SetWidth(static_cast<unsigned int>(std::max(width - bar_left - 4, 0)));
  // Held at 0 because a dialog narrower than 79 would give a negative width, which turns huge when
  // made unsigned.
  const unsigned int line_width = static_cast<unsigned int>(std::max(width - c_line_left - 4, 0));
  m_line1->SetTopLeft(CPoint(c_line_left, c_line1_top));
  m_line1->SetWidth(line_width);
  m_line2->SetTopLeft(CPoint(c_line_left, c_line2_top));
  m_line2->SetWidth(line_width);
}
