/*
 * Copies pixels between COrlamoImage and SDL surfaces, and draws on a surface the adapter owns.
 * Copies of an adapter get a surface of their own, and later changes of surface go through
 * Replace, which frees the old one. Pixels are reached under a SurfaceLock, mostly as raw values
 * that SDL maps to and from colours. A surface that could not be created stays null, and the
 * drawing methods then do nothing.
 */
#include "core/SurfaceAdapter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Holds a surface locked while SDL requires it.
class SurfaceLock {
 public:
  explicit SurfaceLock(SDL_Surface* surface) : m_surface(surface) {
    // Remembers a lock only if it was needed and succeeded, so the destructor never unlocks what
    // was not locked. Callers test the pixel pointer after this, as some surfaces have pixels only
    // while locked.
    m_locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
  }
  ~SurfaceLock() {
    if (m_locked) SDL_UnlockSurface(m_surface);
  }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;

 private:
  SDL_Surface* m_surface;
  bool m_locked = false;
};

// The pitch is the length of a row in bytes and may include padding, so it can't be replaced by
// width times pixel size. With a pitch of 48 and 4 bytes a pixel, (2, 1) lies at byte 56. Nothing
// is checked here: callers keep x and y inside the surface.
uint8_t* PixelAddress(SDL_Surface* surface, int x, int y) {
  return static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
         static_cast<size_t>(x) * surface->format->BytesPerPixel;
}

