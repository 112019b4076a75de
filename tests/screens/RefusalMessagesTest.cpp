// The messages that tell of a refusal or a failure, for a user whose language is German: each is
// brought about as the user meets it (a full disk, a name too long, a file or a folder in the way,
// a file that cannot be read, mirrors that never come whole, a paste memory refuses) and reads in
// German, with none of the program's English words, the engine's reasons included, only labels,
// file names and the system's reasons put in as they came; a change of language while it is open
// composes it again in the new one.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/CmdCommand.h"
#include "core/CmdItem.h"
#include "core/CmdMacro.h"
#include "core/Digest.h"
#include "core/Files.h"
#include "core/Reason.h"
#include "dialogs/Phrases.h"
#include "proxy/ClipPaste.h"
#include "proxy/PrxOptions.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxSelectionPersManufacturer.h"
#include "tests/screens/BrowserDriver.h"
#include "tests/screens/ScreenTest.h"
#include "tests/support/AppServices.h"
#include "tests/support/FixtureLibrary.h"
#include "tests/support/RefusedMoves.h"
#include "tests/support/RefusedWrites.h"
#include "tests/support/SpoiledFile.h"
#include "ui/AreaButton.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"

namespace {

namespace fs = std::filesystem;
using B = CAreaManager;

// A copied manufacturer whose commands cannot be made, as when memory runs out in a huge paste.
class CUnmade : public CClipPasteManufacturer {
 public:
  std::string GetLabel() const override { return "Unmade"; }
  void SetCommands(CCmdMacro&, const CCmdItem&) const override { throw std::bad_alloc(); }
};

class RefusalMessagesTest;

struct Case {
  const char* name;
  // Brings the refusal about; what it puts in as it came (labels, files, the system's reasons) is
  // added to `data`.
  std::function<void(RefusalMessagesTest&, std::vector<std::string>& data)> provoke;
  // The message's texts in German and in English.
  std::vector<std::string> german;
  std::vector<std::string> english;
};

class RefusalMessagesTest : public testing::TestWithParam<Case> {
 public:
  void SetUp() override {
    // The language the user chose before: the start selects it.
    const fs::path data = CApp::GetPathApplicationData();
    fs::create_directories(data);
    ASSERT_TRUE(files::WriteAtomic(data / "options.xml",
                                   "<?xml version=\"1.0\"?>\n<orlamo><options><language>Deutsch</language>"
                                   "</options></orlamo>\n"));
    browser.Screens().Pump().Lay("Personalities", std::string(250, 'l') + ".xml",
                                 support::FixtureFile({"Long", true, {{"Model 0", {{"Basic", ""}}, ""}}}), true);
    ASSERT_TRUE(browser.Start());
    ASSERT_EQ(installed.languages.GetSelected(), "Deutsch");
  }

  support::ScreenHarness& Screens() { return browser.Screens(); }
  CPrxPersManager& Manager() { return browser.Manager(); }
  CPrxPersManufacturer* User(const std::string& label) { return Manager().GetItemUser(label); }
  fs::path Library(const char* kind) { return Screens().Pump().CommonData() / "Personalities" / kind; }
  void Choose(const std::string& label) {
    Screens().Proxy().GetSelectionUserManufacturer()->Set(User(label), false);
    browser.Settle();
  }
  void Key(int code) {
    Screens().UserEvent(code);
    browser.Settle();
  }

  // From now on the engine's digest of the factory manufacturer at `index` never equals its
  // mirror's: a copy of it waits for it to come whole, which it never does.
  void DigestsNeverEqual(int index) {
    Screens().Pump().AlterAnswers([index](const CCmdMacro& sent) {
      CCmdMacro told;
      for (CCmdItem item : sent.GetItems()) {
        if (item.GetCommand() == cmd::ccDigest && item.GetRecepient() == rcp::PersManufacturer &&
            item.GetIndex(0) == index)
          item.SetArgument1(CArg(CDigest()));
        told.Add(std::move(item));
      }
      return told;
    });
  }

