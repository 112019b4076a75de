#pragma once
// CXyPainter: a small picture of a position in a square, a plus-sign marker on a black backdrop
// crossed by a green line each way, for showing a pan and tilt position.
#include "core/Colour.h"
#include "core/Coordinate.h"
#include "core/OrlamoImage.h"

// The shape a caller asks the marker to take; every shape draws the plus sign.
enum TShape : int {};

class CXyPainter {
 public:
  // The marker in (208, 208, 208).
  CXyPainter();

  // Redraws backdrop and marker for the marker colour; nothing when it is the colour already.
  void PrepareXY(const CColour8& colour);
  // The target becomes the backdrop with the marker centred on the position: x and y from -1 to 1,
  // left to right and bottom to top.
  void DrawXYIcon(COrlamoImage& target, const CCoordinate& position, TShape shape) const;

 private:
  COrlamoImage m_marker;
  COrlamoImage m_backdrop;
  CColour8 m_colour{0u};
};
