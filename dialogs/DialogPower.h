#pragma once
// CDialogPower: shown while the program's exit button is held. Its bar fills in four seconds of
// timer ticks; a full bar asks the program to quit, again on every tick while the dialog stays
// open, so a refused quit is asked once more. The owner removes it (RemoveArea) when the button
// is released; it never sets a modal result, so its owner gets no OnClose for it.
#include "ui/Area.h"

class CAreaCaptionBar;
class CAreaLabel;
class CAreaProgressBar;

class CDialogPower : public CArea2 {
 public:
  static constexpr unsigned int c_width = 650;
  static constexpr unsigned int c_height = 250;
  // The time the exit button must be held, in seconds of timer ticks.
  static constexpr float c_hold_time = 4.0f;

  explicit CDialogPower(CArea2* parent);
  ~CDialogPower() override;

 protected:
  void OnTimer(float period) override;
  void OnResize() override;

 private:
  CAreaCaptionBar* m_caption;
  CAreaLabel* m_line1;
  CAreaLabel* m_line2;
  CAreaProgressBar* m_bar;
};
