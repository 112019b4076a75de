// The glyph manager: pages by folder, icons by page and name, and the widget frames it cuts from
// the corner and side pieces of the page "display", with their caches.
#include "ui/GlyphManager.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempDir.h"
#include "tests/support/TestToolkit.h"
#include "tests/support/PictureFiles.h"

namespace fs = std::filesystem;

namespace {

// Pieces whose alphas tell where each pixel came from: the corner is 8 x 8 at alpha 200 with its
// outer pixel (0, 0) at 10, so each rotation shows; the side is 1 x 8 with its outer pixel at 100
// and the rest clear.
constexpr int c_corner = 8;
constexpr unsigned char c_corner_alpha = 200;
constexpr unsigned char c_corner_tip = 10;
constexpr unsigned char c_side_outer = 100;

COrlamoImage Corner() {
  COrlamoImage corner = support::Solid(c_corner, c_corner, CColour8(255, 255, 255, c_corner_alpha));
  corner.SetPixel(0u, 0u, CColour8(255, 255, 255, c_corner_tip));
  return corner;
}

COrlamoImage Side() {
  COrlamoImage side = support::Solid(1, c_corner, CColour8(255, 255, 255, 0));
  side.SetPixel(0u, 0u, CColour8(255, 255, 255, c_side_outer));
  return side;
}

class GlyphManagerTest : public ::testing::Test {
 protected:
  GlyphManagerTest() {
    const fs::path display = folder.Path() / "display";
    for (const char* state : {"off_up", "off_down", "on_up", "on_down", "fill_up", "fill_down"}) {
      EXPECT_TRUE(support::WritePng(display / ("corner_" + std::string(state) + "-8.png"), Corner()));
      EXPECT_TRUE(support::WritePng(display / ("side_" + std::string(state) + "-1.png"), Side()));
    }
    EXPECT_TRUE(support::WritePng(display / "corner_caption-8.png", Corner()));
    EXPECT_TRUE(support::WritePng(folder.Path() / "icons" / "play-32.png", 32, 32, CColour8(1, 2, 3, 255)));
    EXPECT_TRUE(support::WritePng(folder.Path() / "loose-32.png", 32, 32, CColour8(1, 2, 3, 255)));
    glyphs.Load(folder.Path());
  }

  static unsigned char Alpha(const COrlamoImage& picture, int x, int y) {
    return picture.GetPixel(static_cast<unsigned int>(x), static_cast<unsigned int>(y)).GetAlpha();
  }

