// Batches share their records until one of them is written: the undo history, the queues and the
// engine then hold one list of a large paste, and no holder sees another's writes.
#include <gtest/gtest.h>

#include <vector>

#include "core/CmdMacro.h"

namespace {

CCmdMacro Numbered(unsigned count) {
  CCmdMacro macro;
  for (unsigned i = 0; i < count; ++i) {
    CCmdItem item(rcp::Engine, cmd::Add);
    item.SetIndex(static_cast<int>(i));
    macro.Add(item);
    macro.AddUndo(CCmdItem(rcp::Engine, cmd::Remove));
  }
  return macro;
}

std::vector<int> Indexes(const CCmdMacro& macro) {
  std::vector<int> indexes;
  for (const CCmdItem& item : macro.GetItems()) indexes.push_back(item.GetIndex());
  return indexes;
}

}  // namespace

// Each way of writing a copy leaves the batch it was copied from as it was, and the other way round.
TEST(CmdMacroTest, ACopySharesTheRecordsUntilEitherIsWritten) {
  struct Case {
    const char* name;
    void (*write)(CCmdMacro&);
  };
  const Case cases[] = {
      {"Add", [](CCmdMacro& m) { m.Add(CCmdItem(rcp::Engine, cmd::Clear)); }},
      {"AddUndo", [](CCmdMacro& m) { m.AddUndo(CCmdItem(rcp::Engine, cmd::Clear)); }},
      {"AddItems", [](CCmdMacro& m) { m.AddItems(Numbered(2)); }},
      {"Swap", [](CCmdMacro& m) { m.Swap(); }},
      {"Reserve", [](CCmdMacro& m) { m.Reserve(100); }},
      {"TakeItems", [](CCmdMacro& m) { m.TakeItems(0, 2); }},
      {"ItemToWrite", [](CCmdMacro& m) { m.ItemToWrite(0).SetCommand(cmd::Clear); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool write_copy : {true, false}) {
      CCmdMacro original = Numbered(3);
      CCmdMacro copy = original;
      EXPECT_TRUE(copy.SharesItemsWith(original)) << "copied without copying the records";
      c.write(write_copy ? copy : original);
      const CCmdMacro& untouched = write_copy ? original : copy;
      EXPECT_EQ(Indexes(untouched), (std::vector<int>{0, 1, 2}));
      EXPECT_EQ(untouched.GetUndoItems().size(), 3u);
      EXPECT_EQ(untouched.GetItem(0).GetCommand(), cmd::Add);
    }
  }
}

// A batch moved into another gives up records it holds alone, and copies those it shares.
TEST(CmdMacroTest, AddItemsTakesOnlyWhatTheOtherHoldsAlone) {
  CCmdMacro target = Numbered(1);
  CCmdMacro shared = Numbered(2);
  const CCmdMacro keeper = shared;
  target.AddItems(std::move(shared));
  EXPECT_EQ(Indexes(target), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(Indexes(keeper), (std::vector<int>{0, 1})) << "the other holder keeps its records";
  EXPECT_EQ(shared.GetCount(), 0u);

  CCmdMacro empty;
  const CCmdMacro whole = Numbered(4);
  empty.AddItems(whole);
  EXPECT_TRUE(empty.SharesItemsWith(whole)) << "an empty batch shares instead of copying";
  empty.Add(CCmdItem(rcp::Engine, cmd::Clear));
  EXPECT_EQ(whole.GetCount(), 4u);
  EXPECT_EQ(empty.GetCount(), 5u);
}

// Handed on a part at a time: each part holds its items in order; a list held alone gives them up,
// a shared one is neither written nor copied whole for a part.
TEST(CmdMacroTest, TakeItemsHandsOnAPartInOrder) {
  CCmdMacro alone = Numbered(5);
  const CCmdMacro part = alone.TakeItems(1, 3);
  EXPECT_EQ(Indexes(part), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(part.GetUndoable()) << "the undo stays with the batch";
  EXPECT_EQ(alone.GetCount(), 5u) << "the places stay";
  EXPECT_EQ(alone.ItemAt(4).GetIndex(), 4);
  EXPECT_TRUE(alone.TakeItems(2, 0).GetItems().empty());

  CCmdMacro shared = Numbered(5);
  const CCmdMacro other = shared;
  EXPECT_EQ(Indexes(shared.TakeItems(3, 2)), (std::vector<int>{3, 4}));
  EXPECT_TRUE(shared.SharesItemsWith(other)) << "a part of a shared list copies the part alone";
  EXPECT_EQ(Indexes(other), (std::vector<int>{0, 1, 2, 3, 4}));
}
