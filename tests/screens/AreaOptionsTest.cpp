// The options screen over the real engine, options mirror and main screen, with the language
// manager over the shipped language files and the generated "language" glyph page: the screen-size
// and language grids, the user name through its dialog, the check boxes, the keys and the layout.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Context.h"
#include "app/LanguageManager.h"
#include "app/Notify.h"
#include "core/Files.h"
#include "proxy/PrxOptions.h"
#include "screens/AreaMain.h"
#include "screens/AreaOptions.h"
#include "tests/screens/ScreenTest.h"
#include "tests/support/ScreenHarness.h"
#include "tests/support/TestWindow.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaCheckbox.h"
#include "ui/AreaEditField.h"
#include "ui/AreaGrid.h"
#include "ui/AreaLabel.h"

namespace {

using screens_test::CellIcons;
using screens_test::Child;
using screens_test::GridRowPoint;
using screens_test::GridRows;
using support::ScreenHarness;

// Each test starts with the options screen open, reached as a user reaches it, by its button on
// the main screen. Tests act through clicks and keys, then call Settle so that the options mirror
// has its answer before they check it.
class AreaOptionsTest : public testing::Test {
 protected:
  // The last Settle lets whatever opening the screen sent finish, so that a count taken with
  // Sent() at the start of a test grows only through the test's own actions. A failed ASSERT here
  // keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(screens.Start());
    screens.Click(*screens.Main().GetButton(CAreaMain::BUTTON_OPTIONS));
    ASSERT_EQ(screens.Main().GetView(), VIEW_OPTIONS);
    ASSERT_TRUE(screens.Settle());
  }

  // Looks the screen up anew on each call. After Rebuild the main screen is a new one, so a
  // reference taken earlier must not be used any more; call this again instead.
  CAreaOptions& Options() { return *dynamic_cast<CAreaOptions*>(screens.Main().GetScreen(VIEW_OPTIONS)); }
  CPrxOptions& Mirror() { return *screens.Proxy().GetOptions(); }
  // A running total, so tests take it before an action and compare after Settle; the number itself
  // means nothing.
  uint64_t Sent() { return screens.Pump().ItemsDown(); }

  void ClickRow(CAreaGrid& grid, unsigned int row) { screens.Click(GridRowPoint(grid, row)); }

  // Declared before the harness on purpose: members are built in this order and destroyed in
  // reverse, so the languages are there before the screens start and outlast them.
  screens_test::InstalledLanguages installed;
  ScreenHarness screens;
};

// Clicks the current size first, then another one, and follows the change up to the rebuilt main
// screen. GridRows marks the highlighted row with a star.
TEST_F(AreaOptionsTest, TheScreenSizeGridSendsOnlyAChangeAndTheMainScreenIsRebuiltAtTheNewSize) {
  CAreaGrid& sizes = *Options().GetGridScreenSize();
  EXPECT_EQ(ScreenHarness::Caption(sizes, 0), "SCREEN SIZE");
  EXPECT_EQ(GridRows(sizes), (std::vector<std::string>{"XGA (1024x768)*", "SXGA (1280x1024)", "WSVGA (1024x600)"}));

  // Row 0 is the current size. Settle comes before the comparison so that a message sent late
  // would still be counted.
  const uint64_t sent = Sent();
  ClickRow(sizes, 0);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Sent(), sent);
  EXPECT_EQ(screens.Restarts(), 0u);

  ClickRow(sizes, 1);
  // The highlight waits for the mirror's answer, and the answer repaints the grid.
  EXPECT_EQ(GridRows(sizes)[0], "XGA (1024x768)*");
  // Painting clears the grid's invalid state, which the assertion below confirms. When the grid is
  // invalid again after Settle, that comes from the mirror's answer and not from the click.
  screens.PaintAll();
  ASSERT_FALSE(sizes.GetInvalidated());
  ASSERT_TRUE(screens.Settle());
  EXPECT_GT(Sent(), sent);
  EXPECT_EQ(Mirror().GetScreenSize(), SCREEN_SXGA);
  EXPECT_EQ(GridRows(sizes), (std::vector<std::string>{"XGA (1024x768)", "SXGA (1280x1024)*", "WSVGA (1024x600)"}));
  EXPECT_TRUE(sizes.GetInvalidated());
  // One restart for two clicks: the click on the current size asked for none.
  EXPECT_EQ(screens.Restarts(), 1u);

  // The frame rebuilds the window; the new main screen lays itself out for the new size.
  screens.Rebuild(1280, 1024);
  EXPECT_EQ(screens.Main().GetWidth(), 1280u);
  EXPECT_EQ(screens.Main().GetHeight(), 1024u);
  EXPECT_EQ(screens.Main().GetButton(CAreaMain::BUTTON_CUT)->GetLeft(), 880);
  EXPECT_EQ(Options().GetWidth(), 1260u);
  // Asks Options() for the grid again, because sizes refers to the grid of the main screen that
  // was replaced.
  EXPECT_EQ(GridRows(*Options().GetGridScreenSize())[1], "SXGA (1280x1024)*");
}

