/*
 * Checks the progress dialog's layout, the limits of its bar and the ways it ends. It can end by
 * its own Close, which gives OK, or by the Cancel button or Escape, which give cancel; the owner's
 * closed list records each dialog with its result. Results are read after a tick, because Close
 * only takes effect on the next one. Each test builds its own window, so no closed dialogs carry
 * over.
 */
#include "dialogs/DialogProgress.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "tests/dialogs/DialogOwner.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaProgressBar.h"

using dialogs_test::Child;
using dialogs_test::DialogWindow;
using dialogs_test::Geometry;

namespace {

TEST(DialogProgress, LaysOutCaptionBarAndCancel) {
  DialogWindow window;
  auto* dialog = window.Open(new CDialogProgress(&window.Owner(), "Uploading", true));
  // Centred on the 1024x768 window: (1024 - 400) / 2 = 312 and (768 - 150) / 2 = 309.
  EXPECT_EQ(Geometry(*dialog), "312,309 400x150");
  EXPECT_EQ(Geometry(*Child<CAreaCaptionBar>(*dialog)), "0,0 50x150");
  EXPECT_EQ(Child<CAreaCaptionBar>(*dialog)->GetLabel(), "UPLOADING");
  EXPECT_EQ(Geometry(*Child<CAreaProgressBar>(*dialog)), "54,0 342x80");
  EXPECT_EQ(Geometry(*Child<CAreaButtonSoft>(*dialog)), "300,110 100x40");
  EXPECT_EQ(Child<CAreaButtonSoft>(*dialog)->GetLabel(), "Cancel");
  EXPECT_EQ(dialog->GetColourBrush(), CColour8(48, 48, 48, 255));
  EXPECT_EQ(dialog->GetColourPen(), window.Owner().GetColourPen());

  DialogWindow plain;
  auto* without = plain.Open(new CDialogProgress(&plain.Owner(), "Uploading", false));
  // Child gives null when the dialog has no such area, which is how the missing button shows.
  EXPECT_EQ(Child<CAreaButtonSoft>(*without), nullptr);
}

TEST(DialogProgress, ProgressIsKeptWithinTheBar) {
  DialogWindow window;
  auto* dialog = window.Open(new CDialogProgress(&window.Owner(), "Uploading", true));
  auto* bar = Child<CAreaProgressBar>(*dialog);
  dialog->SetProgress(0.25f);
  EXPECT_FLOAT_EQ(bar->GetPosition(), 0.25f);
  // Values outside 0 to 1 are clamped to the nearer end and not ignored: 1.5 moves the bar from
  // 0.25 to 1, and -1 takes it back to 0.
  dialog->SetProgress(1.5f);
  EXPECT_FLOAT_EQ(bar->GetPosition(), 1.0f);
  dialog->SetProgress(-1.0f);
  EXPECT_FLOAT_EQ(bar->GetPosition(), 0.0f);
}

TEST(DialogProgress, CloseGivesOkOnTheNextTick) {
  DialogWindow window;
  auto* dialog = window.Open(new CDialogProgress(&window.Owner(), "Uploading", true));
  // A tick without Close must report nothing, so the result seen later is known to come from
  // Close.
  window.Window().Tick();
  EXPECT_TRUE(window.Owner().closed.empty());
  dialog->Close();
  EXPECT_TRUE(window.Owner().closed.empty());
  window.Window().Tick();
  // An ASSERT, since closed[0] must not be read from an empty list.
  ASSERT_EQ(window.Owner().closed.size(), 1u);
  EXPECT_EQ(window.Owner().closed[0].first, dialog);
  EXPECT_EQ(window.Owner().closed[0].second, MODAL_RESULT_OK);
  EXPECT_EQ(window.Owner().GetPopup(), nullptr);
}

TEST(DialogProgress, CancelAndEscapeGiveCancel) {
  for (bool by_key : {false, true}) {
    SCOPED_TRACE(by_key ? "Escape" : "click");
    DialogWindow window;
    auto* dialog = window.Open(new CDialogProgress(&window.Owner(), "Uploading", true));
    if (by_key) {
      EXPECT_TRUE(window.KeyDown(SDLK_ESCAPE));
      EXPECT_TRUE(window.KeyUp(SDLK_ESCAPE));
    } else {
      // The middle of the button, which lies at 300,110 and measures 100x40 in the dialog: 300 +
      // 50 and 110 + 20.
      const CPoint on_cancel = dialog->GetTopLeft() + CPoint(350, 130);
      window.Window().Press(on_cancel);
      window.Window().Release(on_cancel);
    }
    window.Window().Tick();
    ASSERT_EQ(window.Owner().closed.size(), 1u);
    EXPECT_EQ(window.Owner().closed[0].second, MODAL_RESULT_CANCEL);
  }
}

TEST(DialogProgress, WithoutCancelKeysAreNotHandled) {
  DialogWindow window;
  auto* dialog = window.Open(new CDialogProgress(&window.Owner(), "Uploading", false));
  for (int key : {SDLK_ESCAPE, SDLK_RETURN}) {
    // With no button to stand for, both keys are reported as not handled, on press and on release,
    // and the dialog stays open.
    EXPECT_FALSE(window.KeyDown(key));
    EXPECT_FALSE(window.KeyUp(key));
  }
  window.Window().Tick();
  EXPECT_TRUE(window.Owner().closed.empty());
  EXPECT_EQ(window.Owner().GetPopup(), dialog);
}

}  // namespace
