// Every screen edits the object it was opened on and nothing else, driven as a user drives them
// over the real engine: what was chosen in one model, part or manufacturer is never acted on from
// the screens of another, and a screen whose object goes away (undone, redone, its manufacturer's
// paste undone) offers nothing to edit. Each case ends with a save and a new start, which must
// show the library the screens showed.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clipboard/PrxClipboard.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "screens/AreaMain.h"
#include "screens/AreaModel.h"
#include "screens/AreaPart.h"
#include "screens/AreaPartColour.h"
#include "screens/AreaPartSlotted.h"
#include "screens/AreaProperties.h"
#include "tests/screens/BrowserDriver.h"
#include "tests/screens/ScreenTest.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaEditField.h"

namespace {

using B = CAreaManager;
using MB = CAreaModel;
using support::FixtureManufacturer;
using support::FixtureModel;
using support::ScreenHarness;

std::string Part(const std::string& type, unsigned offset, const std::string& label = "") {
  return "<part type=\"" + type + "\"" + (label.empty() ? "" : " label=\"" + label + "\"") +
         "><range function=\"Control\" offset=\"" + std::to_string(offset) + "\">0,255</range></part>";
}
std::string Slots(const std::string& type, unsigned count, bool colour) {
  std::string slots;
  for (unsigned i = 0; i < count; ++i)
    slots += std::string("<slot>") + (colour ? "<colour value=\"0xFF0000\">Red</colour>" : "") +
             "<range function=\"On\" offset=\"4\">" + std::to_string(i * 10) + "," + std::to_string(i * 10 + 9) +
             "</range></slot>";
  return "<part type=\"" + type + "\">" + slots + "</part>";
}

// Cryo and Viper as the user had them; Rig holds a part of each editor's kind, two of each.
FixtureManufacturer Shop() {
  const std::string dimmer =
      R"(<part type="Dimmer"><range function="Control" offset="0">0,255</range><range function="Control LSB" offset="1">0,255</range></part>)";
  return FixtureManufacturer{
      "Shop",
      true,
      {FixtureModel{"Cryo",
                    {{"3-channel", Part("Fog", 0) + Part("Fan", 1) + Part("Custom", 2, "Cooling") + "<sub>" +
                                       Part("Dimmer", 3) + "</sub>"}},
                    ""},
       FixtureModel{"Rig", {},
                    dimmer + Part("Custom", 2, "Haze") + Slots("Gobo", 2, false) + Slots("Gobo", 1, false) +
                        Slots("Colour Fix", 2, true) + Slots("Colour Fix", 1, true)},
       FixtureModel{"Viper", {{"2-channel", Part("Fog", 0) + Part("Custom", 1, "Heat")}}, ""}}};
}

// The library as the screens show it, before any case changes it.
const char c_cryo[] = "Cryo: [Main] () 0 subs | 3-channel (Fog,Fan,Custom (Cooling)) 1 subs\n";
const char c_rig[] =
    "Rig: [Main] (Dimmer,Custom (Haze),Gobo,Gobo,Colour Fix,Colour Fix) 0 subs\n";
const char c_viper[] = "Viper: [Main] () 0 subs | 2-channel (Fog,Custom (Heat)) 0 subs\n";

// The browser and the screens it opens, driven by clicks, keys and the toolbar.
class Driver {
 public:
  bool Start() { return browser.Start({Shop()}); }
  ScreenHarness& Screens() { return browser.Screens(); }
  CProxyBuilder& Proxy() { return Screens().Proxy(); }
  CAreaMain& Main() { return Screens().Main(); }
  CAreaModel& Editor() { return *dynamic_cast<CAreaModel*>(Main().GetScreen(VIEW_MODEL)); }
  CAreaProperties& Properties() { return *dynamic_cast<CAreaProperties*>(Main().GetScreen(VIEW_PROPERTIES)); }
  CAreaButtonSoft& EditorButton(MB::TButton button) { return *Editor().GetButton(button); }

  void Press(CAreaButtonSoft& button) {
    Screens().Click(button);
    browser.Settle();
  }
  void PressToolbar(CAreaMain::TButton button) {
    Screens().Click(*Main().GetButton(button));
    browser.Settle();
  }
  void ClickRow(CAreaGrid& grid, unsigned int row, bool shift = false) {
    Screens().Modifiers(false, shift);
    Screens().Click(screens_test::GridRowPoint(grid, row));
    Screens().Modifiers(false, false);
    browser.Settle();
  }
  void BackToTheBrowser() {
    while (!Main().GetViews().empty()) Main().PopView();
    browser.Settle();
  }

