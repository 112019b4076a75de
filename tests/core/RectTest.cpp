/*
 * Pins the geometry of an integer rectangle, held as a corner plus a width and height, whose right
 * and bottom edges lie one past the last pixel. Make builds fixtures through Init, which keeps
 * sizes as given, so a test can start from an empty or negative rectangle; ExpectRect then
 * compares all four values. The edge rule decides the containment, clipping and overlap cases.
 */
#include "core/Rect.h"

#include <SDL_rect.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectRect(const CRect& r, int left, int top, int width, int height) {
  EXPECT_EQ(r.GetLeft(), left);
  EXPECT_EQ(r.GetTop(), top);
  EXPECT_EQ(r.GetWidth(), width);
  EXPECT_EQ(r.GetHeight(), height);
}

CRect Make(int left, int top, int width, int height) {
  CRect r;
  r.Init(left, top, width, height);
  return r;
}

}  // namespace

TEST(Rect, Constructors) {
  ExpectRect(CRect(), 0, 0, 0, 0);
  ExpectRect(CRect(-5, 9000), 0, 0, -5, 9000);
  // The order is right, bottom, left, top, with both corners inclusive: the width is 5 - 2 + 1 = 4
  // and the height 7 - 3 + 1 = 5.
  ExpectRect(CRect(5, 7, 2, 3), 2, 3, 4, 5);
  ExpectRect(CRect(2, 3, 2, 3), 2, 3, 1, 1);
  // A second corner left of the first is not swapped; the width stays negative: 1 - 4 + 1 = -2.
  ExpectRect(CRect(CPoint(4, 4), CPoint(1, 10)), 4, 4, -2, 7);
}

TEST(Rect, SettersClampOnlyWhereTheyShould) {
  struct Case {
    int in;
    int stored;
  } sides[] = {{5000, 4096}, {-3, 0}, {4096, 4096}, {0, 0}, {17, 17}};
  // The size setters hold values to 0..4096, a limit the constructors do not apply.
  for (const Case& c : sides) {
    SCOPED_TRACE(c.in);
    CRect r;
    r.SetWidth(c.in);
    r.SetHeight(c.in);
    EXPECT_EQ(r.GetWidth(), c.stored);
    EXPECT_EQ(r.GetHeight(), c.stored);
  }
  CRect r;
  r.SetTop(-5);
  r.SetLeft(-5);
  EXPECT_EQ(r.GetTop(), 0);
  EXPECT_EQ(r.GetLeft(), -5);
}

TEST(Rect, EdgesAndCorners) {
  CRect r = Make(10, 20, 5, 3);
  EXPECT_EQ(r.GetRight(), 15);
  EXPECT_EQ(r.GetBottom(), 23);
  EXPECT_EQ(r.GetTopLeft(), CPoint(10, 20));
  EXPECT_EQ(r.GetTopRight(), CPoint(14, 20));
  EXPECT_EQ(r.GetBottomRight(), CPoint(14, 22));
  EXPECT_EQ(r.GetBottomLeft(), CPoint(10, 22));
  EXPECT_EQ(r.GetCenter(), CPoint(12, 21));
  // Half of -3 truncates towards zero, giving -1 and not -2.
  EXPECT_EQ(Make(0, 0, -3, -3).GetCenter(), CPoint(-1, -1));
}

TEST(Rect, ContainsIsHalfOpen) {
  CRect r = Make(10, 20, 5, 3);
  struct Case {
    CPoint p;
    bool inside;
  } cases[] = {{{10, 20}, true},  {{14, 22}, true},  {{15, 20}, false}, {{14, 23}, false},
               {{9, 21}, false},  {{12, 19}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p.ToString());
    EXPECT_EQ(r.Contains(c.p), c.inside);
  }
  EXPECT_FALSE(Make(0, 0, 0, 5).Contains(CPoint(0, 0)));
  EXPECT_FALSE(Make(5, 5, -3, 2).Contains(CPoint(4, 5)));
}

TEST(Rect, MovesAndEquality) {
  CRect r = Make(1, 2, 3, 4);
  r.Move(CPoint(10, 10));
  ExpectRect(r, 11, 12, 3, 4);
  r -= CPoint(1, 2);
  ExpectRect(r, 10, 10, 3, 4);
  ExpectRect(r + CPoint(-20, 0), -10, 10, 3, 4);
  ExpectRect(r - CPoint(0, 20), 10, -10, 3, 4);
  // These step by the rectangle's own size: 10 + 3 = 13 across, then 10 + 4 = 14 down.
  r.ToRight();
  r.ToBottom();
  ExpectRect(r, 13, 14, 3, 4);
  EXPECT_EQ(Make(1, 2, 3, 4), Make(1, 2, 3, 4));
  EXPECT_NE(Make(1, 2, 3, 4), Make(1, 2, 3, 5));
}

