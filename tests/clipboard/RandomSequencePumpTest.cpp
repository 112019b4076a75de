// Seeded random sequences of edits on the real engine, issued as the screens issue them, several
// per frame with undos and redos among them, handed over as the frame hands over the user's input
// (what follows an undo or a redo waits for its answers): after each drain every mirror equals its
// engine twin, and undoing a run of steps gives the engine back what it held before them (redoing
// them, what it held after). At the end of each seed, and after every BRAKFELD_RANDOM_SAVE_EVERY operations
// (default 500), the library is saved as at quit and the program started again on the same home:
// its mirrors show what they showed.
//
// 3 seeds of 150 operations by default, others by hand (tests/support/RandomSeeds.h). A failure
// names its seed and operation; with BRAKFELD_RANDOM_TRACE set, each operation is printed and a
// failing undo is taken step by step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "clipboard/PrxClip.h"
#include "clipboard/PrxClipboard.h"
#include "personality/Labels.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersModel.h"
#include "proxy/PrxPersManager.h"
#include "tests/support/EnginePump.h"
#include "tests/support/PersTreeCheck.h"
#include "tests/support/RandomSeeds.h"

namespace {

const char c_sequence_factory[] = R"(<?xml version="1.0"?>
<personalities><manufacturer label="Acme" revision="1">
  <model label="Spot">
    <part type="Dimmer"><range function="Control" offset="0">0,255</range><range function="Control LSB" offset="1">0,255</range></part>
    <part type="Shutter"><range function="Closed" offset="2">0,9</range><range function="Linear" offset="2">10,255</range></part>
    <mode label="Basic">
      <part type="Focus"><range function="Control" offset="3">0,255</range></part>
      <sub><part type="Dimmer"><range function="Control" offset="4">0,255</range></part></sub>
    </mode>
    <mode label="Full"><part type="Zoom"><range function="Control" offset="5">0,255</range></part></mode>
  </model>
  <model label="Wash"><part type="Colour Fix"><slot><colour value="0xFFFFFF">White</colour><range function="On" offset="0">0,9</range></slot></part></model>
</manufacturer></personalities>)";

const char c_user[] = R"(<?xml version="1.0"?>
<personalities><manufacturer label="Mine" revision="1">
  <model label="Own"><part type="Dimmer"><range function="Control" offset="0">0,255</range></part></model>
</manufacturer></personalities>)";

class Sequence {
 public:
  Sequence(support::EnginePump& pump, unsigned seed) : m_pump(pump), m_random(seed) {}

  CPrxPersManager& Manager() { return *m_pump.Proxy().GetPersonalityManager(); }
  CPersManager& Engine() { return *m_pump.Engine().GetPersonalityManager(); }
  CProxy& Root() { return m_pump.Proxy(); }

  unsigned Pick(unsigned n) { return n == 0 ? 0 : std::uniform_int_distribution<unsigned>(0, n - 1)(m_random); }

  // Settles with every manufacturer loaded and every user one confirmed. Factory ones are loaded
  // too: the engine reads a factory file on first use, which changes its digest without any edit.
  bool Complete() {
    if (!m_pump.Settle()) return false;
    for (unsigned i = 0; i < Manager().GetCountFactory(); ++i) {
      CPrxPersManufacturer* m = Manager().GetItemFactory(i);
      if (m->GetState() != CPrxPersManufacturer::c_loaded) m->Load();
    }
    for (unsigned i = 0; i < Manager().GetCountUser(); ++i) {
      CPrxPersManufacturer* m = Manager().GetItem(i);
      if (m->GetState() != CPrxPersManufacturer::c_loaded) m->Load();
      m->CheckComplete();
    }
    return m_pump.Settle();
  }

  std::string Check() {
    if (Manager().GetCount() != Engine().GetCount()) return "manufacturer counts differ";
    for (unsigned i = 0; i < Engine().GetCount(); ++i) {
      CPersManufacturer& engine = *Engine().GetItem(i);
      CPrxPersManufacturer& mirror = *Manager().GetItem(i);
      const std::string where = "manufacturer " + std::to_string(i) + " ";
      if (engine.GetLabel() != mirror.GetLabel()) return where + engine.GetLabel() + " mirrored as " + mirror.GetLabel();
      if (mirror.GetState() != CPrxPersManufacturer::c_loaded) continue;
      const std::string found = support::FirstDifference(engine, mirror);
      if (!found.empty()) return where + found;
    }
    return "";
  }

