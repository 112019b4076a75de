// Removing, restoring and pasting the largest manufacturer and the largest model of the shipped
// factory library, headless on the engine pump (the real engine thread at the program's rate; this
// thread drains, ticks and paints the real main screen at the program's pace of one frame per
// 40 ms), as a user does it in the library browser: the factory manufacturer copied into the user
// library and chosen there, every mirror of it complete, then each step on its own, from a quiet
// program:
// - the model (chosen in the browser) removed, undone, redone, undone again; its removal undone
//   with a redo 0.5 s after the undo; brought back again and opened in the model editor by the
//   browser's Edit button; a copy of it pasted into its manufacturer (and that undone and redone,
//   then, undone, the same copy pasted again);
//   the factory's model copied into the user manufacturer (and that undone and redone);
// - the manufacturer removed, the removal undone, redone, undone again, and a copy of it pasted
//   (and that undone and redone), then that copy chosen; the factory manufacturer copied into the
//   user library (and that undone and redone); and the same copy pasted again.
// For each step: every frame of the screen thread from the one that takes the step (wall time and
// this thread's CPU time: the longest, the median, the 95th percentile and how many took over
// 40 ms), the processor time of the screen thread and of the engine thread over the step, and the
// time until the program is quiet again (the end of the last frame that handed over answers,
// painted, computed ahead for the mirrors, or ran while the engine had something unanswered; ended
// by a second of quiet frames, or the step's limit). And the hold: the frame (counted from the one
// that takes the step, as 1) and the time from the step in which the step's own change reaches the
// screen (the number of user manufacturers or of the chosen manufacturer's models, or the screen
// shown, changes), and those in which an input given right after the step takes effect (the frame
// keeps input while a step is on its way).
// Also the items each way and the batches handed to the proxy root. One round per run, on a fresh
// engine; BENCH_TSV=1 prints one tab-separated line per step instead, for bench/history_steps.sh,
// which alternates two builds and prints medians. Build it beside an older commit's tree to
// compare: it uses only what both offer. BENCH_ONLY=manufacturer leaves the model's steps out;
// for a profiler, BENCH_STOP_AFTER=STEP ends after that step, BENCH_TIMES=1 prints each step's
// start and end on CLOCK_MONOTONIC (perf record -k CLOCK_MONOTONIC, perf report --time) and those of
// each frame over 40 ms, BENCH_FRAMES=1 each frame over 20 ms, and BENCH_COMMANDS=1 the items up
// by command.
//
//   cmake -S . -B build -DBRAKFELD_BENCH=ON && cmake --build build --target bench_history_steps
//   build/bench_history_steps [MANUFACTURER/MODEL]   (default "Astera/FP3 Hyperion Tube")
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/Measure.h"
#include "clipboard/PrxClip.h"
#include "clipboard/PrxClipboard.h"
#include "personality/ThreadManufacturer.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxSelectionPersManufacturer.h"
#include "proxy/PrxSelectionPersModel.h"
#include "screens/AreaMain.h"
#include "screens/AreaManager.h"
#include "tests/support/EnginePump.h"
#include "tests/support/PaintHarness.h"
#include "ui/AreaButtonSoft.h"
#include "ui/GlyphManager.h"
#include "ui/SkinManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto c_period = std::chrono::milliseconds(40);
constexpr int c_timeout_ms = 240000;
// Quiet frames in a row that end a step.
constexpr int c_quiet_frames = 25;
// A step that is not quiet by then is cut short (and says so).
constexpr auto c_step_limit = std::chrono::seconds(150);
std::string c_manufacturer = "Astera";
std::string c_model = "FP3 Hyperion Tube";

// A steady clock time point as seconds of CLOCK_MONOTONIC (what the steady clock reads).
double Monotonic(Clock::time_point at) {
  return std::chrono::duration<double>(at.time_since_epoch()).count();
}

double CpuMs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }

