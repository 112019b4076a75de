// A manufacturer whose file could not be read, at the start or when it was first chosen, whatever
// lies in the file's place (a file unreadable, damaged or gone, a named pipe, a folder, a link
// loop): it is listed as not read with the file and the reason, in the log as well; nothing of it is
// saved, renamed, copied or exported, every other file and the earlier export stay byte for byte as
// they were, and the quit keeps only what was made in it; its removal puts what lies there aside,
// and once its file can be read again it is read.
#include <gtest/gtest.h>

#include <SDL_timer.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/CmdItem.h"
#include "core/Files.h"
#include "core/Reason.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersModel.h"
#include "tests/personality/FakeRoot.h"
#include "tests/personality/LibraryFolder.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SpoiledFile.h"

namespace fs = std::filesystem;

using support::Spoil;
using support::SpoiledFile;
using testpers::CLibrary;
using testpers::Item;
using testpers::ManufacturerElement;

namespace {

enum class When { AtStart, WhenChosen };

std::string EverywhereFile(const std::string& element) {
  return "<?xml version=\"1.0\"?>\n<personalities>\n" + element + "\n</personalities>\n";
}

// The regular files of a folder by name, with their bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::string bytes;
    if (files::ReadAll(entry.path(), bytes)) files[entry.path().filename().string()] = bytes;
  }
  return files;
}

// Acme (two models) and Beta (one), each in a file of its own, and an export of both written. Acme's
// file is spoiled `how`, before the start or once Acme is asked for as the browser asks when it is
// chosen; the log is taken from before the start.
class CSpoiledLibrary {
 public:
  CSpoiledLibrary(When when, Spoil how) {
    lib.Lay("Acme.xml", EverywhereFile(ManufacturerElement("Acme", {"a0", "b0"})));
    lib.Lay("Beta.xml", EverywhereFile(ManufacturerElement("Beta", {"c0"})));
    EXPECT_TRUE(lib.Start().ExportRafinUser());
    if (when == When::AtStart) spoiled = std::make_unique<SpoiledFile>(File(), how);
    log = std::make_unique<support::LogCapture>();
    lib.Start();
    if (when == When::AtStart) return;
    spoiled = std::make_unique<SpoiledFile>(File(), how);
    Choose();
  }
  fs::path File() const { return lib.User() / "Acme.xml"; }
  fs::path Export() const { return lib.Data() / "user.personality"; }
  CPersManager& Manager() { return lib.Manager(); }
  CPersManufacturer* Acme() { return Manager().GetItemUser("Acme"); }
  // The Load command, as the browser sends it, and the engine's ticks until it is no longer loading.
  void Choose() {
    Manager().Receive(Item(rcp::PersManufacturer, cmd::Load, {Manager().IndexOf(Acme())}));
    const Uint32 start = SDL_GetTicks();
    while (Acme()->GetLoaderRunning() && SDL_GetTicks() - start < 20000) {
      Manager().OnClock();
      SDL_Delay(1);
    }
  }
  // The replies to `item` sent to the library.
  std::vector<CCmdItem> Ask(const CCmdItem& item) {
    lib.Root().Clear();
    Manager().Receive(item);
    return lib.Root().Replies();
  }

  CLibrary lib;
  std::unique_ptr<SpoiledFile> spoiled;
  std::unique_ptr<support::LogCapture> log;
};

// Every way a file is spoiled, at the start and when first chosen; a file gone before the start
// leaves nothing to list.
template <typename Check>
void ForEachSpoil(Check check) {
  for (const When when : {When::AtStart, When::WhenChosen})
    for (const Spoil how : support::c_spoils) {
      if (when == When::AtStart && how == Spoil::Vanished) continue;
      SCOPED_TRACE(std::string(when == When::AtStart ? "at the start, " : "when chosen, ") + support::SpoilName(how));
      check(when, how);
    }
}

}  // namespace