  // The engine's library as saved, without the change-log stamps.
  std::string Unstamped() {
    std::string out;
    for (unsigned i = 0; i < Engine().GetCount(); ++i) {
      CPersManufacturer& m = *Engine().GetItem(i);
      out += "manufacturer " + m.GetLabel() + (m.GetUser() ? " (user)\n" : "\n");
      for (unsigned j = 0; j < m.GetCount(); ++j) out += support::Unstamped(*m.GetItem(j)) + "\n";
    }
    return out;
  }

  // The user library as its mirrors show it, in their order: each manufacturer's label with each
  // model's label and digest (which covers everything below, change-log stamps included, since a
  // saved file keeps them).
  struct ShownManufacturer {
    std::string label;
    std::vector<std::pair<std::string, std::string>> models;
  };
  std::vector<ShownManufacturer> Shown() {
    std::vector<ShownManufacturer> shown;
    for (unsigned i = 0; i < Manager().GetCountUser(); ++i) {
      CPrxPersManufacturer& m = *Manager().GetItem(i);
      ShownManufacturer& entry = shown.emplace_back(ShownManufacturer{m.GetLabel(), {}});
      for (unsigned j = 0; j < m.GetCount(); ++j)
        entry.models.emplace_back(m.GetItem(j)->GetLabel(), m.GetItem(j)->GetDigest().GetString());
    }
    return shown;
  }

  CPrxPersManufacturer* User() {
    const unsigned users = Manager().GetCountUser();
    return users == 0 ? nullptr : Manager().GetItem(Pick(users));
  }
  CPrxPersModel* Model(CPrxPersManufacturer* m) { return m && m->GetCount() ? m->GetItem(Pick(m->GetCount())) : nullptr; }
  CPrxPersMode* Mode(CPrxPersModel* model) {
    return model && model->GetCountMode() ? model->GetItemMode(Pick(model->GetCountMode())) : nullptr;
  }
  CPrxPersWheel* Part(CPrxPersModel* model) {
    return model && model->GetCountWheel() ? model->GetItemWheel(Pick(model->GetCountWheel())) : nullptr;
  }
  std::string Label() { return "L" + std::to_string(++m_labels); }

  // One operation as a screen issues it; returns its name.
  std::string Operate() {
    m_last = OperateOnce();
    return m_last;
  }
  // The last operation with the manufacturer and model it was drawn for.
  std::string Described() const { return m_last + " " + m_where; }

  std::string OperateOnce() {
    CPrxPersManufacturer* user = User();
    CPrxPersModel* model = Model(user);
    // A copy is taken of complete mirrors only, as the screens wait for them.
    const bool complete = user && user->IsComplete();
    m_where = user ? "in " + user->GetLabel() + " (" + std::to_string(user->GetIndex()) + ")" : "";
    if (model) m_where += ", model " + model->GetLabel() + " (" + std::to_string(model->GetIndex()) + ")";
    switch (Pick(20)) {
      case 0: Manager().Add(); return "add manufacturer";
      case 1:
        if (user) user->SetLabel(Label());
        return "rename manufacturer";
      case 2: {
        std::vector<CPrxClipManufacturer> clips;
        for (unsigned n = 1 + Pick(2); n > 0 && Manager().GetCountUser() > 0; --n) {
          CPrxPersManufacturer* m = User();
          if (!m->IsComplete()) continue;
          CPrxClip clip;
          clip = *m;
          clips.push_back(clip.GetManufacturer());
        }
        if (!clips.empty()) Manager().Add(clips);
        return "paste manufacturers";
      }
      case 3: Manager().CopyFromFactory(Manager().GetItemFactory(0u)); return "copy factory manufacturer";
      case 4:
        if (user && Manager().GetCountUser() > 1) Manager().Remove({user});
        return "remove manufacturer";
      case 5:
        if (user) user->Add("me");
        return "add model";
      case 6:
        if (model) model->SetLabel(Label());
        return "rename model";
      case 7: {
        if (!model || !complete) return "paste models (none complete)";
        std::vector<CPrxClipModel> clips;
        for (unsigned n = 1 + Pick(2); n > 0; --n) {
          CPrxClip clip;
          clip = *model;
          clips.push_back(clip.GetModel());
        }
        user->Add(clips);
        return "paste models";
      }
      case 8:
        if (user) user->CopyFromFactory(Manager().GetItemFactory(0u)->GetItem(Pick(2)));
        return "copy factory model";
      case 9:
        if (user && model) user->Remove({model});
        return "remove model";
      case 10:
        if (model) model->AddMode();
        return "add mode";
      case 11: {
        CPrxPersMode* mode = Mode(model);
        if (mode) mode->SetLabel(Label());
        return "rename mode";
      }
      case 12: {
        if (!model || !complete || model->GetCountMode() == 0) return "paste modes (none)";
        std::vector<CPrxClipMode> clips;
        for (unsigned n = 1 + Pick(2); n > 0; --n) {
          CPrxClip clip;
          clip = *Mode(model);
          clips.push_back(clip.GetMode());
        }
        model->AddMode(clips);
        return "paste modes";
      }
      case 13: {
        CPrxPersMode* mode = Mode(model);
        if (mode) model->Remove({mode});
        return "remove mode";
      }
      case 14: {
        CPrxPersMode* mode = Mode(model);
        if (mode) model->Move(mode, Pick(2) ? 1 : -1);
        return "move mode";
      }
      case 15: {
        CPrxPersWheel* from = Part(model);
        CPrxPersWheel* to = Part(model);
        if (!from || !to || !complete || from->GetCountRange() == 0) return "paste ranges (none)";
        std::vector<CPrxClipRange> clips;
        for (unsigned n = 1 + Pick(2); n > 0; --n) {
          CPrxClip clip;
          clip = *from->GetItemRange(Pick(from->GetCountRange()));
          clips.push_back(clip.GetRange());
        }
        to->AddRange(clips);
        return "paste ranges";
      }
      case 16: {
        CPrxPersWheel* part = Part(model);
        if (part && part->GetCountRange() > 0) part->Remove(std::vector<CPrxPersRange*>{part->GetItemRange(Pick(part->GetCountRange()))});
        return "remove range";
      }
      case 17: {
        if (!model || !complete || model->GetCountWheel() == 0) return "paste parts (none)";
        CPrxClip clip;
        clip = *Part(model);
        CPrxPersMode* mode = Mode(model);
        if (mode) mode->AddWheel(std::vector<CPrxClipWheel>{clip.GetWheel()});
        return "paste part";
      }
      case 18: Root().Undo(); return "undo";
      default: Root().Redo(); return "redo";
    }
  }

