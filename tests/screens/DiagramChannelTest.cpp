// The channel diagram's columns over the real mirrors of the "Patchbay" models: each column's
// number, its bar by painted pixels, the part names and the number's font by width, painted by a
// small owning area; and through a diagram's row, which notifications refresh a column and that a
// change repaints only the columns it touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Notify.h"
#include "proxy/PrxSelectionPersModel.h"
#include "screens/AreaDiagram.h"
#include "screens/AreaDiagramMode.h"
#include "screens/AreaDiagramSub.h"
#include "screens/DiagramChannel.h"
#include "tests/screens/AreaDiagramFixture.h"
#include "ui/Texture.h"

namespace {

CRect ChannelRect(int left, int top, int width, int height) {
  CRect rect;
  rect.Init(left, top, width, height);
  return rect;
}

using Column = CDiagramChannel;

// Colour runs over the DMX values, from value 0 up; the last run reaches 255.
struct Stretch {
  unsigned int from;
  CColour8 colour;
};

CColour8 Expected(const std::vector<Stretch>& runs, unsigned int value) {
  CColour8 colour = Column::c_colour_free;
  for (const Stretch& run : runs)
    if (value >= run.from) colour = run.colour;
  return colour;
}

// An area holding a strip of columns side by side, painting them as a diagram row does.
class Strip : public CArea2 {
 public:
  explicit Strip(CArea2* parent) : CArea2(parent, false) { SetColourBrush(CColour8(0, 0, 0, 255)); }
  CDiagramChannels columns{*this};

 protected:
  void OnPaint(CTexture& view) override { columns.Paint(view, true); }
  void OnPaintPart(CTexture& view) override { columns.Paint(view, false); }
};

class DiagramChannelTest : public support::DiagramFixture {
 protected:
  // Columns width x height side by side from (c_left, c_top); 100 x 278 puts one DMX value on
  // each pixel row of the bar under the names.
  Strip* Make(CPrxPersMode* mode, CPrxPersSub* sub, std::vector<unsigned int> offsets, int width = 100,
              int height = 278, int top = c_top) {
    Strip* strip = window->Add<Strip>(window->Root());
    strip->SetRect(ChannelRect(c_left, top, width * static_cast<int>(offsets.size()), height));
    strip->columns.Set(mode ? mode->GetModel() : nullptr, mode, sub, offsets);
    for (size_t i = 0; i < offsets.size(); ++i) strip->columns.SetRect(i, ChannelRect(static_cast<int>(i) * width, 0, width, height));
    return strip;
  }
  // The painted bar at value v, two pixels in from the names' left edge.
  CColour8 Bar(unsigned int value) const { return window->Pixel(c_left + 3, c_top + 1 + 255 - static_cast<int>(value)); }
  CPrxPersMode* Ranges() { return Mode("Columns", "Ranges"); }

  // The diagram of the "Columns" model, one row for its mode "Ranges": channels 0-3 before its
  // one sub at channel 4.
  CAreaDiagramMode& Row() {
    CAreaDiagram* diagram = window->Add<CAreaDiagram>(window->Root(), &Proxy());
    diagram->SetRect(ChannelRect(0, 0, 50 + 500 + static_cast<int>(CAreaDiagramMode::c_width_end), 300));
    support::ChooseModel(Proxy(), Model("Columns"));
    return *diagram->GetRow(0);
  }

