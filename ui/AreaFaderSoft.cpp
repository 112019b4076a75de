// The soft fader: levels, graph, knob, value and label, pointer and wheel.
//
// A report may end in the deletion of the fader (its owner removing it), so every handler finishes
// its own state first and calls the owner last.
#include "ui/AreaFaderSoft.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "ui/GlyphManager.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"


namespace {

// Turns levels into prebuilt pictures and pointer or wheel input back into levels. OnResize makes
// the frame, bar, graph and knob pictures in that order, since the graph is assembled from copies
// of the bar; a change of level or range rebuilds the graph alone. OnPaint puts the pictures
// together, works out the knob's place from the highest paint level and stores its rectangle,
// which the next mouse down tests. Drags and wheel steps meet in ApplyUserLevel, while a right
// click goes through SetLevel.
const CColour8 c_knob_colour(255, 255, 255, 255);
constexpr float c_dim_half = 0.6f;
constexpr float c_dim_dark = 0.3f;

// The fraction a over b within 0..1; 0 where b is no length (a fader without range or travel).
float Fraction(float a, float b) {
  // A range of 0 or a square fader would divide by 0 here.
  if (b == 0.0f) return 0.0f;
  const float f = a / b;
  // The finite test comes first because std::clamp would pass NaN through, and OnPaint converts
  // the result to int.
  return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

CAreaFaderSoft::CAreaFaderSoft(CArea2* parent, TAttribute attribute, bool auto_update, TOrientation orientation)
    : CArea2(parent, false, 70, 180),
      m_orientation(orientation),
      m_colour_bar(GetColourPen()),
      m_attribute(attribute),
      m_auto_update(auto_update),
      m_graph_margin(toolkit::GetRetina() ? 22 : 18) {
  SetClassName("CAreaFaderSoft");
  if (!Vertical()) SetWidthAndHeight(180, 70);
  SetFontSize(toolkit::GetRetina() ? 12 : 8);
}

// Also defined for a minimum above the maximum, where std::clamp is not: with 2 and 1, a level of
// 5 gives 1 and a level of 0 gives 2.
float CAreaFaderSoft::Limit(float level) const {
  if (level > m_maximum) return m_maximum;
  if (!(level >= m_minimum)) return m_minimum;  // NaN too
  return level;
}

void CAreaFaderSoft::SetLevel(float level) {
  // Limiting comes before the comparison, so asking for 1.5 while a 0..1 fader shows just 1.0
  // rebuilds nothing.
  level = Limit(level);
  if (m_paint_levels.size() == 1 && m_paint_levels.front() == level) return;
  m_paint_levels = {level};
  m_internal_levels = m_paint_levels;
  CreateGraph();
  Invalidate();
}

// With a range of 0..1, {0.2, 1.4, 1.0, 0.2} becomes {0.2, 1.0, 1.0, 0.2} in the caller's list and
// {0.2, 1.0} in the fader: limiting first makes 1.4 a duplicate of 1.0.
void CAreaFaderSoft::SetLevels(std::vector<float>& levels) {
  std::vector<float> distinct;
  for (float& level : levels) {
    level = Limit(level);
    if (std::find(distinct.begin(), distinct.end(), level) == distinct.end()) distinct.push_back(level);
  }
  if (distinct == m_paint_levels) return;
  m_paint_levels = distinct;
  m_internal_levels = m_paint_levels;
  CreateGraph();
  Invalidate();
}

float CAreaFaderSoft::GetInternalLevelMax() const {
  // On an empty list max_element returns the end, which must not be dereferenced.
  return m_internal_levels.empty() ? 0.0f : *std::max_element(m_internal_levels.begin(), m_internal_levels.end());
}

float CAreaFaderSoft::GetPaintLevelMin() const {
  return m_paint_levels.empty() ? 0.0f : *std::min_element(m_paint_levels.begin(), m_paint_levels.end());
}

float CAreaFaderSoft::GetPaintLevelMax() const {
  return m_paint_levels.empty() ? 0.0f : *std::max_element(m_paint_levels.begin(), m_paint_levels.end());
}

// Moves the knob although the level stays: at level 0, going from 0..1 to -1..1 lifts it from the
// bottom to the middle, (0 + 1) / 2 = 0.5. Crossing 0 also changes which graph CreateGraph builds.
void CAreaFaderSoft::SetMin(float minimum) {
  if (minimum == m_minimum) return;
  m_minimum = minimum;
  CreateGraph();
  Invalidate();
}

// A level left above the new maximum keeps its percentage, while Fraction holds the knob at the
// end of its travel.
void CAreaFaderSoft::SetMax(float maximum) {
  if (maximum == m_maximum) return;
  m_maximum = maximum;
  CreateGraph();
  Invalidate();
}

// Clamped to 0..1 whatever the range is; the range is applied by SetLevel at the right click, so
// this may be called before or after SetMin and SetMax.
void CAreaFaderSoft::SetDefaultLevel(float level) { m_default_level = std::clamp(level, 0.0f, 1.0f); }

// The text is stored as given, with its flags, even when the shown label stays the same, because
// OnRelabel derives the label from it again.
void CAreaFaderSoft::SetLabel(const std::string& text, bool translate, bool upper) {
  m_label_given = {text, translate, upper};
  const std::string label = m_label_given.Shown();
  if (label == m_label) return;
  m_label = label;
  Invalidate();
}

void CAreaFaderSoft::SetLabelShort(const std::string& text, bool translate, bool upper) {
  m_label_short_given = {text, translate, upper};
  const std::string label = m_label_short_given.Shown();
  if (label == m_label_short) return;
  m_label_short = label;
  Invalidate();
}

void CAreaFaderSoft::OnRelabel() {
  if (m_label_given.translate) m_label = m_label_given.Shown();
  if (m_label_short_given.translate) m_label_short = m_label_short_given.Shown();
  Invalidate();
}

void CAreaFaderSoft::SetColourBar(const CColour8& colour) {
  if (colour == m_colour_bar) return;
  m_colour_bar = colour;
  // The colour is baked into m_bar and from there into the graph, so the bar has to be made anew
  // before the graph.
  OnResize();
}

// Recolours the existing frame in place. The bar colour took the pen colour at construction and
// does not follow it here.
void CAreaFaderSoft::SetColourPen(const CColour8& colour) {
  CArea2::SetColourPen(colour);
  m_background.Fill(GetColourPen(), true);
}

void CAreaFaderSoft::SetValueText(const std::string& text) {
  if (text == m_value_text) return;
  m_value_text = text;
  Invalidate();
}

void CAreaFaderSoft::SetOverruleValueText(bool overrule) {
  if (overrule == m_overrule_value_text) return;
  m_overrule_value_text = overrule;
  Invalidate();
}

float CAreaFaderSoft::GetScrollingType() const {
  // Shift or Ctrl held: fine steps.
  return toolkit::GetShift() || toolkit::GetCtrl() ? 1.0f / 3000.0f : 0.01f;
}

// The knob is a square as wide as the fader, so its centre stays half that width from either end:
// 35 to 145 on a 70 x 180 fader, a travel of 110.
void CAreaFaderSoft::GetActiveArea(int& start, int& end) const {
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  if (Vertical()) {
    start = width / 2;
    end = height - width / 2;
  } else {
    start = height / 2;
    end = width - height / 2;
  }
}

void CAreaFaderSoft::ApplyMouse(const CPoint& point) {
  int a = 0, b = 0;
  GetActiveArea(a, b);
  float f = Fraction(static_cast<float>((Vertical() ? point.GetY() : point.GetX()) - a), static_cast<float>(b - a));
  // y grows downwards while levels grow upwards: on 70 x 180, y 35 gives 1, y 90 gives 0.5 and y
  // 145 gives 0. Without travel Fraction returns 0, and turning that round would jump to the
  // maximum.
  if (Vertical() && b != a) f = 1.0f - f;
  ApplyUserLevel(f * (m_maximum - m_minimum) + m_minimum);
}

void CAreaFaderSoft::ApplyUserLevel(float level) {
  m_internal_levels = {level};
  if (m_auto_update) {
    // SetLevels writes the limited values into the list it is given, so it gets a copy.
    std::vector<float> levels = m_internal_levels;
    SetLevels(levels);
  }
  m_on_change.Call(this);
}

void CAreaFaderSoft::CreateGraph() {
  if (m_minimum < 0.0f) {
    CreateGraphBi();
  } else if (Vertical()) {
    CreateGraphUniVertical();
  } else {
    CreateGraphUniHorizontal();
  }
}

void CAreaFaderSoft::BuildGraph(bool standing, const std::function<TSegment(int, int)>& segment) {
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  // One pixel of gap follows each bar. The 1 also keeps the remainder below from dividing by 0
  // when the bar picture is empty.
  const int pitch = (standing ? m_bar.GetHeight() : m_bar.GetWidth()) + 1;
  const int span = standing ? height - width : width - height;
  // Cut to whole segments: a bar 5 high gives a pitch of 6, and a span of 110 becomes 108, or 18
  // segments. A fader too short for one segment ends at 0 or below and gets no graph.
  const int length = span - span % pitch;
  const int across = standing ? width - m_graph_margin : m_bar.GetHeight();
  if (length <= 0 || across <= 0 || m_bar.GetWidth() == 0 || m_bar.GetHeight() == 0) {
    m_graph = COrlamoImage();
    return;
  }
  // Indexed by TSegment, so the order must match its values. Dimming is done once here instead of
  // for each segment.
  COrlamoImage bars[3] = {m_bar, m_bar, m_bar};  // dark, half, lit
  bars[SEGMENT_DARK].Dim(c_dim_dark);
  bars[SEGMENT_HALF].Dim(c_dim_half);
  const int segments = length / pitch;
  m_graph.Resize(static_cast<unsigned int>(standing ? across : length),
                 static_cast<unsigned int>(standing ? length : across), true);
  for (int i = 0; i < segments; ++i) {
    // Standing, segment 0 goes to the bottom: with length 108 and pitch 6 it lies at y 102 and
    // segment 17 at y 0.
    const CPoint at = standing ? CPoint(0, length - pitch - i * pitch) : CPoint(i * pitch, 0);
    m_graph.Draw(at, bars[segment(i, segments)]);
  }
}

void CAreaFaderSoft::CreateGraphUni(bool standing) {
  // The fractions are compared with the levels as they are: the graph follows levels of 0 to 1.
  const float lo = GetPaintLevelMin();
  const float hi = GetPaintLevelMax();
  BuildGraph(standing, [lo, hi](int i, int segments) {
    const float f = static_cast<float>(i) / static_cast<float>(segments);
    // Levels 0.25 and 0.5 over 20 segments light 0 to 4 fully and 5 to 9 dimly, the rest staying
    // dark. A single level has lo equal to hi, so nothing is dim.
    return lo > f ? SEGMENT_LIT : hi > f ? SEGMENT_HALF : SEGMENT_DARK;
  });
}

void CAreaFaderSoft::CreateGraphUniVertical() { CreateGraphUni(true); }

void CAreaFaderSoft::CreateGraphUniHorizontal() { CreateGraphUni(false); }

void CAreaFaderSoft::CreateGraphBi() {
  // Built standing whatever the orientation; lit from 0 towards the levels on either side.
  const float lo = GetPaintLevelMin();
  const float hi = GetPaintLevelMax();
  const float minimum = m_minimum;
  const float range = m_maximum - m_minimum;
  BuildGraph(true, [lo, hi, minimum, range](int i, int segments) {
    // The level at the segment's lower edge: over -1..1 with 20 segments, segment 10 is 0 and
    // segment 15 is 0.5. A single level of 0.5 lights 11 to 14, and one of -0.5 lights 6 to 10.
    const float g = static_cast<float>(i) / static_cast<float>(segments) * range + minimum;
    if (g > 0.0f) return g < lo ? SEGMENT_LIT : g < hi ? SEGMENT_HALF : SEGMENT_DARK;
    // Below 0 the roles swap, and the highest level bounds the fully lit part. The test for the
    // minimum lights the bottom segment when the level is right at the minimum, which the strict
    // comparisons would leave dark.
    if ((g == minimum && g == lo) || g > hi) return SEGMENT_LIT;
    return g > lo ? SEGMENT_HALF : SEGMENT_DARK;
  });
}

void CAreaFaderSoft::CreateKnob() {
  const unsigned int side = Vertical() ? GetWidth() : GetHeight();
  CGlyphManager::Instance().GetFrame(m_knob, side, side, false, false);
  CGlyphManager::Instance().GetFrame(m_knob_pressed, side, side, false, true);
  m_knob.Fill(c_knob_colour, true);
  m_knob_pressed.Fill(c_knob_colour, true);
}

void CAreaFaderSoft::OnResize() {
  const COrlamoImage bar = CGlyphManager::Instance().Get(CGlyphManager::c_page_display, "graph", 32);
  const int margin = toolkit::GetRetina() ? 20 : 10;
  const int across = static_cast<int>(Vertical() ? GetWidth() : GetHeight()) - margin;
  if (Vertical()) {
    CGlyphManager::Instance().GetFrame(m_background, GetWidth(), GetHeight(), false, false);
  } else {
    // Made standing with the sides swapped, then turned: a 180 x 70 fader asks for 70 x 180.
    CGlyphManager::Instance().GetFrame(m_background, GetHeight(), GetWidth(), false, false);
    m_background.Rotate(90);
  }
  // The frame is a white mask, recoloured like every widget picture.
  m_background.Fill(GetColourPen(), true);
  if (across > 0 && bar.GetWidth() != 0 && bar.GetHeight() != 0) {
    m_bar = COrlamoImage(static_cast<unsigned int>(across), bar.GetHeight());
    m_bar.StretchDraw(bar, true);
    // After the turn the bar's thickness is its width, which is what BuildGraph measures for a
    // lying fader.
    if (!Vertical()) m_bar.Rotate(90);
    m_bar.Fill(m_colour_bar, true);
  } else {
    m_bar = COrlamoImage();
  }
  CreateGraph();
  CreateKnob();
}

void CAreaFaderSoft::OnPaint(CTexture& view) {
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  const float top = GetPaintLevelMax();
  view.Blend(CPoint(0, 0), m_background);
  const CPoint graph_at = Vertical() ? CPoint(width / 2 - m_graph.GetWidth() / 2, width / 2)
                                     : CPoint(height / 2, height / 2 - m_graph.GetHeight() / 2);
  PaintValue(view, graph_at);
  PaintLabel(view);
  // A fader without range stands at its minimum.
  const float f = Fraction(top - m_minimum, m_maximum - m_minimum);
  // This must agree with ApplyMouse: at f 0.5 on 70 x 180 the knob's top is 110 - 55 = 55 and its
  // centre 90, the y that ApplyMouse reads as 0.5.
  const CPoint knob_at =
      Vertical() ? CPoint(width / 2 - m_knob.GetWidth() / 2, static_cast<int>((height - width) - f * (height - width)))
                 : CPoint(static_cast<int>(f * (width - height)), height / 2 - m_knob.GetHeight() / 2);
  if (GetEnabled()) view.Blend(knob_at, m_knob_held ? m_knob_pressed : m_knob);
  m_knob_rect.Init(knob_at.GetX(), knob_at.GetY(), m_knob_pressed.GetWidth(), m_knob_pressed.GetHeight());
}

void CAreaFaderSoft::PaintBox(CTexture& view, const CRect& box, const std::string& text) const {
  // A negative side would turn into a huge unsigned image size below.
  if (box.GetWidth() <= 0 || box.GetHeight() <= 0) return;
  COrlamoImage image(static_cast<unsigned int>(box.GetWidth()), static_cast<unsigned int>(box.GetHeight()));
  view.Crop(image, box.GetTopLeft());
  RenderTextToImage(image, text, GetColourFont(), CPoint(box.GetWidth() / 2, box.GetHeight() / 2), ALIGNMENT_CENTRE,
                    ALIGNMENT_CENTRE);
  view.Draw(box.GetTopLeft(), image);
}

// Draws the graph as well as the number, so a disabled fader shows neither, though PaintLabel
// still shows its label.
void CAreaFaderSoft::PaintValue(CTexture& view, const CPoint& at) {
  if (!GetEnabled()) return;
  view.Blend(at, m_graph);
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  const int d = toolkit::GetRetina() ? 6 : 3;
  CRect box;
  if (Vertical()) {
    box.Init(3, height - width / 2 - d, width - 6, width / 2);
  } else {
    box.Init(width - height / 2 - d, 3, height / 2, height - 6);
  }
  std::string text = m_value_text;
  if (!m_overrule_value_text || m_value_text.empty()) {
    char percentage[32];
    // Rounds to a whole number, 0.256 giving 26. It is the level itself and not its share of the
    // range: 0.5 on a -1..1 fader reads 50 with the knob at three quarters.
    std::snprintf(percentage, sizeof(percentage), "%0.f", static_cast<double>(GetPaintLevelMax()) * 100.0);
    text = percentage;
  }
  PaintBox(view, box, text);
}

void CAreaFaderSoft::PaintLabel(CTexture& view) {
  if (m_label.empty()) return;
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  const int d = toolkit::GetRetina() ? 6 : 3;
  CRect box;
  if (Vertical()) {
    box.Init(3, d, width - 6, width / 2);
  } else {
    box.Init(height - (height - 6) - d, 3, height / 2, height - 6);
  }
  PaintBox(view, box, m_label);
}

void CAreaFaderSoft::OnMouseDown(const CPoint& point, TMouseButton button, bool& handled) {
  if (!GetEnabled()) return;
  if (button == MOUSE_BUTTON_RIGHT) {
    // Left unhandled, so that the areas below see the right click too.
    SetLevel(m_default_level);
    m_on_change.Call(this);
    return;
  }
  m_dragging = true;
  handled = true;
  // Tested before ApplyMouse moves the level, against the place last painted: a press beside the
  // knob moves it and starts a drag but does not show it pressed.
  const bool knob_held = m_knob_rect.Contains(point);
  if (knob_held != m_knob_held) {
    m_knob_held = knob_held;
    Invalidate();
  }
  ApplyMouse(point);
}

void CAreaFaderSoft::OnMouseMove(const CPoint& point) {
  // Points beyond the ends are held at the minimum or maximum by Fraction.
  if (m_dragging) ApplyMouse(point);
}

void CAreaFaderSoft::OnMouseUp(const CPoint&, bool& handled) {
  m_dragging = false;
  if (m_knob_held) {
    m_knob_held = false;
    Invalidate();
  }
  handled = true;
}

void CAreaFaderSoft::OnMouseWheel(const CPoint&, int steps, bool& handled) {
  // Counts from the internal level, so that without auto-update several steps add up even before
  // the owner shows them. A step is not scaled to the range: crossing -1..1 takes 200 coarse
  // steps.
  const float level = GetInternalLevelMax() + static_cast<float>(steps) * GetScrollingType();
  handled = true;
  ApplyUserLevel(std::max(std::min(level, m_maximum), m_minimum));
}
