// The model editor screen over the real engine: what its grids list and highlight, when its
// buttons are enabled, how clicks in the mode and sub grids select, how it follows the mirrors,
// the language and its own visibility, and its layout.
#include <gtest/gtest.h>

#include <vector>

#include "proxy/PrxOptions.h"
#include "screens/AreaDiagram.h"
#include "tests/screens/AreaModelFixture.h"
#include "ui/AreaTextCache.h"
#include "ui/FontManager.h"

namespace {

using modeleditor_test::AreaModelFixture;
using support::ScreenHarness;
using MB = CAreaModel;

class AreaModelTest : public AreaModelFixture {};

TEST_F(AreaModelTest, WithoutAModelTheGridsAreEmptyAndOnlyCloseIsEnabled) {
  Open(nullptr);
  EXPECT_TRUE(Screen().GetVisible());
  EXPECT_EQ(Screen().GetModel(), nullptr);
  EXPECT_EQ(Modes().GetRows(), 0u);
  EXPECT_EQ(Subs().GetRows(), 0u);
  EXPECT_EQ(Parts().GetRows(), 0u);
  // Order: mode Add, Remove, Rename, Properties, up, down, Close, sub Add, Remove, part Add,
  // Remove, Edit, up, down.
  EXPECT_EQ(Enabled(), "00000010000000");
  // Nothing to edit, nothing to add to.
  screens.Click(Button(MB::BUTTON_MODE_ADD));
  screens.Click(Button(MB::BUTTON_PART_UP));
  screens.Click(Button(MB::BUTTON_PART_ADD));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(screens.PopupClass(), "");
  EXPECT_FALSE(Proxy().CanUndo());
}

TEST_F(AreaModelTest, TheGridsListTheModelItsModesSubsAndParts) {
  CPrxPersModel& pump = Model("Pump");
  Open(&pump);
  EXPECT_EQ(Screen().GetModel(), &pump);
  EXPECT_EQ(ScreenHarness::Caption(Modes(), 0), "MODES");
  EXPECT_EQ(ScreenHarness::Caption(Modes(), 1), "CHN");
  EXPECT_EQ(ScreenHarness::Caption(Subs(), 0), "SUBS");
  EXPECT_EQ(ScreenHarness::Caption(Parts(), 0), "PARTS");
  EXPECT_EQ(ScreenHarness::Caption(Parts(), 1), "");

  // One row more than modes; the model level highlighted while no mode is selected.
  EXPECT_EQ(Column(Modes()), "[Main]|Basic|Second|Third");
  EXPECT_EQ(Column(Modes(), 1), "|4|1|1");
  EXPECT_EQ(Lit(Modes()), "0");
  EXPECT_EQ(Column(Subs()), "[Main]|Sub01");
  EXPECT_EQ(Lit(Subs()), "0");
  EXPECT_EQ(Column(Parts()), "Custom (Pump)|Custom|Gobo|Gobo|Colour Fix|Macro|Dimmer");
  EXPECT_EQ(Lit(Parts()), "");
  std::string text;
  CColour8 colour;
  bool highlight = false;
  std::vector<COrlamoImage> icons;
  Parts().GetCellInfo(0, 0, text, colour, highlight, icons);
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].GetWidth(), 32u);
  EXPECT_EQ(colour, Screen().GetColourPen());

  // A mode lists its own subs; a sub its own parts; each highlighted with the screen's brush.
  CPrxPersMode& basic = *pump.GetItemMode(0);
  Select(&basic, basic.GetItemSub(0));
  SelectedParts().Set(basic.GetItemSub(0)->GetItemWheel(1), false);
  EXPECT_EQ(Lit(Modes()), "1");
  EXPECT_EQ(Column(Subs()), "[Main]|Sub01|Sub02");
  EXPECT_EQ(Lit(Subs()), "1");
  EXPECT_EQ(Column(Parts()), "Zoom|Iris");
  EXPECT_EQ(Lit(Parts()), "1");
  icons.clear();
  Parts().GetCellInfo(0, 1, text, colour, highlight, icons);
  EXPECT_EQ(colour, Screen().GetColourBrush());
  // The mode without a sub: its own parts.
  Select(&basic);
  EXPECT_EQ(Column(Parts()), "Shutter");
}

