/*
 * Drives a CPersManager over a temporary library folder and checks the list of manufacturers,
 * their models, the files behind them and the notices sent out. Commands go in through Receive,
 * which routes them by recipient and index; replies and notices are collected by the fake root, so
 * a test clears that root after its setup to see only what the tested step sends. User
 * manufacturers stand ahead of factory ones in one list, and each group also has its own index.
 * The later tests remove items under a key, which keeps them aside until the key is restored or
 * forgotten.
 */
#include "personality/PersManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Notify.h"
#include "core/Xml.h"
#include "personality/PersChange.h"
#include "personality/PersModel.h"
#include "personality/Labels.h"
#include "tests/personality/FakeRoot.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using testpers::CFakeRoot;
using testpers::Item;

namespace {

// Each test gets its own folder, root and manager, so no file, key or notice carries over from one
// test to the next.
class PersManagerTest : public testing::Test {
 protected:
  PersManagerTest() {
    // Both folders exist before the manager is given the path. Tests write library files straight
    // into them, and FailedSaveKeepsTheEditsPending later replaces User with a plain file.
    fs::create_directories(m_folder.Path() / "User");
    fs::create_directories(m_folder.Path() / "Factory");
    m_manager.SetPath(m_folder.Path());
  }

  // Walks the combined list, so the result shows the order across user and factory manufacturers
  // together, not just their names.
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (unsigned int i = 0; i < m_manager.GetCount(); ++i) labels.push_back(m_manager.GetItem(i)->GetLabel());
    return labels;
  }
  // Addresses the manager itself and leaves the index unset. A command that needs a place, such as
  // a restore, has SetIndex called on the item afterwards.
  CCmdItem Command(TCmdCommand command, const CArg& argument = CArg()) {
    CCmdItem item(rcp::PersManager, command);
    item.SetArgument1(argument);
    return item;
  }
  fs::path User(const std::string& name) const { return m_folder.Path() / "User" / name; }

  // The order of these three fields matters: the manager is built with the address of m_root, so
  // the root must be constructed before it and destroyed after it.
  support::TempDir m_folder{"library"};
  CFakeRoot m_root;
  CPersManager m_manager{&m_root};
};

TEST_F(PersManagerTest, EmptyLibrary) {
  m_manager.Receive(Command(cmd::GetCount));
  ASSERT_EQ(m_root.Replies().size(), 1u);
  EXPECT_EQ(m_root.Replies()[0].GetArgument1().GetUnsigned(), 0u);
  // A zero compares equal whatever number type carried it, so the argument's type is checked
  // separately.
  EXPECT_EQ(m_root.Replies()[0].GetArgument1().GetType(), atUnsigned);
  EXPECT_EQ(m_manager.GetItemFirst("A"), nullptr);
  EXPECT_TRUE(m_manager.GetAllLoaded());
  // With no manufacturers nothing is fed into the hash, so the digest equals that of a fresh
  // CHash.
  EXPECT_EQ(m_manager.GetDigest(), CHash().Get());
  // Drops the GetCount reply, otherwise the check after Clear would see it and fail.
  m_root.Clear();
  m_manager.Receive(Command(cmd::Clear));
  EXPECT_TRUE(m_root.Items().empty());
}

TEST_F(PersManagerTest, AddedLabelsAreUniqueIgnoringCaseAmongUserManufacturers) {
  struct Case {
    const char* wanted;
    bool user;
    const char* expected;
  };
  // The rows build on each other, as every added manufacturer stays in the list. Third row: "acme"
  // matches "Acme" ignoring case, "acme - Copy" matches the second row's label the same way, so
  // the number (2) is needed. An empty label gets the first free numbered name, 01 and then 02.
  const Case cases[] = {
      {"Acme", true, "Acme"},
      {"Acme", true, "Acme - Copy"},
      {"acme", true, "acme - Copy (2)"},
      {"", true, "Manufacturer01"},
      {"", true, "Manufacturer02"},
      {"Acme", false, "Acme"},  // the factory library is a namespace of its own
      {"acme", false, "acme"},  // and compares exactly, as its shipped files demand
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wanted);
    EXPECT_EQ(m_manager.Add(c.wanted, true, c.user)->GetLabel(), c.expected);
  }
  EXPECT_EQ(m_manager.GetCountUser(), 5u);
  // The lookup ignores case for both groups, even though the factory group tells "Acme" and "acme"
  // apart when labels are added.
  EXPECT_EQ(m_manager.GetItemUser("ACME")->GetLabel(), "Acme");
  // A new manufacturer takes the first factory place until the next full sort.
  EXPECT_EQ(m_manager.GetItemFactory("ACME")->GetLabel(), "acme");
}

