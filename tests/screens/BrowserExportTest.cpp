// The browser's Rafin Export through the real engine: the message's second line counts what the
// file could not hold (models and modes with subs, parts on a channel another part holds), in the
// language shown, and the log names each one; an export that leaves out nothing says it is done
// and no more.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "proxy/PrxOptions.h"
#include "screens/AreaManager.h"
#include "tests/screens/BrowserDriver.h"
#include "tests/support/LogCapture.h"
#include "ui/AreaLabel.h"

namespace fs = std::filesystem;

namespace {

using B = CAreaManager;
using support::FixtureManufacturer;
using support::FixtureModel;

const std::string c_dimmer = "<part attribute=\"Dimmer\"><range function=\"Control\" offset=\"0\">0,255</range></part>";
// Pan on the Dimmer's channel, Tilt on a channel of its own.
const std::string c_position =
    "<part attribute=\"Position\"><range function=\"Pan\" offset=\"0\">0,255</range>"
    "<range function=\"Tilt\" offset=\"1\">0,255</range></part>";

// "Cells" holds a sub of its own, "Spot" a mode with a sub and a mode whose Position part shares
// the Dimmer's channel.
FixtureManufacturer Rigs() {
  return FixtureManufacturer{
      "Rigs", true,
      {FixtureModel{"Cells", {{"Basic", c_dimmer}}, "<sub>" + c_dimmer + "</sub>"},
       FixtureModel{"Spot", {{"Basic", c_dimmer + c_position}, {"Pixels", "<sub>" + c_dimmer + "</sub>"}}, ""}}};
}

class BrowserExportTest : public testing::Test {
 protected:
  // Every label text of the open popup, joined by "|".
  std::string Texts() { return browser.Screens().PopupTexts(); }
  void Export() {
    browser.Press(B::BUTTON_EXPORT);
    browser.Settle();
  }
  bool CloseMessage() {
    if (browser.Screens().PopupClass() != "CDialogMessage") return false;
    browser.Key(SDLK_RETURN);
    return browser.Screens().Popup() == nullptr;
  }

  // Before the browser, which it outlives; no language is chosen unless a test chooses one.
  screens_test::InstalledLanguages languages;
  screens_test::BrowserDriver browser;
};

}  // namespace

TEST_F(BrowserExportTest, TheMessageCountsWhatWasLeftOutAndTheLogNamesEach) {
  ASSERT_TRUE(browser.Start({Rigs()}));
  support::LogCapture log;
  Export();
  EXPECT_EQ(browser.Caption(), "EXPORT");
  // "Mine"'s "Custom Spot" has a mode with a sub, "Compact", besides those of "Rigs".
  EXPECT_EQ(Texts(),
            "Exporting user personalities is done.|Left out (see the log): 1 model with subs, 2 modes with subs, 1 "
            "part sharing a channel|");
  ASSERT_TRUE(CloseMessage());
  const std::string prefix = "[PersonalityManufacturer] Left out of " +
                             (fs::path(CApp::GetPathApplicationData()) / "user.personality").string() + ": ";
  for (const std::string& named : {
           std::string("model \"Cells\" of manufacturer \"Rigs\": it holds subs"),
           std::string("mode \"Pixels\" of model \"Spot\" of manufacturer \"Rigs\": it holds subs"),
           std::string("mode \"Compact\" of model \"Custom Spot\" of manufacturer \"Mine\": it holds subs"),
           std::string("part 2 \"Position\" of mode \"Basic\" of model \"Spot\" of manufacturer \"Rigs\": another part "
                       "took its channel 1; its channel 2 is written"),
       }) {
    EXPECT_EQ(log.Count(prefix + named + "\n"), 1u) << named << "\n" << log.Text();
  }
  EXPECT_EQ(log.Count("Left out of "), 4u) << log.Text();
}

TEST_F(BrowserExportTest, TheCountsAreToldInTheChosenLanguage) {
  languages.languages.SetSelected("Deutsch");
  ASSERT_TRUE(browser.Start({Rigs()}));
  browser.Screens().Proxy().GetOptions()->SetLanguage("Deutsch");
  browser.Settle();
  Export();
  EXPECT_EQ(Texts(),
            "Der Export der Benutzer-Personalities ist abgeschlossen.|Ausgelassen (siehe Protokoll): 1 Modell mit Subs, "
            "2 Modi mit Subs, 1 Teil auf einem belegten Kanal|");
}

// The message open as the language changes follows it, its counts included.
TEST_F(BrowserExportTest, TheOpenMessageFollowsAChangeOfLanguage) {
  ASSERT_TRUE(browser.Start({Rigs()}));
  Export();
  ASSERT_EQ(browser.Screens().PopupClass(), "CDialogMessage");
  languages.languages.SetSelected("Deutsch");
  browser.Screens().Main().Relabel();
  EXPECT_EQ(Texts(),
            "Der Export der Benutzer-Personalities ist abgeschlossen.|Ausgelassen (siehe Protokoll): 1 Modell mit Subs, "
            "2 Modi mit Subs, 1 Teil auf einem belegten Kanal|");
}

// Once the manufacturers that held what the format cannot hold are gone, the message is as it was.
TEST_F(BrowserExportTest, AnExportThatLeavesOutNothingSaysOnlyThatItIsDone) {
  ASSERT_TRUE(browser.Start({FixtureManufacturer{"Plain", true, {FixtureModel{"Par", {{"Basic", c_dimmer}}, ""}}}}));
  Export();
  EXPECT_EQ(Texts(), "Exporting user personalities is done.|Left out (see the log): 1 mode with subs|");
  ASSERT_TRUE(CloseMessage());
  browser.ClickRow(B::GRID_USER_MANUFACTURERS, static_cast<unsigned>(browser.RowOf(B::GRID_USER_MANUFACTURERS, "Mine")));
  browser.Press(B::BUTTON_REMOVE_MANUFACTURER);
  browser.Key(SDLK_RETURN);
  browser.Settle();
  ASSERT_EQ(browser.EngineUserLabels(), std::vector<std::string>{"Plain"});
  Export();
  EXPECT_EQ(Texts(), "Exporting user personalities is done.||");
}
