// Start-up loading of the library folders, the loading thread and the bounded readers.
#include <SDL_timer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/App.h"
#include "app/Notify.h"
#include "core/Files.h"
#include "core/Reason.h"
#include "core/Xml.h"
#include "personality/Labels.h"
#include "personality/PersDocument.h"
#include "personality/PersManager.h"
#include "personality/PersMode.h"
#include "personality/PersModel.h"
#include "personality/PersWheel.h"
#include "tests/personality/FakeRoot.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RefusedMoves.h"
#include "tests/support/ShippedSample.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using testpers::CFakeRoot;
using testpers::Item;

namespace {

// The library in the source tree. The count test hands it to the manager as its shipped folder, so
// the files are copied from here and whatever the load writes goes to the temporary folders.
fs::path Shipped() { return fs::path(BRAKFELD_SOURCE_DIR) / "resources" / "personalities"; }

// A manufacturer file with `models` models of one mode each ("M0", "M1", ...).
std::string ManufacturerXml(const std::string& label, unsigned int models, const std::string& extra = "") {
  // The label is pasted in unescaped, so a caller must pass one without quotes, ampersands or
  // angle brackets. The revision is 3 for each file made here, which the first-start test relies
  // on.
  std::string xml = "<?xml version=\"1.0\"?><personalities><manufacturer label=\"" + label + "\" revision=\"3\">";
  for (unsigned int i = 0; i < models; ++i)
    xml += "<model label=\"M" + std::to_string(i) + "\"><mode label=\"Basic\"><part attribute=\"Dimmer\"/></mode></model>";
  // The extra text goes after the generated models but still inside the manufacturer element, so
  // it can hold further models. Three models plus an extra "a first" give the file order M0, M1,
  // M2, "a first".
  return xml + extra + "</manufacturer></personalities>";
}

// Gives each test three temporary folders: the library the program writes, the shipped files and
// the application data. Nothing is loaded in the constructor, so a test can first lay out files
// and then start the manager on them. A further manager pointed at the same folders stands for the
// next program start.
class LibraryTest : public testing::Test {
 protected:
  LibraryTest() {
    // Tests that write factory files by hand also write this version to version.txt. With both
    // equal no refresh runs, and the hand-written factory files stay in place for the load.
    m_context.version.Give(CVersion(1, 4, 34));
    Point(m_manager);
  }
  void Point(CPersManager& manager) {
    manager.SetPath(m_common.Path() / "Personalities");
    manager.SetPathShipped(m_shipped.Path());
    manager.SetPathApplicationData(m_data.Path());
  }
  std::vector<std::string> Labels(const CPersManager& manager) const {
    std::vector<std::string> labels;
    // Labels come in the manager's own order, so comparing the whole list checks the sorting too.
    // The prefix tells a user manufacturer from a factory one of the same label, as in "U:Acme"
    // and "F:Acme".
    for (unsigned int i = 0; i < manager.GetCount(); ++i)
      labels.push_back((manager.GetItem(i)->GetUser() ? "U:" : "F:") + manager.GetItem(i)->GetLabel());
    return labels;
  }
  fs::path Library() const { return m_common.Path() / "Personalities"; }
  // The user manufacturers of a fresh start on the same folders, each as "label:models".
  std::vector<std::string> NextStart() {
    // A separate manager is used so that the result comes from the files on disk and not from what
    // m_manager holds in memory. Changes not yet saved therefore don't show.
    CPersManager again(&m_root);
    Point(again);
    again.LoadXml(true);
    std::vector<std::string> shown;
    for (unsigned int i = 0; i < again.GetCountUser(); ++i) {
      CPersManufacturer* m = again.GetItemUser(i);
      // A listed manufacturer has no models until its file is read, so the count is taken after
      // the blocking load. Without it each entry would end in ":0".
      m->LoadBlocking();
      shown.push_back(m->GetLabel() + ":" + std::to_string(m->GetCount()));
    }
    return shown;
  }

  // The order of these members matters. The context and folders are built before the manager and
  // destroyed after it, and the root must come before the manager that is given its address.
  CContext m_context;
  support::TempDir m_common{"common"};
  support::TempDir m_shipped{"shipped"};
  support::TempDir m_data{"appdata"};
  CFakeRoot m_root;
  CPersManager m_manager{&m_root};
};

// The renames and removals run on the file system at hand and on one without RENAME_NOREPLACE and
// hard links (some FUSE and network mounts), where each file moves by a copy made anew.
class LibraryMovesTest : public LibraryTest, public testing::WithParamInterface<bool> {
  // True makes the moves go by copy, false leaves the file system's own one-step moves. As a
  // member of the derived fixture it is made after the manager and undone before the manager is
  // destroyed, so it covers the whole test body.
  support::RefusedMoves m_moves{GetParam()};
};

// Each LibraryMovesTest runs twice, and the names given here end the test's name, so a failure
// tells which kind of move broke.
INSTANTIATE_TEST_SUITE_P(FileSystems, LibraryMovesTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "ByCopy" : "InOneStep"; });

TEST_F(LibraryTest, FirstStartCopiesTheShippedFilesAndLaterStartsKeepHandEdits) {
  m_shipped.Write("Acme.xml", ManufacturerXml("Acme", 2));
  m_shipped.Write("Beta.XML", ManufacturerXml("Beta", 1));
  m_shipped.Write("notes.txt", "not a manufacturer");
  m_shipped.Write("deeper/Gamma.xml", ManufacturerXml("Gamma", 1));
  // A factory folder in the application data is expected to be gone after the load, and its "Old"
  // must not turn up in the list.
  m_data.Write("Personalities/Factory/Old.xml", ManufacturerXml("Old", 1));

  m_manager.Load();
  EXPECT_FALSE(fs::exists(m_data.Path() / "Personalities" / "Factory"));
  EXPECT_TRUE(fs::is_directory(Library() / "User"));
  EXPECT_EQ(m_common.Read("Personalities/version.txt"), "1.4.34");
  EXPECT_TRUE(fs::exists(Library() / "Factory" / "Acme.xml"));
  EXPECT_TRUE(fs::exists(Library() / "Factory" / "Beta.XML"));
  EXPECT_FALSE(fs::exists(Library() / "Factory" / "notes.txt"));
  EXPECT_FALSE(fs::exists(Library() / "Factory" / "deeper"));
  EXPECT_FALSE(fs::exists(Library() / "Factory.staging"));
  EXPECT_EQ(Labels(m_manager), (std::vector<std::string>{"F:Acme", "F:Beta"}));
  EXPECT_EQ(m_manager.GetItem(0u)->GetRevision(), 3u);
  EXPECT_EQ(m_manager.GetItem(0u)->GetState(), c_manufacturer_not_loaded);
  EXPECT_FALSE(m_manager.GetModified());
  // The manager must have announced its new list at least once. How often and at which place among
  // the other codes is left open.
  const auto codes = m_root.Codes(rcp::PersManager);
  EXPECT_NE(std::find(codes.begin(), codes.end(), NOTIFY_LIST), codes.end());

  // Second start of the same version: a hand edit of the factory folder survives.
  m_common.Write("Personalities/Factory/Acme.xml", ManufacturerXml("Acme", 5));
  CPersManager second(&m_root);
  Point(second);
  second.Load();
  // The shipped Acme has 2 models of one mode each and the edited file has 5, so 5 modes mean the
  // edit was read and 2 would mean the folder was copied again.
  EXPECT_EQ(second.GetItem(0u)->GetCountModes(), 5u);

  // A newer program refreshes it again; the user folder is never touched.
  m_common.Write("Personalities/User/Mine.xml", ManufacturerXml("Mine", 1));
  // version.txt still holds 1.4.34, so the higher program version makes a refresh due. It replaces
  // the edited Acme of 5 modes with the shipped one of 2.
  m_context.version.Give(CVersion(1, 4, 35));
  CPersManager third(&m_root);
  Point(third);
  third.Load();
  EXPECT_EQ(m_common.Read("Personalities/version.txt"), "1.4.35");
  EXPECT_EQ(third.GetItemFactory("Acme")->GetCountModes(), 2u);
  EXPECT_EQ(Labels(third), (std::vector<std::string>{"U:Mine", "F:Acme", "F:Beta"}));
}

