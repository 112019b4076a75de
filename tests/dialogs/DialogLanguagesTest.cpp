// The dialogs' owner reads the shipped languages whatever program version a test has set, so a
// test run alone can show a dialog in any of them.
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/LanguageManager.h"
#include "tests/dialogs/DialogOwner.h"

namespace {

TEST(DialogLanguagesTest, EveryShippedLanguageIsLoadedForATestRunAlone) {
  dialogs_test::DialogWindow dialogs;
  CLanguageManager* languages = CApp::GetLanguageManager();
  ASSERT_NE(languages, nullptr);
  for (const char* label : {"Deutsch", "English"}) EXPECT_NE(languages->GetItem(label), nullptr) << label;
  languages->SetSelected("Deutsch");
  EXPECT_EQ(CApp::Translate("Cancel"), "Abbrechen");
}

}  // namespace
