// Throughput of the engine-side personality library on a large generated library: the start-up
// list read, the model loads, the save of one large manufacturer and the export of everything,
// each beside pugixml parsing the same bytes alone; then the resident-set growth when the whole
// shipped library is loaded; then the engine load of the largest shipped manufacturer and of the
// whole shipped library against pugixml parsing the same bytes, alternating, several rounds each.
// Runs without a display.
// Usage: bench_library_load [MANUFACTURERS] [MODELS]   (defaults 300 and 20000; 0 manufacturers:
// the shipped library only)
//        bench_library_load engine largest|whole [ROUNDS]   (the engine loads alone, for a profiler;
//        under callgrind, bench/instructions.sh counts the instructions of both sides)
//        bench_library_load memory LABEL   (resident growth of the engine alone reading one factory
//        manufacturer's models, to set beside bench_protocol's growth of the whole program)
//        bench_library_load count   (the start-up read with "-count" alone: its peak resident growth
//        and processor time, to set beside bench/count.sh's figures of the whole program)
#include <pugixml.hpp>
#include <malloc.h>
#include <sys/resource.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(label) ((void)(label))
#endif

#include "app/App.h"
#include "app/Context.h"
#include "bench/Measure.h"
#include "bench/SilentRoot.h"
#include "core/EnginePart.h"
#include "core/NodePool.h"
#include "core/XmlMemory.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Minor page faults of the calling thread so far: each fresh huge page the kernel zeroes is one.
long ThreadFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// Processor seconds of the calling thread: unlike the wall clock, barely moved by other programs
// taking turns on a loaded machine.
double ThreadCpu() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Under callgrind started with collection off, the instructions of one timed part are collected and
// written out under its label; outside callgrind these requests cost a few instructions.
class CCounted {
 public:
  explicit CCounted(const char* label) : m_label(label) { CALLGRIND_TOGGLE_COLLECT; }
  ~CCounted() {
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(m_label);
  }
  CCounted(const CCounted&) = delete;
  CCounted& operator=(const CCounted&) = delete;

 private:
  const char* m_label;
};

fs::path Shipped() { return fs::path(BRAKFELD_SOURCE_DIR) / "resources" / "personalities"; }

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// User and system seconds and minor page faults of the whole process so far.
struct TUsage {
  double user, system;
  long faults;
};
TUsage Usage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return {usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6, usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6,
          usage.ru_minflt};
}

// A line of /proc/self/status in KiB: "VmRSS:" now, "VmHWM:" the peak so far.
long StatusKb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  return -1;
}

long ResidentKb() { return StatusKb("VmRSS:"); }

// Every model element of the shipped files, as text.
std::vector<std::string> ShippedModels() {
  std::vector<std::string> models;
  for (const auto& entry : fs::directory_iterator(Shipped())) {
    if (entry.path().extension() != ".xml") continue;
    pugi::xml_document doc;
    if (!doc.load_file(entry.path().c_str())) continue;
    for (pugi::xml_node manufacturer : doc.child("personalities").children("manufacturer"))
      for (pugi::xml_node model : manufacturer.children("model")) {
        std::ostringstream text;
        model.print(text, "", pugi::format_raw);
        models.push_back(text.str());
      }
  }
  return models;
}

// A manufacturer file of `count` models copied round-robin from `models`, relabelled uniquely.
std::string ManufacturerXml(const std::string& label, unsigned int count, const std::vector<std::string>& models,
                            std::size_t& next) {
  pugi::xml_document doc;
  doc.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
  pugi::xml_node manufacturer = doc.append_child("personalities").append_child("manufacturer");
  manufacturer.append_attribute("label") = label.c_str();
  manufacturer.append_attribute("revision") = 1;
  for (unsigned int i = 0; i < count; ++i) {
    pugi::xml_document one;
    one.load_string(models[next++ % models.size()].c_str());
    pugi::xml_node copy = manufacturer.append_copy(one.first_child());
    const std::string unique = std::string(copy.attribute("label").value()) + " #" + std::to_string(i);
    copy.attribute("label").set_value(unique.c_str());
  }
  std::ostringstream text;
  doc.save(text, "  ");
  return text.str();
}