 private:
  support::EnginePump& m_pump;
  std::mt19937 m_random;
  unsigned m_labels = 0;
  std::string m_last;
  std::string m_where;
};

std::string Text(const std::vector<Sequence::ShownManufacturer>& shown) {
  std::string text;
  for (const Sequence::ShownManufacturer& m : shown) {
    text += m.label + "\n";
    for (const auto& [label, digest] : m.models) text += "  " + label + " " + digest + "\n";
  }
  return text;
}

// Saves as the program does when it quits (the engine thread ends and writes what is modified),
// starts engine and mirrors again on the same home and compares what the new mirrors show with
// what the old ones showed, in the form a start gives it: user manufacturers and each one's models
// in label order (what was added while running kept its place until now), and a manufacturer only
// added, never changed and never written, gone (nothing in it was the user's).
void SaveAndStartAgain(support::EnginePump& pump, Sequence& sequence, unsigned seed, unsigned done) {
  SCOPED_TRACE("saved and started again after operation " + std::to_string(done));
  std::vector<Sequence::ShownManufacturer> expected;
  const std::vector<Sequence::ShownManufacturer> before = sequence.Shown();
  for (unsigned i = 0; i < before.size(); ++i) {
    const CPersManufacturer& engine = *sequence.Engine().GetItem(i);
    std::error_code error;
    if (!engine.GetModified() && !std::filesystem::exists(engine.GetPath("xml"), error)) continue;
    expected.push_back(before[i]);
  }
  const auto less = [](const auto& a, const auto& b) { return perslabel::Less(a.first, b.first); };
  for (Sequence::ShownManufacturer& m : expected) std::stable_sort(m.models.begin(), m.models.end(), less);
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return perslabel::Less(a.label, b.label); });
  const std::string unstamped = sequence.Unstamped();
  pump.Engine().Join();
  ASSERT_FALSE(pump.Engine().GetSaveFailed()) << "seed " << seed;
  pump.Stop();
  ASSERT_TRUE(pump.Start()) << "seed " << seed;
  ASSERT_TRUE(sequence.Complete()) << "seed " << seed;
  ASSERT_EQ(sequence.Check(), "") << "seed " << seed;
  const std::string shown = Text(sequence.Shown());
  if (shown != Text(expected) && support::RandomTrace("BRAKFELD_RANDOM"))
    std::printf("--- engine before quitting\n%s--- engine after starting again\n%s", unstamped.c_str(),
                sequence.Unstamped().c_str());
  ASSERT_EQ(shown, Text(expected)) << "seed " << seed;
}

