/*
 * Runs a colour manager on real folders: the tests write XML files, build a manager, and check the
 * libraries, log lines and engine items that follow. Construction only brings the Factory copy up
 * to date with the shipped files; libraries appear with Load, which reads Factory before User, and
 * that order decides which of two equal labels is found. The later tests work by command and
 * direct call, up to one where reader threads resolve colours during the changes. Engine items
 * pile up until Take removes them, so the notice from loading must be drained before a test counts
 * others.
 */
#include "personality/ColourManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "tests/personality/ColourFixture.h"

namespace fs = std::filesystem;
using namespace colourtest;

namespace {

const CColour8 c_orange(255, 128, 0, 255);
const CColour8 c_black(0, 0, 0, 255);

// The library must not be null, so tests that look one up by name or size rely on it being there.
std::vector<std::string> Labels(const CColourLibrary* library) {
  std::vector<std::string> labels;
  for (unsigned i = 0; i < library->GetCount(); ++i) labels.push_back(library->GetItem(i)->GetLabel());
  return labels;
}

class ColourFiles : public ColourFolders {
 protected:
  void SetUp() override {
    ColourFolders::SetUp();
    // A refresh replaces the whole Factory folder and would wipe the files these tests put there.
    // Marking the copy as current keeps the constructor from starting one.
    UpToDate();
  }
  void Factory(const std::string& name, const std::string& content) { m_common.Write("Colours/Factory/" + name, content); }
  // The name may contain a subfolder, as in "Deeper/inner.xml".
  void User(const std::string& name, const std::string& content) { m_common.Write("Colours/User/" + name, content); }
};

TEST_F(ColourFiles, LibrariesMergeByLabelIgnoringCaseFactoryFirst) {
  Factory("Standard.xml", ColourFile({{"label=\"Standard\"", {{"Red", "#FF0000"}, {"Green", "#00FF00"}}}}));
  // STANDARD joins the library already read from Factory, whose label spelling and missing palette
  // flag stay as they are. Its colours are appended even where a label repeats, so the second Red
  // ends up at position 3.
  User("Mine.xml", ColourFile({{"label=\"STANDARD\" palette=\"true\"", {{"Blue", "#0000FF"}, {"Red", "#800000"}}},
                               {"label=\"Extra\"", {{"Grey", "#808080"}}}}));
  auto manager = Loaded();
  ASSERT_EQ(manager->GetCount(), 2u);
  const CColourLibrary* standard = manager->GetItem(0u);
  EXPECT_EQ(standard->GetLabel(), "Standard");
  EXPECT_FALSE(standard->GetPalette());
  EXPECT_EQ(Labels(standard), (std::vector<std::string>{"Red", "Green", "Blue", "Red"}));
  EXPECT_EQ(manager->GetItem("extra"), manager->GetItem(1u));
  EXPECT_EQ(manager->GetCountPalette(), 0u);
  // The factory's Red comes first, so the label resolves to it.
  EXPECT_EQ(manager->StringToColour("RED"), CColour8(255, 0, 0, 255));
  // Looking up by value reaches the second Red, #800000 or 128, 0, 0, which the label alone does
  // not.
  EXPECT_EQ(manager->GetItemColour(CColour8(128, 0, 0, 255)), standard->GetItem(3u));
}

TEST_F(ColourFiles, OnlyTheLowerCaseTrueMakesAPaletteAndPalettesStayOutOfSight) {
  // The file order is Loud, then palettes of 3, 2 and 1 colours. "TRUE" is not accepted as true,
  // so Loud becomes an ordinary library, and the two palettes named Wheel stay separate.
  Factory("A.xml", ColourFile({{"label=\"Loud\" palette=\"TRUE\"", {{"Pink", "#FF00FF"}}},
                               {"label=\"Wheel\" palette=\"true\"", {{"W1", "#010101"}, {"W2", "#020202"}, {"W3", "#030303"}}},
                               {"label=\"Wheel\" palette=\"true\"", {{"V1", "#040404"}, {"V2", "#050505"}}},
                               {"label=\"Secret\" palette=\"true\"", {{"Hidden", "#FF8000"}}}}));
  auto manager = Loaded();
  ASSERT_EQ(manager->GetCount(), 1u);
  EXPECT_EQ(manager->GetItem(0u)->GetLabel(), "Loud");
  // Palettes are never merged and are sorted by size, fewest first.
  ASSERT_EQ(manager->GetCountPalette(), 3u);
  EXPECT_EQ(manager->GetItemPalette(0u)->GetLabel(), "Secret");
  // GetPalette takes a number of colours, GetItemPalette a position in the sorted list. Sizes 1, 2
  // and 3 are present here, so asking for 8 gives null.
  EXPECT_EQ(Labels(manager->GetPalette(2)), (std::vector<std::string>{"V1", "V2"}));
  EXPECT_EQ(Labels(manager->GetPalette(3)), (std::vector<std::string>{"W1", "W2", "W3"}));
  EXPECT_EQ(manager->GetPalette(8), nullptr);
  EXPECT_EQ(manager->GetItemPalette(3u), nullptr);
  EXPECT_TRUE(manager->GetItemPalette(1u)->GetPalette());
  // A palette is not in the manager's ordinary list and so has no index there; its position comes
  // from IndexOfPalette.
  EXPECT_EQ(manager->GetItemPalette(1u)->GetIndex(), -1);
  EXPECT_EQ(manager->IndexOfPalette(manager->GetPalette(3)), 2);
  EXPECT_EQ(manager->IndexOfPalette(manager->GetItem(0u)), -1);
  EXPECT_EQ(manager->GetItem("Wheel"), nullptr);
  EXPECT_EQ(manager->GetItemColour("Hidden"), nullptr);
  EXPECT_EQ(manager->StringToColour("Hidden"), c_black);
  EXPECT_EQ(manager->GetCountColours(), 1u);

  // Discards the notice from loading, so that the answer to GetCount is the only item left.
  m_engine.Clear();
  CCmdItem count(rcp::ColourManager, cmd::GetCount);
  manager->Receive(count);
  const auto answers = m_engine.Take();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(static_cast<unsigned>(answers[0].GetArgument()), 1u);
  EXPECT_EQ(answers[0].GetArgument().GetType(), atUnsigned);
  EXPECT_EQ(answers[0].GetRecepient(), rcp::ColourManager);
  EXPECT_EQ(answers[0].GetCommand(), cmd::GetCount);
}

TEST_F(ColourFiles, PaletteElementWithAnOrdinaryLabelFillsTheOrdinaryLibrary) {
  // The label is matched against the ordinary libraries before the palette flag counts: "basic"
  // finds Basic, so Blue goes there and no palette is made.
  Factory("A.xml", ColourFile({{"label=\"Basic\"", {{"Red", "#FF0000"}}},
                               {"label=\"basic\" palette=\"true\"", {{"Blue", "#0000FF"}}}}));
  auto manager = Loaded();
  ASSERT_EQ(manager->GetCount(), 1u);
  EXPECT_EQ(manager->GetCountPalette(), 0u);
  EXPECT_EQ(Labels(manager->GetItem(0u)), (std::vector<std::string>{"Red", "Blue"}));
}

TEST_F(ColourFiles, ColourTextsAndTheRunningValue) {
  struct Case {
    const char* label;
    const char* text;
    CColour8 expected;
  };
  // A text that cannot be read repeats the last value that could. Blue sets 0000FF, which the too
  // short "#FF80" repeats; Upper sets FF8000, which the seven digits and the empty text repeat. A
  // code needs a prefix of #, 0x or 0X and exactly six digits, so the bare "ff8000" is not one.
  const Case cases[] = {
      {"First bad", "ff8000", c_black},  // nothing read yet: opaque black
      {"Hash", "#ff8000", c_orange},
      {"Blue", "0x0000FF", CColour8(0, 0, 255, 255)},
      {"Five digits", "#FF80", CColour8(0, 0, 255, 255)},  // keeps the colour before it
      {"Upper", "0XFF8000", c_orange},
      {"Blank around", "  0xFF8000  ", c_orange},
      {"Seven digits", "0x1234567", c_orange},
      {"Empty", "", c_orange},
  };
  Library library{"label=\"Codes\"", {}};
  for (const Case& c : cases) library.colours.push_back({c.label, c.text});
  // The running value crosses library elements but not files.
  Factory("A.xml", ColourFile({library, {"label=\"Next\"", {{"Carried", "nonsense"}}}}));
  Factory("B.xml", ColourFile({{"label=\"Other file\"", {{"Fresh", "nonsense"}}}}));
  auto manager = Loaded();
  const CColourLibrary* codes = manager->GetItem("Codes");
  ASSERT_NE(codes, nullptr);
  // Stops here on a wrong count, since the loop below would otherwise dereference colours that do
  // not exist.
  ASSERT_EQ(codes->GetCount(), std::size(cases));
  for (unsigned i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(codes->GetItem(i)->GetColour(), cases[i].expected) << cases[i].label;
  // Codes ends on orange, so the unreadable text in Next yields orange, while B.xml starts again
  // from opaque black.
  EXPECT_EQ(manager->StringToColour("carried"), c_orange);
  EXPECT_EQ(manager->StringToColour("fresh"), c_black);
}

TEST_F(ColourFiles, MissingLabelsAndTextsAreReadAsEmpty) {
  // Checks which parts of the tree count. Any element inside a library is taken as a colour,
  // whatever its name, while loose text and comments are skipped. A library outside "libraries" is
  // not read.
  Factory("A.xml",
          "<show><libraries>"
          "<library label=\"L\"><colour label=\"\">#010203</colour><colour label=\"colour 02\">#000001</colour>"
          "<colour>#FFFFFF</colour><colour label=\"Empty\"/>"
          "text between<!-- comment --></library>"
          "<library><tint label=\"Nameless\">0x00FF00</tint></library>"
          "</libraries><other><library label=\"Skipped\"/></other></show>");
  auto manager = Loaded();
  ASSERT_EQ(manager->GetCount(), 2u);
  // An empty and a missing label both get a generated one. The third colour becomes 03 because
  // "colour 02" already takes 02, ignoring case.
  EXPECT_EQ(Labels(manager->GetItem(0u)),
            (std::vector<std::string>{"Colour 01", "colour 02", "Colour 03", "Empty"}));
  // The element without text repeats the value before it, #FFFFFF.
  EXPECT_EQ(manager->GetItem(0u)->GetItem(3u)->GetColour(), CColour8(255, 255, 255, 255));
  EXPECT_EQ(manager->GetItem(1u)->GetLabel(), "");
  EXPECT_EQ(manager->StringToColour("nameless"), CColour8(0, 255, 0, 255));
}

TEST_F(ColourFiles, OnlyXmlFilesDirectlyInTheFoldersAreRead) {
  // The extension is compared without regard to case, subfolders are not entered, and a file whose
  // root element is not "show" contributes nothing.
  User("colours.XML", ColourFile({{"label=\"Upper\"", {{"A", "#000001"}}}}));
  User("Deeper/inner.xml", ColourFile({{"label=\"Inner\"", {{"B", "#000002"}}}}));
  User("notes.txt", ColourFile({{"label=\"Text\"", {{"C", "#000003"}}}}));
  User("noshow.xml", "<colours><libraries><library label=\"NoShow\"/></libraries></colours>");
  auto manager = Loaded();
  ASSERT_EQ(manager->GetCount(), 1u);
  EXPECT_EQ(manager->GetItem(0u)->GetLabel(), "Upper");
  EXPECT_EQ(LogLines().size(), 2u);  // the loading lines; the file without "show" is not logged
}

TEST_F(ColourFiles, BadFilesAreLoggedAndSkipped) {
  const fs::path broken = m_common.Write("Colours/Factory/Broken.xml", "<show><libraries><library label=\"X\">");
  const fs::path huge = m_common.Write("Colours/Factory/Huge.xml", "");
  // One byte above the limit is the smallest size that must be refused. Resizing reaches it
  // without building the content in memory.
  fs::resize_file(huge, CColourManager::c_max_file + 1);
  User("Good.xml", ColourFile({{"label=\"Good\"", {{"Red", "#FF0000"}}}}));
  auto manager = Loaded();
  ASSERT_EQ(manager->GetCount(), 1u);
  EXPECT_EQ(manager->GetItem(0u)->GetLabel(), "Good");
  EXPECT_TRUE(Logged("Error loading file \"" + huge.string() + "\", error = \"File too large\""));
  // The end of this message is the parser's own wording, so only the beginning of the line is
  // compared; rfind with position 0 is a prefix test.
  bool broken_logged = false;
  for (const std::string& line : LogLines())
    broken_logged |= line.rfind("Error loading file \"" + broken.string() + "\", error = \"", 0) == 0;
  EXPECT_TRUE(broken_logged);
}

TEST_F(ColourFiles, LoadReportsOrdinaryLibrariesAndClearsTheirModifiedFlags) {
  Factory("A.xml", ColourFile({{"label=\"One\"", {{"A", "#000001"}, {"B", "#000002"}}},
                               {"label=\"Two\"", {{"C", "#000003"}}},
                               {"label=\"Pal\" palette=\"true\"", {{"D", "#000004"}}}}));
  auto manager = Loaded();
  // The summary counts ordinary libraries only: A, B and C make three colours, and D in the
  // palette is left out.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Loading from \"" + ColoursFolder().string() + "\"",
                                                  "2 families loaded (3 colours)"}));
  const auto items = m_engine.Take();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(IsNotify(items[0], rcp::ColourManager, 3));
  EXPECT_FALSE(manager->GetModified());
  EXPECT_FALSE(manager->GetItem(0u)->GetItem(0u)->GetModified());
  // Loading leaves the palette flagged, yet the manager reports itself unmodified, so palettes do
  // not count towards its state.
  EXPECT_TRUE(manager->GetItemPalette(0u)->GetModified());

  // A second Load adds to what is there.
  manager->Load();
  // One is found again by its label and grows from 2 to 4 colours; the palette is never merged and
  // appears a second time.
  EXPECT_EQ(manager->GetItem(0u)->GetCount(), 4u);
  EXPECT_EQ(manager->GetCountPalette(), 2u);
}