// The processor time of this process's thread named "EngineThread" (the clock Linux keeps for a
// thread of its id, as pthread_getcpuclockid gives); 0 without one.
double EngineCpuMs() {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (!std::getline(comm, name) || name != "EngineThread") continue;
    const pid_t tid = static_cast<pid_t>(std::stol(task.path().filename().string()));
    return CpuMs(static_cast<clockid_t>((~static_cast<clockid_t>(tid) << 3) | 6));
  }
  return 0.0;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

struct TStep {
  std::string name;
  std::vector<double> wall_ms, cpu_ms;
  double quiet_ms = 0;
  double cpu_total_ms = 0;
  // The engine thread's processor time over the same span.
  double engine_cpu_ms = 0;
  // Items each way, and the batches the proxy root was handed.
  double down = 0, up = 0, batches_up = 0;
  bool cut = false;
  // Frame (1 = the step's own) and milliseconds from the step: the step's change shown, and the
  // input given after it taken; 0 when it never happened within the step.
  int shown_frame = 0, input_frame = 0;
  double shown_ms = 0, input_ms = 0;
};

class Bench {
 public:
  bool Start() {
    m_pump.SetEngineRate(g_hertz_engine);
    if (!m_pump.Start() || !m_pump.Settle(c_timeout_ms)) return Fail("the engine did not start and settle");
    m_window = std::make_unique<support::PaintHarness>(1024, 768);
    m_window->SetRoot(new CAreaMain(nullptr, 1024, 768, &m_pump.Proxy()));
    m_window->PaintAll();
    // Copied into the user library as the browser's copy button does, then chosen there.
    CPrxPersManufacturer* factory = Manager().GetItemFactory(c_manufacturer);
    if (!factory) return Fail("no factory manufacturer " + c_manufacturer);
    Manager().CopyFromFactory(factory);
    if (!Settle() || !User()) return Fail("the copy did not reach the user library");
    m_pump.Proxy().GetSelectionUserManufacturer()->Set(User(), false);
    if (!Complete()) return Fail("the user copy did not become complete");
    return true;
  }
  ~Bench() {
    m_window.reset();
    m_pump.Stop();
  }

  bool Fail(const std::string& why) {
    std::printf("%s\n", why.c_str());
    return false;
  }
  CPrxPersManager& Manager() { return *m_pump.Proxy().GetPersonalityManager(); }
  CPrxPersManufacturer* User() { return Manager().GetItemUser(c_manufacturer); }
  CPrxPersModel* Model() { return User() ? User()->GetItem(c_model) : nullptr; }
  // The last model of the user copy: the one a paste or a copy from the factory just appended.
  CPrxPersModel* Last() { return User() && User()->GetCount() > 0 ? User()->GetItem(User()->GetCount() - 1) : nullptr; }
  CProxy& Root() { return m_pump.Proxy(); }
  CProxyBuilder& Proxy() { return m_pump.Proxy(); }

  // Frames at the program's pace until the pump is quiet.
  bool Settle() {
    for (int i = 0; i < 3; ++i) Frame();
    return m_pump.Settle(c_timeout_ms);
  }
  // Settles, confirming the user copy loaded and equal to the engine's, as a copy or a removal of
  // it does: checked again while items reach it (models that show their rows only are filled).
  bool Complete() {
    if (!Settle() || !User()) return false;
    User()->Load();
    if (!Settle()) return false;
    User()->CheckComplete();
    for (int i = 0; i < 10 && Settle() && !User()->IsComplete(); ++i) User()->RecheckComplete();
    return User()->IsComplete();
  }
  // A user manufacturer chosen in the browser, as a click on its row does.
  void Choose(CPrxPersManufacturer* manufacturer) {
    m_pump.Proxy().GetSelectionUserManufacturer()->Set(manufacturer, false);
    if (manufacturer) manufacturer->Load();
  }
  CAreaMain& Main() { return static_cast<CAreaMain&>(m_window->Root()); }
  // The model (the chosen one unless given) opened in the model editor by the browser's Edit button,
  // as a click on it does.
  void Edit(CPrxPersModel* model = nullptr) {
    m_pump.Proxy().GetSelectionUserModel()->Set(model ? model : Model(), false);
    auto* browser = static_cast<CAreaManager*>(Main().GetScreen(VIEW_MANAGER));
    CArea2* button = browser->GetButton(CAreaManager::BUTTON_EDIT);
    CPoint at(static_cast<int>(button->GetWidth() / 2), static_cast<int>(button->GetHeight() / 2));
    for (const CArea2* area = button; area; area = area->GetParent())
      at = CPoint(at.GetX() + area->GetLeft(), at.GetY() + area->GetTop());
    m_window->Press(at);
    m_window->Release(at);
    m_window->Click(at);
  }
  // The factory's model, its manufacturer's models listed as when the browser chose it.
  CPrxPersModel* FactoryModel() {
    CPrxPersManufacturer* factory = Manager().GetItemFactory(c_manufacturer);
    if (!factory) return nullptr;
    factory->Load();
    return Settle() ? factory->GetItem(c_model) : nullptr;
  }
  // The model chosen in the browser, as a click on its row does.
  bool ChooseModel() {
    if (!Model()) return false;
    m_pump.Proxy().GetSelectionUserManufacturer()->Set(User(), false);
    m_pump.Proxy().GetSelectionUserModel()->Set(Model(), false);
    return Settle();
  }

