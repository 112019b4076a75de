// The gobo picker over a generated library of 2,048 pictures of 128 x 128, headless, painted into a
// 1024 x 768 picture the way the window paints: the time from building the picker to its first
// full paint and how many pictures that decoded, the frames of scrolling the gobo list end to end
// (gliding there at once, then back by wheel notches), and the resident memory the scroll adds.
// Each figure is the median (or the worst) of several rounds, each round on freshly read libraries.
//
//   cmake -S . -B build -DBRAKFELD_BENCH=ON && cmake --build build --target bench_gobo_picker
//   build/bench/bench_gobo_picker
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Measure.h"
#include "core/OrlamoImage.h"
#include "core/SurfaceAdapter.h"
#include "dialogs/DialogGobo.h"
#include "proxy/ProxyPersonality.h"
#include "proxy/PrxGoboManager.h"
#include "ui/Area.h"
#include "ui/AreaGrid.h"
#include "ui/FontManager.h"
#include "ui/GlyphManager.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"

namespace {

constexpr unsigned int c_width = 1024;
constexpr unsigned int c_height = 768;
constexpr float c_period = 0.04f;
constexpr unsigned int c_pictures = 2048;
constexpr unsigned int c_side = 128;
constexpr int c_rounds = 7;

using Clock = std::chrono::steady_clock;

double Worst(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

class Window {
 public:
  Window() : m_picture(c_width, c_height) {}
  void Paint(CArea2& root, bool force) {
    CTextureAdapter window(m_picture);
    CRect all;
    all.Init(0, 0, c_width, c_height);
    CTextureAdapter view(all, window);
    root.PaintRecursive(view, CPoint(0, 0), force);
  }
  // One frame of the loop: the tick, then a paint when something waits; the time of both, or a
  // negative number when nothing was painted.
  double Frame(CArea2& root) {
    const auto start = Clock::now();
    root.Timer(c_period);
    if (!root.GetInvalidatedRecursive()) return -1.0;
    Paint(root, false);
    return Milliseconds(Clock::now() - start);
  }

 private:
  COrlamoImage m_picture;
};

// One library folder of pictures, each a pattern of its own so that no two files are alike.
void WriteLibrary(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "library.txt") << "\"BE_\"\n\"Generated for the benchmark\"\n";
  CSurfaceAdapter surface(c_side, c_side);
  for (unsigned int n = 0; n < c_pictures; ++n) {
    COrlamoImage picture(c_side, c_side);
    for (unsigned int y = 0; y < c_side; ++y)
      for (unsigned int x = 0; x < c_side; ++x)
        picture.SetPixel(x, y, CColour8(static_cast<unsigned char>(x * 2 + n), static_cast<unsigned char>(y * 2),
                                        static_cast<unsigned char>(n / 8), 255));
    surface.ImageToSurface(picture, surface.Get());
    char name[32];
    std::snprintf(name, sizeof name, "gobo %04u.bmp", n);
    SDL_SaveBMP(surface.Get(), (folder / name).string().c_str());
  }
}

unsigned int CountDecoded(const CPrxGoboLibrary& library) {
  unsigned int count = 0;
  for (unsigned int i = 0; i < library.GetCount(); ++i) count += library.GetItem(i)->GetLoaded() ? 1 : 0;
  return count;
}

}  // namespace

