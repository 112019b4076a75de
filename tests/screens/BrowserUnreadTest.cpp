// A manufacturer whose file became unreadable, damaged or gone after the start, or could not be
// read at the start, through the browser and the real engine: chosen, it says which file could not
// be read and why; what the user makes in it is refused a save with that reason and kept at the
// quit, a rename or a removal that would lose the file is refused, a copy (the browser's or the
// engine's) and an export are refused with the file and the reason rather than waited for or
// written without it, and the file's bytes stay where they were or beside them.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/App.h"
#include "clipboard/PrxClipboard.h"
#include "core/Files.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "proxy/PrxOptions.h"
#include "screens/AreaManager.h"
#include "tests/screens/BrowserDriver.h"
#include "tests/support/EnginePump.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/SpoiledFile.h"
#include "ui/AreaLabel.h"

namespace fs = std::filesystem;

namespace {

using B = CAreaManager;
using support::FixtureManufacturer;
using support::FixtureModel;
using support::Spoil;
using support::SpoiledFile;

FixtureManufacturer AcmeOfTwoModels() {
  return FixtureManufacturer{"Acme", true, {FixtureModel{"a0", {{"Basic", ""}}, ""}, FixtureModel{"b0", {{"Basic", ""}}, ""}}};
}

class BrowserUnreadTest : public testing::Test {
 protected:
  fs::path User() { return browser.Screens().Pump().CommonData() / "Personalities" / "User"; }
  // Every label text of the open popup, joined by "|".
  std::string Texts() { return browser.Screens().PopupTexts(); }
  // The open message closed with Enter; false when none was open.
  bool CloseMessage() {
    if (browser.Screens().PopupClass() != "CDialogMessage") return false;
    browser.Key(SDLK_RETURN);
    return browser.Screens().Popup() == nullptr;
  }
  std::string EngineReason(const std::string& label) {
    const CPersManufacturer* manufacturer = browser.Engine().GetItemUser(label);
    return manufacturer ? reasons::English(manufacturer->GetUnreadReason()) : std::string();
  }
  // The message that opens when the manufacturer is chosen.
  std::string NotRead(const std::string& file, const std::string& label) {
    return "Could not read \"" + file + "\": " + EngineReason(label) + "|Its models are not shown; its file stays as it is.|";
  }
  // The models a quit kept, in every folder of Recovery.
  std::set<std::string> Recovered() {
    std::set<std::string> models;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(CApp::GetPathApplicationData()) / "Recovery", error))
      for (const std::string& model : support::ModelLabelsInFolder(entry.path())) models.insert(model);
    return models;
  }

  // Before the browser, which it outlives; no language is chosen unless a test chooses one.
  screens_test::InstalledLanguages languages;
  screens_test::BrowserDriver browser;
};

class BrowserUnreadKindTest : public BrowserUnreadTest, public testing::WithParamInterface<Spoil> {};

}  // namespace

