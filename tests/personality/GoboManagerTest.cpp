#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Platform.h"
#include "personality/GoboManager.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Labels(const CGoboLibrary& library) {
  std::vector<std::string> labels;
  for (uint32_t i = 0; i < library.GetCount(); ++i) labels.push_back(library.GetItem(i)->GetLabel());
  return labels;
}

std::vector<std::string> LibraryLabels(const CGoboManager& manager) {
  std::vector<std::string> labels;
  for (uint32_t i = 0; i < manager.GetCount(); ++i) labels.push_back(manager.GetItem(i)->GetLabel());
  return labels;
}

// Makes the shared resources folder the given one, as for a program run from it.
class ResourcesPlatform : public CPlatform {
 public:
  explicit ResourcesPlatform(const fs::path& folder) : CPlatform(OS_LINUX), m_previous(CApp::i_platform) {
    DeterminePaths("", (folder / "brakfeld").string(), "Brakfeld");
    CApp::i_platform = this;
  }
  ~ResourcesPlatform() override { CApp::i_platform = m_previous; }
  void OpenUrl(const std::string&) override {}

 private:
  CPlatform* m_previous;
};

}  // namespace

TEST(GoboManager, LoadReadsGlyphsGoboOfTheSharedResourcesAndLogsTheCounts) {
  support::TempDir resources("resources");
  ResourcesPlatform platform(resources.Path());
  const fs::path root = resources.Path() / "glyphs" / "gobo";
  {
    support::LogCapture log;
    CGoboManager manager(nullptr);
    manager.Load();
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_EQ(log.Count("[GoboManager] Loading gobos from \"" + root.string() + "\""), 1u);
    EXPECT_EQ(log.Count("[GoboManager] 0 libraries loaded (0 gobos)"), 1u);
  }
  support::MakeLibrary(root, "Standard", "\"GB_\"\n\"basics\"\n", {"open.gif", "closed.bmp"});
  support::MakeLibrary(root, "Beams", "\"BM_\"\n\"beams\"\n", {"one.jpg"});
  support::LogCapture log;
  CGoboManager manager(nullptr);
  manager.Load();
  EXPECT_EQ(LibraryLabels(manager), (std::vector<std::string>{"Beams", "Standard"}));
  EXPECT_EQ(manager.GetCountGobos(), 3u);
  EXPECT_EQ(log.Count("[GoboManager] 2 libraries loaded (3 gobos)"), 1u);
}

TEST(GoboManager, RootEntriesBecomeLibrariesInPathOrderUpToSixtyFour) {
  support::TempDir root("gobo");
  for (int i = 64; i >= 0; --i) {
    char name[16];
    std::snprintf(name, sizeof name, "lib%02d", i);
    support::MakeLibrary(root.Path(), name, "\"P_\"\n\"n\"\n");
  }
  support::LogCapture log;
  CGoboManager manager(nullptr);
  manager.Load(root.Path());
  ASSERT_EQ(manager.GetCount(), 64u);
  EXPECT_EQ(manager.GetItem(0u)->GetLabel(), "lib00");
  EXPECT_EQ(manager.GetItem(63u)->GetLabel(), "lib63");
  EXPECT_EQ(manager.GetItem(std::string("lib64")), nullptr);
  EXPECT_EQ(manager.GetItem(64u), nullptr);
  EXPECT_EQ(log.Count("The maximum number of gobo libaries is 64.\nTherefor one or more libaries are not loaded from \"" +
                      root.Path().string() + "\"."),
            1u);
  EXPECT_EQ(log.Count("64 libraries loaded (0 gobos)"), 1u);
}

