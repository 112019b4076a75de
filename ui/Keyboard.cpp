/*
 * Turns presses on a drawn grid of keys into SDL key events and shows physical key strokes on the
 * same picture. A press is looked up by MouseToKey and becomes a layout switch, a shift toggle or
 * a pushed key-down; m_pressed then holds its code until OnMouseUp or a further press lets
 * ReleasePressed end it. UpdateKeys repaints m_key_image from the shift flags and one highlighted
 * key, so handlers change the flags first and call it afterwards.
 */
#include "ui/Keyboard.h"

#include <SDL.h>

#include "ui/KeyboardKeys.h"
#include "ui/SkinManager.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"

// OnMouseDown compares codes read from the key table with the class's own constants, so the two
// pairs have to stay equal.
static_assert(CKeyboard::c_left_num_abc == c_key_left_num_abc && CKeyboard::c_right_num_abc == c_key_right_num_abc);

namespace {

constexpr unsigned int c_height = 215;
// 215 * 0.93 is 199.95, cut to 199 rows, enough for the bottom keys, which end at row 193.
constexpr unsigned int c_key_image_height = static_cast<unsigned int>(c_height * 0.93);
constexpr unsigned int c_skin_size = 32;
const CColour8 c_band_colour(49, 61, 66, 255);

CRect KeyRect(const CKeyboardKey& key) { return CRect(key.left, key.top, key.right, key.bottom); }

bool IsShiftKey(int key) { return key == SDLK_LSHIFT || key == SDLK_RSHIFT; }

}  // namespace

CKeyboard::CKeyboard(CArea2* parent)
    : CArea2(parent, false), m_key_colour(64, 76, 80, 255), m_highlight_colour(88, 0, 83, 255) {
  SetClassName("CKeyboard");
  const SDL_Keymod modifiers = SDL_GetModState();
  m_left_shift = (modifiers & KMOD_LSHIFT) != 0;
  m_right_shift = (modifiers & KMOD_RSHIFT) != 0;
  m_caps = (modifiers & KMOD_CAPS) != 0;
  CSkinManager::Instance().Get(m_layout_image, "keyboard", c_skin_size);
  // The picture has to be loaded by now, because its width becomes that of the widget and then of
  // m_key_image.
  SetWidthAndHeight(m_layout_image.GetWidth(), c_height);
  m_key_image.Resize(GetWidth(), c_key_image_height, true);
  UpdateKeys(0);
}

bool CKeyboard::KeyToRect(int key, CRect& rect) const {
  for (const CKeyboardKey& k : c_keyboard_keys) {
    // Both layouts are searched whichever one is showing: 'q' and '1' give the same rectangle.
    if (k.letters == key || k.numbers == key) {
      rect = KeyRect(k);
      return true;
    }
  }
  return false;
}

bool CKeyboard::MouseToKey(const CPoint& point, int& key) const {
  for (const CKeyboardKey& k : c_keyboard_keys) {
    if (KeyRect(k).Contains(point)) {
      key = m_numeric_layout ? k.numbers : k.letters;
      return true;
    }
  }
  return false;
}

void CKeyboard::UpdateKeys(int key) {
  m_key_image.Fill(m_key_colour);
  CRect band;
  band.Init(0, 150, static_cast<int>(GetWidth()), 43);
  m_key_image.FillRect(c_band_colour, band);
  band.Init(7, 104, 43, 42);  // the left Shift place
  m_key_image.FillRect(c_band_colour, band);
  band.Init(389, 104, 140, 42);  // the three right keys of the third row
  m_key_image.FillRect(c_band_colour, band);
  CRect rect;
  if (key != 0 && KeyToRect(key, rect)) m_key_image.FillRect(m_highlight_colour, rect);
  // A shift key just switched off was highlighted by the line above as the pressed key, so it is
  // painted back in the plain colour here.
  if ((key == SDLK_LSHIFT || m_left_shift) && KeyToRect(SDLK_LSHIFT, rect))
    m_key_image.FillRect(m_left_shift ? m_highlight_colour : m_key_colour, rect);
  if ((key == SDLK_RSHIFT || m_right_shift) && KeyToRect(SDLK_RSHIFT, rect))
    m_key_image.FillRect(m_right_shift ? m_highlight_colour : m_key_colour, rect);
  // Blended last, so that the layout picture lies over the highlights instead of under them.
  m_key_image.Blend(CPoint(0, 0), m_layout_image);
  Invalidate();
}

