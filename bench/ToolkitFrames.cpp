// Frames of the widget toolkit, headless, painted into a 1024 x 768 picture the way the window
// paints: the idle frame of a tree of about 500 areas beside that of an empty root, a forced
// repaint of a screen with two grids, a 2,000-row grid gliding and stepping by the wheel, and the
// memory a long grid costs. Each figure is the median of several rounds.
//
//   cmake -S . -B build -DBRAKFELD_BENCH=ON && cmake --build build --target bench_toolkit_frames
//   build/bench/bench_toolkit_frames
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/Measure.h"
#include "core/OrlamoImage.h"
#include "ui/Area.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaEditField.h"
#include "ui/AreaGrid.h"
#include "ui/AreaLabel.h"
#include "ui/FontManager.h"
#include "ui/GlyphManager.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"

namespace {

constexpr unsigned int c_width = 1024;
constexpr unsigned int c_height = 768;
constexpr float c_period = 0.04f;
constexpr int c_rounds = 15;
// Rows a screen grid shows: a viewport of 15 rows of 45 under a caption bar of 35, plus 9.
constexpr unsigned int c_grid_height = 15 * 45 + 35 + 9;

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

CRect R(int left, int top, int width, int height) {
  CRect rect;
  rect.Init(left, top, width, height);
  return rect;
}

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

unsigned int CountAreas(const CArea2& area) {
  unsigned int count = 1;
  for (unsigned int i = 0; i < area.GetCountArea(); ++i) count += CountAreas(*area.GetItemArea(i));
  return count;
}

// The window's picture and the frame's way of painting into it.
class Window {
 public:
  Window() : m_picture(c_width, c_height) {}
  void Paint(CArea2& root, bool force) {
    CTextureAdapter window(m_picture);
    CTextureAdapter view(R(0, 0, c_width, c_height), window);
    root.PaintRecursive(view, CPoint(0, 0), force);
  }
  // One frame of the loop after the events: the tick, then a paint when something waits.
  void Frame(CArea2& root) {
    root.Timer(c_period);
    if (root.GetInvalidatedRecursive()) Paint(root, false);
  }

 private:
  COrlamoImage m_picture;
};

CGridCell Cell(CArea2*, unsigned int column, unsigned int row) {
  static const char* const words[] = {"Spot 575", "Wash 1200", "Beam 330", "Profile 800"};
  CGridCell cell;
  cell.text = column == 0 ? "Model " + std::to_string(row + 1) : words[(row + column) % 4];
  cell.highlight = row % 7 == 3;
  return cell;
}

void Caption(CArea2*, unsigned int column, std::string& caption) {
  static const char* const captions[] = {"Model", "Kind", "Channels"};
  caption = captions[column % 3];
}

CAreaGrid* AddGrid(CArea2& parent, const CRect& rect, unsigned int rows) {
  auto* grid = new CAreaGrid(&parent, true, false);
  parent.AddArea(grid);
  grid->SetRect(rect);
  grid->SetColumns(3);
  grid->SetOnGetCell(&Cell);
  grid->SetOnGetCaption(&Caption);
  grid->SetRows(rows);
  return grid;
}

// The controls of a screen, in a panel right of its grids: labels, soft buttons and edit fields in
// turn, 4 across.
void AddControls(CArea2& screen, unsigned int count) {
  auto* panel = new CArea2(&screen, 210u, c_height);
  screen.AddArea(panel);
  panel->SetTopLeft(CPoint(812, 0));
  for (unsigned int i = 0; i < count; ++i) {
    const CRect rect = R(static_cast<int>(i % 4) * 52, static_cast<int>(i / 4) * 12, 50, 11);
    const std::string text = "Item " + std::to_string(i);
    CArea2* control = nullptr;
    switch (i % 3) {
      case 0: {
        auto* label = new CAreaLabel(panel, false, false);
        label->SetLabel(text, false, false);
        control = label;
        break;
      }
      case 1: {
        auto* button = new CAreaButtonSoft(panel, true);
        button->SetLabel(text, false);
        control = button;
        break;
      }
      default: {
        auto* field = new CAreaEditField(panel, false, false);
        field->SetValue(text, false);
        control = field;
        break;
      }
    }
    panel->AddArea(control);
    control->SetRect(rect);
  }
}

struct Screen {
  CArea2* area;
  CAreaGrid* left;
  CAreaGrid* right;
};

Screen AddScreen(CArea2& root, bool hidden, unsigned int rows) {
  auto* screen = new CArea2(&root, c_width, c_height);
  root.AddArea(screen, hidden);
  Screen result{screen, AddGrid(*screen, R(0, 0, 400, c_grid_height), rows),
                AddGrid(*screen, R(406, 0, 400, c_grid_height), rows)};
  AddControls(*screen, 244);
  return result;
}

// Frames of nothing to do: the tick and the question whether anything waits; with poll, also the
// frame's draining of the (empty) SDL event queue before them.
double IdleFrame(CArea2& root, bool poll) {
  constexpr int frames = 2000;
  std::vector<double> rounds;
  for (int r = 0; r < c_rounds; ++r) {
    bool waiting = false;
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
      SDL_Event event;
      while (poll && SDL_PollEvent(&event)) {
      }
      root.Timer(c_period);
      waiting = root.GetInvalidatedRecursive() || waiting;
    }
    rounds.push_back(Microseconds(Clock::now() - start) / frames);
    if (waiting) std::printf("  (something was invalidated during the idle frames)\n");
  }
  return Median(rounds);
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
  Window window;

