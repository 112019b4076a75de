#pragma once
// What the message and the notification dialogs share: their colours, a caption bar, two lines of
// text (line 2 may carry a link, opened in the browser when the line is pressed), OK and a Cancel
// button shown only while enabled. OK gives 1 and Cancel 2; Return and Escape stand for them,
// Escape also while Cancel is hidden.
#include <string>

#include "ui/Area.h"
#include "ui/OwnerFunction.h"

class CAreaButtonSoft;
class CAreaCaptionBar;
class CAreaLabel;

class CDialogMessageParts {
 public:
  // Colours the dialog, then builds its children in drawing order: caption bar, line 1, line 2
  // (both left-aligned), OK with that label, and Cancel, hidden. Both buttons report their clicks
  // to the function, with the dialog as owner.
  CDialogMessageParts(CArea2& dialog, const std::string& ok_label, COwnerFunction::TFunction on_click);

  CAreaCaptionBar* Caption() const { return m_caption; }
  CAreaLabel* Line1() const { return m_line1; }
  CAreaLabel* Line2() const { return m_line2; }
  CAreaButtonSoft* Ok() const { return m_ok; }
  CAreaButtonSoft* Cancel() const { return m_cancel; }

  // Shows line 2 as a link when the address is not empty.
  void SetLink2(const std::string& url);
  void SetEnableCancel(bool enable);
  bool GetEnableCancel() const { return m_cancel_enabled; }
  // Cancel is visible only while the dialog is and cancel is enabled; for after a change of the
  // dialog's visibility, which reaches every child.
  void ApplyCancelVisibility();
  // 1 for OK, 2 for Cancel, 0 for any other sender.
  TModalResult ResultOf(const CArea2* sender) const;
  // A press at a point of the dialog opens the link when it lies on line 2.
  void Press(const CPoint& point) const;
  // Return and Escape; true when the key stands for a button.
  bool Key(int key, bool down) const;

 private:
  CArea2& m_dialog;
  CAreaCaptionBar* m_caption;
  CAreaLabel* m_line1;
  CAreaLabel* m_line2;
  CAreaButtonSoft* m_ok;
  CAreaButtonSoft* m_cancel;
  std::string m_link;
  bool m_cancel_enabled = false;
};
