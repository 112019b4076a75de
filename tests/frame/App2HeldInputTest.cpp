// While an undo or a redo is on its way, the frame keeps the user's input from the area tree and
// hands it over in order once the answers are in; frames and timers go on meanwhile. A quit is heard
// before whatever input waits. The engine is held busy, as during a long save.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "tests/frame/App2Support.h"
#include "tests/support/EngineHold.h"
#include "ui/CursorManager.h"

using namespace app2_test;
namespace fs = std::filesystem;

namespace {

using Log = std::vector<std::string>;

// Three seconds of the program's frames.
constexpr int c_busy_frames = 75;

class App2HeldInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = StartApp();
    root = new CRecorder(nullptr, Rect(0, 0, 1024, 768), &log);
    app->SetRootArea(root);
    // Ctrl+Z and Ctrl+Y as the main screen takes them.
    root->on_user = [this](int code) {
      if (code != 8 && code != 9) return;
      if (Proxy().IsStepOnItsWay()) ++overlapping;
      code == 8 ? Proxy().Undo() : Proxy().Redo();
    };
    app->PrepareLoop();
  }
  void TearDown() override {
    hold.Open();
    app.reset();
  }

  static CProxyBuilder& Proxy() { return *CApp2::GetProxy(); }
  static CPrxPersManager& Manager() { return *Proxy().GetPersonalityManager(); }
  // Frames until the engine has answered everything and the mirrors show `users` user manufacturers.
  bool Quiet(unsigned users) {
    return FramesUntil(*app, [&] {
      return CApp2::GetEngine()->HasAnsweredAll() && !Proxy().IsStepOnItsWay() && Manager().GetCountUser() == users;
    });
  }
  // `steps` user manufacturers added, each an undoable step; then nothing waits and nothing was heard.
  void AddSteps(unsigned steps) {
    for (unsigned i = 0; i < steps; ++i) Manager().Add();
    ASSERT_TRUE(Quiet(steps));
    FlushEvents();
    log.clear();
  }
  // Ctrl+Z pressed (a key repeat after the first).
  static void PushUndoKey(bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = 'z';
    event.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&event);
  }
  // Frames while the engine is held, once it has stopped: how many ran with the root's timer
  // ticking and `kept` events kept; -1 when the engine never stopped, or went on before the frames
  // ended (one of them waited for it).
  int FramesWhileHeld(std::size_t kept) {
    if (!hold.WaitEntered()) return -1;
    int good = 0;
    for (int frame = 0; frame < c_busy_frames; ++frame) {
      const int timers = root->timers;
      app->Frame();
      good += root->timers == timers + 1 && app->GetCountHeld() == kept ? 1 : 0;
    }
    return hold.Holding() ? good : -1;
  }

  std::unique_ptr<CApp2> app;
  CRecorder* root = nullptr;
  Log log;
  support::EngineHold hold;
  // Undos and redos asked while another was on its way.
  int overlapping = 0;
};

// The input of every kind that reaches the root, kept behind an undo whose answers the busy engine
// holds back, reaches it in order once they are in: a second Ctrl+Z among it goes only after those
// answers, and what follows it only after its own. Two clicks a second apart stay two clicks.
TEST_F(App2HeldInputTest, InputThatComesWhileAnUndoIsOnItsWayWaitsAndKeepsItsOrder) {
  AddSteps(2);
  hold.Arm(*CApp2::GetEngine());
  SetTicks(*app, 100000);
  PushUndoKey();
  app->Frame();
  EXPECT_EQ(log, (Log{"root keydown 122 handled", "root user 8"}));
  ASSERT_TRUE(Proxy().IsStepOnItsWay());
  log.clear();

  PushKey(true, 'a', KMOD_NONE);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "\xC3\xA9", sizeof(text.text.text));  // é, a letter without a key
  SDL_PushEvent(&text);
  PushMouseMotion(30, 40);
  PushMouseButton(true, 30, 40);
  PushMouseButton(false, 30, 40);
  app->Frame();
  SetTicks(*app, 101000);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  SDL_PushEvent(&wheel);
  PushMouseButton(true, 30, 40);
  PushMouseButton(false, 30, 40);
  PushFinger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  PushUserEvent(6);
  PushUndoKey(true);
  PushKey(true, 'b', KMOD_NONE);
  EXPECT_EQ(FramesWhileHeld(12), c_busy_frames);
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(Manager().GetCountUser(), 2u) << "the undo waits for the engine";

  // The user manufacturers the key after the second Ctrl+Z finds as it is handed over.
  int users_at_b = -1;
  root->on_key = [&](int key) {
    if (key == 'b') users_at_b = static_cast<int>(Manager().GetCountUser());
  };
  hold.Open();
  ASSERT_TRUE(Quiet(0));
  const std::string finger = app->ConvertTouchToMousePoint(0.5f, 0.5f).ToString();
  const Log handed = {"root keydown 97", "root keydown 233", "root keyup 233", "root move 0 30:40",
                      "root down 0 30:40 1", "root up 0 30:40", "root click 0 30:40 1", "root wheel 0 30:40 -2",
                      "root down 0 30:40 1", "root up 0 30:40", "root click 0 30:40 1", "root down 3 " + finger + " 1",
                      "root user 6", "root keydown 122 handled", "root user 8", "root keydown 98"};
  EXPECT_EQ(log, handed);
  EXPECT_EQ(users_at_b, 0) << "the key after the second Ctrl+Z did not wait for its answers";
  EXPECT_EQ(app->GetCountHeld(), 0u);
  EXPECT_EQ(overlapping, 0);
}

