#pragma once
// The single owner of the mouse pointer's shape.
// Still missing: the skin's own pointer pictures; SDL's system cursors stand in for them.
#include <SDL.h>

#include <array>
#include <memory>

#include "ui/PointerType.h"

class CCursorManager {
 public:
  static CCursorManager& Instance();
  ~CCursorManager();

  // Shows that pointer; a type outside the table shows the arrow.
  void Set(TPointerType type);
  TPointerType Get() const { return m_current; }
  // Frees the SDL cursors; call before SDL_Quit, which invalidates them.
  void Release();

  static std::unique_ptr<CCursorManager> i_instance;

 private:
  CCursorManager() = default;
  std::array<SDL_Cursor*, POINTER_COUNT> m_cursors{};
  TPointerType m_current = POINTER_ARROW;
};
