#include "ui/CursorManager.h"

#include <gtest/gtest.h>

#include <type_traits>

// It owns the SDL cursors through plain pointers: a copy would free each of them twice.
TEST(CursorManagerTest, TheOwnerOfTheCursorsCannotBeCopied) {
  EXPECT_FALSE(std::is_copy_constructible_v<CCursorManager>);
  EXPECT_FALSE(std::is_copy_assignable_v<CCursorManager>);
}
