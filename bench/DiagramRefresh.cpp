// The channel diagram on the engine pump (the real engine thread, this thread as the interface
// thread) and the shipped factory library, showing its largest model (by ranges) in a headless
// window of 1024 x 768:
// - building the diagram from the selection, and its first painted frame;
// - a range's minimum changed by command: the drain of the frame that brings the engine's answer
//   (the mirror and every column observing the range refresh in it), then the paint; the target is
//   one frame period, 40 ms, for both together.
// The diagram reads only the selection's first model, so the factory model is selected as it is.
// Each figure is the median of several rounds (the build and first paint once per run).
//
//   cmake -S . -B build -DBRAKFELD_BENCH=ON && cmake --build build --target bench_diagram_refresh
//   build/bench_diagram_refresh [ROUNDS]   (default 9)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/Measure.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersModel.h"
#include "screens/AreaDiagram.h"
#include "screens/AreaDiagramMode.h"
#include "screens/AreaDiagramSub.h"
#include "tests/support/EnginePump.h"
#include "tests/support/PaintHarness.h"
#include "tests/support/SelectionHelpers.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int c_timeout_ms = 240000;

unsigned RangesOf(const CPrxPersSub& holder) {
  unsigned ranges = 0;
  for (unsigned w = 0; w < holder.GetCountWheel(); ++w) {
    const CPrxPersWheel& wheel = *holder.GetItemWheel(w);
    ranges += wheel.GetCountRange();
    for (unsigned s = 0; s < wheel.GetCountSlot(); ++s) ranges += wheel.GetItemSlot(s)->GetCountRange();
  }
  return ranges;
}

unsigned RangesOf(const CPrxPersModel& model) {
  unsigned ranges = RangesOf(static_cast<const CPrxPersSub&>(model));
  for (unsigned s = 0; s < model.GetCountSub(); ++s) ranges += RangesOf(*model.GetItemSub(s));
  for (unsigned m = 0; m < model.GetCountMode(); ++m) {
    const CPrxPersMode& mode = *model.GetItemMode(m);
    ranges += RangesOf(static_cast<const CPrxPersSub&>(mode));
    for (unsigned s = 0; s < mode.GetCountSub(); ++s) ranges += RangesOf(*mode.GetItemSub(s));
  }
  return ranges;
}

unsigned SubsOf(const CPrxPersModel& model) {
  unsigned subs = model.GetCountSub();
  for (unsigned m = 0; m < model.GetCountMode(); ++m) subs += model.GetItemMode(m)->GetCountSub();
  return subs;
}

// The first part-level range of the holder's parts; null when none.
CPrxPersRange* FirstRange(const CPrxPersSub& holder) {
  for (unsigned w = 0; w < holder.GetCountWheel(); ++w)
    if (holder.GetItemWheel(w)->GetCountRange() > 0) return holder.GetItemWheel(w)->GetItemRange(0);
  return nullptr;
}

