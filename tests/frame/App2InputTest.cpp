// Pushed SDL events reach a recording root area as the window's input routing says.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/frame/App2Support.h"
#include "ui/CursorManager.h"

using namespace app2_test;

namespace {

class App2InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = StartApp();
    root = new CRecorder(nullptr, Rect(0, 0, 1024, 768), &log);
    app->SetRootArea(root);
    log.clear();
  }
  void TearDown() override { app.reset(); }
  // Polls once and hands back what the root area heard.
  std::vector<std::string> Poll() {
    log.clear();
    app->PollEvents();
    return log;
  }

  std::unique_ptr<CApp2> app;
  CRecorder* root = nullptr;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// The user event a shortcut posts is handed over right after its key, before any input queued
// behind the key.
TEST_F(App2InputTest, CtrlShortcutsPostTheirUserEventAndStillDeliverTheKeyAsHandled) {
  struct Case {
    int key;
    uint16_t modifiers;
    Log heard;  // the key, then the user event it posted
  };
  const Case cases[] = {
      {'s', KMOD_LCTRL, {"root keydown 115 handled", "root user 13"}},
      {'a', KMOD_RCTRL, {"root keydown 97 handled", "root user 10"}},
      {'c', KMOD_LGUI, {"root keydown 99 handled", "root user 5"}},
      {'v', KMOD_RGUI, {"root keydown 118 handled", "root user 6"}},
      {'x', KMOD_LCTRL, {"root keydown 120 handled", "root user 4"}},
      {'y', KMOD_LCTRL, {"root keydown 121 handled", "root user 9"}},
      {'z', KMOD_LCTRL | KMOD_LSHIFT, {"root keydown 90 handled", "root user 8"}},
      {'q', KMOD_LCTRL, {"root keydown 113"}},
      {'s', KMOD_LALT, {"root keydown 115"}},
      {'s', KMOD_NONE, {"root keydown 115"}},
  };
  for (const auto& c : cases) {
    PushKey(true, c.key, c.modifiers);
    PushKey(true, SDLK_DELETE, KMOD_NONE);
    Log heard = c.heard;
    heard.push_back("root keydown 127");
    EXPECT_EQ(Poll(), heard) << static_cast<char>(c.key) << " " << c.modifiers;
    EXPECT_EQ(Poll(), Log{}) << static_cast<char>(c.key) << " " << c.modifiers;
  }
  // Releases post nothing.
  PushKey(false, 's', KMOD_LCTRL);
  EXPECT_EQ(Poll(), Log{"root keyup 115"});
  EXPECT_EQ(Poll(), Log{});
}

TEST_F(App2InputTest, ModifierKeysAreTrackedFromTheirOwnEvents) {
  PushKey(true, SDLK_RCTRL, KMOD_NONE);
  PushKey(true, SDLK_LSHIFT, KMOD_NONE);
  PushKey(true, SDLK_RALT, KMOD_NONE);
  Poll();
  EXPECT_TRUE(CApp2::GetCtrl());
  EXPECT_TRUE(CApp2::GetShift());
  EXPECT_TRUE(CApp2::GetAlt());
  PushKey(false, SDLK_LCTRL, KMOD_NONE);
  PushKey(true, SDLK_LGUI, KMOD_NONE);  // counts as Ctrl only on other systems
  Poll();
  EXPECT_FALSE(CApp2::GetCtrl());
  EXPECT_TRUE(CApp2::GetShift());
}

// Letters that arrive only as text (a dead key, compose, a borrowed key) are typed as their code
// points; one whose own key already typed it is not typed twice, and ASCII text is left to keys.
TEST_F(App2InputTest, LettersThatArriveOnlyAsTextAreTypedOnce) {
  const auto push_text = [](const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
    SDL_PushEvent(&event);
  };
  push_text("\xC3\xBC");
  EXPECT_EQ(Poll(), (Log{"root keydown 252", "root keyup 252"}));
  PushKey(true, 0xFC, KMOD_NONE);
  push_text("\xC3\xBC");
  EXPECT_EQ(Poll(), Log{"root keydown 252"}) << "its key typed it already";
  push_text("a\xE2\x82\xAC");
  EXPECT_EQ(Poll(), (Log{"root keydown 8364", "root keyup 8364"})) << "ASCII comes with its key";
}