TEST_F(ColourFolders, ShippedColoursAreCopiedAndRead) {
  // No version record exists yet, so the constructor itself copies the shipped files; the checks
  // before Load look at the result of that.
  auto manager = std::make_unique<CColourManager>(&m_engine, std::string(BRAKFELD_SOURCE_DIR) + "/resources", Common());
  EXPECT_EQ(manager->GetPathShipped(), fs::path(BRAKFELD_SOURCE_DIR) / "resources" / "colours");
  EXPECT_TRUE(fs::exists(ColoursFolder() / "Factory" / "Standard.xml"));
  EXPECT_FALSE(fs::exists(ColoursFolder() / "Factory" / "LICENSE-OFL"));
  EXPECT_TRUE(fs::is_directory(ColoursFolder() / "User"));
  EXPECT_EQ(m_common.Read("Colours/version.txt"), "1.4.34");
  manager->Load();
  ASSERT_EQ(manager->GetCount(), 1u);
  EXPECT_EQ(manager->GetItem(0u)->GetLabel(), "Standard");
  // Counts the colours of the ordinary library only, not those of palettes such as Primary. Adding
  // or removing a colour in the shipped Standard.xml changes this number, here and in the restore
  // test below.
  EXPECT_EQ(manager->GetCountColours(), 149u);
  EXPECT_EQ(manager->StringToColour("amber"), CColour8(255, 191, 0, 255));
  ASSERT_NE(manager->GetPalette(8), nullptr);
  EXPECT_EQ(manager->GetPalette(8)->GetLabel(), "Primary");
}