double PugiSeconds(const std::vector<std::string>& texts, bool plain, double* cpu = nullptr, long* faults = nullptr);

// Bytes and MB/s of pugixml parsing each file on its own.
double PugiMBs(const std::vector<fs::path>& files, std::size_t& bytes) {
  std::vector<std::string> texts;
  bytes = 0;
  for (const fs::path& file : files) {
    texts.push_back(ReadAll(file));
    bytes += texts.back().size();
  }
  return bytes / 1e6 / PugiSeconds(texts, false);
}

std::vector<fs::path> XmlFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
  return files;
}

void Memory(const fs::path& root) {
  CSilentRoot engine;
  CPersManager manager(&engine);
  manager.SetPath(root / "shipped-library");
  manager.SetPathShipped(Shipped());
  manager.SetPathApplicationData(root / "shipped-data");
  fs::create_directories(root / "shipped-data");
  manager.Load();
  // Garbage of the start-up read would otherwise be counted against the loads.
  malloc_trim(0);
  const long before = ResidentKb();
  unsigned int models = 0;
  for (unsigned int i = 0; i < manager.GetCount(); ++i) {
    manager.GetItem(i)->LoadBlocking();
    models += manager.GetItem(i)->GetCount();
  }
  const long after = ResidentKb();
  const struct mallinfo2 heap = mallinfo2();
  std::printf("heap in use %.2f MB of %.2f MB arena + %.2f MB mapped; node pool %.2f MB in use of %.2f MB; document chunks %.2f MB\n",
              heap.uordblks / 1e6, heap.arena / 1e6, heap.hblkhd / 1e6, nodepool::BytesInUse() / 1e6,
              nodepool::ReservedBytes() / 1e6, xmlmemory::MappedBytes() / 1e6);
  std::size_t bytes = 0;
  for (const fs::path& file : XmlFiles(Shipped())) bytes += fs::file_size(file);
  std::printf("shipped library: %u manufacturers, %u models, %.2f MB of files\n", manager.GetCount(), models,
              bytes / 1e6);
  std::printf("resident growth on loading all: %.2f MB (%.2f x the file bytes)\n", (after - before) / 1024.0,
              (after - before) * 1024.0 / bytes);
}

void* PlainAllocate(std::size_t size) { return std::malloc(size); }
void PlainDeallocate(void* block) { std::free(block); }

// Seconds of pugixml parsing each text once, with the program's document memory or, if `plain`,
// with pugixml's own (the ordinary heap).
double PugiSeconds(const std::vector<std::string>& texts, bool plain, double* cpu, long* faults) {
  const pugi::allocation_function allocate = pugi::get_memory_allocation_function();
  const pugi::deallocation_function deallocate = pugi::get_memory_deallocation_function();
  if (plain) pugi::set_memory_management_functions(&PlainAllocate, &PlainDeallocate);
  const Clock::time_point start = Clock::now();
  const double cpu_start = ThreadCpu();
  const long faults_start = ThreadFaults();
  {
    const CCounted counted(plain ? "pugixml-plain" : "pugixml");
    for (const std::string& text : texts) {
      pugi::xml_document doc;
      doc.load_buffer(text.data(), text.size());
    }
  }
  const double took = Seconds(start);
  if (cpu) *cpu = ThreadCpu() - cpu_start;
  if (faults) *faults = ThreadFaults() - faults_start;
  pugi::set_memory_management_functions(allocate, deallocate);
  return took;
}

