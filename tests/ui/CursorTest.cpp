// Two-colour cursor bitmaps made from skin pictures, and the cursor manager that shows them.
#include "ui/Cursor.h"

#include <gtest/gtest.h>

#include "tests/support/ImageHelpers.h"
#include "ui/CursorManager.h"
#include "ui/SkinManager.h"

namespace {

// The size passed to the constructor is a limit, not a target: a larger picture is cut to it and a
// smaller one is not enlarged. Only the width is rounded down to whole groups of eight, since SDL
// takes cursor widths in multiples of eight.
TEST(CostumCursorTest, TheBitmapIsAtMostTheSizeAskedItsWidthAMultipleOfEight) {
  struct Case {
    unsigned int picture_width, picture_height, width, height;
  };
  // A width of 20 gives 16 while a height of 20 stays 20; a width of 7 rounds down to 0 although
  // the height of 5 is kept.
  const Case cases[] = {{40, 40, 32, 32}, {20, 20, 16, 20}, {7, 5, 0, 5}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    const CCostumCursor cursor(support::Solid(c.picture_width, c.picture_height, CColour8(0, 0, 0, 255)), 32, 32);
    EXPECT_EQ(cursor.GetWidth(), c.width) << c.picture_width;
    EXPECT_EQ(cursor.GetHeight(), c.height) << c.picture_width;
  }
  // An empty bitmap makes no SDL cursor.
  EXPECT_EQ(CCostumCursor(COrlamoImage(), 32, 32).Create(), nullptr);
}

// Black and visible are separate answers: a clear pixel counts as neither black nor white, even
// when its colour channels are all 0.
TEST(CostumCursorTest, DarkPixelsAreBlackLightOnesWhiteAndClearOnesTransparent) {
  struct Case {
    CColour8 pixel;
    bool visible, black;
  };
  const Case cases[] = {
      {CColour8(200, 100, 80, 255), true, true},    // a sum of 380 is still black
      {CColour8(200, 100, 81, 255), true, false},   // 381 is white
      {CColour8(0, 0, 0, 1), true, true},           // any alpha shows
      {CColour8(0, 0, 0, 0), false, false},         // clear
      {CColour8(255, 255, 255, 0), false, false},
      {CColour8(255, 255, 255, 255), true, false},
      {CColour8(10, 10, 10, 128), true, true},
      {CColour8(255, 255, 255, 128), true, false},
  };
  // The eight cases fill exactly one row, and 8 is the smallest width that does not round down to
  // 0. A ninth case would need a picture 16 wide. Row 0 stays clear, so a mix-up of rows would
  // show.
  COrlamoImage picture(8, 2);
  picture.Fill(CColour8(0, 0, 0, 0));
  for (unsigned int x = 0; x < 8; ++x) picture.SetPixel(x, 1u, cases[x].pixel);
  const CCostumCursor cursor(picture, 32, 32);
  ASSERT_EQ(cursor.GetWidth(), 8u);
  ASSERT_EQ(cursor.GetHeight(), 2u);
  for (unsigned int x = 0; x < 8; ++x) {
    EXPECT_FALSE(cursor.IsVisible(x, 0));
    EXPECT_EQ(cursor.IsVisible(x, 1), cases[x].visible) << x;
    EXPECT_EQ(cursor.IsBlack(x, 1), cases[x].black) << x;
  }
  EXPECT_FALSE(cursor.IsVisible(8, 1));  // outside
}

// Under SDL's dummy video driver, which makes no SDL cursors at all: what is built and chosen.
class CursorManagerVideoTest : public ::testing::Test {
 protected:
  // Video has to be up before a test sets a pointer. A failed assertion here makes the test body
  // be skipped.
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    CSkinManager::Instance().Load(std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources" / "skin");
  }
  // The manager is a singleton that outlives each test, so its cursors are released while SDL
  // video is still running.
  void TearDown() override {
    CCursorManager::Instance().Release();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

TEST_F(CursorManagerVideoTest, KeptBitmapsAreBuiltOnceFromTheSkin) {
  CCursorManager& cursors = CCursorManager::Instance();
  cursors.Set(POINTER_HAND_GRAB);
  const CCostumCursor* bitmap = cursors.GetBitmap(POINTER_HAND_GRAB);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->GetWidth(), 32u);
  cursors.Set(POINTER_HAND_GRAB);
  // The address is compared, not the pixels, because a bitmap built a second time would look the
  // same.
  EXPECT_EQ(cursors.GetBitmap(POINTER_HAND_GRAB), bitmap);
  EXPECT_EQ(cursors.Get(), POINTER_HAND_GRAB);

  // Every skin cursor is drawn from a shipped picture with something to show.
  for (TPointerType type : {POINTER_DROP_DENIED, POINTER_TRASH, POINTER_SIZE_DIAGONAL_LEFT,
                            POINTER_SIZE_DIAGONAL_RIGHT, POINTER_SIZE_LEFT_RIGHT, POINTER_SIZE_TOP_BOTTOM}) {
    cursors.Set(type);
    const CCostumCursor* made = cursors.GetBitmap(type);
    ASSERT_NE(made, nullptr) << type;
    EXPECT_EQ(made->GetWidth(), 32u) << type;
    bool black = false, white = false;
    for (unsigned int y = 0; y < 32; ++y) {
      for (unsigned int x = 0; x < 32; ++x) {
        black = black || made->IsBlack(x, y);
        // IsBlack is false for transparent pixels too, so white also needs the pixel to be
        // visible.
        white = white || (made->IsVisible(x, y) && !made->IsBlack(x, y));
      }
    }
    EXPECT_TRUE(black && white) << type;
    EXPECT_EQ(cursors.Get(), type);
  }
}

TEST_F(CursorManagerVideoTest, ValuesOutsideTheTableShowTheArrow) {
  CCursorManager& cursors = CCursorManager::Instance();
  for (int value : {15, 999, 1004, -1}) {
    // Starting from another pointer each time proves that the arrow comes from the bad value and
    // is not left over from the previous round.
    cursors.Set(POINTER_TRASH);
    cursors.Set(static_cast<TPointerType>(value));
    EXPECT_EQ(cursors.Get(), POINTER_ARROW) << value;
  }
  // A valid value after the bad ones is taken as usual, so the fallback does not stick.
  cursors.Set(POINTER_HAND);
  EXPECT_EQ(cursors.Get(), POINTER_HAND);
}

// The frame frees the cursor before SDL shuts down; afterwards nothing reaches SDL.
TEST(CursorManagerLifetimeTest, ReleasingBeforeSdlQuitsIsClean) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  CSkinManager::Instance().Load(std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources" / "skin");
  CCursorManager::Instance().Set(POINTER_TRASH);
  CCursorManager::Instance().Release();
  // The second call finds nothing left to free and must do no harm.
  CCursorManager::Instance().Release();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  CCursorManager::Instance().Set(POINTER_HAND_GRAB);  // no video: only the choice is kept
  EXPECT_EQ(CCursorManager::Instance().Get(), POINTER_HAND_GRAB);
  CCursorManager::Instance().Release();
}

}  // namespace
