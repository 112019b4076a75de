// The glyph button: states, reports, long clicks, repetition, sounds and skin pictures.
//
// A report may end in the deletion of the button (its owner removing it), so every handler
// finishes its own state first and touches nothing after its last report; where a second report
// follows the first, a deletion watch tells whether the button still exists.
#include "ui/AreaButton.h"

#include "ui/SkinManager.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"

namespace {

constexpr unsigned int c_glyph_size = 32;

}  // namespace

CAreaButton::CAreaButton(CArea2* parent, const std::string& skin_name, bool copy_background)
    : CArea2(parent, copy_background), m_skin_name(toolkit::AppendDeviceForButton(skin_name)) {
  SetClassName("CAreaButton");
  if (const COrlamoImage* glyph = Lookup(m_glyph_off_up, {"_off_up", "_up"})) SetWidthAndHeight(*glyph);
}

const COrlamoImage* CAreaButton::Lookup(const COrlamoImage*& glyph, std::initializer_list<const char*> suffixes) {
  for (const char* suffix : suffixes) {
    if (glyph) break;
    CSkinManager::Instance().Get(&glyph, m_skin_name + suffix, c_glyph_size);
  }
  return glyph;
}

const COrlamoImage* CAreaButton::StateGlyph() {
  if (!m_down) return m_on ? Lookup(m_glyph_on_up, {"_on_up", "_up"}) : m_glyph_off_up;
  return m_on ? Lookup(m_glyph_on_down, {"_on_down", "_down"}) : Lookup(m_glyph_off_down, {"_off_down", "_on_down", "_down"});
}

void CAreaButton::ClickDown() {
  bool handled = false;
  OnMouseDown(CPoint(0, 0), MOUSE_BUTTON_LEFT, handled);
}

void CAreaButton::ClickUp() {
  bool handled = false;
  OnMouseUp(CPoint(0, 0), handled);
}

void CAreaButton::SetDown(bool down) {
  if (down == m_down) return;
  m_down = down;
  OnResize();
  Invalidate();
}

void CAreaButton::SetOn(bool on) {
  if (on == m_on) return;
  m_on = on;
  Invalidate();
}

void CAreaButton::SetLabel(const std::string& text, bool translate) {
  m_label_given = {text, translate, false};
  const std::string label = m_label_given.Shown();
  if (label == m_label) return;
  m_label = label;
  Invalidate();
}

void CAreaButton::OnRelabel() {
  if (!m_label_given.translate) return;
  m_label = m_label_given.Shown();
  Invalidate();
}

void CAreaButton::SetIcon(const COrlamoImage& icon) {
  if (icon == m_icon) return;
  m_icon = icon;
  Invalidate();
}

void CAreaButton::SetIconHeightRestriction(int height) {
  if (height == m_icon_height_restriction) return;
  m_icon_height_restriction = height;
  Invalidate();
}

void CAreaButton::SetRepeatTime(float& accumulator, float& period, float held) {
  // Between 2 and 4 s the clicks come every quarter second, between the 1 s before and the 0.1 s after.
  const float stage = held > 8.0f ? 0.002f : held > 6.0f ? 0.05f : held > 4.0f ? 0.1f : held > 2.0f ? 0.25f : 1.0f;
  if (period == stage) return;
  period = stage;
  accumulator = 0.0f;
}

void CAreaButton::PlaySound() {
  toolkit::Play(m_down ? "hw_down" : "hw_up");
}

void CAreaButton::OnMouseDown(const CPoint&, TMouseButton button, bool& handled) {
  if (m_behaviour == BUTTON_BEHAVIOUR_NONE) return;
  handled = true;
  if (!GetEnabled()) return;
  if (!m_down) {
    m_held_time = 0.0f;
    m_down = true;
    OnResize();
    Invalidate();
    PlaySound();
  }
  if (m_behaviour == BUTTON_BEHAVIOUR_TOGGLE) {
    m_on = !m_on;
    Invalidate();
  }
  if (m_on_down.IsSet()) {
    m_mouse_button = button;
    m_on_down.Call(this);
  }
}

void CAreaButton::OnMouseUp(const CPoint&, bool& handled) {
  handled = true;
  const bool was_down = m_down;
  const bool click = was_down && !m_long_click_fired;
  m_long_click_fired = false;
  if (!was_down) return;
  m_down = false;
  OnResize();
  Invalidate();
  PlaySound();
  if (click) {
    bool deleted = false;
    CDeletionWatch watch(this, deleted);
    m_on_click.Call(this);
    if (deleted) return;
  }
  m_on_up.Call(this);
}

void CAreaButton::OnTimer(float period) {
  // A press held while the window keeps input back neither repeats nor turns long until it goes on.
  if (!m_down || toolkit::HoldsInput()) return;
  m_held_time += period;
  if (m_held_time >= c_long_click_time && !m_long_click_fired) {
    // Marked also without a long-click function: a long press never clicks on release.
    m_long_click_fired = true;
    bool deleted = false;
    CDeletionWatch watch(this, deleted);
    m_on_click_long.Call(this);
    if (deleted) return;
  }
  if (!m_repetition || m_held_time < c_long_click_time) return;
  SetRepeatTime(m_repeat_accumulator, m_repeat_period, m_held_time);
  m_repeat_accumulator += period;
  if (m_repeat_accumulator < m_repeat_period) return;
  // At most one click a frame, however short the period.
  m_repeat_accumulator -= m_repeat_period;
  m_on_click.Call(this);
}

void CAreaButton::OnPaint(CTexture& view) {
  // A state the skin has no picture for shows the off-up picture.
  const COrlamoImage* glyph = StateGlyph();
  if (!glyph) glyph = m_glyph_off_up;
  if (glyph) view.Blend(CPoint(0, 0), *glyph);
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  if (!m_label.empty()) {
    RenderTextToImage(view, m_label, GetColourFont(), CPoint(width / 2, height / 2), ALIGNMENT_CENTRE,
                      ALIGNMENT_CENTRE);
  }
  if (m_icon.GetWidth() != 0) {
    view.Blend(CPoint(width / 2 - m_icon.GetWidth() / 2, height / 2 - m_icon.GetHeight() / 2), m_icon);
  }
}
