// The model editor on the largest models of the shipped factory library, headless on the engine
// pump (the real engine thread; this thread drains, ticks and paints at the program's pace of one
// frame per 40 ms) with the real main screen painted into a 1024 x 768 picture:
// - the engine's own load of the model's manufacturer (until the mirror hears the file was read,
//   and until the mirror is filled), and the heap that load takes (engine objects and mirrors);
// - Edit (the model selected, view 2 pushed, inside the first frame) until the frame after which
//   the editor shows the model: a diagram row per mode with a block per sub, and nothing left
//   waiting to be painted: the frames, the time, and the longest single frame meanwhile; then the
//   frames until the rows are done observing what they show (spread over frames while shown);
// - the heap in use (and the resident size) that the open editor adds, and what is left of it
//   after closing the editor (view back); the frame that closes it and the longest of the frames
//   after it at the program's pace, while what the editor freed is given back, the time the
//   program's give-back calls (malloc_trim, mallinfo2) took meanwhile on the screen thread and on
//   the others, and the resident size then, before this benchmark trims anything itself;
// - a range's minimum changed by command: the pump frames until the change is painted, and the
//   time that painting frame took;
// - the interface thread's CPU time of an idle frame with the editor open, beside that of the
//   main screen with nothing opened.
// Each figure is the median of several rounds, each on a fresh engine.
//
//   cmake -S . -B build -DBRAKFELD_BENCH=ON && cmake --build build --target bench_model_editor
//   build/bench_model_editor [ROUNDS [MANUFACTURER/MODEL ...]]   (default 5, "Astera/FP3 Hyperion Tube")
#include <dlfcn.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/Allocator.h"
#include "bench/Measure.h"
#include "core/NodePool.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxSelectionPersModel.h"
#include "screens/AreaMain.h"
#include "screens/AreaDiagram.h"
#include "screens/AreaDiagramMode.h"
#include "screens/AreaModel.h"
#include "tests/support/EnginePump.h"
#include "tests/support/PaintHarness.h"
#include "tests/support/SelectionHelpers.h"
#include "ui/GlyphManager.h"
#include "ui/SkinManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto c_period = std::chrono::milliseconds(40);
constexpr int c_timeout_ms = 240000;
constexpr int c_idle_frames = 50;
constexpr int c_max_frames = 200;
constexpr int c_close_frames = 25;
std::string c_manufacturer = "Astera";
std::string c_model = "FP3 Hyperion Tube";

int g_round = 0;

// Time spent in the allocator's give-back calls (malloc_trim, mallinfo2), on this thread (the
// screen's) and on the others, in nanoseconds; counted by the wrappers below.
std::thread::id g_screen_thread;
std::atomic<long long> g_give_back_screen_ns{0}, g_give_back_other_ns{0}, g_give_back_longest_screen_ns{0};

void CountGiveBack(Clock::time_point start) {
  const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
  if (std::this_thread::get_id() != g_screen_thread) {
    g_give_back_other_ns += ns;
    return;
  }
  g_give_back_screen_ns += ns;
  long long longest = g_give_back_longest_screen_ns.load();
  while (ns > longest && !g_give_back_longest_screen_ns.compare_exchange_weak(longest, ns)) {
  }
}

void ForgetGiveBack() {
  g_give_back_screen_ns = 0;
  g_give_back_other_ns = 0;
  g_give_back_longest_screen_ns = 0;
}

// Ends the process for a heap profiler when the variable names this round (1 for any value that is
// not a number above 1); with BENCH_EXIT_QUICK=1 without running the statics' destructors, so what
// they hold (fonts, caches) counts as still held.
void ExitForProfiler(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value || std::max(1, std::atoi(value)) != g_round) return;
  if (std::getenv("BENCH_EXIT_QUICK")) std::quick_exit(0);
  std::exit(0);
}

