// Soft faders: where the knob stands and what the value box reads, how the graph lights several
// levels, the two lists of levels under pointer, wheel and owner, faders without range or travel,
// and owners that delete the fader from its report.
#include "ui/AreaFaderSoft.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/WidgetFixture.h"
#include "tests/support/TestWindow.h"

namespace {

using namespace widget_test;

const CColour8 c_grey(90, 90, 90, 255);

class AreaFaderSoftTest : public WidgetTest {
 protected:
  AreaFaderSoftTest() {
    // The knob is white; nothing else of the fader is.
    window.Root().SetColourBrush(c_black);
    window.Root().SetColourPen(c_grey);
    window.Root().SetColourFont(c_green);
  }

  CAreaFaderSoft* AddFader(int left, float level, bool auto_update = true,
                           TOrientation orientation = ORIENTATION_VERTICAL) {
    auto* fader = window.Add<CAreaFaderSoft>(window.Root(), 4u, auto_update, orientation);
    fader->SetTopLeft(CPoint(left, 0));
    fader->SetColourBar(c_red);
    fader->SetLevel(level);
    fader->SetOnChange(log.Report("change"));
    return fader;
  }
  // The middle of the white rows (standing) or columns (lying) of the fader: the knob's centre.
  double KnobCentre(const CAreaFaderSoft& fader, bool rows = true) const {
    int first = -1, last = -1;
    const int along = static_cast<int>(rows ? fader.GetHeight() : fader.GetWidth());
    for (int i = 0; i < along; ++i) {
      const CRect line = rows ? Rect(fader.GetLeft(), i, static_cast<int>(fader.GetWidth()), 1)
                              : Rect(fader.GetLeft() + i, 0, 1, static_cast<int>(fader.GetHeight()));
      if (window.Count(c_white, line) == 0) continue;
      if (first < 0) first = i;
      last = i;
    }
    return first < 0 ? -1.0 : (first + last) / 2.0;
  }
  // The value box of a standing fader of 70 x 180 as the window shows it.
  COrlamoImage ValueBox(const CAreaFaderSoft& fader) const {
    return window.Picture().Crop(Rect(fader.GetLeft() + 3, 142, 64, 35));
  }
  // A character per row of the graph's middle column: L lit, H half, D dark, '.' anything else.
  std::string GraphColumn(const CAreaFaderSoft& fader, int from, int to) const {
    std::string column;
    for (int y = from; y < to; ++y) {
      const CColour8 pixel = window.Pixel(fader.GetLeft() + 35, y);
      column += pixel == c_red ? 'L' : pixel == c_red.Dim(0.6f) ? 'H' : pixel == c_red.Dim(0.3f) ? 'D' : '.';
    }
    return column;
  }
  // The column's kinds in order, each run once: "DHL" for dark, then half, then lit.
  static std::string Segments(const std::string& column) {
    std::string kinds;
    for (const char c : column)
      if (c != '.' && (kinds.empty() || kinds.back() != c)) kinds += c;
    return kinds;
  }
};

TEST_F(AreaFaderSoftTest, TheKnobTravelsWithTheLevel) {
  struct Case {
    float level;
    TOrientation orientation;
    double centre;  // along the travel from 35 to 145, bottom up when standing
  };
  for (const Case& c : {Case{0.5f, ORIENTATION_VERTICAL, 90}, Case{0.0f, ORIENTATION_VERTICAL, 145},
                        Case{1.0f, ORIENTATION_VERTICAL, 35}, Case{0.5f, ORIENTATION_HORIZONTAL, 90},
                        Case{0.0f, ORIENTATION_HORIZONTAL, 35}}) {
    SCOPED_TRACE(std::to_string(c.level) + (c.orientation == ORIENTATION_VERTICAL ? " standing" : " lying"));
    CAreaFaderSoft* fader = AddFader(0, c.level, true, c.orientation);
    window.PaintAll();
    EXPECT_NEAR(KnobCentre(*fader, c.orientation == ORIENTATION_VERTICAL), c.centre, 1.0);
    window.Root().RemoveArea(fader);
  }
}

TEST_F(AreaFaderSoftTest, TheValueBoxShowsThePercentageUnlessAValueTextOverrulesIt) {
  CAreaFaderSoft* fifty = AddFader(0, 0.5f);
  CAreaFaderSoft* fader = AddFader(100, 0.7f);
  CAreaFaderSoft* seventy = AddFader(200, 0.7f);
  struct Case {
    bool overrule;
    const char* text;
    CAreaFaderSoft* looks_like;
  };
  for (const Case& c : {Case{false, "", seventy}, Case{true, "50", fifty}, Case{true, "", seventy},
                        Case{false, "50", seventy}}) {
    SCOPED_TRACE(std::to_string(c.overrule) + " '" + c.text + "'");
    fader->SetOverruleValueText(c.overrule);
    fader->SetValueText(c.text);
    window.PaintAll();
    EXPECT_EQ(ValueBox(*fader), ValueBox(*c.looks_like));
  }
  EXPECT_NE(ValueBox(*fifty), ValueBox(*seventy));
}

TEST_F(AreaFaderSoftTest, SeveralLevelsLightTheGraphFullyToTheLowestAndDimlyToTheHighest) {
  CAreaFaderSoft* fader = AddFader(0, 0.0f);
  std::vector<float> levels = {0.2f, 0.8f};
  fader->SetLevels(levels);
  CAreaFaderSoft* eighty = AddFader(100, 0.8f);
  window.PaintAll();
  EXPECT_NEAR(KnobCentre(*fader), 145 - 0.8 * 110, 1.0);
  EXPECT_EQ(ValueBox(*fader), ValueBox(*eighty));

  // Rows 35 (level 1) down to 145 (level 0): dark, then half, then lit, clear rows between
  // segments and where the knob's outline crosses.
  const std::string column = GraphColumn(*fader, 35, 145);
  EXPECT_EQ(Segments(column), "DHL") << column;
  EXPECT_NEAR(static_cast<double>(column.find('H')), 0.2 * 110, 6) << column;
  EXPECT_NEAR(static_cast<double>(column.find('L')), 0.8 * 110, 6) << column;
  // One level: lit up to it, dark above.
  const std::string single = GraphColumn(*eighty, 35, 145);
  EXPECT_EQ(Segments(single), "DL") << single;
  EXPECT_NEAR(static_cast<double>(single.find('L')), 0.2 * 110, 6) << single;
}

TEST_F(AreaFaderSoftTest, ATwoSidedGraphLightsFromZeroTowardsTheLevel) {
  struct Case {
    float level;
    double lit_from, lit_to;  // parts of the graph's length from its top (level 1)
  };
  for (const Case& c : {Case{0.5f, 0.25, 0.5}, Case{-0.5f, 0.5, 0.75}}) {
    SCOPED_TRACE(c.level);
    CAreaFaderSoft* fader = AddFader(0, 0.0f);
    fader->SetMin(-1.0f);
    fader->SetLevel(c.level);
    window.PaintAll();
    const std::string column = GraphColumn(*fader, 35, 145);
    EXPECT_EQ(Segments(column), "DLD") << column;
    // Whole segments of 7 rows fill the graph from the bottom; rows at its top stay clear.
    const double length = static_cast<double>(column.find_last_not_of('.') + 1);
    EXPECT_NEAR(static_cast<double>(column.find('L')), c.lit_from * length, 7) << column;
    EXPECT_NEAR(static_cast<double>(column.rfind('L')), c.lit_to * length, 7) << column;
    window.Root().RemoveArea(fader);
  }
}

TEST_F(AreaFaderSoftTest, LevelsAreLimitedToTheRangeInTheCallersListAndKeptOnceEach) {
  CAreaFaderSoft* fader = AddFader(0, 0.0f);
  std::vector<float> levels = {0.5f, 0.5f, 1.5f};
  fader->SetLevels(levels);
  EXPECT_EQ(levels, (std::vector<float>{0.5f, 0.5f, 1.0f}));
  EXPECT_FLOAT_EQ(fader->GetPaintLevelMin(), 0.5f);
  EXPECT_FLOAT_EQ(fader->GetPaintLevelMax(), 1.0f);
  EXPECT_FLOAT_EQ(fader->GetLevel(), 1.0f);
  window.PaintAll();
  std::vector<float> again = {0.5f, 1.0f};
  fader->SetLevels(again);
  fader->SetLevel(-3.0f);
  EXPECT_FLOAT_EQ(fader->GetLevel(), 0.0f);
  fader->SetLevel(0.0f);
  EXPECT_TRUE(window.Frame());
  EXPECT_FALSE(window.Frame());  // the same single level again changes nothing
  EXPECT_TRUE(log.calls.empty());  // the owner's own settings are not reported
}

TEST_F(AreaFaderSoftTest, ADragSetsTheLevelAndOnlyAutoUpdateShowsItAtOnce) {
  for (const bool auto_update : {false, true}) {
    SCOPED_TRACE(auto_update ? "auto-update" : "owner updates");
    log.calls.clear();
    CAreaFaderSoft* fader = AddFader(0, 0.5f, auto_update);
    window.PaintAll();
    window.Press(CPoint(35, 140));  // below the knob
    window.Move(CPoint(35, 20));    // beyond the top of the travel
    EXPECT_FLOAT_EQ(fader->GetLevel(), 1.0f);
    window.Release(CPoint(35, 20));
    window.Move(CPoint(35, 100));   // released: no longer followed
    EXPECT_FLOAT_EQ(fader->GetLevel(), 1.0f);
    EXPECT_EQ(log.calls.size(), 2u);
    EXPECT_FLOAT_EQ(fader->GetPaintLevelMax(), auto_update ? 1.0f : 0.5f);
    EXPECT_EQ(window.Frame(), auto_update);
    EXPECT_NEAR(KnobCentre(*fader), auto_update ? 35 : 90, 1.0);
    // The owner shows the level it was told.
    fader->SetLevel(fader->GetLevel());
    window.Frame();
    EXPECT_NEAR(KnobCentre(*fader), 35, 1.0);
    window.Root().RemoveArea(fader);
  }
}

TEST_F(AreaFaderSoftTest, ARightClickSetsTheDefaultLevelAndGoesOnToTheAreasBelow) {
  CAreaFaderSoft* fader = AddFader(0, 0.5f, false);
  fader->SetDefaultLevel(1.5f);
  EXPECT_FLOAT_EQ(fader->GetDefaultLevel(), 1.0f);
  fader->SetDefaultLevel(0.25f);
  EXPECT_FALSE(window.Press(CPoint(35, 60), 0, MOUSE_BUTTON_RIGHT));
  window.Release(CPoint(35, 60));
  EXPECT_FLOAT_EQ(fader->GetLevel(), 0.25f);
  EXPECT_FLOAT_EQ(fader->GetPaintLevelMax(), 0.25f);
  EXPECT_EQ(log.calls.size(), 1u);
  // A disabled fader ignores presses.
  fader->SetEnabled(false);
  EXPECT_FALSE(window.Press(CPoint(35, 60)));
  EXPECT_FLOAT_EQ(fader->GetLevel(), 0.25f);
}

TEST_F(AreaFaderSoftTest, TheWheelStepsByAHundredthOrFinerWithShiftOrCtrl) {
  struct Case {
    bool fine;
    float from;
    int steps;
    float to;
  };
  const Case cases[] = {
      {false, 0.5f, 1, 0.51f},       {true, 0.5f, 1, 0.5f + 1.0f / 3000.0f},
      {false, 0.5f, -3, 0.47f},      {false, 0.005f, -1, 0.0f},
      {false, 0.995f, 2, 1.0f},
  };
  bool fine = false;
  support::TestWindow hooks;
  hooks.shift = [&] { return fine; };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.steps) + (c.fine ? " fine" : ""));
    fine = c.fine;
    CAreaFaderSoft* fader = AddFader(0, c.from, false);
    fader->SetEnabled(false);  // the wheel works all the same
    log.calls.clear();
    bool handled = false;
    window.Root().MouseWheel(0, CPoint(35, 90), c.steps, handled);
    EXPECT_TRUE(handled);
    EXPECT_NEAR(fader->GetLevel(), c.to, 1e-6);
    EXPECT_FLOAT_EQ(fader->GetPaintLevelMax(), c.from);  // without auto-update
    EXPECT_EQ(log.calls.size(), 1u);
    window.Root().RemoveArea(fader);
  }
}

