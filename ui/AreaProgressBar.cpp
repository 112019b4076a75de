/*
 * Paints a caption over a bar that takes the lower half of the area. The setters invalidate only
 * when what is shown changes; OnPaint then builds the bar picture anew from size and position, so
 * no picture has to be kept in step.
 */
#include "ui/AreaProgressBar.h"

#include <algorithm>

#include "ui/GlyphManager.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"

CAreaProgressBar::CAreaProgressBar(CArea2* parent)
    : CArea2(parent, false, 200, toolkit::GetRetina() ? 160 : 80),
      m_label(m_label_given.Shown()) {
  SetClassName("CAreaProgressBar");
}

void CAreaProgressBar::SetPosition(float position) {
  position = std::clamp(position, m_minimum, m_maximum);
  if (position == m_position) return;
  m_position = position;
  Invalidate();
}

void CAreaProgressBar::SetLabel(const std::string& label) {
  // Stored before the comparison, so that even a caption equal to the shown one stops OnRelabel
  // from translating it.
  m_label_given = {label, false, false};
  if (label == m_label) return;
  m_label = label;
  Invalidate();
}

void CAreaProgressBar::OnRelabel() {
  if (!m_label_given.translate) return;
  m_label = m_label_given.Shown();
  Invalidate();
}

void CAreaProgressBar::PaintBar() {
  CGlyphManager& glyphs = CGlyphManager::Instance();
  const unsigned int height = GetHeight() / 2;
  glyphs.GetFrame(m_bar, GetWidth(), height, false, false);
  COrlamoImage fill;
  // The position serves directly as a fraction because its limits are 0 and 1: a width of 200 at
  // 0.25 gives 50 pixels.
  glyphs.GetFrameFill(fill, static_cast<unsigned int>(GetWidth() * m_position), height, false);
  m_bar.DrawHtp(CPoint(0, 0), fill);
  m_bar.Fill(GetColourPen(), true);
}

void CAreaProgressBar::OnPaint(CTexture& view) {
  PaintBar();
  view.Fill(GetColourBrush(), false);
  view.Blend(CPoint(0, static_cast<int>(GetHeight() / 2)), m_bar);
  if (!m_label.empty()) {
    RenderTextToImage(view, m_label, GetColourFont(), CPoint(static_cast<int>(GetWidth() / 2), 20), ALIGNMENT_CENTRE,
                      ALIGNMENT_TOP);
  }
}
