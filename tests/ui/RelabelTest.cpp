// A change of language walking the tree: every widget shows the program's phrases it was given in
// the new language, hidden ones and those inside an open popup included, and a user's text as given.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "tests/ui/WidgetFixture.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaCheckbox.h"
#include "ui/AreaFaderSoft.h"
#include "ui/AreaLabel.h"
#include "ui/AreaProgressBar.h"

namespace relabel_test {

using namespace widget_test;

class RelabelTest : public WidgetTest {
 protected:
  // The lambda reads the flag on each call, so flipping it affects later translations only.
  // Translation comes before capitals because the table's keys are in mixed case: "Rename" becomes
  // "Umbenennen" and then "UMBENENNEN". A phrase the table lacks passes through unchanged.
  RelabelTest() {
    toolkit.translate = [this](const std::string& text, bool upper) {
      const auto found = german && c_german.count(text) ? c_german.at(text) : text;
      std::string shown = found;
      if (upper)
        for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return shown;
    };
  }

  // "Default" is a key here and also serves as the user's text in the test, so a user's label
  // translated by mistake would show up as "Standard".
  const std::map<std::string, std::string> c_german = {
      {"Cancel", "Abbrechen"}, {"Rename", "Umbenennen"}, {"Default", "Standard"},
      {"progress", "Fortschritt"}, {"Sounds", "Toene"},
  };
  bool german = false;
};

TEST_F(RelabelTest, EveryWidgetOfTheTreeTakesTheNewLanguageAndAUsersTextStaysAsGiven) {
  // A screen with a shown and a hidden part, and a dialog open over it.
  auto* screen = window.Add<CArea2>(window.Root(), 400u, 300u);
  auto* hidden = new CArea2(screen, 200u, 100u);
  screen->AddArea(hidden, true);
  auto* button = window.Add<CAreaButtonSoft>(*screen, false);
  button->SetLabel("Cancel", true);
  auto* users = window.Add<CAreaButtonSoft>(*screen, false);
  // The false marks the text as the user's own, which a relabel must not translate.
  users->SetLabel("Default", false);
  auto* caption = window.Add<CAreaCaptionBar>(*hidden, false);
  caption->SetLabel("Rename", true, true);
  auto* users_caption = window.Add<CAreaCaptionBar>(*hidden, false);
  users_caption->SetLabel("Default", false, true);
  auto* checkbox = window.Add<CAreaCheckbox>(*hidden, true);
  checkbox->SetLabel("Sounds", true);
  auto* fader = window.Add<CAreaFaderSoft>(*screen, TAttribute{}, false, ORIENTATION_VERTICAL);
  fader->SetLabel("Default", true, false);
  // This bar gets no label, so it shows its own phrase "progress" in capitals, and that phrase
  // must follow the language too.
  auto* progress = window.Add<CAreaProgressBar>(*screen);
  auto* named = window.Add<CAreaProgressBar>(*screen);
  named->SetLabel("Default");
  auto* dialog = new CArea2(screen, 100u, 50u);
  auto* in_dialog = window.Add<CAreaLabel>(*dialog, false, false);
  in_dialog->SetLabel("Cancel", true, false);
  auto* users_line = window.Add<CAreaLabel>(*dialog, false, false);
  users_line->SetLabel("Default", false, false);
  screen->AddPopup(dialog, false);
  // Painting everything first means that the repaint found waiting further down comes from the
  // relabel.
  window.PaintAll();

  german = true;
  EXPECT_EQ(button->GetLabel(), "Cancel") << "nothing changes before the relabel";
  window.Root().Relabel();
  EXPECT_EQ(button->GetLabel(), "Abbrechen");
  EXPECT_EQ(users->GetLabel(), "Default");
  EXPECT_EQ(caption->GetLabel(), "UMBENENNEN");
  EXPECT_EQ(users_caption->GetLabel(), "DEFAULT") << "capitals, but not translated";
  EXPECT_EQ(checkbox->GetLabel(), "Toene");
  EXPECT_EQ(fader->GetLabel(), "Standard");
  EXPECT_EQ(progress->GetLabel(), "FORTSCHRITT");
  EXPECT_EQ(named->GetLabel(), "Default");
  EXPECT_EQ(in_dialog->GetLabel(), "Abbrechen");
  EXPECT_EQ(users_line->GetLabel(), "Default");
  // What shows waits to be painted: the dialog over the frozen screen.
  EXPECT_TRUE(window.Waiting());
  EXPECT_TRUE(dialog->GetInvalidated());

  // On the way back the translator returns its input as it is. A widget that kept only the shown
  // "Abbrechen" could not return to "Cancel", so each must keep the phrase it was given.
  german = false;
  window.Root().Relabel();
  EXPECT_EQ(button->GetLabel(), "Cancel");
  EXPECT_EQ(caption->GetLabel(), "RENAME");
  EXPECT_EQ(in_dialog->GetLabel(), "Cancel");
  EXPECT_EQ(progress->GetLabel(), "PROGRESS");
}

}  // namespace relabel_test
