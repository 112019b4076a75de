/*
 * Checks what pasting clipboard snapshots into the personality mirror sends to the engine, command
 * by command. The tests copy mirror objects into snapshots, call an add method on a mirror object
 * and look at the batch the recording engine caught, its commands and its undo commands
 * separately. Much of what is expected comes from the snapshots' own SetCommands, so these tests
 * pin down the adds, positions, order and undo rather than the content of each object. Batches
 * must be taken or cleared between pastes, as TakeMacro expects exactly one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "clipboard/PrxClipManufacturer.h"
#include "clipboard/PrxClipMode.h"
#include "clipboard/PrxClipModel.h"
#include "clipboard/PrxClipRange.h"
#include "clipboard/PrxClipSlot.h"
#include "clipboard/PrxClipSub.h"
#include "clipboard/PrxClipWheel.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersWheel.h"
#include "tests/proxy/PersMirrorFakes.h"
#include "tests/proxy/ProxyFakes.h"

using support::Item;
using support::U;

namespace {


// Model (0, 0): model-level parts Gobo (one slot), Colour Fix, Custom and Dimmer, the Custom one
// with four slots and three ranges; mode 0 "Basic" with sub 0 holding a Dimmer and a Shutter.
// Manufacturer 1 is a factory one.
class PasteTest : public testing::Test {
 protected:
  // The library comes first because the paths fed after it all lie under model (0, 0). Each count
  // is fed before the details of the items it covers: four parts, then the kinds at positions 0 to
  // 3.
  PasteTest() {
    support::BuildLibrary(m_root, m_engine, {{"Mine", true, {"Spot"}}, {"Acme"}});
    support::Feed(m_root, {{rcp::PersModel, cmd::GetCountWheel, {0, 0}, U(4)},
                           {rcp::PersModelWheel, cmd::ccGetPart, {0, 0, 0}, U(part::Gobo), U(1)},
                           {rcp::PersModelWheel, cmd::ccGetPart, {0, 0, 1}, U(part::ColourFix), U(0)},
                           {rcp::PersModelWheel, cmd::ccGetPart, {0, 0, 2}, U(part::Custom), U(0)},
                           {rcp::PersModelWheel, cmd::ccGetCountSlot, {0, 0, 2}, U(4)},
                           {rcp::PersModelWheel, cmd::ccGetCountRange, {0, 0, 2}, U(3)},
                           {rcp::PersModelWheel, cmd::ccGetPart, {0, 0, 3}, U(part::Dimmer), U(0)},
                           {rcp::PersModel, cmd::GetCountMode, {0, 0}, U(1)},
                           {rcp::PersMode, cmd::GetLabel, {0, 0, 0}, CArg("Basic")},
                           {rcp::PersMode, cmd::GetCountSub, {0, 0, 0}, U(1)},
                           {rcp::PersModeSub, cmd::GetCountWheel, {0, 0, 0, 0}, U(2)},
                           {rcp::PersModeSubWheel, cmd::ccGetPart, {0, 0, 0, 0, 0}, U(part::Dimmer), U(0)},
                           {rcp::PersModeSubWheel, cmd::ccGetPart, {0, 0, 0, 0, 1}, U(part::Shutter), U(0)}});
    // Drops anything recorded during setup, which TakeMacro would otherwise count along with the
    // test's own batch.
    m_engine.m_macros.clear();
  }
  CPrxPersModel& Model() { return *m_root.GetPersonalityManager()->GetItem(0)->GetItem(0); }
  CPrxPersSub& Sub() { return *Model().GetItemMode(0)->GetItemSub(0); }
  // The argument is a position among the model-level parts, not a part kind: 0 is the Gobo, 1 the
  // Colour Fix, 2 the Custom and 3 the Dimmer.
  CPrxClipWheel Copy(unsigned part) {
    CPrxClipWheel wheel;
    wheel = *Model().GetItemWheel(part);
    return wheel;
  }
  // Does for the other snapshot types what Copy does for parts. The caller has to name the
  // snapshot type, as only the mirror type can be deduced from the argument.
  template <typename Snapshot, typename Mirror>
  static Snapshot Take(const Mirror& mirror) {
    Snapshot snapshot;
    snapshot = mirror;
    return snapshot;
  }
  // The one batch sent since the last call.
  CCmdMacro TakeMacro() {
    // The fatal ASSERT macros of gtest need a function returning void, so a mismatch here lets the
    // test go on. That is why the next line returns an empty batch when none was sent, rather than
    // reading the front of an empty list.
    EXPECT_EQ(m_engine.m_macros.size(), 1u);
    CCmdMacro macro = m_engine.m_macros.empty() ? CCmdMacro() : m_engine.m_macros.front();
    m_engine.m_macros.clear();
    return macro;
  }

  // Declared before the proxy root, whose initialiser takes its address. Members are destroyed in
  // reverse order, so the engine also outlives the root.
  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
};

}  // namespace

TEST_F(PasteTest, PartsIntoASubAppendEachAfterTheLastAndUndoByRemovingFromTheFirstPastedPosition) {
  // The same Colour Fix is pasted on both sides of the Custom part, whose slots and ranges sit
  // between the two adds.
  const std::vector<CPrxClipWheel> wheels = {Copy(1), Copy(2), Copy(1)};
  Sub().AddWheel(wheels);
  const CCmdMacro macro = TakeMacro();
  const std::vector<int> sub = {0, 0, 0, 0};
  std::vector<Item> expected;
  for (int i = 0; i < 3; ++i) {
    // The sub already holds two parts, so the three go to positions 2, 3 and 4, the last number of
    // each path. Each add is followed by that part's own commands before the next add, since they
    // address the position just created.
    expected.push_back({rcp::PersModeSub, cmd::ccAddWheel, {0, 0, 0, 0, 2 + i}, U(wheels[i].GetPart()), CArg(false)});
    CCmdMacro own;
    wheels[i].SetCommands(own, 0, 0, 0, 0, 2 + i);
    for (const Item& item : support::Items(own)) expected.push_back(item);
  }
  // The count whose answer shows every part sent.
  expected.push_back({rcp::PersModeSub, cmd::GetCountWheel, sub, CArg(), U(1)});
  EXPECT_EQ(support::Items(macro), expected);
  // The undo relies on later parts moving down: removing position 2 three times takes away what
  // was pasted at 2, 3 and 4. Counting upwards instead would skip parts.
  EXPECT_EQ(support::UndoItems(macro),
            std::vector<Item>(3, Item{rcp::PersModeSub, cmd::ccRemoveWheel, sub, U(2)}));
  EXPECT_TRUE(m_root.CanUndo()) << "one step";

  // The mode's own list is empty, so the part lands at 0. A Dimmer is accepted here although the
  // sub below already holds one, so the two lists are limited separately.
  Model().GetItemMode(0)->AddWheel(Copy(3));
  // The count request carries serial 2 because the paste into the sub took 1: a mode and its subs
  // draw on the same run.
  EXPECT_EQ(support::Items(TakeMacro()),
            (std::vector<Item>{{rcp::PersMode, cmd::ccAddWheel, {0, 0, 0, 0}, U(part::Dimmer), CArg(false)},
                               {rcp::PersModeWheel, cmd::ccSetTime, {0, 0, 0, 0}, CArg(5.0f)},
                               {rcp::PersMode, cmd::GetCountWheel, {0, 0, 0}, CArg(), U(2)}}))
      << "the mode's own parts";
}

TEST_F(PasteTest, APartTheKindLimitWouldRefuseIsLeftOutAndTheRestLandWhereAddressed) {
  // The sub already has a Dimmer, so the copied one is dropped and uses up no position. The Gobo,
  // second in the list, lands at 2 rather than 3, and the undo holds a single removal to match.
  Sub().AddWheel(std::vector<CPrxClipWheel>{Copy(3), Copy(0)});
  const CCmdMacro macro = TakeMacro();
  const std::vector<int> sub = {0, 0, 0, 0}, gobo = {0, 0, 0, 0, 2};
  EXPECT_EQ(support::Items(macro),
            (std::vector<Item>{{rcp::PersModeSub, cmd::ccAddWheel, gobo, U(part::Gobo), CArg(false)},
                               {rcp::PersModeSubWheel, cmd::ccSetTime, gobo, CArg(5.0f)},
                               {rcp::PersModeSubWheel, cmd::ccAddSlot, gobo, CArg(false)},
                               {rcp::PersModeSub, cmd::GetCountWheel, sub, CArg(), U(1)}}));
  EXPECT_EQ(support::UndoItems(macro), (std::vector<Item>{{rcp::PersModeSub, cmd::ccRemoveWheel, sub, U(2)}}));

  // With its only part refused, the paste sends no batch at all, not even the closing count
  // request.
  Sub().AddWheel(std::vector<CPrxClipWheel>{Copy(3)});
  EXPECT_TRUE(m_engine.m_macros.empty()) << "nothing left to paste sends nothing";
}

TEST_F(PasteTest, SlotsAndARangeIntoAPartAppendAfterItsOwn) {
  CPrxClipSlot slot;
  slot = *Model().GetItemWheel(0)->GetItemSlot(0);
  CPrxPersWheel& custom = *Model().GetItemWheel(2);
  // A slot add names only the part, not a position, so both adds look the same. The part had four
  // slots, so the undo removes position 4 twice. Unlike a paste of parts, this batch ends without
  // a count request.
  custom.AddSlot(std::vector<CPrxClipSlot>{slot, slot});
  const CCmdMacro slots = TakeMacro();
  const std::vector<int> part = {0, 0, 2};
  EXPECT_EQ(support::Items(slots), (std::vector<Item>{{rcp::PersModelWheel, cmd::ccAddSlot, part, CArg(false)},
                                                      {rcp::PersModelWheel, cmd::ccAddSlot, part, CArg(false)}}))
      << "an empty slot snapshot adds no commands of its own";
  EXPECT_EQ(support::UndoItems(slots),
            std::vector<Item>(2, Item{rcp::PersModelWheel, cmd::ccRemoveSlot, part, U(4)}));

  // Gives range 1 an offset of 6, a linear type and limits of 0 and 99, so that the values its
  // copy sends can be recognised.
  support::Feed(m_root, {{rcp::PersModelRange, cmd::ccGetOffsetType, {0, 0, 2, 1}, U(6), U(rtLinear)},
                         {rcp::PersModelRange, cmd::ccGetMinMax, {0, 0, 2, 1}, U(0), U(99)}});
  m_engine.m_macros.clear();
  CPrxClipRange range;
  range = *custom.GetItemRange(1);
  // The part has three ranges, so the copy of range 1 becomes range 3. Its type travels as the
  // argument of the add, while offset, minimum and maximum follow as commands on the new position.
  custom.AddRange(range);
  const CCmdMacro ranges = TakeMacro();
  EXPECT_EQ(support::Items(ranges),
            (std::vector<Item>{{rcp::PersModelWheel, cmd::ccAddRange, part, U(rtLinear)},
                               {rcp::PersModelRange, cmd::ccSetOffset, {0, 0, 2, 3}, U(6)},
                               {rcp::PersModelRange, cmd::ccSetMin, {0, 0, 2, 3}, U(0)},
                               {rcp::PersModelRange, cmd::ccSetMax, {0, 0, 2, 3}, U(99)}}));
  EXPECT_EQ(support::UndoItems(ranges), (std::vector<Item>{{rcp::PersModelWheel, cmd::ccRemoveRange, part, U(3)}}));
}

// Items followed by the count request that ends a creation batch, with its serial.
std::vector<Item> Counted(std::vector<Item> items, Item count) {
  items.push_back(std::move(count));
  return items;
}

// Items followed by the commands a snapshot appends.
template <typename Fill>
std::vector<Item> Then(std::vector<Item> items, Fill fill) {
  // The callback may append more than one snapshot, with further adds in between, as the case of
  // two subs does.
  CCmdMacro own;
  fill(own);
  for (const Item& item : support::Items(own)) items.push_back(item);
  return items;
}

// The cases build on each other, so positions and serials carry over. The manager's count gets
// serial 1 and the manufacturer's two get 1 and 2. The model and its modes share another run: the
// mode takes 1, the two subs 2, the sub into a mode 3 and the part 4. The empty list of subs sends
// nothing and uses no serial.
TEST_F(PasteTest, EachPasteFormCreatesAtTheEndFillsWhatItCreatedAndUndoesByRemovingIt) {
  CPrxPersManufacturer& mine = *m_root.GetPersonalityManager()->GetItem(0);
  // The snapshots are taken before the first paste, so they hold the library as the constructor
  // fed it, whatever the cases add to the mirror later.
  const auto manufacturer = Take<CPrxClipManufacturer>(mine);
  const auto model = Take<CPrxClipModel>(Model());
  const auto mode = Take<CPrxClipMode>(*Model().GetItemMode(0));
  const auto sub = Take<CPrxClipSub>(Sub());
  const std::vector<int> at_model = {0, 0};
  // The model has no subs of its own, so the first one pasted is created at position 0.
  const Item add_model_sub = {rcp::PersModel, cmd::AddSub, {0, 0, 0}};
  support::ExpectEdits(
      m_root, m_engine,
      {{"a manufacturer after the one user manufacturer, before the factory one",
        [&] { m_root.GetPersonalityManager()->Add(manufacturer); },
        // Each creation batch ends with the count request whose answer shows it.
        Counted(Then({{rcp::PersManager, cmd::Add, {1}, CArg("Mine")}}, [&](CCmdMacro& m) { manufacturer.SetCommands(m, 1); }),
                {rcp::PersManager, cmd::GetCount, {}, CArg(), U(1)}),
        {{rcp::PersManager, cmd::Remove, {}, U(1)}}},
       {"a model, placed where its commands go", [&] { mine.Add(model); },
        Counted(Then({{rcp::PersManufacturer, cmd::Add, {0, 1}, CArg("Spot")}}, [&](CCmdMacro& m) { model.SetCommands(m, 0, 1); }),
                {rcp::PersManufacturer, cmd::GetCount, {0}, CArg(), U(1)}),
        {{rcp::PersManufacturer, cmd::Remove, {0}, U(1)}}},
       // Past the model pasted before, which the engine has not reported yet.
       {"a model with the user name of the engine's first entry", [&] { mine.Add("eve", model); },
        Counted(Then({{rcp::PersManufacturer, cmd::Add, {0, 2}, CArg("Spot"), CArg("eve")}},
                     [&](CCmdMacro& m) { model.SetCommands(m, 0, 2); }),
                {rcp::PersManufacturer, cmd::GetCount, {0}, CArg(), U(2)}),
        {{rcp::PersManufacturer, cmd::Remove, {0}, U(2)}}},
       {"a mode", [&] { Model().AddMode(mode); },
        Counted(Then({{rcp::PersModel, cmd::ccAddMode, {0, 0, 1}, CArg("Basic")}},
                     [&](CCmdMacro& m) { mode.SetCommands(m, 0, 0, 1); }),
                {rcp::PersModel, cmd::GetCountMode, {0, 0}, CArg(), U(1)}),
        {{rcp::PersModel, cmd::ccRemoveMode, {0, 0, 1}, U(1)}}},
       {"two model-level subs into a model without", [&] { Model().AddSub(std::vector<CPrxClipSub>{sub, sub}); },
        Counted(Then({add_model_sub},
                     [&](CCmdMacro& m) {
                       // Sub 0 is already created by the head of the list, so only its content is
                       // due here. The add for sub 1 has to wait until then, as each sub is filled
                       // before the next is created. Both undo commands name position 0, where the
                       // second sub ends up once the first is gone.
                       sub.SetCommands(m, 0, 0, 0);
                       m.Add(support::ToCmdItem(Item{rcp::PersModel, cmd::AddSub, {0, 0, 1}}));
                       sub.SetCommands(m, 0, 0, 1);
                     }),
                {rcp::PersModel, cmd::GetCountSub, {0, 0}, CArg(), U(2)}),
        std::vector<Item>(2, Item{rcp::PersModel, cmd::ccRemoveSub, {0, 0, 0}, U(0)})},
       {"a sub into a mode with one", [&] { Model().GetItemMode(0)->AddSub(sub); },
        Counted(Then({{rcp::PersMode, cmd::AddSub, {0, 0, 0, 1}}}, [&](CCmdMacro& m) { sub.SetCommands(m, 0, 0, 0, 1); }),
                {rcp::PersMode, cmd::GetCountSub, {0, 0, 0}, CArg(), U(3)}),
        {{rcp::PersMode, cmd::ccRemoveSub, {0, 0, 0, 1}, U(1)}}},
       {"no subs", [&] { Model().GetItemMode(0)->AddSub(std::vector<CPrxClipSub>{}); }, {}, {}},
       {"a model-level part", [&] { Model().AddWheel(Copy(1)); },
        Counted(Then({{rcp::PersModel, cmd::ccAddWheel, {0, 0, 4}, U(part::ColourFix), CArg(false)}},
                     [&](CCmdMacro& m) { Copy(1).SetCommands(m, 0, 0, 4); }),
                {rcp::PersModel, cmd::GetCountWheel, at_model, CArg(), U(4)}),
        {{rcp::PersModel, cmd::ccRemoveWheel, at_model, U(4)}}}});
}
