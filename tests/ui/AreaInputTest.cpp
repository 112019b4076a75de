// Input routing through the area tree, as the window delivers it to the root.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/PaintHarness.h"
#include "tests/support/TestToolkit.h"
#include "tests/ui/AreaProbe.h"

using namespace area_test;

namespace {

// root 200 x 100 > early (10,10 50x50), late (30,30 50x50) overlapping it, button (120,10 30x20),
// field (120,50 30x20), and a hidden area over everything, last in the list.
struct Screen {
  Screen() {
    root = window.SetRoot(new Probe(nullptr, "root", &log, Rect(0, 0, 200, 100)));
    early = window.Add<Probe>(*root, "early", &log, Rect(10, 10, 50, 50));
    late = window.Add<Probe>(*root, "late", &log, Rect(30, 30, 50, 50));
    button = window.Add<Probe>(*root, "button", &log, Rect(120, 10, 30, 20));
    field = window.Add<Probe>(*root, "field", &log, Rect(120, 50, 30, 20));
    // It covers the whole root and stands last in the list, where a press would try it first:
    // routing that forgot to skip hidden areas would show up as a "hidden" entry in the log.
    hidden = new Probe(root, "hidden", &log, Rect(0, 0, 200, 100));
    root->AddArea(hidden, true);
  }
  // A 60 x 40 dialog opened on the root: it lies at (70, 30).
  Probe* OpenDialog() {
    auto* dialog = new Probe(root, "dialog", &log, Rect(0, 0, 60, 40));
    // The Rect's origin is not kept, the popup is centred: (200 - 60) / 2 = 70 and (100 - 40) / 2
    // = 30.
    root->AddPopup(dialog, false);
    return dialog;
  }
  bool DblClick(const CPoint& point) {
    bool handled = false;
    root->MouseDblClick(0, point, MOUSE_BUTTON_LEFT, handled);
    return handled;
  }
  bool Drop(const CPoint& point) {
    bool handled = false;
    root->DragDrop(0, point, button, handled);
    return handled;
  }