  support::TestToolkit toolkit;
  support::TempDir folder{"glyphs"};
  CGlyphManager glyphs;
};

TEST_F(GlyphManagerTest, PagesAreTheSubFoldersAndIconsComeByPageAndName) {
  EXPECT_EQ(glyphs.GetCount("display"), 13u);
  EXPECT_EQ(glyphs.GetCount("ICONS"), 1u);
  EXPECT_EQ(glyphs.GetCount("loose"), 0u);  // files directly in the folder belong to no page
  EXPECT_EQ(glyphs.GetCount("missing"), 0u);
  EXPECT_EQ(glyphs.GetItem(2u), nullptr);
  EXPECT_EQ(glyphs.GetPath(), folder.Path());
  ASSERT_NE(glyphs.GetItem("icons", "PLAY"), nullptr);

  // The new-picture form asks for twice the size; the copying form for the size itself.
  EXPECT_EQ(glyphs.Get("icons", "play", 16).GetWidth(), 32);
  EXPECT_EQ(glyphs.Get("icons", "pause", 16).GetWidth(), 0);
  COrlamoImage target(5, 5);
  glyphs.Get(target, "icons", "play", 32);
  EXPECT_EQ(target.GetWidth(), 32);

  const std::string text = toolkit.LogText();
  EXPECT_NE(text.find("2 glyph pages loaded:"), std::string::npos) << text;
  EXPECT_NE(text.find("Page \"display\" loaded 13 images from " + (folder.Path() / "display").string()),
            std::string::npos)
      << text;
}

TEST_F(GlyphManagerTest, AMissingPageIsLoggedOnceARequest) {
  const std::string message = "Could not find \"x\" page";
  COrlamoImage target(5, 5);
  glyphs.Get(target, "x", "play", 32);
  EXPECT_EQ(target.GetWidth(), 5);
  EXPECT_EQ(glyphs.Get("x", "play", 32).GetWidth(), 0);
  EXPECT_EQ(toolkit.LogCount(message), 2u);
  // A missing glyph of a page that exists says nothing.
  glyphs.Get(target, "icons", "pause", 32);
  EXPECT_EQ(toolkit.LogCount("Could not find"), 2u);
}

// Corners turn a quarter clockwise from one to the next; the side, turned the same way, repeats
// between them; the inside keeps the state's background alpha.
TEST_F(GlyphManagerTest, FramesAreCutNineSliceFromTheirPieces) {
  struct Probe {
    int x, y;
    unsigned char alpha;
  };
  const Probe edges[] = {
      {0, 0, c_corner_tip},  {99, 0, c_corner_tip}, {99, 39, c_corner_tip}, {0, 39, c_corner_tip},
      {1, 1, c_corner_alpha}, {98, 38, c_corner_alpha},
      {50, 0, c_side_outer}, {99, 20, c_side_outer}, {50, 39, c_side_outer}, {0, 20, c_side_outer},  // edges
      {50, 1, 0},            {98, 20, 0},            {50, 38, 0},             {1, 20, 0},
  };
  struct State {
    bool on, down;
    unsigned char inside;
  };
  for (const State& state : {State{false, false, 0}, State{false, true, 0}, State{true, false, 165},
                             State{true, true, 255}}) {
    COrlamoImage frame;
    glyphs.GetFrame(frame, 100, 40, state.on, state.down);
    ASSERT_EQ(frame.GetWidth(), 100);
    ASSERT_EQ(frame.GetHeight(), 40);
    for (const Probe& probe : edges) {
      EXPECT_EQ(Alpha(frame, probe.x, probe.y), probe.alpha) << state.on << state.down << " at " << probe.x << ","
                                                            << probe.y;
    }
    EXPECT_EQ(Alpha(frame, 50, 20), state.inside) << state.on << state.down;
  }
  for (const auto& [down, inside] : {std::pair{false, 153}, std::pair{true, 255}}) {
    COrlamoImage fill;
    glyphs.GetFrameFill(fill, 100, 40, down);
    for (const Probe& probe : edges) EXPECT_EQ(Alpha(fill, probe.x, probe.y), probe.alpha) << probe.x << "," << probe.y;
    EXPECT_EQ(Alpha(fill, 50, 20), inside);
  }

  // The caption frame has its two top corners only.
  COrlamoImage caption;
  glyphs.GetFrameCaption(caption, 100, 40);
  EXPECT_EQ(Alpha(caption, 0, 0), c_corner_tip);
  EXPECT_EQ(Alpha(caption, 99, 0), c_corner_tip);
  EXPECT_EQ(Alpha(caption, 0, 39), 153);
  EXPECT_EQ(Alpha(caption, 50, 0), 153);
}

TEST_F(GlyphManagerTest, AFrameNarrowerThanTwoCornersHasFourCornersAndNoEdges) {
  COrlamoImage frame;
  glyphs.GetFrame(frame, 12, 12, false, false);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{11, 0}, std::pair{11, 11}, std::pair{0, 11}}) {
    EXPECT_EQ(Alpha(frame, x, y), c_corner_tip) << x << "," << y;
  }
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) EXPECT_NE(Alpha(frame, x, y), c_side_outer) << x << "," << y;
  }
  // Smaller than one corner, or empty: no pixels outside the frame are touched.
  glyphs.GetFrame(frame, 3, 2, true, true);
  EXPECT_EQ(frame.GetWidth(), 3);
  glyphs.GetFrame(frame, 0, 0, true, false);
  EXPECT_EQ(frame.GetWidth(), 0);
}

// The frame cache holds the 150 most recently used frames; every build counts in g_glyph_debug.
TEST_F(GlyphManagerTest, TheFrameCacheKeepsTheMostRecentlyUsed) {
  COrlamoImage frame;
  const auto built = [&](unsigned int width) {
    const unsigned int before = g_glyph_debug;
    glyphs.GetFrame(frame, width, 20, false, false);
    EXPECT_EQ(frame.GetWidth(), width);
    return g_glyph_debug != before;
  };
  for (unsigned int width = 20; width < 20 + 151; ++width) EXPECT_TRUE(built(width));
  EXPECT_EQ(glyphs.GetCountFrameCache(), 150u);
  EXPECT_TRUE(built(20));   // the first was dropped; rebuilding it drops the second
  EXPECT_TRUE(built(21));
  EXPECT_FALSE(built(170));  // still cached
  // The state is part of the key.
  const unsigned int before = g_glyph_debug;
  glyphs.GetFrame(frame, 170, 20, true, false);
  EXPECT_EQ(g_glyph_debug, before + 1);

  // A hit moves the frame to the front: A, 149 others, A again, one more: A stays.
  CGlyphManager fresh;
  fresh.Load(folder.Path());
  const auto fresh_built = [&](unsigned int width) {
    const unsigned int count = g_glyph_debug;
    fresh.GetFrame(frame, width, 30, true, true);
    return g_glyph_debug != count;
  };
  EXPECT_TRUE(fresh_built(500));
  for (unsigned int width = 1; width <= 149; ++width) fresh_built(width);
  EXPECT_FALSE(fresh_built(500));
  EXPECT_TRUE(fresh_built(150));
  EXPECT_FALSE(fresh_built(500));
  EXPECT_TRUE(fresh_built(1));  // the least recently used went instead
}

