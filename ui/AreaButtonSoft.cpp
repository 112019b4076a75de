/*
 * Draws a button in code: a layout or a change of pen fetches four tinted frames, one for each
 * pairing of on and down, and a paint picks one of them by the same numbering. The frames come
 * from a store that the soft buttons of a thread share, so painting works on a copy, to which the
 * label and then the icon are added before the result goes to the view. Word wrap and the vertical
 * placing of the lines are left to the label class, so both controls break text alike.
 */
#include "ui/AreaButtonSoft.h"

#include <tuple>

#include "ui/AreaLabel.h"
#include "ui/GlyphManager.h"
#include "ui/PictureShare.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"

CAreaButtonSoft::CAreaButtonSoft(CArea2* parent, bool fill_background)
    : CAreaButton(parent, "", false), m_fill_background(fill_background) {
  SetClassName("CAreaButtonSoft");
  SetWidthAndHeight(toolkit::GetRetina() ? 200 : 100, toolkit::GetRetina() ? 80 : 40);
}

void CAreaButtonSoft::SetColourPen(const CColour8& colour) {
  CArea2::SetColourPen(colour);
  // The pen is part of the key the frames are looked up by, so they must be fetched again; without
  // this the button would keep its old tint until the next layout.
  OnResize();
}

void CAreaButtonSoft::ConvertStringToLines(std::vector<std::string>& lines, const std::string& text,
                                           unsigned int width, unsigned int& line_height, TTF_Font* font) {
  CAreaLabel::ConvertStringToLines(lines, text, width, font, line_height);
}

void CAreaButtonSoft::GetHeightOffset(std::vector<std::string>& lines, CPoint& point, unsigned int line_height) {
  CAreaLabel::GetHeightOffset(lines, point, line_height);
}

bool CAreaButtonSoft::DoesFit(const std::string& text) const {
  unsigned int width = 0, height = 0;
  GetTextSize(text, width, height);
  // Compared as signed numbers: a button 5 wide leaves -3 and nothing fits, where unsigned
  // arithmetic would wrap to a huge room.
  return static_cast<int>(width) < static_cast<int>(GetWidth()) - 8;
}

void CAreaButtonSoft::PlaySound() {
  if (!GetDown()) toolkit::Play("positive");
}

void CAreaButtonSoft::ReleasePictures() {
  // This ends only this button's hold on each frame; one that another button also holds stays
  // alive.
  for (auto& frame : m_frames) frame.reset();
}

void CAreaButtonSoft::OnResize() {
  thread_local TPictureShare<std::tuple<unsigned int, unsigned int, uint32_t, bool, bool>> frames;
  const unsigned int width = GetWidth();
  const unsigned int height = GetHeight();
  const CColour8 pen = GetColourPen();
  for (int state = 0; state < 4; ++state) {
    const bool on = state >= 2;
    const bool down = state % 2 == 1;
    // The key must name everything the drawing below depends on, or buttons that differ only in
    // the omitted value would share one picture.
    m_frames[state] = frames.Find({width, height, frames.Pack(pen), on, down}, [&](COrlamoImage& frame) {
      CGlyphManager::Instance().GetFrame(frame, width, height, on, down);
      frame.Fill(pen, true);
    });
  }
}

void CAreaButtonSoft::OnPaint(CTexture& view) {
  if (m_fill_background) view.Fill(GetColourBrush(), false);
  const auto& frame = m_frames[(GetOn() ? 2 : 0) + (GetDown() ? 1 : 0)];
  // A copy, because the frame is shared and must not be drawn on; after ReleasePictures it starts
  // as an empty picture.
  COrlamoImage picture = frame ? *frame : COrlamoImage();
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());

  const TIconAlignment label_alignment = GetLabelAlignment();
  if (!GetLabel().empty() && width > 10 && height > 10 &&
      (label_alignment == ICON_ALIGNMENT_CENTRE || label_alignment == ICON_ALIGNMENT_LEFT_TEXT)) {
    std::vector<std::string> lines;
    unsigned int line_height = 0;
    ConvertStringToLines(lines, GetLabel(), GetWidth(), line_height, GetFont());
    CPoint at(label_alignment == ICON_ALIGNMENT_CENTRE ? width / 2 : 12, height / 2);
    GetHeightOffset(lines, at, line_height);
    const CColour8 colour = GetOn() ? GetColourBrush() : GetColourFont();
    const TAlignment horizontal = label_alignment == ICON_ALIGNMENT_CENTRE ? ALIGNMENT_CENTRE : ALIGNMENT_LEFT_HIGH;
    for (const std::string& line : lines) {
      RenderTextToImage(picture, line, colour, at, horizontal, ALIGNMENT_CENTRE);
      at = CPoint(at.GetX(), at.GetY() + static_cast<int>(line_height));
    }
  }

  const COrlamoImage& icon = GetIcon();
  if (icon.GetWidth() != 0 && icon.GetHeight() != 0) {
    CRect place(width, height);
    place.Shrink(toolkit::GetRetina() ? 16 : 8);
    const int restriction = GetIconHeightRestriction();
    if (restriction != -1 && restriction < place.GetHeight()) place.SetHeight(restriction);
    place.ShrinkToProportion(static_cast<float>(icon.GetHeight()) / static_cast<float>(icon.GetWidth()), true);
    COrlamoImage stretched(static_cast<unsigned int>(place.GetWidth()), static_cast<unsigned int>(place.GetHeight()));
    stretched.StretchDraw(icon, true);
    const int sw = stretched.GetWidth();
    const int sh = stretched.GetHeight();
    int x = width / 2 - sw / 2;
    switch (GetIconAlignment()) {
      case ICON_ALIGNMENT_LEFT: x = sw / 2 + 4; break;
      case ICON_ALIGNMENT_RIGHT: x = width - sw - 8; break;
      // This place lies further in than the right one once the icon is wider than 24: in a button
      // 100 wide, an icon of 40 starts at 44 here and at 52 there, one of 24 at 68 in both.
      case ICON_ALIGNMENT_RIGHT_INSIDE: x = static_cast<int>(width - 1.5 * sw + 4); break;
      default: break;
    }
    picture.Blend(CPoint(x, height / 2 - sh / 2), stretched);
  }

  if (!GetEnabled()) GrayOut(picture);
  view.Blend(CPoint(0, 0), picture);
}
