/*
 * Draws a text as a single line or as wrapped lines, with optional fitting, link underline and
 * greying. Most setters store a value and invalidate on a real change, leaving the layout work to
 * OnPaint, which wraps, fits and places the lines afresh each time. Wrapping goes through
 * ConvertStringToLines and, on request, BreakWideLines; fitting then works on the result, either
 * per line or for the block as a whole. The text as given is kept beside the text as shown, so
 * that it can be translated again later.
 */
#include "ui/AreaLabel.h"

#include <algorithm>

#include "ui/FontManager.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"
#include "ui/Utf8.h"

const CColour8 CAreaLabel::c_colour_link(64, 64, 255, 255);

CAreaLabel::CAreaLabel(CArea2* parent, bool copy_background, bool fill_background)
    : CArea2(parent, copy_background, toolkit::GetRetina() ? 200 : 100, toolkit::GetRetina() ? 30 : 15),
      m_fill_background(fill_background) {
  SetClassName("CAreaLabel");
}

void CAreaLabel::SetLabel(const std::string& text, bool translate, bool upper) {
  m_label_given = {text, translate, upper};
  const std::string label = m_label_given.Shown();
  // The given text and flags are already stored here, so a later OnRelabel uses them even when the
  // shown text did not change.
  if (label == m_label) return;
  m_label = label;
  Invalidate();
}

void CAreaLabel::OnRelabel() {
  if (!m_label_given.translate) return;
  m_label = m_label_given.Shown();
  Invalidate();
}

void CAreaLabel::SetAlignment(TAlignment alignment) {
  if (alignment == m_alignment) return;
  m_alignment = alignment;
  Invalidate();
}

void CAreaLabel::SetOrientation(TOrientation orientation) {
  if (orientation == m_orientation) return;
  m_orientation = orientation;
  Invalidate();
}

void CAreaLabel::SetLink(bool link) {
  if (link == m_link) return;
  m_link = link;
  Invalidate();
}

void CAreaLabel::SetFontName(const std::string& name) {
  if (name == m_own_font_name) return;
  m_own_font_name = name;
  Invalidate();
}

void CAreaLabel::SetFontSize(unsigned int size) {
  if (size == m_own_font_size) return;
  m_own_font_size = size;
  Invalidate();
}

void CAreaLabel::SetFit(bool fit) {
  if (fit == m_fit) return;
  m_fit = fit;
  Invalidate();
}

void CAreaLabel::SetFitBlock(bool fit) {
  if (fit == m_fit_block) return;
  m_fit_block = fit;
  Invalidate();
}

void CAreaLabel::SetBreakWords(bool break_words) {
  if (break_words == m_break_words) return;
  m_break_words = break_words;
  Invalidate();
}

void CAreaLabel::FitLines(std::vector<std::string>& lines, int& size, unsigned int& line_height) const {
  // The widths are unsigned: without the test a label 1 wide would get a huge room instead of
  // none.
  const unsigned int room = GetWidth() > 2 ? GetWidth() - 2 : 0;
  const int start = size;
  for (const std::string& line : lines) {
    // All lines share one size, so each line can only lower it: if three lines fit at 14, 11 and
    // 12, the block is drawn at 11.
    int fitting = size;
    ShrinkTextByReducingFontSize(room, fitting, line);
    size = std::min(size, fitting);
  }
  // Dots come second because how much text must go depends on the final common size.
  for (std::string& line : lines) ShrinkTextByReplacingWithDots(room, size, line);
  if (size != start) {
    unsigned int width = 0;
    GetTextSize("Ag", width, line_height, size);
  }
}

