// The mirror layer on the engine pump (the real engine thread, this thread draining as the
// interface thread at the program's pace of one drain per 40 ms frame) and the shipped factory
// library:
// - fill latency, from Load on a manufacturer mirror until quiescent, for the largest
//   manufacturer, one of median size and one with a single model: drains that delivered something,
//   engine ticks, milliseconds (each also counted from the drain that told the mirror the engine had
//   read the file), items sent down and up, items per engine object, and the longest single drain;
// - the items exchanged when the engine removes the last of 256 ranges of one part.
// Each figure is the median of several rounds, each fill on a fresh engine.
//
//   cmake -S . -B build -DBRAKFELD_BENCH=ON && cmake --build build --target bench_mirror_fill
//   build/bench_mirror_fill [ROUNDS]   (default 5)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/Measure.h"
#include "core/CmdCommand.h"
#include "tests/support/EnginePump.h"
#include "tests/support/PersTreeCheck.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto c_period = std::chrono::milliseconds(40);
constexpr int c_timeout_ms = 240000;

// Engine objects under a manufacturer (itself included), and how many of them are ranges.
struct TSize {
  unsigned objects = 1;
  unsigned ranges = 0;
};

void AddParts(const CPrxPersSub& holder, TSize& size) {
  for (unsigned w = 0; w < holder.GetCountWheel(); ++w) {
    const CPrxPersWheel& wheel = *holder.GetItemWheel(w);
    size.objects += 1 + wheel.GetCountSlot() + wheel.GetCountRange();
    size.ranges += wheel.GetCountRange();
    for (unsigned s = 0; s < wheel.GetCountSlot(); ++s) {
      const CPrxPersSlot& slot = *wheel.GetItemSlot(s);
      size.objects += slot.GetCountColour() + slot.GetCountRange();
      size.ranges += slot.GetCountRange();
    }
  }
}

void AddSubs(const CPrxPersMode& holder, TSize& size) {
  size.objects += holder.GetCountSub();
  for (unsigned s = 0; s < holder.GetCountSub(); ++s) AddParts(*holder.GetItemSub(s), size);
}

TSize SizeOf(const CPrxPersManufacturer& manufacturer) {
  TSize size;
  for (unsigned m = 0; m < manufacturer.GetCount(); ++m) {
    const CPrxPersModel& model = *manufacturer.GetItem(m);
    size.objects += 1 + model.GetCountMode();
    AddParts(model, size);
    AddSubs(model, size);
    for (unsigned d = 0; d < model.GetCountMode(); ++d) {
      AddParts(*model.GetItemMode(d), size);
      AddSubs(*model.GetItemMode(d), size);
    }
  }
  return size;
}

// Started and settled back to back; then draining at the program's pace when `paced`.
bool Start(support::EnginePump& pump, bool paced) {
  pump.SetEngineRate(g_hertz_engine);
  if (!pump.Start() || !pump.Settle(c_timeout_ms)) {
    std::printf("the engine did not start and settle\n");
    return false;
  }
  if (paced) pump.SetFramePeriod(c_period);
  return true;
}

struct TChoice {
  const char* what;
  std::string label;
  TSize size;
};

// The largest factory manufacturer (by ranges), the one of median size (by engine objects) and
// the single-model one of median size, read off a pump that has loaded every manufacturer.
bool Choose(std::vector<TChoice>& chosen) {
  support::EnginePump pump;
  if (!Start(pump, false)) return false;
  CPrxPersManager& mirrors = *pump.Proxy().GetPersonalityManager();
  for (unsigned i = 0; i < mirrors.GetCountFactory(); ++i) mirrors.GetItemFactory(i)->Load();
  if (!pump.Settle(c_timeout_ms)) return false;
  std::vector<TChoice> all, single;
  for (unsigned i = 0; i < mirrors.GetCountFactory(); ++i) {
    const CPrxPersManufacturer& m = *mirrors.GetItemFactory(i);
    all.push_back({"", m.GetLabel(), SizeOf(m)});
    if (m.GetCount() == 1) single.push_back(all.back());
  }
  if (all.empty() || single.empty()) return false;
  auto by_objects = [](const TChoice& a, const TChoice& b) { return a.size.objects < b.size.objects; };
  std::sort(all.begin(), all.end(), by_objects);
  std::sort(single.begin(), single.end(), by_objects);
  TChoice largest = *std::max_element(all.begin(), all.end(),
                                      [](const TChoice& a, const TChoice& b) { return a.size.ranges < b.size.ranges; });
  largest.what = "largest";
  TChoice median = all[all.size() / 2];
  median.what = "median";
  TChoice one = single[single.size() / 2];
  one.what = "single model";
  chosen = {largest, median, one};
  std::printf("%zu factory manufacturers; median size %u engine objects\n", all.size(), median.size.objects);
  return true;
}

