/*
 * Checks the command record, its text form and the batch that groups records with their undo
 * steps. A record holds a recepient, a command, a path of seven indices, two arguments and a
 * return address; Marshal writes these except the address as fields closed by '|', and Unmarshal
 * reads them back from left to right. CCmdMacro keeps two lists of such records, and Swap
 * exchanges them so that an undo can be replayed like a normal batch.
 */
#include "core/CmdItem.h"

#include <gtest/gtest.h>

#include <string>

#include "core/CmdMacro.h"

namespace {

// The fields are recepient 185, command 397, seven indices at -1, then a kind and a value for each
// of the two arguments, with "-" as the value of an unknown one.
const std::string c_default_text = "185|397|-1|-1|-1|-1|-1|-1|-1|Unknown|-|Unknown|-|";

// Recepient and command are left to the caller, because they differ between the records checked
// here; indices below first_level are skipped for the same reason.
void ExpectDefaultFrom(const CCmdItem& item, unsigned int first_level) {
  for (unsigned int level = first_level; level < CCmdItem::c_levels; ++level)
    EXPECT_EQ(item.GetIndex(level), -1) << level;
  EXPECT_EQ(item.GetArgument1().GetType(), atUnknown);
  EXPECT_EQ(item.GetArgument2().GetType(), atUnknown);
  EXPECT_EQ(item.GetReturnAddress(), CIpAddress());
}

}  // namespace

TEST(CmdItem, DefaultRecord) {
  CCmdItem item;
  EXPECT_EQ(item.GetRecepient(), rcp::NoRecepient);
  EXPECT_EQ(item.GetCommand(), cmd::NoCommand);
  ExpectDefaultFrom(item, 0);
  EXPECT_EQ(item.Marshal(), c_default_text);

  EXPECT_EQ(CCmdItem(rcp::PersModel).GetCommand(), cmd::NoCommand);
  // A single constructor argument is taken as the recepient, so a record with just a command comes
  // from ForCommand.
  EXPECT_EQ(CCmdItem::ForCommand(cmd::SetLabel).GetRecepient(), rcp::NoRecepient);
  EXPECT_EQ(CCmdItem::ForCommand(cmd::SetLabel).GetCommand(), cmd::SetLabel);
}

TEST(CmdItem, IndexPathAndArgumentSynonyms) {
  CCmdItem item(rcp::Colour, cmd::SetColour);
  // The levels run from 0 to 6; writing to level 7 is ignored and leaves the record at its
  // defaults.
  item.SetIndex(7u, 5);
  ExpectDefaultFrom(item, 0);
  item.SetIndex(6u, 5);
  EXPECT_EQ(item.GetIndexSubSubSubSubSubSub(), 5);
  item.SetIndex(2);
  item.SetIndexSub(3);
  item.SetIndexSubSub(4);
  item.SetIndexSubSubSub(5);
  item.SetIndexSubSubSubSub(6);
  item.SetIndexSubSubSubSubSub(7);
  // After recepient 2 and command 54 come levels 0 to 6; the last one is still the 5 written
  // through SetIndex(6u, 5).
  EXPECT_TRUE(item.Marshal().starts_with("2|54|2|3|4|5|6|7|5|Unknown|")) << item.Marshal();

  item.SetArgument1(CArg(1u));
  EXPECT_EQ(item.GetArgument(), CArg(1u));
  item.SetArgument(CArg("b"));
  EXPECT_EQ(item.GetArgument1(), CArg("b"));
  item.SetArgument2(CArg(true));
  item.ClearArguments();
  EXPECT_EQ(item.GetArgument1().GetType(), atUnknown);
  EXPECT_EQ(item.GetArgument2().GetType(), atUnknown);

  item.SetReturnAddress(CIpAddress(10, 0, 0, 1, 99));
  CCmdItem copy(item);
  EXPECT_EQ(copy.GetReturnAddress(), CIpAddress(10, 0, 0, 1, 99));
  copy.Initialise();
  ExpectDefaultFrom(CCmdItem(), 0);
  for (unsigned int level = 0; level < CCmdItem::c_levels; ++level) EXPECT_EQ(copy.GetIndex(level), -1);
  // Initialise puts the indices back to -1 but leaves the command alone.
  EXPECT_EQ(copy.GetCommand(), cmd::SetColour);
}

TEST(CmdItem, UnmarshalKeepsWhatWasReadBeforeAFailure) {
  // The starting record differs from the defaults, so a field that was reset can be told from one
  // that was never touched.
  CCmdItem before(rcp::PersMode, cmd::GetLabel);
  before.SetIndex(3);
  // A non-empty text first resets the record, and fields are then stored until one fails to
  // convert: "5|" leaves NoCommand, not the earlier GetLabel. The text may end after a complete
  // field, so "5|7" succeeds. "-1" as a recepient wraps round to 4294967295.
  struct Case {
    std::string text;
    bool ok;
    TCmdRecepient recepient;
    TCmdCommand command;
  } cases[] = {
      {"", false, rcp::PersMode, cmd::GetLabel},  // the record stays as it was
      {"5|7", true, 5, 7},
      {"5|7|", false, 5, 7},  // an empty third field does not convert
      {"5|", false, 5, cmd::NoCommand},
      {"5|7|x|", false, 5, 7},
      {"x", false, rcp::NoRecepient, cmd::NoCommand},
      {"-1|7", true, 4294967295u, 7},
      {c_default_text, true, rcp::NoRecepient, cmd::NoCommand},
  };
  for (const Case& c : cases) {
    CCmdItem item = before;
    EXPECT_EQ(item.Unmarshal(c.text), c.ok) << c.text;
    EXPECT_EQ(item.GetRecepient(), c.recepient) << c.text;
    EXPECT_EQ(item.GetCommand(), c.command) << c.text;
    // Empty text is left out because the record then keeps its index 3.
    if (!c.text.empty()) ExpectDefaultFrom(item, 0);
  }
  CCmdItem item = before;
  EXPECT_TRUE(item.Unmarshal("1|2|3"));
  EXPECT_EQ(item.GetIndex(), 3);
  ExpectDefaultFrom(item, 1);

  // A bad argument text ends the reading after the kind was set.
  EXPECT_FALSE(item.Unmarshal("1|2|-1|-1|-1|-1|-1|-1|-1|Float|abc|Bool|On|"));
  // The kind "Float" is stored before "abc" fails to convert, and the well-formed second argument
  // behind it is never reached.
  EXPECT_EQ(item.GetArgument1().GetType(), atFloat);
  EXPECT_EQ(item.GetArgument2().GetType(), atUnknown);
}

