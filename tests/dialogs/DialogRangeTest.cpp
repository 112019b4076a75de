/*
 * Types into the range dialog and checks the two values it returns, the focus moving between them
 * and its layout. Digits go to the focused value, minimum first, and join into one number until a
 * fourth digit, a one-second pause or a change of focus starts a new one. The fixture opens a
 * dialog before each test; a test that needs another reassigns m_dialog, which the helpers read at
 * each call.
 */
#include "dialogs/DialogRange.h"

#include <string>

#include "tests/dialogs/DialogFixture.h"
#include "ui/AreaUpDownTriple.h"

using namespace dialogs_test;

namespace {

// The pen colour shows the focus: white for the value being typed into, grey for the other.
const CColour8 c_white(255, 255, 255, 255);
const CColour8 c_grey(127, 127, 127, 255);

class DialogRangeTest : public DialogTest {
 protected:
  CAreaUpDownTriple& Minimum() { return *Child<CAreaUpDownTriple>(*m_dialog); }
  // Index 1 is the second control of this type in the dialog; the minimum is the first.
  CAreaUpDownTriple& Maximum() { return *Child<CAreaUpDownTriple>(*m_dialog, 1); }
  // Keys, with 'p' for a pause of one second and 'x' for one frame without a key.
  void Enter(const std::string& keys) {
    for (char key : keys) {
      if (key == 'p') {
        Tick(25);
      } else if (key == 'x') {
        Tick();
      } else {
        Key(key);
      }
    }
  }

  CDialogRange* m_dialog = Open<CDialogRange>();
};

TEST_F(DialogRangeTest, TypedDigitsBuildTheFocusedValue) {
  struct Case {
    const char* why;
    bool maximum;
    std::string keys;
    unsigned int value;
  };
  // In "1285" the first three digits make 128 and the 5 replaces it. 24 frames fall one short of
  // the 25 that make a second, so the 2 still joins the 1 to give 12. In the maximum a single 0
  // stays 0, but a second one turns it into 255.
  const Case cases[] = {
      {"three digits", false, "128", 128},
      {"a fourth digit starts anew", false, "1285", 5},
      {"above 255", false, "300", 255},
      {"a pause of a second starts anew", false, "1p2", 2},
      {"a shorter pause does not", false, "1" + std::string(24, 'x') + "2", 12},
      {"two zeros into the maximum", true, "00", 255},
      {"one zero into the maximum", true, "0", 0},
      {"above 255 into the maximum", true, "999", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A new dialog for each case, so no digits or focus are left from the case before.
    m_dialog = Open<CDialogRange>();
    if (c.maximum) Key(SDLK_TAB);
    Enter(c.keys);
    EXPECT_EQ(c.maximum ? m_dialog->GetMax() : m_dialog->GetMin(), c.value);
    // The untouched value must still be what a new dialog starts with: 0 for the minimum, 255 for
    // the maximum.
    EXPECT_EQ(c.maximum ? m_dialog->GetMin() : m_dialog->GetMax(), c.maximum ? 0u : 255u) << "the other is untouched";
  }
}

TEST_F(DialogRangeTest, KeysMoveTheFocusAndEnterOnTheMaximumConfirms) {
  m_dialog->Set(10, 200);
  EXPECT_EQ(Minimum().GetColourPen(), c_white);
  EXPECT_EQ(Maximum().GetColourPen(), c_grey);
  // The first digit replaces the 10 that was set, so the minimum is now 1.
  Type("1");
  Key(SDLK_RIGHT);
  EXPECT_TRUE(m_dialog->HasFocus(&Maximum()));
  EXPECT_EQ(Maximum().GetColourPen(), c_white);
  EXPECT_EQ(Minimum().GetColourPen(), c_grey);
  Type("2");
  EXPECT_EQ(m_dialog->GetMax(), 2u) << "a move starts a new number";
  Key(SDLK_LEFT);
  EXPECT_TRUE(m_dialog->HasFocus(&Minimum()));
  EXPECT_FALSE(Down(SDLK_LEFT)) << "Left on the minimum is left alone";
  Key(SDLK_UP);
  Key(SDLK_UP);
  Key(SDLK_DOWN);
  // The typed 1, two steps up and one down: 1 + 2 - 1 = 2.
  EXPECT_EQ(m_dialog->GetMin(), 2u);

  Key(SDLK_RETURN);
  EXPECT_EQ(Closed(), MODAL_RESULT_OPEN);
  EXPECT_TRUE(m_dialog->HasFocus(&Maximum())) << "Enter on the minimum moves on";
  // Both values are 2 here, so a range of a single value is accepted.
  Key(SDLK_RETURN);
  EXPECT_EQ(m_dialog->GetMin(), 2u);
  EXPECT_EQ(m_dialog->GetMax(), 2u);
  EXPECT_EQ(Closed(), MODAL_RESULT_OK);
  EXPECT_EQ(LastClosed(), m_dialog);

  m_dialog = Open<CDialogRange>();
  Key(SDLK_ESCAPE);
  EXPECT_EQ(Closed(), MODAL_RESULT_CANCEL);
}

TEST_F(DialogRangeTest, LayoutAndCaption) {
  EXPECT_EQ(m_dialog->GetRectRelative(), CRect(550, 300));
  EXPECT_EQ(Child<CAreaCaptionBar>(*m_dialog)->GetLabel(), "SET RANGE");
  EXPECT_EQ(Child<CAreaLabel>(*m_dialog)->GetLabel(), "MINIMUM VALUE");
  EXPECT_EQ(Geometry(Button(*m_dialog, "Cancel")), "450,260 100x40");
  EXPECT_EQ(Geometry(Button(*m_dialog, "Ok")), "346,260 100x40");
  // The two controls leave a gap of 4 between them: 62 + 236 = 298, and the maximum starts at 302.
  EXPECT_EQ(Geometry(Minimum()), "62,48 236x204");
  EXPECT_EQ(Geometry(Maximum()), "302,48 236x204");
  EXPECT_EQ(Geometry(*Child<CAreaLabel>(*m_dialog)), "62,19 236x15");
}

}  // namespace
