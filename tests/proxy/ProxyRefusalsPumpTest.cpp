// What a refused undo or redo still owes the user is kept wherever the history stands: the part the
// disk refused stays where Undo or Redo reaches it, full history or not, and the unsaved edits of
// every manufacturer it was to bring back outlive the quit and the history letting go of it. Memory
// refused on the interface thread while the refusal is taken never undoes what the engine did not do.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersModel.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "tests/support/EnginePump.h"
#include "tests/support/RefusedWrites.h"
#include "tests/support/TestHeap.h"

namespace fs = std::filesystem;

namespace {

std::string RefusalsElement(const std::string& label, const std::string& model) {
  return "<manufacturer label=\"" + label + "\"><model label=\"" + model + "\"/></manufacturer>";
}

std::string RefusalsFile(const std::string& elements) {
  return "<?xml version=\"1.0\"?><personalities>" + elements + "</personalities>";
}

std::string RefusalsText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// User manufacturers, each in a file of its own but for those `shared` names, which share
// "Shared.xml"; every one read.
class CRefusalsLibrary {
 public:
  CRefusalsLibrary(const std::vector<std::string>& own, const std::vector<std::string>& shared = {}) {
    for (const std::string& label : own)
      pump.Lay("Personalities", label + ".xml", RefusalsFile(RefusalsElement(label, label + " model")), true);
    std::string elements;
    for (const std::string& label : shared) elements += RefusalsElement(label, label + " model");
    if (!shared.empty()) pump.Lay("Personalities", "Shared.xml", RefusalsFile(elements), true);
  }
  bool Start() {
    if (!pump.Start() || !pump.Settle()) return false;
    for (unsigned i = 0; i < Manager().GetCountUser(); ++i) Manager().GetItemUser(i)->Load();
    if (!pump.Settle()) return false;
    data = pump.Engine().GetPersonalityManager()->GetPathApplicationData();
    return true;
  }
  CPrxPersManager& Manager() { return *pump.Proxy().GetPersonalityManager(); }
  CProxy& History() { return pump.Proxy(); }
  fs::path User() { return pump.CommonData() / "Personalities" / "User"; }
  // An unsaved edit of the manufacturer's model, which names it.
  void Edit(const std::string& label) {
    Act([&] { Manager().GetItemUser(label)->GetItem(0u)->SetAlias(Edited(label)); });
  }
  static std::string Edited(const std::string& label) { return "edited " + label; }
  // As the user acts through the frame, then until every answer is in.
  void Act(const std::function<void()>& act) {
    pump.Input(act);
    ASSERT_TRUE(pump.Settle());
  }
  void Remove(const std::vector<std::string>& labels) {
    Act([&] {
      std::vector<CPrxPersManufacturer*> named;
      for (const std::string& label : labels) named.push_back(Manager().GetItemUser(label));
      Manager().Remove(named);
    });
  }
  // The user labels the engine holds; the mirrors must show the same.
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    const CPersManager& engine = *pump.Engine().GetPersonalityManager();
    for (unsigned i = 0; i < engine.GetCountUser(); ++i) labels.push_back(engine.GetItemUser(i)->GetLabel());
    std::vector<std::string> mirrors;
    for (unsigned i = 0; i < Manager().GetCountUser(); ++i) mirrors.push_back(Manager().GetItemUser(i)->GetLabel());
    EXPECT_EQ(mirrors, labels);
    return labels;
  }
  // Whether the engine holds the manufacturer listed, with its unsaved edit.
  bool HoldsEdited(const std::string& label) {
    const CPersManufacturer* held = pump.Engine().GetPersonalityManager()->GetItemUser(label);
    return held && held->GetModified() && held->GetCount() > 0 && held->GetItem(0u)->GetAlias() == Edited(label);
  }
  std::map<std::string, std::string> UserFiles() {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(User()))
      files[entry.path().filename().string()] = entry.is_regular_file() ? RefusalsText(entry.path()) : "(not a file)";
    return files;
  }
  // Every file kept in a recovery folder, by its name, as text.
  std::map<std::string, std::string> Recovered() {
    std::map<std::string, std::string> kept;
    std::error_code error;
    for (const auto& folder : fs::directory_iterator(data / "Recovery", error))
      for (const auto& file : fs::directory_iterator(folder.path()))
        kept[file.path().filename().string()] = RefusalsText(file.path());
    return kept;
  }
  // Steps of the history that change only Eira's model.
  void Steps(unsigned count) {
    for (unsigned i = 0; i < count; ++i)
      Act([&] { Manager().GetItemUser("Eira")->GetItem(0u)->SetAlias("step " + std::to_string(i)); });
  }
  void Undos(unsigned count) {
    for (unsigned i = 0; i < count; ++i) Act([&] { History().Undo(); });
  }

  support::EnginePump pump;
  fs::path data;
};

}  // namespace

