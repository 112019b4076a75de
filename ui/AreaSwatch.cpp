#include "ui/AreaSwatch.h"

#include "core/AsciiCase.h"
#include "ui/GlyphManager.h"
#include "ui/Texture.h"

namespace {

constexpr const char* c_prefix = "clr_";

}  // namespace

CAreaSwatch::CAreaSwatch(CArea2* parent) : CArea2(parent, false, 100, 100) {
  SetClassName("CAreaSwatch");
  SetColourPen(GetColourBrush());
  CArea2::SetFontSize(11);
}

void CAreaSwatch::SetLabel(const std::string& label) {
  std::string text = label;
  if (EqualsIgnoringCase(text.substr(0, 4), c_prefix)) text.erase(0, 4);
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

void CAreaSwatch::OnMouseDblClick(const CPoint&, TMouseButton, bool&) {
  if (GetEnabled()) m_on_dblclick.Call(this);
}

void CAreaSwatch::OnResize() {
  const COrlamoImage glyph = CGlyphManager::Instance().Get(CGlyphManager::c_page_display, "swatch", 32);
  m_swatch.Resize(GetWidth(), GetHeight(), true);
  m_swatch.StretchDraw(glyph, true);
  m_swatch.Fill(GetColourPen(), true);
}

void CAreaSwatch::OnPaint(CTexture& view) {
  view.Fill(GetColourBrush(), false);
  view.Blend(CPoint(0, 0), m_swatch);
  RenderTextToImage(view, m_label, GetColourFont(), CPoint(static_cast<int>(GetWidth() / 2), 5), ALIGNMENT_CENTRE,
                    ALIGNMENT_TOP);
}