// Says how the mirror differs from its engine twin, if it does; read with the engine idle.
bool Differs(const support::EnginePump& pump, CPrxPersManufacturer& mirror) {
  const int index = pump.Proxy().GetPersonalityManager()->IndexOf(&mirror);
  const std::string difference =
      support::FirstDifference(*pump.Engine().GetPersonalityManager()->GetItem(index), mirror);
  if (!difference.empty()) std::printf("  the mirror differs from the engine: %s\n", difference.c_str());
  return !difference.empty();
}

struct TFill {
  double frames, frames_after_read, ticks, ms, ms_after_read, down, up, longest_ms;
};

// One fill on a fresh engine; false when it did not end or the mirror differs from the engine.
bool Fill(const std::string& label, TFill& fill) {
  support::EnginePump pump;
  if (!Start(pump, true)) return false;
  CPrxPersManufacturer* mirror = pump.Proxy().GetPersonalityManager()->GetItemFactory(label);
  if (!mirror) return false;
  const uint64_t frames = pump.Frames(), ticks = pump.Ticks(), down = pump.ItemsDown(), up = pump.ItemsUp();
  pump.ForgetLongestDrain();
  const auto start = Clock::now();
  mirror->Load();
  // Frames at the program's pace until the mirror hears that the engine has read the file.
  auto next = start;
  while (mirror->GetState() != c_manufacturer_loaded) {
    if (Clock::now() - start > std::chrono::milliseconds(c_timeout_ms)) return false;
    std::this_thread::sleep_until(next);
    next += c_period;
    pump.Frame();
  }
  const uint64_t frames_read = pump.Frames() - 1;
  const auto read = pump.LastDelivery();
  if (!pump.Settle(c_timeout_ms) || Differs(pump, *mirror)) return false;
  fill = {static_cast<double>(pump.Frames() - frames),
          static_cast<double>(pump.Frames() - frames_read),
          static_cast<double>(pump.Ticks() - ticks),
          Milliseconds(pump.LastDelivery() - start),
          Milliseconds(pump.LastDelivery() - read),
          static_cast<double>(pump.ItemsDown() - down),
          static_cast<double>(pump.ItemsUp() - up),
          Milliseconds(pump.LongestDrain())};
  return true;
}

bool MeasureFill(const TChoice& choice, int rounds) {
  std::vector<TFill> fills(rounds);
  for (TFill& fill : fills)
    if (!Fill(choice.label, fill)) {
      std::printf("%s \"%s\": the fill failed\n", choice.what, choice.label.c_str());
      return false;
    }
  auto median = [&](double TFill::*field) {
    std::vector<double> values;
    for (const TFill& fill : fills) values.push_back(fill.*field);
    return Median(values);
  };
  const double down = median(&TFill::down), up = median(&TFill::up);
  std::printf(
      "%s \"%s\" (%u engine objects, %u ranges):\n"
      "  %.0f frames, %.0f of them from the one that told of the read file (target at most 16);"
      " %.0f engine ticks; %.0f ms, %.0f ms after the read\n"
      "  %.0f items down, %.0f up: %.2f per engine object (target at most 10); longest drain %.2f ms"
      " (target for the median manufacturer within 40 ms)\n",
      choice.what, choice.label.c_str(), choice.size.objects, choice.size.ranges, median(&TFill::frames),
      median(&TFill::frames_after_read), median(&TFill::ticks), median(&TFill::ms), median(&TFill::ms_after_read),
      down, up, (down + up) / choice.size.objects, median(&TFill::longest_ms));
  return true;
}

