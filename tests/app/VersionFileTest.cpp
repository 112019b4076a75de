/*
 * Checks the version stamp kept in a folder's version.txt against the program version given to the
 * context: when it counts as out of date, and what saving writes.
 */
#include "app/VersionFile.h"

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/Context.h"
#include "core/Version.h"
#include "tests/support/TempDir.h"

namespace {

TEST(VersionFile, OutOfDateWhenTheProgramIsNewer) {
  CContext context;
  context.version.Give(CVersion(1, 4, 34));
  struct Case {
    const char* stored;  // nullptr: no file
    bool out_of_date;
  };
  // Fields compare as numbers: 1.4.9 is older than 1.4.34 because 9 < 34, though as text it would
  // sort later.
  const Case cases[] = {{"1.4.34", false}, {"1.4.9", true}, {nullptr, true}, {"garbage", true}, {"2.0.0", false}};
  for (const Case& c : cases) {
    support::TempDir folder("version");
    if (c.stored) folder.Write("version.txt", c.stored);
    CVersionFile file(folder.Path());
    EXPECT_EQ(file.OutOfDate(), c.out_of_date) << (c.stored ? c.stored : "missing");
  }
}

TEST(VersionFile, SaveWritesTheProgramVersionAlone) {
  CContext context;
  context.version.Give(CVersion(1, 4, 34));
  support::TempDir folder("version");
  CVersionFile file(folder.Path());
  ASSERT_TRUE(file.Save());
  // The whole content is compared, so even a trailing line end would fail.
  EXPECT_EQ(folder.Read("version.txt"), "1.4.34");
  // The subfolder was not created, so saving has to report failure.
  EXPECT_FALSE(CVersionFile(folder.Path() / "missing").Save());
}

}  // namespace
