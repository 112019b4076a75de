#include "core/Average.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Average, Sequences) {
  struct Case {
    unsigned window;
    std::vector<float> samples;
    float expected;
  } cases[] = {
      {3, {}, 0.0f},
      {20, {1, 2}, 1.5f},
      {3, {1, 2, 3}, 2.0f},
      {3, {1, 2, 3, 10}, 5.0f},                   // above the mean: the smallest goes
      {3, {1, 2, 3, 10, 0}, 5.0f / 3.0f},         // not above: the largest goes
      {3, {1, 2, 3, 2}, 5.0f / 3.0f},             // equal to the mean is "not above": the largest goes
      {2, {5, 5, 9}, 7.0f},                       // among equal candidates one is replaced, not both
      {1, {3, 8, 1}, 1.0f},
      {0, {3, 8}, 8.0f},                          // a zero window behaves as one sample
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.samples));
    CAverage average(c.window);
    for (float s : c.samples) average.Insert(s);
    EXPECT_FLOAT_EQ(average.GetAverage(), c.expected);
  }
}