TEST_F(AreaModelTest, TheButtonsFollowTheSelections) {
  CPrxPersModel& pump = Model("Pump");
  Open(&pump);
  CPrxPersMode& basic = *pump.GetItemMode(0);
  CPrxPersMode& second = *pump.GetItemMode(1);
  CPrxPersMode& third = *pump.GetItemMode(2);
  struct Case {
    const char* name;
    std::vector<CPrxPersMode*> modes;
    CPrxPersSub* sub;
    std::vector<CPrxPersWheel*> parts;
    const char* enabled;
  };
  const Case cases[] = {
      {"the model level", {}, nullptr, {}, "10010011011000"},
      {"the first mode", {&basic}, nullptr, {}, "11100111011000"},
      {"the last mode", {&third}, nullptr, {}, "11101011010000"},
      {"a middle mode", {&second}, nullptr, {}, "11101111010000"},
      // Arrows follow the first selected mode; sub Add, Rename and Properties need one mode.
      {"two modes", {&second, &third}, nullptr, {}, "11001110010000"},
      {"a mode and its sub", {&basic}, basic.GetItemSub(0), {}, "11100011111000"},
      {"a model-level sub", {}, pump.GetItemSub(0), {}, "10010011111000"},
      // The part arrows move one part, as far as its container reaches.
      {"the first part", {}, nullptr, {pump.GetItemWheel(0)}, "10010011011101"},
      {"a middle part", {}, nullptr, {pump.GetItemWheel(3)}, "10010011011111"},
      {"the last part", {}, nullptr, {pump.GetItemWheel(6)}, "10010011011110"},
      {"two parts", {}, nullptr, {pump.GetItemWheel(0), pump.GetItemWheel(1)}, "10010011011000"},
      // An empty sub has nothing to remove.
      {"an empty sub", {&basic}, basic.GetItemSub(1), {}, "11100011110000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectedParts().Clear(false);
    SelectedModes().Set(c.modes);
    SelectedSubs().Set(c.sub, false);
    SelectedParts().Set(c.parts);
    EXPECT_EQ(Enabled(), c.enabled);
  }
}

// The most modes is 16; the most subs 512, model-level and the mode's together.
TEST_F(AreaModelTest, ModeAddStopsAtSixteenModesAndSubAddAtFiveHundredTwelveSubs) {
  CPrxPersModel& modes = Model("Modes");
  Open(&modes);
  EXPECT_EQ(modes.GetCountMode(), 15u);
  EXPECT_EQ(Modes().GetRows(), 16u);
  EXPECT_TRUE(Button(MB::BUTTON_MODE_ADD).GetEnabled());
  screens.Click(Button(MB::BUTTON_MODE_ADD));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(modes.GetCountMode(), 16u);
  EXPECT_EQ(Modes().GetRows(), 17u);
  EXPECT_FALSE(Button(MB::BUTTON_MODE_ADD).GetEnabled());

  CPrxPersModel& subs = Model("Subs");
  Open(&subs);
  CPrxPersMode& full = *subs.GetItemMode(0);
  Select(&full);
  EXPECT_EQ(Subs().GetRows(), 12u);
  EXPECT_EQ(subs.GetCountSub(&full), 511u);
  EXPECT_TRUE(Button(MB::BUTTON_SUB_ADD).GetEnabled());
  screens.Click(Button(MB::BUTTON_SUB_ADD));
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(full.GetCountSub(), 12u);
  EXPECT_EQ(Subs().GetRows(), 13u);
  EXPECT_FALSE(Button(MB::BUTTON_SUB_ADD).GetEnabled());
  // The other mode, without subs of its own, has room for twelve more.
  Select(subs.GetItemMode(1));
  EXPECT_TRUE(Button(MB::BUTTON_SUB_ADD).GetEnabled());
  EXPECT_EQ(Subs().GetRows(), 1u);
  Select(nullptr);
  EXPECT_EQ(Subs().GetRows(), 501u);
}

TEST_F(AreaModelTest, ClickingAModeClearsTheSubAndPartsAndMainShowsTheModelLevelConsistently) {
  CPrxPersModel& pump = Model("Pump");
  Open(&pump);
  CPrxPersMode& basic = *pump.GetItemMode(0);
  CPrxPersSub& model_sub = *pump.GetItemSub(0);
  CPrxPersSub& mode_sub = *basic.GetItemSub(0);

  // A mode click: sub and parts cleared first, then the mode selected.
  Select(nullptr, &model_sub);
  SelectedParts().Set(model_sub.GetItemWheel(0), false);
  ClickRow(Modes(), 1);
  EXPECT_EQ(SelectedModes().GetItem(0), &basic);
  EXPECT_EQ(SelectedSubs().GetCount(), 0u);
  EXPECT_EQ(SelectedParts().GetCount(), 0u);
  EXPECT_EQ(Lit(Modes()), "1");

  // "[Main]" with a mode's sub: the sub grid lists the model level, so sub and parts go too, and
  // part Add then goes to the model.
  Select(&basic, &mode_sub);
  SelectedParts().Set(mode_sub.GetItemWheel(0), false);
  ClickRow(Modes(), 0);
  EXPECT_EQ(SelectedModes().GetCount(), 0u);
  EXPECT_EQ(SelectedSubs().GetCount(), 0u);
  EXPECT_EQ(SelectedParts().GetCount(), 0u);
  EXPECT_EQ(Screen().GetContainer(), &pump);
  EXPECT_EQ(Column(Subs()), "[Main]|Sub01");
  EXPECT_EQ(Lit(Subs()), "0");

  // "[Main]" with a part of the mode itself: the parts grid lists the model's own, so it goes too.
  Select(&basic);
  SelectedParts().Set(basic.GetItemWheel(0), false);
  ClickRow(Modes(), 0);
  EXPECT_EQ(SelectedParts().GetCount(), 0u);
  EXPECT_EQ(Lit(Parts()), "");
  EXPECT_FALSE(Button(MB::BUTTON_EDIT).GetEnabled());

  // A sub click clears the parts; "[Main]" of the sub grid clears the sub, and with it the parts
  // of that sub, but not those of the mode.
  Select(&basic);
  SelectedParts().Set(basic.GetItemWheel(0), false);
  ClickRow(Subs(), 2);
  EXPECT_EQ(SelectedSubs().GetItem(0), basic.GetItemSub(1));
  EXPECT_EQ(SelectedParts().GetCount(), 0u);
  ClickRow(Subs(), 1);
  SelectedParts().Set(mode_sub.GetItemWheel(0), false);
  ClickRow(Subs(), 0);
  EXPECT_EQ(SelectedSubs().GetCount(), 0u);
  EXPECT_EQ(SelectedParts().GetCount(), 0u);
  EXPECT_EQ(SelectedModes().GetItem(0), &basic);
  SelectedParts().Set(basic.GetItemWheel(0), false);
  ClickRow(Subs(), 0);
  EXPECT_EQ(SelectedParts().GetCount(), 1u);
}

TEST_F(AreaModelTest, ThePartsGridSelectsSeveralPartsThroughTheWheelSelection) {
  CPrxPersModel& pump = Model("Pump");
  Open(&pump);
  ClickRow(Parts(), 2);
  EXPECT_EQ(SelectedParts().GetSelected(), std::vector<CPrxPersWheel*>{pump.GetItemWheel(2)});
  screens.Modifiers(true, false);
  ClickRow(Parts(), 4);
  screens.Modifiers(false, false);
  EXPECT_EQ(SelectedParts().GetSelected(), (std::vector<CPrxPersWheel*>{pump.GetItemWheel(2), pump.GetItemWheel(4)}));
  EXPECT_EQ(Lit(Parts()), "2,4");
  EXPECT_FALSE(Button(MB::BUTTON_EDIT).GetEnabled());
  // Below the last row the selection is cleared.
  CPrxPersMode& basic = *pump.GetItemMode(0);
  Select(&basic);
  ClickRow(Parts(), 0);
  EXPECT_EQ(SelectedParts().GetSelected(), std::vector<CPrxPersWheel*>{basic.GetItemWheel(0)});
  EXPECT_TRUE(Button(MB::BUTTON_EDIT).GetEnabled());
  screens.Click(CPoint(ScreenHarness::Centre(Parts()).GetX(), ScreenHarness::Origin(Parts()).GetY() +
                                                                   static_cast<int>(Parts().GetHeight()) - 10));
  EXPECT_EQ(SelectedParts().GetCount(), 0u);
}

TEST_F(AreaModelTest, TheScreenFollowsTheMirrors) {
  CPrxPersModel& pump = Model("Pump");
  Open(&pump);
  CPrxPersMode& basic = *pump.GetItemMode(0);

  pump.AddMode();
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Modes().GetRows(), 5u);
  basic.SetLabel("Renamed");
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(ScreenHarness::CellText(Modes(), 0, 1), "Renamed");

  // A mode's new sub and a sub's new part reach the grids that list them.
  Select(&basic);
  basic.AddSub(2);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Subs().GetRows(), 5u);
  Select(&basic, basic.GetItemSub(1));
  basic.GetItemSub(1)->AddWheel(part::Custom, true);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Column(Parts()), "Custom");
  basic.GetItemSub(1)->GetItemWheel(0)->SetLabel("Haze pump");
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Column(Parts()), "Custom (Haze pump)");

  // Another model selected in the library is shown at once; the old one is no longer heard.
  CPrxPersModel& modes = Model("Modes");
  support::ChooseModel(Proxy(), &modes);
  EXPECT_EQ(Screen().GetModel(), &modes);
  EXPECT_EQ(Modes().GetRows(), 16u);
  EXPECT_FALSE(Screen().IsSubject(&pump));
}

