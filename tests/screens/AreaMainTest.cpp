// The main screen over the real engine and proxy root: the view stack with the stand-in screens,
// the toolbar's lit states and actions, the user events, the layout and the skin backgrounds, the
// hold-to-close dialog of every screen, the rebuild at a new screen size, and the message of a
// paste that could not be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "clipboard/PrxClipboard.h"
#include "core/CmdMacro.h"
#include "proxy/ClipPaste.h"
#include "dialogs/DialogPower.h"
#include "proxy/PrxOptions.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/PrxSelectionPersWheel.h"
#include "screens/AreaMain.h"
#include "screens/ScreenFace.h"
#include "tests/screens/SeriesMessage.h"
#include "tests/support/ScreenHarness.h"
#include "ui/AreaButton.h"

namespace {

using support::ScreenHarness;

const TView c_screens[] = {VIEW_OPTIONS,      VIEW_MANAGER, VIEW_MODEL,      VIEW_PROPERTIES,
                           VIEW_PART_SLOTTED, VIEW_PART,    VIEW_PART_MACRO, VIEW_PART_COLOUR};

class AreaMainTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(screens.Start()); }

  CAreaMain& Main() { return screens.Main(); }
  CAreaButton& Button(CAreaMain::TButton button) { return *Main().GetButton(button); }
  CScreenFace& Face(TView view) { return *dynamic_cast<CScreenFace*>(Main().GetScreen(view)); }
  // The views whose screens are visible.
  std::vector<TView> Shown() {
    std::vector<TView> shown;
    for (TView view : c_screens)
      if (Main().GetScreen(view)->GetVisible()) shown.push_back(view);
    return shown;
  }
  std::vector<bool> Lit() {
    std::vector<bool> lit;
    for (unsigned int k = 0; k < CAreaMain::BUTTON_COUNT; ++k) lit.push_back(Button(static_cast<CAreaMain::TButton>(k)).GetOn());
    return lit;
  }
  CPrxPersManufacturer& User() { return *screens.Proxy().GetPersonalityManager()->GetItemUser(0u); }

  ScreenHarness screens;
};

TEST_F(AreaMainTest, TheViewStackShowsOneScreenAndTheOptionsButtonTogglesOptions) {
  EXPECT_EQ(Main().GetView(), VIEW_MANAGER);
  EXPECT_EQ(Shown(), std::vector<TView>{VIEW_MANAGER});
  EXPECT_FALSE(Button(CAreaMain::BUTTON_OPTIONS).GetOn());

  // Back on an empty stack changes nothing, not even the toolbar.
  Button(CAreaMain::BUTTON_CUT).SetOn(true);
  Face(VIEW_MANAGER).ChangeView(VIEW_BACK);
  EXPECT_TRUE(Main().GetViews().empty());
  EXPECT_TRUE(Button(CAreaMain::BUTTON_CUT).GetOn());

  // The browser opens the model editor; asking again pushes nothing.
  Face(VIEW_MANAGER).ChangeView(VIEW_MODEL);
  Main().AddView(VIEW_MODEL);
  EXPECT_EQ(Main().GetViews(), std::vector<TView>{VIEW_MODEL});
  EXPECT_EQ(Shown(), std::vector<TView>{VIEW_MODEL});
  EXPECT_FALSE(Button(CAreaMain::BUTTON_CUT).GetOn());

  screens.Click(Button(CAreaMain::BUTTON_OPTIONS));
  EXPECT_EQ(Main().GetViews(), (std::vector<TView>{VIEW_MODEL, VIEW_OPTIONS}));
  EXPECT_EQ(Shown(), std::vector<TView>{VIEW_OPTIONS});
  EXPECT_TRUE(Button(CAreaMain::BUTTON_OPTIONS).GetOn());
  screens.Click(Button(CAreaMain::BUTTON_OPTIONS));
  EXPECT_EQ(Main().GetViews(), std::vector<TView>{VIEW_MODEL});
  EXPECT_EQ(Shown(), std::vector<TView>{VIEW_MODEL});
  EXPECT_FALSE(Button(CAreaMain::BUTTON_OPTIONS).GetOn());

  // A part editor and back; options from a screen that returns with back.
  Face(VIEW_MODEL).ChangeView(VIEW_PART_COLOUR);
  EXPECT_EQ(Shown(), std::vector<TView>{VIEW_PART_COLOUR});
  Face(VIEW_PART_COLOUR).ChangeView(VIEW_BACK);
  EXPECT_EQ(Main().GetViews(), std::vector<TView>{VIEW_MODEL});
  Face(VIEW_MODEL).ChangeView(VIEW_PROPERTIES);
  screens.Click(Button(CAreaMain::BUTTON_OPTIONS));
  Face(VIEW_OPTIONS).ChangeView(VIEW_BACK);
  Face(VIEW_PROPERTIES).ChangeView(VIEW_BACK);
  Face(VIEW_MODEL).ChangeView(VIEW_BACK);
  EXPECT_TRUE(Main().GetViews().empty());
  EXPECT_EQ(Shown(), std::vector<TView>{VIEW_MANAGER});

  // SetView empties the stack first; the browser itself leaves it empty.
  Main().SetView(VIEW_PART);
  Main().SetView(VIEW_MANAGER);
  EXPECT_TRUE(Main().GetViews().empty());
  EXPECT_TRUE(screens.Posted().empty());
}