void CAreaLabel::ConvertStringToLines(std::vector<std::string>& lines, const std::string& text, unsigned int width,
                                      TTF_Font* font, unsigned int& line_height) {
  lines.clear();
  size_t start = 0;
  size_t space = std::string::npos;  // the last space passed, where a line may break
  size_t from = 0;                    // where the search for the next space starts
  // Greedy wrap: each round measures from the line's start to the next space and, when that is too
  // wide, ends the line at the space before. With room for five equal letters, "aa bb cc" passes
  // "aa" and "aa bb", finds the whole too wide, stores "aa bb" and leaves "cc" for the last line.
  while (true) {
    // Searching from the second character on means a leading space is not taken as a break, which
    // would give an empty first line.
    const size_t next = from + 1 < text.size() ? text.find(' ', from + 1) : std::string::npos;
    unsigned int candidate_width = 0;
    GetTextSize(text.substr(start, next == std::string::npos ? std::string::npos : next - start), candidate_width,
                line_height, font);
    // The subtraction is unsigned, so width must be 8 or more; OnPaint returns at 10 or less
    // before it wraps anything. With no space passed yet there is nowhere to break, and the text
    // runs on.
    if (candidate_width > width - 8 && space != std::string::npos) {
      lines.push_back(text.substr(start, space - start));
      start = space + 1;
    }
    if (next == std::string::npos) break;
    space = next;
    from = next;
  }
  // The rest is stored even when empty, so the result has at least one line.
  lines.push_back(text.substr(start));
}

void CAreaLabel::BreakWideLines(std::vector<std::string>& lines, unsigned int width, TTF_Font* font) {
  if (!font || width <= 8) return;
  const unsigned int room = width - 8;
  const auto fits = [font, room](const std::string& text) {
    unsigned int text_width = 0, height = 0;
    GetTextSize(text, text_width, height, font);
    return text_width <= room;
  };
  std::vector<std::string> broken;
  broken.reserve(lines.size());
  for (std::string& line : lines) {
    while (!fits(line)) {
      const std::size_t length = utf8::Length(line);
      // A single character stays whole however wide it is; this also ends the loop when nothing
      // can fit.
      if (length <= 1) break;
      // The most whole characters that fit, found by halving; one at least.
      std::size_t low = 1, high = length - 1;
      // The whole line is known not to fit, so high starts one below its length. Middle rounds up,
      // or low = middle would stand still once the two are neighbours. With 10 characters of which
      // 6 fit, middle goes 5 (fits), 7 (too wide), 6 (fits), and the cut falls after 6.
      while (low < high) {
        const std::size_t middle = low + (high - low + 1) / 2;
        if (fits(line.substr(0, utf8::Offset(line, middle))))
          low = middle;
        else
          high = middle - 1;
      }
      const std::size_t cut = utf8::Offset(line, low);
      broken.push_back(line.substr(0, cut));
      line.erase(0, cut);
    }
    broken.push_back(std::move(line));
  }
  lines = std::move(broken);
}

void CAreaLabel::Wrap(std::vector<std::string>& lines, const std::string& text, TTF_Font* font,
                      unsigned int& line_height) const {
  ConvertStringToLines(lines, text, GetWidth(), font, line_height);
  if (m_break_words) BreakWideLines(lines, GetWidth(), font);
}

void CAreaLabel::GetHeightOffset(const std::vector<std::string>& lines, CPoint& point, unsigned int line_height) {
  if (lines.empty()) return;
  // Three lines of height 20 are lifted by 20, which puts the middle line on the point; one line
  // is not moved.
  const int lift = static_cast<int>((static_cast<double>(lines.size()) - 1.0) * line_height / 2.0);
  point = CPoint(point.GetX(), point.GetY() - lift);
}

void CAreaLabel::OnMouseDown(const CPoint&, TMouseButton, bool& handled) {
  // The click callback runs on the press itself. Without one, handled stays as it was and the
  // press can go on to other areas.
  if (!m_on_click.IsSet()) return;
  handled = true;
  m_on_click.Call(this);
}

void CAreaLabel::OnMouseDblClick(const CPoint& point, TMouseButton, bool& handled) {
  if (!CRect(static_cast<int>(GetWidth()), static_cast<int>(GetHeight())).Contains(point)) return;
  if (!m_on_dblclick.IsSet()) return;
  handled = true;
  m_on_dblclick.Call(this);
}