struct TRound {
  double engine_read_ms, engine_fill_ms, load_heap_mib, edit_ms, edit_cpu_ms, edit_frames, edit_longest_ms,
      edit_longest_cpu_ms, settled_frames, settled_ms, settled_longest_ms, settled_longest_cpu_ms, open_heap_mib,
      open_resident_mib, closed_heap_mib, closed_resident_mib, range_frames, range_paint_ms, idle_main_ms,
      idle_editor_ms, close_ms, close_cpu_ms, after_close_longest_ms, after_close_longest_cpu_ms,
      closed_untrimmed_resident_mib, give_back_screen_ms, give_back_longest_screen_ms, give_back_other_ms;
};

// Tells a perf started with --control fifo:FIFO (named by BENCH_PERF_CTL) to enable or disable.
void PerfControl(const char* command) {
  const char* fifo = std::getenv("BENCH_PERF_CTL");
  if (!fifo) return;
  std::ofstream control(fifo);
  control << command << std::endl;
}

using bench::HeapMiB;

// Whether the editor shows the model: a diagram row per mode, each with a block per sub. Read as
// the program would, without making the rows finish what they spread over frames (observing the
// parts they show): painting reads the parts themselves.
bool Shown(const CAreaMain& main, CPrxPersModel& model) {
  const auto* editor = dynamic_cast<const CAreaModel*>(main.GetScreen(VIEW_MODEL));
  if (!editor || !editor->GetVisible() || !editor->GetDiagram()) return false;
  const CAreaDiagram& diagram = *editor->GetDiagram();
  if (diagram.GetCountRow() != std::max(model.GetCountMode(), 1u)) return false;
  for (unsigned m = 0; m < diagram.GetCountRow(); ++m) {
    const CAreaDiagramMode& row = *diagram.GetRow(m);
    if (row.GetModel() != &model || row.GetMode() != model.GetItemMode(m) ||
        row.GetCountSubMade() != model.GetCountSub(model.GetItemMode(m)))
      return false;
  }
  return true;
}

// Whether the editor, its diagram and the rows have nothing left to do at the next ticks.
bool Settled(const CAreaMain& main) {
  const auto* editor = dynamic_cast<const CAreaModel*>(main.GetScreen(VIEW_MODEL));
  if (!editor || !editor->GetDiagram() || editor->GetTimerWanted()) return false;
  const CAreaDiagram& diagram = *editor->GetDiagram();
  if (diagram.GetTimerWanted()) return false;
  for (unsigned m = 0; m < diagram.GetCountRow(); ++m)
    if (diagram.GetRow(m)->GetTimerWanted()) return false;
  return true;
}

// One frame of the program: the engine's answers, the timer tick, the paint.
bool Frame(support::EnginePump& pump, support::PaintHarness& window) {
  pump.Frame();
  window.Tick();
  return window.Frame();
}

// The median CPU time of idle frames taken at the program's pace.
double IdleFrameMs(support::EnginePump& pump, support::PaintHarness& window) {
  std::vector<double> times;
  auto next = Clock::now();
  for (int i = 0; i < c_idle_frames; ++i) {
    std::this_thread::sleep_until(next);
    next += c_period;
    const double before = ThreadCpuMs();
    Frame(pump, window);
    times.push_back(ThreadCpuMs() - before);
  }
  return Median(times);
}

// The range that the most parts of the diagram show: the first range of the first mode's first
// sub's first part, else the first range of any of the model's parts.
CPrxPersRange* PickRange(CPrxPersModel& model) {
  for (unsigned m = 0; m < model.GetCountMode(); ++m) {
    CPrxPersMode& mode = *model.GetItemMode(m);
    for (unsigned s = 0; s < mode.GetCountSub(); ++s)
      for (unsigned w = 0; w < mode.GetItemSub(s)->GetCountWheel(); ++w)
        if (mode.GetItemSub(s)->GetItemWheel(w)->GetCountRange() > 0)
          return mode.GetItemSub(s)->GetItemWheel(w)->GetItemRange(0);
    for (unsigned w = 0; w < mode.GetCountWheel(); ++w)
      if (mode.GetItemWheel(w)->GetCountRange() > 0) return mode.GetItemWheel(w)->GetItemRange(0);
  }
  return nullptr;
}

