/*
 * Checks the runs of ranges SeriesLimits returns against a table, each run flattened to text so
 * that one comparison covers its length, order and limits.
 */
#include "screens/SlotSeries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Text(const std::vector<TSeriesLimits>& series) {
  std::string text;
  for (const TSeriesLimits& limits : series) {
    if (!text.empty()) text += ' ';
    text += std::to_string(limits.min) + '-' + std::to_string(limits.max);
  }
  return text;
}

TEST(SlotSeriesTest, ConsecutiveRangesOfOneWidthThatStopBeforePassing255) {
  struct Case {
    unsigned int count, minimum, maximum;
    const char* series;
  };
  // Each range begins one past the higher limit before it: 40-10 spans 31 values, so 71-41
  // follows. A range overrunning 255 is cut, 241-281 to 241-255, and a count of 0 still yields the
  // first.
  const Case cases[] = {
      {8, 0, 31, "0-31 32-63 64-95 96-127 128-159 160-191 192-223 224-255"},
      {10, 0, 31, "0-31 32-63 64-95 96-127 128-159 160-191 192-223 224-255"},
      {1, 10, 20, "10-20"},
      {0, 10, 20, "10-20"},
      {3, 200, 240, "200-240 241-255"},
      {10, 250, 250, "250-250 251-251 252-252 253-253 254-254 255-255"},
      {3, 40, 10, "40-10 71-41 102-72"},
      {3, 255, 200, "255-200"},
      {256, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " from " + std::to_string(c.minimum) + "-" + std::to_string(c.maximum));
    const std::vector<TSeriesLimits> series = SeriesLimits(c.count, c.minimum, c.maximum);
    // Checked by size and last range, not text; the ASSERT keeps back() off an empty vector.
    if (c.count == 256) {
      ASSERT_EQ(series.size(), 256u);
      EXPECT_EQ(series.back().min, 255);
      EXPECT_EQ(series.back().max, 255);
    } else {
      EXPECT_EQ(Text(series), c.series);
    }
  }
}

}  // namespace
