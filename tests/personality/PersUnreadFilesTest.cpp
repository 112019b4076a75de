// A manufacturer whose file cannot be read when its models are asked for (made unreadable, cut
// short or removed after the start, alone in its file or sharing it): it is unread, no save, quit,
// rename or removal writes over the bytes it could not read, and each refusal names the file and
// the reason.
#include <gtest/gtest.h>

#include <SDL_timer.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/Notify.h"
#include "core/CmdItem.h"
#include "core/NodePool.h"
#include "core/Reason.h"
#include "core/Shortage.h"
#include "core/XmlMemory.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersModel.h"
#include "tests/personality/FakeRoot.h"
#include "tests/personality/LibraryFolder.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/SpoiledFile.h"

namespace fs = std::filesystem;

using support::Spoil;
using support::SpoiledFile;
using testpers::CLibrary;
using testpers::ManufacturerElement;
using testpers::Item;

namespace {

std::string UnreadLibraryFile(const std::string& elements) {
  return "<?xml version=\"1.0\"?>\n<personalities>\n" + elements + "\n</personalities>\n";
}

enum class UnreadStep { Save, Quit, Rename, Removal };

const char* UnreadStepName(UnreadStep step) {
  switch (step) {
    case UnreadStep::Save: return "save";
    case UnreadStep::Quit: return "quit";
    case UnreadStep::Rename: return "rename";
    case UnreadStep::Removal: return "removal";
  }
  return "";
}

// Has the manufacturer load as the browser has it (the Load command, then the engine's ticks)
// until it is no longer loading.
void LoadAsChosenUnread(CLibrary& lib, CPersManufacturer* manufacturer) {
  lib.Manager().Receive(Item(rcp::PersManufacturer, cmd::Load, {lib.Manager().IndexOf(manufacturer)}));
  const Uint32 start = SDL_GetTicks();
  while (manufacturer->GetLoaderRunning() && SDL_GetTicks() - start < 20000) {
    lib.Manager().OnClock();
    SDL_Delay(1);
  }
}

// The reply to `command` asked of the manufacturer, as its mirror asks.
CCmdItem AskUnread(CLibrary& lib, CPersManufacturer* manufacturer, TCmdCommand command) {
  lib.Root().Clear();
  lib.Manager().Receive(Item(rcp::PersManufacturer, command, {lib.Manager().IndexOf(manufacturer)}));
  const std::vector<CCmdItem> replies = lib.Root().Replies();
  EXPECT_EQ(replies.size(), 1u);
  return replies.empty() ? CCmdItem() : replies.front();
}

// The model labels of the one folder a quit kept its edits in; empty when there is none.
std::set<std::string> RecoveredModels(const fs::path& data) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(data / "Recovery", error))
    if (entry.is_directory()) return support::ModelLabelsInFolder(entry.path());
  return {};
}

}  // namespace