  // Whether a batch is being built off this thread (never, where batches are built in the call).
  template <typename P>
  static bool Building(const P& proxy) {
    if constexpr (requires { proxy.IsBuilding(); })
      return proxy.IsBuilding();
    else
      return false;
  }

  // One frame of the program at its pace, in the program's order: the drain, the step (first frame
  // only, as the frame's input), the timer tick, the paint, what the frame computes ahead in the time
  // left, then the engine told the frame is done. Whether it was quiet.
  bool Frame(const std::function<void()>& act = {}, double* wall = nullptr, double* cpu = nullptr) {
    std::this_thread::sleep_until(m_next);
    m_next = std::max(m_next + c_period, Clock::now());
    const auto begin = Clock::now();
    const double begin_cpu = ThreadCpuMs();
    const uint64_t up = m_pump.ItemsUp();
    Drain(m_pump);
    if (act) act();
    AfterInput(m_pump);
    m_window->Tick();
    const bool painted = m_window->Frame();
    WarmUp(m_pump);
    Done(m_pump.Engine());
    if (wall) *wall = Milliseconds(Clock::now() - begin);
    if (cpu) *cpu = ThreadCpuMs() - begin_cpu;
    return !act && !painted && !Building(m_pump.Proxy()) && m_pump.ItemsUp() == up && m_pump.Engine().ReceiveEmpty() &&
           m_pump.Engine().HasAnsweredAll() && TThreadManufacturer::GetCountAlive() == 0 && !Warmed(m_pump);
  }
  // Whether the frame computed ahead for the mirrors; an older pump does not.
  template <typename P>
  static bool Warmed(const P& pump) {
    if constexpr (requires { pump.Warmed(); })
      return pump.Warmed();
    else
      return false;
  }