TEST_F(PersManagerTest, AddCommandInsertsAfterTheUserManufacturersAndReportsTheIndex) {
  // Zed goes in first yet ends last, because user manufacturers are inserted ahead of the factory
  // ones.
  m_manager.Add("Zed", true, false);
  m_manager.Add("Beta", true, true);
  m_manager.Add("Gamma", true, true);
  // The direct Add calls above may have left notices; from here on only the command's own are
  // counted.
  m_root.Clear();

  m_manager.Receive(Command(cmd::Add, CArg(std::string("Alpha"))));

  EXPECT_EQ(Labels(), (std::vector<std::string>{"Beta", "Gamma", "Alpha", "Zed"}));
  CPersManufacturer* alpha = m_manager.GetItem(2u);
  EXPECT_TRUE(alpha->GetUser());
  EXPECT_EQ(alpha->GetState(), c_manufacturer_loaded);
  // Modified once the mirror can hear of it, after the insertion: shown as unsaved, it is written
  // at the next save even without a model.
  EXPECT_EQ(m_root.Codes(rcp::PersManufacturer), (std::vector<unsigned int>{NOTIFY_STATE, NOTIFY_MODIFIED}));
  // Checks the order across both senders: the manufacturer's state at index 2, then the manager's
  // insertion naming place 2 in its second argument, then the manufacturer's modified notice. The
  // manager's own notice carries index -1.
  const auto items = m_root.Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].GetIndex(), 2);
  EXPECT_EQ(items[1].GetRecepient(), rcp::PersManager);
  EXPECT_EQ(items[1].GetArgument1().GetUnsigned(), NOTIFY_INSERT);
  EXPECT_EQ(items[1].GetArgument2().GetUnsigned(), 2u);
  EXPECT_EQ(items[1].GetIndex(), -1);
  EXPECT_EQ(items[2].GetIndex(), 2);
  EXPECT_TRUE(alpha->GetModified());
}

// While running, an add takes the first factory place and moves nothing else: the user
// manufacturers keep their order whatever their labels (the next start-up load sorts them).
TEST_F(PersManagerTest, AnAddMovesNoOtherManufacturer) {
  CPersManufacturer* first = m_manager.Add("Same", true, false);
  CPersManufacturer* second = m_manager.Add("Same", true, false);
  // The labels run downwards from Other19 to Other0, so a sort during any of the adds would show
  // up as a changed order.
  for (int i = 0; i < 20; ++i) m_manager.Add("Other" + std::to_string(19 - i), true, true);
  EXPECT_EQ(m_manager.GetItemFactory(0u), second);
  EXPECT_EQ(m_manager.GetItemFactory(1u), first);
  for (unsigned i = 0; i < 20; ++i) EXPECT_EQ(m_manager.GetItemUser(i)->GetLabel(), "Other" + std::to_string(19 - i));
}

TEST_F(PersManagerTest, CopyOfAFactoryManufacturerGivesAUserOneWithCopiedModels) {
  CPersManufacturer* factory = m_manager.Add("Acme", true, false);
  // A copy takes models only from a manufacturer whose models are loaded, so the state is set by
  // hand before the command.
  factory->SetState(c_manufacturer_loaded);
  factory->AddModel("Spot")->SetAlias("S1", true);
  factory->AddModel("Wash");
  m_root.Clear();

  // The factory manufacturer is alone at index 0. Its copy is a user one and goes ahead of it, so
  // afterwards index 0 is the copy and the source is at 1.
  m_manager.Receive(Command(cmd::Copy, CArg(0u)));

  ASSERT_EQ(m_manager.GetCount(), 2u);
  CPersManufacturer* copy = m_manager.GetItem(0u);
  // No " - Copy" is added, because labels only have to be unique among the user manufacturers and
  // there was none called Acme.
  EXPECT_EQ(copy->GetLabel(), "Acme");
  EXPECT_TRUE(copy->GetUser());
  EXPECT_EQ(copy->GetState(), c_manufacturer_loaded);
  ASSERT_EQ(copy->GetCount(), 2u);
  EXPECT_EQ(copy->GetItem(0u)->GetAlias(), "S1");
  // The copy owns models of its own; sharing them would let an edit in the user manufacturer
  // change the factory one.
  EXPECT_NE(copy->GetItem(0u), factory->GetItem(0u));
  // Made whole beside the list, the copy tells nothing of itself: the list's notice makes its mirror,
  // which asks for all it shows.
  EXPECT_TRUE(m_root.Codes(rcp::PersManufacturer).empty());
  EXPECT_TRUE(copy->GetModified());
  EXPECT_EQ(m_root.Codes(rcp::PersManager), (std::vector<unsigned int>{NOTIFY_LIST, NOTIFY_MODIFIED}));

  m_root.Clear();
  // Index 9 is past the two entries, so the command changes nothing and sends nothing.
  m_manager.Receive(Command(cmd::Copy, CArg(9u)));
  EXPECT_EQ(m_manager.GetCount(), 2u);
  EXPECT_TRUE(m_root.Items().empty());
}

