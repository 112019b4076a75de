#include "core/Shortage.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace {

// Frees something the next `m_times` times it is asked.
class CCountingGiver final : public shortage::CGiver {
 public:
  explicit CCountingGiver(unsigned times) : m_times(times) {}
  bool GiveWay() noexcept override {
    ++m_asked;
    if (m_times == 0) return false;
    --m_times;
    return true;
  }
  unsigned m_times;
  unsigned m_asked = 0;
};

}  // namespace

// Every giver registered is asked each time memory runs short, until it is removed; the handler
// operator new calls returns, to be tried again, while a giver freed something, and otherwise
// reports the shortage as operator new does.
TEST(Shortage, GiversAreAskedUntilRemovedAndTheHandlerReportsWhenNoneFreedAnything) {
  CCountingGiver first(1), second(0);
  shortage::Register(&first);
  shortage::Register(&second);
  EXPECT_TRUE(shortage::GiveWay());
  EXPECT_FALSE(shortage::GiveWay());
  EXPECT_EQ(first.m_asked, 2u);
  EXPECT_EQ(second.m_asked, 2u);
  shortage::Unregister(&first);
  shortage::GiveWay();
  EXPECT_EQ(first.m_asked, 2u);
  EXPECT_EQ(second.m_asked, 3u);

  const std::new_handler before = std::get_new_handler();
  shortage::InstallNewHandler();
  const std::new_handler handler = std::get_new_handler();
  ASSERT_NE(handler, nullptr);
  second.m_times = 1;
  EXPECT_NO_THROW(handler());
  EXPECT_THROW(handler(), std::bad_alloc);
  std::set_new_handler(before);
  shortage::Unregister(&second);
}

// A clipboard may hold any number of copies with a paste built ahead: every giver is registered and
// asked, however many (more than any table the registry could keep), and a removal from the middle,
// a second registration or a removal of one not registered leaves the others as they were.
TEST(Shortage, AnyNumberOfGiversIsAskedAndEachRemovalTakesOnlyItsOwn) {
  constexpr unsigned c_count = 200;
  std::vector<CCountingGiver> givers(c_count, CCountingGiver(1));
  for (CCountingGiver& giver : givers) shortage::Register(&giver);
  shortage::Register(&givers[7]);  // twice: still asked once
  CCountingGiver never(1);
  shortage::Unregister(&never);
  EXPECT_TRUE(shortage::GiveWay());
  for (unsigned i = 0; i < c_count; ++i) EXPECT_EQ(givers[i].m_asked, 1u) << i;
  EXPECT_EQ(never.m_asked, 0u);

  // Removed from the first, the middle and the last registered: only those are no longer asked.
  for (unsigned i : {0u, 100u, c_count - 1}) shortage::Unregister(&givers[i]);
  EXPECT_FALSE(shortage::GiveWay());  // none has more to free
  for (unsigned i = 0; i < c_count; ++i) {
    const bool removed = i == 0 || i == 100 || i == c_count - 1;
    EXPECT_EQ(givers[i].m_asked, removed ? 1u : 2u) << i;
  }
  for (CCountingGiver& giver : givers) shortage::Unregister(&giver);
  shortage::GiveWay();
  EXPECT_EQ(givers[50].m_asked, 2u);
}
