// Memory refused at any allocation while the engine carries out a step that makes, removes, brings
// back or copies an object leaves the library as it was before the step or as after it, never a
// third state, and reaches no object outside the step; the history refuses the step whole, and a
// step sent behind the refused one lands where it was meant. Each row refuses the first, second,
// third ... allocation the engine makes for the step's batch, until the step goes through.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "clipboard/PrxClip.h"
#include "clipboard/PrxClipboard.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "tests/support/TestHeap.h"
#include "tests/support/EnginePump.h"
#include "tests/support/PersTreeCheck.h"

namespace {

const char c_acme[] = R"(<?xml version="1.0"?>
<personalities><manufacturer label="Acme" revision="1">
  <model label="Spot">
    <part type="Dimmer"><range function="Control" offset="0">0,127</range><range function="On" offset="0">128,255</range></part>
    <part type="Colour Fix"><slot><colour value="0xFF0000">Red</colour><range function="On" offset="1">0,10</range></slot><slot><colour value="0x0000FF">Blue</colour><range function="On" offset="1">11,20</range></slot></part>
    <mode label="Std"><part type="Shutter"><range function="On" offset="2">0,255</range></part></mode>
    <mode label="Full"/>
  </model>
  <model label="Wash"><part type="Dimmer"><range function="Control" offset="0">0,255</range></part></model>
</manufacturer></personalities>)";

