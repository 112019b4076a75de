// What the screens and dialogs rely on of the widget toolkit: popups, long clicks, grids, glyphs,
// the construction rules of areas and the row layout.
#include <memory>

#include "tests/screens/Conformance.h"
#include "tests/support/GeneratedPictures.h"
#include "tests/support/PaintHarness.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TempDir.h"
#include "ui/AreaButton.h"
#include "ui/AreaGrid.h"
#include "ui/AreaScrollbar.h"
#include "ui/GlyphManager.h"

namespace {

using conformance::Row;
using conformance::Box;
using conformance::Rgba;
using conformance::Text;


// An owner that records the popups it is told about.
class CToolkitOwner : public CArea2 {
 public:
  // The 800 x 600 size is what the centring check rests on: a 200 x 100 popup lands at (800 - 200)
  // / 2 = 300 and (600 - 100) / 2 = 250.
  CToolkitOwner() : CArea2(nullptr, 800u, 600u) {}
  std::string closed;

 protected:
  // Appends one "name:result " entry per call, so the log shows the order of closings and also
  // which popup never got here.
  void OnClose(CArea2* popup, TModalResult result) override {
    closed += popup->GetMyClassName() + ":" + std::to_string(result) + " ";
  }
};

// A popup of fixed size whose class name serves as its tag in the owner's log.
class CNamed : public CArea2 {
 public:
  CNamed(CArea2* parent, const std::string& name) : CArea2(parent, false, 200u, 100u) { SetClassName(name); }
};

struct Clicks {
  std::string log;
};

// Each part leaves its outcome in a local or in a live object, and the table at the end compares
// them all as text. A value that a later step would change has to be copied at its own step.
TEST(ConformanceToolkitTest, PopupsClicksGridsGlyphsAndAreas) {
  (void)support::GeneratedPictures::Shared();
  support::PaintHarness window(800, 600);
  auto* owner = window.SetRoot(new CToolkitOwner());

  // A second popup closes the first with its result so far; RemoveArea closes without OnClose.
  owner->AddPopup(new CNamed(owner, "first"), false);
  owner->AddPopup(new CNamed(owner, "second"), false);
  // Copied now because the log grows again: opening the third popup closes the second and adds
  // "second:0 ".
  const std::string after_second = owner->closed;
  CArea2* third = new CNamed(owner, "third");
  owner->AddPopup(third, false);
  // Read while the popup is still open; the pointer is not used again once RemoveArea has taken
  // it.
  const std::string centred = Box(third->GetRect());
  owner->RemoveArea(third);
  window.Tick();

  // A press held for the long-click time gives the long click and no click.
  Clicks clicks;
  auto* button = window.Add<CAreaButton>(*owner, std::string("cut"), false);
  button->SetTopLeft(CPoint(10, 10));
  // Both handlers write to one log, so a stray click after the long one would show as an extra
  // word.
  button->SetOnClick([&clicks](CArea2*) { clicks.log += "click "; });
  button->SetOnClickLong([&clicks](CArea2*) { clicks.log += "long "; });
  window.Press(CPoint(20, 20));
  window.Release(CPoint(20, 20));
  window.Press(CPoint(20, 20));
  // These ticks between press and release are the only difference from the pair above.
  window.Tick(13);
  window.Release(CPoint(20, 20));

  auto* grid = window.Add<CAreaGrid>(*owner, true, false);
  grid->SetRect(CRect(CPoint(300, 10), CPoint(599, 309)));
  grid->SetRows(3000);
  // Both start at 9, so a row that PointToCell left unwritten could not pass for the expected -1.
  unsigned int column = 9;
  int row = 9;
  grid->PointToCell(CPoint(50, 1), column, row);

  auto* bar = window.Add<CAreaScrollbar>(*owner, false);
  // With 10 entries and 4 in view the last valid position is 10 - 4 = 6, so the 9 asked for
  // becomes 6.
  bar->Set(10, 4, 9);

  // Twice the size: the frame nearest twice the width asked for.
  support::TempDir folder("glyphs");
  // The folder gives the page and the file name gives the glyph's name and size. Both files must
  // be written before Load reads the folder.
  ASSERT_TRUE(support::WritePng(folder.Path() / "page" / "icon-16.png", 16, 16, CColour8(1, 2, 3, 255)));
  ASSERT_TRUE(support::WritePng(folder.Path() / "page" / "icon-32.png", 32, 32, CColour8(4, 5, 6, 255)));
  CGlyphManager glyphs;
  glyphs.Load(folder.Path());
  COrlamoImage at_size;
  glyphs.Get(at_size, "page", "icon", 16);
  // Starts at 3 x 3 so that an image left alone (width 3) can be told from one that was emptied
  // (width 0).
  COrlamoImage missing(3, 3);
  glyphs.Get(missing, "nopage", "icon", 16);

  CArea2 plain(nullptr, false);
  CArea2* hidden = new CArea2(owner, false);
  owner->AddArea(hidden, true);
  std::vector<CArea2*> row_areas;
  for (int k = 0; k < 7; ++k) row_areas.push_back(new CArea2(owner, false));
  CRect toolbar;
  // Six gaps of 4 take 24 of the 374 pixels, leaving 350, or 50 for each of seven areas. Lefts
  // therefore step by 54 from 620 to 944, and the last area ends at 994, the toolbar's right edge.
  toolbar.Init(620, 4, 374, 48);
  CArea2::ArrangeControls(row_areas, toolbar, 4, ORIENTATION_HORIZONTAL);
  std::string widths;
  for (CArea2* area : row_areas) {
    widths += std::to_string(area->GetLeft()) + "+" + std::to_string(area->GetWidth()) + " ";
    // These areas were never passed to AddArea, so the test deletes them itself, after reading
    // their place.
    delete area;
  }

  conformance::Check({
      {"a second popup closes the first with result 0", after_second, "first:0 "},
      {"a popup is centred in its owner", centred, "300,250 200x100"},
      {"RemoveArea closes without OnClose", owner->closed, "first:0 second:0 "},
      {"no popup is left", Text(owner->GetPopup() == nullptr), "true"},
      {"a short press clicks, a long one gives the long click alone", clicks.log, "click long "},
      {"the caption strip is row -1", std::to_string(row), "-1"},
      {"rows stop at 2048", std::to_string(grid->GetRows()), "2048"},
      {"a scroll position past the end is pulled back", std::to_string(bar->GetScroll()), "6"},
      {"Get(page, name, size) is twice the size", std::to_string(glyphs.Get("page", "icon", 16).GetWidth()), "32"},
      {"Get into an image is the size", std::to_string(at_size.GetWidth()), "16"},
      {"a missing page leaves the image", std::to_string(missing.GetWidth()), "3"},
      {"a missing page gives an empty picture", std::to_string(glyphs.Get("nopage", "icon", 16).GetWidth()), "0"},
      {"a page's entries", std::to_string(glyphs.GetCount("page")), "2"},
      {"the root's pen", Rgba(plain.GetColourPen()), "208,208,208,255"},
      {"the root's brush", Rgba(plain.GetColourBrush()), "0,0,0,0"},
      {"the root's font colour", Rgba(plain.GetColourFont()), Rgba(CColour8(208, 208, 208, 255).Dim(0.8f))},
      {"the root's font size", std::to_string(plain.GetFontSize()), "14"},
      {"an area starts hidden at 100 x 100", Text(plain.GetVisible()) + " " + Box(plain.GetRect()), "false 0,0 100x100"},
      {"the client rectangle", Box(plain.GetClientRect()), "4,4 92x92"},
      {"AddArea hidden", Text(hidden->GetVisible()), "false"},
      {"seven areas in the toolbar's row", widths, "620+50 674+50 728+50 782+50 836+50 890+50 944+50 "},
  });
}

}  // namespace
