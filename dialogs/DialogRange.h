#pragma once
// CDialogRange: the modal popup in which a part editor asks for a DMX value range, a minimum and a
// maximum from 0 to 255, each in an up/down control (CDialogUpDowns). Tab, Left and Right move
// between them, Enter on the minimum moves on to the maximum and Enter on the maximum confirms.
// The owner reads GetMin and GetMax in its OnClose when the result is 1.
#include <string>

#include "dialogs/DialogUpDowns.h"

class CDialogRange : public CDialogUpDowns {
 public:
  // 550 x 300, from 0 to 255, the minimum focused.
  explicit CDialogRange(CArea2* parent);

  void Set(unsigned int minimum, unsigned int maximum);
  unsigned int GetMin() const;
  unsigned int GetMax() const;
  // The caption, in capitals: with translate a phrase of the program's in the selected language,
  // without it a text of the user's in its own words.
  void SetLabel(const std::string& text, bool translate);

 protected:
  void OnResize() override;
};