TEST(CmdItem, MarshalRoundTrip) {
  CCmdItem item(rcp::PersModelSubSlotRange, cmd::ccSetMinMax);
  // The levels get different values, 0 to 50 for the first six, so two levels that change places
  // would be noticed.
  for (unsigned int level = 0; level < CCmdItem::c_levels; ++level) item.SetIndex(level, static_cast<int>(level * 10));
  item.SetIndexSubSubSubSubSubSub(-1);
  item.SetArgument1(CArg(0.5f));
  item.SetArgument2(CArg(CVersion(1, 4, 34)));
  item.SetReturnAddress(CIpAddress(192, 168, 1, 2, 80));

  CCmdItem back;
  // The reading stops after the second argument, so whatever follows the last expected field does
  // no harm.
  ASSERT_TRUE(back.Unmarshal(item.Marshal() + "trailing|ignored"));
  EXPECT_EQ(back.GetRecepient(), item.GetRecepient());
  EXPECT_EQ(back.GetCommand(), item.GetCommand());
  for (unsigned int level = 0; level < CCmdItem::c_levels; ++level) EXPECT_EQ(back.GetIndex(level), item.GetIndex(level));
  EXPECT_EQ(back.GetArgument1(), item.GetArgument1());
  EXPECT_EQ(back.GetArgument2(), item.GetArgument2());
  EXPECT_EQ(back.GetReturnAddress(), CIpAddress());  // not part of the text

  // A '|' inside a text argument cuts it: the rest is read as the following field.
  CCmdItem text(rcp::PersModel, cmd::SetLabel);
  text.SetArgument1(CArg("a|String|b"));
  // The written text holds String|a|String|b|Unknown|-|, so the second argument is taken from
  // inside the first, and the real one is left over and ignored.
  ASSERT_TRUE(back.Unmarshal(text.Marshal()));
  EXPECT_EQ(back.GetArgument1(), CArg("a"));
  EXPECT_EQ(back.GetArgument2(), CArg("b"));
}

TEST(CmdMacro, ItemsUndoItemsAndSwap) {
  const CCmdItem a(rcp::PersModel, cmd::SetLabel), b(rcp::PersMode, cmd::SetLabel);
  const CCmdItem u1(rcp::PersModel, cmd::GetLabel), u2(rcp::PersMode, cmd::GetLabel);
  CCmdMacro macro;
  EXPECT_EQ(macro.GetCount(), 0u);
  EXPECT_FALSE(macro.GetUndoable());
  macro.Add(a);
  macro.Add(b);
  EXPECT_FALSE(macro.GetUndoable());
  macro.AddUndo(u1);
  macro.AddUndo(u2);
  EXPECT_TRUE(macro.GetUndoable());
  EXPECT_EQ(macro.GetCount(), 2u);

  // An index equal to the count yields a default record instead of failing.
  const CCmdItem beyond = macro.GetItem(macro.GetCount());
  EXPECT_EQ(beyond.GetRecepient(), rcp::NoRecepient);
  EXPECT_EQ(beyond.GetCommand(), cmd::NoCommand);

  auto commands = [](const CCmdMacro& m) {
    std::vector<std::pair<TCmdRecepient, TCmdCommand>> out;
    for (unsigned int i = 0; i < m.GetCount(); ++i) out.emplace_back(m.GetItem(i).GetRecepient(), m.GetItem(i).GetCommand());
    return out;
  };
  const auto items = commands(macro);
  // The undo records become the items in the order they were added; Swap does not reverse them.
  macro.Swap();
  EXPECT_EQ(commands(macro), (std::vector<std::pair<TCmdRecepient, TCmdCommand>>{
                                 {rcp::PersModel, cmd::GetLabel}, {rcp::PersMode, cmd::GetLabel}}));
  EXPECT_TRUE(macro.GetUndoable());
  macro.Swap();
  EXPECT_EQ(commands(macro), items);

  // Only undo items: undoable, and a swap makes them the items.
  CCmdMacro only_undo;
  only_undo.AddUndo(u1);
  EXPECT_TRUE(only_undo.GetUndoable());
  only_undo.Swap();
  EXPECT_EQ(only_undo.GetCount(), 1u);
  // The swap moved the empty item list to the undo side, so nothing is left to undo.
  EXPECT_FALSE(only_undo.GetUndoable());

  // A batch owns copies: changing the source afterwards changes nothing inside.
  CCmdItem source(rcp::PersModel, cmd::SetLabel);
  CCmdMacro copy_owner;
  copy_owner.Add(source);
  source.SetCommand(cmd::Remove);
  EXPECT_EQ(copy_owner.GetItem(0).GetCommand(), cmd::SetLabel);
}
