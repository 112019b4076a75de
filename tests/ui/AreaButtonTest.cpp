// Glyph and soft buttons: the order of their reports and sounds, long clicks, toggling,
// repetition, handlers that delete their button, and what soft buttons draw.
#include "ui/AreaButton.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TestWindow.h"
#include "tests/ui/WidgetFixture.h"
#include "ui/AreaButtonSoft.h"
#include "ui/SkinManager.h"

namespace {

using namespace widget_test;
using Calls = std::vector<std::string>;

constexpr float c_period = support::PaintHarness::c_period;

// A skin with the pictures of the glyph button "tbtn": off-up blue, on-up green, down red.
class AreaButtonTest : public WidgetTest {
 protected:
  AreaButtonTest() : m_skin(CSkinManager::Instance().GetSkin()) {
    // The program's skin manager keeps every page it loads and answers from the first: the
    // shipped skin goes first, so that other tests find their pictures whatever runs before, and
    // this test's pictures come from a skin of their own, selected while it runs.
    static support::TempDir folder("skin");
    static const bool loaded = [] {
      EXPECT_TRUE(support::WritePng(folder.Path() / c_skin / "tbtn_off_up-32.png", 60, 30, c_blue));
      EXPECT_TRUE(support::WritePng(folder.Path() / c_skin / "tbtn_on_up-32.png", 60, 30, c_green));
      EXPECT_TRUE(support::WritePng(folder.Path() / c_skin / "tbtn_down-32.png", 60, 30, c_red));
      CSkinManager::Instance().Load(std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources" / "skin");
      CSkinManager::Instance().Load(folder.Path());
      return true;
    }();
    (void)loaded;
    CSkinManager::Instance().SetSkin(c_skin);
    window.Root().SetColourBrush(c_black);
  }
  ~AreaButtonTest() override { CSkinManager::Instance().SetSkin(m_skin); }

  // A glyph button at (10, 10) that logs its four reports.
  CAreaButton* AddButton(bool long_click = true) {
    auto* button = window.Add<CAreaButton>(window.Root(), std::string("tbtn"), false);
    button->SetTopLeft(CPoint(10, 10));
    Report(*button, long_click);
    return button;
  }
  void Report(CAreaButton& button, bool long_click = true) {
    button.SetOnDown(log.Report("down"));
    button.SetOnUp(log.Report("up"));
    button.SetOnClick(log.Report("click"));
    if (long_click) button.SetOnClickLong(log.Report("long"));
  }
  // Presses at the button, holds it for that many frames, releases it.
  void Hold(unsigned int frames) {
    window.Press(CPoint(20, 20));
    window.Tick(frames);
    window.Release(CPoint(20, 20));
  }

  static constexpr const char* c_skin = "widgettest";
  std::string m_skin;
};

TEST_F(AreaButtonTest, AGlyphButtonTakesTheSizeOfItsSkinPictureOrStaysAtOneHundred) {
  EXPECT_EQ(AddButton()->GetWidth(), 60u);
  auto* missing = window.Add<CAreaButton>(window.Root(), std::string("nothing"), false);
  EXPECT_EQ(missing->GetWidth(), 100u);
  EXPECT_EQ(missing->GetHeight(), 100u);
}

TEST_F(AreaButtonTest, TheSkinNameTakesTheSuffixOfTheWindowsDevice) {
  EXPECT_EQ(window.Add<CAreaButton>(window.Root(), std::string("tb"), false)->GetWidth(), 100u);
  support::TestWindow device;
  device.append_device = [](const std::string& name) { return name + "tn"; };
  EXPECT_EQ(window.Add<CAreaButton>(window.Root(), std::string("tb"), false)->GetWidth(), 60u);
}

TEST_F(AreaButtonTest, PressAndReleaseReportInOrderAndAHoldOfHalfASecondIsALongClick) {
  struct Case {
    const char* name;
    unsigned int frames;
    bool long_click_function;
    Calls calls;
  };
  const Case cases[] = {
      {"quick", 2, true, {"down", "click", "up"}},
      {"just short of the long click", 12, true, {"down", "click", "up"}},  // 0.48 s
      {"half a second", 13, true, {"down", "long", "up"}},
      {"long without long-click function", 13, false, {"down", "up"}},
      {"held on", 40, true, {"down", "long", "up"}},  // the long click comes once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAreaButton* button = AddButton(c.long_click_function);
    log.calls.clear();
    toolkit.ClearPlayed();
    Hold(c.frames);
    EXPECT_EQ(log.calls, c.calls);
    EXPECT_EQ(toolkit.Played(), (Calls{"hw_down", "hw_up"}));
    EXPECT_FALSE(button->GetDown());
    window.Root().RemoveArea(button);
  }
}

// While the window keeps the user's input back (an undo's answers are on their way), a press held
// from before neither turns long nor repeats: what it does waits with the input, and goes on after.
TEST_F(AreaButtonTest, WhileTheWindowKeepsInputBackAHeldPressNeitherTurnsLongNorRepeats) {
  bool kept = false;
  support::TestWindow hooks;
  hooks.holds_input = [&] { return kept; };
  for (bool repetition : {false, true}) {
    SCOPED_TRACE(repetition ? "repeating" : "plain");
    CAreaButton* button = AddButton();
    button->SetRepetition(repetition);
    log.calls.clear();
    window.Press(CPoint(20, 20));
    window.Tick(5);
    kept = true;
    window.Tick(100);
    EXPECT_EQ(log.calls, Calls{"down"});
    kept = false;
    window.Tick(40);
    window.Release(CPoint(20, 20));
    ASSERT_GE(log.calls.size(), 3u);
    EXPECT_EQ(log.calls[1], "long");
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "click"), repetition ? 1 : 0);
    window.Root().RemoveArea(button);
  }
}

