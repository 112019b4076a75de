// Edit fields: key sequences with their checks and reports, held keys, selection, masking,
// handlers that delete the field, and what the field takes.
#include "ui/AreaEditField.h"

#include <SDL_keycode.h>
#include <algorithm>
#include <utility>
#include <gtest/gtest.h>

#include "tests/ui/WidgetFixture.h"
#include "tests/support/TestWindow.h"

namespace {

using namespace widget_test;

// A key release in a sequence (key codes are positive).
constexpr int Up(int key) { return -key; }
constexpr int c_shift = SDLK_LSHIFT;
constexpr int c_backspace = SDLK_BACKSPACE;

class AreaEditFieldTest : public WidgetTest {
 protected:
  AreaEditFieldTest() { hooks.ctrl = [this] { return ctrl_held; }; }
  // Whether the window reports a Ctrl key held.
  bool ctrl_held = false;
  support::TestWindow hooks;

  // A focused field at (10, 10) that logs its changes and Enter reports.
  CAreaEditField* AddField(bool numbers_only = false, CArea2* parent = nullptr) {
    CArea2& holder = parent ? *parent : window.Root();
    auto* field = window.Add<CAreaEditField>(holder, numbers_only, true);
    field->SetTopLeft(CPoint(10, 10));
    field->SetOnChange(log.Report("change"));
    holder.SetFocus(field);
    return field;
  }
  // Each key is pressed (or, with c_up, released); the handled flag of the last one.
  bool Keys(std::initializer_list<int> keys) {
    bool handled = false;
    for (int key : keys) {
      handled = false;
      if (key < 0) {
        window.Root().KeyUp(-key, handled);
      } else {
        window.Root().KeyDown(key, handled);
      }
    }
    return handled;
  }
};

TEST_F(AreaEditFieldTest, KeySequences) {
  enum Setup { PLAIN, ALL_SELECTED, NUMBERS, LIMIT_3, RANGE_0_255, READ_ONLY, CTRL };
  struct Case {
    const char* name;
    Setup setup;
    const char* before;
    std::initializer_list<int> keys;
    const char* after;
    size_t changes;
  };
  const Case cases[] = {
      {"typing", PLAIN, "", {'a', 'b', 'c'}, "abc", 3},
      {"a key replaces everything selected", ALL_SELECTED, "abc", {'x'}, "x", 1},
      {"Backspace deletes everything selected", ALL_SELECTED, "abc", {c_backspace}, "", 1},
      {"Shift+Left twice selects two characters", PLAIN, "abc", {c_shift, SDLK_LEFT, SDLK_LEFT, Up(c_shift), 'z'}, "az", 4},
      {"Shift+Left selects a character whole", PLAIN, "aä", {c_shift, SDLK_LEFT, 'z'}, "az", 3},
      {"Shift+Home then Shift+Right", PLAIN, "abc", {c_shift, SDLK_HOME, SDLK_RIGHT, 'z'}, "az", 4},
      {"Right without Shift ends the selection", ALL_SELECTED, "abc", {SDLK_RIGHT, 'z'}, "abcz", 2},
      {"Backspace", PLAIN, "123", {c_backspace, '9'}, "129", 2},
      {"Backspace takes a two-byte character whole", PLAIN, "aä", {c_backspace}, "a", 1},
      {"Backspace takes a three-byte character whole", PLAIN, "a€", {c_backspace}, "a", 1},
      {"letters are not numbers", NUMBERS, "12", {'a', 'e'}, "12", 2},
      {"a decimal point is", NUMBERS, "12", {'.'}, "12.", 1},
      {"an exponent needs its digits", NUMBERS, "1", {'e', '5'}, "15", 2},
      {"a sign alone is not a number", NUMBERS, "", {'-', '+'}, "", 2},
      {"the digit limit cuts the fourth character", LIMIT_3, "123", {'4'}, "123", 1},
      {"the digit limit counts characters", LIMIT_3, "äöü", {'x'}, "äöü", 1},
      {"out of range is refused", RANGE_0_255, "25", {'9'}, "25", 1},
      {"in range is kept", RANGE_0_255, "25", {'5'}, "255", 1},
      {"a leading zero is no octal prefix", RANGE_0_255, "", {'0', '8'}, "8", 2},
      {"ranged text is written back normalised", RANGE_0_255, "", {'0', '5', '0'}, "50", 3},
      {"a ranged field refuses what holds no number", RANGE_0_255, "1", {c_backspace, 'x'}, "", 2},
      {"Escape and arrows edit nothing yet report", PLAIN, "ab", {SDLK_ESCAPE, SDLK_LEFT, SDLK_UP}, "ab", 3},
      {"read only", READ_ONLY, "ab", {'c', c_backspace}, "ab", 0},
      {"Ctrl held", CTRL, "ab", {'c', c_backspace}, "ab", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAreaEditField* field = AddField(c.setup == NUMBERS);
    field->SetValue(c.before, false);
    if (c.setup == ALL_SELECTED) field->SelectAll();
    if (c.setup == LIMIT_3) field->SetDigitLimit(3);
    if (c.setup == RANGE_0_255) field->SetBoundaries(0, 255);
    if (c.setup == READ_ONLY) field->SetReadOnly(true);
    ctrl_held = c.setup == CTRL;
    log.calls.clear();
    Keys(c.keys);
    EXPECT_EQ(field->GetText(), c.after);
    EXPECT_EQ(log.calls.size(), c.changes);
    EXPECT_EQ(field->GetSelection(), field->GetText().size());  // nothing selected
    window.Root().RemoveArea(field);
  }
}

TEST_F(AreaEditFieldTest, OnlyTextKeysAndReportedEnterOrTabAreHandled) {
  CAreaEditField* field = AddField();
  field->SetValue("ab", false);
  EXPECT_TRUE(Keys({'c'}));
  EXPECT_TRUE(Keys({c_backspace}));
  EXPECT_FALSE(Keys({SDLK_ESCAPE}));
  EXPECT_FALSE(Keys({SDLK_LEFT}));
  EXPECT_FALSE(Keys({SDLK_RETURN}));  // no Enter function: the dialog may take it
  EXPECT_FALSE(Keys({SDLK_TAB}));
  field->SetOnEnter(log.Report("enter"));
  field->SetOnTab(log.Report("tab"));
  field->SelectAll();
  log.calls.clear();
  EXPECT_TRUE(Keys({SDLK_KP_ENTER}));
  EXPECT_TRUE(Keys({SDLK_TAB}));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"change", "enter", "change", "tab"}));
  EXPECT_EQ(field->GetSelection(), 2u);  // Enter ended the selection
  bool handled = false;
  window.Root().MouseWheel(0, CPoint(150, 20), 1, handled);
  EXPECT_FALSE(handled);
}