// A held Ctrl+Z, its repeats coming while the engine is busy: each undo goes once the one before it
// has been answered, one step at a time, and the key after them comes last.
TEST_F(App2HeldInputTest, AHeldCtrlZUndoesOneStepAtATime) {
  AddSteps(5);
  hold.Arm(*CApp2::GetEngine());
  for (int repeat = 0; repeat < 8; ++repeat) PushUndoKey(repeat > 0);
  PushKey(true, 'k', KMOD_NONE);
  app->Frame();
  EXPECT_EQ(FramesWhileHeld(8), c_busy_frames);
  EXPECT_EQ(log, (Log{"root keydown 122 handled", "root user 8"}));
  hold.Open();
  ASSERT_TRUE(Quiet(0));
  ASSERT_EQ(log.size(), 17u);
  EXPECT_EQ(log.back(), "root keydown 107");
  EXPECT_EQ(overlapping, 0) << "no undo was sent while another was on its way";
  EXPECT_FALSE(Proxy().CanUndo());
  EXPECT_EQ(Proxy().GetCountRedo(), 5u);
}

// A quit (the window closed, SIGTERM) with 2,000 keys queued behind an undo the busy engine holds
// back: the program ends without handling one of them (each would cost a loaded machine
// milliseconds; bench/quit_queued.sh times it), and what the screen showed before is saved.
TEST_F(App2HeldInputTest, AQuitWithTwoThousandKeysQueuedHandlesNoneOfThemAndSavesWhatWasShown) {
  for (bool signal : {false, true}) {
    SCOPED_TRACE(signal ? "SIGTERM" : "window closed");
    if (signal) {
      app.reset();
      SetUp();
    }
    // A manufacturer added and renamed, both shown; then one more, whose adding the Ctrl+Z undoes.
    AddSteps(1);
    CPrxPersManufacturer* shown = Manager().GetItemUser(0u);
    shown->SetLabel("Shown");
    ASSERT_TRUE(FramesUntil(*app, [&] { return shown->GetLabel() == "Shown"; }));
    Manager().Add();
    ASSERT_TRUE(Quiet(2));
    int keys = 0;
    root->on_key = [&keys](int) { ++keys; };
    // The busy engine goes on once the quit has been heard, as a long save ends by itself.
    root->on_exit = [this] { hold.Open(); };
    hold.Arm(*CApp2::GetEngine());
    PushUndoKey();
    app->Frame();
    ASSERT_TRUE(hold.WaitEntered());
    keys = 0;
    log.clear();
    for (int key = 0; key < 2000; ++key) {
      PushKey(true, 'a' + key % 26, KMOD_NONE);
      PushKey(false, 'a' + key % 26, KMOD_NONE);
    }
    if (signal) {
      raise(SIGTERM);
    } else {
      PushQuit();
    }
    app->Loop();
    EXPECT_TRUE(app->GetQuit());
    EXPECT_EQ(keys, 0) << "the queued keys were dropped";
    EXPECT_EQ(log, Log{"root exit"});
    const fs::path user = fs::path(std::getenv("HOME")) / "Orlamo Handelwerks" / "Common" / "Personalities" / "User";
    EXPECT_TRUE(fs::exists(user / "Shown.xml"));
  }
}

// While the input is held longer than 150 ms (by the program's clock, here the test's), the pointer
// shows the wait; the pointer from before comes back when the hold ends, and a short hold shows none.
TEST_F(App2HeldInputTest, ALongHoldShowsTheWaitPointerUntilItEnds) {
  AddSteps(2);
  CCursorManager& cursors = CCursorManager::Instance();
  cursors.Set(POINTER_ARROW);
  hold.Arm(*CApp2::GetEngine());
  SetTicks(*app, 100000);
  PushUndoKey();
  app->Frame();
  ASSERT_TRUE(Proxy().HoldsInput());
  ASSERT_TRUE(hold.WaitEntered());
  struct Step {
    uint64_t ticks;
    TPointerType pointer;
  };
  for (const Step& step : {Step{100100, POINTER_ARROW}, Step{100150, POINTER_ARROW}, Step{100151, POINTER_WAIT},
                           Step{103000, POINTER_WAIT}}) {
    SetTicks(*app, step.ticks);
    app->Frame();
    EXPECT_EQ(cursors.Get(), step.pointer) << step.ticks;
  }
  hold.Open();
  ASSERT_TRUE(Quiet(1));
  app->Frame();
  EXPECT_EQ(cursors.Get(), POINTER_ARROW);

  // A hold the engine answers within a frame or two never shows the wait.
  PushUndoKey();
  for (int frame = 0; frame < 3; ++frame) {
    SetTicks(*app, 104000 + 40 * static_cast<uint64_t>(frame));
    app->Frame();
    EXPECT_EQ(cursors.Get(), POINTER_ARROW) << frame;
  }
  ASSERT_TRUE(Quiet(0));
}

// What one input changes is one step: a key whose handling sends two edits leaves one step to undo,
// and one Ctrl+Z takes both back.
TEST_F(App2HeldInputTest, WhatOneInputChangesIsOneStep) {
  root->on_key = [&](int key) {
    if (key != 'a') return;
    Manager().Add();
    Manager().Add();
  };
  PushKey(true, 'a', KMOD_NONE);
  app->Frame();
  ASSERT_TRUE(Quiet(2));
  EXPECT_EQ(Proxy().GetCountUndo(), 1u);
  PushUndoKey();
  app->Frame();
  ASSERT_TRUE(Quiet(0));
  EXPECT_FALSE(Proxy().CanUndo());
  EXPECT_EQ(Proxy().GetCountRedo(), 1u);
}

}  // namespace
