#pragma once
// What the message and the notification dialogs are: a caption bar, two lines of text (line 2 may
// carry a link, opened in the browser when the line is pressed), OK and a Cancel button shown only
// while enabled. OK closes with 1 and Cancel with 2; Return and Escape stand for them, Escape also
// while Cancel is hidden. Each dialog gives its size, OK's label and its layout as a style, and
// names its own caption setter.
//
// Both lines wrap at spaces, a word wider than a line between whole characters, so that every
// character shows. Lines that wrap into more rows than the layout holds make a block above the
// buttons, and the dialog grows in height for it, within its owner less 20 pixels as every popup;
// where even that is too low, the block moves up to the dialog's top and then takes a smaller font
// (not below the toolkit's smallest); only a text too long for all that loses its middle to "...".
// The dialog is also no wider than its owner less 20 pixels. Open, it only grows: the owner keeps
// its frozen picture under it, which a shrinking dialog would leave stale.
#include <functional>
#include <string>

#include "dialogs/DialogBase.h"

class CAreaLabel;

class CDialogMessageBase : public CDialogBase {
 public:
  enum class TLayout {
    // The buttons in the very corner; the lines a third down, a second caption width further in,
    // half a row apart; a block keeps that top.
    Corner,
    // The buttons 4 pixels in from the corner; line 1 about the middle (given the room of two
    // lines while line 2 is empty), line 2 right under it; a block centred on the middle.
    Centred,
  };
  struct TStyle {
    const char* class_name;
    // At standard density; both double on a high-density display, as the widgets inside do.
    unsigned int width;
    unsigned int height;
    const char* ok_label;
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
  // Keeps Cancel hidden unless enabled; sized to its lines within its owner when shown.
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
  // The rows each line wraps into, at a font size, and their height.
  struct TRows {
    unsigned int line1 = 0;
    unsigned int line2 = 0;
    unsigned int skip = 0;
  };

  void ApplyCancelVisibility();
  // Takes the size its lines want (only growing while shown) and is centred in its owner again.
  void FitToText();
  unsigned int WantedHeight(unsigned int width) const;
  // Where the lines start, and how wide they are in a dialog of that width.
  int LinesLeft() const;
  unsigned int LinesWidth(unsigned int dialog_width) const;
  TRows Wrap(int size, unsigned int width) const;
  // Whether the rows stand in the lines' places as built (one row each; two for line 1 alone
  // in the centred layout).
  bool FitsAsBuilt(const TRows& rows) const;
  // The block's height: both lines' rows, half a row apart in the corner layout (Gap).
  unsigned int BlockHeight(const TRows& rows) const;
  unsigned int Gap(const TRows& rows) const;
  // The buttons' distance from the dialog's bottom-right corner.
  int ButtonMargin() const;
  // The lines of each layout as built, from where the content starts.
  void PlaceLinesInCorner(int left);
  void PlaceLinesCentred(int left);
  // The lines as a block ending above `bottom`, in the largest size that fits, as the head of
  // this file says; `rows` are the lines' rows at their size as built.
  void PlaceBlock(int left, unsigned int width, int bottom, TRows rows);
  void SetLinesFont(int size, bool fit_block);

  CAreaLabel* m_line1;
  CAreaLabel* m_line2;
  // The composers of the lines given so; empty for a line given as a text.
  std::function<std::string()> m_compose1;
  std::function<std::string()> m_compose2;
  TLayout m_layout;
  // The style's size at the display's density.
  unsigned int m_base_width;
  unsigned int m_base_height;
  // The lines' font size as built, which they keep while their block fits.
  int m_font_size = 0;
  std::string m_link;
  bool m_cancel_enabled = false;
};
