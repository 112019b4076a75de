// The message and the notification with lines longer than the dialog (a reason the engine or the
// system gives), in English and German, in the program's window sizes, over the window and over a
// screen: every character of both lines is shown, wrapped within the dialog and clear of its
// buttons, and the dialog stays inside what it is opened over.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/LanguageManager.h"
#include "dialogs/DialogMessage.h"
#include "dialogs/DialogNotification.h"
#include "dialogs/Phrases.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/support/TestToolkit.h"
#include "tests/support/Utf8Check.h"

using namespace dialogs_test;

namespace {

const std::string c_reason =
    "\"Acme\": could not put \"Acme.xml\" back: No space left on device; Undo it again once that is mended.";

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += (repeated.empty() ? "" : " ") + text;
  return repeated;
}

// A path whose last folder, with no space in it, is wider than any line of either dialog.
const std::string c_path =
    "/home/j\xC3\xBCrgen/Orlamo Handelwerks/Brakfeld/Personalities/User/"
    "\xC3\x9C" "berl\xC3\xA4nge-Stra\xC3\x9F" "enbeleuchtungs-Scheinwerfer-Hersteller-Gesellschaft-mit-"
    "beschr\xC3\xA4nkter-Haftung-und-Compagnie-Kommanditgesellschaft/Acme.xml";

// Each row a line was painted in stands in its text where the row before it ended, after the one
// space a wrap at a space takes: the rows hold every character of the text, in order, and no other.
testing::AssertionResult RowsMakeTheText(const std::vector<std::string>& rows, const std::string& text) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0 && text.compare(at, rows[i].size(), rows[i]) != 0 && at < text.size() && text[at] == ' ') ++at;
    if (text.compare(at, rows[i].size(), rows[i]) != 0)
      return testing::AssertionFailure() << "row " << i << " \"" << rows[i] << "\" does not continue the text at "
                                         << at << " in " << testing::PrintToString(rows);
    at += rows[i].size();
  }
  if (at != text.size())
    return testing::AssertionFailure() << "the rows end at " << at << " of " << text.size() << ": "
                                       << testing::PrintToString(rows);
  return testing::AssertionSuccess();
}

std::vector<CRect> VisibleButtons(const CArea2& dialog) {
  std::vector<CRect> buttons;
  for (unsigned int i = 0; CAreaButtonSoft* button = Child<CAreaButtonSoft>(dialog, i); ++i)
    if (button->GetVisible()) buttons.push_back(button->GetRect());
  return buttons;
}

// The painted dialog over `owner` shows `texts` (line 1, line 2) whole: each row inside the dialog,
// clear of every button shown, rows in order and apart; its standard font unless it could grow no
// further.
void ExpectShownWhole(const CArea2& owner, const CArea2& dialog, const std::vector<std::string>& texts,
                      unsigned int standard_width, int standard_size) {
  const int width = static_cast<int>(dialog.GetWidth()), height = static_cast<int>(dialog.GetHeight());
  EXPECT_GE(dialog.GetLeft(), 0);
  EXPECT_GE(dialog.GetTop(), 0);
  EXPECT_LE(dialog.GetLeft() + width, static_cast<int>(owner.GetWidth())) << Geometry(dialog);
  EXPECT_LE(dialog.GetBottom(), static_cast<int>(owner.GetHeight())) << Geometry(dialog);
  EXPECT_EQ(dialog.GetWidth(), std::min(standard_width, owner.GetWidth() - 20));
  const bool at_most = dialog.GetHeight() + 20 >= owner.GetHeight();
  const std::vector<CRect> buttons = VisibleButtons(dialog);
  ASSERT_FALSE(buttons.empty());
  const unsigned int built_line = toolkit::GetRetina() ? 30 : 15;

  int last_centre = -1;
  unsigned int last_skip = 0;
  for (unsigned int nth = 0; nth < 2; ++nth) {
    SCOPED_TRACE(testing::Message() << "line " << nth + 1);
    const CAreaLabel& line = *Child<CAreaLabel>(dialog, nth);
    EXPECT_EQ(line.GetLabel(), texts[nth]);
    if (texts[nth].empty()) continue;
    const std::vector<std::string>& rows = line.GetLinesShown();
    const int size = line.GetFontSizeShown();
    EXPECT_TRUE(RowsMakeTheText(rows, texts[nth]));
    EXPECT_GE(size, CArea2::c_smallest_font_size);
    if (!at_most) {
      EXPECT_EQ(size, standard_size) << "a smaller font while the dialog could still grow";
    }
    unsigned int row_width = 0, skip = 0;
    line.GetTextSize("Ag", row_width, skip, size);
    const int first = line.GetTop() + static_cast<int>(line.GetHeight()) / 2 -
                      static_cast<int>((rows.size() - 1) * skip / 2);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_TRUE(support::ValidUtf8(rows[i])) << testing::PrintToString(rows[i]);
      line.GetTextSize(rows[i], row_width, skip, size);
      const int centre = first + static_cast<int>(i * skip);
      CRect box;
      const int box_top = centre - static_cast<int>(skip) / 2;
      box.Init(line.GetLeft(), box_top, static_cast<int>(row_width), static_cast<int>(skip));
      EXPECT_GE(box.GetTop(), 0) << rows[i];
      EXPECT_LE(box.GetBottom(), height) << rows[i];
      EXPECT_GE(box.GetLeft(), 0) << rows[i];
      EXPECT_LE(box.GetRight(), width) << rows[i];
      for (const CRect& button : buttons) EXPECT_FALSE(box.HasOverlap(button)) << rows[i];
      if (last_centre >= 0) {
        EXPECT_GE(centre - last_centre, static_cast<int>(std::min(std::min(skip, last_skip), built_line))) << rows[i];
      }
      last_centre = centre;
      last_skip = skip;
    }
  }
}

