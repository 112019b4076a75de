#pragma once
// What the message and the notification dialogs are: a caption bar, two lines of text (line 2 may
// carry a link, opened in the browser when the line is pressed), OK and a Cancel button shown only
// while enabled. OK closes with 1 and Cancel with 2; Return and Escape stand for them, Escape also
// while Cancel is hidden. Each dialog gives its size, OK's label, line 1's wrapping and its layout
// as a style, and names its own caption setter.
#include <functional>
#include <string>

#include "dialogs/DialogBase.h"

class CAreaLabel;

class CDialogMessageBase : public CDialogBase {
 public:
  enum class TLayout {
    // The buttons in the very corner; the lines a third down, a second caption width further in.
    Corner,
    // The buttons 4 pixels in from the corner; line 1 about the middle (given the room of two
    // lines while line 2 is empty), line 2 right under it.
    Centred,
  };
  struct TStyle {
    const char* class_name;
    // At standard density; both double on a high-density display, as the widgets inside do.
    unsigned int width;
    unsigned int height;
    const char* ok_label;
    bool wrap_line1;
    TLayout layout;
  };

  ~CDialogMessageBase() override;

  // Translated when asked, case kept.
  void SetMessage1(const std::string& text, bool translate);
  void SetMessage2(const std::string& text, bool translate);
  // A line the owner composes of the program's words and the user's data (a file's name, a
  // reason): built now, and again at every change of language.
  void ComposeMessage1(std::function<std::string()> compose);
  void ComposeMessage2(std::function<std::string()> compose);
  // Shows or hides Cancel and lays the dialog out again at once.
  void SetEnableCancel(bool enable);
  bool GetEnableCancel() const { return m_cancel_enabled; }
  // Shows line 2 as a link when the address is not empty.
  void SetLink2(const std::string& url);
  // Keeps Cancel hidden unless enabled.
  void SetVisible(bool visible) override;

  // The buttons' clicks: 1 for OK, 2 for Cancel; any other sender does nothing.
  void OnButtonChange(CArea2* sender) { OnChange(sender); }

 protected:
  // Colours the dialog, then builds its children in drawing order: caption bar, line 1, line 2
  // (both left-aligned), OK and Cancel, hidden.
  CDialogMessageBase(CArea2* parent, const TStyle& style);

  void OnMouseDown(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnResize() override;
  void OnRelabel() override;

 private:
  void ApplyCancelVisibility();
  // The lines of each layout, from where the content starts.
  void PlaceLinesInCorner(int left);
  void PlaceLinesCentred(int left);

  CAreaLabel* m_line1;
  CAreaLabel* m_line2;
  // The composers of the lines given so; empty for a line given as a text.
  std::function<std::string()> m_compose1;
  std::function<std::string()> m_compose2;
  TLayout m_layout;
  std::string m_link;
  bool m_cancel_enabled = false;
};
