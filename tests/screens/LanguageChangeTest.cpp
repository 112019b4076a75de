// A change of language over the real main screen: the user's own labels stay as typed in every
// language while the program's words around them follow it, and a change made through the options
// screen with a dialog open relabels that dialog and every screen of the stack, and the frame that
// shows the dialog again draws the screen behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/LanguageManager.h"
#include "core/Files.h"
#include "dialogs/DialogMessage.h"
#include "dialogs/DialogRename.h"
#include "dialogs/Phrases.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxSelectionPersManufacturer.h"
#include "proxy/PrxSelectionPersMode.h"
#include "proxy/PrxSelectionPersSub.h"
#include "screens/AreaDiagram.h"
#include "screens/AreaDiagramMode.h"
#include "screens/AreaDiagramSub.h"
#include "screens/AreaMain.h"
#include "screens/AreaManager.h"
#include "screens/AreaModel.h"
#include "screens/AreaOptions.h"
#include "screens/AreaProperties.h"
#include "tests/screens/ScreenTest.h"
#include "tests/support/ScreenHarness.h"
#include "tests/support/SelectionHelpers.h"
#include "ui/AreaButton.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaGrid.h"
#include "ui/AreaLabel.h"

namespace language_change_test {

using screens_test::GridRowPoint;
using support::ScreenHarness;

// Labels the user typed that are phrases of the language files: "Default" is "Standard" in
// Deutsch, "Options" is "Optionen", "Close" is "Schließen".
const char c_library[] = R"(<?xml version="1.0"?>
<personalities><manufacturer label="Options" revision="1">
  <model label="Default"><part type="Dimmer"><range function="Control" offset="0">0,255</range></part>
    <mode label="Default"><sub><part type="Zoom"><range function="Control" offset="1">0,255</range></part></sub></mode>
    <mode label="Options"/></model>
  <model label="Close"/>
</manufacturer></personalities>
)";

// A language of the test's own, whose word for "Sub" differs from the English one.
const char c_pseudo[] = "<show><languages><language label=\"Pseudo\">"
                        "<phrase ref=\"Default\">Vorgabe</phrase><phrase ref=\"Sub\">Teilblock</phrase>"
                        "</language></languages></show>";

class LanguageChangeTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(installed.common.Path() / "Languages" / "User");
    ASSERT_TRUE(files::WriteAtomic(installed.common.Path() / "Languages" / "User" / "Pseudo.xml", c_pseudo));
    installed.languages.Load();
    screens.Pump().Lay("Personalities", "Options.xml", c_library, true);
    ASSERT_TRUE(screens.Start());
    Manufacturer().Load();
    ASSERT_TRUE(screens.Settle());
    ASSERT_EQ(Manufacturer().GetCount(), 2u);
    Options().UpdateControls();
  }

  CPrxPersManufacturer& Manufacturer() { return *screens.Proxy().GetPersonalityManager()->GetItemUser("Options"); }
  CPrxPersModel& Model(const std::string& label) { return *Manufacturer().GetItem(label); }
  CAreaMain& Main() { return screens.Main(); }
  CAreaOptions& Options() { return *dynamic_cast<CAreaOptions*>(Main().GetScreen(VIEW_OPTIONS)); }
  CAreaModel& Editor() { return *dynamic_cast<CAreaModel*>(Main().GetScreen(VIEW_MODEL)); }
  CAreaManager& Browser() { return *dynamic_cast<CAreaManager*>(Main().GetScreen(VIEW_MANAGER)); }
  CAreaProperties& Properties() { return *dynamic_cast<CAreaProperties*>(Main().GetScreen(VIEW_PROPERTIES)); }

  // The model chosen as the browser chooses it, with its first mode,
  // then the view shown and its diagram built.
  void Show(TView view, CPrxPersModel& model) {
    support::ChooseModel(screens.Proxy(), &model);
    CPrxPersMode* mode = model.GetCountMode() ? model.GetItemMode(0u) : nullptr;
    screens.Proxy().GetSelectionMode()->Set(mode, false);
    screens.Proxy().GetSelectionSub()->Set(nullptr, false);
    if (view != VIEW_MANAGER) Main().AddView(view);
    ASSERT_TRUE(screens.Settle());
    for (int tick = 0; tick < 100 && Main().GetScreen(view)->GetTimerWanted(); ++tick) screens.Tick();
    screens.PaintAll();
  }

  // As the user changes it: the options gear (over whatever is open), the language's row, the gear
  // again; then the answer of the stored option.
  void ChooseLanguage(const std::string& label) {
    screens.Click(*Main().GetButton(CAreaMain::BUTTON_OPTIONS));
    ASSERT_EQ(Main().GetView(), VIEW_OPTIONS);
    screens.Frame();
    CAreaGrid& grid = *Options().GetGridLanguage();
    unsigned int row = 0;
    while (row < grid.GetRows() && ScreenHarness::CellText(grid, 0, row) != label) ++row;
    ASSERT_LT(row, grid.GetRows()) << label;
    screens.Click(GridRowPoint(grid, row));
    ASSERT_EQ(installed.languages.GetSelected(), label);
    // The choice is an edit: input waits for its answer.
    ASSERT_TRUE(screens.Settle());
    screens.Click(*Main().GetButton(CAreaMain::BUTTON_OPTIONS));
    ASSERT_NE(Main().GetView(), VIEW_OPTIONS);
    ASSERT_TRUE(screens.Settle());
  }

  // Ctrl+Z or Ctrl+Y as the frame hands it to the main screen, and its answers.
  void UndoOrRedo(bool undo) {
    screens.UserEvent(undo ? 8 : 9);
    ASSERT_TRUE(screens.Settle());
  }

  // What the user sees of the language, and what the program keeps of it, agree: the language
  // manager's selection, the row the options screen highlights, the options mirror, and the words
  // of the screens, shown and hidden.
  void ExpectLanguage(const std::string& label) {
    EXPECT_EQ(installed.languages.GetSelected(), label);
    EXPECT_EQ(screens.Proxy().GetOptions()->GetLanguage(), label);
    const std::vector<std::string> rows = screens_test::GridRows(*Options().GetGridLanguage());
    EXPECT_NE(std::find(rows.begin(), rows.end(), label + "*"), rows.end()) << testing::PrintToString(rows);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const std::string& row) { return row.ends_with("*"); }), 1);
    const bool german = label == "Deutsch";
    const std::string rename = german ? "Umbenennen" : "Rename";
    EXPECT_EQ(Browser().GetButton(CAreaManager::BUTTON_RENAME_MANUFACTURER)->GetLabel(), rename);
    EXPECT_EQ(Editor().GetButton(CAreaModel::BUTTON_RENAME)->GetLabel(), rename);
    EXPECT_EQ(Options().GetCaption()->GetLabel(), german ? "OPTIONEN" : "OPTIONS");
  }

  // The texts an area and everything visible inside it show: buttons, caption bars and labels.
  static void Texts(const CArea2& area, std::vector<std::string>& texts) {
    if (!area.GetVisible()) return;
    if (const auto* button = dynamic_cast<const CAreaButton*>(&area)) texts.push_back(button->GetLabel());
    if (const auto* bar = dynamic_cast<const CAreaCaptionBar*>(&area)) texts.push_back(bar->GetLabel());
    if (const auto* label = dynamic_cast<const CAreaLabel*>(&area)) texts.push_back(label->GetLabel());
    for (unsigned int i = 0; i < area.GetCountArea(); ++i) Texts(*area.GetItemArea(i), texts);
  }
  static std::vector<std::string> Texts(const CArea2& area) {
    std::vector<std::string> texts;
    Texts(area, texts);
    return texts;
  }

  // The first button inside the area with that label.
  static CAreaButton* ButtonLabelled(const CArea2& area, const std::string& label) {
    for (unsigned int i = 0; i < area.GetCountArea(); ++i) {
      CArea2* child = area.GetItemArea(i);
      if (auto* button = dynamic_cast<CAreaButton*>(child); button && button->GetLabel() == label) return button;
      if (CAreaButton* inner = ButtonLabelled(*child, label)) return inner;
    }
    return nullptr;
  }

  // The window's pixels in the rectangle but outside the hole, row by row.
  std::vector<CColour8> PixelsAround(const CRect& rect, const CRect& hole) {
    std::vector<CColour8> pixels;
    for (int y = rect.GetTop(); y < rect.GetTop() + rect.GetHeight(); ++y)
      for (int x = rect.GetLeft(); x < rect.GetLeft() + rect.GetWidth(); ++x)
        if (!hole.Contains(CPoint(x, y))) pixels.push_back(screens.Pixel(x, y));
    return pixels;
  }
  static std::size_t Differing(const std::vector<CColour8>& one, const std::vector<CColour8>& other) {
    std::size_t differing = one.size() > other.size() ? one.size() - other.size() : other.size() - one.size();
    for (std::size_t i = 0; i < std::min(one.size(), other.size()); ++i) differing += !(one[i] == other[i]);
    return differing;
  }
  static CRect WindowRect(const CArea2& area) {
    const CPoint origin = ScreenHarness::Origin(area);
    CRect rect;
    rect.Init(origin.GetX(), origin.GetY(), static_cast<int>(area.GetWidth()), static_cast<int>(area.GetHeight()));
    return rect;
  }

  screens_test::InstalledLanguages installed;
  ScreenHarness screens;
};