TEST(GoboManager, FilesAndSvnFoldersAtTheRoot) {
  support::TempDir root("gobo");
  support::WriteFile(root.Path() / "readme.txt", "\"GB_\"\n\"notes\"\n");
  fs::create_directories(root.Path() / ".svn");
  support::MakeLibrary(root.Path(), ".SVN", "\"SV_\"\n\"kept\"\n", {"a.bmp"});
  support::MakeLibrary(root.Path(), "beta", "\"B_\"\n\"n\"\n", {"x.bmp"});
  support::MakeLibrary(root.Path(), "Alpha", "\"A_\"\n\"n\"\n", {"y.bmp"});
  support::WriteFile(root.Path() / "Alpha" / "inner" / "deep.bmp", "");
  support::LogCapture log;
  CGoboManager manager(nullptr);
  manager.Load(root.Path());
  EXPECT_EQ(LibraryLabels(manager), (std::vector<std::string>{".SVN", "Alpha", "beta", "readme.txt"}));
  const CGoboLibrary* readme = manager.GetItem(std::string("README.TXT"));
  ASSERT_NE(readme, nullptr);
  EXPECT_EQ(readme->GetCount(), 0u);
  EXPECT_EQ(readme->GetPrefix(), "");
  EXPECT_EQ(log.Count("[GoboLibrary] Could not find corresponding \"library.txt\"."), 1u);
  EXPECT_EQ(Labels(*manager.GetItem(std::string("alpha"))), std::vector<std::string>{"y"});
}

TEST(GoboLibrary, LibraryTextLines) {
  struct Case {
    std::string text;
    std::string prefix;
    std::string notes;
  } cases[] = {
      {"\"GB_\"\n\"Standard gobos\"\n", "GB_", "Standard gobos"},
      {"prefix: \"x\" \"GB_\"\r\n\"notes\" trailing\r\n", "GB_", "notes"},
      {"\"GB_\n\"notes\"", "", "notes"},
      {"GB_\"\nno quotes\n", "GB_", ""},
      {"\n\n\"GB_\"\n\n\"second\"\n\"third\"\n", "GB_", "second"},
      {"\"GB_\"\n\"notes\"\n" + std::string(1 << 20, 'z'), "GB_", "notes"},
  };
  for (const auto& c : cases) {
    support::TempDir root("gobo");
    support::MakeLibrary(root.Path(), "lib", c.text);
    support::LogCapture log;
    CGoboLibrary library(nullptr);
    library.SetPath(root.Path() / "lib");
    library.Load();
    EXPECT_EQ(library.GetPrefix(), c.prefix) << c.text.substr(0, 40);
    EXPECT_EQ(library.GetNotes(), c.notes) << c.text.substr(0, 40);
    EXPECT_EQ(log.Count("Error reading"), 0u);
  }
}

TEST(GoboLibrary, ShortOrUnreadableLibraryTextKeepsPrefixAndNotesButReadsThePictures) {
  support::TempDir root("gobo");
  const fs::path single = support::MakeLibrary(root.Path(), "single", "\"GB_\"", {"Open.bmp", "dots_2.gif"});
  // Longer than the part that is read, so its line never ends.
  const fs::path huge = support::MakeLibrary(root.Path(), "huge", "\"" + std::string(70 * 1024, 'x') + "\"\n\"notes\"\n");
  const fs::path folder = root.Path() / "folder";
  fs::create_directories(folder / "library.txt");
  const fs::path pipe = root.Path() / "pipe";
  fs::create_directories(pipe);
  ASSERT_EQ(mkfifo((pipe / "library.txt").c_str(), 0600), 0);

  for (const fs::path& path : {single, huge, folder, pipe}) {
    support::LogCapture log;
    CGoboLibrary library(nullptr);
    library.SetPrefix("kept");
    library.SetPath(path);
    library.Load();
    EXPECT_EQ(library.GetPrefix(), "kept") << path;
    EXPECT_EQ(library.GetNotes(), "") << path;
    EXPECT_EQ(log.Count("[GoboLibrary] Error reading \"library.txt\"."), 1u) << path;
  }
  CGoboLibrary library(nullptr);
  library.SetPath(single);
  library.Load();
  EXPECT_EQ(Labels(library), (std::vector<std::string>{"Open", "dots_2"}));
  EXPECT_EQ(library.GetItem(0u)->GetTag(), "OPEN");
  EXPECT_EQ(library.GetItem(1u)->GetTag(), "DOTS_2");
}