TEST_F(PersManagerTest, RemoveByLabelKeepsTheFileAsideBesideTheOlderOnes) {
  m_manager.Add("Acme", true, true);
  m_manager.Add("Beta", true, true);
  // The three files have different contents, so the checks below can tell which one ended up under
  // which name.
  m_folder.Write("User/Acme.xml", "new");
  m_folder.Write("User/Acme.xml.removed", "old");
  m_folder.Write("User/Acme (2).xml.removed", "older");
  m_root.Clear();
  // Must be in place before the removal, since it is the removal that writes the line counted
  // below.
  support::LogCapture log;

  m_manager.Receive(Command(cmd::Remove, CArg(std::string("acme"))));

  EXPECT_EQ(Labels(), (std::vector<std::string>{"Beta"}));
  EXPECT_FALSE(fs::exists(User("Acme.xml")));
  EXPECT_EQ(m_folder.Read("User/Acme.xml.removed"), "old");
  EXPECT_EQ(m_folder.Read("User/Acme (2).xml.removed"), "older");
  // Acme.xml.removed and Acme (2).xml.removed are both taken, so the search for a free name ends
  // at (3). Neither older file is overwritten.
  EXPECT_EQ(m_folder.Read("User/Acme (3).xml.removed"), "new");
  EXPECT_EQ(log.Count(User("Acme.xml").string() + " is kept as " + User("Acme (3).xml.removed").string()), 1u)
      << log.Text();
  EXPECT_EQ(m_root.Codes(rcp::PersManager), (std::vector<unsigned int>{NOTIFY_LIST, NOTIFY_MODIFIED}));

  // Without a file only the list changes; an index past the user manufacturers addresses nothing.
  m_manager.Receive(Command(cmd::Remove, CArg(0u)));
  EXPECT_EQ(m_manager.GetCount(), 0u);
  m_root.Clear();
  m_manager.Receive(Command(cmd::Remove, CArg(0u)));
  m_manager.Receive(Command(cmd::Remove, CArg(std::string("Nobody"))));
  EXPECT_TRUE(m_root.Items().empty());
}

// Both manufacturers leave the list, but what lies under their file names stays where it is. The
// standard is_regular_file follows links, so that test alone would take Linked.xml for an ordinary
// file; the link has to be examined itself.
TEST_F(PersManagerTest, RemoveNeverFollowsALinkNorTouchesAFolder) {
  m_folder.Write("elsewhere.xml", "precious");
  fs::create_symlink(m_folder.Path() / "elsewhere.xml", User("Linked.xml"));
  fs::create_directories(User("Folder.xml") / "inner");
  m_manager.Add("Linked", true, true);
  m_manager.Add("Folder", true, true);

  m_manager.Remove(m_manager.GetItemUser("Linked"));
  m_manager.Remove(m_manager.GetItemUser("Folder"));

  EXPECT_EQ(m_manager.GetCount(), 0u);
  EXPECT_EQ(m_folder.Read("elsewhere.xml"), "precious");
  EXPECT_TRUE(fs::is_symlink(User("Linked.xml")));
  EXPECT_TRUE(fs::is_directory(User("Folder.xml") / "inner"));
}

TEST_F(PersManagerTest, GetItemFirstFindsTheFirstLabelNotLessThanTheText) {
  m_manager.Add("Acme", true, true);
  m_manager.Add("Zeta", true, true);
  struct Case {
    const char* text;
    const char* expected;
  };
  // "M" sorts after Acme and before Zeta, which gives Zeta. "Zz" sorts after every label, and the
  // answer is then the last manufacturer rather than null. An empty text gives the first one, and
  // "acme" finds Acme because case is ignored. Null comes back only for an empty list, as
  // EmptyLibrary shows.
  for (const auto& c : {Case{"M", "Zeta"}, Case{"Zz", "Zeta"}, Case{"", "Acme"}, Case{"acme", "Acme"}}) {
    SCOPED_TRACE(c.text);
    ASSERT_NE(m_manager.GetItemFirst(c.text), nullptr);
    EXPECT_EQ(m_manager.GetItemFirst(c.text)->GetLabel(), c.expected);
  }
}