TEST_F(App2InputTest, KeysBecomeCharactersOfTheUsLayout) {
  struct Case {
    int key;
    bool shift, caps;
    int expected;
  };
  const Case cases[] = {
      {'a', false, false, 'a'},         {'a', true, false, 'A'},           {'a', false, true, 'A'},
      {'a', true, true, 'a'},           {'2', true, false, '@'},           {'2', false, true, '2'},
      {'\'', true, false, '"'},         {'\\', true, false, '|'},          {'/', true, false, '?'},
      {'`', true, false, '`'},          {SDLK_TAB, true, false, SDLK_TAB}, {255, true, true, 255},
      {SDLK_KP_5, false, false, '5'},   {SDLK_KP_5, true, false, '%'},     {SDLK_KP_DIVIDE, true, false, '?'},
      {SDLK_KP_ENTER, true, false, 13}, {SDLK_KP_0, true, false, ')'},     {SDLK_KP_PERIOD, true, false, '>'},
      {SDLK_KP_MINUS, true, false, '_'}, {SDLK_F1, true, true, SDLK_F1},   {SDLK_NUMLOCKCLEAR, false, false, SDLK_NUMLOCKCLEAR},
      // Letters of a German keyboard: ü, ö, ä take their capitals; ß and the division sign have none.
      {0xFC, true, false, 0xDC},        {0xF6, false, true, 0xD6},         {0xE4, true, true, 0xE4},
      {0xDF, true, false, 0xDF},        {0xF7, true, false, 0xF7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CApp2::ConvertCasing(c.key, c.shift, c.caps, true), c.expected) << c.key << " " << c.shift << c.caps;
  }
  // The same conversion on the way to the area, with the modifier state of the event.
  PushKey(true, SDLK_KP_5, KMOD_LSHIFT | KMOD_NUM);
  PushKey(true, 'a', KMOD_CAPS);
  PushKey(true, SDLK_AC_BACK, KMOD_NONE);
  EXPECT_EQ(Poll(), (Log{"root keydown 37", "root keydown 65", "root keydown 27"}));

  struct NumpadCase {
    int key, expected;
    bool character;
  };
  const NumpadCase numpad[] = {{'x', 'x', true}, {SDLK_KP_7, '7', true}, {SDLK_KP_MULTIPLY, '*', true},
                               {SDLK_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, false}, {SDLK_UP, SDLK_UP, false}};
  for (const auto& c : numpad) {
    int key = c.key;
    bool character = !c.character;
    CApp2::ConvertNumpad(key, false, character);
    EXPECT_EQ(key, c.expected);
    EXPECT_EQ(character, c.character);
  }
}

TEST_F(App2InputTest, ReleasesCloseInTimeAndPlaceMakeADoubleClick) {
  struct Release {
    uint64_t at;
    int x, y;
  };
  struct Case {
    const char* name;
    std::vector<Release> releases;
    std::vector<bool> doubles;
  };
  const Case cases[] = {
      {"350 ms and 19 px", {{1000, 100, 100}, {1350, 119, 100}}, {false, true}},
      {"19 px down", {{1000, 100, 100}, {1350, 100, 81}}, {false, true}},
      {"20 px", {{1000, 100, 100}, {1350, 120, 100}}, {false, false}},
      {"401 ms", {{1000, 100, 100}, {1401, 100, 100}}, {false, false}},
      {"400 ms", {{1000, 100, 100}, {1400, 100, 100}}, {false, true}},
      {"third right after a double", {{1000, 5, 5}, {1100, 5, 5}, {1200, 5, 5}}, {false, true, false}},
      {"fourth pairs with the third", {{1000, 5, 5}, {1100, 5, 5}, {1200, 5, 5}, {1300, 5, 5}},
       {false, true, false, true}},
  };
  for (const auto& c : cases) {
    app->i_previous_double_click_ticks = -1;
    for (size_t i = 0; i < c.releases.size(); ++i) {
      const auto& r = c.releases[i];
      SetTicks(*app, r.at);
      PushMouseButton(false, r.x, r.y, SDL_BUTTON_RIGHT);
      const std::string point = CPoint(r.x, r.y).ToString();
      const std::string kind = c.doubles[i] ? "dblclick" : "click";
      // The up handler's flag does not leak into the click.
      EXPECT_EQ(Poll(), (Log{"root up 0 " + point, "root " + kind + " 0 " + point + " 3"})) << c.name << " #" << i;
    }
  }
}

