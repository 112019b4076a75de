// The on-screen keyboard: the key events it pushes into SDL's queue for presses and releases, its
// shift, caps and layout states, the sound of every key, what it takes, and what it draws.
#include "ui/Keyboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/ui/WidgetFixture.h"
#include "ui/SkinManager.h"

namespace {

using namespace widget_test;
using Strings = std::vector<std::string>;

// Key centres, in the keyboard's (and the window's) coordinates.
const CPoint c_q(28, 31);
// Keys of ordinary width stand 47 pixels apart: q at x 28 and w at x 75, a at 52 and s at 99. The
// rows are 47 apart too, at y 31, 78, 125 and 172.
const CPoint c_w(75, 31);
const CPoint c_a(52, 78);
const CPoint c_s(99, 78);
const CPoint c_left_shift(28, 125);
const CPoint c_right_shift(506, 125);
const CPoint c_left_layout(27, 172);
const CPoint c_right_layout(506, 172);
// The rectangle of q ends at x 50 inclusive, so x 52 falls in the gap before w.
const CPoint c_between_q_and_w(52, 30);
const CColour8 c_highlight(88, 0, 83, 255);

// Each test starts with the skin loaded and SDL's event queue empty, and leaves SDL's modifier
// state cleared, since both the queue and that state are global to the process.
class KeyboardTest : public WidgetTest {
 protected:
  KeyboardTest() {
    // The skin manager is a singleton, so the pictures are read at most once for the whole run,
    // and not at all if its page "skin" is already there.
    static const bool loaded = [] {
      if (!CSkinManager::Instance().GetItem("skin"))
        CSkinManager::Instance().Load(std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources" / "skin");
      return true;
    }();
    (void)loaded;
    // SDL counts these initialisations, so each needs the matching SDL_QuitSubSystem in the
    // destructor. The flush drops events queued earlier, which TakeKeyEvents would otherwise
    // report as this test's own.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  ~KeyboardTest() override {
    SDL_SetModState(KMOD_NONE);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  // The key events waiting in SDL's queue, taken out: "down <key> <modifiers>" or "up ...".
  static Strings TakeKeyEvents() {
    Strings events;
    SDL_Event event;
    // SDL_GETEVENT removes what it returns, so a second call starts from an empty list. The type
    // range leaves other events in the queue, and a result of 0 or -1 ends the loop.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYUP) == 1) {
      events.push_back(std::string(event.type == SDL_KEYDOWN ? "down " : "up ") + std::to_string(event.key.keysym.sym) +
                       " " + std::to_string(event.key.keysym.mod));
    }
    return events;
  }
};

// A shift key pushes no event of its own; it shows in the modifiers of the next character and is
// spent there: "down 97 1" is followed by "up 97 0". A layout key pushes only its release, 9999
// for the left and 8888 for the right, and does not spend the shift, so the key of a then gives
// "down 64 1", which is '@'.
TEST_F(KeyboardTest, PressesAndReleasesPushKeyEventsForTheKeysPressed) {
  struct Press {
    CPoint at, release;
  };
  struct Case {
    const char* name;
    bool caps;  // at construction
    std::vector<Press> presses;
    // Key codes and modifiers in decimal: 97 is 'a', 1 is KMOD_LSHIFT and 8192 is KMOD_CAPS. With
    // caps on, the press carries 8192 but the release 1.
    Strings events;
    bool left_shift, right_shift, numeric;
  };
  const Case cases[] = {
      {"left Shift, then a and s", false, {{c_left_shift, c_left_shift}, {c_a, c_a}, {c_s, c_s}},
       {"down 97 1", "up 97 0", "down 115 0", "up 115 0"}, false, false, false},
      {"caps: letters, the layout key and a digit", true,
       {{c_a, c_a}, {c_left_layout, c_left_layout}, {c_q, c_q}},
       {"down 97 8192", "up 97 1", "up 9999 1", "down 49 8192", "up 49 1"}, false, false, true},
      {"left Shift twice", false, {{c_left_shift, c_left_shift}, {c_left_shift, c_left_shift}}, {}, false, false,
       false},
      {"left Shift, then right Shift", false, {{c_left_shift, c_left_shift}, {c_right_shift, c_right_shift}}, {},
       false, true, false},
      {"the key of a on the number layout, shifted before the switch", false,
       {{c_left_shift, c_left_shift}, {c_right_layout, c_right_layout}, {c_a, c_a}},
       {"up 8888 1", "down 64 1", "up 64 0"}, false, false, true},
      {"to the number layout and back", false, {{c_left_layout, c_left_layout}, {c_right_layout, c_right_layout}},
       {"up 9999 0", "up 8888 0"}, false, false, false},
      // The release names the pressed key wherever it lands: no key stays down in the field.
      {"q released on w", false, {{c_q, c_w}}, {"down 113 0", "up 113 0"}, false, false, false},
      {"Backspace released between keys", false, {{CPoint(500, 30), c_between_q_and_w}}, {"down 8 0", "up 8 0"},
       false, false, false},
      {"q released outside the keyboard", false, {{c_q, CPoint(300, 280)}}, {"down 113 0", "up 113 0"}, false, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before the keyboard is made, which is expected to take its caps state from SDL.
    SDL_SetModState(c.caps ? KMOD_CAPS : KMOD_NONE);
    auto* keyboard = window.Add<CKeyboard>(window.Root());
    toolkit.ClearPlayed();
    for (const Press& press : c.presses) {
      EXPECT_TRUE(window.Press(press.at));
      // A release outside the keyboard may go untaken, but the key's "up" event is still required
      // below.
      EXPECT_TRUE(window.Release(press.release) || !keyboard->GetRectRelative().Contains(press.release));
    }
    EXPECT_EQ(TakeKeyEvents(), c.events);
    // One sound a press, shift and layout keys included; releases are silent.
    EXPECT_EQ(toolkit.Played(), Strings(c.presses.size(), "keystroke"));
    EXPECT_EQ(keyboard->GetLeftShift(), c.left_shift);
    EXPECT_EQ(keyboard->GetRightShift(), c.right_shift);
    EXPECT_EQ(keyboard->GetCaps(), c.caps);
    EXPECT_EQ(keyboard->GetNumericLayout(), c.numeric);
    // The next case must start with its own keyboard alone, without this one's shift and layout
    // states.
    window.Root().RemoveArea(keyboard);
  }
}

// The press of w pushes the "up" of q before its own "down". When the first finger then lifts, no
// second "up 113" may follow.
TEST_F(KeyboardTest, ASecondFingersPressEndsTheKeyStillHeld) {
  window.Add<CKeyboard>(window.Root());
  window.Press(c_q, 0);
  window.Press(c_w, 1);
  window.Release(c_q, 0);
  window.Release(c_w, 1);
  EXPECT_EQ(TakeKeyEvents(), (Strings{"down 113 0", "up 113 0", "down 119 0", "up 119 0"}));
}

// The keyboard takes presses anywhere in its 540 x 215 area, gaps included, so they do not reach
// what lies beneath. Disabled, it takes nothing, not even on a key.
TEST_F(KeyboardTest, APressBetweenKeysIsTakenAndDoesNothingElse) {
  auto* keyboard = window.Add<CKeyboard>(window.Root());
  EXPECT_EQ(keyboard->GetWidth(), 540u);
  EXPECT_EQ(keyboard->GetHeight(), 215u);
  EXPECT_TRUE(window.Press(c_between_q_and_w));
  EXPECT_TRUE(window.Release(c_between_q_and_w));
  EXPECT_TRUE(window.Press(CPoint(300, 210)));  // below the bottom row, inside the keyboard
  EXPECT_TRUE(window.Release(CPoint(300, 210)));
  EXPECT_FALSE(window.Press(CPoint(300, 250)));  // outside: for the areas below
  EXPECT_TRUE(TakeKeyEvents().empty());
  EXPECT_TRUE(toolkit.Played().empty());

  keyboard->SetEnabled(false);
  EXPECT_FALSE(window.Press(c_q));
  EXPECT_FALSE(window.Release(c_q));
  EXPECT_TRUE(TakeKeyEvents().empty());
  EXPECT_TRUE(toolkit.Played().empty());
}

TEST_F(KeyboardTest, KeysAreFoundByTheirRectanglesInclusiveCorners) {
  auto* keyboard = window.Add<CKeyboard>(window.Root());
  CRect rect;
  // The place of '@' is that of a: the middle of 31 to 74 and 57 to 99 is (52, 78), the point c_a.
  ASSERT_TRUE(keyboard->KeyToRect('@', rect));  // a code of either layout gives the shared place
  EXPECT_EQ(rect, CRect(31, 57, 74, 99));
  EXPECT_TRUE(keyboard->KeyToRect(CKeyboard::c_right_num_abc, rect));
  EXPECT_EQ(rect, CRect(485, 151, 528, 193));
  EXPECT_FALSE(keyboard->KeyToRect(SDLK_CAPSLOCK, rect));
  EXPECT_EQ(rect, CRect(485, 151, 528, 193));  // untouched
  // Letters are known by their lower-case code only; this lookup does not fold case as
  // OnKeyDownListen does.
  EXPECT_FALSE(keyboard->KeyToRect('A', rect));

  struct Case {
    CPoint at;
    bool numeric;
    int key;  // 0: none
  };
  // The key q covers x 7 to 50 and y 10 to 52, both ends included, so 51 or 53 already misses. The
  // layout decides the code: (520, 125) lies on the right Shift's place, which holds '~' on the
  // number layout.
  for (const Case& c : {Case{CPoint(7, 10), false, 'q'}, Case{CPoint(50, 52), false, 'q'},
                        Case{CPoint(51, 52), false, 0}, Case{CPoint(50, 53), false, 0},
                        Case{CPoint(50, 52), true, '1'}, Case{CPoint(240, 192), false, ' '},
                        Case{CPoint(520, 125), true, '~'}, Case{CPoint(530, 60), false, SDLK_RETURN}}) {
    keyboard->SetNumericLayout(c.numeric);
    // A miss must leave the key as it was, so the 0 set here has to survive.
    int key = 0;
    EXPECT_EQ(keyboard->MouseToKey(c.at, key), c.key != 0) << c.at.ToString();
    EXPECT_EQ(key, c.key) << c.at.ToString();
  }

  // The same variables go through all three calls, so a value surviving from the call before shows
  // which outputs a call left alone.
  int left = -1, top = -1, width = -1;
  keyboard->LineC(left, top, width, SDLK_RSHIFT);
  EXPECT_EQ(left, 485);
  EXPECT_EQ(top, 104);
  EXPECT_EQ(width, 43);
  keyboard->LineD(left, top, width, ',');
  EXPECT_EQ(left, 389);
  EXPECT_EQ(width, 43);  // a key of ordinary width leaves the width untouched
  keyboard->LineA(left, top, width, ',');  // not in the first row
  EXPECT_EQ(left, 389);
}

TEST_F(KeyboardTest, ThePressedKeyAndTheActiveShiftAreHighlighted) {
  auto* keyboard = window.Add<CKeyboard>(window.Root());
  // The frame has to run before the count, or the pixels would still show the state before the
  // last press or release.
  const auto highlighted = [&](const CRect& rect) {
    window.Frame();
    return window.Count(c_highlight, rect);
  };
  CRect q, shift;
  keyboard->KeyToRect('q', q);
  keyboard->KeyToRect(SDLK_LSHIFT, shift);
  window.PaintAll();
  EXPECT_EQ(highlighted(q), 0u);
  window.Press(c_q);
  EXPECT_GT(highlighted(q), 0u);
  window.Release(c_q);
  EXPECT_EQ(highlighted(q), 0u);

  window.Press(c_left_shift);
  window.Release(c_left_shift);
  EXPECT_GT(highlighted(shift), 0u);  // until the next character
  window.Press(c_q);
  window.Release(c_q);
  EXPECT_EQ(highlighted(shift), 0u);

  // The layout key shows the other layout's legends.
  const COrlamoImage letters = window.Picture();
  window.Press(c_left_layout);
  window.Release(c_left_layout);
  window.Frame();
  EXPECT_NE(window.Picture(), letters);
  window.Press(c_left_layout);
  window.Release(c_left_layout);
  window.Frame();
  EXPECT_EQ(window.Picture(), letters);
  TakeKeyEvents();
}

// The shift and caps states follow the physical keys, and a left Shift replaces a right one.
// Nothing is pushed into the queue, where a mirrored key would arrive a second time.
TEST_F(KeyboardTest, APhysicalKeyboardIsMirrored) {
  auto* keyboard = window.Add<CKeyboard>(window.Root());
  keyboard->OnKeyDownListen(SDLK_RSHIFT, 0);
  EXPECT_TRUE(keyboard->GetRightShift());
  keyboard->OnKeyDownListen(SDLK_LSHIFT, 0);
  EXPECT_TRUE(keyboard->GetLeftShift());
  EXPECT_FALSE(keyboard->GetRightShift());
  keyboard->OnKeyUpListen(SDLK_LSHIFT);
  EXPECT_FALSE(keyboard->GetLeftShift());
  keyboard->OnKeyDownListen(SDLK_CAPSLOCK, 0);
  EXPECT_TRUE(keyboard->GetCaps());
  keyboard->OnKeyUpListen(SDLK_CAPSLOCK);
  EXPECT_FALSE(keyboard->GetCaps());
  keyboard->OnKeyDownListen('Q', 0);  // folded to its key
  keyboard->OnKeyDownListen(SDLK_F1, 0);  // no key here: silent
  // Five key-downs give three sounds: neither F1 nor Caps Lock has a key on this keyboard.
  EXPECT_EQ(toolkit.Played(), (Strings{"keystroke", "keystroke", "keystroke"}));
  EXPECT_TRUE(TakeKeyEvents().empty());
}

}  // namespace
