// Every text the screens and dialogs hand to the translator, recorded while each screen and dialog
// is opened, painted and its buttons pressed in each shipped language, is a phrase of every shipped
// language file; and the second language really translates its phrases.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/Language.h"
#include "app/LanguageManager.h"
#include "app/UploadError.h"
#include "core/Attribute.h"
#include "core/Files.h"
#include "dialogs/DialogChangeLog.h"
#include "dialogs/DialogDurationSwitch.h"
#include "dialogs/DialogGobo.h"
#include "dialogs/DialogMatrixMapping.h"
#include "dialogs/DialogMessage.h"
#include "dialogs/DialogMultiSlot.h"
#include "dialogs/DialogNotification.h"
#include "dialogs/DialogPower.h"
#include "dialogs/DialogPrism.h"
#include "dialogs/DialogProgrammerColour.h"
#include "dialogs/DialogProgress.h"
#include "dialogs/DialogRange.h"
#include "dialogs/DialogRename.h"
#include "dialogs/DialogSelectPart.h"
#include "dialogs/DialogString.h"
#include "dialogs/DialogUnsigned.h"
#include "dialogs/DialogUpload.h"
#include "proxy/PrxColourManager.h"
#include "proxy/PrxOptions.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersManufacturer.h"
#include "proxy/PrxSelectionPersMode.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/PrxSelectionPersSub.h"
#include "proxy/PrxSelectionPersWheel.h"
#include "screens/AreaMain.h"
#include "tests/screens/ScreenTest.h"
#include "tests/support/ScreenHarness.h"
#include "tests/support/TempDir.h"
#include "ui/AreaButton.h"
#include "ui/AreaGrid.h"

namespace {

namespace fs = std::filesystem;

fs::path ShippedResources() { return fs::path(BRAKFELD_SOURCE_DIR) / "resources"; }

// Phrases the second language spells as English does: names, units, abbreviations, and a label with its reason.
const std::set<std::string> c_same_in_both = {"Alias", "Gobo", "OK", "Ok", "Shake", "Sub", "Subs", "X", "\"%1\": %2"};

class CTextSet : public CTextRecorder {
 public:
  void Record(const std::string& text) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_texts.insert(text);
  }
  std::set<std::string> Texts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_texts;
  }

 private:
  mutable std::mutex m_mutex;
  std::set<std::string> m_texts;
};

// One shipped language file read on its own by the program's reader.
struct LanguageFile {
  fs::path path;
  support::TempDir common{"file"};
  CLanguageManager reader{true, common.Path() / "none", common.Path()};
  explicit LanguageFile(const fs::path& file) : path(file) { reader.LoadFile(file); }
};

std::vector<fs::path> ShippedFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(ShippedResources() / "languages"))
    if (entry.path().extension() == ".xml") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The labels of the shipped languages, as the program lists them.
std::vector<std::string> ShippedLabels() {
  std::vector<std::string> labels;
  support::TempDir common{"labels"};
  CLanguageManager shipped(true, ShippedResources(), common.Path());
  for (unsigned i = 0; i < shipped.GetCount(); ++i) labels.push_back(shipped.GetItem(i)->GetLabel());
  return labels;
}

// Texts the channel diagram passes through the translator that are the library's own data, not
// the program's: labels of the shown objects, part names and texts without a letter (channel
// numbers, symbols); each piece of a list joined by ", " is judged alone.
bool IsData(const std::string& text, const std::set<std::string>& labels) {
  auto piece_is_data = [&](const std::string& piece) {
    if (std::none_of(piece.begin(), piece.end(), [](unsigned char c) { return std::isalpha(c); })) return true;
    if (labels.count(piece)) return true;
    for (TPart part = 0; part <= part::Parked; ++part) {
      const std::string name = PartToString(part);
      if (piece == name) return true;
      // A labelled part is named "kind (label)".
      if (piece.rfind(name + " (", 0) == 0 && piece.back() == ')' &&
          labels.count(piece.substr(name.size() + 2, piece.size() - name.size() - 3)))
        return true;
    }
    return false;
  };
  for (std::size_t begin = 0;;) {
    const std::size_t end = text.find(", ", begin);
    if (!piece_is_data(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin))) return false;
    if (end == std::string::npos) return true;
    begin = end + 2;
  }
}

