#pragma once
// CDialogProgress: a caption, a progress bar the owner feeds, and an optional "Cancel". The owner
// ends it with Close (result 1); Cancel, or Escape while there is a Cancel button, gives 2.
#include <string>

#include "dialogs/DialogBase.h"

class CAreaProgressBar;

class CDialogProgress : public CDialogBase {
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

 protected:
  void OnResize() override;

 private:
  CAreaProgressBar* m_bar;
};