// Seconds of the engine reading the models of the given shipped files, on a manager of its own
// that has read its list already, as after start-up.
// The blocking loads read on this thread, so its processor time is the engine's.
double EngineSeconds(const fs::path& root, const std::vector<fs::path>& files, double* cpu = nullptr,
                     long* faults = nullptr) {
  const fs::path library = root / "throughput";
  fs::remove_all(library);
  fs::create_directories(library / "Factory");
  for (const fs::path& file : files) fs::copy_file(file, library / "Factory" / file.filename());
  CSilentRoot engine;
  CPersManager manager(&engine);
  manager.SetPath(library);
  manager.SetPathShipped(root / "no-shipped");
  manager.SetPathApplicationData(root / "data");
  manager.LoadXml(true);
  const Clock::time_point start = Clock::now();
  const double cpu_start = ThreadCpu();
  const long faults_start = ThreadFaults();
  {
    // One after another as the start-up with -count reads them: a series.
    const xmlmemory::CKeepChunks series;
    const CCounted counted("engine");
    for (unsigned int i = 0; i < manager.GetCount(); ++i) manager.GetItem(i)->LoadBlocking();
  }
  if (cpu) *cpu = ThreadCpu() - cpu_start;
  if (faults) *faults = ThreadFaults() - faults_start;
  return Seconds(start);
}

// The engine against pugixml on the same bytes, alternating; medians of the rounds.
void Throughput(const fs::path& root, const char* what, const std::vector<fs::path>& files, int rounds) {
  std::vector<std::string> texts;
  std::size_t bytes = 0;
  for (const fs::path& file : files) {
    texts.push_back(ReadAll(file));
    bytes += texts.back().size();
  }
  std::vector<double> engine, pugi, plain, ratios, plain_ratios, cpu_ratios;
  for (int round = 0; round < rounds; ++round) {
    double pugi_cpu = 0, engine_cpu = 0;
    pugi.push_back(PugiSeconds(texts, false, &pugi_cpu));
    plain.push_back(PugiSeconds(texts, true));
    engine.push_back(EngineSeconds(root, files, &engine_cpu));
    ratios.push_back(engine.back() / pugi.back());
    plain_ratios.push_back(engine.back() / plain.back());
    cpu_ratios.push_back(engine_cpu / pugi_cpu);
  }
  std::printf("%s, %.2f MB, medians of %d rounds: engine %.1f MB/s (first round %.1f); pugixml %.1f MB/s on the"
              " program's document memory, %.1f MB/s on the ordinary heap; engine/pugixml %.2f x (first round"
              " %.2f x), against the ordinary heap %.2f x; processor time engine/pugixml %.2f x (min %.2f, max %.2f)\n",
              what, bytes / 1e6, rounds, bytes / 1e6 / Median(engine), bytes / 1e6 / engine.front(),
              bytes / 1e6 / Median(pugi), bytes / 1e6 / Median(plain), Median(ratios), ratios.front(),
              Median(plain_ratios), Median(cpu_ratios), *std::min_element(cpu_ratios.begin(), cpu_ratios.end()),
              *std::max_element(cpu_ratios.begin(), cpu_ratios.end()));
}

