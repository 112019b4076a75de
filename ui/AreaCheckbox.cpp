/*
 * Shows a box that clicks switch between checked and unchecked, and that code can also set to
 * partly checked. A layout splits the area into check and label and builds the check's frame; a
 * paint lays down that frame and then fills its inside by state. Clicks from the mouse and from
 * ClickDown both go through OnMouseDown, the one place that reports a change, while SetState and
 * SetOn change the state without a report.
 */
#include "ui/AreaCheckbox.h"

#include <algorithm>

#include "ui/GlyphManager.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"

CAreaCheckbox::CAreaCheckbox(CArea2* parent, bool show_label)
    : CArea2(parent, false, 200, toolkit::GetRetina() ? 80 : 40),
      m_label(new CAreaLabel(this, false, false)),
      m_check_max_width(toolkit::GetRetina() ? 80 : 40) {
  SetClassName("CAreaCheckbox");
  m_label->SetAlignment(ALIGNMENT_LEFT);
  if (show_label) AddArea(m_label, false);
}

CAreaCheckbox::~CAreaCheckbox() {
  // A label that was never shown is not a child, so the area does not delete it.
  if (IndexOf(m_label) < 0) delete m_label;
}

void CAreaCheckbox::SetOn(bool on) { SetState(on ? CHECKBOX_CHECKED : CHECKBOX_UNCHECKED); }

void CAreaCheckbox::SetState(TCheckBoxState state) {
  if (state == m_state) return;
  m_state = state;
  Invalidate();
}

void CAreaCheckbox::SetLabel(const std::string& text, bool translate) { m_label->SetLabel(text, translate, false); }

void CAreaCheckbox::SetAlignment(TAlignment alignment) {
  if (alignment == m_alignment) return;
  m_alignment = alignment;
  m_label->SetAlignment(alignment);
  Invalidate();
}

void CAreaCheckbox::SetCheckMaxWidth(unsigned int width) {
  m_check_max_width = width;
  Invalidate();
}

void CAreaCheckbox::ClickDown() {
  bool handled = false;
  OnMouseDown(CPoint(0, 0), MOUSE_BUTTON_LEFT, handled);
}

void CAreaCheckbox::ClickUp() {
  bool handled = false;
  OnMouseUp(CPoint(0, 0), handled);
}

void CAreaCheckbox::OnMouseDown(const CPoint&, TMouseButton, bool& handled) {
  handled = true;
  if (!GetEnabled()) return;
  toolkit::Play("positive");
  // Anything but unchecked turns unchecked, so a partly checked box goes from 3 to 0 and the next
  // click gives 1.
  m_state = m_state == CHECKBOX_UNCHECKED ? CHECKBOX_CHECKED : CHECKBOX_UNCHECKED;
  Invalidate();
  // This must stay the last step, since no member may be touched once the owner has deleted the
  // box.
  m_on_change.Call(this);
}

void CAreaCheckbox::OnResize() {
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  const CRect whole(width, height);
  m_check = whole;
  // A check limited in height is centred vertically: in a box 100 high with a limit of 40 its top
  // is at 30.
  if (m_check.GetHeight() > static_cast<int>(m_check_max_width)) {
    m_check.SetHeight(static_cast<int>(m_check_max_width));
    m_check.SetTop(m_check.GetTop() + (height - m_check.GetHeight()) / 2);
  }
  m_check.ShrinkToProportion(1.0f, false);
  if (m_alignment == ALIGNMENT_LEFT) {
    const int label_left = m_check.GetLeft() + m_check.GetWidth() + 5;
    m_label->SetRect(whole);
    m_label->SetTopLeft(CPoint(label_left, 0));
    m_label->SetWidth(static_cast<unsigned int>(std::max(width - label_left, 0)));
  } else {
    m_check.SetLeft(width - m_check.GetWidth());
    m_label->SetRect(whole);
    // In a box 200 wide, a check of 40 starts at 160 and leaves the label 155. The floor of 0
    // matters when less than 5 is left, as a negative width would become a huge unsigned one.
    m_label->SetWidth(static_cast<unsigned int>(std::max(m_check.GetLeft() - 5, 0)));
  }
  CGlyphManager::Instance().GetFrame(m_frame, static_cast<unsigned int>(m_check.GetWidth()),
                                     static_cast<unsigned int>(m_check.GetHeight()), false, false);
  m_frame.Fill(GetColourPen(), true);
}

void CAreaCheckbox::OnPaint(CTexture& view) {
  const CColour8 colour = m_state == CHECKBOX_UNCHECKED ? GetColourBrush() : GetColourFont();
  view.Blend(m_check.GetTopLeft(), m_frame);
  CRect inner = m_check;
  inner.Shrink(5);
  if (m_state == CHECKBOX_PARTLY) {
    CRect bar;
    bar.Init(0, 0, inner.GetWidth() / 3, inner.GetHeight() / 8);
    // The bar sits in the middle third: for an inside of 30 by 30 it is 10 by 3, starting 10 in
    // and 14 down.
    bar.SetTopLeft(CPoint(inner.GetLeft() + bar.GetWidth(), inner.GetTop() + inner.GetHeight() / 2 - bar.GetHeight() / 2));
    view.FillRect(colour, bar);
  } else {
    OnPaintCheck(view, inner);
  }
  if (!GetEnabled()) GrayOut(view);
}

void CAreaCheckbox::OnPaintCheck(CTexture& view, const CRect& inner) {
  // A check too small for its margin has no inside; a negative side cast to unsigned would ask for
  // an enormous picture.
  if (inner.GetWidth() <= 0 || inner.GetHeight() <= 0) return;
  COrlamoImage picture(static_cast<unsigned int>(inner.GetWidth()), static_cast<unsigned int>(inner.GetHeight()));
  if (m_state == CHECKBOX_UNCHECKED) {
    picture.Fill(GetColourBrush(), false);
  } else {
    picture.StretchDraw(CGlyphManager::Instance().Get(CGlyphManager::c_page_display, "check", 32), true);
  }
  view.Blend(inner.GetTopLeft(), picture);
}