// A dialog grown for its rows, and not as far as it may, leaves no room for another row between
// them and the buttons.
void ExpectGrownNoTallerThanNeeded(const CArea2& owner, const CArea2& dialog, unsigned int standard_height) {
  if (dialog.GetHeight() <= standard_height || dialog.GetHeight() + 20 >= owner.GetHeight()) return;
  int bottom = 0;
  for (unsigned int nth = 0; nth < 2; ++nth) {
    const CAreaLabel& line = *Child<CAreaLabel>(dialog, nth);
    if (!line.GetLabel().empty()) bottom = std::max(bottom, line.GetBottom());
  }
  unsigned int width = 0, skip = 0;
  dialog.GetTextSize("Ag", width, skip, Child<CAreaLabel>(dialog, 0)->GetFontSizeShown());
  EXPECT_LT(VisibleButtons(dialog).front().GetTop() - bottom, static_cast<int>(skip)) << Geometry(dialog);
}

struct Case {
  const char* why;
  const char* language;
  bool notification;
  bool cancel;
  std::function<void(CDialogMessageBase&)> give;
  std::vector<std::string> shown;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"the browser's refused undo", "English", false, false,
       [](CDialogMessageBase& dialog) {
         dialog.SetMessage1("The removal was not undone", false);
         dialog.SetMessage2(c_reason, false);
       },
       {"The removal was not undone", c_reason}},
      {"a manufacturer not read, composed in German", "Deutsch", false, false,
       [](CDialogMessageBase& dialog) {
         dialog.ComposeMessage1(
             [] { return phrases::Compose(TPhrase::CouldNotRead, {"Acme.xml", Repeated(c_reason, 2)}); });
         dialog.SetMessage2("Its models are not shown; its file stays as it is.", true);
       },
       {"Nicht lesbar \"Acme.xml\": " + Repeated(c_reason, 2),
        "Modelle nicht angezeigt; die Datei bleibt unver\xC3\xA4ndert."}},
      // Taller than the smallest windows allow at the standard size.
      {"an export naming many manufacturers left out", "Deutsch", false, true,
       [](CDialogMessageBase& dialog) {
         dialog.SetMessage1("Exporting factory personalities failed.", true);
         dialog.SetMessage2(Repeated(c_reason, 20), false);
       },
       {"Der Export der Werks-Personalities ist fehlgeschlagen.", Repeated(c_reason, 20)}},
      {"a path with no space in its longest folder", "English", false, false,
       [](CDialogMessageBase& dialog) {
         dialog.SetMessage1("Could not read \"" + c_path + "\"", false);
         dialog.SetMessage2(c_path, false);
       },
       {"Could not read \"" + c_path + "\"", c_path}},
      {"a question with a long line 1 alone", "English", true, true,
       [](CDialogMessageBase& dialog) { dialog.SetMessage1(Repeated(c_reason, 3), false); },
       {Repeated(c_reason, 3), ""}},
      {"a German warning with both lines long", "Deutsch", true, false,
       [](CDialogMessageBase& dialog) {
         dialog.ComposeMessage1(
             [] { return CApp::Translate("Label already in use by a manufacturer") + ": " + c_path; });
         dialog.SetMessage2(Repeated(c_reason, 4), false);
       },
       {"Bezeichnung wird bereits von einem Hersteller verwendet: " + c_path, Repeated(c_reason, 4)}},
  };
  return cases;
}

