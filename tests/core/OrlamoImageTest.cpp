/*
 * Checks how a picture holds its pixels: construction, access, resizing, copying and moving, and
 * loading from raw bytes, the old text form, image files and Base64. Pixels lie row by row in one
 * array, which is empty when either side is 0, and no side exceeds 5120. A recurring rule is that
 * a load that fails leaves the picture as it was, so the failure cases start from a known picture
 * and compare it afterwards. Files are written to a temporary directory, and log texts are caught
 * through a replaced log sink.
 */
#include "core/OrlamoImage.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Gif.h"
#include "core/Log.h"
#include "tests/support/ImageHelpers.h"
#include "tests/support/TempDir.h"

namespace {

using support::c_opaque_black;
using support::c_clear;
// The sixteen channel values all differ, so a swapped channel or a shifted pixel cannot pass
// unnoticed.
const CColour8 P(1, 2, 3, 4), Q(5, 6, 7, 8), R(9, 10, 11, 12), S(13, 14, 15, 16);

// In array order the pixels are P, Q, R, S; the resize and load tests rely on that order.
COrlamoImage TwoByTwo() {
  COrlamoImage image(2, 2);
  image.SetPixel(0u, 0u, P);
  image.SetPixel(1u, 0u, Q);
  image.SetPixel(0u, 1u, R);
  image.SetPixel(1u, 1u, S);
  return image;
}

// Reads GetSize() pixels straight from the buffer, so the comparison is by array order and ignores
// the shape of the picture.
std::vector<CColour8> Pixels(const COrlamoImage& image) {
  return std::vector<CColour8>(image.GetData(), image.GetData() + image.GetSize());
}

// Global because the log sink is a free function with no object to keep the texts in. LogCapture
// empties it before each use.
std::vector<std::string> g_image_log;
void CaptureImageLog(const std::string&, const std::string& text, int) { g_image_log.push_back(text); }

// Ties the replaced sink to a scope, so that it is removed even when a failed ASSERT leaves the
// test early.
class LogCapture {
 public:
  LogCapture() {
    g_image_log.clear();
    core::SetLogSink(&CaptureImageLog);
  }
  ~LogCapture() { core::SetLogSink(nullptr); }
};

// A small PNG written by SDL2_image: red, green on the top row, blue, half-transparent white below.
void WritePng(const std::filesystem::path& path) {
  // RGBA32 means the bytes R, G, B, A in memory on any byte order, which is what lets the surface
  // be written as CColour8 values.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  // ASSERT needs a function that returns void, and a failure here leaves only this helper, not the
  // test that called it.
  ASSERT_NE(surface, nullptr);
  auto* pixels = static_cast<CColour8*>(surface->pixels);
  pixels[0] = CColour8(255, 0, 0, 255);
  pixels[1] = CColour8(0, 255, 0, 255);
  // SDL may pad its rows, so the second row is found by the pitch in bytes and not by adding the
  // width.
  auto* second = reinterpret_cast<CColour8*>(static_cast<uint8_t*>(surface->pixels) + surface->pitch);
  second[0] = CColour8(0, 0, 255, 255);
  second[1] = CColour8(255, 255, 255, 128);
  ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
}

}  // namespace

TEST(OrlamoImage, ConstructionClampsAndFillsOpaqueBlack) {
  COrlamoImage wide(6000, 10);
  EXPECT_EQ(wide.GetWidth(), 5120);
  EXPECT_EQ(wide.GetHeight(), 10);
  EXPECT_EQ(wide.GetPixel(5119u, 9u), c_opaque_black);
  EXPECT_EQ(wide.GetPixel(0u), c_opaque_black);

  // A side of 0 means no buffer, yet the other side keeps its value.
  COrlamoImage empty(0, 10);
  EXPECT_EQ(empty.GetWidth(), 0);
  EXPECT_EQ(empty.GetHeight(), 10);
  EXPECT_EQ(empty.GetData(), nullptr);
  EXPECT_EQ(empty.GetPixelRow(0), nullptr);

  COrlamoImage fromRect(CRect(7, -1));  // a negative side reads as a huge unsigned number
  EXPECT_EQ(fromRect.GetWidth(), 7);
  EXPECT_EQ(fromRect.GetHeight(), 5120);
  // Halves are cut to whole numbers: 9 / 2 gives 4.
  EXPECT_EQ(COrlamoImage(9, 4).GetCenter(), CPoint(4, 2));
  EXPECT_EQ(COrlamoImage(9, 4).GetSize(), 36u);
}

