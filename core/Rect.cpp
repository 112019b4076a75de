/*
 * Works on rectangles kept as a top-left corner and two sides, from which the other edges and
 * corners are computed on each call. Edges are summed in 64 bits; results stored as int wrap,
 * while Contains and HasOverlap compare the wide values. SetWidth, SetHeight and SetTop clamp what
 * they are given, whereas the constructors, Init, Expand and the offset operators do not, so
 * negative tops and sides can occur.
 */
#include "core/Rect.h"

#include <SDL_rect.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

int WrapRect(int64_t value) { return static_cast<int>(static_cast<uint32_t>(value)); }

int ClampSide(int value) { return std::clamp(value, 0, CRect::c_max_side); }

}  // namespace

// The + 1 counts both corner pixels: x from 5 to 2 gives left 2 and width 5 - 2 + 1 = 4.
CRect::CRect(int x1, int y1, int x2, int y2)
    : m_top_left(std::min(x1, x2), std::min(y1, y2)),
      m_width(WrapRect(int64_t{std::max(x1, x2)} - std::min(x1, x2) + 1)),
      m_height(WrapRect(int64_t{std::max(y1, y2)} - std::min(y1, y2) + 1)) {}

// With x from 5 to 2 the width is 2 - 5 + 1 = -2; Absolute turns such sides positive.
CRect::CRect(const CPoint& topLeft, const CPoint& bottomRight)
    : m_top_left(topLeft),
      m_width(WrapRect(int64_t{bottomRight.GetX()} - topLeft.GetX() + 1)),
      m_height(WrapRect(int64_t{bottomRight.GetY()} - topLeft.GetY() + 1)) {}

int CRect::GetRight() const { return WrapRect(int64_t{GetLeft()} + m_width); }

int CRect::GetBottom() const { return WrapRect(int64_t{GetTop()} + m_height); }

CPoint CRect::GetTopRight() const { return CPoint(WrapRect(int64_t{GetLeft()} + m_width - 1), GetTop()); }

CPoint CRect::GetBottomRight() const {
  return CPoint(WrapRect(int64_t{GetLeft()} + m_width - 1), WrapRect(int64_t{GetTop()} + m_height - 1));
}

CPoint CRect::GetBottomLeft() const { return CPoint(GetLeft(), WrapRect(int64_t{GetTop()} + m_height - 1)); }

CPoint CRect::GetCenter() const {
  // An even side has no middle pixel: left 10 and width 4 give 12, the right one of the middle
  // two.
  return CPoint(WrapRect(int64_t{GetLeft()} + m_width / 2), WrapRect(int64_t{GetTop()} + m_height / 2));
}

void CRect::SetLeft(int left) { m_top_left = CPoint(left, GetTop()); }

void CRect::SetTop(int top) { m_top_left = CPoint(GetLeft(), std::max(top, 0)); }

void CRect::SetWidth(int width) { m_width = ClampSide(width); }

void CRect::SetHeight(int height) { m_height = ClampSide(height); }

void CRect::Init(int left, int top, int width, int height) {
  m_top_left = CPoint(left, top);
  m_width = width;
  m_height = height;
}

CRect& CRect::operator+=(const CPoint& offset) {
  m_top_left += offset;
  return *this;
}

CRect& CRect::operator-=(const CPoint& offset) {
  m_top_left -= offset;
  return *this;
}

CRect CRect::operator+(const CPoint& offset) const {
  CRect moved(*this);
  return moved += offset;
}

CRect CRect::operator-(const CPoint& offset) const {
  CRect moved(*this);
  return moved -= offset;
}

void CRect::ToRight() { SetLeft(GetRight()); }

// Not through SetTop, which would turn a negative bottom into 0.
void CRect::ToBottom() { m_top_left = CPoint(GetLeft(), GetBottom()); }

bool CRect::operator==(const CRect& other) const {
  return m_top_left == other.m_top_left && m_width == other.m_width && m_height == other.m_height;
}

SDL_Rect CRect::AsSDL_Rect() const { return SDL_Rect{GetLeft(), GetTop(), m_width, m_height}; }

