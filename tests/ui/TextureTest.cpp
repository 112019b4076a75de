#include "ui/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/OrlamoImage.h"

namespace {

class TextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    m_window = SDL_CreateWindow("t", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
    ASSERT_NE(m_window, nullptr) << SDL_GetError();
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    ASSERT_NE(m_renderer, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_Quit();
  }
  // Presents the texture at the top-left and reads back the rendered pixel, as CColour8's word.
  uint32_t Rendered(CTexture& texture, int x, int y) {
    SDL_RenderClear(m_renderer);
    SDL_Rect whole{0, 0, texture.GetWidth(), texture.GetHeight()};
    SDL_RenderCopy(m_renderer, texture.GetHandle(), nullptr, &whole);
    uint32_t word = 0;
    SDL_Rect one{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(m_renderer, &one, SDL_PIXELFORMAT_ABGR8888, &word, 4), 0) << SDL_GetError();
    return word;
  }

  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
};

// Memory laid out like a locked texture whose rows are longer than the picture.
class PaddedMemory : public CTexture {
 public:
  PaddedMemory(unsigned int width, unsigned int height, unsigned int stride)
      : memory(size_t{stride} * height, CColour8(9, 9, 9, 9)) {
    m_pixels = memory.data();
    m_width = static_cast<uint16_t>(width);
    m_height = static_cast<uint16_t>(height);
    m_stride = stride;
  }
  std::vector<CColour8> memory;
};

TEST_F(TextureTest, HoldsTheImagePixelsInByteOrderRedGreenBlueAlpha) {
  COrlamoImage image(3, 2);
  image.SetPixel(0u, 0u, CColour8(255, 0, 0, 255));
  image.SetPixel(2u, 0u, CColour8(0, 255, 0, 255));
  image.SetPixel(1u, 1u, CColour8(10, 20, 30, 255));
  CTexture texture(m_renderer, image);
  ASSERT_NE(texture.GetHandle(), nullptr);
  uint32_t format = 0;
  ASSERT_EQ(SDL_QueryTexture(texture.GetHandle(), &format, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(format, static_cast<uint32_t>(SDL_PIXELFORMAT_ABGR8888));
  EXPECT_EQ(Rendered(texture, 0, 0), CColour8(255, 0, 0, 255).GetUnsigned());
  EXPECT_EQ(Rendered(texture, 2, 0), CColour8(0, 255, 0, 255).GetUnsigned());
  EXPECT_EQ(Rendered(texture, 1, 1), CColour8(10, 20, 30, 255).GetUnsigned());
}

TEST_F(TextureTest, EmptyImageGivesNoTextureAndNothingLocks) {
  COrlamoImage empty;
  CTexture texture(m_renderer, empty);
  EXPECT_EQ(texture.GetHandle(), nullptr);
  EXPECT_FALSE(texture.Lock());
  EXPECT_FALSE(texture.CopyRows(empty, 0, 1));
  CTexture sized(m_renderer, 5, 3);
  EXPECT_NE(sized.GetHandle(), nullptr);
  EXPECT_EQ(sized.GetWidth(), 5);
  EXPECT_EQ(sized.GetHeight(), 3);
  CTexture none(m_renderer, 0, 3);
  EXPECT_EQ(none.GetHandle(), nullptr);
}

TEST_F(TextureTest, LockPointsThePixelStoreAtTheTextureUntilUnlock) {
  COrlamoImage image(4, 3);
  CTexture texture(m_renderer, image);
  EXPECT_EQ(texture.GetPixelRow(0), nullptr);
  ASSERT_TRUE(texture.Lock());
  EXPECT_FALSE(texture.Lock());
  EXPECT_GE(texture.GetStride(), 4u);
  // Write-only memory: every pixel is written before unlocking.
  CTextureAdapter view(texture);
  view.Fill(CColour8(1, 2, 3, 255));
  view.SetPixel(3u, 2u, CColour8(200, 100, 50, 255));
  EXPECT_EQ(texture.GetPixel(3u, 2u), CColour8(200, 100, 50, 255));
  texture.Unlock();
  EXPECT_FALSE(texture.IsLocked());
  EXPECT_EQ(texture.GetPixelRow(0), nullptr);
  EXPECT_EQ(Rendered(texture, 3, 2), CColour8(200, 100, 50, 255).GetUnsigned());
  EXPECT_EQ(Rendered(texture, 0, 0), CColour8(1, 2, 3, 255).GetUnsigned());
}

TEST_F(TextureTest, CopyRowsWritesOnlyTheBandAndRefusesAnotherWidth) {
  COrlamoImage image(4, 4);
  image.Fill(CColour8(0, 0, 255, 255));
  CTexture texture(m_renderer, image);
  image.Fill(CColour8(0, 255, 0, 255));
  ASSERT_TRUE(texture.CopyRows(image, 1, 2));
  EXPECT_EQ(Rendered(texture, 2, 0), CColour8(0, 0, 255, 255).GetUnsigned());
  EXPECT_EQ(Rendered(texture, 2, 1), CColour8(0, 255, 0, 255).GetUnsigned());
  EXPECT_EQ(Rendered(texture, 2, 2), CColour8(0, 255, 0, 255).GetUnsigned());
  EXPECT_EQ(Rendered(texture, 2, 3), CColour8(0, 0, 255, 255).GetUnsigned());
  // A band reaching past the bottom is cut at the bottom.
  EXPECT_TRUE(texture.CopyRows(image, 3, 100));
  EXPECT_EQ(Rendered(texture, 0, 3), CColour8(0, 255, 0, 255).GetUnsigned());
  EXPECT_FALSE(texture.CopyRows(image, 4, 1));
  COrlamoImage narrow(3, 4);
  EXPECT_FALSE(texture.CopyRows(narrow, 0, 4));
}

TEST_F(TextureTest, ResizeCreatesATextureOnlyForANewSizeAndCountsIt) {
  uint32_t created = 0;
  CTexture::i_resize_counter = &created;
  COrlamoImage image(4, 4);
  CTexture texture(m_renderer, image);
  SDL_Texture* first = texture.GetHandle();
  texture.Resize(4, 4, m_renderer);
  EXPECT_EQ(texture.GetHandle(), first);
  EXPECT_EQ(created, 0u);
  texture.Resize(6, 5, m_renderer);
  EXPECT_EQ(created, 1u);
  EXPECT_EQ(texture.GetWidth(), 6);
  EXPECT_EQ(texture.GetHeight(), 5);
  int w = 0, h = 0;
  ASSERT_EQ(SDL_QueryTexture(texture.GetHandle(), nullptr, nullptr, &w, &h), 0);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 5);
  CTexture::i_resize_counter = nullptr;
}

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
}

TEST(TextureAdapterTest, RectangleViewsClipToTheirParentWithoutShiftingTheirOrigin) {
  COrlamoImage image(6, 6);
  image.Fill(CColour8(0, 0, 0, 255));
  CTextureAdapter whole(image);
  struct Case {
    CRect rect;
    CPoint inside;           // a view point that lands in the picture
    CPoint lands;            // where it lands
    unsigned int width, height;
  };
  auto rect = [](int l, int t, int w, int h) {
    CRect r;
    r.Init(l, t, w, h);
    return r;
  };
  const Case cases[] = {
      {rect(1, 2, 3, 2), CPoint(2, 1), CPoint(3, 3), 3, 2},
      {rect(4, 4, 5, 5), CPoint(1, 1), CPoint(5, 5), 2, 2},
      {rect(-2, -3, 5, 5), CPoint(2, 3), CPoint(0, 0), 5, 5},
  };
  for (const auto& c : cases) {
    image.Fill(CColour8(0, 0, 0, 255));
    CTextureAdapter part(c.rect, whole);
    EXPECT_EQ(part.GetWidth(), c.width);
    EXPECT_EQ(part.GetHeight(), c.height);
    part.SetPixel(c.inside, CColour8(5, 6, 7, 255));
    EXPECT_EQ(image.GetPixel(c.lands), CColour8(5, 6, 7, 255));
    part.Fill(CColour8(1, 2, 3, 255));
    unsigned int painted = 0;
    for (unsigned int i = 0; i < 36; ++i) painted += image.GetPixel(i) == CColour8(1, 2, 3, 255);
    const int l = std::max(c.rect.GetLeft(), 0), t = std::max(c.rect.GetTop(), 0);
    const int r = std::min(c.rect.GetLeft() + c.rect.GetWidth(), 6), b = std::min(c.rect.GetTop() + c.rect.GetHeight(), 6);
    // Rows of a view that starts left of the picture are reached pixel by pixel only.
    if (c.rect.GetLeft() >= 0) {
      EXPECT_EQ(painted, static_cast<unsigned int>((r - l) * (b - t)));
    }
    // Nothing outside the rectangle changed.
    for (unsigned int i = 0; i < 36; ++i) {
      const int x = static_cast<int>(i % 6), y = static_cast<int>(i / 6);
      if (x < l || x >= r || y < t || y >= b) {
        EXPECT_EQ(image.GetPixel(i), CColour8(0, 0, 0, 255)) << x << "," << y;
      }
    }
    EXPECT_EQ(part.GetPixel(CPoint(-1, 0)), CColour8(0, 0, 0, 255));
  }
}

TEST(TextureAdapterTest, ViewsOfAViewShareTheBandOfWrittenRows) {
  COrlamoImage image(8, 10);
  CTextureAdapter whole(image);
  unsigned int first = 0, count = 0;
  EXPECT_FALSE(whole.GetWrittenRows(first, count));
  CRect r;
  r.Init(2, 3, 4, 5);
  CTextureAdapter part(r, whole);
  CRect inner;
  inner.Init(1, 1, 2, 2);
  CTextureAdapter deeper(inner, part);
  deeper.SetPixel(0u, 1u, CColour8(1, 1, 1, 255));  // memory row 5
  part.SetPixel(0u, 0u, CColour8(1, 1, 1, 255));    // memory row 3
  ASSERT_TRUE(whole.GetWrittenRows(first, count));
  EXPECT_EQ(first, 3u);
  EXPECT_EQ(count, 3u);
  // Reading marks nothing; writing through a row pointer marks its row.
  whole.ResetWrittenRows();
  const CTextureAdapter& reader = whole;
  (void)reader.GetPixelRow(9);
  (void)whole.GetPixel(1u, 9u);
  EXPECT_FALSE(whole.GetWrittenRows(first, count));
  whole.GetPixelRow(9)[0] = CColour8(2, 2, 2, 255);
  ASSERT_TRUE(whole.GetWrittenRows(first, count));
  EXPECT_EQ(first, 9u);
  EXPECT_EQ(count, 1u);
}

}  // namespace