TEST(OrlamoImage, PixelAccessOutside) {
  COrlamoImage image(10, 10);
  // The overloads differ outside the picture: separate coordinates give a clear pixel, while a
  // point or an index gives opaque black. Column 10 does not run on into the next row either.
  EXPECT_EQ(image.GetPixel(10u, 0u), c_clear);
  EXPECT_EQ(image.GetPixel(CPoint(10, 0)), c_opaque_black);
  EXPECT_EQ(image.GetPixel(100u), c_opaque_black);
  EXPECT_EQ(image.GetPixel(CPoint(-1, 0)), c_opaque_black);
  EXPECT_EQ(image.GetPixelRow(10), nullptr);
  COrlamoImage before = image;
  // Writes outside are dropped for each of the three overloads.
  image.SetPixel(CPoint(-1, 5), P);
  image.SetPixel(10u, 0u, P);
  image.SetPixel(100u, P);
  EXPECT_EQ(image, before);
  image.SetPixel(CPoint(3, 2), P);
  // Index 24 in a picture 10 wide is row 2, column 4, as the row pointer confirms below.
  image.SetPixel(24u, Q);
  EXPECT_EQ(image.GetPixel(3u, 2u), P);
  EXPECT_EQ(image.GetPixelRow(2)[4], Q);
}

TEST(OrlamoImage, ResizeKeepsArrayOrderOrDiscards) {
  struct Case {
    unsigned int width, height;
    bool discard;
    std::vector<CColour8> expected;
  } cases[] = {
      {3, 2, false, {P, Q, R, S, c_opaque_black, c_opaque_black}},
      {1, 1, false, {P}},
      {1, 4, false, {P, Q, R, S}},
      {3, 2, true, std::vector<CColour8>(6, c_clear)},
      {2, 2, true, {P, Q, R, S}},  // unchanged size keeps the pixels, discard or not
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.discard ? " discard" : ""));
    COrlamoImage image = TwoByTwo();
    // Without discard the pixels keep their place in the array, not on the screen: going from 2 x
    // 2 to 3 x 2 moves R from (0, 1) to (2, 0). Added pixels are opaque black, whereas discarding
    // leaves the whole picture clear.
    image.Resize(c.width, c.height, c.discard);
    EXPECT_EQ(image.GetWidth(), c.width);
    EXPECT_EQ(image.GetHeight(), c.height);
    EXPECT_EQ(Pixels(image), c.expected);
  }
  COrlamoImage image(5, 5);
  // Setting one side alone discards the content: all 7 * 5 = 35 pixels are clear.
  image.SetWidth(7);
  EXPECT_EQ(image.GetWidth(), 7);
  EXPECT_EQ(Pixels(image), std::vector<CColour8>(35, c_clear));
  image.SetHeight(100000);  // capped, never wrapped to 16 bits
  EXPECT_EQ(image.GetHeight(), 5120);
  // A height of 0 gives up the buffer, even when asked to keep the pixels.
  image.Resize(CRect(3, 0), false);
  EXPECT_EQ(image.GetData(), nullptr);
  EXPECT_EQ(image.GetWidth(), 3);
}

TEST(OrlamoImage, CopiesAreDeepAndEqualityComparesBytes) {
  EXPECT_EQ(COrlamoImage(), COrlamoImage());
  // Both hold six opaque black pixels, so only the shape tells them apart.
  EXPECT_NE(COrlamoImage(2, 3), COrlamoImage(3, 2));
  COrlamoImage a(3, 3);
  COrlamoImage b(a);
  EXPECT_EQ(a, b);
  EXPECT_NE(a.GetData(), b.GetData());
  // The new pixel differs from the old one in alpha alone, by 1, and that must be enough.
  b.SetPixel(4u, CColour8(0, 0, 0, 254));
  EXPECT_NE(a, b);
  a = b;
  EXPECT_EQ(a, b);
  // Self-assignment must not release the pixels before they are copied.
  a = a;
  EXPECT_EQ(a, b);
  COrlamoImage moved(std::move(b));
  EXPECT_EQ(moved, a);
  COrlamoImage target(1, 1);
  target = COrlamoImage();
  EXPECT_EQ(target.GetWidth(), 0);
  EXPECT_EQ(target.GetData(), nullptr);
}