bool CRect::Contains(const CPoint& point) const {
  if (m_width <= 0 || m_height <= 0) return false;
  int64_t x = point.GetX();
  int64_t y = point.GetY();
  return GetLeft() <= x && x < int64_t{GetLeft()} + m_width && GetTop() <= y && y < int64_t{GetTop()} + m_height;
}

void CRect::Shrink(unsigned int n) {
  // Both sides stop at 1 or below, so at most one pass per two pixels of the longer side is needed.
  for (unsigned int i = 0; i < n && (m_width > 1 || m_height > 1); ++i) {
    // Width 5 goes 5, 3, 1 and width 4 goes 4, 2, 0; a side that is done keeps its position while
    // the other goes on.
    if (m_width > 1) {
      m_top_left = CPoint(GetLeft() + 1, GetTop());
      m_width -= 2;
    }
    if (m_height > 1) {
      m_top_left = CPoint(GetLeft(), GetTop() + 1);
      m_height -= 2;
    }
  }
}

void CRect::Expand(unsigned int n) {
  m_top_left = CPoint(WrapRect(int64_t{GetLeft()} - n), WrapRect(int64_t{GetTop()} - n));
  m_width = WrapRect(int64_t{m_width} + 2 * int64_t{n});
  m_height = WrapRect(int64_t{m_height} + 2 * int64_t{n});
}

namespace {

// Truncation of a single-precision product that is known to lie within 0..side.
int TruncSide(float value) {
  // Written as a negation so that NaN, which fails the comparison, also gives 0.
  if (!(value >= 0.0f)) return 0;
  if (value > static_cast<float>(INT32_MAX)) return INT32_MAX;
  return static_cast<int>(value);
}

}  // namespace

void CRect::ShrinkToProportion(float ratio, bool centre) {
  // Guards the division below; empty or negative widths are left as they are.
  if (m_width < 1) return;
  float r = static_cast<float>(m_height) / static_cast<float>(m_width);
  if (ratio > r) {
    // 100 x 50 has r = 0.5; a ratio of 1 gives 0.5 / 1 * 100 = 50, and centring moves left by 25.
    int newWidth = TruncSide((r / ratio) * static_cast<float>(m_width));
    // Must come before SetWidth, as it needs the old width.
    if (centre) SetLeft(WrapRect(int64_t{GetLeft()} + (m_width - newWidth) / 2));
    SetWidth(newWidth);
  } else if (ratio < r) {
    int newHeight = TruncSide((ratio / r) * static_cast<float>(m_height));
    if (centre) m_top_left = CPoint(GetLeft(), WrapRect(int64_t{GetTop()} + (m_height - newHeight) / 2));
    SetHeight(newHeight);
  }
}

void CRect::Clip(CPoint& point) const {
  int x = point.GetX();
  int y = point.GetY();
  if (x < GetLeft()) x = GetLeft();
  if (x > GetRight()) x = GetRight();
  if (y < GetTop()) y = GetTop();
  if (y > GetBottom()) y = GetBottom();
  point = CPoint(x, y);
}

CRect CRect::Absolute() const {
  CRect result;
  // Init keeps sides above c_max_side and a negative top, which the setters would clamp.
  result.Init(std::min(GetLeft(), WrapRect(int64_t{GetLeft()} + m_width - 1)),
              std::min(GetTop(), WrapRect(int64_t{GetTop()} + m_height - 1)),
              WrapRect(std::abs(int64_t{m_width})), WrapRect(std::abs(int64_t{m_height})));
  return result;
}

bool CRect::HasOverlap(const CRect& other) const {
  CRect o = other.Absolute();
  // With left 0 and width 10, a rectangle starting at 10 misses, while one starting at 9 shares a
  // column.
  if (int64_t{o.GetLeft()} >= int64_t{GetLeft()} + m_width) return false;
  if (int64_t{o.GetTop()} >= int64_t{GetTop()} + m_height) return false;
  int64_t lastX = int64_t{o.GetLeft()} + o.m_width - 1;
  int64_t lastY = int64_t{o.GetTop()} + o.m_height - 1;
  return lastX >= GetLeft() && lastY >= GetTop();
}
