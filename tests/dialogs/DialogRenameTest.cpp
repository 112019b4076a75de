// The rename dialog over the real engine: its in-use checks read the mirrors the engine filled,
// and OK's edit is read back from the engine.
#include "dialogs/DialogRename.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/Files.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersModel.h"
#include "proxy/PrxColourItem.h"
#include "proxy/PrxColourLibrary.h"
#include "proxy/PrxColourManager.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/support/EnginePump.h"
#include "tests/support/TestWindow.h"

using namespace dialogs_test;

namespace {

// Two user manufacturers, the first with two models, the first of them with two modes; a factory
// manufacturer; two colour libraries.
const char c_mine[] = R"(<?xml version="1.0"?>
<personalities><manufacturer label="Mine" revision="1">
  <model label="Spot"><mode label="Basic"/><mode label="Full"/></model>
  <model label="Wash"/>
</manufacturer></personalities>)";
const char c_other[] = R"(<?xml version="1.0"?>
<personalities><manufacturer label="Other" revision="1"/></personalities>)";
const char c_acme[] = R"(<?xml version="1.0"?>
<personalities><manufacturer label="Acme" revision="1"><model label="Dim"/></manufacturer></personalities>)";
const char c_colours[] = R"(<show><libraries>
  <library label="Standard"><colour label="Red">0xFF0000</colour><colour label="Teal">0x008080</colour></library>
  <library label="Pastel"><colour label="Rose">0xFFC0CB</colour></library>
</libraries></show>)";

class DialogRenameTest : public DialogTest {
 protected:
  void SetUp() override {
    m_pump.Lay("Personalities", "Mine.xml", c_mine, true);
    m_pump.Lay("Personalities", "Other.xml", c_other, true);
    m_pump.Lay("Personalities", "Acme.xml", c_acme, false);
    m_pump.Lay("Colours", "A.xml", c_colours);
    ASSERT_TRUE(m_pump.Start());
    ASSERT_TRUE(m_pump.Settle());
    Manufacturer("Mine").Load();
    ASSERT_TRUE(m_pump.Settle());
    ASSERT_EQ(Manufacturer("Mine").GetCount(), 2u);
  }

  CPrxPersManager& Manager() { return *m_pump.Proxy().GetPersonalityManager(); }
  CPrxPersManufacturer& Manufacturer(const std::string& label, bool user = true) {
    return *Manager().GetItem(label, user);
  }
  CPrxPersModel& Spot() { return *Manufacturer("Mine").GetItem(0); }
  CPrxColourManager& Colours() { return *m_pump.Proxy().GetColourManager(); }

  // The dialog's field emptied with its clear button, then the keys.
  void Enter(CDialogRename& dialog, const std::string& keys) {
    Click(Button(dialog, "X"));
    Type(keys);
  }
  std::string Error(const CDialogRename& dialog) {
    const CAreaLabel& line = *Child<CAreaLabel>(dialog);
    return line.GetVisible() ? line.GetLabel() : "";
  }
  CAreaButtonSoft& Ok(const CDialogRename& dialog) { return Button(dialog, "Ok"); }
  // Once the engine has answered what was sent: the result the dialog closed with, or 0.
  TModalResult ClosedOnceAnswered() {
    EXPECT_TRUE(m_pump.Settle());
    return Closed();
  }
  CAreaEditField& Field(const CDialogRename& dialog) { return *Child<CAreaEditField>(dialog); }
  // The codes of the user events waiting in SDL's queue, taken from it.
  static std::vector<int> TakeUserEvents() {
    std::vector<int> codes;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT) > 0) codes.push_back(event.user.code);
    return codes;
  }

  support::EnginePump m_pump;
};

