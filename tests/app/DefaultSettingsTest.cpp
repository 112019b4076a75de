/*
 * Covers where a default setting's value comes from: a line in a defaults file, an environment
 * variable or the fallback the caller passes. ReadSetting is tested on files of many shapes and on
 * paths that cannot be read as files, where it answers an empty string. GetSetting is tested for
 * the order in which the variable and the fallback win.
 */
#include "app/DefaultSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

TEST(DefaultSettings, ReadSettingTakesTheFirstUncommentedLineOfTheName) {
  struct Case {
    const char* file;
    const char* value;
  } cases[] = {
      {"update_url = http://a/\n", "http://a/"},
      {"# update_url = http://commented/\nupdate_url = http://real/\n", "http://real/"},
      {"#update_url=http://commented/\n", ""},
      {"  update_url\t=\t http://blanks/  \r\n", "http://blanks/"},
      {"update_url = http://a/?x=1&y=2\n", "http://a/?x=1&y=2"},  // only the first '=' splits
      {"update_url_old = http://old/\nupdate_url = http://new/\n", "http://new/"},
      {"update_url = http://first/\nupdate_url = http://second/\n", "http://first/"},
      {"update_url =\n", ""},
      {"update_url http://no-equals/\n", ""},
      {"sync_url = http://other/\n", ""},
      {"", ""},
  };
  support::TempDir dir("defaults");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case overwrites the same file, so nothing of the one before is left to be read.
    const std::string path = dir.Write("defaults.txt", c.file).string();
    EXPECT_EQ(defaults::ReadSetting(path, "update_url"), c.value);
  }
  EXPECT_EQ(defaults::ReadSetting((dir.Path() / "missing.txt").string(), "update_url"), "");
}

TEST(DefaultSettings, EnvironmentOverridesOnlyWhenNotEmpty) {
  const char* variable = "BRAKFELD_TEST_DEFAULT_SETTING";
  setenv(variable, "http://from-env/", 1);
  EXPECT_EQ(defaults::GetSetting("no_such_setting", variable, "http://fallback/"), "http://from-env/");
  // A variable that is set but empty counts as not set, which is a different state from the
  // removed one checked next.
  setenv(variable, "", 1);
  EXPECT_EQ(defaults::GetSetting("no_such_setting", variable, "http://fallback/"), "http://fallback/");
  unsetenv(variable);
  EXPECT_EQ(defaults::GetSetting("no_such_setting", variable, "http://fallback/"), "http://fallback/");
  EXPECT_EQ(defaults::GetSetting("no_such_setting", nullptr, "http://fallback/"), "http://fallback/");
}

// The defaults file is opened as a regular file only: a named pipe in its place (without a writer)
// or a folder is refused at once, logged, and the built-in value holds; no file at all says nothing.
TEST(DefaultSettings, WhatIsNoRegularFileIsRefusedAtOnceAndLogged) {
  support::TempDir dir("defaults");
  const std::filesystem::path pipe = dir.Path() / "defaults.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directory(dir.Path() / "folder.txt");
  const struct {
    std::filesystem::path path;
    const char* reason;  // empty: nothing logged
  } cases[] = {{pipe, "a named pipe, not a file"},
               {dir.Path() / "folder.txt", "Is a directory"},
               {dir.Path() / "missing.txt", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    // A capture per case keeps the counts below from including an earlier case's message.
    support::LogCapture log;
    // Starts with a text no case expects, so the check for an empty value proves that the call
    // returned one.
    std::string value = "before";
    // Opening a named pipe for reading normally blocks until a writer comes. The helper lets the
    // test fail instead of hanging if the read waits on the pipe.
    EXPECT_TRUE(support::EndsWithoutAWriter(pipe, [&] { value = defaults::ReadSetting(c.path.string(), "update_url"); }));
    EXPECT_EQ(value, "");
    EXPECT_EQ(log.Count("[Defaults] The defaults file " + c.path.string() + " could not be read"),
              std::string(c.reason).empty() ? 0u : 1u)
        << log.Text();
    if (*c.reason) {
      EXPECT_EQ(log.Count(std::string("(") + c.reason + "); the built-in values hold"), 1u) << log.Text();
    }
  }
}