TEST(UnreadEverywhere, NothingIsSavedRenamedCopiedOrExportedFromIt) {
  ForEachSpoil([](When when, Spoil how) {
    CSpoiledLibrary library(when, how);
    CPersManager& manager = library.Manager();
    CPersManufacturer* acme = library.Acme();
    ASSERT_NE(acme, nullptr);
    const std::map<std::string, std::string> before = Files(library.lib.User());
    const std::string exported = Files(library.lib.Data())["user.personality"];
    ASSERT_FALSE(exported.empty());

    // Listed as not read, with the file and why, on the mirror's asking and in the log.
    ASSERT_EQ(acme->GetState(), c_manufacturer_unread);
    // The engine's words as the log reads them.
    const std::string reason = reasons::English(acme->GetUnreadReason());
    ASSERT_FALSE(reason.empty());
    EXPECT_EQ(acme->GetUnreadFile(), library.File());
    const std::vector<CCmdItem> why = library.Ask(Item(rcp::PersManufacturer, cmd::ccGetError, {manager.IndexOf(acme)}));
    ASSERT_EQ(why.size(), 1u);
    EXPECT_EQ(why[0].GetArgument1().GetString(), acme->GetUnreadReason());
    EXPECT_EQ(why[0].GetArgument2().GetString(), library.File().string());
    EXPECT_EQ(library.log->Count("\"Acme\" is not read (" + reason + "); " + library.File().string()), 1u)
        << library.log->Text();
    const std::string refusal = "its file \"Acme.xml\" could not be read (" + reason + ")";

    // The engine's copy is refused with that reason, and no manufacturer is made.
    CCmdItem copy(rcp::PersManager, cmd::Copy);
    copy.SetArgument1(CArg(static_cast<unsigned>(manager.IndexOf(acme))));
    copy.SetIndex(static_cast<int>(manager.GetCountUser()));
    const std::vector<CCmdItem> copied = library.Ask(copy);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].GetCommand(), cmd::Copy);
    EXPECT_EQ(reasons::English(copied[0].GetArgument2().GetString()), "\"Acme\": " + refusal);
    EXPECT_EQ(manager.GetCountUser(), 2u);
    // The same of an assignment: what an unread manufacturer holds stays unread in a copy of it.
    CPersManufacturer* made = manager.Add("Made", true, true);
    *made = *acme;
    EXPECT_EQ(made->GetState(), c_manufacturer_unread);
    EXPECT_EQ(reasons::English(made->GetContentRefusal()), refusal);
    EXPECT_FALSE(made->SaveToDefaultPath());
    manager.Remove(made);

    // The export writes nothing and names it; the earlier one stays.
    const std::vector<CCmdItem> export_answer = library.Ask(CCmdItem(rcp::PersManager, cmd::ccExportRafinUser));
    ASSERT_EQ(export_answer.size(), 1u);
    EXPECT_FALSE(static_cast<bool>(export_answer[0].GetArgument1()));
    EXPECT_EQ(reasons::English(export_answer[0].GetArgument2().GetString()),
              "nothing was written, as it would lack \"Acme\": " + refusal);
    EXPECT_EQ(Files(library.lib.Data())["user.personality"], exported);
    EXPECT_EQ(library.log->Count("Failed to export " + library.Export().string() + ": nothing was written"), 1u);

    // A rename and a save are refused with the file and the reason.
    std::string refused;
    EXPECT_FALSE(acme->SetLabel("Acme2", false, &refused));
    EXPECT_EQ(reasons::English(refused), refusal + "; it is not written over");
    EXPECT_EQ(acme->GetLabel(), "Acme");
    EXPECT_FALSE(acme->SaveToDefaultPath());

    // What is made in it is kept at the quit, never in its file's place.
    CCmdItem add = Item(rcp::PersManufacturer, cmd::Add, {manager.IndexOf(acme)});
    manager.Receive(add);
    ASSERT_EQ(acme->GetCount(), 1u);
    EXPECT_FALSE(manager.SaveAtQuit());
    std::set<std::string> recovered;
    for (const auto& entry : fs::directory_iterator(library.lib.Data() / "Recovery"))
      recovered = support::ModelLabelsInFolder(entry.path());
    EXPECT_EQ(recovered, (std::set<std::string>{"Model01"}));

    EXPECT_EQ(Files(library.lib.User()), before);
    EXPECT_TRUE(library.spoiled->KeptIn(library.lib.User()));
  });
}

// Its removal takes it off the list and puts what lies in its file's place aside (the entry
// itself, never what a link leads to), so that the next start lists it no more; what was gone stays
// gone.
TEST(UnreadEverywhere, ItsRemovalPutsWhatLiesInItsPlaceAside) {
  ForEachSpoil([](When when, Spoil how) {
    CSpoiledLibrary library(when, how);
    ASSERT_NE(library.Acme(), nullptr);
    ASSERT_EQ(library.Acme()->GetState(), c_manufacturer_unread);
    std::string refusal;
    EXPECT_TRUE(library.Manager().Remove(library.Acme(), &refusal)) << refusal;
    EXPECT_EQ(library.Acme(), nullptr);
    EXPECT_TRUE(library.spoiled->KeptIn(library.lib.User()));
    std::error_code error;
    EXPECT_EQ(fs::symlink_status(library.File(), error).type(), fs::file_type::not_found);
    library.lib.Start();
    EXPECT_EQ(library.lib.Shown(), (std::vector<std::string>{"Beta[c0]"}));
  });
}