// The subs and parts are observed only after the frame that shows the model: a part renamed and a
// part added before then still reach the parts grid, on screen as a full paint would show it.
TEST_F(AreaModelTest, SubsAndPartsAreObservedAfterTheFirstFrameAndCatchUpWithAnEditMadeMeanwhile) {
  CPrxPersModel& pump = Model("Pump");
  support::ChooseModel(Proxy(), &pump);
  screens.Main().AddView(VIEW_MODEL);
  ASSERT_TRUE(screens.Settle());  // the tick of the frame that shows the model
  screens.Frame();
  CPrxPersWheel* named = pump.GetItemWheel(0);
  EXPECT_FALSE(Screen().IsSubject(named)) << "parts still to be observed";
  EXPECT_FALSE(Screen().IsSubject(pump.GetItemSub(0)));
  ASSERT_TRUE(Screen().GetTimerWanted());

  named->SetLabel("Haze");
  CPrxPersSub& sub = *pump.GetItemSub(0);
  sub.AddWheel(part::Custom, true);
  ASSERT_TRUE(screens.Settle());
  for (int tick = 0; tick < 100 && Screen().GetTimerWanted(); ++tick) screens.Tick();
  ASSERT_FALSE(Screen().GetTimerWanted());
  EXPECT_TRUE(Screen().IsSubject(named));
  EXPECT_TRUE(Screen().IsSubject(&sub));
  ASSERT_EQ(sub.GetCountWheel(), 2u);
  EXPECT_TRUE(Screen().IsSubject(sub.GetItemWheel(1)));
  EXPECT_EQ(Column(Parts()), "Custom (Haze)|Custom|Gobo|Gobo|Colour Fix|Macro|Dimmer");
  // What the next frame shows is what a full paint shows.
  auto shown_whole = [&] {
    screens.Frame();
    const COrlamoImage shown = screens.Window().Picture();
    screens.PaintAll();
    return screens.Window().Picture() == shown;
  };
  EXPECT_TRUE(shown_whole()) << "the parts grid repainted what changed meanwhile";

  // Observed from now on.
  named->SetLabel("Smoke");
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(ScreenHarness::CellText(Parts(), 0, 0), "Custom (Smoke)");
  EXPECT_TRUE(shown_whole());
  Select(nullptr, &sub);
  EXPECT_EQ(Column(Parts()), "Focus|Custom");
}

