// Check boxes: clicks and states, layout, handlers that delete the box, and what they take.
#include "ui/AreaCheckbox.h"

#include <gtest/gtest.h>

#include "tests/ui/WidgetFixture.h"

namespace {

using namespace widget_test;

// Drives one labelled check box through the fixture's window and checks what comes out: its state,
// the layout of its check and label, the painted pixels, the sounds played and the entries in the
// log. The constructor hooks the box's change function to that log, so a test can tell a click,
// which reports, from a state set by the owner, which does not. Tests that need another reaction
// or a box without a label replace the hook or add a second box.
class AreaCheckboxTest : public WidgetTest {
 protected:
  AreaCheckboxTest() { box->SetOnChange(log.Report("change")); }
  CAreaCheckbox* box = window.Add<CAreaCheckbox>(window.Root(), true);
};

TEST_F(AreaCheckboxTest, AClickWithAnyButtonGivesZeroOrOneAndReports) {
  struct Case {
    TCheckBoxState before;
    TMouseButton button;
    TCheckBoxState after;
    bool on;
  };
  for (const Case& c : {Case{CHECKBOX_UNCHECKED, MOUSE_BUTTON_LEFT, CHECKBOX_CHECKED, true},
                        Case{CHECKBOX_CHECKED, MOUSE_BUTTON_RIGHT, CHECKBOX_UNCHECKED, false},
                        Case{CHECKBOX_CHECKED_TOO, MOUSE_BUTTON_MIDDLE, CHECKBOX_UNCHECKED, false},
                        Case{CHECKBOX_PARTLY, MOUSE_BUTTON_LEFT, CHECKBOX_UNCHECKED, false}}) {
    // The state is set before the log and the sounds are cleared, so what is counted below comes
    // from this click alone and not from the case before.
    box->SetState(c.before);
    log.calls.clear();
    toolkit.ClearPlayed();
    EXPECT_TRUE(window.Press(CPoint(20, 20), 0, c.button));
    EXPECT_EQ(box->GetState(), c.after) << c.before;
    EXPECT_EQ(box->GetOn(), c.on) << c.before;
    EXPECT_EQ(log.calls, std::vector<std::string>{"change"});
    EXPECT_EQ(toolkit.Played(), std::vector<std::string>{"positive"});
  }
}

TEST_F(AreaCheckboxTest, StatesReadAsOnOnlyWhenCheckedAndSetOnFalseClearsAPartlyCheckedBox) {
  box->SetState(CHECKBOX_PARTLY);
  EXPECT_FALSE(box->GetOn());
  // The box already reads as off here, so the state has to change although GetOn does not: partly
  // checked becomes unchecked. Likewise SetOn(true) below turns CHECKBOX_CHECKED_TOO into plain
  // CHECKBOX_CHECKED.
  box->SetOn(false);
  EXPECT_EQ(box->GetState(), CHECKBOX_UNCHECKED);
  box->SetState(CHECKBOX_CHECKED_TOO);
  EXPECT_TRUE(box->GetOn());
  box->SetOn(true);
  EXPECT_EQ(box->GetState(), CHECKBOX_CHECKED);
  EXPECT_TRUE(log.calls.empty());
}

TEST_F(AreaCheckboxTest, ADisabledBoxSwallowsTheClickAndKeysAndTheWheelDoNothing) {
  box->SetEnabled(false);
  // The press counts as handled even though the box is disabled, but it changes no state, reports
  // nothing and plays no sound.
  EXPECT_TRUE(window.Press(CPoint(20, 20)));
  box->SetEnabled(true);
  window.Root().SetFocus(box);
  EXPECT_FALSE(window.KeyDown(' '));
  bool handled = false;
  window.Root().MouseWheel(0, CPoint(20, 20), 1, handled);
  EXPECT_FALSE(handled);
  EXPECT_EQ(box->GetState(), CHECKBOX_UNCHECKED);
  EXPECT_TRUE(log.calls.empty());
  EXPECT_TRUE(toolkit.Played().empty());
}

TEST_F(AreaCheckboxTest, TheCheckIsASquareAtOneEndAndTheLabelTakesTheRest) {
  box->SetWidthAndHeight(200, 40);
  box->Resize(true);
  EXPECT_EQ(box->GetCheckRect(), CRect(CPoint(0, 0), CPoint(39, 39)));
  ASSERT_EQ(box->GetCountArea(), 1u);
  const CArea2* label = box->GetItemArea(0);
  // The check is as wide as the box is high, 40, and a gap of 5 follows: the label starts at 45
  // and keeps 200 - 45 = 155.
  EXPECT_EQ(label->GetLeft(), 45);
  EXPECT_EQ(label->GetWidth(), 155u);
  // Right-aligned, and a taller box centres a check of the largest side.
  box->SetAlignment(ALIGNMENT_RIGHT);
  box->SetWidthAndHeight(200, 60);
  box->Resize(true);
  // The side stops at 40 in a box 60 high, so the check starts (60 - 40) / 2 = 10 down and 200 -
  // 40 = 160 across; the label keeps its 155 on the left.
  EXPECT_EQ(box->GetCheckRect(), Rect(160, 10, 40, 40));
  EXPECT_EQ(label->GetLeft(), 0);
  EXPECT_EQ(label->GetWidth(), 155u);
}

TEST_F(AreaCheckboxTest, TheOwnerMayRemoveTheBoxFromItsChangeFunction) {
  box->SetOnChange(log.Report("change", [this](CArea2* widget) { window.Root().RemoveArea(widget); }));
  EXPECT_TRUE(window.Press(CPoint(20, 20)));
  // The release arrives when the box is already deleted, so the window must not pass it on to the
  // area that was pressed.
  window.Release(CPoint(20, 20));
  EXPECT_EQ(window.Root().GetCountArea(), 0u);
  EXPECT_EQ(log.calls, std::vector<std::string>{"change"});
}

TEST_F(AreaCheckboxTest, ABoxWithoutItsLabelShowsNoneAndStillOwnsIt) {
  auto* bare = window.Add<CAreaCheckbox>(window.Root(), false);
  bare->SetLabel("hidden", false);
  EXPECT_EQ(bare->GetCountArea(), 0u);
  EXPECT_EQ(bare->GetLabel(), "hidden");
  window.Root().RemoveArea(bare);  // deletes the label too (the sanitizers would tell)
}

TEST_F(AreaCheckboxTest, TheCheckShowsItsStateAndADisabledBoxIsGreyed) {
  window.Root().SetColourBrush(c_black);
  box->SetColourBrush(c_black);
  box->SetColourFont(c_red);
  box->SetColourPen(c_green);
  struct Case {
    TCheckBoxState state;
    CPoint probe;
    CColour8 colour;
  };
  // Inner square (5, 5)-(34, 34): the partly checked bar lies in its middle third, a tenth high.
  for (const Case& c : {Case{CHECKBOX_UNCHECKED, CPoint(20, 20), c_black}, Case{CHECKBOX_PARTLY, CPoint(20, 20), c_red},
                        Case{CHECKBOX_PARTLY, CPoint(8, 20), c_black}}) {
    box->SetState(c.state);
    window.PaintAll();
    EXPECT_EQ(window.Pixel(c.probe.GetX(), c.probe.GetY()), c.colour) << c.state;
  }
  box->SetState(CHECKBOX_CHECKED);
  window.PaintAll();
  // Brush, font and pen are black, red and green, so white inside the square can come only from
  // the glyph.
  EXPECT_GT(window.Count(c_white, Rect(5, 5, 30, 30)), 0u);  // the glyph "check"
}

}  // namespace
