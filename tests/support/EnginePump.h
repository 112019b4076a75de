#pragma once
// The engine pump: the real engine on a temporary home with this edition's real proxy root, the
// engine thread running and the test thread acting as the interface thread. It is how mirror tests
// see a whole round trip: a mirror sends, the engine answers on its own thread, the next frame
// hands the answer to the mirror.
//
//   support::EnginePump pump;                      // temporary home; nothing runs yet
//   pump.Lay("Colours", "Mine.xml", xml);          // optional: a library of the test's own,
//   pump.LayEmpty("Personalities");                //   or none (a quicker start)
//   ASSERT_TRUE(pump.Start());                     // engine thread, proxy root, first tick
//   ASSERT_TRUE(pump.Settle());                    // frames until nothing moves any more
//   pump.Proxy().GetColourManager()->...           // read the mirrors
//   pump.Proxy().BeepSuccess(); pump.Settle();     // act, then settle again
//   pump.Input([&] { pump.Proxy().Undo(); });       // as the user acts through the frame: input
//   pump.Input([&] { mirror->SetLabel("B"); });     //   that comes while an undo or a redo is on its
//   pump.Settle();                                  //   way waits for its answers (frame/HeldInput.h)
//   pump.HoldEngine(); ...; pump.ReleaseEngine();   // the engine busy until let go; frames go on
//   pump.AlterAnswers([](const CCmdMacro& sent) { ... });  // an engine that answers otherwise
//                                                   //   (a digest no mirror equals)
//
// Settle() drains until quiescent: no batch being built, the downward queue empty, no manufacturer
// loading thread alive, the engine done computing digests in its idle time, and then one more
// complete engine tick followed by one more drain bring nothing, and no input is kept. After it,
// every answer to everything sent before has reached the mirrors, and the counters (frames that
// delivered something, engine ticks, items each way) are stable.
//
// The engine ticks ten times as often as in the program (c_test_rate), so that a settle takes a few
// milliseconds instead of ticks of 25 ms; what measures the program's pace sets its rate back
// with SetEngineRate(g_hertz_engine) before Start.
//
// The pump deletes the engine before the proxy root, as the frame does; the engine thread then
// saves what is modified into the temporary home. Header-only: for test programs that link the
// frame library.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "app/Context.h"
#include "app/VersionFile.h"
#include "clipboard/PrxClipboard.h"
#include "core/Files.h"
#include "frame/Engine.h"
#include "frame/HeldInput.h"
#include "personality/PersManager.h"
#include "personality/ThreadManufacturer.h"
#include "proxy/ProxyBuilder.h"
#include "tests/support/AppServices.h"
#include "tests/support/EngineHold.h"

namespace support {

class EnginePump {
 public:
  static constexpr int c_timeout_ms = 20000;
  static constexpr uint32_t c_test_rate = 400;

  EnginePump() = default;
  ~EnginePump() { Stop(); }
  EnginePump(const EnginePump&) = delete;
  EnginePump& operator=(const EnginePump&) = delete;

  // Before Start: writes a file into the "Factory" (or "User") folder of the common data folder's
  // `library` ("Colours" or "Personalities") and marks that library's factory copy current, so the
  // engine reads the test's files instead of refreshing them from the shipped ones. A library left
  // alone is copied from the shipped resources, as at a first start.
  void Lay(const std::string& library, const std::string& name, const std::string& text, bool user = false) {
    LayEmpty(library);
    ASSERT_TRUE(files::WriteAtomic(CommonData() / library / (user ? "User" : "Factory") / name, text)) << name;
  }
  // Before Start: the library starts empty instead of as a copy of the shipped one.
  void LayEmpty(const std::string& library) {
    const std::filesystem::path folder = CommonData() / library;
    std::filesystem::create_directories(folder / "Factory");
    std::filesystem::create_directories(folder / "User");
    ASSERT_TRUE(CVersionFile(folder).Save()) << library;
  }