// Each recorded text that some shipped file lacks (as the translator looks it up, without the
// last-resort scan over every key), with the file it is missing from.
void ExpectInEveryFile(const std::set<std::string>& texts) {
  ASSERT_FALSE(texts.empty());
  for (const fs::path& path : ShippedFiles()) {
    LanguageFile file(path);
    ASSERT_EQ(file.reader.GetCount(), 1u) << path;
    const CLanguage& language = *file.reader.GetItem(0u);
    for (const std::string& text : texts)
      EXPECT_TRUE(language.Exists(text, true)) << '"' << text << "\" is not a phrase of " << path.filename();
  }
}

// A user manufacturer whose model has modes, subs, ranges and a part for each editor.
const char c_library[] = R"(<?xml version="1.0"?>
<personalities><manufacturer label="Texts" revision="1">
  <model label="Every Part">
    <part type="Custom" label="Pump"><range function="Control" offset="0">0,255</range></part>
    <part type="Lamp" time="2"><range function="On" offset="1">0,127</range><range function="Off" offset="1">128,255</range></part>
    <part type="Macro"><range function="On" offset="2">0,100</range></part>
    <part type="Colour Fix"><slot><colour value="0xFF0000">Red</colour><range function="On" offset="3">0,10</range></slot></part>
    <part type="Gobo"><slot><gobo>UNKNOWN_GOBO</gobo><range function="On" offset="4">0,9</range></slot></part>
    <part type="Prism"><slot><prism>3</prism><range function="On" offset="5">0,127</range></slot></part>
    <sub><part type="Dimmer"><range function="Control" offset="6">0,255</range></part></sub>
    <mode label="Basic"><part type="Shutter"><range function="On" offset="7">0,255</range></part><sub><part type="Zoom"/></sub></mode>
  </model>
</manufacturer></personalities>
)";

struct ScreenCase {
  const char* name;
  TView view;
  TPart part;
};

const ScreenCase c_screen_cases[] = {
    {"Browser", VIEW_MANAGER, part::Custom},         {"Options", VIEW_OPTIONS, part::Custom},
    {"ModelEditor", VIEW_MODEL, part::Custom},       {"Properties", VIEW_PROPERTIES, part::Custom},
    {"CustomPart", VIEW_PART, part::Custom},         {"TimedPart", VIEW_PART, part::Lamp},
    {"MacroPart", VIEW_PART_MACRO, part::Macro},     {"ColourPart", VIEW_PART_COLOUR, part::ColourFix},
    {"GoboPart", VIEW_PART_SLOTTED, part::Gobo},     {"PrismPart", VIEW_PART_SLOTTED, part::Prism},
};

// The shipped languages, installed as the program's, with one selected and every translation
// recorded; the real engine and main screen over the library above.
class TranslatedTexts {
 public:
  explicit TranslatedTexts(const std::string& language) : m_language(language) {
    m_installed.languages.SetSelected(language);
    m_installed.languages.SetRecorder(&m_recorded);
    screens.Pump().Lay("Personalities", "Texts.xml", c_library, true);
  }
  ~TranslatedTexts() { m_installed.languages.SetRecorder(nullptr); }

  bool Start() {
    if (!screens.Start()) return false;
    // As the options screen applies a choice: the options then relabel every screen.
    screens.Proxy().GetOptions()->SetLanguage(m_language);
    Manufacturer()->Load();
    if (CPrxPersManufacturer* factory = screens.Proxy().GetPersonalityManager()->GetItemFactory(0u)) factory->Load();
    return screens.Settle() && Model();
  }

  CPrxPersManufacturer* Manufacturer() { return screens.Proxy().GetPersonalityManager()->GetItemUser("Texts"); }
  CPrxPersModel* Model() { return Manufacturer() ? Manufacturer()->GetItem("Every Part") : nullptr; }
  CPrxPersWheel* Part(TPart kind) {
    CPrxPersModel* model = Model();
    for (unsigned i = 0; model && i < model->GetCountWheel(); ++i)
      if (model->GetItemWheel(i)->GetPart() == kind) return model->GetItemWheel(i);
    return nullptr;
  }

