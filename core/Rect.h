#pragma once
// Integer rectangle: a top-left corner with a width and a height. GetRight and GetBottom are one
// past the last column and row; GetTopRight, GetBottomRight and GetBottomLeft are pixels inside.
#include "core/Point.h"

struct SDL_Rect;

class CRect {
 public:
  static constexpr int c_max_side = 4096;

  CRect() = default;
  CRect(int width, int height) : m_width(width), m_height(height) {}
  // The rectangle spanning two corner pixels given in any order.
  CRect(int x1, int y1, int x2, int y2);
  // Top-left from the first point, bottom-right pixel at the second; no reordering.
  CRect(const CPoint& topLeft, const CPoint& bottomRight);
  CRect(const CRect&) = default;
  CRect& operator=(const CRect&) = default;

  int GetLeft() const { return m_top_left.GetX(); }
  int GetTop() const { return m_top_left.GetY(); }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  CPoint GetTopLeft() const { return m_top_left; }
  int GetRight() const;
  int GetBottom() const;
  CPoint GetTopRight() const;
  CPoint GetBottomRight() const;
  CPoint GetBottomLeft() const;
  CPoint GetCenter() const;

  void SetLeft(int left);
  // Negative values become 0.
  void SetTop(int top);
  // Clamped to 0..4096.
  void SetWidth(int width);
  void SetHeight(int height);
  void SetTopLeft(const CPoint& point) { m_top_left = point; }
  void Init(int left, int top, int width, int height);

  void Move(const CPoint& offset) { m_top_left += offset; }
  CRect& operator+=(const CPoint& offset);
  CRect& operator-=(const CPoint& offset);
  CRect operator+(const CPoint& offset) const;
  CRect operator-(const CPoint& offset) const;
  void ToRight();
  void ToBottom();

  bool operator==(const CRect& other) const;
  bool operator!=(const CRect& other) const { return !(*this == other); }

  SDL_Rect AsSDL_Rect() const;

  // Half-open: a point on GetRight() or GetBottom() is outside.
  bool Contains(const CPoint& point) const;
  void Shrink(unsigned int n);
  void Expand(unsigned int n);
  // Shrinks one side so that height / width equals the ratio.
  void ShrinkToProportion(float ratio, bool centre);
  // Clamps the point into [left, GetRight()] x [top, GetBottom()].
  void Clip(CPoint& point) const;
  // A copy with non-negative width and height covering the same pixels.
  CRect Absolute() const;
  // Rectangles that merely touch at this one's right or bottom edge do not overlap.
  bool HasOverlap(const CRect& other) const;

 private:
  CPoint m_top_left;
  int m_width = 0;
  int m_height = 0;
};
