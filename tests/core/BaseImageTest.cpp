/*
 * Checks the drawing operations of the image base class on very small pictures whose results can
 * be worked out by hand: blending, clipped placement, cropping, lines, rectangles and stretching.
 * Most tests draw on a COrlamoImage and compare single pixels or the set of pixels that carry one
 * colour. GappyView stands in where a row pointer is missing, which forces the operations onto
 * their pixel-by-pixel path. Blending is run through both the base class and the derived class,
 * since the two must agree.
 */
#include "core/BaseImage.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "core/OrlamoImage.h"
#include "tests/support/ImageHelpers.h"

namespace {

using support::c_opaque_black;
using support::c_clear;
using support::c_white;
using support::c_red;

// A view with a pixel store of its own that cannot give one of its rows whole, as a texture view cut
// at its parent's edge; its pixels are still reached one by one.
class GappyView : public CBaseImage {
 public:
  GappyView(unsigned int width, unsigned int height, unsigned int missingRow)
      : m_store(size_t{width} * height, CColour8(1, 1, 1, 1)), m_missing(missingRow) {
    // The base class works on this pointer into m_store, so the store must keep its size for as
    // long as the view is used.
    m_pixels = m_store.data();
    m_width = static_cast<uint16_t>(width);
    m_height = static_cast<uint16_t>(height);
  }
  // Both overloads hide the same row, so the gap shows whether the view is reached as a writable
  // target or as a const source.
  CColour8* GetPixelRow(unsigned int row) override { return row == m_missing ? nullptr : CBaseImage::GetPixelRow(row); }
  const CColour8* GetPixelRow(unsigned int row) const override {
    return row == m_missing ? nullptr : CBaseImage::GetPixelRow(row);
  }

 private:
  std::vector<CColour8> m_store;
  unsigned int m_missing;
};

using support::PixelSet;
using support::PixelsOf;
using support::Solid;

// The text result is expected from BlendText and from Blend at the origin; the plain result is
// expected from Blend with a point.
struct BlendCase {
  const char* name;
  CColour8 source, target, text, plain;
};

// The plain colours agree with weighting by alpha: for alphas 100 and 50, red is 200 * 100 / 150 =
// 133, blue is 200 * 50 / 150 = 67, and alpha is (100 * 100 + 50 * 50) / 150 = 83. The first row
// is where the rules part: text keeps the target opaque and gives 255 * 128 / 255 = 128, while
// plain gives 255 * 128 / 383 = 85 with alpha 213. An opaque source replaces the target in both.
const BlendCase c_blend_cases[] = {
    {"half white over opaque black", CColour8(255, 255, 255, 128), CColour8(0, 0, 0, 255),
     CColour8(128, 128, 128, 255), CColour8(85, 85, 85, 213)},
    {"stronger source", CColour8(200, 0, 0, 100), CColour8(0, 0, 200, 50), CColour8(133, 0, 67, 83),
     CColour8(133, 0, 67, 83)},
    {"onto clear", CColour8(10, 20, 30, 40), CColour8(1, 2, 3, 0), CColour8(10, 20, 30, 40), CColour8(10, 20, 30, 40)},
    {"opaque source", CColour8(9, 8, 7, 255), CColour8(1, 2, 3, 255), CColour8(9, 8, 7, 255), CColour8(9, 8, 7, 255)},
    {"clear source", CColour8(9, 8, 7, 0), CColour8(1, 2, 3, 60), CColour8(1, 2, 3, 60), CColour8(1, 2, 3, 60)},
};

}  // namespace

TEST(BaseImage, BlendRules) {
  for (const BlendCase& c : c_blend_cases) {
    SCOPED_TRACE(c.name);
    COrlamoImage text = Solid(1, 1, c.target);
    // The qualified name calls the base class version even though COrlamoImage has a BlendText of
    // its own, which is tried further down.
    text.CBaseImage::BlendText(CPoint(0, 0), Solid(1, 1, c.source));
    EXPECT_EQ(text.GetPixel(0u), c.text);
    COrlamoImage atOrigin = Solid(1, 1, c.target);
    // The cast makes overload resolution see a CBaseImage instead of a COrlamoImage; the temporary
    // picture lives until the end of the statement.
    atOrigin.Blend(static_cast<const CBaseImage&>(Solid(1, 1, c.source)));
    EXPECT_EQ(atOrigin.GetPixel(0u), c.text);
    COrlamoImage own = Solid(1, 1, c.target);
    own.BlendText(CPoint(0, 0), Solid(1, 1, c.source));  // the array form follows the same rule
    EXPECT_EQ(own.GetPixel(0u), c.text);
    COrlamoImage plain = Solid(1, 1, c.target);
    plain.Blend(CPoint(0, 0), Solid(1, 1, c.source));
    EXPECT_EQ(plain.GetPixel(0u), c.plain);
  }
}