TEST(UnreadFiles, NoSaveQuitRenameOrRemovalWritesOverWhatCouldNotBeRead) {
  for (const Spoil how : {Spoil::Unreadable, Spoil::Damaged, Spoil::Vanished}) {
    for (const bool shared : {false, true}) {
      for (const UnreadStep step : {UnreadStep::Save, UnreadStep::Quit, UnreadStep::Rename, UnreadStep::Removal}) {
        SCOPED_TRACE(std::string(support::SpoilName(how)) + (shared ? " shared " : " single ") + UnreadStepName(step));
        CLibrary lib;
        const std::string name = shared ? "bundle.xml" : "Acme.xml";
        lib.Lay(name, UnreadLibraryFile(ManufacturerElement("Acme", {"a0", "b0"}) + (shared ? ManufacturerElement("Beta", {"c0"}) : "")));
        CPersManager& manager = lib.Start();
        SpoiledFile spoiled(lib.User() / name, how);
        CPersManufacturer* acme = lib.Item("Acme");
        ASSERT_NE(acme, nullptr);
        LoadAsChosenUnread(lib, acme);
        ASSERT_EQ(acme->GetState(), c_manufacturer_unread);
        EXPECT_EQ(acme->GetUnreadFile(), lib.User() / name);
        ASSERT_FALSE(acme->GetUnreadReason().empty());

        // A model made in it is all it holds.
        CCmdItem add = Item(rcp::PersManufacturer, cmd::Add, {manager.IndexOf(acme)});
        add.SetArgument2(CArg(std::string("ann")));
        manager.Receive(add);
        ASSERT_EQ(acme->GetCount(), 1u);
        EXPECT_EQ(acme->GetState(), c_manufacturer_unread);
        lib.Root().Clear();

        std::string refusal;
        bool refused = true;
        switch (step) {
          case UnreadStep::Save: {
            EXPECT_FALSE(acme->SaveToDefaultPath());
            // The report the main screen shows.
            for (const CCmdItem& reply : lib.Root().Replies())
              if (reply.GetRecepient() == rcp::PersManager && reply.GetCommand() == cmd::ccSave &&
                  reply.GetArgument1().GetString() == "Acme")
                refusal = reply.GetArgument2().GetString();
            EXPECT_TRUE(acme->GetModified());
            break;
          }
          case UnreadStep::Quit:
            EXPECT_FALSE(manager.SaveAtQuit());
            EXPECT_EQ(RecoveredModels(lib.Data()), (std::set<std::string>{"Model01"}));
            refused = false;
            break;
          case UnreadStep::Rename:
            EXPECT_FALSE(acme->SetLabel("Acme2", false, &refusal));
            EXPECT_EQ(acme->GetLabel(), "Acme");
            break;
          case UnreadStep::Removal: {
            // Alone in its file, the file goes aside (or was gone); a shared one can be taken out of
            // the file only once the file is read (a folder in its place is left there).
            const bool removes = !shared || how == Spoil::Vanished || spoiled.Folded();
            EXPECT_EQ(manager.Remove(acme, &refusal), removes);
            EXPECT_EQ(manager.GetItemUser("Acme") != nullptr, !removes);
            refused = !removes;
            if (refused) {
              EXPECT_FALSE(refusal.empty());
            }
            break;
          }
        }
        // Save and rename say which file could not be read, and why.
        if (refused && step != UnreadStep::Removal) {
          const std::string words = reasons::English(refusal);
          EXPECT_NE(words.find("\"" + name + "\""), std::string::npos) << words;
          EXPECT_NE(words.find(reasons::English(acme->GetUnreadReason())), std::string::npos) << words;
        }
        EXPECT_TRUE(spoiled.KeptIn(lib.User()));
      }
    }
  }
}

// Asked again (chosen again in the browser), an unread manufacturer is read again while nothing was
// made in it; once a model was made in it, it stays unread and says so again: models read then
// would join the one made, whose place the history addresses.
TEST(UnreadFiles, AnUnreadManufacturerIsReadAgainWhenAskedUntilSomethingIsMadeInIt) {
  CLibrary lib;
  lib.Lay("Acme.xml", UnreadLibraryFile(ManufacturerElement("Acme", {"a0", "b0"})));
  lib.Lay("Beta.xml", UnreadLibraryFile(ManufacturerElement("Beta", {"c0"})));
  CPersManager& manager = lib.Start();
  CPersManufacturer* acme = lib.Item("Acme");
  CPersManufacturer* beta = lib.Item("Beta");
  ASSERT_TRUE(acme && beta);
  {
    SpoiledFile spoiled(lib.User() / "Acme.xml", Spoil::Unreadable);
    LoadAsChosenUnread(lib, acme);
    ASSERT_EQ(acme->GetState(), c_manufacturer_unread);
    // What its mirror asks: the state, then why and which file.
    EXPECT_EQ(AskUnread(lib, acme, cmd::GetState).GetArgument1().GetUnsigned(), c_manufacturer_unread);
    const CCmdItem why = AskUnread(lib, acme, cmd::ccGetError);
    EXPECT_EQ(why.GetArgument1().GetString(), acme->GetUnreadReason());
    EXPECT_EQ(why.GetArgument2().GetString(), (lib.User() / "Acme.xml").string());
    spoiled.Heal();
    LoadAsChosenUnread(lib, acme);
    EXPECT_EQ(acme->GetState(), c_manufacturer_loaded);
    EXPECT_EQ(acme->GetCount(), 2u);
    EXPECT_TRUE(acme->GetUnreadReason().empty());
  }

  const std::string bytes = lib.Read("Beta.xml");
  {
    SpoiledFile spoiled(lib.User() / "Beta.xml", Spoil::Damaged);
    LoadAsChosenUnread(lib, beta);
    ASSERT_EQ(beta->GetState(), c_manufacturer_unread);
    CCmdItem add = Item(rcp::PersManufacturer, cmd::Add, {manager.IndexOf(beta)});
    manager.Receive(add);
  }
  lib.Lay("Beta.xml", bytes);
  lib.Root().Clear();
  LoadAsChosenUnread(lib, beta);
  EXPECT_EQ(beta->GetState(), c_manufacturer_unread);
  EXPECT_EQ(beta->GetCount(), 1u);
  EXPECT_EQ(lib.Root().Codes(rcp::PersManufacturer), (std::vector<unsigned int>{NOTIFY_STATE}));
  // A blocking load, as a save does it, reads nothing either: the file keeps Beta's model.
  EXPECT_FALSE(beta->SaveToDefaultPath());
  EXPECT_EQ(lib.Read("Beta.xml"), bytes);
}

