// The model properties screen over the real engine, mirrors and main screen, on the user models of
// the fixture library: the class grid with and without a forced class, the fields, the dialogs the
// Change buttons open and what their OK sends, the keys, and the screen without a model.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <string>
#include <utility>
#include <vector>

#include "dialogs/DialogMatrixMapping.h"
#include "dialogs/DialogString.h"
#include "dialogs/DialogUnsigned.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxSelectionPersModel.h"
#include "screens/AreaMain.h"
#include "screens/AreaProperties.h"
#include "tests/screens/ScreenTest.h"
#include "tests/support/ScreenHarness.h"
#include "tests/support/SelectionHelpers.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaEditField.h"
#include "ui/AreaGrid.h"

namespace {

using screens_test::CellIcons;
using screens_test::Child;
using screens_test::GridRowPoint;
using screens_test::GridRows;
using support::ScreenHarness;

// Tests change a model through its mirror, let Settle carry the change to the engine and back, and
// then read the mirror or the screen again. A check made before Settle could still see the old
// state.
class AreaPropertiesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screens.Start());
    // The models are asked for here and have arrived once Settle returns, so the count is checked
    // after it.
    Mine().Load();
    ASSERT_TRUE(screens.Settle());
    // A fatal failure in SetUp keeps the test body from running, so the tests can use Model(0) to
    // Model(2) without checking the index. A test that removes a model must not use the old last
    // index afterwards.
    ASSERT_EQ(Mine().GetCount(), 3u);
  }

  CPrxPersManufacturer& Mine() { return *screens.Proxy().GetPersonalityManager()->GetItemUser(0u); }
  CPrxPersModel& Model(unsigned int index) { return *Mine().GetItem(index); }
  CPrxSelectionPersModel& Selection() { return *screens.Proxy().GetSelectionUserModel(); }
  CAreaProperties& Properties() { return *dynamic_cast<CAreaProperties*>(screens.Main().GetScreen(VIEW_PROPERTIES)); }
  CAreaGrid& Grid() { return *Properties().GetGridClass(); }
  // A running count of the items sent down to the engine. Tests take it before an action and
  // compare it afterwards: an equal count means the action sent nothing, which an unchanged model
  // alone would not prove.
  uint64_t Sent() { return screens.Pump().ItemsDown(); }

  // Makes the model the selected one and shows the screen from the model editor; then the engine
  // has taken what choosing its manufacturer asked for (the browser loads it).
  void Show(CPrxPersModel* model) {
    // Passing nullptr shows the screen without a model. The choice comes before the views, so the
    // screen finds its model when it appears.
    support::ChooseModel(screens.Proxy(), model);
    // The model editor goes in as the base view and the properties screen on top of it. That is
    // why Escape later leaves exactly VIEW_MODEL in the view list.
    screens.Main().SetView(VIEW_MODEL);
    screens.Main().AddView(VIEW_PROPERTIES);
    ASSERT_TRUE(screens.Settle());
  }
  // Returns void because gtest's ASSERT macros return from the function they stand in. The final
  // check makes sure the forced class has really taken hold before a test builds on it.
  void ForceClass(CPrxPersModel& model, TFixtureClass fixture_class) {
    model.SetClassForce(fixture_class);
    ASSERT_TRUE(screens.Settle());
    ASSERT_EQ(model.GetClassForce(), fixture_class);
  }

  // The class grid's rows with a '*' after the highlighted one.
  std::vector<std::string> Rows() { return GridRows(Grid()); }
  // The order is fixed: alias, pan, tilt, width, mapping. The table in the OK test picks its field
  // by this position, 0 to 4, so a new field belongs at the end or the indices there must change
  // too.
  std::vector<std::string> Fields() {
    CAreaProperties& p = Properties();
    return {p.GetAlias()->GetText(), p.GetPan()->GetText(), p.GetTilt()->GetText(), p.GetWidthField()->GetText(),
            p.GetMapping()->GetText()};
  }

  // Declared before the harness, so it is constructed first and destroyed last, and outlives the
  // screens.
  screens_test::InstalledLanguages installed;
  ScreenHarness screens;
};

