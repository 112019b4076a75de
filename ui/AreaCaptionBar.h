#pragma once
// CAreaCaptionBar: the title strip of dialogs and channel diagrams, a tinted caption frame with a
// text fitted to it, lying horizontally or standing along the left edge and reading upwards.
#include <memory>
#include <string>

#include "ui/Area.h"
#include "ui/GivenText.h"

class CAreaCaptionBar : public CArea2 {
 public:
  // Vertical, 50 x 200 (doubled on retina), on black; flip turns the frame.
  CAreaCaptionBar(CArea2* parent, bool flip);

  void SetLabel(const std::string& text, bool translate, bool upper);
  const std::string& GetLabel() const { return m_label; }
  void SetOrientation(TOrientation orientation);
  void SetFlip(bool flip);
  // A title is meant to be read whole: a vertical bar that keeps its text whole draws it at a lower
  // size (down to 9 points) before it cuts anything out. Off by default, so that the labels a
  // diagram stacks keep one size.
  void SetKeepWhole(bool keep);
  // Fits the text: a horizontal bar lowers its own font size until the text is at most 0.6 of the
  // bar's height; a vertical bar cuts whole characters out of the text's middle for "..." until it
  // is no wider than the length it is drawn in (the bar's height less 20) or 6 characters long,
  // after lowering the size it is drawn at when it keeps its text whole. Width and height are the
  // last measure.
  void ShrinkString(std::string& text, unsigned int& width, unsigned int& height);

  // The pen tints the frame; the brush is also the text's colour, which cannot be set on its own.
  void SetColourPen(const CColour8& colour) override;
  void SetColourBrush(const CColour8& colour) override;
  void SetColourFont(const CColour8& colour) override;

 protected:
  void OnResize() override;
  void OnPaint(CTexture& view) override;
  void OnRelabel() override;

 private:
  // ShrinkString's fitting; gives the font size the fitted text is drawn at.
  int Fit(std::string& text, unsigned int& width, unsigned int& height);
  // The length a vertical bar's text is drawn in.
  unsigned int TextLength() const;
  // The height a text takes at that font size.
  unsigned int LineHeight(int size) const;

  // Builds the frame for the bar's size and pen when a layout or the pen made it stale.
  void BuildFrame();

  std::string m_label;
  CGivenText m_label_given;
  // Shared by every bar of the same size, pen and lie (a diagram shows a caption per sub).
  std::shared_ptr<const COrlamoImage> m_frame;
  // Built at the next paint: a bar laid out many times before it shows builds it once.
  bool m_frame_stale = true;
  TOrientation m_orientation = ORIENTATION_VERTICAL;
  bool m_flip;
  bool m_keep_whole = false;
};