void CAreaLabel::OnPaint(CTexture& view) {
  if (m_label.empty() || GetWidth() <= 10 || GetHeight() <= 10) return;
  if (m_fill_background) view.Fill(GetColourBrush(), false);
  unsigned int w = 0, h = 0;
  GetTextSize(m_label, w, h);
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  int x = width / 2;
  // x is the anchor handed to the text drawing, left is where the text starts; the single
  // underline at the end needs the latter.
  int left = width / 2 - static_cast<int>(w) / 2;
  int y = height / 2;
  if (m_alignment == ALIGNMENT_LEFT) {
    x = left = 0;
  } else if (m_alignment == ALIGNMENT_LEFT_HIGH) {
    x = left = 4;
    y = static_cast<int>(height / 1.77);
  } else if (m_alignment != ALIGNMENT_CENTRE) {
    x = width - 5;
    left = x - static_cast<int>(w);
  }
  const CColour8 colour = m_link ? c_colour_link : GetColourFont();

  // An own size takes precedence over multiline: the text is then drawn as one piece, without
  // wrapping or fitting.
  if (m_own_font_size != 0) {
    const std::string& name = m_own_font_name.empty() ? GetFontName() : m_own_font_name;
    RenderTextToImage(view, m_label, colour, name, static_cast<int>(m_own_font_size), CPoint(x, y), m_alignment,
                      ALIGNMENT_CENTRE);
  } else if (m_multiline) {
    std::vector<std::string> lines;
    unsigned int line_height = 0;
    int size = GetFontSize();
    if (m_fit_block) {
      const auto wrap = [this](std::vector<std::string>& wrapped, const std::string& text, TTF_Font* font,
                               unsigned int& height) { Wrap(wrapped, text, font, height); };
      FitTextToBlock(GetWidth() > 2 ? GetWidth() - 2 : 0, GetHeight(), m_label, wrap, size, lines, line_height);
    } else {
      Wrap(lines, m_label, GetFont(), line_height);
      if (m_fit) FitLines(lines, size, line_height);
    }
    CPoint at(x, y);
    // The point is the vertical centre of a line, so the block is lifted once and each line then
    // steps down by one line height.
    GetHeightOffset(lines, at, line_height);
    for (const std::string& line : lines) {
      if (size == GetFontSize()) {
        RenderTextToImage(view, line, colour, at, m_alignment, ALIGNMENT_CENTRE);
      } else {
        RenderTextToImage(view, line, colour, size, at, m_alignment, ALIGNMENT_CENTRE);
      }
      if (m_link) {
        // Each line underlined on its own, as far as its text reaches.
        unsigned int line_width = 0, skip = 0;
        GetTextSize(line, line_width, skip, size);
        int from = x - static_cast<int>(line_width);
        if (m_alignment == ALIGNMENT_LEFT || m_alignment == ALIGNMENT_LEFT_HIGH) {
          from = x;
        } else if (m_alignment == ALIGNMENT_CENTRE) {
          from = x - static_cast<int>(line_width) / 2;
        }
        const int underline = at.GetY() + static_cast<int>(line_height) / 2;
        view.DrawLine(from, underline, from + static_cast<int>(line_width), underline, c_colour_link);
      }
      at = CPoint(at.GetX(), at.GetY() + static_cast<int>(line_height));
    }
    // Moved out only after the loop, which still reads the lines.
    m_lines_shown = std::move(lines);
    m_font_size_shown = size;
  } else {
    // The high alignment has a different offset here: a height of 30 gives 13, while the multiline
    // branch starts from 16.
    y = m_alignment == ALIGNMENT_LEFT_HIGH ? static_cast<int>(height / 2.2) : height / 2;
    RenderTextToImage(view, m_label, colour, CPoint(x, y), m_alignment, ALIGNMENT_CENTRE);
  }

  // Wrapped lines were underlined one by one above; this covers the two branches that draw the
  // text in one piece.
  if (m_link && (!m_multiline || m_own_font_size != 0)) {
    const int underline = static_cast<int>(view.GetHeight()) / 2 + static_cast<int>(h) / 2;
    view.DrawLine(left, underline, left + static_cast<int>(w), underline, c_colour_link);
  }
  // Last, so that it works on the finished text and underline.
  if (!GetEnabled()) GrayOut(view);
}
