#include "app/PlatformLinux.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "core/Reason.h"
#include "tests/support/AppServices.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (m_old)
      setenv(m_name, m_old->c_str(), 1);
    else
      unsetenv(m_name);
  }

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

// The opener runs on its own: its file comes when it has run.
bool WaitForFile(const fs::path& path) {
  return support::WaitFor([&] { return fs::exists(path); });
}

}  // namespace

TEST(Platform, FoldersBelowTheHomeFolder) {
  support::TempDir home("home");
  ScopedEnv env("HOME", home.Path().string());
  CPlatformLinux platform("/usr/local/bin/brakfeld", APP_BRAKFELD);
  const fs::path root = home.Path() / "Orlamo Handelwerks";
  EXPECT_EQ(platform.GetPathApplicationData(), (root / "Brakfeld").string());
  EXPECT_EQ(platform.GetPathCommonData(), (root / "Common").string());
  EXPECT_TRUE(fs::is_directory(root / "Brakfeld"));
  EXPECT_TRUE(fs::is_directory(root / "Common"));
  EXPECT_EQ(platform.GetPathBinary(), "/usr/local/bin");
  EXPECT_EQ(platform.GetPathResourcesSpecific(), "/usr/local/bin");
  EXPECT_EQ(platform.GetPathResourcesShared(), "/usr/local/bin");
  EXPECT_EQ(platform.GetOperatingSystem(), OS_LINUX);
}

// The program hands over its own file (CPlatformLinux::ProgramFile); the folder is that path's, as given.
TEST(Platform, BinaryFolderIsTheFolderOfTheGivenPath) {
  support::TempDir home("home");
  ScopedEnv env("HOME", home.Path().string());
  struct Case {
    const char* executable;
    const char* binary;
  };
  const Case cases[] = {{"./brakfeld", "."}, {"build/brakfeld", "build"}, {"brakfeld", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.executable);
    CPlatformLinux platform(c.executable, APP_BRAKFELD);
    EXPECT_EQ(platform.GetPathBinary(), c.binary);
    EXPECT_EQ(platform.GetPathResourcesShared(), c.binary);
  }
}

TEST(Platform, HomeComesFromTheEnvironmentFirst) {
  support::TempDir home("home");
  {
    ScopedEnv env("HOME", home.Path().string());
    EXPECT_EQ(CPlatform::HomeFolder(), home.Path().string());
  }
  // Without HOME the user database answers; never with an empty text on a normal account.
  ScopedEnv env("HOME", "");
  EXPECT_FALSE(CPlatform::HomeFolder().empty());
}

