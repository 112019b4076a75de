#pragma once
// CGoboPictures: the decoded pictures of a scrolled list of gobos, bounded. The owner names the
// gobos it wants, those in view first and then those near or ahead, nearest first; every picture
// the cache decoded that is no longer among them is released. Pictures ahead are decoded within a
// time budget a frame, so a glide finds them ready instead of one frame decoding a whole new view;
// while the list glides, a picture in view that the frame's budget cannot pay for is left for the
// next frame and its cell shows the label alone. A gobo that goes away is forgotten by every cache,
// so a cache may outlive the catalogue whose gobos it held.
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include "core/OrlamoImage.h"

class CBaseGobo;

class CGoboPictures {
 public:
  using TClock = std::function<std::chrono::steady_clock::time_point()>;

  // At most `capacity` wanted gobos stay decoded; `budget` is the decoding time of one frame.
  CGoboPictures(std::size_t capacity, std::chrono::microseconds budget, TClock clock = nullptr);
  // Releases every picture it still holds.
  ~CGoboPictures();
  CGoboPictures(const CGoboPictures&) = delete;
  CGoboPictures& operator=(const CGoboPictures&) = delete;

  // A new frame: its budget starts whole.
  void BeginFrame();
  // The gobos to keep, in order of need; pictures held and not among the first `capacity` of them
  // are released.
  void Want(const std::vector<CBaseGobo*>& wanted);
  // Decodes wanted pictures not yet decoded, in order, until `limit` of the frame's budget is
  // spent; true when at least one was decoded.
  bool DecodeAhead(std::chrono::microseconds limit);
  // The gobo's picture for a cell in view. Decoded now if `wait`, or while the frame's budget
  // lasts; otherwise empty, and Missed() is true until the next frame.
  COrlamoImage Get(CBaseGobo* gobo, bool wait);
  bool Missed() const { return m_missed; }
  // Releases every picture it holds.
  void Clear();

  std::size_t GetHeld() const;
  bool IsHeld(const CBaseGobo* gobo) const;
  std::size_t GetCapacity() const { return m_capacity; }
  // Takes effect at the next Want.
  void SetCapacity(std::size_t capacity) { m_capacity = capacity; }

  // A gobo going away: no cache releases it later.
  static void Forget(const CBaseGobo* gobo);

 private:
  void Decode(CBaseGobo* gobo);
  void Hold(CBaseGobo* gobo);
  void ClearLocked();

  std::size_t m_capacity;
  std::chrono::microseconds m_budget;
  TClock m_clock;
  std::chrono::steady_clock::duration m_spent{};
  std::vector<CBaseGobo*> m_wanted;
  // Gobos whose pictures this cache decoded or handed out and has not released.
  std::vector<CBaseGobo*> m_held;
  bool m_missed = false;
};
