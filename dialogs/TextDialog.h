#pragma once
// What the dialogs that edit one line of text share: a field with a clear button beside it and
// the buttons' reports (CDialogText), their layout (a caption bar down the left edge, Cancel and OK
// in the bottom-right corner, the field centred above them with a square clear button at its
// right, and the refusal line beside the buttons) and the rule a label keeps to stand in a file name.
#include <cstddef>
#include <string>

#include "dialogs/DialogBase.h"

class CAreaEditField;
class CAreaLabel;

// OK and Cancel close (CDialogBase); the clear button empties the field; the clear button and
// every change of the text update the controls.
class CDialogText : public CDialogBase {
 public:
  // Shows what the text allows and enables the buttons to match.
  virtual void UpdateControls() = 0;
  void OnChange(CArea2* sender) override;

 protected:
  using CDialogBase::CDialogBase;
  // The lines the dialog composes itself (a refusal naming what was typed) are built again in the
  // new language.
  void OnRelabel() override { UpdateControls(); }

  CAreaEditField* m_field = nullptr;
  CAreaButtonSoft* m_clear = nullptr;
};

namespace textdialog {

// Bytes that cannot stand in a file name.
inline constexpr const char* c_invalid_characters = "\\\"?*/:<>|";
// The longest label in bytes.
inline constexpr std::size_t c_max_label_bytes = 64;

bool HasAnyOf(const std::string& text, const std::string& characters);

// The first fault of a label, translated, or empty: a character it cannot hold (one of `invalid`,
// or anything but printable ASCII, which the files and the sibling application keep to), named as
// typed; else more than c_max_label_bytes bytes, with the limit.
std::string LabelFault(const std::string& text, const std::string& invalid);

// Buttons (H - 16) / 5 high with their own width, gaps of 4; the field keeps its height and reaches
// from the caption bar's right edge + 4 to 4 before the clear button.
void LayOut(const CArea2& dialog, CAreaCaptionBar& caption, CAreaEditField& field, CAreaButtonSoft& clear,
            CAreaButtonSoft& ok, CAreaButtonSoft& cancel);
// The refusal line's block: from the caption bar's right edge + 4 to 4 before OK, level with the
// buttons and as high as they are.
void PlaceLine(CArea2& line, const CArea2& caption, const CArea2& ok, const CArea2& cancel);
// Makes a label the refusal line: red, left-aligned, its text wrapped into its block, in a smaller
// font where it needs one, and shortened in its middle where even that is too little, so that the
// end (the letter a refusal names) always shows whole.
void SetUpRefusalLine(CAreaLabel& line);

}  // namespace textdialog