  // Every selection a screen reads set afresh (mirrors come back new after an undone removal),
  // then the screen shown and painted.
  void Show(const ScreenCase& screen) {
    CProxyBuilder& proxy = screens.Proxy();
    CPrxPersManager& manager = *proxy.GetPersonalityManager();
    CPrxPersManufacturer* factory = manager.GetItemFactory(0u);
    proxy.GetSelectionFactoryManufacturer()->Set(factory, false);
    proxy.GetSelectionFactoryModel()->Set(factory ? factory->GetItem(0u) : nullptr, false);
    proxy.GetSelectionUserManufacturer()->Set(Manufacturer(), false);
    CPrxPersModel* model = Model();
    proxy.GetSelectionUserModel()->Set(model, false);
    CPrxPersMode* mode = model ? model->GetItemMode(0u) : nullptr;
    proxy.GetSelectionMode()->Set(mode, false);
    proxy.GetSelectionSub()->Set(mode ? mode->GetItemSub(0u) : nullptr, false);
    proxy.GetSelectionWheel()->Set(Part(screen.part), false);
    screens.Main().SetView(screen.view);
    // Only the first showing waits for the engine and paints; later ones follow undone edits
    // that were already answered.
    if (!m_shown) {
      screens.Settle();
      screens.PaintAll();
      m_shown = true;
    }
    screens.Tick();
  }

  // The open popup painted, then closed as a user would (Escape), or taken away.
  void PaintAndClosePopup() {
    CArea2* popup = screens.Popup();
    if (!popup) return;
    opened.insert(popup->GetMyClassName());
    screens.PaintAll();
    screens.Key(SDLK_ESCAPE);
    screens.Tick();
    if (CArea2* left = screens.Popup()) left->GetParent()->RemoveArea(left);
  }

  // Every edit since the screen was shown taken back.
  void UndoAll() {
    if (!screens.Proxy().CanUndo()) return;
    while (screens.Proxy().CanUndo()) screens.Proxy().Undo();
    screens.Settle();
  }

  // Clicks, then holds, every visible enabled button of the screen; a dialog that opens is painted
  // and closed, every edit undone and the screen shown again.
  void PressEveryButton(const ScreenCase& screen) {
    const std::vector<CAreaButton*> buttons = Buttons(*screens.Main().GetScreen(screen.view));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      for (bool hold : {false, true}) {
        Show(screen);
        CAreaButton* button = Buttons(*screens.Main().GetScreen(screen.view))[i];
        if (!button->GetVisible() || !button->GetEnabled()) continue;
        if (hold) {
          screens.Hold(*button, CAreaButton::c_long_click_time + 0.1f);
          screens.Release(*button);
        } else {
          screens.Click(*button);
        }
        screens.Settle();
        PaintAndClosePopup();
        UndoAll();
      }
    }
  }

  // The screen's hold-to-close dialog, as the toolbar's exit button opens it.
  void ShowPowerDialog() {
    screens.Main().ShowPowerDialog(true);
    screens.Settle();
    if (screens.Popup()) opened.insert(screens.Popup()->GetMyClassName());
    screens.PaintAll();
    screens.Main().ShowPowerDialog(false);
    screens.Settle();
  }

  // What was handed to the translator, without the library's data.
  std::set<std::string> Recorded() {
    std::set<std::string> labels;
    if (CPrxPersModel* model = Model()) {
      labels.insert(model->GetLabel());
      for (unsigned i = 0; i < model->GetCountMode(); ++i) labels.insert(model->GetItemMode(i)->GetLabel());
      for (unsigned i = 0; i < model->GetCountWheel(); ++i) labels.insert(model->GetItemWheel(i)->GetLabel());
    }
    std::set<std::string> texts;
    for (const std::string& text : m_recorded.Texts())
      if (!IsData(text, labels)) texts.insert(text);
    return texts;
  }

  static std::vector<CAreaButton*> Buttons(CArea2& area) {
    std::vector<CAreaButton*> buttons;
    for (unsigned i = 0; i < area.GetCountArea(); ++i) {
      CArea2* child = area.GetItemArea(i);
      if (auto* button = dynamic_cast<CAreaButton*>(child)) buttons.push_back(button);
      for (CAreaButton* inner : Buttons(*child)) buttons.push_back(inner);
    }
    return buttons;
  }

  std::set<std::string> opened;

 private:
  std::string m_language;
  bool m_shown = false;
  CTextSet m_recorded;
  screens_test::InstalledLanguages m_installed;

 public:
  support::ScreenHarness screens;
};