TEST_F(AreaButtonTest, AToggleFlipsAtThePress) {
  CAreaButton* button = AddButton();
  button->SetBehaviour(BUTTON_BEHAVIOUR_TOGGLE);
  window.Press(CPoint(20, 20));
  EXPECT_TRUE(button->GetOn());
  window.Release(CPoint(20, 20));
  EXPECT_TRUE(button->GetOn());
  Hold(1);
  EXPECT_FALSE(button->GetOn());
}

TEST_F(AreaButtonTest, RepeatedClicksComeFasterTheLongerTheButtonIsHeld) {
  CAreaButton* button = AddButton();
  button->SetRepetition(true);
  unsigned int frame = 0;
  std::vector<float> clicks;
  button->SetOnClick(log.Report("click", [&](CArea2*) { clicks.push_back(frame * c_period); }));
  const auto count = [&](float from, float to) {
    return std::count_if(clicks.begin(), clicks.end(), [&](float t) { return t > from && t <= to + 0.001f; });
  };
  for (int hold = 0; hold < 2; ++hold) {
    SCOPED_TRACE(hold == 0 ? "first hold" : "the hold after a long one");
    log.calls.clear();
    clicks.clear();
    window.Press(CPoint(20, 20));
    for (frame = 1; frame <= 250; ++frame) window.Tick();
    window.Release(CPoint(20, 20));
    ASSERT_FALSE(clicks.empty());
    // The first repeated click comes a second after the long click at half a second.
    EXPECT_NEAR(clicks.front(), 1.5f, 0.05f);
    EXPECT_EQ(count(0.0f, 1.4f), 0);
    EXPECT_EQ(count(1.4f, 2.0f), 1);
    EXPECT_NEAR(count(4.5f, 5.5f), 10, 1);   // every 0.1 s
    EXPECT_NEAR(count(6.5f, 7.5f), 20, 1);   // every 0.05 s
    EXPECT_EQ(count(8.5f, 9.5f), 25);        // one a frame
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "long"), 1);
    EXPECT_EQ(log.calls.back(), "up");       // no click on the release of a long press
  }
}

