// Manufacturer files that are not named after their labels, copies of one manufacturer in two
// files and files of several manufacturers, through the mirrors and the real engine: what the
// mirrors showed when the program quit is what they show after the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/Files.h"
#include "core/Reason.h"
#include "core/XmlMemory.h"
#include "personality/PersChange.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/Labels.h"
#include "personality/PersModel.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "tests/support/EnginePump.h"
#include "tests/support/FileHelpers.h"

namespace fs = std::filesystem;

namespace {

std::string Element(const std::string& label, const std::vector<std::string>& models) {
  std::string xml = "<manufacturer label=\"" + label + "\" revision=\"2\">";
  for (const std::string& model : models)
    xml += "<model label=\"" + model + "\"><mode label=\"Basic\"><part attribute=\"Dimmer\"/></mode></model>";
  return xml + "</manufacturer>";
}

std::string File(const std::string& elements) {
  return "<?xml version=\"1.0\"?><personalities>" + elements + "</personalities>";
}

// Every manufacturer the mirrors list, loaded, as "U:label[model,model]", in list order.
std::vector<std::string> Shown(support::EnginePump& pump) {
  CPrxPersManager& manager = *pump.Proxy().GetPersonalityManager();
  for (unsigned i = 0; i < manager.GetCount(); ++i) manager.GetItem(i)->Load();
  EXPECT_TRUE(pump.Settle());
  std::vector<std::string> shown;
  for (unsigned i = 0; i < manager.GetCount(); ++i) {
    const CPrxPersManufacturer& m = *manager.GetItem(i);
    std::vector<std::string> models;
    for (unsigned k = 0; k < m.GetCount(); ++k) models.push_back(m.GetItem(k)->GetLabel());
    std::sort(models.begin(), models.end(), [](const auto& a, const auto& b) { return perslabel::Less(a, b); });
    std::string text = (m.GetUser() ? "U:" : "F:") + m.GetLabel() + "[";
    for (const std::string& model : models) text += model + ",";
    shown.push_back(text + "]");
  }
  return shown;
}

// In the order a start lists them: user manufacturers first, each kind by label.
std::vector<std::string> StartOrder(std::vector<std::string> shown) {
  const auto label = [](const std::string& text) { return text.substr(2, text.rfind('[') - 2); };
  std::stable_sort(shown.begin(), shown.end(), [&](const std::string& a, const std::string& b) {
    if (a[0] != b[0]) return a[0] == 'U';
    return perslabel::Less(label(a), label(b));
  });
  return shown;
}

// Quits as the program does (the engine saves what is modified) and starts again on the same home.
void QuitAndStartAgain(support::EnginePump& pump) {
  pump.Engine().Join();
  ASSERT_FALSE(pump.Engine().GetSaveFailed());
  pump.Stop();
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
}

CPrxPersManufacturer* Find(support::EnginePump& pump, const std::string& label) {
  CPrxPersManager& manager = *pump.Proxy().GetPersonalityManager();
  for (unsigned i = 0; i < manager.GetCount(); ++i)
    if (manager.GetItem(i)->GetUser() && manager.GetItem(i)->GetLabel() == label) return manager.GetItem(i);
  ADD_FAILURE() << "no user manufacturer " << label;
  return nullptr;
}

}  // namespace

