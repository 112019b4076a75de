#pragma once
// The limits of a series of consecutive ranges of one width, as the part editors generate them from
// the multiple-slot dialog: the first from `minimum` to `maximum` (which may run downwards), each
// next one starting just above the one before. The series ends early rather than pass 255, so it
// never repeats a 255-255 range; a last range that would reach past 255 is cut there.
#include <cstddef>
#include <vector>

class CArea2;

struct TSeriesLimits {
  int min;
  int max;
};

std::vector<TSeriesLimits> SeriesLimits(unsigned int count, unsigned int minimum, unsigned int maximum);

// Logs how many of the `count` slots or ranges (`what`: "slots" or "ranges") a series added, under
// the screen's `source`; a series that stopped short of what was asked is also told to the user,
// in a message over the screen.
void ReportSeries(CArea2& screen, const char* source, std::size_t added, unsigned int count, const char* what);