TEST_F(PersManagerTest, ItemsAreRoutedByTheManufacturerIndex) {
  CPersManufacturer* acme = m_manager.Add("Acme", true, true);
  acme->AddModel("Spot");
  m_root.Clear();

  // The first index picks the manufacturer and the second the model in it. Of the four items only
  // this one names an existing manufacturer; 1 is past the end, -1 is no place, and the last item
  // is meant for another recipient. Hence exactly one reply.
  m_manager.Receive(Item(rcp::PersModel, cmd::GetLabel, {0, 0}));
  m_manager.Receive(Item(rcp::PersModel, cmd::GetLabel, {1, 0}));
  m_manager.Receive(Item(rcp::PersModel, cmd::GetLabel, {-1, 0}));
  m_manager.Receive(Item(rcp::FixtureManager, cmd::GetCount, {0}));

  const auto replies = m_root.Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].GetArgument1().GetString(), "Spot");
  EXPECT_EQ(replies[0].GetIndexSub(), 0);
}

TEST_F(PersManagerTest, DigestFollowsTheManufacturers) {
  m_manager.Add("Acme", true, true);
  const CDigest before = m_manager.GetDigest();
  // Changes the label on the manufacturer directly, without telling the manager, so the new digest
  // must come from asking the manufacturers again.
  m_manager.GetItem(0u)->SetLabel("Acme2", false);
  EXPECT_NE(m_manager.GetDigest(), before);
  // Rebuilds the manager's digest by hand: the digests of its manufacturers are fed into one hash,
  // here just a single one.
  CHash expected;
  expected.Input(m_manager.GetItem(0u)->GetDigest());
  EXPECT_EQ(m_manager.GetDigest(), expected.Get());
}

TEST_F(PersManagerTest, ModifiedFlagsClimbAndClearTogether) {
  CPersManufacturer* acme = m_manager.Add("Acme", true, true);
  CPersModel* spot = acme->AddModel("Spot");
  // Direct calls to Add and AddModel leave the flags alone; it is the alias below that sets them,
  // from the model up through its manufacturer to the manager.
  EXPECT_FALSE(m_manager.GetModified());
  spot->SetAlias("S", false);
  EXPECT_TRUE(spot->GetModified());
  EXPECT_TRUE(acme->GetModified());
  EXPECT_TRUE(m_manager.GetModified());
  // Clearing runs the other way, from the manager down to each model.
  m_manager.SetModified(false);
  EXPECT_FALSE(spot->GetModified());
  EXPECT_FALSE(acme->GetModified());
  EXPECT_FALSE(m_manager.GetModified());
}

// The undo of a removal brings back what the removal kept aside on the engine thread, under its
// key: at its place, the same manufacturer with its file back under its name at once, saved as it
// was. One whose models were never read has them read first.
TEST_F(PersManagerTest, AManufacturerRemovedUnderAKeyComesBackWholeAtItsPlace) {
  // Revision 3 and two models can only come from reading this file, so finding them after the
  // restore proves the content was loaded from it. The text is also compared byte for byte later.
  const std::string beta_file =
      "<?xml version=\"1.0\"?><personalities><manufacturer label=\"Beta\" revision=\"3\">"
      "<model label=\"b1\"/><model label=\"b2\"/></manufacturer></personalities>";
  m_folder.Write("User/Beta.xml", beta_file);
  m_manager.Add("Alpha", true, true);
  // LoadFile puts the manufacturer in the list but leaves its models unread, as the state check
  // below confirms. That is the case the restore has to deal with.
  m_manager.LoadFile(User("Beta.xml"), true);
  m_manager.Add("Gamma", true, true);
  m_manager.Add("Fab", true, false);
  CPersManufacturer* beta = m_manager.GetItemUser("Beta");
  ASSERT_EQ(m_manager.IndexOf(beta), 1);
  ASSERT_EQ(beta->GetState(), c_manufacturer_not_loaded);
  CCmdItem remove = Command(cmd::Remove, CArg(1u));
  // The second argument of a removal is the key to keep the item under; the first is still the
  // index or label to remove.
  remove.SetArgument2(CArg(7u));
  m_manager.Receive(remove);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Alpha", "Gamma", "Fab"}));
  EXPECT_FALSE(fs::exists(User("Beta.xml")));
  EXPECT_EQ(m_manager.GetCountStashed(), 1u);

  m_manager.SetModified(false);
  m_root.Clear();
  CCmdItem restore = Command(cmd::ccRestoreStashed, CArg(7u));
  // For a restore the first argument is the key and the item's index is the place to put it back,
  // here between Alpha and Gamma.
  restore.SetIndex(1);
  m_manager.Receive(restore);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Fab"}));
  EXPECT_EQ(m_manager.GetItem(1u), beta) << "the same manufacturer, not a copy";
  EXPECT_EQ(m_manager.GetCountStashed(), 0u);
  EXPECT_EQ(beta->GetState(), c_manufacturer_loaded);
  ASSERT_EQ(beta->GetCount(), 2u);
  EXPECT_EQ(beta->GetItem(1u)->GetLabel(), "b2");
  EXPECT_EQ(beta->GetRevision(), 3u);
  EXPECT_FALSE(beta->GetModified());
  EXPECT_EQ(beta->GetPath("xml"), User("Beta.xml"));
  EXPECT_EQ(m_folder.Read("User/Beta.xml"), beta_file);
  // The file kept aside is moved back rather than copied, so no .removed file remains.
  EXPECT_FALSE(fs::exists(User("Beta.xml.removed")));
  const auto items = m_root.Items();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0].GetRecepient(), rcp::PersManager);
  EXPECT_EQ(items[0].GetArgument1().GetUnsigned(), NOTIFY_INSERT);
  // The insertion notice must be the first item sent and must name place 1, where Beta now stands.
  EXPECT_EQ(items[0].GetArgument2().GetUnsigned(), 1u);

  // Restored once: the key names nothing any more.
  m_root.Clear();
  m_manager.Receive(restore);
  EXPECT_EQ(m_manager.GetCount(), 4u);
  EXPECT_TRUE(m_root.Items().empty());

  // Read back as it was, with no save.
  const CDigest digest = beta->GetDigest();
  // A second manager reads the same folder as a new start would. It has its own root, so its
  // messages don't mix with those of the first.
  CFakeRoot root;
  CPersManager again(&root);
  again.SetPath(m_folder.Path());
  again.LoadXml(true);
  CPersManufacturer* read = again.GetItemUser("Beta");
  ASSERT_NE(read, nullptr);
  // Loading the library alone leaves the models unread, so they are read here before the digests
  // are compared.
  read->LoadBlocking();
  EXPECT_EQ(read->GetDigest(), digest);
}