struct Window {
  unsigned int width, height;
  bool over_screen;  // over an area placed as the main screen places its screens, else over the window
  bool high_density;
};

void PrintTo(const Window& w, std::ostream* out) {
  *out << w.width << "x" << w.height << (w.over_screen ? " over a screen" : " over the window")
       << (w.high_density ? ", high density" : "");
}

// The owner the dialogs open over: the window's root, or a screen as the main screen lays it out
// (9 pixels in from the left, 59 under the toolbar, 11 from the right and the bottom).
CArea2& OwnerIn(DialogWindow& window, const Window& size) {
  if (!size.over_screen) return window.Owner();
  auto* screen = new CArea2(&window.Owner(), size.width - 20, size.height - 70);
  window.Owner().AddArea(screen);
  screen->SetTopLeft(CPoint(9, 59));
  return *screen;
}

CDialogMessageBase* Make(CArea2& owner, bool notification) {
  if (notification) return new CDialogNotification(&owner);
  return new CDialogMessage(&owner);
}

class DialogMessageWrap : public testing::TestWithParam<Window> {};

TEST_P(DialogMessageWrap, EveryCharacterOfBothLinesShowsInsideTheDialog) {
  const Window& size = GetParam();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(std::string(c.why) + " (" + c.language + ")");
    DialogWindow window(size.width, size.height);
    // Over the program's services, with the display's density set and the translation kept.
    support::TestToolkit density;
    density.retina = size.high_density;
    density.translate = [](const std::string& text, bool upper) { return CApp::Translate(text, upper); };
    CApp::GetLanguageManager()->SetSelected(c.language);
    CArea2& owner = OwnerIn(window, size);
    CDialogMessageBase* dialog = Make(owner, c.notification);
    c.give(*dialog);
    dialog->SetEnableCancel(c.cancel);
    owner.AddPopup(dialog, false);
    window.Window().PaintAll();
    const unsigned int standard = (c.notification ? 400u : 650u) * (size.high_density ? 2 : 1);
    ExpectShownWhole(owner, *dialog, c.shown, standard, window.Owner().GetFontSize());
    ExpectGrownNoTallerThanNeeded(owner, *dialog, size.high_density ? 400u : 200u);
  }
}

// The smallest windows and the one the program starts in, each over the window (as the frame's
// messages open) and over a screen (as the browser's do); larger ones, and high density.
INSTANTIATE_TEST_SUITE_P(Windows, DialogMessageWrap,
                         testing::Values(Window{640, 480, false, false}, Window{640, 480, true, false},
                                         Window{1024, 600, true, false}, Window{1024, 768, false, false},
                                         Window{1024, 768, true, false}, Window{1920, 1080, true, false},
                                         Window{1600, 1080, true, true}, Window{1024, 768, false, true}));

// Short lines stand where and as they always stood: one row each, the standard size, the size of
// the style; in both languages.
TEST(DialogMessageWrapShort, ShortLinesKeepTheLayoutAsBuilt) {
  struct Short {
    const char* language;
    bool notification;
    const char* line1;
    const char* line2;
    const char* geometry1;
    const char* geometry2;
  };
  const Short cases[] = {
      {"English", false, "The removal was not undone", "short reason", "104,66 542x15", "104,88 542x15"},
      {"Deutsch", false, "Nothing was copied", "Nothing was sent.", "104,66 542x15", "104,88 542x15"},
      {"Deutsch", true, "Remove model?", "", "54,93 342x30", "54,123 342x15"},
      {"English", true, "Remove model?", "It has 3 modes", "54,85 342x15", "54,100 342x15"},
  };
  for (const Short& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.line1);
    DialogWindow window;
    CApp::GetLanguageManager()->SetSelected(c.language);
    CDialogMessageBase* dialog = Make(window.Owner(), c.notification);
    dialog->SetMessage1(c.line1, true);
    dialog->SetMessage2(c.line2, true);
    window.Open(dialog);
    window.Window().PaintAll();
    EXPECT_EQ(dialog->GetWidth(), c.notification ? 400u : 650u);
    EXPECT_EQ(dialog->GetHeight(), 200u);
    EXPECT_EQ(Geometry(*Child<CAreaLabel>(*dialog, 0)), c.geometry1);
    EXPECT_EQ(Geometry(*Child<CAreaLabel>(*dialog, 1)), c.geometry2);
    for (unsigned int nth = 0; nth < 2; ++nth) {
      const CAreaLabel& line = *Child<CAreaLabel>(*dialog, nth);
      if (line.GetLabel().empty()) continue;
      EXPECT_EQ(line.GetLinesShown(), std::vector<std::string>{line.GetLabel()});
      EXPECT_EQ(line.GetFontSizeShown(), CArea2::c_default_font_size);
    }
  }
}

