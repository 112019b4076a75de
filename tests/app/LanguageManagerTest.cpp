/*
 * Tests the translation tables and the manager that fills them from XML files. Constructing a
 * manager brings the factory copy in the common folder up to date with the shipped files, then
 * loads the factory and the user files into one list sorted by label. The copy is governed by
 * version.txt, compared with the program version taken from the context, so that version must be
 * given before a manager is made. Later tests follow the translation through the program-wide call
 * and the notifications sent to observers.
 */
#include "app/LanguageManager.h"
#include "app/Notify.h"
#include "core/Observer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/App.h"
#include "app/Context.h"
#include "core/Version.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Label, keys and texts go into the XML unescaped, so callers must pass none with markup
// characters such as & or <.
std::string LanguageFile(const std::string& label, const std::vector<std::pair<std::string, std::string>>& phrases) {
  std::string xml = "<?xml version=\"1.0\"?>\n<show>\n <languages>\n  <language label=\"" + label + "\">\n";
  for (const auto& [key, text] : phrases) xml += "   <phrase ref=\"" + key + "\">" + text + "</phrase>\n";
  return xml + "  </language>\n </languages>\n</show>\n";
}

class Languages : public ::testing::Test {
 protected:
  // Gives the version that decides whether the factory copy is refreshed: version.txt with 1.4.34
  // counts as current, 1.4.9 as old.
  void SetUp() override { m_context.version.Give(CVersion(1, 4, 34)); }
  fs::path Common() const { return m_common.Path(); }
  fs::path Resources() const { return m_resources.Path(); }

  CContext m_context;
  support::TempDir m_resources{"resources"};
  support::TempDir m_common{"common"};
};

// The forms are tried in turn and the first match ends the search. For "uSB pORT" both "Usb port"
// and "Usb Port" are missing, so case is ignored; "USB Port" then wins over "usb port" because
// capitals sort first.
TEST(Language, TranslateFallsBackThroughTheCaseForms) {
  CLanguage german("Deutsch", "Deutsch");
  german.Add("Save file", "Datei speichern");
  german.Add("Select Part", "Teil wählen");
  german.Add("USB Port", "USB-Anschluss");
  german.Add("usb port", "never reached");  // its sentence case "Usb port" is absent: added
  german.Add("Cancel", "Abbrechen");
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"Cancel", "Abbrechen"},              // exact
      {"save FILE", "Datei speichern"},     // sentence case
      {"select part", "Teil wählen"},       // title case
      {"uSB pORT", "USB-Anschluss"},        // any case: the first key in key order
      {"Nothing like it", "Nothing like it"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(german.Translate(c.text), c.expected) << c.text;
  EXPECT_TRUE(german.Exists("select part", true));
  // With true, Exists tries the exact, sentence and title forms only; with false it also ignores
  // case altogether.
  EXPECT_FALSE(german.Exists("uSB pORT", true));
  EXPECT_TRUE(german.Exists("uSB pORT", false));
}

TEST(Language, AddKeepsTheFirstDefinition) {
  CLanguage ok("x", "x");
  ok.Add("Ok", "first");
  // The phrase is refused if its own spelling or its sentence case is already a key, so the order
  // of adding matters: "OK" after "Ok" is dropped, while below "ok" after "OK" is kept, since "Ok"
  // is absent there.
  ok.Add("OK", "refused: sentence case Ok is present");
  ok.Add("ok", "refused too");
  ok.Add("Ok", "refused: present");
  EXPECT_EQ(ok.GetCount(), 1u);
  EXPECT_EQ(ok.Translate("OK"), "first");

  CLanguage upper("y", "y");
  upper.Add("OK", "upper");
  upper.Add("ok", "lower");
  EXPECT_EQ(upper.GetCount(), 2u);
  EXPECT_EQ(upper.GetItemPhrase(0), "OK");
  EXPECT_EQ(upper.GetItemPhrase(1), "ok");
  EXPECT_EQ(upper.GetItemPhrase(2), "");
}