  // What the open popup shows: its caption, its lines and its buttons.
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    if (CArea2* popup = Screens().Popup()) Texts(*popup, texts);
    return texts;
  }
  static void Texts(const CArea2& area, std::vector<std::string>& texts) {
    if (!area.GetVisible()) return;
    if (const auto* bar = dynamic_cast<const CAreaCaptionBar*>(&area)) texts.push_back(bar->GetLabel());
    if (const auto* label = dynamic_cast<const CAreaLabel*>(&area); label && !label->GetLabel().empty())
      texts.push_back(label->GetLabel());
    if (const auto* button = dynamic_cast<const CAreaButton*>(&area)) texts.push_back(button->GetLabel());
    for (unsigned int i = 0; i < area.GetCountArea(); ++i) Texts(*area.GetItemArea(i), texts);
  }

  // The program's English words that German does not share, lower-cased: those of every phrase
  // its messages and its reasons are composed of.
  static std::set<std::string> EnglishWords() {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < phrases::c_count; ++i) keys.push_back(phrases::Key(static_cast<TPhrase>(i)));
    for (std::size_t i = 0; i < reasons::c_count; ++i) keys.push_back(reasons::Key(static_cast<TReason>(i)));
    std::set<std::string> english;
    std::set<std::string> german;
    for (const std::string& key : keys) {
      for (const std::string& word : Words(key)) english.insert(word);
      for (const std::string& word : Words(CApp::Translate(key))) german.insert(word);
    }
    for (const std::string& word : german) english.erase(word);
    return english;
  }
  static std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + ' ') {
      if (std::isalpha(static_cast<unsigned char>(c)) || (static_cast<unsigned char>(c) & 0x80)) {
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      } else if (!word.empty()) {
        words.push_back(word);
        word.clear();
      }
    }
    return words;
  }

  screens_test::InstalledLanguages installed;
  screens_test::BrowserDriver browser;
  // For the rest of a case: a disk without room, where renames go by copies.
  std::optional<support::RefusedWrites> full;
  std::optional<support::RefusedMoves> moves;
  // For the rest of a case: a file that cannot be read.
  std::optional<support::SpoiledFile> spoiled;
};

