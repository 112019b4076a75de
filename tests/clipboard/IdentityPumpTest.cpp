// Every edit, paste and undo of one user action reaches the engine object the action means, on the
// real engine: several records pasted at once, several actions in one frame, the engine's place for
// a new user manufacturer, pastes the engine would refuse, removals asked while one waits, and
// mirrors that screens hold while their neighbours go and come back.
#include "tests/clipboard/IdentityPump.h"

// Case 1: both user manufacturers copied and pasted at once, as the library browser pastes them.
TEST_F(IdentityPumpTest, ManufacturersPastedTogetherAreOneStepAndEachCopyHoldsItsOwnModels) {
  const CDigest before = Engine().GetDigest();
  const std::size_t undos = Root().GetCountUndo();
  Manager().Add(std::vector<CPrxClipManufacturer>{Clip(*Manager().GetItem(0)).GetManufacturer(),
                                                  Clip(*Manager().GetItem(1)).GetManufacturer()});
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Mine", "Other", "Mine - Copy", "Other - Copy"}));
  EXPECT_EQ(ModelCounts(), (std::vector<unsigned>{3, 2, 3, 2}));
  EXPECT_EQ(CheckAll(), "");
  EXPECT_EQ(Root().GetCountUndo(), undos + 1) << "one paste, one step";

  ASSERT_EQ(AfterUndo(1, {"Mine", "Other"}, {3, 2}), "");
  EXPECT_EQ(Engine().GetDigest(), before);
}

// The same records pasted by two actions in one frame: each addresses its own manufacturer, and
// two undos take exactly those away.
TEST_F(IdentityPumpTest, ManufacturersPastedByTwoActionsInOneFrameEachLandWhole) {
  const CDigest before = Engine().GetDigest();
  const CPrxClip mine = Clip(*Manager().GetItem(0));
  const CPrxClip other = Clip(*Manager().GetItem(1));
  Manager().Add(mine.GetManufacturer());
  Manager().Add(other.GetManufacturer());
  Manager().Add();
  ASSERT_TRUE(Complete());
  ASSERT_EQ(Engine().GetCountUser(), 5u);
  EXPECT_EQ(CheckAll(), "");
  for (unsigned i = 2; i < 5; ++i) {
    CPersManufacturer& m = *Engine().GetItem(i);
    const unsigned expected = m.GetLabel() == "Mine - Copy" ? 3u : m.GetLabel() == "Other - Copy" ? 2u : 0u;
    EXPECT_EQ(m.GetCount(), expected) << m.GetLabel();
  }
  for (int undo = 0; undo < 3; ++undo) Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Mine", "Other"}));
  EXPECT_EQ(Engine().GetDigest(), before);
  EXPECT_EQ(CheckAll(), "");
}

// Case 2: a manufacturer added while running goes after the last user manufacturer whatever its
// label, so the rows the screen shows stay the engine's; a rename reaches the file of the row.
TEST_F(IdentityPumpTest, AddedManufacturersStayWhereTheMirrorsShowThemAndARenameMovesTheRightFile) {
  Manager().Add();
  ASSERT_TRUE(Complete());
  CPrxPersManufacturer* zeta = Manager().GetItem(2);
  zeta->SetLabel("Zeta");
  ASSERT_TRUE(Settle());
  zeta->Add("me");
  ASSERT_TRUE(Settle());
  for (const char* label : {"Beta", "Gamma"}) {
    Manager().Add();
    ASSERT_TRUE(Settle());
    Manager().GetItem(Manager().GetCountUser() - 1)->SetLabel(label);
    ASSERT_TRUE(Settle());
  }
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Mine", "Other", "Zeta", "Beta", "Gamma"}));
  ASSERT_TRUE(Complete());
  EXPECT_EQ(CheckAll(), "");
  ASSERT_EQ(zeta, Manager().GetItem(2)) << "the row the screen holds";
  ASSERT_EQ(zeta->GetLabel(), "Zeta");
  zeta->SetLabel("Omega");
  ASSERT_TRUE(Settle());
  zeta->Save();
  ASSERT_TRUE(Settle());
  const std::filesystem::path user = m_pump.CommonData() / "Personalities" / "User";
  EXPECT_FALSE(std::filesystem::exists(user / "Zeta.xml"));
  std::string omega;
  ASSERT_TRUE(files::ReadAll(user / "Omega.xml", omega));
  EXPECT_NE(omega.find("<model"), std::string::npos) << "the model went with its manufacturer";
}

// Case 2, undo: a copy of a factory manufacturer and an add, each undone, take away exactly those.
TEST_F(IdentityPumpTest, UndoingACopyAndAnAddRemovesThoseAndKeepsTheOthers) {
  const CDigest before = Engine().GetDigest();
  Manager().CopyFromFactory(Manager().GetItemFactory(0u));
  ASSERT_TRUE(Settle());
  Manager().Add();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Mine", "Other", "Acme", "Manufacturer01"}));
  ASSERT_TRUE(Complete());
  EXPECT_EQ(CheckAll(), "");
  ASSERT_EQ(AfterUndo(2, {"Mine", "Other"}, {3, 2}), "");
  EXPECT_EQ(Engine().GetDigest(), before);
}


