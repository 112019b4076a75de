#include "ui/AreaCaptionBar.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "core/TextCase.h"
#include "ui/FontManager.h"
#include "ui/GlyphManager.h"
#include "ui/PictureShare.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"

namespace {

// The text's colour: the pen dimmed by 127/208.
constexpr float c_text_dim = 0.6105769f;
// A vertical bar's text keeps this far from each end.
constexpr unsigned int c_text_margin = 10;

// Finished frames by size, pen and lie (vertical, flipped).
using TFrames = TPictureShare<std::tuple<unsigned int, unsigned int, uint32_t, bool, bool>>;

// The text's picture before it is laid on a bar: made again only when a bar of another size paints.
COrlamoImage& TextScratch(unsigned int width, unsigned int height) {
  thread_local COrlamoImage scratch;
  scratch.Resize(width, height, true);
  scratch.Fill(CColour8(0u), false);
  return scratch;
}

}  // namespace

CAreaCaptionBar::CAreaCaptionBar(CArea2* parent, bool flip)
    // No background copy: the paint covers the whole bar before it draws the frame.
    : CArea2(parent, false, toolkit::GetRetina() ? 100 : 50, 200), m_flip(flip) {
  SetClassName("CAreaCaptionBar");
  CArea2::SetColourFont(GetColourBrush());
  CArea2::SetFontSize(toolkit::GetRetina() ? 36 : 18);
}

void CAreaCaptionBar::SetLabel(const std::string& text, bool translate, bool upper) {
  m_label_given = {translate || !upper ? text : ToUpperText(text), translate, upper};
  const std::string label = m_label_given.Shown();
  if (label == m_label) return;
  m_label = label;
  Invalidate();
}

void CAreaCaptionBar::OnRelabel() {
  if (!m_label_given.translate) return;
  m_label = m_label_given.Shown();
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

void CAreaCaptionBar::SetKeepWhole(bool keep) {
  if (keep == m_keep_whole) return;
  m_keep_whole = keep;
  Invalidate();
}

void CAreaCaptionBar::ShrinkString(std::string& text, unsigned int& width, unsigned int& height) {
  Fit(text, width, height);
}

int CAreaCaptionBar::Fit(std::string& text, unsigned int& width, unsigned int& height) {
  if (m_orientation != ORIENTATION_VERTICAL) {
    // A text's height is its font's line height whatever the text, so only the size found is measured.
    // The largest size from the current one down whose line fits, else 1; line heights grow with
    // the size, so halving finds it opening a few fonts instead of every size in between.
    const double room = 0.6 * GetHeight();
    int size = GetFontSize();
    if (size > 1 && LineHeight(size) > room) {
      int low = 1, high = size - 1;
      while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (LineHeight(middle) > room) {
          high = middle - 1;
        } else {
          low = middle;
        }
      }
      size = low;
    }
    SetFontSize(size);
    GetTextSize(text, width, height);
    return size;
  }
  // Fitted to the length it is drawn in (the bar less 10 at each end), so that no end is cut; the
  // area's rules lower the size and cut whole characters, so that a non-ASCII caption stays valid UTF-8.
  int size = GetFontSize();
  if (m_keep_whole) ShrinkTextByReducingFontSize(TextLength(), size, text);
  ShrinkTextByReplacingWithDots(TextLength(), size, text);
  GetTextSize(text, width, height, size);
  return size;
}

unsigned int CAreaCaptionBar::LineHeight(int size) const {
  return CFontManager::Instance().GetLineSkip(GetFontName(), static_cast<unsigned int>(std::max(size, 0)));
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
  const CColour8 pen = GetColourPen();
  const bool vertical = m_orientation == ORIENTATION_VERTICAL;
  const unsigned int width = GetWidth();
  const unsigned int height = GetHeight();
  const bool flip = m_flip;
  thread_local TFrames frames;
  m_frame = frames.Find({width, height, TFrames::Pack(pen), vertical, flip}, [&](COrlamoImage& frame) {
    CGlyphManager& glyphs = CGlyphManager::Instance();
    if (vertical) {
      glyphs.GetFrameCaption(frame, height, width);
      frame.Fill(pen, true);
      frame.Rotate(flip ? 90 : 270);
    } else {
      glyphs.GetFrameCaption(frame, width, height);
      frame.Fill(pen, true);
      if (flip) frame.Rotate(180);
    }
  });
}

void CAreaCaptionBar::OnPaint(CTexture& view) {
  BuildFrame();
  view.Fill(CColour8(0, 0, 0, 255), false);
  const bool vertical = m_orientation == ORIENTATION_VERTICAL;
  const unsigned int width = view.GetWidth();
  const unsigned int height = view.GetHeight();
  COrlamoImage& text_image = vertical ? TextScratch(TextLength(), width > 20 ? width - 20 : 0)
                                      : TextScratch(static_cast<unsigned int>(0.8 * width),
                                                    static_cast<unsigned int>(0.8 * height));
  if (m_frame) view.Blend(CPoint(0, 0), *m_frame);
  std::string text = m_label;
  unsigned int text_width = 0, text_height = 0;
  const int size = Fit(text, text_width, text_height);
  RenderTextToImage(text_image, text, GetColourBrush(), GetColourPen().Dim(c_text_dim), "helvetica-normal", size,
                    text_image.GetCenter(), ALIGNMENT_CENTRE, ALIGNMENT_CENTRE);
  if (vertical) {
    text_image.Rotate(270);
    view.Blend(CPoint(10, 10), text_image);
  } else {
    view.Blend(CPoint(static_cast<int>(0.1 * width), 4), text_image);
  }
}
