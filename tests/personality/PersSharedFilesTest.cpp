// Files of several manufacturers, labels held twice in one file and the copies a removal puts
// aside: whatever the renames, removals and saves in between, the next start shows what the
// library held, and every model saved is still in a file of the user folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Context.h"
#include "core/Files.h"
#include "core/Reason.h"
#include "core/Shortage.h"
#include "core/XmlMemory.h"
#include "personality/Labels.h"
#include "personality/PersManager.h"
#include "personality/PersModel.h"
#include "tests/personality/FakeRoot.h"
#include "tests/personality/LibraryFolder.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/RefusedMoves.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

using testpers::CLibrary;
using testpers::ManufacturerElement;

namespace {

// Written by hand, as another program would: one line per element, comments, no indentation rule.
std::string SharedFile(const std::vector<std::string>& elements) {
  std::string xml = "<?xml version=\"1.0\"?>\n<personalities>\n<!-- kept by hand -->\n";
  for (const std::string& element : elements) xml += "  " + element + "\n";
  return xml + "</personalities>\n";
}

// Each test runs on the file system at hand and on one without RENAME_NOREPLACE and hard links (some
// FUSE and network mounts), where every copy put aside and every file renamed is a copy made anew.
class SharedFiles : public testing::TestWithParam<bool> {
  support::RefusedMoves m_moves{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(FileSystems, SharedFiles, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return info.param ? "ByCopy" : "InOneStep";
});

}  // namespace

// Renames move labels between the elements of one file (swaps, a label another element held, the
// undo of either, saves in between): each save still writes the element it was read from, and the
// element nobody touched keeps its bytes.
TEST_P(SharedFiles, ASaveRewritesTheElementItWasReadFromHoweverLabelsMoved) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;  // "From>To" renames, "save", "+Label" adds a model "new" to it
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"onto a label another element held", {"Bolt>Gamma", "Acme>Bolt"}, {"Bolt[a0,a1]", "Cabo[c0]", "Gamma[b0]"}},
      {"a swap", {"Acme>Tmp", "Bolt>Acme", "Tmp>Bolt"}, {"Acme[b0]", "Bolt[a0,a1]", "Cabo[c0]"}},
      {"saved between", {"Bolt>Gamma", "save", "Acme>Bolt", "save", "+Gamma"}, {"Bolt[a0,a1]", "Cabo[c0]", "Gamma[b0,new]"}},
      {"undone after a save", {"Bolt>Gamma", "Acme>Bolt", "save", "Bolt>Acme", "Gamma>Bolt"},
       {"Acme[a0,a1]", "Bolt[b0]", "Cabo[c0]"}},
      {"undone before a save", {"Acme>Tmp", "Bolt>Acme", "+Acme", "Acme>Bolt", "Tmp>Acme"},
       {"Acme[a0,a1]", "Bolt[b0,new]", "Cabo[c0]"}},
  };
  const std::string cabo = ManufacturerElement("Cabo", {"c0"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLibrary library;
    library.Lay("bundle.xml", SharedFile({ManufacturerElement("Acme", {"a0", "a1"}), ManufacturerElement("Bolt", {"b0"}), cabo}));
    library.Start();
    for (const std::string& step : c.steps) {
      if (step == "save") {
        ASSERT_TRUE(library.Manager().SaveIfModified());
      } else if (step[0] == '+') {
        ASSERT_NE(library.Item(step.substr(1)), nullptr);
        library.Item(step.substr(1))->Add("new", -1, false);
      } else {
        const std::size_t arrow = step.find('>');
        ASSERT_TRUE(library.Rename(step.substr(0, arrow), step.substr(arrow + 1))) << step;
      }
    }
    EXPECT_EQ(library.SaveAndStartAgain(), c.shown);
    const std::string now = library.Read("bundle.xml");
    const std::string head = "<?xml version=\"1.0\"?>\n<personalities>\n<!-- kept by hand -->\n  <manufacturer ";
    const std::string tail = "\n  " + cabo + "\n</personalities>\n";
    EXPECT_EQ(now.substr(0, head.size()), head) << now;
    EXPECT_TRUE(now.size() > tail.size() && now.substr(now.size() - tail.size()) == tail) << now;
    EXPECT_EQ(library.Names(), (std::set<std::string>{"bundle.xml"}));
  }
}

