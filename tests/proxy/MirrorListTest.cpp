// The record a list keeps of its named changes: each serial stays while a batch carrying it is on
// its way or held by the undo history, and is forgotten, by the list too, once neither holds.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/CmdCommand.h"
#include "core/Subject.h"
#include "proxy/MirrorList.h"

namespace {

// The lists hold mirrors, which are subjects.
struct Child : CSubject {};

CCmdItem CountAnswer(const CCmdItem& request, unsigned count, unsigned serial) {
  CCmdItem answer(request);
  answer.SetArgument1(CArg(count));
  if (serial != 0) answer.SetArgument2(CArg(serial));
  return answer;
}

TEST(ListInFlight, ANamedChangeIsForgottenOnceAnsweredAndLetGoByTheHistory) {
  ResetCountSerials();
  std::vector<std::unique_ptr<Child>> list;
  for (int i = 0; i < 4; ++i) list.push_back(std::make_unique<Child>());
  const Child* kept = list[2].get();
  const auto make = [] { return std::make_unique<Child>(); };
  CListInFlight<Child> places;
  const CCmdItem count(rcp::PersMode, cmd::GetCountSub);

  // A removal in the middle: its batch names the removal, its undo the re-creation.
  CCmdMacro removal;
  const unsigned serial = places.AddRemoval(removal, list, std::vector<Child*>{list[1].get()},
                                            CCmdItem(rcp::PersMode, cmd::Remove), count,
                                            [](int, const Child*, CCmdMacro&) {});
  ASSERT_NE(serial, 0u);
  NoteCountsHeld(removal, true);
  NoteCountsSent(removal);
  EXPECT_EQ(places.GetCountChanges(), 2u);
  EXPECT_EQ(NamedCounts().size(), 2u);

  // Answered: the right child goes, and both serials stay while the history holds the batch.
  places.Resize(list, CountAnswer(count, 3, serial), 3, make);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].get(), kept);
  EXPECT_EQ(places.GetCountChanges(), 2u);

  // The history lets go (a new step cleared the redo): nothing can send them any more.
  NoteCountsHeld(removal, false);
  EXPECT_TRUE(NamedCounts().empty());
  places.Resize(list, CountAnswer(count, 3, 0), 3, make, false);
  EXPECT_EQ(places.GetCountChanges(), 0u);
  EXPECT_EQ(list[1].get(), kept);

  // Let go first, answered after: forgotten at the answer.
  CCmdMacro second;
  const unsigned next = places.AddRemoval(second, list, std::vector<Child*>{list[0].get()},
                                          CCmdItem(rcp::PersMode, cmd::Remove), count,
                                          [](int, const Child*, CCmdMacro&) {});
  NoteCountsHeld(second, true);
  NoteCountsSent(second);
  NoteCountsHeld(second, false);
  EXPECT_EQ(NamedCounts().size(), 1u) << "the batch's own, on its way; its undo's went";
  places.Resize(list, CountAnswer(count, 2, next), 2, make);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].get(), kept);
  EXPECT_TRUE(NamedCounts().empty());
  EXPECT_EQ(places.GetCountChanges(), 0u);
}

}  // namespace
