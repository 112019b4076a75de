/*
 * Checks the two placement helpers on bare areas, with no dialog class involved. Each helper moves
 * the areas it is given and returns an x position: where the content may start beside the caption,
 * or where the row of buttons begins.
 */
#include "dialogs/DialogLayout.h"

#include <gtest/gtest.h>

#include "tests/dialogs/DialogOwner.h"

using dialogs_test::Geometry;

namespace {

// Positions are kept within the monitor, which the window sets.
class DialogLayout : public testing::Test {
 protected:
  support::PaintHarness window;
};

TEST_F(DialogLayout, CaptionStandsAlongTheLeftEdgeOverTheWholeHeight) {
  CArea2 dialog(nullptr, 650u, 250u);
  // Starts too short and off the corner, so both position and height must be set by the call. The
  // result is the caption's width plus a gap: 50 + 4 = 54.
  CArea2 caption(&dialog, 50u, 200u);
  caption.SetTopLeft(CPoint(7, 9));
  EXPECT_EQ(dialoglayout::PlaceCaption(dialog, caption), 54);
  EXPECT_EQ(Geometry(caption), "0,0 50x250");
}

TEST_F(DialogLayout, ButtonsRowEndsInTheCornerFourPixelsApart) {
  struct Case {
    int margin;
    bool middle;  // whether the middle button takes part
    const char* right;
    const char* middle_at;
    const char* left;
    int leftmost;
  };
  // Without a margin: 650 - 100 = 550, then 550 - 4 - 100 = 446, then 342. A null button takes no
  // slot, so the left one moves up to 446.
  for (const Case& c : {Case{0, true, "550,210 100x40", "446,210 100x40", "342,210 100x40", 342},
                        Case{4, true, "546,206 100x40", "442,206 100x40", "338,206 100x40", 338},
                        Case{0, false, "550,210 100x40", "0,0 100x40", "446,210 100x40", 446}}) {
    SCOPED_TRACE(testing::Message() << "margin " << c.margin << " middle " << c.middle);
    CArea2 dialog(nullptr, 650u, 250u);
    CArea2 right(&dialog, 100u, 40u), middle(&dialog, 100u, 40u), left(&dialog, 100u, 40u);
    EXPECT_EQ(dialoglayout::PlaceButtons(dialog, {&right, c.middle ? &middle : nullptr, &left}, c.margin), c.leftmost);
    EXPECT_EQ(Geometry(right), c.right);
    EXPECT_EQ(Geometry(middle), c.middle_at);
    EXPECT_EQ(Geometry(left), c.left);
  }
  CArea2 dialog(nullptr, 650u, 250u);
  // With no button placed, the right edge less the margin remains: 650 - 4.
  EXPECT_EQ(dialoglayout::PlaceButtons(dialog, {nullptr}, 4), 646);
}

}  // namespace
