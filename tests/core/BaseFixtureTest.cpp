/*
 * Checks that a fixture keeps the address and orientation flags it is given, and that a fixture
 * manager filters universes through a 32-bit mask.
 */
#include "core/BaseFixture.h"

#include <gtest/gtest.h>

TEST(BaseFixture, DefaultsAndSetters) {
  CBaseFixture fixture;
  EXPECT_EQ(fixture.GetAddress(), CDmxAddress(0, 1));
  EXPECT_FALSE(fixture.GetInvertPan() || fixture.GetInvertTilt() || fixture.GetSwapPanTilt());
  CBaseFixture& base = fixture;
  base.SetAddress(CDmxAddress(2, 37));
  base.SetInvertTilt(true);
  base.SetSwapPanTilt(true);
  EXPECT_EQ(fixture.GetAddress(), CDmxAddress(2, 37));
  EXPECT_FALSE(fixture.GetInvertPan());
  EXPECT_TRUE(fixture.GetInvertTilt());
  EXPECT_TRUE(fixture.GetSwapPanTilt());
}

namespace {
// The derived struct sets the inherited mask directly, so the tests can try masks other than the
// one a new manager starts with.
struct TFilteredManager : CBaseFixtureManager {
  explicit TFilteredManager(std::uint32_t filter) { m_filter_universe = filter; }
};
}  // namespace

TEST(BaseFixture, UniverseFilterWrapsEvery32Universes) {
  const CBaseFixtureManager manager;
  for (unsigned u : {0u, 1u, 31u, 32u, 33u, 1000u, 0xFFFFFFFFu}) EXPECT_TRUE(manager.GetFilterUniverse(u)) << u;

  // Bit u % 32 decides for universe u: 1, 33 and 65 all share bit 1 and pass, while 34 falls on
  // bit 2 and is refused.
  const TFilteredManager onlyOne(1u << 1);
  EXPECT_TRUE(onlyOne.GetFilterUniverse(1));
  EXPECT_TRUE(onlyOne.GetFilterUniverse(33));
  EXPECT_TRUE(onlyOne.GetFilterUniverse(65));
  EXPECT_FALSE(onlyOne.GetFilterUniverse(0));
  EXPECT_FALSE(onlyOne.GetFilterUniverse(32));
  EXPECT_FALSE(onlyOne.GetFilterUniverse(34));
  const TFilteredManager top(0x80000000u);
  EXPECT_TRUE(top.GetFilterUniverse(31));
  EXPECT_TRUE(top.GetFilterUniverse(63));
  EXPECT_FALSE(top.GetFilterUniverse(30));
}
