/*
 * Draws the backdrop and the marker once per colour and combines them for each icon. PrepareXY
 * fills both pictures, and DrawXYIcon copies the backdrop into the target, then lays the marker
 * over it.
 */
#include "ui/XyPainter.h"

namespace {

constexpr unsigned int c_backdrop_side = 32;
constexpr unsigned int c_marker_side = 5;

}  // namespace

CXyPainter::CXyPainter() { PrepareXY(CColour8(208, 208, 208, 255)); }

void CXyPainter::PrepareXY(const CColour8& colour) {
  // The constructor's colour differs from the initial m_colour, so its call gets past this test
  // and draws both pictures.
  if (colour == m_colour) return;
  m_colour = colour;

  m_backdrop.Resize(c_backdrop_side, c_backdrop_side, true);
  m_backdrop.Fill(CColour8(0, 0, 0, 255));
  const CColour8 cross(0, 144, 0, 255);
  const int middle = c_backdrop_side / 2, last = c_backdrop_side - 1;
  m_backdrop.DrawLine(0, middle, last, middle, cross);
  m_backdrop.DrawLine(middle, 0, middle, last, cross);

  m_marker.Resize(c_marker_side, c_marker_side, true);
  CColour8 clear = colour;
  clear.SetAlpha(0);
  m_marker.Fill(clear);
  CColour8 solid = colour;
  solid.SetAlpha(255);
  const int centre = c_marker_side / 2, end = c_marker_side - 1;
  m_marker.DrawLine(0, centre, end, centre, solid);
  m_marker.DrawLine(centre, 0, centre, end, solid);
}

void CXyPainter::DrawXYIcon(COrlamoImage& target, const CCoordinate& position, TShape) const {
  target = m_backdrop;
  const int width = target.GetWidth(), height = target.GetHeight();
  // Position 0 gives 16 of 32, less 2 for half the marker: 14, so the marker's middle pixel lands
  // on 16. Below, y is flipped because rows count downwards.
  const int x = static_cast<int>((position.GetX() + 1.0f) * 0.5f * static_cast<float>(width)) - m_marker.GetWidth() / 2;
  const int y = static_cast<int>(static_cast<float>(height) * (1.0f - (position.GetY() + 1.0f) * 0.5f)) -
                m_marker.GetHeight() / 2;
  target.DrawHtp(CPoint(x, y), m_marker);
}
