// Input routing through the area tree: pointer events by hit testing and captures, keys by
// focus, user events, the timer tick, focus and captures themselves.
//
// A handler may delete the area that called it (through its holder's RemoveArea) and a popup may
// leave its slot while its own handler runs: the loops below index the children afresh on every
// step, look at the handled flag before anything else, and touch nothing after a hook.
#include <algorithm>

#include "ui/Area.h"
#include "ui/ToolkitServices.h"

namespace {

// A press outside an open dialog is refused audibly.
void PlayNegative() {
  toolkit::Play("negative");
}

}  // namespace

template <typename Call>
void CArea2::TopmostFirst(const CPoint& point, long finger, bool capture, bool& handled, Call call) {
  for (size_t i = m_children.size(); i-- > 0 && !handled;) {
    CArea2* child = ChildAt(i);
    if (!child || !child->Contains(point)) continue;
    if (capture) AddFinger(finger, child);
    call(child, point - child->GetTopLeft());
  }
}

void CArea2::MouseDown(long finger, const CPoint& point, TMouseButton button, bool& handled) {
  if (!m_visible) return;
  if (m_popup) {
    if (m_popup->Contains(point)) {
      m_popup->MouseDown(finger, point - m_popup->GetTopLeft(), button, handled);
    } else {
      PlayNegative();
    }
    return;
  }
  m_pressed_fingers.insert(finger);
  TopmostFirst(point, finger, true, handled,
               [&](CArea2* child, const CPoint& at) { child->MouseDown(finger, at, button, handled); });
  if (handled) return;
  m_pressed_fingers.erase(finger);
  RemoveFinger(finger);
  OnMouseDown(point, button, handled);
}

void CArea2::MouseWheel(long finger, const CPoint& point, int steps, bool& handled) {
  if (!m_visible) return;
  if (m_popup) {
    if (m_popup->Contains(point)) m_popup->MouseWheel(finger, point - m_popup->GetTopLeft(), steps, handled);
    return;
  }
  TopmostFirst(point, finger, true, handled,
               [&](CArea2* child, const CPoint& at) { child->MouseWheel(finger, at, steps, handled); });
  if (handled) return;
  RemoveFinger(finger);
  OnMouseWheel(point, steps, handled);
}

void CArea2::MouseClick(long finger, const CPoint& point, TMouseButton button, bool& handled) {
  if (!m_visible) return;
  if (m_popup) {
    if (m_popup->Contains(point)) m_popup->MouseClick(finger, point - m_popup->GetTopLeft(), button, handled);
    return;
  }
  TopmostFirst(point, finger, false, handled,
               [&](CArea2* child, const CPoint& at) { child->MouseClick(finger, at, button, handled); });
  if (!handled) OnMouseClick(point, button, handled);
}

void CArea2::MouseDblClick(long finger, const CPoint& point, TMouseButton button, bool& handled) {
  if (!m_visible) return;
  if (m_popup) {
    if (m_popup->Contains(point)) {
      m_popup->MouseDblClick(finger, point - m_popup->GetTopLeft(), button, handled);
    } else {
      PlayNegative();
    }
    return;
  }
  TopmostFirst(point, finger, false, handled,
               [&](CArea2* child, const CPoint& at) { child->MouseDblClick(finger, at, button, handled); });
  if (!handled) OnMouseDblClick(point, button, handled);
}

void CArea2::Gesture(const CPoint& point, bool& handled) {
  if (!m_visible) return;
  if (m_popup) {
    m_popup->Gesture(point - m_popup->GetTopLeft(), handled);
    return;
  }
  TopmostFirst(point, 0, false, handled, [&](CArea2* child, const CPoint& at) { child->Gesture(at, handled); });
  if (!handled) OnGesture(point, handled);
}

void CArea2::MouseMove(long finger, const CPoint& point) {
  if (!m_visible) return;
  if (m_popup) {
    m_popup->MouseMove(finger, point - m_popup->GetTopLeft());
    return;
  }
  if (CArea2* child = GetFinger(finger)) {
    child->MouseMove(finger, point - child->GetTopLeft());
    return;
  }
  OnMouseMove(point);
}