// Unlike the screen size, a language is highlighted straight after the click, before Settle; the
// mirror follows with the answer.
TEST_F(AreaOptionsTest, ALanguageIsSelectedAtOnceSentOnceAndRelabelsTheScreen) {
  CLanguageManager& languages = installed.languages;
  CAreaGrid& grid = *Options().GetGridLanguage();
  // No row has a star: no language is selected at the start, although the captions are in English.
  ASSERT_EQ(GridRows(grid), (std::vector<std::string>{"Deutsch", "English"}));
  EXPECT_EQ(ScreenHarness::Caption(grid, 0), "LANGUAGE");
  EXPECT_EQ(Options().GetCaption()->GetLabel(), "OPTIONS");

  // Each row shows the picture of its language from the glyph page.
  for (unsigned int row = 0; row < 2; ++row) {
    const std::string text = ScreenHarness::CellText(grid, 0, row);
    const std::vector<COrlamoImage> icons = CellIcons(grid, 0, row);
    ASSERT_EQ(icons.size(), 1u) << text;
    // One pixel inside the icon is compared with the colour the generated page gives that
    // language, which ties the picture to the text of its own row.
    EXPECT_EQ(icons[0].GetPixel(2, 2), screens.Pictures().Colour("language", text)) << text;
  }

  const uint64_t sent = Sent();
  ClickRow(grid, 0);
  EXPECT_EQ(languages.GetSelected(), "Deutsch");
  EXPECT_EQ(GridRows(grid), (std::vector<std::string>{"Deutsch*", "English"}));
  ASSERT_TRUE(screens.Settle());
  EXPECT_GT(Sent(), sent);
  EXPECT_EQ(Mirror().GetLanguage(), "Deutsch");
  EXPECT_EQ(Options().GetCaption()->GetLabel(), "OPTIONEN");
  EXPECT_EQ(Options().GetChangeButton()->GetLabel(), "Ändern");
  EXPECT_EQ(Options().GetUserName()->GetLabel(), "Benutzername");
  EXPECT_EQ(Options().GetEnableSounds()->GetLabel(), "Töne einschalten");
  EXPECT_EQ(ScreenHarness::Caption(grid, 0), "SPRACHE");

  ClickRow(grid, 1);
  EXPECT_EQ(languages.GetSelected(), "English");
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Mirror().GetLanguage(), "English");
  EXPECT_EQ(Options().GetCaption()->GetLabel(), "OPTIONS");
  EXPECT_TRUE(screens.Proxy().CanUndo());

  // The language already selected sends nothing.
  const uint64_t before = Sent();
  ClickRow(grid, 1);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Sent(), before);
}

