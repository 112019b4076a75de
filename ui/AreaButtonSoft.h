#pragma once
// CAreaButtonSoft: a button drawn without skin pictures: a widget frame tinted with the pen
// colour, a label wrapped over as many lines as it needs, and an icon scaled into the button.
// Label alignments: 2 centres each line, 3 starts it at x = 12; any other draws no label. Icon
// alignments: 0 near the left, 4 ending 8 pixels before the right edge, 1 a little further in
// from the right, any other centred.
#include <memory>
#include <string>
#include <vector>

#include "ui/AreaButton.h"

class CAreaButtonSoft : public CAreaButton {
 public:
  // 100 x 40 (doubled on retina); with fill background the brush colour is laid under the frame.
  CAreaButtonSoft(CArea2* parent, bool fill_background);

  // Also tints the frames.
  void SetColourPen(const CColour8& colour) override;
  // The label's word wrap (the label's rule).
  static void ConvertStringToLines(std::vector<std::string>& lines, const std::string& text, unsigned int width,
                                   unsigned int& line_height, TTF_Font* font);
  static void GetHeightOffset(std::vector<std::string>& lines, CPoint& point, unsigned int line_height);
  // Whether the text is narrower than the button less 8 pixels.
  bool DoesFit(const std::string& text) const;
  // "positive" on release, nothing on a press.
  void PlaySound() override;
  // Frees the four frames while the button is hidden; the layout that showing it does fetches them anew.
  void ReleasePictures();

 protected:
  // Fetches the four frames at the button's size.
  void OnResize() override;
  void OnPaint(CTexture& view) override;

 private:
  // Off up, off down, on up, on down; shared by the buttons of one size and pen.
  std::shared_ptr<const COrlamoImage> m_frames[4];
  bool m_fill_background;
};