TEST_F(AreaFaderSoftTest, AFaderWithoutRangeOrTravelStaysAtItsMinimum) {
  struct Case {
    const char* name;
    float minimum, maximum;
    unsigned int width, height;
    double knob_centre;
  };
  for (const Case& c : {Case{"no range", 0.5f, 0.5f, 70, 180, 145}, Case{"no travel", 0.0f, 1.0f, 70, 70, 35}}) {
    SCOPED_TRACE(c.name);
    log.calls.clear();
    CAreaFaderSoft* fader = AddFader(0, 0.0f, true);
    fader->SetMax(c.maximum);
    fader->SetMin(c.minimum);
    fader->SetWidthAndHeight(c.width, c.height);
    fader->SetLevel(0.7f);
    window.PaintAll();
    EXPECT_NEAR(KnobCentre(*fader), c.knob_centre, 1.0);
    window.Press(CPoint(35, 10));
    window.Move(CPoint(35, 60));
    window.Release(CPoint(35, 60));
    EXPECT_TRUE(std::isfinite(fader->GetLevel()));
    EXPECT_FLOAT_EQ(fader->GetLevel(), c.minimum);
    EXPECT_EQ(log.calls.size(), 2u);
    window.PaintAll();
    EXPECT_NEAR(KnobCentre(*fader), c.knob_centre, 1.0);
    window.Root().RemoveArea(fader);
  }
}

TEST_F(AreaFaderSoftTest, TheOwnerMayDeleteTheFaderFromItsReport) {
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"drag", [&] { window.Press(CPoint(35, 60)); }},
      {"right click", [&] { window.Press(CPoint(35, 60), 0, MOUSE_BUTTON_RIGHT); }},
      {"wheel", [&] {
         bool handled = false;
         window.Root().MouseWheel(0, CPoint(35, 60), 1, handled);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.calls.clear();
    CAreaFaderSoft* fader = AddFader(0, 0.5f);
    fader->SetOnChange(log.Report("change", [&](CArea2* widget) { window.Root().RemoveArea(widget); }));
    c.act();
    window.Release(CPoint(35, 60));
    window.Tick();
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(window.Root().GetCountArea(), 0u);
  }
}

}  // namespace