// Case 3: two modes copied and pasted into their own model, at once and by two actions in a frame.
TEST_F(IdentityModelTest, ModesPastedEachReceiveTheirOwnContentAndTheUndoTakesExactlyThem) {
  const CDigest before = EngineSpot().GetDigest();
  const CPrxClip basic = Clip(*Spot().GetItemMode(0));
  const CPrxClip full = Clip(*Spot().GetItemMode(1));
  struct Case {
    const char* what;
    bool together;
  };
  for (const Case& c : {Case{"one paste", true}, Case{"two pastes in one frame", false}}) {
    SCOPED_TRACE(c.what);
    const std::size_t undos = Root().GetCountUndo();
    if (c.together) {
      Spot().AddMode(std::vector<CPrxClipMode>{basic.GetMode(), full.GetMode()});
    } else {
      Spot().AddMode(basic.GetMode());
      Spot().AddMode(full.GetMode());
    }
    ASSERT_TRUE(Complete());
    EXPECT_EQ(CheckAll(), "");
    ASSERT_EQ(EngineSpot().GetCount(), 4u);
    for (unsigned i = 2; i < 4; ++i) {
      CPersMode& pasted = *EngineSpot().GetItem(i);
      CPersMode& source = *EngineSpot().GetItem(pasted.GetLabel().rfind("Basic", 0) == 0 ? 0 : 1);
      EXPECT_EQ(pasted.GetCountSub(), source.GetCountSub()) << pasted.GetLabel();
      EXPECT_EQ(pasted.GetCountWheel(), source.GetCountWheel()) << pasted.GetLabel();
      ASSERT_GT(pasted.GetCountWheel(), 0u);
      EXPECT_EQ(pasted.GetItemWheel(0)->GetDigest(), source.GetItemWheel(0)->GetDigest()) << pasted.GetLabel();
    }
    EXPECT_EQ(Root().GetCountUndo(), undos + (c.together ? 1 : 2));
    while (Root().GetCountUndo() > undos) Root().Undo();
    ASSERT_TRUE(Complete());
    EXPECT_EQ(EngineSpot().GetDigest(), before);
    EXPECT_EQ(CheckAll(), "");
  }
}

// Case 4: ranges the part holds once each, pasted into it: nothing is sent, no undo step is
// recorded and the redo history stays.
TEST_F(IdentityModelTest, RangesThePartRefusesAreLeftOutAndRecordNothing) {
  CPrxPersWheel& dimmer = *Spot().GetItemWheel(0);
  ASSERT_EQ(dimmer.GetCountRange(), 2u);
  Spot().SetAlias("before");
  ASSERT_TRUE(Settle());
  Root().Undo();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Root().CanRedo());
  const std::size_t undos = Root().GetCountUndo();
  const CDigest before = EngineSpot().GetDigest();
  const uint64_t sent = m_pump.ItemsDown();
  const std::vector<TRangeType> left_out = dimmer.AddRange(
      std::vector<CPrxClipRange>{Clip(*dimmer.GetItemRange(0)).GetRange(), Clip(*dimmer.GetItemRange(1)).GetRange()});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(left_out, (std::vector<TRangeType>{rtControl, rtControlLsb}));
  EXPECT_EQ(m_pump.ItemsDown(), sent) << "nothing sent";
  EXPECT_EQ(Root().GetCountUndo(), undos);
  EXPECT_EQ(Root().GetCountRedo(), 1u);
  EXPECT_EQ(EngineSpot().GetDigest(), before);

  // A mixed paste sends only what the part takes, as one step.
  CPrxPersWheel& zoom = *Spot().GetItemMode(1)->GetItemWheel(0);
  const std::vector<TRangeType> mixed = zoom.AddRange(
      std::vector<CPrxClipRange>{Clip(*dimmer.GetItemRange(0)).GetRange(), Clip(*dimmer.GetItemRange(1)).GetRange()});
  ASSERT_TRUE(Complete());
  EXPECT_EQ(mixed, std::vector<TRangeType>{rtControl});
  EXPECT_EQ(Root().GetCountUndo(), undos + 1);
  ASSERT_EQ(EngineSpot().GetItem(1)->GetItemWheel(0)->GetCountRange(), 2u);
  EXPECT_EQ(CheckAll(), "");
  Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(EngineSpot().GetDigest(), before);
}

// Slots pasted by two actions in one frame: the second paste's slots go past the first's, which
// the slot count does not show yet, and each undo takes away its own paste.
TEST_F(IdentityModelTest, SlotsPastedByTwoActionsInOneFrameEachLandWhole) {
  CPrxPersWheel& colours = *Spot().GetItemMode(1)->GetItemWheel(1);
  ASSERT_EQ(colours.GetCountSlot(), 2u);
  const CDigest before = EngineSpot().GetDigest();
  const CPrxClip red = Clip(*colours.GetItemSlot(0));
  const CPrxClip blue = Clip(*colours.GetItemSlot(1));
  const std::size_t undos = Root().GetCountUndo();
  colours.AddSlot(std::vector<CPrxClipSlot>{red.GetSlot(), blue.GetSlot()});
  colours.AddSlot(std::vector<CPrxClipSlot>{red.GetSlot(), blue.GetSlot()});
  ASSERT_TRUE(Complete());
  EXPECT_EQ(CheckAll(), "");
  CPersWheel& engine = *EngineSpot().GetItem(1)->GetItemWheel(1);
  ASSERT_EQ(engine.GetCountSlot(), 6u);
  for (unsigned i = 2; i < 6; ++i) {
    EXPECT_EQ(engine.GetItemSlot(i)->GetCountRange(), 1u) << "slot " << i;
    EXPECT_EQ(engine.GetItemSlot(i)->GetDigest(), engine.GetItemSlot(i % 2)->GetDigest()) << "slot " << i;
  }
  EXPECT_EQ(Root().GetCountUndo(), undos + 2);
  Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(engine.GetCountSlot(), 4u);
  Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(EngineSpot().GetDigest(), before);
  EXPECT_EQ(CheckAll(), "");
}

// Case 5: a second removal asked while the first waits for its mirrors is carried out after it.
TEST_F(IdentityPumpTest, ASecondRemovalWhileOneWaitsIsCarriedOutAfterIt) {
  const CDigest before = Engine().GetDigest();
  Manager().Add();
  ASSERT_TRUE(Complete());
  CPrxPersManufacturer* mine = Manager().GetItem(0);
  CPrxPersManufacturer* added = Manager().GetItem(2);
  mine->CheckComplete();  // not confirmed: the removal waits
  Manager().Remove({mine});
  Manager().Remove({added});
  EXPECT_EQ(Manager().GetRemovalWaiting(), std::vector<CPrxPersManufacturer*>{mine});
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Labels(), std::vector<std::string>{"Other"});
  EXPECT_EQ(CheckAll(), "");
  Root().Undo();
  Root().Undo();
  Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Mine", "Other"}));
  EXPECT_EQ(Engine().GetDigest(), before);
  EXPECT_EQ(CheckAll(), "");

  // The same for models of one manufacturer.
  CPrxPersManufacturer& m = *Manager().GetItem(0);
  m.CheckComplete();
  m.Remove({m.GetItem(0)});
  m.Remove({m.GetItem(2)});
  ASSERT_TRUE(Complete());
  ASSERT_EQ(Engine().GetItem(0)->GetCount(), 1u);
  EXPECT_EQ(Engine().GetItem(0)->GetItem(0)->GetLabel(), "B");
  EXPECT_EQ(CheckAll(), "");
}