  // A step taken in a frame at the program's pace, then frames until quiet; `follow` (optional)
  // is taken in the first frame `after` past the step.
  TStep Step(const std::string& name, const std::function<void()>& act, const std::function<void()>& follow = {},
             Clock::duration after = {}) {
    TStep step;
    step.name = name;
    for (int i = 0; i < 5; ++i) Frame();
    const auto shown = [this] {
      return std::make_tuple(Manager().GetCountUser(), User() ? User()->GetCount() : ~0u, Main().GetView());
    };
    const auto before = shown();
    // Shared with the input, which a step that never ends its hold leaves kept past this call.
    struct TTaken {
      int frame = 0;
      int taken_frame = 0;
      double taken_ms = 0;
    };
    const auto taken = std::make_shared<TTaken>();
    int& frame = taken->frame;
    const auto start = Clock::now();
    // Given right after the step, as a click the user makes at once.
    std::function<void()> act_then_input = [&] {
      act();
      m_pump.Input([taken, start] {
        taken->taken_frame = taken->frame;
        taken->taken_ms = Milliseconds(Clock::now() - start);
      });
    };
    const double start_cpu = ThreadCpuMs(), start_engine = EngineCpuMs();
    const uint64_t down = m_pump.ItemsDown(), up = m_pump.ItemsUp(), batches = m_pump.Proxy().GetCountReceived();
    const std::map<TCmdCommand, uint64_t> commands = m_pump.ItemsUpByCommand();
    auto last_busy = start;
    bool followed = !follow;
    int quiet = 0;
    for (bool first = true; quiet < c_quiet_frames; first = false) {
      if (Clock::now() - start > c_step_limit) {
        step.cut = true;
        break;
      }
      std::function<void()> now;
      if (first) now = act_then_input;
      ++frame;
      if (!followed && Clock::now() - start >= after) {
        now = follow;
        followed = true;
      }
      double wall = 0, cpu = 0;
      const auto frame_start = Clock::now();
      const double at = Milliseconds(frame_start - start);
      const bool still = Frame(now, &wall, &cpu) && followed;
      if (step.shown_frame == 0 && shown() != before) {
        step.shown_frame = frame;
        step.shown_ms = Milliseconds(Clock::now() - start);
      }
      // BENCH_TIMES=1: each frame over 40 ms too, for perf report --time.
      if (wall > 40.0 && std::getenv("BENCH_TIMES"))
        std::printf("      frame of %.1f ms: %.6f,%.6f\n", wall, Monotonic(frame_start), Monotonic(Clock::now()));
      // BENCH_FRAMES=1: each frame over 20 ms, and when it began from the step's start.
      if (std::getenv("BENCH_FRAMES") && wall > 20.0) std::printf("    %s: frame at %.0f ms: %.1f ms\n", name.c_str(), at, wall);
      step.wall_ms.push_back(wall);
      step.cpu_ms.push_back(cpu);
      quiet = still ? quiet + 1 : 0;
      if (!still) last_busy = Clock::now();
    }
    step.quiet_ms = Milliseconds(last_busy - start);
    step.input_frame = taken->taken_frame;
    step.input_ms = taken->taken_ms;
    // BENCH_TIMES=1: when the step began and became quiet on CLOCK_MONOTONIC, for perf record -k
    // CLOCK_MONOTONIC and perf report --time.
    if (std::getenv("BENCH_TIMES"))
      std::printf("    %s: %.6f,%.6f\n", name.c_str(), Monotonic(start), Monotonic(last_busy));
    step.cpu_total_ms = ThreadCpuMs() - start_cpu;
    step.engine_cpu_ms = EngineCpuMs() - start_engine;
    step.down = static_cast<double>(m_pump.ItemsDown() - down);
    step.up = static_cast<double>(m_pump.ItemsUp() - up);
    step.batches_up = static_cast<double>(m_pump.Proxy().GetCountReceived() - batches);
    // BENCH_COMMANDS=1: the items up by command.
    if (std::getenv("BENCH_COMMANDS"))
      for (const auto& [command, count] : m_pump.ItemsUpByCommand())
        if (const uint64_t before = commands.count(command) ? commands.at(command) : 0; count > before)
          std::printf("    command %u: %llu up\n", static_cast<unsigned>(command),
                      static_cast<unsigned long long>(count - before));
    return step;
  }

 private:
  support::EnginePump m_pump;
  std::unique_ptr<support::PaintHarness> m_window;
  Clock::time_point m_next = Clock::now();
};