bool Round(TRound& round) {
  ++g_round;
  support::EnginePump pump;
  pump.SetEngineRate(g_hertz_engine);
  if (!pump.Start() || !pump.Settle(c_timeout_ms)) {
    std::printf("the engine did not start and settle\n");
    return false;
  }
  pump.SetFramePeriod(c_period);
  CPrxPersManufacturer* manufacturer = pump.Proxy().GetPersonalityManager()->GetItemFactory(c_manufacturer);
  if (!manufacturer) {
    std::printf("no factory manufacturer \"%s\"\n", c_manufacturer.c_str());
    return false;
  }

  // The engine's load, at the program's pace.
  const auto start = Clock::now();
  const double heap_unloaded = HeapMiB();
  manufacturer->Load();
  auto next = start;
  while (manufacturer->GetState() != c_manufacturer_loaded) {
    if (Clock::now() - start > std::chrono::milliseconds(c_timeout_ms)) {
      std::printf("the manufacturer was not read\n");
      return false;
    }
    std::this_thread::sleep_until(next);
    next += c_period;
    pump.Frame();
  }
  round.engine_read_ms = Milliseconds(pump.LastDelivery() - start);
  if (!pump.Settle(c_timeout_ms)) {
    std::printf("the mirror was not filled\n");
    return false;
  }
  round.engine_fill_ms = Milliseconds(pump.LastDelivery() - start);
  round.load_heap_mib = HeapMiB() - heap_unloaded;
  CPrxPersModel* model = manufacturer->GetItemFirst(c_model);
  if (!model || model->GetLabel() != c_model) {
    std::printf("no model \"%s\"\n", c_model.c_str());
    return false;
  }

  unsigned subs = model->GetCountSub(nullptr);
  for (unsigned m = 0; m < model->GetCountMode(); ++m) subs += model->GetItemMode(m)->GetCountSub();
  std::printf("  (%u modes, %u subs)\n", model->GetCountMode(), subs);
  support::PaintHarness window(1024, 768);
  auto* main = window.SetRoot(new CAreaMain(nullptr, 1024, 768, &pump.Proxy()));
  Frame(pump, window);
  round.idle_main_ms = IdleFrameMs(pump, window);

  // BENCH_EXIT_BEFORE=ROUND ends just before Edit: beside BENCH_EXIT_CLOSED, what closing leaves behind.
  ExitForProfiler("BENCH_EXIT_BEFORE");
  // Edit, handled inside the first frame, then frames at the program's pace until the model shows.
  // BENCH_NO_TRIM=1 leaves the freed heap mapped: the open then pays no page faults for reusing it.
  if (!std::getenv("BENCH_NO_TRIM")) bench::GiveBackNow();
  const double heap = HeapMiB();
  const double resident = ResidentMiB();
  const auto edit = Clock::now();
  const double edit_cpu = ThreadCpuMs();
  next = edit;
  round.edit_longest_ms = 0;
  round.edit_longest_cpu_ms = 0;
  round.edit_frames = 0;
  // BENCH_FRAMES=1 prints every frame's time; BENCH_PERF_CTL=FIFO enables perf (--control fifo:) over the frames.
  const bool each_frame = std::getenv("BENCH_FRAMES") != nullptr;
  PerfControl("enable");
  for (int frame = 1; frame <= c_max_frames; ++frame) {
    std::this_thread::sleep_until(next);
    next += c_period;
    const auto begin = Clock::now();
    const double begin_cpu = ThreadCpuMs();
    if (frame == 1) {
      support::ChooseModel(pump.Proxy(), model);
      main->AddView(VIEW_MODEL);
    }
    const auto viewed = Clock::now();
    pump.Frame();
    const auto drained = Clock::now();
    window.Tick();
    const auto ticked = Clock::now();
    window.Frame();
    // The frame's CPU time on this thread: what a loaded machine's waits leave out.
    const double cpu = ThreadCpuMs() - begin_cpu;
    if (each_frame)
      std::printf("    frame %d: view %.1f, drain %.1f, tick %.1f, paint %.1f ms; %.1f ms CPU\n", frame,
                  Milliseconds(viewed - begin), Milliseconds(drained - viewed), Milliseconds(ticked - drained),
                  Milliseconds(Clock::now() - ticked), cpu);
    round.edit_longest_ms = std::max(round.edit_longest_ms, Milliseconds(Clock::now() - begin));
    round.edit_longest_cpu_ms = std::max(round.edit_longest_cpu_ms, cpu);
    if (const char* last = std::getenv("BENCH_PERF_FRAMES"); last && frame == std::atoi(last)) PerfControl("disable");
    if (Shown(*main, *model) && !window.Waiting()) {
      round.edit_frames = frame;
      break;
    }
  }
  round.edit_ms = Milliseconds(Clock::now() - edit);
  round.edit_cpu_ms = ThreadCpuMs() - edit_cpu;
  if (const char* dump = std::getenv("BENCH_DUMP")) std::ofstream(dump) << window.Dump();
  PerfControl("disable");
  if (round.edit_frames == 0) std::printf("the editor did not show the model within %d frames\n", c_max_frames);
  // The rows go on observing what they show over the next frames: until they are done.
  round.settled_frames = round.edit_frames;
  round.settled_longest_ms = 0;
  round.settled_longest_cpu_ms = 0;
  for (int frame = static_cast<int>(round.edit_frames) + 1; !Settled(*main) && frame <= c_max_frames; ++frame) {
    std::this_thread::sleep_until(next);
    next += c_period;
    const auto begin = Clock::now();
    const double begin_cpu = ThreadCpuMs();
    Frame(pump, window);
    const double cpu = ThreadCpuMs() - begin_cpu;
    if (each_frame) std::printf("    frame %d (settling): %.1f ms; %.1f ms CPU\n", frame, Milliseconds(Clock::now() - begin), cpu);
    round.settled_longest_ms = std::max(round.settled_longest_ms, Milliseconds(Clock::now() - begin));
    round.settled_longest_cpu_ms = std::max(round.settled_longest_cpu_ms, cpu);
    round.settled_frames = frame;
  }
  round.settled_ms = Milliseconds(Clock::now() - edit);
  if (!pump.Settle(c_timeout_ms)) {
    std::printf("the engine did not settle after Edit\n");
    return false;
  }
  Frame(pump, window);
  round.open_heap_mib = HeapMiB() - heap;
  // BENCH_EXIT_OPEN=ROUND ends with the editor open, for a heap profiler to list what it holds.
  ExitForProfiler("BENCH_EXIT_OPEN");
  round.open_resident_mib = ResidentMiB() - resident;
  round.idle_editor_ms = IdleFrameMs(pump, window);

  // A range's minimum changed: frames until the answer is painted.
  CPrxPersRange* range = PickRange(*model);
  if (!range) {
    std::printf("the model has no range in its modes\n");
    return false;
  }
  const unsigned minimum = range->GetMin();
  range->SetMin(static_cast<unsigned char>(minimum == 0 ? 1 : minimum - 1));
  next = Clock::now();
  round.range_frames = 0;
  round.range_paint_ms = 0;
  bool answered = false;
  for (int frame = 1; frame <= c_max_frames; ++frame) {
    std::this_thread::sleep_until(next);
    next += c_period;
    answered = pump.Frame() || answered;
    window.Tick();
    const auto paint = Clock::now();
    const bool painted = window.Frame();
    if (answered && painted) {
      round.range_frames = frame;
      round.range_paint_ms = Milliseconds(Clock::now() - paint);
      break;
    }
  }

  // Close: back to the browser inside a frame at the program's pace, then a second of frames (what
  // the editor freed is given back meanwhile), then what is left.
  next = Clock::now();
  ForgetGiveBack();
  round.after_close_longest_ms = 0;
  round.after_close_longest_cpu_ms = 0;
  for (int frame = 0; frame <= c_close_frames; ++frame) {
    std::this_thread::sleep_until(next);
    next += c_period;
    const auto begin = Clock::now();
    const double begin_cpu = ThreadCpuMs();
    if (frame == 0) main->OnChangeView(VIEW_BACK);
    Frame(pump, window);
    const double took = Milliseconds(Clock::now() - begin), cpu = ThreadCpuMs() - begin_cpu;
    if (each_frame) std::printf("    frame %d after closing: %.1f ms; %.1f ms CPU\n", frame, took, cpu);
    if (frame == 0) {
      round.close_ms = took;
      round.close_cpu_ms = cpu;
    } else {
      round.after_close_longest_ms = std::max(round.after_close_longest_ms, took);
      round.after_close_longest_cpu_ms = std::max(round.after_close_longest_cpu_ms, cpu);
    }
  }
  round.closed_untrimmed_resident_mib = ResidentMiB() - resident;
  round.give_back_screen_ms = static_cast<double>(g_give_back_screen_ns.load()) / 1e6;
  round.give_back_longest_screen_ms = static_cast<double>(g_give_back_longest_screen_ns.load()) / 1e6;
  round.give_back_other_ms = static_cast<double>(g_give_back_other_ns.load()) / 1e6;
  if (!std::getenv("BENCH_NO_TRIM")) bench::GiveBackNow();
  round.closed_heap_mib = HeapMiB() - heap;
  round.closed_resident_mib = ResidentMiB() - resident;
  // BENCH_EXIT_CLOSED=ROUND ends here, for a heap profiler to list what is still held after closing.
  ExitForProfiler("BENCH_EXIT_CLOSED");
  return true;
}

