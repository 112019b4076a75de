#pragma once
// CAreaImage: a picture from a skin, a glyph page or an image value, optionally dimmed or
// stretched to the area; it also serves as the background of its children.
#include <string>

#include "ui/Area.h"
#include "ui/Callback.h"

class CAreaImage : public CArea2 {
 public:
  // With fit the area takes the picture's size and the picture is stretched to the area.
  // The skin picture of that name at size 32, on an area of the parent's size, transparent.
  CAreaImage(CArea2* parent, const std::string& skin_name, bool fit);
  // The glyph of that page at size 32, on 100 x 100, transparent.
  CAreaImage(CArea2* parent, const std::string& page, const std::string& glyph, bool fit);
  // A copy of the picture, on 100 x 100 in dark grey.
  CAreaImage(CArea2* parent, const COrlamoImage& picture, bool fit);

  // A different picture is stored and the area takes its size, whatever the fit flag.
  void SetImage(const COrlamoImage& picture);
  const COrlamoImage& GetImage() const { return m_picture; }
  // Below 1.0 the picture is drawn stretched and dimmed by the factor.
  void SetDim(float dim);

  void SetOnClick(CCallback::TFunction function) { m_on_click.Set(std::move(function)); }
  void SetOnDown(CCallback::TFunction function) { m_on_down.Set(std::move(function)); }
  void SetOnUp(CCallback::TFunction function) { m_on_up.Set(std::move(function)); }
  void SetOnDblClick(CCallback::TFunction function) { m_on_dblclick.Set(std::move(function)); }

 protected:
  void OnMouseDown(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnMouseUp(const CPoint& point, bool& handled) override;
  void OnMouseDblClick(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnMouseClick(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnPaint(CTexture& view) override;
  // A child that copies its background gets the part of the picture behind it.
  void CopyBackground(CArea2* child) const override;

 private:
  void Finish(bool fit);
  // Sets handled and calls the function, when there is one.
  void Report(const CCallback& function, bool& handled);

  COrlamoImage m_picture;
  CCallback m_on_click;
  CCallback m_on_down;
  CCallback m_on_up;
  CCallback m_on_dblclick;
  bool m_fit;
  float m_dim = 1.0f;
};