// The short list in row order, not in class number order: Laser is row 13 here although its class
// number is 17, and "Automatic" closes the list as row 14. The tests use these positions directly.
const std::vector<std::string> c_selectable = {"Scanner", "Yoke spot", "Colour changer", "Strobe", "Fog",
                                               "Dimmer",  "Yoke wash", "Panel",          "Fan",    "Barrel",
                                               "Flower",  "Led",       "Switchpack",     "Laser",  "Automatic"};

// The choice between the long and the short list is made when a model becomes current, not each
// time its class changes. The test therefore moves from Pixel to Laser on the same model first,
// and then switches models.
TEST_F(AreaPropertiesTest, AForcedClassOutsideTheSelectableOnesListsEveryClassUntilAnotherModelIsCurrent) {
  // Pixel is not among the short list's entries, so the screen can show it as the current choice
  // only by listing all classes.
  ForceClass(Model(0), fixtureclass::Pixel);
  Show(&Model(0));
  ASSERT_EQ(Properties().GetModel(), &Model(0));
  EXPECT_EQ(Properties().GetCaption()->GetLabel(), "MODEL PROPERTIES");
  EXPECT_EQ(ScreenHarness::Caption(Grid(), 0), "CLASS");
  std::vector<std::string> all;
  // Scanner is number 0, so in the long list a row index equals the class number. This is what
  // allows indexing the rows with fixtureclass values below.
  for (TFixtureClass c = fixtureclass::Scanner; c <= fixtureclass::Laser; ++c) all.push_back(FixtureClassToString(c));
  all.push_back("Automatic");
  all[fixtureclass::Pixel] += "*";
  EXPECT_EQ(Rows(), all);

  // Laser, chosen in the long list, keeps the long list.
  Properties().OnSelect(&Grid(), 0, fixtureclass::Laser);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Model(0).GetClassForce(), fixtureclass::Laser);
  // 18 classes, Scanner to Laser, plus the "Automatic" row. The short list would give 15.
  ASSERT_EQ(Rows().size(), 19u);
  EXPECT_EQ(Rows()[fixtureclass::Laser], "Laser*");

  // Another model, then this one again: the short list, Laser in its row.
  Selection().Set(&Model(1), false);
  EXPECT_EQ(Rows().size(), 15u);
  Selection().Set(&Model(0), false);
  std::vector<std::string> shortlist = c_selectable;
  // Row 13, not fixtureclass::Laser: in the short list the row and the class number differ.
  shortlist[13] += "*";
  EXPECT_EQ(Rows(), shortlist);
}

TEST_F(AreaPropertiesTest, WithoutAForcedClassTheAutomaticRowIsLitAndShowsTheAutomaticClass) {
  // Unknown as the forced class stands for "nothing forced", the state the "Automatic" row
  // represents.
  ASSERT_EQ(Model(0).GetClassForce(), fixtureclass::Unknown);
  Show(&Model(0));
  std::vector<std::string> rows = c_selectable;
  rows.back() += "*";
  EXPECT_EQ(Rows(), rows);

  std::vector<COrlamoImage> icons = CellIcons(Grid(), 0, 14);
  ASSERT_EQ(icons.size(), 1u);
  // The automatic row has no picture of its own; it borrows that of the class the model works out
  // for itself. The expected colour is therefore looked up from GetClassAuto instead of being
  // written down.
  const TFixtureClass automatic = Model(0).GetClassAuto();
  EXPECT_EQ(icons[0].GetPixel(2, 2), screens.Pictures().Colour("class", FixtureClassToString(automatic)));
  // Every class row shows its own picture.
  icons = CellIcons(Grid(), 0, 13);
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].GetPixel(2, 2), screens.Pictures().Colour("class", "Laser"));
}

