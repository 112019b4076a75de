// Progress bars: the position's limits and repainting.
#include "ui/AreaProgressBar.h"

#include <gtest/gtest.h>

#include "tests/ui/WidgetFixture.h"

namespace {

using namespace widget_test;

class AreaProgressBarTest : public WidgetTest {
 protected:
  CAreaProgressBar* bar = window.Add<CAreaProgressBar>(window.Root());
};

TEST_F(AreaProgressBarTest, ThePositionStaysWithinZeroAndOneAndAnEqualValueDoesNotRepaint) {
  struct Case {
    float given, kept;
    bool repaint;
  };
  for (const Case& c : {Case{0.5f, 0.5f, true}, Case{1.5f, 1.0f, true}, Case{1.0f, 1.0f, false},
                        Case{-1.0f, 0.0f, true}, Case{0.0f, 0.0f, false}}) {
    window.PaintAll();
    bar->SetPosition(c.given);
    EXPECT_EQ(bar->GetPosition(), c.kept) << c.given;
    EXPECT_EQ(window.Waiting(), c.repaint) << c.given;
  }
  EXPECT_EQ(bar->GetMin(), 0.0f);
  EXPECT_EQ(bar->GetMax(), 1.0f);
}

TEST_F(AreaProgressBarTest, TheBarFillsItsLowerHalfUpToThePosition) {
  window.Root().SetColourBrush(c_black);
  bar->SetColourBrush(c_black);
  bar->SetColourPen(c_green);
  bar->SetLabel("");
  bar->SetPosition(0.5f);
  window.PaintAll();
  // Inside the frame, left of the middle is filled and right of it is not; the upper half is bare.
  EXPECT_EQ(window.Count(c_black, Rect(20, 60, 70, 1)), 0u);
  EXPECT_EQ(window.Count(c_black, Rect(110, 60, 70, 1)), 70u);
  EXPECT_EQ(window.Count(c_green, CRect(200, 40)), 0u);
}

}  // namespace