void Print(const TStep& step, bool tsv) {
  const double over = static_cast<double>(std::count_if(step.wall_ms.begin(), step.wall_ms.end(), [](double ms) { return ms > 40.0; }));
  const double longest = Percentile(step.wall_ms, 1.0), median = Percentile(step.wall_ms, 0.5),
               p95 = Percentile(step.wall_ms, 0.95), longest_cpu = Percentile(step.cpu_ms, 1.0);
  if (tsv) {
    std::printf("%s\t%.1f\t%.1f\t%.1f\t%.0f\t%.0f\t%.1f\t%.0f\t%.0f\t%.0f\t%.0f\t%d\t%.0f\t%d\t%.0f\t%d\t%.0f\n", step.name.c_str(),
                longest, median, p95, over, static_cast<double>(step.wall_ms.size()), longest_cpu, step.quiet_ms,
                step.cpu_total_ms, step.down, step.up, step.cut ? 1 : 0, step.engine_cpu_ms, step.shown_frame, step.shown_ms,
                step.input_frame, step.input_ms);
    return;
  }
  std::printf("  %-30s frames: longest %7.1f ms (CPU %7.1f), median %5.1f, 95%% %6.1f, %4.0f of %4zu over 40 ms; quiet after %8.0f ms%s; screen thread CPU %7.0f ms, engine thread %7.0f ms; items %.0f down, %.0f up in %.0f batches; shown in frame %d (%.0f ms), input taken in frame %d (%.0f ms)\n",
              step.name.c_str(), longest, longest_cpu, median, p95, over, step.wall_ms.size(), step.quiet_ms,
              step.cut ? " (cut: not quiet)" : "", step.cpu_total_ms, step.engine_cpu_ms, step.down, step.up,
              step.batches_up, step.shown_frame, step.shown_ms, step.input_frame, step.input_ms);
}

