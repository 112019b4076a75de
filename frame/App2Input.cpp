// Event polling: keys, pointer and touch, clicks, drag and drop, gestures, user events and quit.
#include <algorithm>
#include <cmath>

#include "core/Coordinate.h"
#include "frame/App2.h"
#include "proxy/ProxyBuilder.h"
#include "ui/Area.h"
#include "ui/CursorManager.h"

namespace {

// Turns SDL's events into calls on the root area. PollEvents stamps each input event with its time
// and gives it to m_input as a closure; the closure runs Dispatch, which sends it through
// HandleInput to the key, pointer, touch or gesture code. User events posted meanwhile are
// collected and follow as inputs of their own. A quit takes a separate path that overtakes queued
// input. Modifier flags, the last key, the mouse position, the drag and the previous click live on
// between events, so events must be handled in their order.
constexpr uint16_t c_shortcut_modifiers = KMOD_CTRL | KMOD_GUI;  // 0x0CC0

struct TShortcut {
  int key;
  int code;
};
// Each key is paired with the user event code it posts: Ctrl+C posts 5. A code added here must
// also be in IsPassedUserEvent, or HandleInput drops the event.
constexpr TShortcut c_shortcuts[] = {{'a', 10}, {'c', 5}, {'s', 13}, {'v', 6}, {'x', 4}, {'y', 9}, {'z', 8}};

bool IsPassedUserEvent(int code) {
  switch (code) {
    case 2: case 3: case 4: case 5: case 6: case 8: case 9: case 10: case 11: case 13:
      return true;
    default:
      return false;
  }
}

// The shifted character of a key of the US layout; 0 when the key has none.
int ShiftedCharacter(int key) {
  static constexpr char c_plain[] = "',-./0123456789;=[\\]";
  static constexpr char c_shifted[] = "\"<_>?)!@#$%^&*(:+{|}";
  // The strings pair by position and must stay equally long: '2' is at index 7 of the first, '@'
  // at index 7 of the second.
  for (size_t i = 0; c_plain[i]; ++i) {
    if (c_plain[i] == key) return static_cast<unsigned char>(c_shifted[i]);
  }
  return 0;
}

// Keypad keys in SDL's order, divide to period, and the characters they type.
constexpr char c_keypad_characters[] = "/*-+\r1234567890.";
constexpr int c_keypad_count = SDLK_KP_PERIOD - SDLK_KP_DIVIDE + 1;
// Keypad keys index the string directly, so it needs one character for each of the 16 keys; the 1
// taken off is the closing null.
static_assert(c_keypad_count == sizeof(c_keypad_characters) - 1);

bool IsKeypad(int key) { return key >= SDLK_KP_DIVIDE && key <= SDLK_KP_PERIOD; }

// Release time test shared by clicks and taps; the first release has no previous one.
bool IsDouble(uint64_t now, int64_t& previous_ticks, CPoint& previous_point, int64_t maximum,
              uint32_t maximum_distance, const CPoint& point) {
  const bool first = previous_ticks < 0;
  // For a first release this wraps to a meaningless number, which `first` keeps out of the result.
  const uint64_t elapsed = now - static_cast<uint64_t>(previous_ticks);
  previous_ticks = static_cast<int64_t>(now);
  const bool twice =
      !first && elapsed <= static_cast<uint64_t>(maximum) && previous_point.Distance(point) <= maximum_distance;
  // Keeps a third release from pairing with the second: at ticks 5000, 5200 and 5400 on one spot
  // with a maximum of 300, the answers are false, true, false, since 5400 - 0 exceeds the maximum.
  if (twice) previous_ticks = 0;
  previous_point = point;
  return twice;
}

}  // namespace