// The factory copy is only a copy: a truncated or emptied Standard.xml is put back from the shipped
// one at the next load, with a log line, instead of leaving the program without colours.
TEST_F(ColourFolders, ABrokenFactoryFileIsRestoredFromTheShippedOne) {
  const fs::path shipped = fs::path(BRAKFELD_SOURCE_DIR) / "resources";
  const fs::path standard = ColoursFolder() / "Factory" / "Standard.xml";
  std::string whole;
  {
    // Built only for its constructor, which makes the Factory copy and writes the version record.
    // The text read here is the reference for the restored file.
    CColourManager first(&m_engine, shipped, Common());
    whole = m_common.Read("Colours/Factory/Standard.xml");
  }
  // Guards the loop: if the copy had failed, both broken variants would be empty and the
  // comparison would prove nothing.
  ASSERT_GT(whole.size(), 1000u);
  for (const std::string& broken : {whole.substr(0, whole.size() / 3), std::string()}) {
    SCOPED_TRACE(broken.size());
    m_common.Write("Colours/Factory/Standard.xml", broken);
    // The version record is current by now, so construction copies nothing and the repair has to
    // happen in Load.
    auto manager = std::make_unique<CColourManager>(&m_engine, shipped, Common());
    manager->Load();
    EXPECT_EQ(manager->GetCountColours(), 149u);
    EXPECT_EQ(m_common.Read("Colours/Factory/Standard.xml"), whole);
    EXPECT_EQ(Count("Restored " + standard.string() + " from " + (shipped / "colours" / "Standard.xml").string()), 1u);
    m_log.reset();  // the old capture first: it hands the log back to what was there before it
    m_log = std::make_unique<support::LogCapture>();
  }
  // A broken file the program did not ship stays as it is, logged once.
  const fs::path own = m_common.Write("Colours/Factory/Own.xml", "<show><libraries>");
  auto manager = std::make_unique<CColourManager>(&m_engine, shipped, Common());
  manager->Load();
  EXPECT_EQ(m_common.Read("Colours/Factory/Own.xml"), "<show><libraries>");
  EXPECT_EQ(manager->GetCountColours(), 149u);
  // One line for the start of loading, one for the error in Own.xml and one for the summary.
  EXPECT_EQ(LogLines().size(), 3u);
}

