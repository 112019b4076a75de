#pragma once
// CAreaProgressBar: a bar filled by a position between 0 and 1, with a caption above it.
#include <string>

#include "ui/Area.h"
#include "ui/GivenText.h"

class CAreaProgressBar : public CArea2 {
 public:
  // 200 x 80 (200 x 160 on retina), at 0, captioned "progress" translated (again at a change of
  // language, until another caption is set).
  explicit CAreaProgressBar(CArea2* parent);

  // Limited to the minimum and maximum (0 and 1).
  void SetPosition(float position);
  float GetPosition() const { return m_position; }
  float GetMin() const { return m_minimum; }
  float GetMax() const { return m_maximum; }
  void SetLabel(const std::string& label);
  const std::string& GetLabel() const { return m_label; }

 protected:
  void OnPaint(CTexture& view) override;
  void OnRelabel() override;

 private:
  // The frame with the filled part stamped in, recoloured to the pen colour.
  void PaintBar();

  // Before the label, which the constructor builds from it.
  CGivenText m_label_given{"progress", true, true};
  std::string m_label;
  float m_position = 0.0f;
  float m_minimum = 0.0f;
  float m_maximum = 1.0f;
  COrlamoImage m_bar;
};
