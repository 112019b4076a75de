#pragma once
// CArea2: a rectangle of the window with child areas; base of every screen, widget and dialog.
// Still missing: focus, popups with their dialogs, skins and the widget set.
#include <vector>

#include "core/Colour.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "ui/PointerType.h"

class CTextureAdapter;

// SDL's button numbers.
enum TMouseButton : int {
  MOUSE_BUTTON_NONE = 0,
  MOUSE_BUTTON_LEFT = 1,
  MOUSE_BUTTON_MIDDLE = 2,
  MOUSE_BUTTON_RIGHT = 3,
};

class CArea2 {
 public:
  // A child of the parent (which then owns it), or a root area without parent. New areas are
  // invalidated, so the next paint shows them.
  CArea2(CArea2* parent, const CRect& rect);
  virtual ~CArea2();
  CArea2(const CArea2&) = delete;
  CArea2& operator=(const CArea2&) = delete;

  CArea2* GetParent() const { return m_parent; }
  const std::vector<CArea2*>& GetChildren() const { return m_children; }
  // Position within the parent, and size.
  const CRect& GetRect() const { return m_rect; }
  CPoint GetPosition() const { return m_rect.GetTopLeft(); }
  unsigned int GetWidth() const { return static_cast<unsigned int>(m_rect.GetWidth()); }
  unsigned int GetHeight() const { return static_cast<unsigned int>(m_rect.GetHeight()); }
  void SetWidthAndHeight(unsigned int width, unsigned int height);
  void SetPosition(const CPoint& position);
  // Places the popups again after a size change; there are no popups yet.
  void UpdatePopupAreas() {}

  bool IsVisible() const { return m_visible; }
  void SetVisible(bool visible);
  void Invalidate() { m_invalidated = true; }
  bool IsInvalidated() const { return m_invalidated; }
  // Whether any visible area of the tree waits to be repainted.
  bool GetInvalidatedRecursive() const;
  // Paints every invalidated visible area (each with everything inside it; with force every
  // visible area) into the view, this area's parent origin lying at `origin`, and clears the marks.
  void PaintRecursive(CTextureAdapter& view, const CPoint& origin, bool force);

  // Lays the area out again and invalidates it, children first.
  virtual void Resize(bool flag);
  // The timer tick of the tree, with the nominal period in seconds.
  virtual void Timer(float seconds);
  // True, with handled set, when some area refuses to let the program quit.
  virtual bool Exit(bool& handled);
  // Through the visible tree until a handler sets the flag.
  virtual void UserEvent(int code, bool& handled);

  // Pointer and key input, routed to the topmost visible child under the point (with the point
  // made relative to it), or through the visible children for keys.
  virtual void MouseDown(long finger, const CPoint& point, TMouseButton button, bool& handled);
  virtual void MouseMove(long finger, const CPoint& point);
  virtual void MouseUp(long finger, const CPoint& point, bool& handled);
  virtual void MouseDblClick(long finger, const CPoint& point, TMouseButton button, bool& handled);
  virtual void MouseClick(long finger, const CPoint& point, TMouseButton button, bool& handled);
  virtual void MouseWheel(long finger, const CPoint& point, int amount, bool& handled);
  virtual void DragDrop(long finger, const CPoint& point, CArea2* from, bool& handled);
  virtual TPointerType DragOver(const CPoint& point, CArea2* from, bool& handled);
  virtual void Gesture(const CPoint& point, bool& handled);
  virtual void KeyDown(int key, bool& handled);
  virtual void KeyUp(int key, bool& handled);

  // Asks the window to track a drag from this area.
  void BeginDrag();

  // Filled in by the window: a drag starts from an area; an area is being deleted.
  static void (*i_on_drag_start)(CArea2* area);
  static void (*i_on_destroyed)(CArea2* area);

 protected:
  // Draws this area alone into a view of its own rectangle; the base fills the background.
  virtual void Paint(CTextureAdapter& view);
  virtual void OnUserEvent(int code, bool& handled);
  virtual bool OnExit(bool& handled);
  // The topmost visible child containing the point (relative to this area), or null.
  CArea2* ChildAt(const CPoint& point) const;

  CColour8 m_background{0, 0, 0, 0};

 private:
  void Detach(CArea2* child);

  CArea2* m_parent = nullptr;
  std::vector<CArea2*> m_children;
  CRect m_rect;
  bool m_visible = true;
  bool m_invalidated = true;
};
