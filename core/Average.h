#pragma once
// A running average over a window of recent samples. Once the window is full, a new sample
// replaces the extreme on the far side of the mean, so single outliers are shed quickly.
#include <cstdint>
#include <vector>

class CAverage {
 public:
  // A window of 0 is taken as 1.
  explicit CAverage(unsigned int n);

  void Insert(float sample);
  // The mean of the stored samples; 0 before the first Insert.
  float GetAverage();

 private:
  float Mean() const;

  std::vector<float> m_samples;
  unsigned int m_window_size;
  bool m_changed = false;
  float m_mean = 0.0f;
};
