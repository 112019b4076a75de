#include "ui/CursorManager.h"

std::unique_ptr<CCursorManager> CCursorManager::i_instance;

namespace {

// Pointers 0 to 11 are SDL's system cursors of the same number.
bool SystemCursorOf(TPointerType type, SDL_SystemCursor& cursor) {
  switch (type) {
    case POINTER_HAND_GRAB: cursor = SDL_SYSTEM_CURSOR_HAND; return true;
    case POINTER_DROP_DENIED:
    case POINTER_TRASH: cursor = SDL_SYSTEM_CURSOR_NO; return true;
    case POINTER_SIZE_DIAGONAL_LEFT: cursor = SDL_SYSTEM_CURSOR_SIZENWSE; return true;
    case POINTER_SIZE_DIAGONAL_RIGHT: cursor = SDL_SYSTEM_CURSOR_SIZENESW; return true;
    case POINTER_SIZE_LEFT_RIGHT: cursor = SDL_SYSTEM_CURSOR_SIZEWE; return true;
    case POINTER_SIZE_TOP_BOTTOM: cursor = SDL_SYSTEM_CURSOR_SIZENS; return true;
    default:
      if (type < POINTER_ARROW || type > POINTER_HAND) return false;
      cursor = static_cast<SDL_SystemCursor>(type);
      return true;
  }
}

}  // namespace

CCursorManager& CCursorManager::Instance() {
  if (!i_instance) i_instance.reset(new CCursorManager());
  return *i_instance;
}

CCursorManager::~CCursorManager() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) Release();
}

void CCursorManager::Set(TPointerType type) {
  SDL_SystemCursor system = SDL_SYSTEM_CURSOR_ARROW;
  if (!SystemCursorOf(type, system)) type = POINTER_ARROW;
  m_current = type;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Cursor*& cursor = m_cursors[static_cast<size_t>(system)];
  if (!cursor) cursor = SDL_CreateSystemCursor(system);
  if (cursor) SDL_SetCursor(cursor);
}

void CCursorManager::Release() {
  for (SDL_Cursor*& cursor : m_cursors) {
    if (cursor) SDL_FreeCursor(cursor);
    cursor = nullptr;
  }
}