TEST_P(BrowserUnreadKindTest, ChosenItSaysWhyAndItsEditsAreRefusedASaveAndKeptAtTheQuit) {
  const Spoil how = GetParam();
  ASSERT_TRUE(browser.Start({AcmeOfTwoModels()}));
  ASSERT_EQ(browser.UserRows(), (std::vector<std::string>{"Acme", "Mine"}));
  SpoiledFile spoiled(User() / "Acme.xml", how);

  browser.ClickRow(B::GRID_USER_MANUFACTURERS, 0);
  ASSERT_EQ(browser.Caption(), "NOT READ");
  EXPECT_FALSE(EngineReason("Acme").empty());
  EXPECT_EQ(Texts(), NotRead("Acme.xml", "Acme"));
  ASSERT_TRUE(CloseMessage());
  EXPECT_EQ(browser.Rows(B::GRID_USER_MODELS), (std::vector<std::string>{"Not read"}));

  browser.Press(B::BUTTON_ADD_MODEL);
  ASSERT_EQ(browser.Caption(), "RENAME MODEL");
  browser.Key(SDLK_ESCAPE);
  EXPECT_EQ(browser.Rows(B::GRID_USER_MODELS), (std::vector<std::string>{"Model01"}));
  EXPECT_TRUE(browser.Screens().UserEvent(13));
  browser.Settle();
  EXPECT_EQ(browser.Caption(), "SAVE");
  EXPECT_EQ(Texts(), "Could not save \"Acme\"|its file \"Acme.xml\" could not be read (" + EngineReason("Acme") +
                         "); it is not written over|");
  ASSERT_TRUE(CloseMessage());
  EXPECT_EQ(browser.Cell(B::GRID_USER_MANUFACTURERS, 0), "Acme");
  EXPECT_EQ(support::ScreenHarness::CellText(browser.Grid(B::GRID_USER_MANUFACTURERS), 0, 0), "*Acme")
      << "still unsaved";
  EXPECT_TRUE(spoiled.KeptIn(User()));

  // The quit keeps the new model aside and writes nothing in the file's place.
  spoiled.Heal();
  ASSERT_TRUE(browser.Restart());
  EXPECT_EQ(Recovered(), (std::set<std::string>{"Model01"}));
  EXPECT_TRUE(spoiled.KeptIn(User()));
  if (how == Spoil::Unreadable) {
    // Readable again, the file shows what it held.
    ASSERT_EQ(browser.UserRows(), (std::vector<std::string>{"Acme", "Mine"}));
    browser.ClickRow(B::GRID_USER_MANUFACTURERS, 0);
    EXPECT_EQ(browser.Rows(B::GRID_USER_MODELS), (std::vector<std::string>{"a0", "b0"}));
  } else if (how == Spoil::Damaged) {
    // A start lists a damaged file as not read, and says why when it is chosen.
    ASSERT_EQ(browser.UserRows(), (std::vector<std::string>{"Acme", "Mine"}));
    browser.ClickRow(B::GRID_USER_MANUFACTURERS, 0);
    EXPECT_EQ(Texts(), NotRead("Acme.xml", "Acme"));
    ASSERT_TRUE(CloseMessage());
    EXPECT_EQ(browser.Rows(B::GRID_USER_MODELS), (std::vector<std::string>{"Not read"}));
  } else {
    // A start lists no manufacturer from a missing file.
    EXPECT_EQ(browser.UserRows(), (std::vector<std::string>{"Mine"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Spoils, BrowserUnreadKindTest, testing::Values(Spoil::Unreadable, Spoil::Damaged, Spoil::Vanished),
                         [](const testing::TestParamInfo<Spoil>& info) { return std::string(support::SpoilName(info.param)); });

// In a file it shares with another manufacturer, cut short after the start: a rename is refused in
// its dialog, a removal with a message, a copy with a message instead of a wait; none changes a
// byte of the file. Alone in an unreadable file, its removal goes, the file put aside.
TEST_F(BrowserUnreadTest, ARenameRemovalOrCopyOfAnUnreadManufacturerKeepsItsFileAndHoldsNothing) {
  browser.Screens().Pump().Lay("Personalities", "bundle.xml",
                               "<?xml version=\"1.0\"?><personalities>"
                                   "<manufacturer label=\"Acme\"><model label=\"a0\"/><model label=\"b0\"/></manufacturer>"
                                   "<manufacturer label=\"Beta\"><model label=\"c0\"/></manufacturer></personalities>",
                               true);
  browser.Screens().Pump().Lay("Personalities", "Solo.xml",
                               "<?xml version=\"1.0\"?><personalities><manufacturer label=\"Solo\">"
                               "<model label=\"s0\"/></manufacturer></personalities>",
                               true);
  ASSERT_TRUE(browser.Start());
  ASSERT_EQ(browser.UserRows(), (std::vector<std::string>{"Acme", "Beta", "Mine", "Solo"}));
  SpoiledFile shared(User() / "bundle.xml", Spoil::Damaged);
  browser.ClickRow(B::GRID_USER_MANUFACTURERS, 0);
  EXPECT_EQ(Texts(), NotRead("bundle.xml", "Acme"));
  ASSERT_TRUE(CloseMessage());

  browser.Press(B::BUTTON_RENAME_MANUFACTURER);
  ASSERT_EQ(browser.Caption(), "RENAME MANUFACTURER");
  browser.TypeLabel("Acme2");
  EXPECT_EQ(browser.Caption(), "RENAME MANUFACTURER") << "the dialog stays with the refusal";
  EXPECT_NE(Texts().find("its file \"bundle.xml\" could not be read (" + EngineReason("Acme") + ")"), std::string::npos)
      << Texts();
  browser.Key(SDLK_ESCAPE);
  EXPECT_EQ(browser.UserRows(), (std::vector<std::string>{"Acme", "Beta", "Mine", "Solo"}));

  browser.Press(B::BUTTON_REMOVE_MANUFACTURER);
  browser.Key(SDLK_RETURN);
  EXPECT_EQ(browser.Caption(), "REMOVE");
  EXPECT_EQ(Texts().rfind("Could not remove \"Acme\"|", 0), 0u) << Texts();
  ASSERT_TRUE(CloseMessage());
  EXPECT_EQ(browser.UserRows(), (std::vector<std::string>{"Acme", "Beta", "Mine", "Solo"}));

  browser.UserEvent(5);
  EXPECT_EQ(browser.Caption(), "NOT READ");
  EXPECT_EQ(Texts(), "Could not read \"bundle.xml\": " + EngineReason("Acme") + "|It is not copied; its file stays as it is.|");
  EXPECT_EQ(browser.Screens().Proxy().GetClipboard()->GetCount(), 0u);
  ASSERT_TRUE(CloseMessage());
  EXPECT_FALSE(browser.Screens().Pump().HoldsInput());
  EXPECT_TRUE(shared.KeptIn(User()));

  SpoiledFile solo(User() / "Solo.xml", Spoil::Unreadable);
  browser.ClickRow(B::GRID_USER_MANUFACTURERS, 3);
  EXPECT_EQ(Texts(), NotRead("Solo.xml", "Solo"));
  ASSERT_TRUE(CloseMessage());
  browser.Press(B::BUTTON_REMOVE_MANUFACTURER);
  browser.Key(SDLK_RETURN);
  EXPECT_EQ(browser.Screens().Popup(), nullptr);
  EXPECT_EQ(browser.UserRows(), (std::vector<std::string>{"Acme", "Beta", "Mine"}));
  EXPECT_FALSE(browser.Screens().Pump().HoldsInput());
  EXPECT_TRUE(solo.KeptIn(User()));
}

// Chosen again once its file can be read, with nothing made in it meanwhile, it shows its models
// and says nothing more; chosen again while it still cannot, it says so again, once a choice.
TEST_F(BrowserUnreadTest, ChosenAgainItIsReadAgainOrSaysSoAgain) {
  ASSERT_TRUE(browser.Start({AcmeOfTwoModels()}));
  SpoiledFile spoiled(User() / "Acme.xml", Spoil::Unreadable);
  for (const char* round : {"first", "again"}) {
    SCOPED_TRACE(round);
    browser.ClickRow(B::GRID_USER_MANUFACTURERS, 0);
    EXPECT_EQ(Texts(), NotRead("Acme.xml", "Acme"));
    ASSERT_TRUE(CloseMessage());
    // The same row clicked while chosen tells nothing new.
    browser.ClickRow(B::GRID_USER_MANUFACTURERS, 0);
    EXPECT_EQ(browser.Screens().Popup(), nullptr);
    browser.ClickRow(B::GRID_USER_MANUFACTURERS, 1);
    EXPECT_EQ(browser.Screens().Popup(), nullptr);
  }
  spoiled.Heal();
  browser.ClickRow(B::GRID_USER_MANUFACTURERS, 0);
  EXPECT_EQ(browser.Screens().Popup(), nullptr);
  EXPECT_EQ(browser.Rows(B::GRID_USER_MODELS), (std::vector<std::string>{"a0", "b0"}));
}

// The message and the row are in the language chosen.
TEST_F(BrowserUnreadTest, ItIsToldInTheChosenLanguage) {
  languages.languages.SetSelected("Deutsch");
  ASSERT_TRUE(browser.Start({AcmeOfTwoModels()}));
  browser.Screens().Proxy().GetOptions()->SetLanguage("Deutsch");
  browser.Settle();
  SpoiledFile spoiled(User() / "Acme.xml", Spoil::Damaged);
  browser.ClickRow(B::GRID_USER_MANUFACTURERS, 0);
  EXPECT_EQ(browser.Caption(), "NICHT GELESEN");
  // The reader's reason too, which the engine gives in its own words.
  ASSERT_EQ(EngineReason("Acme"), "Error parsing element attribute");
  EXPECT_EQ(Texts(), "Nicht lesbar \"Acme.xml\": Fehler in einem Attribut|Modelle nicht angezeigt; die Datei bleibt "
                     "unver\xC3\xA4ndert.|");
  ASSERT_TRUE(CloseMessage());
  EXPECT_EQ(browser.Rows(B::GRID_USER_MODELS), (std::vector<std::string>{"Nicht gelesen"}));
}

// A factory manufacturer whose file went after the start says so in its own grid, and offers no
// copy to the user side: the copy would hold none of its models.
TEST_F(BrowserUnreadTest, AnUnreadFactoryManufacturerSaysSoAndOffersNoCopy) {
  ASSERT_TRUE(browser.Start());
  const fs::path factory = browser.Screens().Pump().CommonData() / "Personalities" / "Factory";
  SpoiledFile spoiled(factory / "Brightline.xml", Spoil::Vanished);
  ASSERT_EQ(browser.Rows(B::GRID_FACTORY_MANUFACTURERS), (std::vector<std::string>{"Acme", "Brightline"}));
  browser.ClickRow(B::GRID_FACTORY_MANUFACTURERS, 0);
  EXPECT_TRUE(browser.Browser().GetButton(B::BUTTON_COPY_MANUFACTURER)->GetEnabled());
  browser.ClickRow(B::GRID_FACTORY_MANUFACTURERS, 1);
  EXPECT_EQ(browser.Caption(), "NOT READ");
  EXPECT_EQ(Texts(), "Could not read \"Brightline.xml\": " + browser.Engine().GetItemFactory("Brightline")->GetUnreadReason() +
                         "|Its models are not shown; its file stays as it is.|");
  ASSERT_TRUE(CloseMessage());
  EXPECT_EQ(browser.Rows(B::GRID_FACTORY_MODELS), (std::vector<std::string>{"Not read"}));
  EXPECT_FALSE(browser.Browser().GetButton(B::BUTTON_COPY_MANUFACTURER)->GetEnabled());
}

// A user file that became a named pipe before the start is listed as not read, and chosen it says
// why; a manufacturer made with its label is refused in the rename dialog, which names the file;
// the export writes nothing and names it; neither the start nor the quit waits on the pipe.
TEST_F(BrowserUnreadTest, AFileThatCannotBeReadAtTheStartIsListedAsNotReadAndToldWhy) {
  ASSERT_TRUE(browser.Start({AcmeOfTwoModels()}));
  browser.Press(B::BUTTON_EXPORT);
  // "Mine"'s mode "Compact" holds a sub, which the file cannot hold.
  EXPECT_EQ(Texts(), "Exporting user personalities is done.|Left out (see the log): 1 mode with subs|");
  ASSERT_TRUE(CloseMessage());
  const fs::path exported = fs::path(CApp::GetPathApplicationData()) / "user.personality";
  std::string before;
  ASSERT_TRUE(files::ReadAll(exported, before));
  SpoiledFile spoiled(User() / "Acme.xml", Spoil::Pipe);
  ASSERT_TRUE(browser.Restart());
  ASSERT_EQ(browser.UserRows(), (std::vector<std::string>{"Acme", "Mine"}));
  browser.ClickRow(B::GRID_USER_MANUFACTURERS, 0);
  EXPECT_EQ(EngineReason("Acme"), "a named pipe, not a file");
  EXPECT_EQ(Texts(), NotRead("Acme.xml", "Acme"));
  ASSERT_TRUE(CloseMessage());
  EXPECT_EQ(browser.Rows(B::GRID_USER_MODELS), (std::vector<std::string>{"Not read"}));

  browser.Press(B::BUTTON_ADD_MANUFACTURER);
  ASSERT_EQ(browser.Caption(), "RENAME MANUFACTURER");
  browser.TypeLabel("acme");
  EXPECT_EQ(browser.Caption(), "RENAME MANUFACTURER") << "the label is refused";
  EXPECT_NE(Texts().find("Label already in use by a manufacturer (Not read: \"Acme.xml\")"), std::string::npos) << Texts();
  browser.Key(SDLK_ESCAPE);

  browser.Press(B::BUTTON_EXPORT);
  EXPECT_EQ(browser.Caption(), "EXPORT");
  EXPECT_EQ(Texts(), "Exporting user personalities failed.|nothing was written, as it would lack \"Acme\": its file "
                     "\"Acme.xml\" could not be read (a named pipe, not a file)|");
  ASSERT_TRUE(CloseMessage());
  std::string after;
  ASSERT_TRUE(files::ReadAll(exported, after));
  EXPECT_EQ(after, before);
  ASSERT_TRUE(browser.Restart());
  EXPECT_TRUE(spoiled.KeptIn(User()));
}

// A copy from the factory library asked while the manufacturer is still being read reaches the
// engine, which refuses it once the file proves unreadable: nothing is copied, the undo holds no
// step for it, and the message names the manufacturer, its file and why (and is not told again).
TEST_F(BrowserUnreadTest, ACopyTheEngineRefusesIsToldAndLeavesNoStep) {
  ASSERT_TRUE(browser.Start());
  const fs::path factory = browser.Screens().Pump().CommonData() / "Personalities" / "Factory";
  SpoiledFile spoiled(factory / "Brightline.xml", Spoil::Pipe);
  support::EnginePump& pump = browser.Screens().Pump();
  pump.HoldEngine();
  browser.Screens().Click(browser.RowPoint(B::GRID_FACTORY_MANUFACTURERS, 1));
  ASSERT_TRUE(browser.Browser().GetButton(B::BUTTON_COPY_MANUFACTURER)->GetEnabled());
  browser.Screens().Click(*browser.Browser().GetButton(B::BUTTON_COPY_MANUFACTURER));
  ASSERT_TRUE(pump.FramesWhileHeld(3));
  browser.Settle();
  EXPECT_EQ(browser.Caption(), "COPY");
  EXPECT_EQ(Texts(), "Nothing was copied|\"Brightline\": its file \"Brightline.xml\" could not be read (a named pipe, "
                     "not a file)|");
  ASSERT_TRUE(CloseMessage());
  browser.Settle();
  EXPECT_EQ(browser.Screens().Popup(), nullptr);
  EXPECT_EQ(browser.UserRows(), (std::vector<std::string>{"Mine"}));
  EXPECT_EQ(browser.Engine().GetCountUser(), 1u);
  EXPECT_FALSE(browser.Screens().Proxy().CanUndo());
  EXPECT_TRUE(spoiled.KeptIn(factory));
}

// The factory export the start writes ("-export") writes nothing without a factory manufacturer it
// could not read; the window it opens says so, naming it, and the earlier export stays.
TEST(BrowserUnreadExport, TheExportOfTheStartTellsTheWindowWhatItLeftOut) {
  support::ScreenHarness screens;
  screens.Pump().Lay("Personalities", "Acme.xml", support::FixtureFile(AcmeOfTwoModels()));
  screens.Pump().Lay("Personalities", "Broken.xml", "<personalities><manufacturer label=\"Broken\">");
  const fs::path exported = fs::path(CApp::GetPathApplicationData()) / "personalities.xml";
  support::WriteFile(exported, "an earlier export");
  ASSERT_TRUE(screens.StartWithSwitches({"-export"}));
  CArea2* popup = screens.Popup();
  ASSERT_NE(popup, nullptr);
  std::string texts;
  for (unsigned int i = 0; i < popup->GetCountArea(); ++i)
    if (auto* label = dynamic_cast<CAreaLabel*>(popup->GetItemArea(i))) texts += label->GetLabel() + "|";
  EXPECT_EQ(texts, "Exporting factory personalities failed.|nothing was written, as it would lack \"Broken\": its file "
                   "\"Broken.xml\" could not be read (Start-end tags mismatch)|");
  std::string after;
  ASSERT_TRUE(files::ReadAll(exported, after));
  EXPECT_EQ(after, "an earlier export");
}
