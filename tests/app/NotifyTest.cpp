/*
 * Checks that NotifyToString gives the name of a code in its table and the plain decimal number
 * for any other code tried.
 */
#include <gtest/gtest.h>

#include "app/Notify.h"

TEST(NotifyToString, NamedCodesGiveTheirNames) {
  struct Case {
    TNotify code;
    const char* name;
  };
  const Case cases[] = {
      {0, "NOTIFY_UNKNOWN"},          {3, "NOTIFY_LIST"},        {6, "NOTIFY_RELEASE"},
      {21, "NOTIFY_MANUFACTURER"},    {26, "NOTIFY_FADE_IN"},    {141, "NOTIFY_CATAGORY"},
      {146, "NOTIFY_RELEASE_PLAYBACK"}, {163, "NOTIFY_INSERT"},  {500, "NOTIFY_POSITION"},
      {527, "NOTIFY_COLOUR_RANDOM"},  {538, "NOTIFY_PRISM_SHAKE"}, {1100, "NOTIFY_LABEL"},
  };
  for (const Case& c : cases) EXPECT_EQ(NotifyToString(c.code), c.name) << c.code;
}

// Several codes sit right beside named ones, such as 1099 and 1101 around 1100, to catch a table
// that is off by one.
TEST(NotifyToString, CodesOutsideTheTableGiveTheirNumber) {
  // Named codes outside the trace table (screen size, language, error, channel count) included.
  for (TNotify code : {1u, 22u, 25u, 37u, 73u, 120u, 151u, 164u, 202u, 502u, 539u, 1099u, 1101u, 1200u,
                       4294967295u})
    EXPECT_EQ(NotifyToString(code), std::to_string(code));
}

TEST(NotifyToString, TheTableHoldsNinetyTwoNames) {
  EXPECT_EQ(NotifyToString(NOTIFY_PROGRESS), "NOTIFY_PROGRESS");
  EXPECT_EQ(NotifyToString(NOTIFY_LIST_RANGE), "NOTIFY_LIST_RANGE");
  EXPECT_EQ(NotifyToString(NOTIFY_GOBO_INDEX), "NOTIFY_GOBO_INDEX");
  int named = 0;
  // A code counts as named when its text differs from its number, so adding or removing a name in
  // this range changes the expected 92.
  for (TNotify code = 0; code < 2000; ++code)
    if (NotifyToString(code) != std::to_string(code)) ++named;
  EXPECT_EQ(named, 92);
}