TEST_F(AreaMainTest, TheToolbarFollowsTheClipboardAndTheUndoHistoryAndPostsCutCopyPaste) {
  using B = CAreaMain;
  EXPECT_EQ(Lit(), std::vector<bool>(7, false));
  screens.Proxy().GetClipboard()->Add(CPrxClip());
  EXPECT_TRUE(Button(B::BUTTON_PASTE).GetOn());
  screens.Proxy().GetClipboard()->Clear();
  EXPECT_FALSE(Button(B::BUTTON_PASTE).GetOn());

  const std::string label = User().GetLabel();
  User().SetLabel("Renamed");
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(User().GetLabel(), "Renamed");
  EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false, true, false, false, false}));

  screens.Click(Button(B::BUTTON_UNDO));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(User().GetLabel(), label);
  EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false, false, true, false, false}));
  screens.Click(Button(B::BUTTON_REDO));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(User().GetLabel(), "Renamed");
  EXPECT_TRUE(Button(B::BUTTON_UNDO).GetOn());

  for (auto button : {B::BUTTON_CUT, B::BUTTON_COPY, B::BUTTON_PASTE, B::BUTTON_EXIT}) screens.Click(Button(button));
  EXPECT_EQ(screens.Posted(), (std::vector<int>{4, 5, 6}));
  EXPECT_FALSE(screens.QuitRequested());
}

// A screen that keeps some of its widgets hidden (the range editor's colour-mix buttons, the
// slotted editor's gobo and prism controls) keeps them hidden when the toolbar follows a clipboard
// or undo change: refreshing the toolbar must not show the visible screen again.
TEST_F(AreaMainTest, RefreshingTheToolbarLeavesTheVisibleScreensHiddenWidgetsHidden) {
  auto children = [](CArea2* area) {
    std::vector<bool> visible;
    for (unsigned int i = 0; i < area->GetCountArea(); ++i) visible.push_back(area->GetItemArea(i)->GetVisible());
    return visible;
  };
  for (TView view : c_screens) {
    if (view != VIEW_MANAGER) Main().AddView(view);
    CArea2* screen = Main().GetScreen(view);
    ASSERT_TRUE(screen->GetVisible()) << view;
    const std::vector<bool> before = children(screen);
    screens.Proxy().GetClipboard()->Add(CPrxClip());
    screens.Proxy().GetClipboard()->Clear();
    EXPECT_EQ(children(screen), before) << view;
    // The case is real: the range editor without a part keeps some of its buttons hidden.
    if (view == VIEW_PART) {
      EXPECT_GT(std::count(before.begin(), before.end(), false), 0);
    }
    if (view != VIEW_MANAGER) Main().PopView();
  }
}

