#include "ui/CursorManager.h"

std::unique_ptr<CCursorManager> CCursorManager::i_instance;

CCursorManager& CCursorManager::Instance() {
  if (!i_instance) i_instance.reset(new CCursorManager());
  return *i_instance;
}

CCursorManager::~CCursorManager() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) Release();
}

void CCursorManager::Set(TPointerType type) {
  if (type < 0 || type >= POINTER_COUNT) type = POINTER_ARROW;
  m_current = type;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  static constexpr SDL_SystemCursor c_system[POINTER_COUNT] = {
      SDL_SYSTEM_CURSOR_ARROW,     SDL_SYSTEM_CURSOR_HAND,    SDL_SYSTEM_CURSOR_IBEAM, SDL_SYSTEM_CURSOR_WAIT,
      SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_SIZEALL, SDL_SYSTEM_CURSOR_NO};
  SDL_Cursor*& cursor = m_cursors[static_cast<size_t>(type)];
  if (!cursor) cursor = SDL_CreateSystemCursor(c_system[type]);
  if (cursor) SDL_SetCursor(cursor);
}

void CCursorManager::Release() {
  for (SDL_Cursor*& cursor : m_cursors) {
    if (cursor) SDL_FreeCursor(cursor);
    cursor = nullptr;
  }
}