  // A model chosen by its manufacturer's row and its own, as the user chooses it.
  void Choose(const std::string& manufacturer, const std::string& model) {
    browser.ClickRow(B::GRID_USER_MANUFACTURERS, static_cast<unsigned int>(browser.RowOf(B::GRID_USER_MANUFACTURERS, manufacturer)));
    const int row = browser.RowOf(B::GRID_USER_MODELS, model);
    ASSERT_GE(row, 0) << model;
    browser.ClickRow(B::GRID_USER_MODELS, static_cast<unsigned int>(row));
  }
  // The browser's Edit, then the frames in which the editor comes to list every sub and part.
  CAreaModel& Edit(const std::string& manufacturer, const std::string& model) {
    Choose(manufacturer, model);
    browser.Press(B::BUTTON_EDIT);
    for (int tick = 0; tick < 100 && Editor().GetTimerWanted(); ++tick) Screens().Tick();
    EXPECT_EQ(Main().GetView(), VIEW_MODEL);
    return Editor();
  }
  // The editor's Edit on the part of that row.
  CArea2& EditPart(unsigned int row) {
    ClickRow(*Editor().GetGridParts(), row);
    Press(EditorButton(MB::BUTTON_EDIT));
    return *Main().GetScreen(Main().GetView());
  }

  static std::string Column(CAreaGrid& grid) {
    std::string texts;
    for (unsigned int row = 0; row < grid.GetRows(); ++row)
      texts += (row ? "," : "") + ScreenHarness::CellText(grid, 0, row);
    return texts;
  }
  static std::string Lit(CAreaGrid& grid) {
    std::string rows;
    for (unsigned int row = 0; row < grid.GetRows(); ++row) {
      bool lit = false;
      ScreenHarness::CellText(grid, 0, row, &lit);
      if (lit) rows += (rows.empty() ? "" : ",") + std::to_string(row);
    }
    return rows;
  }
  // The enabled state of the editor's buttons in their order, as 0 and 1.
  std::string Enabled() {
    std::string states;
    for (unsigned int k = 0; k < MB::BUTTON_COUNT; ++k)
      states += EditorButton(static_cast<MB::TButton>(k)).GetEnabled() ? '1' : '0';
    return states;
  }

  // Every model of the Shop as the browser lists it and its editor shows it: each row of the modes
  // grid chosen in turn, with the parts and the number of subs listed for it.
  std::string Shown() {
    BackToTheBrowser();
    std::string shown;
    browser.ClickRow(B::GRID_USER_MANUFACTURERS, static_cast<unsigned int>(browser.RowOf(B::GRID_USER_MANUFACTURERS, "Shop")));
    const std::vector<std::string> models = browser.Rows(B::GRID_USER_MODELS);
    for (const std::string& label : models) {
      CAreaModel& editor = Edit("Shop", label);
      shown += label + ":";
      for (unsigned int row = 0; row < editor.GetGridMode()->GetRows(); ++row) {
        ClickRow(*editor.GetGridMode(), row);
        shown += std::string(row ? " |" : "") + " " + ScreenHarness::CellText(*editor.GetGridMode(), 0, row) + " (" +
                 Column(*editor.GetGridParts()) + ") " + std::to_string(editor.GetGridSub()->GetRows() - 1) + " subs";
      }
      shown += "\n";
      BackToTheBrowser();
    }
    return shown;
  }
  // Ctrl+S, then a new start: it shows what the screens showed before.
  void ExpectKeptAfterRestart(const std::string& shown) {
    browser.Screens().UserEvent(13);
    browser.Settle();
    ASSERT_TRUE(browser.Restart());
    EXPECT_EQ(Shown(), shown);
  }

