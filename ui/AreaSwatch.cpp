/*
 * Shows a colour by stretching a glyph over the area and filling it with the pen colour. OnResize
 * rebuilds that shape, while a new colour only refills the kept picture. Each paint picks the
 * label's colour from what lies beneath it.
 */
#include "ui/AreaSwatch.h"

#include "core/AsciiCase.h"
#include "ui/GlyphManager.h"
#include "ui/Texture.h"

namespace {

constexpr const char* c_prefix = "clr_";
constexpr int c_label_top = 5;
// Above this perceived lightness (0 to 255) the label is drawn dark, else in the font colour.
constexpr double c_light = 150.0;
const CColour8 c_dark_text(24, 24, 24, 255);

}  // namespace

CAreaSwatch::CAreaSwatch(CArea2* parent) : CArea2(parent, false, 100, 100) {
  SetClassName("CAreaSwatch");
  // Runs this class's own override, on a picture that is still empty until OnResize shapes it.
  SetColourPen(GetColourBrush());
  CArea2::SetFontSize(11);
}

void CAreaSwatch::SetLabel(const std::string& label) {
  std::string text = label;
  if (EqualsIgnoringCase(text.substr(0, 4), c_prefix)) text.erase(0, 4);
  // Compared after the prefix is gone, so "clr_red" over "red" repaints nothing.
  if (text == m_label) return;
  m_label = text;
  Invalidate();
}

void CAreaSwatch::SetColourPen(const CColour8& colour) {
  CArea2::SetColourPen(colour);
  m_swatch.Fill(GetColourPen(), true);
}

void CAreaSwatch::OnMouseDown(const CPoint&, TMouseButton, bool& handled) {
  handled = true;
  if (GetEnabled()) m_on_click.Call(this);
}

// Leaves handled as it came, unlike a press.
void CAreaSwatch::OnMouseDblClick(const CPoint&, TMouseButton, bool&) {
  if (GetEnabled()) m_on_dblclick.Call(this);
}

void CAreaSwatch::OnResize() {
  const COrlamoImage glyph = CGlyphManager::Instance().Get(CGlyphManager::c_page_display, "swatch", 32);
  m_swatch.Resize(GetWidth(), GetHeight(), true);
  m_swatch.StretchDraw(glyph, true);
  // Stretching brings in the glyph's own colours, so the pen is filled in again.
  m_swatch.Fill(GetColourPen(), true);
}

CColour8 CAreaSwatch::LabelColour() const {
  // What lies under the label's middle: the swatch where its shape covers it, else the brush.
  unsigned int width = 0, height = 0;
  // Only the height is used below.
  GetTextSize(m_label.empty() ? std::string("A") : m_label, width, height);
  const unsigned int y = c_label_top + height / 2;
  // The bounds are tested before GetPixel, as a low area may end above the label's middle.
  const bool on_swatch = GetWidth() > 0 && y < m_swatch.GetHeight() && m_swatch.GetWidth() > 0 &&
                         m_swatch.GetPixel(GetWidth() / 2, y).GetAlpha() > 127;
  const CColour8 under = on_swatch ? GetColourPen() : GetColourBrush();
  // Weighted by how bright each channel looks: pure yellow gives about 226 and a dark label, pure
  // red about 76 and the font colour.
  const double lightness = 0.299 * under.GetRed() + 0.587 * under.GetGreen() + 0.114 * under.GetBlue();
  return lightness > c_light ? c_dark_text : GetColourFont();
}

void CAreaSwatch::OnPaint(CTexture& view) {
  view.Fill(GetColourBrush(), false);
  view.Blend(CPoint(0, 0), m_swatch);
  RenderTextToImage(view, m_label, LabelColour(), CPoint(static_cast<int>(GetWidth() / 2), c_label_top),
                    ALIGNMENT_CENTRE, ALIGNMENT_TOP);
}
