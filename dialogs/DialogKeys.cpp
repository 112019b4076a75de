/*
 * Turns Return and Escape into presses and releases of a dialog's two buttons, and reports whether
 * a button took the key.
 */
#include "dialogs/DialogKeys.h"

#include <SDL_keycode.h>

#include "ui/AreaButton.h"

namespace dialogkeys {

bool PressButtonForKey(int key, bool down, CAreaButton* confirm, CAreaButton* cancel) {
  CAreaButton* button = key == SDLK_RETURN ? confirm : key == SDLK_ESCAPE ? cancel : nullptr;
  if (!button) return false;
  if (down) {
    button->ClickDown();
  } else {
    button->ClickUp();
  }
  return true;
}

}  // namespace dialogkeys