TEST(GoboLibrary, PicturesByExtensionBmpThenGifThenJpg) {
  support::TempDir root("gobo");
  const fs::path folder = support::MakeLibrary(root.Path(), "lib", "\"gb_\"\n\"n\"\n",
                                      {"c.jpg", "b.Gif", "a.BMP", "d.jpeg", "e.png", "star.big.bmp", "notes.txt"});
  support::WriteFile(folder / "sub" / "f.bmp", "");
  CGoboLibrary library(nullptr);
  library.Load();  // no path yet: nothing happens
  EXPECT_EQ(library.GetCount(), 0u);
  library.SetPath(folder);
  library.Load();
  std::vector<std::string> labels = Labels(library);
  ASSERT_EQ(labels.size(), 4u);
  // Positions follow the listing inside each extension group.
  EXPECT_TRUE((std::vector<std::string>(labels.begin(), labels.begin() + 2) == std::vector<std::string>{"a", "star.big"}) ||
              (std::vector<std::string>(labels.begin(), labels.begin() + 2) == std::vector<std::string>{"star.big", "a"}));
  EXPECT_EQ(labels[2], "b");
  EXPECT_EQ(labels[3], "c");
  const CGobo* star = library.GetItem(std::string("STAR.BIG"));
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->GetTag(), "GB_STAR.BIG");
  EXPECT_EQ(star->GetLibrary(), &library);
  EXPECT_EQ(star->GetIndex(), library.IndexOf(std::string("star.big")));
  EXPECT_FALSE(star->GetLoaded());
  EXPECT_EQ(library.IndexOf(std::string("e")), -1);
  EXPECT_EQ(library.GetIndex(), -1);
}

TEST(GoboLibrary, MoreThan2048PicturesDropTheLastInListingOrder) {
  support::TempDir root("gobo");
  std::vector<std::string> files{"last.gif"};
  for (int i = 0; i < 2048; ++i) files.push_back(std::to_string(i) + ".bmp");
  const fs::path folder = support::MakeLibrary(root.Path(), "many", "\"M_\"\n\"n\"\n", files);
  support::LogCapture log;
  CGoboLibrary library(nullptr);
  library.SetPath(folder);
  library.Load();
  EXPECT_EQ(library.GetCount(), 2048u);
  EXPECT_EQ(library.GetItem(std::string("last")), nullptr);
  EXPECT_EQ(log.Count("[GoboLibrary] The maximum number of gobos loaded per library is 2048.\nTherefor one or more "
                      "gobos are not loaded from \"" + folder.string() + "\"."),
            1u);
}

