#include "personality/GoboPictures.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "core/SurfaceAdapter.h"
#include "personality/BaseGobo.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// Gobos over small BMP files, and a clock that moves 1 ms for each reading, so each decode costs
// exactly 1 ms of a frame's budget.
class GoboPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    COrlamoImage picture(4, 4);
    picture.Fill(CColour8(10, 200, 30, 255), false);
    CSurfaceAdapter surface(4, 4);
    surface.ImageToSurface(picture, surface.Get());
    for (int n = 0; n < 12; ++n) {
      const std::filesystem::path file = folder.Path() / ("g" + std::to_string(n) + ".bmp");
      ASSERT_EQ(SDL_SaveBMP(surface.Get(), file.string().c_str()), 0);
      gobos.push_back(std::make_unique<CBaseGobo>(file));
    }
  }
  CGoboPictures::TClock Clock() {
    return [this] { return now += 1ms; };
  }
  std::vector<CBaseGobo*> Range(int from, int to) {
    std::vector<CBaseGobo*> range;
    for (int n = from; n < to; ++n) range.push_back(gobos[n].get());
    return range;
  }
  std::vector<bool> Loaded() {
    std::vector<bool> loaded;
    for (auto& gobo : gobos) loaded.push_back(gobo->GetLoaded());
    return loaded;
  }

  support::TempDir folder{"gobo-pictures"};
  std::vector<std::unique_ptr<CBaseGobo>> gobos;
  std::chrono::steady_clock::time_point now{};
};

// Pictures that leave the wanted list are released, those still wanted kept, and only the first
// `capacity` of the wanted are held at all.
TEST_F(GoboPicturesTest, KeepsTheWantedAndReleasesTheRest) {
  CGoboPictures pictures(4, 100ms, Clock());
  pictures.BeginFrame();
  pictures.Want(Range(0, 6));  // two beyond the bound
  EXPECT_TRUE(pictures.DecodeAhead(100ms));
  EXPECT_EQ(Loaded(), std::vector<bool>({1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(pictures.GetHeld(), 4u);
  EXPECT_EQ(pictures.Get(gobos[1].get(), true).GetWidth(), 4u);

  // The view moves on by two: the two left behind are released, the two kept not decoded again.
  pictures.BeginFrame();
  pictures.Want(Range(2, 6));
  EXPECT_TRUE(pictures.DecodeAhead(100ms));
  EXPECT_EQ(Loaded(), std::vector<bool>({0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(pictures.GetHeld(), 4u);
  EXPECT_FALSE(pictures.DecodeAhead(100ms)) << "nothing left to decode";

  // A released picture is read again when it is wanted again.
  EXPECT_EQ(pictures.Get(gobos[0].get(), true).GetWidth(), 4u);
  EXPECT_TRUE(pictures.IsHeld(gobos[0].get()));
  pictures.Clear();
  EXPECT_EQ(Loaded(), std::vector<bool>(12, false));
  EXPECT_EQ(pictures.GetHeld(), 0u);
}

// Decoding ahead stops where its share of the frame is spent; a cell in view gets its picture while
// the frame's budget lasts, then (unless it must wait) an empty one, and the frame is marked missed.
TEST_F(GoboPicturesTest, DecodesWithinTheFramesBudget) {
  CGoboPictures pictures(12, 3ms, Clock());
  pictures.BeginFrame();
  pictures.Want(Range(0, 12));
  pictures.DecodeAhead(2ms);  // 1 ms a picture
  EXPECT_EQ(Loaded(), std::vector<bool>({1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(pictures.Get(gobos[5].get(), false).GetWidth(), 4u) << "the third millisecond";
  EXPECT_FALSE(pictures.Missed());
  EXPECT_EQ(pictures.Get(gobos[6].get(), false).GetWidth(), 0u) << "the frame's budget is spent";
  EXPECT_TRUE(pictures.Missed());
  EXPECT_FALSE(gobos[6]->GetLoaded());
  EXPECT_EQ(pictures.Get(gobos[7].get(), true).GetWidth(), 4u) << "a view at rest waits";
  EXPECT_EQ(pictures.Get(gobos[0].get(), false).GetWidth(), 4u) << "decoded ahead: costs nothing";
  pictures.BeginFrame();
  EXPECT_FALSE(pictures.Missed());
  EXPECT_EQ(pictures.Get(gobos[6].get(), false).GetWidth(), 4u) << "a new frame, a new budget";
}

// A picture that cannot be read stays empty and is not read again, even after a release; a gobo
// that goes away is forgotten by the cache that held it.
TEST_F(GoboPicturesTest, UnreadablePicturesAndGobosThatGoAway) {
  std::filesystem::path broken = folder.Write("broken.bmp", "BM not a picture");
  gobos.push_back(std::make_unique<CBaseGobo>(broken));
  CBaseGobo* unreadable = gobos.back().get();
  CGoboPictures pictures(20, 100ms, Clock());
  pictures.BeginFrame();
  EXPECT_EQ(pictures.Get(unreadable, true).GetWidth(), 0u);
  pictures.Want({});
  EXPECT_TRUE(unreadable->GetLoaded()) << "not tried again";
  pictures.BeginFrame();
  pictures.Want(Range(0, 3));
  pictures.DecodeAhead(100ms);
  EXPECT_EQ(pictures.GetHeld(), 3u);
  gobos[1].reset();
  EXPECT_EQ(pictures.GetHeld(), 2u);
  pictures.Want(Range(2, 3));  // releases gobo 0 without touching the one that went away
  EXPECT_FALSE(gobos[0]->GetLoaded());
  EXPECT_TRUE(gobos[2]->GetLoaded());
}

}  // namespace