TEST_F(AreaPropertiesTest, TheClassGridScrollsToTheRowOfTheForcedClass) {
  ForceClass(Model(0), fixtureclass::Laser);
  // A low screen, so that the row and the class number scroll to different places.
  Properties().SetRect(CRect(1004, 150));
  Show(&Model(0));
  // The position the screen chose by itself on being shown. It must be read before the Goto calls
  // below, which move the grid.
  const int target = Grid().GetScrollTarget();
  Grid().Goto(13, false);
  EXPECT_EQ(Grid().GetScrollTarget(), target);
  // A check on the test itself: if row 17 scrolled to the same place as row 13, the comparison
  // above would also pass for a screen that mistook the class number for the row.
  Grid().Goto(fixtureclass::Laser, false);
  ASSERT_NE(Grid().GetScrollTarget(), target) << "the layout does not tell the row from the class number";
}

TEST_F(AreaPropertiesTest, AClickBelowTheListSetsTheAutomaticChoiceUpToRow18AndNothingPastIt) {
  struct Case {
    TFixtureClass forced;
    unsigned int row;
    TFixtureClass expected;
  };
  // With the short list, rows 14 to 18 all give Unknown, though only row 14 exists, and row 19
  // leaves Laser alone. With the long list a row is the class number itself, so 16 gives
  // SwitchChannel and 18 is "Automatic".
  const Case cases[] = {
      {fixtureclass::Laser, 14, fixtureclass::Unknown},  // the "Automatic" row
      {fixtureclass::Laser, 16, fixtureclass::Unknown},  // below the short list
      {fixtureclass::Laser, 18, fixtureclass::Unknown},
      {fixtureclass::Laser, 19, fixtureclass::Laser},    // past row 18: nothing
      {fixtureclass::Laser, 6, fixtureclass::YokeWash},  // ranks skip the classes not offered
      {fixtureclass::Pixel, 18, fixtureclass::Unknown},  // the long list's "Automatic" row
      {fixtureclass::Pixel, 400, fixtureclass::Pixel},
      {fixtureclass::Pixel, 16, fixtureclass::SwitchChannel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.forced) + " row " + std::to_string(c.row));
    // The cases share one model, and a screen keeps its long list while the same model stays
    // current. Clearing the selection makes the model newly current in each case, so the forced
    // class decides the list afresh.
    Selection().Clear(false);
    ForceClass(Model(2), c.forced);
    Show(&Model(2));
    Properties().OnSelect(&Grid(), 0, c.row);
    ASSERT_TRUE(screens.Settle());
    EXPECT_EQ(Model(2).GetClassForce(), c.expected);
  }
}

