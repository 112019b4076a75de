// The refusal line of the dialogs that edit one line of text (the text dialog of an alias or a user
// name, the rename dialog), in the program's smallest window sizes: beside the buttons, never over
// them, and drawn inside its rectangle with the letter a refusal names whole.
#include <SDL_keycode.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "app/LanguageManager.h"
#include "dialogs/DialogRename.h"
#include "dialogs/DialogString.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/support/Utf8Check.h"

using namespace dialogs_test;

namespace {

const std::string c_u = "\xC3\xBC";

struct Refusal {
  const char* language;
  std::string typed;
  std::string shown;
};

// Checks the painted refusal line of an open dialog against its buttons and its text.
void ExpectFitted(const CArea2& dialog, const CAreaLabel& line, const std::string& shown) {
  ASSERT_TRUE(line.GetVisible());
  EXPECT_EQ(line.GetLabel(), shown);
  for (const char* button : {"Ok", "Cancel"}) {
    const CAreaButtonSoft& area = Button(dialog, CApp::Translate(button));
    EXPECT_FALSE(line.GetRect().HasOverlap(area.GetRect())) << button << " " << Geometry(line) << " " << Geometry(area);
  }
  EXPECT_LE(line.GetLeft() + static_cast<int>(line.GetWidth()), Button(dialog, CApp::Translate("Ok")).GetLeft());
  EXPECT_LE(line.GetBottom(), static_cast<int>(dialog.GetHeight()));

  const std::vector<std::string>& lines = line.GetLinesShown();
  ASSERT_FALSE(lines.empty());
  unsigned int width = 0, skip = 0;
  line.GetTextSize("Ag", width, skip, line.GetFontSizeShown());
  EXPECT_LE(lines.size() * skip, line.GetHeight()) << testing::PrintToString(lines);
  std::string joined;
  for (const std::string& text : lines) {
    line.GetTextSize(text, width, skip, line.GetFontSizeShown());
    EXPECT_LE(width, line.GetWidth()) << text;
    EXPECT_TRUE(support::ValidUtf8(text)) << testing::PrintToString(text);
    joined += (joined.empty() ? "" : " ") + text;
  }
  // These refusals are short enough to show whole: wrapped, in a smaller font where needed.
  EXPECT_EQ(joined, shown);
  if (shown.ends_with(c_u)) {
    EXPECT_TRUE(lines.back().ends_with(": " + c_u)) << lines.back();
  }
}

class RefusalLineTest : public testing::TestWithParam<std::pair<unsigned int, unsigned int>> {
 protected:
  // Types into the open dialog as a keyboard does; '\b' is Backspace, 0xFC arrives as "ü".
  void Type(DialogWindow& window, const std::string& keys) {
    for (char c : keys) {
      window.KeyDown(static_cast<unsigned char>(c));
      window.KeyUp(static_cast<unsigned char>(c));
    }
  }

  const std::vector<Refusal> m_refusals = {
      {"English", "L\xFC", "Character not allowed: " + c_u},
      {"Deutsch", "L\xFC", "Zeichen nicht erlaubt: " + c_u},
      {"English", std::string(65, 'a'), "Label too long (max. 64)"},
      {"Deutsch", std::string(65, 'a'), "Bezeichnung zu lang (max. 64)"},
  };
};

}  // namespace

TEST_P(RefusalLineTest, TheTextDialogsLineFitsBesideItsButtons) {
  const auto [width, height] = GetParam();
  for (const Refusal& refusal : m_refusals) {
    SCOPED_TRACE(std::string(refusal.language) + ": " + refusal.shown);
    DialogWindow window(width, height);
    CApp::GetLanguageManager()->SetSelected(refusal.language);
    auto* dialog = window.Open(new CDialogString(&window.Owner()));
    Type(window, refusal.typed);
    window.Window().PaintAll();
    ExpectFitted(*dialog, *Child<CAreaLabel>(*dialog), refusal.shown);
  }
}

TEST_P(RefusalLineTest, TheRenameDialogsLineFitsBesideItsButtons) {
  const auto [width, height] = GetParam();
  for (const Refusal& refusal : m_refusals) {
    SCOPED_TRACE(std::string(refusal.language) + ": " + refusal.shown);
    DialogWindow window(width, height);
    CApp::GetLanguageManager()->SetSelected(refusal.language);
    auto* dialog = window.Open(new CDialogRename(&window.Owner(), static_cast<CPrxPersManager*>(nullptr)));
    Type(window, refusal.typed);
    window.Window().PaintAll();
    ExpectFitted(*dialog, *Child<CAreaLabel>(*dialog), refusal.shown);
  }
}

// The smallest wide window, the smallest the options offer, and a larger one: the dialogs keep
// their size in each, so the line is as narrow in all.
INSTANTIATE_TEST_SUITE_P(WindowSizes, RefusalLineTest,
                         testing::Values(std::pair{1024u, 600u}, std::pair{640u, 480u}, std::pair{1024u, 768u}));
