/*
 * Drives the multi-slot dialog through keys and mouse clicks, then reads back its count, minimum,
 * maximum, distance, focus and modal result. The fixture opens a dialog for each test and finds
 * its up/downs by their order among the children. Within a test the steps build on each other:
 * focus and typed digits carry over from one key to the next, so reordering them changes the
 * expected values.
 */
#include "dialogs/DialogMultiSlot.h"

#include "tests/dialogs/DialogFixture.h"
#include "ui/AreaUpDownTriple.h"

using namespace dialogs_test;

namespace {

class DialogMultiSlotTest : public DialogTest {
 protected:
  // Count, minimum, maximum.
  CAreaUpDownTriple& UpDown(unsigned int which) { return *Child<CAreaUpDownTriple>(*m_dialog, which); }
  // Which up/down has the focus: 0 count, 1 minimum, 2 maximum.
  int Focused() {
    for (unsigned int i = 0; i < 3; ++i)
      if (m_dialog->HasFocus(&UpDown(i))) return static_cast<int>(i);
    // No up/down has the focus; -1 matches none of the indices the tests expect.
    return -1;
  }

  // GoogleTest builds a new fixture per test, so every test starts from the opening values.
  CDialogMultiSlot* m_dialog = Open<CDialogMultiSlot>();
};

TEST_F(DialogMultiSlotTest, OpensAtEightSlotsFromZeroTo31) {
  EXPECT_EQ(m_dialog->GetCount(), 8u);
  EXPECT_EQ(m_dialog->GetMin(), 0u);
  EXPECT_EQ(m_dialog->GetMax(), 31u);
  EXPECT_EQ(m_dialog->GetDistance(), 31);
  EXPECT_EQ(Focused(), 0);
  EXPECT_EQ(m_dialog->GetRectRelative(), CRect(650, 300));
  EXPECT_EQ(Child<CAreaCaptionBar>(*m_dialog)->GetLabel(), "ADD MULITPLE SLOTS");
}

TEST_F(DialogMultiSlotTest, TheThreeControlsStandInARowAndStayThereWhenShownAgain) {
  // The first pass checks the layout as opened, the second after the hide and show below. The
  // controls stand 4 pixels apart: 52 + 197 + 4 = 253, and 253 + 197 + 4 = 454.
  for (int shown = 0; shown < 2; ++shown) {
    SCOPED_TRACE(shown);
    EXPECT_EQ(Geometry(UpDown(0)), "52,30 197x208");
    EXPECT_EQ(Geometry(UpDown(1)), "253,30 197x208");
    EXPECT_EQ(Geometry(UpDown(2)), "454,30 197x208");
    EXPECT_EQ(Child<CAreaLabel>(*m_dialog)->GetTop(), 4);
    EXPECT_EQ(Button(*m_dialog, "Ok").GetLeft(), 446);
    // The owner's screen hidden and shown again lays the dialog out anew.
    m_dialogs.Owner().SetVisible(false);
    m_dialogs.Owner().SetVisible(true);
  }
}

TEST_F(DialogMultiSlotTest, TypedCountsStopAt255AndOnlyStepsReach256) {
  Type("999");
  EXPECT_EQ(m_dialog->GetCount(), 255u);
  Key(SDLK_UP);
  EXPECT_EQ(m_dialog->GetCount(), 256u);
  Key(SDLK_DOWN);
  Type("0");
  EXPECT_EQ(m_dialog->GetCount(), 1u) << "0 reads as the least count";
  // The "0" typed before is the first digit, so "00" completes 000 and "300" starts a new number,
  // held to 255.
  Type("00300");  // the third digit ends a number
  EXPECT_EQ(m_dialog->GetCount(), 255u);
  // The units-up button of the control, pressed with the mouse.
  const CArea2& up = *UpDown(0).GetItemArea(1);
  Click(up);
  EXPECT_EQ(m_dialog->GetCount(), 256u);
  EXPECT_EQ(UpDown(0).GetColourPen(), CColour8(255, 255, 255, 255)) << "a step recolours";
}

TEST_F(DialogMultiSlotTest, TabCyclesRightAndLeftMoveAndEnterGoesOnToTheMaximum) {
  struct Step {
    int key;
    int focused;
    bool handled;
  };
  // Each row starts from the focus the row before left. Tab wraps from 2 to 0, but Left at 0 stays
  // there unhandled.
  const Step steps[] = {
      {SDLK_TAB, 1, true},  {SDLK_TAB, 2, true},   {SDLK_TAB, 0, true},   {SDLK_RIGHT, 1, true},
      {SDLK_RIGHT, 2, true}, {SDLK_LEFT, 1, true}, {SDLK_LEFT, 0, true},  {SDLK_LEFT, 0, false},
      {SDLK_a, 0, false},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(Down(step.key), step.handled) << step.key;
    Up(step.key);
    EXPECT_EQ(Focused(), step.focused) << step.key;
    for (unsigned int i = 0; i < 3; ++i)
      EXPECT_EQ(UpDown(i).GetColourPen(), static_cast<int>(i) == step.focused ? CColour8(255, 255, 255, 255)
                                                                                : CColour8(127, 127, 127, 255));
  }
  Key(SDLK_RETURN);
  EXPECT_EQ(Focused(), 1) << "from the count to the minimum";
  Key(SDLK_RETURN);
  EXPECT_EQ(Focused(), 2);
  // Still open: Enter closes the dialog only from the maximum.
  EXPECT_EQ(Closed(), MODAL_RESULT_OPEN);
  Key(SDLK_RETURN);
  EXPECT_EQ(Closed(), MODAL_RESULT_OK);
}

TEST_F(DialogMultiSlotTest, AMaximumBelowTheMinimumGivesANegativeDistance) {
  Key(SDLK_TAB);
  Type("40");
  Key(SDLK_TAB);
  Type("30");
  EXPECT_EQ(m_dialog->GetMin(), 40u);
  EXPECT_EQ(m_dialog->GetMax(), 30u);
  // 30 - 40 = -10, so the distance must be signed although both ends are unsigned.
  EXPECT_EQ(m_dialog->GetDistance(), -10);
  // Tab wraps from the maximum to the count, which takes the 12.
  Key(SDLK_TAB);
  Type("12");
  EXPECT_EQ(m_dialog->GetCount(), 12u);
  Key(SDLK_ESCAPE);
  EXPECT_EQ(Closed(), MODAL_RESULT_CANCEL);
}

}  // namespace