TEST_F(AreaPropertiesTest, TheFieldsShowTheModelAndTheDialogsOpenAtItsValuesWithinTheirLimits) {
  // The fraction shows that the angle is cut and not rounded: 180.7 appears as "180" in the field
  // and as 180 in the dialog.
  Model(1).SetAnglePan(180.7f);
  Model(1).SetMatrixMapping(matrixmapping::vbhr);
  ASSERT_TRUE(screens.Settle());
  Show(&Model(1));
  ASSERT_TRUE(Model(1).MatrixWidthIsAutomatic());
  EXPECT_EQ(Fields(), (std::vector<std::string>{"[none]", "180", "90", "Automatic", "vbhr"}));

  screens.Click(*Properties().GetChangeMapping());
  ASSERT_EQ(screens.PopupClass(), "CDialogMatrixMapping");
  EXPECT_EQ(dynamic_cast<CDialogMatrixMapping*>(screens.Popup())->Get(), matrixmapping::vbhr);
  screens.Key(SDLK_ESCAPE);
  screens.Tick();
  ASSERT_TRUE(screens.Settle());

  screens.Click(*Properties().GetChangePan());
  ASSERT_EQ(screens.PopupClass(), "CDialogUnsigned");
  auto* pan = dynamic_cast<CDialogUnsigned*>(screens.Popup());
  EXPECT_EQ(Child<CAreaCaptionBar>(*pan)->GetLabel(), "ANGLE PAN");
  EXPECT_EQ(pan->GetValue(), 180u);
  // Values outside the limits are pulled to the nearest one instead of being refused: 5 becomes 10
  // and 2000 becomes 1000.
  pan->SetValue(5);
  EXPECT_EQ(pan->GetValue(), 10u);
  pan->SetValue(2000);
  EXPECT_EQ(pan->GetValue(), 1000u);
  screens.Key(SDLK_ESCAPE);
  ASSERT_TRUE(screens.Settle());

  // Width 0 opens at 0, and OK with 0 keeps it automatic.
  screens.Click(*Properties().GetChangeWidth());
  auto* width = dynamic_cast<CDialogUnsigned*>(screens.Popup());
  ASSERT_NE(width, nullptr);
  EXPECT_EQ(Child<CAreaCaptionBar>(*width)->GetLabel(), "MATRIX WIDTH");
  EXPECT_EQ(width->GetValue(), 0u);
  const uint64_t sent = Sent();
  screens.Key(SDLK_RETURN);
  screens.Tick();
  ASSERT_TRUE(screens.Settle());
  // OK sends the value even though 0 changes nothing, unlike Cancel. The width staying automatic
  // is thus the result of a 0 that travelled, not of a skipped command.
  EXPECT_GT(Sent(), sent);
  EXPECT_TRUE(Model(1).MatrixWidthIsAutomatic());
  EXPECT_EQ(Properties().GetWidthField()->GetText(), "Automatic");
}

TEST_F(AreaPropertiesTest, WithoutAModelTheFieldsShowDefaultsAndTheChangeButtonsDoNothing) {
  Show(nullptr);
  ASSERT_TRUE(Properties().GetVisible());
  EXPECT_EQ(Properties().GetModel(), nullptr);
  EXPECT_EQ(Fields(), (std::vector<std::string>{"[none]", "", "", "Automatic", "Unknown"}));
  // The grid keeps the short list's 15 rows without a model, but their texts are empty and no row
  // is highlighted.
  EXPECT_EQ(Rows(), std::vector<std::string>(15, ""));
  const uint64_t sent = Sent();
  for (CAreaButtonSoft* button : {Properties().GetChangeAlias(), Properties().GetChangePan(), Properties().GetChangeTilt(),
                                  Properties().GetChangeWidth(), Properties().GetChangeMapping()}) {
    EXPECT_FALSE(button->GetEnabled());
    screens.Click(*button);
    EXPECT_EQ(screens.Popup(), nullptr);
  }
  // Calls the handler directly, as a click on row 3 would, to show that a choice without a model
  // sends nothing.
  Properties().OnSelect(&Grid(), 0, 3);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Sent(), sent);
}

TEST_F(AreaPropertiesTest, TypingIntoTheAliasChangesNothingF2OpensItsDialogAndEscapeGoesBack) {
  Show(&Model(0));
  const uint64_t sent = Sent();
  screens.Click(*Properties().GetAlias());
  ASSERT_TRUE(Properties().GetAlias()->HasFocus());
  // The keys count as handled although the text stays the same, so the focused field takes them
  // without editing.
  for (int key : {SDLK_x, SDLK_y, SDLK_BACKSPACE}) EXPECT_TRUE(screens.Key(key));
  EXPECT_EQ(Properties().GetAlias()->GetText(), "[none]");

  // F2 opens the alias dialog even from the focused field; Cancel changes nothing.
  screens.Key(SDLK_F2);
  ASSERT_EQ(screens.PopupClass(), "CDialogString");
  EXPECT_EQ(Child<CAreaCaptionBar>(*screens.Popup())->GetLabel(), "EDIT STRING");
  screens.Key(SDLK_z);
  screens.Key(SDLK_ESCAPE);
  screens.Tick();
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(screens.Popup(), nullptr);
  EXPECT_EQ(Sent(), sent);
  EXPECT_EQ(Model(0).GetAlias(), "");

  // The first Escape closed the dialog; this second one reaches the screen and returns to the
  // model editor.
  EXPECT_TRUE(screens.Key(SDLK_ESCAPE));
  EXPECT_EQ(screens.Main().GetViews(), std::vector<TView>{VIEW_MODEL});
  EXPECT_EQ(Properties().GetNextView(), VIEW_BACK);
  // Hidden, the screen lets the model go.
  EXPECT_EQ(Properties().GetModel(), nullptr);
}

