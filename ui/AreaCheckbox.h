#pragma once
// CAreaCheckbox: a square check with a caption label beside it; every click is reported.
#include <string>

#include "ui/Area.h"
#include "ui/AreaLabel.h"
#include "ui/Callback.h"

// 1 and 2 are checked alike; 3 is partly checked and reads as not on. A click gives only 0 or 1.
enum TCheckBoxState : int32_t {
  CHECKBOX_UNCHECKED = 0,
  CHECKBOX_CHECKED = 1,
  CHECKBOX_CHECKED_TOO = 2,
  CHECKBOX_PARTLY = 3,
};

class CAreaCheckbox : public CArea2 {
 public:
  // 200 x 40 (doubled on retina); the label is shown only with show label.
  CAreaCheckbox(CArea2* parent, bool show_label);
  ~CAreaCheckbox() override;

  void SetOn(bool on);
  bool GetOn() const { return m_state == CHECKBOX_CHECKED || m_state == CHECKBOX_CHECKED_TOO; }
  void SetState(TCheckBoxState state);
  TCheckBoxState GetState() const { return m_state; }
  virtual void SetLabel(const std::string& text, bool translate);
  const std::string& GetLabel() const { return m_label->GetLabel(); }
  // 0: the check at the left, the label to its right; any other: the check at the right.
  void SetAlignment(TAlignment alignment);
  // The largest side of the check; both take effect at the next layout.
  void SetCheckMaxWidth(unsigned int width);
  const CRect& GetCheckRect() const { return m_check; }

  // Called after every click; the owner may delete the box.
  void SetOnChange(CCallback::TFunction function) { m_on_change.Set(std::move(function)); }
  // A click as with the left button at (0, 0); releases do nothing.
  void ClickDown();
  void ClickUp();

  // Draws the inside of the check: the brush when unchecked, else the glyph "check".
  void OnPaintCheck(CTexture& view, const CRect& inner);

 protected:
  // Every mouse button clicks; a disabled box swallows the press.
  void OnMouseDown(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnResize() override;
  void OnPaint(CTexture& view) override;

 private:
  COrlamoImage m_frame;
  CAreaLabel* m_label;
  TCheckBoxState m_state = CHECKBOX_UNCHECKED;
  CCallback m_on_change;
  unsigned int m_check_max_width;
  CRect m_check;
  TAlignment m_alignment = ALIGNMENT_LEFT;
};