TEST(OrlamoImage, AllocRefillsOpaqueBlack) {
  COrlamoImage image = TwoByTwo();
  // Alloc on a picture that already has pixels overwrites them and keeps the size.
  image.Alloc();
  EXPECT_EQ(Pixels(image), std::vector<CColour8>(4, c_opaque_black));
}

TEST(OrlamoImage, LoadRawBytes) {
  const CColour8 raw[3] = {P, Q, R};
  const auto* bytes = reinterpret_cast<const unsigned char*>(raw);

  COrlamoImage sameSize(3, 1);
  EXPECT_TRUE(sameSize.Load(bytes, 12));
  EXPECT_EQ(Pixels(sameSize), (std::vector<CColour8>{P, Q, R}));

  // Twelve bytes are three pixels, which would otherwise load as a 3 x 1 row.
  COrlamoImage column(1, 3);  // same byte count keeps the shape
  EXPECT_TRUE(column.Load(bytes, 12));
  EXPECT_EQ(column.GetHeight(), 3);
  EXPECT_EQ(column.GetPixel(0u, 2u), R);

  COrlamoImage other(5, 5);
  // 11 / 4 gives two whole pixels, and as the byte count does not match 5 x 5 the picture becomes
  // a row of two.
  EXPECT_TRUE(other.Load(bytes, 11));  // the partial last pixel is not copied
  EXPECT_EQ(other.GetWidth(), 2);
  EXPECT_EQ(other.GetHeight(), 1);
  EXPECT_EQ(Pixels(other), (std::vector<CColour8>{P, Q}));

  // The bytes would form a row of 5121 pixels, one more than a side may have, so the load is
  // refused.
  std::vector<unsigned char> tooMany(4 * 5121, 7);
  COrlamoImage kept = TwoByTwo();
  EXPECT_FALSE(kept.Load(tooMany.data(), static_cast<unsigned int>(tooMany.size())));
  EXPECT_EQ(kept, TwoByTwo());

  // No bytes is a valid load that empties the picture, not a failure.
  EXPECT_TRUE(kept.Load(bytes, 0));
  EXPECT_EQ(kept.GetWidth(), 0);
  EXPECT_EQ(kept.GetData(), nullptr);
}

TEST(OrlamoImage, LoadOldTextForm) {
  COrlamoImage image;
  // Width and height come first, then one hexadecimal number per pixel whose lowest byte is red,
  // so FF0000 loads as blue.
  ASSERT_TRUE(image.LoadOld("2 1 FF0000 00FF00"));
  EXPECT_EQ(image.GetWidth(), 2);
  EXPECT_EQ(image.GetHeight(), 1);
  EXPECT_EQ(image.GetPixel(0u), CColour8(0, 0, 255, 255));
  EXPECT_EQ(image.GetPixel(1u), CColour8(0, 255, 0, 255));

  // When the text runs out, the last colour read fills the remaining pixels.
  ASSERT_TRUE(image.LoadOld("2 1 00FF00"));
  EXPECT_EQ(Pixels(image), std::vector<CColour8>(2, CColour8(0, 255, 0, 255)));

  ASSERT_TRUE(image.LoadOld("0x3 02 7F000001 1"));  // "%i" sizes: hexadecimal and octal
  EXPECT_EQ(image.GetWidth(), 3);
  EXPECT_EQ(image.GetHeight(), 2);
  EXPECT_EQ(image.GetPixel(0u), CColour8(1, 0, 0, 255));  // alpha forced opaque
  EXPECT_EQ(image.GetPixel(5u), CColour8(1, 0, 0, 255));

  COrlamoImage refused = TwoByTwo();
  for (const std::string& text : {std::string("2"), std::string(""), std::string("x 1 FF"),
                                  "1 1 " + std::string(30, 'F')}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(refused.LoadOld(text));
    EXPECT_EQ(refused, TwoByTwo());
  }
  // 29 digits are still accepted, one fewer than in the refused text above.
  EXPECT_TRUE(refused.LoadOld("1 1 " + std::string(29, '0')));
  EXPECT_EQ(refused.GetPixel(0u), c_opaque_black);
}