TEST_F(AreaEditFieldTest, HoldingBackspaceForASecondEmptiesTheFieldUnlessTheFocusMovedMeanwhile) {
  CAreaEditField* field = AddField();
  auto* other = window.Add<CArea2>(window.Root(), 10u, 10u);
  bool kept = false;
  hooks.holds_input = [&] { return kept; };
  struct Case {
    const char* name;
    int interruption;  // 0 none, 1 focus elsewhere and back, 2 hidden and shown, 3 input kept back
    const char* after;
  };
  for (const Case& c : {Case{"held", 0, ""}, Case{"focus moved", 1, "abcdefghi"}, Case{"hidden", 2, "abcdefghi"},
                        Case{"the window keeps input back meanwhile", 3, "abcdefghi"}}) {
    SCOPED_TRACE(c.name);
    window.Root().SetFocus(field);
    field->SetValue("abcdefghij", false);
    Keys({c_backspace});
    window.Tick(5);
    if (c.interruption == 1) {
      window.Root().SetFocus(other);
      window.Tick();
      window.Root().SetFocus(field);
    } else if (c.interruption == 2) {
      field->SetVisible(false);
      field->SetVisible(true);
    }
    kept = c.interruption == 3;
    window.Tick(25);
    kept = false;
    EXPECT_EQ(field->GetText(), c.after);
    Keys({Up(c_backspace)});
  }
}

TEST_F(AreaEditFieldTest, SelectingAllByUserEventOrDoubleClick) {
  CAreaEditField* field = AddField();
  field->SetValue("abc", false);
  ctrl_held = true;
  EXPECT_FALSE(Keys({'a'}));  // Ctrl+A arrives as a user event instead
  EXPECT_TRUE(window.UserEvent(CAreaEditField::c_user_event_select_all));
  EXPECT_EQ(field->GetSelection(), 0u);
  ctrl_held = false;
  Keys({'x'});
  EXPECT_EQ(field->GetText(), "x");
  EXPECT_FALSE(window.UserEvent(11));
  // The box takes the right three quarters; a double click on the text selects it all.
  bool handled = false;
  window.Root().MouseDblClick(0, CPoint(10 + 50 + 15, 30), MOUSE_BUTTON_LEFT, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(field->GetSelection(), 0u);
  // A left press deselects and takes the focus; the click function hears every button.
  field->SetOnClick(log.Report("click"));
  window.Root().SetFocus(nullptr);
  log.calls.clear();
  EXPECT_TRUE(window.Press(CPoint(150, 30)));
  EXPECT_TRUE(field->HasFocus());
  EXPECT_EQ(field->GetSelection(), 1u);
  EXPECT_FALSE(window.Press(CPoint(150, 30), 0, MOUSE_BUTTON_RIGHT));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"click", "click"}));
}

