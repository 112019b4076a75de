// An action that follows an undo or a redo, in its frame or the next, before the engine's answers
// to the history step have come, reaches the object the screen showed: the frame keeps the input
// until the answers are in, and frames go on meanwhile. The engine is held busy around the step (as
// during a long save) for 75 frames, three seconds of the program's.
#include "tests/clipboard/IdentityPump.h"

namespace {

// The engine's models of each user manufacturer, by label.
std::vector<std::vector<std::string>> ModelLabels(CPersManager& engine) {
  std::vector<std::vector<std::string>> labels;
  for (unsigned i = 0; i < engine.GetCountUser(); ++i) {
    std::vector<std::string>& models = labels.emplace_back();
    for (unsigned m = 0; m < engine.GetItem(i)->GetCount(); ++m) models.push_back(engine.GetItem(i)->GetItem(m)->GetLabel());
  }
  return labels;
}

class HistoryFrameTest : public IdentityPumpTest {
 protected:
  CPrxPersManufacturer& Other() { return *Manager().GetItem(Manager().GetCountUser() - 1); }

  // Quits as the program does (the engine saves what is modified), starts again on the same home
  // and settles: what differs from `labels` and `models`; empty when nothing does.
  std::string AfterStartingAgain(const std::vector<std::string>& labels,
                                 const std::vector<std::vector<std::string>>& models) {
    m_pump.Engine().Join();
    if (m_pump.Engine().GetSaveFailed()) return "not saved";
    m_pump.Stop();
    if (!m_pump.Start()) return "not started";
    for (unsigned i = 0; i < Manager().GetCount(); ++i) Manager().GetItem(i)->Load();
    if (!Complete()) return "not settled";
    if (Labels() != labels) return "manufacturers " + Listed(Labels());
    for (std::size_t i = 0; i < models.size(); ++i) {
      std::vector<std::string> sorted = models[i];
      std::sort(sorted.begin(), sorted.end());
      if (ModelLabels(Engine())[i] != sorted) return Labels()[i] + "'s models " + Listed(ModelLabels(Engine())[i]);
    }
    return CheckAll();
  }
};

// What follows the history step in the same frame, on the manufacturer "Other" (the last user one)
// as the screen held it, and Other's models afterwards.
struct FollowUp {
  const char* what;
  std::function<void(CPrxPersManufacturer& other, const CPrxClip& d)> act;
  std::vector<std::string> other_models;
  std::string other_label = "Other";
};

std::vector<FollowUp> FollowUps() {
  return {
      {"paste", [](CPrxPersManufacturer& o, const CPrxClip& d) { o.Add(std::vector<CPrxClipModel>{d.GetModel()}); },
       {"D", "E", "D - Copy"}},
      {"add", [](CPrxPersManufacturer& o, const CPrxClip&) { o.Add("me"); }, {"D", "E", "Model01"}},
      {"remove", [](CPrxPersManufacturer& o, const CPrxClip&) { o.Remove({o.GetItem(0)}); }, {"E"}},
      {"rename a model", [](CPrxPersManufacturer& o, const CPrxClip&) { o.GetItem(1)->SetLabel("E2"); }, {"D", "E2"}},
      {"rename", [](CPrxPersManufacturer& o, const CPrxClip&) { o.SetLabel("Renamed"); }, {"D", "E"}, "Renamed"},
  };
}

// The case as a user met it: Mine removed, then its removal undone and a model pasted into Other,
// both before the next frame, with the engine busy; each other action in place of the paste, and
// the saved library started again.
TEST_F(HistoryFrameTest, AnActionInTheFrameOfAnUndoReachesTheManufacturerShown) {
  for (const FollowUp& follow : FollowUps()) {
    SCOPED_TRACE(follow.what);
    const std::size_t undos = Root().GetCountUndo();
    Manager().Remove({Manager().GetItem(0)});
    ASSERT_TRUE(Complete());
    ASSERT_EQ(Labels(), std::vector<std::string>{"Other"});
    const CPrxClip d = Clip(*Other().GetItem(0));
    CPrxPersManufacturer& other = Other();

    EXPECT_EQ(WhileBusy(
                  [&] {
                    Undo();
                    Input([&] { follow.act(other, d); });
                  },
                  1),
              c_busy_frames)
        << "nothing waits for the engine";
    ASSERT_TRUE(Complete());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Mine", follow.other_label}));
    EXPECT_EQ(ModelLabels(Engine()), (std::vector<std::vector<std::string>>{{"A", "B", "C"}, follow.other_models}));
    EXPECT_EQ(&Other(), &other) << "the mirror the screen held";
    EXPECT_EQ(CheckAll(), "");
    UndoTo(undos);
    ASSERT_TRUE(Complete());
    ASSERT_EQ(CheckAll(), "");
  }
  // Once more with the paste, then saved and started again: the next start shows what the mirrors
  // showed.
  Manager().Remove({Manager().GetItem(0)});
  ASSERT_TRUE(Complete());
  const CPrxClip d = Clip(*Other().GetItem(0));
  CPrxPersManufacturer& other = Other();
  Undo();
  Input([&] { other.Add(std::vector<CPrxClipModel>{d.GetModel()}); });
  ASSERT_TRUE(Complete());
  EXPECT_EQ(AfterStartingAgain({"Mine", "Other"}, {{"A", "B", "C"}, {"D", "E", "D - Copy"}}), "");
}

// The same after a redo that removes Mine again: Other moves up a place before the engine says so.
TEST_F(HistoryFrameTest, AnActionInTheFrameOfARedoReachesTheManufacturerShown) {
  for (const FollowUp& follow : FollowUps()) {
    SCOPED_TRACE(follow.what);
    const std::size_t undos = Root().GetCountUndo();
    Manager().Remove({Manager().GetItem(0)});
    ASSERT_TRUE(Complete());
    Undo();
    ASSERT_TRUE(Complete());
    ASSERT_EQ(Labels(), (std::vector<std::string>{"Mine", "Other"}));
    const CPrxClip d = Clip(*Other().GetItem(0));
    CPrxPersManufacturer& other = Other();

    EXPECT_EQ(WhileBusy(
                  [&] {
                    Redo();
                    Input([&] { follow.act(other, d); });
                  },
                  1),
              c_busy_frames);
    ASSERT_TRUE(Complete());
    EXPECT_EQ(Labels(), std::vector<std::string>{follow.other_label});
    EXPECT_EQ(ModelLabels(Engine()), std::vector<std::vector<std::string>>{follow.other_models});
    EXPECT_EQ(CheckAll(), "");
    UndoTo(undos);
    ASSERT_TRUE(Complete());
    ASSERT_EQ(CheckAll(), "");
  }
}

// A held Ctrl+Z while the engine is busy: a model of Mine removed, then Mine; both brought back by
// two undos, and a model pasted into Other after them. Each undo goes once the one before has been
// answered, and the paste reaches Other.
TEST_F(HistoryFrameTest, AHeldCtrlZAndAPasteAfterItReachWhatTheScreenShows) {
  CPrxPersManufacturer& mine = *Manager().GetItem(0);
  mine.Remove({mine.GetItem(0)});
  ASSERT_TRUE(Complete());
  Manager().Remove({&mine});
  ASSERT_TRUE(Complete());
  ASSERT_EQ(Labels(), std::vector<std::string>{"Other"});
  const CPrxClip d = Clip(*Other().GetItem(0));
  CPrxPersManufacturer& other = Other();
  EXPECT_EQ(WhileBusy(
                [&] {
                  Undo();
                  Undo();
                  Input([&] { other.Add(std::vector<CPrxClipModel>{d.GetModel()}); });
                },
                2),
            c_busy_frames);
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Mine", "Other"}));
  EXPECT_EQ(ModelLabels(Engine()), (std::vector<std::vector<std::string>>{{"A", "B", "C"}, {"D", "E", "D - Copy"}}));
  EXPECT_EQ(&Other(), &other);
  EXPECT_EQ(CheckAll(), "");
}

// One level down: a model brought back by an undo before the model renamed in the same frame, and
// another removed in the next.
TEST_F(HistoryFrameTest, AModelEditInTheFrameOfAnUndoReachesTheModelShown) {
  CPrxPersManufacturer& mine = *Manager().GetItem(0);
  mine.Remove({mine.GetItem(0)});
  ASSERT_TRUE(Complete());
  CPrxPersModel* b = mine.GetItem(0);
  CPrxPersModel* c = mine.GetItem(1);
  ASSERT_EQ(b->GetLabel(), "B");
  m_pump.HoldEngine();
  Undo();
  Input([&] { b->SetLabel("B2"); });
  m_pump.Frame();
  Input([&] { mine.Remove({c}); });
  ASSERT_TRUE(m_pump.FramesWhileHeld(c_busy_frames));
  ASSERT_TRUE(Complete());
  EXPECT_EQ(ModelLabels(Engine()).front(), (std::vector<std::string>{"A", "B2"}));
  EXPECT_EQ(CheckAll(), "");
}

// In the model editor: a mode brought back or taken again by a history step, and a part's range
// of the other mode edited in the same frame and a mode added in the next, with the engine busy.
TEST_F(IdentityModelTest, APartEditInTheFrameOfAnUndoOrRedoReachesTheModeShown) {
  const CPersMode& basic = *EngineSpot().GetItem(0);
  const unsigned basic_max = basic.GetItemWheel(0)->GetItemRange(0)->GetMax();
  for (bool redo : {false, true}) {
    SCOPED_TRACE(redo ? "redo" : "undo");
    const std::size_t undos = Root().GetCountUndo();
    Spot().Remove({Spot().GetItemMode(0)});
    ASSERT_TRUE(Complete());
    if (redo) {
      Undo();
      ASSERT_TRUE(Complete());
    }
    CPrxPersMode* full = Spot().GetItemMode(redo ? 1 : 0);
    ASSERT_EQ(full->GetLabel(), "Full");
    EXPECT_EQ(WhileBusy(
                  [&] {
                    redo ? Redo() : Undo();
                    Input([&] { full->GetItemWheel(0)->GetItemRange(0)->SetMax(200); });
                    m_pump.Frame();
                    Input([&] { Spot().AddMode(); });
                  },
                  2),
              c_busy_frames);
    ASSERT_TRUE(Complete());
    EXPECT_EQ(CheckAll(), "");
    ASSERT_EQ(EngineSpot().GetCount(), redo ? 2u : 3u);
    const CPersMode& engine_full = *EngineSpot().GetItem(redo ? 0 : 1);
    ASSERT_EQ(engine_full.GetLabel(), "Full");
    EXPECT_EQ(engine_full.GetItemWheel(0)->GetItemRange(0)->GetMax(), 200);
    if (!redo) {
      EXPECT_EQ(EngineSpot().GetItem(0)->GetItemWheel(0)->GetItemRange(0)->GetMax(), basic_max);
    }
    UndoTo(undos);
    ASSERT_TRUE(Complete());
    ASSERT_EQ(CheckAll(), "");
  }
}

// A creation still on its way when two undos come in its frame: the first takes it away, the
// second brings back what an earlier step removed, in its place, and a creation after them takes a
// place of its own; for a model's modes and for a part's slots.
TEST_F(IdentityModelTest, ACreationAfterUndosInItsFrameTakesAPlaceOfItsOwn) {
  const CDigest before = EngineSpot().GetDigest();
  const std::size_t undos = Root().GetCountUndo();
  Spot().Remove({Spot().GetItemMode(0)});
  ASSERT_TRUE(Complete());
  Input([&] { Spot().AddMode(); });
  Undo();
  Undo();
  Input([&] { Spot().AddMode(); });
  ASSERT_TRUE(Complete());
  ASSERT_EQ(EngineSpot().GetCount(), 3u);
  EXPECT_EQ(EngineSpot().GetItem(0u)->GetLabel(), "Basic");
  EXPECT_EQ(EngineSpot().GetItem(1u)->GetLabel(), "Full");
  EXPECT_EQ(CheckAll(), "");

  CPrxPersWheel& colours = *Spot().GetItemMode(1)->GetItemWheel(1);
  const CPersWheel& engine_colours = *EngineSpot().GetItem(1u)->GetItemWheel(1);
  ASSERT_EQ(engine_colours.GetCountSlot(), 2u);
  const CDigest blue = engine_colours.GetItemSlot(1)->GetDigest();
  colours.Remove(std::vector<CPrxPersSlot*>{colours.GetItemSlot(0)});
  ASSERT_TRUE(Complete());
  Input([&] { colours.AddSlot(true, -1); });
  Undo();
  Undo();
  Input([&] { colours.AddSlot(true, -1); });
  ASSERT_TRUE(Complete());
  ASSERT_EQ(engine_colours.GetCountSlot(), 3u);
  EXPECT_EQ(engine_colours.GetItemSlot(1)->GetDigest(), blue) << "the slot brought back stands before it";
  EXPECT_EQ(CheckAll(), "");
  UndoTo(undos);
  ASSERT_TRUE(Complete());
  EXPECT_EQ(EngineSpot().GetDigest(), before);
  EXPECT_EQ(CheckAll(), "");
}

// A sub, a part, a slot or a range created and undone in one frame, twice over: the answers of the
// first pair show no creation (the engine's count is back where it was), yet the second creation
// must still take the place after the last one, where its undo removes it; for each way they are
// made, in a mode, in the model, in a sub and in a part.
TEST_F(IdentityModelTest, ACreationUndoneInItsFrameLeavesThePlaceOfTheNextOneRight) {
  CPrxPersMode& basic = *Spot().GetItemMode(0);
  const CPrxClip sub = Clip(*basic.GetItemSub(0));
  CPrxPersWheel& zoom = *Spot().GetItemMode(1)->GetItemWheel(0);
  CPrxPersWheel& colours = *Spot().GetItemMode(1)->GetItemWheel(1);
  // Colour Fix: three are allowed in one owner, and Basic and its sub have none.
  const CPrxClip part = Clip(colours);
  const CPrxClip slot = Clip(*colours.GetItemSlot(0));
  // Control LSB, which the Zoom part has not.
  const CPrxClip range = Clip(*Spot().GetItemWheel(0)->GetItemRange(1));
  struct Case {
    const char* what;
    std::function<void()> create;
  };
  const Case cases[] = {
      {"a sub added to a mode", [&] { basic.AddSub(1u); }},
      {"a sub pasted into a mode", [&] { basic.AddSub(sub.GetSub()); }},
      {"a sub pasted into the model", [&] { Spot().AddSub(sub.GetSub()); }},
      {"a part added to a mode", [&] { basic.AddWheel(part::Iris, false); }},
      {"a part pasted into a mode", [&] { basic.AddWheel(part.GetWheel()); }},
      {"a part pasted into a sub", [&] { basic.GetItemSub(0)->AddWheel(part.GetWheel()); }},
      {"a slot pasted", [&] { colours.AddSlot(std::vector<CPrxClipSlot>{slot.GetSlot()}); }},
      {"a range pasted", [&] { zoom.AddRange(std::vector<CPrxClipRange>{range.GetRange()}); }},
      {"a range added", [&] { zoom.Add(std::vector<TRangeType>{rtControlLsb}); }},
  };
  const CDigest before = EngineSpot().GetDigest();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int pair = 0; pair < 2; ++pair) {
      const std::size_t undos = Root().GetCountUndo();
      Input(c.create);
      ASSERT_EQ(Root().GetCountUndo(), undos + 1);
      Undo();
      ASSERT_TRUE(Complete());
      EXPECT_EQ(EngineSpot().GetDigest(), before) << "after pair " << pair + 1;
      EXPECT_EQ(CheckAll(), "");
    }
  }
}

// A long session of removals, each undone and replaced by the next: the proxy keeps the named
// counts of what its history can still send, not of every change ever made.
TEST_F(IdentityModelTest, ALongSessionKeepsOnlyTheNamedCountsItsHistoryCanSend) {
  for (int round = 0; round < 40; ++round) {
    Spot().Remove({Spot().GetItemMode(0)});
    ASSERT_TRUE(Complete());
    Root().Undo();
    ASSERT_TRUE(Complete());
  }
  EXPECT_EQ(CheckAll(), "");
  EXPECT_LE(NamedCounts().size(), 2u * CProxy::c_max_undo);
  Root().ClearUndoAndRedo();
  EXPECT_TRUE(NamedCounts().empty());
}

}  // namespace