// The raw value: BytesPerPixel bytes, least significant first.
uint32_t ReadRaw(SDL_Surface* surface, int x, int y) {
  const uint8_t* p = PixelAddress(surface, x, y);
  uint32_t value = 0;
  for (int i = surface->format->BytesPerPixel - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

// The inverse of ReadRaw: at 3 bytes a pixel, 0x112233 is stored as 33, 22, 11 and the top byte is
// dropped.
void WriteRaw(SDL_Surface* surface, int x, int y, uint32_t value) {
  uint8_t* p = PixelAddress(surface, x, y);
  for (int i = 0; i < surface->format->BytesPerPixel; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// SDL looks up palette entries too, and gives alpha 255 when the format has no alpha channel.
CColour8 ReadColour(SDL_Surface* surface, int x, int y) {
  Uint8 r, g, b, a;
  SDL_GetRGBA(ReadRaw(surface, x, y), surface->format, &r, &g, &b, &a);
  return CColour8(r, g, b, a);
}

}  // namespace

SDL_Surface* CSurfaceAdapter::Create(unsigned int width, unsigned int height) {
  // SDL takes signed sizes; a larger value would turn negative in the casts below.
  if (width > static_cast<unsigned int>(INT32_MAX) || height > static_cast<unsigned int>(INT32_MAX)) return nullptr;
  return SDL_CreateRGBSurface(0, static_cast<int>(width), static_cast<int>(height), 32, 0x00FF0000, 0x0000FF00,
                              0x000000FF, 0xFF000000);
}

// Converting to the surface's own format yields an independent duplicate, which the caller must
// free.
SDL_Surface* CSurfaceAdapter::Copy(SDL_Surface* surface) {
  return surface ? SDL_ConvertSurface(surface, surface->format, 0) : nullptr;
}

// Takes ownership of the given surface. It must not be the one already held, which is freed first;
// null just lets the old one go.
void CSurfaceAdapter::Replace(SDL_Surface* surface) {
  if (m_surface) SDL_FreeSurface(m_surface);
  m_surface = surface;
}

CSurfaceAdapter::CSurfaceAdapter() : m_surface(Create(10, 10)) {}

// A size of 0 becomes 1 here, unlike in Construct, which passes its sizes on unclamped.
CSurfaceAdapter::CSurfaceAdapter(unsigned int width, unsigned int height)
    : m_surface(Create(std::clamp(width, 1u, c_image_max_size), std::clamp(height, 1u, c_image_max_size))) {}

// Works on a duplicate, so the caller still owns the surface it passed.
CSurfaceAdapter::CSurfaceAdapter(SDL_Surface* surface) : m_surface(Copy(surface)) {}

CSurfaceAdapter::CSurfaceAdapter(const COrlamoImage& image) { *this = image; }

CSurfaceAdapter::CSurfaceAdapter(const CSurfaceAdapter& other) : m_surface(Copy(other.m_surface)) {}

CSurfaceAdapter::~CSurfaceAdapter() { Replace(nullptr); }

CSurfaceAdapter& CSurfaceAdapter::operator=(const CSurfaceAdapter& other) {
  // The duplicate is made before Replace frees the old surface; the test spares copying a surface
  // onto itself.
  if (this != &other) Replace(Copy(other.m_surface));
  return *this;
}

CSurfaceAdapter& CSurfaceAdapter::operator=(const COrlamoImage& image) {
  // The surface always takes the image's size; if creating it fails, ImageToSurface returns on the
  // null.
  Replace(Create(image.GetWidth(), image.GetHeight()));
  ImageToSurface(image, m_surface);
  return *this;
}

void CSurfaceAdapter::Construct(unsigned int width, unsigned int height) { Replace(Create(width, height)); }

CSurfaceAdapter::operator COrlamoImage() const {
  COrlamoImage image;
  SurfaceToImage(m_surface, image);
  return image;
}

void CSurfaceAdapter::ImageToSurface(const COrlamoImage& image, SDL_Surface* surface) const {
  if (!surface) return;
  SurfaceLock lock(surface);
  if (!surface->pixels) return;
  // Only the area both share is written, so a larger surface keeps its remaining pixels.
  int width = std::min<int>(image.GetWidth(), surface->w);
  int height = std::min<int>(image.GetHeight(), surface->h);
  // This colour and the mapped value below must start as a matching pair: a run of equal pixels
  // reuses the value and skips SDL's mapping.
  CColour8 previous(0, 0, 0, 255);
  uint32_t value = SDL_MapRGBA(surface->format, 0, 0, 0, 255);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      CColour8 colour = image.GetPixel(static_cast<unsigned int>(x), static_cast<unsigned int>(y));
      if (!(colour == previous)) {
        value = SDL_MapRGBA(surface->format, colour.GetRed(), colour.GetGreen(), colour.GetBlue(), colour.GetAlpha());
        previous = colour;
      }
      WriteRaw(surface, x, y, value);
    }
  }
}

void CSurfaceAdapter::SurfaceToImage(SDL_Surface* surface, COrlamoImage& image) {
  if (!surface) return;
  // A negative size counts as 0, and a surface beyond the limit is cropped to its top left part,
  // not scaled.
  unsigned int width = std::min(static_cast<unsigned int>(std::max(surface->w, 0)), c_image_max_size);
  unsigned int height = std::min(static_cast<unsigned int>(std::max(surface->h, 0)), c_image_max_size);
  image.Resize(width, height, true);
  SurfaceLock lock(surface);
  if (!surface->pixels) return;
  const SDL_PixelFormat* format = surface->format;
  // Four bytes a pixel with whole bytes a channel (what pictures of the resources load as): read
  // straight from the rows, the same values as the library's per-pixel look-up gives.
  if (format && !format->palette && format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 &&
      format->Bloss == 0 && (format->Amask == 0 || format->Aloss == 0) && image.GetData() &&
      image.GetWidth() == width && image.GetHeight() == height) {
    // This pointer runs on through width times height pixels with no check, which is why the
    // condition above compares the image's size. Source rows are found by pitch instead, as they
    // may be padded.
    CColour8* target = image.GetData();
    for (unsigned int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                         std::size_t{y} * static_cast<std::size_t>(surface->pitch));
      for (unsigned int x = 0; x < width; ++x) {
        const Uint32 p = row[x];
        // A zero mask means no alpha channel, so the pixel is opaque. With the masks used in
        // Create, 0x80FF0000 gives alpha 128 and red 255.
        const int alpha = format->Amask ? static_cast<int>((p & format->Amask) >> format->Ashift) : 255;
        *target++ = CColour8(static_cast<int>((p & format->Rmask) >> format->Rshift),
                             static_cast<int>((p & format->Gmask) >> format->Gshift),
                             static_cast<int>((p & format->Bmask) >> format->Bshift), alpha);
      }
    }
    return;
  }
  // Palettes, other pixel sizes and narrower channels go through SDL pixel by pixel.
  for (unsigned int y = 0; y < height; ++y)
    for (unsigned int x = 0; x < width; ++x) image.SetPixel(x, y, ReadColour(surface, int(x), int(y)));
}

