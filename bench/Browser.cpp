// The library browser on the engine pump (the real engine thread, this thread as the interface
// thread at one drain and one timer tick per 40 ms frame), headless, over the shipped factory
// library and a user manufacturer of 2,000 models:
// - a click on a factory manufacturer whose models are loaded: pump frames until its models are
//   listed (target at most 2);
// - the largest factory manufacturer (by models), first click: frames and milliseconds until the
//   engine has read its file (the mirror's state turns loaded) and until every model is listed;
// - the user manufacturer of 2,000 models: frames until listed, a full repaint of the browser
//   (median of several rounds; target within one frame period, 40 ms) and the bytes of the
//   user-model grid's pictures (target at most 8 MiB).
//
//   cmake -S . -B build -DBRAKFELD_BENCH=ON && cmake --build build --target bench_browser
//   build/bench_browser [ROUNDS]   (default 9)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/Measure.h"
#include "core/Files.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxSelectionPersManufacturer.h"
#include "screens/AreaMain.h"
#include "screens/AreaManager.h"
#include "tests/support/EnginePump.h"
#include "tests/support/PaintHarness.h"
#include "ui/AreaGrid.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto c_period = std::chrono::milliseconds(40);
constexpr int c_timeout_ms = 240000;
constexpr unsigned int c_user_models = 2000;
constexpr int c_max_frames = 3000;

std::string UserLibrary() {
  std::string xml = "<?xml version=\"1.0\"?>\n<personalities><manufacturer label=\"Bench User\">";
  for (unsigned int m = 0; m < c_user_models; ++m)
    xml += "<model label=\"Model " + std::to_string(10000 + m) +
           "\"><part type=\"Dimmer\"><range function=\"Control\" offset=\"0\">0,255</range></part>"
           "<mode label=\"Basic\"/></model>";
  return xml + "</manufacturer></personalities>";
}