TEST(LibraryFilesPumpTest, WhatTheMirrorsShowedBeforeQuittingIsWhatTheNextStartShows) {
  support::EnginePump pump;
  pump.Lay("Personalities", "Fab.xml", File(Element("Fab", {"f1", "f2"})));
  pump.Lay("Personalities", "robe-backup.xml", File(Element("Robe", {"r1", "r2", "r3"})), true);
  pump.Lay("Personalities", "acdc.xml", File(Element("AC/DC Lighting", {"a1", "a2"})), true);
  pump.Lay("Personalities", "outside.xml", File(Element("../../../outside", {"o1"})), true);
  pump.Lay("Personalities", "Twin.xml", File(Element("Twin", {"t1", "t2"})), true);
  pump.Lay("Personalities", "twin-old.xml", File(Element("Twin", {"old"})), true);
  pump.Lay("Personalities", "bundle.xml", File(Element("Alpha", {"al"}) + Element("Beta", {"b1", "b2"})), true);
  // A file named after the factory manufacturer that holds another one: a copy of Fab must not take it.
  pump.Lay("Personalities", "Fab.xml", File(Element("Other", {"x"})), true);
  const fs::path user = pump.CommonData() / "Personalities" / "User";
  std::string other_file;
  ASSERT_TRUE(files::ReadAll(user / "Fab.xml", other_file));
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  EXPECT_EQ(Shown(pump), (std::vector<std::string>{"U:../../../outside[o1,]", "U:AC/DC Lighting[a1,a2,]",
                                                   "U:Alpha[al,]", "U:Beta[b1,b2,]", "U:Other[x,]",
                                                   "U:Robe[r1,r2,r3,]", "U:Twin[t1,t2,]", "F:Fab[f1,f2,]"}));

  CPrxPersManager& manager = *pump.Proxy().GetPersonalityManager();
  Find(pump, "Robe")->Add(std::string("ann"));
  Find(pump, "Alpha")->Add(std::string("ann"));
  Find(pump, "AC/DC Lighting")->SetLabel("AC/DC Lights");
  // The older copy of Twin, passed over at the start, is put aside with the rename: else the next
  // start would list it under the old label.
  Find(pump, "Twin")->SetLabel("Twin Two");
  manager.Remove({Find(pump, "../../../outside")});
  manager.CopyFromFactory(manager.GetItemFactory(0u));
  ASSERT_TRUE(pump.Settle());
  const std::vector<std::string> before = Shown(pump);
  EXPECT_EQ(StartOrder(before),
            (std::vector<std::string>{"U:AC/DC Lights[a1,a2,]", "U:Alpha[al,Model01,]", "U:Beta[b1,b2,]",
                                      "U:Fab[f1,f2,]", "U:Other[x,]", "U:Robe[Model01,r1,r2,r3,]", "U:Twin Two[t1,t2,]",
                                      "F:Fab[f1,f2,]"}));

  QuitAndStartAgain(pump);
  if (testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(Shown(pump), StartOrder(before));

  // Each file was written back where it lay, or renamed with its manufacturer; nothing was overwritten.
  std::string now;
  ASSERT_TRUE(files::ReadAll(user / "Fab.xml", now));
  EXPECT_EQ(now, other_file);
  EXPECT_FALSE(fs::exists(user / "Robe.xml"));
  EXPECT_FALSE(fs::exists(user / "acdc.xml"));
  EXPECT_TRUE(fs::exists(user / perslabel::ToFileName("AC/DC Lights", "xml")));
  EXPECT_FALSE(fs::exists(user / "outside.xml"));
  EXPECT_TRUE(fs::exists(user / "outside.xml.removed"));
  EXPECT_TRUE(fs::exists(user / "Fab (2).xml"));
  EXPECT_TRUE(fs::exists(user / "Twin Two.xml"));
  EXPECT_FALSE(fs::exists(user / "twin-old.xml"));
  EXPECT_TRUE(fs::exists(user / "twin-old.xml.removed"));
  EXPECT_TRUE(fs::exists(user / "bundle.xml"));
}

// The three cases through the mirrors: renames that move labels between the elements of one
// file, both elements of one file removed, and a label held twice in one file removed or renamed.
// The next start shows what the mirrors showed, and every model is still in a file of the user
// folder, in the copies put aside for those removed.
TEST(LibraryFilesPumpTest, SharedFilesAndLabelsHeldTwiceKeepWhatTheMirrorsShowed) {
  support::EnginePump pump;
  pump.Lay("Personalities", "bundle.xml", File(Element("Acme", {"a0", "a1"}) + Element("Bolt", {"b0"})), true);
  pump.Lay("Personalities", "pair.xml", File(Element("Dusk", {"d0"}) + Element("Echo", {"e0"})), true);
  pump.Lay("Personalities", "Twice.xml", File(Element("Twice", {"t0"}) + Element("TWICE", {"t1"})), true);
  pump.Lay("Personalities", "Pair.xml", File(Element("Pair", {"p0"}) + Element("PAIR", {"p1"})), true);
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  CPrxPersManager& manager = *pump.Proxy().GetPersonalityManager();
  Find(pump, "Bolt")->SetLabel("Gamma");
  ASSERT_TRUE(pump.Settle());
  Find(pump, "Acme")->SetLabel("Bolt");
  manager.Remove({Find(pump, "Dusk")});
  manager.Remove({Find(pump, "Twice")});
  Find(pump, "Pair")->SetLabel("Single");
  ASSERT_TRUE(pump.Settle());
  manager.Remove({Find(pump, "Echo")});
  ASSERT_TRUE(pump.Settle());
  const std::vector<std::string> before = Shown(pump);
  EXPECT_EQ(StartOrder(before), (std::vector<std::string>{"U:Bolt[a0,a1,]", "U:Gamma[b0,]", "U:Single[p0,]"}));

  QuitAndStartAgain(pump);
  if (testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(Shown(pump), StartOrder(before));

  EXPECT_EQ(support::ModelLabelsInFolder(pump.CommonData() / "Personalities" / "User"),
            (std::set<std::string>{"a0", "a1", "b0", "d0", "e0", "p0", "p1", "t0", "t1"}));
}

namespace {

// The digests of the engine's user manufacturers, loaded, in list order.
std::vector<CDigest> UserDigests(support::EnginePump& pump) {
  std::vector<CDigest> digests;
  CPersManager& engine = *pump.Engine().GetPersonalityManager();
  for (unsigned i = 0; i < engine.GetCountUser(); ++i) digests.push_back(engine.GetItemUser(i)->GetDigest());
  return digests;
}

std::set<std::string> ManufacturerFiles(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".xml") names.insert(entry.path().filename().string());
  return names;
}

}  // namespace

// Removing a model and a manufacturer, each undone, redone and undone again, leaves the library as
// it was, and its files: after a quit and a new start the same manufacturers and models with the
// same content, and no manufacturer file more or less.
TEST(LibraryFilesPumpTest, RemovalsUndoneLeaveTheLibraryAndItsFilesAsTheyWere) {
  support::EnginePump pump;
  pump.Lay("Personalities", "Alpha.xml", File(Element("Alpha", {"a1"})), true);
  pump.Lay("Personalities", "Mine.xml", File(Element("Mine", {"m1", "m2", "m3"})), true);
  pump.Lay("Personalities", "Other.xml", File(Element("Other", {"o1", "o2"})), true);
  pump.Lay("Personalities", "Fab.xml", File(Element("Fab", {"f1"})));
  const fs::path user = pump.CommonData() / "Personalities" / "User";
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  const std::vector<std::string> before = Shown(pump);
  ASSERT_EQ(before, (std::vector<std::string>{"U:Alpha[a1,]", "U:Mine[m1,m2,m3,]", "U:Other[o1,o2,]", "F:Fab[f1,]"}));
  const std::vector<CDigest> digests = UserDigests(pump);
  const std::set<std::string> files = ManufacturerFiles(user);

  // Each step is checked as it ends: an undo that brought back the wrong manufacturer or model, or
  // put it elsewhere, could be hidden by a redo and an undo as wrong as itself.
  const std::vector<std::string> model_gone = {"U:Alpha[a1,]", "U:Mine[m1,m3,]", "U:Other[o1,o2,]", "F:Fab[f1,]"};
  const std::vector<std::string> manufacturer_gone = {"U:Alpha[a1,]", "U:Other[o1,o2,]", "F:Fab[f1,]"};
  CPrxPersManager& manager = *pump.Proxy().GetPersonalityManager();
  const auto undo = [&] { pump.Proxy().Undo(); };
  const auto redo = [&] { pump.Proxy().Redo(); };
  const std::tuple<const char*, std::function<void()>, const std::vector<std::string>*> steps[] = {
      {"model removed", [&] { Find(pump, "Mine")->Remove({Find(pump, "Mine")->GetItem(1u)}); }, &model_gone},
      {"undone", undo, &before}, {"redone", redo, &model_gone}, {"undone again", undo, &before},
      {"manufacturer removed", [&] { manager.Remove({Find(pump, "Mine")}); }, &manufacturer_gone},
      {"undone", undo, &before}, {"redone", redo, &manufacturer_gone}, {"undone again", undo, &before}};
  for (const auto& [what, act, shown] : steps) {
    SCOPED_TRACE(what);
    act();
    ASSERT_TRUE(pump.Settle());
    EXPECT_EQ(Shown(pump), *shown);
    if (shown == &before) {
      EXPECT_EQ(UserDigests(pump), digests);
    }
  }
  EXPECT_EQ(pump.Engine().GetPersonalityManager()->GetCountStashed(), 0u);

  QuitAndStartAgain(pump);
  if (testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(Shown(pump), before);
  EXPECT_EQ(UserDigests(pump), digests);
  EXPECT_EQ(ManufacturerFiles(user), files);
}

// The case from the field, through the mirrors: a file in ISO-8859-1 shared by three manufacturers,
// the first with as many letters past ASCII as move the reader's converted position of the second
// exactly onto the third. Removing the second, or adding a model to it, then Ctrl+S, a quit and a
// new start: every manufacturer holds every model, and the letters read back the same.
TEST(LibraryFilesPumpTest, ALatin1FileSharedByThreeKeepsEveryManufacturerAndLetter) {
  const std::string bolt = Element("Bolt", {"b0"});
  const std::string between = "\n  ";
  // "Jörg" brings one letter; the note the rest.
  const std::string note(bolt.size() + between.size() - 1, '\xE9');
  const std::string acme = "<manufacturer label=\"Acme\" revision=\"2\"><model label=\"a0\"><changelogs><change "
                           "username=\"J\xF6rg\" notes=\"" + note + "\"/></changelogs></model></manufacturer>";
  const std::string file = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<personalities>" + between + acme +
                           between + bolt + between + Element("Cabo", {"c0"}) + "\n</personalities>\n";
  std::string utf8_note;
  for (std::size_t i = 0; i < note.size(); ++i) utf8_note += "\xC3\xA9";
  const auto model_added = [](support::EnginePump& pump) { Find(pump, "Bolt")->Add(std::string("me")); };
  const auto bolt_removed = [](support::EnginePump& pump) {
    pump.Proxy().GetPersonalityManager()->Remove({Find(pump, "Bolt")});
  };
  const std::tuple<const char*, std::function<void(support::EnginePump&)>, std::vector<std::string>> cases[] = {
      {"Bolt removed", bolt_removed, {"U:Acme[a0,]", "U:Cabo[c0,]"}},
      {"a model added to Bolt", model_added, {"U:Acme[a0,]", "U:Bolt[b0,Model01,]", "U:Cabo[c0,]"}},
  };
  for (const auto& [what, act, shown] : cases) {
    SCOPED_TRACE(what);
    support::EnginePump pump;
    pump.Lay("Personalities", "bundle.xml", file, true);
    ASSERT_TRUE(pump.Start());
    ASSERT_TRUE(pump.Settle());
    act(pump);
    ASSERT_TRUE(pump.Settle());
    pump.Proxy().GetPersonalityManager()->SaveIfModified();
    ASSERT_TRUE(pump.Settle());
    QuitAndStartAgain(pump);
    if (testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(Shown(pump), shown);
    const CPersModel* a0 = pump.Engine().GetPersonalityManager()->GetItemUser("Acme")->GetItem("a0");
    ASSERT_NE(a0, nullptr);
    EXPECT_EQ(a0->GetItemChange(0)->GetUserName(), "J\xC3\xB6rg");
    EXPECT_EQ(a0->GetItemChange(0)->GetNotes(), utf8_note);
  }
}

// A save the engine runs out of memory for, in a file of its own and in a file it shares, is refused
// through the mirrors: each file keeps every byte, the mirror hears which manufacturer and why, the
// edits stay, and the next save, with memory, writes them.
TEST(LibraryFilesPumpTest, ASaveShortOfMemoryKeepsTheFilesAndTheEditsForTheNextSave) {
  support::EnginePump pump;
  pump.Lay("Personalities", "Solo.xml", File(Element("Solo", {"s0"})), true);
  pump.Lay("Personalities", "bundle.xml", File(Element("Acme", {"a0"}) + Element("Bolt", {"b0"})), true);
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  const fs::path user = pump.CommonData() / "Personalities" / "User";
  std::string solo, bundle;
  ASSERT_TRUE(files::ReadAll(user / "Solo.xml", solo));
  ASSERT_TRUE(files::ReadAll(user / "bundle.xml", bundle));
  CPrxPersManager& manager = *pump.Proxy().GetPersonalityManager();
  for (const char* label : {"Solo", "Acme"}) {
    SCOPED_TRACE(label);
    Find(pump, label)->Load();
    ASSERT_TRUE(pump.Settle());
    Find(pump, label)->Add(std::string("ann"));
    ASSERT_TRUE(pump.Settle());
    pump.Engine().HoldForTest([] { xmlmemory::RefuseForTest(1); });
    manager.SaveIfModified();
    ASSERT_TRUE(pump.Settle());
    EXPECT_EQ(manager.GetSaveFailedLabel(), label);
    EXPECT_EQ(reasons::English(manager.GetSaveFailedReason()), "not enough memory");
    std::string now;
    ASSERT_TRUE(files::ReadAll(user / "Solo.xml", now));
    EXPECT_EQ(now, solo);
    ASSERT_TRUE(files::ReadAll(user / "bundle.xml", now));
    EXPECT_EQ(now, bundle);
    EXPECT_TRUE(pump.Engine().GetPersonalityManager()->GetModified());
    manager.SaveIfModified();
    ASSERT_TRUE(pump.Settle());
    EXPECT_FALSE(pump.Engine().GetPersonalityManager()->GetModified());
    ASSERT_TRUE(files::ReadAll(user / "Solo.xml", solo));
    ASSERT_TRUE(files::ReadAll(user / "bundle.xml", bundle));
  }
  QuitAndStartAgain(pump);
  if (testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(Shown(pump), (std::vector<std::string>{"U:Acme[a0,Model01,]", "U:Bolt[b0,]", "U:Solo[Model01,s0,]"}));
}

// Memory refused for a step, and then for what refuses it, leaves nothing half done: the engine's
// notice of the refusal, refused memory itself, is told at a later tick (the step stays on its way
// meanwhile), and an inverse the engine has no memory to take goes at a later frame, before anything
// sent after it. The step is refused whole all the same: what the engine made of it undone, no step
// left in the history, the user told.
TEST(LibraryFilesPumpTest, AStepRefusedForWantOfMemoryIsRefusedWholeWhenItsNoticeOrItsInverseFindsNoMemory) {
  support::EnginePump pump;
  pump.Lay("Personalities", "Solo.xml", File(Element("Solo", {"s0"})), true);
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  Find(pump, "Solo")->Load();
  ASSERT_TRUE(pump.Settle());
  CEngine& engine = pump.Engine();
  struct Case {
    const char* what;
    std::function<void()> refuse;
    // Ticks the engine takes at least: the notice is told again at each tick until it goes.
    unsigned ticks;
  };
  const Case cases[] = {
      // The model's creation runs out of memory, and so do the first three tries to tell it.
      {"its notice", [&] { engine.RefuseForTest(1, 3); }, 3},
      // The model is made, its count is not; the first batches handed to the engine once it took
      // the step (the inverse among them) find no memory.
      {"its inverse",
       [&] {
         engine.RefuseForTest(2);
         engine.HoldForTest([&] { engine.RefuseReceiveForTest(2); });
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t undos = pump.Proxy().GetCountUndo();
    const uint64_t ticks = engine.GetCountTicks();
    c.refuse();
    Find(pump, "Solo")->Add(std::string("ann"));
    ASSERT_TRUE(pump.Settle());
    engine.RefuseForTest(0);
    engine.RefuseReceiveForTest(0);
    EXPECT_GE(engine.GetCountTicks(), ticks + c.ticks);
    EXPECT_EQ(engine.GetPersonalityManager()->GetItemUser("Solo")->GetCount(), 1u);
    EXPECT_EQ(pump.Proxy().GetCountUndo(), undos) << "no step is left that the engine did not carry out";
    EXPECT_TRUE(pump.Proxy().GetRefusalShort());
    EXPECT_EQ(Shown(pump), (std::vector<std::string>{"U:Solo[s0,]"}));
  }
}