// Case 6: a screen holds the mirrors of models while a model before them is removed: they go on
// showing their own models, and after the undo every mirror agrees with the engine again.
TEST_F(IdentityPumpTest, HeldModelMirrorsKeepTheirModelsWhileANeighbourGoes) {
  CPrxPersManufacturer& mine = *Manager().GetItem(0);
  CPrxPersModel* b = mine.GetItem(1);
  CPrxPersModel* c = mine.GetItem(2);
  mine.Remove({mine.GetItem(0)});
  ASSERT_TRUE(Complete());
  ASSERT_EQ(mine.GetCount(), 2u);
  EXPECT_EQ(mine.IndexOf(b), 0);
  EXPECT_EQ(mine.IndexOf(c), 1);
  EXPECT_EQ(b->GetLabel(), "B");
  EXPECT_EQ(c->GetLabel(), "C");
  EXPECT_EQ(CheckAll(), "");
  Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(CheckAll(), "");
  ASSERT_EQ(mine.GetCount(), 3u);
  EXPECT_EQ(mine.GetItem(0)->GetLabel(), "A");
  EXPECT_EQ(mine.GetItem(2)->GetLabel(), "C");
}

// While the removal of a manufacturer is on its way (sent, its mirror still listed until the
// engine's count answer), edits of a manufacturer after it, a new manufacturer and their undo items
// address the engine's objects, not the mirrors' places.
TEST_F(IdentityPumpTest, EditsWhileAManufacturerRemovalIsOnItsWayReachTheirOwnManufacturers) {
  const CDigest before = Engine().GetDigest();
  CPrxPersManufacturer* mine = Manager().GetItem(0);
  CPrxPersManufacturer* other = Manager().GetItem(1);
  // The engine busy from the removal on (as with a long save): its count answer has not come.
  m_pump.HoldEngine();
  Manager().Remove({mine});
  ASSERT_TRUE(m_pump.Until([&] { return Manager().GetRemovalWaiting().empty(); }));
  ASSERT_EQ(Manager().IndexOf(mine), 0) << "still listed: the count answer has not come";
  other->SetLabel("Renamed");
  other->Add("me");
  Manager().Add();
  m_pump.ReleaseEngine();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Renamed", "Manufacturer01"}));
  EXPECT_EQ(ModelCounts(), (std::vector<unsigned>{3, 0}));
  EXPECT_EQ(Manager().GetItem(0), other) << "the held mirror keeps its manufacturer";
  EXPECT_EQ(CheckAll(), "");
  for (int undo = 0; undo < 4; ++undo) Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Mine", "Other"}));
  EXPECT_EQ(Engine().GetDigest(), before);
  EXPECT_EQ(CheckAll(), "");
}

// A model removal and its manufacturer's removal asked in one frame, in either order: the
// manufacturer goes only after its model, so each of the two steps removes something, the first
// undo brings the manufacturer back without that model, the second the model, once.
TEST_F(IdentityPumpTest, AModelRemovalAndItsManufacturersRemovalInOneFrameAreUndoneExactly) {
  for (const bool model_first : {true, false}) {
    SCOPED_TRACE(model_first ? "model first" : "manufacturer first");
    const CDigest before = Engine().GetDigest();
    const std::size_t undos = Root().GetCountUndo();
    CPrxPersManufacturer* mine = Manager().GetItem(0);
    ASSERT_EQ(mine->GetLabel(), "Mine");
    if (model_first) mine->Remove({mine->GetItem(0)});
    Manager().Remove({mine});
    if (!model_first) mine->Remove({mine->GetItem(0)});
    ASSERT_TRUE(Complete());
    EXPECT_EQ(Labels(), std::vector<std::string>{"Other"});
    EXPECT_EQ(ModelCounts(), std::vector<unsigned>{2});
    EXPECT_EQ(CheckAll(), "");
    ASSERT_EQ(Root().GetCountUndo(), undos + 2);
    ASSERT_EQ(AfterUndo(1, {"Mine", "Other"}, {2, 2}), "");
    ASSERT_EQ(AfterUndo(1, {"Mine", "Other"}, {3, 2}), "");
    EXPECT_EQ(Engine().GetDigest(), before);
    Root().ClearUndoAndRedo();
  }
}

// A manufacturer just added is listed, and counted among the user ones, before the engine has told
// its kind: removing it then is carried out, not dropped.
TEST_F(IdentityPumpTest, AManufacturerRemovedBeforeItsKindIsHeardGoes) {
  const CDigest before = Engine().GetDigest();
  m_pump.Engine().SetDrainBudget(std::chrono::milliseconds(0));
  Manager().Add();
  ASSERT_TRUE(m_pump.Until([&] { return Manager().GetCountUser() == 3; }));
  CPrxPersManufacturer* added = Manager().GetItemUser(2);
  ASSERT_NE(added, nullptr);
  ASSERT_FALSE(added->GetUser()) << "the engine has not told its kind yet";
  const std::size_t undos = Root().GetCountUndo();
  Manager().Remove({added});
  EXPECT_EQ(Manager().GetRemovalWaiting().size(), 1u);
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Mine", "Other"}));
  EXPECT_EQ(Root().GetCountUndo(), undos + 1);
  EXPECT_EQ(CheckAll(), "");
  Root().Undo();
  Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Engine().GetDigest(), before);
  EXPECT_EQ(CheckAll(), "");
}

