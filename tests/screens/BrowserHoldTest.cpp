// The browser's work that holds the user's input until the mirrors have what it needs (a copy or a
// cut waiting for complete mirrors, the editor waiting for its model's content) ends when they never
// have it: the input goes on, the step is refused on screen, and nothing of it reaches the engine or
// the history. (A removal waits for nothing the mirrors hold.)
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/Notify.h"
#include "clipboard/PrxClipboard.h"
#include "core/CmdCommand.h"
#include "core/CmdItem.h"
#include "core/CmdMacro.h"
#include "core/Digest.h"
#include "personality/PersManufacturer.h"
#include "proxy/Proxy.h"
#include "screens/AreaMain.h"
#include "tests/screens/BrowserDriver.h"
#include "tests/screens/SeriesMessage.h"
#include "tests/support/LogCapture.h"

namespace {

using B = CAreaManager;

// Whether an item the engine sends addresses the mirror at `path` (a manufacturer's place, or a
// manufacturer's and a model's) itself.
bool Addresses(const CCmdItem& item, TCmdRecepient recepient, const std::vector<int>& path) {
  if (item.GetRecepient() != recepient) return false;
  for (unsigned level = 0; level < path.size(); ++level)
    if (item.GetIndex(level) != path[level]) return false;
  return true;
}

class BrowserHoldTest : public testing::Test {
 protected:
  support::ScreenHarness& Screens() { return browser.Screens(); }
  CPrxPersManufacturer* User(const std::string& label) { return browser.Manager().GetItemUser(label); }
  CPrxPersManufacturer* Factory(const std::string& label) { return browser.Manager().GetItemFactory(label); }
  CPrxPersModel* Model(const std::string& label) { return User("Mine")->GetItem(label); }
  std::vector<int> PathOf(const CPrxPersManufacturer& manufacturer) { return {manufacturer.GetIndexInEngine()}; }
  std::vector<int> PathOf(const CPrxPersModel& model) {
    const CPrxPersManufacturer& manufacturer = *model.GetManufacturer();
    return {manufacturer.GetIndexInEngine(), manufacturer.IndexInEngine(&model)};
  }
  void Choose(const std::string& user, const std::string& model = "") {
    Screens().Proxy().GetSelectionUserManufacturer()->Set(User(user), false);
    browser.Settle();
    if (!model.empty()) Screens().Proxy().GetSelectionUserModel()->Set(Model(model), false);
    browser.Settle();
  }
  // A rename of the model and its undo: what it holds is as before, but no longer confirmed.
  void Touch(const std::string& model) {
    Model(model)->SetLabel(model + " renamed");
    browser.Settle();
    browser.Undo();
    ASSERT_NE(Model(model), nullptr);
    ASSERT_FALSE(Model(model)->IsComplete());
  }
  // From now on the engine's digest of the mirror at `path` never equals the mirror's.
  void DigestsNeverEqual(TCmdRecepient recepient, std::vector<int> path) {
    Screens().Pump().AlterAnswers([recepient, path](const CCmdMacro& sent) {
      CCmdMacro told;
      for (CCmdItem item : sent.GetItems()) {
        const TCmdCommand command = item.GetCommand();
        if (command == cmd::ccDigest && Addresses(item, recepient, path))
          item.SetArgument1(CArg(CDigest()));
        told.Add(std::move(item));
      }
      return told;
    });
  }
  // From now on every batch that answers the model at `path` tells it that the model changed
  // again, so that it asks again: its content never stops coming.
  void ContentNeverEnds(std::vector<int> path) {
    Screens().Pump().AlterAnswers([path](const CCmdMacro& sent) {
      CCmdMacro told = sent;
      for (const CCmdItem& item : sent.GetItems())
        if (Addresses(item, rcp::PersModel, path) && item.GetCommand() != cmd::Notify) {
          CCmdItem notice(item);
          notice.ClearArguments();
          notice.SetCommand(cmd::Notify);
          notice.SetArgument1(CArg(NOTIFY_MODIFIED));
          told.Add(notice);
          break;
        }
      return told;
    });
  }
  // Frames while the input is held: how many, or 0 when it was still held after a minute of them
  // (a mirror that keeps asking keeps the engine answering, so the wait cannot count from its last
  // answer).
  unsigned FramesHeld() {
    unsigned frames = 0;
    const bool ended = support::WaitFor([&] { return !Screens().Pump().HoldsInput(); }, c_minute_ms, [&] {
      Screens().Pump().Frame();
      ++frames;
    });
    return ended ? frames : 0;
  }

  static constexpr int c_minute_ms = 60000;

  screens_test::BrowserDriver browser;
};

}  // namespace

