// The command traffic between the mirrors and the engine, headless on the engine pump (the real
// engine thread; this thread drains, ticks and paints the real main screen at the program's pace
// of one frame per 40 ms), over the shipped factory library:
// - a click on a manufacturer in the library browser (first click, fresh engine) until its models
//   are listed: frames and milliseconds, for the factory manufacturer of median file size and for
//   Astera; the items and batches each way, the bytes of the records, and the resident growth once
//   the browser has left it for another manufacturer (the mirrors stay filled);
// - a range's minimum changed in an open part editor: the frame (counted from the edit's own frame,
//   as a click lands after that frame's drain) on which the new value is painted.
// Each figure is the median of several rounds, each on a fresh engine. Build it beside an older
// commit's tree to compare: it uses only what both offer.
//
//   cmake -S . -B build -DBRAKFELD_BENCH=ON && cmake --build build --target bench_protocol
//   build/bench_protocol [ROUNDS]   (default 5)
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/Allocator.h"
#include "bench/Measure.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxSelectionPersManufacturer.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/PrxSelectionPersWheel.h"
#include "screens/AreaMain.h"
#include "screens/AreaManager.h"
#include "screens/View.h"
#include "tests/support/EnginePump.h"
#include "tests/support/PaintHarness.h"
#include "tests/support/SelectionHelpers.h"
#include "ui/AreaGrid.h"
#include "ui/GlyphManager.h"
#include "ui/SkinManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto c_period = std::chrono::milliseconds(40);
constexpr int c_timeout_ms = 240000;
constexpr int c_max_frames = 3000;
const char* const c_large = "Astera";
const char* const c_model = "FP3 Hyperion Tube";

// Batches each way where the engine counts them (0 where it does not).
template <typename E>
uint64_t BatchesDown(const E& engine) {
  if constexpr (requires { engine.GetCountBatchesDown(); })
    return engine.GetCountBatchesDown();
  else
    return 0;
}

// The factory manufacturer whose file is of median size.
std::string MedianManufacturer(const std::filesystem::path& folder) {
  std::vector<std::pair<std::uintmax_t, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".xml") files.emplace_back(entry.file_size(), entry.path().stem().string());
  std::sort(files.begin(), files.end());
  return files.empty() ? std::string() : files[files.size() / 2].second;
}

