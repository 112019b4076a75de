#pragma once
// Pixel layout and virtual pixel access shared by every picture and every texture view. The array is
// row-major from the top row, each pixel a packed CColour8. This class never allocates or frees the
// array; derived classes own it or point it at memory of their own (a locked texture).
#include <cstdint>

#include "core/Colour.h"
#include "core/Point.h"
#include "core/Rect.h"

class COrlamoImage;

class CBaseImage {
 public:
  CBaseImage() = default;
  CBaseImage(const CBaseImage&) = delete;
  CBaseImage& operator=(const CBaseImage&) = delete;
  virtual ~CBaseImage();

  // Outside the picture: opaque black.
  virtual CColour8 GetPixel(const CPoint& point) const;
  // Outside the picture: transparent black.
  virtual CColour8 GetPixel(unsigned int x, unsigned int y) const;
  // Outside the array: opaque black.
  virtual CColour8 GetPixel(unsigned int index) const;
  // Writes outside the picture are dropped.
  virtual void SetPixel(unsigned int x, unsigned int y, const CColour8& colour);
  virtual void SetPixel(unsigned int index, const CColour8& colour);
  virtual void SetPixel(const CPoint& point, const CColour8& colour);
  // Null for a row outside the picture.
  virtual CColour8* GetPixelRow(unsigned int row);
  virtual const CColour8* GetPixelRow(unsigned int row) const;

  unsigned short GetWidth() const { return m_width; }
  unsigned short GetHeight() const { return m_height; }
  const CColour8* GetData() const { return m_pixels; }
  CColour8* GetData() { return m_pixels; }

  // Drawing. Every operation clips to this picture and reaches pixels only through the virtual
  // access above (rows or single pixels), so texture views draw the same way.
  // Text blend of the source placed at the point.
  void BlendText(const CPoint& at, const CBaseImage& source);
  // Text blend at (0, 0).
  void Blend(const CBaseImage& source);
  // Plain blend: a clear target takes the source, a clear source leaves the target.
  void Blend(const CPoint& at, const CBaseImage& source);
  // An opaque colour fills; otherwise every pixel moves toward the premultiplied colour by its alpha.
  void Blend(const CColour8& colour);
  // Channel maximum.
  void Mix(const CPoint& at, const CBaseImage& source);
  void Fill(const CColour8& colour, bool keepAlpha = false);
  void Draw(const CBaseImage& source);
  void Draw(int x, int y, const CBaseImage& source, bool keepAlpha = false);
  void Draw(const CPoint& at, const CBaseImage& source, bool keepAlpha = false);
  // Inside the rectangle this picture shows the source placed at the point, opaque black where the
  // source does not reach; outside it nothing changes.
  void Draw(const CPoint& at, const CBaseImage& source, const CRect& rect);

  // The target becomes the window of this picture starting at the point (transparent black outside).
  void Crop(CBaseImage& target, const CPoint& at) const;
  COrlamoImage Crop(const CRect& rect) const;
  // This picture becomes the window of the source starting at the point (opaque black outside).
  void DrawFromImage(const CPoint& at, const CBaseImage& source);

  // End points included.
  void DrawLine(int x1, int y1, int x2, int y2, const CColour8& colour);
  void DrawLine(const CPoint& from, const CPoint& to, const CColour8& colour);
  // A rectangle with a side of 0 or less draws nothing.
  void FillRect(const CColour8& colour, const CRect& rect);
  void Rectangle(const CColour8& colour, const CRect& rect);
  // A checkerboard, or with `lines` a line on every fourth row.
  void GrayOutRect(const CRect& rect, const CColour8& colour, bool lines);

  // The whole source scaled to this picture: bilinear with antiAlias, else nearest.
  void StretchDraw(const CBaseImage& source, bool antiAlias);
  // The whole source scaled bilinearly into the rectangle.
  void StretchDraw(const CBaseImage& source, const CRect& rect);
  // Bilinear sample; pixels outside count as transparent black.
  CColour8 GetPixelAntiAlias(float x, float y) const;
  // Nearest maps: target index -> source index (quotient) with the remainder.
  int CalculateStretchNormalX(const CBaseImage& source, int i, int& remainder) const;
  int CalculateStretchNormalY(const CBaseImage& source, int i, int& remainder) const;
  int CalculateStretchNormalX(const CBaseImage& source, const CRect& rect, int i, int& remainder) const;
  int CalculateStretchNormalY(const CBaseImage& source, const CRect& rect, int i, int& remainder) const;
  // Bilinear maps: i * (source size - 1) / (target size - 1); a target of one pixel maps to 0.
  float CalculateStretchAntiX(const CBaseImage& source, int i) const;
  float CalculateStretchAntiY(const CBaseImage& source, int i) const;
  float CalculateStretchAntiX(const CBaseImage& source, const CRect& rect, int i) const;
  float CalculateStretchAntiY(const CBaseImage& source, const CRect& rect, int i) const;

 protected:
  bool Inside(unsigned int x, unsigned int y) const { return m_pixels && x < m_width && y < m_height; }
  uint32_t PixelCount() const { return uint32_t{m_width} * m_height; }

  CColour8* m_pixels = nullptr;
  uint16_t m_width = 0;
  uint16_t m_height = 0;
};