TEST(OrlamoImage, LoadPicturesThroughSdlImage) {
  support::TempDir dir("image");
  const auto png = dir.Path() / "picture.png";
  WritePng(png);

  COrlamoImage image;
  ASSERT_TRUE(image.Load(png));
  ASSERT_EQ(image.GetWidth(), 2);
  ASSERT_EQ(image.GetHeight(), 2);
  EXPECT_EQ(image.GetPixel(0u, 0u), CColour8(255, 0, 0, 255));
  EXPECT_EQ(image.GetPixel(1u, 0u), CColour8(0, 255, 0, 255));
  EXPECT_EQ(image.GetPixel(0u, 1u), CColour8(0, 0, 255, 255));
  EXPECT_EQ(image.GetPixel(1u, 1u), CColour8(255, 255, 255, 128));

  // The extension alone decides: a PNG named .gif has no extension and still goes to SDL2_image.
  std::filesystem::copy_file(png, dir.Path() / ".gif");
  COrlamoImage hidden;
  EXPECT_TRUE(hidden.Load(dir.Path() / ".gif"));
  EXPECT_EQ(hidden, image);
}

TEST(OrlamoImage, GifNamesGoToTheGifReader) {
  support::TempDir dir("image");
  // A 3 x 2 GIF: red, green, blue on the top row; the bottom row is palette entry 0 (white), which
  // is also the frame's transparent index.
  CGif gif(nullptr, 3, 2);
  gif.SetPalette(true);
  gif.SetPaletteColour(0, CColour8(255, 255, 255));
  gif.SetPaletteColour(1, CColour8(255, 0, 0));
  gif.SetPaletteColour(2, CColour8(0, 255, 0));
  gif.SetPaletteColour(3, CColour8(0, 0, 255));
  // Only the three top pixels are set on this frame, which leaves the bottom row at palette entry
  // 0.
  CGifImage* frame = gif.Insert(0, -1);
  ASSERT_NE(frame, nullptr);
  frame->SetPixel(0, 0, CColour8(255, 0, 0));
  frame->SetPixel(1, 0, CColour8(0, 255, 0));
  frame->SetPixel(2, 0, CColour8(0, 0, 255));
  frame->SetTransparent(true);
  frame->SetTransparentIndex(0);
  std::vector<unsigned char> bytes = gif.Serialise();
  const std::string gifBytes(bytes.begin(), bytes.end());

  // Case does not matter, and a file named just "gif" counts as a GIF too.
  for (const char* name : {"picture.GIF", "gif", "a.gIf"}) {
    SCOPED_TRACE(name);
    COrlamoImage image(1, 1);
    ASSERT_TRUE(image.Load(dir.Write(name, gifBytes)));
    ASSERT_EQ(image.GetWidth(), 3);
    ASSERT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(image.GetPixel(0u, 0u), CColour8(255, 0, 0, 255));
    EXPECT_EQ(image.GetPixel(2u, 0u), CColour8(0, 0, 255, 255));
    EXPECT_EQ(image.GetPixel(1u, 1u), CColour8(255, 255, 255, 255));  // transparency not applied
  }

  // A PNG under a GIF name is not handed to SDL2_image, and a screen above 150 gives no frame.
  WritePng(dir.Path() / "picture.png");
  std::filesystem::copy_file(dir.Path() / "picture.png", dir.Path() / "png.gif");
  // In a GIF the screen width follows the six signature bytes, low byte first, so this turns the
  // width of 3 into 151.
  bytes[6] = 151;
  const auto wide = dir.Write("wide.gif", std::string(bytes.begin(), bytes.end()));
  for (const auto& path : {dir.Path() / "png.gif", wide, dir.Path() / "missing.gif"}) {
    SCOPED_TRACE(path.string());
    COrlamoImage image = TwoByTwo();
    EXPECT_FALSE(image.Load(path));
    EXPECT_EQ(image, TwoByTwo());
  }
}