TEST_F(DialogRenameTest, ALabelIsRefusedWhenItCannotBeAFileNameOrItsContainerHasItAlready) {
  // What is renamed, and with which container the dialog is built.
  enum Edit { MANUFACTURER, MODEL, MODEL_FROM_OTHER, MODE, MODE_WITHOUT_MODEL, LIBRARY, COLOUR };
  const auto open = [this](Edit edit) {
    CDialogRename* dialog = edit == MODEL_FROM_OTHER ? Open<CDialogRename>(&Manufacturer("Other"))
                            : edit == MODE           ? Open<CDialogRename>(&Spot())
                            : edit >= LIBRARY        ? Open<CDialogRename>(&Colours())
                                                     : Open<CDialogRename>(&Manager());
    if (edit == MANUFACTURER) dialog->SetManufacturer(&Manufacturer("Mine"));
    if (edit == MODEL || edit == MODEL_FROM_OTHER) dialog->SetModel(&Spot());
    if (edit == MODE || edit == MODE_WITHOUT_MODEL) dialog->SetMode(Spot().GetItemMode(0));
    if (edit == LIBRARY) dialog->SetColourLibrary(Colours().GetItem(0));
    if (edit == COLOUR) dialog->SetColourItem(Colours().GetItem(0)->GetItem(0));
    return dialog;
  };
  const std::string sixty_four(64, 'm');
  struct Case {
    const char* why;
    Edit edit;
    std::string text, error;
  };
  const Case cases[] = {
      {"its own label in other case", MANUFACTURER, "MINE", ""},
      {"another user manufacturer's", MANUFACTURER, "other", "Label already in use by a manufacturer"},
      {"a factory manufacturer's never blocks", MANUFACTURER, "acme", ""},
      {"empty", MANUFACTURER, "", "Invalid label"},
      {"a colon, named", MANUFACTURER, "a:b", "Character not allowed: :"},
      {"64 bytes", MANUFACTURER, sixty_four, ""},
      {"65 bytes, with the limit", MANUFACTURER, sixty_four + "m", "Label too long (max. 64)"},
      {"a colon in 65 bytes: the first fault", MANUFACTURER, sixty_four + ":", "Character not allowed: :"},
      {"a model of another manufacturer does not block", MANUFACTURER, "dim", ""},
      {"a sibling model's, from the browser's dialog", MODEL, "wash", "Label already in use by a model"},
      {"a model's own label in other case", MODEL, "SPOT", ""},
      {"a sibling model's, built with another manufacturer", MODEL_FROM_OTHER, "WASH",
       "Label already in use by a model"},
      {"a sibling mode's in other case", MODE, "FULL", "Label already in use by a mode"},
      {"without its model a mode is not compared", MODE_WITHOUT_MODEL, "full", ""},
      {"another colour library's", LIBRARY, "pastel", "Label already in use by a colour library"},
      {"another colour of its library", COLOUR, "TEAL", "Label already in use by a colour"},
      {"a colour of another library does not block", COLOUR, "rose", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CDialogRename* dialog = open(c.edit);
    Enter(*dialog, c.text);
    EXPECT_EQ(Field(*dialog).GetText(), c.text);
    EXPECT_EQ(Error(*dialog), c.error);
    EXPECT_EQ(Ok(*dialog).GetEnabled(), c.error.empty());
    EXPECT_EQ(Child<CAreaLabel>(*dialog)->GetColourFont(), CColour8(255, 0, 0, 255));
  }
}

// A German keyboard's "ü" arrives as its code point: the field keeps it, the error line names it and
// OK stays disabled until it is replaced; in German the message is German.
TEST_F(DialogRenameTest, ALetterALabelCannotHoldStaysTypedAndIsNamedUntilChanged) {
  const struct {
    const char* language;
    const char* error;
  } cases[] = {{"English", "Character not allowed: \xC3\xBC"}, {"Deutsch", "Zeichen nicht erlaubt: \xC3\xBC"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    CApp::GetLanguageManager()->SetSelected(c.language);
    auto* dialog = Open<CDialogRename>(&Manager());
    dialog->SetManufacturer(&Manufacturer("Other"));
    Enter(*dialog, "L");
    Key(0xFC);
    Type("fter");
    EXPECT_EQ(Field(*dialog).GetText(), "L\xC3\xBC" "fter");
    EXPECT_EQ(Error(*dialog), c.error);
    EXPECT_FALSE(Button(*dialog, CApp::Translate("Ok")).GetEnabled());
    // The message is drawn in red inside its line.
    m_dialogs.Window().PaintAll();
    const CAreaLabel& line = *Child<CAreaLabel>(*dialog);
    const CPoint at = Centre(line) - CPoint(static_cast<int>(line.GetWidth()) / 2, static_cast<int>(line.GetHeight()) / 2);
    unsigned int red = 0;
    for (int y = 0; y < static_cast<int>(line.GetHeight()); ++y)
      for (int x = 0; x < static_cast<int>(line.GetWidth()); ++x) {
        const CColour8 pixel = m_dialogs.Window().Pixel(at.GetX() + x, at.GetY() + y);
        if (pixel.GetRed() > 150 && pixel.GetGreen() < 80) ++red;
      }
    EXPECT_GT(red, 20u);
    Key(SDLK_RETURN);
    EXPECT_EQ(Closed(), MODAL_RESULT_OPEN) << "Enter does nothing while the letter is there";
    // One Backspace a character, the umlaut as a whole.
    Type("\b\b\b\b\b");
    EXPECT_EQ(Field(*dialog).GetText(), "L");
    Type("uefter");
    EXPECT_EQ(Error(*dialog), "");
    Key(SDLK_RETURN);
    EXPECT_EQ(ClosedOnceAnswered(), MODAL_RESULT_OK);
    EXPECT_NE(Manager().GetItem("Luefter", true), nullptr);
    m_pump.Proxy().Undo();
    ASSERT_TRUE(m_pump.Settle());
  }
  CApp::GetLanguageManager()->SetSelected("English");
}

// The title of the manufacturer's rename is a little longer than its bar at the bar's size, in
// either language: it is fitted whole and drawn whole between the bar's ends.
TEST_F(DialogRenameTest, TheManufacturerTitleIsDrawnWhole) {
  for (const char* language : {"English", "Deutsch"}) {
    SCOPED_TRACE(language);
    CApp::GetLanguageManager()->SetSelected(language);
    auto* dialog = Open<CDialogRename>(&Manager());
    dialog->SetManufacturer(&Manufacturer("Other"));
    CAreaCaptionBar& bar = *Child<CAreaCaptionBar>(*dialog);
    const std::string title = bar.GetLabel();
    // At the bar's own size the title is longer than the room it is drawn in (the bar less 10 at
    // each end): else this would test nothing.
    unsigned int full = 0, full_height = 0;
    bar.GetTextSize(title, full, full_height);
    EXPECT_GT(full + 20, bar.GetHeight()) << "the title fits at full size";
    std::string fitted = title;
    unsigned int width = 0, height = 0;
    bar.ShrinkString(fitted, width, height);
    EXPECT_EQ(fitted, title);
    EXPECT_LE(width + 20, bar.GetHeight());
    // Drawn: the rows along the bar that the title changes, against the bar without it.
    const CPoint at = Centre(bar) - CPoint(static_cast<int>(bar.GetWidth()) / 2, static_cast<int>(bar.GetHeight()) / 2);
    const auto picture = [&] {
      m_dialogs.Window().PaintAll();
      std::vector<CColour8> pixels;
      for (int y = 0; y < static_cast<int>(bar.GetHeight()); ++y)
        for (int x = 0; x < static_cast<int>(bar.GetWidth()); ++x)
          pixels.push_back(m_dialogs.Window().Pixel(at.GetX() + x, at.GetY() + y));
      return pixels;
    };
    const std::vector<CColour8> with_title = picture();
    bar.SetLabel("", false, false);
    const std::vector<CColour8> without = picture();
    int first = 1000, last = -1;
    for (size_t i = 0; i < with_title.size(); ++i) {
      if (with_title[i] == without[i]) continue;
      const int y = static_cast<int>(i / bar.GetWidth());
      first = std::min(first, y);
      last = std::max(last, y);
    }
    ASSERT_GE(last, first);
    EXPECT_GE(first, 10);
    EXPECT_LE(last, static_cast<int>(bar.GetHeight()) - 11);
    EXPECT_NEAR(last - first + 1, static_cast<int>(width), 4);
    Key(SDLK_ESCAPE);
    EXPECT_EQ(Closed(), MODAL_RESULT_CANCEL);
  }
  CApp::GetLanguageManager()->SetSelected("English");
}

TEST_F(DialogRenameTest, OkSetsTheLabelInTheEngineAndOneUndoRestoresIt) {
  auto* dialog = Open<CDialogRename>(&Manager());
  dialog->SetManufacturer(&Manufacturer("Other"));
  EXPECT_EQ(Field(*dialog).GetText(), "Other");
  EXPECT_EQ(Child<CAreaCaptionBar>(*dialog)->GetLabel(), "RENAME MANUFACTURER");
  Enter(*dialog, "Renamed");
  Key(SDLK_RETURN);
  EXPECT_EQ(Closed(), MODAL_RESULT_OPEN) << "open until the engine has taken the label";
  EXPECT_FALSE(Ok(*dialog).GetEnabled());
  EXPECT_EQ(ClosedOnceAnswered(), MODAL_RESULT_OK);
  CPersManager& engine = *m_pump.Engine().GetPersonalityManager();
  EXPECT_NE(engine.GetItem("Renamed", true), nullptr);
  EXPECT_EQ(engine.GetItem("Other", true), nullptr);
  EXPECT_NE(Manager().GetItem("Renamed", true), nullptr);

  // What the toolbar's undo calls.
  m_pump.Proxy().Undo();
  ASSERT_TRUE(m_pump.Settle());
  EXPECT_NE(engine.GetItem("Other", true), nullptr);
  EXPECT_EQ(engine.GetItem("Renamed", true), nullptr);
  EXPECT_NE(Manager().GetItem("Other", true), nullptr);

  dialog = Open<CDialogRename>(&Manager());
  dialog->SetModel(&Spot());
  EXPECT_EQ(Child<CAreaCaptionBar>(*dialog)->GetLabel(), "RENAME MODEL");
  Enter(*dialog, "Beam");
  Click(Ok(*dialog));
  EXPECT_EQ(Closed(), MODAL_RESULT_OK);
  ASSERT_TRUE(m_pump.Settle());
  EXPECT_EQ(engine.GetItem("Mine", true)->GetItem(0)->GetLabel(), "Beam");
  EXPECT_EQ(Spot().GetLabel(), "Beam");
}

// A label whose file name another file holds, one the start did not list (it could not be read):
// the engine refuses to move the manufacturer's file onto it. The dialog stays open with the
// reason, as for a letter it cannot take, until the label changes; the next start shows the label
// taken then.
TEST_F(DialogRenameTest, ARenameTheEngineRefusesKeepsTheDialogOpenAndSaysWhy) {
  const std::filesystem::path user = m_pump.CommonData() / "Personalities" / "User";
  ASSERT_TRUE(files::WriteAtomic(user / "Broken.xml", "<personalities><manufacturer label=\"Broken\">"));
  auto* dialog = Open<CDialogRename>(&Manager());
  dialog->SetManufacturer(&Manufacturer("Other"));
  Enter(*dialog, "Broken");
  Key(SDLK_RETURN);
  EXPECT_EQ(ClosedOnceAnswered(), MODAL_RESULT_OPEN);
  EXPECT_EQ(Error(*dialog), "the file \"Broken.xml\" exists already");
  EXPECT_FALSE(Ok(*dialog).GetEnabled());
  EXPECT_EQ(Field(*dialog).GetText(), "Broken");
  EXPECT_EQ(Manufacturer("Other").GetLabel(), "Other");
  Type("2");
  EXPECT_EQ(Error(*dialog), "");
  Type("\b");
  EXPECT_EQ(Error(*dialog), "the file \"Broken.xml\" exists already") << "the same label is refused still";
  Type("s");
  Key(SDLK_RETURN);
  EXPECT_EQ(ClosedOnceAnswered(), MODAL_RESULT_OK);

  m_pump.Engine().Join();
  m_pump.Stop();
  ASSERT_TRUE(m_pump.Start());
  ASSERT_TRUE(m_pump.Settle());
  std::vector<std::string> labels;
  for (unsigned int i = 0; i < Manager().GetCountUser(); ++i) labels.push_back(Manager().GetItem(i)->GetLabel());
  // The file it could not read is listed from the next start on, as not read: the label is held
  // by that file, which the dialog names.
  EXPECT_EQ(labels, (std::vector<std::string>{"Broken", "Brokens", "Mine"}));
  dialog = Open<CDialogRename>(&Manager());
  dialog->SetManufacturer(&Manufacturer("Brokens"));
  Enter(*dialog, "BROKEN");
  EXPECT_EQ(Error(*dialog), "Label already in use by a manufacturer (Not read: \"Broken.xml\")");
  EXPECT_FALSE(Ok(*dialog).GetEnabled());
  std::string broken;
  ASSERT_TRUE(files::ReadAll(user / "Broken.xml", broken));
  EXPECT_EQ(broken, "<personalities><manufacturer label=\"Broken\">");
}

TEST_F(DialogRenameTest, OkWithTheLabelUnchangedLeavesTheDecisionToTheMirror) {
  auto* dialog = Open<CDialogRename>(&Manager());
  dialog->SetModel(&Spot());
  Key(SDLK_RETURN);
  EXPECT_EQ(Closed(), MODAL_RESULT_OK);
  EXPECT_FALSE(m_pump.Proxy().CanUndo()) << "a model's setter sends nothing for its own label";

  dialog = Open<CDialogRename>(&Manager());
  dialog->SetManufacturer(&Manufacturer("Other"));
  Key(SDLK_RETURN);
  EXPECT_EQ(Closed(), MODAL_RESULT_OK);
  EXPECT_TRUE(m_pump.Proxy().CanUndo()) << "a manufacturer's setter sends it all the same";
  ASSERT_TRUE(m_pump.Settle());
  EXPECT_EQ(Manufacturer("Other").GetLabel(), "Other");
}

TEST_F(DialogRenameTest, EnterDoesNothingWhileTheLabelIsRefusedAndEscapeChangesNothing) {
  auto* dialog = Open<CDialogRename>(&Manager());
  dialog->SetManufacturer(&Manufacturer("Mine"));
  Enter(*dialog, "Other");
  Key(SDLK_RETURN);
  EXPECT_EQ(Closed(), MODAL_RESULT_OPEN);
  Type("s");
  Key(SDLK_ESCAPE);
  EXPECT_EQ(Closed(), MODAL_RESULT_CANCEL);
  EXPECT_FALSE(m_pump.Proxy().CanUndo());
}

// Backspace held empties the field after a second, once a press: the focused field sees it, or the
// dialog when the field leaves it (while Ctrl is held).
TEST_F(DialogRenameTest, HoldingBackspaceForASecondEmptiesTheFieldOnce) {
  for (const bool ctrl : {false, true}) {
    SCOPED_TRACE(ctrl ? "with Ctrl" : "in the field");
    auto* dialog = Open<CDialogRename>(&Manager());
    dialog->SetManufacturer(&Manufacturer("Mine"));
    support::TestWindow hooks;
    hooks.ctrl = [ctrl] { return ctrl; };
    Down(SDLK_BACKSPACE);
    EXPECT_EQ(Field(*dialog).GetText(), ctrl ? "Mine" : "Min") << "Ctrl with Backspace edits nothing";
    Tick(24);
    EXPECT_EQ(Field(*dialog).GetText(), ctrl ? "Mine" : "Min");
    Tick();
    EXPECT_EQ(Field(*dialog).GetText(), "");
    EXPECT_EQ(Error(*dialog), "Invalid label");
    dialog->SetManufacturer(&Manufacturer("Mine"));
    Tick(50);
    EXPECT_EQ(Field(*dialog).GetText(), "Mine") << "once a press";
    Up(SDLK_BACKSPACE);
    Down(SDLK_BACKSPACE);
    Tick(25);
    EXPECT_EQ(Field(*dialog).GetText(), "") << "a new press starts over";
    Up(SDLK_BACKSPACE);
  }
}

TEST_F(DialogRenameTest, KeysWithCtrlHeldTypeNothing) {
  auto* dialog = Open<CDialogRename>(&Manager());
  dialog->SetManufacturer(&Manufacturer("Mine"));
  {
    support::TestWindow hooks;
    hooks.ctrl = [] { return true; };
    Type("q1.");
  }
  EXPECT_EQ(Field(*dialog).GetText(), "Mine");
  Type("s");
  EXPECT_EQ(Field(*dialog).GetText(), "Mines");
}

TEST_F(DialogRenameTest, AMirrorThatGoesAwayWhileTheDialogIsOpenIsForgotten) {
  auto* dialog = Open<CDialogRename>(&Manager());
  dialog->SetManufacturer(&Manufacturer("Other"));
  // The toolbar still works while a dialog is open: the manufacturer is removed under it.
  Manager().Remove({&Manufacturer("Other")});
  ASSERT_TRUE(m_pump.Settle());
  ASSERT_EQ(Manager().GetItem("Other", true), nullptr);
  Enter(*dialog, "mine");
  EXPECT_EQ(Error(*dialog), "Label already in use by a manufacturer") << "the list is still compared";
  Enter(*dialog, "Gone");
  Key(SDLK_RETURN);
  EXPECT_EQ(Closed(), MODAL_RESULT_OK);
  ASSERT_TRUE(m_pump.Settle());
  EXPECT_EQ(Manager().GetItem("Gone", true), nullptr) << "nothing was renamed";
}

// Initialise gives the state of a new dialog: no container, no object, nothing watched; the text
// typed stays and is checked again without an in-use check.
TEST_F(DialogRenameTest, InitialiseForgetsTheContainerAndTheObject) {
  auto* dialog = Open<CDialogRename>(&Manager());
  dialog->SetManufacturer(&Manufacturer("Mine"));
  Enter(*dialog, "other");
  ASSERT_EQ(Error(*dialog), "Label already in use by a manufacturer");
  dialog->Initialise();
  EXPECT_EQ(Field(*dialog).GetText(), "other");
  EXPECT_EQ(Error(*dialog), "") << "no container to compare with";
  EXPECT_EQ(dialog->GetRectRelative().GetWidth(), 600);
  EXPECT_EQ(dialog->GetRectRelative().GetHeight(), 250);
  Key(SDLK_RETURN);
  EXPECT_EQ(Closed(), MODAL_RESULT_OK);
  ASSERT_TRUE(m_pump.Settle());
  EXPECT_FALSE(m_pump.Proxy().CanUndo()) << "no object: nothing renamed";
  EXPECT_NE(Manager().GetItem("Mine", true), nullptr);
}

TEST_F(DialogRenameTest, BeforeASetterTheEmptyFieldIsRefusedAndTheLayoutIsFixed) {
  TakeUserEvents();
  auto* dialog = Open<CDialogRename>(&Manager());
  EXPECT_EQ(TakeUserEvents(), std::vector<int>{2}) << "text entry begins";
  EXPECT_EQ(Error(*dialog), "Invalid label");
  EXPECT_FALSE(Ok(*dialog).GetEnabled());
  EXPECT_EQ(Child<CAreaCaptionBar>(*dialog)->GetLabel(), "RENAME");
  EXPECT_EQ(Field(*dialog).GetLabel(), "New label");
  EXPECT_TRUE(Field(*dialog).HasFocus());
  EXPECT_EQ(dialog->GetRectRelative(), CRect(600, 250));
  EXPECT_EQ(Geometry(Button(*dialog, "Cancel")), "496,200 100x46");
  EXPECT_EQ(Geometry(Ok(*dialog)), "392,200 100x46");
  EXPECT_EQ(Geometry(Field(*dialog)), "54,80 498x40");
  EXPECT_EQ(Geometry(Button(*dialog, "X")), "556,80 40x40");
  // The refusal line stands beside the buttons, as high as they are.
  EXPECT_EQ(Geometry(*Child<CAreaLabel>(*dialog)), "54,200 334x46");
  Key(SDLK_ESCAPE);
  EXPECT_EQ(Closed(), MODAL_RESULT_CANCEL);
  EXPECT_EQ(TakeUserEvents(), std::vector<int>{3}) << "and ends";
}

}  // namespace