TEST_F(App2InputTest, TheVeryFirstReleaseIsAClickEvenRightAfterStart) {
  SetTicks(*app, 10);
  PushMouseButton(false, 0, 0);
  EXPECT_EQ(Poll(), (Log{"root up 0 0:0", "root click 0 0:0 1"}));
}

TEST_F(App2InputTest, TapsFourSecondsAndNinetyNinePixelsApartMakeADoubleClick) {
  SDL_DisplayMode mode{};
  ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0);
  const float unit_x = 1.0f / static_cast<float>(mode.w);
  SetTicks(*app, 5000);
  PushFinger(SDL_FINGERDOWN, 7, 100 * unit_x, 0.0f);
  PushFinger(SDL_FINGERMOTION, 7, 101 * unit_x, 0.0f);
  PushFinger(SDL_FINGERUP, 7, 100 * unit_x, 0.0f);
  // A single tap calls nothing after the release.
  EXPECT_EQ(Poll(), (Log{"root down 7 100:0 1", "root move 7 101:0", "root up 7 100:0"}));
  SetTicks(*app, 9000);
  PushFinger(SDL_FINGERUP, 8, 199 * unit_x, 0.0f);
  EXPECT_EQ(Poll(), (Log{"root up 8 199:0", "root dblclick 8 199:0 1"}));
  // After a double tap, and 5001 ms after a tap: single taps.
  SetTicks(*app, 9100);
  PushFinger(SDL_FINGERUP, 8, 100 * unit_x, 0.0f);
  EXPECT_EQ(Poll(), (Log{"root up 8 100:0"}));
  SetTicks(*app, 14101);
  PushFinger(SDL_FINGERUP, 8, 100 * unit_x, 0.0f);
  EXPECT_EQ(Poll(), (Log{"root up 8 100:0"}));
  // Finger releases neither drop nor end a drag.
  CApp2::DragStart(root);
  PushFinger(SDL_FINGERUP, 8, 0, 0);
  Poll();
  EXPECT_EQ(CApp2::GetDragFromArea(), root);
}

TEST_F(App2InputTest, ADragBecomesActiveOnlyAfterMovingMoreThanFivePixels) {
  auto* source = new CRecorder(root, Rect(0, 0, 50, 50), &log, "source");
  CApp2::DragStart(source);
  PushMouseMotion(10, 10);  // first sight: the origin
  PushMouseMotion(15, 15);  // 5 px away
  EXPECT_EQ(Poll(), (Log{"root move 0 10:10", "root move 0 15:15"}));
  EXPECT_FALSE(CApp2::GetDragIsActive());
  PushMouseMotion(16, 10);  // 6 px away: active from now on
  PushMouseMotion(300, 200);
  EXPECT_EQ(Poll(), (Log{"root move 0 16:10", "root move 0 300:200", "root over 300:200 area"}));
  EXPECT_TRUE(CApp2::GetDragIsActive());
  EXPECT_EQ(CCursorManager::Instance().Get(), POINTER_HAND);
  SetTicks(*app, 200000);
  PushMouseButton(false, 300, 200);
  EXPECT_EQ(Poll(), (Log{"root up 0 300:200", "root click 0 300:200 1", "root drop 0 300:200 area"}));
  EXPECT_FALSE(CApp2::GetDragIsActive());
  EXPECT_EQ(CApp2::GetDragFromArea(), nullptr);
  EXPECT_EQ(CCursorManager::Instance().Get(), POINTER_ARROW);

  // Without enough movement the release still drops.
  CApp2::DragStart(source);
  PushMouseMotion(40, 40);
  PushMouseButton(false, 41, 41);
  SetTicks(*app, 300000);
  EXPECT_EQ(Poll(), (Log{"root move 0 40:40", "root up 0 41:41", "root click 0 41:41 1", "root drop 0 41:41 area"}));
}