// The selection shows as an inverted block over exactly the text it inverts: the block lies where
// the text is drawn, inset from the box's edge, not at the box's inner edge.
TEST_F(AreaEditFieldTest, TheSelectionIsDrawnOverTheTextItSelects) {
  window.Root().SetColourBrush(c_black);
  CAreaEditField* field = AddField();
  field->SetColourBrush(c_black);
  field->SetColourFont(c_white);
  window.Root().SetFocus(nullptr);  // no caret
  field->SetValue("MMMM", false);
  const auto ink_columns = [&](const CColour8& colour) {
    int left = 1000, right = -1;
    for (int y = 10; y < 50; ++y)
      for (int x = 10; x < 210; ++x)
        if (window.Pixel(x, y) == colour) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return std::make_pair(left, right);
  };
  window.PaintAll();
  const auto text = ink_columns(c_white);
  ASSERT_LT(text.first, text.second);
  field->SelectAll();
  window.PaintAll();
  // The block is the font colour with the text cut out in the brush colour.
  const auto block = ink_columns(c_white);
  EXPECT_LE(block.first, text.first) << "the block begins before the text's first letter";
  EXPECT_GE(block.second, text.second) << "and ends after its last";
  unsigned int before_text = 0;
  for (int y = 10; y < 50; ++y) before_text += window.Pixel(text.first - 5, y) == c_white;
  EXPECT_EQ(before_text, 0u) << "the block does not begin before where the text is drawn";
}

TEST_F(AreaEditFieldTest, SetTextReportsAndSetValueDoesNot) {
  CAreaEditField* field = AddField();
  field->SetValue("one", false);
  field->SetText("two", false);
  field->SetText("two", false);
  EXPECT_EQ(field->GetText(), "two");
  EXPECT_EQ(log.calls, std::vector<std::string>{"change"});
}

TEST_F(AreaEditFieldTest, APasswordShowsOneAsteriskACharacterAndThenTheCaret) {
  // Two fields side by side, each focused in a holder of its own, blink in step: a masked
  // password paints exactly as a plain field holding the asterisks.
  std::vector<CAreaEditField*> fields;
  for (int i = 0; i < 2; ++i) {
    auto* holder = window.Add<CArea2>(window.Root(), 220u, 60u);
    holder->SetTopLeft(CPoint(0, i * 60));
    holder->SetColourBrush(c_black);
    CAreaEditField* field = AddField(false, holder);
    field->SetColourBrush(c_black);
    field->SetColourFont(c_white);
    fields.push_back(field);
  }
  fields[0]->SetPasswordMode(true);
  fields[0]->SetValue("äb€", false);
  fields[1]->SetValue("***", false);
  const auto crop = [this](int index) { return window.Picture().Crop(Rect(0, index * 60, 220, 60)); };
  window.PaintAll();
  const COrlamoImage first = crop(0);
  EXPECT_EQ(first, crop(1));
  window.Tick(8);  // the caret shows after a quarter second
  window.PaintAll();
  EXPECT_NE(crop(0), first);
  EXPECT_EQ(crop(0), crop(1));
  fields[1]->SetValue("***|", false);
  fields[1]->SetReadOnly(true);  // no caret of its own
  window.PaintAll();
  EXPECT_EQ(crop(0), crop(1));
}

TEST_F(AreaEditFieldTest, AReportMayDeleteTheField) {
  const auto remove = [this](CArea2* widget) { window.Root().RemoveArea(widget); };
  struct Case {
    const char* name;
    std::initializer_list<int> keys;
    unsigned int ticks;
  };
  for (const Case& c : {Case{"change", {'a'}, 0}, Case{"enter", {SDLK_RETURN}, 0}, Case{"click", {}, 0},
                        Case{"held Backspace", {c_backspace}, 30}}) {
    SCOPED_TRACE(c.name);
    CAreaEditField* field = AddField();
    field->SetValue("abc", false);
    const std::string name = c.name;
    if (name == "change") field->SetOnChange(log.Report("change", remove));
    if (name == "enter") field->SetOnEnter(log.Report("enter", remove));
    if (name == "click") field->SetOnClick(log.Report("click", remove));
    if (name == "click") window.Press(CPoint(150, 30));
    if (name == "held Backspace") {
      Keys(c.keys);
      field->SetOnChange(log.Report("change", remove));
    } else {
      Keys(c.keys);
    }
    window.Tick(c.ticks);
    EXPECT_EQ(window.Root().GetCountArea(), 0u);
  }
}

TEST_F(AreaEditFieldTest, TheLabelTakesAQuarterOrItsOwnWidth) {
  CAreaEditField* field = AddField();
  field->SetLabel("Name", false);
  ASSERT_EQ(field->GetCountArea(), 1u);
  const CArea2* label = field->GetItemArea(0);
  EXPECT_EQ(label->GetWidth(), 200u - 148u);
  field->SetLabelWidth(80);
  EXPECT_EQ(label->GetWidth(), 82u);  // the box: 198 less 80, ending at the right edge
  EXPECT_EQ(field->GetLabel(), "Name");
}

}  // namespace
