/*
 * Switches the mouse pointer by handing SDL a new cursor on each change and freeing the previous
 * one. Set picks the route: a system cursor directly, or a bitmap built from the skin by LoadKept
 * or LoadCursersSize. Each route ends in MakeCurrent, which keeps the handle until the next change
 * or Release.
 */
#include "ui/CursorManager.h"

#include "ui/SkinManager.h"

std::unique_ptr<CCursorManager> CCursorManager::i_instance;

namespace {

bool IsSystem(TPointerType type) { return type >= POINTER_ARROW && type <= POINTER_HAND; }

bool IsSize(TPointerType type) { return type >= POINTER_SIZE_DIAGONAL_LEFT && type <= POINTER_SIZE_TOP_BOTTOM; }

bool HasVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// The caller owns the result. The type must be one with a skin picture, as SkinPicture returns
// null for the others.
CCostumCursor* Build(TPointerType type) {
  const COrlamoImage picture = CSkinManager::Instance().Get(CCursorManager::SkinPicture(type), CCursorManager::c_cursor_size);
  return new CCostumCursor(picture, CCursorManager::c_cursor_size, CCursorManager::c_cursor_size);
}

}  // namespace

CCursorManager& CCursorManager::Instance() {
  if (!i_instance) i_instance.reset(new CCursorManager());
  return *i_instance;
}

CCursorManager::~CCursorManager() {
  if (HasVideo()) Release();
}

const char* CCursorManager::SkinPicture(TPointerType type) {
  switch (type) {
    case POINTER_HAND_GRAB: return "drag_drop";
    case POINTER_DROP_DENIED: return "no_drag";
    case POINTER_TRASH: return "trash";
    case POINTER_SIZE_DIAGONAL_LEFT: return "cursor_left_diagonal";
    case POINTER_SIZE_DIAGONAL_RIGHT: return "cursor_right_diagonal";
    case POINTER_SIZE_LEFT_RIGHT: return "cursor_left_right";
    case POINTER_SIZE_TOP_BOTTOM: return "cursor_top_bottom";
    default: return nullptr;
  }
}

const CCostumCursor* CCursorManager::GetBitmap(TPointerType type) const {
  switch (type) {
    case POINTER_HAND_GRAB: return m_hand_grab.get();
    case POINTER_DROP_DENIED: return m_drop_denied.get();
    case POINTER_TRASH: return m_trash.get();
    default: return IsSize(type) ? m_size.get() : nullptr;
  }
}

void CCursorManager::Set(TPointerType type) {
  // From here on the type is a system pointer or has a picture, so the default branch below may
  // cast whatever is not a resize arrow to SDL's enum.
  if (!IsSystem(type) && !SkinPicture(type)) type = POINTER_ARROW;
  m_type = type;
  if (!HasVideo()) return;
  switch (type) {
    case POINTER_HAND_GRAB: LoadCursersHandGrab(); break;
    case POINTER_DROP_DENIED: LoadCursersHandDropDenying(); break;
    case POINTER_TRASH: LoadCursersTrash(); break;
    default:
      if (IsSize(type)) {
        LoadCursersSize(type);
      } else {
        MakeCurrent(SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(type)));
      }
  }
}

void CCursorManager::LoadCursersHandGrab() { LoadKept(m_hand_grab, POINTER_HAND_GRAB); }

void CCursorManager::LoadCursersHandDropDenying() { LoadKept(m_drop_denied, POINTER_DROP_DENIED); }

void CCursorManager::LoadCursersTrash() { LoadKept(m_trash, POINTER_TRASH); }

void CCursorManager::LoadKept(std::unique_ptr<CCostumCursor>& kept, TPointerType type) {
  if (!kept) kept.reset(Build(type));
  // A new SDL cursor even from a kept bitmap: MakeCurrent frees the one it replaces, so a handle
  // cannot be stored for later.
  MakeCurrent(kept->Create());
}

void CCursorManager::LoadCursersSize(TPointerType type) {
  if (!IsSize(type)) return;
  // Rebuilt each time, since one slot serves all four arrows and may hold another direction.
  m_size.reset(Build(type));
  MakeCurrent(m_size->Create());
}

void CCursorManager::MakeCurrent(SDL_Cursor* cursor) {
  SDL_Cursor* old = m_current;
  void (*release)(SDL_Cursor*) = m_release;
  m_current = cursor;
  m_release = &SDL_FreeCursor;
  // Shown before the old one goes, so the pointer never falls back to the default in between.
  if (m_current) SDL_SetCursor(m_current);
  // After a failed creation m_current is null and nothing was set above; the old cursor is still
  // freed, and SDL returns to its default.
  if (old && release) release(old);
}

void CCursorManager::Release() {
  if (m_current && m_release) m_release(m_current);
  // Cleared so that a second call, such as the destructor's, does not free the cursor again.
  m_current = nullptr;
  m_release = nullptr;
}
