#include "screens/SlotSeries.h"

#include <algorithm>

std::vector<TSeriesLimits> SeriesLimits(unsigned int count, unsigned int minimum, unsigned int maximum) {
  const int first = static_cast<int>(std::min(minimum, 255u));
  const int last = static_cast<int>(std::min(maximum, 255u));
  const bool downwards = last < first;
  const int low = std::min(first, last);
  const int width = std::max(first, last) - low;
  std::vector<TSeriesLimits> series;
  const unsigned int wanted = std::max(count, 1u);
  for (int bottom = low; series.size() < wanted && bottom <= 255; bottom += width + 1) {
    const int top = std::min(bottom + width, 255);
    series.push_back(downwards ? TSeriesLimits{top, bottom} : TSeriesLimits{bottom, top});
  }
  return series;
}
