// The library browser's rows of models that join a manufacturer it shows while running: their rows
// from the engine's summary, their content where a screen, a copy or a removal needs it, and input
// held at most a few frames past the rows of the largest models' steps.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "clipboard/PrxClipboard.h"
#include "core/Files.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersModel.h"
#include "screens/AreaModel.h"
#include "tests/screens/BrowserFixture.h"
#include "tests/support/EngineHold.h"
#include "tests/support/PersTreeCheck.h"
#include "tests/support/ShippedSample.h"

namespace fs = std::filesystem;

namespace {

using browser_test::BrowserTest;
using browser_test::Manufacturer;
using browser_test::c_sub;
using support::ScreenHarness;
using B = CAreaManager;

// Models that join a manufacturer the browser shows while running (an undone removal, a redone
// paste, a copy from the factory) show their rows from the engine's summary; their content comes
// when a screen shows them, a copy takes them or a removal keeps them.
class BrowserRowsTest : public BrowserTest {
 protected:
  // When, in the frames after a step taken by input, its change reached the screen and when input
  // given right after it took effect. Frame 1 is the first after the step's own.
  struct THold {
    unsigned shown = 0;
    unsigned taken = 0;
  };
  // Each frame begins once the engine has answered everything sent before it, and the engine waits
  // while the frame runs: a frame hands over only what was answered before it began, as when the
  // engine answers between frames at the program's pace.
  // `each`, when given, follows every frame (the timer tick of a screen that opens on it, a look at
  // what the frame left on screen).
  THold FramesOf(const std::function<void()>& step, const std::function<bool()>& shown,
                 const std::function<void()>& each = {}) {
    CEngine& engine = screens.Pump().Engine();
    THold hold;
    unsigned frame = 0;
    step();
    screens.Input([&] {
      hold.taken = frame;
      return true;
    });
    support::EngineHold busy;
    while (frame < c_most_frames && (hold.taken == 0 || hold.shown == 0)) {
      ++frame;
      const uint64_t ticks = engine.GetCountTicks();
      if (!support::WaitFor([&] {
            return engine.ReceiveEmpty() && engine.HasAnsweredAll() &&
                   (engine.GetCountTicks() >= ticks + 2 || engine.IsResting());
          }))
        break;
      busy.Arm(engine);
      screens.Pump().Frame();
      if (each) each();
      busy.Open();
      if (hold.shown == 0 && shown()) hold.shown = frame;
    }
    busy.Open();
    // The input given above runs within this call, whatever the frames did.
    screens.Settle();
    return hold;
  }

  // The largest shipped manufacturer (of the sample under a sanitizer) laid as a factory file: of
  // those without gobos, since this harness's gobo catalogue is generated and holds none of the
  // shipped ones, so that a mirror of a gobo slot could never equal the engine's.
  std::string LayLargest() {
    fs::path largest;
    std::string text;
    for (const fs::path& file : support::ShippedPersonalities()) {
      std::string read;
      if (!files::ReadAll(file, read) || read.find("<gobo>") != std::string::npos) continue;
      if (largest.empty() || read.size() > text.size()) {
        largest = file;
        text = std::move(read);
      }
    }
    EXPECT_FALSE(largest.empty());
    screens.Pump().Lay("Personalities", largest.filename().string(), text);
    pugi::xml_document document;
    document.load_string(text.c_str());
    return document.child("personalities").child("manufacturer").attribute("label").value();
  }
  // Copies a factory manufacturer into the user library (as the browser's copy button does, without
  // mirroring the factory's models first) and chooses the copy; its mirror then holds all of it.
  CPrxPersManufacturer* CopyAndChoose(const std::string& label) {
    Manager().CopyFromFactory(Factory(label));
    if (!screens.Pump().Settle(c_fill_ms)) return nullptr;
    CPrxPersManufacturer* copy = Manager().GetItemUser(Manager().GetCountUser() - 1);
    if (!copy || copy->GetLabel() != label) return nullptr;
    SelectUser(label);
    return screens.Pump().Settle(c_fill_ms) ? copy : nullptr;
  }
  CPersManufacturer& EngineOf(CPrxPersManufacturer& mirror) {
    return *screens.Pump().Engine().GetPersonalityManager()->GetItem(static_cast<unsigned>(mirror.GetIndex()));
  }
  // The position of the engine's model that holds the most objects.
  static unsigned Largest(CPersManufacturer& manufacturer) {
    unsigned largest = 0;
    std::size_t most = 0;
    for (unsigned m = 0; m < manufacturer.GetCount(); ++m) {
      pugi::xml_document document;
      manufacturer.GetItem(m)->Save(document.append_child("model"));
      const std::size_t objects = document.select_nodes("//*").size();
      if (objects > most) {
        most = objects;
        largest = m;
      }
    }
    return largest;
  }
  // The chosen models removed with the browser's button and its question answered; the dialog
  // closes, and the removal is asked, on the timer tick after the key.
  void RemoveChosenModels() {
    Press(B::BUTTON_REMOVE_MODEL);
    screens.Key(SDLK_RETURN);
    screens.Settle();
    screens.Pump().Settle(c_fill_ms);
  }