// Hidden, it observes nothing but what its model's lists hold, which it empties.
TEST_F(AreaModelTest, HiddenTheScreenLetsGoOfTheModelAndTheSelections) {
  CPrxPersModel& pump = Model("Pump");
  const size_t selection_observers = Proxy().GetSelectionMode()->GetObservers().size();
  support::ChooseModel(Proxy(), &pump);
  const size_t model_observers = pump.GetObservers().size();
  Open(&pump);
  EXPECT_GT(Proxy().GetSelectionMode()->GetObservers().size(), selection_observers);
  EXPECT_TRUE(Screen().IsSubject(&pump));
  EXPECT_TRUE(Screen().IsSubject(pump.GetItemWheel(0)));

  screens.Main().PopView();
  EXPECT_FALSE(Screen().GetVisible());
  EXPECT_EQ(Screen().GetModel(), nullptr);
  EXPECT_EQ(Modes().GetRows(), 0u);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Proxy().GetSelectionMode()->GetObservers().size(), selection_observers);
  EXPECT_EQ(pump.GetObservers().size(), model_observers);
  EXPECT_FALSE(Screen().IsSubject(pump.GetItemWheel(0)));
  EXPECT_FALSE(Screen().IsSubject(pump.GetItemMode(0)));

  // Shown again, it takes the model selected meanwhile.
  support::ChooseModel(Proxy(), &Model("Subs"));
  EXPECT_EQ(Screen().GetModel(), nullptr);
  screens.Main().AddView(VIEW_MODEL);
  EXPECT_EQ(Screen().GetModel(), &Model("Subs"));
}