class Bench {
 public:
  bool Start() {
    // Laid without a version file, so the engine still copies the shipped factory library.
    const std::filesystem::path folder = m_pump.CommonData() / "Personalities" / "User";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!files::WriteAtomic(folder / "Bench User.xml", UserLibrary())) return false;
    m_pump.SetEngineRate(g_hertz_engine);
    if (!m_pump.Start() || !m_pump.Settle(c_timeout_ms)) return false;
    m_window = std::make_unique<support::PaintHarness>(1024, 768);
    m_main = m_window->SetRoot(new CAreaMain(nullptr, 1024, 768, &m_pump.Proxy()));
    m_browser = static_cast<CAreaManager*>(m_main->GetScreen(VIEW_MANAGER));
    m_window->PaintAll();
    return true;
  }
  ~Bench() {
    m_window.reset();
    m_pump.Stop();
  }

  CPrxPersManager& Manager() { return *m_pump.Proxy().GetPersonalityManager(); }
  CAreaGrid& Grid(CAreaManager::TGrid grid) { return *m_browser->GetGrid(grid); }

  // One frame of the program: a drain, a timer tick and a paint, at the frame period.
  void Frame() {
    std::this_thread::sleep_until(m_next);
    m_next = std::max(m_next + c_period, Clock::now());
    m_pump.Frame();
    m_window->Tick();
    m_window->Frame();
  }

  // Whether the model grid lists every model of the manufacturer.
  bool Listed(CAreaManager::TGrid grid, const CPrxPersManufacturer& manufacturer) {
    CAreaGrid& g = Grid(grid);
    if (manufacturer.GetState() != CPrxPersManufacturer::c_loaded || manufacturer.GetCount() == 0) return false;
    if (g.GetRows() != manufacturer.GetCount()) return false;
    std::string text;
    CColour8 colour;
    bool lit = false;
    std::vector<COrlamoImage> icons;
    g.GetCellInfo(0, g.GetRows() - 1, text, colour, lit, icons);
    return text == manufacturer.GetItem(manufacturer.GetCount() - 1)->GetLabel();
  }

  // Selects the manufacturer as a click does, then frames until its models are listed: the frames
  // until its file was read and until listed, and the milliseconds of each.
  bool Select(CPrxSelectionPersManufacturer& selection, CAreaManager::TGrid grid, CPrxPersManufacturer& manufacturer,
              int& frames_read, int& frames_listed, double& ms_read, double& ms_listed) {
    m_next = Clock::now();
    const auto start = Clock::now();
    selection.Set(&manufacturer, false);
    frames_read = -1;
    for (int frame = 0; frame <= c_max_frames; ++frame) {
      if (frames_read < 0 && manufacturer.GetState() == CPrxPersManufacturer::c_loaded) {
        frames_read = frame;
        ms_read = Milliseconds(Clock::now() - start);
      }
      if (Listed(grid, manufacturer)) {
        frames_listed = frame;
        ms_listed = Milliseconds(Clock::now() - start);
        return true;
      }
      Frame();
    }
    return false;
  }

  CAreaManager& Browser() { return *m_browser; }
  support::PaintHarness& Window() { return *m_window; }
  support::EnginePump& Pump() { return m_pump; }

 private:
  support::EnginePump m_pump;
  std::unique_ptr<support::PaintHarness> m_window;
  CAreaMain* m_main = nullptr;
  CAreaManager* m_browser = nullptr;
  Clock::time_point m_next = Clock::now();
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  Bench bench;
  if (!bench.Start()) {
    std::printf("the engine did not start and settle\n");
    return 1;
  }
  CPrxPersManager& manager = bench.Manager();
  CProxyBuilder& proxy = bench.Pump().Proxy();
  std::printf("%u factory manufacturers, %u user manufacturers\n", manager.GetCountFactory(), manager.GetCountUser());
  if (manager.GetCountFactory() < 2 || !manager.GetItemUser("Bench User")) return 1;

  // The largest factory manufacturer by models, counted in the shipped files without loading them.
  CPrxPersManufacturer* largest = nullptr;
  unsigned int most = 0;
  for (const auto& entry : std::filesystem::directory_iterator(bench.Pump().CommonData() / "Personalities" / "Factory")) {
    std::string text;
    if (!files::ReadAll(entry.path(), text)) continue;
    unsigned int models = 0;
    for (std::size_t at = text.find("<model"); at != std::string::npos; at = text.find("<model", at + 1))
      if (text.compare(at, 7, "<model ") == 0 || text.compare(at, 7, "<model>") == 0) ++models;
    const std::size_t manufacturer = text.find("<manufacturer");
    const std::size_t label = text.find("label=\"", manufacturer);
    if (manufacturer == std::string::npos || label == std::string::npos) continue;
    const std::size_t end = text.find('"', label + 7);
    CPrxPersManufacturer* mirror = manager.GetItemFactory(text.substr(label + 7, end - label - 7));
    if (mirror && models > most) {
      most = models;
      largest = mirror;
    }
  }
  if (!largest) return 1;
  std::printf("largest factory manufacturer: \"%s\", %u models\n", largest->GetLabel().c_str(), most);

  int frames_read = 0, frames_listed = 0;
  double ms_read = 0.0, ms_listed = 0.0;
  CPrxSelectionPersManufacturer& factory = *proxy.GetSelectionFactoryManufacturer();
  if (!bench.Select(factory, CAreaManager::GRID_FACTORY_MODELS, *largest, frames_read, frames_listed, ms_read,
                    ms_listed)) {
    std::printf("the largest manufacturer's models were not listed\n");
    return 1;
  }
  std::printf(
      "first click on the largest: file read by the engine after %d frames (%.0f ms); all %u models listed after"
      " %d frames (%.0f ms)\n",
      frames_read, ms_read, largest->GetCount(), frames_listed, ms_listed);

  // A loaded manufacturer again, after another one was shown.
  CPrxPersManufacturer* other = manager.GetItemFactory(0) == largest ? manager.GetItemFactory(1) : manager.GetItemFactory(0);
  std::vector<double> again;
  for (int r = 0; r < rounds; ++r) {
    int a = 0, b = 0;
    double c = 0.0, d = 0.0;
    if (!bench.Select(factory, CAreaManager::GRID_FACTORY_MODELS, *other, a, b, c, d) ||
        !bench.Select(factory, CAreaManager::GRID_FACTORY_MODELS, *largest, a, b, c, d))
      return 1;
    again.push_back(b);
  }
  std::printf("click on a loaded manufacturer: models listed after %.0f frames (median of %d; target at most 2)\n",
              Median(again), rounds);

  CPrxPersManufacturer& user = *manager.GetItemUser("Bench User");
  if (!bench.Select(*proxy.GetSelectionUserManufacturer(), CAreaManager::GRID_USER_MODELS, user, frames_read,
                    frames_listed, ms_read, ms_listed)) {
    std::printf("the user manufacturer's models were not listed\n");
    return 1;
  }
  std::printf("user manufacturer of %u models: read after %d frames (%.0f ms), listed after %d frames (%.0f ms)\n",
              user.GetCount(), frames_read, ms_read, frames_listed, ms_listed);
  bench.Pump().Settle(c_timeout_ms);

  std::vector<double> repaints;
  for (int r = 0; r < rounds; ++r) {
    const auto start = Clock::now();
    bench.Window().PaintAll();
    repaints.push_back(Milliseconds(Clock::now() - start));
  }
  std::printf("full repaint of the browser: median %.2f ms of %d rounds, longest %.2f ms (target within 40 ms)\n",
              Median(repaints), rounds, *std::max_element(repaints.begin(), repaints.end()));
  const double mib = static_cast<double>(bench.Grid(CAreaManager::GRID_USER_MODELS).GetImageBytes()) / (1024.0 * 1024.0);
  std::printf("user-model grid pictures: %.2f MiB (target at most 8 MiB)\n", mib);
  return 0;
}