  // Declared before window because members are destroyed in reverse order: the probes hold a
  // pointer to the log, which must outlive the tree.
  Log log;
  support::PaintHarness window{200, 100};
  Probe *root, *early, *late, *button, *field, *hidden;
};

// What the code under test played, heard by the services the table installs.
const support::TestToolkit* g_toolkit = nullptr;

TEST(AreaInputTest, EventsReachTheAreasTheRoutingRulesName) {
  support::TestToolkit toolkit;
  g_toolkit = &toolkit;
  struct Case {
    const char* name;
    std::function<void(Screen&)> run;
    Log expected;
  };
  const Case cases[] = {
      {"a press on an overlap goes to the later child first, then the earlier",
       [](Screen& s) {
         // Each probe logs the point in its own coordinates: 40 - 30 = 10 for late, 40 - 10 = 30
         // for early. late has no "down" in takes, so it passes the press on.
         s.early->takes = {"down"};
         s.window.Press(CPoint(40, 40));
       },
       {"late down 10:10", "early down 30:30"}},
      {"a child that takes the press keeps it from the earlier ones",
       [](Screen& s) {
         s.late->takes = {"down"};
         s.window.Press(CPoint(40, 40));
       },
       {"late down 10:10"}},
      {"a drop on an overlap goes to the earlier child first, then the later, then the own hook",
       [](Screen& s) { s.Drop(CPoint(40, 40)); },
       {"early drop 30:30", "late drop 10:10", "root drop 40:40"}},
      {"a press on no child runs the own hook and ends the capture",
       [](Screen& s) {
         s.button->takes = {"down"};
         s.window.Press(CPoint(125, 15));
         // No visible child lies at 190,90, so button loses the capture it won with the first
         // press, and the move that follows goes to the root.
         s.window.Press(CPoint(190, 90));
         s.window.Move(CPoint(5, 5));
       },
       {"button down 5:5", "root down 190:90", "root move 5:5"}},
      {"motion and the release follow the pressed button outside it until a press lands elsewhere",
       [](Screen& s) {
         s.button->takes = {"down", "up"};
         s.early->takes = {"down"};
         s.window.Press(CPoint(125, 15));
         // The release does not end the capture, though button takes it: the next move still
         // arrives there, as 195 - 120 = 75 and 95 - 10 = 85. Only the press on early hands the
         // capture over.
         s.window.Release(CPoint(190, 90));
         s.window.Move(CPoint(195, 95));
         s.window.Press(CPoint(15, 15));
         s.window.Move(CPoint(190, 90));
       },
       {"button down 5:5", "button up 70:80", "button move 75:85", "early down 5:5", "early move 180:80"}},
      {"a release without capture goes under the point, then to the own hook",
       [](Screen& s) { s.window.Release(CPoint(40, 40)); },
       {"late up 10:10", "early up 30:30", "root up 40:40"}},
      {"clicks try the children under the point without capturing",
       [](Screen& s) {
         s.window.Click(CPoint(40, 40));
         s.window.Move(CPoint(1, 1));
       },
       {"late click 10:10", "early click 30:30", "root click 40:40", "root move 1:1"}},
      {"keys go to the focused field, then once to each visible sibling, then the own hook",
       [](Screen& s) {
         s.root->SetFocus(s.field);
         s.window.KeyDown('A');
       },
       {"field key 65:0", "early key 65:0", "late key 65:0", "button key 65:0", "root key 65:0"}},
      {"a focused field that takes the key keeps it",
       [](Screen& s) {
         s.field->takes = {"key"};
         s.root->SetFocus(s.field);
         s.window.KeyDown('A');
       },
       {"field key 65:0"}},
      {"without focus the last pressed child gets the keys first",
       [](Screen& s) {
         s.button->takes = {"down"};
         s.window.Press(CPoint(125, 15));
         s.window.KeyDown('B');
       },
       {"button down 5:5", "button key 66:0", "early key 66:0", "late key 66:0", "field key 66:0", "root key 66:0"}},
      {"a user event the dialog leaves reaches the screen's visible children",
       [](Screen& s) {
         s.OpenDialog();
         // After the dialog the children hear the event in list order; late takes it, so button,
         // field and the root's own hook do not.
         s.late->takes = {"user"};
         s.window.UserEvent(6);
       },
       {"dialog user 6:0", "early user 6:0", "late user 6:0"}},
      {"a hidden screen still gets its timer ticks",
       [](Screen& s) {
         s.window.Tick(2);
         // Ticks are counted by the probes and do not appear in the log, so the count is added by
         // hand for the comparison with the expected entries.
         s.log.push_back("hidden ticks " + std::to_string(s.hidden->timers));
       },
       {"hidden ticks 2"}},
      {"two fingers keep two captures",
       [](Screen& s) {
         s.early->takes = {"down"};
         s.button->takes = {"down"};
         s.window.Press(CPoint(15, 15), 11);
         s.window.Press(CPoint(125, 15), 12);
         s.window.Move(CPoint(20, 20), 11);
         s.window.Move(CPoint(130, 20), 12);
         s.window.Move(CPoint(3, 3), 13);
       },
       {"early down 5:5", "button down 5:5", "early move 10:10", "button move 10:10", "root move 3:3"}},
      {"with a dialog open a press outside it plays negative and reaches nothing",
       [](Screen& s) {
         s.OpenDialog();
         s.button->takes = {"down"};
         s.window.Press(CPoint(125, 15));
         s.window.Click(CPoint(125, 15));
         s.DblClick(CPoint(125, 15));
         s.Drop(CPoint(125, 15));
         // The sounds are copied into the log before the dialog is pressed, so they stand ahead of
         // its events. The four calls above leave two of them and no entry from an area.
         for (const std::string& sound : g_toolkit->Played()) s.log.push_back("sound " + sound);
         s.window.Press(CPoint(80, 40));
         // The dialog hears this move although the point is outside it. Its local coordinates wrap
         // as unsigned 32-bit values: 0 - 70 becomes 4294967226 and 0 - 30 becomes 4294967266.
         s.window.Move(CPoint(0, 0));
         s.window.Release(CPoint(199, 99));
         s.window.KeyDown('k');
       },
       {"sound negative", "sound negative", "dialog down 10:10", "dialog move 4294967226:4294967266",
        "dialog up 129:69", "dialog key 107:0"}},
      {"a dialog opened during a press takes the release, and the pressed child hears it once too",
       [](Screen& s) {
         s.button->takes = {"down"};
         s.window.Press(CPoint(125, 15));
         s.OpenDialog();
         // This release goes to both, at 199 - 70 = 129 for the dialog and 199 - 120 = 79 for
         // button, and ends button's capture: the second release reaches the dialog alone.
         s.window.Release(CPoint(199, 99));
         s.window.Press(CPoint(80, 40));
         s.window.Release(CPoint(80, 40));
       },
       {"button down 5:5", "dialog up 129:69", "button up 79:89", "dialog down 10:10", "dialog up 10:10"}},
      {"a hidden area hears nothing",
       [](Screen& s) {
         s.root->SetVisible(false);
         s.window.Press(CPoint(40, 40));
         s.window.Move(CPoint(40, 40));
         s.window.Release(CPoint(40, 40));
         s.window.UserEvent(6);
         s.Drop(CPoint(40, 40));
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    toolkit.ClearPlayed();
    // Built anew for each case, so that captures, focus, an open dialog and the log of one case
    // cannot reach the next; the shared toolkit's sounds are cleared for the same reason.
    Screen screen;
    c.run(screen);
    EXPECT_EQ(screen.log, c.expected);
  }
  g_toolkit = nullptr;
}

TEST(AreaInputTest, DragOverAnswersWithTheAreaThatTakesIt) {
  struct Case {
    const char* name;
    std::function<void(Screen&)> setup;
    CPoint point;
    TPointerType answer;
  };
  // Outside the dialog and under the hidden root an area is ready to take the drag, so the denial
  // there comes from the routing and not from a lack of takers.
  const Case cases[] = {
      {"nobody takes it", [](Screen&) {}, CPoint(40, 40), POINTER_DROP_DENIED},
      {"the earlier child first", [](Screen& s) { s.early->takes = {"over"}; s.late->takes = {"over"}; },
       CPoint(40, 40), POINTER_HAND},
      {"the own hook last", [](Screen& s) { s.root->takes = {"over"}; s.root->over_answer = POINTER_TRASH; },
       CPoint(40, 40), POINTER_TRASH},
      {"outside an open dialog", [](Screen& s) { s.OpenDialog()->takes = {"over"}; s.early->takes = {"over"}; },
       CPoint(40, 40), POINTER_DROP_DENIED},
      {"inside an open dialog", [](Screen& s) { s.OpenDialog()->takes = {"over"}; }, CPoint(80, 40), POINTER_HAND},
      {"a hidden area", [](Screen& s) { s.root->takes = {"over"}; s.root->SetVisible(false); }, CPoint(40, 40),
       POINTER_DROP_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    c.setup(screen);
    // Set after the setup in every case, so POINTER_HAND on the overlap means early answered,
    // where late would give POINTER_NO. The root keeps the POINTER_TRASH from its setup, and the
    // dialog answers with the value a probe starts with.
    screen.early->over_answer = POINTER_HAND;
    screen.late->over_answer = POINTER_NO;
    bool handled = false;
    EXPECT_EQ(screen.root->DragOver(c.point, screen.button, handled), c.answer);
  }
}

// A repeating widget's tick reaches its owner, which may remove it: the tree touches nothing of it
// afterwards (the sanitizers would see a use after free), and its siblings still tick.
TEST(AreaInputTest, AnAreaWhoseTimerMakesItsHolderDeleteItRunsClean) {
  Log log;
  support::PaintHarness window(50, 50);
  auto* parent = window.Add<Probe>(window.Root(), "parent", &log);
  auto* repeater = window.Add<Probe>(*parent, "repeater", &log);
  window.Add<Probe>(*repeater, "inner", &log);
  auto* sibling = window.Add<Probe>(*parent, "sibling", &log);
  // The function belongs to the probe it removes, so nothing it captured may be read after
  // RemoveArea returns.
  repeater->on_timer = [parent, repeater] { parent->RemoveArea(repeater); };
  window.Tick();
  EXPECT_EQ(parent->GetCountArea(), 1u);
  EXPECT_EQ(sibling->timers, 1);
}

// Ticks follow only the branches that want them: a plain area stops asking after its first tick, an
// area that says it wants none gets none until it asks again, and a child or popup added to a
// quiet branch is reached again.
TEST(AreaInputTest, TicksReachOnlyTheAreasThatAskForThem) {
  Log log;
  support::PaintHarness window(50, 50);
  auto* plain = window.Add<CArea2>(window.Root(), false);
  auto* deep = window.Add<CArea2>(*plain, false);
  auto* ticking = window.Add<Probe>(*deep, "ticking", &log);
  auto* quiet = window.Add<CArea2>(window.Root(), false);
  auto* stopping = window.Add<Probe>(*quiet, "stopping", &log);
  stopping->on_timer = [stopping] { stopping->SetTimerWanted(false); };
  window.Tick();
  EXPECT_EQ(ticking->timers, 1);
  EXPECT_EQ(stopping->timers, 1);
  // Two separate answers: whether an area itself wants ticks, and whether something below it does.
  // plain has given up its own but must stay open for ticking, two levels down.
  EXPECT_FALSE(plain->GetTimerWanted());
  EXPECT_TRUE(plain->GetTimerBelow());  // the way to the ticking probe
  EXPECT_FALSE(quiet->GetTimerBelow());
  EXPECT_FALSE(stopping->GetTimerBelow());

  window.Tick(3);
  EXPECT_EQ(ticking->timers, 4);
  EXPECT_EQ(stopping->timers, 1);

  // Cleared first, or the next tick would withdraw the wish again.
  stopping->on_timer = nullptr;
  stopping->SetTimerWanted(true);
  // The wish reaches the parent at once, before any tick; with quiet still closed the next round
  // would not get down to stopping.
  EXPECT_TRUE(quiet->GetTimerBelow());
  EXPECT_TRUE(window.Root().GetTimerBelow());
  window.Tick();
  EXPECT_EQ(stopping->timers, 2);

  // A child added to a quiet branch, and a popup whose owner does not tick.
  stopping->SetTimerWanted(false);
  window.Tick();
  // This must hold before late is added: in a branch still open late would be ticked anyway, and
  // the check would prove nothing.
  ASSERT_FALSE(quiet->GetTimerBelow());
  auto* late = window.Add<Probe>(*quiet, "late", &log);
  window.Tick();
  EXPECT_EQ(late->timers, 1);
  late->SetTimerWanted(false);
  window.Tick();
  ASSERT_FALSE(quiet->GetTimerBelow());
  auto* owner = window.Add<Probe>(*quiet, "owner", &log);
  // Withdrawn before owner sees a first tick, so its count must stay 0 to the end, even while its
  // popup ticks and closes.
  owner->SetTimerWanted(false);
  CArea2* closed = nullptr;
  owner->on_close = [&closed](CArea2* popup, TModalResult) { closed = popup; };
  auto* popup = new Probe(owner, "popup", &log);
  owner->AddPopup(popup, false);
  window.Tick();
  EXPECT_EQ(popup->timers, 1);
  popup->SetModalResult(MODAL_RESULT_OK);
  window.Tick();
  EXPECT_EQ(closed, popup);
  EXPECT_EQ(owner->timers, 0);
}

TEST(AreaInputTest, FocusAndCapturesAreKeptByTheParent) {
  Screen s;
  EXPECT_FALSE(s.field->HasFocus());
  s.root->SetFocus(0, s.field);
  EXPECT_TRUE(s.field->HasFocus());
  EXPECT_TRUE(s.root->HasFocus(s.field));
  EXPECT_FALSE(s.root->HasFocus(nullptr));
  EXPECT_FALSE(s.root->HasFocus());  // the root has no parent
  s.root->ReleaseFocus();
  EXPECT_EQ(s.root->GetFocus(), nullptr);

  s.root->AddFinger(1, s.early);
  s.root->AddFinger(2, s.early);
  s.root->AddFinger(3, s.late);
  s.root->AddFinger(3, nullptr);  // a null capture removes the finger's
  EXPECT_EQ(s.root->GetFinger(3), nullptr);
  s.root->RemoveFinger(s.early);
  EXPECT_EQ(s.root->GetFinger(1), nullptr);
  EXPECT_EQ(s.root->GetFinger(2), nullptr);

  // The lookup finds the earlier child on the overlap, where a press would try late first.
  EXPECT_EQ(s.root->GetArea(CPoint(40, 40), false), s.early);
  // In root coordinates inner spans 35 to 44 both ways, which includes 40,40, so the deep lookup
  // returns it instead of early.
  auto* inner = s.window.Add<Probe>(*s.early, "inner", &s.log, Rect(25, 25, 10, 10));
  EXPECT_EQ(s.root->GetArea(CPoint(40, 40), true), inner);
  // Visibility plays no part in the lookup: the hidden area is the only child at this point.
  EXPECT_EQ(s.root->GetArea(CPoint(199, 0), true), s.hidden);
  // The parent gets the event with the point unchanged, without inner's offset of 25,25. As the
  // sole entry in the log it also shows that the focus and capture calls above logged nothing.
  inner->LoopBackOnMouseMove(CPoint(3, 4));
  EXPECT_EQ(s.log, Log{"early move 3:4"});
}

}  // namespace
