// Seeded random sequences over a user folder of shared files (two to four manufacturers each, some
// labels held twice in one file or in two): renames (swaps, labels others held before), removals,
// new manufacturers, undos, redos, saves and restarts, issued through the mirrors as the browser
// issues them. After every restart the library shows what the mirrors showed before it, and the
// files of the user folder, the copies put aside included, still hold every model ever saved.
//
// BRAKFELD_FILES_SEEDS (default 3) seeds from BRAKFELD_FILES_FIRST_SEED (default 1), each of
// BRAKFELD_FILES_OPS operations (default 60). A failure names its seed and operation; with
// BRAKFELD_FILES_TRACE set, each operation is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/AsciiCase.h"
#include "personality/Labels.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "tests/support/EnginePump.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/RandomSeeds.h"

namespace fs = std::filesystem;

namespace files_random {

const std::vector<std::string> c_labels = {"Acme", "Bolt", "Cabo", "Dusk", "Echo", "Fern", "Gale", "Hale"};

class Sequence {
 public:
  Sequence(support::EnginePump& pump, unsigned seed) : m_pump(pump), m_random(seed) {}

  // Two to four files of two to four manufacturers, each with one or two models of labels of their
  // own; now and then a label held a second time, in the same file or in another, in other letters.
  void Lay() {
    std::vector<std::string> labels = c_labels;
    std::shuffle(labels.begin(), labels.end(), m_random);
    std::vector<std::string> used;
    const unsigned files = 2 + Pick(3);
    std::size_t next = 0;
    for (unsigned f = 0; f < files && next < labels.size(); ++f) {
      std::string elements;
      const std::string first = labels[next];
      for (unsigned e = 0, count = 2 + Pick(3); e < count && next < labels.size(); ++e) {
        elements += Element(labels[next]);
        used.push_back(labels[next++]);
      }
      if (Pick(3) == 0) elements += Element(Upper(used[Pick(static_cast<unsigned>(used.size()))]));
      // Named after none of its manufacturers, or after its first: a copy of that one elsewhere is
      // then passed over.
      const std::string name = Pick(3) == 0 ? first + ".xml" : "shared" + std::to_string(f) + ".xml";
      m_pump.Lay("Personalities", name, "<?xml version=\"1.0\"?>\n<personalities>\n" + elements + "</personalities>\n",
                 true);
    }
    m_pump.Lay("Personalities", "Factory.xml", "<personalities><manufacturer label=\"Fab\"/></personalities>");
  }

  CPrxPersManager& Manager() { return *m_pump.Proxy().GetPersonalityManager(); }
  const std::string& Described() const { return m_described; }

  std::string Operate() {
    const unsigned kind = Pick(20);
    if (kind < 6) return Rename();
    if (kind < 8) return Swap();
    if (kind < 10) return Remove();
    if (kind < 11) return Add();
    if (kind < 14) return History(true);
    if (kind < 16) return History(false);
    if (kind < 18) {
      Manager().SaveIfModified();
      m_described = "save";
      return "save";
    }
    m_described = "restart";
    return "restart";
  }

  // Every user manufacturer mirrored whole, as "label[model,model]", in list order.
  std::vector<std::string> Shown() {
    CPrxPersManager& manager = Manager();
    for (unsigned i = 0; i < manager.GetCountUser(); ++i) manager.GetItemUser(i)->Load();
    EXPECT_TRUE(m_pump.Settle());
    std::vector<std::string> shown;
    for (unsigned i = 0; i < manager.GetCountUser(); ++i) {
      const CPrxPersManufacturer& m = *manager.GetItemUser(i);
      std::vector<std::string> models;
      for (unsigned k = 0; k < m.GetCount(); ++k) models.push_back(m.GetItem(k)->GetLabel());
      std::sort(models.begin(), models.end());
      std::string text = m.GetLabel() + "[";
      for (const std::string& model : models) text += model + ",";
      shown.push_back(text + "]");
    }
    return shown;
  }
  // The models of the user manufacturers the mirrors show.
  std::set<std::string> ShownModels() {
    std::set<std::string> models;
    for (const std::string& text : Shown()) {
      const std::string list = text.substr(text.rfind('[') + 1);
      for (std::size_t at = 0, comma; (comma = list.find(',', at)) != std::string::npos; at = comma + 1)
        models.insert(list.substr(at, comma - at));
    }
    return models;
  }
  // The labels of the models in every file of the user folder, the copies put aside included.
  std::set<std::string> ModelsOnDisk() const {
    return support::ModelLabelsInFolder(m_pump.CommonData() / "Personalities" / "User");
  }

 private:
  unsigned Pick(unsigned count) { return count == 0 ? 0 : std::uniform_int_distribution<unsigned>(0, count - 1)(m_random); }

  static std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }
  std::string Element(const std::string& label) {
    std::string xml = "  <manufacturer label=\"" + label + "\" revision=\"1\">";
    for (unsigned m = 0, models = 1 + Pick(2); m < models; ++m)
      xml += "<model label=\"m" + std::to_string(m_models++) + "\"><mode label=\"Basic\"/></model>";
    return xml + "</manufacturer>\n";
  }

