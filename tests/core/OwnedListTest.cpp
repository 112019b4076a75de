/*
 * Checks a list that owns its items: when it destroys them, in what order, and when it hands them
 * over alive. The items report their own destruction to a log, and given a pointer to the list
 * they also ask it whether they are still on it and how many items remain. Tests compare that log
 * with the expected text and the order of the items through ListedNames; an empty log shows that
 * nothing was destroyed.
 */
#include "core/OwnedList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Declared ahead because the item holds a pointer to the list type, which in turn names the item.
struct CListedItem;
using TListedList = COwnedList<CListedItem>;

// Logs, when destroyed, its name, whether the list still holds it and how many items the list holds.
struct CListedItem {
  CListedItem(std::string name, std::vector<std::string>& log, const TListedList* list = nullptr, int key = 0)
      : name(std::move(name)), key(key), m_log(log), m_list(list) {}
  // Runs while the list is removing the item, so the list must be in a usable state by then. A
  // correct removal of "c" from three items logs "c 2"; one still on the list would log "c listed
  // 3".
  ~CListedItem() {
    std::string entry = name;
    if (m_list) entry += (m_list->Contains(this) ? " listed " : " ") + std::to_string(m_list->size());
    m_log.push_back(entry);
  }
  std::string name;
  int key;

 private:
  // A reference, so the log has to outlive the items; the tests declare it before the list.
  std::vector<std::string>& m_log;
  // Null for items that should log their name only.
  const TListedList* m_list;
};

std::string ListedNames(const TListedList& list) {
  std::string names;
  for (const CListedItem* item : list) names += item->name;
  return names;
}

TEST(OwnedListTest, ClearAndDestructionDestroyLastFirstEachOffTheList) {
  std::vector<std::string> log;
  TListedList list;
  for (const char* name : {"a", "b", "c"}) list.push_back(std::make_unique<CListedItem>(name, log, &list));
  list.Clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(log, (std::vector<std::string>{"c 2", "b 1", "a 0"}));

  log.clear();
  {
    TListedList scoped;
    // These items get no list pointer, since their destructors run while the list itself is being
    // destroyed.
    for (const char* name : {"a", "b", "c"}) scoped.push_back(std::make_unique<CListedItem>(name, log));
  }
  EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));
}

TEST(OwnedListTest, InsertPlacesBeforeThePositionOrAppends) {
  struct Case {
    int position;
    const char* expected;
  };
  const Case cases[] = {
      {0, "xabc"}, {1, "axbc"}, {2, "abxc"},
      {3, "abcx"},  // the size itself appends
      {9, "abcx"}, {-1, "abcx"}, {-7, "abcx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    std::vector<std::string> log;
    TListedList list;
    // Without a position, Insert appends.
    for (const char* name : {"a", "b", "c"}) list.Insert(std::make_unique<CListedItem>(name, log));
    auto item = std::make_unique<CListedItem>("x", log);
    // Taken before the move, because the unique_ptr is empty afterwards.
    const CListedItem* x = item.get();
    EXPECT_EQ(list.Insert(std::move(item), c.position), x);
    EXPECT_EQ(ListedNames(list), c.expected);
    // Works out the index without IndexOf, to have something independent to compare it with.
    const int index = static_cast<int>(std::find(list.begin(), list.end(), x) - list.begin());
    EXPECT_EQ(list.IndexOf(x), index);
    EXPECT_EQ(list[static_cast<std::size_t>(index)], x);
    EXPECT_TRUE(log.empty());
  }
}

TEST(OwnedListTest, TakeHandsOverAndDestroyDestroysOnlyWhatIsListed) {
  std::vector<std::string> log;
  TListedList list;
  for (const char* name : {"a", "b", "c"}) list.push_back(std::make_unique<CListedItem>(name, log, &list));
  // Lives on the stack, so the list must refuse it: deleting it would be undefined behaviour.
  CListedItem foreign("f", log);
  CListedItem* b = list[1];

  EXPECT_EQ(list.Take(&foreign), nullptr);
  EXPECT_EQ(list.Take(nullptr), nullptr);
  EXPECT_FALSE(list.Destroy(&foreign));
  EXPECT_EQ(list.IndexOf(&foreign), -1);
  EXPECT_EQ(list.IndexOf(nullptr), -1);
  EXPECT_EQ(ListedNames(list), "abc");
  EXPECT_TRUE(log.empty());

  std::unique_ptr<CListedItem> taken = list.Take(b);
  EXPECT_EQ(taken.get(), b);
  EXPECT_EQ(ListedNames(list), "ac");
  EXPECT_TRUE(log.empty()) << "taking hands the item over alive";
  taken.reset();
  // The item had already left the list, so it sees the two others and not itself.
  EXPECT_EQ(log, (std::vector<std::string>{"b 2"}));

  log.clear();
  EXPECT_TRUE(list.Destroy(list.back()));
  EXPECT_EQ(log, (std::vector<std::string>{"c 1"})) << "taken off the list before it is destroyed";
  EXPECT_EQ(ListedNames(list), "a");
  // The last item asks the list when it dies, so it is destroyed here while the list is still
  // whole.
  list.Clear();
  log.clear();
}

TEST(OwnedListTest, ReorderingAndHandOverKeepEveryItemOnce) {
  std::vector<std::string> log;
  TListedList list;
  const int keys[] = {2, 1, 2, 1};
  const char* names[] = {"a", "b", "c", "d"};
  for (int i = 0; i < 4; ++i) list.push_back(std::make_unique<CListedItem>(names[i], log, nullptr, keys[i]));
  // Keys 2, 1, 2, 1 put b and d before a and c, each pair in its old order.
  list.StableSort([](const CListedItem* x, const CListedItem* y) { return x->key < y->key; });
  EXPECT_EQ(ListedNames(list), "bdac") << "equal keys keep their order";
  // Swap takes positions, not items: the first and last of "bdac" change places.
  list.Swap(0, 3);
  EXPECT_EQ(ListedNames(list), "cdab");

  TListedList more;
  more.push_back(std::make_unique<CListedItem>("e", log));
  more.push_back(std::make_unique<CListedItem>("f", log));
  // Append leaves the source list empty, so no item ends up with two owners.
  list.Append(std::move(more));
  EXPECT_EQ(ListedNames(list), "cdabef");
  EXPECT_TRUE(more.empty());

  TListedList other;
  other.push_back(std::make_unique<CListedItem>("g", log));
  other.swap(list);
  EXPECT_EQ(ListedNames(other), "cdabef");
  EXPECT_EQ(ListedNames(list), "g");
  EXPECT_TRUE(log.empty());

  // Moving a list over another destroys the items it held, last first.
  list = std::move(other);
  EXPECT_EQ(log, (std::vector<std::string>{"g"}));
  EXPECT_EQ(ListedNames(list), "cdabef");
}

}  // namespace
