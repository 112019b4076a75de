// A step carried out only in part is split where the engine stopped: the part carried out keeps
// exactly what undoes it, whatever shape the step has, so that an inverse never reaches an object the
// step did not make or remove.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/StepHelpers.h"
#include "tests/proxy/SampleTree.h"

namespace {

CCmdItem At(TCmdRecepient recepient, TCmdCommand command, std::vector<int> indices, CArg argument1 = CArg(),
            CArg argument2 = CArg()) {
  CCmdItem item(recepient, command);
  for (unsigned level = 0; level < indices.size(); ++level) item.SetIndex(level, indices[level]);
  item.SetArgument1(argument1);
  item.SetArgument2(argument2);
  return item;
}

CArg U(unsigned value) { return CArg(value); }

// What undoes the carried part, one line an item: its command and where it acts.
std::vector<std::string> Shown(const std::vector<CCmdItem>& items) {
  std::vector<std::string> shown;
  for (const CCmdItem& item : items) {
    std::string line =
        item.GetCommand() == cmd::ccRestoreStashed ? std::string("Restore") : CmdCommandToString(item.GetCommand());
    for (unsigned level = 0; level < CCmdItem::c_levels && item.GetIndex(level) >= 0; ++level)
      line += " " + std::to_string(item.GetIndex(level));
    if (item.GetArgument1().GetType() == atUnsigned) line += " a" + std::to_string(item.GetArgument1().GetUnsigned());
    shown.push_back(line);
  }
  return shown;
}

}  // namespace