// Heap in use plus the engine's node pool blocks given out, in MiB.
double EngineMiB() { return HeapMiB() + static_cast<double>(nodepool::BytesInUse()) / (1024.0 * 1024.0); }

// The model's own engine objects (its modes, subs, parts, slots, ranges, colours, entries and
// their texts; not its manufacturer's other models): what deleting it gives back from an engine
// tree read on this thread from the shipped file. Negative when the file or the model is missing.
double ModelEngineMiB() {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(BRAKFELD_SOURCE_DIR) / "resources" / "personalities" / (c_manufacturer + ".xml");
  char pattern[] = "/tmp/bench-model-XXXXXX";
  if (!fs::exists(file) || !mkdtemp(pattern)) return -1.0;
  const fs::path root = pattern;
  double freed = -1.0;
  {
    // Without an engine above it, what the tree reports upward is dropped.
    CPersManager manager(nullptr);
    fs::create_directories(root / "library" / "Factory");
    fs::copy_file(file, root / "library" / "Factory" / file.filename());
    manager.SetPath(root / "library");
    manager.SetPathShipped(root / "no-shipped");
    manager.SetPathApplicationData(root / "data");
    manager.LoadXml(true);
    if (CPersManufacturer* manufacturer = manager.GetItemFactory(c_manufacturer)) {
      manufacturer->LoadBlocking();
      if (CPersModel* model = manufacturer->GetItem(c_model)) {
        const double before = EngineMiB();
        manufacturer->Remove(model);
        freed = before - EngineMiB();
      }
    }
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return freed;
}

}  // namespace

