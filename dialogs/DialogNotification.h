#pragma once
// CDialogNotification: 400 x 200 (taller for long lines), a warning with a first line, an optional
// second line, both wrapped, "OK" and a Cancel button that stays hidden unless enabled, laid out
// about the middle (CDialogMessageBase, built in DialogMessageBase.cpp).
#include <string>

#include "dialogs/DialogMessageBase.h"

class CDialogNotification : public CDialogMessageBase {
 public:
  // Captioned "WARNING"; Cancel is hidden until enabled.
  explicit CDialogNotification(CArea2* parent);
  // Case kept.
  void SetCaption(const std::string& text, bool translate);
};
