#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "app/Context.h"
#include "app/LanguageManager.h"
#include "app/ProgramVersion.h"
#include "core/Files.h"
#include "frame/Engine.h"
#include "frame/Options.h"
#include "proxy/ProxyBuilder.h"
#include "tests/support/AppServices.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

std::string OptionsFile(const std::string& elements) {
  return "<?xml version=\"1.0\"?>\n<orlamo application=\"Brakfeld\" version=\"1.4.34\">\n<options>\n" + elements +
         "</options>\n</orlamo>\n";
}

class OptionsTest : public testing::Test {
 protected:
  fs::path FilePath() const { return fs::path(CApp::GetPathApplicationData()) / "options.xml"; }
  void WriteOptions(const std::string& elements) {
    ASSERT_TRUE(files::WriteAtomic(FilePath(), OptionsFile(elements)));
  }
  std::string ReadOptions() const {
    std::string text;
    files::ReadAll(FilePath(), text);
    return text;
  }

  support::AppServices m_services;
};

// The engine with this edition's proxy root, as the application frame runs them.
class OptionsWithEngine : public OptionsTest {
 protected:
  void Start() {
    m_engine = std::make_unique<CEngine>(1, m_argv);
    m_proxy = std::make_unique<CProxyBuilder>(m_engine.get());
    m_engine->SetProxy(m_proxy.get());
  }
  void TearDown() override {
    m_engine.reset();
    m_proxy.reset();
  }
  bool Frames(const std::function<bool()>& done) {
    return support::WaitFor(done, 20000, [&] { m_engine->OnClockUi(0.04f); });
  }
  CPrxOptions& Mirror() { return *m_proxy->GetOptions(); }

  std::string m_program = "brakfeld";
  char* m_argv[2] = {m_program.data(), nullptr};
  std::unique_ptr<CEngine> m_engine;
  std::unique_ptr<CProxyBuilder> m_proxy;
};

}  // namespace