TEST(Rect, ShrinkStopsPerSide) {
  CRect one = Make(5, 5, 1, 1);
  one.Shrink(1);
  ExpectRect(one, 5, 5, 1, 1);
  CRect two = Make(5, 5, 2, 9);
  two.Shrink(1);
  ExpectRect(two, 6, 6, 0, 7);
  CRect wide = Make(0, 0, 10, 3);
  // Each side gives up at most half the size, rounded down: the width loses 3 twice, but the
  // height only 3 / 2 = 1 twice, leaving 1.
  wide.Shrink(3);
  ExpectRect(wide, 3, 1, 4, 1);
  CRect big = Make(0, 0, 6, 6);
  big.Shrink(4000000000u);
  ExpectRect(big, 3, 3, 0, 0);
  CRect same = Make(1, 1, 8, 8);
  same.Shrink(0);
  ExpectRect(same, 1, 1, 8, 8);
}

TEST(Rect, ExpandDoesNotClamp) {
  CRect r = Make(0, 0, 4096, 10);
  r.Expand(2);
  ExpectRect(r, -2, -2, 4100, 14);
}

TEST(Rect, ShrinkToProportion) {
  CRect square = Make(0, 0, 100, 100);
  // The proportion is height over width, and only the side that is too long shrinks: 100 * 0.5 =
  // 50. The flag centres the result, hence the top at (100 - 50) / 2 = 25.
  square.ShrinkToProportion(0.5f, true);
  ExpectRect(square, 0, 25, 100, 50);
  square = Make(7, 0, 100, 100);
  square.ShrinkToProportion(2.0f, false);
  ExpectRect(square, 7, 0, 50, 100);
  square = Make(0, 0, 100, 100);
  square.ShrinkToProportion(2.0f, true);
  ExpectRect(square, 25, 0, 50, 100);
  CRect empty = Make(3, 3, 0, 10);
  empty.ShrinkToProportion(2.0f, true);
  ExpectRect(empty, 3, 3, 0, 10);
  CRect same = Make(0, 0, 40, 20);
  same.ShrinkToProportion(0.5f, true);
  ExpectRect(same, 0, 0, 40, 20);
  same.ShrinkToProportion(std::nanf(""), true);
  ExpectRect(same, 0, 0, 40, 20);
}

TEST(Rect, ClipUsesOnePastEdges) {
  CRect r = Make(10, 20, 5, 3);
  CPoint p(0, 100);
  r.Clip(p);
  // The lower limit is the bottom edge itself, 20 + 3 = 23, so a clipped point can still be
  // outside by Contains.
  EXPECT_EQ(p, CPoint(10, 23));
  p = CPoint(100, 0);
  r.Clip(p);
  EXPECT_EQ(p, CPoint(15, 20));
  p = CPoint(12, 21);
  r.Clip(p);
  EXPECT_EQ(p, CPoint(12, 21));
}

TEST(Rect, AbsoluteAndOverlap) {
  // A negative size moves the corner by one more than its length: 10 - 4 - 1 = 5 and 10 - 2 - 1 =
  // 7.
  ExpectRect(Make(10, 10, -4, -2).Absolute(), 5, 7, 4, 2);
  ExpectRect(Make(1, 2, 3, 4).Absolute(), 1, 2, 3, 4);
  CRect r = Make(10, 10, 10, 10);
  EXPECT_TRUE(r.HasOverlap(Make(15, 15, 10, 10)));
  // This one's last pixel is 5 + 6 - 1 = 10, so a single shared pixel counts as overlap.
  EXPECT_TRUE(r.HasOverlap(Make(5, 5, 6, 6)));
  EXPECT_TRUE(r.HasOverlap(Make(25, 25, -10, -10)));  // normalised to 14..23
  EXPECT_FALSE(r.HasOverlap(Make(0, 0, 10, 10)));    // ends just before this one's first pixel
  EXPECT_FALSE(r.HasOverlap(Make(20, 10, 5, 5)));    // touches at GetRight()
  EXPECT_FALSE(r.HasOverlap(Make(10, 20, 5, 5)));    // touches at GetBottom()
}

TEST(Rect, AsSdlRectPassesValuesThrough) {
  SDL_Rect s = Make(-3, 4, -5, 6).AsSDL_Rect();
  EXPECT_EQ(s.x, -3);
  EXPECT_EQ(s.y, 4);
  EXPECT_EQ(s.w, -5);
  EXPECT_EQ(s.h, 6);
}