// Each removal keeps its own copy, numbered beside the first, and the log names the one written:
// the elements of one file removed one after the other, and one label removed, made again and
// removed again.
TEST_P(SharedFiles, EveryRemovalKeepsACopyOfItsOwn) {
  CLibrary library;
  const std::string bundle = SharedFile({ManufacturerElement("Acme", {"a0", "a1"}), ManufacturerElement("Bolt", {"b0"})});
  library.Lay("bundle.xml", bundle);
  CPersManager& manager = library.Start();
  support::LogCapture log;
  ASSERT_TRUE(manager.Remove(library.Item("Acme")));
  ASSERT_TRUE(manager.Remove(library.Item("Bolt")));
  EXPECT_EQ(library.Read("bundle.xml.removed"), bundle);
  const fs::path second = library.User() / "bundle (2).xml.removed";
  EXPECT_EQ(log.Count((library.User() / "bundle.xml").string() + " is kept as " + second.string()), 1u)
      << log.Text();

  for (const char* model : {"Precious", "Other"}) {
    CPersManufacturer* foo = manager.Add("Foo", false, true);
    foo->SetState(c_manufacturer_loaded);
    foo->Add(model, -1, false);
    ASSERT_TRUE(manager.SaveIfModified());
    ASSERT_TRUE(manager.Remove(foo));
  }
  EXPECT_NE(library.Read("Foo.xml.removed").find("Precious"), std::string::npos);
  EXPECT_NE(library.Read("Foo (2).xml.removed").find("Other"), std::string::npos);
  EXPECT_EQ(library.SaveAndStartAgain(), (std::vector<std::string>{}));
  EXPECT_EQ(library.ModelsOnDisk(), (std::set<std::string>{"Other", "Precious", "a0", "a1", "b0"}));
}