TEST_F(LibraryTest, IncompleteRefreshKeepsTheOldFactoryFolderAndIsTriedAgain) {
  // This first load creates the folders while nothing is shipped. The version is then set back to
  // 1.0.0, so that the copy called below has a refresh to do.
  m_manager.Load();
  m_common.Write("Personalities/Factory/Kept.xml", ManufacturerXml("Kept", 1));
  m_common.Write("Personalities/version.txt", "1.0.0");
  // A shipped file too large to copy makes the refresh incomplete.
  const fs::path unreadable = m_shipped.Write("Broken.xml", "x");
  // One byte over the limit is enough. Growing the file by resizing saves writing that much data
  // from the test.
  fs::resize_file(unreadable, persdocument::c_max_bytes + 1);
  m_shipped.Write("Fine.xml", ManufacturerXml("Fine", 1));
  support::LogCapture log;
  EXPECT_FALSE(m_manager.CopyPersonalitiesToUserDirectory());
  EXPECT_EQ(log.Count("Failed to copy file: " + unreadable.string()), 1u);
  // The refresh is all or nothing. Fine.xml could be copied, yet it must not reach the factory
  // folder while Broken.xml fails, and the old Kept.xml stays. The version stays 1.0.0 as well,
  // which keeps the refresh due for the next start.
  EXPECT_TRUE(fs::exists(Library() / "Factory" / "Kept.xml"));
  EXPECT_FALSE(fs::exists(Library() / "Factory" / "Fine.xml"));
  EXPECT_EQ(m_common.Read("Personalities/version.txt"), "1.0.0");
}

TEST_F(LibraryTest, StartUpReaderTakesLabelsAndRevisions) {
  // Revisions carry over to a later element without one; labels are matched ignoring case per library.
  m_common.Write("Personalities/Factory/Acme.xml",
                 "<personalities><manufacturer label=\"Acme\" revision=\"7\"/><manufacturer label=\"Zed\"/>"
                 "<other label=\"Odd\" revision=\"2\"/></personalities>");
  m_common.Write("Personalities/Factory/acme-lower.xml",
                 "<personalities><manufacturer label=\"ACME\" revision=\"9\"/></personalities>");
  m_common.Write("Personalities/User/Acme.xml", "<personalities><manufacturer label=\"Acme\"/></personalities>");
  m_common.Write("Personalities/User/sub/Hidden.xml", ManufacturerXml("Hidden", 1));
  m_common.Write("Personalities/User/Acme.xml.tmp", ManufacturerXml("Temp", 1));
  m_common.Write("Personalities/version.txt", "1.4.34");
  m_manager.Load();
  // The two factory files of Acme give one manufacturer, labelled by whichever file was read first.
  ASSERT_EQ(m_manager.GetCount(), 4u);
  EXPECT_EQ(m_manager.GetCountFactory(), 3u);
  EXPECT_EQ(Labels(m_manager)[0], "U:Acme");
  EXPECT_NE(m_manager.GetItemFactory("acme"), nullptr);
  // Zed has no revision and takes the 7 of the Acme element before it in the same file. The user's
  // Acme has no earlier revision in its file to take, so it gets 1.
  EXPECT_EQ(m_manager.GetItemFactory("Zed")->GetRevision(), 7u);
  EXPECT_EQ(m_manager.GetItemFactory("Odd")->GetRevision(), 2u);
  EXPECT_EQ(m_manager.GetItemUser("Acme")->GetRevision(), 1u);
  const unsigned int acme = m_manager.GetItemFactory("Acme")->GetRevision();
  EXPECT_TRUE(acme == 7u || acme == 9u);  // the last file read wins; the listing order is the system's
}

// A file that cannot be read is logged and listed under the label its name gives, as not read, with
// why; a file nested within the limit is read.
TEST_F(LibraryTest, BadFilesAreLoggedAndListedAsNotRead) {
  // The outer two elements count towards the limit of 64. With 80 inner ones the depth is 82 and
  // the file is refused, while 60 inner ones give 62 and the file is read.
  std::string deep = "<personalities><manufacturer label=\"Deep\">";
  for (int i = 0; i < 80; ++i) deep += "<x>";
  for (int i = 0; i < 80; ++i) deep += "</x>";
  deep += "</manufacturer></personalities>";
  std::string shallow_enough = "<personalities><manufacturer label=\"Nested\">";
  for (int i = 0; i < 60; ++i) shallow_enough += "<x>";
  for (int i = 0; i < 60; ++i) shallow_enough += "</x>";
  shallow_enough += "</manufacturer></personalities>";
  // The truncated case depends on this exact text. It is 265 characters long, so half of it is
  // 132, which ends just after the D of attribute="Dimmer". The attribute is left open, hence the
  // expected attribute error. Another label length or model count moves the cut and may change the
  // message.
  const std::string good = ManufacturerXml("Good", 2);
  struct Case {
    const char* folder;
    const char* name;
    std::string content;
    const char* reason;
  } cases[] = {
      {"Factory", "Malformed.xml", "<personalities><manufacturer label=\"Bad\"></personalities>", "Start-end tags mismatch"},
      {"User", "Truncated.xml", good.substr(0, good.size() / 2), "Error parsing element attribute"},
      {"User", "Deep.xml", deep, "elements nested deeper than 64"},
      {"Factory", "Empty.xml", "", "No document element found"},
  };
  for (const Case& c : cases) m_common.Write(std::string("Personalities/") + c.folder + "/" + c.name, c.content);
  const fs::path huge = m_common.Write("Personalities/Factory/Huge.xml", ManufacturerXml("Huge", 1));
  // The file begins as valid XML and is then padded past the limit, so it is its size that gets it
  // refused and not its opening content.
  fs::resize_file(huge, persdocument::c_max_bytes + 1);
  m_common.Write("Personalities/Factory/Good.xml", good);
  m_common.Write("Personalities/User/Nested.xml", shallow_enough);
  m_common.Write("Personalities/version.txt", "1.4.34");

  support::LogCapture log;
  m_manager.Load();
  EXPECT_EQ(Labels(m_manager), (std::vector<std::string>{"U:Deep", "U:Nested", "U:Truncated", "F:Empty", "F:Good",
                                                         "F:Huge", "F:Malformed"}));
  for (const Case& c : cases) {
    const fs::path path = Library() / c.folder / c.name;
    // The searched text stops at the reason, so the log line may go on after it. The stored reason
    // is compared in full further down.
    EXPECT_EQ(log.Count(std::string("Error loading file \"") + path.string() + "\", error = \"" + c.reason), 1u) << c.name;
    // The label looked up is the file name without its extension. Malformed.xml is therefore found
    // as "Malformed", although the text inside it says "Bad".
    const CPersManufacturer* unread = m_manager.GetItem(fs::path(c.name).stem().string(), std::string(c.folder) == "User");
    ASSERT_NE(unread, nullptr) << c.name;
    EXPECT_EQ(unread->GetState(), c_manufacturer_unread) << c.name;
    EXPECT_EQ(reasons::English(unread->GetUnreadReason()), c.reason);
    EXPECT_EQ(unread->GetUnreadFile(), path);
  }
  EXPECT_EQ(log.Count("Error loading file \"" + huge.string() + "\", error = \"file larger than 64 MiB"), 1u);
  EXPECT_EQ(m_manager.GetItemFactory("Huge")->GetState(), c_manufacturer_unread);
  EXPECT_EQ(m_manager.GetItemUser("Nested")->GetState(), c_manufacturer_not_loaded);
  // Files that could not be read are counted too: the four cases, Huge, Good and Nested make 7.
  EXPECT_EQ(log.Count("7 Manufacturer(s) found"), 1u);
  EXPECT_EQ(m_manager.GetItemFactory("Good")->GetCountModes(), 2u);
}