int main() {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) std::printf("SDL_Init: %s\n", SDL_GetError());
  // The toolkit limits positions to the monitor.
  struct Monitor final : IToolkitDisplay {
    bool GetRetina() const override { return false; }
    uint32_t GetMonitorWidth() const override { return 1920; }
    uint32_t GetMonitorHeight() const override { return 1080; }
  } monitor;
  const CToolkitScope toolkit(CToolkitServices{&monitor, nullptr, nullptr, nullptr, nullptr});
  const std::filesystem::path resources = std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources";
  CFontManager::Instance().Load(resources / "fonts");
  CGlyphManager::Instance().Load(resources / "glyphs");
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "brakfeld-bench-gobo";
  std::filesystem::remove_all(root);
  WriteLibrary(root / "Generated");

  Window window;
  CProxyPersonality proxy(nullptr);
  CPrxGoboManager& gobos = *proxy.GetGoboManager();
  std::vector<double> opens, glide_frames, wheel_frames, glide_worst, wheel_worst;
  unsigned int decoded_on_open = 0, rows = 0, visible = 0, decoded_after = 0;
  long growth = 0;
  for (int round = 0; round < c_rounds; ++round) {
    // Freshly read libraries: no picture decoded yet.
    gobos.Load(root);
    auto* area = new CArea2(nullptr, c_width, c_height);
    area->SetVisible(true);
    window.Paint(*area, true);
    const long before = ResidentBytes();

    const auto start = Clock::now();
    auto* dialog = new CDialogGobo(area, &proxy);
    dialog->SetGobo(gobos.GetItem(0)->GetItem(0));
    area->AddPopup(dialog, false);
    window.Paint(*area, true);
    opens.push_back(Milliseconds(Clock::now() - start));
    decoded_on_open = CountDecoded(*gobos.GetItem(0));
    CAreaGrid& grid = *dialog->GetGridGobo();
    rows = grid.GetRows();
    visible = grid.GetVisibleRows();

    // Glide to the last row at once, frame by frame.
    std::vector<double> frames;
    grid.Goto(rows - 1, false);
    for (int tick = 0; tick < 200 && grid.GetScroll() != grid.GetScrollTarget(); ++tick)
      if (const double ms = window.Frame(*area); ms >= 0) frames.push_back(ms);
    glide_frames.push_back(Median(frames));
    glide_worst.push_back(Worst(frames));

    // Back to the top by wheel notches, a row each.
    frames.clear();
    CPoint inside = grid.GetTopLeft() + dialog->GetTopLeft() + CPoint(100, 300);
    for (unsigned int notch = 0; notch < rows && grid.GetScrollTarget() > 0; ++notch) {
      bool handled = false;
      area->MouseWheel(0, inside, 1, handled);
      for (int tick = 0; tick < 3; ++tick)
        if (const double ms = window.Frame(*area); ms >= 0) frames.push_back(ms);
    }
    for (int tick = 0; tick < 50 && grid.GetScroll() != grid.GetScrollTarget(); ++tick)
      if (const double ms = window.Frame(*area); ms >= 0) frames.push_back(ms);
    wheel_frames.push_back(Median(frames));
    wheel_worst.push_back(Worst(frames));
    decoded_after = CountDecoded(*gobos.GetItem(0));
    growth = ResidentBytes() - before;
    delete area;
  }

  std::printf("library: %u pictures of %u x %u, %u rows of 3, %u in view\n", c_pictures, c_side, c_side, rows,
              visible);
  std::printf("open to first full paint: %.2f ms median of %d rounds (target at most 120 ms), %u pictures decoded\n",
              Median(opens), c_rounds, decoded_on_open);
  std::printf("glide to the last row: %.2f ms median frame, worst frame %.2f ms (median of the rounds' worst;"
              " %.2f ms worst of all; target at most 40 ms)\n",
              Median(glide_frames), Median(glide_worst), Worst(glide_worst));
  std::printf("wheel back to the top: %.2f ms median frame, worst frame %.2f ms (median of the rounds' worst;"
              " %.2f ms worst of all; target at most 40 ms)\n",
              Median(wheel_frames), Median(wheel_worst), Worst(wheel_worst));
  std::printf("after the scroll: %u of %u pictures decoded, resident +%.1f MiB (last round; pictures held %.1f MiB)\n",
              decoded_after, c_pictures, static_cast<double>(growth) / (1 << 20),
              static_cast<double>(decoded_after) * c_side * c_side * 4 / (1 << 20));
  std::filesystem::remove_all(root);
  SDL_Quit();
  return 0;
}
