// Memory given back while the screen goes on, headless on the engine pump (the real engine thread;
// this thread drains, ticks and paints the real main screen at the program's pace of one frame per
// 40 ms), with the largest model of the shipped factory library:
// - its editor opened and then closed: for 5 s after the closing frame, the longest frame of the
//   screen thread and the frames over 40 ms, the resident size 5 s after closing against the figure
//   before opening, and the time until it is within 10 % of that figure;
// - its manufacturer then left for the first one in the browser (the mirrors drop its models'
//   content): the same for 5 s after the frame that lists the other one, against the figure before
//   the manufacturer was chosen.
// Nothing is given back by the benchmark itself: what comes back is what the program gives back.
// Each figure is the median of several rounds, each on a fresh engine. It uses only what older trees
// offer too, so it can be built beside them to compare.
//
//   cmake -S . -B build -DBRAKFELD_BENCH=ON && cmake --build build --target bench_give_back
//   build/bench_give_back [ROUNDS [MANUFACTURER/MODEL]]   (default 5, "Astera/FP3 Hyperion Tube")
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/Measure.h"
#include "proxy/PrxSelectionPersManufacturer.h"
#include "proxy/PrxSelectionPersModel.h"
#include "screens/AreaMain.h"
#include "screens/View.h"
#include "tests/support/EnginePump.h"
#include "tests/support/PaintHarness.h"
#include "ui/GlyphManager.h"
#include "ui/SkinManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto c_period = std::chrono::milliseconds(40);
constexpr int c_timeout_ms = 240000;
constexpr auto c_watch = std::chrono::seconds(5);
std::string c_manufacturer = "Astera";
std::string c_model = "FP3 Hyperion Tube";

// What 5 s of frames after a release showed.
struct TWatch {
  double closing_ms = 0, longest_ms = 0, over = 0, before_mib = 0, after_mib = 0, within_ms = -1;
};

struct TRound {
  TWatch editor, manufacturer;
};

class Bench {
 public:
  bool Start() {
    m_pump.SetEngineRate(g_hertz_engine);
    if (!m_pump.Start() || !m_pump.Settle(c_timeout_ms)) return false;
    m_pump.SetFramePeriod(c_period);
    m_window = std::make_unique<support::PaintHarness>(1024, 768);
    m_main = m_window->SetRoot(new CAreaMain(nullptr, 1024, 768, &m_pump.Proxy()));
    m_window->PaintAll();
    return true;
  }
  ~Bench() {
    m_window.reset();
    m_pump.Stop();
  }

  // One frame of the program at its pace: a drain, a timer tick, a paint, and, where the engine
  // wants to hear it, the frame's end; how long it took.
  double Frame() {
    std::this_thread::sleep_until(m_next);
    m_next = std::max(m_next + c_period, Clock::now());
    const auto begin = Clock::now();
    Drain(m_pump);
    m_window->Tick();
    m_window->Frame();
    WarmUp(m_pump);
    Done(m_pump.Engine());
    return Milliseconds(Clock::now() - begin);
  }
  void Frames(std::chrono::milliseconds how_long) {
    const auto end = Clock::now() + how_long;
    while (Clock::now() < end) Frame();
  }

  // `act` inside a frame, then frames for 5 s: the longest, those over 40 ms and the resident size
  // against `before`.
  TWatch Watch(double before, const std::function<void()>& act) {
    TWatch watch;
    watch.before_mib = before;
    std::this_thread::sleep_until(m_next);
    const auto start = Clock::now();
    act();
    Frame();
    watch.closing_ms = Milliseconds(Clock::now() - start);
    while (Clock::now() - start < c_watch) {
      const double took = Frame();
      watch.longest_ms = std::max(watch.longest_ms, took);
      if (took > 40.0) ++watch.over;
      watch.after_mib = ResidentMiB();
      if (watch.within_ms < 0 && watch.after_mib <= 1.1 * before) watch.within_ms = Milliseconds(Clock::now() - start);
    }
    return watch;
  }

  support::EnginePump& Pump() { return m_pump; }
  CAreaMain& Main() { return *m_main; }

 private:
  support::EnginePump m_pump;
  std::unique_ptr<support::PaintHarness> m_window;
  CAreaMain* m_main = nullptr;
  Clock::time_point m_next = Clock::now();
};