class ScreenTexts : public testing::TestWithParam<std::tuple<std::string, ScreenCase>> {};

TEST_P(ScreenTexts, EveryTextShownIsAPhraseOfEveryLanguageFile) {
  const auto& [language, screen] = GetParam();
  TranslatedTexts texts(language);
  ASSERT_TRUE(texts.Start());
  texts.Show(screen);
  ASSERT_EQ(texts.screens.Main().GetView(), screen.view);
  texts.PressEveryButton(screen);
  texts.ShowPowerDialog();
  EXPECT_TRUE(texts.opened.count("CDialogPower"));
  ExpectInEveryFile(texts.Recorded());
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScreenTexts,
                         testing::Combine(testing::ValuesIn(ShippedLabels()), testing::ValuesIn(c_screen_cases)),
                         [](const testing::TestParamInfo<ScreenTexts::ParamType>& info) {
                           return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
                         });

// Every dialog of the program, opened on the browser with what it needs, including those no screen
// opens yet.
struct DialogCase {
  const char* name;
  std::function<CArea2*(TranslatedTexts&, CArea2*)> make;
};

const DialogCase c_dialogs[] = {
    {"ChangeLog", [](TranslatedTexts& t, CArea2* owner) { return new CDialogChangeLog(owner, t.Model()); }},
    {"DurationSwitch", [](TranslatedTexts&, CArea2* owner) { return new CDialogDurationSwitch(owner); }},
    {"Gobo", [](TranslatedTexts& t, CArea2* owner) { return new CDialogGobo(owner, &t.screens.Proxy()); }},
    {"MatrixMapping", [](TranslatedTexts&, CArea2* owner) { return new CDialogMatrixMapping(owner); }},
    {"Message", [](TranslatedTexts&, CArea2* owner) { return new CDialogMessage(owner); }},
    {"MultiSlot", [](TranslatedTexts&, CArea2* owner) { return new CDialogMultiSlot(owner); }},
    {"Notification", [](TranslatedTexts&, CArea2* owner) { return new CDialogNotification(owner); }},
    {"Power", [](TranslatedTexts&, CArea2* owner) { return new CDialogPower(owner); }},
    {"Prism", [](TranslatedTexts&, CArea2* owner) { return new CDialogPrism(owner); }},
    {"Colour", [](TranslatedTexts& t, CArea2* owner) { return new CDialogProgrammerColour(owner, &t.screens.Proxy()); }},
    {"Progress", [](TranslatedTexts&, CArea2* owner) { return new CDialogProgress(owner, "Uploading", true); }},
    {"Range", [](TranslatedTexts&, CArea2* owner) { return new CDialogRange(owner); }},
    {"RenameManufacturer", [](TranslatedTexts& t, CArea2* owner) { return new CDialogRename(owner, t.Manufacturer()); }},
    {"RenameModel", [](TranslatedTexts& t, CArea2* owner) { return new CDialogRename(owner, t.Model()); }},
    {"RenameMode",
     [](TranslatedTexts& t, CArea2* owner) {
       auto* dialog = new CDialogRename(owner, t.Model());
       dialog->SetMode(t.Model()->GetItemMode(0u));
       return dialog;
     }},
    {"RenameColourLibrary",
     [](TranslatedTexts& t, CArea2* owner) {
       CPrxColourManager* colours = t.screens.Proxy().GetColourManager();
       auto* dialog = new CDialogRename(owner, colours);
       dialog->SetColourLibrary(colours->GetItem(0u));
       return dialog;
     }},
    {"SelectPart", [](TranslatedTexts& t, CArea2* owner) { return new CDialogSelectPart(owner, &t.screens.Proxy()); }},
    {"String", [](TranslatedTexts&, CArea2* owner) { return new CDialogString(owner); }},
    {"Unsigned", [](TranslatedTexts&, CArea2* owner) { return new CDialogUnsigned(owner); }},
    {"Upload", [](TranslatedTexts& t, CArea2* owner) { return new CDialogUpload(owner, &t.screens.Proxy()); }},
};