// Resident growth of an engine reading one factory manufacturer's models after its start-up list
// read, as the browser's first click on it has the engine do.
int MemoryOf(const std::string& label) {
  char pattern[] = "/tmp/bench-library-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path root = pattern;
  int status = 1;
  {
    CSilentRoot engine;
    CPersManager manager(&engine);
    fs::create_directories(root / "library" / "Factory");
    for (const fs::path& file : XmlFiles(Shipped())) fs::copy_file(file, root / "library" / "Factory" / file.filename());
    manager.SetPath(root / "library");
    manager.SetPathShipped(root / "no-shipped");
    manager.SetPathApplicationData(root / "data");
    manager.LoadXml(true);
    CPersManufacturer* manufacturer = manager.GetItemFactory(label);
    if (manufacturer) {
      malloc_trim(0);
      const long before = ResidentKb();
      manufacturer->LoadBlocking();
      const long after = ResidentKb();
      std::printf("engine alone, \"%s\": %u models read, resident growth %.1f MiB\n", label.c_str(),
                  manufacturer->GetCount(), (after - before) / 1024.0);
      status = 0;
    } else {
      std::printf("no factory manufacturer \"%s\" among %u\n", label.c_str(), manager.GetCount());
    }
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return status;
}

// The start-up read as "-count" has it: the list, then every manufacturer's models one after
// another, after a first start has made the factory copy.
int CountRead() {
  char pattern[] = "/tmp/bench-library-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path root = pattern;
  CContext context;
  context.version.Give(CVersion(1, 4, 34));
  fs::create_directories(root / "data");
  std::size_t bytes = 0;
  for (const fs::path& file : XmlFiles(Shipped())) bytes += fs::file_size(file);
  const auto start = [&](bool count) {
    CSilentRoot engine;
    CPersManager manager(&engine);
    manager.SetPath(root / "library");
    manager.SetPathShipped(Shipped());
    manager.SetPathApplicationData(root / "data");
    if (!count) {
      manager.Load();
      return;
    }
    malloc_trim(0);
    // The high-water mark starts again from the present size (Linux: 5 resets it).
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = ResidentKb();
    const double cpu = ThreadCpu();
    g_flag_count = true;
    manager.Load();
    g_flag_count = false;
    const double took = ThreadCpu() - cpu;
    const long peak = StatusKb("VmHWM:");
    const long after = ResidentKb();
    std::printf("start-up read with -count: %u manufacturers, %.2f MB of files, %.0f ms processor; resident"
                " growth at its peak %.1f MiB (%.2f x the file bytes), after it %.1f MiB (%.2f x)\n",
                manager.GetCount(), bytes / 1e6, took * 1e3, (peak - before) / 1024.0,
                (peak - before) * 1024.0 / bytes, (after - before) / 1024.0, (after - before) * 1024.0 / bytes);
  };
  start(false);
  start(true);
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "count") return CountRead();
  if (argc > 2 && std::string(argv[1]) == "memory") return MemoryOf(argv[2]);
  if (argc > 2 && std::string(argv[1]) == "engine") {
    char pattern[] = "/tmp/bench-library-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    std::vector<fs::path> shipped = XmlFiles(Shipped());
    std::sort(shipped.begin(), shipped.end(),
              [](const fs::path& a, const fs::path& b) { return fs::file_size(a) > fs::file_size(b); });
    if (std::string(argv[2]) == "largest") shipped.resize(1);
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 20;
    std::vector<std::string> texts;
    for (const fs::path& file : shipped) texts.push_back(ReadAll(file));
    std::vector<double> took, pugi, cpu_ratios, engine_faults, pugi_faults, engine_cpus, pugi_cpus;
    for (int round = 0; round < rounds; ++round) {
      double engine_cpu = 0, pugi_cpu = 0;
      long engine_faulted = 0, pugi_faulted = 0;
      took.push_back(EngineSeconds(pattern, shipped, &engine_cpu, &engine_faulted));
      pugi.push_back(PugiSeconds(texts, false, &pugi_cpu, &pugi_faulted));
      cpu_ratios.push_back(engine_cpu / pugi_cpu);
      engine_cpus.push_back(engine_cpu);
      pugi_cpus.push_back(pugi_cpu);
      engine_faults.push_back(static_cast<double>(engine_faulted));
      pugi_faults.push_back(static_cast<double>(pugi_faulted));
    }
    std::printf("engine load of %s: median %.1f ms, pugixml %.1f ms, of %d rounds; processor time engine/pugixml"
                " %.2f x (engine %.1f ms, pugixml %.1f ms); page faults engine %.0f, pugixml %.0f (first round %.0f, %.0f)\n",
                argv[2], Median(took) * 1e3, Median(pugi) * 1e3, rounds, Median(cpu_ratios), Median(engine_cpus) * 1e3,
                Median(pugi_cpus) * 1e3, Median(engine_faults),
                Median(pugi_faults), engine_faults.front(), pugi_faults.front());
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
    return 0;
  }
  const unsigned int manufacturers = argc > 1 ? static_cast<unsigned int>(std::atoi(argv[1])) : 300u;
  const unsigned int total_models = argc > 2 ? static_cast<unsigned int>(std::atoi(argv[2])) : 20000u;
  CContext context;
  context.version.Give(CVersion(1, 4, 34));

  char pattern[] = "/tmp/bench-library-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path root = pattern;

  // Memory first, while the heap is still small.
  Memory(root);

  std::vector<fs::path> shipped = XmlFiles(Shipped());
  std::sort(shipped.begin(), shipped.end(),
            [](const fs::path& a, const fs::path& b) { return fs::file_size(a) > fs::file_size(b); });
  Throughput(root, "largest shipped manufacturer", {shipped.front()}, 9);
  Throughput(root, "whole shipped library", shipped, 5);
  if (manufacturers == 0) {
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
  }

  // The generated library: one user manufacturer of 500 models, the rest spread over factory ones.
  const Clock::time_point generate = Clock::now();
  const std::vector<std::string> models = ShippedModels();
  const fs::path library = root / "library";
  fs::create_directories(library / "Factory");
  fs::create_directories(library / "User");
  fs::create_directories(root / "data");
  std::size_t next = 0;
  const unsigned int big = 500;
  WriteAll(library / "User" / "Big.xml", ManufacturerXml("Big", big, models, next));
  const unsigned int factory = manufacturers > 1 ? manufacturers - 1 : 1;
  const unsigned int rest = total_models > big ? total_models - big : factory;
  for (unsigned int i = 0; i < factory; ++i) {
    const unsigned int count = rest / factory + (i < rest % factory ? 1 : 0);
    char label[32];
    std::snprintf(label, sizeof label, "Maker %03u", i);
    WriteAll(library / "Factory" / (std::string(label) + ".xml"), ManufacturerXml(label, count, models, next));
  }
  const std::vector<fs::path> files = XmlFiles(library);
  std::size_t bytes = 0;
  const double pugi_mbs = PugiMBs(files, bytes);
  std::printf("generated library: %zu files, %u models, %.2f MB (in %.1f s)\n", files.size(), rest + big, bytes / 1e6,
              Seconds(generate));
  std::printf("pugixml load_buffer alone: %.1f MB/s\n", pugi_mbs);

  CSilentRoot engine;
  CPersManager manager(&engine);
  manager.SetPath(library);
  manager.SetPathShipped(root / "no-shipped");
  manager.SetPathApplicationData(root / "data");

  Clock::time_point start = Clock::now();
  manager.LoadXml(true);
  double took = Seconds(start);
  std::printf("start-up list read: %u manufacturers in %.3f s, %.1f MB/s\n", manager.GetCount(), took,
              bytes / 1e6 / took);

  start = Clock::now();
  const TUsage usage_before = Usage();
  unsigned int loaded = 0;
  for (unsigned int i = 0; i < manager.GetCount(); ++i) {
    manager.GetItem(i)->LoadBlocking();
    loaded += manager.GetItem(i)->GetCount();
  }
  took = Seconds(start);
  std::printf("model load: %u models in %.2f s, %.0f models/s, %.1f MB/s\n", loaded, took, loaded / took,
              bytes / 1e6 / took);
  const TUsage usage_after = Usage();
  std::printf("  cpu: %.2f s user, %.2f s system, %ld page faults\n", usage_after.user - usage_before.user,
              usage_after.system - usage_before.system, usage_after.faults - usage_before.faults);

  CPersManufacturer* user = manager.GetItemUser("Big");
  if (user) {
    user->SetModified(true);
    start = Clock::now();
    const bool saved = user->SaveToDefaultPath();
    took = Seconds(start);
    std::printf("save of %u-model manufacturer: %.1f ms (%s), %.2f MB\n", user->GetCount(), took * 1e3,
                saved ? "ok" : "FAILED", fs::file_size(user->GetPath("xml")) / 1e6);
  }

  start = Clock::now();
  const bool exported = manager.ExportRafinFactory();
  took = Seconds(start);
  const fs::path out = root / "data" / "personalities.xml";
  std::printf("export of every factory manufacturer: %.2f s (%s), %.2f MB\n", took, exported ? "ok" : "FAILED",
              fs::exists(out) ? fs::file_size(out) / 1e6 : 0.0);

  std::error_code ignored;
  fs::remove_all(root, ignored);
  return 0;
}