TEST_F(AreaPropertiesTest, OkAppliesEachValueAndOneUndoTakesItBack) {
  CPrxPersModel& model = Model(2);
  Show(&model);
  struct Case {
    const char* name;
    // A pointer to the getter, not to a button, so the table can be built without a screen and
    // each use asks the current one.
    CAreaButtonSoft* (CAreaProperties::*button)() const;
    std::vector<int> keys;
    // A plain function pointer, so the readers below must be lambdas without captures.
    std::string (*value)(const CPrxPersModel&);
    std::string before, after;
    unsigned int field;
    const char* shown;
    // A row to click in a picker, or -1.
    int row = -1;
  };
  auto alias = [](const CPrxPersModel& m) { return m.GetAlias(); };
  auto pan = [](const CPrxPersModel& m) { return std::to_string(m.GetAnglePan()); };
  auto tilt = [](const CPrxPersModel& m) { return std::to_string(m.GetAngleTilt()); };
  auto width = [](const CPrxPersModel& m) { return m.MatrixWidthIsAutomatic() ? "auto" : std::to_string(m.GetMatrixWidth()); };
  auto mapping = [](const CPrxPersModel& m) { return MatrixMappingToString(m.GetMatrixMapping()); };
  // Types the keys, or clicks the row in the picker's list.
  auto enter = [&](const Case& c) {
    for (int key : c.keys) screens.Key(key);
    if (c.row >= 0) screens.Click(GridRowPoint(*Child<CAreaGrid>(*screens.Popup()), static_cast<unsigned int>(c.row)));
  };
  const Case cases[] = {
      {"alias", &CAreaProperties::GetChangeAlias, {SDLK_w, SDLK_a, SDLK_s, SDLK_h}, alias, "", "wash", 0, "wash"},
      {"pan", &CAreaProperties::GetChangePan, {SDLK_5, SDLK_4, SDLK_0}, pan, std::to_string(180.0f), std::to_string(540.0f), 1, "540"},
      {"tilt", &CAreaProperties::GetChangeTilt, {SDLK_2, SDLK_7, SDLK_0}, tilt, std::to_string(90.0f), std::to_string(270.0f), 2, "270"},
      {"width", &CAreaProperties::GetChangeWidth, {SDLK_1, SDLK_2}, width, "auto", "12", 3, "12"},
      {"mapping", &CAreaProperties::GetChangeMapping, {}, mapping, "Unknown", "hrvt", 4, "hrvt", matrixmapping::hrvt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.value(model), c.before);
    // Cancel sends nothing.
    const uint64_t sent = Sent();
    screens.Click(*(Properties().*c.button)());
    ASSERT_NE(screens.Popup(), nullptr);
    enter(c);
    screens.Key(SDLK_ESCAPE);
    screens.Tick();
    ASSERT_TRUE(screens.Settle());
    EXPECT_EQ(Sent(), sent);
    EXPECT_EQ(c.value(model), c.before);

    screens.Click(*(Properties().*c.button)());
    enter(c);
    screens.Key(SDLK_RETURN);
    // The dialog closes at the next tick; its value then travels.
    screens.Tick();
    ASSERT_TRUE(screens.Settle());
    EXPECT_EQ(c.value(model), c.after);
    EXPECT_EQ(Fields()[c.field], c.shown);

    screens.Click(*screens.Main().GetButton(CAreaMain::BUTTON_UNDO));
    ASSERT_TRUE(screens.Settle());
    // Undo brings the starting value back, so each case leaves the model as it found it and the
    // check after the loop can expect the untouched fields.
    EXPECT_EQ(c.value(model), c.before);
  }
  EXPECT_EQ(Fields(), (std::vector<std::string>{"[none]", "180", "90", "Automatic", "Unknown"}));
}

