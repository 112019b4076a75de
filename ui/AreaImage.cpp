/*
 * Shows one picture in an area and turns mouse events into optional callbacks. The constructors
 * obtain the picture, choose the brush and end in Finish, which settles the size. Painting then
 * picks between a plain draw and a stretched copy, while the mouse hooks share one helper that
 * claims an event when its callback is set.
 */
#include "ui/AreaImage.h"

#include "ui/GlyphManager.h"
#include "ui/SkinManager.h"
#include "ui/Texture.h"

namespace {

constexpr unsigned int c_picture_size = 32;

}  // namespace

CAreaImage::CAreaImage(CArea2* parent, const std::string& skin_name, bool fit)
    : CArea2(parent, false, parent ? parent->GetWidth() : 100, parent ? parent->GetHeight() : 100) {
  CSkinManager::Instance().Get(m_picture, skin_name, c_picture_size);
  SetColourBrush(CColour8(0u));
  Finish(fit);
}

CAreaImage::CAreaImage(CArea2* parent, const std::string& page, const std::string& glyph, bool fit)
    : CArea2(parent, false, 100, 100) {
  CGlyphManager::Instance().Get(m_picture, page, glyph, c_picture_size);
  SetColourBrush(CColour8(0u));
  Finish(fit);
}

CAreaImage::CAreaImage(CArea2* parent, const COrlamoImage& picture, bool fit)
    : CArea2(parent, false, 100, 100), m_picture(picture) {
  SetColourBrush(CColour8(48, 48, 48, 255));
  Finish(fit);
}

void CAreaImage::Finish(bool fit) {
  SetClassName("CAreaImage");
  m_fit = fit;
  if (fit) SetWidthAndHeight(m_picture);
}

void CAreaImage::SetImage(const COrlamoImage& picture) {
  // An equal picture returns before the resize too, so an area sized otherwise keeps that size.
  if (picture == m_picture) return;
  m_picture = picture;
  Invalidate();
  SetWidth(m_picture.GetWidth());
  SetHeight(m_picture.GetHeight());
}

void CAreaImage::SetDim(float dim) {
  if (dim == m_dim) return;
  m_dim = dim;
  Invalidate();
}

void CAreaImage::Report(const CCallback& function, bool& handled) {
  if (!function.IsSet()) return;
  // Set before the call, since the function may remove this area; nothing here is touched
  // afterwards.
  handled = true;
  function.Call(this);
}

void CAreaImage::OnMouseDown(const CPoint&, TMouseButton, bool& handled) { Report(m_on_down, handled); }
void CAreaImage::OnMouseUp(const CPoint&, bool& handled) { Report(m_on_up, handled); }
void CAreaImage::OnMouseDblClick(const CPoint&, TMouseButton, bool& handled) { Report(m_on_dblclick, handled); }
void CAreaImage::OnMouseClick(const CPoint&, TMouseButton, bool& handled) { Report(m_on_click, handled); }

void CAreaImage::OnPaint(CTexture& view) {
  if (m_fit || m_dim < 1.0f) {
    COrlamoImage stretched(GetWidth(), GetHeight());
    // Stretching and dimming work on a temporary, so each paint starts from the unchanged
    // m_picture and dimming does not add up.
    stretched.StretchDraw(m_picture, true);
    if (!m_fit) stretched.Dim(m_dim);
    view.Blend(CPoint(0, 0), stretched);
  } else {
    view.Draw(CPoint(0, 0), m_picture);
  }
}

void CAreaImage::CopyBackground(CArea2* child) const {
  if (!child) return;
  // A child at (10, 20) gets the picture drawn at (-10, -20), which brings picture pixel (10, 20)
  // to its corner.
  BackgroundImageOf(child).Draw(-child->GetLeft(), -child->GetTop(), m_picture, false);
}
