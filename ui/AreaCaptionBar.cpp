#include "ui/AreaCaptionBar.h"

#include <algorithm>

#include "core/TextCase.h"
#include "ui/FontManager.h"
#include "ui/GlyphManager.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"

namespace {

// The text's colour: the pen dimmed by 127/208.
constexpr float c_text_dim = 0.6105769f;
// A vertical bar's text keeps this far from each end.
constexpr unsigned int c_text_margin = 10;

}  // namespace

CAreaCaptionBar::CAreaCaptionBar(CArea2* parent, bool flip)
    // No background copy: the paint covers the whole bar before it draws the frame.
    : CArea2(parent, false, toolkit::GetRetina() ? 100 : 50, 200), m_flip(flip) {
  SetClassName("CAreaCaptionBar");
  CArea2::SetColourFont(GetColourBrush());
  CArea2::SetFontSize(toolkit::GetRetina() ? 36 : 18);
}

void CAreaCaptionBar::SetLabel(const std::string& text, bool translate, bool upper) {
  const std::string label = translate ? toolkit::Translate(text, upper) : upper ? ToUpperText(text) : text;
  if (label == m_label) return;
  m_label = label;
  Invalidate();
}

void CAreaCaptionBar::SetOrientation(TOrientation orientation) {
  if (orientation == m_orientation) return;
  m_orientation = orientation;
  Invalidate();
}

void CAreaCaptionBar::SetFlip(bool flip) {
  if (flip == m_flip) return;
  m_flip = flip;
  Invalidate();
}

void CAreaCaptionBar::ShrinkString(std::string& text, unsigned int& width, unsigned int& height) {
  if (m_orientation != ORIENTATION_VERTICAL) {
    // A text's height is its font's line height whatever the text, so only the size found is measured.
    int size = GetFontSize();
    while (size > 1 && LineHeight(size) > 0.6 * GetHeight()) --size;
    SetFontSize(size);
    GetTextSize(text, width, height);
    return;
  }
  // Fitted to the length it is drawn in (the bar less 10 at each end), so that no end is cut; the
  // area's rule cuts whole characters, so that a non-ASCII caption stays valid UTF-8.
  ShrinkTextByReplacingWithDots(TextLength(), GetFontSize(), text);
  GetTextSize(text, width, height);
}

unsigned int CAreaCaptionBar::LineHeight(int size) const {
  TTF_Font* font = CFontManager::Instance().GetFont(GetFontName(), static_cast<unsigned int>(std::max(size, 0)));
  return font ? static_cast<unsigned int>(std::max(TTF_FontLineSkip(font), 0)) : 0;
}

unsigned int CAreaCaptionBar::TextLength() const { return GetHeight() > 2 * c_text_margin ? GetHeight() - 2 * c_text_margin : 0; }

void CAreaCaptionBar::SetColourPen(const CColour8& colour) {
  CArea2::SetColourPen(colour);
  Resize(false);
}

void CAreaCaptionBar::SetColourBrush(const CColour8& colour) {
  CArea2::SetColourBrush(colour);
  CArea2::SetColourFont(colour);
  Invalidate();
}

void CAreaCaptionBar::SetColourFont(const CColour8&) {}

void CAreaCaptionBar::OnResize() { m_frame_stale = true; }

void CAreaCaptionBar::BuildFrame() {
  if (!m_frame_stale) return;
  m_frame_stale = false;
  CGlyphManager& glyphs = CGlyphManager::Instance();
  if (m_orientation == ORIENTATION_VERTICAL) {
    glyphs.GetFrameCaption(m_frame, GetHeight(), GetWidth());
    m_frame.Fill(GetColourPen(), true);
    m_frame.Rotate(m_flip ? 90 : 270);
  } else {
    glyphs.GetFrameCaption(m_frame, GetWidth(), GetHeight());
    m_frame.Fill(GetColourPen(), true);
    if (m_flip) m_frame.Rotate(180);
  }
}

void CAreaCaptionBar::OnPaint(CTexture& view) {
  BuildFrame();
  view.Fill(CColour8(0, 0, 0, 255), false);
  const bool vertical = m_orientation == ORIENTATION_VERTICAL;
  const unsigned int width = view.GetWidth();
  const unsigned int height = view.GetHeight();
  COrlamoImage text_image = vertical ? COrlamoImage(TextLength(), width > 20 ? width - 20 : 0)
                                     : COrlamoImage(static_cast<unsigned int>(0.8 * width),
                                                    static_cast<unsigned int>(0.8 * height));
  view.Blend(CPoint(0, 0), m_frame);
  std::string text = m_label;
  unsigned int text_width = 0, text_height = 0;
  ShrinkString(text, text_width, text_height);
  text_image.Fill(CColour8(0u), false);
  RenderTextToImage(text_image, text, GetColourBrush(), GetColourPen().Dim(c_text_dim), "helvetica-normal",
                    GetFontSize(), text_image.GetCenter(), ALIGNMENT_CENTRE, ALIGNMENT_CENTRE);
  if (vertical) {
    text_image.Rotate(270);
    view.Blend(CPoint(10, 10), text_image);
  } else {
    view.Blend(CPoint(static_cast<int>(0.1 * width), 4), text_image);
  }
}