TEST_F(AreaButtonTest, ClickDownOnADisabledButtonAndClickUpOnAnUpButtonDoNothing) {
  CAreaButton* button = AddButton();
  button->SetEnabled(false);
  button->ClickDown();
  EXPECT_FALSE(button->GetDown());
  EXPECT_TRUE(window.Press(CPoint(20, 20)));  // swallowed
  button->SetEnabled(true);
  button->ClickUp();
  EXPECT_TRUE(log.calls.empty());
  EXPECT_TRUE(toolkit.Played().empty());
  button->ClickDown();
  button->ClickUp();
  EXPECT_EQ(log.calls, (Calls{"down", "click", "up"}));
  button->SetBehaviour(BUTTON_BEHAVIOUR_NONE);
  EXPECT_FALSE(window.Press(CPoint(20, 20)));  // goes on to the areas below
}

// A long click that opens a dialog over the button's own owner: the dialog takes the release, and
// the button still hears that its press ended, so it is up, stops repeating, and its next long
// press and its next short click work as before.
TEST_F(AreaButtonTest, ALongClickThatOpensADialogOverItsOwnerStillEndsAtTheRelease) {
  for (const bool repetition : {false, true}) {
    SCOPED_TRACE(repetition ? "repeating" : "plain");
    CAreaButton* button = AddButton();
    button->SetRepetition(repetition);
    area_test::Log dialog_log;
    area_test::Probe* dialog = nullptr;
    button->SetOnClickLong(log.Report("long", [&](CArea2*) {
      dialog = new area_test::Probe(&window.Root(), "dialog", &dialog_log, Rect(0, 0, 40, 20));
      window.Root().AddPopup(dialog, false);
    }));
    for (int hold = 0; hold < 2; ++hold) {
      SCOPED_TRACE(hold == 0 ? "first long press" : "second long press");
      log.calls.clear();
      dialog_log.clear();
      dialog = nullptr;
      Hold(13);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog_log, area_test::Log{"dialog up " + (CPoint(20, 20) - dialog->GetTopLeft()).ToString()})
          << "the dialog hears the release as before";
      EXPECT_FALSE(button->GetDown());
      window.Tick(50);  // held, a repeating button would be clicking by now
      EXPECT_EQ(log.calls, (Calls{"down", "long", "up"}));
      dialog->SetModalResult(MODAL_RESULT_OK);
      window.Tick();
      ASSERT_EQ(window.Root().GetPopup(), nullptr);
    }
    log.calls.clear();
    Hold(2);
    EXPECT_EQ(log.calls, (Calls{"down", "click", "up"}));
    window.Root().RemoveArea(button);
  }
}

TEST_F(AreaButtonTest, AReportMayDeleteItsButton) {
  struct Case {
    const char* deleter;
    bool repetition;
    Calls calls;
  };
  for (const Case& c : {Case{"down", false, {"down"}}, Case{"click", false, {"down", "click"}},
                        Case{"up", false, {"down", "click", "up"}}, Case{"long", false, {"down", "long"}},
                        Case{"click", true, {"down", "long", "click"}}}) {
    SCOPED_TRACE(c.deleter);
    CAreaButton* button = AddButton();
    button->SetRepetition(c.repetition);
    log.calls.clear();
    const auto remove = [this](CArea2* widget) { window.Root().RemoveArea(widget); };
    if (std::string(c.deleter) == "down") button->SetOnDown(log.Report("down", remove));
    if (std::string(c.deleter) == "click") button->SetOnClick(log.Report("click", remove));
    if (std::string(c.deleter) == "up") button->SetOnUp(log.Report("up", remove));
    if (std::string(c.deleter) == "long") button->SetOnClickLong(log.Report("long", remove));
    Hold(c.repetition || std::string(c.deleter) == "long" ? 50 : 1);
    window.Tick();
    EXPECT_EQ(log.calls, c.calls);
    EXPECT_EQ(window.Root().GetCountArea(), 0u);
  }
}

TEST_F(AreaButtonTest, AGlyphButtonShowsThePictureOfItsStateEnabledOrNot) {
  CAreaButton* button = AddButton();
  struct Case {
    bool on, down, enabled;
    CColour8 colour;
  };
  for (const Case& c : {Case{false, false, true, c_blue}, Case{true, false, true, c_green},
                        Case{false, true, true, c_red}, Case{true, true, true, c_red},
                        Case{false, false, false, c_blue}}) {
    button->SetOn(c.on);
    button->SetDown(c.down);
    button->SetEnabled(c.enabled);
    window.PaintAll();
    EXPECT_EQ(CountIn(*button, c.colour), 60u * 30u) << c.on << c.down << c.enabled;
  }
}

