// Measuring, rendering, placing and fitting texts for the areas.
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "core/SurfaceAdapter.h"
#include "ui/Area.h"
#include "ui/AreaTextCache.h"
#include "ui/FontManager.h"
#include "ui/Utf8.h"

namespace {

// Bytes of text this thread has handed to the font library, to measure or to draw.
thread_local unsigned long long t_bytes_shaped = 0;

// Sizes below 0 have no font.
TTF_Font* FontOf(const std::string& name, int size) {
  return size < 0 ? nullptr : CFontManager::Instance().GetFont(name, static_cast<unsigned int>(size));
}

unsigned int TextWidth(const std::string& text, TTF_Font* font) {
  unsigned int width = 0, height = 0;
  CArea2::GetTextSize(text, width, height, font);
  return width;
}

// Texts measured and drawn again and again (a diagram's channel numbers, its rows' captions) are
// shaped once per font and colour. Per thread, as the fonts themselves; a font closing takes what
// it drew with it, so a reused handle never finds another font's text; past its bounds it starts afresh.
class CTextCache {
 public:
  static CTextCache& Get() {
    thread_local CTextCache cache;
    cache.Check();
    return cache;
  }

  // The width of the text in the font; -1 when not kept.
  int FindWidth(TTF_Font* font, const std::string& text) const {
    const auto it = m_widths.find(TKey{font, 0, text});
    return it == m_widths.end() ? -1 : it->second.width;
  }
  void KeepWidth(TTF_Font* font, const std::string& text, int width) {
    if (m_widths.size() >= c_max_widths) m_widths.clear();
    m_widths.emplace(TKey{font, 0, text}, TWidth{width, m_count_kept++});
  }

  // The text drawn in that font and colour, drawn now if not kept; null when nothing is drawn. A
  // text is kept from its second drawing on: one drawn once (a small model's) costs no kept memory.
  const COrlamoImage* Picture(TTF_Font* font, const std::string& text, const CColour8& colour) {
    TKey key{font, Pack(colour), text};
    if (const auto it = m_pictures.find(key); it != m_pictures.end()) {
      if (it->second.image) return it->second.image.get();
    } else {
      if (m_pictures.size() >= c_max_widths) Clear();
      m_pictures.emplace(std::move(key), TPicture{nullptr, m_count_kept++});
      m_scratch = COrlamoImage();
      CArea2::CreateText(m_scratch, text, colour, font);
      return m_scratch.GetWidth() == 0 || m_scratch.GetHeight() == 0 ? nullptr : &m_scratch;
    }
    auto picture = std::make_unique<COrlamoImage>();
    CArea2::CreateText(*picture, text, colour, font);
    if (picture->GetWidth() == 0 || picture->GetHeight() == 0) return nullptr;
    const std::size_t bytes = std::size_t{picture->GetWidth()} * picture->GetHeight() * sizeof(CColour8);
    if (m_picture_bytes + bytes > c_max_picture_bytes) Clear();
    m_picture_bytes += bytes;
    auto& kept = m_pictures[TKey{font, Pack(colour), text}];
    kept = TPicture{std::move(picture), m_count_kept++};
    return kept.image.get();
  }

 private:
  static constexpr std::size_t c_max_widths = 16384;
  static constexpr std::size_t c_max_picture_bytes = 1u << 20;

  struct TKey {
    TTF_Font* font;
    uint32_t colour;
    std::string text;
    bool operator==(const TKey&) const = default;
  };
  struct THash {
    std::size_t operator()(const TKey& key) const {
      return std::hash<std::string>()(key.text) ^ (std::hash<const void*>()(key.font) * 31u) ^ key.colour;
    }
  };

  static uint32_t Pack(const CColour8& colour) {
    return uint32_t{colour.GetRed()} << 24 | uint32_t{colour.GetGreen()} << 16 | uint32_t{colour.GetBlue()} << 8 |
           colour.GetAlpha();
  }

  // Drops what was kept for fonts closed since the last look (a screen's own sizes closing when it
  // hides leave the others' texts kept).
  void Check() {
    if (CFontManager::GetGeneration() == m_generation) return;
    std::vector<TTF_Font*> closed;
    if (!CFontManager::GetClosedSince(m_generation, closed)) {
      m_widths.clear();
      Clear();
      return;
    }
    const auto gone = [&closed](const auto& entry) {
      return std::find(closed.begin(), closed.end(), entry.first.font) != closed.end();
    };
    std::erase_if(m_widths, gone);
    ErasePictures(gone);
  }

 public:
  // A mark of what is kept so far, and forgetting what was kept since one.
  unsigned long GetCountKept() const { return m_count_kept; }
  std::size_t ForgetSince(unsigned long mark) {
    const std::size_t widths = std::erase_if(m_widths, [mark](const auto& entry) { return entry.second.kept >= mark; });
    return widths + ErasePictures([mark](const auto& entry) { return entry.second.kept >= mark; });
  }

 private:

  template <typename TWhich>
  std::size_t ErasePictures(const TWhich& which) {
    std::size_t erased = 0;
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
      if (!which(*it)) {
        ++it;
        continue;
      }
      if (const COrlamoImage* image = it->second.image.get()) {
        m_picture_bytes -= std::size_t{image->GetWidth()} * image->GetHeight() * sizeof(CColour8);
      }
      it = m_pictures.erase(it);
      ++erased;
    }
    return erased;
  }