void CArea2::MouseUp(long finger, const CPoint& point, bool& handled) {
  if (!m_visible) return;
  const bool pressed = m_pressed_fingers.erase(finger) > 0;
  if (m_popup) {
    bool deleted = false;
    CDeletionWatch watch(this, deleted);
    m_popup->MouseUp(finger, point - m_popup->GetTopLeft(), handled);
    if (deleted || !pressed) return;
    // A popup opened during the press (a long click's dialog) takes the release, but the child that
    // took the press hears it too, or it would stay held.
    if (CArea2* child = GetFinger(finger)) {
      bool ended = false;
      child->MouseUp(finger, point - child->GetTopLeft(), ended);
    }
    return;
  }
  // The capture keeps the release even when the pointer has left the child; nothing else here hears it.
  if (CArea2* child = GetFinger(finger)) {
    child->MouseUp(finger, point - child->GetTopLeft(), handled);
    return;
  }
  TopmostFirst(point, finger, false, handled,
               [&](CArea2* child, const CPoint& at) { child->MouseUp(finger, at, handled); });
  if (!handled) OnMouseUp(point, handled);
}

TPointerType CArea2::DragOver(const CPoint& point, CArea2* dragged, bool& handled) {
  if (!m_visible) return POINTER_DROP_DENIED;
  if (m_popup) {
    if (!m_popup->Contains(point)) return POINTER_DROP_DENIED;
    return m_popup->DragOver(point - m_popup->GetTopLeft(), dragged, handled);
  }
  for (size_t i = 0; !handled && i < m_children.size(); ++i) {
    CArea2* child = m_children[i];
    if (!child->Contains(point)) continue;
    const TPointerType answer = child->DragOver(point - child->GetTopLeft(), dragged, handled);
    if (handled) return answer;
  }
  return OnDragOver(point, dragged, handled);
}

void CArea2::DragDrop(long finger, const CPoint& point, CArea2* dragged, bool& handled) {
  if (!m_visible) return;
  if (m_popup) {
    if (m_popup->Contains(point)) m_popup->DragDrop(finger, point - m_popup->GetTopLeft(), dragged, handled);
    return;
  }
  for (size_t i = 0; !handled && i < m_children.size(); ++i) {
    CArea2* child = m_children[i];
    if (!child->Contains(point)) continue;
    AddFinger(finger, child);
    child->DragDrop(finger, point - child->GetTopLeft(), dragged, handled);
  }
  if (handled) return;
  RemoveFinger(finger);
  OnDragDrop(point, dragged, handled);
}

// Keys go to the focused child (or the one the mouse last pressed), then once to each of its
// visible siblings, then to this area's own hook.
void CArea2::RouteKey(int key, bool& handled, void (CArea2::*route)(int, bool&), void (CArea2::*hook)(int, bool&)) {
  if (m_popup) {
    (m_popup->*route)(key, handled);
    return;
  }
  CArea2* target = m_focus ? m_focus : GetFinger(0);
  int skip = -1;
  if (target && target->GetVisible()) {
    skip = target->GetIndex();
    (target->*route)(key, handled);
  }
  for (size_t i = 0; !handled && i < m_children.size(); ++i) {
    if (static_cast<int>(i) != skip && m_children[i]->GetVisible()) (m_children[i]->*route)(key, handled);
  }
  if (!handled) (this->*hook)(key, handled);
}

void CArea2::KeyDown(int key, bool& handled) { RouteKey(key, handled, &CArea2::KeyDown, &CArea2::OnKeyDown); }

void CArea2::KeyUp(int key, bool& handled) { RouteKey(key, handled, &CArea2::KeyUp, &CArea2::OnKeyUp); }

// Unlike pointer events, a user event the popup leaves reaches the owner's children too: a
// shortcut reaches every visible screen and widget until one takes it.
void CArea2::UserEvent(int code, bool& handled) {
  if (!m_visible) return;
  if (m_popup && m_popup->GetVisible()) {
    m_popup->UserEvent(code, handled);
    if (handled) return;
  }
  for (size_t i = 0; !handled && i < m_children.size(); ++i) {
    if (m_children[i]->GetVisible()) m_children[i]->UserEvent(code, handled);
  }
  if (!handled) OnUserEvent(code, handled);
}