  // Starts the engine (with the command-line switches given) and hands it this edition's proxy
  // root with the clipboard; true once the engine has loaded its libraries and ticks.
  bool Start(const std::vector<std::string>& switches = {}) {
    // The switches are program-wide flags that an engine only ever sets.
    g_flag_count = false;
    g_flag_rafin_export = false;
    // The engine thread reads its rate when it starts; Stop gives the program's back.
    m_rates.hertz_engine.Give(m_rate);
    m_arguments = {"brakfeld"};
    m_arguments.insert(m_arguments.end(), switches.begin(), switches.end());
    std::vector<char*> argv;
    for (std::string& argument : m_arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    m_engine = std::make_unique<CEngine>(static_cast<int>(m_arguments.size()), argv.data(), *m_clock);
    m_proxy = std::make_unique<CountingProxy>(m_engine.get(), CPrxClipboard::Link(), m_alter);
    m_engine->SetProxy(m_proxy.get());
    return WaitFor([&] { return m_engine->IsTicking(); }, c_timeout_ms);
  }

  // One frame of the interface thread: sends a batch built meanwhile, hands every batch of the
  // upward queue to the proxy root, then the input kept while a step was on its way, once it has
  // come (and, when that input sends a step whose answers come within the frame's budget, those
  // answers and the input kept behind it), then (unless `warm` is false, for a caller that paints
  // first and then calls WarmUp) what the frame computes ahead. True when it delivered at least one
  // batch.
  bool Frame(bool warm = true) {
    const uint64_t before = m_proxy->GetCountReceived();
    m_frame_start = Clock::now();
    m_engine->OnClockUi(0.04f);
    m_input.Release();
    AfterInput();
    m_warmed = warm && WarmUp();
    if (m_proxy->GetCountReceived() == before) return false;
    m_last_delivery = Clock::now();
    m_longest_drain = std::max(m_longest_drain, m_last_delivery - m_frame_start);
    ++m_frames;
    return true;
  }

  // After the frame's input, as the frame does: a step it sent whose answers come within the frame's
  // budget is handed over, and the input kept behind it then; whether it was.
  bool AfterInput() {
    if (!m_engine->DeliverStep()) return false;
    m_input.Release();
    return true;
  }
  // The user's input as the frame hands it to the area tree: at once, or, while a step is on its
  // way (or input kept before it waits), kept in order for a frame after it has come.
  void Input(CHeldInput::TInput input) {
    // As the frame hands over one input: what it changes is one step.
    m_input.Take([this, input = std::move(input)] {
      const CProxy::COneStep one_step(m_proxy.get());
      input();
    });
  }
  // Whether the frame would keep input now; how many inputs are kept.
  bool HoldsInput() const { return !m_input.Empty() || m_proxy->HoldsInput(); }
  std::size_t InputKept() const { return m_input.GetCount(); }

  // The engine thread stops before the next batch it takes, busy as with a long save, until
  // ReleaseEngine (or Stop); frames go on meanwhile. EngineHeld: whether it has stopped there.
  void HoldEngine() { m_hold.Arm(*m_engine); }
  void ReleaseEngine() { m_hold.Open(); }
  bool EngineHeld() const { return m_hold.Entered(); }
  // With the engine held: once it has stopped at its hold, `frames` frames (75 are three seconds of
  // the program's), each followed by `each`, then lets the engine go. False when it never stopped,
  // or when it was no longer held as the frames ended: one of them waited for it (until the hold's
  // own limit), where none may wait for the engine.
  bool FramesWhileHeld(int frames, const std::function<void()>& each = [] {}) {
    if (!m_hold.WaitEntered()) return false;
    for (int frame = 0; frame < frames; ++frame) {
      Frame();
      each();
    }
    const bool held = m_hold.Holding();
    ReleaseEngine();
    return held;
  }

  // From now on each batch the engine sends up reaches the mirrors as `alter` returns it (items
  // changed, left out, or added that the engine never sent), as from an engine that answers
  // otherwise; an empty one ends that.
  using TAlter = std::function<CCmdMacro(const CCmdMacro& sent)>;
  void AlterAnswers(TAlter alter) { m_alter = std::move(alter); }

  // Before Start: the engine's ticks per second (c_test_rate unless set).
  void SetEngineRate(uint32_t hertz) { m_rate = hertz; }
  // Before Start: the clock the engine's frames measure their drain budgets on (the steady clock
  // unless set; tests/support/ManualClock.h for one the test moves), which outlives the pump.
  void SetClock(const CSteadyClock& clock) { m_clock = &clock; }

  // Settle then frames at the program's pace, one per `period`, instead of back to back; for
  // measurements.
  void SetFramePeriod(std::chrono::milliseconds period) { m_period = period; }

  // Frames until quiescent (see above); false when that did not happen within the time, which counts
  // from the last batch of answers handed over: an engine that still answers is not stuck, however
  // long a loaded machine (a sanitizer build among others) makes a large step.
  bool Settle(int timeout_ms = c_timeout_ms) {
    const auto limit = std::chrono::milliseconds(timeout_ms);
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (Frame()) deadline = std::chrono::steady_clock::now() + limit;
      if (!Idle()) {
        Pause();
        continue;
      }
      // A tick that was under way when the queue was seen empty ends first; the one after it
      // started later and saw everything sent before.
      // A resting engine has taken everything sent before it rested and wakes for anything after; one
      // that still computes digests in its idle time is not quiet yet (it writes what a test reads).
      const uint64_t ticks = Ticks();
      auto quiet = [&] { return (Ticks() >= ticks + 2 && !m_engine->IsWarming()) || m_engine->IsResting(); };
      while (!quiet() && std::chrono::steady_clock::now() < deadline) Pause();
      if (quiet() && !Frame() && Idle()) return true;
    }
    return false;
  }