void CKeyboard::Push(uint32_t type, int key, uint16_t modifiers) {
  SDL_Event event{};
  event.type = type;
  event.key.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  SDL_PushEvent(&event);
}

void CKeyboard::OnMouseDown(const CPoint& point, TMouseButton, bool& handled) {
  if (!GetEnabled()) return;
  int key = 0;
  if (MouseToKey(point, key)) {
    // A second finger's press ends the key still held, which could otherwise never come up.
    if (m_pressed != 0) ReleasePressed();
    if (key == c_left_num_abc || key == c_right_num_abc) {
      // The flag still names the layout being left, so the picture is picked before it flips.
      CSkinManager::Instance().Get(m_layout_image, m_numeric_layout ? "keyboard" : "keyboard2", c_skin_size);
      m_numeric_layout = !m_numeric_layout;
      Invalidate();
    } else if (key == SDLK_LSHIFT) {
      m_left_shift = !m_left_shift;
      m_right_shift = false;
    } else if (key == SDLK_RSHIFT) {
      m_right_shift = !m_right_shift;
      m_left_shift = false;
    } else {
      // Caps lock wins over shift. The value is taken before the flags are cleared: left Shift,
      // then q, then w sends q with KMOD_LSHIFT and w with 0.
      const uint16_t modifiers = m_caps ? KMOD_CAPS : m_left_shift ? KMOD_LSHIFT : m_right_shift ? KMOD_RSHIFT : 0;
      Push(SDL_KEYDOWN, key, modifiers);
      m_left_shift = false;
      m_right_shift = false;
    }
    // The release names this key wherever it lands, so that no key stays down in the field.
    m_pressed = key;
    toolkit::Play("keystroke");
    UpdateKeys(key);
    handled = true;
  }
  if (GetRectRelative().Contains(point)) handled = true;
}

void CKeyboard::OnMouseUp(const CPoint& point, bool& handled) {
  if (!GetEnabled()) return;
  if (m_pressed != 0) {
    ReleasePressed();
    UpdateKeys(0);
    handled = true;
  }
  if (GetRectRelative().Contains(point)) handled = true;
}

void CKeyboard::ReleasePressed() {
  // A shift press only toggled a flag and pushed no key-down, so it gets no key-up. Callers check
  // first that m_pressed is not 0.
  if (!IsShiftKey(m_pressed)) Push(SDL_KEYUP, m_pressed, m_caps || m_left_shift || m_right_shift ? KMOD_LSHIFT : 0);
  m_pressed = 0;
}

void CKeyboard::OnPaint(CTexture& view) { view.Draw(m_key_image); }

void CKeyboard::OnKeyDownListen(int key, int) {
  if (key == SDLK_LSHIFT) {
    m_left_shift = true;
    m_right_shift = false;
  } else if (key == SDLK_RSHIFT) {
    m_right_shift = true;
    m_left_shift = false;
  } else if (key == SDLK_CAPSLOCK) {
    m_caps = true;
  } else if (key >= 'A' && key <= 'Z') {
    // The table holds lower-case codes: 'Q' (81) becomes 'q' (113).
    key += 'a' - 'A';
  }
  CRect rect;
  if (key != SDLK_CAPSLOCK && KeyToRect(key, rect)) toolkit::Play("keystroke");
  UpdateKeys(key);
}

void CKeyboard::OnKeyUpListen(int key) {
  if (key == SDLK_LSHIFT) m_left_shift = false;
  if (key == SDLK_RSHIFT) m_right_shift = false;
  if (key == SDLK_CAPSLOCK) m_caps = false;
  UpdateKeys(0);
}

void CKeyboard::Line(unsigned int row, int& left, int& top, int& width, int key) const {
  // The rows' first keys in the key table.
  static constexpr size_t c_row_start[] = {0, 11, 21, 32, c_keyboard_keys.size()};
  // The row must be 0 to 3, since the entry after it bounds the loop: row 1 covers keys 11 to 20.
  for (size_t i = c_row_start[row]; i < c_row_start[row + 1]; ++i) {
    const CKeyboardKey& k = c_keyboard_keys[i];
    if (k.letters != key && k.numbers != key) continue;
    left = k.left;
    top = k.top;
    if (key == SDLK_BACKSPACE || key == SDLK_RETURN || IsShiftKey(key) || key == ' ') width = k.right - k.left;
    return;
  }
}