TEST_F(ColourFolders, RefreshOnlyWhenTheVersionRecordIsMissingOrOlder) {
  m_resources.Write("colours/New.xml", ColourFile({{"label=\"New\"", {{"A", "#000001"}}}}));
  struct Case {
    const char* record;  // nullptr: no record
    bool refreshed;
  };
  // The parts of a version are compared as numbers: 9 is below 34, so 1.4.9 is older than 1.4.34,
  // although a text comparison would say the opposite. An equal or newer record leaves the copy
  // alone and is not rewritten.
  const Case cases[] = {{nullptr, true}, {"1.4.9", true}, {"1.3.99", true},
                        {"1.4.34", false}, {"1.4.35", false}, {"2.0.0", false}};
  for (const Case& c : cases) {
    // Each case starts from an empty folder, so neither the record nor the files of the one before
    // can influence it.
    fs::remove_all(ColoursFolder());
    m_common.Write("Colours/Factory/Old.xml", ColourFile({{"label=\"Old\"", {}}}));
    if (c.record) m_common.Write("Colours/version.txt", c.record);
    const std::string record = c.record ? c.record : "none";
    // The log keeps growing over the cases, so only the increase is checked: one more line with a
    // refresh, none without.
    const std::size_t copies_before = Count("Copying files from " + (Resources() / "colours").string());
    CColourManager manager(&m_engine, Resources(), Common());
    EXPECT_EQ(fs::exists(ColoursFolder() / "Factory" / "New.xml"), c.refreshed) << record;
    EXPECT_EQ(fs::exists(ColoursFolder() / "Factory" / "Old.xml"), !c.refreshed) << record;
    EXPECT_EQ(m_common.Read("Colours/version.txt"), c.refreshed ? "1.4.34" : record) << record;
    EXPECT_EQ(Count("Copying files from " + (Resources() / "colours").string()), copies_before + c.refreshed)
        << record;
  }
  // An explicit refresh runs whatever the record says; CopyToUserDir asks the record first.
  CColourManager manager(&m_engine, Resources(), Common());
  // The last case left the record at 2.0.0, so New.xml is absent and the constructor above did not
  // copy it. CopyToUserDir respects that record, while CopyFilesToUserDirectory copies regardless.
  fs::remove(ColoursFolder() / "Factory" / "New.xml");
  manager.CopyToUserDir();
  EXPECT_FALSE(fs::exists(ColoursFolder() / "Factory" / "New.xml"));
  EXPECT_TRUE(manager.CopyFilesToUserDirectory());
  EXPECT_TRUE(fs::exists(ColoursFolder() / "Factory" / "New.xml"));
}

