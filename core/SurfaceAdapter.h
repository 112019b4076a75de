#pragma once
// Owns one SDL surface and converts between surfaces and pictures. The adapter's own surfaces are
// 32-bit ARGB (red 0x00FF0000, green 0x0000FF00, blue 0x000000FF, alpha 0xFF000000).
#include <SDL.h>

#include "core/OrlamoImage.h"

class CSurfaceAdapter {
 public:
  // A 10 x 10 surface.
  CSurfaceAdapter();
  // Each side at least 1 and at most c_image_max_size.
  CSurfaceAdapter(unsigned int width, unsigned int height);
  // A copy of the surface in its own format; the caller keeps and frees the given surface.
  explicit CSurfaceAdapter(SDL_Surface* surface);
  explicit CSurfaceAdapter(const COrlamoImage& image);
  CSurfaceAdapter(const CSurfaceAdapter& other);
  ~CSurfaceAdapter();
  CSurfaceAdapter& operator=(const CSurfaceAdapter& other);
  CSurfaceAdapter& operator=(const COrlamoImage& image);

  SDL_Surface* Get() const { return m_surface; }
  // A new surface of that size, without clamping (SDL may refuse it, leaving no surface).
  void Construct(unsigned int width, unsigned int height);
  int GetWidth() const { return m_surface ? m_surface->w : 0; }
  int GetHeight() const { return m_surface ? m_surface->h : 0; }
  operator COrlamoImage() const;

  // Writes the picture into the surface; pixels beyond the surface's size are left out.
  void ImageToSurface(const COrlamoImage& image, SDL_Surface* surface) const;
  // The picture takes the surface's size (each side clamped) and pixels.
  static void SurfaceToImage(SDL_Surface* surface, COrlamoImage& image);
  // Opaque black outside the surface.
  static CColour8 GetPixelSurface(SDL_Surface* surface, const CPoint& point);
  // Nearest-neighbour scaling onto the whole surface; with skipWhite opaque-white pixels are not
  // written. The surface's alpha is made opaque.
  void StretchDraw(const COrlamoImage& image, bool skipWhite);
  void Fill(const CColour8& colour);
  void Dim(float f);
  // a * b / c as quotient and remainder; c = 0 gives 0 and 0.
  static int CalculateStretchNormal(int a, int b, int c, int& remainder);

 private:
  static SDL_Surface* Create(unsigned int width, unsigned int height);
  static SDL_Surface* Copy(SDL_Surface* surface);
  void Replace(SDL_Surface* surface);

  SDL_Surface* m_surface = nullptr;
};