void CArea2::Timer(float period) {
  if (!m_retired.empty()) DeleteRetiredPopups();
  // Rebuilt below from what still wants ticks; a mark set meanwhile (a new child, a popup) stays.
  m_timer_below = false;
  bool deleted = false;
  CDeletionWatch watch(this, deleted);
  if (m_popup) {
    m_popup->Timer(period);
    if (m_popup && m_popup->m_modal_result != MODAL_RESULT_OPEN) {
      // Out of the slot first: a popup the hook opens stays open.
      CArea2* closing = m_popup;
      m_popup = nullptr;
      closing->m_owner = nullptr;
      OnClose(closing, closing->m_modal_result);
      delete closing;
      if (deleted) return;
      Invalidate();
    }
  }
  // The hook may end in the deletion of this area (a repeating button's owner removing it).
  if (m_timer_wanted) {
    OnTimer(period);
    if (deleted) return;
  }
  // A child that left the list during its tick leaves its place to the next one, which still ticks.
  // A child's tick may also end in the deletion of this area (a repeating button whose report
  // makes the owner remove the button's control).
  for (size_t i = 0; i < m_children.size();) {
    CArea2* child = m_children[i];
    if (child->m_timer_below) {
      child->Timer(period);
      if (deleted) return;
    }
    if (i < m_children.size() && m_children[i] == child) {
      if (child->m_timer_below) m_timer_below = true;
      ++i;
    }
  }
  if (m_timer_wanted || m_popup || !m_retired.empty()) m_timer_below = true;
}

void CArea2::DeliverInput(const std::function<void()>& route) {
  bool deleted = false;
  {
    CDeletionWatch watch(this, deleted);
    route();
  }
  if (!deleted) CloseFinishedPopups();
}

void CArea2::CloseFinishedPopups() {
  bool deleted = false;
  CDeletionWatch watch(this, deleted);
  // Innermost first, as the tick closes them.
  if (m_popup) {
    m_popup->CloseFinishedPopups();
    if (deleted) return;
  }
  if (m_popup && m_popup->m_modal_result != MODAL_RESULT_OPEN) {
    CArea2* closing = m_popup;
    RetirePopup();
    OnClose(closing, closing->m_modal_result);
    if (deleted) return;
    Invalidate();
  }
  // A child that an owner's hook removed leaves its place to the next one.
  for (size_t i = 0; i < m_children.size();) {
    CArea2* child = m_children[i];
    child->CloseFinishedPopups();
    if (deleted) return;
    if (i < m_children.size() && m_children[i] == child) ++i;
  }
}

void CArea2::SetFocus(long, CArea2* child) { SetFocus(child); }

void CArea2::SetFocus(CArea2* child) { m_focus = child; }

void CArea2::AddFinger(long finger, CArea2* child) {
  if (child) {
    m_fingers[finger] = child;
  } else {
    m_fingers.erase(finger);
  }
}

CArea2* CArea2::GetFinger(long finger) const {
  const auto it = m_fingers.find(finger);
  return it == m_fingers.end() ? nullptr : it->second;
}

void CArea2::RemoveFinger(const CArea2* child) {
  std::erase_if(m_fingers, [child](const auto& entry) { return entry.second == child; });
}

void CArea2::DragStart() {
  toolkit::OnDragStart(this);
}

CArea2* CArea2::GetArea(const CPoint& point, bool deep) {
  for (CArea2* child : m_children) {
    if (child->Contains(point)) return deep ? child->GetArea(point - child->GetTopLeft(), true) : child;
  }
  return this;
}

void CArea2::LoopBackOnMouseMove(const CPoint& point) {
  if (m_parent) m_parent->OnMouseMove(point);
}

void CArea2::OnMouseDown(const CPoint&, TMouseButton, bool&) {}
void CArea2::OnMouseMove(const CPoint&) {}
void CArea2::OnMouseUp(const CPoint&, bool&) {}
void CArea2::OnMouseDblClick(const CPoint&, TMouseButton, bool&) {}
void CArea2::OnMouseClick(const CPoint&, TMouseButton, bool&) {}
void CArea2::OnMouseWheel(const CPoint&, int, bool&) {}
void CArea2::OnDragDrop(const CPoint&, CArea2*, bool&) {}
TPointerType CArea2::OnDragOver(const CPoint&, CArea2*, bool&) { return POINTER_DROP_DENIED; }
void CArea2::OnGesture(const CPoint&, bool&) {}
void CArea2::OnKeyDown(int, bool&) {}
void CArea2::OnKeyUp(int, bool&) {}
// Nothing to do on a tick: the area stops asking for them.
void CArea2::OnTimer(float) { m_timer_wanted = false; }
void CArea2::OnUserEvent(int, bool&) {}
