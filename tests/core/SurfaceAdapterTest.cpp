/*
 * Checks the conversions between SDL surfaces, COrlamoImage and CSurfaceAdapter by writing known
 * pixels on one side and reading them back on the other. The inputs are built with plain SDL calls
 * or image setters, and GetPixelSurface, tried first on a palettised surface, then serves as the
 * reader for the clipping, stretching and format cases. Surfaces created directly through SDL are
 * freed by the test that made them.
 */
#include "core/SurfaceAdapter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

SDL_Surface* Argb(int width, int height) {
  return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
}

// The row is found by stepping y * pitch in bytes before the cast to Uint32*, since a row may be
// padded past its pixels. It suits four-byte formats only and checks no bounds, so x and y must
// lie inside the surface.
void Put(SDL_Surface* s, int x, int y, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
  row[x] = SDL_MapRGBA(s->format, r, g, b, a);
}

}  // namespace

TEST(SurfaceAdapter, SurfaceToImageClampsTheWidth) {
  SDL_Surface* surface = Argb(6000, 10);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 10, 20, 30, 40));
  // These two pixels straddle the cut at 5120 columns: 5119 is the last column kept, 5120 the
  // first one dropped. A picture scaled down or shifted by one column would not show (1, 2, 3, 4)
  // at 5119.
  Put(surface, 5119, 9, 1, 2, 3, 4);
  Put(surface, 5120, 9, 9, 9, 9, 9);
  COrlamoImage image;
  CSurfaceAdapter::SurfaceToImage(surface, image);
  EXPECT_EQ(image.GetWidth(), 5120);
  EXPECT_EQ(image.GetHeight(), 10);
  EXPECT_EQ(image.GetPixel(0u, 0u), CColour8(10, 20, 30, 40));
  EXPECT_EQ(image.GetPixel(5119u, 9u), CColour8(1, 2, 3, 4));
  SDL_FreeSurface(surface);
  // A null surface leaves the image from the previous conversion in place.
  CSurfaceAdapter::SurfaceToImage(nullptr, image);
  EXPECT_EQ(image.GetWidth(), 5120);
}

TEST(SurfaceAdapter, PalettisedSurfaceGivesPaletteColours) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 1, 8, SDL_PIXELFORMAT_INDEX8);
  ASSERT_NE(surface, nullptr);
  SDL_Color colours[2] = {{200, 100, 50, 255}, {1, 2, 3, 255}};
  SDL_SetPaletteColors(surface->format->palette, colours, 0, 2);
  auto* bytes = static_cast<Uint8*>(surface->pixels);
  // The bytes are palette indexes, so 1, 0, 1 must come out as the second, first and second
  // colour.
  bytes[0] = 1;
  bytes[1] = 0;
  bytes[2] = 1;
  COrlamoImage image;
  CSurfaceAdapter::SurfaceToImage(surface, image);
  EXPECT_EQ(image.GetPixel(0u, 0u), CColour8(1, 2, 3, 255));
  EXPECT_EQ(image.GetPixel(1u, 0u), CColour8(200, 100, 50, 255));
  EXPECT_EQ(CSurfaceAdapter::GetPixelSurface(surface, CPoint(2, 0)), CColour8(1, 2, 3, 255));
  // x = 3 is one past the last column and y = -1 lies above the first row; both read as opaque
  // black.
  EXPECT_EQ(CSurfaceAdapter::GetPixelSurface(surface, CPoint(3, 0)), CColour8(0, 0, 0, 255));
  EXPECT_EQ(CSurfaceAdapter::GetPixelSurface(surface, CPoint(0, -1)), CColour8(0, 0, 0, 255));
  SDL_FreeSurface(surface);
}

TEST(SurfaceAdapter, ImageRoundTripAndClippingToASmallerSurface) {
  COrlamoImage image(3, 2);
  image.SetPixel(0u, 0u, CColour8(255, 0, 0, 255));
  image.SetPixel(1u, 0u, CColour8(0, 255, 0, 128));
  image.SetPixel(2u, 1u, CColour8(0, 0, 255, 0));
  CSurfaceAdapter adapter(image);
  ASSERT_EQ(adapter.GetWidth(), 3);
  // Alpha values of 128 and 0 are among the pixels, so a round trip that made everything opaque
  // would fail here.
  EXPECT_EQ(static_cast<COrlamoImage>(adapter), image);

  CSurfaceAdapter small(2, 1);
  small.Fill(CColour8(9, 9, 9));
  SDL_Surface* guarded = Argb(2, 2);  // the row below the target must stay untouched
  SDL_FillRect(guarded, nullptr, SDL_MapRGBA(guarded->format, 7, 7, 7, 7));
  // The view borrows the guarded pixels and pitch but is one row high, so writing the image's
  // second row would show up in row 1 of guarded. As it owns no pixels, guarded has to outlive its
  // use.
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(guarded->pixels, 2, 1, 32, guarded->pitch,
                                                         SDL_PIXELFORMAT_ARGB8888);
  small.ImageToSurface(image, view);
  EXPECT_EQ(CSurfaceAdapter::GetPixelSurface(view, CPoint(0, 0)), CColour8(255, 0, 0, 255));
  EXPECT_EQ(CSurfaceAdapter::GetPixelSurface(view, CPoint(1, 0)), CColour8(0, 255, 0, 128));
  EXPECT_EQ(CSurfaceAdapter::GetPixelSurface(guarded, CPoint(0, 1)), CColour8(7, 7, 7, 7));
  EXPECT_EQ(CSurfaceAdapter::GetPixelSurface(guarded, CPoint(1, 1)), CColour8(7, 7, 7, 7));
  SDL_FreeSurface(view);
  SDL_FreeSurface(guarded);
}