TEST_F(AreaButtonTest, ButtonsTakeNeitherTheWheelNorKeys) {
  CAreaButton* glyph = AddButton();
  auto* soft = window.Add<CAreaButtonSoft>(window.Root(), false);
  soft->SetTopLeft(CPoint(100, 10));
  for (CArea2* button : {static_cast<CArea2*>(glyph), static_cast<CArea2*>(soft)}) {
    window.Root().SetFocus(button);
    EXPECT_FALSE(window.KeyDown(' '));
    EXPECT_FALSE(window.KeyDown(SDLK_RETURN));
    bool handled = false;
    window.Root().MouseWheel(0, button->GetTopLeft() + CPoint(5, 5), 1, handled);
    EXPECT_FALSE(handled);
  }
  EXPECT_TRUE(log.calls.empty());
}

// Soft buttons: a black brush, a green frame and a white label over a black window.
class AreaButtonSoftTest : public AreaButtonTest {
 protected:
  CAreaButtonSoft* AddSoft(bool fill_background = true) {
    auto* button = window.Add<CAreaButtonSoft>(window.Root(), fill_background);
    button->SetTopLeft(CPoint(10, 10));
    button->SetColourBrush(c_black);
    button->SetColourPen(c_green);
    button->SetColourFont(c_white);
    Report(*button);
    return button;
  }
  COrlamoImage Painted(const CArea2& area) {
    window.PaintAll();
    return window.Picture().Crop(Rect(area.GetLeft(), area.GetTop(), static_cast<int>(area.GetWidth()),
                                      static_cast<int>(area.GetHeight())));
  }
};

TEST_F(AreaButtonSoftTest, ASoftButtonSoundsOnlyOnItsRelease) {
  CAreaButtonSoft* button = AddSoft();
  EXPECT_EQ(button->GetWidth(), 100u);
  EXPECT_EQ(button->GetHeight(), 40u);
  Hold(1);
  EXPECT_EQ(toolkit.Played(), Calls{"positive"});
  EXPECT_EQ(log.calls, (Calls{"down", "click", "up"}));
}

TEST_F(AreaButtonSoftTest, TheLabelWrapsAtSpacesAndKeepsAnOverlongWordWhole) {
  CAreaButtonSoft* button = AddSoft();
  struct Case {
    const char* label;
    Calls lines;
  };
  for (const Case& c : {Case{"OK", {"OK"}}, Case{"Remove everything", {"Remove", "everything"}},
                        Case{"Incomprehensibilities", {"Incomprehensibilities"}},
                        Case{"Incomprehensibilities too", {"Incomprehensibilities", "too"}}}) {
    Calls lines;
    unsigned int height = 0;
    CAreaButtonSoft::ConvertStringToLines(lines, c.label, button->GetWidth(), height, button->GetFont());
    EXPECT_EQ(lines, c.lines) << c.label;
  }
  // Two lines lie one above, one below the middle, each centred.
  button->SetLabel("Remove everything", false);
  const COrlamoImage two = Painted(*button);
  button->SetLabel("Remove", false);
  const COrlamoImage one = Painted(*button);
  const auto ink = [](const COrlamoImage& picture, int& top, int& bottom, int& left, int& right) {
    top = left = 1000;
    bottom = right = -1;
    for (int y = 2; y < picture.GetHeight() - 2; ++y)
      for (int x = 2; x < picture.GetWidth() - 2; ++x)
        if (picture.GetPixel(CPoint(x, y)).GetRed() > 100) {
          top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
        }
  };
  int top1, bottom1, left1, right1, top2, bottom2, left2, right2;
  ink(one, top1, bottom1, left1, right1);
  ink(two, top2, bottom2, left2, right2);
  EXPECT_LT(top2, top1);
  EXPECT_GT(bottom2, bottom1);
  EXPECT_NEAR(top2 + bottom2, 40, 4);
  EXPECT_NEAR(left1 + right1, 100, 3);
  EXPECT_NEAR(left2 + right2, 100, 3);
}

