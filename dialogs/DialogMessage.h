#pragma once
// CDialogMessage: a caption, two lines of text, "Ok" and an optional "Cancel". OK closes with 1,
// Cancel with 2; Return and Escape stand for them (Escape also while Cancel is hidden). Line 2 may
// carry a link, opened in the browser when the line is pressed.
#include <string>

#include "dialogs/DialogMessageParts.h"
#include "ui/Area.h"

class CDialogMessage : public CArea2 {
 public:
  static constexpr unsigned int c_width = 650;
  static constexpr unsigned int c_height = 200;

  // Cancel is hidden until enabled.
  explicit CDialogMessage(CArea2* parent);
  ~CDialogMessage() override;

  // The caption, always in upper case.
  void SetLabel(const std::string& text, bool translate);
  void SetMessage1(const std::string& text, bool translate);
  void SetMessage2(const std::string& text, bool translate);
  // Shows or hides Cancel; OK takes the corner while it is hidden.
  void SetEnableCancel(bool enable);
  // Shows line 2 as a link when the address is not empty.
  void SetLink2(const std::string& url);
  // Keeps Cancel hidden unless enabled.
  void SetVisible(bool visible) override;

  void OnButtonChange(CArea2* sender);
  static void WrapperChange(void* owner, CArea2* sender);

 protected:
  void OnMouseDown(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnResize() override;

 private:
  CDialogMessageParts m_parts;
};