int CApp2::ConvertCasing(int key, bool shift, bool caps, bool) {
  if (key == SDLK_TAB) return key;
  if (key >= 0 && key < 256) {
    // Latin-1 small letters (à to þ, not the division sign) have their capitals 32 codes lower.
    const bool latin1 = key >= 0xE0 && key <= 0xFE && key != 0xF7;
    const bool letter = (key >= 'a' && key <= 'z') || latin1;
    const int capital = key - 32;
    if (!shift) return (letter && caps) ? capital : key;
    // Shift and caps lock cancel each other for letters: 'a' gives 'A' with either and 'a' with
    // both. Caps lock leaves digits and signs alone.
    if (letter) return caps ? key : capital;
    if (int shifted = ShiftedCharacter(key)) return shifted;
    return key;
  }
  if (IsKeypad(key)) {
    const int character = static_cast<unsigned char>(c_keypad_characters[key - SDLK_KP_DIVIDE]);
    if (!shift) return character;
    // Shift on the keypad follows the main keys: 7 gives '&'. Characters without a shifted
    // partner, such as '+' and return, stay as they are.
    const int shifted = ShiftedCharacter(character);
    return shifted ? shifted : character;
  }
  return key;
}

// Codes below 256 count as characters unchanged, control codes included. A keypad key is replaced
// in place by its character; any other key keeps its value and is reported as no character.
void CApp2::ConvertNumpad(int& key, bool, bool& isCharacter) {
  isCharacter = true;
  if (key >= 0 && key < 256) return;
  if (IsKeypad(key)) {
    key = static_cast<unsigned char>(c_keypad_characters[key - SDLK_KP_DIVIDE]);
    return;
  }
  isCharacter = false;
}

// Modifiers besides control and GUI do not matter: Ctrl+Shift+Z posts 8 just as Ctrl+Z does.
// `handled` is set on a match and otherwise left as it came.
void CApp2::ParseShortcuts(int key, int modifiers, bool& handled) const {
  if (!(modifiers & c_shortcut_modifiers)) return;
  const int lower = (key >= 'A' && key <= 'Z') ? key - 'A' + 'a' : key;
  for (const auto& shortcut : c_shortcuts) {
    if (shortcut.key == lower) {
      PostUserEvent(shortcut.code);
      handled = true;
      return;
    }
  }
}

// SDL gives finger positions as fractions from 0 to 1. They are scaled by the display mode's size,
// so 0.5 on a mode 1920 wide gives 960. If the mode cannot be read, the answer is (0, 0).
CPoint CApp2::ConvertTouchToMousePoint(float x, float y) const {
  SDL_DisplayMode mode{};
  const int got = (i_resizable && i_window) ? SDL_GetWindowDisplayMode(i_window, &mode)
                                            : SDL_GetCurrentDisplayMode(0, &mode);
  if (got != 0) return CPoint(0, 0);
  return CPoint(static_cast<int>(std::trunc(x * static_cast<float>(mode.w))),
                static_cast<int>(std::trunc(y * static_cast<float>(mode.h))));
}

bool CApp2::GetCtrl() {
  const CApp2* app = Running();
  return app && app->i_ctrl;
}

bool CApp2::GetShift() {
  const CApp2* app = Running();
  return app && app->i_shift;
}

bool CApp2::GetAlt() {
  const CApp2* app = Running();
  return app && app->i_alt;
}

bool CApp2::IsDoubleClick(const CPoint& point) {
  CApp2* app = Running();
  return app && app->DoubleClicked(point, app->i_get_ticks());
}

bool CApp2::IsDoubleTap(const CPoint& point) {
  CApp2* app = Running();
  return app && app->DoubleTapped(point, app->i_get_ticks());
}

// Asking also records the release, so ask once for each: after a single click, a second call for
// the same release would find no time and no distance between them and report a double.
bool CApp2::DoubleClicked(const CPoint& point, uint64_t ticks) {
  return IsDouble(ticks, i_previous_double_click_ticks, i_previous_double_click_point, i_maximum_double_click_ticks, 19,
                  point);
}

// A second tap may land up to 99 away, where a click allows 19. Taps and clicks keep separate
// records, so a tap never pairs with a click.
bool CApp2::DoubleTapped(const CPoint& point, uint64_t ticks) {
  return IsDouble(ticks, i_previous_double_tap_ticks, i_previous_double_tap_point, i_maximum_double_tap_ticks, 99,
                  point);
}

void CApp2::DragStart(CArea2* area) {
  if (CApp2* app = Running()) app->BeginDrag(area);
}

// Only arms the drag: DragMove makes it active once the pointer has travelled far enough. The
// origin (0, 0) means that no starting point is recorded yet.
void CApp2::BeginDrag(CArea2* area) {
  i_drag_from_area = area;
  i_drag_origin = CPoint(0, 0);
  i_drag_is_active = false;
}