TEST_F(ColourFolders, CapitalisedShippedFolderIsTheFallback) {
  // Only the capitalised folder exists here, so the manager has to settle for it. With no version
  // record its file is copied and then loaded.
  m_resources.Write("Colours/Capital.xml", ColourFile({{"label=\"Capital\"", {{"A", "#000001"}}}}));
  auto manager = Loaded();
  EXPECT_EQ(manager->GetPathShipped(), Resources() / "Colours");
  EXPECT_NE(manager->GetItem("Capital"), nullptr);
}

TEST_F(ColourFolders, IncompleteRefreshKeepsTheOldCopyAndWritesNoVersion) {
  m_resources.Write("colours/New.xml", ColourFile({{"label=\"New\"", {{"A", "#000001"}}}}));
  const fs::path huge = m_resources.Write("colours/Huge.xml", "");
  fs::resize_file(huge, CColourManager::c_max_file + 1);
  // Older than the program, so a refresh starts; the oversized file then makes it fail as a whole.
  m_common.Write("Colours/version.txt", "1.4.9");
  m_common.Write("Colours/Factory/Old.xml", ColourFile({{"label=\"Old\"", {}}}));
  {
    auto manager = Loaded();
    EXPECT_EQ(m_common.Read("Colours/version.txt"), "1.4.9");
    EXPECT_NE(manager->GetItem("Old"), nullptr);
    // New.xml could have been copied, but a partial set is not taken over. The old version record
    // stays too, since it is what makes the next start try again.
    EXPECT_EQ(manager->GetItem("New"), nullptr);
    EXPECT_FALSE(fs::exists(ColoursFolder() / "Factory.staging"));
    EXPECT_TRUE(Logged("Failed to copy file: " + huge.string()));
  }
  // The next start tries again; once every file copies, the new copy replaces the old one.
  fs::remove(huge);
  auto manager = Loaded();
  EXPECT_EQ(m_common.Read("Colours/version.txt"), "1.4.34");
  EXPECT_EQ(manager->GetItem("Old"), nullptr);
  EXPECT_NE(manager->GetItem("New"), nullptr);
}