// A save or a removal's copy killed midway leaves its temporary file; the next start removes exactly
// those, and only in the library folders.
TEST_F(LibraryTest, StartRemovesTheTemporaryFilesOfUnfinishedSavesAndRemovals) {
  m_common.Write("Personalities/version.txt", "1.4.34");
  const fs::path user = m_common.Write("Personalities/User/Astera.xml", ManufacturerXml("Astera", 1)).parent_path();
  // These 244 letters and the 11 characters of ".aBcDeF.tmp" make 255, the longest name common
  // Linux file systems accept. No ".xml" is left in such a name, yet the start must still take it
  // for a temporary file of a save.
  const std::string long_name(244, 'L');
  // The pattern is a library file's name, a dot, six letters or digits and ".tmp". The extension
  // before it matches in either case, as Gone.XML shows.
  const char* const leftovers[] = {"Astera.xml.Ab3xQ9.tmp", "Gone.XML.zzzzzz.tmp", "Astera.xml.000000.tmp"};
  for (const char* name : leftovers) m_common.Write(std::string("Personalities/User/") + name, "<personalities>");
  m_common.Write("Personalities/User/" + long_name + ".aBcDeF.tmp", "cut");
  m_common.Write("Personalities/Factory/Acme.xml.q1w2e3.tmp", "cut");
  // A removal's copy has ".removed" between the library file's name and the six characters. It is
  // matched apart from a save's file because the log words the two differently.
  const char* const removals[] = {"Astera.xml.removed.Xy12ab.tmp", "Astera (2).xml.removed.000000.tmp"};
  for (const char* name : removals) m_common.Write(std::string("Personalities/User/") + name, "<personalities>");
  // Most of these miss the pattern by one detail, such as the number of characters, a hyphen, the
  // case of ".tmp" or something after it. Loosening the match on any of these points would delete
  // a file that may be the user's own.
  const char* const kept[] = {
      "Astera.xml.removed",            // a copy kept beside
      "Astera.xml.removed.abcde.tmp",  // five letters
      "Astera.xml.removed.abcdef.tmp.removed",
      "notes.abcdef.tmp",      // not a library file's temporary name
      "Astera.xml.abcde.tmp",  // five letters
      "Astera.xml.abcdefg.tmp",
      "Astera.xml.ab-def.tmp",
      "Astera.xml.abcdef.TMP",
      "Astera.xml.abcdef.tmp.xml",
      ".xml.abcdef.tmp",
  };
  for (const char* name : kept) m_common.Write(std::string("Personalities/User/") + name, "mine");
  // A folder and a link carry names that do fit the pattern, so the name alone must not decide.
  // The link points to the real Astera.xml, so a check that follows links would take it for a
  // regular file.
  fs::create_directories(user / "Folder.xml.abcdef.tmp");
  fs::create_symlink(user / "Astera.xml", user / "Link.xml.abcdef.tmp");
  m_data.Write("Personalities/Elsewhere.xml.abcdef.tmp", "not a library folder");

  support::LogCapture log;
  m_manager.Load();
  for (const char* name : leftovers) {
    EXPECT_FALSE(fs::exists(user / name)) << name;
    EXPECT_EQ(log.Count("Removed " + (user / name).string() + ", left by a save that did not finish"), 1u) << name;
  }
  for (const char* name : removals) {
    EXPECT_FALSE(fs::exists(user / name)) << name;
    EXPECT_EQ(log.Count("Removed " + (user / name).string() + ", left by a removal that did not finish"), 1u) << name;
  }
  EXPECT_FALSE(fs::exists(user / (long_name + ".aBcDeF.tmp")));
  EXPECT_FALSE(fs::exists(Library() / "Factory" / "Acme.xml.q1w2e3.tmp"));
  for (const char* name : kept) EXPECT_EQ(m_common.Read(std::string("Personalities/User/") + name), "mine") << name;
  EXPECT_TRUE(fs::is_directory(user / "Folder.xml.abcdef.tmp"));
  EXPECT_TRUE(fs::is_symlink(user / "Link.xml.abcdef.tmp"));
  EXPECT_TRUE(fs::exists(m_data.Path() / "Personalities" / "Elsewhere.xml.abcdef.tmp"));
  // The five are the three leftovers, the long name and the one in the factory folder. The two
  // removal copies are logged in other words and don't count here.
  EXPECT_EQ(log.Count("left by a save that did not finish"), 5u);
  // A file of a library's name that is not one of its files is listed as not read.
  EXPECT_EQ(Labels(m_manager), (std::vector<std::string>{"U:Astera", "U:Astera.xml.abcdef.tmp"}));
}

// A factory file broken after it was copied is put back from the shipped one; a user file never is.
TEST_F(LibraryTest, ABrokenFactoryFileIsRestoredFromTheShippedOne) {
  const std::string acme = ManufacturerXml("Acme", 2);
  m_shipped.Write("Acme.xml", acme);
  // This load copies Acme.xml and records the program's version. The second start below is then of
  // the same version, so the file can't come back through a refresh and must come from the
  // restoring itself.
  m_manager.Load();
  m_common.Write("Personalities/Factory/Acme.xml", acme.substr(0, acme.size() / 2));
  m_common.Write("Personalities/User/Acme.xml", acme.substr(0, acme.size() / 2));
  support::LogCapture log;
  CPersManager again(&m_root);
  Point(again);
  again.Load();
  EXPECT_EQ(Labels(again), (std::vector<std::string>{"U:Acme", "F:Acme"}));
  EXPECT_EQ(again.GetItemUser("Acme")->GetState(), c_manufacturer_unread);
  EXPECT_EQ(m_common.Read("Personalities/Factory/Acme.xml"), acme);
  EXPECT_EQ(m_common.Read("Personalities/User/Acme.xml"), acme.substr(0, acme.size() / 2));
  EXPECT_EQ(log.Count("Restored " + (Library() / "Factory" / "Acme.xml").string() + " from " +
                      (m_shipped.Path() / "Acme.xml").string()),
            1u);
  // Both cut files are logged as errors, the factory one included, even though it is then put
  // back.
  EXPECT_EQ(log.Count("Error loading file"), 2u);
}

TEST(PersDocument, DepthCountsElementLevels) {
  struct Case {
    const char* xml;
    unsigned int depth;
  } cases[] = {
      {"<a/>", 1}, {"<a><b/><c><d/></c></a>", 3}, {"<a>text<b>t</b><!-- c --></a>", 2}, {"<a><b/></a><!-- end -->", 2},
  };
  // Depth is the longest chain of elements, not their number. In the second case a, c and d make 3
  // while b adds nothing, and in the last one the comment after the root leaves the depth at 2.
  for (const Case& c : cases) {
    pugi::xml_document doc;
    ASSERT_TRUE(xml::LoadString(doc, c.xml));
    EXPECT_EQ(persdocument::Depth(doc, 64), c.depth) << c.xml;
  }
}