// A file that no longer holds the manufacturer's element (another program rewrote it) is not the
// manufacturer's to write over either; a manufacturer made here, whose file is still to come, is
// not unread.
TEST(UnreadFiles, AFileThatNoLongerHoldsTheManufacturerIsNotWrittenOver) {
  CLibrary lib;
  lib.Lay("Acme.xml", UnreadLibraryFile(ManufacturerElement("Acme", {"a0"})));
  CPersManager& manager = lib.Start();
  const std::string other = UnreadLibraryFile(ManufacturerElement("Acme Renamed", {"a0", "a1"}));
  lib.Lay("Acme.xml", other);
  CPersManufacturer* acme = lib.Item("Acme");
  ASSERT_NE(acme, nullptr);
  LoadAsChosenUnread(lib, acme);
  EXPECT_EQ(acme->GetState(), c_manufacturer_unread);
  EXPECT_EQ(reasons::English(acme->GetUnreadReason()), "it no longer holds \"Acme\"");
  EXPECT_FALSE(acme->SaveToDefaultPath());
  EXPECT_EQ(lib.Read("Acme.xml"), other);

  CPersManufacturer* fresh = manager.Add("Fresh", true, true);
  LoadAsChosenUnread(lib, fresh);
  EXPECT_EQ(fresh->GetState(), c_manufacturer_loaded);
}

// A file whose reading runs out of memory, for its document or for the models made from it, leaves
// the manufacturer unread for now with that reason, nothing of the file taken and the file as it
// was; chosen again, it is read whole.
TEST(UnreadFiles, AFileTheReaderRanOutOfMemoryForIsReadAgainWhenChosenAgain) {
  struct Case {
    const char* what;
    std::function<void()> refuse;
    std::function<void()> give;
  };
  const Case cases[] = {
      {"the document", [] { xmlmemory::RefuseForTest(2); }, [] { xmlmemory::RefuseForTest(0); }},
      {"a model", [] { nodepool::RefuseForTest(1); }, [] { nodepool::RefuseForTest(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLibrary lib;
    const std::string file = UnreadLibraryFile(ManufacturerElement("Acme", {"a0", "a1"}));
    lib.Lay("Acme.xml", file);
    lib.Start();
    CPersManufacturer* acme = lib.Item("Acme");
    ASSERT_NE(acme, nullptr);
    // On a thread of its own, whose allocator has no block freed before to give.
    std::thread reader([&] {
      c.refuse();
      acme->LoadBlocking();
      c.give();
    });
    reader.join();
    EXPECT_EQ(acme->GetState(), c_manufacturer_unread);
    EXPECT_EQ(acme->GetUnreadReason(), shortage::c_not_enough_memory);
    EXPECT_EQ(acme->GetCount(), 0u);
    EXPECT_EQ(lib.Read("Acme.xml"), file);
    acme->LoadBlocking();
    EXPECT_EQ(acme->GetState(), c_manufacturer_loaded);
    EXPECT_EQ(acme->GetCount(), 2u);
  }
}
