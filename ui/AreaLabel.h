#pragma once
// CAreaLabel: one line or several wrapped lines of text aligned to a point, optionally drawn as a
// link; the caption of nearly every control and dialog. It only draws a link: opening one is the
// owner's business, through its click function.
#include <string>
#include <vector>

#include "ui/Area.h"
#include "ui/Callback.h"
#include "ui/GivenText.h"

class CAreaLabel : public CArea2 {
 public:
  // The colour of link text and its underline.
  static const CColour8 c_colour_link;

  // 100 x 15 (doubled on retina), centred, horizontal, one line, in the area's font.
  CAreaLabel(CArea2* parent, bool copy_background, bool fill_background);

  // With translate the text is translated first (and upper-cased there when asked); without it the
  // upper-case flag does nothing.
  void SetLabel(const std::string& text, bool translate, bool upper);
  const std::string& GetLabel() const { return m_label; }
  void SetAlignment(TAlignment alignment);
  TAlignment GetAlignment() const { return m_alignment; }
  // Stored only: painting is always horizontal.
  void SetOrientation(TOrientation orientation);
  void SetLink(bool link);
  // An own font name and size; size 0 draws in the area's font.
  void SetFontName(const std::string& name);
  void SetFontSize(unsigned int size);
  // Takes effect at the next paint; does not invalidate.
  void SetMultiline(bool multiline) { m_multiline = multiline; }
  bool GetMiltiline() const { return m_multiline; }
  // Wrapped lines wider than the label are fitted: a smaller font, then "..." in place of letters.
  void SetFit(bool fit);
  bool GetFit() const { return m_fit; }
  // Wrapped lines are fitted into the label as a block, its height too (CArea2::FitTextToBlock): a
  // smaller font wraps them again, then "..." takes the middle of the text, whose ends both stay.
  // In place of SetFit's fitting.
  void SetFitBlock(bool fit);
  bool GetFitBlock() const { return m_fit_block; }
  // Wrapped words wider than a line are broken between whole characters (BreakWideLines) instead of
  // running past the label's edge.
  void SetBreakWords(bool break_words);
  bool GetBreakWords() const { return m_break_words; }
  // The lines as the last paint drew them, and their font size.
  const std::vector<std::string>& GetLinesShown() const { return m_lines_shown; }
  int GetFontSizeShown() const { return m_font_size_shown; }

  void SetOnClick(CCallback::TFunction function) { m_on_click.Set(std::move(function)); }
  void SetOnDbClick(CCallback::TFunction function) { m_on_dblclick.Set(std::move(function)); }

  // Word wrap at spaces into lines no wider than width - 8, where possible: a word wider than that
  // stands whole on its own line. The line height is the font's, from the last measurement.
  static void ConvertStringToLines(std::vector<std::string>& lines, const std::string& text, unsigned int width,
                                   TTF_Font* font, unsigned int& line_height);
  // Breaks every line wider than width - 8 (a word too wide for any line) into lines no wider than
  // that, between whole characters, each keeping one character at least. Without a font, as is.
  static void BreakWideLines(std::vector<std::string>& lines, unsigned int width, TTF_Font* font);
  // Moves the point up so that a block of these lines is centred on where it was.
  static void GetHeightOffset(const std::vector<std::string>& lines, CPoint& point, unsigned int line_height);

 protected:
  void OnMouseDown(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnMouseDblClick(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnPaint(CTexture& view) override;
  void OnRelabel() override;

 private:
  // Shrinks the lines to the label's width; size and line height follow the font chosen.
  void FitLines(std::vector<std::string>& lines, int& size, unsigned int& line_height) const;
  // The label's own word wrap in that font, at its width.
  void Wrap(std::vector<std::string>& lines, const std::string& text, TTF_Font* font, unsigned int& line_height) const;

 private:
  CCallback m_on_click;
  CCallback m_on_dblclick;
  std::string m_label;
  CGivenText m_label_given;
  std::string m_own_font_name;
  unsigned int m_own_font_size = 0;
  TAlignment m_alignment = ALIGNMENT_CENTRE;
  TOrientation m_orientation = ORIENTATION_HORIZONTAL;
  bool m_link = false;
  bool m_multiline = false;
  bool m_fit = false;
  bool m_fit_block = false;
  bool m_break_words = false;
  std::vector<std::string> m_lines_shown;
  int m_font_size_shown = 0;
  bool m_fill_background;
};