  // Idle: an empty root beside the tree of two screens, one hidden.
  auto* empty = new CArea2(nullptr, c_width, c_height);
  empty->SetVisible(true);
  window.Paint(*empty, true);
  const double idle_empty = IdleFrame(*empty, false);
  const double idle_empty_polled = IdleFrame(*empty, true);
  delete empty;

  auto* root = new CArea2(nullptr, c_width, c_height);
  root->SetVisible(true);
  const Screen shown = AddScreen(*root, false, 15);
  AddScreen(*root, true, 15);
  window.Paint(*root, true);
  for (int i = 0; i < 50; ++i) window.Frame(*root);
  const double idle_tree = IdleFrame(*root, false);
  const double idle_tree_polled = IdleFrame(*root, true);
  std::printf(
      "idle frame: %.3f us on %u areas, %.3f us on an empty root: %.0fx (target at most 10x);"
      " %.4f%% of a 40 ms frame\n",
      idle_tree, CountAreas(*root), idle_empty, idle_tree / idle_empty, idle_tree / 400.0);
  std::printf("idle frame with the event poll: %.3f us on the tree, %.3f us on an empty root: %.1fx\n",
              idle_tree_polled, idle_empty_polled, idle_tree_polled / idle_empty_polled);

  // A forced repaint of the visible screen.
  std::vector<double> repaints;
  for (int r = 0; r < c_rounds; ++r) {
    const auto start = Clock::now();
    window.Paint(*root, true);
    repaints.push_back(Microseconds(Clock::now() - start) / 1000.0);
  }
  std::printf("full repaint, two 3-column grids of 15 rows: %.2f ms (target at most 20 ms)\n", Median(repaints));

  // A 2,000-row grid: Goto the last row and back, frame by frame, then wheel notches.
  shown.left->SetRows(2000);
  window.Paint(*root, true);
  std::vector<double> glide_frames;
  std::vector<int> ticks_to_rest;
  for (int r = 0; r < c_rounds; ++r) {
    shown.left->Goto(r % 2 == 0 ? 1999 : 0, false);
    int ticks = 0;
    while (shown.left->GetScroll() != shown.left->GetScrollTarget() && ticks < 100) {
      root->Timer(c_period);
      const auto start = Clock::now();
      if (root->GetInvalidatedRecursive()) window.Paint(*root, false);
      glide_frames.push_back(Microseconds(Clock::now() - start) / 1000.0);
      ++ticks;
    }
    ticks_to_rest.push_back(ticks);
  }
  std::printf(
      "Goto over 2,000 rows: at rest after %d ticks at most (target at most 12), glide frame %.2f ms"
      " (target at most 10 ms)\n",
      *std::max_element(ticks_to_rest.begin(), ticks_to_rest.end()), Median(glide_frames));

  std::vector<double> wheel_frames;
  const CPoint inside(100, 300);
  for (int r = 0; r < 4 * c_rounds; ++r) {
    bool handled = false;
    root->MouseWheel(0, inside, r < 2 * c_rounds ? 1 : -1, handled);
    for (int tick = 0; tick < 6; ++tick) {
      root->Timer(c_period);
      const auto start = Clock::now();
      if (!root->GetInvalidatedRecursive()) continue;
      window.Paint(*root, false);
      wheel_frames.push_back(Microseconds(Clock::now() - start) / 1000.0);
    }
  }
  std::printf("wheel notch on the 2,000-row grid: %.2f ms a repainted frame over %zu frames (target at most 10 ms)\n",
              Median(wheel_frames), wheel_frames.size());
  delete root;

  // Memory of a 1,000 x 700 grid: what it costs at all, and what 1,980 more rows add.
  auto* holder = new CArea2(nullptr, c_width, c_height);
  holder->SetVisible(true);
  const long start = ResidentBytes();
  CAreaGrid* big = AddGrid(*holder, R(0, 0, 1000, 700), 20);
  window.Paint(*holder, true);
  const long short_list = ResidentBytes();
  big->SetRows(2000);
  big->GotoEnd();
  window.Paint(*holder, true);
  const long long_list = ResidentBytes();
  std::printf(
      "1,000 x 700 grid: its pictures %.2f MiB with 2,000 rows (target under 8 MiB); resident +%.2f MiB"
      " with 20 rows, +%.1f KiB more with 2,000 rows (target under 1 MiB)\n",
      static_cast<double>(big->GetImageBytes()) / (1 << 20), static_cast<double>(short_list - start) / (1 << 20),
      static_cast<double>(long_list - short_list) / 1024);
  delete holder;
  SDL_Quit();
  return 0;
}