// One user manufacturer with one model whose part holds 256 ranges.
std::string LibraryOf256Ranges() {
  std::string xml = "<?xml version=\"1.0\"?>\n<personalities><manufacturer label=\"Bench\" revision=\"1\">"
                    "<model label=\"Long\"><part type=\"Dimmer\">";
  for (int i = 0; i < 256; ++i)
    xml += "<range function=\"On\" offset=\"0\">" + std::to_string(i) + "," + std::to_string(i) + "</range>";
  return xml + "</part></model></manufacturer></personalities>";
}

// The removal of the last range, undone between rounds; the items of each removal until quiescent.
bool MeasureLastRangeRemoval(int rounds) {
  auto fail = [](const char* what) {
    std::printf("the removal of the last of 256 ranges: %s\n", what);
    return false;
  };
  support::EnginePump pump;
  pump.Lay("Personalities", "Bench.xml", LibraryOf256Ranges(), true);
  if (!Start(pump, true)) return false;
  CPrxPersManufacturer& mirror = *pump.Proxy().GetPersonalityManager()->GetItem(0);
  mirror.Load();
  if (!pump.Settle(c_timeout_ms) || mirror.GetCount() != 1 || mirror.GetItem(0)->GetCountWheel() != 1 ||
      mirror.GetItem(0)->GetItemWheel(0)->GetCountRange() != 256)
    return fail("the library did not load as written");
  CPrxPersWheel& part = *mirror.GetItem(0)->GetItemWheel(0);
  std::vector<double> downs, ups;
  std::map<TCmdCommand, std::vector<double>> by_command;
  for (int r = 0; r < rounds; ++r) {
    const uint64_t down = pump.ItemsDown(), up = pump.ItemsUp();
    const std::map<TCmdCommand, uint64_t> before = pump.ItemsUpByCommand();
    part.Remove(std::vector<CPrxPersRange*>{part.GetItemRange(255)});
    if (!pump.Settle(c_timeout_ms) || part.GetCountRange() != 255) return fail("the range was not removed");
    downs.push_back(static_cast<double>(pump.ItemsDown() - down));
    ups.push_back(static_cast<double>(pump.ItemsUp() - up));
    for (const auto& [command, count] : pump.ItemsUpByCommand()) {
      const auto was = before.find(command);
      const uint64_t added = count - (was == before.end() ? 0 : was->second);
      if (added > 0) by_command[command].push_back(static_cast<double>(added));
    }
    if (Differs(pump, mirror)) return false;
    pump.Proxy().Undo();
    if (!pump.Settle(c_timeout_ms) || part.GetCountRange() != 256) return fail("the undo did not bring the range back");
  }
  std::printf(
      "the engine removes the last of 256 ranges of one part: %.0f items down, %.0f up (target: the digest checks"
      " of the 255 remaining ranges and nothing more); up by command:",
      Median(downs), Median(ups));
  std::string seldom;
  for (auto& [command, counts] : by_command) {
    // The first removal also marks the manufacturer modified.
    if (counts.size() * 2 <= static_cast<std::size_t>(rounds)) {
      seldom += " " + CmdCommandToString(command) + " " + std::to_string(counts.size()) + "x";
      continue;
    }
    counts.resize(static_cast<std::size_t>(rounds), 0.0);
    std::printf(" %s %.0f", CmdCommandToString(command).c_str(), Median(counts));
  }
  std::printf("%s\n", seldom.empty() ? "" : ("; in fewer than half the rounds:" + seldom).c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::vector<TChoice> chosen;
  if (!Choose(chosen)) {
    std::printf("the shipped library did not load, or holds no single-model manufacturer\n");
    return 1;
  }
  std::printf("mirror fill from Load until quiescent, drained once per 40 ms, medians of %d rounds:\n", rounds);
  bool ok = true;
  for (const TChoice& choice : chosen) ok = MeasureFill(choice, rounds) && ok;
  return MeasureLastRangeRemoval(rounds) && ok ? 0 : 1;
}