bool CApp2::GetDragIsActive() {
  const CApp2* app = Running();
  return app && app->i_drag_is_active;
}

CArea2* CApp2::GetDragFromArea() {
  const CApp2* app = Running();
  return app ? app->i_drag_from_area : nullptr;
}

void CApp2::EndDrag() {
  i_drag_is_active = false;
  i_drag_from_area = nullptr;
  CCursorManager::Instance().Set(POINTER_ARROW);
}

void CApp2::OnAreaDestroyed(CArea2* area) {
  // Without this the drag would keep a pointer to a deleted area, which DragMove and HandleMouseUp
  // would then pass on.
  if (area == i_drag_from_area) EndDrag();
}

void CApp2::DragMove() {
  if (!i_drag_from_area) return;
  // A drag passes through three stages, one for each move at most. If the first move records (100,
  // 100), one to (105, 100) is too short, one to (106, 100) makes the drag active, and DragOver is
  // first called on the move after that.
  if (i_drag_is_active) {
    bool handled = false;
    const TPointerType type = m_root ? m_root->DragOver(m_mouse, i_drag_from_area, handled) : POINTER_ARROW;
    CCursorManager::Instance().Set(type);
  } else if (i_drag_origin == CPoint(0, 0)) {
    i_drag_origin = m_mouse;
  } else if (i_drag_origin.Distance(m_mouse) > 5) {
    i_drag_is_active = true;
  }
}

// The order is release, click or double click, then drop. HandleInput has checked m_root before
// the call. The drop is sent for any armed drag, even one that never became active.
void CApp2::HandleMouseUp(const CPoint& point, int button, uint64_t ticks) {
  bool handled = false;
  m_root->MouseUp(0, point, handled);
  handled = false;
  if (DoubleClicked(point, ticks)) {
    m_root->MouseDblClick(0, point, static_cast<TMouseButton>(button), handled);
  } else {
    m_root->MouseClick(0, point, static_cast<TMouseButton>(button), handled);
  }
  // The release may have deleted the dragged area; the deletion hook then ended the drag.
  if (i_drag_from_area && m_root) {
    handled = false;
    m_root->DragDrop(0, point, i_drag_from_area, handled);
    EndDrag();
  }
}

void CApp2::HandleFingerUp(long finger, float x, float y, uint64_t ticks) {
  bool handled = false;
  const CPoint point = ConvertTouchToMousePoint(x, y);
  m_root->MouseUp(finger, point, handled);
  handled = false;
  // A single tap sends only MouseUp from here; just the second of a pair adds a click call, always
  // as the left button.
  if (DoubleTapped(point, ticks)) m_root->MouseDblClick(finger, ConvertTouchToMousePoint(x, y), MOUSE_BUTTON_LEFT, handled);
}

void CApp2::HandleKey(const SDL_KeyboardEvent& event, bool down) {
  int key = event.keysym.sym;
  const int modifiers = event.keysym.mod;
  switch (key) {
    case SDLK_LCTRL: case SDLK_RCTRL: i_ctrl = down; break;
    case SDLK_LSHIFT: case SDLK_RSHIFT: i_shift = down; break;
    case SDLK_LALT: case SDLK_RALT: i_alt = down; break;
    default: break;
  }
  bool handled = false;
  // Shortcuts are matched on the key as SDL names it, before shift and caps lock change it. A
  // match does not stop the key: KeyDown still follows, with `handled` already true.
  if (down && m_root) ParseShortcuts(key, modifiers, handled);
  key = (key == SDLK_AC_BACK) ? 27
                              : ConvertCasing(key, (modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CAPS) != 0,
                                              (modifiers & KMOD_NUM) != 0);
  // Kept after conversion, so that HandleText can recognise the text event of the same key press
  // and not deliver its character twice.
  if (down) m_last_key_typed = key;
  if (!m_root) return;
  if (down) {
    m_root->KeyDown(key, handled);
  } else {
    m_root->KeyUp(key, handled);
  }
}