TEST(SurfaceAdapter, SizesAndCopies) {
  CSurfaceAdapter standard;
  EXPECT_EQ(standard.GetWidth(), 10);
  // Sizes are forced into 1 to 5120: 0 becomes 1 and 7000 becomes 5120.
  CSurfaceAdapter clamped(0, 7000);
  EXPECT_EQ(clamped.GetWidth(), 1);
  EXPECT_EQ(clamped.GetHeight(), 5120);
  clamped.Construct(3, 4);
  EXPECT_EQ(clamped.GetHeight(), 4);
  EXPECT_EQ(clamped.Get()->format->Amask, 0xFF000000u);
  EXPECT_EQ(clamped.Get()->format->Rmask, 0x00FF0000u);

  // The fill colour has alpha 0, yet the pixel read back below has 255: Fill stores it opaque.
  clamped.Fill(CColour8(1, 2, 3, 0));
  CSurfaceAdapter copy(clamped);
  // A copy has its own surface with equal pixels, so the two adapters do not share one
  // SDL_Surface.
  EXPECT_NE(copy.Get(), clamped.Get());
  EXPECT_EQ(static_cast<COrlamoImage>(copy), static_cast<COrlamoImage>(clamped));
  EXPECT_EQ(CSurfaceAdapter::GetPixelSurface(copy.Get(), CPoint(2, 3)), CColour8(1, 2, 3, 255));
  copy = standard;
  EXPECT_EQ(copy.GetWidth(), 10);
}

TEST(SurfaceAdapter, StretchDrawAndDim) {
  COrlamoImage image(2, 1);
  image.SetPixel(0u, 0u, CColour8(255, 255, 255, 255));
  image.SetPixel(1u, 0u, CColour8(200, 100, 0, 0));
  CSurfaceAdapter adapter(4, 1);
  adapter.Fill(CColour8(5, 5, 5));
  // Two source pixels spread over four columns, so columns 0 and 1 come from the white pixel and 2
  // and 3 from the other. With true, white is left out and the old fill shows through; the
  // source's alpha 0 still lands as 255.
  adapter.StretchDraw(image, true);
  EXPECT_EQ(CSurfaceAdapter::GetPixelSurface(adapter.Get(), CPoint(1, 0)), CColour8(5, 5, 5, 255));
  EXPECT_EQ(CSurfaceAdapter::GetPixelSurface(adapter.Get(), CPoint(2, 0)), CColour8(200, 100, 0, 255));
  adapter.StretchDraw(image, false);
  EXPECT_EQ(CSurfaceAdapter::GetPixelSurface(adapter.Get(), CPoint(1, 0)), CColour8(255, 255, 255, 255));
  // Products are cut, not rounded: 255 * 0.5 = 127.5 gives 127. Alpha stays at 255.
  adapter.Dim(0.5f);
  EXPECT_EQ(CSurfaceAdapter::GetPixelSurface(adapter.Get(), CPoint(0, 0)), CColour8(127, 127, 127, 255));
  EXPECT_EQ(CSurfaceAdapter::GetPixelSurface(adapter.Get(), CPoint(3, 0)), CColour8(100, 50, 0, 255));
  int remainder = -1;
  // 7 * 3 = 21, and 21 / 4 is 5 with 1 left over.
  EXPECT_EQ(CSurfaceAdapter::CalculateStretchNormal(7, 3, 4, remainder), 5);
  EXPECT_EQ(remainder, 1);
}

// Every pixel format a picture file may load as gives, pixel for pixel, the colour the library's own
// per-pixel reading gives, also with rows padded past their pixels.
TEST(SurfaceAdapter, EveryPixelFormatReadsAsTheLibraryReadsEachPixel) {
  struct TCase {
    Uint32 format;
    int pad;  // bytes after each row
  };
  const TCase cases[] = {{SDL_PIXELFORMAT_RGBA32, 0},   {SDL_PIXELFORMAT_ARGB8888, 0}, {SDL_PIXELFORMAT_BGRA8888, 12},
                         {SDL_PIXELFORMAT_RGB888, 4},   {SDL_PIXELFORMAT_RGB24, 3},    {SDL_PIXELFORMAT_RGB565, 2},
                         {SDL_PIXELFORMAT_ARGB4444, 0}, {SDL_PIXELFORMAT_ARGB2101010, 8}};
  constexpr int width = 7, height = 5;
  for (const TCase& c : cases) {
    SCOPED_TRACE(SDL_GetPixelFormatName(c.format));
    const int bytes = SDL_BYTESPERPIXEL(c.format);
    const int pitch = width * bytes + c.pad;
    std::vector<Uint8> memory(static_cast<size_t>(pitch * height));
    // As 37 is odd, i * 37 + 11 repeats modulo 256 only after 256 bytes. The largest buffer here
    // is (7 * 4 + 12) * 5 = 200 bytes, so each byte in it is different and a misread pitch or
    // channel shows.
    for (size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<Uint8>(i * 37 + 11);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(memory.data(), width, height, bytes * 8, pitch, c.format);
    ASSERT_NE(surface, nullptr);
    COrlamoImage image;
    CSurfaceAdapter::SurfaceToImage(surface, image);
    ASSERT_EQ(image.GetWidth(), static_cast<unsigned>(width));
    ASSERT_EQ(image.GetHeight(), static_cast<unsigned>(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(image.GetPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)),
                  CSurfaceAdapter::GetPixelSurface(surface, CPoint(x, y)))
            << x << "," << y;
    SDL_FreeSurface(surface);
  }
}
