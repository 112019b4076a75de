/*
 * Drives the dialog that takes a time in seconds or the word "switch", by keys and clicks, and
 * checks its text, buttons, result and layout. Switch travels as the time -1. A value put in by
 * SetTime is fresh, so the next digit replaces it, while text already being edited grows. The
 * table tests open a new dialog for each case so that no such state carries over.
 */
#include "dialogs/DialogDurationSwitch.h"

#include <optional>
#include <string>
#include <vector>

#include "tests/dialogs/DialogFixture.h"

using namespace dialogs_test;

namespace {

class DialogDurationSwitchTest : public DialogTest {
 protected:
  // This and the helpers below look the control up in the current `m_dialog` on each call, so they
  // stay right after a test opens another dialog.
  CAreaEditField& Field() { return *Child<CAreaEditField>(*m_dialog); }
  CAreaButtonSoft& Ok() { return Button(*m_dialog, "Ok"); }
  CAreaButtonSoft& Switch() { return Button(*m_dialog, "Switch"); }
  CAreaButtonSoft& Clear() { return Button(*m_dialog, "X"); }

  // Runs after the DialogTest base is built, so every test body begins with an open dialog.
  CDialogDurationSwitch* m_dialog = Open<CDialogDurationSwitch>();
};

// Keys (each pressed and released), 'S' clicks Switch and 'X' the clear button.
TEST_F(DialogDurationSwitchTest, KeysAndButtonsEditTheSeconds) {
  struct Case {
    const char* why;
    // With nullopt SetTime is not called and the field starts empty.
    std::optional<double> set;  // SetTime before the keys
    // The capitals cannot clash with real keys, as SDL's codes for letter keys are the lower-case
    // characters.
    std::vector<int> keys;
    std::string text;
    bool switched;
  };
  // Two Backspaces take "2.50" to "2.5" and then "2.", so Backspace edits a fresh value where a
  // digit replaces it. In the last row 4 replaces "2.50", the Shift, Right and z are ignored, and
  // 2 is appended, giving "42". Clicking Switch while it is on brings up 3.00 seconds.
  const Case cases[] = {
      {"a time shows with two decimals", 2.5, {}, "2.50", false},
      {"the first digit replaces it", 2.5, {'7', '.', '5'}, "7.5", false},
      {"the first Backspace shortens it", 2.5, {SDLK_BACKSPACE, SDLK_BACKSPACE}, "2.", false},
      {"a negative time shows switch", -1.0, {}, "switch", true},
      {"Backspace on switch empties the field", -1.0, {SDLK_BACKSPACE}, "", false},
      {"a digit replaces a fresh switch", -1.0, {'7'}, "7", false},
      {"a point on an empty field", std::nullopt, {'.'}, "0.", false},
      {"a second point changes nothing", std::nullopt, {'.', '5', '.'}, "0.5", false},
      {"the keypad point acts as the point", std::nullopt, {'1', SDLK_KP_PERIOD, '2', SDLK_KP_PERIOD}, "1.2", false},
      {"Switch on an empty field", std::nullopt, {'S'}, "switch", true},
      {"Switch on switch", std::nullopt, {'S', 'S'}, "3.00", false},
      {"a digit onto switch starts afresh", std::nullopt, {'S', '7'}, "7", false},
      {"a point onto switch starts afresh", std::nullopt, {'S', '.'}, "0.", false},
      {"the clear button", 2.5, {'X'}, "", false},
      {"Shift, Left and a letter leave a fresh value", 2.5, {SDLK_LSHIFT, SDLK_LEFT, 'a'}, "2.50", false},
      {"and the value stays fresh", 2.5, {SDLK_LSHIFT, '4'}, "4", false},
      {"they leave an edited text too", 2.5, {'4', SDLK_RSHIFT, SDLK_RIGHT, 'z', '2'}, "42", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    m_dialog = Open<CDialogDurationSwitch>();
    if (c.set) m_dialog->SetTime(CTime(*c.set));
    for (int key : c.keys) {
      if (key == 'S') {
        Click(Switch());
      } else if (key == 'X') {
        Click(Clear());
      } else {
        Key(key);
      }
    }
    EXPECT_EQ(Field().GetText(), c.text);
    EXPECT_EQ(Switch().GetOn(), c.switched);
    // Ok depends only on the field having text: "switch" and the unfinished "2." both enable it.
    EXPECT_EQ(Ok().GetEnabled(), !c.text.empty());
  }
}

TEST_F(DialogDurationSwitchTest, OkReturnsTheSecondsOrMinusOneForSwitch) {
  struct Case {
    std::optional<double> set;
    std::vector<int> keys;
    double seconds;
  };
  // The unfinished "0." left by a lone point is accepted and reads as 0 seconds.
  const Case cases[] = {
      {2.5, {'7', '.', '5'}, 7.5},
      {2.5, {}, 2.5},
      {-1.0, {}, -1.0},
      {std::nullopt, {'.'}, 0.0},
      {std::nullopt, {'1', '2', '0'}, 120.0},
  };
  for (const Case& c : cases) {
    m_dialog = Open<CDialogDurationSwitch>();
    if (c.set) m_dialog->SetTime(CTime(*c.set));
    for (int key : c.keys) Key(key);
    Click(Ok());
    // Read as the owner reads it, before the tick that closes and deletes the dialog.
    EXPECT_DOUBLE_EQ(m_dialog->GetTime().CastToDouble(), c.seconds);
    EXPECT_EQ(Closed(), MODAL_RESULT_OK);
  }
}

TEST_F(DialogDurationSwitchTest, EnterConfirmsWhatWasShownAndEscapeCancels) {
  EXPECT_FALSE(Ok().GetEnabled()) << "an empty field";
  // With nothing entered Return must not close the dialog, which is used again just below.
  Key(SDLK_RETURN);
  EXPECT_EQ(Closed(), MODAL_RESULT_OPEN);
  m_dialog->SetTime(CTime(4.25));
  // Press and release are sent apart to check that the dialog claims both.
  EXPECT_TRUE(Down(SDLK_RETURN));
  EXPECT_TRUE(Up(SDLK_RETURN));
  EXPECT_DOUBLE_EQ(m_dialog->GetTime().CastToDouble(), 4.25);
  EXPECT_EQ(Closed(), MODAL_RESULT_OK);

  m_dialog = Open<CDialogDurationSwitch>();
  m_dialog->SetTime(CTime(-1.0));
  Key(SDLK_ESCAPE);
  EXPECT_EQ(Closed(), MODAL_RESULT_CANCEL);
  EXPECT_FALSE(Down(SDLK_a)) << "keys outside the table are left to the owner";
}

TEST_F(DialogDurationSwitchTest, AClickedFieldTakesNoKeysOfItsOwn) {
  // The value is fresh, so the 1 must replace "2.50". If the clicked field handled keys itself,
  // the a or a second 1 would show in the text.
  m_dialog->SetTime(CTime(2.5));
  Click(Field());
  Key('a');
  Key('1');
  EXPECT_EQ(Field().GetText(), "1");
}

TEST_F(DialogDurationSwitchTest, LayoutAndCaption) {
  // The controls keep 4 pixels from the edges and each other: Cancel ends at 496 + 100 = 596 of
  // 600 and 200 + 46 = 246 of 250, Ok ends at 492, and the field at 552, before the clear button
  // at 556.
  EXPECT_EQ(m_dialog->GetRectRelative(), CRect(600, 250));
  EXPECT_EQ(Child<CAreaCaptionBar>(*m_dialog)->GetLabel(), "ENTER TIME");
  EXPECT_EQ(Field().GetLabel(), "Seconds");
  EXPECT_EQ(Geometry(Button(*m_dialog, "Cancel")), "496,200 100x46");
  EXPECT_EQ(Geometry(Ok()), "392,200 100x46");
  EXPECT_EQ(Geometry(Field()), "54,80 498x40");
  EXPECT_EQ(Geometry(Clear()), "556,80 40x40");
  EXPECT_EQ(Geometry(Switch()), "54,200 100x46");
}

}  // namespace
