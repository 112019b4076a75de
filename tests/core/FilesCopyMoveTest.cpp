// The move on a file system that can neither refuse a rename's target nor link: the copy is written
// under a temporary name that a start's sweep removes, takes its name only if the file did not
// change while it was copied (by its size and time, by its content where times are whole seconds),
// and never replaces what lies at the name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Files.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/RefusedMoves.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Sets the file's modification time to `seconds` since the epoch, to the whole second, as a file
// system that keeps times to the second has it.
void SetWholeSecond(const fs::path& path, time_t seconds) {
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// For one scope, `hook` runs while a copy is made.
class WhileCopying {
 public:
  explicit WhileCopying(std::function<void(const fs::path&)> hook) { files::SetWhileCopying(std::move(hook)); }
  ~WhileCopying() { files::SetWhileCopying({}); }
  WhileCopying(const WhileCopying&) = delete;
  WhileCopying& operator=(const WhileCopying&) = delete;
};

}  // namespace

// Meanwhile only a temporary name lies beside the file, one the start's sweep of a removal's
// leftovers knows; the name it is put aside under appears whole, and the file leaves after it.
TEST(FilesCopyMove, TheCopyIsMadeUnderATemporaryNameAndTakesItsNameWhole) {
  support::RefusedMoves moves;
  support::TempDir dir("copymove");
  support::WriteFile(dir.Path() / "Acme.xml", "mine");
  std::vector<std::string> meanwhile;
  WhileCopying hook([&](const fs::path&) { meanwhile = support::FileNames(dir.Path()); });
  std::error_code error;
  ASSERT_TRUE(files::MoveNoReplace(dir.Path() / "Acme.xml", dir.Path() / "Acme.xml.removed", error)) << error.message();
  ASSERT_EQ(meanwhile.size(), 2u);
  EXPECT_EQ(meanwhile[0], "Acme.xml");
  EXPECT_TRUE(files::IsTemporaryName(meanwhile[1], ".xml.removed")) << meanwhile[1];
  EXPECT_EQ(support::FileNames(dir.Path()), std::vector<std::string>{"Acme.xml.removed"});
  EXPECT_EQ(dir.Read("Acme.xml.removed"), "mine");
}

// A change while the file is copied leaves it where it is, changed, and no copy; so does a name
// taken meanwhile, whose file stays as it was made. Unchanged, a file whose times are whole seconds
// is compared by its content as well, and moves.
TEST(FilesCopyMove, AFileChangedWhileItIsCopiedOrANameTakenMeanwhileStaysAsItIs) {
  struct Case {
    const char* name;
    bool whole_seconds;
    std::function<void(const fs::path& from, const fs::path& to)> meanwhile;
    int error;  // 0: moved
    const char* left;  // the file's content after it
  };
  const Case cases[] = {
      {"unchanged", false, {}, 0, "version one"},
      {"unchanged, times to the second", true, {}, 0, "version one"},
      {"grown", false, [](const fs::path& from, const fs::path&) { support::WriteFile(from, "version one, and more"); },
       EAGAIN, "version one, and more"},
      {"rewritten within the second, same size", true,
       [](const fs::path& from, const fs::path&) {
         const int fd = ::open(from.c_str(), O_WRONLY | O_CLOEXEC);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::pwrite(fd, "VERSION", 7, 0), 7);
         ::close(fd);
         SetWholeSecond(from, 1700000000);
       },
       EAGAIN, "VERSION one"},
      {"replaced under its name", false,
       [](const fs::path& from, const fs::path&) {
         support::WriteFile(fs::path(from.string() + ".new"), "version two");
         fs::rename(fs::path(from.string() + ".new"), from);
       },
       EAGAIN, "version two"},
      {"its name taken", false, [](const fs::path&, const fs::path& to) { support::WriteFile(to, "theirs"); }, EEXIST,
       "version one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::RefusedMoves moves;
    support::TempDir dir("copymove");
    const fs::path from = dir.Path() / "Acme.xml";
    const fs::path to = dir.Path() / "Acme2.xml";
    support::WriteFile(from, "version one");
    if (c.whole_seconds) SetWholeSecond(from, 1700000000);
    WhileCopying hook([&](const fs::path& copied) {
      EXPECT_EQ(copied, from);
      if (c.meanwhile) c.meanwhile(from, to);
    });
    std::error_code error;
    EXPECT_EQ(files::MoveNoReplace(from, to, error), c.error == 0);
    EXPECT_EQ(error.value(), c.error) << error.message();
    if (c.error == 0) {
      EXPECT_EQ(support::FileNames(dir.Path()), std::vector<std::string>{"Acme2.xml"});
      EXPECT_EQ(dir.Read("Acme2.xml"), c.left);
      continue;
    }
    EXPECT_EQ(dir.Read("Acme.xml"), c.left);
    const bool taken = c.error == EEXIST;
    EXPECT_EQ(support::FileNames(dir.Path()),
              taken ? (std::vector<std::string>{"Acme.xml", "Acme2.xml"}) : std::vector<std::string>{"Acme.xml"});
    if (taken) {
      EXPECT_EQ(dir.Read("Acme2.xml"), "theirs");
    }
  }
}