// A removal the file system refuses keeps nothing aside: its undo brings nothing back.
TEST_F(PersManagerTest, ARefusedRemovalKeepsNothingForItsUndo) {
  // The name is 254 bytes long. With the 8 bytes of ".removed" it would be 262, over the 255 that
  // common file systems allow, so the rename is refused.
  const std::string name = std::string(250, 'l') + ".xml";
  m_folder.Write("User/" + name, "<?xml version=\"1.0\"?><personalities><manufacturer label=\"Long\"/></personalities>");
  m_manager.LoadFile(User(name), true);
  ASSERT_EQ(Labels(), std::vector<std::string>{"Long"});
  CCmdItem remove = Command(cmd::Remove, CArg(0u));
  remove.SetArgument2(CArg(3u));
  m_manager.Receive(remove);
  // When the file can't be moved the manufacturer stays in the list too, so list and folder still
  // agree.
  ASSERT_EQ(Labels(), std::vector<std::string>{"Long"});
  EXPECT_EQ(m_manager.GetCountStashed(), 0u);
  CCmdItem restore = Command(cmd::ccRestoreStashed, CArg(3u));
  restore.SetIndex(0);
  m_manager.Receive(restore);
  EXPECT_EQ(Labels(), std::vector<std::string>{"Long"});
}

// Adds one loaded user manufacturer, Acme, and helpers that send commands to it. It inherits the
// folder setup, which has run before this constructor adds to the manager.
class PersManufacturerTest : public PersManagerTest {
 protected:
  // A user manufacturer made by command starts loaded.
  PersManufacturerTest() {
    m_acme = m_manager.Add("Acme", true, true);
    m_acme->SetState(c_manufacturer_loaded);
  }
  void Send(TCmdCommand command, const CArg& a1 = CArg(), const CArg& a2 = CArg(), int level1 = -1) {
    // The index is looked up on every call, because adding or removing other manufacturers can
    // move Acme. While Acme is out of the list it can't be addressed this way.
    CCmdItem item = Item(rcp::PersManufacturer, command, {m_manager.IndexOf(m_acme), level1});
    item.SetArgument1(a1);
    item.SetArgument2(a2);
    m_manager.Receive(item);
  }
  std::vector<std::string> Models() const {
    std::vector<std::string> labels;
    for (unsigned int i = 0; i < m_acme->GetCount(); ++i) labels.push_back(m_acme->GetItem(i)->GetLabel());
    return labels;
  }
  CPersManufacturer* m_acme = nullptr;
};

TEST_F(PersManufacturerTest, AddCommandPlacesUniqueModelsWithTheirFirstChange) {
  Send(cmd::Add, CArg(std::string("Spot")), CArg(std::string("ann")));
  // "SPOT" clashes with "Spot" ignoring case and becomes "SPOT - Copy"; index 0 puts it in front.
  // With no index, or with 99 past the end, a model goes last.
  Send(cmd::Add, CArg(std::string("SPOT")), CArg(), 0);
  Send(cmd::Add, CArg(std::string("")), CArg(), 99);
  EXPECT_EQ(Models(), (std::vector<std::string>{"SPOT - Copy", "Spot", "Model01"}));
  CPersModel* spot = m_acme->GetItem(1u);
  ASSERT_EQ(spot->GetCountChange(), 1u);
  EXPECT_EQ(spot->GetItemChange(0u)->GetUserName(), "ann");
  EXPECT_EQ(spot->GetItemChange(0u)->GetNotes(), "Initial version");
  EXPECT_TRUE(m_acme->GetModified());
}

