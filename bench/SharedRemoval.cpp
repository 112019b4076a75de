// Removing one manufacturer of 50 that share one file of about 8 MB, as the engine carries out the
// records of the step: the removal (its element taken out of the file, the file as it was kept
// beside for the undo), its undo (the element put back) and the redo of the removal. Each run starts
// from a fresh user folder and a fresh library on it, with the manufacturer read (as the browser's
// choice of it reads it), on the user folder's disk (fsync and all); one warm-up run first, so that
// the runs measure a program that has run a while. For each step: the wall time and this thread's
// processor time, which is the engine's (the records are carried out here, as the engine thread
// does). The models are those of the shipped library (but the few larger than 64 KiB), copied
// round-robin.
// BENCH_TSV=1 prints one tab-separated line per step and run instead of the medians, for
// bench/shared_removal.sh, which alternates builds and prints the medians side by side. Build it
// beside an older commit's tree to compare: it uses only what both offer.
//
//   cmake -S . -B build-bench -DBRAKFELD_BENCH=ON && cmake --build build-bench --target bench_shared_removal
//   build-bench/bench/bench_shared_removal [RUNS]   (default 16)
#include <pugixml.hpp>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/Context.h"
#include "bench/Measure.h"
#include "bench/SilentRoot.h"
#include "core/CmdItem.h"
#include "core/EnginePart.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned int c_manufacturers = 50;
constexpr std::size_t c_file_bytes = 8u << 20;
// The one removed: in the middle of the file, as most are.
constexpr unsigned int c_removed = 25;
constexpr unsigned int c_key = 1;
constexpr std::size_t c_largest_model = 64u << 10;

std::string Label(unsigned int i) {
  char label[32];
  std::snprintf(label, sizeof label, "Maker %02u", i);
  return label;
}

// A file of c_manufacturers manufacturers, each with its models' printed bytes up to `budget`, copied
// from `models` round-robin and labelled uniquely within each, written as the program writes.
std::string SharedFile(const std::vector<pugi::xml_node>& models, std::size_t budget) {
  std::size_t next = 0;
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = doc.append_child("personalities");
  for (unsigned int i = 0; i < c_manufacturers; ++i) {
    pugi::xml_node manufacturer = root.append_child("manufacturer");
    manufacturer.append_attribute("label") = Label(i).c_str();
    manufacturer.append_attribute("revision") = 1;
    std::size_t bytes = 0;
    for (unsigned int k = 0; bytes < budget; ++k) {
      pugi::xml_node copy = manufacturer.append_copy(models[next++ % models.size()]);
      const std::string unique = std::string(copy.attribute("label").value()) + " #" + std::to_string(k);
      copy.attribute("label").set_value(unique.c_str());
      std::ostringstream text;
      copy.print(text, "    ", pugi::format_default, pugi::encoding_auto, 2);
      bytes += text.str().size();
    }
  }
  std::ostringstream text;
  doc.save(text, "    ");
  return text.str();
}

// The shared file of about c_file_bytes, its models from the shipped files; empty without them.
std::string SharedFile() {
  std::vector<pugi::xml_node> models;
  std::vector<std::unique_ptr<pugi::xml_document>> shipped;
  for (const auto& entry : fs::directory_iterator(fs::path(BRAKFELD_SOURCE_DIR) / "resources" / "personalities")) {
    if (entry.path().extension() != ".xml") continue;
    auto doc = std::make_unique<pugi::xml_document>();
    if (!doc->load_file(entry.path().c_str())) continue;
    for (pugi::xml_node manufacturer : doc->child("personalities").children("manufacturer"))
      for (pugi::xml_node model : manufacturer.children("model")) {
        // The few of several megabytes alone would make a manufacturer.
        std::ostringstream text;
        model.print(text, "", pugi::format_raw);
        if (text.str().size() <= c_largest_model) models.push_back(model);
      }
    shipped.push_back(std::move(doc));
  }
  if (models.empty()) return {};
  // A model printed alone is not the size it takes in the file: the budget is found by trying.
  std::size_t budget = c_file_bytes / c_manufacturers;
  std::string file = SharedFile(models, budget);
  for (int pass = 0; pass < 8 && (file.size() > c_file_bytes * 21 / 20 || file.size() < c_file_bytes * 19 / 20);
       ++pass) {
    budget = static_cast<std::size_t>(static_cast<double>(budget) * c_file_bytes / static_cast<double>(file.size()));
    file = SharedFile(models, budget);
  }
  return file;
}

