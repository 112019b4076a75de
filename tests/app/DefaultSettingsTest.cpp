#include "app/DefaultSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
    const std::string path = dir.Write("defaults.txt", c.file).string();
    EXPECT_EQ(defaults::ReadSetting(path, "update_url"), c.value);
  }
  EXPECT_EQ(defaults::ReadSetting((dir.Path() / "missing.txt").string(), "update_url"), "");
}

TEST(DefaultSettings, EnvironmentOverridesOnlyWhenNotEmpty) {
  const char* variable = "BRAKFELD_TEST_DEFAULT_SETTING";
  setenv(variable, "http://from-env/", 1);
  EXPECT_EQ(defaults::GetSetting("no_such_setting", variable, "http://fallback/"), "http://from-env/");
  setenv(variable, "", 1);
  EXPECT_EQ(defaults::GetSetting("no_such_setting", variable, "http://fallback/"), "http://fallback/");
  unsetenv(variable);
  EXPECT_EQ(defaults::GetSetting("no_such_setting", variable, "http://fallback/"), "http://fallback/");
  EXPECT_EQ(defaults::GetSetting("no_such_setting", nullptr, "http://fallback/"), "http://fallback/");
}