// The click relabels the whole screen before the stored option answers, and what the next frame
// paints is what a fresh paint of the screen shows: no heading keeps the old language, and the
// upper-cased ones take the capitals of their umlauts and sharp s.
TEST_F(AreaOptionsTest, ALanguageClickRelabelsEveryCaptionAtOnceAndUpperCasesUmlauts) {
  CAreaGrid& grid = *Options().GetGridLanguage();
  CAreaGrid& sizes = *Options().GetGridScreenSize();
  const CPoint origin = ScreenHarness::Origin(Options());
  // Reads the pixels of the options screen only, row by row, from the window. Two results have the
  // same order and length, so they can be compared index by index.
  const auto picture = [&] {
    std::vector<CColour8> pixels;
    for (int y = 0; y < static_cast<int>(Options().GetHeight()); ++y)
      for (int x = 0; x < static_cast<int>(Options().GetWidth()); ++x)
        pixels.push_back(screens.Pixel(origin.GetX() + x, origin.GetY() + y));
    return pixels;
  };
  // The first pass checks right after the click, the second after the mirror has answered. Both
  // must look the same, since the relabelling does not wait for the answer.
  for (const bool settle : {false, true}) {
    SCOPED_TRACE(settle ? "after the answer" : "at once");
    screens.PaintAll();
    ClickRow(grid, 0);
    if (settle) {
      ASSERT_TRUE(screens.Settle());
    }
    EXPECT_EQ(Options().GetCaption()->GetLabel(), "OPTIONEN");
    EXPECT_EQ(Options().GetEnableSounds()->GetLabel(), "Töne einschalten");
    // The sharp s becomes two letters here, so the upper-cased caption is one letter longer than
    // its phrase.
    EXPECT_EQ(ScreenHarness::Caption(sizes, 0), "BILDSCHIRMGRÖSSE");
    screens.Frame();
    // Must be taken before PaintAll, which would redraw anything the frame had missed and so hide
    // it.
    const std::vector<CColour8> painted = picture();
    screens.PaintAll();
    const std::vector<CColour8> fresh = picture();
    // Counting the differing pixels makes a failure print one number instead of two huge vectors.
    std::size_t stale = 0;
    for (std::size_t i = 0; i < fresh.size(); ++i) stale += !(painted[i] == fresh[i]);
    EXPECT_EQ(stale, 0u) << "pixels the frame left in the old language";
    // Back to English, so that the second pass has a change of language to make as well.
    ClickRow(grid, 1);
    ASSERT_TRUE(screens.Settle());
    EXPECT_EQ(ScreenHarness::Caption(sizes, 0), "SCREEN SIZE");
  }
}

// Adds a third language that has no picture, then clicks twice where no language can be chosen:
// below the list, and while no language manager is present.
TEST_F(AreaOptionsTest, ALanguageWithoutAPictureHasNoIconAndClicksWithoutLanguagesChangeNothing) {
  CLanguageManager& languages = installed.languages;
  std::filesystem::create_directories(installed.common.Path() / "Languages" / "User");
  ASSERT_TRUE(files::WriteAtomic(installed.common.Path() / "Languages" / "User" / "Zulu.xml",
                                 "<show><languages><language label=\"Zulu\"><phrase ref=\"Options\">Izinketho</phrase>"
                                 "</language></languages></show>"));
  // Load picks up the file just written; UpdateControls then brings the new list into the grid
  // that is already open.
  languages.Load();
  Options().UpdateControls();
  CAreaGrid& grid = *Options().GetGridLanguage();
  ASSERT_EQ(GridRows(grid), (std::vector<std::string>{"Deutsch", "English", "Zulu"}));
  // A missing picture gives an empty list of icons, not a blank icon.
  EXPECT_TRUE(CellIcons(grid, 0, 2).empty());

  // Below the last language, and without a language manager, a click selects and sends nothing.
  const uint64_t sent = Sent();
  // Row 2 is the last, so one row height further down is where a row 3 would be.
  screens.Click(GridRowPoint(grid, 2) + CPoint(0, static_cast<int>(grid.GetRowHeight())));
  // While this context lives, the screen finds no language manager. The reset below ends that
  // before Settle and the final checks.
  auto without = std::make_unique<CContext>();
  without->language_man.Give(nullptr);
  ClickRow(grid, 1);
  // The grid still has its three rows, but their texts are empty without a manager to supply them.
  EXPECT_EQ(GridRows(grid), (std::vector<std::string>{"", "", ""}));
  without.reset();
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Sent(), sent);
  // Still empty, as at the start: the click on row 1 would otherwise have selected English.
  EXPECT_EQ(languages.GetSelected(), "");
}