class Bench {
 public:
  bool Start() {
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

  // One frame of the program at its pace: a drain, a timer tick and a paint; whether it painted.
  bool Frame() {
    std::this_thread::sleep_until(m_next);
    m_next = std::max(m_next + c_period, Clock::now());
    m_pump.Frame();
    m_window->Tick();
    return m_window->Frame();
  }
  // The frame in which something happened ends now; the next one starts a period later.
  void FrameBoundary() { m_next = Clock::now() + c_period; }

  bool Listed(const CPrxPersManufacturer& manufacturer) {
    CAreaGrid& grid = *m_browser->GetGrid(CAreaManager::GRID_FACTORY_MODELS);
    if (manufacturer.GetState() != CPrxPersManufacturer::c_loaded || manufacturer.GetCount() == 0) return false;
    if (grid.GetRows() != manufacturer.GetCount()) return false;
    std::string text;
    CColour8 colour;
    bool lit = false;
    std::vector<COrlamoImage> icons;
    // A model mirror is listed before its label has come: the last row must show its label.
    const std::string& label = manufacturer.GetItem(manufacturer.GetCount() - 1)->GetLabel();
    grid.GetCellInfo(0, grid.GetRows() - 1, text, colour, lit, icons);
    return !label.empty() && text == label;
  }

  // A click on the manufacturer in the factory grid, then frames until its models are listed.
  // `read`: the frame on which the mirror heard that the engine had read the file.
  int SelectUntilListed(CPrxPersManufacturer& manufacturer, double& ms, int* read = nullptr) {
    const auto start = Clock::now();
    m_pump.Proxy().GetSelectionFactoryManufacturer()->Set(&manufacturer, false);
    FrameBoundary();
    for (int frame = 1; frame <= c_max_frames; ++frame) {
      Frame();
      if (read && *read <= 0 && manufacturer.GetState() == CPrxPersManufacturer::c_loaded) *read = frame;
      if (Listed(manufacturer)) {
        ms = Milliseconds(Clock::now() - start);
        return frame;
      }
    }
    return -1;
  }

  support::EnginePump& Pump() { return m_pump; }
  CAreaMain& Main() { return *m_main; }
  CPrxPersManager& Manager() { return *m_pump.Proxy().GetPersonalityManager(); }

 private:
  support::EnginePump m_pump;
  std::unique_ptr<support::PaintHarness> m_window;
  CAreaMain* m_main = nullptr;
  CAreaManager* m_browser = nullptr;
  Clock::time_point m_next = Clock::now();
};

struct TListing {
  double frames = 0, read = 0, ms = 0, down = 0, up = 0, batches_down = 0, batches_up = 0, resident_mib = 0;
};

bool Listing(const std::string& label, TListing& out) {
  Bench bench;
  if (!bench.Start()) return false;
  CPrxPersManufacturer* manufacturer = bench.Manager().GetItemFactory(label);
  CPrxPersManufacturer* other = bench.Manager().GetItemFactory(0u);
  if (!manufacturer || !other || other == manufacturer) return false;
  // The small first manufacturer shown first, so that leaving goes back to a listing like it.
  double ignored = 0;
  if (bench.SelectUntilListed(*other, ignored) < 0 || !bench.Pump().Settle(c_timeout_ms)) return false;
  bench::GiveBackNow();
  const double resident = ResidentMiB();
  support::EnginePump& pump = bench.Pump();
  const uint64_t down = pump.ItemsDown(), up = pump.ItemsUp(), batches_down = BatchesDown(pump.Engine()),
                 batches_up = pump.Proxy().GetCountReceived();
  int read = 0;
  const int frames = bench.SelectUntilListed(*manufacturer, out.ms, &read);
  out.read = read;
  if (frames < 0 || !pump.Settle(c_timeout_ms)) return false;
  out.frames = frames;
  out.down = static_cast<double>(pump.ItemsDown() - down);
  out.up = static_cast<double>(pump.ItemsUp() - up);
  out.batches_down = static_cast<double>(BatchesDown(pump.Engine()) - batches_down);
  out.batches_up = static_cast<double>(pump.Proxy().GetCountReceived() - batches_up);
  // Left for the other one; a second of frames at the program's pace, as a user would go on.
  if (bench.SelectUntilListed(*other, ignored) < 0) return false;
  for (int i = 0; i < 25; ++i) bench.Frame();
  out.resident_mib = ResidentMiB() - resident;
  return true;
}

bool MeasureListing(const std::string& label, int rounds) {
  std::vector<TListing> all(static_cast<std::size_t>(rounds));
  for (TListing& listing : all)
    if (!Listing(label, listing)) {
      std::printf("\"%s\": the listing failed\n", label.c_str());
      return false;
    }
  auto median = [&](double TListing::*field) {
    std::vector<double> values;
    for (const TListing& listing : all) values.push_back(listing.*field);
    return Median(values);
  };
  const double items = median(&TListing::down) + median(&TListing::up);
  std::printf(
      "\"%s\": listed on frame %.0f (%.0f ms), the file read as told on frame %.0f; %.0f items down in %.0f batches, %.0f up in %.0f batches;"
      " %.1f MiB of records (%zu bytes each); resident growth after leaving it %.1f MiB\n",
      label.c_str(), median(&TListing::frames), median(&TListing::ms), median(&TListing::read), median(&TListing::down),
      median(&TListing::batches_down), median(&TListing::up), median(&TListing::batches_up),
      items * sizeof(CCmdItem) / (1024.0 * 1024.0), sizeof(CCmdItem), median(&TListing::resident_mib));
  return true;
}

// The first range of the model's parts that a part editor shows, with the part that holds it.
CPrxPersRange* PickRange(CPrxPersModel& model, CPrxPersWheel*& part) {
  for (unsigned m = 0; m < model.GetCountMode(); ++m) {
    CPrxPersMode& mode = *model.GetItemMode(m);
    for (unsigned w = 0; w < mode.GetCountWheel(); ++w)
      if (mode.GetItemWheel(w)->GetCountRange() > 0 && mode.GetItemWheel(w)->GetCountSlot() == 0) {
        part = mode.GetItemWheel(w);
        return part->GetItemRange(0);
      }
    for (unsigned s = 0; s < mode.GetCountSub(); ++s)
      for (unsigned w = 0; w < mode.GetItemSub(s)->GetCountWheel(); ++w)
        if (mode.GetItemSub(s)->GetItemWheel(w)->GetCountRange() > 0 &&
            mode.GetItemSub(s)->GetItemWheel(w)->GetCountSlot() == 0) {
          part = mode.GetItemSub(s)->GetItemWheel(w);
          return part->GetItemRange(0);
        }
  }
  return nullptr;
}

bool PartEdit(double& frames) {
  Bench bench;
  if (!bench.Start()) return false;
  CPrxPersManufacturer* manufacturer = bench.Manager().GetItemFactory(c_large);
  if (!manufacturer) return false;
  manufacturer->Load();
  if (!bench.Pump().Settle(c_timeout_ms)) return false;
  CPrxPersModel* model = manufacturer->GetItemFirst(c_model);
  CPrxPersWheel* part = nullptr;
  CPrxPersRange* range = model ? PickRange(*model, part) : nullptr;
  if (!range) return false;
  support::ChoosePart(bench.Pump().Proxy(), part);
  bench.Main().AddView(VIEW_MODEL);
  bench.Main().AddView(VIEW_PART);
  for (int i = 0; i < 5; ++i) bench.Frame();
  if (!bench.Pump().Settle(c_timeout_ms)) return false;
  for (int i = 0; i < 3; ++i) bench.Frame();
  const unsigned minimum = range->GetMin();
  const unsigned wanted = minimum == 0 ? 1 : minimum - 1;
  range->SetMin(static_cast<unsigned char>(wanted));
  bench.FrameBoundary();
  for (int frame = 1; frame <= 50; ++frame) {
    const bool painted = bench.Frame();
    if (range->GetMin() == wanted && painted) {
      frames = frame;
      return true;
    }
  }
  frames = 0;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::filesystem::path resources = std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources";
  CGlyphManager::Instance().Load(resources / "glyphs");
  CSkinManager::Instance().Load(resources / "skin");
  const std::string median = MedianManufacturer(resources / "personalities");
  std::printf("first click in the browser until the models are listed, medians of %d rounds on fresh engines:\n",
              rounds);
  bool ok = MeasureListing(median, rounds);
  ok = MeasureListing(c_large, rounds) && ok;
  std::vector<double> edits;
  for (int r = 0; r < rounds; ++r) {
    double frames = 0;
    if (!PartEdit(frames)) {
      std::printf("the part-editor edit failed\n");
      return 1;
    }
    edits.push_back(frames);
  }
  std::printf("a range's minimum changed in the part editor of \"%s\": painted on frame %.0f after the edit's"
              " (0: not within 50)\n",
              c_model, Median(edits));
  return ok ? 0 : 1;
}
