/*
 * Checks the path of pixels from an image or a painted area tree into an SDL texture, and the
 * clipping rules of the views that drawing goes through. The texture tests run on a hidden window
 * with a real renderer, upload or lock pixels, then render the texture and read single pixels
 * back. The adapter tests need no renderer: they draw through views laid over plain memory and
 * compare the whole memory with what should have changed. A texture's pixel rows can be reached
 * only between Lock and Unlock, and views of one picture share one record of the rows written,
 * which tells the caller what to upload.
 */
#include "ui/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/OrlamoImage.h"
#include "tests/support/PaintHarness.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWindow.h"

namespace {

// Builds a rectangle from its top-left corner and its size: Rect(4, 4, 3, 3) covers columns 4 to 6
// and rows 4 to 6.
CRect Rect(int left, int top, int width, int height) {
  CRect rect;
  rect.Init(left, top, width, height);
  return rect;
}

// Owns an SDL session with a hidden 8 x 8 window and its renderer for each test. Pixels read back
// must lie inside that window, so a test with a larger picture has to replace both.
class TextureTest : public ::testing::Test {
 protected:
  // A failed assertion here skips the test body, but TearDown still runs, so both pointers start
  // as null and are checked there.
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("t", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  }
  // The renderer goes before its window, and both before SDL_Quit. Textures local to a test body
  // are already destroyed by then, while their renderer was still alive.
  void TearDown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  // Presents the texture at the top-left and reads back the rendered pixel, as CColour8's word.
  uint32_t Rendered(CTexture& texture, int x, int y) {
    // Clearing first keeps an earlier call's pixels from showing through transparent ones.
    SDL_RenderClear(renderer_);
    // The target rectangle has the texture's own size, so nothing is scaled and window pixel (x,
    // y) is texture pixel (x, y).
    SDL_Rect whole{0, 0, texture.GetWidth(), texture.GetHeight()};
    SDL_RenderCopy(renderer_, texture.GetHandle(), nullptr, &whole);
    uint32_t word = 0;
    SDL_Rect one{x, y, 1, 1};
    // In this format the word holds alpha in its top byte and red in its lowest, which lets
    // callers compare it with GetUnsigned. The final 4 is the row length in bytes for the single
    // pixel read.
    EXPECT_EQ(SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ABGR8888, &word, 4), 0) << SDL_GetError();
    return word;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// Memory laid out like a locked texture whose rows are longer than the picture.
class PaddedMemory : public CTexture {
 public:
  // Points the inherited pixel store at the vector, as if the texture were locked, without any SDL
  // texture. The stride counts pixels, not bytes, and the vector must not be resized afterwards,
  // or the stored pointer would dangle. Every pixel starts as (9, 9, 9, 9), so a write into the
  // padding can be seen.
  PaddedMemory(unsigned int width, unsigned int height, unsigned int stride)
      : memory(size_t{stride} * height, CColour8(9, 9, 9, 9)) {
    m_pixels = memory.data();
    m_width = static_cast<uint16_t>(width);
    m_height = static_cast<uint16_t>(height);
    m_stride = stride;
  }
  std::vector<CColour8> memory;
};

// The third colour has a different value in each channel, so any swap of channels shows. The
// positions differ in both column and row, so a mirrored or shifted upload fails as well.
TEST_F(TextureTest, HoldsTheImagePixelsInByteOrderRedGreenBlueAlpha) {
  COrlamoImage image(3, 2);
  image.SetPixel(0u, 0u, CColour8(255, 0, 0, 255));
  image.SetPixel(2u, 0u, CColour8(0, 255, 0, 255));
  image.SetPixel(1u, 1u, CColour8(10, 20, 30, 255));
  CTexture texture(renderer_, image);
  ASSERT_NE(texture.GetHandle(), nullptr);
  uint32_t format = 0;
  ASSERT_EQ(SDL_QueryTexture(texture.GetHandle(), &format, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(format, static_cast<uint32_t>(SDL_PIXELFORMAT_ABGR8888));
  EXPECT_EQ(Rendered(texture, 0, 0), CColour8(255, 0, 0, 255).GetUnsigned());
  EXPECT_EQ(Rendered(texture, 2, 0), CColour8(0, 255, 0, 255).GetUnsigned());
  EXPECT_EQ(Rendered(texture, 1, 1), CColour8(10, 20, 30, 255).GetUnsigned());
}

// An empty image or a single zero side leaves the handle null, and Lock and CopyRows then report
// false. The 5 x 3 texture shows that a size alone, without an image, is enough to create one.
TEST_F(TextureTest, EmptyImageGivesNoTextureAndNothingLocks) {
  COrlamoImage empty;
  CTexture texture(renderer_, empty);
  EXPECT_EQ(texture.GetHandle(), nullptr);
  EXPECT_FALSE(texture.Lock());
  EXPECT_FALSE(texture.CopyRows(empty, 0, 1));
  CTexture sized(renderer_, 5, 3);
  EXPECT_NE(sized.GetHandle(), nullptr);
  EXPECT_EQ(sized.GetWidth(), 5);
  EXPECT_EQ(sized.GetHeight(), 3);
  CTexture none(renderer_, 0, 3);
  EXPECT_EQ(none.GetHandle(), nullptr);
}

// Outside a lock there is no pixel memory to reach, so GetPixelRow gives null both before Lock and
// after Unlock.
TEST_F(TextureTest, LockPointsThePixelStoreAtTheTextureUntilUnlock) {
  COrlamoImage image(4, 3);
  CTexture texture(renderer_, image);
  EXPECT_EQ(texture.GetPixelRow(0), nullptr);
  ASSERT_TRUE(texture.Lock());
  // Locks do not nest: a second Lock is refused while the first one holds.
  EXPECT_FALSE(texture.Lock());
  // SDL may pad the rows, so the stride is at least the width of 4 but need not equal it.
  EXPECT_GE(texture.GetStride(), 4u);
  // Write-only memory: every pixel is written before unlocking.
  CTextureAdapter view(texture);
  view.Fill(CColour8(1, 2, 3, 255));
  view.SetPixel(3u, 2u, CColour8(200, 100, 50, 255));
  // This reads back memory the test has just written itself; what a locked texture held before the
  // lock is not to be relied on.
  EXPECT_EQ(texture.GetPixel(3u, 2u), CColour8(200, 100, 50, 255));
  texture.Unlock();
  EXPECT_FALSE(texture.IsLocked());
  EXPECT_EQ(texture.GetPixelRow(0), nullptr);
  EXPECT_EQ(Rendered(texture, 3, 2), CColour8(200, 100, 50, 255).GetUnsigned());
  EXPECT_EQ(Rendered(texture, 0, 0), CColour8(1, 2, 3, 255).GetUnsigned());
}

// The texture is made from the blue image before the image turns green, so green in the texture
// can only have come through CopyRows. A start of 1 and a count of 2 change rows 1 and 2 and leave
// rows 0 and 3 blue.
TEST_F(TextureTest, CopyRowsWritesOnlyTheBandAndRefusesAnotherWidth) {
  COrlamoImage image(4, 4);
  image.Fill(CColour8(0, 0, 255, 255));
  CTexture texture(renderer_, image);
  image.Fill(CColour8(0, 255, 0, 255));
  ASSERT_TRUE(texture.CopyRows(image, 1, 2));
  EXPECT_EQ(Rendered(texture, 2, 0), CColour8(0, 0, 255, 255).GetUnsigned());
  EXPECT_EQ(Rendered(texture, 2, 1), CColour8(0, 255, 0, 255).GetUnsigned());
  EXPECT_EQ(Rendered(texture, 2, 2), CColour8(0, 255, 0, 255).GetUnsigned());
  EXPECT_EQ(Rendered(texture, 2, 3), CColour8(0, 0, 255, 255).GetUnsigned());
  // A band reaching past the bottom is cut at the bottom.
  EXPECT_TRUE(texture.CopyRows(image, 3, 100));
  EXPECT_EQ(Rendered(texture, 0, 3), CColour8(0, 255, 0, 255).GetUnsigned());
  // A band that starts at the height, here row 4 of 4, has no row to copy and is refused, unlike
  // the band above that starts inside and is only shortened.
  EXPECT_FALSE(texture.CopyRows(image, 4, 1));
  COrlamoImage narrow(3, 4);
  EXPECT_FALSE(texture.CopyRows(narrow, 0, 4));
}

// The window's texture shows its pixels by their alpha over the cleared (black) window: text
// rendered onto a transparent brush keeps its colour where the glyph does not cover, and that
// colour must not fill the whole text box.
TEST_F(TextureTest, TheWindowTextureShowsTransparentPixelsAsTheClearedWindow) {
  // The first pixel has colour but zero alpha and must come out black. The third blends by
  // 128/255: red 200 gives about 100 and blue 100 gives about 50, and the tolerance of 2 allows
  // for the renderer's rounding.
  CTexture texture(renderer_, 3, 1);
  COrlamoImage image(3, 1);
  image.SetPixel(0u, 0u, CColour8(200, 200, 200, 0));
  image.SetPixel(1u, 0u, CColour8(200, 200, 200, 255));
  image.SetPixel(2u, 0u, CColour8(200, 0, 100, 128));
  ASSERT_TRUE(texture.CopyRows(image, 0, 1));
  EXPECT_EQ(Rendered(texture, 0, 0), CColour8(0, 0, 0, 255).GetUnsigned());
  EXPECT_EQ(Rendered(texture, 1, 0), CColour8(200, 200, 200, 255).GetUnsigned());
  const CColour8 half(Rendered(texture, 2, 0));
  EXPECT_NEAR(half.GetRed(), 100, 2);
  EXPECT_NEAR(half.GetBlue(), 50, 2);
}

// The counter rises only when Resize makes a texture. The constructor's own texture is not
// counted, as the 0 after the first Resize shows.
TEST_F(TextureTest, ResizeMakesATextureOnlyForANewNonEmptySizeAndCountsIt) {
  uint32_t created = 0;
  support::TestWindow window;
  window.on_texture_resized = [&] { ++created; };
  COrlamoImage image(4, 4);
  image.Fill(CColour8(3, 4, 5, 255));
  CTexture texture(renderer_, image);
  SDL_Texture* first = texture.GetHandle();
  // The same size keeps the texture and its pixels.
  EXPECT_FALSE(texture.Resize(4, 4, renderer_));
  EXPECT_EQ(texture.GetHandle(), first);
  EXPECT_EQ(Rendered(texture, 3, 3), CColour8(3, 4, 5, 255).GetUnsigned());
  EXPECT_EQ(created, 0u);
  // A new size drops the old pixels along with the old texture, so only the dimensions are checked
  // here.
  EXPECT_TRUE(texture.Resize(6, 5, renderer_));
  EXPECT_EQ(created, 1u);
  int w = 0, h = 0;
  ASSERT_EQ(SDL_QueryTexture(texture.GetHandle(), nullptr, nullptr, &w, &h), 0);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 5);
  // A zero side or no renderer: no texture, the size recorded, nothing counted.
  struct Case {
    unsigned int width, height;
    bool renderer;
  };
  for (const Case& c : {Case{0, 5, true}, Case{7, 0, true}, Case{7, 5, false}}) {
    // The case before left no texture, so each round first restores one, and the count is taken
    // after that. The Resize under test then really has a texture to give up.
    texture.Resize(6, 5, renderer_);
    ASSERT_NE(texture.GetHandle(), nullptr);
    const uint32_t before = created;
    EXPECT_FALSE(texture.Resize(c.width, c.height, c.renderer ? renderer_ : nullptr));
    EXPECT_EQ(texture.GetHandle(), nullptr);
    EXPECT_EQ(texture.GetWidth(), c.width);
    EXPECT_EQ(texture.GetHeight(), c.height);
    EXPECT_EQ(created, before);
    EXPECT_FALSE(texture.Lock());
  }
}

// A missing path, a folder and a file that cannot be decoded each leave the old texture in place.
// Only a picture that decodes replaces it, and the texture then takes the picture's size, 3 x 2
// instead of 5 x 5.
TEST_F(TextureTest, LoadReplacesTheTextureByAPictureFileAndIgnoresWhatIsNoFile) {
  support::TempDir folder("texture");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ABGR8888);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 10, 200, 30, 255));
  ASSERT_EQ(SDL_SaveBMP(surface, (folder.Path() / "p.bmp").c_str()), 0);
  SDL_FreeSurface(surface);
  folder.Write("broken.bmp", "not a picture");