CCmdItem Record(TCmdCommand command, const CArg& argument1, const CArg& argument2 = CArg(), int index = 0) {
  CCmdItem item(rcp::PersManager, command);
  item.SetIndex(0u, index);
  item.SetArgument1(argument1);
  item.SetArgument2(argument2);
  return item;
}

struct TTimes {
  double wall = 0, cpu = 0;
};

// One record carried out as the engine carries out a request batch.
TTimes Carry(CPersManager& manager, const CCmdItem& record) {
  const Clock::time_point start = Clock::now();
  const double cpu = ThreadCpuMs();
  {
    CEnginePart::CBatch batch;
    manager.Receive(record);
  }
  return {Milliseconds(Clock::now() - start), ThreadCpuMs() - cpu};
}

// One run on a fresh folder: the steps' times in order, or false with why.
bool Run(const fs::path& root, const std::string& shared, std::vector<std::pair<std::string, TTimes>>& steps) {
  std::error_code ignored;
  fs::remove_all(root / "library", ignored);
  fs::create_directories(root / "library" / "User");
  fs::create_directories(root / "library" / "Factory");
  {
    std::ofstream out(root / "library" / "User" / "Shared.xml", std::ios::binary);
    out << shared;
    if (!out.flush()) return false;
  }
  CSilentRoot engine;
  CPersManager manager(&engine);
  manager.SetPath(root / "library");
  manager.SetPathShipped(root / "no-shipped");
  manager.SetPathApplicationData(root / "data");
  manager.LoadXml(true);
  const std::string label = Label(c_removed);
  CPersManufacturer* chosen = manager.GetItemUser(label);
  if (manager.GetCountUser() != c_manufacturers || !chosen) {
    std::printf("the library lists %u user manufacturers, %s\n", manager.GetCountUser(),
                chosen ? "the one to remove among them" : "not the one to remove");
    return false;
  }
  // Chosen in the browser before it is removed: its models are read.
  chosen->LoadBlocking();
  const int position = manager.IndexOf(chosen);
  const auto listed = [&] { return manager.GetItemUser(label) != nullptr; };
  steps.clear();
  steps.emplace_back("remove", Carry(manager, Record(cmd::Remove, CArg(label), CArg(c_key))));
  if (listed()) return std::printf("the removal was refused\n"), false;
  steps.emplace_back("undo", Carry(manager, Record(cmd::ccRestoreStashed, CArg(c_key), CArg(), position)));
  if (!listed()) return std::printf("the undo was refused\n"), false;
  steps.emplace_back("redo", Carry(manager, Record(cmd::Remove, CArg(label), CArg(c_key))));
  if (listed()) return std::printf("the redo was refused\n"), false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 16;
  const bool tsv = std::getenv("BENCH_TSV") != nullptr;
  CContext context;
  context.version.Give(CVersion(1, 4, 34));
  const std::string shared = SharedFile();
  if (shared.empty()) {
    std::printf("no shipped models to copy\n");
    return 1;
  }
  char pattern[] = "/tmp/bench-shared-removal-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path root = pattern;
  std::map<std::string, std::vector<double>> walls, cpus;
  std::vector<std::string> order;
  std::vector<std::pair<std::string, TTimes>> steps;
  int status = Run(root, shared, steps) ? 0 : 1;
  for (int run = 0; run < runs && status == 0; ++run) {
    if (!Run(root, shared, steps)) {
      status = 1;
      break;
    }
    for (const auto& [step, times] : steps) {
      if (tsv) std::printf("%s\t%.2f\t%.2f\n", step.c_str(), times.wall, times.cpu);
      if (walls[step].empty()) order.push_back(step);
      walls[step].push_back(times.wall);
      cpus[step].push_back(times.cpu);
    }
  }
  if (status == 0 && !tsv) {
    std::printf("%u manufacturers in one file of %.1f MB, \"%s\" removed; medians of %d runs:\n", c_manufacturers,
                static_cast<double>(shared.size()) / 1e6, Label(c_removed).c_str(), runs);
    for (const std::string& step : order)
      std::printf("  %-8s %8.1f ms, processor %8.1f ms\n", step.c_str(), Median(walls[step]), Median(cpus[step]));
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return status;
}
