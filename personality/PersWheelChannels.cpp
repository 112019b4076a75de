// The channel bookkeeping of a part: its offsets, channel count, idle bands and the co-operation
// of parts that share a control channel.
#include <algorithm>

#include "personality/PersRange.h"
#include "personality/PersSlot.h"
#include "personality/PersSub.h"
#include "personality/PersWheel.h"

void CPersWheel::CalculateOffsets() const {
  m_offsets.clear();
  // Ranges mostly come in runs on one channel, channels rising: the end is looked at first.
  const auto add = [this](unsigned int offset) {
    if (m_offsets.empty() || m_offsets.back() < offset) {
      m_offsets.push_back(offset);
      return;
    }
    const auto at = std::lower_bound(m_offsets.begin(), m_offsets.end(), offset);
    if (*at != offset) m_offsets.insert(at, offset);
  };
  for (const CPersSlot* slot : m_slots)
    for (unsigned int i = 0; i < slot->GetCountRange(); ++i) add(slot->GetItem(i)->GetOffset());
  for (const CPersRange* range : m_ranges) add(range->GetOffset());
  m_offsets_stale = false;
}

void CPersWheel::GetOffsets(std::set<unsigned int>& offsets) const {
  if (m_offsets_stale) CalculateOffsets();
  offsets = std::set<unsigned int>(m_offsets.begin(), m_offsets.end());
}

int CPersWheel::GetMaxOffsets() const {
  if (m_offsets_stale) CalculateOffsets();
  return m_offsets.empty() ? -1 : static_cast<int>(m_offsets.back());
}

bool CPersWheel::IsOffsetUsed(unsigned int offset) const {
  if (m_offsets_stale) CalculateOffsets();
  return std::binary_search(m_offsets.begin(), m_offsets.end(), offset);
}

bool CPersWheel::IsOffsetUsed(const std::set<unsigned int>& offsets) const {
  if (m_offsets_stale) CalculateOffsets();
  return std::any_of(offsets.begin(), offsets.end(),
                     [this](unsigned int o) { return std::binary_search(m_offsets.begin(), m_offsets.end(), o); });
}

void CPersWheel::CalculateCountChannel() const {
  m_count_stale = false;
  const int highest = GetMaxOffsets();
  if (highest != m_highest_offset) {
    m_highest_offset = highest;
    if (m_sub) m_sub->InvalidateCountChannel();
  }
}

unsigned int CPersWheel::GetCountChannel() const {
  if (m_count_stale) CalculateCountChannel();
  return static_cast<unsigned int>(m_highest_offset + 1);
}

void CPersWheel::InvalidateCountChannel() {
  InvalidateOffsets();
  InvalidateIdleRanges();
  if (m_count_stale) return;
  m_count_stale = true;
  if (m_sub) m_sub->InvalidateCountChannel();
}

// Most ranges handed here miss every band (another channel), so the scan stays in the caller.
inline void CPersWheel::CarveIdle(const CDmxRange& r) const {
  // Only the bands present now are visited, last first: a band split off goes to the end, and one
  // removed leaves the lower indices as they were.
  for (std::size_t n = m_idle.size(); n-- > 0;)
    if (m_idle[n].GetOffset() == r.GetOffset()) CarveBand(n, r);
}

void CPersWheel::CalculateIdleRanges() const {
  m_idle_stale = false;
  m_idle.clear();
  if (m_offsets_stale) CalculateOffsets();
  m_idle.reserve(m_offsets.size());
  for (unsigned int offset : m_offsets) m_idle.emplace_back(rtIdle, offset, 0, 255);
  for (const CPersRange* range : m_ranges) CarveIdle(range->GetDmxRange());
  for (const CPersSlot* slot : m_slots)
    for (unsigned int i = 0; i < slot->GetCountRange(); ++i) CarveIdle(slot->GetItemRange(i));
}

void CPersWheel::ProcessRange(const CDmxRange& r) const {
  if (m_idle_stale) CalculateIdleRanges();
  CarveIdle(r);
}

void CPersWheel::CarveBand(std::size_t n, const CDmxRange& r) const {
  CDmxRange& idle = m_idle[n];
  const int smallest = r.GetSmallest();
  const int biggest = r.GetBiggest();
  const int min = idle.GetMin();
  const int max = idle.GetMax();
  const bool covers_min = smallest <= min && min <= biggest;
  const bool covers_max = smallest <= max && max <= biggest;
  if (covers_min && covers_max) {
    // The bands of one channel start as its whole span and are only ever cut into smaller,
    // non-empty bands that do not overlap, so no other band equals this one.
    m_idle.erase(m_idle.begin() + static_cast<std::ptrdiff_t>(n));
  } else if (covers_min) {
    idle.SetMin(biggest + 1);
  } else if (covers_max) {
    idle.SetMax(smallest - 1);
  } else if (min < r.GetMin() && r.GetMax() < max) {
    CDmxRange upper = idle;
    upper.SetMin(biggest + 1);
    idle.SetMax(smallest - 1);
    m_idle.push_back(upper);
  }
}

unsigned int CPersWheel::GetCountIdle() const {
  if (m_idle_stale) CalculateIdleRanges();
  return static_cast<unsigned int>(m_idle.size());
}

CDmxRange CPersWheel::GetItemIdle(unsigned int index) const {
  if (m_idle_stale) CalculateIdleRanges();
  return index < m_idle.size() ? m_idle[index] : CDmxRange();
}

void CPersWheel::AddCoop(CPersWheel* wheel) {
  if (!wheel || wheel == this || std::find(m_coop.begin(), m_coop.end(), wheel) != m_coop.end()) return;
  m_coop.push_back(wheel);
}

void CPersWheel::RemoveCoop(const CPersWheel* wheel) {
  m_coop.erase(std::remove(m_coop.begin(), m_coop.end(), wheel), m_coop.end());
}

void CPersWheel::AddCoops(CPersWheel* const* wheels, std::size_t count) {
  if (!m_coop.empty()) {
    for (std::size_t i = 0; i < count; ++i) AddCoop(wheels[i]);
    return;
  }
  // A fresh list takes the given distinct siblings as they are, in one allocation.
  m_coop.assign(wheels, wheels + count);
}

void CPersWheel::Finalize() {
  if (m_idle_stale) CalculateIdleRanges();
  if (m_ranges.empty()) return;
  for (const CPersWheel* coop : m_coop) {
    if (coop->m_idle_stale) coop->CalculateIdleRanges();
    for (const CPersRange* range : m_ranges) coop->CarveIdle(range->GetDmxRange());
  }
}

int CPersWheel::GetRangeSituation(const CDmxRange& a, const CDmxRange& b) {
  if (a.GetOffset() != b.GetOffset()) return 6;
  const bool covers_min = b.InRange(a.GetMin());
  const bool covers_max = b.InRange(a.GetMax());
  if (covers_min && covers_max) return 5;
  if (covers_min) return 3;
  if (covers_max) return 4;
  if (a.GetMin() < b.GetMin() && b.GetMax() < a.GetMax()) return 2;
  return 1;
}
