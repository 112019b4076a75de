/*
 * Pins the exact text written to the log for commands between the mirrors and the engine. The
 * tests build a command item, set indexes and arguments on it, and compare the trace for each
 * direction; the last test sends items through a logger and reads the saved file back.
 */
#include <gtest/gtest.h>

#include "app/CommandTrace.h"
#include "app/Logger.h"
#include "core/Arg.h"
#include "core/CmdItem.h"
#include "core/Files.h"
#include "tests/support/TempDir.h"

TEST(ArgumentToString, KindNameAndValueInBrackets) {
  EXPECT_EQ(ArgumentToString(CArg()), "");
  EXPECT_EQ(ArgumentToString(CArg(std::string("Spot 1"))), "[String:\"Spot 1\"]");
  EXPECT_EQ(ArgumentToString(CArg(3u)), "[Unsigned:3]");
}

TEST(CommandTrace, IndexPathEndsAtTheFirstUnsetIndex) {
  CCmdItem item(rcp::PersModel, cmd::GetLabel);
  EXPECT_EQ(TraceToProxy(item), "GetLabel");
  // Slot 2 stays at -1, so the path stops after 2 and 5, though slot 3 is set.
  item.SetIndex(0u, 2);
  item.SetIndex(1u, 5);
  item.SetIndex(3u, 9);  // after a -1: not written
  EXPECT_EQ(TraceToProxy(item), "2,5 GetLabel");
}

TEST(CommandTrace, BothArgumentsTowardsTheEngineOnlyFilledOnesTowardsTheMirrors) {
  CCmdItem item(rcp::Options, cmd::GetLabel);
  // Both argument places are kept even when empty, each after its own space, hence two trailing
  // spaces.
  EXPECT_EQ(TraceToEngine(item), "GetLabel  ");
  EXPECT_EQ(TraceToProxy(item), "GetLabel");
  item.SetArgument2(CArg(std::string("x")));
  EXPECT_EQ(TraceToEngine(item), "GetLabel  [String:\"x\"]");
  EXPECT_EQ(TraceToProxy(item), "GetLabel [String:\"x\"]");
}

TEST(CommandTrace, NotificationsShowTheCodeNameTowardsTheMirrors) {
  CCmdItem item(rcp::PersManager, cmd::Notify);
  item.SetArgument1(CArg(3u));
  EXPECT_EQ(TraceToEngine(item), "Notify [Unsigned:3] ");
  EXPECT_EQ(TraceToProxy(item), "Notify NOTIFY_LIST");
  item.SetArgument1(CArg(1200u));
  // A code without a name is written as its number.
  EXPECT_EQ(TraceToProxy(item), "Notify 1200");
}

TEST(CommandTrace, LoggerEntriesNameMirrorAndEngineObject) {
  support::TempDir folder("tracelog");
  std::string text;
  {
    CLogger logger(2, folder.Path());
    CCmdItem item(rcp::Options, cmd::Notify);
    item.SetArgument1(CArg(4u));
    logger.AddToEngine(item, 1);
    logger.AddToProxy(item, 2);
    logger.AddToProxy(item, 3);  // above the logger's level: dropped
    // The file is read only after Save has written the entries out.
    ASSERT_TRUE(logger.Save());
    ASSERT_TRUE(files::ReadAll(folder.Path() / logger.GetFilename(), text));
  }
  EXPECT_NE(text.find("] [PrxOptions->Options] Notify [Unsigned:4] \n"), std::string::npos) << text;
  EXPECT_NE(text.find("] [Options->PrxOptions] Notify NOTIFY_MODIFIED\n"), std::string::npos) << text;
  std::size_t count = 0;
  // Each entry holds one arrow, so a third would show that the level 3 entry had been kept.
  for (std::size_t at = text.find("->"); at != std::string::npos; at = text.find("->", at + 1)) ++count;
  EXPECT_EQ(count, 2u);
}