void RunSeed(unsigned seed, unsigned operations) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  support::EnginePump pump;
  pump.Lay("Personalities", "Acme.xml", c_sequence_factory);
  pump.Lay("Personalities", "Mine.xml", c_user, true);
  ASSERT_TRUE(pump.Start());
  Sequence sequence(pump, seed);
  ASSERT_TRUE(sequence.Complete());
  CPrxPersManufacturer& mine = *sequence.Manager().GetItem(0);
  CPrxPersManufacturer& factory = *sequence.Manager().GetItemFactory(0u);
  mine.CopyFromFactory(factory.GetItem(0));
  mine.CopyFromFactory(factory.GetItem(1));
  ASSERT_TRUE(sequence.Complete());
  ASSERT_EQ(sequence.Check(), "");

  // With BRAKFELD_RANDOM_TRACE set, each operation is printed and a failing undo is taken one step
  // at a time against the states seen after each frame, to name the first step that goes wrong.
  const bool trace = support::RandomTrace("BRAKFELD_RANDOM");
  const unsigned save_every = std::max(1u, support::RandomSetting("BRAKFELD_RANDOM_SAVE_EVERY", 500));
  unsigned next_save = save_every;
  unsigned done = 0;
  while (done < operations) {
    // A run of steps that the history can hold whole, then taken back and done again.
    sequence.Root().ClearUndoAndRedo();
    const CDigest start = sequence.Engine().GetDigest();
    std::string last;
    bool history_used = false;  // an undo or a redo was drawn within the run
    std::map<std::size_t, std::string> seen;  // undo steps -> the state after a frame (trace only)
    if (trace) seen[0] = sequence.Unstamped();
    while (done < operations && sequence.Root().GetCountUndo() + 3 < CProxy::c_max_undo) {
      std::size_t lowest = sequence.Root().GetCountUndo();
      for (unsigned n = 1 + sequence.Pick(3); n > 0 && done < operations; --n, ++done) {
        pump.Input([&, op = done + 1] {
          last = sequence.Operate();
          history_used = history_used || last == "undo" || last == "redo";
          lowest = std::min(lowest, sequence.Root().GetCountUndo());
          if (trace) std::printf("op %u: %s (undo steps %zu)\n", op, sequence.Described().c_str(), sequence.Root().GetCountUndo());
        });
      }
      ASSERT_TRUE(sequence.Complete()) << "seed " << seed << ", operation " << done;
      ASSERT_EQ(sequence.Check(), "") << "seed " << seed << ", after operation " << done << " (" << last << ")";
      if (trace) {
        seen.erase(seen.upper_bound(lowest), seen.end());
        seen[sequence.Root().GetCountUndo()] = sequence.Unstamped();
        std::printf("-- frame, undo steps %zu\n", sequence.Root().GetCountUndo());
      }
    }
    const std::string end = sequence.Unstamped();
    const std::size_t steps = sequence.Root().GetCountUndo();
    for (std::size_t step = steps; step > 0; --step) {
      pump.Input([&] { sequence.Root().Undo(); });
      if (!trace) continue;
      ASSERT_TRUE(sequence.Complete());
      const auto it = seen.find(sequence.Root().GetCountUndo());
      if (it != seen.end() && it->second != sequence.Unstamped()) {
        std::printf("undoing to %zu steps differs:\n--- then\n%s--- now\n%s", it->first, it->second.c_str(),
                    sequence.Unstamped().c_str());
        break;
      }
    }
    ASSERT_TRUE(sequence.Complete());
    ASSERT_EQ(sequence.Check(), "") << "seed " << seed << ", undoing before operation " << done;
    ASSERT_EQ(sequence.Engine().GetDigest(), start) << "seed " << seed << ", undoing " << steps << " steps before operation " << done;
    for (std::size_t step = sequence.Root().GetCountRedo(); step > 0; --step) pump.Input([&] { sequence.Root().Redo(); });
    ASSERT_TRUE(sequence.Complete());
    ASSERT_EQ(sequence.Check(), "") << "seed " << seed << ", redoing before operation " << done;
    if (!history_used) {
      ASSERT_EQ(sequence.Unstamped(), end) << "seed " << seed << ", redoing before operation " << done;
    }
    if (testing::Test::HasFailure()) return;
    // Between runs, where the history is cleared anyway: the program may quit here.
    if (done >= next_save || done == operations) {
      SaveAndStartAgain(pump, sequence, seed, done);
      if (testing::Test::HasFailure()) return;
      next_save = done + save_every;
    }
  }
}

}  // namespace

// A few seeds by default (seconds); many more by hand with the variables above.
TEST(RandomSequencePump, EveryMirrorFollowsItsEngineTwinAndUndoGivesBackTheStart) {
  support::RunRandomSeeds("RandomSequencePump", "BRAKFELD_RANDOM", 3, 150, RunSeed);
}
