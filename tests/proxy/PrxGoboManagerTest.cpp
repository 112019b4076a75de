/*
 * Checks the gobo catalogue that the interface reads from disk by itself, and that it agrees with
 * the engine's catalogue of the same folder. Most tests lay out a temporary folder of libraries,
 * each with pictures and a library.txt whose first line is the tag prefix, then build a manager,
 * which reads the folder in its constructor. Files must therefore be in place before the manager
 * is built, or Load called again. Tags, made of prefix and label, are what both sides share, since
 * positions in a library differ. Pictures themselves are read later, at the first request for an
 * image.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "personality/GoboManager.h"
#include "proxy/PrxGoboManager.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Writes a plain picture of the given size over whatever file is there, so a test can tell by the
// width which version was read. A failed ASSERT only returns from this helper; the calling test
// goes on.
void WriteBmp(const fs::path& file, int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 10, 10));
  ASSERT_EQ(SDL_SaveBMP(surface, file.c_str()), 0) << SDL_GetError();
  SDL_FreeSurface(surface);
}

// Keeps the extensions, as files such as x.bmp and x.gif share a label and their order could not
// be seen otherwise.
std::vector<std::string> FileNames(const CPrxGoboLibrary& library) {
  std::vector<std::string> names;
  for (uint32_t i = 0; i < library.GetCount(); ++i) names.push_back(library.GetItem(i)->GetPath().filename().string());
  return names;
}

}  // namespace

TEST(PrxGoboManager, SortsPicturesByNameWhileTheEngineListsThemByExtension) {
  support::TempDir root("gobo");
  // The engine takes bmp before gif before jpg, giving b, A, c, while the interface goes by name,
  // giving A, b, c.
  support::MakeLibrary(root.Path(), "lib", "\"GB_\"\n\"n\"\n", {"b.bmp", "A.gif", "c.JPG"});
  // Three files share the label x, which tests both the order among them and which of them a tag
  // leads to.
  support::MakeLibrary(root.Path(), "same", "\"SA_\"\n\"n\"\n", {"x.jpg", "x.gif", "x.bmp", "a.jpg", "b.bmp"});
  CPrxGoboManager interface(nullptr, root.Path());
  CGoboManager engine(nullptr);
  engine.Load(root.Path());

  EXPECT_EQ(FileNames(*interface.GetItem(std::string("lib"))), (std::vector<std::string>{"A.gif", "b.bmp", "c.JPG"}));
  const CGoboLibrary* engine_lib = engine.GetItem(std::string("lib"));
  ASSERT_EQ(engine_lib->GetCount(), 3u);
  EXPECT_EQ(engine_lib->GetItem(0u)->GetLabel(), "b");
  EXPECT_EQ(engine_lib->GetItem(1u)->GetLabel(), "A");
  EXPECT_EQ(engine_lib->GetItem(2u)->GetLabel(), "c");
  EXPECT_EQ(FileNames(*interface.GetItem(std::string("same"))),
            (std::vector<std::string>{"a.jpg", "b.bmp", "x.bmp", "x.gif", "x.jpg"}));

  // Positions differ, tags agree: each engine gobo's tag names the interface gobo of the same file.
  for (uint32_t l = 0; l < engine.GetCount(); ++l) {
    for (uint32_t g = 0; g < engine.GetItem(l)->GetCount(); ++g) {
      const CGobo* gobo = engine.GetItem(l)->GetItem(g);
      const CPrxGobo* mirror = interface.StringToGobo(gobo->GetTag());
      ASSERT_NE(mirror, nullptr) << gobo->GetTag();
      // Label and tag are compared rather than the path: the three x files share one tag, so the
      // engine's x.gif leads to the mirror of x.bmp.
      EXPECT_EQ(mirror->GetLabel(), gobo->GetLabel());
      EXPECT_EQ(CPrxGoboManager::GoboToString(mirror), gobo->GetTag());
    }
  }
  // Both sides resolve a label shared by several files to the bmp.
  EXPECT_EQ(interface.StringToGobo("sa_x")->GetPath().filename(), "x.bmp");
  EXPECT_EQ(engine.GetItemGobo("sa_x")->GetPath().filename(), "x.bmp");
}

TEST(PrxGoboManager, ReadsSilentlyAndKeepsSixtyFourLibraries) {
  support::TempDir root("gobo");
  // Counting from 100 keeps every number at three digits, so the order by name is also the numeric
  // order. Of lib100 to lib169 the first 64 are kept, which makes lib163 the last one, at index
  // 63.
  for (int i = 0; i < 70; ++i) support::MakeLibrary(root.Path(), "lib" + std::to_string(100 + i), "");
  support::MakeLibrary(root.Path(), "lib100", "\"only one line\"");
  // Capturing must start before the manager is built, because the constructor does the loading and
  // logging.
  support::LogCapture log;
  CPrxGoboManager manager(nullptr, root.Path());
  EXPECT_EQ(manager.GetCount(), 64u);
  EXPECT_EQ(manager.GetItem(63u)->GetLabel(), "lib163");
  EXPECT_EQ(manager.GetItem(64u), nullptr);
  EXPECT_EQ(log.Count("[PrxGoboManager] 64 libraries loaded"), 1u);
  // Neither the libraries beyond the limit nor the one-line library.txt of lib100 may leave a
  // message.
  EXPECT_EQ(log.Count("maximum"), 0u);
  EXPECT_EQ(log.Count("library.txt"), 0u);
}

TEST(PrxGoboManager, LooksUpOpenClosedUnknownByTheGbPrefix) {
  support::TempDir root("gobo");
  // The folder is named Basics, so the three special gobos can only be found through the prefix.
  // It is written in lower case in the file, yet the tags come out in capitals.
  support::MakeLibrary(root.Path(), "Basics", "\"gb_\"\n\"n\"\n", {"Open.gif", "closed.bmp", "unknown.jpg"});
  CPrxGoboManager manager(nullptr, root.Path());
  ASSERT_NE(manager.GetGoboOpen(), nullptr);
  EXPECT_EQ(manager.GetGoboOpen()->GetTag(), "GB_OPEN");
  EXPECT_EQ(manager.GetGoboClosed()->GetTag(), "GB_CLOSED");
  EXPECT_EQ(manager.GetGoboUnknown()->GetTag(), "GB_UNKNOWN");

  fs::remove(root.Path() / "Basics" / "library.txt");
  // Loading again replaces the catalogue instead of adding to it. Without library.txt the library
  // is still listed, but it has no prefix, so none of the three special gobos is found.
  manager.Load(root.Path());
  EXPECT_EQ(manager.GetCount(), 1u);
  EXPECT_EQ(manager.GetGoboOpen(), nullptr);
  EXPECT_EQ(manager.GetGoboClosed(), nullptr);
  EXPECT_EQ(manager.GetGoboUnknown(), nullptr);
}

TEST(PrxGoboManager, TagsAndIndices) {
  support::TempDir root("gobo");
  support::MakeLibrary(root.Path(), "a", "\"gb_\"\n\"n\"\n", {"open.bmp", "star_2.gif"});
  support::MakeLibrary(root.Path(), "b", "\"\"\n\"no prefix\"\n", {"plain.bmp", "with_under.bmp"});
  CPrxGoboManager manager(nullptr, root.Path());
  CPrxGoboLibrary* first = manager.GetItem(0u);
  CPrxGoboLibrary* second = manager.GetItem(1u);
  EXPECT_EQ(first->GetIndex(), 0);
  EXPECT_EQ(second->GetIndex(), 1);
  EXPECT_EQ(manager.GetItemPrefix("GB_"), first);
  // IndexOf wants the whole tag, prefix included, so "open" alone gives -1. GetItem, two lines
  // down, takes the bare label in any case.
  EXPECT_EQ(first->IndexOf(std::string("GB_OPEN")), 0);
  EXPECT_EQ(first->IndexOf(std::string("open")), -1);
  EXPECT_EQ(first->GetItem(std::string("OPEN"))->GetIndex(), 0);

  EXPECT_EQ(CPrxGoboManager::GoboToString(nullptr), "");
  EXPECT_EQ(manager.StringToGobo(""), nullptr);
  // This label has an underscore of its own, so the tag must not be split at its last underscore.
  const CPrxGobo* star = manager.StringToGobo("GB_STAR_2");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->GetLibrary(), first);
  EXPECT_EQ(star->GetIndex(), 1);
  // Round trips hold except for an underscore in a label of the prefix-less library.
  EXPECT_EQ(manager.StringToGobo(CPrxGoboManager::GoboToString(second->GetItem(0u))), second->GetItem(0u));
  EXPECT_EQ(CPrxGoboManager::GoboToString(second->GetItem(1u)), "WITH_UNDER");
  EXPECT_EQ(manager.StringToGobo("WITH_UNDER"), nullptr);

  // A gobo without a library still gets its label from the file name, but has no index.
  CPrxGobo orphan(nullptr, root.Path() / "a" / "open.bmp");
  EXPECT_EQ(orphan.GetTag(), "");
  EXPECT_EQ(orphan.GetIndex(), -1);
  EXPECT_EQ(orphan.GetLabel(), "open");
  // A library built without a manager reads its folder all the same; only its index is missing.
  CPrxGoboLibrary lone(nullptr, root.Path() / "a");
  EXPECT_EQ(lone.GetIndex(), -1);
  EXPECT_EQ(lone.GetCount(), 2u);
}

TEST(PrxGobo, PictureIsReadOnFirstUseAndKept) {
  support::TempDir root("gobo");
  const fs::path folder = support::MakeLibrary(root.Path(), "lib", "\"GB_\"\n\"n\"\n", {"late.bmp", "bad.bmp"});
  CPrxGoboManager manager(nullptr, root.Path());
  CPrxGobo* late = manager.StringToGobo("GB_LATE");
  CPrxGobo* bad = manager.StringToGobo("GB_BAD");
  ASSERT_NE(late, nullptr);
  ASSERT_NE(bad, nullptr);

  // Still an empty file when the catalogue was read: the picture comes from the file as it is at first use.
  WriteBmp(folder / "late.bmp", 5, 3);
  EXPECT_FALSE(late->GetLoaded());
  // The first request reads the file and marks the gobo as loaded. The image is then kept, so the
  // 7 by 7 picture written afterwards is not seen and the width stays 5.
  COrlamoImage image = late->GetImage();
  EXPECT_TRUE(late->GetLoaded());
  EXPECT_EQ(image.GetWidth(), 5);
  EXPECT_EQ(image.GetHeight(), 3);
  WriteBmp(folder / "late.bmp", 7, 7);
  EXPECT_EQ(late->GetImage().GetWidth(), 5);

  support::LogCapture log;
  // A failed read is remembered as well: it gives an image of width 0 and one log line. The next
  // request neither tries again nor logs, although the file is valid by then; only an explicit
  // Load reads it anew.
  EXPECT_EQ(bad->GetImage().GetWidth(), 0);
  EXPECT_EQ(log.Count("Could not load the gobo picture \"" + (folder / "bad.bmp").string() + "\"."), 1u);
  WriteBmp(folder / "bad.bmp", 2, 2);
  EXPECT_EQ(bad->GetImage().GetWidth(), 0);
  EXPECT_EQ(log.Count("Could not load the gobo picture"), 1u);
  bad->Load();
  EXPECT_EQ(bad->GetImage().GetWidth(), 2);
}

TEST(PrxGoboManager, ShippedLibrariesRoundTripAndDraw) {
  CPrxGoboManager manager(nullptr, fs::path(BRAKFELD_SOURCE_DIR) / "resources" / "glyphs" / "gobo");
  const CPrxGoboLibrary* standard = manager.GetItemPrefix("GB_");
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(standard->GetLabel(), "Standard");
  for (CPrxGobo* gobo : {manager.GetGoboOpen(), manager.GetGoboClosed(), manager.GetGoboUnknown()}) {
    ASSERT_NE(gobo, nullptr);
    const COrlamoImage image = gobo->GetImage();
    EXPECT_EQ(image.GetWidth(), 128) << gobo->GetTag();
    EXPECT_EQ(image.GetHeight(), 128) << gobo->GetTag();
  }
  uint32_t count = 0;
  for (uint32_t l = 0; l < manager.GetCount(); ++l) {
    for (uint32_t g = 0; g < manager.GetItem(l)->GetCount(); ++g, ++count) {
      const CPrxGobo* gobo = manager.GetItem(l)->GetItem(g);
      // Compares pointers, so two shipped gobos with the same tag would fail here, as one tag can
      // lead to only one of them.
      EXPECT_EQ(manager.StringToGobo(CPrxGoboManager::GoboToString(gobo)), gobo) << gobo->GetTag();
    }
  }
  // The total over all shipped libraries, which also keeps the loops above from passing on an
  // empty folder. It has to change whenever a shipped gobo is added or removed.
  EXPECT_EQ(count, 49u);
}