unsigned Columns(const CAreaDiagram& diagram) {
  unsigned columns = 0;
  for (unsigned r = 0; r < diagram.GetCountRow(); ++r) {
    const CAreaDiagramMode& row = *diagram.GetRow(r);
    columns += static_cast<unsigned>(row.GetColumnsLeading().size() + row.GetColumnsTrailing().size());
    for (const CAreaDiagramSub* block : row.GetSubs()) columns += static_cast<unsigned>(block->GetColumns().size());
  }
  return columns;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  support::EnginePump pump;
  pump.SetEngineRate(g_hertz_engine);
  if (!pump.Start() || !pump.Settle(c_timeout_ms)) {
    std::printf("the engine did not start and settle\n");
    return 1;
  }
  CPrxPersManager& mirrors = *pump.Proxy().GetPersonalityManager();
  for (unsigned i = 0; i < mirrors.GetCountFactory(); ++i) mirrors.GetItemFactory(i)->Load();
  if (!pump.Settle(c_timeout_ms)) return 1;
  CPrxPersModel* largest = nullptr;
  unsigned most = 0;
  for (unsigned i = 0; i < mirrors.GetCountFactory(); ++i) {
    const CPrxPersManufacturer& manufacturer = *mirrors.GetItemFactory(i);
    for (unsigned m = 0; m < manufacturer.GetCount(); ++m) {
      const unsigned ranges = RangesOf(*manufacturer.GetItem(m));
      if (ranges > most) {
        most = ranges;
        largest = manufacturer.GetItem(m);
      }
    }
  }
  if (!largest) return 1;
  std::printf("\"%s\" of \"%s\": %u modes, %u subs, %u ranges\n", largest->GetLabel().c_str(),
              largest->GetManufacturer()->GetLabel().c_str(), largest->GetCountMode(), SubsOf(*largest), most);

  support::PaintHarness window(1024, 768);
  auto* diagram = window.Add<CAreaDiagram>(window.Root(), &pump.Proxy());
  CRect rect;
  rect.Init(0, 0, 1024, 300);
  diagram->SetRect(rect);
  const auto start = Clock::now();
  support::ChooseModel(pump.Proxy(), largest);
  const auto built = Clock::now();
  window.Frame();
  const auto painted = Clock::now();
  std::printf("diagram: %u rows, %u columns; built in %.1f ms, first frame painted %.1f ms later\n",
              diagram->GetCountRow(), Columns(*diagram), Milliseconds(built - start), Milliseconds(painted - built));

  // Ranges by how many columns observe them: a model-level part's every column of every row, a
  // mode's own part's every column of its row, a sub's part's only the columns of its block.
  struct TTarget {
    const char* where;
    CPrxPersRange* range;
  };
  std::vector<TTarget> targets;
  if (CPrxPersRange* range = FirstRange(*largest)) targets.push_back({"a model-level part", range});
  for (unsigned m = 0; m < largest->GetCountMode(); ++m)
    if (CPrxPersRange* range = FirstRange(*largest->GetItemMode(m))) {
      targets.push_back({"a mode's own part", range});
      break;
    }
  for (unsigned m = 0; m < largest->GetCountMode(); ++m) {
    const CPrxPersMode& mode = *largest->GetItemMode(m);
    if (mode.GetCountSub() == 0) continue;
    if (CPrxPersRange* range = FirstRange(*mode.GetItemSub(0))) {
      targets.push_back({"a sub's part", range});
      break;
    }
  }
  for (const TTarget& target : targets) {
    CPrxPersRange* range = target.range;
    std::vector<double> drains, paints, totals;
    const unsigned char original = static_cast<unsigned char>(range->GetMin());
    for (int round = 0; round < rounds; ++round) {
      const unsigned char value = static_cast<unsigned char>(original == 7 ? 8 + round % 2 : 7 - round % 2);
      range->SetMin(value);
      const auto sent = Clock::now();
      while (range->GetMin() != value) {
        if (Clock::now() - sent > std::chrono::milliseconds(c_timeout_ms)) return 1;
        const auto frame = Clock::now();
        if (pump.Frame() && range->GetMin() == value) {
          const auto drained = Clock::now();
          window.Frame();
          const auto shown = Clock::now();
          drains.push_back(Milliseconds(drained - frame));
          paints.push_back(Milliseconds(shown - drained));
          totals.push_back(Milliseconds(shown - frame));
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      if (!pump.Settle(c_timeout_ms)) return 1;
      window.Frame();
    }
    std::printf(
        "minimum of a range of %s changed by command, %d rounds: the answering frame's drain %.2f ms (the"
        " diagram's refresh in it), paint %.2f ms, together %.2f ms (target within 40 ms; worst %.2f ms)\n",
        target.where, rounds, Median(drains), Median(paints), Median(totals),
        *std::max_element(totals.begin(), totals.end()));
  }
  return 0;
}
