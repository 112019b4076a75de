/*
 * Checks that a lock on a data folder has one holder at a time, and that its three outcomes stay
 * apart: held, refused because another holds it, and neither.
 */
#include "app/InstanceLock.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/TempDir.h"

TEST(InstanceLock, OneHolderPerFolderUntilItGoes) {
  support::TempDir data("data"), other("other");
  // Kept by pointer so that it can be released in the middle of the test.
  auto first = std::make_unique<CInstanceLock>(data.Path());
  EXPECT_TRUE(first->IsHeld());
  EXPECT_FALSE(first->IsRefused());
  {
    CInstanceLock second(data.Path());
    EXPECT_TRUE(second.IsRefused());
    EXPECT_FALSE(second.IsHeld());
    CInstanceLock elsewhere(other.Path());
    EXPECT_TRUE(elsewhere.IsHeld());
  }
  first.reset();
  CInstanceLock after(data.Path());
  EXPECT_TRUE(after.IsHeld());
}

TEST(InstanceLock, NoFolderGuardsNothingAndRefusesNothing) {
  support::TempDir data("data");
  for (const std::filesystem::path& folder : {std::filesystem::path(), data.Path() / "missing"}) {
    CInstanceLock lock(folder);
    // Neither held nor refused: a caller that stops on IsRefused goes on without a guard.
    EXPECT_FALSE(lock.IsHeld()) << folder;
    EXPECT_FALSE(lock.IsRefused()) << folder;
  }
}