// The program's calls reach these first (the executable's symbols come before the C library's).
extern "C" int malloc_trim(size_t pad) {
  static const auto real = reinterpret_cast<int (*)(size_t)>(dlsym(RTLD_NEXT, "malloc_trim"));
  const auto start = Clock::now();
  const int result = real(pad);
  CountGiveBack(start);
  return result;
}

extern "C" struct mallinfo2 mallinfo2() {
  static const auto real = reinterpret_cast<struct mallinfo2 (*)()>(dlsym(RTLD_NEXT, "mallinfo2"));
  const auto start = Clock::now();
  const struct mallinfo2 result = real();
  CountGiveBack(start);
  return result;
}

// Runs the rounds on the model named in c_manufacturer and c_model and prints their medians.
static int Measure(int rounds);

int main(int argc, char** argv) {
  g_screen_thread = std::this_thread::get_id();
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::filesystem::path resources = std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources";
  CGlyphManager::Instance().Load(resources / "glyphs");
  CSkinManager::Instance().Load(resources / "skin");
  std::vector<std::string> models;
  for (int i = 2; i < argc; ++i) models.push_back(argv[i]);
  if (models.empty()) models.push_back(c_manufacturer + "/" + c_model);
  for (const std::string& name : models) {
    const size_t slash = name.find('/');
    if (slash == std::string::npos) {
      std::printf("\"%s\" is not MANUFACTURER/MODEL\n", name.c_str());
      return 1;
    }
    c_manufacturer = name.substr(0, slash);
    c_model = name.substr(slash + 1);
    if (Measure(rounds) != 0) return 1;
  }
  return 0;
}