TEST_F(App2InputTest, ADeletedDragAreaNeverReachesTheDrop) {
  auto* source = new CRecorder(root, Rect(0, 0, 50, 50), &log, "source");
  CApp2::DragStart(source);
  PushMouseMotion(10, 10);
  PushMouseMotion(30, 30);
  Poll();
  ASSERT_TRUE(CApp2::GetDragIsActive());
  root->RemoveArea(source);
  EXPECT_EQ(CApp2::GetDragFromArea(), nullptr);
  EXPECT_FALSE(CApp2::GetDragIsActive());
  PushMouseMotion(60, 60);
  PushMouseButton(false, 60, 60);
  EXPECT_EQ(Poll(), (Log{"root move 0 60:60", "root up 0 60:60", "root click 0 60:60 1"}));

  // Replacing the root area (as a restart does) forgets a drag from inside the old tree.
  auto* inner = new CRecorder(root, Rect(0, 0, 50, 50), &log, "inner");
  CApp2::DragStart(inner);
  root = new CRecorder(nullptr, Rect(0, 0, 1024, 768), &log);
  app->SetRootArea(root);
  EXPECT_EQ(CApp2::GetDragFromArea(), nullptr);
  PushMouseButton(false, 5, 5);
  SetTicks(*app, 900000);
  EXPECT_EQ(Poll(), (Log{"root up 0 5:5", "root click 0 5:5 1"}));
}

TEST_F(App2InputTest, AVetoedQuitKeepsRunningAndTheEventsBehindItWaitForTheNextPoll) {
  root->veto = true;
  PushQuit();
  PushQuit();
  PushKey(true, 'k', KMOD_NONE);
  EXPECT_EQ(Poll(), Log{"root exit"});
  EXPECT_FALSE(app->GetQuit());
  // The second quit was flushed with the first; the key waited.
  EXPECT_EQ(Poll(), Log{"root keydown 107"});
  root->veto = false;
  PushQuit();
  EXPECT_EQ(Poll(), Log{"root exit"});
  EXPECT_TRUE(app->GetQuit());
}

TEST_F(App2InputTest, OnlyTheKnownUserEventCodesArePassedOn) {
  for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 99}) PushUserEvent(code);
  EXPECT_EQ(Poll(), (Log{"root user 2", "root user 3", "root user 4", "root user 5", "root user 6", "root user 8",
                         "root user 9", "root user 10", "root user 11", "root user 13"}));
}

TEST_F(App2InputTest, WheelGestureAndResizeEvents) {
  PushMouseMotion(30, 40);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.x = 4;
  wheel.wheel.y = -2;
  SDL_PushEvent(&wheel);
  SDL_Event gesture{};
  gesture.type = SDL_MULTIGESTURE;
  gesture.mgesture.numFingers = 3;
  gesture.mgesture.x = 0.5f;
  gesture.mgesture.y = 1.5f;  // kept within -1..1
  SDL_PushEvent(&gesture);
  gesture.mgesture.numFingers = 2;
  SDL_PushEvent(&gesture);
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_RESIZED;
  resized.window.data1 = 900;
  resized.window.data2 = 700;
  SDL_PushEvent(&resized);
  EXPECT_EQ(Poll(), (Log{"root move 0 30:40", "root wheel 0 30:40 -2", "root gesture 512:768"}));
  EXPECT_TRUE(app->i_resize_screen_resolution);
  EXPECT_EQ(app->i_screen_resolution.width, 900);
  EXPECT_EQ(app->i_screen_resolution.height, 700);
  // The frame clears the request; the window is not resizable, so nothing else changes.
  app->PrepareLoop();
  app->Frame();
  EXPECT_FALSE(app->i_resize_screen_resolution);
  EXPECT_EQ(app->i_render_cache.GetWidth(), 1024);
}

}  // namespace