// The same one level down: a model removal on its way, then edits of a model after it and a new
// model, each undone exactly.
TEST_F(IdentityPumpTest, EditsWhileAModelRemovalIsOnItsWayReachTheirOwnModels) {
  const CDigest before = Engine().GetDigest();
  CPrxPersManufacturer& mine = *Manager().GetItem(0);
  CPrxPersModel* a = mine.GetItem(0);
  CPrxPersModel* c = mine.GetItem(2);
  m_pump.HoldEngine();
  mine.Remove({a});
  ASSERT_TRUE(m_pump.Until([&] { return mine.IndexOf(a) >= 0 && mine.IndexInEngine(a) < 0; }));
  c->SetLabel("C2");
  mine.Add("me");
  m_pump.ReleaseEngine();
  ASSERT_TRUE(Complete());
  std::vector<std::string> models;
  for (unsigned i = 0; i < Engine().GetItem(0)->GetCount(); ++i) models.push_back(Engine().GetItem(0)->GetItem(i)->GetLabel());
  EXPECT_EQ(models, (std::vector<std::string>{"B", "C2", "Model01"}));
  EXPECT_EQ(mine.GetItem(1), c) << "the held mirror keeps its model";
  EXPECT_EQ(CheckAll(), "");
  for (int undo = 0; undo < 3; ++undo) Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Engine().GetDigest(), before);
  EXPECT_EQ(CheckAll(), "");
}

namespace {

// One level below the model for the held-mirror sequences: three distinguishable children of one
// owner made by `prepare`, their mirrors and engine twins by place, a removal, an edit, and where
// the engine shows that edit.
struct HeldLevel {
  const char* what;
  std::function<void()> prepare;
  std::function<std::vector<CSubject*>()> mirrors;
  std::function<int(const CSubject*)> index_of;
  std::function<void(const std::vector<CSubject*>&)> remove;
  std::function<void(CSubject*)> edit;
  std::function<CDigest(unsigned)> engine_digest;
  std::function<bool(unsigned)> edited_at;
};

template <typename T>
std::vector<T*> As(const std::vector<CSubject*>& items) {
  std::vector<T*> out;
  for (CSubject* item : items) out.push_back(static_cast<T*>(item));
  return out;
}

template <typename T, typename Owner, typename Count, typename Item>
std::vector<CSubject*> Children(const Owner& owner, Count count, Item item) {
  std::vector<CSubject*> out;
  for (unsigned i = 0; i < (owner.*count)(); ++i) out.push_back((owner.*item)(i));
  return out;
}

}  // namespace

