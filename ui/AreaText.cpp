// Measuring, rendering, placing and fitting texts for the areas.
#include <algorithm>
#include <cstdio>

#include "core/SurfaceAdapter.h"
#include "ui/Area.h"
#include "ui/FontManager.h"
#include "ui/Utf8.h"

namespace {

// Sizes below 0 have no font.
TTF_Font* FontOf(const std::string& name, int size) {
  return size < 0 ? nullptr : CFontManager::Instance().GetFont(name, static_cast<unsigned int>(size));
}

unsigned int TextWidth(const std::string& text, TTF_Font* font) {
  unsigned int width = 0, height = 0;
  CArea2::GetTextSize(text, width, height, font);
  return width;
}

// The lowest size the shrinking loop steps down to.
constexpr int c_smallest_size = 9;

}  // namespace

void CArea2::GetTextSize(const std::string& text, unsigned int& width, unsigned int& height) const {
  GetTextSize(text, width, height, m_font);
}

void CArea2::GetTextSize(const std::string& text, unsigned int& width, unsigned int& height, int size) const {
  GetTextSize(text, width, height, FontOf(m_font_name, size));
}

void CArea2::GetTextSize(const std::string& text, unsigned int& width, unsigned int& height, TTF_Font* font) {
  width = 0;
  height = 0;
  if (!font) return;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
    std::printf("TTF error : %s", SDL_GetError());
    w = 0;
  }
  width = static_cast<unsigned int>(std::max(w, 0));
  height = static_cast<unsigned int>(std::max(TTF_FontLineSkip(font), 0));
}

void CArea2::GetTextSize(const std::string& text, CRect& rect) const {
  unsigned int width = 0, height = 0;
  GetTextSize(text, width, height);
  rect.Init(0, 0, static_cast<int>(width), static_cast<int>(height));
}

void CArea2::GetTextSize(const std::string& text, CRect& rect, TTF_Font* font) {
  unsigned int width = 0, height = 0;
  GetTextSize(text, width, height, font);
  rect.Init(rect.GetLeft(), rect.GetTop(), static_cast<int>(width), static_cast<int>(height));
}

void CArea2::CreateText(COrlamoImage& picture, const std::string& text, const CColour8& colour) const {
  CreateText(picture, text, colour, m_font);
}

void CArea2::CreateText(COrlamoImage& picture, const std::string& text, const CColour8& colour, int size) const {
  CreateText(picture, text, colour, FontOf(m_font_name, size));
}

void CArea2::CreateText(COrlamoImage& picture, const std::string& text, const CColour8& colour, TTF_Font* font) {
  if (!font || text.empty()) return;
  const SDL_Color sdl{colour.GetRed(), colour.GetGreen(), colour.GetBlue(), colour.GetAlpha()};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), sdl);
  if (!surface) return;
  CSurfaceAdapter::SurfaceToImage(surface, picture);
  SDL_FreeSurface(surface);
}

void CArea2::CreateText(COrlamoImage& picture, const std::string& text, const CColour8& colour, const CColour8&,
                        TTF_Font* font) {
  CreateText(picture, text, colour, font);
}

void CArea2::RenderTextToImage(CBaseImage& target, const std::string& text, const CColour8& colour,
                               const CPoint& at, TAlignment horizontal, TAlignment vertical) const {
  RenderTextToImage(target, text, CColour8(0u), colour, m_font, at, horizontal, vertical);
}

void CArea2::RenderTextToImage(CBaseImage& target, const std::string& text, const CColour8& colour, int size,
                               const CPoint& at, TAlignment horizontal, TAlignment vertical) const {
  RenderTextToImage(target, text, CColour8(0u), colour, FontOf(m_font_name, size), at, horizontal, vertical);
}

void CArea2::RenderTextToImage(CBaseImage& target, const std::string& text, const CColour8& colour,
                               const std::string& font_name, int size, const CPoint& at, TAlignment horizontal,
                               TAlignment vertical) {
  RenderTextToImage(target, text, CColour8(0u), colour, FontOf(font_name, size), at, horizontal, vertical);
}

void CArea2::RenderTextToImage(CBaseImage& target, const std::string& text, const CColour8& background,
                               const CColour8& colour, const std::string& font_name, int size, const CPoint& at,
                               TAlignment horizontal, TAlignment vertical) {
  RenderTextToImage(target, text, background, colour, FontOf(font_name, size), at, horizontal, vertical);
}

void CArea2::RenderTextToImage(CBaseImage& target, const std::string& text, const CColour8&, const CColour8& colour,
                               TTF_Font* font, const CPoint& at, TAlignment horizontal, TAlignment vertical) {
  if (target.GetWidth() == 0 || target.GetHeight() == 0) return;
  COrlamoImage picture;
  CreateText(picture, text, colour, font);
  if (picture.GetWidth() == 0 || picture.GetHeight() == 0) return;
  CPoint corner = at;
  AlignmentForImageRender(horizontal, vertical, corner, picture);
  target.BlendText(corner, picture);
}

void CArea2::AlignmentForImageRender(TAlignment horizontal, TAlignment vertical, CPoint& at,
                                     const COrlamoImage& picture) {
  const int width = picture.GetWidth();
  const int height = picture.GetHeight();
  int x = at.GetX(), y = at.GetY();
  if (horizontal == ALIGNMENT_CENTRE) {
    x -= width / 2;
  } else if (horizontal != ALIGNMENT_LEFT && horizontal != ALIGNMENT_LEFT_HIGH) {
    x -= width;
  }
  if (vertical == ALIGNMENT_CENTRE) {
    y -= height / 2;
  } else if (vertical != ALIGNMENT_LEFT && vertical != ALIGNMENT_TOP && vertical != ALIGNMENT_LEFT_HIGH) {
    y -= height;
  }
  at = CPoint(x, y);
}

void CArea2::ShrinkText(unsigned int maximum, int& size, std::string& text) const {
  ShrinkTextByReducingFontSize(maximum, size, text);
  ShrinkTextByReplacingWithDots(maximum, size, text);
}

void CArea2::ShrinkTextByReducingFontSize(unsigned int maximum, int& size, const std::string& text) const {
  // From a start at or below the smallest size one step down is still taken.
  do {
    TTF_Font* font = FontOf(m_font_name, size);
    if (!font || TextWidth(text, font) <= maximum) return;
    --size;
  } while (size > c_smallest_size);
}

void CArea2::ShrinkTextByReplacingWithDots(unsigned int maximum, int size, std::string& text) const {
  TTF_Font* font = FontOf(m_font_name, size);
  if (!font) return;
  // Five characters of the middle become three dots, so each round is two characters shorter.
  for (std::size_t length = utf8::Length(text); length > 6 && TextWidth(text, font) > maximum;
       length = utf8::Length(text)) {
    const std::size_t middle = length / 2;
    text = text.substr(0, utf8::Offset(text, middle - 2)) + "..." + text.substr(utf8::Offset(text, middle + 3));
  }
}

void CArea2::LabelSecondLine(std::string& text) { text += "/n"; }
