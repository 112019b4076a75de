/*
 * Keeps a number and draws it in a frame. A value set directly is limited by the maximum alone,
 * while a step is held to both ends of the range or wrapped around them, and moving an end past
 * the value takes the value along.
 */
#include "ui/AreaCounter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "ui/GlyphManager.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"

CAreaCounter::CAreaCounter(CArea2* parent, bool loop) : CArea2(parent, false), m_loop(loop) {
  SetClassName("CAreaCounter");
  SetWidthAndHeight(toolkit::GetRetina() ? 200 : 100, toolkit::GetRetina() ? 80 : 40);
}

void CAreaCounter::SetValue(unsigned int value) {
  if (value == m_value) return;
  m_value = std::min(value, m_maximum);
  Invalidate();
}

void CAreaCounter::ChangeValue(int step) {
  const int64_t minimum = m_minimum;
  const int64_t maximum = m_maximum;
  // Added in 64 bits, so that stepping down from 0 gives -1 and not a huge unsigned number.
  int64_t v = int64_t{m_value} + step;
  if (m_loop) {
    // With the range 0 to 100, 101 becomes 0 here, and below -1 becomes 100.
    if (v > maximum) v = v + minimum - maximum - 1;
    if (v < minimum) v = v + maximum + 1 - minimum;
  }
  // A step longer than the range wraps once and stops at the end.
  v = std::clamp(v, minimum, std::max(minimum, maximum));
  if (v == m_value) return;
  m_value = std::min(static_cast<unsigned int>(v), m_maximum);
  Invalidate();
}

void CAreaCounter::SetMin(unsigned int minimum) {
  if (minimum == m_minimum) return;
  m_minimum = minimum;
  if (m_value < minimum) {
    m_value = std::min(minimum, m_maximum);
    Invalidate();
  }
}

void CAreaCounter::SetMax(unsigned int maximum) {
  if (maximum == m_maximum) return;
  m_maximum = maximum;
  if (m_value > maximum) {
    m_value = maximum;
    Invalidate();
  }
}

void CAreaCounter::SetDigits(unsigned int digits) {
  if (digits == m_digits) return;
  m_digits = digits;
  Invalidate();
}

std::string CAreaCounter::GetText() const {
  char text[16];
  // The digits are a least width: with two, 7 shows as 07 and 123 still shows in full.
  std::snprintf(text, sizeof(text), m_digits == 2 ? "%02u" : "%03u", m_value);
  return text;
}

void CAreaCounter::SetColourPen(const CColour8& colour) {
  CArea2::SetColourPen(colour);
  Resize(false);
}

void CAreaCounter::OnResize() { CGlyphManager::Instance().GetFrame(m_frame, GetWidth(), GetHeight(), false, false); }

void CAreaCounter::OnPaint(CTexture& view) {
  const CPoint centre = GetClientRect().GetCenter();
  view.Blend(CPoint(0, 0), m_frame);
  // Grayed before the digits are drawn, so they keep their full colour on a disabled counter.
  if (!GetEnabled()) GrayOut(view);
  // The digits are drawn at 24 points whatever the display; the counter is left at 11.
  SetFontSize(24);
  RenderTextToImage(view, GetText(), GetColourFont(), centre, ALIGNMENT_CENTRE, ALIGNMENT_CENTRE);
  SetFontSize(11);
}
