#pragma once
// CDialogUnsigned: the modal popup that asks for one whole number between a minimum and a maximum,
// set with an up/down control, the Up and Down keys or typed digits. Up to three typed digits build
// one number; the fourth starts the next. The owner sets the limits before the value and reads
// GetValue() in its OnClose when the result is 1.
#include <string>

#include "ui/Area.h"

class CAreaButtonSoft;
class CAreaCaptionBar;
class CAreaUpDownDual;

class CDialogUnsigned : public CArea2 {
 public:
  // 400 x 250; the value lies within 1..32 until the owner sets other limits.
  explicit CDialogUnsigned(CArea2* parent);

  // The caption, in capitals: with translate a phrase of the program's in the selected language,
  // without it a text of the user's in its own words.
  void SetLabel(const std::string& text, bool translate);
  // A maximum below the value lowers it; a minimum above it raises it.
  void SetMin(unsigned int minimum);
  void SetMax(unsigned int maximum);
  // Cut to the current maximum; a value below the minimum is kept and reads as the minimum.
  void SetValue(unsigned int value);
  unsigned int GetValue() const;
  // Lets the up/down wrap from one limit to the other.
  void SetLoop(bool loop);

  void OnButtonChange(CArea2* sender);

 protected:
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnResize() override;

 private:
  CAreaUpDownDual* m_up_down = nullptr;
  CAreaButtonSoft* m_ok = nullptr;
  CAreaButtonSoft* m_cancel = nullptr;
  CAreaCaptionBar* m_caption = nullptr;
  // Digits typed into the current number, 0 to 2.
  unsigned int m_digits = 0;
};