TEST(BaseImage, BlendWithAColour) {
  COrlamoImage image = Solid(2, 1, CColour8(0, 0, 255, 255));
  image.Blend(CColour8(255, 0, 0, 0));
  EXPECT_EQ(image, Solid(2, 1, CColour8(0, 0, 255, 255)));
  image.Blend(CColour8(255, 0, 0, 128));  // premultiplied to (128, 0, 0), then mixed by 128 / 255
  // Red is 128 * 128 / 255 = 64 and blue is 255 * 127 / 255 = 127; the opaque target stays opaque.
  EXPECT_EQ(image.GetPixel(1u), CColour8(64, 0, 127, 255));
  image.Blend(CColour8(1, 2, 3, 255));
  EXPECT_EQ(image, Solid(2, 1, CColour8(1, 2, 3, 255)));
}

TEST(BaseImage, PlacementClipsAndReachesMissingRowsPixelByPixel) {
  COrlamoImage source(3, 3);
  // Red holds the running index y * 3 + x, so a misplaced pixel can be told from its neighbours.
  for (unsigned int i = 0; i < 9; ++i) source.SetPixel(i, CColour8(int(i), 0, 0, 255));
  COrlamoImage target = Solid(2, 2, c_clear);
  // Placed at (-1, -1), the source loses its first row and column, and its pixel (1, 1) lands on
  // (0, 0).
  target.Draw(-1, -1, source);
  EXPECT_EQ(target.GetPixel(0u, 0u), source.GetPixel(1u, 1u));
  EXPECT_EQ(target.GetPixel(1u, 1u), source.GetPixel(2u, 2u));
  // This second draw covers just target pixel (1, 1), so (0, 1) still holds what the first one put
  // there.
  target.Draw(CPoint(1, 1), source);
  EXPECT_EQ(target.GetPixel(1u, 1u), source.GetPixel(0u, 0u));
  EXPECT_EQ(target.GetPixel(0u, 1u), source.GetPixel(1u, 2u));

  // Every row operation reaches the row the view cannot give, as the target and as the source.
  GappyView view(3, 3, 1);
  view.Draw(source);
  for (unsigned int i = 0; i < 9; ++i) EXPECT_EQ(view.GetPixel(i), source.GetPixel(i)) << i;
  view.Fill(c_red);
  EXPECT_EQ(PixelsOf(view, c_red).size(), 9u);
  view.Blend(CColour8(0, 0, 255, 255));
  EXPECT_EQ(PixelsOf(view, CColour8(0, 0, 255, 255)).size(), 9u);
  // The flag keeps the target's alpha: the pixels are opaque after the blend, so alpha 0 in the
  // fill colour is ignored and 255 stays.
  view.Fill(CColour8(9, 9, 9, 0), true);
  EXPECT_EQ(PixelsOf(view, CColour8(9, 9, 9, 255)).size(), 9u);
  view.DrawFromImage(CPoint(0, 0), source);
  EXPECT_EQ(view.GetPixel(1u, 1u), source.GetPixel(1u, 1u));
  view.Draw(CPoint(0, 0), Solid(3, 3, c_white), CRect(3, 3));
  EXPECT_EQ(PixelsOf(view, c_white).size(), 9u);
  COrlamoImage copy = Solid(3, 3, c_clear);
  copy.Draw(view);
  EXPECT_EQ(PixelsOf(copy, c_white).size(), 9u);
}

TEST(BaseImage, DrawKeepAlphaAndMix) {
  COrlamoImage target = Solid(1, 1, CColour8(0, 0, 0, 10));
  target.Draw(CPoint(0, 0), Solid(1, 1, CColour8(7, 8, 9, 200)), true);
  EXPECT_EQ(target.GetPixel(0u), CColour8(7, 8, 9, 10));
  // Mix takes the greater value of each colour channel: (7, 8, 9) with (1, 20, 3) gives (7, 20,
  // 9), and alpha 10 stays above 4.
  target.Mix(CPoint(0, 0), Solid(1, 1, CColour8(1, 20, 3, 4)));
  EXPECT_EQ(target.GetPixel(0u), CColour8(7, 20, 9, 10));
  target.Fill(CColour8(100, 100, 100, 0), true);
  EXPECT_EQ(target.GetPixel(0u), CColour8(100, 100, 100, 10));
}