// The limit counts elements only: a text or comment inside the deepest allowed element is no deeper
// nesting, while one more element is refused.
TEST(PersDocument, TheNestingLimitCountsElementsNotTheirTexts) {
  const auto nested = [](unsigned int levels, const std::string& inside) {
    std::string xml;
    for (unsigned int i = 0; i < levels; ++i) xml += "<x>";
    xml += inside;
    for (unsigned int i = 0; i < levels; ++i) xml += "</x>";
    return xml;
  };
  // The cases are built from the reader's own limit, so they move with it. At a limit of 64, 63
  // levels around a y element make 64 and pass, while 64 levels around it make 65 and are refused.
  const unsigned int limit = persdocument::c_max_depth;
  struct Case {
    std::string xml;
    bool accepted;
  } cases[] = {
      {nested(limit, ""), true},
      {nested(limit, "text"), true},
      {nested(limit, "<!-- note -->"), true},
      {nested(limit - 1, "<y>text</y>"), true},
      {nested(limit, "<y/>"), false},
      {nested(limit + 1, "text"), false},
      {nested(limit + 40, ""), false},
  };
  for (const Case& c : cases) {
    pugi::xml_document doc;
    std::string error;
    EXPECT_EQ(persdocument::LoadBuffer(doc, c.xml.data(), c.xml.size(), error), c.accepted) << c.xml;
    // The error text must stay empty for an accepted file, so a caller may tell from it whether
    // there is anything to report.
    EXPECT_EQ(reasons::English(error), c.accepted ? "" : "elements nested deeper than " + std::to_string(limit))
        << c.xml;
  }
}

// "-count": every model is read at start-up and the counts are logged.
TEST_F(LibraryTest, CountSwitchLogsTheShippedLibrary) {
  // The expected totals are counted straight from the XML, without the manager, so they don't
  // repeat a mistake of the reader under test.
  unsigned int manufacturers = 0, models = 0, modes = 0;
  std::vector<fs::path> files;
  tvar::GetFilenames(Shipped(), "*.xml", files, true);
  for (const fs::path& file : files) {
    pugi::xml_document doc;
    ASSERT_TRUE(xml::LoadFile(doc, file, "test"));
    for (pugi::xml_node m : xml::Elements(xml::FirstElement(doc, "personalities"))) {
      ++manufacturers;
      for (pugi::xml_node model : xml::Elements(m)) {
        ++models;
        unsigned int own = 0;
        for (pugi::xml_node mode : xml::Elements(model, "mode")) own += mode ? 1 : 0;
        // A model without a mode element counts as having one mode. Models with 0, 1 and 3 mode
        // elements add 1, 1 and 3, which makes 5.
        modes += std::max(1u, own);
      }
    }
  }
  // Without this an empty or misplaced resources folder would give zeros on both sides, and the
  // test would pass without comparing anything.
  ASSERT_GT(models, 0u);
  m_manager.SetPathShipped(Shipped());
  // The flag is global to the test program. It is cleared right after the load, with no assertion
  // in between that could leave the test early and let the flag reach later tests.
  g_flag_count = true;
  support::LogCapture log;
  m_manager.Load();
  g_flag_count = false;
  EXPECT_TRUE(m_manager.GetAllLoaded());
  EXPECT_EQ(log.Count(std::to_string(manufacturers) + " Manufacturer(s) found"), 1u);
  EXPECT_EQ(log.Count(std::to_string(models) + " Personalities loaded"), 1u);
  EXPECT_EQ(log.Count(std::to_string(modes) + " Modes loaded"), 1u);
}

// "-export": every model is read as its file is listed, as with "-count" (no counts logged), and
// the export writes the same bytes as one that reads each manufacturer when it comes to it.
TEST_F(LibraryTest, ExportSwitchReadsEveryModelAtStartAndExportsTheSameFile) {
  for (const fs::path& file : support::ShippedPersonalities()) fs::copy_file(file, m_shipped.Path() / file.filename());
  const fs::path exported = m_data.Path() / "personalities.xml";
  std::string lean, later;
  g_flag_rafin_export = true;
  support::LogCapture log;
  m_manager.Load();
  g_flag_rafin_export = false;
  EXPECT_TRUE(m_manager.GetAllLoaded());
  EXPECT_EQ(log.Count("Modes loaded"), 0u);
  ASSERT_TRUE(m_manager.ExportRafinFactory());
  // Both exports write to the same path, so the first result is read into memory before the second
  // one replaces it.
  ASSERT_TRUE(files::ReadAll(exported, lean));
  CPersManager again(&m_root);
  Point(again);
  again.Load();
  // This start ran with the flag cleared and still has unread manufacturers. That proves the
  // second export goes the other way, reading them as it comes to them.
  EXPECT_FALSE(again.GetAllLoaded());
  ASSERT_TRUE(again.ExportRafinFactory());
  ASSERT_TRUE(files::ReadAll(exported, later));
  // A minimum size keeps two empty or nearly empty exports from passing as equal.
  EXPECT_GT(lean.size(), 1000u);
  EXPECT_EQ(later, lean);
}

// Every shipped model, saved as a user manufacturer and read back, keeps its digest; a second save
// writes the same bytes.
TEST_F(LibraryTest, ShippedLibraryRoundTripsThroughUserFiles) {
  for (const fs::path& file : support::ShippedPersonalities()) fs::copy_file(file, m_shipped.Path() / file.filename());
  m_manager.Load();
  ASSERT_GT(m_manager.GetCountFactory(), 0u);
  // Holds the digests of each manufacturer's models in their order, under its label. They are
  // taken before anything is saved, so they describe the shipped models.
  std::map<std::string, std::vector<CDigest>> digests;
  for (unsigned int i = 0; i < m_manager.GetCount(); ++i) {
    CPersManufacturer* m = m_manager.GetItem(i);
    m->LoadBlocking();
    for (unsigned int j = 0; j < m->GetCount(); ++j) digests[m->GetLabel()].push_back(m->GetItem(j)->GetDigest());
    // Turning the factory manufacturer into a user one makes the following save write to the user
    // folder, where the next manager finds it as a user manufacturer.
    m->SetUser(true, true);
    ASSERT_TRUE(m->SaveToDefaultPath()) << m->GetLabel();
  }
  CPersManager again(&m_root);
  Point(again);
  again.Load();
  ASSERT_EQ(again.GetCountUser(), digests.size());
  unsigned int compared = 0;
  for (unsigned int i = 0; i < again.GetCountUser(); ++i) {
    CPersManufacturer* m = again.GetItemUser(i);
    SCOPED_TRACE(m->GetLabel());
    m->LoadBlocking();
    // A label that wasn't saved gets an empty list here, so the count check below fails for it
    // instead of the loop reading past the end.
    const std::vector<CDigest>& expected = digests[m->GetLabel()];
    ASSERT_EQ(m->GetCount(), expected.size());
    for (unsigned int j = 0; j < m->GetCount(); ++j, ++compared) EXPECT_EQ(m->GetItem(j)->GetDigest(), expected[j]);
    const fs::path file = m->GetPath("xml");
    std::string before;
    // The bytes are read before the second save because it writes the same file. Equal bytes mean
    // that reading and saving again changes nothing further, even where the first save wrote the
    // shipped data differently.
    ASSERT_TRUE(files::ReadAll(file, before));
    ASSERT_TRUE(m->SaveToDefaultPath());
    std::string after;
    ASSERT_TRUE(files::ReadAll(file, after));
    EXPECT_EQ(before, after);
  }
  EXPECT_GT(compared, 0u);
}

