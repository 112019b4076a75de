// Popups over their owner, closing them, and the tree's answer to a quit request.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <map>

#include "tests/support/PaintHarness.h"
#include "tests/ui/AreaProbe.h"

using namespace area_test;
using support::PaintHarness;

namespace {

TEST(AreaPopupTest, APopupIsPlacedInTheMiddleOfItsOwnerWithinItsHeight) {
  struct Case {
    const char* name;
    unsigned int owner_width, owner_height;
    CRect popup;
    bool fill;
    CRect placed;
  };
  const Case cases[] = {
      {"centred", 1024, 768, Rect(0, 0, 200, 101), false, Rect(412, 334, 200, 101)},
      {"taller than the owner less 20", 1024, 400, Rect(0, 0, 300, 500), false, Rect(362, 10, 300, 380)},
      {"wider than the owner", 1024, 768, Rect(0, 0, 1200, 100), false, Rect(0, 334, 1200, 100)},
      {"an owner lower than 20 sets no limit", 100, 10, Rect(0, 0, 10, 50), false, Rect(45, 0, 10, 50)},
      {"fill owner", 300, 200, Rect(5, 5, 1000, 1000), true, Rect(0, 0, 300, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaintHarness window(c.owner_width, c.owner_height);
    Log log;
    auto* popup = new Probe(&window.Root(), "popup", &log, c.popup);
    window.Root().AddPopup(popup, c.fill);
    EXPECT_EQ(popup->GetRect(), c.placed);
    EXPECT_TRUE(popup->GetVisible());
    EXPECT_EQ(window.Root().GetPopup(), popup);
    EXPECT_EQ(window.Root().GetCountArea(), 0u);  // a popup is no child
  }
}

// root (grey) > screen (red, 0,0 100x60); a 40 x 20 dialog (blue) on the screen lies at (30, 20).
struct PopupOwner {
  PopupOwner() {
    window.Root().SetColourBrush(c_grey);
    screen = window.Add<Probe>(window.Root(), "screen", &log, Rect(0, 0, 100, 60));
    screen->SetColourBrush(c_red);
    inner = window.Add<Probe>(*screen, "inner", &log, Rect(0, 0, 10, 10));
    window.Frame();
  }
  Probe* Open(const std::string& name = "dialog") {
    auto* dialog = new Probe(screen, name, &log, Rect(0, 0, 40, 20));
    dialog->SetColourBrush(c_blue);
    dialog->on_destroyed = [this, name] { log.push_back(name + " deleted"); };
    screen->AddPopup(dialog, false);
    return dialog;
  }
  Log log;  // before the window, which deletes the areas that write to it
  PaintHarness window{120, 80};
  Probe* screen;
  Probe* inner;
};

TEST(AreaPopupTest, AnOwnerWithAPopupPaintsOnlyThePopupAndRepaintsWholeAfterItCloses) {
  PopupOwner o;
  Probe* dialog = o.Open();
  o.window.Fill(c_sentinel);
  ASSERT_TRUE(o.window.Frame());
  EXPECT_EQ(o.window.Count(c_blue), 40u * 20u);
  EXPECT_EQ(o.window.Count(c_sentinel), 120u * 80u - 40u * 20u);

  // The screen changes under the dialog: nothing waits, nothing under the dialog is painted.
  o.screen->SetColourBrush(CColour8(0, 200, 0, 255));
  o.inner->Invalidate();
  EXPECT_FALSE(o.window.Waiting());
  o.inner->InvalidatePopupBackwardsRecursively();  // the popups of the inner area's ancestors
  EXPECT_TRUE(dialog->GetInvalidated());
  ASSERT_TRUE(o.window.Frame());
  EXPECT_EQ(o.window.Count(c_blue), 40u * 20u);
  EXPECT_EQ(o.window.Count(c_sentinel), 120u * 80u - 40u * 20u);

  // It closes on the owner's next tick, and the screen repaints itself with everything inside.
  dialog->SetModalResult(MODAL_RESULT_CANCEL);
  EXPECT_EQ(o.screen->GetPopup(), dialog);
  o.window.Tick();
  EXPECT_EQ(o.log, (Log{"screen close 2", "dialog deleted"}));
  EXPECT_EQ(o.screen->GetPopup(), nullptr);
  o.window.Fill(c_sentinel);
  ASSERT_TRUE(o.window.Frame());
  EXPECT_EQ(o.window.Count(CColour8(0, 200, 0, 255)), 100u * 60u);
  EXPECT_EQ(o.window.Count(c_sentinel), 120u * 80u - 100u * 60u);
}

// A screen left with its dialog open (the options shown in its place) and shown again: its old
// picture is gone, so it paints whole under the dialog, at the next frame as at a whole repaint.
TEST(AreaPopupTest, AnOwnerShownAgainPaintsWholeUnderItsOpenPopup) {
  PopupOwner o;
  o.Open();
  ASSERT_TRUE(o.window.Frame());
  o.screen->SetVisible(false);
  ASSERT_TRUE(o.window.Frame());
  ASSERT_EQ(o.window.Count(c_red), 0u) << "the root painted over the hidden screen";
  o.screen->SetVisible(true);
  o.window.Fill(c_sentinel);
  ASSERT_TRUE(o.window.Frame());
  EXPECT_EQ(o.window.Count(c_blue), 40u * 20u);
  EXPECT_EQ(o.window.Count(c_red), 100u * 60u - 40u * 20u);
  EXPECT_FALSE(o.window.Frame()) << "and then it is frozen again";
  o.window.Fill(c_sentinel);
  o.window.PaintAll();
  EXPECT_EQ(o.window.Count(c_blue), 40u * 20u);
  EXPECT_EQ(o.window.Count(c_red), 100u * 60u - 40u * 20u);
}

// Nothing else changed: the close alone makes the owner paint over where the dialog was.
TEST(AreaPopupTest, ADialogThatClosesIsPaintedOverByItsOwnerAtTheNextFrame) {
  PopupOwner o;
  Probe* dialog = o.Open();
  o.window.PaintAll();
  ASSERT_EQ(o.window.Count(c_blue), 40u * 20u);
  EXPECT_FALSE(o.window.Frame()) << "nothing waits while the dialog is open";
  dialog->SetModalResult(MODAL_RESULT_OK);
  o.window.Tick();
  ASSERT_EQ(o.screen->GetPopup(), nullptr);
  EXPECT_TRUE(o.window.Frame());
  EXPECT_EQ(o.window.Count(c_blue), 0u) << "the closed dialog is no longer on the screen";
}

TEST(AreaPopupTest, OpeningASecondPopupClosesTheFirstWithItsResultSoFar) {
  PopupOwner o;
  Probe* first = o.Open("first");
  Probe* second = o.Open("second");
  EXPECT_EQ(o.log, Log{"screen close 0"});
  EXPECT_EQ(o.screen->GetPopup(), second);
  // The first took no more input and is deleted at the owner's next tick.
  first->takes = {"down"};
  o.window.Press(CPoint(35, 25));
  o.window.Tick();
  EXPECT_EQ(o.log, (Log{"screen close 0", "second down 5:5", "first deleted"}));
  EXPECT_EQ(o.screen->GetPopup(), second);
}

TEST(AreaPopupTest, RemovingThePopupSkipsOnCloseAndDeletesItAtTheNextTick) {
  PopupOwner o;
  Probe* dialog = o.Open();
  o.screen->RemoveArea(dialog);
  EXPECT_EQ(o.screen->GetPopup(), nullptr);
  EXPECT_TRUE(o.log.empty());
  // Out of the slot at once: no input, no painting; the screen repaints.
  o.window.Press(CPoint(35, 25));
  EXPECT_EQ(o.log, Log{"screen down 35:25"});
  o.window.Fill(c_sentinel);
  o.window.Frame();
  EXPECT_EQ(o.window.Count(c_blue), 0u);
  // Asked again before it goes, the owner leaves it alone: it is deleted once, at the next tick.
  o.screen->RemoveArea(dialog);
  o.window.Tick();
  EXPECT_EQ(o.log.back(), "dialog deleted");
  o.window.Tick();
  EXPECT_EQ(std::count(o.log.begin(), o.log.end(), "dialog deleted"), 1);
}

TEST(AreaPopupTest, APopupThatOnCloseOpensStaysOpen) {
  PopupOwner o;
  Probe* next = nullptr;
  o.screen->on_close = [&](CArea2*, TModalResult result) {
    if (result == MODAL_RESULT_OK && !next) next = o.Open("next");
  };
  Probe* dialog = o.Open();
  dialog->SetModalResult(MODAL_RESULT_OK);
  o.window.Tick();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(o.screen->GetPopup(), next);
  EXPECT_EQ(o.log, (Log{"screen close 1", "dialog deleted"}));
  EXPECT_TRUE(next->GetVisible());
  o.window.Tick(3);
  EXPECT_EQ(o.screen->GetPopup(), next);
  EXPECT_EQ(o.log.size(), 2u);
}

// After the input that set a dialog's result: the owner hears of it at once, the next input reaches
// the owner (or the dialog its hook opened), and the dialog is deleted at the next tick. Without a
// result nothing closes; an owner nested below a popup is reached too.
TEST(AreaPopupTest, ClosingFinishedPopupsAfterAnInputLetsTheNextOneReachTheOwner) {
  PopupOwner o;
  Probe* next = nullptr;
  o.screen->on_close = [&](CArea2*, TModalResult result) {
    if (result == MODAL_RESULT_CANCEL) next = o.Open("next");
  };
  Probe* dialog = o.Open();
  o.window.Root().DeliverInput([] {});
  EXPECT_EQ(o.screen->GetPopup(), dialog) << "no result, no close";
  o.window.Root().DeliverInput([&] { dialog->SetModalResult(MODAL_RESULT_OK); });
  EXPECT_EQ(o.log, Log{"screen close 1"});
  EXPECT_EQ(o.screen->GetPopup(), nullptr);
  o.inner->takes = {"down"};
  o.window.Press(CPoint(5, 5));
  EXPECT_EQ(o.log, (Log{"screen close 1", "inner down 5:5"}));
  o.window.Tick();
  EXPECT_EQ(o.log.back(), "dialog deleted");

  // A popup of the dialog's own is closed first, then the dialog whose result the same input set.
  Probe* outer = o.Open("outer");
  Probe* inner = o.window.Add<Probe>(*outer, "inside", &o.log, Rect(0, 0, 10, 10));
  auto* nested = new Probe(inner, "nested", &o.log, Rect(0, 0, 5, 5));
  inner->AddPopup(nested, false);
  o.log.clear();
  o.window.Root().DeliverInput([&] {
    nested->SetModalResult(MODAL_RESULT_OK);
    outer->SetModalResult(MODAL_RESULT_CANCEL);
  });
  EXPECT_EQ(o.log, (Log{"inside close 1", "screen close 2"}));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(o.screen->GetPopup(), next) << "the one its hook opened stays";
  EXPECT_EQ(inner->GetPopup(), nullptr);
}

// A button in a dialog whose click makes the dialog's owner remove the dialog: the dialog and the
// button outlive the handlers on the stack (the sanitizers would see a use after free).
TEST(AreaPopupTest, AButtonThatRemovesItsOwnPopupRunsClean) {
  PopupOwner o;
  Probe* dialog = o.Open();
  auto* button = o.window.Add<Probe>(*dialog, "button", &o.log, Rect(5, 5, 10, 10));
  button->on_destroyed = [&o] { o.log.push_back("button deleted"); };
  button->takes = {"click"};
  button->on_click = [&o, dialog] { o.screen->RemoveArea(dialog); };
  EXPECT_TRUE(o.window.Click(CPoint(37, 27)));
  EXPECT_EQ(o.log, Log{"button click 2:2"});
  EXPECT_EQ(o.screen->GetPopup(), nullptr);
  o.window.Tick();
  EXPECT_EQ(o.log, (Log{"button click 2:2", "dialog deleted", "button deleted"}));
}

// A dialog opened during a press on the screen, whose release makes the root remove the screen:
// the screen, gone with its dialog, does not go on to hand the release to its pressed child.
TEST(AreaPopupTest, ADialogWhoseReleaseRemovesItsOwnerRunsClean) {
  PopupOwner o;
  o.inner->takes = {"down"};
  o.window.Press(CPoint(5, 5));
  Probe* dialog = o.Open();
  o.screen->on_destroyed = [&o] { o.log.push_back("screen deleted"); };
  o.inner->on_destroyed = [&o] { o.log.push_back("inner deleted"); };
  dialog->on_up = [&o] { o.window.Root().RemoveArea(o.screen); };
  o.window.Release(CPoint(5, 5));
  EXPECT_EQ(o.window.Root().GetCountArea(), 0u);
  EXPECT_EQ(std::count(o.log.begin(), o.log.end(), "inner up 5:5"), 0);
  EXPECT_EQ(std::count(o.log.begin(), o.log.end(), "screen deleted"), 1);
}

TEST(AreaPopupTest, APopupFollowsItsOwnersVisibility) {
  PopupOwner o;
  o.screen->SetVisible(false);
  Probe* dialog = o.Open();
  EXPECT_FALSE(dialog->GetVisible());
  EXPECT_EQ(o.window.Dump(),
            "CArea2 0,0 120x80\n"
            "  screen 0,0 100x60 hidden\n"
            "    inner 0,0 10x10 hidden\n"
            "    popup dialog 30,20 40x20 hidden\n");
  o.screen->SetVisible(true);
  EXPECT_TRUE(dialog->GetVisible());
  o.window.Fill(c_sentinel);
  ASSERT_TRUE(o.window.Frame());
  EXPECT_EQ(o.window.Count(c_blue), 40u * 20u);
  // A hidden owner's popup still closes on the owner's tick.
  o.screen->SetVisible(false);
  dialog->SetModalResult(MODAL_RESULT_OK);
  o.window.Tick();
  EXPECT_EQ(o.screen->GetPopup(), nullptr);
}

TEST(AreaPopupTest, QuittingAsksOnlyTheDirectChildrenAndThenTheArea) {
  struct Case {
    const char* refusing;
    bool refused;
    Log asked;
  };
  const Case cases[] = {
      {"", false, {"a exit 0:0", "b exit 0:0", "root exit 0:0"}},
      {"root", true, {"a exit 0:0", "b exit 0:0", "root exit 0:0"}},
      {"a", true, {"a exit 0:0", "b exit 0:0"}},
      {"a1", false, {"a exit 0:0", "b exit 0:0", "root exit 0:0"}},
      {"popup", false, {"a exit 0:0", "b exit 0:0", "root exit 0:0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusing);
    PaintHarness window(100, 100);
    Log log;
    auto* root = window.SetRoot(new Probe(nullptr, "root", &log));
    auto* a = window.Add<Probe>(*root, "a", &log);
    window.Add<Probe>(*root, "b", &log);
    auto* a1 = window.Add<Probe>(*a, "a1", &log);
    auto* popup = new Probe(root, "popup", &log);
    root->AddPopup(popup, true);
    std::map<std::string, Probe*> by_name{{"root", root}, {"a", a}, {"a1", a1}, {"popup", popup}};
    if (by_name.count(c.refusing)) by_name[c.refusing]->takes = {"exit"};
    bool veto = false;
    EXPECT_EQ(root->Exit(veto), c.refused);
    EXPECT_EQ(veto, c.refused);
    EXPECT_EQ(log, c.asked);
  }
}

TEST(AreaPopupTest, ShowKeyboardStartsAndStopsTheSystemTextInput) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  CArea2 area(nullptr, 10u, 10u);
  area.ShowKeyboard(true);
  EXPECT_TRUE(area.HasKeyboard());
  EXPECT_TRUE(SDL_IsTextInputActive());
  area.ShowKeyboard(false);
  EXPECT_FALSE(area.HasKeyboard());
  EXPECT_FALSE(SDL_IsTextInputActive());
  area.SetKeyboard(true);
  EXPECT_TRUE(area.HasKeyboard());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