bool Round(TRound& round) {
  Bench bench;
  if (!bench.Start()) {
    std::printf("the engine did not start and settle\n");
    return false;
  }
  CPrxPersManager& manager = *bench.Pump().Proxy().GetPersonalityManager();
  CPrxPersManufacturer* manufacturer = manager.GetItemFactory(c_manufacturer);
  CPrxPersManufacturer* other = manager.GetItemFactory(0u);
  if (!manufacturer || !other || other == manufacturer) {
    std::printf("no factory manufacturer \"%s\"\n", c_manufacturer.c_str());
    return false;
  }
  bench.Frames(std::chrono::milliseconds(3000));
  const double before_chosen = ResidentMiB();
  // Chosen in the browser, read and mirrored whole; then a few quiet seconds.
  bench.Pump().Proxy().GetSelectionFactoryManufacturer()->Set(manufacturer, false);
  const auto chosen = Clock::now();
  while (manufacturer->GetState() != CPrxPersManufacturer::c_loaded) {
    if (Clock::now() - chosen > std::chrono::milliseconds(c_timeout_ms)) {
      std::printf("the manufacturer was not read\n");
      return false;
    }
    bench.Frame();
  }
  if (!bench.Pump().Settle(c_timeout_ms)) {
    std::printf("the manufacturer was not mirrored\n");
    return false;
  }
  bench.Frames(std::chrono::milliseconds(3000));
  CPrxPersModel* model = manufacturer->GetItemFirst(c_model);
  if (!model || model->GetLabel() != c_model) {
    std::printf("no model \"%s\"\n", c_model.c_str());
    return false;
  }
  const double before_open = ResidentMiB();
  bench.Pump().Proxy().GetSelectionUserModel()->Set(model, false);
  bench.Main().AddView(VIEW_MODEL);
  bench.Frames(std::chrono::milliseconds(3000));
  if (!bench.Pump().Settle(c_timeout_ms)) return false;
  bench.Frames(std::chrono::milliseconds(1000));
  round.editor = bench.Watch(before_open, [&] { bench.Main().OnChangeView(VIEW_BACK); });
  round.manufacturer =
      bench.Watch(before_chosen, [&] { bench.Pump().Proxy().GetSelectionFactoryManufacturer()->Set(other, false); });
  return true;
}

void Print(const char* what, const std::vector<TRound>& all, TWatch TRound::*watch) {
  auto median = [&](double TWatch::*field) {
    std::vector<double> values;
    for (const TRound& round : all) values.push_back(round.*watch.*field);
    return Median(values);
  };
  std::vector<double> longest;
  for (const TRound& round : all) longest.push_back((round.*watch).longest_ms);
  std::printf(
      "  %s: the frame %.1f ms; the 5 s after it: longest frame %.1f ms (the most of any round %.1f), %.0f over 40 ms;"
      " resident %.1f MiB before, %.1f MiB after 5 s (%+.1f %%), within 10 %% after %.0f ms (-1: not within 5 s)\n",
      what, median(&TWatch::closing_ms), median(&TWatch::longest_ms), *std::max_element(longest.begin(), longest.end()),
      median(&TWatch::over), median(&TWatch::before_mib), median(&TWatch::after_mib),
      100.0 * (median(&TWatch::after_mib) / median(&TWatch::before_mib) - 1.0), median(&TWatch::within_ms));
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  if (argc > 2) {
    const std::string name = argv[2];
    const size_t slash = name.find('/');
    if (slash == std::string::npos) {
      std::printf("\"%s\" is not MANUFACTURER/MODEL\n", name.c_str());
      return 1;
    }
    c_manufacturer = name.substr(0, slash);
    c_model = name.substr(slash + 1);
  }
  const std::filesystem::path resources = std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources";
  CGlyphManager::Instance().Load(resources / "glyphs");
  CSkinManager::Instance().Load(resources / "skin");
  std::vector<TRound> all(static_cast<std::size_t>(rounds));
  for (TRound& round : all)
    if (!Round(round)) {
      std::printf("a round failed\n");
      return 1;
    }
  std::printf("\"%s\" of \"%s\", medians of %d rounds:\n", c_model.c_str(), c_manufacturer.c_str(), rounds);
  Print("its editor closed", all, &TRound::editor);
  Print("its manufacturer left", all, &TRound::manufacturer);
  return 0;
}