// Works on manufacturers added one by one, without a start-up load, so a test controls when each
// file is read and which notifications come from that.
class LoaderTest : public LibraryTest {
 protected:
  CPersManufacturer* Factory(const std::string& label, const std::string& content) {
    // The file is written before the manufacturer is added, and under its label, which is where
    // the manager looks for it. The label must therefore be usable as a file name.
    m_common.Write("Personalities/Factory/" + label + ".xml", content);
    return m_manager.Add(label, true, false);
  }
  // The notifications with `code` that manufacturer `m` sent.
  unsigned int CountOf(const CPersManufacturer* m, unsigned int code) const {
    // Notifications carry the manufacturer's index and not its identity. The index is looked up
    // now, so the count holds only while the list has kept its order since the notifications were
    // sent.
    const int index = m_manager.IndexOf(m);
    unsigned int count = 0;
    for (const CCmdItem& item : m_root.Items())
      if (item.GetRecepient() == rcp::PersManufacturer && item.GetCommand() == cmd::Notify &&
          item.GetIndex(0u) == index && item.GetArgument1().GetUnsigned() == code)
        ++count;
    return count;
  }
  bool TickUntilLoaded(CPersManufacturer* m) {
    // A busy machine may take a while to start the loading thread: wait by the clock.
    const Uint32 start = SDL_GetTicks();
    // The tick difference is unsigned, so it stays right even if the counter wraps around during
    // the wait. After 20 seconds the loop gives up and the caller gets false instead of a hanging
    // test.
    while (m->GetState() != c_manufacturer_loaded && SDL_GetTicks() - start < 20000) {
      m_manager.OnClock();
      SDL_Delay(1);
    }
    return m->GetState() == c_manufacturer_loaded;
  }
};

TEST_F(LoaderTest, LoadCommandReadsTheModelsOverEngineTicks) {
  CPersManufacturer* acme = Factory("Acme", ManufacturerXml("Acme", 3, "<model label=\"a first\"/>"));
  CPersManufacturer* beta = Factory("Beta", ManufacturerXml("Beta", 2));
  // Adding the manufacturers may have sent notifications of its own. Clearing them leaves the
  // counts below to the load alone.
  m_root.Clear();
  const CCmdItem load = Item(rcp::PersManufacturer, cmd::Load, {m_manager.IndexOf(acme)});
  m_manager.Receive(load);
  m_manager.Receive(load);  // a second Load starts nothing more
  // The command returns before any model is there. The models are taken over on the ticks that
  // follow, so code that sends Load must not expect them at once.
  EXPECT_EQ(acme->GetCount(), 0u);
  ASSERT_TRUE(TickUntilLoaded(acme));
  EXPECT_EQ(acme->GetCount(), 4u);
  EXPECT_EQ(acme->GetItem(0u)->GetLabel(), "a first");  // sorted ignoring case
  EXPECT_EQ(acme->GetItem(1u)->GetCount(), 1u);
  EXPECT_EQ(acme->GetLoadingProgress(), 1.0f);
  // One list and one state notification for two Load commands show that the second command neither
  // started another load nor announced anything.
  EXPECT_EQ(CountOf(acme, NOTIFY_LIST), 1u);
  EXPECT_EQ(CountOf(acme, NOTIFY_STATE), 1u);
  EXPECT_EQ(CountOf(beta, NOTIFY_STATE), 0u);  // loading one manufacturer leaves the others quiet
  EXPECT_FALSE(acme->GetModified());
  // The adopted models report through the manufacturer.
  EXPECT_EQ(acme->GetItem(1u)->GetEnginePartParent(), acme);

  m_root.Clear();
  // A Load for a manufacturer that is already loaded must be silent. Neither the command nor the
  // next tick may put anything into the root.
  m_manager.Receive(load);
  m_manager.OnClock();
  EXPECT_TRUE(m_root.Items().empty());
}

TEST_F(LoaderTest, BlockingLoadWaitsForARunningLoader) {
  // With 200 models the loading thread has enough work that it is likely still busy when the model
  // is asked for below.
  CPersManufacturer* acme = Factory("Acme", ManufacturerXml("Acme", 200));
  m_root.Clear();
  acme->LoadNonBlocking();
  // Asking for a model while the loader runs must wait for it and take over its result. No tick is
  // given here, so the whole list has to be in place when this call returns.
  CPersModel* first = acme->GetItemWithLoad(0u);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetLabel(), "M0");
  EXPECT_EQ(acme->GetCount(), 200u);
  EXPECT_EQ(CountOf(acme, NOTIFY_STATE), 2u);
  EXPECT_FALSE(acme->GetLoaderRunning());
}

TEST_F(LoaderTest, ModelReaderEdgeCases) {
  // The most subs a model may have is 512. The two models sit on either side of that limit, and
  // the one with 513 is dropped whole, not shortened.
  std::string subs512 = "<model label=\"Cells512\">", subs513 = "<model label=\"Cells513\">";
  for (int i = 0; i < 512; ++i) subs512 += "<sub/>";
  for (int i = 0; i < 513; ++i) subs513 += "<sub/>";
  subs512 += "</model>";
  subs513 += "</model>";
  struct Case {
    const char* label;
    std::string content;
    std::vector<std::string> models;
    TPersManufacturerState state = c_manufacturer_loaded;
  } cases[] = {
      {"Limits", ManufacturerXml("Limits", 0, subs512 + subs513), {"Cells512"}},
      // The element is chosen by the exact label; a case-different one gives no models.
      {"Case", ManufacturerXml("CASE", 2), {}},
      {"Second", "<personalities><manufacturer label=\"Other\"><model label=\"X\"/></manufacturer>"
                 "<manufacturer label=\"Second\"><model label=\"Y\"/></manufacturer></personalities>", {"Y"}},
      // A file that cannot be parsed is not read: it is kept from being written over.
      {"Broken", "<personalities><manufacturer label=\"Broken\"><model label=\"Y\">", {}, c_manufacturer_unread},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CPersManufacturer* m = Factory(c.label, c.content);
    std::vector<std::string> labels;
    // The first call reads the file, and a null model ends the loop. A file that gives no models,
    // or can't be parsed, ends it at index 0 with an empty list.
    for (unsigned int i = 0; CPersModel* model = m->GetItemWithLoad(i); ++i) labels.push_back(model->GetLabel());
    EXPECT_EQ(labels, c.models);
    EXPECT_EQ(m->GetState(), c.state);
  }
  // A manufacturer without a file ends loaded with no models and answers 0.
  CPersManufacturer* missing = m_manager.Add("Missing", true, false);
  m_root.Clear();
  m_manager.Receive(Item(rcp::PersManufacturer, cmd::Load, {m_manager.IndexOf(missing)}));
  ASSERT_TRUE(TickUntilLoaded(missing));
  m_manager.Receive(Item(rcp::PersManufacturer, cmd::GetCount, {m_manager.IndexOf(missing)}));
  ASSERT_EQ(m_root.Replies().size(), 1u);
  EXPECT_EQ(m_root.Replies()[0].GetArgument1().GetUnsigned(), 0u);
}

TEST_F(LoaderTest, RemovalDuringALoadLeavesNoModel) {
  for (int round = 0; round < 5; ++round) {
    CPersManufacturer* big = Factory("Big", ManufacturerXml("Big", 400));
    big->LoadNonBlocking();
    // Rounds 0, 2 and 4 remove at once, round 1 waits 1 ms and round 3 waits 3 ms. The removal so
    // meets the loading thread at different stages of its work.
    if (round % 2) SDL_Delay(static_cast<Uint32>(round));
    m_root.Clear();
    m_manager.Remove(big);
    // A load that outlived the removal would hand over its models or send notifications on a later
    // tick, so a few ticks are given before checking.
    for (int i = 0; i < 5; ++i) m_manager.OnClock();
    EXPECT_EQ(m_manager.GetCount(), 0u);
    EXPECT_EQ(m_manager.GetCountPersonalities(), 0u);
    const auto codes = m_root.Codes(rcp::PersManufacturer);
    EXPECT_TRUE(codes.empty());
    // The removal has put the file aside under this name. Deleting it gives each round the same
    // empty folder to start from.
    fs::remove(Library() / "Factory" / "Big.xml.removed");
  }
}