TEST_P(RefusalMessagesTest, ReadsInGermanWithNoneOfTheProgramsEnglishAndFollowsAChangeOfLanguage) {
  const Case& c = GetParam();
  std::vector<std::string> data;
  c.provoke(*this, data);
  ASSERT_NE(Screens().Popup(), nullptr) << "no message";
  const std::vector<std::string> german = Shown();
  EXPECT_EQ(german, c.german);

  // Without what was put in as it came, no word is one of the program's English ones.
  const std::set<std::string> english_words = EnglishWords();
  std::sort(data.begin(), data.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (std::string text : german) {
    for (const std::string& put_in : data)
      for (std::size_t at; !put_in.empty() && (at = text.find(put_in)) != std::string::npos;)
        text.erase(at, put_in.size());
    for (const std::string& word : Words(text)) EXPECT_FALSE(english_words.count(word)) << word << " in " << text;
  }

  // The language changed while it is open: it reads in English now, composed anew.
  Screens().Proxy().GetOptions()->SetLanguage("English");
  ASSERT_TRUE(Screens().Settle());
  ASSERT_EQ(installed.languages.GetSelected(), "English");
  EXPECT_EQ(Shown(), c.english);
}

const Case c_cases[] = {
    {"Save",
     [](RefusalMessagesTest& t, std::vector<std::string>& data) {
       t.User("Mine")->SetLabel("Mine Renamed");
       t.browser.Settle();
       t.full.emplace();
       t.Key(13);  // Ctrl+S
       data = {"\"Mine Renamed\"", "No space left on device"};
     },
     {"SPEICHERN", "Nicht gespeichert: \"Mine Renamed\"", "No space left on device", "OK"},
     {"SAVE", "Could not save \"Mine Renamed\"", "No space left on device", "Ok"}},
    // Its file's name is too long for any copy beside it.
    {"Removal",
     [](RefusalMessagesTest& t, std::vector<std::string>& data) {
       t.Manager().Remove({t.User("Long")});
       t.browser.Settle();
       data = {"Long", "File name too long"};
     },
     {"ENTFERNEN", "\"Long\" konnte nicht entfernt werden", "File name too long", "OK"},
     {"REMOVE", "Could not remove \"Long\"", "File name too long", "Ok"}},
    // A folder took its file's name meanwhile; the engine's reason names the manufacturer and both files.
    {"UndoOfARemoval",
     [](RefusalMessagesTest& t, std::vector<std::string>& data) {
       t.Manager().Remove({t.User("Mine")});
       t.browser.Settle();
       fs::create_directory(t.Library("User") / "Mine.xml");
       t.Key(8);  // Ctrl+Z
       data = {"\"Mine\"", "\"Mine.xml\"", "Mine.xml.removed"};
     },
     {"R\xC3\x9C" "CKG\xC3\x84NGIG", "Das Entfernen wurde nicht r\xC3\xBC" "ckg\xC3\xA4ngig gemacht",
      "\"Mine\": an der Stelle von \"Mine.xml\" liegt jetzt etwas anderes; Mine.xml.removed bleibt, wie es ist. "
      "Machen Sie es erneut r\xC3\xBC" "ckg\xC3\xA4ngig, sobald das behoben ist.",
      "OK"},
     {"UNDO", "The removal was not undone",
      "\"Mine\": something else lies at \"Mine.xml\" now; Mine.xml.removed is kept as it is. Undo it again once that "
      "is mended.",
      "Ok"}},
    {"RedoOfARemoval",
     [](RefusalMessagesTest& t, std::vector<std::string>& data) {
       t.Manager().Remove({t.User("Mine")});
       t.browser.Settle();
       t.Key(8);
       ASSERT_NE(t.User("Mine"), nullptr);
       t.moves.emplace();
       t.full.emplace();
       t.Key(9);  // Ctrl+Y
       data = {"Mine", "No space left on device"};
     },
     {"WIEDERHOLEN", "\"Mine\" konnte nicht entfernt werden",
      "No space left on device. Wiederholen Sie es erneut, sobald das behoben ist.", "OK"},
     {"REDO", "Could not remove \"Mine\"", "No space left on device. Redo it again once that is mended.", "Ok"}},
    // The rename dialog stays open with the system's reason beside its buttons.
    {"Rename",
     [](RefusalMessagesTest& t, std::vector<std::string>& data) {
       t.Choose("Mine");
       t.browser.Press(B::BUTTON_RENAME_MANUFACTURER);
       t.moves.emplace();
       t.full.emplace();
       t.browser.TypeLabel("Theirs");
       data = {"Theirs", "No space left on device"};
     },
     {"HERSTELLER UMBENENNEN", "Neue Bezeichnung", "OK", "Abbrechen", "X", "No space left on device"},
     {"RENAME MANUFACTURER", "New label", "Ok", "Cancel", "X", "No space left on device"}},
    // Another program's file took the new label's file name meanwhile: the engine refuses it.
    {"RenameOntoAFile",
     [](RefusalMessagesTest& t, std::vector<std::string>& data) {
       t.Choose("Mine");
       t.browser.Press(B::BUTTON_RENAME_MANUFACTURER);
       t.Screens().Pump().Lay("Personalities", "Theirs.xml", "another program's", true);
       t.browser.TypeLabel("Theirs");
       data = {"Theirs", "\"Theirs.xml\""};
     },
     {"HERSTELLER UMBENENNEN", "Neue Bezeichnung", "OK", "Abbrechen", "X", "die Datei \"Theirs.xml\" gibt es bereits"},
     {"RENAME MANUFACTURER", "New label", "Ok", "Cancel", "X", "the file \"Theirs.xml\" exists already"}},
    // A copy of a factory manufacturer that never comes whole ends its wait: the proxy says why.
    {"Copy",
     [](RefusalMessagesTest& t, std::vector<std::string>& data) {
       CPrxPersManufacturer* acme = t.Manager().GetItemFactory("Acme");
       t.Screens().Proxy().GetSelectionFactoryManufacturer()->Set(acme, false);
       t.browser.Browser().SetFocus(&t.browser.Grid(B::GRID_FACTORY_MANUFACTURERS));
       t.browser.Settle();
       t.DigestsNeverEqual(acme->GetIndexInEngine());
       t.Screens().UserEvent(5);  // Ctrl+C
       ASSERT_TRUE(support::WaitFor([&] { return !t.Screens().Pump().HoldsInput(); }, 60000,
                                    [&] { t.Screens().Pump().Frame(); }));
       t.Screens().Pump().AlterAnswers({});
       t.browser.Settle();
       data = {"\"Acme\""};
     },
     {"KOPIEREN", "Es wurde nichts kopiert", "Nicht vollst\xC3\xA4ndig gelesen: \"Acme\"", "OK"},
     {"COPY", "Nothing was copied", "Could not read all of \"Acme\"", "Ok"}},
    // A copy asked while the factory manufacturer is read reaches the engine, which cannot read its
    // file (a folder lies there): the engine says why, the system's words kept within its own.
    {"CopyOfAnUnreadManufacturer",
     [](RefusalMessagesTest& t, std::vector<std::string>& data) {
       t.spoiled.emplace(t.Library("Factory") / "Brightline.xml", support::Spoil::Folder);
       support::EnginePump& pump = t.Screens().Pump();
       pump.HoldEngine();
       t.Screens().Click(t.browser.RowPoint(B::GRID_FACTORY_MANUFACTURERS, 1));
       t.Screens().Click(*t.browser.Browser().GetButton(B::BUTTON_COPY_MANUFACTURER));
       ASSERT_TRUE(pump.FramesWhileHeld(3));
       t.browser.Settle();
       data = {"\"Brightline\"", "\"Brightline.xml\"", "Is a directory"};
     },
     {"KOPIEREN", "Es wurde nichts kopiert",
      "\"Brightline\": seine Datei \"Brightline.xml\" konnte nicht gelesen werden (Is a directory)", "OK"},
     {"COPY", "Nothing was copied", "\"Brightline\": its file \"Brightline.xml\" could not be read (Is a directory)",
      "Ok"}},
    {"Export",
     [](RefusalMessagesTest& t, std::vector<std::string>& data) {
       t.full.emplace();
       t.browser.Press(B::BUTTON_EXPORT);
       data = {"No space left on device"};
     },
     {"EXPORTIEREN", "Der Export der Benutzer-Personalities ist fehlgeschlagen.", "No space left on device", "OK"},
     {"EXPORT", "Exporting user personalities failed.", "No space left on device", "Ok"}},
    // A user file became a named pipe before the start: the export would lack it, and writes nothing.
    {"ExportLackingAnUnreadOne",
     [](RefusalMessagesTest& t, std::vector<std::string>& data) {
       t.spoiled.emplace(t.Library("User") / "Mine.xml", support::Spoil::Pipe);
       ASSERT_TRUE(t.browser.Restart());
       t.browser.Press(B::BUTTON_EXPORT);
       data = {"\"Mine\"", "\"Mine.xml\""};
     },
     {"EXPORTIEREN", "Der Export der Benutzer-Personalities ist fehlgeschlagen.",
      "es wurde nichts geschrieben, denn darin w\xC3\xBCrde fehlen: \"Mine\": seine Datei \"Mine.xml\" konnte nicht "
      "gelesen werden (eine benannte Pipe, keine Datei)",
      "OK"},
     {"EXPORT", "Exporting user personalities failed.",
      "nothing was written, as it would lack \"Mine\": its file \"Mine.xml\" could not be read (a named pipe, not a "
      "file)",
      "Ok"}},
    // Memory runs out while the paste is built.
    {"Paste",
     [](RefusalMessagesTest& t, std::vector<std::string>&) {
       t.Manager().Add(std::vector<CUnmade>(2));
       t.browser.Settle();
     },
     {"EINF\xC3\x9CGEN", "Es wurde nichts eingef\xC3\xBCgt", "Zum Erstellen reicht der Speicher nicht aus", "OK"},
     {"PASTE", "Nothing was pasted", "There is not enough memory to make it", "Ok"}},
};

INSTANTIATE_TEST_SUITE_P(Refusals, RefusalMessagesTest, testing::ValuesIn(c_cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