TEST_F(OptionsWithEngine, FirstStartGivesTheMirrorTheDefaultsAndWritesTheFileAtShutdown) {
  ASSERT_FALSE(fs::exists(FilePath()));
  Start();
  ASSERT_TRUE(Frames([&] { return Mirror().GetEnableSounds() && Mirror().GetCheckUpdates(); }));
  EXPECT_EQ(Mirror().GetScreenSize(), SCREEN_XGA);
  EXPECT_TRUE(Mirror().GetEnableKeyboard());
  EXPECT_EQ(Mirror().GetUserName(), "");
  EXPECT_TRUE(Mirror().GetLastCheckUpdate() == CDate(2007, 1, 1));
  EXPECT_FALSE(fs::exists(FilePath())) << "written only at shutdown";
  m_engine.reset();
  ASSERT_TRUE(fs::exists(FilePath()));
  struct stat info {};
  ASSERT_EQ(::stat(FilePath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the file holds the upload login";
  const std::string text = ReadOptions();
  EXPECT_NE(text.find("<language>English</language>"), std::string::npos) << text;
  EXPECT_NE(text.find("<screen_size>XGA (1024x768)</screen_size>"), std::string::npos) << text;
}

TEST_F(OptionsWithEngine, FileValuesReachTheMirror) {
  WriteOptions(
      "<enable_sounds>ON</enable_sounds><enable_keyboard>yes</enable_keyboard>"
      "<screen_size>sxga (1280X1024)</screen_size><username>first</username><username>second</username>");
  Start();
  ASSERT_TRUE(Frames([&] { return Mirror().GetUserName() == "second"; }));
  ASSERT_TRUE(Frames([&] { return Mirror().GetScreenSize() == SCREEN_SXGA; }));
  EXPECT_TRUE(Mirror().GetEnableSounds());
  EXPECT_FALSE(Mirror().GetEnableKeyboard());
  EXPECT_EQ(m_engine->GetScreenSize(), SCREEN_SXGA);
}

TEST_F(OptionsWithEngine, UserNameChangeIsUndoneThroughTheEngine) {
  Start();
  ASSERT_TRUE(Frames([&] { return Mirror().GetEnableSounds(); }));
  Mirror().SetUserName("Alice");
  EXPECT_EQ(Mirror().GetUserName(), "") << "the mirror waits for the engine's answer";
  ASSERT_TRUE(Frames([&] { return Mirror().GetUserName() == "Alice"; }));
  EXPECT_TRUE(m_proxy->CanUndo());
  m_proxy->Undo();
  ASSERT_TRUE(Frames([&] { return Mirror().GetUserName().empty(); }));
  m_proxy->Redo();
  ASSERT_TRUE(Frames([&] { return Mirror().GetUserName() == "Alice"; }));
  m_engine.reset();
  EXPECT_NE(ReadOptions().find("<username>Alice</username>"), std::string::npos);
}

// The mirror shows the language stored, which is the one the next start selects, whatever the
// language manager holds meanwhile; the screens select what the mirror shows.
TEST_F(OptionsWithEngine, MirrorShowsTheStoredLanguageAndTheFileSelectsIt) {
  support::TempDir common("common");
  CLanguageManager languages(false, std::string(BRAKFELD_SOURCE_DIR) + "/resources", common.Path());
  ASSERT_NE(languages.GetItem("Deutsch"), nullptr);
  // The engine ends before the manager it reaches.
  CContext context;
  context.language_man.Give(&languages);
  struct Unset {
    std::unique_ptr<CEngine>& engine;
    ~Unset() { engine.reset(); }
  } unset{m_engine};
  languages.SetSelected("Deutsch");
  // No language in the file: the option stays "English", the engine selects nothing.
  WriteOptions("<username>x</username>");
  Start();
  EXPECT_TRUE(Frames([&] { return Mirror().GetUserName() == "x"; }));
  EXPECT_EQ(Mirror().GetLanguage(), "English");
  EXPECT_EQ(languages.GetSelected(), "Deutsch");
  m_engine.reset();
  EXPECT_NE(ReadOptions().find("<language>English</language>"), std::string::npos);

  // The file's language is selected at the start, found whatever its case.
  WriteOptions("<language>deutsch</language>");
  languages.SetSelected("English");
  m_proxy.reset();
  Start();
  EXPECT_TRUE(Frames([&] { return Mirror().GetLanguage() == "deutsch"; }));
  EXPECT_EQ(languages.GetSelected(), "Deutsch");
}

// A language change is one step of the history: its undo and its redo store the language they put
// back and tell the mirror, as the change itself does; an empty name stores the default.
TEST_F(OptionsWithEngine, UndoAndRedoOfALanguageChangeAreStoredAndReachTheMirror) {
  Start();
  ASSERT_TRUE(Frames([&] { return Mirror().GetLanguage() == "English"; }));
  Mirror().SetLanguage("Deutsch");
  ASSERT_TRUE(Frames([&] { return Mirror().GetLanguage() == "Deutsch"; }));
  ASSERT_EQ(m_proxy->GetCountUndo(), 1u);
  m_proxy->Undo();
  ASSERT_TRUE(Frames([&] { return Mirror().GetLanguage() == "English"; }));
  m_proxy->Redo();
  ASSERT_TRUE(Frames([&] { return Mirror().GetLanguage() == "Deutsch"; }));
  m_proxy->Undo();
  ASSERT_TRUE(Frames([&] { return Mirror().GetLanguage() == "English"; }));
  m_engine.reset();
  EXPECT_NE(ReadOptions().find("<language>English</language>"), std::string::npos) << ReadOptions();

  COptions options(nullptr);
  options.SetLanguage("Deutsch");
  options.SetLanguage("");
  EXPECT_EQ(options.GetLanguage(), "English");
}

TEST_F(OptionsTest, SwitchTextsReadOnOnlyForOnInAnyCase) {
  struct Case {
    const char* text;
    bool on;
  };
  const Case cases[] = {{"on", true}, {"ON", true}, {"oN", true}, {" on ", true},
                        {"off", false}, {"yes", false}, {"1", false}, {"onn", false}};
  for (const Case& c : cases) {
    WriteOptions(std::string("<enable_sounds>") + c.text + "</enable_sounds><check_updates>" + c.text +
                 "</check_updates><check_data>" + c.text + "</check_data><enable_keyboard>" + c.text +
                 "</enable_keyboard>");
    COptions options(nullptr);
    options.Load();
    EXPECT_EQ(options.GetEnableSounds(), c.on) << c.text;
    EXPECT_EQ(options.GetCheckUpdates(), c.on) << c.text;
    EXPECT_EQ(options.GetCheckData(), c.on) << c.text;
    EXPECT_EQ(options.GetEnableKeyboard(), c.on) << c.text;
    EXPECT_FALSE(options.GetModified());
  }
}

// A stored text of megabytes is cut to a sane length, whole characters kept, logged, and written
// back cut.
TEST_F(OptionsTest, HugeStoredTextsAreCutAndSaidSo) {
  std::string huge = "A";
  while (huge.size() < 5u << 20) huge += "\xC3\xA9";  // "é": the cut falls inside a letter
  WriteOptions("<username>" + huge + "</username><language>English</language>");
  support::LogCapture log;
  {
    COptions options(nullptr);
    options.Load();
    EXPECT_LE(options.GetUserName().size(), COptions::c_max_text);
    EXPECT_GT(options.GetUserName().size(), COptions::c_max_text - 4);
    EXPECT_EQ(huge.compare(0, options.GetUserName().size(), options.GetUserName()), 0);
    EXPECT_NE(static_cast<unsigned char>(options.GetUserName().back()), 0xC3u) << "no letter cut in two";
    EXPECT_TRUE(options.GetModified());
  }
  EXPECT_EQ(log.Count("The option username in " + FilePath().string() + " is " + std::to_string(huge.size()) +
                      " bytes long; its first "),
            1u)
      << log.Text();
  EXPECT_LT(ReadOptions().size(), 2 * COptions::c_max_text + 1000);
}

TEST_F(OptionsTest, ScreenSizeNamesCompareIgnoringCaseAndUnknownNamesKeepTheDefault) {
  struct Case {
    const char* text;
    TScreenSize size;
  };
  const Case cases[] = {{"sxga (1280X1024)", SCREEN_SXGA}, {"1280x1024", SCREEN_XGA},
                        {"FULL-SCREEN", SCREEN_FULL_SCREEN}, {"VGA (640x480)", SCREEN_VGA}};
  for (const Case& c : cases) {
    WriteOptions(std::string("<screen_size>") + c.text + "</screen_size>");
    COptions options(nullptr);
    options.Load();
    EXPECT_EQ(options.GetScreenSize(), c.size) << c.text;
  }
}

TEST_F(OptionsTest, AnUnreadableFileGivesTheDefaultsAndIsKeptAside) {
  const fs::path kept = FilePath().string() + ".bad";
  for (const std::string& text : {std::string("<orlamo><options><username>x</username>"), std::string(""),
                                  std::string("<other><options><username>x</username></options></other>")}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(files::WriteAtomic(FilePath(), text));
    support::LogCapture log;
    {
      COptions options(nullptr);
      options.Load();
      EXPECT_EQ(options.GetUserName(), "");
      EXPECT_EQ(options.GetLanguage(), "English");
      EXPECT_TRUE(options.GetModified());
      EXPECT_EQ(log.Count("could not be read and was replaced by defaults; it is kept as " + kept.string()), 1u);
    }
    // The defaults written at the end do not destroy what the user had.
    std::string aside;
    ASSERT_TRUE(files::ReadAll(kept, aside));
    EXPECT_EQ(aside, text);
    EXPECT_NE(ReadOptions().find("<language>English</language>"), std::string::npos);
    fs::remove(kept);  // each case under the first name (a kept file is never replaced)
  }
  // No file at all is a first start, not a damaged file.
  fs::remove(FilePath());
  fs::remove(kept);
  COptions options(nullptr);
  options.Load();
  EXPECT_FALSE(fs::exists(kept));
}

// A file well formed but beyond the bounds of a personality file, in depth or in size, is refused
// as a malformed one is: the defaults, the file kept aside, and the reason in the log line.
TEST_F(OptionsTest, AFileTooDeepOrTooLargeIsRefusedAndKeptAside) {
  const fs::path kept = FilePath().string() + ".bad";
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "<x>";
  for (int i = 0; i < 100; ++i) deep += "</x>";
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
      {"deep", OptionsFile("<username>x</username>" + deep), "(elements nested deeper than 64)"},
      {"large", OptionsFile("<username>x</username><!--" + std::string(64u << 20, 'a') + "-->"),
       "(file larger than 64 MiB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(files::WriteAtomic(FilePath(), c.text));
    support::LogCapture log;
    {
      COptions options(nullptr);
      options.Load();
      EXPECT_EQ(options.GetUserName(), "");
      EXPECT_EQ(log.Count("could not be read and was replaced by defaults; it is kept as " + kept.string() + " " +
                          c.reason),
                1u)
          << log.Text();
    }
    EXPECT_EQ(fs::file_size(kept), c.text.size());
    EXPECT_NE(ReadOptions().find("<language>English</language>"), std::string::npos);
    fs::remove(kept);
  }
}

TEST_F(OptionsTest, MissingOrEmptyElementsKeepTheirDefaults) {
  WriteOptions(
      "<username/><language></language><unknown>x</unknown><Username>y</Username>"
      "<last_check_update>2024-02-29</last_check_update>");
  COptions options(nullptr);
  options.Load();
  EXPECT_EQ(options.GetUserName(), "");
  EXPECT_EQ(options.GetLanguage(), "English");
  EXPECT_TRUE(options.GetLastCheckUpdate() == CDate(2024, 2, 29));
  EXPECT_EQ(options.GetUrlUploadServer(), COptions::DefaultUrlUploadServer());
}

TEST_F(OptionsTest, SaveWritesEveryValueAndReadsBack) {
  {
    COptions options(nullptr);
    options.SetUserName("Zoë & <Co>");
    options.SetLanguage("Deutsch");
    options.SetScreenSize(SCREEN_WSVGA);
    options.SetCheckData(false);
    options.SetLastCheckUpdate(CDate(2023, 12, 31));
    EXPECT_TRUE(options.GetModified());
    options.Save();
    EXPECT_FALSE(options.GetModified());
  }
  const std::string text = ReadOptions();
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>", 0), 0u) << text;
  const std::string root = "<orlamo application=\"Brakfeld\" version=\"" + ProgramVersion().GetString() + "\">";
  EXPECT_NE(text.find(root), std::string::npos) << text;
  COptions options(nullptr);
  options.Load();
  EXPECT_EQ(options.GetUserName(), "Zoë & <Co>");
  EXPECT_EQ(options.GetLanguage(), "Deutsch");
  EXPECT_EQ(options.GetScreenSize(), SCREEN_WSVGA);
  EXPECT_FALSE(options.GetCheckData());
  EXPECT_TRUE(options.GetCheckUpdates());
  EXPECT_TRUE(options.GetLastCheckUpdate() == CDate(2023, 12, 31));
}

TEST_F(OptionsTest, FailedWriteKeepsTheModifiedFlag) {
  fs::create_directories(FilePath() / "blocked");  // a folder where the file should be
  COptions options(nullptr);
  options.SetUserName("Bob");
  options.Save();
  EXPECT_TRUE(options.GetModified());
  EXPECT_TRUE(fs::is_directory(FilePath()));
  fs::remove_all(FilePath());
}

TEST_F(OptionsTest, UploadAddressComesFromTheDefaultsUnlessTheEnvironmentSetsIt) {
  const std::string shipped = COptions::DefaultUrlUploadServer();
  EXPECT_EQ(shipped.rfind("ftp://", 0), 0u);
  EXPECT_NE(shipped.find(".invalid/"), std::string::npos) << "the shipped host is a placeholder";
  setenv("BRAKFELD_UPLOAD_URL", "ftp://u:p@127.0.0.1:2121/", 1);
  COptions options(nullptr);
  EXPECT_EQ(options.GetUrlUploadServer(), "ftp://u:p@127.0.0.1:2121/");
  unsetenv("BRAKFELD_UPLOAD_URL");
}

// A stored address is what the first start wrote; the variables still choose the server, and the
// file keeps its own value for the runs without them.
TEST_F(OptionsTest, EnvironmentAddressesWinOverTheStoredOnes) {
  struct Case {
    const char* variable;
    const char* element;
    std::string (COptions::*get)() const;
  };
  const Case cases[] = {
      {"BRAKFELD_UPLOAD_URL", "url_upload_server", &COptions::GetUrlUploadServer},
      {"BRAKFELD_SYNC_URL", "url_sync_server", &COptions::GetUrlSyncServer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    const std::string stored = std::string("ftp://stored.example.invalid/") + c.element;
    WriteOptions("<" + std::string(c.element) + ">" + stored + "</" + c.element + ">");
    {
      COptions options(nullptr);
      options.Load();
      EXPECT_EQ((options.*c.get)(), stored);
      setenv(c.variable, "ftp://u:p@127.0.0.1:2121/", 1);
      EXPECT_EQ((options.*c.get)(), "ftp://u:p@127.0.0.1:2121/");
      options.SetUserName("Bob");
      options.Save();
      unsetenv(c.variable);
    }
    EXPECT_NE(ReadOptions().find(">" + stored + "<"), std::string::npos) << ReadOptions();
    setenv(c.variable, "", 1);
    COptions options(nullptr);
    options.Load();
    EXPECT_EQ((options.*c.get)(), stored) << "an empty variable overrides nothing";
    unsetenv(c.variable);
  }
}

// Whatever lies under the options file's name and is no file to read (a named pipe without a
// writer, a folder, a link to a device, a link that leads nowhere) is refused at once, logged, kept
// aside by its name (a link as a link, what it leads to untouched) as an unreadable file is, and
// the defaults hold; the file written at the end is a regular one. A file kept before is never
// replaced: the next takes a numbered name.
TEST_F(OptionsTest, WhatIsNoFileUnderTheNameIsKeptAsideAndGivesTheDefaults) {
  const fs::path kept = FilePath().string() + ".bad";
  const fs::path kept_second = FilePath().parent_path() / "options (2).xml.bad";
  struct Case {
    const char* what;
    std::function<void()> make;
    fs::file_type kept_type;
    const char* reason;
  };
  const Case cases[] = {
      {"pipe", [&] { ASSERT_EQ(::mkfifo(FilePath().c_str(), 0600), 0); }, fs::file_type::fifo,
       "a named pipe, not a file"},
      {"folder", [&] { support::WriteFile(FilePath() / "inside.xml", "x"); }, fs::file_type::directory,
       "Is a directory"},
      {"device", [&] { fs::create_symlink("/dev/null", FilePath()); }, fs::file_type::symlink, "a device, not a file"},
      {"dangling", [&] { fs::create_symlink(FilePath().parent_path() / "gone.xml", FilePath()); },
       fs::file_type::symlink, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    support::LogCapture log;
    {
      COptions options(nullptr);
      EXPECT_TRUE(support::EndsWithoutAWriter(FilePath(), [&] { options.Load(); }));
      EXPECT_EQ(options.GetUserName(), "");
      EXPECT_EQ(options.GetLanguage(), "English");
      EXPECT_EQ(log.Count("could not be read and was replaced by defaults; it is kept as " + kept.string() + " (" +
                          c.reason + ")"),
                1u)
          << log.Text();
      EXPECT_EQ(fs::symlink_status(kept).type(), c.kept_type);
      EXPECT_FALSE(fs::exists(fs::symlink_status(FilePath())));
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(FilePath())));
    EXPECT_NE(ReadOptions().find("<language>English</language>"), std::string::npos);
    fs::remove_all(kept);
    fs::remove(FilePath());
  }
  EXPECT_TRUE(fs::exists("/dev/null"));

  // A second unreadable file leaves the first one kept where it is.
  support::WriteFile(kept, "first");
  ASSERT_EQ(::mkfifo(FilePath().c_str(), 0600), 0);
  support::LogCapture log;
  COptions options(nullptr);
  EXPECT_TRUE(support::EndsWithoutAWriter(FilePath(), [&] { options.Load(); }));
  EXPECT_EQ(log.Count("it is kept as " + kept_second.string() + " (a named pipe, not a file)"), 1u) << log.Text();
  EXPECT_TRUE(fs::is_fifo(kept_second));
  std::string first;
  ASSERT_TRUE(files::ReadAll(kept, first));
  EXPECT_EQ(first, "first");
}
