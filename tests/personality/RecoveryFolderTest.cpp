// A recovery keeps the edits it is given in a folder of its own and never replaces a file: not what
// a recovery made in the same second keeps, not a manufacturer's file of the same name, not what
// another program puts in its folder meanwhile.
#include "personality/RecoveryFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Files.h"
#include "personality/Labels.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "tests/personality/FakeRoot.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The name of the recovery folder made at `at`, as the local clock writes it.
std::string RecoveryStamp(std::time_t at) {
  std::tm local{};
  localtime_r(&at, &local);
  char stamp[32] = "";
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
  return stamp;
}

// Every file below `folder` by its path there, with its bytes.
std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
  std::map<std::string, std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string bytes;
    EXPECT_TRUE(files::ReadAll(entry.path(), bytes)) << entry.path();
    found[fs::relative(entry.path(), folder).string()] = bytes;
  }
  return found;
}

// A user manufacturer of the library, with one model, as a quit would keep it.
class CRecoveryLibrary {
 public:
  CPersManufacturer* Make(const std::string& label, const std::string& model) {
    CPersManufacturer* m = m_manager.Add(label, true, true);
    m->SetState(c_manufacturer_loaded);
    m->AddModel(model);
    return m;
  }

 private:
  testpers::CFakeRoot m_root;
  CPersManager m_manager{&m_root};
};

}  // namespace

// Recoveries of one second: the stamps of the seconds around now are taken beforehand (with their
// first number too), as a recovery made just before would leave them; each recovery then makes a
// folder of its own, and what lay there keeps every byte.
TEST(RecoveryFolder, TwoRecoveriesOfOneSecondAreBothKept) {
  support::TempDir data("appdata");
  const std::time_t now = std::time(nullptr);
  std::set<std::string> taken;
  for (std::time_t at = now - 2; at <= now + 30; ++at)
    for (const std::string& name : {RecoveryStamp(at), RecoveryStamp(at) + " (2)"}) {
      taken.insert(name);
      support::WriteFile(data.Path() / "Recovery" / name / "Acme.xml", "kept before by " + name);
    }
  const std::map<std::string, std::string> before = FilesBelow(data.Path() / "Recovery");
  CRecoveryLibrary library;
  std::vector<fs::path> kept;
  for (const auto& [label, model] : {std::pair{"Acme", "first"}, std::pair{"Beta", "second"}}) {
    CRecoveryFolder recovery(data.Path());
    std::string why;
    kept.push_back(recovery.Keep(*library.Make(label, model), why));
    ASSERT_FALSE(kept.back().empty()) << why;
    EXPECT_EQ(kept.back().parent_path(), recovery.GetPath());
    EXPECT_EQ(taken.count(kept.back().parent_path().filename().string()), 0u) << kept.back();
  }
  EXPECT_NE(kept[0].parent_path(), kept[1].parent_path());
  EXPECT_EQ(support::ModelLabelsInFolder(kept[0].parent_path()), std::set<std::string>{"first"});
  EXPECT_EQ(support::ModelLabelsInFolder(kept[1].parent_path()), std::set<std::string>{"second"});
  std::map<std::string, std::string> after = FilesBelow(data.Path() / "Recovery");
  for (const fs::path& path : kept) after.erase(fs::relative(path, data.Path() / "Recovery").string());
  EXPECT_EQ(after, before);
}

// In one recovery, two labels of one file name (cut to the same name) each keep a file, and so does
// a file another program puts at the name the moment before it is taken, which keeps its bytes.
TEST(RecoveryFolder, ManufacturersOfOneFileNameAreAllKeptAndNothingThereIsReplaced) {
  support::TempDir data("appdata");
  const std::string first = std::string(300, 'L') + "1";
  const std::string second = std::string(300, 'L') + "2";
  ASSERT_EQ(perslabel::ToFileName(first, "xml"), perslabel::ToFileName(second, "xml"));
  CRecoveryLibrary library;
  CRecoveryFolder recovery(data.Path());
  std::string why;
  const fs::path kept_first = recovery.Keep(*library.Make(first, "m1"), why);
  ASSERT_FALSE(kept_first.empty()) << why;
  const fs::path kept_second = recovery.Keep(*library.Make(second, "m2"), why);
  ASSERT_FALSE(kept_second.empty()) << why;

  // Another program's file, laid at "Acme.xml" just as the recovery would take that name.
  const fs::path planted = recovery.GetPath() / "Acme.xml";
  files::SetBeforeTakingName([&](const fs::path& name) {
    if (name == planted && !fs::exists(planted)) support::WriteFile(planted, "another program's");
  });
  const fs::path kept_acme = recovery.Keep(*library.Make("Acme", "a1"), why);
  files::SetBeforeTakingName({});
  ASSERT_FALSE(kept_acme.empty()) << why;

  EXPECT_EQ(kept_second.parent_path(), kept_first.parent_path());
  EXPECT_NE(kept_second, kept_first);
  EXPECT_EQ(kept_acme.parent_path(), kept_first.parent_path());
  EXPECT_NE(kept_acme, planted);
  EXPECT_EQ(support::FileNames(recovery.GetPath()).size(), 4u);
  EXPECT_EQ(support::ModelLabelsInFolder(recovery.GetPath()), (std::set<std::string>{"a1", "m1", "m2"}));
  std::string bytes;
  ASSERT_TRUE(files::ReadAll(kept_first, bytes));
  EXPECT_NE(bytes.find("\"m1\""), std::string::npos);
  ASSERT_TRUE(files::ReadAll(kept_second, bytes));
  EXPECT_NE(bytes.find("\"m2\""), std::string::npos);
  ASSERT_TRUE(files::ReadAll(planted, bytes));
  EXPECT_EQ(bytes, "another program's");
}
