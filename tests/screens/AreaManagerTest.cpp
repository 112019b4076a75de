// The library browser over the real engine and proxy root: its grids, selection by mouse and keys,
// search-as-you-type, the button states, the commands with their dialogs, cut, copy and paste, the
// export and the upload against a loopback FTP server.
#include "screens/AreaManager.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "app/App.h"
#include "app/UploadError.h"
#include "clipboard/PrxClipboard.h"
#include "core/CmdCommand.h"
#include "core/CmdItem.h"
#include "core/Files.h"
#include "dialogs/DialogMessage.h"
#include "dialogs/DialogNotification.h"
#include "dialogs/DialogProgress.h"
#include "dialogs/DialogUpload.h"
#include "frame/UploadThread.h"
#include "proxy/PrxOptions.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxSelectionPersManufacturer.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/PrxUploadManager.h"
#include "screens/AreaModel.h"
#include "screens/AreaProperties.h"
#include "tests/screens/BrowserFixture.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/FtpServer.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/ScreenHarness.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaEditField.h"
#include "ui/AreaGrid.h"
#include "ui/AreaLabel.h"

namespace fs = std::filesystem;

namespace {

using support::FixtureManufacturer;
using support::FixtureModel;
using support::ScreenHarness;
using B = CAreaManager;
using browser_test::BrowserTest;
using browser_test::Manufacturer;
using browser_test::c_sub;

TEST_F(BrowserTest, FactoryModelsLoadOnTheFirstClickAndListLabelClassAndChannels) {
  ASSERT_TRUE(Start());
  // Without user manufacturers the right side is empty.
  Manager().Clear();
  screens.Settle();
  EXPECT_EQ(Rows(B::GRID_USER_MANUFACTURERS), 0u);
  EXPECT_EQ(Rows(B::GRID_USER_MODELS), 0u);
  EXPECT_EQ(Column(B::GRID_FACTORY_MANUFACTURERS),
            (std::vector<std::string>{"Acme", "Brightline", "Quartz", "Rondo", "Tenfold"}));

  screens.Click(RowPoint(B::GRID_FACTORY_MANUFACTURERS, 0));
  EXPECT_EQ(FactorySelection().GetItem(0), Factory("Acme"));
  EXPECT_EQ(Column(B::GRID_FACTORY_MODELS), std::vector<std::string>{"Loading..."});
  screens.Settle();
  EXPECT_EQ(Column(B::GRID_FACTORY_MODELS), (std::vector<std::string>{"Beam 300", "Strobe 1500", "Wash 575"}));
  // Beam 300: 1 and 4 channels by mode; Strobe 1500: 1; Wash 575: 1 to 2.
  EXPECT_EQ(Column(B::GRID_FACTORY_MODELS, 1), (std::vector<std::string>{"1-4", "1", "1-2"}));
  std::string text;
  CColour8 colour;
  bool lit = true;
  std::vector<COrlamoImage> icons;
  Grid(B::GRID_FACTORY_MODELS).GetCellInfo(0, 0, text, colour, lit, icons);
  EXPECT_EQ(icons.size(), 1u) << "the class icon";
  EXPECT_FALSE(lit);
  EXPECT_TRUE(Browser().HasFocus(&Grid(B::GRID_FACTORY_MANUFACTURERS)));
}

TEST_F(BrowserTest, AModifiedUserManufacturerIsStarredAndAReleasedOneLeavesTheScreenWorking) {
  ASSERT_TRUE(Start({Manufacturer("Other", true, 2)}));
  EXPECT_EQ(Column(B::GRID_USER_MANUFACTURERS), (std::vector<std::string>{"Mine", "Other"}));
  SelectUser("Mine");
  EXPECT_EQ(Column(B::GRID_USER_MODELS), (std::vector<std::string>{"Custom Spot", "Custom Strobe", "Custom Wash"}));
  User("Mine")->SetLabel("Mine2");
  screens.Settle();
  EXPECT_EQ(Column(B::GRID_USER_MANUFACTURERS), (std::vector<std::string>{"*Mine2", "Other"}));

  // The selected manufacturer goes; the grids and commands go on with the other.
  Manager().Remove({User("Mine2")});
  screens.Settle();
  EXPECT_EQ(Column(B::GRID_USER_MANUFACTURERS), std::vector<std::string>{"Other"});
  EXPECT_EQ(Rows(B::GRID_USER_MODELS), 0u);
  SelectUser("Other");
  EXPECT_EQ(Column(B::GRID_USER_MODELS), (std::vector<std::string>{"Model 0", "Model 1"}));
  screens.PaintAll();
}

TEST_F(BrowserTest, TypingSearchesTheFocusedGridAndTheTextExpiresWithTheSearchPeriod) {
  ASSERT_TRUE(Start());
  // The clock starts a fresh period so that the count below is the longest one.
  screens.Tick(130);
  const std::string caption = CApp::Translate("factory manufacturers", true);
  EXPECT_EQ(ScreenHarness::Caption(Grid(B::GRID_FACTORY_MANUFACTURERS), 0),
            caption + " [" + CApp::Translate("search") + "]");
  EXPECT_TRUE(screens.KeyDown('r'));
  EXPECT_TRUE(screens.KeyDown('o'));
  screens.Settle();
  EXPECT_EQ(FactorySelection().GetItem(0), Factory("Rondo"));
  EXPECT_EQ(ScreenHarness::Caption(Grid(B::GRID_FACTORY_MANUFACTURERS), 0), caption + " [ro...]");
  // Emptied, the caption loses the text; then nothing qualifies: the selection stays, the text shows.
  screens.KeyDown(SDLK_BACKSPACE);
  EXPECT_EQ(Browser().GetSearch(), "r");
  screens.KeyDown(SDLK_BACKSPACE);
  screens.KeyDown(SDLK_BACKSPACE);
  EXPECT_EQ(ScreenHarness::Caption(Grid(B::GRID_FACTORY_MANUFACTURERS), 0),
            caption + " [" + CApp::Translate("search") + "]");
  screens.KeyDown('z');
  screens.KeyDown('z');
  screens.Settle();
  EXPECT_EQ(FactorySelection().GetItem(0), Factory("Rondo"));
  EXPECT_EQ(ScreenHarness::Caption(Grid(B::GRID_FACTORY_MANUFACTURERS), 0), caption + " [zz...]");
  unsigned int ticks = 0;
  while (!Browser().GetSearch().empty() && ticks < 200) {
    screens.Tick();
    ++ticks;
  }
  EXPECT_LE(ticks, 127u);
  EXPECT_EQ(ScreenHarness::Caption(Grid(B::GRID_FACTORY_MANUFACTURERS), 0),
            caption + " [" + CApp::Translate("search") + "]");
}

TEST_F(BrowserTest, ArrowsPagesAndTabMoveTheSelectionAndTheFocus) {
  ASSERT_TRUE(Start());
  // Up on the first factory manufacturer stays.
  ClickRow(B::GRID_FACTORY_MANUFACTURERS, 0);
  Key(SDLK_UP);
  EXPECT_EQ(FactorySelection().GetItem(0), Factory("Acme"));
  Key(SDLK_DOWN);
  EXPECT_EQ(FactorySelection().GetItem(0), Factory("Brightline"));

  // Up on a first model goes to the last.
  FactorySelection().Set(Factory("Tenfold"), false);
  screens.Settle();
  ClickRow(B::GRID_FACTORY_MODELS, 0);
  EXPECT_TRUE(Browser().HasFocus(&Grid(B::GRID_FACTORY_MODELS)));
  Key(SDLK_UP);
  EXPECT_EQ(FactoryModels().GetItem(0), Factory("Tenfold")->GetItem(9));

  // Paging by the visible rows, within the list.
  const int visible = static_cast<int>(Grid(B::GRID_FACTORY_MODELS).GetVisibleRows());
  ASSERT_GE(visible, 2);
  FactoryModels().Set(Factory("Tenfold")->GetItem(7), false);
  Key(SDLK_PAGEDOWN);
  EXPECT_EQ(FactoryModels().GetItem(0), Factory("Tenfold")->GetItem(9));
  Key(SDLK_PAGEUP);
  EXPECT_EQ(FactoryModels().GetItem(0), Factory("Tenfold")->GetItem(static_cast<unsigned int>(std::max(0, 9 - visible))));

  // Tab cycles through the four grids; from the user models back to the factory manufacturers,
  // scrolled to the selected one.
  FactorySelection().Set(Factory("Tenfold"), false);
  Grid(B::GRID_FACTORY_MANUFACTURERS).SetScroll(0);
  for (B::TGrid next : {B::GRID_USER_MANUFACTURERS, B::GRID_USER_MODELS, B::GRID_FACTORY_MANUFACTURERS}) {
    Key(SDLK_TAB);
    EXPECT_TRUE(Browser().HasFocus(&Grid(next))) << next;
  }
  EXPECT_TRUE(Grid(B::GRID_FACTORY_MANUFACTURERS).IsVisible(4u));
  EXPECT_EQ(Grid(B::GRID_FACTORY_MANUFACTURERS).GetColourPen(), CColour8(255, 255, 255, 255));
  EXPECT_EQ(Grid(B::GRID_USER_MODELS).GetColourPen(), CColour8(208, 208, 208, 255));
}

// The buttons' enabled states, one row per situation, built one on the other.
TEST_F(BrowserTest, ButtonsAreEnabledByTheSelectionsAndTheLibrary) {
  // "Subs" holds models of 192 and 193 model-level subs.
  FixtureManufacturer subs{"Subs", true, {}};
  std::string subs192;
  for (int i = 0; i < 192; ++i) subs192 += c_sub;
  subs.models.push_back(FixtureModel{"Sub 192", {{"Basic", ""}}, subs192});
  subs.models.push_back(FixtureModel{"Sub 193", {{"Basic", ""}}, subs192 + c_sub});
  ASSERT_TRUE(Start({subs}));
  ASSERT_EQ(screens.Proxy().GetUploadManager()->GetState(), 1u);
  // The library at a size, as the engine's count answer sets the mirror's list; read before the
  // engine answers again.
  const auto library_of = [&](unsigned int count) {
    CCmdItem answer(rcp::PersManager, cmd::GetCount);
    answer.SetArgument1(CArg(count));
    Manager().Receive(answer);
    ASSERT_EQ(Manager().GetCount(), count);
  };

  struct Case {
    const char* situation;
    std::function<void()> act;
    const char* enabled;  // add/remove/rename manufacturer, save, export, >>, add/remove/rename model,
                          // edit, properties, send, change log, >>
  };
  const std::vector<Case> cases = {
      {"nothing selected", [] {}, "11001000000000"},
      {"a factory manufacturer", [&] { FactorySelection().Set(Factory("Acme"), false); }, "11001100000000"},
      {"and a factory model", [&] { FactoryModels().Set(Factory("Acme")->GetItem(0), false); }, "11001100000000"},
      {"and one user manufacturer", [&] { UserSelection().Set(User("Mine"), false); }, "11101111000001"},
      {"and one user model", [&] { UserModels().Set(User("Mine")->GetItem(0), false); }, "11101111111111"},
      {"modified", [&] { User("Mine")->GetItem(0)->SetAlias("x"); }, "11111111111111"},
      {"two user models", [&] { UserModels().Add(User("Mine")->GetItem(1), false); }, "11111111000001"},
      {"two user manufacturers, the modified one first",
       [&] { UserSelection().Set(std::vector<CPrxPersManufacturer*>{User("Mine"), User("Subs")}); },
       "11011101000000"},
      {"the other one first",
       [&] { UserSelection().Set(std::vector<CPrxPersManufacturer*>{User("Subs"), User("Mine")}); },
       "11001101000000"},
      {"a model of 192 subs",
       [&] {
         UserSelection().Set(User("Subs"), false);
         UserModels().Set(User("Subs")->GetItem(0), false);
       },
       "11101111111111"},
      {"a model of 193 subs", [&] { UserModels().Set(User("Subs")->GetItem(1), false); }, "11101111101111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    c.act();
    screens.Settle();
    EXPECT_EQ(Enabled(), c.enabled);
  }
  // A double click opens the editor even past the edit button's limit.
  screens.DoubleClick(RowPoint(B::GRID_USER_MODELS, 1));
  EXPECT_EQ(screens.Main().GetView(), VIEW_MODEL);
  EXPECT_EQ(UserModels().GetItem(0), User("Subs")->GetItem(1));

  // At most 511 manufacturers, user and factory together, for add and copy.
  const Case sizes[] = {{"511 manufacturers", [&] { library_of(511); }, "11101111101111"},
                        {"512 manufacturers", [&] { library_of(512); }, "01101011101111"}};
  for (const Case& c : sizes) {
    SCOPED_TRACE(c.situation);
    c.act();
    EXPECT_EQ(Enabled(), c.enabled);
  }
}

TEST_F(BrowserTest, AddingOpensOneRenameDialogWhenTheNewItemArrives) {
  ASSERT_TRUE(Start());
  Press(B::BUTTON_ADD_MANUFACTURER);
  EXPECT_EQ(screens.PopupClass(), "CDialogRename");
  EXPECT_EQ(Caption(), "RENAME MANUFACTURER");
  ASSERT_EQ(Manager().GetCountUser(), 2u);
  EXPECT_EQ(UserSelection().GetItem(0), Manager().GetItemUser(1));
  screens.Key(SDLK_ESCAPE);
  screens.Settle();
  EXPECT_EQ(screens.Popup(), nullptr);

  // Two quick clicks on Add: the second waits for the first to be done, which opened the dialog it
  // then lands on, so one model is added and one dialog opens, for it.
  SelectUser("Mine");
  screens.Click(Button(B::BUTTON_ADD_MODEL));
  screens.Click(Button(B::BUTTON_ADD_MODEL));
  screens.Settle();
  EXPECT_EQ(ModelLabels(User("Mine")).size(), 4u);
  EXPECT_EQ(screens.PopupClass(), "CDialogRename");
  EXPECT_EQ(Caption(), "RENAME MODEL");
  EXPECT_EQ(UserModels().GetItem(0), User("Mine")->GetItem(3));
  screens.Key(SDLK_ESCAPE);
  screens.Settle();
  screens.Settle();
  EXPECT_EQ(screens.Popup(), nullptr) << "no second dialog";
}

TEST_F(BrowserTest, CopyButtonsCopyFactoryItemsToTheUserSide) {
  ASSERT_TRUE(Start());
  FactorySelection().Set(Factory("Acme"), false);
  screens.Settle();
  Press(B::BUTTON_COPY_MANUFACTURER);
  EXPECT_EQ(UserLabels(), (std::vector<std::string>{"Mine", "Acme"}));
  SelectUser("Mine");
  FactoryModels().Set(Factory("Acme")->GetItem(1), false);
  Press(B::BUTTON_COPY_MODEL);
  EXPECT_EQ(ModelLabels(User("Mine")),
            (std::vector<std::string>{"Custom Spot", "Custom Strobe", "Custom Wash", "Strobe 1500"}));
}

// Input typed in one breath behind a command reaches what the screen shows once the command is
// done: Insert in the focused user models grid, Ctrl+A, a label and Return name the new model in
// the rename dialog the add opens, whatever the step before them; no list searches those letters.
TEST_F(BrowserTest, KeysTypedAheadReachTheDialogTheCommandBeforeThemOpens) {
  ASSERT_TRUE(Start());
  FactorySelection().Set(Factory("Acme"), false);
  screens.Settle();
  FactoryModels().Set(Factory("Acme")->GetItem(1), false);
  SelectUser("Mine");
  const std::vector<std::string> mine = ModelLabels(User("Mine"));
  struct Case {
    const char* before;
    std::function<void()> prepare;  // settled before the breath
    std::function<void()> step;     // the breath's first input
    std::vector<std::string> added;  // by the step, before the typed model
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, [] {}, {}},
      {"Ctrl+V",
       [&] {
         UserModels().Set(User("Mine")->GetItem(1), false);
         Browser().SetFocus(&Grid(B::GRID_USER_MODELS));
         UserEvent(5);
       },
       [&] { screens.UserEvent(6); },
       {"Custom Strobe - Copy"}},
      {"Ctrl+Z", [&] { User("Mine")->Add(std::string()); }, [&] { screens.UserEvent(8); }, {}},
      {"a copy from the factory", [] {}, [&] { screens.Click(Button(B::BUTTON_COPY_MODEL)); }, {"Strobe 1500"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    c.prepare();
    screens.Settle();
    UserModels().Set(User("Mine")->GetItem(0), false);
    Browser().SetFocus(&Grid(B::GRID_USER_MODELS));
    screens.Settle();
    const CPrxPersModel* factory_model = FactoryModels().GetItem(0);

    c.step();
    screens.Key(SDLK_INSERT);
    screens.UserEvent(CAreaEditField::c_user_event_select_all);
    for (char letter : std::string("typed")) screens.Key(letter);
    screens.Key(SDLK_RETURN);
    ASSERT_TRUE(screens.Settle());
    screens.Settle();

    std::vector<std::string> expected = mine;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    expected.push_back("typed");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> labels = ModelLabels(User("Mine"));
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(screens.Popup(), nullptr);
    EXPECT_EQ(Browser().GetSearch(), "") << "no list took the letters";
    EXPECT_EQ(FactoryModels().GetItem(0), factory_model);

    // Back to the three models of the fixture for the next row.
    for (unsigned int i = User("Mine")->GetCount(); i-- > 0;)
      if (std::find(mine.begin(), mine.end(), User("Mine")->GetItem(i)->GetLabel()) == mine.end()) {
        User("Mine")->Remove({User("Mine")->GetItem(i)});
        screens.Settle();
      }
    ASSERT_EQ(ModelLabels(User("Mine")), mine);
  }
}

// The key that answers a question and a click right behind it: the answer's work is done before the
// click, which reaches the grid the dialog covered instead of the dialog.
TEST_F(BrowserTest, AClickRightBehindTheKeyThatClosesADialogReachesTheScreen) {
  ASSERT_TRUE(Start());
  SelectUser("Mine");
  UserModels().Set(User("Mine")->GetItem(0), false);
  Browser().SetFocus(&Grid(B::GRID_USER_MODELS));
  screens.Settle();
  screens.Key(SDLK_DELETE);
  screens.Settle();
  ASSERT_EQ(Caption(), "ARE YOU SURE?");
  const CPoint last = RowPoint(B::GRID_USER_MODELS, 1);
  screens.Sounds().Clear();
  screens.Key(SDLK_RETURN);
  screens.Click(last);
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(ModelLabels(User("Mine")), (std::vector<std::string>{"Custom Strobe", "Custom Wash"}));
  EXPECT_EQ(screens.Popup(), nullptr);
  EXPECT_EQ(UserModels().GetItem(0), User("Mine")->GetItem(1)) << "the click chose the row it landed on";
  EXPECT_EQ(std::count(screens.Sounds().Played().begin(), screens.Sounds().Played().end(), "negative"), 0);
}

// Ctrl+C and Ctrl+V in one breath: the paste waits for the copy, which waits for its mirrors to be
// complete, and pastes what it copied.
TEST_F(BrowserTest, APasteRightAfterItsCopyPastesWhatWasCopied) {
  ASSERT_TRUE(Start({Manufacturer("Other", true, 40)}));
  // The manufacturer was never loaded and the models' content is not confirmed yet: both copies wait.
  UserSelection().Set(User("Other"), false);
  Browser().SetFocus(&Grid(B::GRID_USER_MANUFACTURERS));
  screens.UserEvent(5);
  ASSERT_TRUE(Browser().IsCopyWaiting());
  screens.UserEvent(6);
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(screens.Proxy().GetClipboard()->GetCount(), 1u);
  EXPECT_EQ(UserLabels(), (std::vector<std::string>{"Mine", "Other", "Other - Copy"}));
  EXPECT_EQ(User("Other - Copy")->GetCount(), 40u);

  SelectUser("Mine");
  UserModels().Set(User("Mine")->GetItem(0), false);
  Browser().SetFocus(&Grid(B::GRID_USER_MODELS));
  screens.UserEvent(5);
  screens.UserEvent(6);
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(screens.Proxy().GetClipboard()->GetCount(), 1u);
  EXPECT_EQ(screens.Proxy().GetClipboard()->GetItem(0).GetType(), ctModel);
  EXPECT_EQ(ModelLabels(User("Mine")),
            (std::vector<std::string>{"Custom Spot", "Custom Strobe", "Custom Wash", "Custom Spot - Copy"}));
}

TEST_F(BrowserTest, RemoveAsksYesOrNoAndHoldingRemovesEverythingUndoably) {
  ASSERT_TRUE(Start({Manufacturer("Other", true, 2), Manufacturer("Third", true, 1)}));
  UserSelection().Set(std::vector<CPrxPersManufacturer*>{User("Mine"), User("Other")});
  screens.Settle();
  Press(B::BUTTON_REMOVE_MANUFACTURER);
  ASSERT_EQ(screens.PopupClass(), "CDialogNotification");
  EXPECT_NE(PopupTexts().find("Remove manufacturer?"), std::string::npos);
  EXPECT_EQ(Caption(), "ARE YOU SURE?");
  auto* cancel = dynamic_cast<CAreaButtonSoft*>(screens.Popup()->GetItemArea(screens.Popup()->GetCountArea() - 1));
  ASSERT_NE(cancel, nullptr);
  EXPECT_TRUE(cancel->GetVisible()) << "Cancel shown";
  screens.Key(SDLK_ESCAPE);
  screens.Settle();
  EXPECT_EQ(screens.Popup(), nullptr);
  EXPECT_EQ(UserLabels(), (std::vector<std::string>{"Mine", "Other", "Third"}));
  // A second click opens a new one; OK removes both selected.
  Press(B::BUTTON_REMOVE_MANUFACTURER);
  screens.Key(SDLK_RETURN);
  screens.Settle();
  screens.Settle();
  EXPECT_EQ(UserLabels(), std::vector<std::string>{"Third"});

  // Held: everything at once, no question; undo gives it all back.
  Undo();
  ASSERT_EQ(UserLabels().size(), 3u);
  screens.Hold(Button(B::BUTTON_REMOVE_MANUFACTURER), 0.6f);
  screens.Release(Button(B::BUTTON_REMOVE_MANUFACTURER));
  screens.Settle();
  screens.Settle();
  EXPECT_EQ(screens.Popup(), nullptr);
  EXPECT_TRUE(UserLabels().empty());
  Undo();
  Undo();
  EXPECT_EQ(UserLabels().size(), 3u);

  // The models of one manufacturer, held.
  SelectUser("Other");
  screens.Hold(Button(B::BUTTON_REMOVE_MODEL), 0.6f);
  screens.Release(Button(B::BUTTON_REMOVE_MODEL));
  screens.Settle();
  screens.Settle();
  EXPECT_TRUE(ModelLabels(User("Other")).empty());
  Undo();
  EXPECT_EQ(ModelLabels(User("Other")), (std::vector<std::string>{"Model 0", "Model 1"}));
}

TEST_F(BrowserTest, CommandKeysActByTheFocusedUserGrid) {
  ASSERT_TRUE(Start());
  struct Case {
    B::TGrid grid;
    int key;
    std::string popup;  // the dialog's caption, or the view for Enter and F3
    TView view;
  };
  const std::vector<Case> cases = {
      {B::GRID_USER_MANUFACTURERS, SDLK_DELETE, "ARE YOU SURE?", VIEW_MANAGER},
      {B::GRID_USER_MANUFACTURERS, SDLK_F2, "RENAME MANUFACTURER", VIEW_MANAGER},
      {B::GRID_USER_MANUFACTURERS, SDLK_INSERT, "RENAME MANUFACTURER", VIEW_MANAGER},
      {B::GRID_USER_MANUFACTURERS, SDLK_RETURN, "", VIEW_MANAGER},
      {B::GRID_USER_MODELS, SDLK_DELETE, "ARE YOU SURE?", VIEW_MANAGER},
      {B::GRID_USER_MODELS, SDLK_F2, "RENAME MODEL", VIEW_MANAGER},
      {B::GRID_USER_MODELS, SDLK_INSERT, "RENAME MODEL", VIEW_MANAGER},
      {B::GRID_USER_MODELS, SDLK_RETURN, "", VIEW_MODEL},
      {B::GRID_USER_MODELS, SDLK_F3, "", VIEW_PROPERTIES},
      {B::GRID_FACTORY_MANUFACTURERS, SDLK_DELETE, "", VIEW_MANAGER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.grid << " " << c.key);
    while (!screens.Main().GetViews().empty()) screens.Main().PopView();
    SelectUser("Mine");
    UserModels().Set(User("Mine")->GetItem(0), false);
    Browser().SetFocus(&Grid(c.grid));
    screens.Settle();
    const bool handled = screens.KeyDown(c.key);
    EXPECT_EQ(handled, c.grid != B::GRID_FACTORY_MANUFACTURERS && !(c.key == SDLK_RETURN && c.grid == B::GRID_USER_MANUFACTURERS));
    screens.KeyUp(c.key);
    screens.Settle();
    screens.Settle();
    EXPECT_EQ(Caption(), c.popup);
    EXPECT_EQ(screens.Main().GetView(), c.view);
    if (screens.Popup()) screens.Key(SDLK_ESCAPE);
    screens.Settle();
    // An added manufacturer or model goes again, so every row starts alike.
    while (Manager().GetCountUser() > 1) {
      Manager().Remove({Manager().GetItemUser(1)});
      screens.Settle();
    }
    while (User("Mine")->GetCount() > 3) {
      User("Mine")->Remove({User("Mine")->GetItem(3)});
      screens.Settle();
    }
  }
}

TEST_F(BrowserTest, CutRemovesInOneUndoableStepAndPasteAddsNewItems) {
  ASSERT_TRUE(Start({Manufacturer("Other", true, 2)}));
  // User manufacturers: never loaded before, so the copy waits for their models.
  UserSelection().Set(std::vector<CPrxPersManufacturer*>{User("Mine"), User("Other")});
  Browser().SetFocus(&Grid(B::GRID_USER_MANUFACTURERS));
  screens.Settle();
  UserEvent(5);
  ASSERT_EQ(screens.Proxy().GetClipboard()->GetCount(), 2u);
  EXPECT_EQ(screens.Proxy().GetClipboard()->GetItem(0).GetManufacturer().GetCount(), 3u) << "a complete snapshot";
  EXPECT_EQ(screens.Proxy().GetClipboard()->GetItem(1).GetManufacturer().GetCount(), 2u);
  EXPECT_EQ(UserLabels().size(), 2u) << "copy removes nothing";
  const CDigest mine = User("Mine")->GetDigest();
  const CDigest other = User("Other")->GetDigest();
  UserEvent(4);
  ASSERT_EQ(screens.Proxy().GetClipboard()->GetCount(), 2u);
  EXPECT_TRUE(UserLabels().empty());
  EXPECT_EQ(screens.Proxy().GetCountUndo(), 1u);
  Undo();
  ASSERT_EQ(UserLabels(), (std::vector<std::string>{"Mine", "Other"}));
  // Each is mirrored whole again once chosen.
  for (const auto& [label, digest] : {std::pair{"Mine", mine}, std::pair{"Other", other}}) {
    UserSelection().Set(User(label), false);
    screens.Settle();
    EXPECT_EQ(User(label)->GetDigest(), digest) << label;
  }
  // Paste adds them again as new manufacturers beside the old.
  Browser().SetFocus(&Grid(B::GRID_USER_MANUFACTURERS));
  UserEvent(6);
  EXPECT_EQ(UserLabels().size(), 4u);

  // User models: cut from the selected manufacturer, selection cleared, undo, paste.
  SelectUser("Mine");
  UserModels().Set(std::vector<CPrxPersModel*>{User("Mine")->GetItem(0), User("Mine")->GetItem(2)});
  Browser().SetFocus(&Grid(B::GRID_USER_MODELS));
  UserEvent(4);
  EXPECT_EQ(ModelLabels(User("Mine")), std::vector<std::string>{"Custom Strobe"});
  EXPECT_EQ(UserModels().GetCount(), 0u);
  Undo();
  EXPECT_EQ(ModelLabels(User("Mine")), (std::vector<std::string>{"Custom Spot", "Custom Strobe", "Custom Wash"}));
  UserEvent(6);
  EXPECT_EQ(ModelLabels(User("Mine")).size(), 5u);
}

TEST_F(BrowserTest, FactoryGridsOnlyCopyAndNothingFocusedCopiesNothing) {
  ASSERT_TRUE(Start());
  FactorySelection().Set(Factory("Acme"), false);
  screens.Settle();
  FactoryModels().Set(Factory("Acme")->GetItem(0), false);
  const unsigned int factories = Manager().GetCountFactory();
  for (B::TGrid grid : {B::GRID_FACTORY_MANUFACTURERS, B::GRID_FACTORY_MODELS}) {
    SCOPED_TRACE(grid);
    Browser().SetFocus(&Grid(grid));
    UserEvent(4);
    ASSERT_EQ(screens.Proxy().GetClipboard()->GetCount(), 1u);
    EXPECT_EQ(screens.Proxy().GetClipboard()->GetItem(0).GetType(), grid == B::GRID_FACTORY_MODELS ? ctModel : ctManufacturer);
    EXPECT_EQ(Manager().GetCountFactory(), factories);
    EXPECT_EQ(Factory("Acme")->GetCount(), 3u);
    const unsigned int users = Manager().GetCountUser();
    UserEvent(6);
    EXPECT_EQ(Manager().GetCountUser(), users) << "no paste on the factory side";
  }
  Browser().ReleaseFocus();
  UserEvent(5);
  EXPECT_EQ(screens.Proxy().GetClipboard()->GetCount(), 0u);
}

TEST_F(BrowserTest, SaveAsksAndWritesTheManufacturer) {
  ASSERT_TRUE(Start());
  SelectUser("Mine");
  User("Mine")->SetLabel("Mine Renamed");
  screens.Settle();
  ASSERT_EQ(Cell(B::GRID_USER_MANUFACTURERS, 0, 0), "*Mine Renamed");
  Press(B::BUTTON_SAVE);
  ASSERT_EQ(screens.PopupClass(), "CDialogMessage");
  EXPECT_EQ(Caption(), "SAVE");
  EXPECT_NE(PopupTexts().find("Saving manufacturer to disk...|Are you sure?"), std::string::npos) << PopupTexts();
  screens.Key(SDLK_RETURN);
  screens.Settle();
  screens.Settle();
  EXPECT_EQ(Cell(B::GRID_USER_MANUFACTURERS, 0, 0), "Mine Renamed");
  EXPECT_TRUE(fs::exists(screens.Pump().CommonData() / "Personalities" / "User" / "Mine Renamed.xml"));
}

// A save the User folder refuses says so on screen, with the manufacturer and the reason, from the
// Save button and from Ctrl+S alike; the edits stay pending.
TEST_F(BrowserTest, AFailedSaveNamesTheManufacturerAndTheReasonOnScreen) {
  ASSERT_TRUE(Start());
  SelectUser("Mine");
  User("Mine")->SetLabel("Mine Renamed");
  screens.Settle();
  support::ReadOnlyFolder frozen(screens.Pump().CommonData() / "Personalities" / "User");
  if (!frozen.Holds()) GTEST_SKIP() << "this file system lets every change through";
  const auto says_failure = [&] {
    const std::string texts = PopupTexts();
    return texts.find("Could not save \"Mine Renamed\"|Permission denied|") != std::string::npos ||
           texts.find("Could not save \"Mine Renamed\"|Operation not permitted|") != std::string::npos;
  };
  Press(B::BUTTON_SAVE);
  screens.Key(SDLK_RETURN);
  screens.Settle();
  screens.Settle();
  ASSERT_EQ(screens.PopupClass(), "CDialogMessage");
  EXPECT_TRUE(says_failure()) << PopupTexts();
  EXPECT_EQ(Caption(), "SAVE");
  EXPECT_EQ(Cell(B::GRID_USER_MANUFACTURERS, 0, 0), "*Mine Renamed");
  screens.Key(SDLK_RETURN);
  screens.Settle();
  ASSERT_EQ(screens.Popup(), nullptr);

  EXPECT_TRUE(screens.UserEvent(13));
  screens.Settle();
  screens.Settle();
  EXPECT_TRUE(says_failure()) << PopupTexts();
  EXPECT_EQ(Cell(B::GRID_USER_MANUFACTURERS, 0, 0), "*Mine Renamed");
}

// A save that fails for several manufacturers names each of them, in one message; the next failed
// save, once that message is closed, names its own failures only.
TEST_F(BrowserTest, AFailedSaveOfSeveralManufacturersNamesEachOfThem) {
  ASSERT_TRUE(Start());
  User("Mine")->SetLabel("Mine Renamed");
  Manager().Add();
  screens.Settle();
  ASSERT_NE(User("Manufacturer01"), nullptr);
  support::ReadOnlyFolder frozen(screens.Pump().CommonData() / "Personalities" / "User");
  if (!frozen.Holds()) GTEST_SKIP() << "this file system lets every change through";
  const auto names_both = [&] {
    const std::string texts = PopupTexts();
    const std::string line1 = "Could not save \"Mine Renamed\", \"Manufacturer01\"|";
    return texts == line1 + "Permission denied|" || texts == line1 + "Operation not permitted|";
  };
  for (const char* attempt : {"first", "again"}) {
    SCOPED_TRACE(attempt);
    EXPECT_TRUE(screens.UserEvent(13));
    screens.Settle();
    screens.Settle();
    ASSERT_EQ(screens.PopupClass(), "CDialogMessage");
    EXPECT_TRUE(names_both()) << PopupTexts();
    EXPECT_EQ(Caption(), "SAVE");
    screens.Key(SDLK_RETURN);
    screens.Settle();
    ASSERT_EQ(screens.Popup(), nullptr);
  }
}

// A removal whose file cannot be kept aside (a name too long for any copy beside it, whoever runs
// the program): the message names the manufacturer and the reason, the row stays chosen, and the
// next start still shows it.
TEST_F(BrowserTest, ARemovalTheEngineRefusesSaysWhyAndTheRowStays) {
  screens.Pump().Lay("Personalities", std::string(250, 'l') + ".xml",
                     support::FixtureFile(Manufacturer("Long", true, 1)), true);
  ASSERT_TRUE(Start());
  ASSERT_EQ(Column(B::GRID_USER_MANUFACTURERS), (std::vector<std::string>{"Long", "Mine"}));
  SelectUser("Long");
  Press(B::BUTTON_REMOVE_MANUFACTURER);
  screens.Key(SDLK_RETURN);
  screens.Settle();
  screens.Settle();
  ASSERT_EQ(screens.PopupClass(), "CDialogMessage");
  EXPECT_NE(PopupTexts().find("Could not remove \"Long\"|File name too long|"), std::string::npos) << PopupTexts();
  EXPECT_EQ(Caption(), "REMOVE");
  Key(SDLK_RETURN);
  EXPECT_EQ(screens.Popup(), nullptr);
  EXPECT_EQ(Column(B::GRID_USER_MANUFACTURERS), (std::vector<std::string>{"Long", "Mine"}));
  EXPECT_EQ(UserSelection().GetItem(0), User("Long"));
  EXPECT_EQ(ModelLabels(User("Long")), (std::vector<std::string>{"Model 0"}));

  ASSERT_TRUE(screens.Restart());
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(UserLabels(), (std::vector<std::string>{"Long", "Mine"}));
}

// The undo of a removal whose file's name another program took meanwhile: the message names the
// manufacturer, the file and why, and that it can be undone again; the manufacturer stays removed
// with its file aside, and Undo brings it back once the name is free.
TEST_F(BrowserTest, AnUndoTheDiskRefusesSaysWhichFileAndWhyAndStaysToUndo) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(Column(B::GRID_USER_MANUFACTURERS), (std::vector<std::string>{"Mine"}));
  SelectUser("Mine");
  Press(B::BUTTON_REMOVE_MANUFACTURER);
  screens.Key(SDLK_RETURN);
  screens.Settle();
  screens.Settle();
  ASSERT_TRUE(UserLabels().empty());
  screens.Pump().Lay("Personalities", "Mine.xml", "another program's", true);
  Undo();
  screens.Settle();
  ASSERT_EQ(screens.PopupClass(), "CDialogMessage");
  EXPECT_EQ(PopupTexts().rfind("The removal was not undone|\"Mine\": something else lies at \"Mine.xml\" now", 0), 0u)
      << PopupTexts();
  EXPECT_NE(PopupTexts().find(". Undo it again once that is mended."), std::string::npos) << PopupTexts();
  EXPECT_EQ(Caption(), "UNDO");
  Key(SDLK_RETURN);
  EXPECT_EQ(screens.Popup(), nullptr);
  EXPECT_TRUE(UserLabels().empty());
  EXPECT_FALSE(screens.Proxy().CanRedo());
  EXPECT_TRUE(screens.Proxy().CanUndo());

  std::filesystem::remove(screens.Pump().CommonData() / "Personalities" / "User" / "Mine.xml");
  Undo();
  screens.Settle();
  EXPECT_EQ(screens.Popup(), nullptr);
  EXPECT_EQ(Column(B::GRID_USER_MANUFACTURERS), (std::vector<std::string>{"Mine"}));
  EXPECT_TRUE(screens.Proxy().CanRedo());
}

// A new manufacturer is starred as unsaved while it has no model, and the quit writes it: the next
// start shows it as the browser did.
TEST_F(BrowserTest, ANewManufacturerShownUnsavedIsWrittenAtQuit) {
  ASSERT_TRUE(Start());
  Press(B::BUTTON_ADD_MANUFACTURER);
  ASSERT_EQ(screens.PopupClass(), "CDialogRename");
  Key(SDLK_ESCAPE);
  screens.Settle();
  EXPECT_EQ(Column(B::GRID_USER_MANUFACTURERS), (std::vector<std::string>{"Mine", "*Manufacturer01"}));

  ASSERT_TRUE(screens.Restart());
  ASSERT_TRUE(screens.Settle());
  EXPECT_EQ(Column(B::GRID_USER_MANUFACTURERS), (std::vector<std::string>{"Manufacturer01", "Mine"}));
}

TEST_F(BrowserTest, ExportSaysDoneOnlyWhenTheFileWasWritten) {
  ASSERT_TRUE(Start());
  const fs::path file = fs::path(CApp::GetPathApplicationData()) / "user.personality";
  Press(B::BUTTON_EXPORT);
  screens.Settle();
  EXPECT_TRUE(fs::exists(file));
  EXPECT_NE(PopupTexts().find("Exporting user personalities is done."), std::string::npos) << PopupTexts();
  screens.Key(SDLK_RETURN);
  screens.Settle();

  // A folder where the file goes: the export fails and says so.
  fs::remove(file);
  fs::create_directories(file / "blocker");
  Press(B::BUTTON_EXPORT);
  screens.Settle();
  EXPECT_NE(PopupTexts().find("Exporting user personalities failed."), std::string::npos) << PopupTexts();
  EXPECT_EQ(PopupTexts().find("done"), std::string::npos);
}

class BrowserUploadTest : public BrowserTest {
 protected:
  // With a user manufacturer "Big" whose model's file takes long to send at a low speed.
  bool StartWith(const std::string& url, const std::string& manufacturer = "Mine") {
    setenv("BRAKFELD_UPLOAD_URL", url.c_str(), 1);
    std::string subs;
    for (int i = 0; i < 400; ++i) subs += c_sub;
    if (!Start({Manufacturer("Big", true, 1, subs)})) return false;
    SelectUser(manufacturer);
    UserModels().Set(User(manufacturer)->GetItem(manufacturer == "Mine" ? 1 : 0), false);
    screens.Settle();
    return true;
  }
  // Send with notes; the popups seen until the upload is idle again, in order.
  std::vector<std::string> SendAndWatch() {
    Press(B::BUTTON_SEND);
    EXPECT_EQ(Caption(), "CHANGE NOTES");
    for (char c : std::string("fixed the dimmer")) screens.Key(c);
    screens.Key(SDLK_RETURN);
    std::vector<std::string> seen;
    // Frame by frame until the transfer, on its own thread against a real server, has ended.
    const bool ended = support::WaitFor(
        [&] {
          const std::string caption = Caption();
          if (seen.empty() || seen.back() != caption) seen.push_back(caption);
          if (caption == "UPLOADING") {
            EXPECT_FALSE(Button(B::BUTTON_SEND).GetEnabled());
          }
          const bool uploaded = std::find(seen.begin(), seen.end(), "UPLOADING") != seen.end() && caption.empty();
          return (uploaded || caption == "SEND") && screens.Proxy().GetUploadManager()->GetState() == 1;
        },
        support::EnginePump::c_timeout_ms,
        [&] {
          screens.Pump().Frame();
          screens.Tick();
        });
    EXPECT_TRUE(ended) << "the upload never ended";
    screens.Settle();
    return seen;
  }
};

TEST_F(BrowserUploadTest, ASentModelArrivesAndItsChangeLogListsTheEntry) {
  support::FtpServer server;
  ASSERT_TRUE(server.Running());
  // The big model at a bounded speed: sent in under a second, but never before the progress shows.
  ASSERT_TRUE(StartWith(server.Url(), "Big"));
  CUploadThread::SetMaxSendSpeed(96 * 1024);
  CPrxPersModel* model = UserModels().GetItem(0);
  ASSERT_NE(model, nullptr);
  const unsigned entries = model->GetCountChange();
  const std::size_t undos = screens.Proxy().GetCountUndo();
  const std::vector<std::string> seen = SendAndWatch();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "UPLOADING"), seen.end());
  ASSERT_EQ(screens.PopupClass(), "CDialogMessage") << "a successful upload says so";
  EXPECT_NE(PopupTexts().find("The model was uploaded."), std::string::npos) << PopupTexts();
  screens.Key(SDLK_RETURN);
  screens.Settle();
  const std::vector<std::string> names = support::FileNames(server.Root());
  ASSERT_EQ(names.size(), 1u);
  std::string sent;
  ASSERT_TRUE(files::ReadAll(server.Root() / names.front(), sent));
  EXPECT_NE(sent.find("fixed the dimmer"), std::string::npos) << "the notes travel with the model";
  EXPECT_EQ(model->GetCountChange(), entries + 1);
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos + 1) << "the entry is one undoable edit";
  Press(B::BUTTON_CHANGE_LOG);
  EXPECT_EQ(Caption(), "CHANGE LOG");
  CAreaGrid* grid = nullptr;
  for (unsigned int i = 0; i < screens.Popup()->GetCountArea(); ++i)
    if (auto* g = dynamic_cast<CAreaGrid*>(screens.Popup()->GetItemArea(i))) grid = g;
  ASSERT_NE(grid, nullptr);
  ASSERT_GE(ScreenHarness::Rows(*grid), 1u);
  EXPECT_EQ(ScreenHarness::CellText(*grid, 2, ScreenHarness::Rows(*grid) - 1), "fixed the dimmer");
}