bool Run(bool tsv) {
  Bench bench;
  if (!bench.Start()) return false;
  std::vector<TStep> steps;
  // BENCH_STOP_AFTER=NAME ends the round after that step, for a profiler.
  const char* stop_after = std::getenv("BENCH_STOP_AFTER");
  auto report = [&](TStep step) {
    Print(step, tsv);
    std::fflush(stdout);
    if (stop_after && step.name == stop_after) std::quick_exit(0);
    steps.push_back(std::move(step));
  };
  auto undo = [&] { bench.Root().Undo(); };
  auto redo = [&] { bench.Root().Redo(); };

  // BENCH_ONLY=manufacturer leaves the model's steps out.
  const char* only = std::getenv("BENCH_ONLY");
  if (!only || std::string(only) != "manufacturer") {
    // The model first, within its manufacturer chosen in the browser.
    if (!bench.ChooseModel()) return bench.Fail("no model " + c_model);
    // Copied as the browser's Ctrl+C does: into the clipboard, which may build its paste ahead.
    CPrxClip copied;
    copied = *bench.Model();
    ClipboardOf(&bench.Proxy())->Add(copied);
    const CPrxClip model = ClipboardOf(&bench.Proxy())->GetItem(0);
    auto remove = [&] { bench.User()->Remove({bench.Model()}); };
    report(bench.Step("model: remove", remove));
    report(bench.Step("model: undo", undo));
    report(bench.Step("model: redo", redo));
    report(bench.Step("model: undo again", undo));
    bench.Step("model: remove", remove);
    report(bench.Step("model: undo, redo 0.5 s later", undo, redo, std::chrono::milliseconds(500)));
    bench.Step("model: undo", undo);
    // The model brought back opened in the model editor, as a double click on its row does, and
    // the browser shown again.
    report(bench.Step("model: editor opened", [&] { bench.Edit(); }));
    bench.Step("model: editor closed", [&] { bench.Main().SetView(VIEW_MANAGER); });
    if (!bench.Complete()) return bench.Fail("not complete after the model's steps");
    report(bench.Step("model: paste", [&] { bench.User()->Add(std::vector<CPrxClipModel>{model.GetModel()}); }));
    report(bench.Step("model: paste undone", undo));
    report(bench.Step("model: paste redone", redo));
    // What just joined (the step before), opened in the editor; then, joined again by an undo and a
    // redo of that step, removed: its content is there when asked for.
    const auto joined = [&](const std::string& what) {
      report(bench.Step("model: " + what + ", edited", [&] { bench.Edit(bench.Last()); }));
      bench.Step("model: editor closed", [&] { bench.Main().SetView(VIEW_MANAGER); });
      bench.Step("model: " + what + ", undone", undo);
      bench.Step("model: " + what + ", redone", redo);
      report(bench.Step("model: " + what + ", removed", [&] { bench.User()->Remove({bench.Last()}); }));
      bench.Step("model: removal undone", undo);
    };
    joined("pasted");
    bench.Step("model: paste undone", undo);
    // The same copy pasted again: what was built ahead for it went with the first paste.
    report(bench.Step("model: paste again", [&] { bench.User()->Add(std::vector<CPrxClipModel>{model.GetModel()}); }));
    bench.Step("model: paste undone", undo);
    // The factory's model copied into the user manufacturer, as the browser's ">>" does.
    CPrxPersModel* factory = bench.FactoryModel();
    if (!factory) return bench.Fail("no factory model " + c_model);
    report(bench.Step("model: copy from the factory", [&] { bench.User()->CopyFromFactory(factory); }));
    report(bench.Step("model: copy undone", undo));
    report(bench.Step("model: copy redone", redo));
    joined("copied");
    bench.Step("model: copy undone", undo);
  }

  // The whole manufacturer.
  if (!bench.Complete()) return bench.Fail("not complete before the manufacturer's steps");
  CPrxClip copied;
  copied = *bench.User();
  ClipboardOf(&bench.Proxy())->Clear();
  ClipboardOf(&bench.Proxy())->Add(copied);
  const CPrxClip manufacturer = ClipboardOf(&bench.Proxy())->GetItem(0);
  report(bench.Step("manufacturer: remove", [&] { bench.Manager().Remove({bench.User()}); }));
  report(bench.Step("manufacturer: undo", undo));
  report(bench.Step("manufacturer: redo", redo));
  report(bench.Step("manufacturer: undo again", undo));
  if (!bench.Complete()) return bench.Fail("not complete after the manufacturer's steps");
  report(bench.Step("manufacturer: paste",
                    [&] { bench.Manager().Add(std::vector<CPrxClipManufacturer>{manufacturer.GetManufacturer()}); }));
  report(bench.Step("manufacturer: paste undone", undo));
  report(bench.Step("manufacturer: paste redone", redo));
  // What just joined, removed before anything of its models' content was asked.
  const auto last = [&] { return bench.Manager().GetItemUser(bench.Manager().GetCountUser() - 1); };
  report(bench.Step("manufacturer: pasted, removed", [&] { bench.Manager().Remove({last()}); }));
  bench.Step("manufacturer: removal undone", undo);
  // The pasted copy chosen in the browser, which then asks for the content of its models.
  report(bench.Step("manufacturer: paste chosen", [&] {
    CPrxPersManufacturer* pasted = bench.Manager().GetItemUser(bench.Manager().GetCountUser() - 1);
    bench.Choose(pasted);
  }));
  CPrxPersManufacturer* factory = bench.Manager().GetItemFactory(c_manufacturer);
  report(bench.Step("manufacturer: copy from the factory", [&] { bench.Manager().CopyFromFactory(factory); }));
  report(bench.Step("manufacturer: copy undone", undo));
  report(bench.Step("manufacturer: copy redone", redo));
  report(bench.Step("manufacturer: copied, removed", [&] { bench.Manager().Remove({last()}); }));
  report(bench.Step("manufacturer: paste again",
                    [&] { bench.Manager().Add(std::vector<CPrxClipManufacturer>{manufacturer.GetManufacturer()}); }));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (argc > 1) {
    const std::string name = argv[1];
    const std::size_t slash = name.find('/');
    if (slash == std::string::npos) {
      std::printf("\"%s\" is not MANUFACTURER/MODEL\n", name.c_str());
      return 1;
    }
    c_manufacturer = name.substr(0, slash);
    c_model = name.substr(slash + 1);
  }
  const bool tsv = std::getenv("BENCH_TSV") != nullptr;
  const std::filesystem::path resources = std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources";
  CGlyphManager::Instance().Load(resources / "glyphs");
  CSkinManager::Instance().Load(resources / "skin");
  if (!tsv) std::printf("\"%s\" of \"%s\", copied into the user library; each step from a quiet program:\n", c_model.c_str(), c_manufacturer.c_str());
  return Run(tsv) ? 0 : 1;
}
