// The colour picker over the real colour mirrors: the engine reads a colour folder of two
// libraries, "Pastel" (3 colours) and "Standard" (50), and the picker is driven by pointer, wheel
// and keys on its owner's window.
#include "dialogs/DialogProgrammerColour.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/LanguageManager.h"
#include "proxy/PrxColourItem.h"
#include "proxy/PrxColourLibrary.h"
#include "proxy/PrxColourManager.h"
#include "proxy/PrxOptions.h"
#include "proxy/ProxyBuilder.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/proxy/ProxyFakes.h"
#include "tests/support/EnginePump.h"
#include "ui/AreaFaderSoft.h"
#include "ui/AreaScrollbar.h"
#include "ui/AreaSwatch.h"

using namespace dialogs_test;

namespace {

constexpr unsigned int c_standard_colours = 50;

// Colour n (from 1) of "Standard", all distinct.
CColour8 StandardColour(unsigned int n) { return CColour8(static_cast<int>(n * 5), 200, static_cast<int>(255 - n * 4)); }

std::string ColourFolder() {
  std::string xml = "<show><libraries>";
  xml += R"(<library label="Pastel"><colour label="Rose">0xFFC0CB</colour><colour label="Mint">0x98FF98</colour>)"
           R"(<colour label="Sky">0x87CEEB</colour></library>)";
  xml += R"(<library label="Standard">)";
  for (unsigned int n = 1; n <= c_standard_colours; ++n) {
    const CColour8 c = StandardColour(n);
    char value[16];
    std::snprintf(value, sizeof value, "0x%02X%02X%02X", c.GetRed(), c.GetGreen(), c.GetBlue());
    xml += "<colour label=\"C" + std::to_string(n) + "\">" + value + "</colour>";
  }
  return xml + "</library></libraries></show>";
}

// The labels of the swatches from one position on, "-" for a hidden one.
std::string Labels(const CDialogProgrammerColour& picker, unsigned int first, unsigned int count) {
  std::string labels;
  for (unsigned int i = first; i < first + count; ++i) {
    const CAreaSwatch& swatch = *picker.GetSwatches().at(i);
    labels += (labels.empty() ? "" : " ") + (swatch.GetVisible() ? swatch.GetLabel() : std::string("-"));
  }
  return labels;
}

// Faders shown, no library, the last tab on, no scroll bar, no swatch.
bool InManualMix(const CDialogProgrammerColour& picker) {
  bool faders = true;
  for (unsigned int i = 0; i < 4; ++i) faders = faders && picker.GetFader(i)->GetVisible();
  return faders && !picker.GetLibrary() && picker.GetTabs().back()->GetOn() && !picker.GetScrollbar()->GetVisible() &&
         Labels(picker, 0, 4) == "- - - -";
}

class DialogProgrammerColourTest : public DialogTest {
 protected:
  void SetUp() override {
    m_pump.Lay("Colours", "Test.xml", ColourFolder());
    m_pump.LayEmpty("Personalities");
    ASSERT_TRUE(m_pump.Start());
    ASSERT_TRUE(m_pump.Settle());
    ASSERT_EQ(Colours().GetCount(), 2u);
    ASSERT_EQ(Standard().GetCount(), c_standard_colours);
  }

  CPrxColourManager& Colours() { return *m_pump.Proxy().GetColourManager(); }
  CPrxColourLibrary& Standard() { return *Colours().GetItem(std::string("Standard")); }
  CPrxColourLibrary& Pastel() { return *Colours().GetItem(std::string("Pastel")); }