TEST_F(GlyphManagerTest, FilledFramesAndBackdropsAreCachedBySize) {
  COrlamoImage first, again;
  glyphs.GetFrameFill(first, 60, 20, false);
  glyphs.GetFrameFill(again, 60, 20, false);
  EXPECT_EQ(first, again);
  glyphs.GetFrameFill(again, 60, 20, true);
  EXPECT_NE(first, again);

  COrlamoImage empty;
  glyphs.GetZebra(empty);
  EXPECT_EQ(empty.GetWidth(), 0);
  EXPECT_EQ(empty.GetHeight(), 0);
  COrlamoImage zebra(4, 3);
  glyphs.GetZebra(zebra);
  EXPECT_EQ(zebra.GetPixel(0u, 0u), CColour8(0, 0, 0, 255));
  EXPECT_EQ(zebra.GetPixel(0u, 1u).GetAlpha(), 0);
  EXPECT_EQ(zebra.GetPixel(3u, 2u), CColour8(0, 0, 0, 255));
}

// Top with the caption's line, bottom, and the left edge between them; no right edge.
TEST_F(GlyphManagerTest, GridEdgesFollowTheCaptionHeight) {
  COrlamoImage top, left, bottom;
  glyphs.GetFrameGrid(top, left, bottom, 100, 200, 20);
  EXPECT_EQ(top.GetWidth(), 100);
  EXPECT_EQ(top.GetHeight(), 22);
  EXPECT_EQ(bottom.GetWidth(), 100);
  EXPECT_EQ(bottom.GetHeight(), c_corner);
  EXPECT_EQ(left.GetWidth(), c_corner);
  EXPECT_EQ(left.GetHeight(), 200 - 22 - c_corner);
  EXPECT_EQ(Alpha(top, 0, 0), c_corner_tip);
  EXPECT_EQ(Alpha(top, 50, 0), c_side_outer);
  EXPECT_EQ(Alpha(top, 0, 15), c_side_outer);  // the left edge goes on inside the top
  EXPECT_EQ(top.GetPixel(50u, 21u), CColour8(208, 208, 208, 153));
  EXPECT_EQ(Alpha(bottom, 0, c_corner - 1), c_corner_tip);
  EXPECT_EQ(Alpha(bottom, 50, c_corner - 1), c_side_outer);
  EXPECT_EQ(Alpha(left, 0, 50), c_side_outer);
  // A grid lower than its top and bottom has no left edge at all.
  glyphs.GetFrameGrid(top, left, bottom, 100, 10, 20);
  EXPECT_EQ(left.GetHeight(), 0);
}

// A load report line with a long path is written whole (run under the sanitizers too).
TEST(GlyphManagerLoadTest, ALongPathIsReportedWhole) {
  support::TestToolkit toolkit;
  support::TempDir folder("long");
  fs::path page = folder.Path();
  while (page.string().size() < 300) page /= std::string(40, 'p');
  ASSERT_TRUE(support::WritePng(page / "glyph.png", 2, 2, CColour8(1, 1, 1, 255)));
  CGlyphManager glyphs;
  glyphs.Load(page.parent_path());
  EXPECT_NE(toolkit.LogText().find("Page \"" + page.filename().string() + "\" loaded 1 images from " + page.string()),
            std::string::npos);
}

// Two folders whose names differ only in case: the first listed is the page, the other is left
// out and said so, rather than reading the first folder twice.
TEST(GlyphManagerLoadTest, FoldersDifferingOnlyInCaseGiveOnePage) {
  support::TestToolkit toolkit;
  support::TempDir folder("case");
  ASSERT_TRUE(support::WritePng(folder.Path() / "Icons" / "a.png", 2, 2, CColour8(1, 1, 1, 255)));
  ASSERT_TRUE(support::WritePng(folder.Path() / "icons" / "b.png", 2, 2, CColour8(1, 1, 1, 255)));
  CGlyphManager glyphs;
  glyphs.Load(folder.Path());
  EXPECT_EQ(glyphs.GetCount("icons"), 1u);
  EXPECT_NE(glyphs.GetItem("icons", "a"), nullptr);
  EXPECT_EQ(glyphs.GetItem(1u), nullptr);
  EXPECT_EQ(toolkit.LogCount("Skipping"), 1u);
}

}  // namespace
