/*
 * Keeps up to m_window_size samples, in no order of time once the window is full, and averages
 * them on request.
 */
#include "core/Average.h"

CAverage::CAverage(unsigned int n) : m_window_size(n == 0 ? 1 : n) { m_samples.reserve(m_window_size); }

// Needs at least one sample, since 0/0 gives NaN; m_changed keeps GetAverage from calling it
// before the first Insert.
float CAverage::Mean() const {
  float sum = 0.0f;
  for (float s : m_samples) sum += s;
  return sum / static_cast<float>(m_samples.size());
}

void CAverage::Insert(float sample) {
  m_changed = true;
  if (m_samples.size() < m_window_size) {
    m_samples.push_back(sample);
    return;
  }
  // With 1, 2 and 9 stored (mean 4), a new 3 replaces the 9 and a new 5 replaces the 1.
  const bool replace_largest = !(sample > Mean());
  std::size_t index = 0;
  for (std::size_t i = 1; i < m_samples.size(); ++i) {
    if (replace_largest ? m_samples[i] > m_samples[index] : m_samples[i] < m_samples[index]) index = i;
  }
  m_samples[index] = sample;
}

float CAverage::GetAverage() {
  if (m_changed) m_mean = Mean();
  return m_mean;
}
