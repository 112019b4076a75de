#pragma once
// CAreaFaderSoft: an on-screen fader for one attribute's level: a segmented bar graph in a frame,
// a square knob travelling along it, a label at one end and the level as a percentage at the
// other, standing or lying. It can show several levels at once: the graph then lights fully up to
// the lowest and dimly up to the highest, where the knob stands.
//
// Two lists of levels: the paint levels are what it shows, the internal levels what the user last
// asked for with the pointer or the wheel. A user action replaces the internal levels by one level
// and reports to the owner, who reads it with GetLevel(). With auto-update the fader shows that
// level at once; without it only when the owner sets the paint levels.
#include <functional>
#include <string>
#include <vector>

#include "core/Attribute.h"
#include "ui/Alignment.h"
#include "ui/Area.h"
#include "ui/Callback.h"
#include "ui/GivenText.h"

class CAreaFaderSoft : public CArea2 {
 public:
  // 70 x 180 standing, 180 x 70 lying; levels within 0..1.
  CAreaFaderSoft(CArea2* parent, TAttribute attribute, bool auto_update, TOrientation orientation);

  // Paint and internal levels become the one level, limited to the range.
  virtual void SetLevel(float level);
  // Each entry is limited to the range in the caller's list; the distinct values, in the order of
  // their first occurrence, become the paint and internal levels.
  void SetLevels(std::vector<float>& levels);
  // The highest internal level (0 without one).
  float GetLevel() const { return GetInternalLevelMax(); }
  float GetInternalLevelMax() const;
  // The lowest and highest paint level (0 without one).
  float GetPaintLevelMin() const;
  float GetPaintLevelMax() const;

  // A minimum below 0 makes the fader two-sided: the graph grows from 0 either way. Neither
  // setter touches the levels.
  void SetMin(float minimum);
  float GetMin() const { return m_minimum; }
  void SetMax(float maximum);
  float GetMax() const { return m_maximum; }
  // The level of a right click, within 0..1.
  void SetDefaultLevel(float level);
  float GetDefaultLevel() const { return m_default_level; }

  void SetLabel(const std::string& text, bool translate, bool upper);
  // Stored only.
  void SetLabelShort(const std::string& text, bool translate, bool upper);
  const std::string& GetLabel() const { return m_label; }
  void SetColourBar(const CColour8& colour);
  // Also tints the frame.
  void SetColourPen(const CColour8& colour) override;
  // With overruling on, a value text that is not empty is shown instead of the percentage.
  void SetValueText(const std::string& text);
  void SetOverruleValueText(bool overrule);

  void SetAutoUpdate(bool auto_update) { m_auto_update = auto_update; }
  // Called after every user action, also when the level did not change; the owner may delete the
  // fader.
  void SetOnChange(CCallback::TFunction function) { m_on_change.Set(std::move(function)); }
  TAttribute GetAttribute() const { return m_attribute; }

  // The wheel's step: 1/3000 with Shift or Ctrl held, else 0.01.
  float GetScrollingType() const;
  // The travel of the knob's centre along the fader.
  virtual void GetActiveArea(int& start, int& end) const;
  // The level at a point along the travel; the internal levels (with auto-update the paint levels
  // too) become it, then the report.
  void ApplyMouse(const CPoint& point);

  void CreateGraph();
  void CreateGraphUniVertical();
  void CreateGraphUniHorizontal();
  void CreateGraphBi();
  void CreateKnob();

 protected:
  virtual void PaintLabel(CTexture& view);
  virtual void PaintValue(CTexture& view, const CPoint& at);

  void OnMouseDown(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnMouseMove(const CPoint& point) override;
  void OnMouseUp(const CPoint& point, bool& handled) override;
  void OnMouseWheel(const CPoint& point, int steps, bool& handled) override;
  void OnResize() override;
  void OnPaint(CTexture& view) override;
  void OnRelabel() override;

 private:
  bool Vertical() const { return m_orientation == ORIENTATION_VERTICAL; }
  float Limit(float level) const;
  // The user's level: internal levels, with auto-update paint levels, then the report (last).
  void ApplyUserLevel(float level);
  // How a segment of the graph shows: the bar dimmed to 0.3 or 0.6, or the bar itself.
  enum TSegment : int { SEGMENT_DARK = 0, SEGMENT_HALF = 1, SEGMENT_LIT = 2 };
  // The graph of bar segments at the fader's size, segment 0 at the bottom (standing) or at the
  // left (lying), each as the function says for (segment, segment count); none without room.
  void BuildGraph(bool standing, const std::function<TSegment(int, int)>& segment);
  void CreateGraphUni(bool standing);
  // The text rendered centred into the box of the view at that place, over the view's pixels.
  void PaintBox(CTexture& view, const CRect& box, const std::string& text) const;

  TOrientation m_orientation;
  COrlamoImage m_background;
  COrlamoImage m_graph;
  COrlamoImage m_knob;
  COrlamoImage m_knob_pressed;
  COrlamoImage m_bar;
  CCallback m_on_change;
  std::string m_label;
  std::string m_label_short;
  CGivenText m_label_given;
  CGivenText m_label_short_given;
  CRect m_knob_rect;
  CColour8 m_colour_bar;
  std::vector<float> m_internal_levels;
  float m_default_level = 0.0f;
  float m_minimum = 0.0f;
  float m_maximum = 1.0f;
  TAttribute m_attribute;
  bool m_dragging = false;
  bool m_knob_held = false;
  bool m_auto_update;
  int m_graph_margin;
  std::vector<float> m_paint_levels;
  std::string m_value_text;
  bool m_overrule_value_text = false;
};