TEST(OrlamoImage, LoadFailuresLeaveThePictureAlone) {
  support::TempDir dir("image");
  LogCapture capture;
  COrlamoImage image = TwoByTwo();
  // A missing file or a directory fails without a log entry; only a file that SDL2_image cannot
  // read is logged.
  EXPECT_FALSE(image.Load(dir.Path() / "missing.png"));
  EXPECT_FALSE(image.Load(dir.Path()));
  EXPECT_TRUE(g_image_log.empty());

  const auto junk = dir.Write("junk.png", "not a picture at all");
  EXPECT_FALSE(image.Load(junk));
  EXPECT_EQ(image, TwoByTwo());
  ASSERT_EQ(g_image_log.size(), 1u);
  // Searching backwards from position 0 tests for a prefix. The reason that follows is
  // SDL2_image's own wording, so it is only checked to be non-empty.
  EXPECT_EQ(g_image_log[0].rfind("IMG_Load error for " + junk.string() + ": ", 0), 0u) << g_image_log[0];
  EXPECT_GT(g_image_log[0].size(), ("IMG_Load error for " + junk.string() + ": ").size());
}

TEST(OrlamoImage, Base64CoversEveryPixelByte) {
  COrlamoImage image(2, 1);
  image.SetPixel(0u, P);
  image.SetPixel(1u, Q);
  // Eight bytes, 1 to 8, make two groups of three and a rest of two, hence the single padding
  // sign.
  EXPECT_EQ(image.EncodeBase64(), "AQIDBAUGBwg=");
  EXPECT_EQ(COrlamoImage().EncodeBase64(), "");

  COrlamoImage back(2, 1);
  ASSERT_TRUE(back.DecodeBase64(image.EncodeBase64()));
  EXPECT_EQ(back, image);

  COrlamoImage small(1, 1);
  // Decoding does not resize: eight bytes do not fit the four of a single pixel, so nothing is
  // written.
  EXPECT_FALSE(small.DecodeBase64("AQIDBAUGBwg="));
  EXPECT_EQ(small, COrlamoImage(1, 1));
  // The text decodes to 9 and 10; blue and alpha keep the 0 and 255 they had.
  ASSERT_TRUE(small.DecodeBase64("CQo="));  // two bytes: only red and green change
  EXPECT_EQ(small.GetPixel(0u), CColour8(9, 10, 0, 255));
}

// Whole-screen pictures live in memory of their own kind: every way a picture gets, changes and
// gives up its pixels must keep them, across the size where that kind starts, both ways.
TEST(OrlamoImage, LargePicturesKeepTheirPixelsThroughCopiesResizesAndMoves) {
  const CColour8 mark(1, 2, 3, 4), black(0, 0, 0, 255);
  COrlamoImage big(1280, 1024);
  EXPECT_EQ(big.GetPixel(1279u, 1023u), black);
  // Marks on the first and the last pixel show a copy that is cut short at either end.
  big.SetPixel(0u, 0u, mark);
  big.SetPixel(1279u, 1023u, mark);
  COrlamoImage copy(big);
  EXPECT_EQ(copy, big);
  COrlamoImage assigned(3, 3);
  assigned = big;
  EXPECT_EQ(assigned, big);

  // Smaller than the large kind, keeping the first pixels in array order, then large again.
  assigned.Resize(100, 100, false);
  EXPECT_EQ(assigned.GetPixel(0u, 0u), mark);
  // Only the first 10000 pixels survived the smaller size, so the first mark is still there while
  // the end is filled with opaque black.
  assigned.Resize(1024, 768, false);
  EXPECT_EQ(assigned.GetPixel(0u, 0u), mark);
  EXPECT_EQ(assigned.GetPixel(1023u, 767u), black);
  // The size is unchanged, so nothing is discarded here; the next call changes it and clears the
  // pixels.
  assigned.Resize(1024, 768, true);
  assigned.Resize(1100, 700, true);
  EXPECT_EQ(assigned.GetPixel(1099u, 699u), CColour8(0, 0, 0, 0));

  COrlamoImage moved(std::move(copy));
  EXPECT_EQ(moved.GetPixel(1279u, 1023u), mark);
  // The target already holds large pixels of its own, which must give way to the moved ones, size
  // included.
  COrlamoImage target(2000, 1500);
  target = std::move(moved);
  EXPECT_EQ(target.GetWidth(), 1280u);
  EXPECT_EQ(target.GetPixel(1279u, 1023u), mark);
  target.Alloc();
  EXPECT_EQ(target.GetPixel(0u, 0u), black);
}