TEST(BaseImage, CroppingWindows) {
  COrlamoImage source(3, 2);
  for (unsigned int i = 0; i < 6; ++i) source.SetPixel(i, CColour8(int(i), 0, 0, 255));

  COrlamoImage target(2, 2);
  // A negative offset puts target column 0 left of the source, where Crop leaves clear pixels;
  // target column 1 then shows source column 0.
  source.Crop(target, CPoint(-1, 0));
  EXPECT_EQ(target.GetPixel(0u, 0u), c_clear);
  EXPECT_EQ(target.GetPixel(0u, 1u), c_clear);
  EXPECT_EQ(target.GetPixel(1u, 1u), source.GetPixel(0u, 1u));

  // The four constructor arguments are inclusive corners, so this rectangle spans columns 1 to 3
  // and rows 1 to 2. The result keeps the full 3 by 2 size although the source ends at column 2
  // and row 1.
  COrlamoImage cut = source.Crop(CRect(1, 1, 3, 2));  // columns 1..3, row 1
  ASSERT_EQ(cut.GetWidth(), 3);
  ASSERT_EQ(cut.GetHeight(), 2);
  EXPECT_EQ(cut.GetPixel(0u, 0u), source.GetPixel(1u, 1u));
  EXPECT_EQ(cut.GetPixel(2u, 0u), c_clear);
  EXPECT_EQ(cut.GetPixel(0u, 1u), c_clear);

  COrlamoImage window = Solid(2, 2, c_red);
  // The point is a position in the source, so window (0, 0) shows source (2, 1). Parts outside the
  // source become opaque black here, where Crop gives clear.
  window.DrawFromImage(CPoint(2, 1), source);
  EXPECT_EQ(window.GetPixel(0u, 0u), source.GetPixel(2u, 1u));
  EXPECT_EQ(window.GetPixel(1u, 0u), c_opaque_black);
  EXPECT_EQ(window.GetPixel(0u, 1u), c_opaque_black);

  COrlamoImage framed = Solid(4, 3, c_red);
  // The rectangle is in target coordinates and covers columns 0 to 2 from row 1 down. Inside it,
  // places the source does not reach turn opaque black, and outside it the red stays.
  framed.Draw(CPoint(1, 0), source, CRect(0, 1, 2, 9));  // rectangle clipped to the picture
  EXPECT_EQ(framed.GetPixel(0u, 0u), c_red);
  EXPECT_EQ(framed.GetPixel(0u, 1u), c_opaque_black);
  EXPECT_EQ(framed.GetPixel(1u, 1u), source.GetPixel(0u, 1u));
  EXPECT_EQ(framed.GetPixel(2u, 2u), c_opaque_black);
  EXPECT_EQ(framed.GetPixel(3u, 1u), c_red);
}

