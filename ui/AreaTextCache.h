#pragma once
// The texts the areas measured and drew, kept per thread for the next paint: a screen that hides
// forgets those its own paint kept, so that closing it gives their memory back.
#include <cstddef>

namespace text_cache {

// A mark of what this thread has kept so far.
unsigned long GetMark();
// Forgets what this thread kept since the mark (widths and pictures alike); returns how many.
std::size_t ForgetSince(unsigned long mark);
// Bytes of text this thread has handed to the font library so far, to measure or to draw: the work
// a label costs, whatever the machine's speed.
unsigned long long GetBytesShaped();

}  // namespace text_cache
