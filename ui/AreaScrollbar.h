#pragma once
// CAreaScrollbar: shows which part of a list is in view and moves it, by dragging the thumb or by
// pressing beside it to page. It knows three numbers (items, items in view, first item in view)
// and reports a new first item through its change function. Horizontal when wider than high.
#include <cstdint>

#include "core/OrlamoImage.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "ui/Area.h"
#include "ui/Callback.h"

class CAreaScrollbar : public CArea2 {
 public:
  static constexpr float c_min_thumb_height = 30.0f;

  // 40 x 100 (80 x 100 on retina); with the caption joint a grid's caption separator continues
  // into the bar's frame.
  CAreaScrollbar(CArea2* parent, bool caption_joint);

  // Stores the counts; a position past the last page moves to it and calls the change function
  // (only when visible does not exceed total).
  void Set(unsigned int total, unsigned int visible, unsigned int position);
  unsigned int GetScroll() const { return m_position; }
  void SetOnChange(CCallback::TFunction function) { m_on_change.Set(std::move(function)); }
  bool DecrementPossible() const { return m_position > 0; }
  bool IncrementPossible() const { return uint64_t{m_position} + m_visible < m_total; }
  // Takes effect at the next layout.
  void SetConnectToGrid(bool connected) { m_connected_to_grid = connected; }
  void SetSize(int size);
  bool IsHorizontal() const { return GetWidth() > GetHeight(); }
  // A page back or forward, without the change function.
  void PageUp();
  void PageDown();
  // One item back (positive delta) or forward; the change function when the position moved.
  void Wheel(int delta);
  CRect CalculateThumb() const;
  // The position from a coordinate along the bar (no grab offset), without invalidating or
  // calling the change function.
  void CalculatePosition(const CPoint& point);
  void CalculatePositionHorizontal(int x);
  void CalculatePositionVertical(int y);

  void SetColourPen(const CColour8& colour) override;
  // Frees the frame and thumb pictures while the bar is hidden; the layout that showing it does makes them anew.
  void ReleasePictures();

 protected:
  void OnMouseDown(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnMouseMove(const CPoint& point) override;
  void OnMouseUp(const CPoint& point, bool& handled) override;
  void OnResize() override;
  void OnPaint(CTexture& view) override;

 private:
  // Length along the bar and a point's coordinate along it.
  int Length() const;
  int Along(const CPoint& point) const;
  // The position for a thumb corner at coordinate c along the bar.
  unsigned int PositionAt(int c) const;
  // The position of the last page (0 when everything fits).
  unsigned int LastPage() const;
  void PaintFrame();
  void PaintThumb();
  void ReportChange();

  COrlamoImage m_frame;
  COrlamoImage m_thumb;
  CPoint m_grab_offset;
  unsigned int m_total = 0;
  unsigned int m_position = 0;
  unsigned int m_visible = 0;
  int m_size = 35;
  bool m_pressed = false;
  bool m_grabbed = false;
  bool m_connected_to_grid = false;
  bool m_caption_joint;
  CCallback m_on_change;
};