TEST(Language, CaseFormsTouchAsciiLettersOnly) {
  EXPECT_EQ(ToSentenceCase("hELLO wORLD"), "Hello world");
  // Each letter after a space becomes a capital, and both spaces of a double one are kept.
  EXPECT_EQ(ToTitleCase("hELLO wORLD  two"), "Hello World  Two");
  EXPECT_EQ(ToTitleCase("x"), "X");
  EXPECT_EQ(ToSentenceCase("\xC3\xA4rger \xC3\x84"), "\xC3\xA4rger \xC3\x84");
  // The literals are split before the e because a hex escape takes in every hex digit that
  // follows, and e is one.
  EXPECT_EQ(ToUpperAscii("gr\xC3\xB6\xC3\x9F" "e"), "GR\xC3\xB6\xC3\x9F" "E");
}

TEST(Language, LabelsSortIgnoringCaseWithUtf8First) {
  const CLanguage deutsch("deutsch", ""), english("English", ""), eng("ENG", ""), svenska("\xC3\x85svenska", "");
  // By raw bytes the capital E would come before d; ignoring case puts deutsch first.
  EXPECT_TRUE(deutsch < english);
  EXPECT_FALSE(english < deutsch);
  EXPECT_TRUE(eng < english);
  // Equal labels must not be less than each other, which sorting relies on.
  EXPECT_FALSE(english < english);
  // The first byte is 0xC3. As an unsigned value, 195, it would sort after d, which is 100; the
  // expected order is that of a negative char.
  EXPECT_TRUE(svenska < deutsch);
  EXPECT_TRUE(svenska < english);
}

TEST_F(Languages, ShippedFilesAreCopiedLoadedAndComplete) {
  CLanguageManager manager(false, std::string(BRAKFELD_SOURCE_DIR) + "/resources", Common());
  EXPECT_TRUE(fs::exists(Common() / "Languages" / "Factory" / "English.xml"));
  EXPECT_TRUE(fs::exists(Common() / "Languages" / "Factory" / "Deutsch.xml"));
  EXPECT_TRUE(fs::is_directory(Common() / "Languages" / "User"));
  EXPECT_EQ(m_common.Read("Languages/version.txt"), "1.4.34");

  ASSERT_EQ(manager.GetCount(), 2u);
  EXPECT_EQ(manager.GetItem(0u)->GetLabel(), "Deutsch");
  EXPECT_EQ(manager.GetItem(1u)->GetLabel(), "English");
  EXPECT_EQ(manager.GetItem(1u)->GetIconLabel(), "English");
  EXPECT_EQ(manager.GetItem(2u), nullptr);
  EXPECT_EQ(manager.IndexOf(manager.GetItem("ENGLISH")), 1u);
  EXPECT_EQ(manager.IndexOf(nullptr), 4294967295u);
  // Every phrase one shipped language has, the other has too.
  EXPECT_EQ(manager.CrossCheck(), std::vector<std::string>{});

  // No language is selected yet, so the phrase itself is the answer, put in capitals when asked.
  EXPECT_EQ(manager.Translate("Cancel", true), "CANCEL");
  EXPECT_EQ(manager.Translate("Cancel", false), "Cancel");
  manager.SetSelected("deutsch");
  // The selection takes the label as the language spells it, not as the caller typed it.
  EXPECT_EQ(manager.GetSelected(), "Deutsch");
  EXPECT_TRUE(manager.IsSelected(manager.GetItem(0u)));
  EXPECT_FALSE(manager.IsSelected(manager.GetItem(1u)));
  EXPECT_EQ(manager.Translate("Cancel", false), "Abbrechen");
  EXPECT_EQ(manager.Translate("close", true), "SCHLIESSEN");  // ß has no capital in the fonts: SS
  EXPECT_EQ(manager.Translate("", true), "");
  EXPECT_EQ(manager.Translate("No such phrase", true), "NO SUCH PHRASE");
  manager.SetSelected("Klingon");
  // An unknown label clears the selection rather than keeping Deutsch.
  EXPECT_EQ(manager.GetSelected(), "");
  // With nothing selected, a null language must still not count as the selected one.
  EXPECT_FALSE(manager.IsSelected(nullptr));
  EXPECT_EQ(manager.Translate("Cancel", false), "Cancel");
}