// Runs through cancelling the dialog, confirming it, and typing straight into the field, which is
// the one case where field and mirror differ until a refresh.
TEST_F(AreaOptionsTest, TheUserNameChangesOnlyThroughItsDialogAndShowsWhenTheMirrorReportsIt) {
  CAreaEditField& field = *Options().GetUserName();
  ASSERT_EQ(field.GetText(), "");
  const uint64_t sent = Sent();

  // Change, then Cancel.
  screens.Click(*Options().GetChangeButton());
  ASSERT_EQ(screens.PopupClass(), "CDialogString");
  EXPECT_EQ(Child<CAreaCaptionBar>(*screens.Popup())->GetLabel(), "EDIT USERNAME");
  // A letter is typed before Escape so that there is an edit for Cancel to discard.
  screens.Key(SDLK_x);
  screens.Key(SDLK_ESCAPE);
  screens.Tick();
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(screens.Popup(), nullptr);
  EXPECT_EQ(Options().GetUserNameDialog(), nullptr);
  EXPECT_EQ(Sent(), sent);
  EXPECT_EQ(Mirror().GetUserName(), "");

  // Change, OK with a new name: the field shows it once the mirror has it.
  screens.Click(*Options().GetChangeButton());
  for (int key : {SDLK_a, SDLK_d, SDLK_a}) screens.Key(key);
  screens.Key(SDLK_RETURN);
  screens.Tick();
  EXPECT_EQ(screens.Popup(), nullptr);
  // The dialog is already closed, yet the field is still empty: it is filled from the mirror, not
  // from the dialog.
  EXPECT_EQ(field.GetText(), "");
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Mirror().GetUserName(), "ada");
  EXPECT_EQ(field.GetText(), "ada");
  EXPECT_TRUE(screens.Proxy().CanUndo());

  // Typing into the field changes the field only; the next refresh shows the stored name again.
  const uint64_t before = Sent();
  screens.Click(field);
  for (int key : {SDLK_b, SDLK_o, SDLK_b}) screens.Key(key);
  EXPECT_EQ(field.GetText(), "adabob");
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Sent(), before);
  EXPECT_EQ(Mirror().GetUserName(), "ada");
  // Calls the observer directly to stand for a notification without changing the mirror. The
  // refresh overwrites the typed text, so "adabob" becomes "ada".
  Options().UpdateObserver(&Mirror(), NOTIFY_USER);
  EXPECT_EQ(field.GetText(), "ada");
}

// Both boxes go through the same steps, picked by pointers to their getters: off, then on again,
// with mirror and box compared after each click.
TEST_F(AreaOptionsTest, TheCheckBoxesFollowTheMirrorAndSendTheirNewState) {
  struct Case {
    const char* name;
    CAreaCheckbox* (CAreaOptions::*box)() const;
    bool (CPrxOptions::*value)() const;
  };
  const Case cases[] = {{"updates", &CAreaOptions::GetCheckUpdates, &CPrxOptions::GetCheckUpdates},
                        {"sounds", &CAreaOptions::GetEnableSounds, &CPrxOptions::GetEnableSounds}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAreaCheckbox& box = *(Options().*c.box)();
    // The engine's defaults are on.
    ASSERT_TRUE((Mirror().*c.value)());
    EXPECT_TRUE(box.GetOn());
    screens.Click(box);
    ASSERT_TRUE(screens.Settle());
    EXPECT_FALSE((Mirror().*c.value)());
    EXPECT_FALSE(box.GetOn());
    screens.Click(box);
    ASSERT_TRUE(screens.Settle());
    EXPECT_TRUE((Mirror().*c.value)());
    EXPECT_TRUE(box.GetOn());
  }
  EXPECT_EQ(Options().GetCheckUpdates()->GetLabel(), "Check for program updates");
  EXPECT_EQ(Options().GetAbout()->GetLabel(), "Orlamo Handelwerks Brakfeld 1.4.34");
  EXPECT_EQ(Options().GetSpare()->GetLabel(), "");
}

