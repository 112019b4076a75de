#pragma once
// What most dialogs share: a caption bar down the left edge and the buttons that close them. OK
// closes with 1 and Cancel with 2; Return presses OK and Escape presses Cancel (key down shows the
// button pressed, key up clicks it), each only where the dialog has that button. Each dialog makes
// these widgets in its own drawing order and keeps them in the members below.
#include "ui/Area.h"

class CAreaButtonSoft;
class CAreaCaptionBar;

class CDialogBase : public CArea2 {
 public:
  ~CDialogBase() override;

  // OK gives 1, Cancel 2; any other sender nothing.
  virtual void OnChange(CArea2* sender);

 protected:
  CDialogBase(CArea2* parent, const char* class_name, unsigned int width, unsigned int height);

  // A soft button with the label, translated, reporting its clicks to OnChange; not yet added.
  CAreaButtonSoft* NewButton(const char* label, bool copy_background = false);

  // Presses (down) or releases OK for Return and Cancel for Escape; true when the dialog has the
  // button the key stands for.
  bool PressButtonForKey(int key, bool down);
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;

  CAreaCaptionBar* m_caption = nullptr;
  CAreaButtonSoft* m_ok = nullptr;
  CAreaButtonSoft* m_cancel = nullptr;
};