  static constexpr int c_left = 10;
  static constexpr int c_top = 10;
};

TEST_F(DiagramChannelTest, TheBarShowsFreeSingleAndOverlappingValuesAndTheNamesOfTheParts) {
  CPrxPersMode* mode = Ranges();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetCountSub(), 1u);
  const CColour8 one = Column::c_colour_one;
  const CColour8 two = Column::c_colour_overlap;
  struct Case {
    const char* what;
    CPrxPersSub* sub;
    unsigned int offset;
    std::string number;
    std::string names;
    std::vector<Stretch> runs;
  } cases[] = {
      {"a channel no part uses", nullptr, 3, "4", "", {}},
      {"0-127 and 100-255 overlap at 100-127", nullptr, 0, "1", "Dimmer, Shutter", {{0, one}, {100, two}, {128, one}}},
      {"a minimum above its maximum covers the values between", nullptr, 1, "2", "Iris", {{100, one}, {201, Column::c_colour_free}}},
      {"a parked 10-10 covers the channel; another range overlaps it", nullptr, 2, "3", "P @ 10, Focus",
       {{0, one}, {50, two}, {61, one}}},
      {"a sub column: the sub's part first, then the mode's", mode->GetItemSub(0), 4, "5", "Dimmer, Zoom", {{0, two}}},
      {"the last channel", nullptr, 511, "512", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Strip* strip = Make(mode, c.sub, {c.offset});
    window->Frame();
    const Column& column = strip->columns.Get()[0];
    EXPECT_EQ(column.GetNumber(), c.number);
    EXPECT_EQ(column.GetNames(), c.names);
    unsigned int wrong = 0;
    for (unsigned int value = 0; value < 256; ++value) {
      if (Bar(value) == Expected(c.runs, value) && column.GetColour(value) == Expected(c.runs, value)) continue;
      if (++wrong <= 3) ADD_FAILURE() << "value " << value;
    }
    EXPECT_EQ(wrong, 0u);
    window->Root().RemoveArea(strip);
  }
}

TEST_F(DiagramChannelTest, TheNumberFontFollowsTheWidthAndANarrowColumnHasNoRoomForNames) {
  // The number as the label paints it at a font size, over the column's brush.
  const auto number = [](int width, int size) {
    COrlamoImage picture(static_cast<unsigned int>(width), Column::c_number_height);
    picture.Fill(CColour8(135, 135, 135, 255), false);
    CArea2::RenderTextToImage(picture, "88", CColour8(10, 10, 10, 255), "arial", size, CPoint(width / 2, 10),
                              ALIGNMENT_CENTRE, ALIGNMENT_CENTRE);
    return picture;
  };
  struct Case {
    int width;
    int size;
  } cases[] = {{16, 11}, {14, 9}, {13, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    Strip* strip = Make(nullptr, nullptr, {87}, c.width, 100);
    window->PaintAll();
    const COrlamoImage painted = window->Picture().Crop(ChannelRect(c_left, c_top + 80, c.width, 20));
    for (int size : {11, 9, 7}) {
      const COrlamoImage expected = number(c.width, size);
      bool same = true;
      for (int y = 0; y < 20 && same; ++y)
        for (int x = 0; x < c.width && same; ++x)
          same = painted.GetPixel(CPoint(x, y)) == expected.GetPixel(CPoint(x, y));
      EXPECT_EQ(same, size == c.size) << "font size " << size;
    }
    window->Root().RemoveArea(strip);
  }
  Strip* narrow = Make(nullptr, nullptr, {0}, 2, 100);
  EXPECT_EQ(narrow->columns.Get()[0].GetRectText().GetWidth(), 0);
  EXPECT_EQ(narrow->columns.Get()[0].GetRectText().GetHeight(), 78);
}

TEST_F(DiagramChannelTest, ARowFollowsARangeEditButNotItsModifiedOrReleaseCodes) {
  CPrxPersMode* mode = Ranges();
  ASSERT_NE(mode, nullptr);
  CAreaDiagramMode& row = Row();
  ASSERT_EQ(row.GetColumnsLeading().size(), 4u);
  CPrxPersRange* iris = nullptr;
  for (unsigned int w = 0; w < mode->GetCountWheel() && !iris; ++w)
    if (mode->GetItemWheel(w)->GetStringParts(1) == "Iris") iris = mode->GetItemWheel(w)->GetItemRange(0);
  ASSERT_NE(iris, nullptr);

  iris->SetMin(150);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(iris->GetMin(), 150u);
  const Column& column = row.GetColumnsLeading()[1];
  ASSERT_EQ(column.GetListRanges(), (std::vector<Column::TSpan>{{150, 100}}));
  EXPECT_EQ(column.GetColour(125), Column::c_colour_one);
  EXPECT_EQ(column.GetColour(151), Column::c_colour_free);

  struct Case {
    unsigned int code;
    bool refreshes;
  } cases[] = {{NOTIFY_MODIFIED, false}, {NOTIFY_MIN, true}, {NOTIFY_UNKNOWN, true}, {NOTIFY_RELEASE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    row.GetStripLeading().SetListRanges(1, {});
    iris->Notify(c.code);
    EXPECT_EQ(row.GetColumnsLeading()[1].GetListRanges().size(), c.refreshes ? 1u : 0u);
  }
}

TEST_F(DiagramChannelTest, ARemovedSubsChannelShowsWhatIsLeft) {
  CPrxPersMode* mode = Ranges();
  ASSERT_NE(mode, nullptr);
  CAreaDiagramMode& row = Row();
  ASSERT_EQ(row.GetSubs().size(), 1u);
  ASSERT_EQ(row.GetSubs()[0]->GetColumns().size(), 1u);
  ASSERT_EQ(row.GetSubs()[0]->GetColumns()[0].GetNames(), "Dimmer, Zoom");
  mode->RemoveSub({mode->GetItemSub(0)});
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(row.GetSubs().empty());
  ASSERT_EQ(row.GetColumnsTrailing().size(), 5u);
  const Column& column = row.GetColumnsTrailing()[4];
  EXPECT_EQ(column.GetSub(), nullptr);
  EXPECT_EQ(column.GetNames(), "Zoom");
  EXPECT_EQ(column.GetListRanges(), (std::vector<Column::TSpan>{{0, 255}}));
}

// The mirror keeps a part's place when parts before it go, so the part held there changes its kind:
// every column of the row then shows what columns made afresh show.
TEST_F(DiagramChannelTest, AColumnFollowsAPartThatChangesItsKind) {
  CPrxPersMode* mode = Ranges();
  ASSERT_NE(mode, nullptr);
  ASSERT_GE(mode->GetCountWheel(), 2u);
  CAreaDiagramMode& row = Row();
  window->Frame();
  const auto shown = [&] {
    std::vector<Column> columns = row.GetColumnsLeading();
    for (const CAreaDiagramSub* block : row.GetSubs())
      columns.insert(columns.end(), block->GetColumns().begin(), block->GetColumns().end());
    columns.insert(columns.end(), row.GetColumnsTrailing().begin(), row.GetColumnsTrailing().end());
    return columns;
  };
  std::vector<std::string> before;
  for (const Column& column : shown()) before.push_back(column.GetNames());

  mode->RemoveWheel({mode->GetItemWheel(0)});
  ASSERT_TRUE(Settle());
  mode->AddWheel(part::Dimmer, false);
  ASSERT_TRUE(Settle());
  window->Frame();
  const std::vector<Column> seen = shown();
  ASSERT_EQ(seen.size(), before.size());
  bool changed = false;
  for (size_t o = 0; o < seen.size(); ++o) {
    SCOPED_TRACE(o);
    Strip* fresh = Make(mode, seen[o].GetSub(), {seen[o].GetOffset()}, 60, 278, 320);
    const Column& made = fresh->columns.Get()[0];
    changed = changed || seen[o].GetNames() != before[o];
    EXPECT_EQ(seen[o].GetNames(), made.GetNames());
    EXPECT_EQ(seen[o].GetListRanges(), made.GetListRanges());
    window->Root().RemoveArea(fresh);
  }
  EXPECT_TRUE(changed);  // the removal did move kinds under the columns
}

// A Custom part's label is part of its column's names: renaming the part renames the column, as a
// column made afresh shows it, and repaints it.
TEST_F(DiagramChannelTest, AColumnFollowsAPartThatChangesItsLabel) {
  CPrxPersMode* mode = Ranges();
  ASSERT_NE(mode, nullptr);
  // A Custom part with a Control range on the first channel, beside the Dimmer and the Shutter.
  mode->AddWheel(part::Custom, false);
  ASSERT_TRUE(Settle());
  CPrxPersWheel* custom = mode->GetItemWheel(mode->GetCountWheel() - 1);
  ASSERT_EQ(custom->GetPart(), part::Custom);
  custom->Add(std::vector<TRangeType>{rtControl});
  ASSERT_TRUE(Settle());
  CAreaDiagramMode& row = Row();
  window->PaintAll();
  const auto column = [&]() -> const Column* {
    for (const Column& each : row.GetColumnsLeading())
      if (each.GetNames().find("Custom") != std::string::npos) return &each;
    return nullptr;
  };
  ASSERT_NE(column(), nullptr);
  EXPECT_EQ(column()->GetNames().find("Haze"), std::string::npos);

  custom->SetLabel("Haze");
  ASSERT_TRUE(Settle());
  window->Tick();
  EXPECT_TRUE(window->Frame());
  ASSERT_NE(column(), nullptr);
  EXPECT_NE(column()->GetNames().find("Custom (Haze)"), std::string::npos) << column()->GetNames();
  Strip* fresh = Make(mode, nullptr, {column()->GetOffset()}, 60, 278, 320);
  EXPECT_EQ(column()->GetNames(), fresh->columns.Get()[0].GetNames());
}

// A range edit repaints the column it changes and leaves every other pixel of the diagram alone.
TEST_F(DiagramChannelTest, ARangeEditRepaintsOnlyTheColumnItChanges) {
  CPrxPersMode* mode = Ranges();
  ASSERT_NE(mode, nullptr);
  CAreaDiagramMode& row = Row();
  window->PaintAll();
  CPrxPersRange* iris = nullptr;
  for (unsigned int w = 0; w < mode->GetCountWheel() && !iris; ++w)
    if (mode->GetItemWheel(w)->GetStringParts(1) == "Iris") iris = mode->GetItemWheel(w)->GetItemRange(0);
  ASSERT_NE(iris, nullptr);
  const CRect place = row.GetColumnsLeading()[1].GetRect() + row.GetRect().GetTopLeft();
  const CColour8 sentinel(1, 2, 3, 255);
  window->Fill(sentinel);
  iris->SetMin(150);
  ASSERT_TRUE(Settle());
  window->Tick();
  ASSERT_TRUE(window->Frame());
  EXPECT_EQ(window->Count(sentinel), 1024u * 768u - static_cast<unsigned int>(place.GetWidth() * place.GetHeight()));
  const CRect bar = row.GetColumnsLeading()[1].GetRectText() + row.GetRect().GetTopLeft();
  // Value 125 (now covered) and 175 (no longer) at the bar's left edge.
  const auto at = [&](unsigned int value) {
    return window->Pixel(bar.GetLeft(), bar.GetTop() + (255 - static_cast<int>(value)) * bar.GetHeight() / 256);
  };
  EXPECT_EQ(at(125), Column::c_colour_one);
  EXPECT_EQ(at(175), Column::c_colour_free);
  EXPECT_FALSE(window->Frame()) << "nothing left to paint";
}

// Names wider than a narrow column are fitted, not cut at its edges: no ink of the text touches the
// column's sides, and a shortened line says so with "...".
TEST_F(DiagramChannelTest, ANarrowColumnFitsItsNamesInsteadOfCuttingThem) {
  CPrxPersMode* mode = Ranges();
  ASSERT_NE(mode, nullptr);
  constexpr int c_width = 30;
  Strip* strip = Make(mode, nullptr, {0}, c_width, 278);
  window->PaintAll();
  const Column& column = strip->columns.Get()[0];
  ASSERT_EQ(column.GetNames(), "Dimmer, Shutter");
  const CRect text = column.GetRectText();
  const std::vector<CColour8> bar{Column::c_colour_free, Column::c_colour_one, Column::c_colour_overlap};
  const auto ink = [&](int x) {
    unsigned int count = 0;
    for (int y = 0; y < text.GetHeight(); ++y) {
      const CColour8 pixel = window->Pixel(c_left + text.GetLeft() + x, c_top + text.GetTop() + y);
      count += std::find(bar.begin(), bar.end(), pixel) == bar.end();
    }
    return count;
  };
  EXPECT_EQ(ink(0), 0u);
  EXPECT_EQ(ink(text.GetWidth() - 1), 0u);
  unsigned int inside = 0;
  for (int x = 1; x + 1 < text.GetWidth(); ++x) inside += ink(x);
  EXPECT_GT(inside, 0u);  // the names are there
  bool dots = false;
  for (const std::string& line : column.GetLinesShown()) dots = dots || line.find("...") != std::string::npos;
  EXPECT_TRUE(dots);
}

}  // namespace
