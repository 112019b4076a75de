#pragma once
// CDialogMessage: 650 x 200 (taller for long lines), a caption, two wrapped lines of text, "Ok" and
// an optional "Cancel", laid out in the corner (CDialogMessageBase, built in DialogMessageBase.cpp).
#include <string>

#include "dialogs/DialogMessageBase.h"

class CDialogMessage : public CDialogMessageBase {
 public:
  // Cancel is hidden until enabled.
  explicit CDialogMessage(CArea2* parent);
  // The caption, always in upper case.
  void SetLabel(const std::string& text, bool translate);
};