// An undo of three removals refused at the second by a folder at its file's name: the first comes
// back (to redo), the refused one and the one after it stay where Undo reaches them, however full
// the history. Asked again once the folder is gone, they come back with their unsaved edits; never
// asked again, their edits go to a recovery folder at the quit, or as the history lets go of them.
// The redo twin: a redo of two removals, the disk full for the second, keeps the first to undo.
TEST(ProxyRefusalsPumpTest, WhatARefusedUndoOrRedoOwesTheUserIsKeptWhereverTheHistoryStands) {
  enum class Then { AskAgain, Quit, LetGo };
  struct Case {
    const char* name;
    bool redo;
    bool full;
    Then then;
  };
  const Case cases[] = {
      {"an undo refused partway, asked again once mended", false, false, Then::AskAgain},
      {"an undo refused partway in a full history, asked again once mended", false, true, Then::AskAgain},
      {"an undo refused partway in a full history, then the quit", false, true, Then::Quit},
      {"an undo refused partway, then the quit", false, false, Then::Quit},
      {"an undo refused partway, let go of by 17 new steps", false, false, Then::LetGo},
      {"a redo refused partway in a full history, asked again once mended", true, true, Then::AskAgain},
      {"a redo refused partway, asked again once mended", true, false, Then::AskAgain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRefusalsLibrary library({"Acme", "Bolt", "Dyna", "Eira"}, {"Cora", "Zeta"});
    ASSERT_TRUE(library.Start());
    CProxy& history = library.History();
    const std::map<std::string, std::string> before = library.UserFiles();
    const std::vector<std::string> all = {"Acme", "Bolt", "Cora", "Dyna", "Eira", "Zeta"};
    ASSERT_EQ(library.Labels(), all);
    if (!c.redo) {
      library.Edit("Bolt");
      library.Edit("Dyna");
      library.Remove({"Acme", "Bolt", "Dyna"});
      if (c.full) {
        library.Steps(15);
        library.Undos(15);
      }
      ASSERT_EQ(history.GetCountUndo() + history.GetCountRedo(), c.full ? 16u : 3u);
      fs::create_directory(library.User() / "Bolt.xml");
      library.Act([&] { history.Undo(); });
      EXPECT_EQ(library.Manager().GetRefusedStep(), CProxy::TRefusedStep::UndoKept);
      EXPECT_EQ(library.Labels(), (std::vector<std::string>{"Acme", "Cora", "Eira", "Zeta"}));
      // Acme's part to redo, Bolt's and Dyna's to undo: the limit takes neither.
      ASSERT_TRUE(history.CanUndo());
      ASSERT_TRUE(history.CanRedo());
      switch (c.then) {
        case Then::AskAgain:
          fs::remove(library.User() / "Bolt.xml");
          library.Act([&] { history.Undo(); });
          EXPECT_EQ(library.Labels(), all);
          EXPECT_TRUE(library.HoldsEdited("Bolt"));
          EXPECT_TRUE(library.HoldsEdited("Dyna"));
          library.pump.Stop();
          EXPECT_TRUE(library.Recovered().empty());
          for (const std::string label : {"Bolt", "Dyna"}) {
            const std::string saved = RefusalsText(library.User() / (label + ".xml"));
            EXPECT_NE(saved.find(CRefusalsLibrary::Edited(label)), std::string::npos) << label << " saved at the quit";
          }
          break;
        case Then::Quit:
          library.pump.Stop();
          break;
        case Then::LetGo:
          library.Steps(17);
          // Let go of while the program runs: its edits are kept at once.
          EXPECT_EQ(library.pump.Engine().GetPersonalityManager()->GetCountStashed(), 0u);
          break;
      }
      if (c.then == Then::AskAgain) continue;
      const std::map<std::string, std::string> kept = library.Recovered();
      ASSERT_EQ(kept.size(), 2u);
      EXPECT_NE(kept.at("Bolt.xml").find(CRefusalsLibrary::Edited("Bolt")), std::string::npos);
      EXPECT_NE(kept.at("Dyna.xml").find(CRefusalsLibrary::Edited("Dyna")), std::string::npos);
      continue;
    }
    // The redo twin: Cora shares its file, which a full disk will not let a removal rewrite.
    library.Edit("Cora");
    library.Edit("Dyna");
    library.Remove({"Cora", "Dyna"});
    if (c.full) library.Steps(15);
    library.Undos(c.full ? 16 : 1);
    ASSERT_EQ(library.Labels(), all);
    {
      support::RefusedWrites full;
      library.Act([&] { history.Redo(); });
    }
    EXPECT_EQ(library.Manager().GetRefusedStep(), CProxy::TRefusedStep::RedoKept);
    EXPECT_EQ(library.Labels(), (std::vector<std::string>{"Acme", "Bolt", "Cora", "Eira", "Zeta"}));
    // Dyna's removal to undo, Cora's to redo again.
    ASSERT_TRUE(history.CanUndo());
    ASSERT_TRUE(history.CanRedo());
    library.Act([&] { history.Undo(); });
    EXPECT_EQ(library.Labels(), all);
    EXPECT_TRUE(library.HoldsEdited("Dyna"));
    EXPECT_TRUE(library.HoldsEdited("Cora"));
    EXPECT_EQ(library.UserFiles(), before);
    library.Act([&] { history.Redo(); });
    library.Act([&] { history.Redo(); });
    EXPECT_EQ(library.Labels(), (std::vector<std::string>{"Acme", "Bolt", "Eira", "Zeta"}));
  }
}

// The undo of three removals refused at the second by a folder at its file's name, every allocation
// of the interface thread refused in turn from the moment its answers come: whether the history hears
// of the refusal or only that memory ran out, nothing outside what the engine did is undone (Zeta and
// the others stay), the mirrors show what the engine holds, and asked again once the folder is gone
// the undo brings everything back, the user folder as before the removal.
TEST(ProxyRefusalsPumpTest, MemoryRefusedWhileADiskRefusalIsTakenTouchesNothingOutsideTheStep) {
  for (unsigned nth = 1;; ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth));
    ASSERT_LT(nth, 2000u) << "the answers never came whole";
    CRefusalsLibrary library({"Acme", "Beta", "Cyan", "Zeta"});
    ASSERT_TRUE(library.Start());
    CProxy& history = library.History();
    const std::map<std::string, std::string> before = library.UserFiles();
    library.Edit("Beta");
    library.Edit("Cyan");
    library.Remove({"Acme", "Beta", "Cyan"});
    fs::create_directory(library.User() / "Beta.xml");
    history.Undo();
    // Its answers all made before any is taken, so that the refusal meets the taking alone.
    CEngine& engine = library.pump.Engine();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!engine.HasAnswered(engine.GetSequenceSent()) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(engine.HasAnswered(engine.GetSequenceSent()));
    testheap::RefuseNth(nth);
    try {
      library.pump.Frame();
    } catch (const std::bad_alloc&) {
      // As the frame's last net does.
      history.RefuseTaking();
    }
    const bool came = testheap::TakeRefusalDue() == 0;
    ASSERT_TRUE(library.pump.Settle());
    const std::vector<std::string> labels = library.Labels();
    // The disk's policy keeps Acme back; the memory's puts it aside again with the rest.
    EXPECT_TRUE(labels == std::vector<std::string>({"Acme", "Zeta"}) || labels == std::vector<std::string>({"Zeta"}))
        << ::testing::PrintToString(labels);
    fs::remove(library.User() / "Beta.xml");
    // The removal's undo, asked again until it is whole (the edits before it stay).
    for (int undo = 0; undo < 2 && library.Labels().size() < 4; ++undo) library.Act([&] { history.Undo(); });
    EXPECT_EQ(library.Labels(), (std::vector<std::string>{"Acme", "Beta", "Cyan", "Zeta"}));
    EXPECT_TRUE(library.HoldsEdited("Beta"));
    EXPECT_TRUE(library.HoldsEdited("Cyan"));
    EXPECT_EQ(library.UserFiles(), before);
    EXPECT_EQ(library.pump.Engine().GetPersonalityManager()->GetCountStashed(), 0u);
    if (!came) break;
  }
}
