// The area tree: construction, children, geometry, visibility, colours, background copies and
// painting, shown through the headless paint harness.
#include "ui/Area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/PaintHarness.h"
#include "tests/support/TestToolkit.h"
#include "tests/support/TestWindow.h"
#include "tests/ui/AreaProbe.h"
#include "ui/FontManager.h"
#include "ui/Texture.h"

using namespace area_test;
using support::PaintHarness;

namespace {

// root (grey) > a (red, 10,10 60x40) > b (green, 5,5 20x20) > c (blue, 2,2 5x5); d (blue, 100,10 30x30)
struct Tree {
  // Colours are set from the outside in, after the nesting is complete: a colour given to an area
  // also goes to everything inside it, as the pen test further down shows, so colouring c before a
  // would lose c's blue. Offsets add up, which puts b at (15, 15) and c at (17, 17) in the window.
  explicit Tree(PaintHarness& window) {
    window.Root().SetColourBrush(c_grey);
    a = window.Add<Probe>(window.Root(), "a", &log, Rect(10, 10, 60, 40));
    b = window.Add<Probe>(*a, "b", &log, Rect(5, 5, 20, 20));
    c = window.Add<Probe>(*b, "c", &log, Rect(2, 2, 5, 5));
    d = window.Add<Probe>(window.Root(), "d", &log, Rect(100, 10, 30, 30));
    a->SetColourBrush(c_red);
    b->SetColourBrush(c_green);
    c->SetColourBrush(c_blue);
    d->SetColourBrush(c_blue);
  }
  Log log;
  // Borrowed pointers: the areas belong to the window's tree, which deletes them.
  Probe *a, *b, *c, *d;
};

// Paints one full frame, then overwrites the picture with a sentinel colour before each partial
// frame. A pixel that still holds the sentinel was not written, so counting sentinels measures
// exactly how much was repainted.
TEST(AreaTest, AFrameRepaintsOnlyTheInvalidatedSubtrees) {
  PaintHarness window(200, 100);
  Tree tree(window);
  ASSERT_TRUE(window.Frame());
  EXPECT_EQ(window.Pixel(0, 0), c_grey);
  EXPECT_EQ(window.Pixel(10, 10), c_red);
  EXPECT_EQ(window.Pixel(15, 15), c_green);
  EXPECT_EQ(window.Pixel(17, 17), c_blue);
  // The last pixel of d, which covers x 100 to 129 and y 10 to 39.
  EXPECT_EQ(window.Pixel(129, 39), c_blue);
  EXPECT_FALSE(window.Waiting());
  // Frame() returns false when there was nothing to paint, so a second call right after a full
  // frame must fail.
  EXPECT_FALSE(window.Frame());

  // Invalidating b repaints b and c, nothing else: every other pixel keeps the sentinel.
  window.Fill(c_sentinel);
  tree.b->Invalidate();
  const int a_paints = tree.a->paints, d_paints = tree.d->paints;
  ASSERT_TRUE(window.Frame());
  EXPECT_EQ(tree.a->paints, a_paints);
  EXPECT_EQ(tree.d->paints, d_paints);
  // Of 20000 pixels only b's 400 are rewritten, c's 25 being part of them, so 19600 keep the
  // sentinel.
  EXPECT_EQ(window.Count(c_sentinel), 200u * 100u - 20u * 20u);
  EXPECT_EQ(window.Count(c_green), 20u * 20u - 5u * 5u);
  EXPECT_EQ(window.Pixel(17, 17), c_blue);
  unsigned int first = 0, count = 0;
  ASSERT_TRUE(window.WrittenRows(first, count));
  // b starts at row 10 + 5 = 15 of the window and is 20 rows high; only those rows may be reported
  // as written.
  EXPECT_EQ(first, 15u);
  EXPECT_EQ(count, 20u);

  // Invalidating a and d in the same frame repaints both with everything inside a.
  window.Fill(c_sentinel);
  tree.a->Invalidate();
  tree.d->Invalidate();
  ASSERT_TRUE(window.Frame());
  // a covers 2400 pixels and d 900, and they do not overlap, which leaves 16700 sentinels.
  EXPECT_EQ(window.Count(c_sentinel), 200u * 100u - 60u * 40u - 30u * 30u);
  EXPECT_EQ(window.Pixel(17, 17), c_blue);
}

// Hiding b takes c out of the picture with it. Afterwards neither an invalidation inside the
// hidden branch nor a forced full paint may reach either of them.
TEST(AreaTest, HiddenAreasPaintNothingAndWaitForNothing) {
  PaintHarness window(200, 100);
  Tree tree(window);
  // Clears the marks left from construction, so that the mark found on a below can only come from
  // hiding b.
  window.Frame();
  tree.b->SetVisible(false);
  EXPECT_TRUE(tree.a->GetInvalidated());  // the parent repaints the place b left
  window.Fill(c_sentinel);
  ASSERT_TRUE(window.Frame());
  // a repaints its whole 60x40 in red, covering the green and blue that b and c had left there.
  EXPECT_EQ(window.Count(c_red), 60u * 40u);
  const int b_paints = tree.b->paints, c_paints = tree.c->paints;
  tree.c->Invalidate();
  EXPECT_FALSE(window.Waiting());
  // PaintAll() paints without waiting for an invalidation, so this shows that visibility is
  // checked in the painting itself and not just in the check for pending work.
  window.PaintAll();
  EXPECT_EQ(tree.b->paints, b_paints);
  EXPECT_EQ(tree.c->paints, c_paints);
  EXPECT_EQ(window.Count(c_green), 0u);
}

// If the request were kept, an area that invalidates itself while painting would be due again
// after each frame, and the window would never come to rest.
TEST(AreaTest, AnInvalidateFromInsideOnPaintIsDropped) {
  PaintHarness window(50, 50);
  Log log;
  auto* area = window.Add<Probe>(window.Root(), "area", &log, Rect(0, 0, 10, 10));
  area->on_paint = [area](CTexture&) { area->Invalidate(); };
  ASSERT_TRUE(window.Frame());
  EXPECT_FALSE(window.Waiting());
  EXPECT_EQ(area->paints, 1);
}

// An invalidation marks its way up, so that the check and the paint follow one branch; a frame with
// nothing invalidated paints nothing, and a mark that leads only into a hidden branch is dropped
// by the check, while showing the branch again paints it.
TEST(AreaTest, AnInvalidationMarksItsWayUpAndAnUnchangedFramePaintsNothing) {
  PaintHarness window(200, 100);
  Log log;
  // Each entry from 1 on sits one pixel right of and below its parent, so entry i has its corner
  // at (i, i) in the window.
  std::vector<Probe*> chain{window.Add<Probe>(window.Root(), "0", &log, Rect(0, 0, 100, 100))};
  for (int i = 1; i < 20; ++i) chain.push_back(window.Add<Probe>(*chain.back(), std::to_string(i), &log, Rect(1, 1, 90, 90)));
  std::vector<Probe*> side;
  // Fifty siblings at x 100 to 149, beside the chain, stand for the branches that an invalidation
  // in the chain must leave unmarked.
  for (int i = 0; i < 50; ++i) side.push_back(window.Add<Probe>(window.Root(), "side", &log, Rect(100 + i, 0, 1, 10)));
  ASSERT_TRUE(window.Frame());
  for (const Probe* area : chain) EXPECT_FALSE(area->GetInvalidatedBelow());
  EXPECT_FALSE(window.Root().GetInvalidatedBelow());

  const auto paints = [&] {
    int total = 0;
    for (const Probe* area : chain) total += area->paints;
    for (const Probe* area : side) total += area->paints;
    return total;
  };
  const int before = paints();
  EXPECT_FALSE(window.Frame());
  EXPECT_EQ(paints(), before);

  Probe* deepest = chain.back();
  deepest->Invalidate();
  EXPECT_TRUE(window.Root().GetInvalidatedBelow());
  // The loop stops before the last entry: the deepest area is itself invalidated, while its
  // ancestors only carry the mark that something below them is.
  for (size_t i = 0; i + 1 < chain.size(); ++i) EXPECT_TRUE(chain[i]->GetInvalidatedBelow()) << i;
  for (const Probe* area : side) EXPECT_FALSE(area->GetInvalidatedBelow() || area->GetInvalidated());
  ASSERT_TRUE(window.Frame());
  // One paint in total: the deepest area has no children, and being opaque it does not need its
  // ancestors painted again.
  EXPECT_EQ(paints(), before + 1);
  EXPECT_FALSE(window.Root().GetInvalidatedBelow());
  EXPECT_FALSE(window.Frame());

  chain[5]->SetVisible(false);
  // Uses up the repaint that hiding the branch caused, so the count taken next is a clean
  // baseline.
  window.Frame();
  const int hidden = paints();
  deepest->Invalidate();
  // This call has to come before the next check: it follows the mark down, finds only a hidden
  // branch and drops the mark on the root.
  EXPECT_FALSE(window.Waiting());
  EXPECT_FALSE(window.Root().GetInvalidatedBelow());
  chain[5]->SetVisible(true);
  window.Fill(c_sentinel);
  ASSERT_TRUE(window.Frame());
  // Entries 5 to 19 are painted once each, 20 - 5 = 15 paints; the five ancestors above them are
  // not painted again.
  EXPECT_EQ(paints(), hidden + static_cast<int>(chain.size()) - 5);
  // The deepest area has its corner at (19, 19), so (25, 25) lies inside it and shows its brush.
  EXPECT_EQ(window.Pixel(25, 25), deepest->GetColourBrush());
}

// A transparent area draws over its parent's picture instead of its own brush, and its invalidation
// repaints the parent first, so that nothing it drew before stays under what it draws now.
TEST(AreaTest, ATransparentAreaDrawsOverItsParentAndRepaintsWithIt) {
  PaintHarness window(100, 100);
  Log log;
  auto* parent = window.Add<Probe>(window.Root(), "parent", &log, Rect(0, 0, 50, 50));
  parent->SetColourBrush(c_red);
  auto* glass = window.Add<Probe>(*parent, "glass", &log, Rect(10, 10, 20, 20));
  glass->SetColourBrush(c_green);
  glass->SetTransparent(true);
  int x = 0;
  // x is captured by reference and read at paint time, so assigning x later moves the dot without
  // replacing the callback.
  glass->on_paint = [&x](CTexture& view) { view.SetPixel(static_cast<unsigned int>(x), 0u, c_blue); };
  ASSERT_TRUE(window.Frame());
  EXPECT_EQ(window.Count(c_green), 0u);
  // The glass covers 400 pixels of the parent, yet all but its one dot stay red, so its green
  // brush was not used.
  EXPECT_EQ(window.Count(c_red), 50u * 50u - 1u);
  EXPECT_EQ(window.Pixel(10, 10), c_blue);

  const int parent_paints = parent->paints;
  x = 5;
  glass->Invalidate();
  EXPECT_TRUE(parent->GetInvalidated());
  ASSERT_TRUE(window.Frame());
  EXPECT_EQ(parent->paints, parent_paints + 1);
  EXPECT_EQ(window.Pixel(10, 10), c_red);  // the old dot is gone
  EXPECT_EQ(window.Pixel(15, 10), c_blue);
  EXPECT_EQ(window.Count(c_blue), 1u);
}

// Views are cut at the parent's edge, which the window's edge also is: what reaches past is not
// drawn, the visible part is, and nothing outside the picture is touched (the sanitizers watch).
TEST(AreaTest, AreasReachingPastTheirParentAndTheWindowPaintOnlyTheirVisiblePart) {
  struct Case {
    const char* name;
    CRect child;    // in the parent (20, 20, 40, 30)
    CRect visible;  // in the window
  };
  // The visible part is the child moved by the parent's corner and cut to x 20 to 59, y 20 to 49.
  // For "left", -10 + 20 = 10 gives x 10 to 29, of which 20 to 29 remain: 10 wide. "bottom"
  // reaches row 69, past the window's 60 rows as well.
  const Case cases[] = {
      {"left", Rect(-10, 5, 20, 10), Rect(20, 25, 10, 10)},
      {"top", Rect(5, -10, 10, 20), Rect(25, 20, 10, 10)},
      {"right", Rect(30, 5, 30, 10), Rect(50, 25, 10, 10)},
      {"bottom", Rect(5, 20, 10, 30), Rect(25, 40, 10, 10)},
      {"every side", Rect(-50, -50, 500, 500), Rect(20, 20, 40, 30)},
      {"outside", Rect(100, 100, 10, 10), Rect(0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaintHarness window(80, 60);
    window.Root().SetColourBrush(c_grey);
    Log log;
    auto* parent = window.Add<Probe>(window.Root(), "parent", &log, Rect(20, 20, 40, 30));
    parent->SetColourBrush(c_green);
    auto* child = window.Add<Probe>(*parent, "child", &log, c.child);
    child->SetColourBrush(c_red);
    // Drawing code addresses the whole area from (0, 0), its border included.
    child->on_paint = [](CTexture& view) {
      // The view reports the area's full size even when part of it is cut off, so the border is
      // drawn where the uncut area has its edges.
      view.Rectangle(c_blue, CRect(view.GetWidth(), view.GetHeight()));
      view.DrawLine(0, 0, view.GetWidth() - 1, view.GetHeight() - 1, c_blue);
    };
    window.Frame();
    // The child's uncut rectangle in window coordinates; the border is expected along these edges,
    // and only where they fall inside the visible part.
    const CRect at = c.child + CPoint(20, 20);
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 80; ++x) {
        const CPoint p(x, y);
        const CColour8 got = window.Pixel(x, y);
        if (c.visible.Contains(p)) {
          const bool border = x == at.GetLeft() || y == at.GetTop() || x == at.GetRight() - 1 || y == at.GetBottom() - 1;
          if (border) {
            EXPECT_EQ(got, c_blue) << x << "," << y;
          } else if (!(got == c_blue)) {
            // The diagonal's pixels are not worked out here: blue is accepted anywhere inside the
            // border, and what is not blue has to be the child's red.
            EXPECT_EQ(got, c_red) << x << "," << y;
          }
        } else if (Rect(20, 20, 40, 30).Contains(p)) {
          EXPECT_EQ(got, c_green) << x << "," << y;
        } else {
          EXPECT_EQ(got, c_grey) << x << "," << y;
        }
      }
    }
  }
}

// Without a parent an area starts from built-in defaults, with the font size doubled on a retina
// display. With a parent it starts from the parent's colours and font size.
TEST(AreaTest, ConstructionTakesTheParentsColoursAndSizeOrTheRootsOwn) {
  PaintHarness window(50, 50);
  struct Case {
    bool retina;
    int font_size;
  };
  support::TestToolkit toolkit;
  for (const Case& c : {Case{false, 14}, Case{true, 28}}) {
    // Set before the area is constructed, because the default font size depends on it: 14
    // normally, 28 on retina.
    toolkit.retina = c.retina;
    CArea2 root(nullptr, true);
    EXPECT_EQ(root.GetWidth(), 100u);
    EXPECT_EQ(root.GetHeight(), 100u);
    EXPECT_EQ(root.GetColourPen(), CColour8(208, 208, 208, 255));
    EXPECT_EQ(root.GetColourBrush(), CColour8(0u));
    EXPECT_EQ(root.GetColourFont(), CColour8(166, 166, 166, 255));
    EXPECT_EQ(root.GetFontSize(), c.font_size);
    EXPECT_EQ(root.GetFontName(), "arial");
    EXPECT_NE(root.GetFont(), nullptr);
    // A new area is hidden but already invalidated, so it is due for painting as soon as it is
    // shown.
    EXPECT_FALSE(root.GetVisible());
    EXPECT_TRUE(root.GetEnabled());
    EXPECT_TRUE(root.GetInvalidated());
    EXPECT_EQ(root.GetModelResult(), MODAL_RESULT_OPEN);
    EXPECT_EQ(root.GetMyClassName(), "");
  }
  toolkit.retina = false;
  CArea2 parent(nullptr, 300u, 200u);
  parent.SetColourPen(c_red);
  parent.SetColourBrush(c_green);
  parent.SetColourFont(c_blue);
  parent.SetFontSize(20);
  auto* child = new CArea2(&parent, 30u, 40u);
  parent.AddArea(child);
  EXPECT_EQ(child->GetWidth(), 30u);
  EXPECT_EQ(child->GetHeight(), 40u);
  EXPECT_EQ(child->GetColourPen(), c_red);
  EXPECT_EQ(child->GetColourBrush(), c_green);
  EXPECT_EQ(child->GetColourFont(), c_blue);
  EXPECT_EQ(child->GetFontSize(), 20);
  EXPECT_EQ(child->GetParent(), &parent);
  // A font the manager lacks leaves a null font; a size change fetches the font again.
  child->SetFontName("no such font");
  child->SetFontSize(21);
  EXPECT_EQ(child->GetFont(), nullptr);
  child->SetFontName("Arial");
  child->SetFontSize(22);
  // The name was set as "Arial" and is looked up here as "arial": case makes no difference, and
  // both ways lead to the same font object.
  EXPECT_EQ(child->GetFont(), CFontManager::Instance().GetFont("arial", 22));
}

TEST(AreaTest, VisibilityReachesTheWholeSubtreeAndOnVisibleRunsWhereTheFlagChanged) {
  PaintHarness window(50, 50);
  Log log;
  // Built by hand instead of through window.Add, so that the hidden state before AddArea() can be
  // seen.
  auto* a = new Probe(&window.Root(), "a", &log);
  EXPECT_FALSE(a->GetVisible());
  window.Root().AddArea(a);
  EXPECT_TRUE(a->GetVisible());
  EXPECT_EQ(a->resizes, 2);  // shown (laid out as it appears), then AddArea's own OnResize
  auto* b = window.Add<Probe>(*a, "b", &log);
  auto* c = window.Add<Probe>(*b, "c", &log);
  auto* hidden = new Probe(a, "hidden", &log);
  // The second argument keeps the new child hidden, so its flag never changes and OnVisible does
  // not run.
  a->AddArea(hidden, true);
  EXPECT_FALSE(hidden->GetVisible());
  EXPECT_EQ(hidden->visibles, 0);

  window.Frame();
  c->SetVisible(false);
  EXPECT_TRUE(b->GetInvalidated());
  // Taken after c was hidden, so the counts below contain only what the calls on a cause.
  const int a_visibles = a->visibles, b_visibles = b->visibles, c_visibles = c->visibles;
  // Showing a shown area shows again what was hidden on its own, and only those hear of it.
  a->SetVisible(true);
  EXPECT_TRUE(c->GetVisible());
  EXPECT_TRUE(hidden->GetVisible());
  EXPECT_EQ(a->visibles, a_visibles);
  EXPECT_EQ(b->visibles, b_visibles);
  EXPECT_EQ(c->visibles, c_visibles + 1);
  EXPECT_EQ(hidden->visibles, 1);
  a->SetVisible(false);
  EXPECT_FALSE(c->GetVisible());
  EXPECT_EQ(a->visibles, a_visibles + 1);
  // c changed twice since the baseline, shown with a and then hidden with a, whereas a and b
  // changed only once.
  EXPECT_EQ(c->visibles, c_visibles + 2);
}

// A setter passes its value down the whole subtree even when the area it is called on already has
// it. Stopping early at an unchanged area would leave differing children behind.
TEST(AreaTest, ColoursAndEnablementReachTheSubtreeAndInvalidateOnlyWhatChanged) {
  PaintHarness window(50, 50);
  Log log;
  auto* a = window.Add<Probe>(window.Root(), "a", &log);
  auto* b = window.Add<Probe>(*a, "b", &log);
  a->SetColourPen(c_red);
  b->SetColourPen(c_blue);
  window.Frame();
  a->SetColourPen(c_red);  // a already has it; b does not
  EXPECT_FALSE(a->GetInvalidated());
  EXPECT_TRUE(b->GetInvalidated());
  EXPECT_EQ(b->GetColourPen(), c_red);
  window.Frame();
  a->SetEnabled(false);
  EXPECT_FALSE(b->GetEnabled());
  EXPECT_TRUE(b->GetInvalidated());
  window.Frame();
  b->SetEnabled(true);
  // a is already disabled and so is not invalidated, but the call still reaches b, which had been
  // enabled on its own.
  a->SetEnabled(false);
  EXPECT_FALSE(a->GetInvalidated());
  EXPECT_FALSE(b->GetEnabled());
}

// The setters differ in their limits, so a position accepted by one may be moved by another.
TEST(AreaTest, PositionsAreLimitedAsEachSetterSays) {
  PaintHarness window(50, 50);
  support::TestToolkit toolkit;
  toolkit.monitor_width = 1920;
  toolkit.monitor_height = 1080;
  struct Case {
    const char* setter;
    CPoint given, expected;
  };
  // In these cases SetLeft() keeps to 0 to 5000, SetTop() limits only downwards, at 2500, and lets
  // -5 through, SetTopLeft() keeps both coordinates between 0 and the monitor's size, and
  // SetRect() takes the position as given.
  const Case cases[] = {
      {"left", CPoint(-5, 0), CPoint(0, 0)},          {"left", CPoint(6000, 0), CPoint(5000, 0)},
      {"top", CPoint(0, -5), CPoint(0, -5)},          {"top", CPoint(0, 3000), CPoint(0, 2500)},
      {"topleft", CPoint(-5, -5), CPoint(0, 0)},      {"topleft", CPoint(2000, 50), CPoint(1920, 50)},
      {"topleft", CPoint(5, 1200), CPoint(5, 1080)},  {"rect", CPoint(-7, 9000), CPoint(-7, 9000)},
  };
  for (const Case& c : cases) {
    CArea2 area(nullptr, 10u, 10u);
    const std::string setter = c.setter;
    if (setter == "left") area.SetLeft(c.given.GetX());
    if (setter == "top") area.SetTop(c.given.GetY());
    if (setter == "topleft") area.SetTopLeft(c.given);
    if (setter == "rect") area.SetRect(Rect(c.given.GetX(), c.given.GetY(), 10, 10));
    EXPECT_EQ(area.GetTopLeft(), c.expected) << c.setter << " " << c.given.GetX() << "," << c.given.GetY();
  }
  // Without a known monitor every position set this way is (0, 0).
  toolkit.monitor_width = toolkit.monitor_height = 0;
  CArea2 area(nullptr, 10u, 10u);
  // With a monitor of 0 x 0 the upper limit is 0 as well, so (30, 40) ends up at the origin.
  area.SetTopLeft(CPoint(30, 40));
  EXPECT_EQ(area.GetTopLeft(), CPoint(0, 0));
}

// Layout runs once for each call that really changes the size. A move alone neither lays the area
// out nor invalidates it.
TEST(AreaTest, OnlyASizeChangeLaysAVisibleAreaOut) {
  PaintHarness window(50, 50);
  Log log;
  auto* area = window.Add<Probe>(window.Root(), "area", &log, Rect(0, 0, 10, 10));
  window.Frame();
  const int resizes = area->resizes;
  area->SetRect(Rect(5, 6, 10, 10));
  EXPECT_EQ(area->GetTopLeft(), CPoint(5, 6));
  EXPECT_EQ(area->resizes, resizes);
  EXPECT_FALSE(area->GetInvalidated());
  area->SetRect(Rect(5, 6, 11, 10));
  EXPECT_EQ(area->resizes, resizes + 1);
  EXPECT_TRUE(area->GetInvalidated());
  // The area is already 11x10, so none of these three calls is a change and the count stays where
  // it was.
  area->SetWidthAndHeight(11, 10);
  area->SetWidth(11);
  area->SetHeight(10);
  EXPECT_EQ(area->resizes, resizes + 1);
  area->SetWidthAndHeight(12, 13);
  area->SetHeight(14);
  // One layout for 11x10 and one each for 12x13 and the height of 14 make three.
  EXPECT_EQ(area->resizes, resizes + 3);
  EXPECT_EQ(area->GetRect(), Rect(5, 6, 12, 14));
  // The bottom is exclusive: top 6 plus height 14.
  EXPECT_EQ(area->GetBottom(), 20);
  // The client rectangle leaves 4 pixels free on each side: 12 - 8 = 4 wide and 14 - 8 = 6 high.
  EXPECT_EQ(area->GetClientRect(), Rect(4, 4, 4, 6));
  area->SetWidthAndHeight(16, 8);
  area->ShrinkToProportion(0.25f);  // a quarter as high as wide: 16 x 4
  EXPECT_EQ(area->GetHeight(), 4u);
  area->ShrinkToProportion(1.0f);  // square: 4 x 4
  EXPECT_EQ(area->GetWidth(), 4u);
  EXPECT_EQ(area->GetHeight(), 4u);
}

TEST(AreaTest, GrayOutStipplesWithTheBrushColour) {
  PaintHarness window(50, 50);
  CArea2 area(nullptr, 10u, 10u);
  area.SetColourBrush(c_red);
  struct Case {
    bool retina;
    unsigned int width;
    std::vector<CPoint> stippled;
  };
  // A checkerboard in which pixels with x + y odd take the brush. On retina the squares are two
  // pixels wide, so x / 2 + y counts: in row 0 that is x = 2, 3, 6, 7. Row 1 is already shifted,
  // so the doubling is horizontal only.
  const Case cases[] = {
      {false, 4, {CPoint(1, 0), CPoint(3, 0), CPoint(0, 1), CPoint(2, 1)}},
      {true, 8, {CPoint(2, 0), CPoint(3, 0), CPoint(6, 0), CPoint(7, 0), CPoint(0, 1), CPoint(1, 1), CPoint(4, 1),
                 CPoint(5, 1)}},
  };
  support::TestToolkit toolkit;
  for (const Case& c : cases) {
    toolkit.retina = c.retina;
    COrlamoImage picture(c.width, 2);
    area.GrayOut(picture);
    for (unsigned int y = 0; y < 2; ++y) {
      for (unsigned int x = 0; x < c.width; ++x) {
        const bool expected =
            std::find(c.stippled.begin(), c.stippled.end(), CPoint(int(x), int(y))) != c.stippled.end();
        // Pixels outside the pattern keep the opaque black of a new picture.
        EXPECT_EQ(picture.GetPixel(x, y), expected ? c_red : CColour8(0, 0, 0, 255)) << c.retina << " " << x << "," << y;
      }
    }
  }
}

TEST(AreaTest, BackgroundCopiesChainDownFromTheBrushOfTheFirstAreaWithout) {
  PaintHarness window(60, 60);
  window.Root().SetColourBrush(c_green);
  // The flag before the size asks for a background copy. b has it too, so b takes its background
  // from a, and a takes its own from the root, the first area without the flag.
  auto* a = new CArea2(&window.Root(), true, 40u, 40u);
  a->SetTopLeft(CPoint(10, 10));
  window.Root().AddArea(a);
  auto* b = new CArea2(a, true, 10u, 10u);
  b->SetTopLeft(CPoint(5, 5));
  a->AddArea(b);
  a->SetColourBrush(c_red);  // not shown: a and b show the root's brush under them instead
  window.Frame();
  // All 3600 pixels are green, so neither a nor b left a trace of red.
  EXPECT_EQ(window.Count(c_green), 60u * 60u);
}

// Removing or replacing a child deletes it together with its subtree. The holder also forgets its
// focus and fingers, so no pointer to a deleted area stays behind.
TEST(AreaTest, ChildrenAreRemovedOnlyByTheirHolderWhichEndsCapturesAndFocus) {
  PaintHarness window(50, 50);
  Log log;
  std::vector<std::string> destroyed;
  auto make = [&](CArea2& parent, const std::string& name) {
    auto* area = window.Add<Probe>(parent, name, &log, Rect(0, 0, 10, 10));
    // The name is captured by value, because the callback runs long after make() has returned.
    area->on_destroyed = [&destroyed, name] { destroyed.push_back(name); };
    return area;
  };
  CArea2& root = window.Root();
  Probe* a = make(root, "a");
  Probe* b = make(root, "b");
  make(*b, "b1");
  EXPECT_EQ(root.GetCountArea(), 2u);
  EXPECT_EQ(root.GetItemArea(1), b);
  EXPECT_EQ(root.GetItemArea(2), nullptr);
  EXPECT_EQ(root.IndexOf(b), 1);
  EXPECT_EQ(b->GetIndex(), 1);
  // The root has no parent to be counted in, and its index is 0.
  EXPECT_EQ(root.GetIndex(), 0);

  root.SetFocus(a);
  root.AddFinger(0, a);
  root.AddFinger(7, b);
  window.Frame();
  root.RemoveArea(b);
  // A probe reports before the children inside it do, so b comes before b1.
  EXPECT_EQ(destroyed, (std::vector<std::string>{"b", "b1"}));
  // The focus and finger 0 were on a, which is still there: removing any child here ends them all,
  // not just those on the removed one.
  EXPECT_EQ(root.GetFocus(), nullptr);
  EXPECT_EQ(root.GetFinger(0), nullptr);
  EXPECT_TRUE(root.GetInvalidated());

  // An area that is not a child is left alone.
  Probe stranger(nullptr, "stranger", &log);
  // stranger lives on the stack, so RemoveArea() must not delete what it does not find among its
  // children.
  root.RemoveArea(&stranger);
  EXPECT_EQ(root.GetCountArea(), 1u);

  // SetItemArea replaces and deletes, dropping what pointed at the old child.
  auto* c = new Probe(&root, "c", &log);
  root.SetFocus(a);
  root.AddFinger(3, a);
  root.SetItemArea(0, c);
  EXPECT_EQ(destroyed.back(), "a");
  EXPECT_EQ(root.GetItemArea(0), c);
  EXPECT_EQ(root.GetFocus(), nullptr);
  EXPECT_EQ(root.GetFinger(3), nullptr);

  root.ClearAreas();
  EXPECT_EQ(root.GetCountArea(), 0u);
  EXPECT_TRUE(root.GetInvalidated());
}

// Hooks stand in for the real window and record what the areas tell it: deletions, the start of a
// drag, and rectangles copied straight to the window.
TEST(AreaTest, TheWindowHearsOfDragsDeletionsAndDirectCopies) {
  std::vector<CArea2*> destroyed;
  CArea2* dragged = nullptr;
  std::vector<CRect> painted;
  support::TestWindow hooks;
  hooks.on_destroyed = [&](CArea2* area) { destroyed.push_back(area); };
  hooks.on_drag_start = [&](CArea2* area) { dragged = area; };
  hooks.on_paint_rect = [&](const CRect& destination, const CRect*, SDL_Texture*) { painted.push_back(destination); };
  {
    // The harness lives in an inner block so that the root is destroyed while the hooks and the
    // lists they fill still exist.
    PaintHarness window(50, 50);
    window.Root().SetTopLeft(CPoint(7, 7));  // the root's own place does not count
    auto* a = window.Add<CArea2>(window.Root(), 20u, 20u);
    a->SetTopLeft(CPoint(10, 10));
    auto* b = window.Add<CArea2>(*a, 5u, 5u);
    b->SetTopLeft(CPoint(3, 4));
    b->DragStart();
    EXPECT_EQ(dragged, b);
    // The pointer is no real texture; the hook ignores that argument and records only the
    // destination.
    b->PaintRect(Rect(1, 1, 2, 2), Rect(0, 0, 2, 2), reinterpret_cast<SDL_Texture*>(1));
    ASSERT_EQ(painted.size(), 1u);
    // Offsets add up from b to a and stop before the root: 1 + 3 + 10 = 14 and 1 + 4 + 10 = 15.
    // Counting the root's (7, 7) would give (21, 22).
    EXPECT_EQ(painted[0], Rect(14, 15, 2, 2));
    window.Root().RemoveArea(a);
    // The window hears of the inner area first, so b is reported before the a that held it.
    EXPECT_EQ(destroyed, (std::vector<CArea2*>{b, a}));
  }
  EXPECT_EQ(destroyed.size(), 3u);  // and the root
}

}  // namespace