TEST(Platform, PlainFileInPlaceOfAFolderIsReportedAndStartUpGoesOn) {
  support::TempDir home("home");
  support::TempDir temporary("tmp");
  ScopedEnv env("HOME", home.Path().string());
  ScopedEnv tmp("TMPDIR", temporary.Path().string());
  home.Write("Orlamo Handelwerks/Common", "not a folder");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  CPlatformLinux platform("/bin/brakfeld", APP_BRAKFELD);
  testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Could not create Common directory\n"), std::string::npos);
  EXPECT_EQ(out.find("Application Data"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(home.Path() / "Orlamo Handelwerks" / "Brakfeld"));
  // The session goes on in a folder that can hold its files (below).
  EXPECT_EQ(platform.GetPathCommonData(),
            (temporary.Path() / ("Orlamo Handelwerks-" + std::to_string(::getuid())) / "Common").string());
}

// Data folders that cannot be made or written: the session keeps its files in a folder of this
// user's alone in the system's temporary folder and says so; when that folder is not one it can
// trust (a link, or open to others), it says that nothing can be saved.
TEST(Platform, DataFoldersThatCannotBeWrittenMoveToAPrivateFolderAndSaySo) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& root, const fs::path& fallback)> lay;
    bool moved;
  };
  const Case cases[] = {
      {"the data root is a file", [](const fs::path& root, const fs::path&) { std::ofstream(root) << "file"; }, true},
      {"the fallback was made before", [](const fs::path& root, const fs::path& fallback) {
         std::ofstream(root) << "file";
         fs::create_directories(fallback / "Common");
         fs::permissions(fallback, fs::perms::owner_all);
       }, true},
      {"the fallback is a link", [](const fs::path& root, const fs::path& fallback) {
         std::ofstream(root) << "file";
         fs::create_directories(fallback.parent_path() / "elsewhere");
         fs::create_directory_symlink(fallback.parent_path() / "elsewhere", fallback);
       }, false},
      {"the fallback is open to others", [](const fs::path& root, const fs::path& fallback) {
         std::ofstream(root) << "file";
         fs::create_directories(fallback);
         fs::permissions(fallback, fs::perms::all);
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir home("home");
    support::TempDir temporary("tmp");
    ScopedEnv env("HOME", home.Path().string());
    ScopedEnv tmp("TMPDIR", temporary.Path().string());
    const fs::path root = home.Path() / "Orlamo Handelwerks";
    const fs::path fallback = temporary.Path() / ("Orlamo Handelwerks-" + std::to_string(::getuid()));
    c.lay(root, fallback);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    CPlatformLinux platform("/bin/brakfeld", APP_BRAKFELD);
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // The log's words; the screen's follow the language chosen.
    const std::string problem = reasons::English(platform.GetDataFolderProblem());
    const std::string outcome = reasons::English(platform.GetDataFolderOutcome());
    EXPECT_EQ(problem, "Could not write \"" + root.string() + "\": Not a directory");
    if (c.moved) {
      EXPECT_EQ(outcome, "This session keeps its files in \"" + fallback.string() + "\"");
      EXPECT_EQ(platform.GetPathApplicationData(), (fallback / "Brakfeld").string());
      EXPECT_EQ(platform.GetPathCommonData(), (fallback / "Common").string());
      EXPECT_EQ(fs::status(fallback).permissions() & fs::perms::all, fs::perms::owner_all);
    } else {
      EXPECT_EQ(outcome, "Nothing can be saved in this session");
      EXPECT_EQ(platform.GetPathApplicationData(), (root / "Brakfeld").string());
      // Nothing was made in a folder it did not trust.
      const fs::path target = fs::is_symlink(fallback) ? fallback.parent_path() / "elsewhere" : fallback;
      EXPECT_TRUE(fs::is_empty(target));
    }
    EXPECT_EQ(err, problem + "; " + outcome + "\n");
  }

  // Folders that can be written say nothing.
  support::TempDir home("home");
  ScopedEnv env("HOME", home.Path().string());
  CPlatformLinux platform("/bin/brakfeld", APP_BRAKFELD);
  EXPECT_EQ(platform.GetDataFolderProblem(), "");
  EXPECT_EQ(platform.GetDataFolderOutcome(), "");
}

// A data folder that cannot be made is reported with the reason it could not be made (here, the home
// folder refuses new entries), not with the error a later step meets for want of it.
TEST(Platform, ADataFolderThatCannotBeMadeIsReportedWithTheReasonItCouldNotBeMade) {
  support::TempDir home("home");
  support::TempDir temporary("tmp");
  ScopedEnv env("HOME", home.Path().string());
  ScopedEnv tmp("TMPDIR", temporary.Path().string());
  support::ReadOnlyFolder frozen(home.Path());
  if (!frozen.Holds()) GTEST_SKIP() << "this file system lets every change through";
  // What the system answers whoever runs the test: permission denied, or not permitted for root.
  ASSERT_NE(::mkdir((home.Path() / "probe").c_str(), 0700), 0);
  const std::string refused = std::strerror(errno);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  CPlatformLinux platform("/bin/brakfeld", APP_BRAKFELD);
  const std::string out = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(reasons::English(platform.GetDataFolderProblem()),
            "Could not write \"" + (home.Path() / "Orlamo Handelwerks").string() + "\": " + refused);
  EXPECT_NE(out.find("Could not create Data directory\n"), std::string::npos) << out;
  EXPECT_EQ(platform.GetPathCommonData(),
            (temporary.Path() / ("Orlamo Handelwerks-" + std::to_string(::getuid())) / "Common").string());
}

TEST(Platform, MissingDataRootCreatesOneLevelOnly) {
  // A home that does not exist: no parents are made, every creation is reported.
  support::TempDir base("home");
  support::TempDir temporary("tmp");
  const fs::path home = base.Path() / "missing" / "home";
  ScopedEnv env("HOME", home.string());
  ScopedEnv tmp("TMPDIR", temporary.Path().string());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  CPlatformLinux platform("/bin/brakfeld", APP_BRAKFELD);
  testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Could not create Data directory\n"), std::string::npos);
  EXPECT_NE(out.find("Could not create Application Data directory\n"), std::string::npos);
  EXPECT_NE(out.find("Could not create Common directory\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(base.Path() / "missing"));
}

TEST(Platform, CreateDirectoryIfItDoesNotAlreadyExist) {
  support::TempDir dir("platform");
  const fs::path one = dir.Path() / "one";
  CPlatform::CreateDirectoryIfItDoesNotAlreadyExist(one.string());
  EXPECT_TRUE(fs::is_directory(one));
  CPlatform::CreateDirectoryIfItDoesNotAlreadyExist(one.string());  // already there: quiet
  testing::internal::CaptureStdout();
  const fs::path deep = dir.Path() / "a" / "b";
  CPlatform::CreateDirectoryIfItDoesNotAlreadyExist(deep.string());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not create directory: " + deep.string() + "\n");
  EXPECT_FALSE(fs::exists(deep));
}

class PlatformOpener : public testing::Test {
 protected:
  // A fake xdg-open first on PATH writes each argument it receives on a line of its own.
  void SetUp() override {
    const fs::path bin = m_dir.Path() / "bin";
    fs::create_directories(bin);
    m_out = m_dir.Path() / "args.txt";
    const fs::path fake = bin / "xdg-open";
    std::ofstream(fake) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (m_out.string() + ".part")
                        << "\"\nmv \"" << (m_out.string() + ".part") << "\" \"" << m_out.string() << "\"\n";
    fs::permissions(fake, fs::perms::owner_all);
    m_path.emplace("PATH", bin.string() + ":" + std::getenv("PATH"));
    m_home.emplace("HOME", m_dir.Path().string());
  }

  std::string Received() {
    if (!WaitForFile(m_out)) return "<nothing>";
    std::ifstream in(m_out);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  support::TempDir m_dir{"opener"};
  fs::path m_out;
  std::optional<ScopedEnv> m_path;
  std::optional<ScopedEnv> m_home;
};

TEST_F(PlatformOpener, UrlReachesTheOpenerAsOneArgumentAndNothingElseRuns) {
  CPlatformLinux platform("/bin/brakfeld", APP_BRAKFELD);
  const fs::path marker = m_dir.Path() / "ran";
  const std::string url = "https://example.org/a b;touch " + marker.string() + ";$(touch " + marker.string() +
                          ")&`touch " + marker.string() + "`";
  platform.OpenUrl(url);
  EXPECT_EQ(Received(), url + "\n");
  EXPECT_FALSE(fs::exists(marker));
}

// Each other link is refused, and logged, before any opener starts: the opener's first run is the
// web link's.
TEST_F(PlatformOpener, OnlyWebLinksAreOpened) {
  CPlatformLinux platform("/bin/brakfeld", APP_BRAKFELD);
  support::LogCapture log;
  const char* const refused[] = {"file:///etc/passwd", "javascript:alert(1)", "-h", "", "HTTP://x"};
  for (const char* url : refused) platform.OpenUrl(url);
  EXPECT_EQ(log.Count("Refused to open a link that is not http(s)"), std::size(refused));
  platform.OpenUrl("http://example.org/");
  EXPECT_EQ(Received(), "http://example.org/\n");
}

TEST_F(PlatformOpener, FoldersOpenAsOneArgument) {
  CPlatformLinux platform("/opt/b r/brakfeld", APP_BRAKFELD);
  struct Case {
    std::function<void()> open;
    std::string expected;
  };
  const std::string data = (m_dir.Path() / "Orlamo Handelwerks").string();
  const Case cases[] = {
      {[&] { platform.OpenFolder(""); }, data + "/Common\n"},
      {[&] { platform.OpenFolderCommon("Logs"); }, data + "/Brakfeld/Logs\n"},
      {[&] { platform.OpenFolderResources("audio"); }, "/opt/b r/audio\n"},
      {[&] { platform.OpenFolder("-rf x"); }, "./-rf x\n"},
  };
  for (const auto& c : cases) {
    fs::remove(m_out);
    c.open();
    EXPECT_EQ(Received(), c.expected);
  }
}

TEST(LinuxSystem, LooksUpTheInterfaceThatCarriesAnAddress) {
  CLinuxSystem nowhere("203.0.113.77");  // a documentation address no interface carries
  EXPECT_EQ(nowhere.GetInterfaceName(), "");
  EXPECT_TRUE(nowhere.GetMacAddress().empty());

  CLinuxSystem loopback("127.0.0.1");
  const std::string name = loopback.GetInterfaceName();  // looks up 0.0.0.0 first: nothing changes
  EXPECT_FALSE(name.empty());
  EXPECT_EQ(loopback.GetIpAddress(), "127.0.0.1");
  EXPECT_EQ(loopback.GetMacAddress().size(), 6u);  // the loopback's all-zero hardware address
  loopback.UpdateNetworkInterface("203.0.113.77");
  EXPECT_EQ(loopback.GetInterfaceName(), name);
}