class DialogTexts : public testing::TestWithParam<std::tuple<std::string, DialogCase>> {};

// Painted as opened, then opened anew for each of its buttons, which is pressed (a clear button
// empties the field, so the errors show too).
TEST_P(DialogTexts, EveryTextShownIsAPhraseOfEveryLanguageFile) {
  const auto& [language, dialog] = GetParam();
  TranslatedTexts texts(language);
  ASSERT_TRUE(texts.Start());
  const ScreenCase browser = c_screen_cases[0];
  texts.Show(browser);
  CArea2* owner = texts.screens.Main().GetScreen(VIEW_MANAGER);
  owner->AddPopup(dialog.make(texts, owner), false);
  const std::string name = owner->GetPopup()->GetMyClassName();
  const std::size_t buttons = TranslatedTexts::Buttons(*owner->GetPopup()).size();
  texts.PaintAndClosePopup();
  for (std::size_t b = 0; b < buttons; ++b) {
    texts.Show(browser);
    owner->AddPopup(dialog.make(texts, owner), false);
    CAreaButton* button = TranslatedTexts::Buttons(*owner->GetPopup())[b];
    if (button->GetVisible() && button->GetEnabled()) texts.screens.Click(*button);
    texts.screens.Settle();
    texts.PaintAndClosePopup();
    texts.UndoAll();
  }
  EXPECT_EQ(texts.opened, std::set<std::string>{name});
  std::set<std::string> recorded = texts.Recorded();
  // A failed upload is shown as the browser's message line.
  for (uint32_t error = 0; error < 16; ++error)
    if (const std::string line = UploadErrorToString(static_cast<TUploadError>(error)); !line.empty()) recorded.insert(line);
  ExpectInEveryFile(recorded);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DialogTexts,
                         testing::Combine(testing::ValuesIn(ShippedLabels()), testing::ValuesIn(c_dialogs)),
                         [](const testing::TestParamInfo<DialogTexts::ParamType>& info) {
                           return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
                         });

// Both files hold the same phrases, sorted by key, and the second language translates each one
// (differently from English, but for the few that both spell alike).
TEST(LanguageFiles, HoldTheSamePhrasesSortedAndTranslated) {
  std::vector<std::map<std::string, std::string>> tables;
  for (const fs::path& path : ShippedFiles()) {
    LanguageFile file(path);
    ASSERT_EQ(file.reader.GetCount(), 1u) << path;
    tables.push_back(file.reader.GetItem(0u)->GetPhrases());
    // In file order the keys ascend byte by byte, so a new phrase has one obvious place.
    std::string previous;
    std::string bytes;
    ASSERT_TRUE(files::ReadAll(path, bytes, CLanguageManager::c_max_file));
    for (std::size_t at = bytes.find("ref=\""); at != std::string::npos; at = bytes.find("ref=\"", at)) {
      at += 5;
      const std::string key = bytes.substr(at, bytes.find('"', at) - at);
      EXPECT_LT(previous, key) << path.filename();
      previous = key;
    }
  }
  ASSERT_EQ(tables.size(), 2u);
  support::TempDir common{"cross"};
  CLanguageManager both(true, ShippedResources(), common.Path());
  EXPECT_EQ(both.CrossCheck(), std::vector<std::string>{});
  const CLanguage* english = both.GetItem("English");
  ASSERT_NE(english, nullptr);
  for (unsigned i = 0; i < both.GetCount(); ++i) {
    const CLanguage* other = both.GetItem(i);
    if (other == english) continue;
    for (const auto& [key, translation] : other->GetPhrases()) {
      EXPECT_EQ(english->Translate(key), key) << "English changes " << key;
      if (c_same_in_both.count(key)) continue;
      EXPECT_NE(translation, key) << other->GetLabel() << " leaves \"" << key << "\" untranslated";
    }
  }
}

}  // namespace