// Hidden, the screen keeps no pictures of its grids; shown again it paints exactly as before.
TEST_F(AreaModelTest, HiddenTheScreenFreesItsGridsPicturesAndShownAgainPaintsTheSame) {
  CPrxPersModel& pump = Model("Pump");
  Open(&pump);
  screens.PaintAll();
  const COrlamoImage first = screens.Window().Picture();
  const std::vector<CAreaGrid*> grids{&Modes(), &Subs(), Screen().GetGridParts()};
  std::vector<size_t> bytes;
  for (const CAreaGrid* grid : grids) bytes.push_back(grid->GetImageBytes());
  for (size_t b : bytes) EXPECT_GT(b, 0u);

  screens.Main().PopView();
  ASSERT_FALSE(Screen().GetVisible());
  for (const CAreaGrid* grid : grids) EXPECT_EQ(grid->GetImageBytes(), 0u);

  Open(&pump);
  screens.PaintAll();
  for (size_t i = 0; i < grids.size(); ++i) EXPECT_EQ(grids[i]->GetImageBytes(), bytes[i]) << i;
  EXPECT_TRUE(screens.Window().Picture() == first) << "the screen shown again paints as it did";
}

// The fonts the editor's paint opened (its captions' sizes) close when it hides; opened again they
// paint the same screen.
TEST_F(AreaModelTest, HiddenTheScreenClosesTheFontsItsPaintOpenedAndShownAgainPaintsTheSame) {
  CFontManager& fonts = CFontManager::Instance();
  CPrxPersModel& pump = Model("Pump");
  // Whatever earlier tests left open and nothing holds goes first, so that the paint opens its own.
  fonts.CloseUnheld(0);
  const unsigned long mark = fonts.GetCountOpened();
  const unsigned int open = fonts.GetCountOpen();
  Open(&pump);
  screens.PaintAll();
  const COrlamoImage first = screens.Window().Picture();
  ASSERT_GT(fonts.GetCountOpened(), mark) << "the editor's paint opened fonts";

  screens.Main().PopView();
  ASSERT_FALSE(Screen().GetVisible());
  EXPECT_EQ(fonts.CloseUnheld(mark), 0u) << "the screen closed them itself";
  EXPECT_LT(fonts.GetCountOpen(), open + (fonts.GetCountOpened() - mark));

  Open(&pump);
  screens.PaintAll();
  EXPECT_TRUE(screens.Window().Picture() == first) << "the screen shown again paints as it did";
}

// The texts the editor kept drawn go when it hides, also those in fonts that stay open (here every
// size it may use, held beforehand, so that no closing font takes its texts with it).
TEST_F(AreaModelTest, HiddenTheScreenForgetsTheTextsItKeptInFontsThatStayOpen) {
  CFontManager& fonts = CFontManager::Instance();
  std::vector<TTF_Font*> held;
  for (unsigned int size = 1; size <= 64; ++size) {
    if (TTF_Font* font = fonts.HoldFont("arial", size)) held.push_back(font);
  }
  const unsigned long texts = text_cache::GetMark();
  Open(&Model("Pump"));
  screens.PaintAll();
  screens.Main().PopView();
  ASSERT_FALSE(Screen().GetVisible());
  EXPECT_GT(text_cache::GetMark(), texts) << "the editor's paint kept texts";
  EXPECT_EQ(text_cache::ForgetSince(texts), 0u) << "the screen forgot them itself";
  for (TTF_Font* font : held) fonts.ReleaseFont(font);
}