TEST_F(ColourFiles, StringToColourAndColourToString) {
  // Both libraries have a white, with different values, so the result shows which one is found:
  // the first library's, 254 in each channel.
  Factory("A.xml", ColourFile({{"label=\"First\"", {{"Red", "#FF0000"}, {"White", "#FEFEFE"}}},
                               {"label=\"Second\"", {{"WHITE", "#FFFFFF"}, {"Teal", "#008080"}}}}));
  auto manager = Loaded();
  struct Case {
    const char* text;
    CColour8 expected;
  };
  // Anything that is neither a known label nor a valid code gives opaque black, including
  // "#FF80000" with its seven digits.
  const Case cases[] = {
      {"red", CColour8(255, 0, 0, 255)},       {"white", CColour8(254, 254, 254, 255)},
      {"teal", CColour8(0, 128, 128, 255)},    {"#FF8000", c_orange},
      {"0xff8000", c_orange},                  {"Orange", c_black},
      {"", c_black},                           {"#FF80000", c_black},
  };
  for (const Case& c : cases) EXPECT_EQ(manager->StringToColour(c.text), c.expected) << c.text;
  // The text carries no alpha, so 17 is lost. A colour that has a label, such as Red, is still
  // written as a code.
  EXPECT_EQ(manager->ColourToString(CColour8(255, 128, 0, 17)), "0xFF8000");
  EXPECT_EQ(manager->ColourToString(CColour8(255, 0, 0, 255)), "0xFF0000");
}