// Case 6 below the model: a screen holds the mirrors of three modes (subs, parts, slots, ranges); the
// middle one and then the first go in one frame, with an edit of the last in between. Every held
// mirror keeps its object, the edit reaches it, each undo re-creating a child in the middle leaves
// the held mirror on its own object, and redo and undo again give back exactly what was there.
TEST_F(IdentityModelTest, HeldSubPartSlotAndRangeMirrorsKeepTheirObjectsWhileNeighboursGoAndComeBack) {
  CPrxPersMode& basic = *Spot().GetItemMode(0);
  CPrxPersMode& full = *Spot().GetItemMode(1);
  auto engine_basic = [&] { return EngineSpot().GetItem(0); };
  auto engine_full = [&] { return EngineSpot().GetItem(1); };
  const std::vector<HeldLevel> levels{
      {"subs of a mode",
       [&] {
         basic.AddSub(2u);
         ASSERT_TRUE(Complete());
         ASSERT_EQ(basic.GetCountSub(), 3u);
         basic.GetItemSub(1)->AddWheel(part::Focus, false);
         basic.GetItemSub(2)->AddWheel(part::Zoom, false);
       },
       [&] { return Children<CPrxPersSub>(basic, &CPrxPersMode::GetCountSub, &CPrxPersMode::GetItemSub); },
       [&](const CSubject* s) { return basic.IndexOfSub(static_cast<const CPrxPersSub*>(s)); },
       [&](const std::vector<CSubject*>& s) { basic.RemoveSub(As<CPrxPersSub>(s)); },
       [&](CSubject* s) { static_cast<CPrxPersSub*>(s)->AddWheel(part::Iris, false); },
       [&](unsigned at) { return engine_basic()->GetItemSub(at)->GetDigest(); },
       [&](unsigned at) {
         const CPersSub* sub = engine_basic()->GetItemSub(at);
         return sub && sub->GetCountWheel() == 2 && sub->GetItemWheel(0)->GetPart() == part::Zoom &&
                sub->GetItemWheel(1)->GetPart() == part::Iris;
       }},
      {"parts of a mode",
       [&] { full.AddWheel(part::Custom, false); },
       [&] {
         std::vector<CSubject*> out;
         for (unsigned i = 0; i < full.GetCountWheel(); ++i) out.push_back(full.GetItemWheel(i));
         return out;
       },
       [&](const CSubject* s) { return full.IndexOfWheel(static_cast<const CPrxPersWheel*>(s)); },
       [&](const std::vector<CSubject*>& s) { full.RemoveWheel(As<CPrxPersWheel>(s)); },
       [&](CSubject* s) { static_cast<CPrxPersWheel*>(s)->SetLabel("edited"); },
       [&](unsigned at) { return engine_full()->GetItemWheel(at)->GetDigest(); },
       [&](unsigned at) {
         const CPersWheel* wheel = engine_full()->GetItemWheel(at);
         return wheel && wheel->GetPart() == part::Custom && wheel->GetLabel() == "edited";
       }},
      {"slots of a part",
       [&] { full.GetItemWheel(1)->AddSlot(false, -1); },
       [&] {
         CPrxPersWheel& colours = *full.GetItemWheel(1);
         std::vector<CSubject*> out;
         for (unsigned i = 0; i < colours.GetCountSlot(); ++i) out.push_back(colours.GetItemSlot(i));
         return out;
       },
       [&](const CSubject* s) { return full.GetItemWheel(1)->IndexOf(static_cast<const CPrxPersSlot*>(s)); },
       [&](const std::vector<CSubject*>& s) { full.GetItemWheel(1)->Remove(As<CPrxPersSlot>(s)); },
       [&](CSubject* s) { static_cast<CPrxPersSlot*>(s)->AddColour(CColour8(0, 255, 0), "Green"); },
       [&](unsigned at) { return engine_full()->GetItemWheel(1)->GetItemSlot(at)->GetDigest(); },
       [&](unsigned at) {
         const CPersSlot* slot = engine_full()->GetItemWheel(1)->GetItemSlot(at);
         return slot && slot->GetCountColour() == 1 && slot->GetCountRange() == 0;
       }},
      {"ranges of a part",
       [&] {
         Spot().AddWheel(part::ColourMix, false);
         ASSERT_TRUE(Complete());
         Spot().GetItemWheel(1)->Add(std::vector<TRangeType>{rtRed, rtGreen, rtBlue});
       },
       [&] {
         CPrxPersWheel& mix = *Spot().GetItemWheel(1);
         std::vector<CSubject*> out;
         for (unsigned i = 0; i < mix.GetCountRange(); ++i) out.push_back(mix.GetItemRange(i));
         return out;
       },
       [&](const CSubject* s) { return Spot().GetItemWheel(1)->IndexOf(static_cast<const CPrxPersRange*>(s)); },
       [&](const std::vector<CSubject*>& s) { Spot().GetItemWheel(1)->Remove(As<CPrxPersRange>(s)); },
       [&](CSubject* s) { static_cast<CPrxPersRange*>(s)->SetOffset(9); },
       [&](unsigned at) { return EngineSpot().GetItemWheel(1)->GetItemRange(at)->GetDigest(); },
       [&](unsigned at) {
         const CPersRange* range = EngineSpot().GetItemWheel(1)->GetItemRange(at);
         return range && range->GetType() == rtBlue && range->GetOffset() == 9;
       }},
      {"ranges of a slot",
       [&] {
         CPrxPersSlot& red = *full.GetItemWheel(1)->GetItemSlot(0);
         red.AddRange(CDmxRange(rtShake, 6, 20, 29));
         red.AddRange(CDmxRange(rtOn, 7, 30, 39));
       },
       [&] {
         CPrxPersSlot& red = *full.GetItemWheel(1)->GetItemSlot(0);
         std::vector<CSubject*> out;
         for (unsigned i = 0; i < red.GetCountRange(); ++i) out.push_back(red.GetItemRange(i));
         return out;
       },
       [&](const CSubject* s) {
         return full.GetItemWheel(1)->GetItemSlot(0)->IndexOf(static_cast<const CPrxPersRange*>(s));
       },
       [&](const std::vector<CSubject*>& s) { full.GetItemWheel(1)->RemoveInSlots(As<CPrxPersRange>(s)); },
       [&](CSubject* s) { static_cast<CPrxPersRange*>(s)->SetOffset(12); },
       [&](unsigned at) { return engine_full()->GetItemWheel(1)->GetItemSlot(0)->GetItem(at)->GetDigest(); },
       [&](unsigned at) {
         const CPersRange* range = engine_full()->GetItemWheel(1)->GetItemSlot(0)->GetItem(at);
         return range && range->GetMin() == 30 && range->GetOffset() == 12;
       }},
      // Last: its removals and undos give the rows above new mirrors of Basic and Full.
      {"modes of a model",
       [&] { Spot().AddMode(); },
       [&] {
         std::vector<CSubject*> out;
         for (unsigned i = 0; i < Spot().GetCountMode(); ++i) out.push_back(Spot().GetItemMode(i));
         return out;
       },
       [&](const CSubject* s) { return Spot().IndexOf(static_cast<const CPrxPersMode*>(s)); },
       [&](const std::vector<CSubject*>& s) { Spot().Remove(As<CPrxPersMode>(s)); },
       [&](CSubject* s) { static_cast<CPrxPersMode*>(s)->SetLabel("edited"); },
       [&](unsigned at) { return EngineSpot().GetItem(at)->GetDigest(); },
       [&](unsigned at) {
         const CPersMode* mode = at < EngineSpot().GetCount() ? EngineSpot().GetItem(at) : nullptr;
         return mode && mode->GetLabel() == "edited" && mode->GetCountWheel() == 0;
       }},
  };
  for (const HeldLevel& level : levels) {
    SCOPED_TRACE(level.what);
    level.prepare();
    ASSERT_TRUE(Complete());
    ASSERT_EQ(CheckAll(), "");
    std::vector<CSubject*> held = level.mirrors();
    ASSERT_EQ(held.size(), 3u);
    const CDigest before = EngineSpot().GetDigest();
    const std::size_t undos = Root().GetCountUndo();
    // One frame: the middle one goes, the last is edited, then the first goes.
    level.remove({held[1]});
    level.edit(held[2]);
    level.remove({held[0]});
    ASSERT_TRUE(Complete());
    EXPECT_EQ(CheckAll(), "");
    // The removed mirrors are gone: looked for by address only, as nothing may read them now.
    const std::vector<CSubject*> listed = level.mirrors();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), held[0]), 0);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), held[1]), 0);
    ASSERT_EQ(level.index_of(held[2]), 0) << "the held mirror is still listed";
    EXPECT_TRUE(level.edited_at(0)) << "the edit reached its own object";
    EXPECT_EQ(held[2]->GetDigest(), level.engine_digest(0));
    ASSERT_EQ(Root().GetCountUndo(), undos + 3);

    // Each undo re-creates one in front of the held mirror.
    Root().Undo();
    ASSERT_TRUE(Complete());
    EXPECT_EQ(CheckAll(), "");
    ASSERT_EQ(level.index_of(held[2]), 1) << "re-created in front of it";
    EXPECT_EQ(held[2]->GetDigest(), level.engine_digest(1));
    Root().Undo();
    Root().Undo();
    ASSERT_TRUE(Complete());
    EXPECT_EQ(EngineSpot().GetDigest(), before);
    EXPECT_EQ(CheckAll(), "");
    ASSERT_EQ(level.index_of(held[2]), 2);
    EXPECT_EQ(held[2]->GetDigest(), level.engine_digest(2));

    // Redo removes at the same places, and undo brings them back again.
    for (int i = 0; i < 3; ++i) Root().Redo();
    ASSERT_TRUE(Complete());
    EXPECT_EQ(CheckAll(), "");
    ASSERT_EQ(level.index_of(held[2]), 0);
    EXPECT_TRUE(level.edited_at(0));
    for (int i = 0; i < 3; ++i) Root().Undo();
    ASSERT_TRUE(Complete());
    EXPECT_EQ(EngineSpot().GetDigest(), before);
    EXPECT_EQ(CheckAll(), "");
    ASSERT_EQ(level.index_of(held[2]), 2);
  }
}

