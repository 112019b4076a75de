#pragma once
// CDialogProgress: a caption, a progress bar the owner feeds, and an optional "Cancel". The owner
// ends it with Close (result 1); Cancel, or Escape while there is a Cancel button, gives 2.
#include <string>

#include "ui/Area.h"

class CAreaButtonSoft;
class CAreaCaptionBar;
class CAreaProgressBar;

class CDialogProgress : public CArea2 {
 public:
  static constexpr unsigned int c_width = 400;
  static constexpr unsigned int c_height = 150;

  // The caption is translated and shown in upper case.
  CDialogProgress(CArea2* parent, const std::string& caption, bool with_cancel);
  ~CDialogProgress() override;

  // The bar keeps the position within 0..1.
  void SetProgress(float position);
  // Closes with 1 on the owner's next tick.
  void Close();

  void OnChange(CArea2* sender);
  static void WrapperChange(void* owner, CArea2* sender);

 protected:
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnResize() override;

 private:
  CAreaCaptionBar* m_caption;
  CAreaProgressBar* m_bar;
  CAreaButtonSoft* m_cancel = nullptr;
};
