// One column of the channel diagram over the real mirrors of the "Patchbay" models: its number, its
// bar by painted pixels, the part names, the number's font by width, and which notifications
// refresh it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Notify.h"
#include "screens/AreaDiagramChannel.h"
#include "tests/screens/AreaDiagramFixture.h"
#include "ui/AreaLabel.h"

namespace {

CRect Rect(int left, int top, int width, int height) {
  CRect rect;
  rect.Init(left, top, width, height);
  return rect;
}

using Column = CAreaDiagramChannel;

// Colour runs over the DMX values, from value 0 up; the last run reaches 255.
struct Stretch {
  // The run holds from this value up to the next run's start.
  unsigned int from;
  CColour8 colour;
};

// The last run that starts at or below the value wins, so runs must be given in rising order. A
// value below the first start stays free: with a single run from 100, 99 is free.
CColour8 Expected(const std::vector<Stretch>& runs, unsigned int value) {
  CColour8 colour = Column::c_colour_free;
  for (const Stretch& run : runs)
    if (value >= run.from) colour = run.colour;
  return colour;
}

class AreaDiagramChannelTest : public support::DiagramFixture {
 protected:
  // 100 x 278: the bar under the names is 256 pixels high, one a DMX value.
  Column* Make(CPrxPersMode* mode, CPrxPersSub* sub, unsigned int offset, int width = 100, int height = 278) {
    // Every column starts at the same place under the window's root, so a test that makes several
    // has to remove or move each before painting the next. A null mode also gives a null model,
    // which leaves the column without parts.
    Column* column = window->Add<Column>(window->Root(), &Proxy());
    column->SetRect(Rect(c_left, c_top, width, height));
    column->SetModel(mode ? mode->GetModel() : nullptr);
    column->SetMode(mode);
    column->SetSub(sub);
    column->SetOffset(offset);
    return column;
  }
  // The painted bar at value v, two pixels in from the names' left edge.
  CColour8 Bar(unsigned int value) const { return window->Pixel(c_left + 3, c_top + 1 + 255 - static_cast<int>(value)); }
  // Null when the model or mode is not found, so callers assert before using it.
  CPrxPersMode* Ranges() { return Mode("Columns", "Ranges"); }

  static constexpr int c_left = 10;
  static constexpr int c_top = 10;
};

TEST_F(AreaDiagramChannelTest, TheBarShowsFreeSingleAndOverlappingValuesAndTheNamesOfTheParts) {
  CPrxPersMode* mode = Ranges();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetCountSub(), 1u);
  const CColour8 one = Column::c_colour_one;
  const CColour8 two = Column::c_colour_overlap;
  // The offset counts from 0 and the number shown from 1: offset 3 reads "4" and 511 reads "512".
  // An empty list of runs expects the whole bar free. Ranges 0-127 and 100-255 give one colour
  // from 0, the overlap from 100 and one again from 128; 200 down to 100 covers 100 to 200, so the
  // bar is free from 201.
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
    Column* column = Make(mode, c.sub, c.offset);
    // Paints the new column, since the bar is read from the window's pixels.
    window->Frame();
    EXPECT_EQ(column->GetLabelNumber()->GetLabel(), c.number);
    EXPECT_EQ(column->GetLabelText()->GetLabel(), c.names);
    unsigned int wrong = 0;
    // Value 0 is the bar's lowest row, at y 266 of the window, and 255 its highest, at y 11.
    for (unsigned int value = 0; value < 256; ++value) {
      // Names only the first three wrong values, so a bar that is off throughout does not bury the
      // log; the total is checked below.
      if (Bar(value) == Expected(c.runs, value)) continue;
      if (++wrong <= 3) ADD_FAILURE() << "value " << value;
    }
    EXPECT_EQ(wrong, 0u);
    // The next column takes the same place, so this one must be gone before it is painted.
    window->Root().RemoveArea(column);
  }
}