TEST_F(AreaButtonSoftTest, OnlyLabelAlignmentsTwoAndThreeDrawTheLabel) {
  CAreaButtonSoft* button = AddSoft();
  const COrlamoImage bare = Painted(*button);
  button->SetLabel("OK", false);
  for (TIconAlignment alignment : {ICON_ALIGNMENT_LEFT, ICON_ALIGNMENT_RIGHT_INSIDE, ICON_ALIGNMENT_CENTRE,
                                   ICON_ALIGNMENT_LEFT_TEXT, ICON_ALIGNMENT_RIGHT}) {
    button->SetLabelAlignment(alignment);
    const bool drawn = alignment == ICON_ALIGNMENT_CENTRE || alignment == ICON_ALIGNMENT_LEFT_TEXT;
    EXPECT_EQ(Painted(*button) != bare, drawn) << alignment;
  }
}

TEST_F(AreaButtonSoftTest, AnIconWithAlignmentFourEndsEightPixelsBeforeTheEdge) {
  CAreaButtonSoft* button = AddSoft();
  button->SetIcon(support::Solid(20, 20, c_red));
  button->SetIconAlignment(ICON_ALIGNMENT_RIGHT);
  const COrlamoImage picture = Painted(*button);
  // Shrunk by 8 on every side, the icon is 24 pixels square, centred vertically.
  EXPECT_EQ(picture.GetPixel(CPoint(91, 20)), c_red);
  EXPECT_NE(picture.GetPixel(CPoint(92, 20)), c_red);
  EXPECT_EQ(picture.GetPixel(CPoint(68, 8)), c_red);
  EXPECT_NE(picture.GetPixel(CPoint(67, 20)), c_red);
}

// Buttons of one size share their frames, yet each paints its own pen and state as it would alone,
// also once its pen changes or it was hidden and its frames freed.
TEST_F(AreaButtonSoftTest, ButtonsOfOneSizePaintTheirOwnPenAndStateAsAlone) {
  CAreaButtonSoft* first = AddSoft();
  const COrlamoImage up = Painted(*first);
  first->SetDown(true);
  const COrlamoImage down = Painted(*first);
  first->SetDown(false);
  EXPECT_FALSE(down == up);
  CAreaButtonSoft* second = AddSoft();
  second->SetTopLeft(CPoint(10, 100));
  second->SetColourPen(c_red);
  const COrlamoImage red = Painted(*second);
  EXPECT_FALSE(red == up);
  EXPECT_TRUE(Painted(*first) == up);
  second->SetColourPen(c_green);
  EXPECT_TRUE(Painted(*second) == up);
  second->SetDown(true);
  EXPECT_TRUE(Painted(*second) == down);
  second->ReleasePictures();
  second->SetVisible(false);
  second->SetVisible(true);
  EXPECT_TRUE(Painted(*second) == down) << "shown again, it fetched its frames anew";
}

TEST_F(AreaButtonSoftTest, ADisabledSoftButtonIsGreyedOut) {
  // Grey-out stipples the brush over every other pixel: (x + y) odd.
  const auto stippled = [](const COrlamoImage& picture, const CColour8& brush) {
    for (int y = 0; y < picture.GetHeight(); ++y)
      for (int x = (y + 1) % 2; x < picture.GetWidth(); x += 2)
        if (picture.GetPixel(CPoint(x, y)) != brush) return false;
    return true;
  };
  CAreaButtonSoft* soft = AddSoft();
  soft->SetColourBrush(c_red);
  EXPECT_FALSE(stippled(Painted(*soft), c_red));
  soft->SetEnabled(false);
  EXPECT_TRUE(stippled(Painted(*soft), c_red));
  window.Root().RemoveArea(soft);

  CAreaButton* glyph = AddButton();
  glyph->SetColourBrush(c_black);
  glyph->SetEnabled(false);
  EXPECT_FALSE(stippled(Painted(*glyph), c_black));
}

}  // namespace