// A change of language composes line 1 again and translates line 2 again, and both wrap again: the
// longer German grows the open dialog; back in English it keeps that height (what it covered stays
// its own) and shows the English whole.
TEST(DialogMessageWrapRelabel, AnOpenDialogWrapsItsLinesAgainInTheNewLanguage) {
  const std::vector<std::string> english{Repeated("Exporting user personalities failed.", 6),
                                         "The upload failed, please try again later."};
  const std::vector<std::string> german{Repeated("Der Export der Benutzer-Personalities ist fehlgeschlagen.", 6),
                                        "Das Hochladen ist fehlgeschlagen, bitte sp\xC3\xA4ter erneut versuchen."};
  for (bool notification : {false, true}) {
    SCOPED_TRACE(notification ? "notification" : "message");
    DialogWindow window(1024, 768);
    CApp::GetLanguageManager()->SetSelected("English");
    CDialogMessageBase* dialog = Make(window.Owner(), notification);
    dialog->ComposeMessage1([] { return Repeated(CApp::Translate("Exporting user personalities failed."), 6); });
    dialog->SetMessage2("The upload failed, please try again later.", true);
    window.Open(dialog);
    const unsigned int standard = notification ? 400u : 650u;
    const auto expect_shown = [&](const std::vector<std::string>& texts) {
      window.Window().PaintAll();
      ExpectShownWhole(window.Owner(), *dialog, texts, standard, CArea2::c_default_font_size);
    };
    expect_shown(english);
    ExpectGrownNoTallerThanNeeded(window.Owner(), *dialog, 200u);
    const unsigned int english_height = dialog->GetHeight();

    CApp::GetLanguageManager()->SetSelected("Deutsch");
    window.Owner().Relabel();
    expect_shown(german);
    ExpectGrownNoTallerThanNeeded(window.Owner(), *dialog, 200u);
    const unsigned int german_height = dialog->GetHeight();
    EXPECT_GT(german_height, english_height);

    CApp::GetLanguageManager()->SetSelected("English");
    window.Owner().Relabel();
    expect_shown(english);
    EXPECT_EQ(dialog->GetHeight(), german_height);
  }
}

// A text too long for the whole window even at the smallest size keeps both ends of each line and
// gives its middle to "...", every row still inside the dialog and clear of the buttons.
TEST(DialogMessageWrapTooLong, OnlyTheMiddleOfATextTooLongForTheWindowGivesWay) {
  const std::string line1 = "Could not save " + Repeated("\"Acme\"", 400) + " the end";
  const std::string line2 = "Why: " + Repeated(c_reason, 60) + " last words";
  for (bool notification : {false, true}) {
    SCOPED_TRACE(notification ? "notification" : "message");
    DialogWindow window(640, 480);
    CDialogMessageBase* dialog = Make(window.Owner(), notification);
    dialog->SetMessage1(line1, false);
    dialog->SetMessage2(line2, false);
    window.Open(dialog);
    window.Window().PaintAll();
    EXPECT_EQ(dialog->GetHeight(), 460u);
    const std::vector<CRect> buttons = VisibleButtons(*dialog);
    for (unsigned int nth = 0; nth < 2; ++nth) {
      const CAreaLabel& line = *Child<CAreaLabel>(*dialog, nth);
      const std::string& text = nth == 0 ? line1 : line2;
      const std::vector<std::string>& rows = line.GetLinesShown();
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(line.GetFontSizeShown(), CArea2::c_smallest_font_size);
      std::string joined;
      for (const std::string& row : rows) {
        EXPECT_TRUE(support::ValidUtf8(row));
        joined += (joined.empty() ? "" : " ") + row;
      }
      const std::size_t dots = joined.find("...");
      ASSERT_NE(dots, std::string::npos) << joined;
      EXPECT_EQ(text.substr(0, dots), joined.substr(0, dots));
      const std::string tail = joined.substr(dots + 3);
      EXPECT_TRUE(text.ends_with(tail)) << tail;
      unsigned int width = 0, skip = 0;
      line.GetTextSize("Ag", width, skip, line.GetFontSizeShown());
      EXPECT_LE(rows.size() * skip, line.GetHeight());
      EXPECT_GE(line.GetTop(), 0);
      for (const CRect& button : buttons) EXPECT_FALSE(line.GetRect().HasOverlap(button)) << Geometry(line);
    }
  }
}

}  // namespace