TEST_F(AreaMainTest, UserEventsUndoRedoAndSaveAndLeaveTheOthersToTheScreens) {
  const std::string label = User().GetLabel();
  User().SetLabel("Renamed");
  ASSERT_TRUE(screens.Settle());

  struct Case {
    int code;
    bool handled;
    const char* label;
  };
  // The browser takes cut, copy and paste; with nothing of the user side focused they change nothing.
  const Case cases[] = {{8, true, label.c_str()}, {9, true, "Renamed"}, {4, true, "Renamed"}, {5, true, "Renamed"},
                        {6, true, "Renamed"},    {10, false, "Renamed"}, {2, false, "Renamed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(screens.UserEvent(c.code), c.handled);
    ASSERT_TRUE(screens.Settle());
    EXPECT_EQ(User().GetLabel(), c.label);
  }

  // Save writes the modified user manufacturer into the temporary home.
  const std::filesystem::path folder = screens.Pump().CommonData() / "Personalities" / "User";
  const auto written = [&] {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      if (text.str().find("label=\"Renamed\"") != std::string::npos) return true;
    }
    return false;
  };
  ASSERT_FALSE(written());
  EXPECT_TRUE(screens.UserEvent(13));
  ASSERT_TRUE(screens.Settle());
  EXPECT_TRUE(written());
}

TEST_F(AreaMainTest, TheScreenSizeOptionAsksForARebuildAndNothingElse) {
  Main().AddView(VIEW_MODEL);
  const std::string before = screens.Window().Dump();
  screens.Proxy().GetOptions()->SetScreenSize(SCREEN_SXGA);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(screens.Restarts(), 1u);
  EXPECT_EQ(Main().GetViews(), std::vector<TView>{VIEW_MODEL});
  EXPECT_EQ(screens.Window().Dump(), before);

  // Other options and other codes of the options mirror ask for nothing.
  screens.Proxy().GetOptions()->SetUserName("someone");
  ASSERT_TRUE(screens.Settle());
  Main().UpdateObserver(screens.Proxy().GetOptions(), 0);
  EXPECT_EQ(screens.Restarts(), 1u);
}

TEST_F(AreaMainTest, TheToolbarAndTheScreensAreLaidOutOnTheSkinBackground) {
  const auto& pictures = screens.Pictures();
  screens.PaintAll();
  for (unsigned int k = 0; k < CAreaMain::BUTTON_COUNT; ++k) {
    SCOPED_TRACE(k);
    const CAreaButton& button = Button(static_cast<CAreaMain::TButton>(k));
    EXPECT_EQ(button.GetRect().GetLeft(), 620 + 54 * static_cast<int>(k));
    EXPECT_EQ(button.GetTop(), 4);
    EXPECT_EQ(button.GetWidth(), 50u);
    EXPECT_EQ(button.GetHeight(), 48u);
    EXPECT_EQ(screens.Pixel(ScreenHarness::Centre(button)),
              pictures.Colour("skin", support::GeneratedPictures::ToolbarFaces()[k] + "_off_up"));
  }
  for (TView view : c_screens) {
    const CArea2& screen = *Main().GetScreen(view);
    EXPECT_EQ(screen.GetLeft(), 9);
    EXPECT_EQ(screen.GetTop(), 59);
    EXPECT_EQ(screen.GetWidth(), 1004u);
    EXPECT_EQ(screen.GetHeight(), 698u);
  }
  const CColour8 background = pictures.Colour("skin", "background");
  EXPECT_EQ(screens.Pixel(2, 2), background);
  EXPECT_EQ(screens.Pixel(1020, 765), background);

  // A lit button shows its lit face.
  screens.Proxy().GetClipboard()->Add(CPrxClip());
  screens.Frame();
  EXPECT_EQ(screens.Pixel(ScreenHarness::Centre(Button(CAreaMain::BUTTON_PASTE))), pictures.Colour("skin", "paste_on_up"));
}