  screens_test::BrowserDriver browser;
};

// The user's case: in Cryo's editor its mode and its Fan (or the mode's sub) chosen, then Viper's
// editor opened. Viper's grids list Viper's own with nothing chosen, no command reaches Cryo, and
// what is added or pasted lands in what Viper's editor shows.
TEST(ShownObjectTest, WhatIsChosenInOneModelIsNeverActedOnFromAnothersEditor) {
  struct Case {
    const char* what;
    bool sub;         // the mode's sub chosen in Cryo, else its Fan
    bool copy_first;  // Fan copied in Cryo's editor before it closes
    std::function<void(Driver&)> act;
    std::size_t clips;  // on the clipboard afterwards
    const char* viper;
  };
  auto press = [](MB::TButton button) { return [button](Driver& t) { t.Press(t.EditorButton(button)); }; };
  auto event = [](int code) { return [code](Driver& t) { t.Screens().UserEvent(code); }; };
  const Case cases[] = {
      {"part Remove", false, false, press(MB::BUTTON_PART_REMOVE), 0, c_viper},
      {"Edit", false, false, press(MB::BUTTON_EDIT), 0, c_viper},
      {"part up", false, false, press(MB::BUTTON_PART_UP), 0, c_viper},
      {"part down", false, false, press(MB::BUTTON_PART_DOWN), 0, c_viper},
      {"cut", false, false, event(4), 0, c_viper},
      {"copy", false, false, event(5), 0, c_viper},
      {"paste", false, true, event(6), 1, "Viper: [Main] (Fan) 0 subs | 2-channel (Fog,Custom (Heat)) 0 subs\n"},
      {"sub Remove", true, false, press(MB::BUTTON_SUB_REMOVE), 0, c_viper},
      {"mode Remove", true, false, press(MB::BUTTON_MODE_REMOVE), 0, c_viper},
      {"mode down", true, false, press(MB::BUTTON_MODE_DOWN), 0, c_viper},
      {"Rename",
       true,
       false,
       [](Driver& t) {
         t.Screens().Key(SDLK_F2);
         EXPECT_EQ(t.Screens().PopupClass(), "");
       },
       0,
       c_viper},
      {"sub Add", true, false, press(MB::BUTTON_SUB_ADD), 0,
       "Viper: [Main] () 1 subs | 2-channel (Fog,Custom (Heat)) 0 subs\n"},
      {"part Add",
       true,
       false,
       [](Driver& t) {
         t.Press(t.EditorButton(MB::BUTTON_PART_ADD));
         ASSERT_EQ(t.Screens().PopupClass(), "CDialogSelectPart");
         for (char key : std::string("zo")) t.Screens().Key(key);
         t.browser.Key(SDLK_RETURN);
       },
       0,
       "Viper: [Main] (Zoom) 0 subs | 2-channel (Fog,Custom (Heat)) 0 subs\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Driver t;
    ASSERT_TRUE(t.Start());
    CAreaModel& cryo = t.Edit("Shop", "Cryo");
    t.ClickRow(*cryo.GetGridMode(), 1);
    if (c.sub) {
      t.ClickRow(*cryo.GetGridSub(), 1);
      ASSERT_EQ(Driver::Lit(*cryo.GetGridSub()), "1");
      ASSERT_EQ(Driver::Column(*cryo.GetGridParts()), "Dimmer");
    } else {
      t.ClickRow(*cryo.GetGridParts(), 1);
      ASSERT_EQ(Driver::Column(*cryo.GetGridParts()), "Fog,Fan,Custom (Cooling)");
      ASSERT_EQ(Driver::Lit(*cryo.GetGridParts()), "1");
    }
    if (c.copy_first) t.Screens().UserEvent(5);
    t.Press(t.EditorButton(MB::BUTTON_CLOSE));

    CAreaModel& viper = t.Edit("Shop", "Viper");
    EXPECT_EQ(viper.GetModel()->GetLabel(), "Viper");
    EXPECT_EQ(Driver::Column(*viper.GetGridMode()), "[Main],2-channel");
    EXPECT_EQ(Driver::Lit(*viper.GetGridMode()), "0");
    EXPECT_EQ(Driver::Column(*viper.GetGridSub()), "[Main]");
    EXPECT_EQ(Driver::Lit(*viper.GetGridSub()), "0");
    EXPECT_EQ(Driver::Column(*viper.GetGridParts()), "") << "Viper's model-level parts: none";
    EXPECT_EQ(viper.GetContainer(), viper.GetModel());
    // Mode Add, Properties, Close, sub Add and part Add: nothing is chosen here to act on.
    EXPECT_EQ(t.Enabled(), "10010011010000");

    c.act(t);
    EXPECT_EQ(t.Main().GetView(), VIEW_MODEL);
    EXPECT_EQ(t.Proxy().GetClipboard()->GetCount(), c.clips) << "nothing of Cryo is taken";
    const std::string shown = t.Shown();
    EXPECT_EQ(shown, std::string(c_cryo) + c_rig + c.viper);
    t.ExpectKeptAfterRestart(shown);
  }
}

// The buttons every part editor shares, by their shared number; null for another screen.
CAreaButtonSoft* SharedButton(CArea2& screen, unsigned int shared) {
  if (auto* ranges = dynamic_cast<CAreaPartBase*>(&screen)) return ranges->GetButton(static_cast<CAreaPartBase::TButton>(shared));
  if (auto* slotted = dynamic_cast<CAreaPartSlotted*>(&screen))
    return slotted->GetButton(static_cast<CAreaPartSlotted::TButton>(shared));
  if (auto* colour = dynamic_cast<CAreaPartColour*>(&screen)) return colour->GetButton(static_cast<CAreaPartColour::TButton>(shared));
  return nullptr;
}
CAreaGrid* MainGrid(CArea2& screen) {
  if (auto* ranges = dynamic_cast<CAreaPartBase*>(&screen)) return ranges->GetRangesGrid();
  if (auto* slotted = dynamic_cast<CAreaPartSlotted*>(&screen)) return slotted->GetSlotGrid();
  if (auto* colour = dynamic_cast<CAreaPartColour*>(&screen)) return colour->GetSlotsGrid();
  return nullptr;
}

// Rows chosen in the editor of one of Rig's parts: the editor of the next part of that kind starts
// with nothing chosen, and none of its commands reaches either part.
TEST(ShownObjectTest, RangesAndSlotsChosenInOnePartAreNeverActedOnFromAnothersEditor) {
  struct Case {
    const char* editor;
    TView view;
    unsigned int first;  // rows of Rig's parts grid
    unsigned int second;
    bool two_rows;  // both rows of the first part chosen, else its first
  };
  const Case cases[] = {
      {"range editor", VIEW_PART, 0, 1, true},
      {"slotted editor", VIEW_PART_SLOTTED, 2, 3, false},
      {"colour editor", VIEW_PART_COLOUR, 4, 5, false},
  };
  using E = CAreaPartEditor;
  const std::vector<std::pair<const char*, std::function<void(Driver&)>>> actions = {
      {"copy and paste",
       [](Driver& t) {
         t.Screens().UserEvent(5);
         EXPECT_EQ(t.Proxy().GetClipboard()->GetCount(), 0u);
         t.Screens().UserEvent(6);
       }},
      {"cut", [](Driver& t) { t.Screens().UserEvent(4); }},
      {"Change", [](Driver& t) {
         t.Screens().Key(SDLK_RETURN);
         t.Screens().Tick();
         t.Screens().Key(SDLK_RETURN);
       }},
      {"Flip", [](Driver& t) { t.Screens().Key(SDLK_f); }},
      {"Delete", [](Driver& t) { t.Screens().Key(SDLK_DELETE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor);
    Driver t;
    ASSERT_TRUE(t.Start());
    t.Edit("Shop", "Rig");
    CArea2& first = t.EditPart(c.first);
    ASSERT_EQ(t.Main().GetView(), c.view);
    t.ClickRow(*MainGrid(first), 0);
    if (c.two_rows) t.ClickRow(*MainGrid(first), 1, true);
    ASSERT_TRUE(SharedButton(first, E::SHARED_CHANGE)->GetEnabled());
    t.Press(*SharedButton(first, E::SHARED_CLOSE));

    CArea2& second = t.EditPart(c.second);
    ASSERT_EQ(t.Main().GetView(), c.view);
    EXPECT_EQ(Driver::Lit(*MainGrid(second)), "");
    EXPECT_EQ(MainGrid(second)->GetSelectionRect().GetWidth(), 0) << "no cell frame of the other part";
    for (unsigned int shared : {E::SHARED_CHANGE, E::SHARED_FLIP, E::SHARED_UP, E::SHARED_DOWN})
      EXPECT_FALSE(SharedButton(second, shared)->GetEnabled()) << shared;
    CPrxPersModel& rig = *t.browser.Manager().GetItemUser("Shop")->GetItem("Rig");
    const CDigest before = rig.GetDigest();
    const std::size_t undos = t.Proxy().GetCountUndo();
    for (const auto& [what, act] : actions) {
      SCOPED_TRACE(what);
      act(t);
      t.browser.Settle();
      EXPECT_EQ(t.Screens().PopupClass(), "");
      EXPECT_EQ(t.Proxy().GetCountUndo(), undos);
      EXPECT_EQ(rig.GetDigest(), before);
    }
    const std::string shown = t.Shown();
    EXPECT_EQ(shown, std::string(c_cryo) + c_rig + c_viper);
    t.ExpectKeptAfterRestart(shown);
  }
}

// Properties of a model of one manufacturer, then another manufacturer chosen: the browser offers
// no model's properties until one of its own is chosen, and the screen then edits that one.
TEST(ShownObjectTest, ThePropertiesScreenEditsTheModelChosenAndNoOther) {
  Driver t;
  ASSERT_TRUE(t.Start());
  t.Choose("Shop", "Cryo");
  t.browser.Press(B::BUTTON_PROPERTIES);
  ASSERT_EQ(t.Main().GetView(), VIEW_PROPERTIES);
  EXPECT_EQ(t.Properties().GetModel()->GetLabel(), "Cryo");
  t.Press(*t.Properties().GetCloseButton());

  t.browser.ClickRow(B::GRID_USER_MANUFACTURERS, static_cast<unsigned int>(t.browser.RowOf(B::GRID_USER_MANUFACTURERS, "Mine")));
  EXPECT_EQ(t.Proxy().GetSelectionUserModel()->GetCount(), 0u) << "Cryo is not Mine's";
  for (B::TButton button : {B::BUTTON_PROPERTIES, B::BUTTON_EDIT, B::BUTTON_RENAME_MODEL, B::BUTTON_CHANGE_LOG})
    EXPECT_FALSE(t.browser.Browser().GetButton(button)->GetEnabled()) << button;
  t.browser.Press(B::BUTTON_PROPERTIES);
  EXPECT_EQ(t.Main().GetView(), VIEW_MANAGER);

  // One of Mine's models: its properties, and a pan given to it alone.
  t.browser.ClickRow(B::GRID_USER_MODELS, 0);
  t.browser.Press(B::BUTTON_PROPERTIES);
  ASSERT_EQ(t.Main().GetView(), VIEW_PROPERTIES);
  ASSERT_EQ(t.Properties().GetModel()->GetLabel(), "Custom Spot");
  t.Press(*t.Properties().GetChangePan());
  ASSERT_EQ(t.Screens().PopupClass(), "CDialogUnsigned");
  for (int key : {SDLK_2, SDLK_7, SDLK_0}) t.Screens().Key(key);
  t.browser.Key(SDLK_RETURN);
  EXPECT_EQ(t.Properties().GetPan()->GetText(), "270");
  t.Press(*t.Properties().GetCloseButton());

  // Each model's pan as its properties screen shows it, kept by a new start.
  auto pans = [&t] {
    std::string pans;
    for (auto [manufacturer, model] : {std::pair{"Shop", "Cryo"}, std::pair{"Mine", "Custom Spot"}}) {
      t.Choose(manufacturer, model);
      t.browser.Press(B::BUTTON_PROPERTIES);
      pans += std::string(model) + " " + t.Properties().GetPan()->GetText() + ";";
      t.BackToTheBrowser();
    }
    return pans;
  };
  EXPECT_EQ(pans(), "Cryo 180;Custom Spot 270;");
  t.Screens().UserEvent(13);
  ASSERT_TRUE(t.browser.Restart());
  EXPECT_EQ(pans(), "Cryo 180;Custom Spot 270;");
}

// Every button a screen without its model still offers is off but Close; keys and clipboard events
// do nothing.
class GoneDriver : public Driver {
 public:
  void ExpectNothingEditable(TView view) {
    SCOPED_TRACE(view);
    CArea2& screen = *Main().GetScreen(view);
    if (view == VIEW_MODEL) {
      EXPECT_EQ(Editor().GetModel(), nullptr);
      EXPECT_EQ(Editor().GetGridParts()->GetRows(), 0u);
      EXPECT_EQ(Enabled(), "00000010000000") << "Close alone";
      for (int key : {SDLK_INSERT, SDLK_DELETE, SDLK_F2, SDLK_RETURN}) Screens().Key(key);
    } else if (view == VIEW_PROPERTIES) {
      EXPECT_EQ(Properties().GetModel(), nullptr);
      for (CAreaButtonSoft* change : {Properties().GetChangeAlias(), Properties().GetChangePan(), Properties().GetChangeTilt(),
                                      Properties().GetChangeWidth(), Properties().GetChangeMapping()})
        EXPECT_FALSE(change->GetEnabled());
      Screens().Key(SDLK_F2);
    } else {
      EXPECT_EQ(dynamic_cast<CAreaPartEditor&>(screen).GetPart(), nullptr);
      for (unsigned int shared = 0; shared < CAreaPartEditor::SHARED_COUNT; ++shared)
        EXPECT_EQ(SharedButton(screen, shared)->GetEnabled(), shared == CAreaPartEditor::SHARED_CLOSE) << shared;
      for (int key : {SDLK_INSERT, SDLK_DELETE, SDLK_RETURN, SDLK_f}) Screens().Key(key);
    }
    for (int event : {4, 6}) Screens().UserEvent(event);
    browser.Settle();
    EXPECT_EQ(Screens().PopupClass(), "");
  }
};

// The screens shown on a model when the model goes from under them, each offering nothing to edit,
// top first; Close then leads back to the browser.
TEST(ShownObjectTest, AScreenWhoseModelGoesOffersNothingAndNoCommandReachesIt) {
  struct GoneCase {
    const char* what;
    // Makes the model (or takes it back) and opens its screens; the history step then takes it.
    std::function<void(Driver&)> open;
    CAreaMain::TButton step;
    std::vector<TView> views;
    bool viper_removed;  // what the Shop shows at the end
  };
  const GoneCase cases[] = {
      {"a pasted model, its paste undone in its editor",
       [](Driver& t) {
         t.Choose("Shop", "Viper");
         t.browser.UserEvent(5);
         t.browser.UserEvent(6);
         t.Edit("Shop", "Viper - Copy");
       },
       CAreaMain::BUTTON_UNDO, {VIEW_MODEL}, false},
      {"an added model, its creation undone from its properties",
       [](Driver& t) {
         t.Choose("Shop", "Viper");
         t.browser.Press(B::BUTTON_ADD_MODEL);
         t.browser.Key(SDLK_ESCAPE);
         t.Edit("Shop", "Model01");
         t.Press(t.EditorButton(MB::BUTTON_PROPERTIES));
       },
       CAreaMain::BUTTON_UNDO, {VIEW_MODEL, VIEW_PROPERTIES}, false},
      {"a model removed again by redo from its part's editor",
       [](Driver& t) {
         t.Choose("Shop", "Viper");
         t.browser.Press(B::BUTTON_REMOVE_MODEL);
         t.browser.Key(SDLK_RETURN);
         t.PressToolbar(CAreaMain::BUTTON_UNDO);
         CAreaModel& viper = t.Edit("Shop", "Viper");
         t.ClickRow(*viper.GetGridMode(), 1);
         t.EditPart(0);
       },
       CAreaMain::BUTTON_REDO, {VIEW_MODEL, VIEW_PART}, true},
      {"a model of a pasted manufacturer, the paste undone from its part's editor",
       [](Driver& t) {
         t.Choose("Shop", "Viper");
         t.browser.ClickRow(B::GRID_USER_MANUFACTURERS,
                            static_cast<unsigned int>(t.browser.RowOf(B::GRID_USER_MANUFACTURERS, "Shop")));
         t.browser.UserEvent(5);
         t.browser.UserEvent(6);
         t.Edit("Shop - Copy", "Rig");
         t.EditPart(2);
       },
       CAreaMain::BUTTON_UNDO, {VIEW_MODEL, VIEW_PART_SLOTTED}, false},
  };
  for (const GoneCase& c : cases) {
    SCOPED_TRACE(c.what);
    GoneDriver t;
    ASSERT_TRUE(t.Start());
    c.open(t);
    ASSERT_EQ(t.Main().GetViews(), c.views);
    t.PressToolbar(c.step);
    const std::size_t undos = t.Proxy().GetCountUndo();
    const std::size_t redos = t.Proxy().GetCountRedo();
    for (auto view = c.views.rbegin(); view != c.views.rend(); ++view) {
      ASSERT_EQ(t.Main().GetView(), *view);
      t.ExpectNothingEditable(*view);
      EXPECT_EQ(t.Proxy().GetCountUndo(), undos);
      EXPECT_EQ(t.Proxy().GetCountRedo(), redos);
      EXPECT_TRUE(t.Screens().Key(SDLK_ESCAPE));
      t.browser.Settle();
    }
    EXPECT_EQ(t.Main().GetView(), VIEW_MANAGER);
    EXPECT_EQ(t.browser.UserRows(), (std::vector<std::string>{"Mine", "Shop"}));
    const std::string shown = t.Shown();
    EXPECT_EQ(shown, std::string(c_cryo) + c_rig + (c.viper_removed ? "" : c_viper));
    t.ExpectKeptAfterRestart(shown);
  }
}

}  // namespace