TEST(StepHelpers, TheCarriedPartKeepsExactlyWhatUndoesIt) {
  // Two manufacturers pasted at 5 and 6, each with a model and a mode inside.
  CCmdMacro paste;
  for (int at : {5, 6}) {
    paste.Add(At(rcp::PersManager, cmd::Add, {at}));
    paste.Add(At(rcp::PersManufacturer, cmd::Add, {at, 0}));
    paste.Add(At(rcp::PersModel, cmd::ccAddMode, {at, 0, 0}));
    paste.Add(At(rcp::PersMode, cmd::SetLabel, {at, 0, 0}));
  }
  paste.Add(At(rcp::PersManager, cmd::GetCount, {}));
  paste.AddUndo(At(rcp::PersManager, cmd::Remove, {}, U(6)));
  paste.AddUndo(At(rcp::PersManager, cmd::Remove, {}, U(5)));
  paste.AddUndo(At(rcp::PersManager, cmd::GetCount, {}));

  // Manufacturers at 2 and 0 kept aside under keys 12 and 10; brought back from the lowest up.
  CCmdMacro removal;
  removal.Add(At(rcp::PersManager, cmd::Remove, {}, U(2), U(12)));
  removal.Add(At(rcp::PersManager, cmd::Remove, {}, U(0), U(10)));
  removal.Add(At(rcp::PersManager, cmd::GetCount, {}));
  removal.AddUndo(At(rcp::PersManager, cmd::ccRestoreStashed, {0}, U(10)));
  removal.AddUndo(At(rcp::PersManager, cmd::ccRestoreStashed, {2}, U(12)));
  // Its undo, as the history sends it.
  CCmdMacro restore = removal;
  restore.Swap();

  // Ranges of two slots removed, each slot's from the highest down, made again from the lowest up.
  CCmdMacro slots;
  slots.Add(At(rcp::PersModelSlot, cmd::ccRemoveRange, {0, 0, 0, 0}, U(2)));
  slots.Add(At(rcp::PersModelSlot, cmd::ccRemoveRange, {0, 0, 0, 0}, U(0)));
  slots.Add(At(rcp::PersModelSlot, cmd::ccRemoveRange, {0, 0, 0, 1}, U(1)));
  for (const auto& [slot, range] : std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {1, 1}}) {
    slots.AddUndo(At(rcp::PersModelSlot, cmd::ccAddRange, {0, 0, 0, slot, range}, U(3)));
    slots.AddUndo(At(rcp::PersModelSlotRange, cmd::SetLabel, {0, 0, 0, slot, range}));
  }

  // A list cleared: one record, undone by every model it held.
  CCmdMacro clear;
  clear.Add(At(rcp::PersManufacturer, cmd::Clear, {0}));
  for (int at : {0, 1}) {
    clear.AddUndo(At(rcp::PersManufacturer, cmd::Add, {0, at}));
    clear.AddUndo(At(rcp::PersModel, cmd::SetLabel, {0, at}));
  }

  // Values only: each set back by its own.
  CCmdMacro values;
  values.Add(At(rcp::PersModel, cmd::SetLabel, {0, 0}));
  values.Add(At(rcp::PersModel, cmd::ccSetAlias, {0, 0}));
  values.AddUndo(At(rcp::PersModel, cmd::ccSetAlias, {0, 0}));
  values.AddUndo(At(rcp::PersModel, cmd::SetLabel, {0, 0}));

  struct Case {
    const char* name;
    const CCmdMacro& step;
    std::size_t carried;
    std::vector<std::string> undoes_carried;
    std::vector<std::string> undoes_rest;
  };
  const Case cases[] = {
      {"a paste refused at its first record", paste, 0, {"GetCount"}, {"Remove a6", "Remove a5", "GetCount"}},
      // The first manufacturer is made, its mode not: it goes whole.
      {"a paste refused inside its first unit", paste, 2, {"Remove a5", "GetCount"}, {"Remove a6", "GetCount"}},
      {"a paste refused at its second unit", paste, 4, {"Remove a5", "GetCount"}, {"Remove a6", "GetCount"}},
      {"a paste refused inside its second unit", paste, 6, {"Remove a6", "Remove a5", "GetCount"}, {"GetCount"}},
      {"a removal refused at the lower", removal, 1, {"Restore 2 a12"}, {"Restore 0 a10"}},
      {"a removal carried out", removal, 2, {"Restore 0 a10", "Restore 2 a12"}, {}},
      {"its undo refused at the higher", restore, 1, {"Remove a0", "GetCount"}, {"Remove a2", "GetCount"}},
      {"its undo refused at the lower", restore, 0, {"GetCount"}, {"Remove a2", "Remove a0", "GetCount"}},
      // Each slot's ranges pair among themselves, not across slots.
      {"ranges refused in the second slot", slots, 2,
       {"ccAddRange 0 0 0 0 0 a3", "SetLabel 0 0 0 0 0", "ccAddRange 0 0 0 0 2 a3", "SetLabel 0 0 0 0 2"},
       {"ccAddRange 0 0 0 1 1 a3", "SetLabel 0 0 0 1 1"}},
      {"ranges refused at the lower of the first slot", slots, 1, {"ccAddRange 0 0 0 0 2 a3", "SetLabel 0 0 0 0 2"},
       {"ccAddRange 0 0 0 0 0 a3", "SetLabel 0 0 0 0 0", "ccAddRange 0 0 0 1 1 a3", "SetLabel 0 0 0 1 1"}},
      {"a clear refused", clear, 0, {}, {"Add 0 0", "SetLabel 0 0", "Add 0 1", "SetLabel 0 1"}},
      {"a clear carried out", clear, 1, {"Add 0 0", "SetLabel 0 0", "Add 0 1", "SetLabel 0 1"}, {}},
      {"values refused at the second", values, 1, {"SetLabel 0 0"}, {"ccSetAlias 0 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const step::TParts parts = step::Split(c.step, c.carried);
    EXPECT_EQ(Shown(parts.carried.GetUndoItems()), c.undoes_carried);
    EXPECT_EQ(Shown(parts.rest.GetUndoItems()), c.undoes_rest);
    // Every record goes to one part; the counts to both.
    std::size_t counts = 0;
    for (const CCmdItem& item : c.step.GetItems()) counts += step::IsChange(item) ? 0 : 1;
    EXPECT_EQ(parts.carried.GetCount() + parts.rest.GetCount(), c.step.GetCount() + counts);
  }
}

// The steps the mirrors build pair as their shapes above: a removal of modes, whose undo makes each
// mode again with everything in it.
TEST(StepHelpers, AModeRemovalTheMirrorsSendSplitsByMode) {
  support::SampleTree tree;
  CPrxPersModel& model = *tree.Model(0);
  model.Remove(std::vector<CPrxPersMode*>{tree.Mode(0), tree.Mode(1)});
  ASSERT_EQ(tree.m_engine.m_macros.size(), 1u);
  const CCmdMacro step = tree.m_engine.m_macros[0];
  ASSERT_EQ(step.GetItem(0).GetCommand(), cmd::ccRemoveMode);
  ASSERT_EQ(step.GetItem(0).GetArgument1().GetUnsigned(), 1u);
  // The higher carried out, the lower refused: only the higher is made again.
  const step::TParts parts = step::Split(step, 1);
  std::vector<int> made_again;
  for (const CCmdItem& item : parts.carried.GetUndoItems())
    if (item.GetCommand() == cmd::ccAddMode) made_again.push_back(item.GetIndexSubSub());
  EXPECT_EQ(made_again, std::vector<int>{1});
  std::vector<int> rest;
  for (const CCmdItem& item : parts.rest.GetUndoItems())
    if (item.GetCommand() == cmd::ccAddMode) rest.push_back(item.GetIndexSubSub());
  EXPECT_EQ(rest, std::vector<int>{0});
  // Everything inside a mode goes with it to one part; only the counts go to both.
  std::size_t counts = 0;
  for (const CCmdItem& item : step.GetUndoItems()) counts += step::IsChange(item) ? 0 : 1;
  EXPECT_GT(counts, 0u);
  EXPECT_EQ(parts.carried.GetUndoItems().size() + parts.rest.GetUndoItems().size(),
            step.GetUndoItems().size() + counts);
}
