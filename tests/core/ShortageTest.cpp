#include "core/Shortage.h"

#include <gtest/gtest.h>

#include <new>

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
