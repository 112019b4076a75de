#pragma once
// The limits of a series of consecutive ranges of one width, as the part editors generate them from
// the multiple-slot dialog: the first from `minimum` to `maximum` (which may run downwards), each
// next one starting just above the one before. The series ends early rather than pass 255, so it
// never repeats a 255-255 range; a last range that would reach past 255 is cut there.
#include <vector>

struct TSeriesLimits {
  int min;
  int max;
};

std::vector<TSeriesLimits> SeriesLimits(unsigned int count, unsigned int minimum, unsigned int maximum);