TEST_F(BrowserUploadTest, CancelInTheProgressCancelsTheTransfer) {
  support::FtpServer server;
  ASSERT_TRUE(server.Running());
  ASSERT_TRUE(StartWith(server.Url(), "Big"));
  // Slow enough to be cancelled while it runs.
  CUploadThread::SetMaxSendSpeed(64);
  Press(B::BUTTON_SEND);
  for (char c : std::string("slow one")) screens.Key(c);
  screens.Key(SDLK_RETURN);
  ASSERT_TRUE(screens.Pump().Until([&] {
    screens.Tick();
    return Caption() == "UPLOADING";
  }));
  auto* progress = static_cast<CArea2*>(screens.Popup());
  screens.Key(SDLK_ESCAPE);
  // The key waits, as any input does, until the answer to the upload's request has come.
  ASSERT_TRUE(screens.Pump().Until([&] { return !screens.Pump().HoldsInput(); }));
  screens.Tick();
  EXPECT_NE(screens.Popup(), progress) << "closed with Cancel";
  ASSERT_TRUE(screens.Pump().Until([&] {
    screens.Tick();
    return screens.Proxy().GetUploadManager()->GetState() == 1;
  }));
  screens.Settle();
  EXPECT_EQ(screens.Popup(), nullptr) << Caption();
  // Nothing arrived under a final name.
  for (const std::string& name : support::FileNames(server.Root()))
    EXPECT_EQ(name.rfind(CUploadThread::c_temporary_prefix, 0), 0u) << name;
}