TEST_F(Languages, FactoryFilesComeBeforeUserFiles) {
  m_resources.Write("languages/German.xml",
                    LanguageFile("Deutsch", {{"Save", "Speichern"}, {"Close", "Schliessen"}}));
  // The label differs only in case, so these phrases join the factory language instead of making a
  // second one: Save is taken already and stays "Speichern", Open is new and gets added.
  m_common.Write("Languages/User/Mine.xml",
                 LanguageFile("DEUTSCH", {{"Save", "Sichern"}, {"Open", "Offnen"}}));
  // Unfinished XML, a wrong root element and a file without the .xml ending add no language, which
  // is why the count below is 1.
  m_common.Write("Languages/User/Broken.xml", "<show><languages><language label=\"Broken\">");
  m_common.Write("Languages/User/Other.xml", "<notshow><languages><language label=\"X\"/></languages></notshow>");
  m_common.Write("Languages/User/readme.txt", LanguageFile("Text", {{"a", "b"}}));
  CLanguageManager manager(false, Resources(), Common());
  ASSERT_EQ(manager.GetCount(), 1u);
  CLanguage* german = manager.GetItem("deutsch");
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(german->GetLabel(), "Deutsch");
  // The icon label comes from the file name, German.xml, not from the language's label.
  EXPECT_EQ(german->GetIconLabel(), "German");
  EXPECT_EQ(german->Translate("Save"), "Speichern");
  EXPECT_EQ(german->Translate("Open"), "Offnen");
}

TEST_F(Languages, CrossCheckNamesEachLanguageLackingAPhrase) {
  m_common.Write("Languages/User/a.xml", LanguageFile("Alpha", {{"Both", "1"}, {"Only alpha", "2"}, {"Case", "3"}}));
  m_common.Write("Languages/User/b.xml", LanguageFile("Beta", {{"Both", "1"}, {"CASE", "3"}}));
  m_common.Write("Languages/User/c.xml", LanguageFile("Gamma", {{"Both", "1"}, {"case", "3"}}));
  CLanguageManager manager(false, Resources(), Common());
  ASSERT_EQ(manager.GetCount(), 3u);
  // "Case" is held under another case by Beta and Gamma: not reported.
  EXPECT_EQ(manager.CrossCheck(), (std::vector<std::string>{"\"Beta\" does not contain phrase \"Only alpha\"",
                                                             "\"Gamma\" does not contain phrase \"Only alpha\""}));
}

TEST_F(Languages, UpToDateCopyIsLeftAlone) {
  // Shipped but not in the copy: with a matching version the folders are not compared, so this
  // file stays out and Old.xml stays in.
  m_resources.Write("languages/English.xml", LanguageFile("English", {{"Save", "Save"}}));
  m_common.Write("Languages/version.txt", "1.4.34");
  m_common.Write("Languages/Factory/Old.xml", LanguageFile("Old", {{"Save", "Alt"}}));
  CLanguageManager manager(false, Resources(), Common());
  EXPECT_TRUE(fs::exists(Common() / "Languages" / "Factory" / "Old.xml"));
  EXPECT_FALSE(fs::exists(Common() / "Languages" / "Factory" / "English.xml"));
  EXPECT_NE(manager.GetItem("Old"), nullptr);
}

TEST_F(Languages, IncompleteRefreshKeepsTheOldCopyAndWritesNoVersion) {
  m_resources.Write("languages/English.xml", LanguageFile("English", {{"Save", "Save"}}));
  // Larger than any language file may be: its copy fails.
  fs::path huge = m_resources.Write("languages/Huge.xml", "");
  // One byte over the limit; resizing sets the length without having to write that much text.
  fs::resize_file(huge, CLanguageManager::c_max_file + 1);
  m_common.Write("Languages/version.txt", "1.4.9");
  m_common.Write("Languages/Factory/Old.xml", LanguageFile("Old", {{"Save", "Alt"}}));
  {
    CLanguageManager manager(false, Resources(), Common());
    // Leaving the old version in place is what makes the next start try again.
    EXPECT_EQ(m_common.Read("Languages/version.txt"), "1.4.9");
    EXPECT_TRUE(fs::exists(Common() / "Languages" / "Factory" / "Old.xml"));
    EXPECT_FALSE(fs::exists(Common() / "Languages" / "Factory" / "English.xml"));
    // New files are gathered in this folder before they replace the old copy, so a failed copy
    // leaves Factory whole; the half-filled folder is removed.
    EXPECT_FALSE(fs::exists(Common() / "Languages" / "Factory.staging"));
    EXPECT_NE(manager.GetItem("Old"), nullptr);
    EXPECT_FALSE(manager.CopyLanguagesToUserDirectory());
  }
  // The next start tries again; once every file copies, the new copy replaces the old one.
  fs::remove(huge);
  CLanguageManager manager(false, Resources(), Common());
  EXPECT_EQ(m_common.Read("Languages/version.txt"), "1.4.34");
  // The folder is replaced as a whole, not merged, so a language that is no longer shipped
  // disappears.
  EXPECT_FALSE(fs::exists(Common() / "Languages" / "Factory" / "Old.xml"));
  EXPECT_TRUE(fs::exists(Common() / "Languages" / "Factory" / "English.xml"));
  EXPECT_EQ(manager.GetItem("Old"), nullptr);
  EXPECT_NE(manager.GetItem("English"), nullptr);
}

