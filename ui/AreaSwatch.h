#pragma once
// CAreaSwatch: a colour sample shaped by the glyph "swatch", with a label above it, drawn dark on
// a light colour so that it stays readable. Its colour is the pen colour.
#include <string>

#include "ui/Area.h"
#include "ui/Callback.h"

class CAreaSwatch : public CArea2 {
 public:
  // 100 x 100, coloured like its brush, font size 11.
  explicit CAreaSwatch(CArea2* parent);

  // A leading "clr_", in any case, is dropped: colour names come from the colour files that way.
  void SetLabel(const std::string& label);
  const std::string& GetLabel() const { return m_label; }
  // Recolours the swatch, keeping the shape's alpha.
  void SetColourPen(const CColour8& colour) override;

  void SetOnClick(CCallback::TFunction function) { m_on_click.Set(std::move(function)); }
  void SetOnDblClick(CCallback::TFunction function) { m_on_dblclick.Set(std::move(function)); }

 protected:
  // A press is always taken; a disabled swatch reports nothing.
  void OnMouseDown(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnMouseDblClick(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnResize() override;
  void OnPaint(CTexture& view) override;

 private:
  // Dark on a light swatch (or brush, where the shape leaves the label on it), else the font colour.
  CColour8 LabelColour() const;

  std::string m_label;
  CCallback m_on_click;
  CCallback m_on_dblclick;
  COrlamoImage m_swatch;
};