static int Measure(int rounds) {
  std::vector<TRound> all(rounds);
  for (TRound& round : all)
    if (!Round(round)) {
      std::printf("a round failed\n");
      return 1;
    }
  auto median = [&](double TRound::*field) {
    std::vector<double> values;
    for (const TRound& round : all) values.push_back(round.*field);
    return Median(values);
  };
  std::printf(
      "\"%s\" of \"%s\", medians of %d rounds:\n"
      "  engine load: %.0f ms until the file was read, %.0f ms until the mirror was filled; heap +%.1f MiB\n"
      "  Edit to the model shown: %.0f frames, %.1f ms, longest frame %.1f ms (targets 4, 160, 40); %.1f ms CPU, "
      "longest frame's CPU %.1f ms\n"
      "  Edit to the rows done observing what they show: %.0f frames, %.1f ms, longest frame after the model shown %.1f ms, its CPU %.1f ms\n"
      "  open editor: heap +%.1f MiB, resident +%.1f MiB; after closing: heap %+.1f MiB, resident %+.1f MiB\n"
      "  closing: the frame %.1f ms (%.1f ms CPU), the longest of the %d after it %.1f ms (%.1f ms CPU); resident "
      "%+.1f MiB after them, before this benchmark's own trim; meanwhile the give-back calls (malloc_trim, mallinfo2) "
      "took %.2f ms on the screen thread (the longest %.2f ms) and %.2f ms on the others\n"
      "  a range's minimum changed: painted on pump frame %.0f (0: not within %d frames); that frame painted in "
      "%.2f ms\n"
      "  idle frame CPU: %.3f ms with the editor open, %.3f ms with the main screen alone\n",
      c_model.c_str(), c_manufacturer.c_str(), rounds, median(&TRound::engine_read_ms), median(&TRound::engine_fill_ms),
      median(&TRound::load_heap_mib), median(&TRound::edit_frames), median(&TRound::edit_ms),
      median(&TRound::edit_longest_ms), median(&TRound::edit_cpu_ms), median(&TRound::edit_longest_cpu_ms),
      median(&TRound::settled_frames),
      median(&TRound::settled_ms), median(&TRound::settled_longest_ms), median(&TRound::settled_longest_cpu_ms), median(&TRound::open_heap_mib), median(&TRound::open_resident_mib),
      median(&TRound::closed_heap_mib), median(&TRound::closed_resident_mib), median(&TRound::close_ms),
      median(&TRound::close_cpu_ms), c_close_frames, median(&TRound::after_close_longest_ms),
      median(&TRound::after_close_longest_cpu_ms), median(&TRound::closed_untrimmed_resident_mib),
      median(&TRound::give_back_screen_ms), median(&TRound::give_back_longest_screen_ms),
      median(&TRound::give_back_other_ms),
      median(&TRound::range_frames),
      c_max_frames, median(&TRound::range_paint_ms), median(&TRound::idle_editor_ms), median(&TRound::idle_main_ms));
  const double engine = ModelEngineMiB();
  if (engine > 0)
    std::printf("  the model's own engine objects: %.2f MiB; the open editor adds %.1fx that in heap, %.1fx in resident "
                "(target 3x); closing keeps %.0f%% of the heap it took, %.0f%% of the resident (target 10%%)\n",
                engine, median(&TRound::open_heap_mib) / engine, median(&TRound::open_resident_mib) / engine,
                100.0 * median(&TRound::closed_heap_mib) / median(&TRound::open_heap_mib),
                100.0 * median(&TRound::closed_resident_mib) / median(&TRound::open_resident_mib));
  else
    std::printf("  the model's own engine objects: not measured (no shipped file or model)\n");
  return 0;
}