TEST_F(PersManufacturerTest, RenameMovesTheUserFileAndRefusesToOverwrite) {
  m_manager.Add("Other", true, true);
  m_folder.Write("User/Acme.xml", "acme");
  m_folder.Write("User/Taken.xml", "taken");
  m_root.Clear();

  struct Case {
    const char* label;
    const char* after;
  };
  const Case cases[] = {
      {"Acme", "Acme"},      // same label: nothing at all
      {"OTHER", "Acme"},     // another user manufacturer has it, ignoring case
      {"Taken", "Acme"},     // its file exists
      {"Acme2", "Acme2"},
  };
  // The cases run in turn on the same manufacturer, so every refused rename must leave Acme intact
  // for the next one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Send(cmd::SetLabel, CArg(std::string(c.label)));
    EXPECT_EQ(m_acme->GetLabel(), c.after);
  }
  EXPECT_EQ(m_folder.Read("User/Acme2.xml"), "acme");
  EXPECT_FALSE(fs::exists(User("Acme.xml")));
  EXPECT_EQ(m_folder.Read("User/Taken.xml"), "taken");
  // Four commands give a single pair of notices, from the last one; the three that change no label
  // stay silent.
  EXPECT_EQ(m_root.Codes(rcp::PersManufacturer), (std::vector<unsigned int>{NOTIFY_LABEL, NOTIFY_MODIFIED}));

  // Without a file only the label changes; a factory manufacturer renames no file.
  fs::remove(User("Acme2.xml"));
  Send(cmd::SetLabel, CArg(std::string("Acme3")));
  EXPECT_EQ(m_acme->GetLabel(), "Acme3");
  EXPECT_FALSE(fs::exists(User("Acme3.xml")));
  CPersManufacturer* factory = m_manager.Add("Fab", true, false);
  m_folder.Write("Factory/Fab.xml", "fab");
  factory->SetLabel("Fab2", false);
  EXPECT_EQ(factory->GetLabel(), "Fab2");
  EXPECT_TRUE(fs::exists(m_folder.Path() / "Factory" / "Fab.xml"));
  EXPECT_FALSE(fs::exists(m_folder.Path() / "Factory" / "Fab2.xml"));
}

TEST_F(PersManufacturerTest, AFailedFileRenameKeepsTheOldLabel) {
  m_folder.Write("User/Acme.xml", "acme");
  m_root.Clear();
  support::LogCapture log;
  {
    // The folder is frozen only inside this block, so the checks and the folder's cleanup run with
    // normal access again.
    support::ReadOnlyFolder frozen(m_folder.Path() / "User");
    if (!frozen.Holds()) GTEST_SKIP() << "this file system lets every change through";
    Send(cmd::SetLabel, CArg(std::string("Acme2")));
  }
  // The file still carries the old name, so the label must too, or a restart shows Acme twice.
  EXPECT_EQ(m_acme->GetLabel(), "Acme");
  EXPECT_EQ(m_folder.Read("User/Acme.xml"), "acme");
  EXPECT_FALSE(fs::exists(User("Acme2.xml")));
  EXPECT_TRUE(m_root.Codes(rcp::PersManufacturer).empty());
  EXPECT_EQ(log.Count("Failed to rename " + User("Acme.xml").string()), 1u);
}