TEST_F(AreaModelTest, AChangeOfLanguageRelabelsTheTenTextButtons) {
  Open(&Model("Pump"));
  // As the options screen does: the language first, then the option, whose answer relabels.
  Languages().SetSelected("Deutsch");
  EXPECT_EQ(Button(MB::BUTTON_CLOSE).GetLabel(), "Close");
  Proxy().GetOptions()->SetLanguage("Deutsch");
  ASSERT_TRUE(screens.Settle());
  std::vector<std::string> labels;
  for (unsigned int k = 0; k < MB::BUTTON_COUNT; ++k) labels.push_back(Button(static_cast<MB::TButton>(k)).GetLabel());
  const std::string caption = ScreenHarness::Caption(Modes(), 0);
  // The arrows have no text.
  EXPECT_EQ(labels, (std::vector<std::string>{"Hinzufügen", "Entfernen", "Umbenennen", "Eigenschaften", "", "", "Schließen",
                                              "Hinzufügen", "Entfernen", "Hinzufügen", "Entfernen", "Bearbeiten", "", ""}));
  EXPECT_EQ(caption, "MODI");
}

TEST_F(AreaModelTest, TheLayoutPlacesThreeGridsWithTheirButtonsOverTheDiagram) {
  Open(&Model("Pump"));
  // The screen is 1004 x 698: grids 234 wide and 349 high.
  struct Case {
    const char* name;
    const CArea2* area;
    int left, top, width, height;
  };
  const Case cases[] = {
      {"mode grid", &Modes(), 0, 0, 234, 349},
      {"sub grid", &Subs(), 342, 0, 234, 349},
      {"parts grid", &Parts(), 684, 0, 216, 349},
      {"diagram", Screen().GetDiagram(), 4, 353, 996, 341},
      {"mode Add", &Button(MB::BUTTON_MODE_ADD), 238, 0, 100, 40},
      {"mode Remove", &Button(MB::BUTTON_MODE_REMOVE), 238, 44, 100, 40},
      {"Rename", &Button(MB::BUTTON_RENAME), 238, 88, 100, 40},
      {"Properties", &Button(MB::BUTTON_PROPERTIES), 238, 132, 100, 40},
      {"mode up", &Button(MB::BUTTON_MODE_UP), 238, 176, 48, 40},
      {"mode down", &Button(MB::BUTTON_MODE_DOWN), 290, 176, 48, 40},
      {"sub Add", &Button(MB::BUTTON_SUB_ADD), 580, 0, 100, 40},
      {"sub Remove", &Button(MB::BUTTON_SUB_REMOVE), 580, 44, 100, 40},
      {"part Add", &Button(MB::BUTTON_PART_ADD), 904, 0, 100, 40},
      {"part Remove", &Button(MB::BUTTON_PART_REMOVE), 904, 44, 100, 40},
      {"Edit", &Button(MB::BUTTON_EDIT), 904, 88, 100, 40},
      {"part up", &Button(MB::BUTTON_PART_UP), 904, 132, 48, 40},
      {"part down", &Button(MB::BUTTON_PART_DOWN), 956, 132, 48, 40},
      {"Close", &Button(MB::BUTTON_CLOSE), 904, 309, 100, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.area->GetLeft(), c.left);
    EXPECT_EQ(c.area->GetTop(), c.top);
    EXPECT_EQ(c.area->GetWidth(), static_cast<unsigned int>(c.width));
    EXPECT_EQ(c.area->GetHeight(), static_cast<unsigned int>(c.height));
  }
  EXPECT_EQ(Modes().GetCustomWidth(0), 154u);
  EXPECT_EQ(Modes().GetCustomWidth(1), 60u);
  // The diagram shows the model being edited, a row for each mode.
  EXPECT_EQ(Screen().GetDiagram()->GetModel(), &Model("Pump"));
  EXPECT_EQ(Screen().GetDiagram()->GetCountRow(), 3u);
  // Drawing order: buttons, diagram, then the grids on top.
  EXPECT_LT(Screen().IndexOf(&Button(MB::BUTTON_PART_DOWN)), Screen().IndexOf(Screen().GetDiagram()));
  EXPECT_LT(Screen().IndexOf(Screen().GetDiagram()), Screen().IndexOf(&Modes()));
}

}  // namespace