void CApp2::HandleText(const char* text) {
  for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text); *at;) {
    // One UTF-8 character; ASCII always comes with its key.
    int length = *at < 0x80 ? 1 : *at < 0xE0 ? 2 : *at < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte. For é, bytes C3 A9, the length is 2, C3 &
    // 1F gives 3, and the next byte makes (3 << 6) | 29 = E9, all in hexadecimal.
    int code = length == 1 ? *at : *at & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
      if ((at[i] & 0xC0) != 0x80) {
        // A broken character ends before the byte that does not fit, and its code 0 is skipped
        // below. Reading resumes at that byte, so a text cut short stops at its closing null.
        length = i;
        code = 0;
        break;
      }
      code = (code << 6) | (at[i] & 0x3F);
    }
    at += length;
    if (code < 0xA0) continue;
    if (code == m_last_key_typed) {
      // Cleared so that one key press swallows one character; the same character arriving later as
      // text alone is delivered.
      m_last_key_typed = 0;
      continue;
    }
    if (!m_root) continue;
    bool handled = false;
    m_root->KeyDown(code, handled);
    handled = false;
    // Text has no release event, so the key goes up at once. m_root is tested again because
    // KeyDown may have changed it.
    if (m_root) m_root->KeyUp(code, handled);
  }
}

bool CApp2::ProxyHoldsInput() const { return i_proxy && i_proxy->HoldsInput(); }

bool CApp2::HoldsInput() const { return !m_input.Empty() || ProxyHoldsInput(); }

// The quit test stands last because it may pump SDL's events; it is left out when an earlier
// answer is already true.
bool CApp2::InputWaits() { return m_quit || ProxyHoldsInput() || QuitWaits(false); }

// Sets no timer, so it must be called repeatedly while input is held. Once the proxy lets go, the
// pointer from before the wait comes back.
void CApp2::ShowWaitPointer() {
  CCursorManager& cursors = CCursorManager::Instance();
  if (!ProxyHoldsInput()) {
    m_held_since.reset();
    if (m_pointer_before_wait) cursors.Set(*m_pointer_before_wait);
    m_pointer_before_wait.reset();
    return;
  }
  const uint64_t now = i_get_ticks();
  if (!m_held_since) m_held_since = now;
  // A saved pointer means the wait pointer is already up; saving again would store POINTER_WAIT as
  // the one to restore.
  if (m_pointer_before_wait || now - *m_held_since <= c_wait_pointer_ms) return;
  m_pointer_before_wait = cursors.Get();
  cursors.Set(POINTER_WAIT);
}

// Looks at most once every c_quit_look_ms unless `now` is set, so it can be asked between events.
// A quit once seen stays seen until OnQuit clears it.
bool CApp2::QuitWaits(bool now) {
  const uint64_t ticks = SDL_GetTicks64();
  if (m_quit_seen || (!now && ticks - m_quit_looked < c_quit_look_ms)) return m_quit_seen;
  m_quit_looked = ticks;
  // SDL_HasEvent searches only SDL's own queue, so the system's events have to be gathered first.
  SDL_PumpEvents();
  m_quit_seen = SDL_HasEvent(SDL_QUIT);
  return m_quit_seen;
}

void CApp2::OnQuit() {
  m_quit_seen = false;
  bool handled = false;
  // Exit answering true keeps the program running; without a root area the quit is accepted at
  // once.
  m_quit = m_root ? !m_root->Exit(handled) : true;
  // Drops repeated requests too, or a quit just refused would be asked again.
  SDL_FlushEvent(SDL_QUIT);
  // SDL's end-of-poll marker would otherwise hide the events queued after it next frame.
  SDL_FlushEvent(SDL_POLLSENTINEL);
  // Input not handed over yet was never shown: it ends with the program.
  if (m_quit) m_input.Drop();
}