// Readable again (or its file back in place) while nothing was made in it, it is read when chosen
// again: listed at the start by its file's name only, it takes the manufacturer the file holds,
// which its save then writes whole.
TEST(UnreadEverywhere, ReadableAgainItIsReadWhenChosenAgain) {
  ForEachSpoil([](When when, Spoil how) {
    if (how == Spoil::Vanished || how == Spoil::Damaged) return;
    CSpoiledLibrary library(when, how);
    ASSERT_EQ(library.Acme()->GetState(), c_manufacturer_unread);
    library.spoiled->Heal();
    library.Choose();
    CPersManufacturer* acme = library.Acme();
    ASSERT_EQ(acme->GetState(), c_manufacturer_loaded);
    EXPECT_TRUE(acme->GetUnreadReason().empty());
    ASSERT_EQ(acme->GetCount(), 2u);
    EXPECT_EQ(acme->GetItem(1u)->GetLabel(), "b0");
    acme->Add("d0", -1, false);
    ASSERT_TRUE(library.Manager().SaveIfModified());
    library.lib.Start();
    EXPECT_EQ(library.lib.Shown(), (std::vector<std::string>{"Acme[a0,b0,d0]", "Beta[c0]"}));
  });
}

// Listed at the start by its file's name, it is read only from a file that holds that manufacturer
// alone (its label in any case): one that holds others, or none of that label, stays unread and says
// so, and is written over by nothing.
TEST(UnreadEverywhere, AFileKnownByItsNameOnlyIsReadOnlyWhenItHoldsThatManufacturerAlone) {
  struct Case {
    const char* name;
    std::string held;
    const char* reason;  // empty: read
  };
  const Case cases[] = {
      {"its label in capitals", EverywhereFile(ManufacturerElement("ACME", {"a0"})), ""},
      {"another label", EverywhereFile(ManufacturerElement("Zeta", {"z0"})),
       "it holds no manufacturer \"Acme\"; the next start lists what it holds"},
      {"another beside it", EverywhereFile(ManufacturerElement("Acme", {"a0"}) + ManufacturerElement("Zeta", {"z0"})),
       "it holds other manufacturers as well; the next start lists them"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSpoiledLibrary library(When::AtStart, Spoil::Damaged);
    library.lib.Lay("Acme.xml", c.held);
    library.Choose();
    CPersManufacturer* acme = library.Acme();
    const bool read = std::string(c.reason).empty();
    EXPECT_EQ(acme->GetState(), read ? c_manufacturer_loaded : c_manufacturer_unread);
    EXPECT_EQ(reasons::English(acme->GetUnreadReason()), c.reason);
    if (read) {
      EXPECT_EQ(acme->GetCount(), 1u);
      EXPECT_EQ(acme->GetFileLabel(), "ACME");
      continue;
    }
    EXPECT_FALSE(acme->SaveToDefaultPath());
    EXPECT_EQ(library.lib.Read("Acme.xml"), c.held);
  }
}

// A factory manufacturer not read leaves the factory export unwritten, the earlier one as it was,
// and the export the start writes ("-export") tells the window so.
TEST(UnreadEverywhere, TheFactoryExportWritesNothingWithoutIt) {
  for (const Spoil how : {Spoil::Damaged, Spoil::Pipe}) {
    SCOPED_TRACE(support::SpoilName(how));
    CLibrary lib;
    lib.LayFactory("Brightline.xml", EverywhereFile(ManufacturerElement("Brightline", {"f0"})));
    lib.LayFactory("Acme.xml", EverywhereFile(ManufacturerElement("Acme", {"g0"})));
    ASSERT_TRUE(lib.Start().ExportRafinFactory());
    const std::string exported = Files(lib.Data())["personalities.xml"];
    SpoiledFile spoiled(lib.Factory() / "Brightline.xml", how);
    CPersManager& manager = lib.Start();
    ASSERT_EQ(manager.GetItemFactory("Brightline")->GetState(), c_manufacturer_unread);
    const std::string reason = reasons::English(manager.GetItemFactory("Brightline")->GetUnreadReason());
    lib.Root().Clear();
    manager.ExportRafinFactoryAtStart();
    const std::vector<CCmdItem> told = lib.Root().Replies();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].GetCommand(), cmd::ccExportRafinFactory);
    EXPECT_FALSE(static_cast<bool>(told[0].GetArgument1()));
    EXPECT_EQ(reasons::English(told[0].GetArgument2().GetString()),
              "nothing was written, as it would lack \"Brightline\": its file \"Brightline.xml\" could not be read (" +
                  reason + ")");
    EXPECT_EQ(Files(lib.Data())["personalities.xml"], exported);
  }
}