namespace {

// What the mirrors show of a model below its own values: per mode its subs' parts and its parts,
// per part its kind, label, slots (colours and ranges) and ranges.
std::string Shown(const CPrxPersWheel& wheel) {
  std::string text = "[" + std::to_string(static_cast<unsigned>(wheel.GetPart())) + " '" + wheel.GetLabel() + "'";
  auto range = [](const CPrxPersRange& r) {
    return " r" + std::to_string(r.GetType()) + "@" + std::to_string(r.GetOffset()) + ":" + std::to_string(r.GetMin()) +
           "-" + std::to_string(r.GetMax());
  };
  for (unsigned i = 0; i < wheel.GetCountSlot(); ++i) {
    const CPrxPersSlot& slot = *wheel.GetItemSlot(i);
    text += " slot(" + std::to_string(slot.GetCountColour()) + " colours";
    for (unsigned j = 0; j < slot.GetCountRange(); ++j) text += range(*slot.GetItemRange(j));
    text += ")";
  }
  for (unsigned i = 0; i < wheel.GetCountRange(); ++i) text += range(*wheel.GetItemRange(i));
  return text + "]";
}

std::string Shown(const CPrxPersModel& model) {
  std::string text;
  for (unsigned i = 0; i < model.GetCountWheel(); ++i) text += Shown(*model.GetItemWheel(i));
  for (unsigned m = 0; m < model.GetCountMode(); ++m) {
    const CPrxPersMode& mode = *model.GetItemMode(m);
    text += "\nmode " + mode.GetLabel() + ":";
    for (unsigned s = 0; s < mode.GetCountSub(); ++s) {
      text += " sub{";
      for (unsigned i = 0; i < mode.GetItemSub(s)->GetCountWheel(); ++i) text += Shown(*mode.GetItemSub(s)->GetItemWheel(i));
      text += "}";
    }
    for (unsigned i = 0; i < mode.GetCountWheel(); ++i) text += Shown(*mode.GetItemWheel(i));
  }
  return text;
}

}  // namespace

// Removals in the middle of sub, part, slot and range lists with edits of held mirrors in the same
// frame, an undo re-creating a part in front of a held one and an edit through it afterwards; then
// saved and started again: the library shows what the mirrors showed before quitting.
TEST_F(IdentityModelTest, AfterLowerLevelRemovalsAndUndosASavedLibraryStartsAsTheMirrorsShowedIt) {
  CPrxPersMode& basic = *Spot().GetItemMode(0);
  CPrxPersMode& full = *Spot().GetItemMode(1);
  basic.AddSub(2u);
  full.AddWheel(part::Custom, false);
  full.GetItemWheel(1)->AddSlot(false, -1);
  ASSERT_TRUE(Complete());
  basic.GetItemSub(1)->AddWheel(part::Focus, false);
  basic.GetItemSub(2)->AddWheel(part::Zoom, false);
  full.GetItemWheel(1)->GetItemSlot(0)->AddRange(CDmxRange(rtShake, 6, 20, 29));
  full.GetItemWheel(1)->GetItemSlot(0)->AddRange(CDmxRange(rtOn, 7, 30, 39));
  ASSERT_TRUE(Complete());
  CPrxPersSub* zoom_sub = basic.GetItemSub(2);
  CPrxPersWheel* colours = full.GetItemWheel(1);
  CPrxPersWheel* custom = full.GetItemWheel(2);
  CPrxPersSlot* red = colours->GetItemSlot(0);
  CPrxPersSlot* third = colours->GetItemSlot(2);
  CPrxPersRange* on = red->GetItemRange(2);

  basic.RemoveSub({basic.GetItemSub(1)});
  zoom_sub->AddWheel(part::Iris, false);
  colours->Remove(std::vector<CPrxPersSlot*>{colours->GetItemSlot(1)});
  third->AddColour(CColour8(0, 255, 0), "Green");
  red->RemoveRange(1);
  on->SetMinMax(40, 49);
  full.RemoveWheel({full.GetItemWheel(0)});
  custom->SetLabel("kept");
  ASSERT_TRUE(Complete());
  Root().Undo();  // the label
  Root().Undo();  // the Zoom part comes back in front of the held Custom part
  ASSERT_TRUE(Complete());
  ASSERT_EQ(full.IndexOfWheel(custom), 2);
  custom->SetLabel("kept again");
  ASSERT_TRUE(Complete());
  ASSERT_EQ(CheckAll(), "");
  EXPECT_EQ(custom->GetLabel(), "kept again");
  EXPECT_EQ(zoom_sub->GetCountWheel(), 2u);
  EXPECT_EQ(third->GetCountColour(), 1u);
  EXPECT_EQ(on->GetMin(), 40);
  const std::string shown = Shown(Spot());

  m_pump.Stop();
  ASSERT_TRUE(m_pump.Start());
  ASSERT_TRUE(Settle());
  for (unsigned i = 0; i < Manager().GetCount(); ++i) Manager().GetItem(i)->Load();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(CheckAll(), "");
  CPrxPersManufacturer& mine = *Manager().GetItem(0);
  ASSERT_EQ(mine.GetLabel(), "Mine");
  const CPrxPersModel* spot = nullptr;
  for (unsigned i = 0; i < mine.GetCount(); ++i)
    if (mine.GetItem(i)->GetLabel() == "Spot") spot = mine.GetItem(i);
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(Shown(*spot), shown);
}

// A mode moved and then removed or moved again by actions of one frame: each addresses the mode
// the user chose where the engine holds it after the move, and the undos give back the start.
TEST_F(IdentityModelTest, ModeEditsAfterAMoveInTheSameFrameReachTheModeChosen) {
  const CDigest before = EngineSpot().GetDigest();
  const std::size_t undos = Root().GetCountUndo();
  auto labels = [&] {
    std::vector<std::string> out;
    for (unsigned i = 0; i < EngineSpot().GetCount(); ++i) out.push_back(EngineSpot().GetItem(i)->GetLabel());
    return out;
  };
  CPrxPersMode* basic = Spot().GetItemMode(0);
  CPrxPersMode* full = Spot().GetItemMode(1);
  Spot().AddMode();
  Spot().Move(basic, 1);
  Spot().Move(basic, 1);
  full->SetLabel("Full2");
  ASSERT_TRUE(Complete());
  EXPECT_EQ(labels(), (std::vector<std::string>{"Full2", "01", "Basic"}));
  EXPECT_EQ(Spot().GetItemMode(2), basic) << "the held mirror follows its mode";
  EXPECT_EQ(Spot().GetItemMode(0), full);
  EXPECT_EQ(CheckAll(), "");

  Spot().Move(full, 1);
  Spot().Remove({full});
  Spot().Move(basic, -1);
  ASSERT_TRUE(Complete());
  EXPECT_EQ(labels(), (std::vector<std::string>{"Basic", "01"}));
  EXPECT_EQ(CheckAll(), "");
  while (Root().GetCountUndo() > undos) Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(EngineSpot().GetDigest(), before);
  EXPECT_EQ(CheckAll(), "");
}

