#pragma once
// The single owner of the mouse pointer's shape.
// Still missing: the skin pictures of the grabbing hand, the refused drop, the trash and the four
// resize arrows; the nearest of SDL's system cursors stands in for each.
#include <SDL.h>

#include <array>
#include <memory>

#include "ui/PointerType.h"

class CCursorManager {
 public:
  static CCursorManager& Instance();
  ~CCursorManager();
  // It owns the SDL cursors: a copy would free them a second time.
  CCursorManager(const CCursorManager&) = delete;
  CCursorManager& operator=(const CCursorManager&) = delete;

  // Shows that pointer; a value outside the table shows the arrow.
  void Set(TPointerType type);
  TPointerType Get() const { return m_current; }
  // Frees the SDL cursors; call before SDL_Quit, which invalidates them.
  void Release();

  static std::unique_ptr<CCursorManager> i_instance;

 private:
  CCursorManager() = default;
  std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> m_cursors{};
  TPointerType m_current = POINTER_ARROW;
};