void CApp2::PollEvents() {
  // A quit asked behind queued input (SIGTERM, the window closed) is heard before it, so that the
  // program ends whatever waits; the input kept while a step was on its way goes first.
  if (!QuitWaits(true)) {
    m_input.Release();
    SDL_Event event;
    // Testing before each event lets a quit overtake a long queue. Events not taken yet stay in
    // SDL's queue, for the next poll if the quit is refused.
    while (!QuitWaits(false) && SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT:
          OnQuit();
          return;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_RESIZED) {
            i_resize_screen_resolution = true;
            i_screen_resolution = TScreenResolution{event.window.data1, event.window.data2};
          }
          // The window system may have dropped what was shown (a picture presented before the window
          // was mapped, or one uncovered): present the whole picture again, as nothing else changes.
          if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN) m_present_pending = true;
          break;
        case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT: case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: case SDL_MOUSEWHEEL: case SDL_FINGERDOWN: case SDL_FINGERMOTION: case SDL_FINGERUP:
        case SDL_MULTIGESTURE: case SDL_USEREVENT: {
          // Taken on arrival, so that two clicks held back and delivered together are still timed
          // by when they were made.
          const uint64_t ticks = i_get_ticks();
          // The event is captured by copy, since the loop overwrites its variable with the next
          // one.
          m_input.Take([this, event, ticks] { Dispatch(event, ticks); });
          break;
        }
        default:
          break;
      }
    }
  }
  if (QuitWaits(true)) OnQuit();
}

void CApp2::Dispatch(const SDL_Event& event, uint64_t ticks) {
  std::vector<SDL_Event> posted;
  m_posted = &posted;
  // What one input changes is one step of the history, whatever the screens send for it.
  const CProxy::COneStep one_step(i_proxy);
  if (m_root) {
    m_root->DeliverInput([&] { HandleInput(event, ticks); });
  } else {
    HandleInput(event, ticks);
  }
  // `posted` is local, so the pointer to it must not outlive the input.
  m_posted = nullptr;
  std::vector<CHeldInput::TInput> next;
  // Posted events keep the time of the input that caused them. Each runs through Dispatch, so
  // whatever it posts in turn is collected the same way.
  for (const SDL_Event& user : posted) next.push_back([this, user, ticks] { Dispatch(user, ticks); });
  m_input.TakeNext(std::move(next));
}

void CApp2::HandleInput(const SDL_Event& event, uint64_t ticks) {
  bool handled = false;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key, event.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (!m_root) break;
      m_mouse = CPoint(event.motion.x, event.motion.y);
      m_root->MouseMove(0, m_mouse);
      // Comes after m_mouse is updated, since the drag measures its distance from there.
      DragMove();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (m_root) {
        m_root->MouseDown(0, CPoint(event.button.x, event.button.y), static_cast<TMouseButton>(event.button.button),
                          handled);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (m_root) HandleMouseUp(CPoint(event.button.x, event.button.y), event.button.button, ticks);
      break;
    case SDL_MOUSEWHEEL:
      // The wheel acts at the last mouse position, kept from the motion events.
      if (m_root) m_root->MouseWheel(0, m_mouse, event.wheel.y, handled);
      break;
    case SDL_FINGERDOWN:
      if (m_root) {
        m_root->MouseDown(static_cast<long>(event.tfinger.fingerId),
                          ConvertTouchToMousePoint(event.tfinger.x, event.tfinger.y), MOUSE_BUTTON_LEFT, handled);
      }
      break;
    case SDL_FINGERMOTION:
      if (m_root) {
        m_root->MouseMove(static_cast<long>(event.tfinger.fingerId),
                          ConvertTouchToMousePoint(event.tfinger.x, event.tfinger.y));
      }
      break;
    case SDL_FINGERUP:
      if (m_root) HandleFingerUp(static_cast<long>(event.tfinger.fingerId), event.tfinger.x, event.tfinger.y, ticks);
      break;
    case SDL_MULTIGESTURE:
      // Only three-finger gestures are passed on. Their centre is a fraction of the root area's
      // size: 0.25 on a width of 1000 gives 250.
      if (m_root && event.mgesture.numFingers == 3) {
        const CCoordinate centre(event.mgesture.x, event.mgesture.y);
        const CPoint point(static_cast<int>(centre.GetX() * static_cast<float>(m_root->GetWidth())),
                           static_cast<int>(centre.GetY() * static_cast<float>(m_root->GetHeight())));
        m_root->Gesture(point, handled);
      }
      break;
    case SDL_USEREVENT:
      if (m_root && IsPassedUserEvent(event.user.code)) m_root->UserEvent(event.user.code, handled);
      break;
    default:
      break;
  }
}
