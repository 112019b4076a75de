// Up/down controls: which buttons the dual control enables, stepping by the buttons of every
// size, when the owner hears of a step, the wheel, the lying layout, and owners that delete the
// control from its report.
#include <gtest/gtest.h>

#include "tests/ui/WidgetFixture.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaUpDownDual.h"
#include "ui/AreaUpDownSingle.h"
#include "ui/AreaUpDownTriple.h"

namespace {

using namespace widget_test;

class AreaUpDownTest : public WidgetTest {
 protected:
  // A full click of the left button at a window point.
  void ClickAt(const CPoint& point) {
    window.Press(point);
    window.Release(point);
  }
  static bool Enabled(const CArea2& control, unsigned int child) { return control.GetItemArea(child)->GetEnabled(); }
  void Report(CAreaUpDownSingle& control) { control.SetOnChange(log.Report("change")); }
};

// Children in the order they are added: the counter, then the buttons.
enum DualChild : unsigned int { DUAL_UP = 1, DUAL_DOWN = 2, DUAL_TENS_UP = 3, DUAL_TENS_DOWN = 4 };

TEST_F(AreaUpDownTest, TheDualControlDisablesTheButtonsThatCouldNotStep) {
  auto* dual = window.Add<CAreaUpDownDual>(window.Root());
  dual->SetMin(0);
  dual->SetMax(99);
  EXPECT_EQ(window.Dump(),
            "CArea2 0,0 400x300\n"
            "  CAreaUpDownDual 0,0 156x160\n"
            "    CAreaCounter 0,40 156x80\n"
            "    CAreaButtonSoft 78,0 78x40\n"
            "    CAreaButtonSoft 78,120 78x40\n"
            "    CAreaButtonSoft 0,0 78x40\n"
            "    CAreaButtonSoft 0,120 78x40\n");
  struct Case {
    const char* name;
    unsigned int value;
    bool step_up;  // then one click on the units up button
    bool tens_up, up, down, tens_down;
  };
  const Case cases[] = {
      {"95", 95, false, false, true, true, true},
      {"one step up to 96", 95, true, false, true, true, true},
      {"99", 99, false, false, false, true, true},
      {"89", 89, false, true, true, true, true},
      {"9", 9, false, true, true, true, false},
      {"10", 10, false, true, true, true, true},
      {"0", 0, false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dual->SetValue(c.value);
    if (c.step_up) {
      ClickAt(CPoint(100, 20));
      EXPECT_EQ(dual->GetValue(), 96u);
    }
    EXPECT_EQ(Enabled(*dual, DUAL_TENS_UP), c.tens_up);
    EXPECT_EQ(Enabled(*dual, DUAL_UP), c.up);
    EXPECT_EQ(Enabled(*dual, DUAL_DOWN), c.down);
    EXPECT_EQ(Enabled(*dual, DUAL_TENS_DOWN), c.tens_down);
  }
  // A disabled button does not step: tens up at 95 stays at 95.
  dual->SetValue(95);
  ClickAt(CPoint(20, 20));
  EXPECT_EQ(dual->GetValue(), 95u);
}

TEST_F(AreaUpDownTest, EveryButtonStepsByItsAmountWithinTheCounterRange) {
  auto* triple = window.Add<CAreaUpDownTriple>(window.Root());
  Report(*triple);
  triple->SetLoop(false);
  triple->SetMin(0);
  triple->SetMax(512);
  // Top row: hundreds, tens, units up; bottom row at 200: the downs.
  struct Case {
    const char* name;
    unsigned int from;
    CPoint at;
    unsigned int to;
    size_t reports;
  };
  const Case cases[] = {
      {"hundreds up", 300, CPoint(30, 20), 400, 1},     {"tens up", 300, CPoint(110, 20), 310, 1},
      {"units up", 300, CPoint(200, 20), 301, 1},       {"hundreds down", 300, CPoint(30, 220), 200, 1},
      {"tens down", 300, CPoint(110, 220), 290, 1},     {"units down", 300, CPoint(200, 220), 299, 1},
      {"hundreds up to the maximum", 450, CPoint(30, 20), 512, 1},
      {"hundreds down to the minimum", 50, CPoint(30, 220), 0, 1},
      {"the counter is no button", 300, CPoint(100, 120), 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    triple->SetValue(c.from);
    log.calls.clear();
    ClickAt(c.at);
    EXPECT_EQ(triple->GetValue(), c.to);
    EXPECT_EQ(log.calls.size(), c.reports);
    for (unsigned int child = 1; child < triple->GetCountArea(); ++child) EXPECT_TRUE(Enabled(*triple, child));
  }
  // The counter wraps as it was built to, unless told otherwise.
  auto* wrapping = window.Add<CAreaUpDownTriple>(window.Root());
  wrapping->SetValue(450);
  wrapping->SetTopLeft(CPoint(0, 0));
  window.Root().RemoveArea(triple);
  ClickAt(CPoint(30, 20));
  EXPECT_EQ(wrapping->GetValue(), 38u);  // 550 continues from the minimum 1 past 512
}

TEST_F(AreaUpDownTest, OnlyButtonStepsReportAChangeOnePerStep) {
  auto* single = window.Add<CAreaUpDownSingle>(window.Root(), ORIENTATION_VERTICAL);
  Report(*single);
  single->SetLoop(false);
  single->SetValue(100);
  single->SetMin(50);
  single->SetMax(300);
  single->SetEnableDown(true);
  EXPECT_TRUE(log.calls.empty());

  single->Increment();
  single->Increment();
  single->Decrement();
  EXPECT_EQ(single->GetValue(), 101u);
  EXPECT_EQ(log.calls.size(), 3u);

  // Held for five seconds the up button repeats; each repetition is one step and one report.
  log.calls.clear();
  window.Press(CPoint(20, 20));
  window.Tick(125);
  window.Release(CPoint(20, 20));
  EXPECT_GT(log.calls.size(), 5u);
  EXPECT_EQ(single->GetValue(), 101u + log.calls.size());

  // At the maximum a click still reports, though nothing moved.
  single->SetValue(300);
  log.calls.clear();
  single->Increment();
  EXPECT_EQ(single->GetValue(), 300u);
  EXPECT_EQ(log.calls.size(), 1u);
}

TEST_F(AreaUpDownTest, ForcedStatesOfTheSingleControlHoldFromTheFirstOn) {
  auto* single = window.Add<CAreaUpDownSingle>(window.Root(), ORIENTATION_VERTICAL);
  single->SetValue(512);
  EXPECT_TRUE(Enabled(*single, 1));  // unforced: enabled at the maximum too
  single->SetEnableUp(false);
  EXPECT_FALSE(Enabled(*single, 1));
  EXPECT_TRUE(Enabled(*single, 2));
  single->SetValue(5);
  EXPECT_FALSE(Enabled(*single, 1));
  single->Increment();  // as a click: the disabled button does not step
  EXPECT_EQ(single->GetValue(), 5u);
}

TEST_F(AreaUpDownTest, TheWheelStepsWithoutReportAndZeroNotchesOnlyInvalidate) {
  auto* single = window.Add<CAreaUpDownSingle>(window.Root(), ORIENTATION_VERTICAL);
  Report(*single);
  single->SetValue(10);
  single->SetEnableUp(false);
  window.PaintAll();
  single->OnMouseWheel(3);
  EXPECT_EQ(single->GetValue(), 13u);
  single->OnMouseWheel(-5);
  EXPECT_EQ(single->GetValue(), 8u);
  EXPECT_FALSE(Enabled(*single, 1));  // the buttons were not enabled again
  EXPECT_TRUE(log.calls.empty());

  window.Frame();
  single->OnMouseWheel(0);
  EXPECT_EQ(single->GetValue(), 8u);
  EXPECT_TRUE(single->GetInvalidated());

  single->SetEnabled(false);
  single->OnMouseWheel(4);
  EXPECT_EQ(single->GetValue(), 8u);
  // Nothing in the tree hands the wheel to the control.
  single->SetEnabled(true);
  bool handled = false;
  window.Root().MouseWheel(0, CPoint(20, 60), 2, handled);
  EXPECT_EQ(single->GetValue(), 8u);
}

TEST_F(AreaUpDownTest, ALyingControlHasDownAtTheLeftAndUpAtTheRight) {
  window.Root().SetColourBrush(c_black);
  window.Root().SetColourPen(c_white);
  auto* single = window.Add<CAreaUpDownSingle>(window.Root(), ORIENTATION_HORIZONTAL);
  EXPECT_EQ(single->GetWidth(), 120u);
  EXPECT_EQ(single->GetHeight(), 40u);
  single->SetValue(20);
  single->SetLoop(false);
  ClickAt(CPoint(10, 20));
  EXPECT_EQ(single->GetValue(), 19u);
  ClickAt(CPoint(110, 20));
  ClickAt(CPoint(110, 20));
  EXPECT_EQ(single->GetValue(), 21u);

  // Buttons drawn by themselves with the "left" and "right" icons, side by side, to compare.
  const auto reference = [&](const char* icon, int left) {
    auto* button = window.Add<CAreaButtonSoft>(window.Root(), false);
    button->SetRect(Rect(left, 100, 40, 40));
    button->SetIcon(CGlyphManager::Instance().Get(CGlyphManager::c_page_display, icon, 32));
  };
  reference("left", 0);
  reference("right", 80);
  // Keep the counter, which the lying layout leaves at the left, out of the pictures compared.
  single->GetItemArea(0)->SetVisible(false);
  window.PaintAll();
  const COrlamoImage& picture = window.Picture();
  EXPECT_EQ(picture.Crop(Rect(0, 0, 40, 40)), picture.Crop(Rect(0, 100, 40, 40)));
  EXPECT_EQ(picture.Crop(Rect(80, 0, 40, 40)), picture.Crop(Rect(80, 100, 40, 40)));
  EXPECT_NE(picture.Crop(Rect(0, 100, 40, 40)), picture.Crop(Rect(80, 100, 40, 40)));
}

TEST_F(AreaUpDownTest, TheOwnerMayDeleteTheControlFromItsReport) {
  struct Case {
    const char* name;
    std::function<void(CAreaUpDownSingle&)> step;
  };
  const Case cases[] = {
      {"click", [&](CAreaUpDownSingle&) { ClickAt(CPoint(100, 20)); }},
      {"increment", [](CAreaUpDownSingle& control) { control.Increment(); }},
      {"repetition", [&](CAreaUpDownSingle&) {
         window.Press(CPoint(100, 20));
         window.Tick(50);
         window.Release(CPoint(100, 20));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.calls.clear();
    auto* dual = window.Add<CAreaUpDownDual>(window.Root());
    dual->SetOnChange(log.Report("change", [&](CArea2* control) { window.Root().RemoveArea(control); }));
    c.step(*dual);
    window.Tick();
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(window.Root().GetCountArea(), 0u);
  }
}

}  // namespace
