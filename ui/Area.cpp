#include "ui/Area.h"

#include <algorithm>

#include "ui/Texture.h"

void (*CArea2::i_on_drag_start)(CArea2*) = nullptr;
void (*CArea2::i_on_destroyed)(CArea2*) = nullptr;

CArea2::CArea2(CArea2* parent, const CRect& rect) : m_parent(parent), m_rect(rect) {
  if (m_parent) {
    m_parent->m_children.push_back(this);
    m_parent->Invalidate();
  }
}

CArea2::~CArea2() {
  // Children first, so whoever tracks an area hears of every deleted one.
  std::vector<CArea2*> children;
  children.swap(m_children);
  for (CArea2* child : children) {
    child->m_parent = nullptr;
    delete child;
  }
  if (i_on_destroyed) i_on_destroyed(this);
  if (m_parent) m_parent->Detach(this);
}

void CArea2::Detach(CArea2* child) {
  m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
  Invalidate();
}

void CArea2::SetWidthAndHeight(unsigned int width, unsigned int height) {
  m_rect.Init(m_rect.GetLeft(), m_rect.GetTop(), static_cast<int>(std::min(width, 65535u)),
              static_cast<int>(std::min(height, 65535u)));
  Invalidate();
  if (m_parent) m_parent->Invalidate();
}

void CArea2::SetPosition(const CPoint& position) {
  m_rect.SetTopLeft(position);
  Invalidate();
  if (m_parent) m_parent->Invalidate();
}

void CArea2::SetVisible(bool visible) {
  if (m_visible == visible) return;
  m_visible = visible;
  m_invalidated = true;
  if (m_parent) m_parent->Invalidate();
}

bool CArea2::GetInvalidatedRecursive() const {
  if (!m_visible) return false;
  if (m_invalidated) return true;
  return std::any_of(m_children.begin(), m_children.end(),
                     [](const CArea2* child) { return child->GetInvalidatedRecursive(); });
}

void CArea2::PaintRecursive(CTextureAdapter& view, const CPoint& origin, bool force) {
  if (!m_visible) return;
  const CPoint at = origin + GetPosition();
  if (force || m_invalidated) {
    CRect rect;
    rect.Init(at.GetX(), at.GetY(), m_rect.GetWidth(), m_rect.GetHeight());
    CTextureAdapter own(rect, view);
    if (m_rect.GetWidth() > 0 && m_rect.GetHeight() > 0) Paint(own);
    force = true;
  }
  m_invalidated = false;
  for (CArea2* child : m_children) child->PaintRecursive(view, at, force);
}

void CArea2::Paint(CTextureAdapter& view) {
  if (m_background.GetAlpha() != 0) view.Fill(m_background);
}

void CArea2::Resize(bool flag) {
  for (CArea2* child : m_children) child->Resize(flag);
  Invalidate();
}

void CArea2::Timer(float seconds) {
  for (CArea2* child : m_children) child->Timer(seconds);
}

bool CArea2::OnExit(bool&) { return false; }

bool CArea2::Exit(bool& handled) {
  for (CArea2* child : m_children) {
    if (child->Exit(handled)) {
      handled = true;
      return true;
    }
  }
  if (OnExit(handled)) {
    handled = true;
    return true;
  }
  return false;
}

void CArea2::OnUserEvent(int, bool&) {}

void CArea2::UserEvent(int code, bool& handled) {
  if (!m_visible) return;
  // The topmost child first, as it is the one the user sees.
  for (auto it = m_children.rbegin(); it != m_children.rend() && !handled; ++it) (*it)->UserEvent(code, handled);
  if (!handled) OnUserEvent(code, handled);
}

CArea2* CArea2::ChildAt(const CPoint& point) const {
  for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
    if ((*it)->m_visible && (*it)->m_rect.Contains(point)) return *it;
  }
  return nullptr;
}

void CArea2::MouseDown(long finger, const CPoint& point, TMouseButton button, bool& handled) {
  if (CArea2* child = ChildAt(point)) child->MouseDown(finger, point - child->GetPosition(), button, handled);
}

void CArea2::MouseMove(long finger, const CPoint& point) {
  if (CArea2* child = ChildAt(point)) child->MouseMove(finger, point - child->GetPosition());
}

void CArea2::MouseUp(long finger, const CPoint& point, bool& handled) {
  if (CArea2* child = ChildAt(point)) child->MouseUp(finger, point - child->GetPosition(), handled);
}

void CArea2::MouseDblClick(long finger, const CPoint& point, TMouseButton button, bool& handled) {
  if (CArea2* child = ChildAt(point)) child->MouseDblClick(finger, point - child->GetPosition(), button, handled);
}

void CArea2::MouseClick(long finger, const CPoint& point, TMouseButton button, bool& handled) {
  if (CArea2* child = ChildAt(point)) child->MouseClick(finger, point - child->GetPosition(), button, handled);
}

void CArea2::MouseWheel(long finger, const CPoint& point, int amount, bool& handled) {
  if (CArea2* child = ChildAt(point)) child->MouseWheel(finger, point - child->GetPosition(), amount, handled);
}

void CArea2::DragDrop(long finger, const CPoint& point, CArea2* from, bool& handled) {
  if (CArea2* child = ChildAt(point)) child->DragDrop(finger, point - child->GetPosition(), from, handled);
}

TPointerType CArea2::DragOver(const CPoint& point, CArea2* from, bool& handled) {
  if (CArea2* child = ChildAt(point)) return child->DragOver(point - child->GetPosition(), from, handled);
  return POINTER_ARROW;
}

void CArea2::Gesture(const CPoint& point, bool& handled) {
  if (CArea2* child = ChildAt(point)) child->Gesture(point - child->GetPosition(), handled);
}

void CArea2::KeyDown(int key, bool& handled) {
  for (auto it = m_children.rbegin(); it != m_children.rend() && !handled; ++it) {
    if ((*it)->m_visible) (*it)->KeyDown(key, handled);
  }
}

void CArea2::KeyUp(int key, bool& handled) {
  for (auto it = m_children.rbegin(); it != m_children.rend() && !handled; ++it) {
    if ((*it)->m_visible) (*it)->KeyUp(key, handled);
  }
}

void CArea2::BeginDrag() {
  if (i_on_drag_start) i_on_drag_start(this);
}