// Commands that put models into a manufacturer read its file first, so nothing is lost or copied empty.
TEST_F(LoaderTest, CommandsLoadAnUnloadedManufacturerFirst) {
  m_common.Write("Personalities/User/Mine.xml", ManufacturerXml("Mine", 2));
  CPersManufacturer* mine = m_manager.Add("Mine", true, true);
  CPersManufacturer* fab = Factory("Fab", ManufacturerXml("Fab", 3));
  const int at = m_manager.IndexOf(mine);

  // The manufacturer is not loaded yet when the Add arrives. The count of 3 below is the two
  // models of its file and the new one. Without reading the file first, a later save could write a
  // file holding just "New".
  CCmdItem add = Item(rcp::PersManufacturer, cmd::Add, {at});
  add.SetArgument1(CArg(std::string("New")));
  m_manager.Receive(add);
  EXPECT_EQ(mine->GetState(), c_manufacturer_loaded);
  EXPECT_EQ(mine->GetCount(), 3u);

  CCmdItem copy = Item(rcp::PersManufacturer, cmd::Copy, {m_manager.IndexOf(mine)});
  // The first argument is the index of the source manufacturer and the second the index of the
  // model in it, while the item's own index names the target. Model 2 of Fab is "M2", and it lands
  // at index 3, after M0, M1 and "New".
  copy.SetArgument1(CArg(static_cast<unsigned int>(m_manager.IndexOf(fab))));
  copy.SetArgument2(CArg(2u));
  m_manager.Receive(copy);
  EXPECT_EQ(fab->GetState(), c_manufacturer_loaded);
  ASSERT_EQ(mine->GetCount(), 4u);
  EXPECT_EQ(mine->GetItem(3u)->GetLabel(), "M2");

  // Copying a whole unloaded manufacturer copies its models.
  CPersManufacturer* other = Factory("Other", ManufacturerXml("Other", 2));
  // Sent to the manager, Copy takes a whole factory manufacturer and makes a user one under the
  // same label. The source has not been read at this point, so an unprepared copy would come out
  // with 0 models instead of 2.
  CCmdItem whole = Item(rcp::PersManager, cmd::Copy);
  whole.SetArgument1(CArg(static_cast<unsigned int>(m_manager.IndexOf(other))));
  m_manager.Receive(whole);
  CPersManufacturer* copied = m_manager.GetItemUser("Other");
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetCount(), 2u);

  // Saving an unloaded manufacturer keeps its models in the file.
  m_common.Write("Personalities/User/Kept.xml", ManufacturerXml("Kept", 4));
  CPersManufacturer* kept = m_manager.Add("Kept", true, true);
  // Saving writes the file the models still sit in. The save must read them first, or it would
  // replace 4 models with none.
  ASSERT_TRUE(kept->SaveToDefaultPath());
  CPersManager reread(&m_root);
  Point(reread);
  reread.LoadXml(true);
  EXPECT_EQ(reread.GetItemUser("Kept")->GetCountModes(), 4u);
}

}  // namespace

// What the reader clamps or drops in a hostile file is told in one log line for the file; a clean
// file says nothing.
TEST_F(LoaderTest, RepairsWhileReadingAreLoggedOnceAFile) {
  std::string subs600 = "<model label=\"Cells\">";
  for (int i = 0; i < 600; ++i) subs600 += "<sub/>";
  subs600 += "</model>";
  // Each kind of fault occurs once, which is why all expected repairs end in "(1)". In the Latin-1
  // byte of the last label the hex escape ends at the quote after it; a following hex digit would
  // be taken into the escape.
  const std::string hostile =
      "<personalities><manufacturer label=\"Hostile\">"
      "<model label=\"Range\" angle_pan=\"abc\"><mode label=\"A\"><part attribute=\"Dimmer\">"
      "<range function=\"Nonsense\">300,12</range><range>abc</range></part>"
      "<part attribute=\"Wobble\"/><part type=\"Spinner\"/><part/></mode>"
      "<mode label=\"A\"/><mode/></model>"
      "<model><mode label=\"B\"><part attribute=\"Dimmer\"><slot><colour>Red</colour><gobo>G</gobo></slot>"
      "</part></mode></model>"
      "<model label=\"Caf\xE9\"/>" +
      subs600 + "</manufacturer></personalities>";
  CPersManufacturer* hostile_one = Factory("Hostile", hostile);
  CPersManufacturer* clean = Factory("Clean", ManufacturerXml("Clean", 3));
  support::LogCapture log;
  hostile_one->LoadBlocking();
  clean->LoadBlocking();
  const std::string file = (Library() / "Factory" / "Hostile.xml").string();
  EXPECT_EQ(log.Count("with repairs: "), 1u) << log.Text();
  const std::string text = log.Text();
  const std::size_t at = text.find("[Personality] Read \"" + file + "\" with repairs: ");
  ASSERT_NE(at, std::string::npos) << text;
  // The text is cut down to this one line, so a repair logged for another file can't satisfy the
  // checks below. If no line break follows, the rest of the log is taken.
  const std::string line = text.substr(at, text.find('\n', at) - at);
  for (const char* repair :
       {"numbers that did not read (1)", "unknown range functions ignored (1)", "range values above 255 cut to 8 bits (1)",
        "range values that did not read (1)", "parts of an unknown function dropped (1)",
        "parts of an unknown type dropped (1)", "parts without a type dropped (1)", "modes of a label read before dropped (1)",
        "modes without a label (1)", "models without a label (1)", "slots of mixed kinds (the last kind kept) (1)",
        "labels with bytes that are not UTF-8 (kept as they are) (1)", "models with too many subs dropped (1)"})
    EXPECT_NE(line.find(repair), std::string::npos) << repair << "\n" << line;
  // The three are Range, the model without a label and the one whose label is not UTF-8. Faulty
  // parts, modes and labels don't cost a model its place, too many subs do.
  EXPECT_EQ(hostile_one->GetCount(), 3u) << "the model of 600 subs is dropped";
  EXPECT_EQ(clean->GetCount(), 3u);
}

namespace {

// Every file below the folder with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Folders are skipped, so a new empty folder makes no difference to a comparison. The keys are
    // paths relative to the folder, such as "User/Robe.xml".
    if (!entry.is_regular_file()) continue;
    std::string bytes;
    // The assertion that would end the function can't be used here, since GoogleTest allows it
    // only in functions returning void. A failed read is reported and the file is entered with the
    // bytes it got.
    EXPECT_TRUE(files::ReadAll(entry.path(), bytes));
    contents[fs::relative(entry.path(), folder).string()] = bytes;
  }
  return contents;
}

}  // namespace

// Files copied from elsewhere or renamed by hand: a manufacturer is read from the file it was listed
// from, whatever the file is called and whatever its label is, and saved back there.
TEST_F(LibraryTest, AManufacturerIsReadFromAndSavedToTheFileItWasListedFrom) {
  struct Case {
    bool user;
    const char* file;
    const char* label;
    unsigned int models;
  } cases[] = {
      {true, "robe-backup.xml", "Robe", 3},
      {true, "acdc.xml", "AC/DC Lighting", 2},          // a label no file name holds
      {true, "outside.xml", "../../../outside", 1},     // nor this one
      {true, "lower.xml", "LOWER", 2},
      {false, "fab-2024.xml", "Fab", 2},
  };
  for (const Case& c : cases)
    m_common.Write(std::string("Personalities/") + (c.user ? "User/" : "Factory/") + c.file,
                   ManufacturerXml(c.label, c.models));
  m_common.Write("Personalities/version.txt", "1.4.34");
  support::LogCapture log;
  m_manager.Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CPersManufacturer* m = m_manager.GetItem(c.label, c.user);
    ASSERT_NE(m, nullptr);
    // Counting the modes reads the file. Each model has one mode, so the number equals the models
    // written, and a wrong file would show up as another number.
    EXPECT_EQ(m->GetCountModes(), c.models);
    if (!c.user) continue;
    m->Add("Added", -1, false);
  }
  EXPECT_EQ(log.Count("Error loading"), 0u) << log.Text();
  ASSERT_TRUE(m_manager.SaveIfModified());

  const fs::path user = Library() / "User";
  for (const Case& c : cases) {
    if (!c.user) continue;
    SCOPED_TRACE(c.label);
    std::string saved;
    ASSERT_TRUE(files::ReadAll(user / c.file, saved));
    EXPECT_NE(saved.find("label=\"Added\""), std::string::npos);
    // This is the path a file named after the label would have. It must not exist, since the save
    // has to go back to the listed file. For "LOWER" this needs a file system that tells LOWER.xml
    // from lower.xml.
    EXPECT_FALSE(fs::exists(perslabel::PathInFolder(user, c.label, "xml"))) << "no second file for it";
  }
  // Each user manufacturer has one model more than was written, from the added one. Fab is missing
  // because only user manufacturers are listed here.
  EXPECT_EQ(NextStart(),
            (std::vector<std::string>{"../../../outside:2", "AC/DC Lighting:3", "LOWER:3", "Robe:4"}));
}