TEST_F(AreaDiagramChannelTest, TheNumberFontFollowsTheWidthAndANarrowColumnHasNoRoomForNames) {
  // The number as the label paints it at a font size, over the column's brush.
  const auto number = [](int width, int size) {
    // Drawn with the text renderer itself, so the comparison can be exact to the pixel. "88" is
    // what offset 87 shows.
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
    Column* column = Make(nullptr, nullptr, 87, c.width, 100);
    window->PaintAll();
    // The number fills the lowest 20 of the column's 100 rows, hence the 80 rows skipped.
    const COrlamoImage painted = window->Picture().Crop(Rect(c_left, c_top + 80, c.width, 20));
    // Each width is held against all three sizes: at width 14 the picture must equal size 9 and
    // differ from 11 and 7. That also proves the sizes can be told apart.
    for (int size : {11, 9, 7}) {
      const COrlamoImage expected = number(c.width, size);
      bool same = true;
      for (int y = 0; y < 20 && same; ++y)
        for (int x = 0; x < c.width && same; ++x)
          same = painted.GetPixel(CPoint(x, y)) == expected.GetPixel(CPoint(x, y));
      EXPECT_EQ(same, size == c.size) << "font size " << size;
    }
    window->Root().RemoveArea(column);
  }
  // At 2 pixels wide nothing is left for the names, but their label keeps its height: 100 less the
  // number's 20 rows and 2 more.
  Column* narrow = Make(nullptr, nullptr, 0, 2, 100);
  EXPECT_EQ(narrow->GetLabelText()->GetWidth(), 0u);
  EXPECT_EQ(narrow->GetLabelText()->GetHeight(), 78u);
}

