#include "dialogs/DialogString.h"

#include <string>

#include "tests/dialogs/DialogFixture.h"

using namespace dialogs_test;

namespace {

class DialogStringTest : public DialogTest {
 protected:
  CDialogString* Dialog() { return m_dialog; }
  CAreaEditField& Field() { return *Child<CAreaEditField>(*Dialog()); }
  CAreaLabel& ErrorLine() { return *Child<CAreaLabel>(*Dialog()); }
  CAreaButtonSoft& Ok() { return Button(*Dialog(), "Ok"); }
  CAreaButtonSoft& Clear() { return Button(*Dialog(), "X"); }
  // The error line's text while it shows, else "".
  std::string Error() { return ErrorLine().GetVisible() ? ErrorLine().GetLabel() : ""; }

  CDialogString* m_dialog = Open<CDialogString>();
};

TEST_F(DialogStringTest, TheFirstFaultOfTheTypedTextShowsAndDisablesOk) {
  const std::string sixty_four(64, 'a');
  struct Step {
    const char* why;
    std::string keys;  // typed onto the text so far; '\b' is Backspace
    std::string text, error;
    bool clear_enabled;
  };
  const Step steps[] = {
      {"an empty field is accepted", "", "", "", false},
      {"a slash is refused by name", "a/b", "a/b", "Character not allowed: /", true},
      {"the slash deleted", "\b\b", "a", "", true},
      {"64 bytes are accepted", "\b" + sixty_four, sixty_four, "", true},
      {"65 bytes are too long, with the limit", "a", sixty_four + "a", "Label too long (max. 64)", true},
      {"with both faults only the first shows", ":", sixty_four + "a:", "Character not allowed: :", true},
      {"each of the nine characters is refused", "\b\b\b\\", sixty_four.substr(1) + "\\", "Character not allowed: \\", true},
      // A letter beyond ASCII is kept as typed and named.
      {"an umlaut stays and is named", "\b\b\xFC", sixty_four.substr(2) + "\xC3\xBC", "Character not allowed: \xC3\xBC", true},
      {"the umlaut deleted whole", "\b", sixty_four.substr(2), "", true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.why);
    Type(step.keys);
    EXPECT_EQ(Dialog()->Get(), step.text);
    EXPECT_EQ(Error(), step.error);
    EXPECT_EQ(Ok().GetEnabled(), step.error.empty());
    EXPECT_EQ(Clear().GetEnabled(), step.clear_enabled);
  }
  for (char refused : std::string("\\\"?*/:<>|")) {
    Dialog()->Set(std::string("x") + refused);
    EXPECT_EQ(Error(), std::string("Character not allowed: ") + refused) << refused;
  }
  EXPECT_EQ(ErrorLine().GetColourFont(), CColour8(255, 0, 0, 255));
  Click(Clear());
  EXPECT_EQ(Dialog()->Get(), "");
  EXPECT_FALSE(Clear().GetEnabled());
  EXPECT_TRUE(Ok().GetEnabled());
}

TEST_F(DialogStringTest, SetTextIsReplacedByTheFirstTypedCharacter) {
  Dialog()->Set("Acme");
  EXPECT_EQ(Field().GetText(), "Acme");
  Type("B");
  EXPECT_EQ(Dialog()->Get(), "B");
  Type("c");
  EXPECT_EQ(Dialog()->Get(), "Bc");
}

TEST_F(DialogStringTest, InvalidCharactersAndIpValidationCanBeChanged) {
  struct Case {
    const char* text;
    const char* invalid;  // null: the default set
    bool ip;
    const char* error;
  };
  const Case cases[] = {
      {"192.168.1.300", nullptr, true, "Invalid IP"},
      {"192.168.1.30", nullptr, true, ""},
      {"192.168.1.30:8080", "#", true, ""},
      {"192.168.1.30:8080", nullptr, true, "Character not allowed: :"},  // the colon comes first
      {"192.168.1.30", nullptr, false, ""},
      {"host", nullptr, true, "Invalid IP"},
      {"a/b", "#", false, ""},  // the slash is no longer refused
      {"a#b", "#", true, "Character not allowed: #"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Dialog()->SetInvalidChars(c.invalid ? c.invalid : "\\\"?*/:<>|");
    Dialog()->SetIpValidation(c.ip);
    Dialog()->Set(c.text);
    EXPECT_EQ(Error(), c.error);
    EXPECT_EQ(Ok().GetEnabled(), std::string(c.error).empty());
  }
}

TEST_F(DialogStringTest, ReturnConfirmsOnlyAValidTextAndEscapeCancels) {
  Type("a/");
  Key(SDLK_RETURN);
  EXPECT_EQ(Closed(), MODAL_RESULT_OPEN) << "OK is disabled";
  Type("\b");
  Down(SDLK_RETURN);

  EXPECT_EQ(Closed(), MODAL_RESULT_OPEN) << "the result follows the release";
  Up(SDLK_RETURN);
  EXPECT_EQ(Closed(), MODAL_RESULT_OK);

  m_dialog = Open<CDialogString>();
  Type("a/");
  Key(SDLK_ESCAPE);
  EXPECT_EQ(Closed(), MODAL_RESULT_CANCEL);
}

TEST_F(DialogStringTest, ItsSizeFollowsTheParentAndItsChildrenTheLayout) {
  struct Case {
    unsigned int width, height;
    CRect size;
  };
  for (const Case& c : {Case{1004, 698, CRect(360, 240)}, Case{300, 200, CRect(250, 100)}, Case{0, 0, CRect(0, 0)}}) {
    EXPECT_EQ(CDialogString::CalculateSize(c.width, c.height), c.size) << c.width << " x " << c.height;
  }
  CDialogString* dialog = Dialog();
  EXPECT_EQ(dialog->GetRectRelative(), CRect(360, 240));
  EXPECT_EQ(Child<CAreaCaptionBar>(*dialog)->GetLabel(), "EDIT STRING");
  dialog->SetLabel("User name", true);
  EXPECT_EQ(Child<CAreaCaptionBar>(*dialog)->GetLabel(), "USER NAME");
  EXPECT_EQ(Geometry(*Child<CAreaCaptionBar>(*dialog)), "0,0 50x240");
  EXPECT_EQ(Geometry(Button(*dialog, "Cancel")), "256,192 100x44");
  EXPECT_EQ(Geometry(Ok()), "152,192 100x44");
  EXPECT_EQ(Geometry(Field()), "54,76 258x40");
  EXPECT_EQ(Geometry(Clear()), "316,76 40x40");
  // The refusal line stands beside the buttons, as high as they are.
  EXPECT_EQ(Geometry(ErrorLine()), "54,192 94x44");
  EXPECT_TRUE(Field().HasFocus());
}

TEST_F(DialogStringTest, TheErrorLineIsPaintedRedOnlyWhileThereIsAFault) {
  const CColour8 red(255, 0, 0, 255);
  auto red_pixels = [&] {
    m_dialogs.Window().PaintAll();
    const int width = static_cast<int>(ErrorLine().GetWidth());
    const int height = static_cast<int>(ErrorLine().GetHeight());
    const CPoint at = Centre(ErrorLine()) - CPoint(width / 2, height / 2);
    CRect line;
    line.Init(at.GetX(), at.GetY(), width, height);
    return m_dialogs.Window().Count(red, line);
  };
  EXPECT_EQ(red_pixels(), 0u);
  Type("a|");
  EXPECT_GT(red_pixels(), 0u);
  Type("\b");
  EXPECT_EQ(red_pixels(), 0u);
}

}  // namespace