// The last model removed while the screen shows it: its mirror goes, and the screen lets it go.
TEST_F(AreaPropertiesTest, ARemovedModelIsLetGo) {
  // Model(2) is the last of three, so after the removal that index is no longer valid and the test
  // does not use it again.
  Show(&Model(2));
  Mine().Remove({&Model(2)});
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(Mine().GetCount(), 2u);
  EXPECT_EQ(Properties().GetModel(), nullptr);
  EXPECT_EQ(Fields(), (std::vector<std::string>{"[none]", "", "", "Automatic", "Unknown"}));
  // Painting once more exercises the drawing code with the model gone.
  screens.PaintAll();
}

TEST_F(AreaPropertiesTest, TheScreenRelabelsOnAnyNotificationOfTheOptions) {
  Show(&Model(0));
  Properties().GetCloseButton()->SetLabel("stale", false);
  screens.Proxy().GetOptions()->SetUserName("someone");
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Properties().GetCloseButton()->GetLabel(), "Close");
}

TEST_F(AreaPropertiesTest, TheRightColumnHoldsTheFieldsChangeButtonsAndClose) {
  Show(&Model(0));
  CAreaProperties& p = Properties();
  ASSERT_EQ(p.GetWidth(), 1004u);
  ASSERT_EQ(p.GetHeight(), 698u);
  const CAreaButtonSoft& close = *p.GetCloseButton();
  EXPECT_EQ(close.GetLeft(), 904);
  EXPECT_EQ(close.GetBottom(), 698);
  EXPECT_EQ(p.GetCaption()->GetHeight(), 698u);
  EXPECT_EQ(Grid().GetLeft(), p.GetCaption()->GetRect().GetRight() + 4);
  // The grid takes half of the space between its left edge and the button column, less one gap of
  // 4, rounded down. The fields get the rest, up to 900.
  EXPECT_EQ(Grid().GetWidth(), static_cast<unsigned int>((904 - Grid().GetLeft() - 4) / 2));
  const std::pair<CAreaEditField*, CAreaButtonSoft*> rows[] = {{p.GetAlias(), p.GetChangeAlias()},
                                                               {p.GetPan(), p.GetChangePan()},
                                                               {p.GetTilt(), p.GetChangeTilt()},
                                                               {p.GetWidthField(), p.GetChangeWidth()},
                                                               {p.GetMapping(), p.GetChangeMapping()}};
  EXPECT_EQ(p.GetAlias()->GetHeight(), close.GetHeight());
  // The rows stack from the top: each field starts 4 below the bottom of the one before, and its
  // button shares its top and height. The buttons run from 904 to 1000, leaving 4 free at the
  // right edge of 1004.
  int top = 0;
  for (const auto& [field, button] : rows) {
    SCOPED_TRACE(field->GetLabel());
    EXPECT_EQ(field->GetLeft(), Grid().GetRect().GetRight() + 4);
    EXPECT_EQ(field->GetRect().GetRight(), 900);
    EXPECT_EQ(field->GetTop(), top);
    EXPECT_EQ(button->GetLeft(), 904);
    EXPECT_EQ(button->GetRect().GetRight(), 1000);
    EXPECT_EQ(button->GetTop(), field->GetTop());
    EXPECT_EQ(button->GetHeight(), field->GetHeight());
    top = field->GetBottom() + 4;
  }
}

}  // namespace