TEST(BaseImage, Lines) {
  // Points outside the 6 by 6 picture are dropped. The row with ends at plus and minus 2000000000
  // spans 4000000000, more than a 32-bit int can hold, so the difference of the ends must not be
  // computed in that type.
  struct Case {
    int x1, y1, x2, y2;
    PixelSet expected;
  } cases[] = {
      {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {2, 2, 2, 2, {{2, 2}}},
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {3, 0, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {-2, 4, 9, 4, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}},
      {-2000000000, 1, 2000000000, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
      {-5, -5, -1, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
    COrlamoImage image(6, 6);
    image.DrawLine(CPoint(c.x1, c.y1), CPoint(c.x2, c.y2), c_white);
    EXPECT_EQ(PixelsOf(image, c_white), c.expected);
  }
}

TEST(BaseImage, RectanglesAndGreyOut) {
  COrlamoImage column(4, 4);
  column.FillRect(c_white, CRect(1, 1, 1, 2));  // left 1, width 1: one column
  EXPECT_EQ(PixelsOf(column, c_white), (PixelSet{{1, 1}, {1, 2}}));
  COrlamoImage none(4, 4);
  CRect empty;
  // Init takes a position followed by width and height, unlike the corner constructor, and so can
  // describe a rectangle of width 0, which draws nothing.
  empty.Init(1, 1, 0, 3);
  none.FillRect(c_white, empty);
  none.Rectangle(c_white, empty);
  EXPECT_TRUE(PixelsOf(none, c_white).empty());

  COrlamoImage outline(5, 5);
  outline.Rectangle(c_white, CRect(1, 1, 3, 3));
  EXPECT_EQ(PixelsOf(outline, c_white),
            (PixelSet{{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}}));

  COrlamoImage checker(5, 3);
  // Without the last flag the pixels with an even x + y are set, which gives a checkerboard over
  // columns 0 to 3 and rows 0 to 1.
  checker.GrayOutRect(CRect(0, 0, 3, 1), c_white, false);
  EXPECT_EQ(PixelsOf(checker, c_white), (PixelSet{{0, 0}, {2, 0}, {1, 1}, {3, 1}}));
  COrlamoImage lines(3, 9);
  CRect tall;
  tall.Init(0, 0, 2, 9);
  // With the flag set, whole rows are drawn four apart: 0, 4 and 8 of the nine.
  lines.GrayOutRect(tall, c_white, true);
  EXPECT_EQ(PixelsOf(lines, c_white), (PixelSet{{0, 0}, {1, 0}, {0, 4}, {1, 4}, {0, 8}, {1, 8}}));
}

TEST(BaseImage, NearestStretch) {
  COrlamoImage source(2, 2);
  const CColour8 colours[4] = {CColour8(1, 0, 0, 255), CColour8(2, 0, 0, 255), CColour8(3, 0, 0, 255),
                               CColour8(4, 0, 0, 255)};
  for (unsigned int i = 0; i < 4; ++i) source.SetPixel(i, colours[i]);
  COrlamoImage target(4, 4);
  target.StretchDraw(source, false);
  for (unsigned int y = 0; y < 4; ++y)
    for (unsigned int x = 0; x < 4; ++x) EXPECT_EQ(target.GetPixel(x, y), source.GetPixel(x / 2, y / 2)) << x << "," << y;

  COrlamoImage shrunk(1, 1);
  shrunk.StretchDraw(target, false);
  EXPECT_EQ(shrunk.GetPixel(0u), colours[0]);
  int remainder = 0;
  // Target column 3 of 4 on a source 3 wide gives 3 * 3 = 9, and 9 / 4 is column 2 with remainder
  // 1.
  EXPECT_EQ(target.CalculateStretchNormalX(COrlamoImage(3, 1), 3, remainder), 2);
  EXPECT_EQ(remainder, 1);
}

TEST(BaseImage, BilinearStretch) {
  COrlamoImage source(2, 1);
  source.SetPixel(0u, c_opaque_black);
  source.SetPixel(1u, c_white);
  COrlamoImage target(3, 1);
  // The outer pixels map onto the outer pixels of the source, so the middle one lies halfway, and
  // 127.5 is cut to 127.
  target.StretchDraw(source, true);
  EXPECT_EQ(target.GetPixel(0u), c_opaque_black);
  EXPECT_EQ(target.GetPixel(1u), CColour8(127, 127, 127, 255));
  EXPECT_EQ(target.GetPixel(2u), c_white);

  COrlamoImage tall(3, 3);  // heights differ: the rows are stretched too
  tall.StretchDraw(source, true);
  EXPECT_EQ(tall.GetPixel(1u, 2u), CColour8(127, 127, 127, 255));

  COrlamoImage single(1, 1);  // a one-pixel target samples the first pixel
  single.StretchDraw(source, true);
  EXPECT_EQ(single.GetPixel(0u), c_opaque_black);

  COrlamoImage framed = Solid(5, 2, c_red);
  // The inclusive corners select columns 1 to 3 of row 0, so the source is stretched over three
  // pixels as above and the surroundings stay red.
  framed.StretchDraw(source, CRect(1, 0, 3, 0));
  EXPECT_EQ(framed.GetPixel(0u, 0u), c_red);
  EXPECT_EQ(framed.GetPixel(1u, 0u), c_opaque_black);
  EXPECT_EQ(framed.GetPixel(2u, 0u), CColour8(127, 127, 127, 255));
  EXPECT_EQ(framed.GetPixel(3u, 0u), c_white);
  EXPECT_EQ(framed.GetPixel(4u, 0u), c_red);
  EXPECT_EQ(framed.GetPixel(2u, 1u), c_red);

  COrlamoImage square(2, 2);
  square.SetPixel(3u, c_white);
  EXPECT_EQ(square.GetPixelAntiAlias(1.0f, 1.0f), c_white);
  // Column 1.5 lies halfway between column 1 and the missing column 2, which counts as clear.
  EXPECT_EQ(square.GetPixelAntiAlias(1.5f, 1.0f), square.GetPixel(1u, 1u).Interpolate(c_clear, 0.5f));
}