// Two files of one manufacturer (its label, or its label but for case): one is shown, the same at
// every start, and the other is named in the log; neither is changed, and a save writes the shown one.
TEST_F(LibraryTest, TwoFilesOfOneManufacturerAreLoggedAndLeftAsTheyAre) {
  // A file named after its label exactly is shown before one that isn't. Where that doesn't
  // decide, the first by name is shown, as with a.xml and b.xml, neither of which is called Same.
  // CaseTwin and CASETWIN need a file system that keeps both names apart.
  struct Case {
    const char* first;
    std::string first_content;
    const char* second;
    std::string second_content;
    const char* shown;
    const char* label;
    unsigned int models;
  } cases[] = {
      {"CaseTwin.xml", ManufacturerXml("CaseTwin", 2), "CASETWIN.xml", ManufacturerXml("CASETWIN", 3), "CASETWIN.xml",
       "CASETWIN", 3},  // both named after their labels: the first by name
      {"Robe-old.xml", ManufacturerXml("Robe", 1), "Robe.xml", ManufacturerXml("Robe", 2), "Robe.xml", "Robe",
       2},  // the file named after the label, though listed second
      {"b.xml", ManufacturerXml("Same", 1), "a.xml", ManufacturerXml("Same", 4), "a.xml", "Same", 4},
  };
  for (const Case& c : cases) {
    m_common.Write(std::string("Personalities/User/") + c.first, c.first_content);
    m_common.Write(std::string("Personalities/User/") + c.second, c.second_content);
  }
  m_common.Write("Personalities/version.txt", "1.4.34");
  const auto before = Contents(Library());
  support::LogCapture log;
  m_manager.Load();
  EXPECT_EQ(m_manager.GetCountUser(), 3u);
  const fs::path user = Library() / "User";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CPersManufacturer* m = m_manager.GetItemUser(std::string(c.label));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetLabel(), c.label);
    EXPECT_EQ(m->GetCountModes(), c.models);
    const std::string text = log.Text();
    const std::size_t at = text.find("Manufacturer \"" + std::string(c.label) + "\" is in two files");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_NE(line.find((user / c.first).string()), std::string::npos) << line;
    EXPECT_NE(line.find((user / c.second).string()), std::string::npos) << line;
    EXPECT_NE(line.find("shown from \"" + (user / c.shown).string() + "\""), std::string::npos) << line;
    m->Add("Added", -1, false);
  }
  EXPECT_EQ(log.Count(" is in two files"), 3u);
  // By now the start has run and a model was added to each shown manufacturer. Equal contents show
  // that neither wrote to disk, so changes wait for the save.
  EXPECT_EQ(Contents(Library()), before);

  ASSERT_TRUE(m_manager.SaveIfModified());
  auto after = Contents(Library());
  for (const Case& c : cases) {
    EXPECT_NE(after[std::string("User/") + c.shown], before.at(std::string("User/") + c.shown)) << c.shown;
    // Once the shown file is known to have changed, its old bytes are put back into the snapshot.
    // The comparison after the loop then fails for any other file that was changed, added or lost.
    after[std::string("User/") + c.shown] = before.at(std::string("User/") + c.shown);
  }
  EXPECT_EQ(after, before) << "only the shown files were written";
  EXPECT_EQ(NextStart(), (std::vector<std::string>{"CASETWIN:4", "Robe:3", "Same:5"}));
}

// What the start-up reader refuses and what the model reader cuts is told in the file's repairs line.
TEST_F(LibraryTest, RefusedRootsMissingLabelsAndCutRangeListsAreLoggedOnceAFile) {
  // The first part keeps its first range and loses the other two, hence the 2 in the repairs. The
  // range of the second part names no function and is dropped for another reason, so it is counted
  // apart.
  const std::string ranges =
      "<model label=\"Cut\"><mode label=\"Basic\"><part attribute=\"Dimmer\">"
      "<range function=\"Control\">0,255</range><range function=\"Control\">0,127</range>"
      "<range function=\"Control\">128,255</range></part>"
      "<part attribute=\"Focus\"><range>0,255</range></part></mode></model>";
  struct Case {
    const char* file;
    std::string content;
    std::vector<std::string> repairs;
  } cases[] = {
      {"WrongRoot.xml", "<orlamo><manufacturer label=\"Lost\"/></orlamo>",
       {"roots other than personalities (nothing read) (1)"}},
      {"NoLabels.xml",
       "<personalities><manufacturer/><manufacturer revision=\"2\"/><manufacturer label=\"Kept\"/></personalities>",
       {"manufacturers without a label dropped (2)"}},
      {"Twice.xml", "<personalities><manufacturer label=\"Twice\"/><manufacturer label=\"TWICE\"/></personalities>",
       {"manufacturers of a label read before in the file (the first shown) (1)"}},
      {"Ranges.xml", ManufacturerXml("Ranges", 0, ranges),
       {"ranges beyond the most a part holds dropped (2)", "ranges without a known type dropped (1)"}},
  };
  for (const Case& c : cases) m_common.Write(std::string("Personalities/Factory/") + c.file, c.content);
  m_common.Write("Personalities/version.txt", "1.4.34");
  support::LogCapture log;
  m_manager.Load();
  EXPECT_EQ(Labels(m_manager), (std::vector<std::string>{"F:Kept", "F:Ranges", "F:Twice"}));
  // The faults in Ranges.xml lie inside a model, so they are found when the models are read and
  // not at start-up. The log text is therefore taken after this load.
  m_manager.GetItemFactory("Ranges")->LoadBlocking();
  const std::string text = log.Text();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string start = "[Personality] Read \"" + (Library() / "Factory" / c.file).string() + "\" with repairs: ";
    EXPECT_EQ(log.Count(start), 1u) << text;
    const std::size_t at = text.find(start);
    ASSERT_NE(at, std::string::npos);
    const std::string line = text.substr(at, text.find('\n', at) - at);
    for (const std::string& repair : c.repairs) EXPECT_NE(line.find(repair), std::string::npos) << line;
  }
  const CPersModel* cut = m_manager.GetItemFactory("Ranges")->GetItem(0u);
  ASSERT_NE(cut, nullptr);
  // The first range filled the part, so the two after it were dropped and the model itself was
  // kept.
  EXPECT_EQ(cut->GetItem(0u)->GetItemWheel(0u)->GetCountRange(), 1u);
}