TEST_F(AreaMainTest, TheScreenSizeChoosesTheBackgroundAndTheToolbarsPlace) {
  struct Case {
    TScreenSize mirrored;
    unsigned int width, height;
    const char* background;
    int toolbar;
  };
  // The last two rows: the window is rebuilt at the engine's new size a frame before the options
  // mirror hears of it; the window's own size decides.
  const Case cases[] = {{SCREEN_SXGA, 1280, 1024, "background_sxga", 880},
                        {SCREEN_WSVGA, 1024, 600, "background_wsvga", 620},
                        {SCREEN_XGA, 1024, 768, "background", 620},
                        {SCREEN_XGA, 1280, 1024, "background_sxga", 880},
                        {SCREEN_SXGA, 1024, 768, "background", 620}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.background) + " " + std::to_string(c.width));
    screens.Proxy().GetOptions()->SetScreenSize(c.mirrored);
    ASSERT_TRUE(screens.Settle());
    screens.Rebuild(c.width, c.height);
    screens.PaintAll();
    EXPECT_EQ(Button(CAreaMain::BUTTON_CUT).GetLeft(), c.toolbar);
    EXPECT_EQ(Button(CAreaMain::BUTTON_EXIT).GetRect().GetRight(), static_cast<int>(c.width) - 30);
    EXPECT_EQ(screens.Pixel(2, 2), screens.Pictures().Colour("skin", c.background));
    EXPECT_EQ(screens.Pixel(static_cast<int>(c.width) - 3, static_cast<int>(c.height) - 3),
              screens.Pictures().Colour("skin", c.background));
    EXPECT_EQ(Main().GetScreen(VIEW_MANAGER)->GetWidth(), c.width - 20);
    EXPECT_EQ(Main().GetScreen(VIEW_MANAGER)->GetHeight(), c.height - 70);
  }
}