// A mode removal, then a removal of a model before its model, undone in one go: the answers to
// the mode's undo reach the mirrors while the manufacturer's list still misses the model brought
// back, so its model mirror never hears them; the refresh that follows still sets its modes right.
TEST_F(IdentityModelTest, ModesAreRightAfterAModeAndAModelBeforeItAreBroughtBackInOneGo) {
  const CDigest before = Engine().GetDigest();
  const std::size_t undos = Root().GetCountUndo();
  Spot().Remove({Spot().GetItemMode(0)});
  ASSERT_TRUE(Complete());
  Mine().Remove({Mine().GetItem(0)});
  ASSERT_TRUE(Complete());
  ASSERT_EQ(Engine().GetItem(0)->GetCount(), 3u);
  while (Root().GetCountUndo() > undos) Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Engine().GetDigest(), before);
  EXPECT_EQ(CheckAll(), "");
}

// A model whose removal waits for its mirrors, and a mode of it removed in the same frame: the
// undo of the model's removal re-creates what the engine held, not the mode already gone.
TEST_F(IdentityModelTest, AModeRemovedWhileItsModelsRemovalWaitsIsNotCreatedTwiceByTheUndo) {
  const CDigest before = Engine().GetDigest();
  const std::size_t undos = Root().GetCountUndo();
  Mine().Remove({&Spot()});
  Spot().Remove({Spot().GetItemMode(0)});
  Spot().Move(Spot().GetItemMode(1), -1);
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Engine().GetItem(0)->GetCount(), 3u);
  EXPECT_EQ(CheckAll(), "");
  while (Root().GetCountUndo() > undos) Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Engine().GetDigest(), before);
  EXPECT_EQ(CheckAll(), "");
}

// A manufacturer's or a model's removal waits, a mode of the model is removed in the same frame,
// and the drain's recheck asks again before the first confirmation has come back: that answer,
// asked before the mode's removal, must not confirm the mirror, or its undo would re-create the mode
// too.
TEST_F(IdentityModelTest, AConfirmationAskedBeforeAModeRemovalDoesNotCompleteTheRemovedMirror) {
  for (const bool whole_manufacturer : {true, false}) {
    SCOPED_TRACE(whole_manufacturer ? "manufacturer" : "model");
    const CDigest before = Engine().GetDigest();
    const std::size_t undos = Root().GetCountUndo();
    const unsigned modes = EngineSpot().GetCount();
    ASSERT_GE(modes, 2u);
    if (whole_manufacturer)
      Manager().Remove({&Mine()});
    else
      Mine().Remove({&Spot()});
    Spot().Remove({Spot().GetItemMode(1)});
    Manager().OnDrained();  // the recheck of a drain that delivered nothing of these yet
    ASSERT_TRUE(Complete());
    EXPECT_EQ(CheckAll(), "");
    ASSERT_EQ(Root().GetCountUndo(), undos + 2);
    ASSERT_EQ(AfterUndo(1, {"Mine", "Other"}, {4, 2}), "");
    EXPECT_EQ(EngineSpot().GetCount(), modes - 1) << "it came back without the mode";
    Root().Undo();
    ASSERT_TRUE(Complete());
    EXPECT_EQ(EngineSpot().GetCount(), modes);
    EXPECT_EQ(Engine().GetDigest(), before);
    EXPECT_EQ(CheckAll(), "");
    Root().ClearUndoAndRedo();
  }
}

// A manufacturer's removal waits while a redo takes away a manufacturer before it: the removal
// still reaches the manufacturer the user chose, and the undos give back the start.
TEST_F(IdentityPumpTest, ARemovalWaitingThroughARedoRemovesTheManufacturerChosen) {
  Manager().Add();
  ASSERT_TRUE(Complete());
  const CDigest before = Engine().GetDigest();
  const std::size_t undos = Root().GetCountUndo();
  Manager().Remove({Manager().GetItem(0)});
  ASSERT_TRUE(Complete());
  Root().Undo();
  ASSERT_TRUE(Complete());
  ASSERT_EQ(Labels(), (std::vector<std::string>{"Mine", "Other", "Manufacturer01"}));
  CPrxPersManufacturer* other = Manager().GetItem(1);
  other->CheckComplete();  // not confirmed: the removal waits
  Manager().Remove({other});
  Root().Redo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Labels(), std::vector<std::string>{"Manufacturer01"});
  EXPECT_EQ(CheckAll(), "");
  while (Root().GetCountUndo() > undos) Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Mine", "Other", "Manufacturer01"}));
  EXPECT_EQ(Engine().GetDigest(), before);
  EXPECT_EQ(CheckAll(), "");
}

// The same for models: a model's removal waits while an undo brings back a model before it, or a
// redo takes one away again.
TEST_F(IdentityPumpTest, AModelRemovalWaitingThroughAnUndoOrRedoRemovesTheModelChosen) {
  auto models = [&] {
    std::vector<std::string> out;
    for (unsigned i = 0; i < Engine().GetItem(0)->GetCount(); ++i) out.push_back(Engine().GetItem(0)->GetItem(i)->GetLabel());
    return out;
  };
  struct Case {
    const char* what;
    bool redo;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{"undo brings A back", false, {"A", "C"}}, Case{"redo takes A away", true, {"C"}}}) {
    SCOPED_TRACE(c.what);
    const CDigest before = Engine().GetDigest();
    const std::size_t undos = Root().GetCountUndo();
    CPrxPersManufacturer& mine = *Manager().GetItem(0);
    mine.Remove({mine.GetItem(0)});
    ASSERT_TRUE(Complete());
    if (c.redo) {
      Root().Undo();
      ASSERT_TRUE(Complete());
    }
    CPrxPersModel* b = mine.GetItem(c.redo ? 1 : 0);
    ASSERT_EQ(b->GetLabel(), "B");
    b->CheckComplete();  // not confirmed: the removal waits
    mine.Remove({b});
    if (c.redo) {
      Root().Redo();
    } else {
      Root().Undo();
    }
    ASSERT_TRUE(Complete());
    EXPECT_EQ(models(), c.expected);
    EXPECT_EQ(CheckAll(), "");
    while (Root().GetCountUndo() > undos) Root().Undo();
    ASSERT_TRUE(Complete());
    EXPECT_EQ(models(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Engine().GetDigest(), before);
    EXPECT_EQ(CheckAll(), "");
    Root().ClearUndoAndRedo();
  }
}