  // Frames until `done` holds; false when it did not within the time, counted as Settle counts it.
  bool Until(const std::function<bool()>& done, int timeout_ms = c_timeout_ms) {
    return WaitWhileProgressing(done, timeout_ms, [&] { return Frame(); });
  }

  // Deletes the engine (its thread saves and ends), then the proxy root and the clipboard; the
  // input kept goes, as at a quit.
  void Stop() {
    ReleaseEngine();
    m_input.Drop();
    m_engine.reset();
    m_proxy.reset();
  }

  CEngine& Engine() const { return *m_engine; }
  CProxyBuilder& Proxy() const { return *m_proxy; }
  std::filesystem::path Home() const { return m_services.Home(); }
  std::filesystem::path CommonData() const { return CApp::GetPathCommonData(); }

  // Drains that delivered at least one batch.
  uint64_t Frames() const { return m_frames; }
  // Whether the last frame computed ahead for the mirrors (CProxy::WarmUp).
  bool Warmed() const { return m_warmed; }
  // What the frame computes ahead in the time its drain's share left, as the frame does after its
  // paint; whether it computed anything.
  bool WarmUp() { return m_warmed = m_engine->WarmUp(m_frame_start + m_engine->GetDrainBudget()); }
  // Complete ticks of the engine loop.
  uint64_t Ticks() const { return m_engine ? m_engine->GetCountTicks() : 0; }
  // Items the engine routed (sent down) and items that reached the proxy root (sent up).
  uint64_t ItemsDown() const { return m_engine ? m_engine->GetCountItems() : 0; }
  uint64_t ItemsUp() const { return m_proxy ? m_proxy->m_items : 0; }
  // Items that reached the proxy root, by command.
  const std::map<TCmdCommand, uint64_t>& ItemsUpByCommand() const { return m_proxy->m_commands; }
  // Of the drains that delivered something: when the last one ended, and the longest so far
  // (ForgetLongestDrain starts that anew).
  std::chrono::steady_clock::time_point LastDelivery() const { return m_last_delivery; }
  std::chrono::steady_clock::duration LongestDrain() const { return m_longest_drain; }
  void ForgetLongestDrain() { m_longest_drain = {}; }

 private:
  // The real root, counting the items that reach it, as AlterAnswers has them.
  class CountingProxy : public CProxyBuilder {
   public:
    CountingProxy(CEngine* engine, const CClipboardLink& clipboard, const TAlter& alter)
        : CProxyBuilder(engine, clipboard), m_alter(alter) {}
    void SendToProxy(const CCmdMacro& macro) override {
      if (m_alter)
        Take(m_alter(macro));
      else
        Take(macro);
    }
    uint64_t m_items = 0;
    std::map<TCmdCommand, uint64_t> m_commands;

   private:
    void Take(const CCmdMacro& macro) {
      m_items += macro.GetCount();
      // Counted as far as memory allows: the answers reach the root whatever a test's heap refuses.
      try {
        for (unsigned i = 0; i < macro.GetCount(); ++i) ++m_commands[macro.ItemAt(i).GetCommand()];
      } catch (const std::bad_alloc&) {
      }
      CProxyBuilder::SendToProxy(macro);
    }
    const TAlter& m_alter;
  };
  using Clock = std::chrono::steady_clock;
  bool Idle() const {
    return !m_proxy->IsBuilding() && m_engine->ReceiveEmpty() && TThreadManufacturer::GetCountAlive() == 0 &&
           m_input.Empty();
  }
  void Pause() const {
    std::this_thread::sleep_until(std::max(Clock::now() + std::chrono::milliseconds(1), m_frame_start + m_period));
  }

  AppServices m_services;
  // The engine's rate, read when an engine is made.
  CContext m_rates;
  std::vector<std::string> m_arguments;
  std::unique_ptr<CEngine> m_engine;
  TAlter m_alter;
  std::unique_ptr<CountingProxy> m_proxy;
  CHeldInput m_input{[this] { return m_proxy->HoldsInput(); }};
  EngineHold m_hold;
  uint64_t m_frames = 0;
  bool m_warmed = false;
  std::chrono::milliseconds m_period{0};
  uint32_t m_rate = c_test_rate;
  const CSteadyClock* m_clock = &CSteadyClock::System();
  Clock::time_point m_frame_start;
  Clock::time_point m_last_delivery;
  Clock::duration m_longest_drain{};
};

}  // namespace support