TEST(GoboManager, TagsResolveByPrefixUpToTheFirstUnderscoreThenLabelIgnoringCase) {
  support::TempDir root("gobo");
  support::MakeLibrary(root.Path(), "a-first", "\"gb_\"\n\"n\"\n", {"open.bmp", "x.gif", "x.bmp"});
  support::MakeLibrary(root.Path(), "b-second", "\"GB_\"\n\"same prefix\"\n", {"open.bmp", "only.bmp"});
  support::MakeLibrary(root.Path(), "c-numbers", "\"NO_\"\n\"n\"\n", {"01.bmp", "Dots_2.gif"});
  support::MakeLibrary(root.Path(), "d-nounderscore", "\"GB\"\n\"n\"\n", {"OPEN.bmp"});
  CGoboManager manager(nullptr);
  manager.Load(root.Path());
  const CGoboLibrary* first = manager.GetItem(0u);
  const CGobo* open = first->GetItem(std::string("open"));
  ASSERT_NE(open, nullptr);
  for (const char* tag : {"GB_OPEN", "gb_open", "Gb_Open"}) EXPECT_EQ(manager.GetItemGobo(tag), open) << tag;
  EXPECT_EQ(open->GetTag(), "GB_OPEN");
  EXPECT_EQ(manager.GetItem(open), first);
  EXPECT_EQ(first->GetIndex(), 0);

  const CGobo* x = manager.GetItemGobo("GB_X");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->GetPath().extension(), ".bmp");
  // The second library's prefix is shadowed by the first one.
  EXPECT_EQ(manager.GetItemGobo("GB_ONLY"), nullptr);
  const CGobo* dots = manager.GetItemGobo("NO_DOTS_2");
  ASSERT_NE(dots, nullptr);
  EXPECT_EQ(dots->GetTag(), "NO_DOTS_2");
  EXPECT_EQ(manager.GetItemGobo("NO_01"), manager.GetItem(2u)->GetItem(0u));
  // Without an underscore in its prefix a library cannot be reached.
  EXPECT_EQ(manager.GetItem(3u)->GetItem(0u)->GetTag(), "GBOPEN");
  EXPECT_EQ(manager.GetItemGobo("GBOPEN"), nullptr);
  for (const char* tag : {"", "XX_OPEN", "_OPEN", "GB_", "OPEN"}) EXPECT_EQ(manager.GetItemGobo(tag), nullptr) << tag;

  support::MakeLibrary(root.Path(), "e-empty", "\"\"\n\"no prefix\"\n", {"gbopen.jpg"});
  manager.Load(root.Path());
  const CGobo* plain = manager.GetItemGobo("GBOPEN");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(manager.GetItem(plain)->GetLabel(), "e-empty");
  EXPECT_EQ(manager.GetItemPrefix(""), manager.GetItem(4u));
}

TEST(GoboManager, StandardLibraryGivesTheDefaultAndTheOpenClosedUnknownGobos) {
  support::TempDir root("gobo");
  support::MakeLibrary(root.Path(), "standard", "\"GB_\"\n\"wrong case\"\n", {"open.bmp", "closed.bmp", "unknown.bmp"});
  CGoboManager manager(nullptr);
  manager.Load(root.Path());
  EXPECT_EQ(manager.GetItemDefault(), nullptr);
  EXPECT_EQ(manager.GetGoboOpen(), nullptr);
  EXPECT_EQ(manager.GetGoboClosed(), nullptr);
  EXPECT_EQ(manager.GetGoboUnknown(), nullptr);

  fs::remove_all(root.Path() / "standard");
  support::MakeLibrary(root.Path(), "Standard", "\"ST_\"\n\"n\"\n", {"Open.gif", "CLOSED.bmp"});
  manager.Load(root.Path());
  ASSERT_NE(manager.GetItemDefault(), nullptr);
  EXPECT_EQ(manager.GetItemDefault()->GetTag(), "ST_OPEN");
  EXPECT_EQ(manager.GetGoboOpen(), manager.GetItemDefault());
  EXPECT_EQ(manager.GetGoboClosed()->GetTag(), "ST_CLOSED");
  EXPECT_EQ(manager.GetGoboUnknown(), nullptr);
}

TEST(GoboManager, ShippedLibraries) {
  CGoboManager manager(nullptr);
  manager.Load(fs::path(BRAKFELD_SOURCE_DIR) / "resources" / "glyphs" / "gobo");
  ASSERT_NE(manager.GetItemDefault(), nullptr);
  EXPECT_EQ(manager.GetItemDefault()->GetLibrary()->GetPrefix(), "GB_");
  for (CGobo* gobo : {manager.GetGoboOpen(), manager.GetGoboClosed(), manager.GetGoboUnknown()}) {
    ASSERT_NE(gobo, nullptr);
    EXPECT_EQ(manager.GetItemGobo(gobo->GetTag()), gobo);
    EXPECT_FALSE(gobo->GetLoaded());
  }
  EXPECT_NE(manager.GetItemGobo("OF_10-CIRCLES"), nullptr);
}
