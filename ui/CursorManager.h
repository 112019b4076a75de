#pragma once
// CCursorManager: the single owner of the mouse pointer's shape, switched while something is
// dragged. Pointers 0 to 11 are SDL's system cursors; the grabbing hand, the refused drop, the
// trash and the four resize arrows are two-colour cursors made from skin pictures.
#include <SDL.h>

#include <memory>

#include "ui/Cursor.h"
#include "ui/PointerType.h"

class CCursorManager {
 public:
  // The largest cursor bitmap made from a skin picture, and the size the picture is asked at.
  static constexpr unsigned int c_cursor_size = 32;

  static CCursorManager& Instance();
  // Without SDL's video (after SDL_Quit, which frees every cursor itself) nothing reaches SDL.
  ~CCursorManager();
  // It owns the SDL cursor: a copy would free it a second time.
  CCursorManager(const CCursorManager&) = delete;
  CCursorManager& operator=(const CCursorManager&) = delete;

  // Shows that pointer through a new SDL cursor, releasing the one before; a value outside the
  // table shows the arrow. Without SDL's video only the choice is recorded.
  void Set(TPointerType type);
  // What the last Set showed.
  TPointerType Get() const { return m_type; }
  // Make the cursor current, building its bitmap from the skin the first time.
  void LoadCursersHandGrab();
  void LoadCursersHandDropDenying();
  void LoadCursersTrash();
  // Builds the resize bitmap anew from the skin (1000 to 1003) and makes it current.
  void LoadCursersSize(TPointerType type);
  // Frees the current SDL cursor; the frame calls it before SDL_Quit.
  void Release();

  // The skin picture a pointer is drawn from; null for the system cursors.
  static const char* SkinPicture(TPointerType type);
  // The kept bitmaps (null until built); the resize bitmap is the last one built.
  const CCostumCursor* GetBitmap(TPointerType type) const;

  static std::unique_ptr<CCursorManager> i_instance;

 private:
  CCursorManager() = default;
  // Builds the kept bitmap from the skin when missing, then shows it.
  void LoadKept(std::unique_ptr<CCostumCursor>& kept, TPointerType type);
  void MakeCurrent(SDL_Cursor* cursor);

  SDL_Cursor* m_current = nullptr;
  void (*m_release)(SDL_Cursor*) = nullptr;  // none until the first cursor is set
  std::unique_ptr<CCostumCursor> m_hand_grab;
  std::unique_ptr<CCostumCursor> m_drop_denied;
  std::unique_ptr<CCostumCursor> m_trash;
  std::unique_ptr<CCostumCursor> m_size;
  TPointerType m_type = POINTER_ARROW;
};