std::string Single(const std::string& manufacturer, const std::string& model) {
  return "<?xml version=\"1.0\"?><personalities><manufacturer label=\"" + manufacturer + "\" revision=\"1\"><model label=\"" +
         model + "\"><part type=\"Dimmer\"><range function=\"Control\" offset=\"0\">0,255</range></part></model>" +
         "</manufacturer></personalities>";
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Acme (Spot, Wash), Beta and Cyan are the user's, Fab the factory's; every manufacturer read, every
// user model's content mirrored.
class CLibrary {
 public:
  CLibrary() {
    pump.Lay("Personalities", "Acme.xml", c_acme, true);
    pump.Lay("Personalities", "Beta.xml", Single("Beta", "Bar"), true);
    pump.Lay("Personalities", "Cyan.xml", Single("Cyan", "Cue"), true);
    pump.Lay("Personalities", "Fab.xml", Single("Fab", "Par"));
  }
  bool Start() {
    if (!pump.Start() || !pump.Settle()) return false;
    for (unsigned i = 0; i < Manager().GetCount(); ++i) Manager().GetItem(i)->Load();
    if (!pump.Settle()) return false;
    return Whole();
  }
  // Every user model mirrored whole, as the editor shows it.
  bool Whole() {
    for (unsigned i = 0; i < Manager().GetCountUser(); ++i) support::MirrorWhole(*Manager().GetItemUser(i));
    return pump.Settle();
  }
  CPrxPersManager& Manager() { return *pump.Proxy().GetPersonalityManager(); }
  CPrxPersManufacturer& Maker(const std::string& label) { return *Manager().GetItemUser(label); }
  CPrxPersModel& Model(const std::string& maker, unsigned model) { return *Maker(maker).GetItem(model); }
  CPersManager& Engine() { return *pump.Engine().GetPersonalityManager(); }
  CPrxClip Copy(const CPrxPersManufacturer& mirror) {
    CPrxClip clip;
    clip = mirror;
    return clip;
  }
  CPrxClip Copy(const CPrxPersModel& mirror) {
    CPrxClip clip;
    clip = mirror;
    return clip;
  }

  // Everything the library holds, as the engine holds it: each manufacturer whole, what is kept
  // aside for undo, the user folder's files (not whether each is saved: an edit undone leaves that).
  std::string State() {
    std::ostringstream state;
    for (unsigned i = 0; i < Engine().GetCount(); ++i) {
      const CPersManufacturer& manufacturer = *Engine().GetItem(i);
      std::string text;
      if (!manufacturer.ToXml(nullptr, text)) text = "(no memory)";
      // A model made anew is stamped with the time it was made.
      text = std::regex_replace(text, std::regex(R"( (date|time)="[^"]*")"), "");
      state << (manufacturer.GetUser() ? "user " : "factory ") << text << "\n";
    }
    state << "kept aside: " << Engine().GetCountStashed() << "\n";
    for (const auto& entry : std::filesystem::directory_iterator(pump.CommonData() / "Personalities" / "User"))
      state << entry.path().filename().string() << ": "
            << (entry.is_regular_file() ? FileText(entry.path()) : std::string("(no file)")) << "\n";
    return state.str();
  }
  // The first place where the mirrors differ from the engine; empty when they agree.
  std::string Mirrors() {
    if (Manager().GetCount() != Engine().GetCount()) return "manufacturer count";
    for (unsigned i = 0; i < Engine().GetCountUser(); ++i) {
      if (Manager().GetItemUser(i)->GetLabel() != Engine().GetItemUser(i)->GetLabel()) return "label " + std::to_string(i);
      const std::string found = support::FirstDifference(*Engine().GetItemUser(i), *Manager().GetItemUser(i));
      if (!found.empty()) return Engine().GetItemUser(i)->GetLabel() + ": " + found;
    }
    return std::string();
  }

  support::EnginePump pump;
};

// Refuses, on the engine thread, the nth allocation made while the batch of a step is carried out:
// the batch whose record `first` picks first.
class CRefusal {
 public:
  CRefusal(CEngine& engine, std::function<bool(const CCmdItem&)> first, unsigned nth)
      : m_engine(engine), m_first(std::move(first)), m_nth(nth) {
    m_engine.SetRecordHookForTest([this](uint64_t batch, const CCmdItem* record) { Hook(batch, record); });
  }
  ~CRefusal() { m_engine.SetRecordHookForTest(nullptr); }
  CRefusal(const CRefusal&) = delete;
  CRefusal& operator=(const CRefusal&) = delete;
  // Whether the step's batch was seen, and whether its allocations came to the refusal.
  bool Seen() const { return m_batch.load() != 0; }
  bool Refused() const { return m_refused.load(); }

 private:
  void Hook(uint64_t batch, const CCmdItem* record) {
    if (m_batch.load() == 0) {
      if (!record || !m_first(*record)) return;
      m_batch = batch;
      testheap::RefuseNth(m_nth);
      return;
    }
    if (batch != m_batch.load() || record || m_done) return;
    m_done = true;
    m_refused = !testheap::RefusalPending();
    testheap::RefuseNth(0);
  }

  CEngine& m_engine;
  std::function<bool(const CCmdItem&)> m_first;
  unsigned m_nth;
  std::atomic<uint64_t> m_batch{0};
  std::atomic<bool> m_refused{false};
  bool m_done = false;
};

std::vector<std::string> UserLabels(const CPersManager& engine) {
  std::vector<std::string> labels;
  for (unsigned i = 0; i < engine.GetCountUser(); ++i) labels.push_back(engine.GetItemUser(i)->GetLabel());
  return labels;
}

auto First(TCmdRecepient recepient, TCmdCommand command) {
  return [recepient, command](const CCmdItem& item) {
    return item.GetRecepient() == recepient && item.GetCommand() == command;
  };
}

struct Row {
  const char* name;
  // Brings the library to where the step starts (it may send and settle); the step itself.
  std::function<void(CLibrary&)> prepare;
  std::function<void(CLibrary&)> step;
  std::function<bool(const CCmdItem&)> first;
  // An undo, which a refusal leaves to be undone; else a new step, which leaves no trace.
  bool undo = false;
};

}  // namespace

TEST(RecordsWholePumpTest, MemoryRefusedAtAnyAllocationOfAStepLeavesItWholeOrUndone) {
  const auto none = [](CLibrary&) {};
  const auto remove_beta = [](CLibrary& l) { l.Manager().Remove({&l.Maker("Beta")}); };
  const auto remove_wash = [](CLibrary& l) { l.Maker("Acme").Remove({l.Maker("Acme").GetItem(1)}); };
  const auto undo = [](CLibrary& l) { l.pump.Proxy().Undo(); };
  const Row rows[] = {
      {"a manufacturer added", none, [](CLibrary& l) { l.Manager().Add(); }, First(rcp::PersManager, cmd::Add)},
      {"a manufacturer removed", none, remove_beta, First(rcp::PersManager, cmd::Remove)},
      {"a manufacturer's removal undone", remove_beta, undo, First(rcp::PersManager, cmd::ccRestoreStashed), true},
      {"a factory manufacturer copied", none,
       [](CLibrary& l) { l.Manager().CopyFromFactory(l.Manager().GetItemFactory(0u)); },
       First(rcp::PersManager, cmd::Copy)},
      {"a manufacturer pasted", none,
       [](CLibrary& l) { l.Manager().Add(l.Copy(l.Maker("Acme")).GetManufacturer()); },
       First(rcp::PersManager, cmd::Add)},
      {"a model added", none, [](CLibrary& l) { l.Maker("Cyan").Add("Ann"); }, First(rcp::PersManufacturer, cmd::Add)},
      {"a model removed", none, remove_wash, First(rcp::PersManufacturer, cmd::Remove)},
      {"a model's removal undone", remove_wash, undo, First(rcp::PersManufacturer, cmd::ccRestoreStashed), true},
      {"a factory model copied", none,
       [](CLibrary& l) { l.Maker("Beta").CopyFromFactory(l.Manager().GetItemFactory(0u)->GetItem(0u)); },
       First(rcp::PersManufacturer, cmd::Copy)},
      {"a model pasted into its manufacturer", none,
       [](CLibrary& l) { l.Maker("Acme").Add(l.Copy(l.Model("Acme", 0)).GetModel()); },
       First(rcp::PersManufacturer, cmd::Add)},
      {"a model pasted into another manufacturer", none,
       [](CLibrary& l) { l.Maker("Beta").Add(l.Copy(l.Model("Acme", 0)).GetModel()); },
       First(rcp::PersManufacturer, cmd::Add)},
      {"a mode added", none, [](CLibrary& l) { l.Model("Acme", 0).AddMode(); }, First(rcp::PersModel, cmd::ccAddMode)},
      {"a mode removed", none,
       [](CLibrary& l) { l.Model("Acme", 0).Remove(std::vector<CPrxPersMode*>{l.Model("Acme", 0).GetItemMode(0u)}); },
       First(rcp::PersModel, cmd::ccRemoveMode)},
      {"a part added", none, [](CLibrary& l) { l.Model("Acme", 0).AddWheel(part::Shutter, false); },
       First(rcp::PersModel, cmd::ccAddWheel)},
      {"a part removed", none,
       [](CLibrary& l) { l.Model("Acme", 0).RemoveWheel({l.Model("Acme", 0).GetItemWheel(1u)}); },
       First(rcp::PersModel, cmd::ccRemoveWheel)},
      {"a range added", none,
       [](CLibrary& l) { l.Model("Acme", 0).GetItemWheel(0u)->Add(std::vector<TRangeType>{rtOn}); },
       First(rcp::PersModelWheel, cmd::ccAddRange)},
      {"a range removed", none,
       [](CLibrary& l) {
         CPrxPersWheel& dimmer = *l.Model("Acme", 0).GetItemWheel(0u);
         dimmer.Remove(std::vector<CPrxPersRange*>{dimmer.GetItemRange(0u)});
       },
       First(rcp::PersModelWheel, cmd::ccRemoveRange)},
      // One input, each addition counting on the place the one before it takes: one step, whole or
      // refused whole.
      {"two ranges added to a slot by one input", none,
       [](CLibrary& l) {
         const CProxy::COneStep one_step(&l.pump.Proxy());
         CPrxPersSlot& slot = *l.Model("Acme", 0).GetItemWheel(1u)->GetItemSlot(0u);
         slot.AddRange(CDmxRange(rtShake, 1, 30, 40));
         slot.AddRange(CDmxRange(rtScroll, 1, 50, 60));
       },
       First(rcp::PersModelSlot, cmd::ccAddRange)},
      {"a slot added", none, [](CLibrary& l) { l.Model("Acme", 0).GetItemWheel(1u)->AddSlot(false, -1); },
       First(rcp::PersModelWheel, cmd::ccAddSlot)},
      {"a slot removed", none,
       [](CLibrary& l) {
         CPrxPersWheel& wheel = *l.Model("Acme", 0).GetItemWheel(1u);
         wheel.Remove(std::vector<CPrxPersSlot*>{wheel.GetItemSlot(0u)});
       },
       First(rcp::PersModelWheel, cmd::ccRemoveSlot)},
  };
  // Each row on its own: one that fails leaves the others their sweep.
  const auto sweep = [](const Row& row) {
    CLibrary library;
    ASSERT_TRUE(library.Start());
    CProxy& proxy = library.pump.Proxy();
    row.prepare(library);
    ASSERT_TRUE(library.pump.Settle());
    ASSERT_TRUE(library.Whole());
    const std::string before = library.State();
    const std::size_t undos = proxy.GetCountUndo();
    const std::size_t redos = proxy.GetCountRedo();
    // A step sent while the step is on its way, of an object no row moves (the first user
    // manufacturer's first model).
    const auto second = [&] { library.Model("Acme", 0).SetAlias("second"); };
    // The step, with (but for an undo) the second sent behind it.
    const auto send = [&] {
      library.pump.HoldEngine();
      row.step(library);
      // Removals go with the frame's queued steps.
      library.pump.Frame();
      if (!row.undo) second();
      library.pump.ReleaseEngine();
    };
    // Back to the library of before: the undo redone, or both steps undone.
    const auto back = [&] {
      if (row.undo) {
        proxy.Redo();
      } else {
        proxy.Undo();
        ASSERT_TRUE(library.pump.Settle());
        proxy.Undo();
      }
      ASSERT_TRUE(library.pump.Settle());
      ASSERT_EQ(library.State(), before);
    };
    // The libraries the step leaves, refused (the second alone landed) and carried out.
    std::string refused_state = before;
    if (!row.undo) {
      second();
      ASSERT_TRUE(library.pump.Settle());
      refused_state = library.State();
      proxy.Undo();
      ASSERT_TRUE(library.pump.Settle());
      ASSERT_EQ(library.State(), before);
    }
    send();
    ASSERT_TRUE(library.pump.Settle());
    ASSERT_TRUE(library.Whole());
    const std::string done_state = library.State();
    ASSERT_NE(done_state, refused_state);
    back();
    for (unsigned nth = 1;; ++nth) {
      SCOPED_TRACE("allocation " + std::to_string(nth));
      ASSERT_LT(nth, 5000u) << "the step never went through";
      bool came = false;
      {
        CRefusal refusal(library.pump.Engine(), row.first, nth);
        send();
        ASSERT_TRUE(library.pump.Settle());
        ASSERT_TRUE(refusal.Seen());
        came = refusal.Refused();
      }
      ASSERT_TRUE(library.Whole());
      EXPECT_EQ(library.Mirrors(), "");
      const std::string state = library.State();
      if (state != refused_state) {
        // Carried out: whole, and as undoable as any (memory it could do without refused, or none).
        ASSERT_EQ(state, done_state);
        if (!came) break;
        back();
        continue;
      }
      ASSERT_TRUE(came) << "nothing was refused, yet the step left no trace";
      EXPECT_EQ(proxy.GetRefusal(), CProxy::c_short_of_memory);
      // An undo refused stays to be done; a new step refused left the history, the step sent behind
      // it is there to undo.
      ASSERT_EQ(proxy.GetCountUndo(), row.undo ? undos : undos + 1);
      ASSERT_EQ(proxy.GetCountRedo(), redos);
      if (row.undo) continue;
      proxy.Undo();
      ASSERT_TRUE(library.pump.Settle());
      ASSERT_EQ(library.State(), before);
    }
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sweep(row);
  }
}

// A manufacturer added while the addition before it is on its way, that addition refused at any of
// its allocations: the one sent behind stays, as the only one added, after the others. (Its own undo
// addresses the place it counted on, past the one refused: in the program no step is sent while
// another is on its way, the input waiting for it.)
TEST(RecordsWholePumpTest, AnAdditionRefusedLeavesTheOneSentBehindItAlone) {
  for (unsigned nth = 1;; ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth));
    ASSERT_LT(nth, 1000u) << "the addition never went through";
    CLibrary library;
    ASSERT_TRUE(library.Start());
    const std::vector<std::string> before = UserLabels(library.Engine());
    bool came = false;
    {
      CRefusal refusal(library.pump.Engine(), First(rcp::PersManager, cmd::Add), nth);
      library.pump.HoldEngine();
      library.Manager().Add();
      library.Manager().Add();
      library.pump.ReleaseEngine();
      ASSERT_TRUE(library.pump.Settle());
      came = refusal.Refused();
    }
    EXPECT_EQ(library.Mirrors(), "");
    std::vector<std::string> now = UserLabels(library.Engine());
    if (now.size() == before.size() + 2) {
      if (!came) break;
      continue;
    }
    ASSERT_TRUE(came);
    // Numbered past the one refused when that was made before its answer found no memory.
    ASSERT_EQ(now.size(), before.size() + 1) << "the one sent behind was taken away with the one refused";
    EXPECT_TRUE(now.back() == "Manufacturer01" || now.back() == "Manufacturer02") << now.back();
    now.pop_back();
    EXPECT_EQ(now, before) << "another was taken away with the one refused";
    EXPECT_EQ(library.pump.Proxy().GetCountUndo(), 1u);
  }
}

