// The phrases of the program's own refusal and failure messages, and of the reasons the layers
// below the screens word themselves: every one is a phrase of every shipped language file,
// translated, with the places of what is put in kept; composing puts in what is given as it is; a
// reason in the program's words is told in the selected language, any other as it came.
#include "dialogs/Phrases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Language.h"
#include "app/LanguageManager.h"
#include "core/Reason.h"
#include "core/Shortage.h"
#include "proxy/Proxy.h"
#include "tests/dialogs/DialogOwner.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> ShippedFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(BRAKFELD_SOURCE_DIR) / "resources" / "languages"))
    if (entry.path().extension() == ".xml") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The places a phrase puts something in ("%1", "%2" ...), in order.
std::vector<std::string> Places(const std::string& text) {
  std::vector<std::string> places;
  for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1))
    if (at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9') places.push_back(text.substr(at, 2));
  std::sort(places.begin(), places.end());
  return places;
}

// Whether a phrase has words of its own, outside its places, which a translation must give.
bool HasWords(const std::string& key) {
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (key[i] == '%' && i + 1 < key.size() && key[i + 1] >= '1' && key[i + 1] <= '9') {
      ++i;
    } else if (std::isalpha(static_cast<unsigned char>(key[i]))) {
      return true;
    }
  }
  return false;
}

// The keys of both tables: the messages' phrases and the reasons'.
std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < phrases::c_count; ++i) keys.push_back(phrases::Key(static_cast<TPhrase>(i)));
  for (std::size_t i = 0; i < reasons::c_count; ++i) keys.push_back(reasons::Key(static_cast<TReason>(i)));
  return keys;
}

TEST(PhrasesTest, EveryPhraseIsTranslatedInEveryShippedLanguageFileWithItsPlacesKept) {
  const std::vector<fs::path> files = ShippedFiles();
  const std::vector<std::string> keys = Keys();
  ASSERT_GE(files.size(), 2u);
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    // Each file read on its own, as the program reads it.
    support::TempDir common("phrases");
    CLanguageManager reader(true, common.Path() / "none", common.Path());
    reader.LoadFile(path);
    ASSERT_EQ(reader.GetCount(), 1u);
    const CLanguage& language = *reader.GetItem(0u);
    const bool english = language.GetLabel() == "English";
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::string& key = keys[i];
      ASSERT_FALSE(key.empty()) << i;
      // Found as the key is written: no case folding stands in for a missing phrase.
      ASSERT_TRUE(language.Exists(key, true)) << '"' << key << "\" is not a phrase of " << path.filename();
      const std::string translation = language.Translate(key);
      EXPECT_EQ(Places(translation), Places(key)) << key << " -> " << translation;
      if (english) {
        EXPECT_EQ(translation, key);
      } else if (HasWords(key)) {
        EXPECT_NE(translation, key) << "left in English";
      }
    }
  }
}

TEST(PhrasesTest, ComposingPutsInWhatIsGivenAsItIsWhereTheLanguagePlacesIt) {
  dialogs_test::DialogWindow window;
  CLanguageManager& languages = *CApp::GetLanguageManager();
  struct Case {
    const char* language;
    TPhrase phrase;
    std::vector<std::string> given;
    std::string composed;
  };
  const Case cases[] = {
      {"English", TPhrase::CouldNotRemove, {"Acme"}, "Could not remove \"Acme\""},
      // The label goes first in German.
      {"Deutsch", TPhrase::CouldNotRemove, {"Acme"}, "\"Acme\" konnte nicht entfernt werden"},
      {"Deutsch", TPhrase::CouldNotRead, {"Acme.xml", "Permission denied"},
       "Nicht lesbar \"Acme.xml\": Permission denied"},
      // What is put in is never read for places of its own.
      {"Deutsch", TPhrase::CouldNotRead, {"%2.xml", "%1"}, "Nicht lesbar \"%2.xml\": %1"},
      {"Deutsch", TPhrase::UndoAgain, {"No space left on device"},
       "No space left on device. Machen Sie es erneut r\xC3\xBC" "ckg\xC3\xA4ngig, sobald das behoben ist."},
      // A place given nothing stays empty; a phrase without places takes nothing.
      {"English", TPhrase::CouldNotSave, {}, "Could not save "},
      {"Deutsch", TPhrase::NothingCopied, {"unused"}, "Es wurde nichts kopiert"},
      // Without a language selected, the English key itself.
      {"", TPhrase::NotPasted, {"Zoom"}, "Not pasted: Zoom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + ": " + phrases::Key(c.phrase));
    languages.SetSelected(c.language);
    std::string composed;
    switch (c.given.size()) {
      case 0: composed = phrases::Compose(c.phrase); break;
      case 1: composed = phrases::Compose(c.phrase, {c.given[0]}); break;
      default: composed = phrases::Compose(c.phrase, {c.given[0], c.given[1]}); break;
    }
    EXPECT_EQ(composed, c.composed);
  }
}

// The proxy's and the engine's own words are told in the selected language, what they put in kept
// (the engine's nested reasons translated in turn); the system's words, and any text that only
// resembles theirs, stay as they came.
TEST(PhrasesTest, AReasonInTheProgramsWordsIsToldInTheSelectedLanguageAndAnyOtherAsItCame) {
  dialogs_test::DialogWindow window;
  CLanguageManager& languages = *CApp::GetLanguageManager();
  struct Case {
    std::string reason;
    std::string german;
  };
  const Case cases[] = {
      {std::string(CProxy::c_short_of_memory), "Daf\xC3\xBCr reicht der Speicher nicht aus"},
      {std::string(shortage::c_not_enough_memory), "nicht genug Speicher"},
      {reasons::Make(TReason::Named,
                     {"Acme", reasons::Make(TReason::FileNotRead, {"Acme.xml", reasons::Make(TReason::NamedPipe)})}),
       "\"Acme\": seine Datei \"Acme.xml\" konnte nicht gelesen werden (eine benannte Pipe, keine Datei)"},
      {reasons::Make(TReason::PutBackFailed, {"Mine.xml", "File exists"}),
       "\"Mine.xml\" konnte nicht zur\xC3\xBC" "ckgelegt werden: File exists"},
      // A label that reads as the proxy's words is a label.
      {reasons::Make(TReason::Named, {"It could not be done", "Permission denied"}),
       "\"It could not be done\": Permission denied"},
      {reasons::Make(TReason::NoMemoryToMake), "Zum Erstellen reicht der Speicher nicht aus"},
      {reasons::Make(TReason::NotMadeBecause, {"vector::_M_realloc_insert"}),
       "Es konnte nicht erstellt werden: vector::_M_realloc_insert"},
      {reasons::Make(TReason::NotMade), "Es konnte nicht erstellt werden"},
      {reasons::Make(TReason::NotDone), "Es konnte nicht ausgef\xC3\xBChrt werden"},
      {reasons::Make(TReason::NotReadWhole, {"\"Acme\", \"Rondo\""}),
       "Nicht vollst\xC3\xA4ndig gelesen: \"Acme\", \"Rondo\""},
      {"No space left on device", "No space left on device"},
      // Words that only read as the program's are not its words.
      {"It could not be done", "It could not be done"},
      {"There is not enough memory to do it", "There is not enough memory to do it"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    languages.SetSelected("Deutsch");
    EXPECT_EQ(phrases::Reason(c.reason), c.german);
    languages.SetSelected("English");
    EXPECT_EQ(phrases::Reason(c.reason), reasons::English(c.reason));
  }
}

}  // namespace
