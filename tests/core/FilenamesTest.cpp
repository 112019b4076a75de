/*
 * Checks how a folder is listed by name pattern against a real temporary folder. One helper fills
 * that folder with names that probe the matching, another reduces the returned paths to sorted
 * names for comparison. The first test pins the extension rule on bare strings, and the later ones
 * run whole listings, covering filters, appending and failure. The last test lowers a process-wide
 * limit and swaps the log sink, so it has to restore both before it ends.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Files.h"
#include "core/Log.h"
#include "tests/support/TempDir.h"

namespace {

// Directory order is unspecified, so names are sorted bytewise, capitals first: logo.GIF comes
// before logo.gifx.
std::vector<std::string> Names(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::string> names;
  for (const auto& p : paths) names.push_back(p.filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// logo.GIF, a.b.gif, gif, logo.gifx, .gif, notes.txt, a link to logo.GIF, and the folders fonts and .svn.
void Populate(const support::TempDir& dir) {
  for (const char* name : {"logo.GIF", "a.b.gif", "gif", "logo.gifx", ".gif", "notes.txt"}) dir.Write(name, "x");
  std::filesystem::create_directory(dir.Path() / "fonts");
  std::filesystem::create_directory(dir.Path() / ".svn");
  // Expected in no listing, which shows that subfolders are not descended into.
  dir.Write("fonts/inner.gif", "x");
  std::filesystem::create_symlink(dir.Path() / "logo.GIF", dir.Path() / "link.gif");
  // Its target does not exist, so it is expected in no listing, even when folders are allowed.
  std::filesystem::create_symlink(dir.Path() / "missing", dir.Path() / "dangling.gif");
}

}  // namespace

TEST(GetFilenames, ExtensionRule) {
  // The text after the last dot counts (a.b.gif gives gif), and a name without a dot is its own
  // extension.
  struct Case {
    std::string name;
    std::string extension;
  } cases[] = {{"*.xml", "xml"}, {"*", "*"},      {"*.*", "*"},    {"a.b.gif", "gif"},
               {"gif", "gif"},   {".gif", ""},    {"logo.", ""},   {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(tvar::GetExtension(c.name), c.extension) << c.name;
}

TEST(GetFilenames, FiltersByExtensionAndKind) {
  support::TempDir dir("list");
  Populate(dir);
  struct Case {
    std::string pattern;
    bool files_only;
    std::vector<std::string> expected;
  } cases[] = {
      {"*.gif", true, {"a.b.gif", "gif", "link.gif", "logo.GIF"}},
      {"*.GIF", false, {"a.b.gif", "fonts", "gif", "link.gif", "logo.GIF"}},
      {"*", true, {".gif", "a.b.gif", "gif", "link.gif", "logo.GIF", "logo.gifx", "notes.txt"}},
      {"*.*", false, {".gif", "a.b.gif", "fonts", "gif", "link.gif", "logo.GIF", "logo.gifx", "notes.txt"}},
      {"*.txt", true, {"notes.txt"}},
  };
  for (const auto& c : cases) {
    std::vector<std::filesystem::path> out;
    EXPECT_EQ(tvar::GetFilenames(dir.Path(), c.pattern, out, c.files_only), c.expected.size()) << c.pattern;
    EXPECT_EQ(Names(out), c.expected) << c.pattern;
    for (const auto& p : out) EXPECT_EQ(p.parent_path(), dir.Path());
  }
}

TEST(GetFilenames, AppendsAndCounts) {
  support::TempDir dir("list");
  Populate(dir);
  std::vector<std::filesystem::path> out{"kept"};
  // The count is the size of the whole list: "kept" plus four matches gives 5, and four more give
  // 9.
  EXPECT_EQ(tvar::GetFilenames(dir.Path(), "*.gif", out, true), 5u);
  EXPECT_EQ(tvar::GetFilenames(dir.Path(), "*.gif", out, true), 9u);
  EXPECT_EQ(out.front(), "kept");
  EXPECT_EQ(tvar::GetFilenames(dir.Path() / "missing", "*", out, false), 9u);
  EXPECT_EQ(tvar::GetFilenames(dir.Path() / "notes.txt", "*", out, false), 9u);
}

namespace {

std::vector<std::string> g_logged;
void Capture(const std::string&, const std::string& text, int) { g_logged.push_back(text); }

}  // namespace

TEST(GetFilenames, FolderThatCannotBeOpenedIsLoggedNotFatal) {
  support::TempDir dir("list");
  dir.Write("a.gif", "x");
  // With no file descriptor left the folder exists but cannot be opened, even for the superuser.
  int lowest_free = ::dup(0);
  ASSERT_GE(lowest_free, 0);
  ::close(lowest_free);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  // Only the soft limit drops; the unchanged hard limit lets it be raised again without
  // privileges.
  rlimit tight = saved;
  // The limit is one above the highest descriptor allowed: if 5 is the lowest free, a limit of 5
  // leaves none to open.
  tight.rlim_cur = static_cast<rlim_t>(lowest_free);
  g_logged.clear();
  core::SetLogSink(&Capture);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  std::vector<std::filesystem::path> out{"kept"};
  uint32_t count = tvar::GetFilenames(dir.Path(), "*.gif", out, true);
  ::setrlimit(RLIMIT_NOFILE, &saved);
  core::SetLogSink(nullptr);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(out.size(), 1u);
  ASSERT_EQ(g_logged.size(), 1u);
  EXPECT_NE(g_logged[0].find(dir.Path().string()), std::string::npos);
}