// Each of the browser's waiting works, with mirrors that never equal what the engine tells of them:
// after the rounds without progress the rule allows (no sooner), its hold ends and logs what it
// waited for; the screen says what was not done, the input goes on, and neither the library, the
// clipboard nor the history changed.
TEST_F(BrowserHoldTest, AWorkWhoseMirrorsNeverEqualTheEngineEndsItsHoldAndIsRefusedOnScreen) {
  ASSERT_TRUE(browser.Start());
  struct Case {
    const char* work;
    std::function<void()> prepare;  // settled before the work
    std::function<void()> never;    // what the engine answers from then on
    std::function<void()> start;    // the input that starts the work
    std::string message;            // caption and lines
    std::string waited;             // what the log names
    bool stops = true;              // the mirrors stop asking once it ended
  };
  const auto focus = [&](B::TGrid grid) { browser.Browser().SetFocus(&browser.Grid(grid)); };
  // Its content came whole when it was chosen; a rename and its undo since leave it to be confirmed
  // by its digest.
  const auto spot_touched = [&] {
    Choose("Mine", "Custom Spot");
    Touch("Custom Spot");
    focus(B::GRID_USER_MODELS);
  };
  const auto spot_never_equal = [&] { DigestsNeverEqual(rcp::PersModel, PathOf(*Model("Custom Spot"))); };
  const Case cases[] = {
      {"copying a model",
       spot_touched, spot_never_equal, [&] { Screens().UserEvent(5); },
       "COPY: Nothing was copied | Could not read all of \"Custom Spot\"", "\"Custom Spot\""},
      {"cutting a model",
       spot_touched, spot_never_equal, [&] { Screens().UserEvent(4); },
       "CUT: Nothing was cut | Could not read all of \"Custom Spot\"", "\"Custom Spot\""},
      // Never read before: it is loaded first, on the engine's loading thread.
      {"copying a factory manufacturer",
       [&] {
         Screens().Proxy().GetSelectionFactoryManufacturer()->Set(Factory("Acme"), false);
         focus(B::GRID_FACTORY_MANUFACTURERS);
       },
       [&] { DigestsNeverEqual(rcp::PersManufacturer, PathOf(*Factory("Acme"))); }, [&] { Screens().UserEvent(5); },
       "COPY: Nothing was copied | Could not read all of \"Acme\"", "\"Acme\""},
      // Removed and brought back, it shows its row only: the editor waits for its content. The
      // engine keeps telling of a change, so the model keeps asking.
      {"opening the editor",
       [&] {
         Choose("Mine", "Custom Strobe");
         browser.Press(B::BUTTON_REMOVE_MODEL);
         browser.Key(SDLK_RETURN);
         browser.Undo();
         Choose("Mine", "Custom Strobe");
         ASSERT_TRUE(Model("Custom Strobe")->IsDropped());
       },
       [&] { ContentNeverEnds(PathOf(*Model("Custom Strobe"))); },
       [&] { Screens().Click(*browser.Browser().GetButton(B::BUTTON_EDIT)); },
       "EDIT: The model was not opened | Could not read all of \"Custom Strobe\"", "\"Custom Strobe\"",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work);
    c.prepare();
    browser.Settle();
    const std::vector<std::string> models = browser.Rows(B::GRID_USER_MODELS);
    const std::vector<std::string> users = browser.EngineUserLabels();
    const unsigned engine_models = browser.Engine().GetItemUser("Mine")->GetCount();
    const std::size_t undos = Screens().Proxy().GetCountUndo();
    const std::size_t redos = Screens().Proxy().GetCountRedo();
    support::LogCapture log;
    c.never();

    c.start();
    EXPECT_TRUE(Screens().Pump().HoldsInput());
    EXPECT_GE(FramesHeld(), CProxy::c_hold_rounds) << "the hold ended, and not before its rounds";
    EXPECT_EQ(log.Count("rounds without progress, every answer in; it waited for " + c.waited), 1u) << log.Text();
    const std::string caption = browser.Caption();
    EXPECT_EQ(caption + ": " + screens_test::TakeSeriesMessage(Screens()), c.message);
    EXPECT_EQ(Screens().Main().GetView(), VIEW_MANAGER);

    if (c.stops) {
      // The mirrors stop asking though the engine still answers otherwise: nothing waits for them.
      CEngine& engine = Screens().Pump().Engine();
      ASSERT_TRUE(support::WaitFor([&] { return engine.HasDelivered(engine.GetSequenceSent()); }, c_minute_ms,
                                   [&] { Screens().Pump().Frame(); }));
      const uint64_t sent = engine.GetSequenceSent();
      for (int frame = 0; frame < 10; ++frame) Screens().Pump().Frame();
      EXPECT_EQ(engine.GetSequenceSent(), sent);
    }
    Screens().Pump().AlterAnswers({});
    browser.Settle();
    EXPECT_EQ(browser.Rows(B::GRID_USER_MODELS), models);
    EXPECT_EQ(browser.EngineUserLabels(), users);
    EXPECT_EQ(browser.Engine().GetItemUser("Mine")->GetCount(), engine_models);
    EXPECT_EQ(Screens().Proxy().GetClipboard()->GetCount(), 0u);
    EXPECT_EQ(Screens().Proxy().GetCountUndo(), undos);
    EXPECT_EQ(Screens().Proxy().GetCountRedo(), redos);
    EXPECT_FALSE(Screens().Pump().HoldsInput());
  }
}