TEST_F(PersManagerTest, LongLabelsSaveRenameAndRemove) {
  auto repeat = [](const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  // The labels are 300, 300 and 261 bytes long, all too long for a 255-byte file name. The second
  // and third have only 100 and 131 characters, so a limit counted in characters would miss them,
  // and a cut at a fixed byte could split a character.
  const std::string labels[] = {std::string(300, 'a'), repeat("\xE6\x97\xA5", 100), repeat("\xC3\xA9", 130) + "x"};
  for (const std::string& label : labels) {
    SCOPED_TRACE(label.size());
    CPersManufacturer* manufacturer = m_manager.Add(label, true, true);
    manufacturer->SetState(c_manufacturer_loaded);
    manufacturer->AddModel("Spot");
    ASSERT_TRUE(manufacturer->SaveToDefaultPath());
    const fs::path first = manufacturer->GetPath("xml");
    ASSERT_TRUE(fs::is_regular_file(first));

    // The extra letter moves every multi-byte character by one byte, so a shortened name is cut at
    // a different point within them.
    const std::string renamed = "Z" + label;
    manufacturer->SetLabel(renamed, false);
    ASSERT_EQ(manufacturer->GetLabel(), renamed);
    const fs::path second = manufacturer->GetPath("xml");
    EXPECT_FALSE(fs::exists(first));
    ASSERT_TRUE(fs::is_regular_file(second));
    ASSERT_TRUE(manufacturer->SaveToDefaultPath());

    // The file reads back with the whole label, then is kept aside on removal.
    CPersManager reader(&m_root);
    reader.SetPath(m_folder.Path());
    reader.LoadXml(true);
    // The file name can't hold the whole label, so the label found here must come from inside the
    // file.
    EXPECT_NE(reader.GetItemUser(renamed), nullptr);
    m_manager.Remove(manufacturer);
    EXPECT_FALSE(fs::exists(second));
    fs::path aside = second;
    // Operator += appends to the file name itself, where /= would add a folder level. The
    // shortened name must leave room for this suffix, or the removal would be refused.
    aside += perslabel::c_removed_suffix;
    EXPECT_TRUE(fs::is_regular_file(aside));
  }
}

TEST_F(PersManufacturerTest, SaveWritesInsideTheUserFolderWhateverTheLabel) {
  m_acme->AddModel("Spot");
  m_acme->SetLabel("../../evil", false);
  EXPECT_TRUE(m_acme->GetModified());
  m_acme->SaveToDefaultPath();

  // The first dot and every slash are escaped while the other dots stay, so the label becomes one
  // plain file name. Unescaped, User/../../evil.xml would land beside the library folder, which
  // the next check rules out.
  const fs::path file = User("%2E.%2F..%2Fevil.xml");
  ASSERT_TRUE(fs::is_regular_file(file));
  EXPECT_FALSE(fs::exists(m_folder.Path().parent_path() / "evil.xml"));
  EXPECT_FALSE(m_acme->GetModified());
  pugi::xml_document doc;
  ASSERT_TRUE(xml::LoadFile(doc, file, "test"));
  pugi::xml_node manufacturer = doc.child("personalities").child("manufacturer");
  // Only the file name is escaped; the label inside the file is kept as typed. The first save
  // writes revision 1.
  EXPECT_STREQ(manufacturer.attribute("label").value(), "../../evil");
  EXPECT_STREQ(manufacturer.attribute("revision").value(), "1");
  EXPECT_STREQ(manufacturer.child("model").attribute("label").value(), "Spot");
}

TEST_F(PersManufacturerTest, FailedSaveKeepsTheEditsPending) {
  m_acme->AddModel("Spot")->SetAlias("x", false);
  // A file where the folder belongs: the folder cannot be made and the save fails.
  fs::remove_all(m_folder.Path() / "User");
  m_folder.Write("User", "not a folder");
  EXPECT_FALSE(m_acme->SaveToDefaultPath());
  EXPECT_TRUE(m_acme->GetModified());
  // An upload copy elsewhere is no save of the manufacturer's own file either.
  EXPECT_TRUE(m_acme->SaveToCustomPath(m_folder.Path() / "copy.xml", m_acme->GetItem(0u)));
  EXPECT_TRUE(fs::exists(m_folder.Path() / "copy.xml"));
  EXPECT_TRUE(m_acme->GetModified());
}

TEST_F(PersManufacturerTest, InitialInfoAndGets) {
  CPersManufacturer* factory = m_manager.Add("Fab", true, false);
  m_root.Clear();
  m_manager.Receive(Item(rcp::PersManufacturer, cmd::ccGetInitialInfo, {m_manager.IndexOf(factory)}));
  auto replies = m_root.Replies();
  // A manufacturer whose models aren't loaded answers with its label only; the loaded one below
  // answers with four replies.
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].GetCommand(), cmd::GetLabel);
  EXPECT_EQ(replies[0].GetArgument1().GetString(), "Fab");

  m_acme->SetState(c_manufacturer_loaded);
  m_root.Clear();
  Send(cmd::ccGetInitialInfo);
  replies = m_root.Replies();
  ASSERT_EQ(m_root.Macros().size(), 1u);
  ASSERT_EQ(replies.size(), 4u);
  EXPECT_EQ(replies[1].GetCommand(), cmd::GetState);
  EXPECT_EQ(replies[1].GetArgument1().GetUnsigned(), 1u);
  EXPECT_EQ(replies[2].GetCommand(), cmd::GetUser);
  EXPECT_TRUE(static_cast<bool>(replies[2].GetArgument1()));
  // A user manufacturer tells whether it is saved: its new mirror presumes not.
  EXPECT_EQ(replies[3].GetCommand(), cmd::ccGetModified);
  EXPECT_EQ(static_cast<bool>(replies[3].GetArgument1()), m_acme->GetModified());
}