// Ctrl+Z reaches through the open dialog and takes back the paste of the model it is for: Send then
// names the model gone and sends nothing, and no entry joins any change log.
TEST_F(BrowserUploadTest, SendForAModelAnUndoTookAwayNamesItAndSendsNothing) {
  support::FtpServer server;
  ASSERT_TRUE(server.Running());
  ASSERT_TRUE(StartWith(server.Url()));
  CPrxPersManufacturer* mine = User("Mine");
  const std::vector<std::string> before = ModelLabels(mine);
  Browser().SetFocus(&Grid(B::GRID_USER_MODELS));
  UserEvent(5);
  UserEvent(6);
  CPrxPersModel* pasted = nullptr;
  for (unsigned int i = 0; i < mine->GetCount(); ++i)
    if (std::find(before.begin(), before.end(), mine->GetItem(i)->GetLabel()) == before.end()) pasted = mine->GetItem(i);
  ASSERT_NE(pasted, nullptr);
  const std::string label = pasted->GetLabel();
  UserModels().Set(pasted, false);
  screens.Settle();

  Press(B::BUTTON_SEND);
  ASSERT_EQ(screens.PopupClass(), "CDialogUpload");
  for (char c : std::string("fixed the dimmer")) screens.Key(c);
  EXPECT_TRUE(screens.UserEvent(8)) << "the undo reaches through the dialog";
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(ModelLabels(mine), before);
  ASSERT_EQ(screens.PopupClass(), "CDialogUpload") << "the dialog stays open";
  std::vector<unsigned int> entries;
  for (unsigned int i = 0; i < mine->GetCount(); ++i) entries.push_back(mine->GetItem(i)->GetCountChange());
  const std::size_t undos = screens.Proxy().GetCountUndo();

  screens.Key(SDLK_RETURN);
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(screens.PopupClass(), "CDialogMessage");
  EXPECT_EQ(Caption(), "SEND");
  EXPECT_NE(PopupTexts().find("The model is no longer there: \"" + label + "\""), std::string::npos) << PopupTexts();
  EXPECT_NE(PopupTexts().find("Nothing was sent."), std::string::npos) << PopupTexts();
  EXPECT_EQ(screens.Proxy().GetUploadManager()->GetState(), 1u);
  EXPECT_TRUE(support::FileNames(server.Root()).empty());
  std::vector<unsigned int> after;
  for (unsigned int i = 0; i < mine->GetCount(); ++i) after.push_back(mine->GetItem(i)->GetCountChange());
  EXPECT_EQ(after, entries);
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos);
  screens.Key(SDLK_RETURN);
  screens.Settle();
  EXPECT_EQ(screens.Popup(), nullptr);
}

