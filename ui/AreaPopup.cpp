// Popups (a modal child over its owner), the question whether the program may quit, and the
// system text input.
#include <SDL.h>

#include <algorithm>

#include "ui/Area.h"

void CArea2::AddPopup(CArea2* popup, bool fill_owner) {
  if (!popup || popup == m_popup) return;
  // The open popup closes with whatever result it has; so would one its OnClose opens instead.
  while (m_popup) {
    CArea2* old = m_popup;
    RetirePopup();
    OnClose(old, old->m_modal_result);
  }
  m_retired.erase(std::remove(m_retired.begin(), m_retired.end(), popup), m_retired.end());
  m_popup = popup;
  popup->m_owner = this;
  m_popup_fills_owner = fill_owner;
  MarkTimerPath();
  DrawPopupWindow();
  popup->SetVisible(m_visible);
}

void CArea2::DrawPopupWindow() {
  if (!m_popup) return;
  if (m_popup_fills_owner) {
    CRect whole;
    whole.Init(0, 0, static_cast<int>(std::min(m_width, 65535u)), static_cast<int>(std::min(m_height, 65535u)));
    m_popup->SetRect(whole);
    return;
  }
  // Unsigned on purpose: an owner lower than 20 pixels sets no limit.
  if (m_popup->m_height > m_height - 20u) m_popup->SetHeight(m_height - 20u);
  const int64_t x = int64_t{m_width / 2} - int64_t{m_popup->m_width / 2};
  const int64_t y = int64_t{m_height / 2} - int64_t{m_popup->m_height / 2};
  m_popup->SetTopLeft(CPoint(static_cast<int>(std::max<int64_t>(x, INT32_MIN)),
                             static_cast<int>(std::max<int64_t>(y, INT32_MIN))));
}

void CArea2::OnClose(CArea2*, TModalResult) {}

bool CArea2::Exit(bool& veto) {
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->OnExit(veto);
  if (!veto) OnExit(veto);
  return veto;
}

void CArea2::OnExit(bool&) {}

void CArea2::ShowKeyboard(bool show) {
  m_keyboard = show;
  if (show) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}