  void Clear() {
    m_pictures.clear();
    m_picture_bytes = 0;
  }

  unsigned int m_generation = CFontManager::GetGeneration();
  // Each entry with its place in the order of keeping, so that what a screen kept can go with it.
  struct TWidth {
    int width;
    unsigned long kept;
  };
  struct TPicture {
    std::unique_ptr<COrlamoImage> image;  // null: drawn once, not kept yet
    unsigned long kept;
  };
  unsigned long m_count_kept = 0;
  std::unordered_map<TKey, TWidth, THash> m_widths;
  std::unordered_map<TKey, TPicture, THash> m_pictures;
  std::size_t m_picture_bytes = 0;
  COrlamoImage m_scratch;
};

// No glyph a label shows is narrower than a pixel, so a text of more characters than the width has
// pixels cannot fit and is not measured: a label of any length costs no more than one that fits.
bool Fits(const std::string& text, TTF_Font* font, unsigned int maximum) {
  return utf8::Length(text) <= maximum && TextWidth(text, font) <= maximum;
}

// The text after `rounds` rounds of dots, each replacing five characters of the middle by three:
// round r keeps the first m - 1 - r characters and those from m + 2 + r on, m being half the
// original length, so any round is reached without the ones before it.
std::string WithDots(const std::string& text, std::size_t length, std::size_t rounds) {
  if (rounds == 0) return text;
  const std::size_t middle = length / 2;
  return text.substr(0, utf8::Offset(text, middle - 1 - rounds)) + "..." +
         text.substr(utf8::Offset(text, middle + 2 + rounds));
}

}  // namespace

namespace text_cache {

unsigned long GetMark() { return CTextCache::Get().GetCountKept(); }

std::size_t ForgetSince(unsigned long mark) { return CTextCache::Get().ForgetSince(mark); }

unsigned long long GetBytesShaped() { return t_bytes_shaped; }

}  // namespace text_cache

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
  CTextCache& cache = CTextCache::Get();
  int w = cache.FindWidth(font, text);
  if (w < 0) {
    int h = 0;
    t_bytes_shaped += text.size();
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
      std::printf("TTF error : %s", SDL_GetError());
      w = 0;
    } else {
      cache.KeepWidth(font, text, w);
    }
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
  t_bytes_shaped += text.size();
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
  if (target.GetWidth() == 0 || target.GetHeight() == 0 || !font || text.empty()) return;
  const COrlamoImage* picture = CTextCache::Get().Picture(font, text, colour);
  if (!picture) return;
  CPoint corner = at;
  AlignmentForImageRender(horizontal, vertical, corner, *picture);
  target.BlendText(corner, *picture);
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
    if (!font || Fits(text, font, maximum)) return;
    --size;
  } while (size > c_smallest_font_size);
}

void CArea2::ShrinkTextByReplacingWithDots(unsigned int maximum, int size, std::string& text) const {
  TTF_Font* font = FontOf(m_font_name, size);
  if (!font) return;
  // Rounds go on while more than six characters remain, two fewer each round.
  const std::size_t length = utf8::Length(text);
  const std::size_t last = length > 6 ? (length - 5) / 2 : 0;
  // Rounds that leave more characters than pixels cannot fit; the first that fits is searched for.
  std::size_t low = length > maximum ? std::min<std::size_t>((length - maximum + 1) / 2, last) : 0;
  std::size_t high = last;
  if (low < high && Fits(WithDots(text, length, low), font, maximum)) high = low;
  while (low < high) {
    const std::size_t round = low + (high - low) / 2;
    if (Fits(WithDots(text, length, round), font, maximum))
      high = round;
    else
      low = round + 1;
  }
  text = WithDots(text, length, low);
}

void CArea2::FitTextToBlock(unsigned int width, unsigned int height, const std::string& text, const TWrap& wrap,
                            int& size, std::vector<std::string>& lines, unsigned int& line_height) const {
  const auto fits = [&](const std::string& candidate, int at_size) {
    TTF_Font* font = FontOf(m_font_name, at_size);
    wrap(lines, candidate, font, line_height);
    if (!font) return true;
    if (lines.size() * line_height > height) return false;
    return std::all_of(lines.begin(), lines.end(), [&](const std::string& line) { return Fits(line, font, width); });
  };
  while (!fits(text, size)) {
    if (size <= c_smallest_font_size) {
      // Rounds of dots as ShrinkTextByReplacingWithDots takes them; the fewest that fit.
      const std::size_t length = utf8::Length(text);
      std::size_t low = 1;
      std::size_t high = length > 6 ? (length - 5) / 2 : 0;
      if (high == 0) return;
      while (low < high) {
        const std::size_t round = low + (high - low) / 2;
        if (fits(WithDots(text, length, round), size))
          high = round;
        else
          low = round + 1;
      }
      fits(WithDots(text, length, low), size);
      return;
    }
    --size;
  }
}

void CArea2::LabelSecondLine(std::string& text) { text += "/n"; }