// An undo of a removal the disk refuses (a folder lies at the file's name), memory refused at any
// allocation as the refusal is made or answered: however the history hears of it, the undo changed
// nothing, stays to be done, and nothing else was touched.
TEST(RecordsWholePumpTest, AnUndoTheDiskRefusesStaysWholeWhateverMemoryRefusesOnTheWay) {
  CLibrary library;
  ASSERT_TRUE(library.Start());
  CProxy& proxy = library.pump.Proxy();
  library.Manager().Remove({&library.Maker("Beta")});
  ASSERT_TRUE(library.pump.Settle());
  std::filesystem::create_directory(library.pump.CommonData() / "Personalities" / "User" / "Beta.xml");
  const std::string removed = library.State();
  for (unsigned nth = 1;; ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth));
    ASSERT_LT(nth, 1000u) << "the refusal never came whole";
    bool came = false;
    {
      CRefusal refusal(library.pump.Engine(), First(rcp::PersManager, cmd::ccRestoreStashed), nth);
      proxy.Undo();
      ASSERT_TRUE(library.pump.Settle());
      came = refusal.Refused();
    }
    EXPECT_EQ(library.Mirrors(), "");
    ASSERT_EQ(library.State(), removed);
    ASSERT_EQ(proxy.GetCountUndo(), 1u);
    ASSERT_EQ(proxy.GetCountRedo(), 0u);
    if (!came) break;
  }
  // The name free again, the same undo brings Beta back.
  std::filesystem::remove(library.pump.CommonData() / "Personalities" / "User" / "Beta.xml");
  proxy.Undo();
  ASSERT_TRUE(library.pump.Settle());
  EXPECT_EQ(UserLabels(library.Engine()), (std::vector<std::string>{"Acme", "Beta", "Cyan"}));
}