// Handled and played are separate results: the digits 0 to 3 are handled even without L, but play
// the sound only directly after it. In L, A, 2 the A is not handled and still breaks the sequence,
// so the 2 is handled silently.
TEST_F(AreaOptionsTest, LThenADigitPlaysSuccessAndEscapeGoesBack) {
  struct Case {
    std::vector<int> keys;
    std::vector<bool> handled;
    std::vector<std::string> played;
  };
  const Case cases[] = {
      {{SDLK_l, SDLK_2}, {true, true}, {"success"}},
      {{SDLK_l, SDLK_0}, {true, true}, {"success"}},
      {{SDLK_l, SDLK_a, SDLK_2}, {true, false, true}, {}},
      {{SDLK_2}, {true}, {}},
      // A digit after a digit is no longer after L.
      {{SDLK_l, SDLK_3, SDLK_1}, {true, true, true}, {"success"}},
      {{SDLK_l, SDLK_4}, {true, false}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    // The cases share one screen, so the recorded sounds are emptied for each. What the last key
    // left behind carries over too: the case of a lone 2 follows one ending in a digit, so no L is
    // pending.
    screens.Sounds().Clear();
    std::vector<bool> handled;
    for (int key : c.keys) handled.push_back(screens.Key(key));
    ASSERT_TRUE(screens.Settle());
    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(screens.Sounds().Played(), c.played);
  }
  EXPECT_EQ(screens.Main().GetView(), VIEW_OPTIONS);

  // Escape returns to the screen shown before the options; only its press acts.
  screens.Main().SetView(VIEW_MODEL);
  screens.Click(*screens.Main().GetButton(CAreaMain::BUTTON_OPTIONS));
  ASSERT_EQ(screens.Main().GetViews(), (std::vector<TView>{VIEW_MODEL, VIEW_OPTIONS}));
  // The release is sent first, without a press; if it acted, the view would already have changed
  // here.
  EXPECT_TRUE(screens.KeyUp(SDLK_ESCAPE));
  EXPECT_EQ(screens.Main().GetView(), VIEW_OPTIONS);
  EXPECT_TRUE(screens.KeyDown(SDLK_ESCAPE));
  EXPECT_EQ(screens.Main().GetViews(), std::vector<TView>{VIEW_MODEL});
  // The screen asks to go back rather than naming a view; the main screen's list of views decides
  // where that leads.
  EXPECT_EQ(Options().GetNextView(), VIEW_BACK);
}

// With a width of 1000, the right column takes 100 from 900 on, and a gap of 4 leaves 896 as the
// right edge for the controls beside it. Half the height of 698 gives the screen-size grid 349, so
// the user name starts at 353.
TEST_F(AreaOptionsTest, TheRightColumnBoundsTheGridsAndTheLowerControls) {
  CAreaOptions& options = Options();
  options.SetRect(CRect(1000, 698));
  const CAreaButtonSoft& change = *options.GetChangeButton();
  const CAreaButtonSoft& close = *options.GetCloseButton();
  EXPECT_EQ(close.GetLeft(), 900);
  EXPECT_EQ(close.GetBottom(), 698);
  EXPECT_EQ(change.GetLeft(), 900);
  EXPECT_EQ(change.GetWidth(), 100u);
  EXPECT_EQ(change.GetTop(), options.GetUserName()->GetTop());
  EXPECT_EQ(change.GetHeight(), options.GetUserName()->GetHeight());
  EXPECT_EQ(options.GetCaption()->GetHeight(), 698u);

  const CAreaGrid& languages = *options.GetGridLanguage();
  EXPECT_EQ(languages.GetLeft(), options.GetCaption()->GetRect().GetRight() + 4);
  EXPECT_EQ(languages.GetHeight(), 698u);
  // Only a bound: the width of the language grid is not fixed here, and the screen-size grid
  // starts 4 after wherever it ends.
  EXPECT_LE(languages.GetRect().GetRight(), 896);
  EXPECT_EQ(options.GetGridScreenSize()->GetLeft(), languages.GetRect().GetRight() + 4);
  EXPECT_EQ(options.GetGridScreenSize()->GetHeight(), 349u);
  const CArea2* lower[] = {options.GetGridScreenSize(), options.GetUserName(), options.GetCheckUpdates(),
                           options.GetEnableSounds(), options.GetAbout(), options.GetSpare()};
  for (const CArea2* area : lower) {
    SCOPED_TRACE(area->GetMyClassName());
    EXPECT_EQ(area->GetRect().GetRight(), 896);
  }
  EXPECT_EQ(options.GetUserName()->GetTop(), 349 + 4);
  // The spare label has no text but still takes its place, closing the column at the bottom edge.
  EXPECT_EQ(options.GetSpare()->GetBottom(), 698);

  // The Close button is placed but never shown: not a child, nothing to click.
  EXPECT_EQ(options.IndexOf(&close), -1);
  EXPECT_EQ(close.GetLabel(), "Close");
}

// The Close button, never a child, goes with the screen all the same.
TEST(AreaOptionsAloneTest, TheScreenFreesTheCloseButtonItNeverShows) {
  // Declared first so that it outlives the hook, which writes to it by reference.
  std::vector<CArea2*> destroyed;
  support::PaintHarness window(1024, 768);
  auto* options = window.Add<CAreaOptions>(window.Root(), nullptr);
  // Kept only as an address: after the removal it is compared with the recorded ones and not
  // dereferenced.
  CArea2* close = options->GetCloseButton();
  EXPECT_EQ(options->IndexOf(close), -1);
  {
    // The inner scope limits the hook to the removal, so what is destroyed later with the window
    // is not recorded.
    support::TestWindow hooks;
    hooks.on_destroyed = [&](CArea2* area) { destroyed.push_back(area); };
    window.Root().RemoveArea(options);
  }
  EXPECT_NE(std::find(destroyed.begin(), destroyed.end(), close), destroyed.end());
  EXPECT_NE(std::find(destroyed.begin(), destroyed.end(), options), destroyed.end());
}

}  // namespace