  CDialogProgrammerColour* OpenPicker(const CColour16& initial = CColour16(1, 2, 3)) {
    auto* picker = Open<CDialogProgrammerColour>(&m_pump.Proxy());
    picker->Set(initial);
    return picker;
  }
  static CAreaButtonSoft& Tab(const CDialogProgrammerColour& picker, const std::string& label) {
    for (CAreaButtonSoft* tab : picker.GetTabs())
      if (tab->GetLabel() == label) return *tab;
    ADD_FAILURE() << "no tab " << label;
    return *picker.GetTabs().back();
  }
  static CAreaSwatch& Swatch(const CDialogProgrammerColour& picker, unsigned int index) {
    return *picker.GetSwatches().at(index);
  }
  // The wheel turned over the picker's first swatch, as the window hands it on.
  void Wheel(const CDialogProgrammerColour& picker, int steps) {
    bool handled = false;
    m_dialogs.Owner().MouseWheel(0, Centre(Swatch(picker, 0)), steps, handled);
    EXPECT_TRUE(handled);
  }
  // As the window delivers it: a click, then a press, a release and the double click.
  void DoubleClick(const CArea2& area) {
    Click(area);
    m_dialogs.Window().Click(Centre(area));
    m_dialogs.Window().Press(Centre(area));
    m_dialogs.Window().Release(Centre(area));
    m_dialogs.Window().DoubleClick(Centre(area));
  }
  support::EnginePump m_pump;
};

TEST_F(DialogProgrammerColourTest, OpensOnStandardWithFortyEightSwatchesAndOneRowToScroll) {
  CDialogProgrammerColour* picker = OpenPicker();
  EXPECT_EQ(Geometry(*picker), "202,49 600x600");
  EXPECT_EQ(Child<CAreaCaptionBar>(*picker)->GetLabel(), "SELECT COLOUR");
  EXPECT_EQ(picker->GetLibrary(), &Standard());
  EXPECT_TRUE(Tab(*picker, "Standard").GetOn());
  EXPECT_FALSE(Tab(*picker, "Pastel").GetOn());
  EXPECT_FALSE(Tab(*picker, "Manual Mix").GetOn());
  EXPECT_EQ(picker->GetTabs().back()->GetLabel(), "Manual Mix");
  // The tabs, OK and Cancel share the right-hand column; the bar stands left of it.
  EXPECT_EQ(Geometry(Tab(*picker, "Pastel")), "500,0 100x120");
  EXPECT_EQ(Geometry(Button(*picker, "Cancel")), "500,480 100x120");
  EXPECT_EQ(Geometry(*picker->GetScrollbar()), "460,0 40x600");
  EXPECT_TRUE(picker->GetScrollbar()->GetVisible());
  EXPECT_FALSE(picker->GetFader(0)->GetVisible());
  ASSERT_EQ(picker->GetSwatches().size(), 48u);
  EXPECT_EQ(Geometry(Swatch(*picker, 0)), "54,0 101x50");
  EXPECT_EQ(Geometry(Swatch(*picker, 47)), "357,550 101x50");
  EXPECT_EQ(Labels(*picker, 0, 3), "C1 C2 C3");
  EXPECT_EQ(Labels(*picker, 44, 4), "C45 C46 C47 C48");
  EXPECT_EQ(Swatch(*picker, 1).GetColourPen(), StandardColour(2));

  Wheel(*picker, -1);
  EXPECT_EQ(picker->GetScrollOffset(), 1u);
  EXPECT_EQ(picker->GetScrollbar()->GetScroll(), 1u);
  EXPECT_EQ(Labels(*picker, 0, 2), "C5 C6");
  EXPECT_EQ(Labels(*picker, 40, 8), "C45 C46 C47 C48 C49 C50 - -");
  // One row is all there is to scroll.
  Wheel(*picker, -1);
  EXPECT_EQ(picker->GetScrollOffset(), 1u);
  // A press on a hidden swatch chooses nothing.
  Click(Swatch(*picker, 47));
  EXPECT_EQ(picker->GetLabel(), "");
  EXPECT_FALSE(Button(*picker, "Ok").GetEnabled());
  // A swatch chosen after scrolling is the colour it shows.
  Click(Swatch(*picker, 45));
  EXPECT_EQ(picker->GetLabel(), "C50");
  EXPECT_EQ(CColour8(picker->Get()), StandardColour(50));
  Wheel(*picker, 1);
  EXPECT_EQ(picker->GetScrollOffset(), 0u);
  EXPECT_EQ(Labels(*picker, 44, 4), "C45 C46 C47 C48");
}

TEST_F(DialogProgrammerColourTest, APickerUnder551PixelsHighHasEightRows) {
  struct Case {
    unsigned int height;
    size_t swatches;
    std::string last_row;  // after scrolling as far as the wheel goes
  };
  const Case cases[] = {
      {551, 48, "C49 C50 - -"},
      // 13 rows of colours, 8 in view: five rows to scroll.
      {550, 32, "C49 C50 - -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    CDialogProgrammerColour* picker = OpenPicker();
    picker->SetWidthAndHeight(600, c.height);
    ASSERT_EQ(picker->GetSwatches().size(), c.swatches);
    EXPECT_EQ(picker->GetRows(), c.swatches / 4);
    for (int i = 0; i < 6; ++i) Wheel(*picker, -1);
    EXPECT_EQ(picker->GetScrollOffset(), 13 - c.swatches / 4);
    EXPECT_EQ(Labels(*picker, static_cast<unsigned int>(c.swatches) - 4, 4), c.last_row);
    Key(SDLK_ESCAPE);
    EXPECT_EQ(Closed(), MODAL_RESULT_CANCEL);
  }
}

TEST_F(DialogProgrammerColourTest, OkFollowsTheChosenColourAndCancelGivesTheInitialOneBack) {
  CDialogProgrammerColour* picker = OpenPicker(StandardColour(3));
  CAreaButtonSoft& ok = Button(*picker, "Ok");
  int changes = 0;
  picker->SetOnChange([&changes](CArea2*) { ++changes; });

  Click(Swatch(*picker, 2));
  EXPECT_EQ(picker->GetLabel(), "C3");
  EXPECT_FALSE(ok.GetEnabled());
  // Return does nothing while OK is disabled.
  Key(SDLK_RETURN);
  EXPECT_EQ(Closed(), MODAL_RESULT_OPEN);

  Click(Swatch(*picker, 4));
  EXPECT_TRUE(ok.GetEnabled());
  EXPECT_EQ(picker->GetLabel(), "C5");
  EXPECT_EQ(CColour8(picker->Get()), StandardColour(5));
  Click(Swatch(*picker, 2));
  EXPECT_TRUE(ok.GetEnabled());
  EXPECT_EQ(CColour8(picker->Get()), StandardColour(3));

  Click(Swatch(*picker, 9));
  EXPECT_EQ(changes, 4);
  Click(Button(*picker, "Cancel"));
  EXPECT_EQ(picker->Get(), CColour16(StandardColour(3)));
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(Closed(), MODAL_RESULT_CANCEL);
  EXPECT_EQ(LastClosed(), picker);
}

TEST_F(DialogProgrammerColourTest, KeysStandForOkAndCancel) {
  CDialogProgrammerColour* picker = OpenPicker();
  Click(Swatch(*picker, 0));
  EXPECT_TRUE(Down(SDLK_RETURN));
  EXPECT_EQ(Closed(), MODAL_RESULT_OPEN);  // the button clicks on release
  EXPECT_TRUE(Up(SDLK_RETURN));
  EXPECT_EQ(CColour8(picker->Get()), StandardColour(1));
  EXPECT_EQ(Closed(), MODAL_RESULT_OK);

  picker = OpenPicker(StandardColour(7));
  Click(Swatch(*picker, 0));
  EXPECT_TRUE(Down(SDLK_ESCAPE));
  EXPECT_TRUE(Up(SDLK_ESCAPE));
  EXPECT_EQ(picker->Get(), CColour16(StandardColour(7)));
  EXPECT_EQ(Closed(), MODAL_RESULT_CANCEL);
}

TEST_F(DialogProgrammerColourTest, ManualMixFadersChangeTheColourWithoutALabel) {
  CDialogProgrammerColour* picker = OpenPicker(CColour16(1.0f, 0.0f, 0.0f));
  // The faders show the initial colour.
  EXPECT_FLOAT_EQ(picker->GetFader(0)->GetLevel(), 1.0f);
  EXPECT_FLOAT_EQ(picker->GetFader(1)->GetLevel(), 0.0f);
  Click(Swatch(*picker, 0));
  ASSERT_EQ(picker->GetLabel(), "C1");

  Click(Tab(*picker, "Manual Mix"));
  EXPECT_TRUE(InManualMix(*picker));
  EXPECT_EQ(picker->GetLabel(), "");
  EXPECT_FALSE(Tab(*picker, "Standard").GetOn());
  // The faders stand side by side where the swatches were.
  EXPECT_EQ(picker->GetFader(0)->GetLeft(), 54);
  EXPECT_LE(picker->GetFader(3)->GetLeft() + static_cast<int>(picker->GetFader(3)->GetWidth()), 496);

  CDialogProgrammerColour* fresh = OpenPicker(CColour16(0, 0, 0));
  Click(Tab(*fresh, "Manual Mix"));
  EXPECT_FALSE(Button(*fresh, "Ok").GetEnabled());
  Click(*fresh->GetFader(3));
  const float white = fresh->GetFader(3)->GetLevel();
  EXPECT_GT(white, 0.2f);
  EXPECT_NEAR(fresh->Get().GetFloatCold(), white, 1e-4);
  EXPECT_EQ(fresh->Get().GetRed8(), 0);
  Click(*fresh->GetFader(0));
  EXPECT_NEAR(fresh->Get().GetFloatRed(), fresh->GetFader(0)->GetLevel(), 1e-4);
  EXPECT_TRUE(Button(*fresh, "Ok").GetEnabled());
  EXPECT_EQ(fresh->GetLabel(), "");
  // Back to a library: the swatches return and the faders go.
  Click(Tab(*fresh, "Pastel"));
  EXPECT_FALSE(fresh->GetFader(0)->GetVisible());
  EXPECT_EQ(Labels(*fresh, 0, 4), "Rose Mint Sky -");
}

TEST_F(DialogProgrammerColourTest, ADoubleClickPicksAndCloses) {
  CDialogProgrammerColour* picker = OpenPicker();
  DoubleClick(Swatch(*picker, 6));
  EXPECT_EQ(picker->GetModelResult(), MODAL_RESULT_OK);
  EXPECT_EQ(picker->GetLabel(), "C7");
  EXPECT_EQ(CColour8(picker->Get()), StandardColour(7));
  EXPECT_EQ(Closed(), MODAL_RESULT_OK);
  EXPECT_EQ(LastClosed(), picker);
}

// The shipped language files loaded before the engine starts, so no other thread reads them
// while they load.
class DialogProgrammerColourLanguageTest : public DialogProgrammerColourTest {
 protected:
  void SetUp() override {
    // The harness's manager copies the shipped files only for a program version newer than the
    // copy's, and a test run alone has no version set yet: copy them here.
    ASSERT_TRUE(CApp::GetLanguageManager()->CopyLanguagesToUserDirectory());
    CApp::GetLanguageManager()->Load();
    DialogProgrammerColourTest::SetUp();
  }
};

TEST_F(DialogProgrammerColourLanguageTest, TheManualMixTabIsKnownInEveryLanguage) {
  const struct {
    const char* language;
    const char* label;
  } cases[] = {{"English", "Manual Mix"}, {"Deutsch", "Manuelle Mischung"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    CApp::GetLanguageManager()->SetSelected(c.language);
    ASSERT_EQ(CApp::GetLanguageManager()->GetSelected(), c.language);
    CDialogProgrammerColour* picker = OpenPicker();
    EXPECT_EQ(picker->GetTabs().back()->GetLabel(), c.label);
    Click(*picker->GetTabs().back());
    EXPECT_TRUE(InManualMix(*picker));
    Key(SDLK_ESCAPE);
    EXPECT_EQ(Closed(), MODAL_RESULT_CANCEL);
  }
}

TEST_F(DialogProgrammerColourTest, TheStandardLibraryIsFoundInAnyCaseAndWithoutItThePickerMixes) {
  Standard().SetLabel("sTANDARD");
  ASSERT_TRUE(m_pump.Settle());
  CDialogProgrammerColour* picker = OpenPicker();
  EXPECT_EQ(picker->GetLibrary(), &Standard());
  EXPECT_TRUE(Tab(*picker, "sTANDARD").GetOn());
  Key(SDLK_ESCAPE);
  EXPECT_EQ(Closed(), MODAL_RESULT_CANCEL);

  Standard().SetLabel("Other");
  ASSERT_TRUE(m_pump.Settle());
  picker = OpenPicker();
  EXPECT_TRUE(InManualMix(*picker));
  EXPECT_EQ(picker->GetTabs().size(), 3u);
}

TEST_F(DialogProgrammerColourTest, AShorterLibraryIsShownFromItsFirstColourAfterScrolling) {
  CDialogProgrammerColour* picker = OpenPicker();
  Wheel(*picker, -1);
  ASSERT_EQ(picker->GetScrollOffset(), 1u);
  Click(Tab(*picker, "Pastel"));
  EXPECT_EQ(picker->GetScrollOffset(), 0u);
  EXPECT_EQ(Labels(*picker, 0, 4), "Rose Mint Sky -");
  Click(Swatch(*picker, 1));
  EXPECT_EQ(picker->GetLabel(), "Mint");
}

// Mirrors fed as the engine answers, and what the picker sends recorded: "Pastel" (one colour),
// then "Standard" (two).
class DialogProgrammerColourRecordedTest : public DialogTest {
 protected:
  void SetUp() override {
    Feed({{rcp::ColourManager, cmd::GetCount, {}, CArg(2u)},
          {rcp::ColourLibrary, cmd::GetLabel, {0}, CArg("Pastel")},
          {rcp::ColourLibrary, cmd::GetCount, {0}, CArg(1u)},
          {rcp::ColourLibrary, cmd::GetLabel, {1}, CArg("Standard")},
          {rcp::ColourLibrary, cmd::GetCount, {1}, CArg(2u)}});
    for (int l = 0; l < 2; ++l)
      for (int c = 0; c <= l; ++c)
        Feed({{rcp::Colour, cmd::GetLabel, {l, c}, CArg("c" + std::to_string(l) + std::to_string(c))}});
    m_engine.TakeSent();
  }
  void Feed(const std::vector<support::Item>& items) { support::Feed(m_root, items); }
  CDialogProgrammerColour* OpenPicker() {
    auto* picker = Open<CDialogProgrammerColour>(&m_root);
    picker->Set(CColour16(1, 2, 3));
    return picker;
  }
  // Closes the open picker with Escape and lets the owner delete it.
  void CloseAndDelete() {
    Key(SDLK_ESCAPE);
    EXPECT_EQ(Closed(), MODAL_RESULT_CANCEL);
    Tick();
  }

  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
};

TEST_F(DialogProgrammerColourRecordedTest, ClosingRemembersTheShownLibraryButNotAManualMix) {
  const support::Item standard{rcp::Options, cmd::ccSetTabColour, {}, CArg(1u)};
  struct Case {
    int tab;  // -1: none pressed
    std::vector<support::Item> sent;
  };
  // Pressing "Standard" again changes nothing; the last tab is the manual mix.
  const Case cases[] = {{-1, {standard}}, {1, {standard}}, {2, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    CDialogProgrammerColour* picker = OpenPicker();
    if (c.tab >= 0) Click(*picker->GetTabs().at(static_cast<size_t>(c.tab)));
    CloseAndDelete();
    EXPECT_EQ(m_engine.TakeSent(), c.sent);
  }
}

TEST_F(DialogProgrammerColourRecordedTest, ALibraryReleasedWhileShownLeavesThePickerMixing) {
  CDialogProgrammerColour* picker = OpenPicker();
  Click(*picker->GetTabs().at(0));
  Click(*picker->GetSwatches().at(0));
  ASSERT_EQ(picker->GetLabel(), "c00");
  // A shorter list loses its first mirrors: the one shown goes.
  Feed({{rcp::ColourManager, cmd::GetCount, {}, CArg(1u)}});
  EXPECT_EQ(picker->GetLabel(), "");
  EXPECT_TRUE(InManualMix(*picker));
  // The tabs were built once; pressing the stale one shows what is now the first library.
  Click(*picker->GetTabs().at(0));
  EXPECT_EQ(picker->GetLibrary(), m_root.GetColourManager()->GetItem(0));
  CloseAndDelete();
  m_engine.TakeSent();
  // And without a colour manager's libraries at all: the manual mix alone.
  Feed({{rcp::ColourManager, cmd::GetCount, {}, CArg(0u)}});
  picker = OpenPicker();
  EXPECT_EQ(picker->GetTabs().size(), 1u);
  EXPECT_TRUE(InManualMix(*picker));
}

}  // namespace