  CTexture texture(renderer_, 5, 5);
  SDL_Texture* before = texture.GetHandle();
  texture.Load(folder.Path() / "missing.bmp", renderer_);
  texture.Load(folder.Path(), renderer_);
  testing::internal::CaptureStdout();
  texture.Load(folder.Path() / "broken.bmp", renderer_);
  // rfind with position 0 can match only at the start, so this checks how the output begins
  // without fixing the library's own wording after it.
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("IMG_Load error: ", 0), 0u);
  EXPECT_EQ(texture.GetHandle(), before);
  EXPECT_EQ(texture.GetWidth(), 5);

  texture.Load(folder.Path() / "p.bmp", renderer_);
  ASSERT_NE(texture.GetHandle(), nullptr);
  EXPECT_EQ(texture.GetWidth(), 3);
  EXPECT_EQ(texture.GetHeight(), 2);
  EXPECT_EQ(Rendered(texture, 2, 1), CColour8(10, 200, 30, 255).GetUnsigned());
}

TEST_F(TextureTest, AFramePaintedThroughTheAreaTreeReachesTheWindowTexture) {
  // The fixture's 8 x 8 window is too small to read back pixel (35, 22). The new window and
  // renderer go into the same members, so TearDown destroys them.
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  window_ = SDL_CreateWindow("t", 0, 0, 40, 30, SDL_WINDOW_HIDDEN);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  support::PaintHarness harness(40, 30);
  harness.Root().SetColourBrush(CColour8(0, 0, 90, 255));
  auto* box = harness.Add<CArea2>(harness.Root(), 10u, 5u);
  // The 10 x 5 box covers columns 30 to 39 and rows 20 to 24. Pixel (35, 22) therefore lies in it
  // and (29, 22) just left of it.
  box->SetTopLeft(CPoint(30, 20));
  box->SetColourBrush(CColour8(250, 120, 0, 255));
  ASSERT_TRUE(harness.Frame());

  CTexture texture(renderer_, 40, 30);
  unsigned int first = 0, count = 0;
  // Only the band of rows the frame has written is uploaded. On this first frame it must reach the
  // top row, since pixel (0, 0) is checked below.
  ASSERT_TRUE(harness.WrittenRows(first, count));
  ASSERT_TRUE(texture.CopyRows(harness.Picture(), first, count));
  EXPECT_EQ(Rendered(texture, 35, 22), CColour8(250, 120, 0, 255).GetUnsigned());
  EXPECT_EQ(Rendered(texture, 29, 22), CColour8(0, 0, 90, 255).GetUnsigned());
  EXPECT_EQ(Rendered(texture, 0, 0), CColour8(0, 0, 90, 255).GetUnsigned());

  // The frame can also paint straight into the locked texture.
  box->SetColourBrush(CColour8(1, 2, 3, 255));
  // The harness paints no second frame, so the box's new colour can reach the texture only through
  // this lock. Pixel (39, 24), read back at the end, is the box's last one and shows that the
  // painting reaches the far corner.
  ASSERT_TRUE(texture.Lock());
  CTextureAdapter locked(texture);
  CTextureAdapter view(CRect(40, 30), locked);
  harness.Root().PaintRecursive(view, CPoint(0, 0), false);
  texture.Unlock();
  EXPECT_EQ(Rendered(texture, 39, 24), CColour8(1, 2, 3, 255).GetUnsigned());
}

