/*
 * Turns the three counts into a thumb rectangle, and a pointer coordinate back into a first item.
 * The thumb's place is derived from m_position at each use, so hit tests and painting agree. The
 * frame and thumb pictures are kept between paints: OnResize makes both, Set and Wheel remake the
 * thumb, and OnPaint only puts them together. Wheel and mouse input report to the owner after the
 * new position is stored.
 */
#include "ui/AreaScrollbar.h"

#include <algorithm>

#include "ui/GlyphManager.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"

CAreaScrollbar::CAreaScrollbar(CArea2* parent, bool caption_joint)
    : CArea2(parent, false, toolkit::GetRetina() ? 80 : 40, 100), m_caption_joint(caption_joint) {
  SetClassName("CAreaScrollbar");
}

// With 100 items and 20 in view this is 80. Comparing first keeps the unsigned subtraction from
// wrapping.
unsigned int CAreaScrollbar::LastPage() const { return m_visible < m_total ? m_total - m_visible : 0; }

void CAreaScrollbar::ReportChange() { m_on_change.Call(this); }

void CAreaScrollbar::Set(unsigned int total, unsigned int visible, unsigned int position) {
  m_total = total;
  m_visible = visible;
  m_position = position;
  bool corrected = false;
  // For 50 items with 20 in view, position 40 becomes 30 and is reported. The test on visible must
  // come first, since total - visible would wrap otherwise.
  if (visible <= total && position > total - visible) {
    m_position = total - visible;
    corrected = true;
  }
  PaintThumb();
  Invalidate();
  // Last: the owner may move its content and call Set again.
  if (corrected) ReportChange();
}

void CAreaScrollbar::SetSize(int size) {
  // The size only places the caption joint in PaintFrame; it is not the bar's width.
  if (size == m_size) return;
  m_size = size;
  Resize(false);
}

void CAreaScrollbar::PageUp() {
  // Compared before subtracting, as the values are unsigned: from item 5 with 20 in view the
  // result is 0, not a huge number.
  m_position = m_position < m_visible ? 0 : m_position - m_visible;
  Invalidate();
}

void CAreaScrollbar::PageDown() {
  // Added in 64 bits so that the sum cannot wrap before it is limited: 75 + 20 with a last page of
  // 80 gives 80.
  m_position = static_cast<unsigned int>(std::min<uint64_t>(uint64_t{m_position} + m_visible, LastPage()));
  Invalidate();
}

void CAreaScrollbar::Wheel(int delta) {
  if (!GetEnabled()) return;
  const unsigned int old = m_position;
  if (delta > 0) {
    if (m_position > 0) --m_position;
  } else if (IncrementPossible()) {
    ++m_position;
  }
  // At either end nothing has moved, so the owner is not called.
  if (m_position == old) return;
  PaintThumb();
  Invalidate();
  ReportChange();
}

int CAreaScrollbar::Length() const { return static_cast<int>(IsHorizontal() ? GetWidth() : GetHeight()); }

int CAreaScrollbar::Along(const CPoint& point) const { return IsHorizontal() ? point.GetX() : point.GetY(); }

// On a bar 200 long, 100 items with 20 in view at position 40 give a thumb 40 long starting at 80.
// With 1000 items the computed length of 4 is raised to the minimum of 30, and the start is held
// at 170 or less. Without items the length stays 0 and OnPaint leaves the thumb out.
CRect CAreaScrollbar::CalculateThumb() const {
  const CRect rect = GetRectRelative();
  const float length_along = static_cast<float>(Length());
  // When everything fits the thumb starts at 0, whatever position is stored.
  const float p = m_total > m_visible ? static_cast<float>(m_position) : 0.0f;
  int start = 0;
  float length = 0.0f;
  if (m_total != 0) {
    const float total = static_cast<float>(m_total);
    length = static_cast<float>(m_visible) / total * length_along;
    const float offset = p / total * length_along;
    if (length + offset > length_along) length = length_along - offset;
    start += static_cast<int>(offset);
    length = std::max(length, c_min_thumb_height);
  }
  // A thumb near the end keeps its full length inside the bar.
  start = std::max(std::min(start, Length() - static_cast<int>(c_min_thumb_height)), 0);
  CRect thumb;
  if (IsHorizontal()) {
    thumb.Init(start, 0, static_cast<int>(length), rect.GetHeight());
  } else {
    thumb.Init(0, start, rect.GetWidth(), static_cast<int>(length));
  }
  return thumb;
}

unsigned int CAreaScrollbar::PositionAt(int c) const {
  // This also catches a total of 0, which is a divisor below.
  if (m_visible >= m_total || c <= 1) return 0;
  const int length = Length();
  const float ratio = std::min(static_cast<float>(m_visible) / static_cast<float>(m_total), 1.0f);
  // The coordinate from which the last page is reached, leaving 2 pixels free at each end. A bar
  // 200 long with 20 of 100 items in view gives 198 - 39 = 159.
  const int end = (length - 2) - static_cast<int>(static_cast<float>(length - 4) * ratio);
  // c is at least 2 here, so a bar too short for any travel ends up on the last page.
  if (c >= end) return LastPage();
  // Here c is below end and at least 2, so the divisor is 1 or more. With end at 159 and a last
  // page of 80, c = 80 gives 78 / 157 * 80, cut to 39.
  return static_cast<unsigned int>(static_cast<float>(c - 2) / static_cast<float>(end - 2) *
                                   static_cast<float>(LastPage()));
}

void CAreaScrollbar::CalculatePosition(const CPoint& point) { m_position = PositionAt(Along(point)); }