// A label held twice in one file (the second element passed over at the start): a removal or a
// rename of the one shown takes the other out too, kept in a copy beside, so that it does not come
// back at the next start.
TEST_P(SharedFiles, ARemovalOrRenameOfALabelHeldTwiceInOneFileSticks) {
  struct Case {
    const char* name;
    const char* rename;  // none: removed
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"removed", nullptr, {"Keep[k0]"}},
      {"renamed", "Once", {"Keep[k0]", "Once[t0]"}},
      {"renamed in letter case", "TWICE", {"Keep[k0]", "TWICE[t0]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLibrary library;
    library.Lay("Twice.xml", SharedFile({ManufacturerElement("Twice", {"t0"}), ManufacturerElement("Keep", {"k0"}),
                                         ManufacturerElement("TWICE", {"t1"})}));
    CPersManager& manager = library.Start();
    ASSERT_EQ(library.Shown(), (std::vector<std::string>{"Keep[k0]", "Twice[t0]"}));
    if (c.rename) {
      ASSERT_TRUE(library.Rename("Twice", c.rename));
    } else {
      ASSERT_TRUE(manager.Remove(library.Item("Twice")));
    }
    EXPECT_EQ(library.SaveAndStartAgain(), c.shown);
    EXPECT_EQ(library.ModelsOnDisk(), (std::set<std::string>{"k0", "t0", "t1"}));
  }
}

// What the file system refuses is refused whole and answered with the reason: a rename onto a file
// the start did not list, a removal whose copy cannot be kept. The manufacturer stays as it was, and
// so does the next start. A rename to the label it has is answered too (with no reason), so that a
// screen waiting for the change hears of it.
TEST_P(SharedFiles, ARefusedRenameOrRemovalIsAnsweredAndChangesNothing) {
  CLibrary library;
  library.Lay("Acme.xml", SharedFile({ManufacturerElement("Acme", {"a0"})}));
  library.Lay("Broken.xml", "<personalities><manufacturer label=\"Broken\">");
  // A name so long that no copy of it fits beside it, whoever runs the program.
  const std::string long_name = std::string(250, 'l') + ".xml";
  library.Lay(long_name, SharedFile({ManufacturerElement("Long", {"l0"})}));
  CPersManager& manager = library.Start();
  CPersManufacturer* acme = library.Item("Acme");
  CPersManufacturer* lengthy = library.Item("Long");
  ASSERT_TRUE(acme && lengthy);
  testpers::CFakeRoot& root = library.Root();
  root.Clear();

  CCmdItem rename(rcp::PersManufacturer, cmd::SetLabel);
  rename.SetIndex(0u, manager.IndexOf(acme));
  rename.SetArgument1(CArg(std::string("Broken")));
  manager.Receive(rename);
  const auto at = static_cast<unsigned int>(manager.IndexOf(lengthy));
  CCmdItem remove(rcp::PersManager, cmd::Remove);
  remove.SetArgument1(CArg(at));
  manager.Receive(remove);
  rename.SetArgument1(CArg(std::string("Acme")));
  manager.Receive(rename);

  const std::vector<CCmdItem> replies = root.Replies();
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[0].GetCommand(), cmd::SetLabel);
  EXPECT_EQ(replies[0].GetArgument1().GetString(), "Acme");
  // Listed as not read, the manufacturer of that file holds the label, which names the file.
  EXPECT_EQ(reasons::English(replies[0].GetArgument2().GetString()),
            "another manufacturer has that label: its file \"Broken.xml\" could not be read (Start-end tags mismatch)");
  EXPECT_EQ(replies[1].GetCommand(), cmd::Remove);
  EXPECT_EQ(replies[1].GetArgument1().GetUnsigned(), at);
  EXPECT_EQ(replies[1].GetArgument2().GetString(), std::strerror(ENAMETOOLONG));
  EXPECT_EQ(replies[2].GetCommand(), cmd::SetLabel);
  EXPECT_EQ(replies[2].GetArgument1().GetString(), "Acme");
  EXPECT_EQ(replies[2].GetArgument2().GetString(), "");
  EXPECT_TRUE(root.Codes(rcp::PersManager).empty());
  EXPECT_EQ(manager.GetItem(at), lengthy);

  {
    support::ReadOnlyFolder frozen(library.User());
    if (frozen.Holds()) {
      std::string refusal;
      EXPECT_FALSE(manager.Remove(acme, &refusal));
      EXPECT_FALSE(refusal.empty());
      refusal.clear();
      EXPECT_FALSE(acme->SetLabel("Zed", false, &refusal));
      EXPECT_FALSE(refusal.empty());
    }
  }
  EXPECT_EQ(library.SaveAndStartAgain(), (std::vector<std::string>{"Acme[a0]", "Broken[]", "Long[l0]"}));
  EXPECT_EQ(library.Item("Broken")->GetState(), c_manufacturer_unread);
}

// Another program takes the name a copy was to be kept under, or the name a rename moves to, between
// the look at the folder and the step that takes it: its file is kept as it is, and the copy takes
// the next free name; the rename is refused.
TEST_P(SharedFiles, ANameTakenMeanwhileIsNeverWrittenOver) {
  struct Case {
    const char* name;
    const char* rename;  // none: Bolt is removed
    bool shared;
    const char* taken;   // the name another program takes first
    const char* copy;    // where the copy is kept; none for a rename
  };
  const Case cases[] = {
      {"a file of its own put aside", nullptr, false, "Bolt.xml.removed", "Bolt (2).xml.removed"},
      {"a copy of a shared file", nullptr, true, "bundle.xml.removed", "bundle (2).xml.removed"},
      {"a file of its own renamed", "Dart", false, "Dart.xml", nullptr},
  };
  const std::string theirs = "another program's file";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLibrary library;
    const std::string bolt = SharedFile({ManufacturerElement("Bolt", {"b0"})});
    const std::string bundle = SharedFile({ManufacturerElement("Acme", {"a0"}), ManufacturerElement("Bolt", {"b0"})});
    library.Lay(c.shared ? "bundle.xml" : "Bolt.xml", c.shared ? bundle : bolt);
    if (!c.shared) library.Lay("Acme.xml", SharedFile({ManufacturerElement("Acme", {"a0"})}));
    CPersManager& manager = library.Start();
    std::vector<fs::path> tried;
    files::SetBeforeTakingName([&](const fs::path& name) {
      if (tried.empty()) support::WriteFile(name, theirs);
      tried.push_back(name);
    });
    std::string refusal;
    const bool done = c.rename ? library.Item("Bolt")->SetLabel(c.rename, false, &refusal)
                               : manager.Remove(library.Item("Bolt"), &refusal);
    files::SetBeforeTakingName({});
    ASSERT_FALSE(tried.empty());
    EXPECT_EQ(tried.front(), library.User() / c.taken);
    EXPECT_EQ(library.Read(c.taken), theirs);
    if (c.copy) {
      EXPECT_TRUE(done) << refusal;
      EXPECT_EQ(library.Read(c.copy), c.shared ? bundle : bolt);
      EXPECT_EQ(library.SaveAndStartAgain(), (std::vector<std::string>{"Acme[a0]"}));
    } else {
      EXPECT_FALSE(done);
      EXPECT_EQ(reasons::English(refusal), std::string("the file \"") + c.taken + "\" exists already");
      EXPECT_EQ(library.Read("Bolt.xml"), bolt);
      // The other program's file is listed as not read, under the label its name gives.
      EXPECT_EQ(library.SaveAndStartAgain(), (std::vector<std::string>{"Acme[a0]", "Bolt[b0]", "Dart[]"}));
    }
    EXPECT_EQ(library.Read(c.taken), theirs);
  }
}

