// The scroll bar's counts, thumb, dragging, paging and wheel, driven through the area tree.
#include <gtest/gtest.h>

#include "tests/support/PaintHarness.h"
#include "tests/ui/ShippedGlyphs.h"
#include "ui/AreaScrollbar.h"

namespace {

CRect RectAt(int left, int top, int width, int height) {
  CRect rect;
  rect.Init(left, top, width, height);
  return rect;
}

class AreaScrollbarTest : public ::testing::Test {
 protected:
  AreaScrollbarTest() {
    support::LoadShippedGlyphs();
    bar = window.Add<CAreaScrollbar>(window.Root(), false);
    bar->SetRect(RectAt(0, 0, 40, 400));
    bar->SetOnChange([this](CArea2*) { ++changes; });
  }

  support::PaintHarness window{200, 420};
  CAreaScrollbar* bar = nullptr;
  int changes = 0;
};

TEST_F(AreaScrollbarTest, SetMovesAPositionPastTheLastPageBackAndReportsOnlyThat) {
  struct Case {
    unsigned int total, visible, position, expected;
    int calls;
  } cases[] = {
      {100, 10, 95, 90, 1},
      {100, 10, 90, 90, 0},
      {100, 10, 0, 0, 0},
      {5, 10, 3, 3, 0},  // more in view than there are: nothing is corrected
      {0, 0, 7, 0, 1},
      {10, 10, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.total << "/" << c.visible << "/" << c.position);
    changes = 0;
    bar->Set(c.total, c.visible, c.position);
    EXPECT_EQ(bar->GetScroll(), c.expected);
    EXPECT_EQ(changes, c.calls);
  }
}

TEST_F(AreaScrollbarTest, TheThumbIsProportionalAtLeast30LongAndStaysInsideTheBar) {
  struct Case {
    unsigned int total, visible, position;
    int top, length;
  } cases[] = {
      {1000, 10, 990, 370, 30},  // 4 pixels long at 396: lengthened and pulled back inside
      {1000, 10, 0, 0, 30},
      {100, 50, 25, 100, 200},
      {100, 50, 50, 200, 200},
      {10, 20, 5, 0, 400},  // all in view: the position does not count
      {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.total << "/" << c.visible << "/" << c.position);
    bar->Set(c.total, c.visible, c.position);
    const CRect thumb = bar->CalculateThumb();
    EXPECT_EQ(thumb.GetTop(), c.top);
    EXPECT_EQ(thumb.GetHeight(), c.length);
    EXPECT_EQ(thumb.GetLeft(), 0);
    EXPECT_EQ(thumb.GetWidth(), 40);
  }
  // Lying down, the thumb runs along x.
  bar->SetRect(RectAt(0, 0, 400, 40));
  ASSERT_TRUE(bar->IsHorizontal());
  bar->Set(100, 50, 25);
  EXPECT_EQ(bar->CalculateThumb().GetLeft(), 100);
  EXPECT_EQ(bar->CalculateThumb().GetWidth(), 200);
  EXPECT_EQ(bar->CalculateThumb().GetHeight(), 40);
}

TEST_F(AreaScrollbarTest, DraggingTheThumbMapsItsCornerOntoThePositions) {
  bar->Set(100, 10, 0);
  // The thumb is 40 long at the top; grab it 5 pixels below its corner.
  ASSERT_TRUE(window.Press(CPoint(20, 5)));
  EXPECT_EQ(changes, 0);
  struct Case {
    int corner;
    unsigned int position;
  } cases[] = {{180, 44}, {2, 0}, {1, 0}, {-50, 0}, {358, 89}, {359, 90}, {600, 90}, {100, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corner);
    changes = 0;
    window.Move(CPoint(20, c.corner + 5));
    EXPECT_EQ(bar->GetScroll(), c.position);
    EXPECT_EQ(changes, 1);
  }
  EXPECT_TRUE(window.Release(CPoint(20, 105)));
  changes = 0;
  window.Move(CPoint(20, 300));
  EXPECT_EQ(bar->GetScroll(), 24u);
  EXPECT_EQ(changes, 0);
  // The coordinate functions use the point itself, without a grab offset, and report nothing.
  bar->CalculatePositionVertical(180);
  EXPECT_EQ(bar->GetScroll(), 44u);
  bar->CalculatePosition(CPoint(0, 359));
  EXPECT_EQ(bar->GetScroll(), 90u);
  EXPECT_EQ(changes, 0);
}

TEST_F(AreaScrollbarTest, PressingBesideTheThumbPagesAndReports) {
  struct Case {
    unsigned int total, visible, position;
    int y;
    unsigned int expected;
  } cases[] = {
      {100, 10, 85, 395, 90},  // below: a page forward, only to the last page
      {100, 10, 90, 5, 80},    // above: a page back
      {100, 10, 4, 5, 0},      // not below 0
      {1000, 10, 990, 360, 980},  // the shortest thumb at the end: above it is back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " at " << c.y);
    bar->Set(c.total, c.visible, c.position);
    changes = 0;
    EXPECT_TRUE(window.Press(CPoint(20, c.y)));
    EXPECT_EQ(bar->GetScroll(), c.expected);
    EXPECT_EQ(changes, 1);
    // A press beside the thumb does not drag.
    window.Move(CPoint(20, 200));
    EXPECT_EQ(bar->GetScroll(), c.expected);
    window.Release(CPoint(20, 200));
  }
}

TEST_F(AreaScrollbarTest, TheWheelStepsOneItemAndReportsOnlyAMove) {
  struct Case {
    unsigned int position;
    int delta;
    unsigned int expected;
    int calls;
  } cases[] = {{0, 1, 0, 0}, {90, -1, 90, 0}, {90, 0, 90, 0}, {50, 3, 49, 1}, {50, -3, 51, 1}, {50, 0, 51, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " by " << c.delta);
    bar->Set(100, 10, c.position);
    changes = 0;
    bar->Wheel(c.delta);
    EXPECT_EQ(bar->GetScroll(), c.expected);
    EXPECT_EQ(changes, c.calls);
  }
  bar->SetEnabled(false);
  changes = 0;
  bar->Wheel(1);
  EXPECT_EQ(bar->GetScroll(), 51u);
  EXPECT_EQ(changes, 0);
  // Paging never reports.
  bar->PageDown();
  EXPECT_EQ(bar->GetScroll(), 61u);
  bar->Set(100, 10, 5);
  bar->PageUp();
  EXPECT_EQ(bar->GetScroll(), 0u);
  bar->Set(100, 10, 85);
  bar->PageDown();
  EXPECT_EQ(bar->GetScroll(), 90u);
  EXPECT_EQ(changes, 0);
}

TEST_F(AreaScrollbarTest, TheThumbIsPaintedWhereThePositionPutsItInThePenColour) {
  const CColour8 pen(0, 220, 0, 255);
  window.Root().SetColourBrush(CColour8(0, 0, 0, 255));
  bar->SetColourPen(pen);
  bar->Set(100, 10, 0);
  window.PaintAll();
  // The thumb's grip sits in its middle, the track is clear there.
  const auto greenish = [&](int x, int y) {
    const CColour8 pixel = window.Pixel(x, y);
    return pixel.GetGreen() > 100 && pixel.GetRed() == 0 && pixel.GetBlue() == 0;
  };
  EXPECT_TRUE(greenish(20, 20));
  EXPECT_FALSE(greenish(20, 200));
  bar->Set(100, 10, 45);  // the thumb now spans 180..219
  EXPECT_TRUE(window.Frame());
  EXPECT_FALSE(greenish(20, 20));
  EXPECT_TRUE(greenish(20, 200));
  // Nothing but the frame without items.
  bar->Set(0, 0, 0);
  EXPECT_TRUE(window.Frame());
  EXPECT_FALSE(greenish(20, 200));
}

TEST_F(AreaScrollbarTest, AChangeFunctionMayDeleteTheBar) {
  bar->Set(100, 10, 0);
  bar->SetOnChange([this](CArea2* area) { window.Root().RemoveArea(area); });
  EXPECT_TRUE(window.Press(CPoint(20, 395)));
  EXPECT_EQ(window.Root().GetCountArea(), 0u);
}

}  // namespace