// The picture is 3 wide in rows of 5, so row 2 starts at memory index 10, and columns 3 and 4 are
// padding that must keep their first value.
TEST(TextureAdapterTest, RowsFollowTheStrideAndThePaddingIsNeverWritten) {
  PaddedMemory memory(3, 4, 5);
  CTextureAdapter view(memory);
  EXPECT_EQ(view.GetWidth(), 3);
  EXPECT_EQ(view.GetPixelRow(2), memory.memory.data() + 10);
  view.Fill(CColour8(1, 1, 1, 255));
  view.FillRect(CColour8(7, 7, 7, 255), CRect(1, 1, 2, 2));
  for (unsigned int y = 0; y < 4; ++y) {
    for (unsigned int x = 0; x < 5; ++x) {
      const CColour8 got = memory.memory[y * 5 + x];
      if (x >= 3) {
        EXPECT_EQ(got, CColour8(9, 9, 9, 9)) << x << "," << y;
      } else if (x >= 1 && y >= 1 && y <= 2) {
        EXPECT_EQ(got, CColour8(7, 7, 7, 255)) << x << "," << y;
      } else {
        EXPECT_EQ(got, CColour8(1, 1, 1, 255)) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(view.GetPixel(4u), CColour8(7, 7, 7, 255));  // index 4 is (1, 1), not memory[4]
  // The part covers columns 1 and 2 of rows 1 to 3. Its last pixel is memory index 17, and index
  // 18 right after it is already padding.
  CTextureAdapter part(Rect(1, 1, 2, 3), view);
  part.Fill(CColour8(8, 8, 8, 255));
  EXPECT_EQ(memory.memory[3 * 5 + 2], CColour8(8, 8, 8, 255));
  EXPECT_EQ(memory.memory[3 * 5 + 3], CColour8(9, 9, 9, 9));
}

// A sub-view's rectangle is in the coordinates of the whole picture, whatever view it comes from.
TEST(TextureAdapterTest, ASubViewLiesWhereItsRectangleSaysNotOffsetByItsParent) {
  COrlamoImage image(40, 40);
  CTextureAdapter whole(image);
  CTextureAdapter outer(Rect(5, 5, 30, 30), whole);
  CTextureAdapter inner(Rect(10, 10, 20, 20), outer);
  EXPECT_EQ(inner.GetRectangle(), Rect(10, 10, 40, 40));
  EXPECT_EQ(inner.GetWidth(), 20);
  // The parent view starts at (5, 5). If its offset were added, this pixel would land on (15, 15),
  // which is why that place is checked to be still black.
  inner.SetPixel(0u, 0u, CColour8(1, 2, 3, 255));
  EXPECT_EQ(image.GetPixel(10u, 10u), CColour8(1, 2, 3, 255));
  EXPECT_EQ(image.GetPixel(15u, 15u), CColour8(0, 0, 0, 255));
}

// Views are cut to their parent view: a rectangle reaching past it keeps its size and its pixel
// (0, 0) where it belongs, and only the part inside is reached, by pixels, rows and drawing alike.
TEST(TextureAdapterTest, ASubViewReachesOnlyThePartOfItsRectangleInsideItsParent) {
  const CColour8 c_sentinel(9, 9, 9, 255), c_paint(1, 2, 3, 255);
  struct Case {
    const char* name;
    CRect parent, rect, visible;
  };
  // Each visible rectangle is the overlap of the other two. In the third case the parent starts at
  // column and row 2, and the view spans columns 0 to 4 and rows -3 to 4, so columns 2 to 4 and
  // rows 2 to 4 remain, 3 x 3.
  const Case cases[] = {
      {"inside", Rect(2, 2, 10, 10), Rect(4, 4, 3, 3), Rect(4, 4, 3, 3)},
      {"past the right and bottom", Rect(2, 2, 10, 10), Rect(9, 8, 6, 6), Rect(9, 8, 3, 4)},
      {"past the left and top", Rect(2, 2, 10, 10), Rect(0, -3, 5, 8), Rect(2, 2, 3, 3)},
      {"around the parent", Rect(2, 2, 10, 10), Rect(-5, -5, 30, 30), Rect(2, 2, 10, 10)},
      {"past the picture", Rect(0, 0, 16, 16), Rect(12, 12, 10, 10), Rect(12, 12, 4, 4)},
      {"beside the parent", Rect(2, 2, 4, 4), Rect(7, 2, 3, 3), Rect(0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COrlamoImage image(16, 16);
    image.Fill(c_sentinel);
    CTextureAdapter whole(image);
    CTextureAdapter parent(c.parent, whole);
    CTextureAdapter view(c.rect, parent);
    // The view still reports the size it was asked for, not the visible one, so drawing code can
    // lay itself out without knowing about the cut.
    EXPECT_EQ(view.GetWidth(), c.rect.GetWidth());
    EXPECT_EQ(view.GetHeight(), c.rect.GetHeight());
    // A fill, a corner-to-corner line and a rectangle larger than the view must each stop at the
    // visible part; one stray pixel from any of them would replace the sentinel.
    view.Fill(c_paint);
    view.DrawLine(0, 0, c.rect.GetWidth() - 1, c.rect.GetHeight() - 1, c_paint);
    view.FillRect(c_paint, CRect(-4, -4, 100, 100));
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool inside = c.visible.Contains(CPoint(x, y));
        EXPECT_EQ(image.GetPixel(CPoint(x, y)), inside ? c_paint : c_sentinel) << x << "," << y;
      }
    }
    // Reading follows the same cut: pixel (0, 0) of the view is the rectangle's top-left.
    const CPoint origin = c.rect.GetTopLeft();
    // Where the view's top-left is hidden, as at (0, -3) in the third case, reading gives the
    // clear colour and not the nearest visible pixel.
    EXPECT_EQ(view.GetPixel(CPoint(0, 0)), c.visible.Contains(origin) ? c_paint : CColour8(0u));
  }
}

// A coordinate outside the view reads as fully clear, while an index at or past the end reads as
// opaque black. Callers that look at alpha must know the two apart.
TEST(TextureAdapterTest, AccessOutsideAViewGivesBlackAndWritesNothing) {
  COrlamoImage image(8, 8);
  image.Fill(CColour8(5, 5, 5, 255));
  CTextureAdapter whole(image);
  CTextureAdapter view(Rect(2, 2, 3, 2), whole);
  const CColour8 c_clear(0u), c_black(0, 0, 0, 255);
  EXPECT_EQ(view.GetPixel(CPoint(-1, 0)), c_clear);
  EXPECT_EQ(view.GetPixel(CPoint(0, -1)), c_clear);
  EXPECT_EQ(view.GetPixel(CPoint(3, 0)), c_clear);
  // Column 3 of a view 3 wide must not run on into the next row, where index 3 would be pixel (0,
  // 1).
  EXPECT_EQ(view.GetPixel(3u, 0u), c_clear);
  EXPECT_EQ(view.GetPixel(0u, 2u), c_clear);
  EXPECT_EQ(view.GetPixel(6u), c_black);  // index width x height
  EXPECT_EQ(view.GetPixel(5u), CColour8(5, 5, 5, 255));
  // Each of these writes is just outside the view, past the last index, to the right and to the
  // left, and the image must stay as it was.
  view.SetPixel(6u, CColour8(1, 1, 1, 255));
  view.SetPixel(3u, 0u, CColour8(1, 1, 1, 255));
  view.SetPixel(CPoint(-1, 1), CColour8(1, 1, 1, 255));
  EXPECT_EQ(image, [] {
    COrlamoImage same(8, 8);
    same.Fill(CColour8(5, 5, 5, 255));
    return same;
  }());
  EXPECT_EQ(view.GetPixelRow(2), nullptr);
  // The view starts at column 2, row 2, so its row 1 is image row 3: 3 * 8 + 2 = 26 pixels from
  // the start.
  EXPECT_EQ(view.GetPixelRow(1), image.GetData() + 3 * 8 + 2);
}

// Assigning a picture writes its pixels through the view and does not point the view at the
// picture. Pixels of the view that a smaller picture does not reach keep their old colour.
TEST(TextureAdapterTest, AssigningAPictureCopiesItIntoTheTopLeftCutToTheView) {
  const CColour8 c_old(7, 7, 7, 255), c_new(200, 100, 0, 255);
  struct Case {
    const char* name;
    unsigned int width, height;
    CRect changed;  // in picture coordinates
  };
  const Case cases[] = {
      {"smaller", 2, 1, Rect(3, 2, 2, 1)},
      {"larger", 9, 9, Rect(3, 2, 4, 3)},
      {"wider and lower", 9, 2, Rect(3, 2, 4, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COrlamoImage image(10, 10);
    image.Fill(c_old);
    CTextureAdapter whole(image);
    CTextureAdapter view(Rect(3, 2, 4, 3), whole);
    COrlamoImage picture(c.width, c.height);
    picture.Fill(c_new);
    view = picture;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        EXPECT_EQ(image.GetPixel(CPoint(x, y)), c.changed.Contains(CPoint(x, y)) ? c_new : c_old) << x << "," << y;
  }
}

TEST(TextureAdapterTest, CopySubImageTakesTheRectangleCutToTheViewAndTheTarget) {
  COrlamoImage image(10, 10);
  // Red holds the pixel's index, so each pixel tells where it came from. View pixel (1, 1) is
  // image pixel (3, 4) and carries red 43.
  for (unsigned int i = 0; i < 100; ++i) image.SetPixel(i, CColour8(static_cast<int>(i), 0, 0, 255));
  CTextureAdapter whole(image);
  CTextureAdapter view(Rect(2, 3, 5, 4), whole);
  const CColour8 c_untouched(0, 0, 77, 255);
  struct Case {
    CRect rect;
    unsigned int target_width, target_height;
    unsigned int columns, rows;  // copied into the target's top-left
  };
  // Rect(3, 2, 9, 9) starts inside the 5 x 4 view and is cut to the 2 columns and 2 rows left
  // there. A rectangle that starts left of the view copies nothing at all, although part of it
  // would lie inside, and so does one that starts past the right edge.
  const Case cases[] = {
      {Rect(1, 1, 2, 2), 5, 5, 2, 2},   {Rect(3, 2, 9, 9), 5, 5, 2, 2},  {Rect(0, 0, 5, 4), 3, 2, 3, 2},
      {Rect(-1, 0, 3, 3), 5, 5, 0, 0},  {Rect(5, 0, 1, 1), 5, 5, 0, 0},
  };
  for (const Case& c : cases) {
    COrlamoImage target(c.target_width, c.target_height);
    target.Fill(c_untouched);
    view.CopySubImage(target, c.rect);
    for (unsigned int y = 0; y < c.target_height; ++y) {
      for (unsigned int x = 0; x < c.target_width; ++x) {
        const CColour8 expected = (x < c.columns && y < c.rows)
                                      ? image.GetPixel(2u + c.rect.GetLeft() + x, 3u + c.rect.GetTop() + y)
                                      : c_untouched;
        EXPECT_EQ(target.GetPixel(x, y), expected) << c.rect.GetLeft() << "," << c.rect.GetTop() << " " << x << "," << y;
      }
    }
  }
}

// The record is one band and not a list of rows: writes to rows 5 and 3 give a first row of 3 and
// a count of 3, with the untouched row 4 included. The order of the writes does not matter.
TEST(TextureAdapterTest, ViewsOfAViewShareTheBandOfWrittenRows) {
  COrlamoImage image(8, 10);
  CTextureAdapter whole(image);
  unsigned int first = 0, count = 0;
  EXPECT_FALSE(whole.GetWrittenRows(first, count));
  CTextureAdapter part(Rect(2, 3, 4, 5), whole);
  CTextureAdapter deeper(Rect(3, 4, 2, 2), part);
  deeper.SetPixel(0u, 1u, CColour8(1, 1, 1, 255));  // memory row 5
  part.SetPixel(0u, 0u, CColour8(1, 1, 1, 255));    // memory row 3
  ASSERT_TRUE(whole.GetWrittenRows(first, count));
  EXPECT_EQ(first, 3u);
  EXPECT_EQ(count, 3u);
  // Reading marks nothing; writing through a row pointer marks its row.
  whole.ResetWrittenRows();
  // The const reference picks the reading form of GetPixelRow. The other form marks the row when
  // it hands out the pointer, because the view cannot see what is later stored through it.
  const CTextureAdapter& reader = whole;
  (void)reader.GetPixelRow(9);
  (void)whole.GetPixel(1u, 9u);
  EXPECT_FALSE(whole.GetWrittenRows(first, count));
  whole.GetPixelRow(9)[0] = CColour8(2, 2, 2, 255);
  ASSERT_TRUE(whole.GetWrittenRows(first, count));
  EXPECT_EQ(first, 9u);
  EXPECT_EQ(count, 1u);
}

// Drawing through a view whose parent hides some of its rows whole takes those rows as scratch:
// nothing reaches the memory there, nothing is marked written, and each hand-out reads clear again.
TEST(TextureAdapterTest, ARowItsParentHidesWholeIsAScratchRowThatReadsClearAndKeepsNothing) {
  const CColour8 c_sentinel(9, 9, 9, 255), c_paint(1, 2, 3, 255), c_clear(0u);
  COrlamoImage image(8, 8);
  image.Fill(c_sentinel);
  CTextureAdapter whole(image);
  CTextureAdapter parent(Rect(0, 2, 8, 4), whole);  // memory rows 2..5
  CTextureAdapter view(Rect(1, 0, 4, 8), parent);   // its rows 0, 1, 6 and 7 are hidden
  for (unsigned int row : {0u, 1u, 6u, 7u}) {
    CColour8* pixels = view.GetPixelRow(row);
    ASSERT_NE(pixels, nullptr) << row;
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixels[x], c_clear) << row;
    for (int x = 0; x < 4; ++x) pixels[x] = c_paint;
    // Asking for the row again must clear the paint just stored, so nothing drawn on one hidden
    // row can show up in a later drawing step.
    EXPECT_EQ(view.GetPixelRow(row)[0], c_clear) << row;
  }
  // A row past the view's own height gives null, unlike a hidden row inside it, so a caller
  // looping over the view's height gets a usable pointer each time.
  EXPECT_EQ(view.GetPixelRow(8), nullptr);
  const CTextureAdapter& reader = view;
  EXPECT_EQ(reader.GetPixelRow(0), nullptr) << "reading a hidden row still goes pixel by pixel";
  unsigned int first = 0, count = 0;
  EXPECT_FALSE(whole.GetWrittenRows(first, count));
  EXPECT_EQ(image, [&] {
    COrlamoImage same(8, 8);
    same.Fill(c_sentinel);
    return same;
  }());

  // A picture laid over the whole view lands only on the rows shown.
  COrlamoImage ink(4, 8);
  ink.Fill(c_paint);
  // The picture is as large as the view, but only rows 2 to 5 and columns 1 to 4 may change. The
  // written band must be those 4 rows and not all 8.
  view.BlendText(CPoint(0, 0), ink);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(image.GetPixel(CPoint(x, y)), y >= 2 && y < 6 && x >= 1 && x < 5 ? c_paint : c_sentinel) << x << "," << y;
  ASSERT_TRUE(whole.GetWrittenRows(first, count));
  EXPECT_EQ(first, 2u);
  EXPECT_EQ(count, 4u);

  // A view beside its parent shows no row at all.
  whole.ResetWrittenRows();
  // This view starts at column 9 while its parent ends at column 7, so every row is a scratch row.
  // Filling it and writing through a row pointer must both leave the written band empty.
  CTextureAdapter beside(Rect(9, 2, 3, 2), parent);
  ASSERT_NE(beside.GetPixelRow(0), nullptr);
  beside.Fill(c_sentinel);
  beside.GetPixelRow(1)[0] = c_sentinel;
  EXPECT_FALSE(whole.GetWrittenRows(first, count));
}

}  // namespace