CColour8 CSurfaceAdapter::GetPixelSurface(SDL_Surface* surface, const CPoint& point) {
  // A point outside gives the same opaque black as a missing surface, so no caller can tell them
  // apart.
  if (!surface || point.GetX() < 0 || point.GetY() < 0 || point.GetX() >= surface->w ||
      point.GetY() >= surface->h)
    return CColour8(0, 0, 0, 255);
  SurfaceLock lock(surface);
  if (!surface->pixels) return CColour8(0, 0, 0, 255);
  return ReadColour(surface, point.GetX(), point.GetY());
}

void CSurfaceAdapter::StretchDraw(const COrlamoImage& image, bool skipWhite) {
  if (!m_surface || m_surface->w <= 0 || m_surface->h <= 0) return;
  SurfaceLock lock(m_surface);
  if (!m_surface->pixels) return;
  const CColour8 white(255, 255, 255, 255);
  for (int y = 0; y < m_surface->h; ++y) {
    for (int x = 0; x < m_surface->w; ++x) {
      // Nearest-pixel scaling: with an image 5 wide on a surface 10 wide, x = 7 reads column 3.
      // The product is taken in 64 bits so that it cannot overflow, and as x stays below the
      // surface's width, the column stays below the image's.
      unsigned int sx = static_cast<unsigned int>(int64_t{x} * image.GetWidth() / m_surface->w);
      unsigned int sy = static_cast<unsigned int>(int64_t{y} * image.GetHeight() / m_surface->h);
      CColour8 colour = image.GetPixel(sx, sy);
      // A skipped pixel keeps what the surface already showed.
      if (skipWhite && colour == white) continue;
      // SDL_MapRGB takes no alpha: the pixel replaces the old one unblended, and is opaque if the
      // format has an alpha channel.
      WriteRaw(m_surface, x, y, SDL_MapRGB(m_surface->format, colour.GetRed(), colour.GetGreen(), colour.GetBlue()));
    }
  }
}

void CSurfaceAdapter::Fill(const CColour8& colour) {
  if (!m_surface) return;
  SurfaceLock lock(m_surface);
  if (!m_surface->pixels) return;
  // Mapped once for all pixels; the colour's own alpha is ignored.
  uint32_t value = SDL_MapRGB(m_surface->format, colour.GetRed(), colour.GetGreen(), colour.GetBlue());
  for (int y = 0; y < m_surface->h; ++y)
    for (int x = 0; x < m_surface->w; ++x) WriteRaw(m_surface, x, y, value);
}

void CSurfaceAdapter::Dim(float f) {
  if (!m_surface) return;
  SurfaceLock lock(m_surface);
  if (!m_surface->pixels) return;
  for (int y = 0; y < m_surface->h; ++y) {
    for (int x = 0; x < m_surface->w; ++x) {
      CColour8 colour = ReadColour(m_surface, x, y);
      colour.SetAlpha(255);
      colour *= f;
      // Written back opaque, so any transparency the surface had is lost.
      WriteRaw(m_surface, x, y, SDL_MapRGB(m_surface->format, colour.GetRed(), colour.GetGreen(), colour.GetBlue()));
    }
  }
}

// Computes a * b / c with a 64-bit product, so only the quotient must fit an int. Division rounds
// toward zero and the remainder takes the product's sign when c is positive: 7 * 3 / 2 gives 10
// with 1 left, -7 * 3 / 2 gives -10 with -1. A zero c gives zero for both.
int CSurfaceAdapter::CalculateStretchNormal(int a, int b, int c, int& remainder) {
  if (c == 0) {
    remainder = 0;
    return 0;
  }
  int64_t product = int64_t{a} * b;
  remainder = static_cast<int>(product % c);
  return static_cast<int>(product / c);
}