TEST_F(PersManufacturerTest, RemoveAndCopyModels) {
  m_acme->AddModel("Spot");
  m_acme->AddModel("Wash");
  CPersManufacturer* unloaded = m_manager.Add("Fab", true, false);
  m_root.Clear();

  // The first argument names the source manufacturer and the second the model in it. Source and
  // target are both Acme here, so the copied label clashes and becomes "Wash - Copy".
  Send(cmd::Copy, CArg(static_cast<unsigned int>(m_manager.IndexOf(m_acme))), CArg(1u));
  EXPECT_EQ(Models(), (std::vector<std::string>{"Spot", "Wash", "Wash - Copy"}));
  EXPECT_EQ(m_root.Codes(rcp::PersManufacturer), (std::vector<unsigned int>{NOTIFY_MODIFIED, NOTIFY_LIST}));

  // A manufacturer whose models are not loaded has none to copy.
  Send(cmd::Copy, CArg(static_cast<unsigned int>(m_manager.IndexOf(unloaded))), CArg(0u));
  EXPECT_EQ(m_acme->GetCount(), 3u);

  // "WASH" removes Wash, ignoring case, but not "Wash - Copy", as the whole label must match.
  // Index 0 then removes Spot, and 7 is past the end and does nothing.
  Send(cmd::Remove, CArg(std::string("WASH")));
  Send(cmd::Remove, CArg(0u));
  Send(cmd::Remove, CArg(7u));
  EXPECT_EQ(Models(), (std::vector<std::string>{"Wash - Copy"}));
}

// A model removed under a key comes back at its place by the key, the same model, unsaved as an
// added one; what is kept goes when its key is forgotten, a model kept inside a manufacturer kept
// aside too.
TEST_F(PersManufacturerTest, AModelRemovedUnderAKeyComesBackAtItsPlaceUntilTheKeyIsForgotten) {
  m_acme->AddModel("Spot");
  CPersModel* wash = m_acme->AddModel("Wash");
  m_acme->AddModel("Zoom");
  m_manager.SetModified(false);
  Send(cmd::Remove, CArg(1u), CArg(5u));
  EXPECT_EQ(Models(), (std::vector<std::string>{"Spot", "Zoom"}));
  EXPECT_EQ(m_manager.GetCountStashed(), 1u);
  // The removal marked the manufacturer as modified. Clearing that lets the modified notice
  // checked below come from the restore alone.
  m_manager.SetModified(false);
  m_root.Clear();

  // The key goes in the first argument and the model's old place in the second index level.
  Send(cmd::ccRestoreStashed, CArg(5u), CArg(), 1);
  EXPECT_EQ(Models(), (std::vector<std::string>{"Spot", "Wash", "Zoom"}));
  EXPECT_EQ(m_acme->GetItem(1u), wash);
  EXPECT_TRUE(wash->GetModified());
  EXPECT_EQ(m_root.Codes(rcp::PersManufacturer), (std::vector<unsigned int>{NOTIFY_MODIFIED, NOTIFY_LIST}));
  EXPECT_EQ(m_manager.GetCountStashed(), 0u);

  const auto forget = [&](unsigned int key) { m_manager.Receive(Command(cmd::ccForgetStashed, CArg(key))); };
  const auto remove_acme = [&](unsigned int key) {
    CCmdItem remove = Command(cmd::Remove, CArg(0u));
    remove.SetArgument2(CArg(key));
    m_manager.Receive(remove);
  };
  // Key 5 became free with the restore, so it can be used again for a new removal.
  Send(cmd::Remove, CArg(1u), CArg(5u));
  forget(5u);
  EXPECT_EQ(m_manager.GetCountStashed(), 0u);
  forget(5u);

  // A model kept inside a manufacturer kept aside is found there.
  m_acme->AddModel("Wash");
  Send(cmd::Remove, CArg(2u), CArg(8u));
  // Acme is kept aside with the model under key 8 still inside it, so two items are counted
  // although they are nested.
  remove_acme(9u);
  EXPECT_EQ(m_manager.GetCount(), 0u);
  EXPECT_EQ(m_manager.GetCountStashed(), 2u);
  forget(8u);
  EXPECT_EQ(m_manager.GetCountStashed(), 1u);
  m_manager.Receive(Command(cmd::ccRestoreStashed, CArg(9u)));
  // Later Send calls look up Acme's index, so it must really be back in the list before the test
  // goes on.
  ASSERT_EQ(m_manager.GetItem(0u), m_acme);
  EXPECT_EQ(Models(), (std::vector<std::string>{"Spot", "Zoom"}));

  // Forgetting a manufacturer kept aside drops the models kept inside it as well.
  Send(cmd::Remove, CArg(1u), CArg(10u));
  remove_acme(11u);
  forget(11u);
  // One forget takes the count from two to zero: key 10 goes with the manufacturer that held its
  // model.
  EXPECT_EQ(m_manager.GetCountStashed(), 0u);
}

}  // namespace
