// Counters: stepping with and without wrapping, the digits shown, and values below the minimum.
#include "ui/AreaCounter.h"

#include <gtest/gtest.h>

#include "tests/ui/WidgetFixture.h"

namespace {

using namespace widget_test;

// Sets up one counter per test and checks how its limits, digit count and loop setting shape the
// number it shows and the number it returns. The two can differ: the text follows the value as
// set, while GetValue keeps within the minimum and maximum.
class AreaCounterTest : public WidgetTest {
 protected:
  CAreaCounter* counter = window.Add<CAreaCounter>(window.Root(), false);
};

TEST_F(AreaCounterTest, SteppingPastAnEndWrapsWithLoopAndStopsWithout) {
  struct Case {
    bool loop;
    unsigned int from;
    int step;
    const char* shown;
  };
  // Range 1 to 12 with loop: 5 + 20 = 25, less one round of 12, is 13, still too high, so 12
  // shows.
  const Case cases[] = {
      {true, 12, 1, "01"},  {true, 1, -1, "12"},  {false, 12, 1, "12"}, {false, 1, -1, "01"},
      {true, 5, 3, "08"},   {true, 5, 20, "12"},  // a step longer than the range wraps once and stops
      {true, 5, -20, "01"}, {false, 5, -20, "01"},
  };
  counter->SetMin(1);
  counter->SetMax(12);
  for (const Case& c : cases) {
    counter->SetLoop(c.loop);
    counter->SetValue(c.from);
    counter->ChangeValue(c.step);
    EXPECT_EQ(counter->GetText(), c.shown) << c.loop << " " << c.from << " " << c.step;
  }
}

TEST_F(AreaCounterTest, DigitsAndValuesBelowTheMinimum) {
  counter->SetDigits(3);
  counter->SetValue(7);
  EXPECT_EQ(counter->GetText(), "007");
  counter->SetDigits(2);
  counter->SetMin(5);
  EXPECT_EQ(counter->GetValue(), 7u);
  // Zero is below the minimum of 5: the text and GetValueForced keep the 0, and only GetValue
  // raises it to 5.
  counter->SetValue(0);
  EXPECT_EQ(counter->GetText(), "00");
  EXPECT_EQ(counter->GetValueForced(), 0u);
  EXPECT_EQ(counter->GetValue(), 5u);
  counter->SetValue(500);
  EXPECT_EQ(counter->GetValue(), 100u);  // never above the maximum
  counter->SetMax(50);
  // Lowering the maximum takes effect without setting the value again.
  EXPECT_EQ(counter->GetValue(), 50u);
}

TEST_F(AreaCounterTest, TheCounterPaintsItsDigitsAndTakesNoInput) {
  window.Root().SetColourBrush(c_black);
  counter->SetColourBrush(c_black);
  counter->SetColourFont(c_white);
  counter->SetValue(7);
  window.PaintAll();
  const COrlamoImage seven = window.Picture();
  counter->SetValue(8);
  // No PaintAll here: the new value alone must make the window repaint.
  EXPECT_TRUE(window.Frame());
  EXPECT_NE(window.Picture(), seven);
  EXPECT_FALSE(window.Press(CPoint(50, 20)));
  EXPECT_FALSE(window.KeyDown('1'));
}

}  // namespace