  // The chosen user manufacturer's model removed with the browser's button and brought back by an
  // undo: it shows its row only.
  CPrxPersModel* RemovedAndBack(const std::string& label) {
    CPrxPersManufacturer* user = UserSelection().GetItem(0);
    UserModels().Set(user->GetItem(label), false);
    RemoveChosenModels();
    screens.UserEvent(8);
    screens.Settle();
    CPrxPersModel* back = user->GetItem(label);
    EXPECT_TRUE(back && back->HasSummary()) << label;
    if (back) UserModels().Set(back, false);
    screens.Settle();
    return back;
  }
  // Frames with their timer ticks until the editor the browser was asked for opens.
  bool OpensTheEditor() {
    return screens.Pump().Until([&] {
      screens.Tick();
      return screens.Main().GetView() == VIEW_MODEL;
    });
  }
  CPersModel& EngineOf(CPrxPersModel& mirror) {
    return *EngineOf(*mirror.GetManufacturer()).GetItem(static_cast<unsigned>(mirror.GetIndex()));
  }

  static constexpr unsigned c_most_frames = 400;
  static constexpr int c_fill_ms = 240000;
};

// A model that shows its row only is whole where a screen shows it (its properties, its change
// log, the editor) and where a copy takes it; a removal waits for it and its undo brings it back
// whole. Its row and the buttons read the engine's summary meanwhile, and a model copied from the
// factory shows the row the factory's shows.
TEST_F(BrowserRowsTest, AModelShowingItsRowOnlyIsWholeWhereAScreenOrACopyNeedsIt) {
  std::string subs;
  for (int i = 0; i < 200; ++i) subs += c_sub;
  ASSERT_TRUE(Start({Manufacturer("Many", true, 1, subs)}));
  SelectUser("Many");
  CPrxPersModel* many = RemovedAndBack("Model 0");
  ASSERT_NE(many, nullptr);
  EXPECT_EQ(many->GetCountSubSummary(), 200u);
  EXPECT_FALSE(Button(B::BUTTON_EDIT).GetEnabled()) << "more subs than a fixture holds, as with its content";

  SelectUser("Mine");
  struct Case {
    const char* model;
    std::function<void()> show;
  };
  const Case cases[] = {
      {"Custom Spot", [&] { Press(B::BUTTON_PROPERTIES); }},
      {"Custom Wash", [&] { Press(B::BUTTON_CHANGE_LOG); }},
      {"Custom Strobe",
       [&] {
         // The editor opens once the content has come, in a frame after the one whose drain
         // brought it (and after those that compute its digests ahead), so that no frame does both.
         // A key typed meanwhile waits for it rather than searching the browser's focused list.
         Browser().SetFocus(&Grid(B::GRID_USER_MODELS));
         Press(B::BUTTON_EDIT);
         EXPECT_EQ(screens.Main().GetView(), VIEW_MANAGER);
         screens.Key('x');
         EXPECT_TRUE(screens.Pump().HoldsInput());
         EXPECT_TRUE(OpensTheEditor());
         screens.Pump().Frame();
         EXPECT_FALSE(screens.Pump().HoldsInput());
         EXPECT_EQ(Browser().GetSearch(), "") << "the key reached the editor";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    CPrxPersModel* back = RemovedAndBack(c.model);
    ASSERT_NE(back, nullptr);
    c.show();
    screens.Settle();
    EXPECT_FALSE(back->IsDropped());
    EXPECT_EQ(back->GetDigest(), EngineOf(*back).GetDigest());
    if (screens.Popup()) screens.Key(SDLK_ESCAPE);
    while (!screens.Main().GetViews().empty()) screens.Main().PopView();
    screens.Settle();
  }

  // A copy waits for the whole model; a removal too, and its undo brings the same model back.
  CPrxPersModel* spot = RemovedAndBack("Custom Spot");
  ASSERT_NE(spot, nullptr);
  const CDigest whole = EngineOf(*spot).GetDigest();
  Browser().SetFocus(&Grid(B::GRID_USER_MODELS));
  UserEvent(5);
  ASSERT_EQ(screens.Proxy().GetClipboard()->GetCount(), 1u);
  EXPECT_EQ(screens.Proxy().GetClipboard()->GetItem(0).GetModel().GetCountMode(), EngineOf(*spot).GetCount());
  spot = RemovedAndBack("Custom Spot");
  ASSERT_NE(spot, nullptr);
  EXPECT_TRUE(spot->MirrorWhole());
  screens.Settle();
  EXPECT_EQ(spot->GetDigest(), whole);

  // Another manufacturer chosen before the content came, and the one asked for removed: no editor
  // opens, and the browser never reaches for the model gone.
  RemovedAndBack("Custom Wash");
  screens.Click(Button(B::BUTTON_EDIT));
  SelectUser("Many");
  Manager().Remove({User("Mine")});
  ASSERT_TRUE(screens.Pump().Settle());
  ASSERT_EQ(User("Mine"), nullptr);
  for (int frame = 0; frame < 10; ++frame) {
    screens.Pump().Frame();
    screens.Tick();
  }
  EXPECT_EQ(screens.Main().GetView(), VIEW_MANAGER);
  screens.UserEvent(8);
  screens.Settle();
  SelectUser("Mine");

  FactorySelection().Set(Factory("Acme"), false);
  screens.Settle();
  FactoryModels().Set(Factory("Acme")->GetItem(0), false);
  const std::string channels = Cell(B::GRID_FACTORY_MODELS, 1, 0);
  Press(B::BUTTON_COPY_MODEL);
  CPrxPersModel* copied = User("Mine")->GetItem(Factory("Acme")->GetItem(0)->GetLabel());
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->HasSummary());
  EXPECT_EQ(Cell(B::GRID_USER_MODELS, 1, static_cast<unsigned>(copied->GetIndex())), channels);
}

// The undo and the redo of removing the largest model, then of removing the largest manufacturer:
// input given right after each takes effect within two frames of the frame that shows the step.
TEST_F(BrowserRowsTest, StepsOfTheLargestModelAndManufacturerHoldInputAtMostTwoFramesPastTheirRows) {
  const std::string label = LayLargest();
  ASSERT_TRUE(Start());
  CPrxPersManufacturer* copy = CopyAndChoose(label);
  ASSERT_NE(copy, nullptr);
  const unsigned models = copy->GetCount();
  const unsigned largest = Largest(EngineOf(*copy));
  const std::vector<std::string> rows = support::Rows(*copy);
  UserModels().Set(copy->GetItem(largest), false);
  RemoveChosenModels();
  ASSERT_EQ(Rows(B::GRID_USER_MODELS), models - 1);

  const THold undo = FramesOf([&] { screens.UserEvent(8); }, [&] { return Rows(B::GRID_USER_MODELS) == models; });
  ASSERT_GT(undo.shown, 0u);
  EXPECT_LE(undo.taken, undo.shown + 2) << "shown in frame " << undo.shown;
  EXPECT_TRUE(copy->GetItem(largest)->HasSummary()) << "its row only";
  EXPECT_EQ(support::Rows(*copy), rows) << "the row the whole model showed";
  const THold redo = FramesOf([&] { screens.UserEvent(9); }, [&] { return Rows(B::GRID_USER_MODELS) == models - 1; });
  ASSERT_GT(redo.shown, 0u);
  EXPECT_LE(redo.taken, redo.shown + 2) << "shown in frame " << redo.shown;
  screens.UserEvent(8);
  ASSERT_TRUE(screens.Pump().Settle(c_fill_ms));

  // The model editor shows it whole.
  CPrxPersModel* back = copy->GetItem(largest);
  UserModels().Set(back, false);
  screens.Settle();
  Press(B::BUTTON_EDIT);
  ASSERT_TRUE(screens.Pump().Settle(c_fill_ms));
  ASSERT_TRUE(OpensTheEditor());
  EXPECT_FALSE(back->IsDropped());
  CPersModel& twin = *EngineOf(*copy).GetItem(largest);
  EXPECT_EQ(back->GetDigest(), twin.GetDigest());
  auto* editor = static_cast<CAreaModel*>(screens.Main().GetScreen(VIEW_MODEL));
  EXPECT_EQ(ScreenHarness::Rows(*editor->GetGridMode()), twin.GetCount() + 1) << "the model's row, then its modes";
  EXPECT_EQ(support::FirstDifference(EngineOf(*copy), *copy), "");
  screens.Main().PopView();
  screens.Settle();

  const unsigned users = Manager().GetCountUser();
  UserSelection().Set(copy, false);
  Manager().Remove({copy});
  ASSERT_TRUE(screens.Pump().Settle(c_fill_ms));
  ASSERT_EQ(Rows(B::GRID_USER_MANUFACTURERS), users - 1);
  const THold back_again =
      FramesOf([&] { screens.UserEvent(8); }, [&] { return Rows(B::GRID_USER_MANUFACTURERS) == users; });
  ASSERT_GT(back_again.shown, 0u);
  EXPECT_LE(back_again.taken, back_again.shown + 2) << "shown in frame " << back_again.shown;
  const THold gone = FramesOf([&] { screens.UserEvent(9); }, [&] { return Rows(B::GRID_USER_MANUFACTURERS) == users - 1; });
  ASSERT_GT(gone.shown, 0u);
  EXPECT_LE(gone.taken, gone.shown + 2) << "shown in frame " << gone.shown;
}

// The largest model just joined the manufacturer shown (copied from the factory, pasted, or brought
// back by an undo), showing its row only: the editor shows it within four frames of Edit, and the
// channels cell shows the engine's summary until then, never a count of content on its way; its
// properties are whole within four frames; its removal takes its row off within two frames of the
// answer to the question. A paste of it, or of its whole manufacturer, shows within three frames.
TEST_F(BrowserRowsTest, TheLargestModelJustJoinedIsThereWithinAFewFramesOfWhatAsksForIt) {
  const std::string label = LayLargest();
  ASSERT_TRUE(Start());
  CPrxPersManufacturer* copy = CopyAndChoose(label);
  ASSERT_NE(copy, nullptr);
  const unsigned largest = Largest(EngineOf(*copy));
  const std::string model = copy->GetItem(largest)->GetLabel();
  FactorySelection().Set(Factory(label), false);
  ASSERT_TRUE(screens.Pump().Settle(c_fill_ms));
  // Copied as Ctrl+C does: the clipboard builds its paste ahead, which it has done before a paste.
  const auto copied = [&](B::TGrid grid) {
    Browser().SetFocus(&Grid(grid));
    UserEvent(5);
    ASSERT_TRUE(screens.Pump().Settle(c_fill_ms));
    ASSERT_EQ(screens.Proxy().GetClipboard()->GetCount(), 1u);
    const CPrxClip clip = screens.Proxy().GetClipboard()->GetItem(0);
    ASSERT_TRUE(support::WaitFor([&] {
      return clip.GetType() == ctModel ? clip.GetModel().CreationReady() : clip.GetManufacturer().CreationReady();
    }));
  };
  UserModels().Set(copy->GetItem(largest), false);
  screens.Settle();
  copied(B::GRID_USER_MODELS);

  struct TJoin {
    const char* how;
    // Makes the largest model join at the end of the copy (or at its place); the frames its step took
    // to show, 0 where it is not counted here.
    std::function<unsigned()> join;
  };
  const unsigned models = copy->GetCount();
  const auto rows_grown = [&] { return Rows(B::GRID_USER_MODELS) == models + 1; };
  const TJoin joins[] = {
      {"copied from the factory",
       [&] {
         FactoryModels().Set(Factory(label)->GetItem(model), false);
         screens.Settle();
         Press(B::BUTTON_COPY_MODEL);
         EXPECT_TRUE(screens.Pump().Settle(c_fill_ms));
         return 0u;
       }},
      {"pasted",
       [&] {
         Browser().SetFocus(&Grid(B::GRID_USER_MODELS));
         const THold paste = FramesOf([&] { screens.UserEvent(6); }, rows_grown);
         EXPECT_TRUE(screens.Pump().Settle(c_fill_ms));
         // One built ahead is taken once: the next paste's copy is taken anew.
         UserModels().Set(copy->GetItem(largest), false);
         screens.Settle();
         copied(B::GRID_USER_MODELS);
         return paste.shown;
       }},
      {"brought back", [&] { return 0u; }},
  };
  struct TAsk {
    const char* what;
    unsigned most;  // frames
    std::function<THold(CPrxPersModel& joined)> ask;
  };
  const TAsk asks[] = {
      {"edited", 4,
       [&](CPrxPersModel& joined) {
         const unsigned row = static_cast<unsigned>(joined.GetIndex());
         const std::string channels = Cell(B::GRID_USER_MODELS, 1, row);
         std::vector<std::string> shown_channels;
         const THold hold = FramesOf([&] { screens.Click(Button(B::BUTTON_EDIT)); },
                                     [&] { return screens.Main().GetView() == VIEW_MODEL; },
                                     [&] {
                                       screens.Tick();
                                       screens.Frame();
                                       if (screens.Main().GetView() == VIEW_MANAGER)
                                         shown_channels.push_back(Cell(B::GRID_USER_MODELS, 1, row));
                                     });
         for (const std::string& shown : shown_channels) EXPECT_EQ(shown, channels) << "a frame showed it";
         EXPECT_EQ(support::FirstDifference(EngineOf(*copy), *copy), "");
         screens.Main().PopView();
         screens.Settle();
         return hold;
       }},
      {"shown in its properties", 4,
       [&](CPrxPersModel& joined) {
         const THold hold = FramesOf([&] { screens.Click(Button(B::BUTTON_PROPERTIES)); },
                                     [&] { return !joined.IsDropped() && !joined.HasSummary(); });
         EXPECT_EQ(joined.GetDigest(), EngineOf(joined).GetDigest());
         while (!screens.Main().GetViews().empty()) screens.Main().PopView();
         screens.Settle();
         return hold;
       }},
      {"removed", 2,
       [&](CPrxPersModel&) {
         const unsigned rows = Rows(B::GRID_USER_MODELS);
         Press(B::BUTTON_REMOVE_MODEL);
         const THold hold = FramesOf([&] { screens.Key(SDLK_RETURN); },
                                     [&] { return Rows(B::GRID_USER_MODELS) == rows - 1; });
         screens.UserEvent(8);
         EXPECT_TRUE(screens.Pump().Settle(c_fill_ms));
         return hold;
       }},
  };
  for (const TJoin& join : joins) {
    for (const TAsk& ask : asks) {
      SCOPED_TRACE(std::string(join.how) + ", " + ask.what);
      const std::size_t undos = screens.Proxy().GetCountUndo();
      CPrxPersModel* joined = nullptr;
      if (std::string(join.how) == "brought back") {
        joined = RemovedAndBack(model);
      } else {
        const unsigned frames = join.join();
        if (frames != 0) {
          EXPECT_LE(frames, 3u) << "the paste";
        }
        joined = copy->GetItem(copy->GetCount() - 1);
      }
      ASSERT_NE(joined, nullptr);
      ASSERT_TRUE(joined->HasSummary()) << "its row only";
      UserModels().Set(joined, false);
      screens.Settle();
      const THold hold = ask.ask(*joined);
      ASSERT_GT(hold.shown, 0u);
      EXPECT_LE(hold.shown, ask.most);
      EXPECT_LE(hold.taken, hold.shown + 2) << "shown in frame " << hold.shown;
      // What joined goes again, so that the next starts from the same library.
      while (screens.Proxy().GetCountUndo() > undos) {
        screens.UserEvent(8);
        ASSERT_TRUE(screens.Pump().Settle(c_fill_ms));
      }
      ASSERT_EQ(copy->GetCount(), models);
    }
  }

  // The whole manufacturer, copied and pasted.
  const unsigned users = Rows(B::GRID_USER_MANUFACTURERS);
  UserSelection().Set(copy, false);
  screens.Settle();
  copied(B::GRID_USER_MANUFACTURERS);
  Browser().SetFocus(&Grid(B::GRID_USER_MANUFACTURERS));
  const THold paste =
      FramesOf([&] { screens.UserEvent(6); }, [&] { return Rows(B::GRID_USER_MANUFACTURERS) == users + 1; });
  ASSERT_GT(paste.shown, 0u);
  EXPECT_LE(paste.shown, 3u);
  EXPECT_LE(paste.taken, paste.shown + 2) << "shown in frame " << paste.shown;
}

}  // namespace