// A file of several manufacturers (as written by hand or by another program): each is read from
// it, and a save, a rename or a removal of one keeps every other one in the file as it was.
TEST_P(LibraryMovesTest, AFileOfSeveralManufacturersKeepsEveryOneThroughSaveRenameAndRemove) {
  m_common.Write("Personalities/User/bundle.xml",
                 "<?xml version=\"1.0\"?><personalities>"
                 "<manufacturer label=\"Alpha\"><model label=\"a0\"/><model label=\"a1\"/></manufacturer>"
                 "<manufacturer label=\"Beta\"><model label=\"b0\"/></manufacturer>"
                 "<manufacturer label=\"Gamma\"><model label=\"g0\"/><model label=\"g1\"/>"
                 "<model label=\"g2\"/></manufacturer>"
                 "</personalities>");
  m_common.Write("Personalities/version.txt", "1.4.34");
  m_manager.Load();
  CPersManufacturer* alpha = m_manager.GetItemUser("Alpha");
  CPersManufacturer* beta = m_manager.GetItemUser("Beta");
  ASSERT_TRUE(alpha && beta);
  // These models have no mode element, and each counts as one mode, so Alpha gives 2.
  EXPECT_EQ(alpha->GetCountModes(), 2u);
  EXPECT_EQ(m_manager.GetItemUser("Gamma")->GetCountModes(), 3u);

  // Alpha is changed and renamed, Beta only renamed and Gamma left alone. The save has to bring
  // all three together in the one file, giving Alpha Two 2 + 1 = 3 models and leaving Gamma its 3.
  alpha->Add("Added", -1, false);
  alpha->SetLabel("Alpha Two", false);
  beta->SetLabel("Beta Two", false);
  const fs::path user = Library() / "User";
  EXPECT_TRUE(fs::exists(user / "bundle.xml")) << "a shared file keeps its name";
  ASSERT_TRUE(m_manager.SaveIfModified());
  EXPECT_EQ(NextStart(), (std::vector<std::string>{"Alpha Two:3", "Beta Two:1", "Gamma:3"}));

  // Taken after the save and before the removal, because the copy kept beside must hold the file
  // as it was just before Gamma was cut out, new labels included.
  const std::string whole = m_common.Read("Personalities/User/bundle.xml");
  support::LogCapture log;
  m_manager.Remove(m_manager.GetItemUser("Gamma"));
  EXPECT_EQ(m_common.Read("Personalities/User/bundle.xml.removed"), whole);
  EXPECT_EQ(log.Count("Removed \"Gamma\" from " + (user / "bundle.xml").string()), 1u) << log.Text();
  EXPECT_EQ(NextStart(), (std::vector<std::string>{"Alpha Two:3", "Beta Two:1"}));
  // Alpha Two must still live in the shared file. A file of its own would give the next start two
  // copies of it.
  EXPECT_FALSE(fs::exists(perslabel::PathInFolder(user, "Alpha Two", "xml")));
}

// A manufacturer made here, or copied from the factory, takes a free name when the one of its label
// holds another manufacturer, a copy passed over or a file the reader refused.
TEST_F(LibraryTest, ANewManufacturerNeverWritesOverAFileItDidNotComeFrom) {
  // Each name is taken in its own way. Robe.xml holds "Other", Broken.xml has a root the reader
  // refuses, and Copy.xml holds a second Twin that is passed over in favour of Twin.xml.
  m_common.Write("Personalities/User/Robe.xml", ManufacturerXml("Other", 2));
  m_common.Write("Personalities/User/Broken.xml", "<library><manufacturer label=\"Broken\"/></library>");
  m_common.Write("Personalities/User/Twin.xml", ManufacturerXml("Twin", 1));
  m_common.Write("Personalities/User/Copy.xml", ManufacturerXml("Twin", 1));
  m_common.Write("Personalities/Factory/Fab.xml", ManufacturerXml("Robe", 3));
  m_common.Write("Personalities/version.txt", "1.4.34");
  m_manager.Load();
  const auto before = Contents(Library());

  CCmdItem copy(rcp::PersManager, cmd::Copy);
  copy.SetArgument1(CArg(static_cast<unsigned int>(m_manager.IndexOf(m_manager.GetItemFactory("Robe")))));
  m_manager.Receive(copy);
  for (const char* label : {"Broken", "Copy"}) {
    CPersManufacturer* made = m_manager.Add(label, false, true);
    // A manufacturer made here has no file to read, so it is marked as loaded before the model is
    // added.
    made->SetState(c_manufacturer_loaded);
    made->Add("Made", -1, false);
  }
  ASSERT_TRUE(m_manager.SaveIfModified());
  const fs::path user = Library() / "User";
  EXPECT_EQ(m_manager.GetItemUser("Robe")->GetPath("xml"), user / "Robe (2).xml");
  EXPECT_EQ(m_manager.GetItemUser("Broken")->GetPath("xml"), user / "Broken (2).xml");
  EXPECT_EQ(m_manager.GetItemUser("Copy")->GetPath("xml"), user / "Copy (2).xml");
  // Goes through the files as they were before the save, the factory ones included, and each must
  // still have its bytes. The new files aren't in this snapshot, so they don't disturb the check.
  for (const auto& [name, bytes] : before) EXPECT_EQ(m_common.Read("Personalities/" + name), bytes) << name;
  EXPECT_EQ(NextStart(),
            (std::vector<std::string>{"Broken:1", "Copy:1", "Other:2", "Robe:3", "Twin:1"}));
}

// Renaming or removing a manufacturer puts aside the other copies of it that the start passed over,
// which the next start would otherwise list under the old label.
TEST_P(LibraryMovesTest, RenamingOrRemovingPutsAsideTheCopiesPassedOver) {
  m_common.Write("Personalities/User/Robe.xml", ManufacturerXml("Robe", 2));
  m_common.Write("Personalities/User/robe-old.xml", ManufacturerXml("Robe", 1));
  m_common.Write("Personalities/User/Case.xml", ManufacturerXml("Case", 2));
  m_common.Write("Personalities/User/case-old.xml", ManufacturerXml("Case", 1));
  m_common.Write("Personalities/User/Gone.xml", ManufacturerXml("Gone", 2));
  // This copy spells its label in capitals. Removing "Gone" must put it aside as well, since
  // labels match ignoring case and the next start would otherwise list "GONE".
  m_common.Write("Personalities/User/gone-old.xml", ManufacturerXml("GONE", 1));
  m_common.Write("Personalities/version.txt", "1.4.34");
  m_manager.Load();
  const fs::path user = Library() / "User";
  const std::string gone_old = m_common.Read("Personalities/User/gone-old.xml");
  support::LogCapture log;

  // After this rename robe-old.xml is the last file labelled "Robe". Left in place, it would come
  // back at the next start as a second manufacturer with 1 model.
  m_manager.GetItemUser("Robe")->SetLabel("Robe Two", false);
  // Still a copy of it under the new label: the next start passes it over again.
  m_manager.GetItemUser("Case")->SetLabel("CASE", false);
  m_manager.Remove(m_manager.GetItemUser("Gone"));
  ASSERT_TRUE(m_manager.SaveIfModified());

  EXPECT_TRUE(fs::exists(user / "Robe Two.xml"));
  EXPECT_FALSE(fs::exists(user / "robe-old.xml"));
  EXPECT_TRUE(fs::exists(user / "robe-old.xml.removed"));
  EXPECT_TRUE(fs::exists(user / "case-old.xml"));
  EXPECT_EQ(m_common.Read("Personalities/User/gone-old.xml.removed"), gone_old);
  // The two are robe-old.xml and gone-old.xml. The copy of Case is left alone because its label
  // still matches "CASE" ignoring case.
  EXPECT_EQ(log.Count("held another copy of"), 2u) << log.Text();
  // CASE has 2 models, so it was read from the renamed file and not from case-old.xml, which has
  // 1. Neither "Robe" nor "Gone" is listed again.
  EXPECT_EQ(NextStart(), (std::vector<std::string>{"CASE:2", "Robe Two:2"}));
}
