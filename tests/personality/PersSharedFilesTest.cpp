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
#include "personality/Labels.h"
#include "personality/PersManager.h"
#include "personality/PersModel.h"
#include "tests/personality/FakeRoot.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string SharedElement(const std::string& label, const std::vector<std::string>& models) {
  std::string xml = "<manufacturer label=\"" + label + "\" revision=\"2\">";
  for (const std::string& model : models) xml += "<model label=\"" + model + "\"/>";
  return xml + "</manufacturer>";
}

// Written by hand, as another program would: one line per element, comments, no indentation rule.
std::string SharedFile(const std::vector<std::string>& elements) {
  std::string xml = "<?xml version=\"1.0\"?>\n<personalities>\n<!-- kept by hand -->\n";
  for (const std::string& element : elements) xml += "  " + element + "\n";
  return xml + "</personalities>\n";
}

// A library folder of its own and the engine's library on it, started again at will.
class CLibrary {
 public:
  CLibrary() {
    m_context.version.Give(CVersion(1, 4, 34));
    m_common.Write("Personalities/version.txt", "1.4.34");
    fs::create_directories(User());
  }
  fs::path User() const { return m_common.Path() / "Personalities" / "User"; }
  void Lay(const std::string& name, const std::string& text) const { m_common.Write("Personalities/User/" + name, text); }
  std::string Read(const std::string& name) const { return m_common.Read("Personalities/User/" + name); }

  CPersManager& Start() {
    m_manager.reset();
    m_manager = std::make_unique<CPersManager>(&m_root);
    m_manager->SetPath(m_common.Path() / "Personalities");
    m_manager->SetPathShipped(m_shipped.Path());
    m_manager->SetPathApplicationData(m_data.Path());
    m_manager->Load();
    return *m_manager;
  }
  CPersManager& Manager() { return *m_manager; }
  testpers::CFakeRoot& Root() { return m_root; }
  // The user manufacturer of that label; the test fails (and this is null) without one.
  CPersManufacturer* Item(const std::string& label) {
    CPersManufacturer* m = m_manager->GetItemUser(label);
    if (!m) ADD_FAILURE() << "no manufacturer " << label;
    return m;
  }
  bool Rename(const std::string& from, const std::string& to) {
    CPersManufacturer* m = Item(from);
    return m && m->SetLabel(to, false);
  }

  // Every user manufacturer with its models, "label[m1,m2]", in list order.
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (unsigned int i = 0; i < m_manager->GetCountUser(); ++i) {
      CPersManufacturer* m = m_manager->GetItemUser(i);
      m->LoadBlocking();
      std::vector<std::string> models;
      for (unsigned int k = 0; k < m->GetCount(); ++k) models.push_back(m->GetItem(k)->GetLabel());
      std::sort(models.begin(), models.end());
      std::string text = m->GetLabel() + "[";
      for (std::size_t k = 0; k < models.size(); ++k) text += (k ? "," : "") + models[k];
      shown.push_back(text + "]");
    }
    return shown;
  }
  std::vector<std::string> SaveAndStartAgain() {
    EXPECT_TRUE(m_manager->SaveIfModified());
    Start();
    return Shown();
  }
  // The labels of the models in every file of the user folder, copies put aside included.
  std::set<std::string> ModelsOnDisk() const { return support::ModelLabelsInFolder(User()); }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(User())) names.insert(entry.path().filename().string());
    return names;
  }

 private:
  CContext m_context;
  support::TempDir m_common{"common"};
  support::TempDir m_shipped{"shipped"};
  support::TempDir m_data{"appdata"};
  testpers::CFakeRoot m_root;
  std::unique_ptr<CPersManager> m_manager;
};

}  // namespace

// Renames move labels between the elements of one file (swaps, a label another element held, the
// undo of either, saves in between): each save still writes the element it was read from, and the
// element nobody touched keeps its bytes.
TEST(SharedFiles, ASaveRewritesTheElementItWasReadFromHoweverLabelsMoved) {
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
  const std::string cabo = SharedElement("Cabo", {"c0"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLibrary library;
    library.Lay("bundle.xml", SharedFile({SharedElement("Acme", {"a0", "a1"}), SharedElement("Bolt", {"b0"}), cabo}));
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
TEST(SharedFiles, EveryRemovalKeepsACopyOfItsOwn) {
  CLibrary library;
  const std::string bundle = SharedFile({SharedElement("Acme", {"a0", "a1"}), SharedElement("Bolt", {"b0"})});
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
TEST(SharedFiles, ARemovalOrRenameOfALabelHeldTwiceInOneFileSticks) {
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
    library.Lay("Twice.xml", SharedFile({SharedElement("Twice", {"t0"}), SharedElement("Keep", {"k0"}),
                                         SharedElement("TWICE", {"t1"})}));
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
TEST(SharedFiles, ARefusedRenameOrRemovalIsAnsweredAndChangesNothing) {
  CLibrary library;
  library.Lay("Acme.xml", SharedFile({SharedElement("Acme", {"a0"})}));
  library.Lay("Broken.xml", "<personalities><manufacturer label=\"Broken\">");
  // A name so long that no copy of it fits beside it, whoever runs the program.
  const std::string long_name = std::string(250, 'l') + ".xml";
  library.Lay(long_name, SharedFile({SharedElement("Long", {"l0"})}));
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
  EXPECT_EQ(replies[0].GetArgument2().GetString(), "the file \"Broken.xml\" exists already");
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
  EXPECT_EQ(library.SaveAndStartAgain(), (std::vector<std::string>{"Acme[a0]", "Long[l0]"}));
}
