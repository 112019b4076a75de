#pragma once
// CAreaButton: a button drawn from skin pictures, one per state (off or on, up or down), with an
// optional centred label and icon. It reports presses, releases, clicks and long clicks to its
// owner; held, it gives one long click after half a second and, with repetition, clicks that come
// faster the longer it is held.
#include <initializer_list>
#include <string>

#include "ui/Area.h"
#include "ui/Callback.h"
#include "ui/GivenText.h"

// 0 ignores presses, 1 toggles (each press flips the on state), 2 pushes.
enum TButtonBehaviour : int32_t {
  BUTTON_BEHAVIOUR_NONE = 0,
  BUTTON_BEHAVIOUR_TOGGLE = 1,
  BUTTON_BEHAVIOUR_PUSH = 2,
};

// Where a soft button puts its icon and label: 2 centres; see CAreaButtonSoft for the others.
enum TIconAlignment : int32_t {
  ICON_ALIGNMENT_LEFT = 0,
  ICON_ALIGNMENT_RIGHT_INSIDE = 1,
  ICON_ALIGNMENT_CENTRE = 2,
  ICON_ALIGNMENT_LEFT_TEXT = 3,
  ICON_ALIGNMENT_RIGHT = 4,
};

class CAreaButton : public CArea2 {
 public:
  static constexpr float c_long_click_time = 0.5f;

  // Takes the size of the skin picture "<skin name>_off_up" (or "_up"); 100 x 100 without one. The
  // window appends its device kind's suffix to the skin name; without a window it is used as given.
  CAreaButton(CArea2* parent, const std::string& skin_name, bool copy_background);

  // An empty function switches the report off.
  void SetOnDown(CCallback::TFunction function) { m_on_down.Set(std::move(function)); }
  void SetOnUp(CCallback::TFunction function) { m_on_up.Set(std::move(function)); }
  void SetOnClick(CCallback::TFunction function) { m_on_click.Set(std::move(function)); }
  void SetOnClickLong(CCallback::TFunction function) { m_on_click_long.Set(std::move(function)); }

  // Press and release as if clicked with the left button at (0, 0), for keys and stepping controls.
  void ClickDown();
  void ClickUp();

  // From outside: no sounds, no reports.
  void SetDown(bool down);
  bool GetDown() const { return m_down; }
  void SetOn(bool on);
  bool GetOn() const { return m_on; }
  void SetBehaviour(TButtonBehaviour behaviour) { m_behaviour = behaviour; }
  TButtonBehaviour GetBehaviour() const { return m_behaviour; }
  void SetRepetition(bool repetition) { m_repetition = repetition; }
  void SetLabel(const std::string& text, bool translate);
  const std::string& GetLabel() const { return m_label; }
  void SetIcon(const COrlamoImage& icon);
  void SetIconHeightRestriction(int height);
  void SetIconAlignment(TIconAlignment alignment) { m_icon_alignment = alignment; }
  void SetLabelAlignment(TIconAlignment alignment) { m_label_alignment = alignment; }
  // The mouse button of the last press that reached the press function.
  TMouseButton GetMouseButton() const { return m_mouse_button; }

  // The repeat stages by held time: the period, and a fresh accumulator when the period changes.
  static void SetRepeatTime(float& accumulator, float& period, float held);

  // Plays the sound of the state the button has just entered.
  virtual void PlaySound();

 protected:
  void OnMouseDown(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnMouseUp(const CPoint& point, bool& handled) override;
  void OnTimer(float period) override;
  void OnPaint(CTexture& view) override;
  void OnRelabel() override;

  const COrlamoImage& GetIcon() const { return m_icon; }
  TIconAlignment GetIconAlignment() const { return m_icon_alignment; }
  TIconAlignment GetLabelAlignment() const { return m_label_alignment; }
  int GetIconHeightRestriction() const { return m_icon_height_restriction; }

 private:
  // The skin picture of the current state, looked up on first need; null when the skin has none.
  const COrlamoImage* StateGlyph();
  const COrlamoImage* Lookup(const COrlamoImage*& glyph, std::initializer_list<const char*> suffixes);

  bool m_on = false;
  bool m_down = false;
  bool m_repetition = false;
  std::string m_label;
  CGivenText m_label_given;
  TIconAlignment m_label_alignment = ICON_ALIGNMENT_CENTRE;
  COrlamoImage m_icon;
  TIconAlignment m_icon_alignment = ICON_ALIGNMENT_CENTRE;
  int m_icon_height_restriction = -1;
  const COrlamoImage* m_glyph_off_up = nullptr;
  const COrlamoImage* m_glyph_off_down = nullptr;
  const COrlamoImage* m_glyph_on_up = nullptr;
  const COrlamoImage* m_glyph_on_down = nullptr;
  std::string m_skin_name;
  TButtonBehaviour m_behaviour = BUTTON_BEHAVIOUR_PUSH;
  CCallback m_on_down;
  CCallback m_on_up;
  CCallback m_on_click;
  CCallback m_on_click_long;
  float m_held_time = 0.0f;
  float m_repeat_accumulator = 0.0f;
  float m_repeat_period = 1.0f;
  bool m_long_click_fired = false;
  TMouseButton m_mouse_button = static_cast<TMouseButton>(-1);
};