// Each case on its own engine: the upload address is read at start.
enum class TUploadFault { WrongPassword, ClosedPort, UnknownName };
class BrowserUploadFailureTest : public BrowserUploadTest, public testing::WithParamInterface<TUploadFault> {};

// The message names what went wrong, an unknown name apart from a server that does not answer,
// and the change log stays as it was: the notes went nowhere.
TEST_P(BrowserUploadFailureTest, AFailedUploadClosesTheProgressNamesTheFailureAndKeepsTheChangeLog) {
  const TUploadFault fault = GetParam();
  std::optional<support::FtpServer> server;
  if (fault == TUploadFault::WrongPassword) {
    server.emplace();
    ASSERT_TRUE(server->Running());
  }
  // A name under the reserved .invalid domain never resolves.
  const support::LoopbackPort closed;
  const std::string url = server                               ? server->Url("wrong")
                          : fault == TUploadFault::UnknownName ? "ftp://a:b@upload.nowhere.invalid/"
                                                               : "ftp://a:b@127.0.0.1:" + std::to_string(closed.Number()) + "/";
  ASSERT_TRUE(StartWith(url));
  CPrxPersModel* model = UserModels().GetItem(0);
  ASSERT_NE(model, nullptr);
  const unsigned entries = model->GetCountChange();
  const std::size_t undos = screens.Proxy().GetCountUndo();
  SendAndWatch();
  ASSERT_EQ(screens.PopupClass(), "CDialogMessage");
  const TUploadError error = fault == TUploadFault::WrongPassword ? UPLOAD_ERROR_LOGIN
                             : fault == TUploadFault::UnknownName ? UPLOAD_ERROR_RESOLVE
                                                                  : UPLOAD_ERROR_CONNECT;
  EXPECT_NE(PopupTexts().find(UploadErrorToString(error)), std::string::npos) << PopupTexts();
  for (TUploadError other : {UPLOAD_ERROR_CONNECT, UPLOAD_ERROR_RESOLVE, UPLOAD_ERROR_LOGIN})
    if (other != error) {
      EXPECT_EQ(PopupTexts().find(UploadErrorToString(other)), std::string::npos) << PopupTexts();
    }
  EXPECT_EQ(PopupTexts().find("127.0.0.1"), std::string::npos);
  EXPECT_EQ(PopupTexts().find("wrong"), std::string::npos);
  if (server) {
    EXPECT_TRUE(support::FileNames(server->Root()).empty());
  }
  EXPECT_EQ(model->GetCountChange(), entries) << "no entry for notes that were not sent";
  EXPECT_EQ(screens.Proxy().GetCountUndo(), undos);
  screens.Key(SDLK_RETURN);
  screens.Settle();
  Press(B::BUTTON_CHANGE_LOG);
  EXPECT_EQ(PopupTexts().find("fixed the dimmer"), std::string::npos) << PopupTexts();
}

INSTANTIATE_TEST_SUITE_P(WrongPasswordClosedPortOrUnknownName, BrowserUploadFailureTest,
                         testing::Values(TUploadFault::WrongPassword, TUploadFault::ClosedPort, TUploadFault::UnknownName));

}  // namespace
