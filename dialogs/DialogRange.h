#pragma once
// CDialogRange: the modal popup in which a part editor asks for a DMX value range, a minimum and a
// maximum from 0 to 255, each in an up/down control. The focused control (white; the other grey)
// takes Up, Down and typed digits; Tab, Left and Right move between them, Enter on the minimum
// moves on to the maximum and Enter on the maximum confirms. The owner reads GetMin and GetMax in
// its OnClose when the result is 1.
#include <string>

#include "dialogs/TypedDigits.h"
#include "ui/Area.h"

class CAreaButtonSoft;
class CAreaCaptionBar;
class CAreaLabel;
class CAreaUpDownTriple;

class CDialogRange : public CArea2 {
 public:
  // 550 x 300, from 0 to 255, the minimum focused.
  explicit CDialogRange(CArea2* parent);

  void Set(unsigned int minimum, unsigned int maximum);
  unsigned int GetMin() const;
  unsigned int GetMax() const;
  // The caption, translated and upper-cased.
  void SetLabel(const std::string& text);
  // The focused up/down white, the other grey.
  void UpdateControls();

  void OnChange(CArea2* sender);
  static void WrapperChange(void* owner, CArea2* sender);
  static void WrapperUpDown(void* owner, CArea2* sender);

 protected:
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnTimer(float period) override;
  void OnResize() override;

 private:
  void Focus(CArea2* up_down);

  CAreaUpDownTriple* m_minimum = nullptr;
  CAreaUpDownTriple* m_maximum = nullptr;
  CAreaLabel* m_label_minimum = nullptr;
  CAreaLabel* m_label_maximum = nullptr;
  CAreaButtonSoft* m_ok = nullptr;
  CAreaButtonSoft* m_cancel = nullptr;
  CAreaCaptionBar* m_caption = nullptr;
  CTypedDigits m_typed;
};