// Wherever the editor shows the user's label, it is the label as typed; the program's word before
// a sub's number follows the language. A model without modes gives its own label to its row.
TEST_F(LanguageChangeTest, TheUsersLabelsStayAsTypedAndTheProgramsWordsAroundThemFollowTheLanguage) {
  Show(VIEW_MODEL, Model("Default"));
  struct Case {
    const char* language;
    const char* sub_word;
  } cases[] = {{"Deutsch", "Sub"}, {"Pseudo", "Teilblock"}, {"English", "Sub"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ChooseLanguage(c.language);
    ASSERT_EQ(Main().GetView(), VIEW_MODEL);
    EXPECT_EQ(CApp::Translate("Default"), std::string(c.language) == "Deutsch"  ? "Standard"
                                          : std::string(c.language) == "Pseudo" ? "Vorgabe"
                                                                                : "Default")
        << "the label is a phrase of the language";
    const CAreaDiagram& diagram = *Editor().GetDiagram();
    ASSERT_EQ(diagram.GetCountRow(), 2u);
    EXPECT_EQ(diagram.GetRow(0)->GetCaptionBar()->GetLabel(), "Default");
    EXPECT_EQ(diagram.GetRow(1)->GetCaptionBar()->GetLabel(), "Options");
    ASSERT_EQ(diagram.GetRow(0)->GetSubs().size(), 1u);
    EXPECT_EQ(diagram.GetRow(0)->GetSubs()[0]->GetCaptionBar()->GetLabel(), std::string(c.sub_word) + " 1");
    // The mode list says the same.
    EXPECT_EQ(ScreenHarness::CellText(*Editor().GetGridMode(), 0, 1), "Default");
  }

  Main().PopView();
  Show(VIEW_MODEL, Model("Close"));
  ChooseLanguage("Deutsch");
  ASSERT_EQ(Editor().GetDiagram()->GetCountRow(), 1u);
  EXPECT_EQ(Editor().GetDiagram()->GetRow(0)->GetCaptionBar()->GetLabel(), "Close");
}

// Ctrl+Z and Ctrl+Y take the language back and forth as the choice does, in one step each: the
// screens relabel at once, and the options file and the next start agree with what was shown last.
TEST_F(LanguageChangeTest, UndoAndRedoOfALanguageChangeShowTheLanguageTheyPutBack) {
  Show(VIEW_MANAGER, Model("Default"));
  ChooseLanguage("Deutsch");
  ExpectLanguage("Deutsch");
  const std::size_t undos = screens.Proxy().GetCountUndo();
  for (const bool undo : {true, false, true}) {
    SCOPED_TRACE(undo ? "undo" : "redo");
    UndoOrRedo(undo);
    ExpectLanguage(undo ? "English" : "Deutsch");
    EXPECT_EQ(screens.Proxy().GetCountUndo(), undo ? undos - 1 : undos) << "the change is one step";
  }

  // The file keeps what was shown last, and the next start selects it, whatever was selected.
  UndoOrRedo(false);
  installed.languages.SetSelected("Pseudo");
  ASSERT_TRUE(screens.Restart());
  std::string stored;
  ASSERT_TRUE(files::ReadAll(std::filesystem::path(CApp::GetPathApplicationData()) / "options.xml", stored));
  EXPECT_NE(stored.find("<language>Deutsch</language>"), std::string::npos) << stored;
  ExpectLanguage("Deutsch");
}

struct DialogCase {
  const char* name;
  TView view;
  const char* model;
  std::function<void(LanguageChangeTest&)> open;
  // Words of the dialog in Deutsch.
  std::vector<std::string> german;
};

class LanguageChangeWithDialog : public LanguageChangeTest, public testing::WithParamInterface<DialogCase> {
 public:
  using LanguageChangeTest::Browser;
  using LanguageChangeTest::ButtonLabelled;
  using LanguageChangeTest::Editor;
  using LanguageChangeTest::Properties;
  using LanguageChangeTest::screens;
};

// The dialog and the screen in German after the change are what they are when opened in German;
// the frame that shows the dialog again draws everything the screen shows around it.
TEST_P(LanguageChangeWithDialog, RelabelsTheDialogAndEveryScreenAndDrawsTheScreenBehind) {
  const DialogCase& c = GetParam();
  Show(c.view, Model(c.model));
  CArea2& screen = *Main().GetScreen(c.view);
  c.open(*this);
  ASSERT_TRUE(screens.Settle());
  CArea2* dialog = screen.GetPopup();
  ASSERT_NE(dialog, nullptr);
  screens.Frame();
  const std::vector<std::string> english = Texts(*dialog);

  ChooseLanguage("Deutsch");
  ASSERT_EQ(Main().GetView(), c.view);
  ASSERT_EQ(screen.GetPopup(), dialog) << "the dialog stays open through the change";
  const std::vector<std::string> relabelled = Texts(*dialog);
  EXPECT_NE(relabelled, english);
  for (const std::string& word : c.german)
    EXPECT_NE(std::find(relabelled.begin(), relabelled.end(), word), relabelled.end()) << word;
  // The screens of the stack below the options, and the hidden ones, speak German too.
  EXPECT_EQ(Editor().GetButton(CAreaModel::BUTTON_RENAME)->GetLabel(), "Umbenennen");
  EXPECT_EQ(Browser().GetButton(CAreaManager::BUTTON_RENAME_MANUFACTURER)->GetLabel(), "Umbenennen");
  EXPECT_EQ(Properties().GetChangeAlias()->GetLabel(), "Ändern");
  EXPECT_EQ(Properties().GetWidthField()->GetText(), "Automatisch") << "a value the screen words itself";

  // What the next frame shows around the dialog is what a whole repaint shows with it open, and
  // that is the screen's own picture, not the main screen's background where it stands.
  ASSERT_TRUE(screens.Frame());
  const CRect hole = WindowRect(*dialog);
  const CRect around = WindowRect(screen);
  const std::vector<CColour8> behind = PixelsAround(around, hole);
  screens.PaintAll();
  EXPECT_EQ(Differing(behind, PixelsAround(around, hole)), 0u) << "pixels the frame left undrawn";
  screen.SetVisible(false);
  screens.PaintAll();
  const std::size_t drawn = Differing(behind, PixelsAround(around, hole));
  screen.SetVisible(true);
  EXPECT_GT(drawn, behind.size() / 2) << "the screen behind the dialog is not drawn";
  screen.RemoveArea(dialog);
  screens.Tick();

  // The same dialog opened in German shows the same texts.
  c.open(*this);
  ASSERT_TRUE(screens.Settle());
  ASSERT_NE(screen.GetPopup(), nullptr);
  EXPECT_EQ(Texts(*screen.GetPopup()), relabelled);
}

const DialogCase c_dialogs[] = {
    {"RenameOverTheModelEditor", VIEW_MODEL, "Default",
     [](LanguageChangeTest& t) {
       auto& test = static_cast<LanguageChangeWithDialog&>(t);
       test.screens.Click(*test.Editor().GetButton(CAreaModel::BUTTON_RENAME));
       // Emptied, so that its refusal line shows too.
       test.screens.Settle();
       test.screens.Click(*LanguageChangeWithDialog::ButtonLabelled(*test.Editor().GetDialogRename(), "X"));
     },
     {"MODUS UMBENENNEN", "Neue Bezeichnung", "Abbrechen", "Ungültige Bezeichnung"}},
    {"NumberOverTheModelEditor", VIEW_MODEL, "Default",
     [](LanguageChangeTest& t) {
       auto& test = static_cast<LanguageChangeWithDialog&>(t);
       // A long click asks how many subs to add.
       CAreaButtonSoft& add = *test.Editor().GetButton(CAreaModel::BUTTON_SUB_ADD);
       test.screens.Hold(add, CAreaButton::c_long_click_time + 0.1f);
       test.screens.Release(add);
     },
     {"WERT FESTLEGEN", "Abbrechen"}},
    {"RemoveManufacturerOverTheBrowser", VIEW_MANAGER, "Default",
     [](LanguageChangeTest& t) {
       auto& test = static_cast<LanguageChangeWithDialog&>(t);
       test.screens.Click(*test.Browser().GetButton(CAreaManager::BUTTON_REMOVE_MANUFACTURER));
     },
     {"Hersteller entfernen?", "Sind Sie sicher?"}},
    // A message whose line the screen composes of the program's words and a file's name, as the
    // browser tells of a manufacturer it could not read.
    {"ComposedMessageOverTheBrowser", VIEW_MANAGER, "Default",
     [](LanguageChangeTest& t) {
       auto& test = static_cast<LanguageChangeWithDialog&>(t);
       auto* message = new CDialogMessage(&test.Browser());
       message->SetLabel("Not read", true);
       message->ComposeMessage1([] { return phrases::Compose(TPhrase::CouldNotRead, {"Options.xml", "gone"}); });
       message->SetMessage2("Its models are not shown; its file stays as it is.", true);
       test.Browser().AddPopup(message, false);
     },
     {"NICHT GELESEN", "Nicht lesbar \"Options.xml\": gone", "Modelle nicht angezeigt; die Datei bleibt unverändert."}},
    {"UploadNotesOverTheBrowser", VIEW_MANAGER, "Default",
     [](LanguageChangeTest& t) {
       auto& test = static_cast<LanguageChangeWithDialog&>(t);
       test.screens.Click(*test.Browser().GetButton(CAreaManager::BUTTON_SEND));
     },
     {"ÄNDERUNGSNOTIZEN", "Senden", "Abbrechen", "Benutzername: Anonym"}},
    {"AliasTextOverTheProperties", VIEW_PROPERTIES, "Default",
     [](LanguageChangeTest& t) {
       auto& test = static_cast<LanguageChangeWithDialog&>(t);
       test.screens.Click(*test.Properties().GetChangeAlias());
     },
     {"Abbrechen"}},
};

// An undo and a redo of the change relabel the dialog open over the screen as the change did: it
// shows what it showed before the change, and then what it showed after it.
TEST_P(LanguageChangeWithDialog, UndoAndRedoOfTheChangeRelabelTheOpenDialog) {
  const DialogCase& c = GetParam();
  Show(c.view, Model(c.model));
  CArea2& screen = *Main().GetScreen(c.view);
  c.open(*this);
  ASSERT_TRUE(screens.Settle());
  CArea2* dialog = screen.GetPopup();
  ASSERT_NE(dialog, nullptr);
  const std::vector<std::string> english = Texts(*dialog);
  ChooseLanguage("Deutsch");
  const std::vector<std::string> german = Texts(*dialog);
  ASSERT_NE(german, english);
  for (const bool undo : {true, false}) {
    SCOPED_TRACE(undo ? "undo" : "redo");
    UndoOrRedo(undo);
    ASSERT_EQ(screen.GetPopup(), dialog) << "the dialog stays open";
    EXPECT_EQ(Texts(*dialog), undo ? english : german);
    ExpectLanguage(undo ? "English" : "Deutsch");
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, LanguageChangeWithDialog, testing::ValuesIn(c_dialogs),
                         [](const testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace language_change_test