void CAreaScrollbar::CalculatePositionHorizontal(int x) { m_position = PositionAt(x); }

void CAreaScrollbar::CalculatePositionVertical(int y) { m_position = PositionAt(y); }

void CAreaScrollbar::SetColourPen(const CColour8& colour) {
  // The frame is painted in the pen: only a new pen needs it painted again.
  const bool changed = !(colour == GetColourPen());
  CArea2::SetColourPen(colour);
  if (changed) Resize(false);
}

// A press on the thumb starts a drag and leaves the position alone; one beside it pages towards
// the pointer and reports. After paging m_grabbed is false, so moving with the button held does
// nothing.
void CAreaScrollbar::OnMouseDown(const CPoint& point, TMouseButton, bool& handled) {
  handled = true;
  m_pressed = true;
  const CRect thumb = CalculateThumb();
  if (thumb.Contains(point)) {
    m_grabbed = true;
    // Keeps the thumb from jumping to the pointer: grabbed at 95 with its start at 80, the offset
    // is 15, and a move to 115 asks PositionAt for 100.
    m_grab_offset = point - thumb.GetTopLeft();
    return;
  }
  m_grabbed = false;
  if (Along(point) < Along(thumb.GetTopLeft())) {
    m_position = m_position < m_visible ? 0 : m_position - m_visible;
  } else {
    m_position = static_cast<unsigned int>(std::min<uint64_t>(uint64_t{m_position} + m_visible, LastPage()));
  }
  Invalidate();
  ReportChange();
}

void CAreaScrollbar::OnMouseMove(const CPoint& point) {
  if (!m_pressed || !m_grabbed) return;
  m_position = PositionAt(Along(point - m_grab_offset));
  Invalidate();
  // Called for each move of a drag, also when the position came out the same.
  ReportChange();
}

void CAreaScrollbar::OnMouseUp(const CPoint&, bool& handled) {
  m_pressed = false;
  m_grabbed = false;
  handled = true;
}

// OnPaint does not rebuild the frame, so OnResize has to run before the bar is shown again.
void CAreaScrollbar::ReleasePictures() {
  m_frame = COrlamoImage();
  m_thumb = COrlamoImage();
}

void CAreaScrollbar::OnResize() {
  PaintFrame();
  PaintThumb();
}

void CAreaScrollbar::PaintFrame() {
  CGlyphManager& glyphs = CGlyphManager::Instance();
  glyphs.GetFrame(m_frame, GetWidth(), GetHeight(), false, false);
  if (m_connected_to_grid) {
    // The side facing the grid runs straight on, so the bar's frame continues the grid's.
    COrlamoImage side;
    glyphs.Get(side, CGlyphManager::c_page_display, m_pressed && m_grabbed ? "side_off_down" : "side_off_up", 32);
    const int width = GetWidth(), height = GetHeight(), glyph_height = side.GetHeight();
    if (!IsHorizontal()) {
      for (int i = 0; i < 10; ++i) m_frame.DrawHtp(CPoint(i, 0), side);
      // With m_size at 35 the separator glyph goes to row 34, in the first two columns.
      if (m_caption_joint) {
        m_frame.DrawHtp(CPoint(0, m_size - 1), side);
        m_frame.DrawHtp(CPoint(1, m_size - 1), side);
      }
      side.Rotate(180);
      for (int i = 0; i < 10; ++i) m_frame.DrawHtp(CPoint(i, height - glyph_height), side);
    } else {
      side.Rotate(180);
      for (int i = 0; i < 10; ++i) m_frame.DrawHtp(CPoint(width - i, height - glyph_height), side);
      // Rotations add up: after the 180 above, this makes 270 for the left end.
      side.Rotate(90);
      for (int i = 0; i < 10; ++i) m_frame.DrawHtp(CPoint(0, i), side);
    }
  }
  // Last, so that the stamped side glyphs take the pen colour too.
  m_frame.Fill(GetColourPen(), true);
}

void CAreaScrollbar::PaintThumb() {
  const CRect rect = CalculateThumb();
  // Limited to 0 before the cast, which would turn a negative size into a huge one.
  const unsigned int width = static_cast<unsigned int>(std::max(rect.GetWidth(), 0));
  const unsigned int height = static_cast<unsigned int>(std::max(rect.GetHeight(), 0));
  CGlyphManager& glyphs = CGlyphManager::Instance();
  glyphs.GetFrameFill(m_thumb, width, height, false);
  COrlamoImage grip;
  glyphs.Get(grip, CGlyphManager::c_page_display, "grip_up", 32);
  if (IsHorizontal()) grip.Rotate(90);
  // Centres the grip: a thumb 40 wide and a grip 10 wide put it at 15. Drawn before the fill, so
  // it is recoloured with the thumb.
  m_thumb.Draw(
      CPoint(static_cast<int>(width / 2) - grip.GetWidth() / 2, static_cast<int>(height / 2) - grip.GetHeight() / 2),
      grip, false);
  m_thumb.Fill(GetColourPen(), true);
}

void CAreaScrollbar::OnPaint(CTexture& view) {
  const CRect thumb = CalculateThumb();
  // A copy, because the thumb is stamped into it while m_frame must stay without one for the next
  // position.
  COrlamoImage picture(m_frame);
  if (m_total != 0) picture.DrawHtp(thumb.GetTopLeft(), m_thumb);
  view.Blend(CPoint(0, 0), picture);
  if (!GetEnabled()) view.GrayOutRect(thumb, GetColourBrush(), false);
}