// A save of a manufacturer that shares its file, with memory refused at any allocation (the file
// read, the element or the document written, its text, the reading back that confirms a cut): the
// file keeps every byte, the edits stay and the refusal is told; once the refusal comes past the
// last allocation, the file holds the whole new element and every other one as it was. Both ways
// of writing: the element spliced in (UTF-8) and the file written whole (a converted encoding).
TEST(SharedFilesShortOfMemory, ASaveRefusedAnywhereKeepsEveryByte) {
  struct Case {
    const char* name;
    const char* declaration;
  };
  const Case cases[] = {{"spliced", "<?xml version=\"1.0\"?>"},
                        {"written whole", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"}};
  std::vector<std::string> models;
  for (int i = 0; i < 300; ++i) models.push_back("model " + std::to_string(i));
  const std::string bolt = ManufacturerElement("Bolt", {"b0"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLibrary library;
    const std::string before =
        std::string(c.declaration) + "\n<personalities>\n  " + ManufacturerElement("Acme", models) + "\n  " + bolt +
        "\n</personalities>\n";
    library.Lay("bundle.xml", before);
    library.Start();
    CPersManufacturer* acme = library.Item("Acme");
    ASSERT_NE(acme, nullptr);
    acme->LoadBlocking();
    acme->Add("new", -1, false);
    unsigned int refused = 0;
    for (unsigned int nth = 1;; ++nth) {
      SCOPED_TRACE(nth);
      library.Root().Clear();
      xmlmemory::RefuseForTest(nth);
      const bool saved = acme->SaveToDefaultPath();
      xmlmemory::RefuseForTest(0);
      if (saved) break;
      ++refused;
      ASSERT_EQ(library.Read("bundle.xml"), before);
      EXPECT_TRUE(acme->GetModified());
      const std::vector<CCmdItem> replies = library.Root().Replies();
      ASSERT_EQ(replies.size(), 1u);
      EXPECT_EQ(replies[0].GetArgument1().GetString(), "Acme");
      EXPECT_EQ(replies[0].GetArgument2().GetString(), shortage::c_not_enough_memory);
    }
    EXPECT_GT(refused, 3u);
    const std::string after = library.Read("bundle.xml");
    const std::string tail = "\n  " + bolt + "\n</personalities>\n";
    if (c.name == std::string("spliced")) {
      EXPECT_EQ(after.substr(after.size() - tail.size()), tail) << "the other element keeps its bytes";
    }
    library.Start();
    CPersManufacturer* read = library.Item("Acme");
    ASSERT_NE(read, nullptr);
    read->LoadBlocking();
    EXPECT_EQ(read->GetCount(), models.size() + 1);
    EXPECT_EQ(library.Item("Bolt")->GetFileLabel(), "Bolt");
  }
}
