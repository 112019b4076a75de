/*
 * Opens the closing-down dialog on a test window and checks its layout and how its progress bar
 * turns elapsed time into a quit request. The tests pass time with Tick, 25 ticks to the second,
 * and TakeQuits gives the requests made since it was last called. Closing through a modal result
 * is no part of this, so the owner's closed list stays empty in both timing tests.
 */
#include "dialogs/DialogPower.h"

#include <gtest/gtest.h>

#include "tests/dialogs/DialogOwner.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaLabel.h"
#include "ui/AreaProgressBar.h"

using dialogs_test::Child;
using dialogs_test::DialogWindow;

namespace {

class DialogPowerTest : public testing::Test {
 protected:
  // Members are built in this order: the dialog needs the window's owner, and the bar is looked up
  // in the opened dialog.
  DialogWindow window;
  CDialogPower* dialog = window.Open(new CDialogPower(&window.Owner()));
  CAreaProgressBar* bar = Child<CAreaProgressBar>(*dialog);
};

TEST_F(DialogPowerTest, LaysOutCaptionBarAndLinesInTheirPlaces) {
  EXPECT_EQ(window.Window().Dump(),
            "CArea2 0,0 1024x768\n"
            "  popup CDialogPower 187,259 650x250\n"
            "    CAreaCaptionBar 0,0 50x250\n"
            "    CAreaLabel 75,150 571x15\n"
            "    CAreaLabel 75,190 571x15\n"
            "    CAreaProgressBar 54,0 592x80\n");
  EXPECT_EQ(Child<CAreaCaptionBar>(*dialog)->GetLabel(), "CLOSING DOWN");
  EXPECT_EQ(Child<CAreaLabel>(*dialog, 0)->GetLabel(), "Keep depressed for 4 seconds");
  EXPECT_EQ(Child<CAreaLabel>(*dialog, 1)->GetLabel(), "Release to cancel");
  EXPECT_EQ(Child<CAreaLabel>(*dialog, 1)->GetAlignment(), ALIGNMENT_LEFT);
  EXPECT_EQ(bar->GetColourPen(), CColour8(255, 255, 0, 255));
  EXPECT_EQ(dialog->GetColourBrush(), CColour8(48, 48, 48, 255));
}

// Two seconds of ticks fill half the bar and ask nothing; the owner's removal then ends it quietly.
TEST_F(DialogPowerTest, ReleasedHalfWayEndsWithoutCloseOrQuit) {
  window.Window().Tick(50);
  EXPECT_NEAR(bar->GetPosition(), 0.5f, 1e-4f);
  EXPECT_EQ(window.Owner().GetPopup(), dialog);
  EXPECT_EQ(DialogWindow::TakeQuits(), 0);

  window.Owner().RemoveArea(dialog);
  EXPECT_EQ(window.Owner().GetPopup(), nullptr);
  // 200 ticks are eight seconds, twice what a full bar takes, so a dialog still counting would
  // have asked by now.
  window.Window().Tick(200);
  EXPECT_TRUE(window.Owner().closed.empty());
  EXPECT_EQ(DialogWindow::TakeQuits(), 0);
}

// A full bar asks to quit after four seconds and again on every tick while the quit is refused.
TEST_F(DialogPowerTest, AsksToQuitWhenFullAndAgainEveryTick) {
  int first_quit = 0;
  for (int tick = 1; tick <= 101 && first_quit == 0; ++tick) {
    window.Window().Tick();
    if (DialogWindow::TakeQuits() > 0) first_quit = tick;
  }
  // Four seconds make 100 ticks, and one either way is allowed; first_quit stays 0 if nothing was
  // asked, which fails here.
  EXPECT_GE(first_quit, 99);
  EXPECT_LE(first_quit, 101);
  EXPECT_FLOAT_EQ(bar->GetPosition(), 1.0f);
  for (int tick = 0; tick < 3; ++tick) {
    window.Window().Tick();
    EXPECT_EQ(DialogWindow::TakeQuits(), 1);
  }
  EXPECT_TRUE(window.Owner().closed.empty());
  EXPECT_EQ(window.Owner().GetPopup(), dialog);
}

}  // namespace