// A program started away from its resources finds no shipped files: that is no refresh at all.
TEST_F(Languages, NoShippedFilesLeaveTheCopyAndItsVersionAsTheyWere) {
  struct Case {
    const char* name;
    bool empty_folder;  // else no "languages" folder at all
    bool earlier_copy;  // else a new home
  };
  const Case cases[] = {{"missing, new home", false, false},
                        {"empty, new home", true, false},
                        {"missing, earlier copy", false, true},
                        {"empty, earlier copy", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir resources("resources"), common("common");
    if (c.empty_folder) fs::create_directories(resources.Path() / "languages");
    if (c.earlier_copy) {
      common.Write("Languages/version.txt", "1.4.9");
      common.Write("Languages/Factory/Old.xml", LanguageFile("Old", {{"Save", "Alt"}}));
    }
    // Must be in place before the manager, whose constructor writes the message.
    support::LogCapture log;
    CLanguageManager manager(false, resources.Path(), common.Path());
    EXPECT_EQ(log.Count("No shipped files in " + (resources.Path() / "languages").string()), 1u);
    // A new home gets no version.txt. If one were written here, a later start of the same version
    // with its resources present would take the missing copy for current.
    EXPECT_EQ(fs::exists(common.Path() / "Languages" / "version.txt"), c.earlier_copy);
    EXPECT_EQ(fs::exists(common.Path() / "Languages" / "Factory" / "Old.xml"), c.earlier_copy);
    if (c.earlier_copy) {
      EXPECT_EQ(common.Read("Languages/version.txt"), "1.4.9");
    }
    EXPECT_EQ(manager.GetItem("Old") != nullptr, c.earlier_copy);
  }
}

}  // namespace

TEST_F(Languages, TheProgramWideTranslationFollowsTheLanguageManager) {
  CLanguageManager manager(false, std::string(BRAKFELD_SOURCE_DIR) + "/resources", Common());
  manager.Load();
  manager.SetSelected("Deutsch");
  {
    // The context holds a pointer to the manager, so it is scoped to end first. After that, the
    // English text comes back although the manager still lives and has Deutsch selected.
    CContext context;
    context.language_man.Give(&manager);
    EXPECT_EQ(CApp::Translate("Cancel"), "Abbrechen");
    EXPECT_EQ(CApp::Translate("Cancel", true), "ABBRECHEN");
  }
  EXPECT_EQ(CApp::Translate("Cancel"), "Cancel");
}

TEST_F(Languages, ObserversHearTheListTheSelectionAndTheRelease) {
  // Declared outside the manager's scope so that it is still there to hear the release when the
  // manager ends.
  struct Recorder : CObserver {
    std::vector<unsigned int> codes;
    void UpdateObserver(CSubject*, unsigned int code) override { codes.push_back(code); }
  } recorder;
  {
    CLanguageManager manager(false, std::string(BRAKFELD_SOURCE_DIR) + "/resources", Common());
    // Added after the constructor has loaded, so the one list notification comes from the Load
    // below.
    recorder.AddSubject(&manager);
    manager.Load();
    manager.SetSelected("English");
    manager.SetSelected("ENGLISH");  // the same language: nothing to report
    manager.SetSelected("Klingon");  // none selected now
  }
  // Five events give four codes: the load, the choice of English, the loss of the selection and
  // the manager's end. Choosing English again adds none.
  EXPECT_EQ(recorder.codes, (std::vector<unsigned int>{NOTIFY_LIST, NOTIFY_UNKNOWN, NOTIFY_UNKNOWN,
                                                        CSubject::c_notify_release}));
}