TEST(AreaMainWithoutProxyTest, TheClientRectangleIsTheDesignCentredInTheWindow) {
  support::PaintHarness window(16, 16);
  struct Case {
    unsigned int width, height;
    int left, top, client_width, client_height;
  };
  const Case cases[] = {{1366, 768, 43, 0, 1280, 768},   {1000, 700, 0, 0, 1000, 700},  {1024, 600, 0, 0, 1024, 600},
                        {1280, 1024, 0, 0, 1280, 1024}, {1920, 1080, 320, 28, 1280, 1024}, {1024, 820, 0, 10, 1024, 800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    CAreaMain main(nullptr, c.width, c.height, nullptr);
    const CRect rect = main.GetClientRect();
    EXPECT_EQ(rect.GetLeft(), c.left);
    EXPECT_EQ(rect.GetTop(), c.top);
    EXPECT_EQ(rect.GetWidth(), c.client_width);
    EXPECT_EQ(rect.GetHeight(), c.client_height);
  }
}

// Undo, redo and save have nothing to act on without a proxy root; they must not reach for one.
TEST(AreaMainWithoutProxyTest, UndoRedoAndSaveDoNothingWithoutAProxyRoot) {
  support::PaintHarness window(1024, 768);
  auto* main = window.SetRoot(new CAreaMain(nullptr, 1024, 768, nullptr));
  for (int code : {8, 9, 13}) EXPECT_TRUE(window.UserEvent(code)) << code;
  for (auto button : {CAreaMain::BUTTON_UNDO, CAreaMain::BUTTON_REDO}) {
    const CPoint centre = support::ScreenHarness::Centre(*main->GetButton(button));
    window.Press(centre);
    window.Release(centre);
  }
  EXPECT_FALSE(main->GetButton(CAreaMain::BUTTON_UNDO)->GetOn());
  EXPECT_EQ(main->GetView(), VIEW_MANAGER);
}

TEST_F(AreaMainTest, HoldingExitOpensTheVisibleScreensPowerDialogAndReleasingRemovesIt) {
  CAreaButton& exit = Button(CAreaMain::BUTTON_EXIT);
  for (TView view : c_screens) {
    SCOPED_TRACE(view);
    Main().SetView(view);
    screens.Hold(exit, 1.0f);
    CArea2* screen = Main().GetScreen(view);
    ASSERT_NE(screen->GetPopup(), nullptr);
    EXPECT_EQ(screen->GetPopup()->GetMyClassName(), "CDialogPower");
    EXPECT_EQ(screen->GetPopup(), static_cast<CArea2*>(Face(view).GetPowerDialog()));
    EXPECT_EQ(screens.Popup(), screen->GetPopup());
    screens.Release(exit);
    EXPECT_EQ(screen->GetPopup(), nullptr);
    EXPECT_EQ(Face(view).GetPowerDialog(), nullptr);
    screens.Tick();
    EXPECT_FALSE(ScreenHarness::QuitRequested());
  }
  EXPECT_TRUE(screens.Posted().empty());

  // Held to the end, the dialog asks the program to quit.
  screens.Hold(exit, 4.04f);
  EXPECT_TRUE(ScreenHarness::QuitRequested());
  screens.Release(exit);
}

// Another popup of the screen closes the hold-to-close dialog; the release then leaves that popup.
TEST_F(AreaMainTest, ReleasingExitAfterAnotherPopupReplacedThePowerDialogLeavesThatPopupOpen) {
  CAreaButton& exit = Button(CAreaMain::BUTTON_EXIT);
  CArea2* screen = Main().GetScreen(VIEW_MANAGER);
  screens.Press(exit);
  ASSERT_NE(Face(VIEW_MANAGER).GetPowerDialog(), nullptr);
  auto* other = new CArea2(screen, false, 200u, 100u);
  screen->AddPopup(other, false);
  screens.Tick();
  screens.Release(exit);
  EXPECT_EQ(screen->GetPopup(), other);
  EXPECT_EQ(Face(VIEW_MANAGER).GetPowerDialog(), nullptr);
}

// The number of observers of every subject the main screen and its screens may watch.
std::vector<size_t> ObserverCounts(CProxyBuilder& proxy) {
  std::vector<CSubject*> subjects = {&proxy,
                                     proxy.GetOptions(),
                                     proxy.GetPersonalityManager(),
                                     proxy.GetUploadManager(),
                                     proxy.GetSelectionFactoryManufacturer(),
                                     proxy.GetSelectionUserManufacturer(),
                                     proxy.GetSelectionFactoryModel(),
                                     proxy.GetSelectionUserModel(),
                                     proxy.GetSelectionMode(),
                                     proxy.GetSelectionSub(),
                                     proxy.GetSelectionWheel(),
                                     proxy.GetSelectionSlot(),
                                     proxy.GetSelectionRange(),
                                     proxy.GetClipboard()};
  CPrxPersManager& manager = *proxy.GetPersonalityManager();
  for (unsigned int m = 0; m < manager.GetCount(); ++m) subjects.push_back(manager.GetItem(m));
  std::vector<size_t> counts;
  for (CSubject* subject : subjects) counts.push_back(subject->GetObservers().size());
  return counts;
}

TEST_F(AreaMainTest, ARebuildAtANewSizeLeavesNoObserverOfTheOldScreens) {
  const std::vector<size_t> with_one = ObserverCounts(screens.Proxy());
  EXPECT_EQ(screens.Proxy().GetObservers().size(), 1u);
  screens.Proxy().GetOptions()->SetScreenSize(SCREEN_SXGA);
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(screens.Restarts(), 1u);
  screens.Rebuild(1280, 1024);
  EXPECT_EQ(ObserverCounts(screens.Proxy()), with_one);

  // Every subject notifies again; only the new main screen hears it.
  CPrxPersManufacturer& user = User();
  user.SetLabel("Renamed");
  screens.Proxy().GetClipboard()->Add(CPrxClip());
  screens.Proxy().GetSelectionUserManufacturer()->Set(&user, false);
  screens.Proxy().GetSelectionWheel()->Clear(false);
  ASSERT_TRUE(screens.Settle());
  EXPECT_TRUE(Button(CAreaMain::BUTTON_UNDO).GetOn());
  EXPECT_TRUE(Button(CAreaMain::BUTTON_PASTE).GetOn());
  EXPECT_EQ(Main().GetWidth(), 1280u);
}

// A copied manufacturer whose commands cannot be made, as when the memory runs out in a huge paste.
class CUnmadeManufacturer : public CClipPasteManufacturer {
 public:
  std::string GetLabel() const override { return "Unmade"; }
  void SetCommands(CCmdMacro&, const CCmdItem&) const override { throw std::bad_alloc(); }
};

// A paste that could not be made is told over the screen shown once its build has ended, whatever
// screen started it; nothing of it was pasted or recorded, and the program goes on.
TEST_F(AreaMainTest, APasteThatCouldNotBeMadeIsToldOverTheScreen) {
  CPrxPersManager& manager = *screens.Proxy().GetPersonalityManager();
  const unsigned int users = manager.GetCountUser();
  const std::size_t undos = screens.Proxy().GetCountUndo();
  manager.Add(std::vector<CUnmadeManufacturer>(2));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(screens_test::TakeSeriesMessage(screens), "Nothing was pasted | There is not enough memory to make it");
  EXPECT_EQ(manager.GetCountUser(), users);
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos);
  User().SetLabel("Renamed");
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(User().GetLabel(), "Renamed");
}

}  // namespace