TEST_F(ColourFiles, ManagerCommands) {
  auto manager = Loaded();
  m_engine.Take();
  // Clear of an empty manager sends nothing.
  manager->Receive(CCmdItem(rcp::ColourManager, cmd::Clear));
  EXPECT_TRUE(m_engine.Take().empty());

  manager->Receive(CCmdItem(rcp::ColourManager, cmd::Add));
  ASSERT_EQ(manager->GetCount(), 1u);
  EXPECT_EQ(manager->GetItem(0u)->GetLabel(), "Library01");
  EXPECT_TRUE(manager->GetModified());
  auto items = m_engine.Take();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(IsNotify(items[0], rcp::ColourManager, 3));

  manager->SetModified(false);
  // A silent rename sends nothing, but the manager must still report the change. The lower-case
  // label also has to keep number 01 taken for the two Add commands that follow.
  manager->GetItem(0u)->SetLabel("library01", true);
  EXPECT_TRUE(manager->GetModified());  // through the library
  manager->Receive(CCmdItem(rcp::ColourManager, cmd::Add));
  manager->Receive(CCmdItem(rcp::ColourManager, cmd::Add));
  EXPECT_EQ(manager->GetItem(1u)->GetLabel(), "Library02");
  EXPECT_EQ(manager->GetItem(2u)->GetLabel(), "Library03");
  m_engine.Take();

  // Commands outside the table and other recipients do nothing.
  for (TCmdCommand command : {cmd::Remove, cmd::Reload, cmd::GetLabel}) {
    CCmdItem item(rcp::ColourManager, command);
    // A label that exists is supplied, so an unwanted Remove would show in the count below.
    item.SetArgument(CArg("Library01"));
    manager->Receive(item);
  }
  manager->Receive(CCmdItem(rcp::PersManager, cmd::Clear));
  EXPECT_EQ(manager->GetCount(), 3u);
  EXPECT_TRUE(m_engine.Take().empty());

  manager->Receive(CCmdItem(rcp::ColourManager, cmd::Clear));
  EXPECT_EQ(manager->GetCount(), 0u);
  items = m_engine.Take();
  // Each library reports its release (out of the list by then), then the manager its list.
  ASSERT_EQ(items.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(IsNotify(items[i], rcp::ColourLibrary, 6, -1));
  EXPECT_TRUE(IsNotify(items[3], rcp::ColourManager, 3));
}

TEST_F(ColourFiles, DestructionReleasesEverythingAfterTheList) {
  Factory("A.xml", ColourFile({{"label=\"One\"", {{"A", "#000001"}}}, {"label=\"Pal\" palette=\"true\"", {}}}));
  auto manager = Loaded();
  m_engine.Take();
  manager.reset();
  // The order is fixed: ordinary libraries first, then the notice for the emptied list, then the
  // palettes, and the manager's own release with code 6 at the very end.
  const auto items = m_engine.Take();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_TRUE(IsNotify(items[0], rcp::ColourLibrary, 6, -1));
  EXPECT_TRUE(IsNotify(items[1], rcp::ColourManager, 3));
  EXPECT_TRUE(IsNotify(items[2], rcp::ColourLibrary, 6, -1));  // the palette
  EXPECT_TRUE(IsNotify(items[3], rcp::ColourManager, 6));
}

TEST_F(ColourFiles, MoveLibrariesStopsAtTheEnds) {
  auto manager = Loaded();
  for (int i = 0; i < 3; ++i) manager->Add();
  m_engine.Take();
  manager->SetModified(false);
  CColourLibrary* last = manager->GetItem(2u);
  // Position 2 is already the last of three, so offset 5 leads nowhere and must neither notify nor
  // set the modified flag.
  manager->Move(last, 5);
  manager->Move(nullptr, -1);
  manager->Move(manager->GetItem(0u), 0);
  EXPECT_TRUE(m_engine.Take().empty());
  EXPECT_FALSE(manager->GetModified());
  // From position 2 the target would be -3 and is held at 0; the other two libraries each shift
  // down by one.
  manager->Move(last, -5);
  EXPECT_EQ(manager->IndexOf(last), 0);
  EXPECT_EQ(manager->GetItem(1u)->GetLabel(), "Library01");
  const auto items = m_engine.Take();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(IsNotify(items[0], rcp::ColourManager, 3));
  EXPECT_TRUE(manager->GetModified());
}

// Loading threads resolve colours while the engine thread changes the libraries by command. Run under
// ThreadSanitizer to check the lock; everywhere else it checks that every answer is a value the
// libraries held at some moment.
TEST_F(ColourFiles, ResolvingOnOtherThreadsWhileTheEngineChangesTheLibraries) {
  Factory("A.xml", ColourFile({{"label=\"Base\"", {{"Red", "#FF0000"}, {"Green", "#00FF00"}}}}));
  auto manager = Loaded();
  const CColour8 red(255, 0, 0, 255), dark(128, 0, 0, 255);
  std::atomic<bool> stop{false};
  // Readers only count wrong answers, and the main thread checks the total after joining them. The
  // lookups counter, shared by all four, holds back the changes until four lookups are done and
  // the stop until there are 100.
  std::atomic<unsigned> wrong{0}, lookups{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        const CColour8 value = manager->StringToColour("red");
        // Even rounds set the dark red and odd rounds the bright one. Black is valid too: it is
        // the answer between Clear and the reload, when no library has the label.
        if (!(value == red || value == dark || value == c_black)) ++wrong;
        if (manager->StringToColour("#FF8000") != c_orange) ++wrong;
        if (manager->ColourToString(red) != "0xFF0000") ++wrong;
        // These libraries never hold more than three colours together, so a large count can only
        // come from reading a list in the middle of a change.
        if (manager->GetCountColours() > 1000) ++wrong;
        ++lookups;
      }
    });
  }
  while (lookups.load() < 4) std::this_thread::yield();
  for (int round = 0; round < 300; ++round) {
    // Looked up again in every round, because Base moves. The new library is appended and moved up
    // by one, which pushes Base back to the end: to index 1 after the first round, 2 after the
    // second.
    const int base = manager->IndexOf(manager->GetItem("Base"));
    CCmdItem colour(rcp::Colour, cmd::SetColour);
    colour.SetIndex(base);
    colour.SetIndexSub(0);
    colour.SetArgument(CArg(round % 2 ? red : dark));
    manager->Receive(colour);
    CCmdItem rename(rcp::Colour, cmd::SetLabel);
    rename.SetIndex(base);
    rename.SetIndexSub(1);
    rename.SetArgument(CArg(round % 2 ? "Green" : "Lime"));
    manager->Receive(rename);
    CCmdItem add(rcp::ColourLibrary, cmd::Add);
    add.SetIndex(base);
    manager->Receive(add);
    CCmdItem remove(rcp::ColourLibrary, cmd::Remove);
    remove.SetIndex(base);
    // Red and Green hold positions 0 and 1, so 2 is the colour just added, and the library returns
    // to two colours.
    remove.SetArgument(CArg(2u));
    manager->Receive(remove);
    manager->Add();
    manager->Move(manager->GetItem(manager->GetCount() - 1), -1);
    // True in rounds 49, 99 and so on up to 299, the last one. The loop therefore ends on a fresh
    // reload, which is why the final check can expect the bright red of the file.
    if (round % 50 == 49) {
      manager->Clear();
      manager->LoadFile(ColoursFolder() / "Factory" / "A.xml");
    }
  }
  while (lookups.load() < 100) std::this_thread::yield();
  // Must be set before joining, since the readers loop until they see it. The join in turn must
  // come before the function returns, because the threads use its local variables by reference.
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(wrong.load(), 0u);
  EXPECT_EQ(manager->StringToColour("red"), red);
}

}  // namespace
