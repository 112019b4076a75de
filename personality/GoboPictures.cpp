/*
 * Keeps two lists for each cache, the gobos wanted and those whose pictures it must release, and
 * charges decoding time to the current frame. A frame runs BeginFrame, then Want, then Get for
 * cells in view and DecodeAhead for the rest, both drawing on the same spent time. One lock covers
 * the lists of all caches, because Forget edits every one of them.
 */
#include "personality/GoboPictures.h"

#include <algorithm>
#include <mutex>

#include "personality/BaseGobo.h"

namespace {

// Every live cache, and the lock of all of them: gobos may go away on another thread.
std::mutex& Mutex() {
  // Allocated once and never deleted, so a cache or gobo destroyed during program exit can still
  // take the lock.
  static auto* mutex = new std::mutex();
  return *mutex;
}
std::vector<CGoboPictures*>& Live() {
  static auto* live = new std::vector<CGoboPictures*>();
  return *live;
}

template <typename T>
bool Contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

CGoboPictures::CGoboPictures(std::size_t capacity, std::chrono::microseconds budget, TClock clock)
    : m_capacity(capacity), m_budget(budget), m_clock(std::move(clock)) {
  if (!m_clock) m_clock = [] { return std::chrono::steady_clock::now(); };
  const std::lock_guard<std::mutex> lock(Mutex());
  Live().push_back(this);
}

CGoboPictures::~CGoboPictures() {
  // The mutex is not recursive, so this calls ClearLocked; Clear would lock it a second time.
  const std::lock_guard<std::mutex> lock(Mutex());
  ClearLocked();
  Live().erase(std::find(Live().begin(), Live().end(), this));
}

void CGoboPictures::BeginFrame() {
  m_spent = {};
  m_missed = false;
}

void CGoboPictures::Want(const std::vector<CBaseGobo*>& wanted) {
  const std::lock_guard<std::mutex> lock(Mutex());
  // With a capacity of 24 and 40 gobos wanted, the first 24 are kept, which is why the order of
  // need matters.
  m_wanted.assign(wanted.begin(), wanted.begin() + static_cast<std::ptrdiff_t>(std::min(wanted.size(), m_capacity)));
  std::vector<CBaseGobo*> kept;
  for (CBaseGobo* gobo : m_held) {
    if (Contains(m_wanted, gobo)) {
      kept.push_back(gobo);
    } else {
      gobo->Unload();
    }
  }
  m_held.swap(kept);
}

bool CGoboPictures::DecodeAhead(std::chrono::microseconds limit) {
  const std::lock_guard<std::mutex> lock(Mutex());
  bool decoded = false;
  for (CBaseGobo* gobo : m_wanted) {
    // Checked before each decode, not during it, so the last one may overrun: with a limit of 4 ms
    // and 3 ms spent, a 5 ms picture is still decoded, and the loop stops at 8 ms.
    if (m_spent >= std::min(limit, m_budget)) break;
    // One decoded elsewhere (an attribute cell) is not this cache's to release.
    if (gobo->GetLoaded()) continue;
    Decode(gobo);
    decoded = true;
  }
  return decoded;
}

COrlamoImage CGoboPictures::Get(CBaseGobo* gobo, bool wait) {
  const std::lock_guard<std::mutex> lock(Mutex());
  if (!gobo->GetLoaded()) {
    // With `wait` the picture is decoded even on a spent budget, and its time still counts against
    // the frame.
    if (!wait && m_spent >= m_budget) {
      m_missed = true;
      return COrlamoImage();
    }
    Decode(gobo);
  }
  // A picture handed out becomes this cache's to release, even one outside the wanted list; it
  // stays until the next Want or Clear.
  Hold(gobo);
  return gobo->GetImage();
}

void CGoboPictures::Clear() {
  const std::lock_guard<std::mutex> lock(Mutex());
  ClearLocked();
}

void CGoboPictures::ClearLocked() {
  for (CBaseGobo* gobo : m_held) gobo->Unload();
  m_held.clear();
  m_wanted.clear();
}

std::size_t CGoboPictures::GetHeld() const {
  const std::lock_guard<std::mutex> lock(Mutex());
  return m_held.size();
}

bool CGoboPictures::IsHeld(const CBaseGobo* gobo) const {
  const std::lock_guard<std::mutex> lock(Mutex());
  return Contains(m_held, gobo);
}

void CGoboPictures::Forget(const CBaseGobo* gobo) {
  const std::lock_guard<std::mutex> lock(Mutex());
  for (CGoboPictures* cache : Live()) {
    // Only the address is compared; the gobo is neither read nor unloaded here.
    std::erase(cache->m_held, gobo);
    std::erase(cache->m_wanted, gobo);
  }
}

// The caller holds the lock, so a Forget on another thread waits until the decode has ended.
void CGoboPictures::Decode(CBaseGobo* gobo) {
  const auto start = m_clock();
  gobo->Load();
  m_spent += m_clock() - start;
  Hold(gobo);
}

void CGoboPictures::Hold(CBaseGobo* gobo) {
  // Each gobo is listed once, so a release unloads it once.
  if (!Contains(m_held, gobo)) m_held.push_back(gobo);
}