// A model's removal waits while an undo brings back a manufacturer before its own: the count that
// lets the removal go addresses the manufacturer where the engine holds it after the undo.
TEST_F(IdentityPumpTest, AModelRemovalWaitingWhileAnUndoBringsBackAManufacturerBeforeItGoes) {
  const CDigest before = Engine().GetDigest();
  const std::size_t undos = Root().GetCountUndo();
  Manager().Remove({Manager().GetItem(0)});
  ASSERT_TRUE(Complete());
  ASSERT_EQ(Labels(), std::vector<std::string>{"Other"});
  CPrxPersManufacturer& other = *Manager().GetItem(0);
  CPrxPersModel* d = other.GetItem(0);
  d->CheckComplete();  // not confirmed: the removal waits
  other.Remove({d});
  Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_FALSE(other.HasRemovalWaiting()) << "the removal went";
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Mine", "Other"}));
  EXPECT_EQ(ModelCounts(), (std::vector<unsigned>{3, 1}));
  EXPECT_EQ(CheckAll(), "");
  while (Root().GetCountUndo() > undos) Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Engine().GetDigest(), before);
  EXPECT_EQ(CheckAll(), "");
}

// Part-level ranges added by type, pasted, and added whole in one frame: each goes past those
// before it, which the range count does not show yet, its values reach its own range, and each
// undo takes away its own. The same for slots, and for the ranges of a slot.
TEST_F(IdentityModelTest, RangesAndSlotsAddedAndPastedInOneFrameEachLandWhole) {
  CPrxPersWheel& colours = *Spot().GetItemMode(1)->GetItemWheel(1);
  ASSERT_EQ(colours.GetCountRange(), 0u);
  const CDigest before = EngineSpot().GetDigest();
  const CPrxClip on = Clip(*colours.GetItemSlot(0)->GetItemRange(0));
  ASSERT_EQ(on.GetRange().GetDmxRange(), CDmxRange(rtOn, 5, 0, 9));
  const std::size_t undos = Root().GetCountUndo();
  colours.Add(std::vector<TRangeType>{rtOff});
  colours.AddRange(std::vector<CPrxClipRange>{on.GetRange()});
  colours.Add(CDmxRange(rtOff, 6, 1, 2));
  ASSERT_TRUE(Complete());
  EXPECT_EQ(CheckAll(), "");
  CPersWheel& engine = *EngineSpot().GetItem(1)->GetItemWheel(1);
  const auto types = [&] {
    std::vector<TRangeType> listed;
    for (unsigned i = 0; i < engine.GetCountRange(); ++i) listed.push_back(engine.GetItemRange(i)->GetType());
    return listed;
  };
  ASSERT_EQ(types(), (std::vector<TRangeType>{rtOff, rtOn, rtOff}));
  EXPECT_EQ(engine.GetItemRange(1)->GetDmxRange(), CDmxRange(rtOn, 5, 0, 9)) << "the pasted values on the pasted range";
  // The engine puts a range of this type on the channel of the range before it.
  EXPECT_EQ(engine.GetItemRange(2)->GetDmxRange(), CDmxRange(rtOff, 5, 1, 2));
  EXPECT_EQ(Root().GetCountUndo(), undos + 3);
  Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(types(), (std::vector<TRangeType>{rtOff, rtOn}));
  EXPECT_EQ(engine.GetItemRange(1)->GetDmxRange(), CDmxRange(rtOn, 5, 0, 9));
  Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(types(), std::vector<TRangeType>{rtOff});
  Root().Undo();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(EngineSpot().GetDigest(), before);
  EXPECT_EQ(CheckAll(), "");

  // An empty slot appended, then a copy of the first pasted: the copy fills its own slot.
  const CPrxClip red = Clip(*colours.GetItemSlot(0));
  colours.AddSlot(false, -1);
  colours.AddSlot(std::vector<CPrxClipSlot>{red.GetSlot()});
  ASSERT_TRUE(Complete());
  EXPECT_EQ(CheckAll(), "");
  ASSERT_EQ(engine.GetCountSlot(), 4u);
  EXPECT_EQ(engine.GetItemSlot(2)->GetCountColour(), 0u);
  EXPECT_EQ(engine.GetItemSlot(3)->GetDigest(), engine.GetItemSlot(0)->GetDigest());
  Root().Undo();
  ASSERT_TRUE(Complete());
  ASSERT_EQ(engine.GetCountSlot(), 3u);
  EXPECT_EQ(engine.GetItemSlot(2)->GetCountColour(), 0u) << "the empty slot stays";

  // Two ranges given to one slot in one frame (a range dialog over two columns): one undo takes the
  // second away.
  CPrxPersSlot& blue = *colours.GetItemSlot(1);
  blue.AddRange(CDmxRange(rtShake, 5, 20, 29));
  blue.AddRange(CDmxRange(rtOff, 5, 30, 39));
  ASSERT_TRUE(Complete());
  EXPECT_EQ(CheckAll(), "");
  const CPersSlot& engine_blue = *engine.GetItemSlot(1);
  ASSERT_EQ(engine_blue.GetCountRange(), 3u);
  Root().Undo();
  ASSERT_TRUE(Complete());
  ASSERT_EQ(engine_blue.GetCountRange(), 2u);
  EXPECT_EQ(engine_blue.GetItemRange(1u).GetType(), rtShake);
  EXPECT_EQ(CheckAll(), "");
}