TEST_F(AreaDiagramChannelTest, AHiddenColumnFollowsARangeEditButNotItsModifiedOrReleaseCodes) {
  CPrxPersMode* mode = Ranges();
  ASSERT_NE(mode, nullptr);
  Column* column = Make(mode, nullptr, 1);
  // Hidden before the edit, so the spans and image below can only be right if the column refreshes
  // without being shown.
  column->SetVisible(false);
  CPrxPersRange* iris = nullptr;
  // The loop ends at the first part whose second name piece is "Iris"; its range 0 is the one that
  // covered 100 to 200.
  for (unsigned int w = 0; w < mode->GetCountWheel() && !iris; ++w)
    if (mode->GetItemWheel(w)->GetStringParts(1) == "Iris") iris = mode->GetItemWheel(w)->GetItemRange(0);
  ASSERT_NE(iris, nullptr);

  iris->SetMin(150);
  // Lets the edit run its course before the mirror and the column are read.
  ASSERT_TRUE(Settle());
  ASSERT_EQ(iris->GetMin(), 150u);
  // The span keeps its minimum above its maximum as given; only the drawing turns it into 100 to
  // 150.
  ASSERT_EQ(column->GetListRanges(), (std::vector<Column::TSpan>{{150, 100}}));
  // The image has a row for each value with 255 on top: 125 lies in row 130 and is covered, 151
  // lies in row 104 and is just past the end.
  EXPECT_EQ(column->GetImage().GetPixel(0u, 255u - 125u), Column::c_colour_one);
  EXPECT_EQ(column->GetImage().GetPixel(0u, 255u - 151u), Column::c_colour_free);

  struct Case {
    unsigned int code;
    bool refreshes;
  } cases[] = {{NOTIFY_MODIFIED, false}, {NOTIFY_MIN, true}, {NOTIFY_UNKNOWN, true}, {NOTIFY_RELEASE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Emptied by hand so that a refresh can be seen: it brings the one span back, and without it
    // the list stays empty.
    column->SetListRanges({});
    iris->Notify(c.code);
    EXPECT_EQ(column->GetListRanges().size(), c.refreshes ? 1u : 0u);
  }
}

TEST_F(AreaDiagramChannelTest, AColumnForgetsARemovedSubAndShowsTheRest) {
  CPrxPersMode* mode = Ranges();
  ASSERT_NE(mode, nullptr);
  Column* column = Make(mode, mode->GetItemSub(0), 4);
  ASSERT_EQ(column->GetLabelText()->GetLabel(), "Dimmer, Zoom");
  // The sub's Dimmer and the mode's Zoom shared this channel. The column must drop its pointer to
  // the removed sub and keep only the mode's full span.
  mode->RemoveSub({mode->GetItemSub(0)});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(column->GetSub(), nullptr);
  EXPECT_EQ(column->GetLabelText()->GetLabel(), "Zoom");
  EXPECT_EQ(column->GetListRanges(), (std::vector<Column::TSpan>{{0, 255}}));
}

// The mirror keeps a part's place when parts before it go, so the part held there changes its kind:
// every column then shows what a column made afresh shows, names and pixels alike.
TEST_F(AreaDiagramChannelTest, AColumnFollowsAPartThatChangesItsKind) {
  CPrxPersMode* mode = Ranges();
  ASSERT_NE(mode, nullptr);
  // With a single part, removing the first would leave none to move into its place.
  ASSERT_GE(mode->GetCountWheel(), 2u);
  constexpr int c_columns = 8, c_width = 60, c_height = 278;
  std::vector<Column*> seen;
  for (int o = 0; o < c_columns; ++o) {
    seen.push_back(Make(mode, nullptr, static_cast<unsigned int>(o), c_width, c_height));
    // Make puts each column at the same spot, so it is moved into a row here: column o starts at x
    // 10 + 60 * o.
    seen.back()->SetRect(Rect(c_left + o * c_width, c_top, c_width, c_height));
  }
  window->Frame();
  std::vector<std::string> before;
  for (const Column* column : seen) before.push_back(column->GetLabelText()->GetLabel());

  // The columns in the upper row live through both edits, while the fresh ones below are made
  // after them and know only the final state. Any difference between the rows is therefore
  // something an old column failed to follow.
  mode->RemoveWheel({mode->GetItemWheel(0)});
  ASSERT_TRUE(Settle());
  mode->AddWheel(part::Dimmer, false);
  ASSERT_TRUE(Settle());
  window->Frame();
  std::vector<Column*> fresh;
  for (int o = 0; o < c_columns; ++o) {
    fresh.push_back(Make(mode, nullptr, static_cast<unsigned int>(o), c_width, c_height));
    // The second row starts 10 pixels below the first, at y 298, so the two do not overlap.
    fresh.back()->SetRect(Rect(c_left + o * c_width, c_top + c_height + 10, c_width, c_height));
  }
  window->Frame();
  bool changed = false;
  for (int o = 0; o < c_columns; ++o) {
    SCOPED_TRACE(o);
    const std::string shown = seen[static_cast<size_t>(o)]->GetLabelText()->GetLabel();
    // Remembers whether any name differs from before the edits; without one, equal rows would
    // prove nothing.
    changed = changed || shown != before[static_cast<size_t>(o)];
    EXPECT_EQ(shown, fresh[static_cast<size_t>(o)]->GetLabelText()->GetLabel());
    const COrlamoImage old_pixels = window->Picture().Crop(Rect(c_left + o * c_width, c_top, c_width, c_height));
    const COrlamoImage new_pixels =
        window->Picture().Crop(Rect(c_left + o * c_width, c_top + c_height + 10, c_width, c_height));
    unsigned int different = 0;
    for (int y = 0; y < c_height; ++y)
      for (int x = 0; x < c_width; ++x) different += !(old_pixels.GetPixel(CPoint(x, y)) == new_pixels.GetPixel(CPoint(x, y)));
    EXPECT_EQ(different, 0u);
  }
  EXPECT_TRUE(changed);  // the removal did move kinds under the columns
}

// Names wider than a narrow column are fitted, not cut at its edges: no ink of the text touches the
// column's sides, and a shortened line says so with "...".
TEST_F(AreaDiagramChannelTest, ANarrowColumnFitsItsNamesInsteadOfCuttingThem) {
  CPrxPersMode* mode = Ranges();
  ASSERT_NE(mode, nullptr);
  constexpr int c_width = 30;
  Column* column = Make(mode, nullptr, 0, c_width, 278);
  window->PaintAll();
  // The label keeps the full text even after painting; the shortened form appears only in the
  // lines shown, searched below.
  ASSERT_EQ(column->GetLabelText()->GetLabel(), "Dimmer, Shutter");
  // This rectangle is relative to the column, so the column's own position is added when reading
  // window pixels.
  const CRect text = column->GetLabelText()->GetRect();
  const std::vector<CColour8> bar{Column::c_colour_free, Column::c_colour_one, Column::c_colour_overlap};
  // Counts the pixels in one column of the label that have none of the bar's three colours, so the
  // blended edges of letters count as ink too.
  const auto ink = [&](int x) {
    unsigned int count = 0;
    for (int y = 0; y < text.GetHeight(); ++y) {
      const CColour8 pixel = window->Pixel(c_left + text.GetLeft() + x, c_top + text.GetTop() + y);
      count += std::find(bar.begin(), bar.end(), pixel) == bar.end();
    }
    return count;
  };
  // Letters cut off at a side would leave ink in the label's first or last pixel column.
  EXPECT_EQ(ink(0), 0u);
  EXPECT_EQ(ink(text.GetWidth() - 1), 0u);
  unsigned int inside = 0;
  for (int x = 1; x + 1 < text.GetWidth(); ++x) inside += ink(x);
  EXPECT_GT(inside, 0u);  // the names are there
  bool dots = false;
  for (const std::string& line : column->GetLabelText()->GetLinesShown()) dots = dots || line.find("...") != std::string::npos;
  EXPECT_TRUE(dots);
}

}  // namespace