  CPrxPersManufacturer* AnyUser() {
    CPrxPersManager& manager = Manager();
    const unsigned users = manager.GetCountUser();
    return users == 0 ? nullptr : manager.GetItemUser(Pick(users));
  }
  // What the rename dialog takes: a label no other user manufacturer holds, ignoring case.
  bool Free(const std::string& label, const CPrxPersManufacturer* self) {
    CPrxPersManager& manager = Manager();
    for (unsigned i = 0; i < manager.GetCountUser(); ++i)
      if (manager.GetItemUser(i) != self && EqualsIgnoringCase(manager.GetItemUser(i)->GetLabel(), label)) return false;
    return true;
  }
  bool RenameTo(CPrxPersManufacturer* m, const std::string& label) {
    if (!m || !Free(label, m)) return false;
    m->SetLabel(label);
    return m_pump.Settle();
  }

  std::string Rename() {
    CPrxPersManufacturer* m = AnyUser();
    std::string label = c_labels[Pick(static_cast<unsigned>(c_labels.size()))];
    if (Pick(4) == 0) label = Upper(label);
    m_described = "rename " + (m ? m->GetLabel() : std::string("-")) + " to " + label;
    RenameTo(m, label);
    return "rename";
  }
  std::string Swap() {
    CPrxPersManufacturer* a = AnyUser();
    CPrxPersManufacturer* b = AnyUser();
    if (!a || !b || a == b) return Rename();
    const std::string la = a->GetLabel();
    const std::string lb = b->GetLabel();
    m_described = "swap " + la + " and " + lb;
    if (RenameTo(a, "Swapping") && RenameTo(b, la)) RenameTo(a, lb);
    return "swap";
  }
  std::string Remove() {
    std::vector<CPrxPersManufacturer*> chosen;
    for (unsigned n = 1 + Pick(2); n > 0; --n)
      if (CPrxPersManufacturer* m = AnyUser()) chosen.push_back(m);
    m_described = "remove";
    for (const CPrxPersManufacturer* m : chosen) m_described += " " + m->GetLabel();
    Manager().Remove(chosen);
    m_pump.Settle();
    return "remove";
  }
  std::string Add() {
    m_described = "add";
    const unsigned before = Manager().GetCountUser();
    Manager().Add();
    m_pump.Settle();
    // Renamed as the browser's dialog asks at once, or left with its made-up label.
    if (Pick(2) == 0 && Manager().GetCountUser() > before) {
      const std::string label = c_labels[Pick(static_cast<unsigned>(c_labels.size()))];
      m_described += " as " + label;
      RenameTo(Manager().GetItemUser(Manager().GetCountUser() - 1), label);
    }
    return "add";
  }
  std::string History(bool undo) {
    m_described = undo ? "undo" : "redo";
    if (undo) {
      m_pump.Proxy().Undo();
    } else {
      m_pump.Proxy().Redo();
    }
    m_pump.Settle();
    return m_described;
  }

  support::EnginePump& m_pump;
  std::mt19937 m_random;
  unsigned m_models = 0;
  std::string m_described;
};

// Quits as the program does and starts again: what the mirrors showed is what they show, and no
// model saved is missing from the user folder.
void RestartAndCheck(support::EnginePump& pump, Sequence& sequence, std::set<std::string>& saved, unsigned seed,
                     unsigned done) {
  const std::vector<std::string> before = sequence.Shown();
  const std::set<std::string> shown = sequence.ShownModels();
  saved.insert(shown.begin(), shown.end());
  pump.Engine().Join();
  ASSERT_FALSE(pump.Engine().GetSaveFailed()) << "seed " << seed << ", operation " << done;
  pump.Stop();
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  std::vector<std::string> expected = before;
  std::stable_sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    return perslabel::Less(a.substr(0, a.rfind('[')), b.substr(0, b.rfind('[')));
  });
  ASSERT_EQ(sequence.Shown(), expected) << "seed " << seed << ", restart after operation " << done;
  const std::set<std::string> disk = sequence.ModelsOnDisk();
  for (const std::string& model : saved)
    ASSERT_TRUE(disk.count(model)) << "seed " << seed << ", operation " << done << ": model " << model << " is in no file";
}

void RunSeed(unsigned seed, unsigned operations) {
  support::EnginePump pump;
  Sequence sequence(pump, seed);
  sequence.Lay();
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle());
  // What the start shows is on disk already, and so are the copies it passed over.
  std::set<std::string> saved = sequence.ModelsOnDisk();
  const bool trace = support::RandomTrace("BRAKFELD_FILES");
  for (unsigned done = 1; done <= operations; ++done) {
    const std::string kind = sequence.Operate();
    if (trace) std::printf("op %u: %s\n", done, sequence.Described().c_str());
    ASSERT_TRUE(pump.Settle()) << "seed " << seed << ", operation " << done;
    ASSERT_EQ(sequence.Manager().GetSaveFailedLabel(), "") << "seed " << seed << ", operation " << done;
    if (kind == "save") {
      const std::set<std::string> shown = sequence.ShownModels();
      saved.insert(shown.begin(), shown.end());
    }
    if (kind == "restart" || done == operations) RestartAndCheck(pump, sequence, saved, seed, done);
    if (testing::Test::HasFailure()) return;
  }
}

}  // namespace files_random

// A few seeds by default (seconds); many more by hand with the variables above.
TEST(LibraryFilesRandomPump, EveryRestartShowsWhatTheMirrorsShowedAndNoSavedModelIsLost) {
  support::RunRandomSeeds("LibraryFilesRandomPump", "BRAKFELD_FILES", 3, 60, files_random::RunSeed);
}
