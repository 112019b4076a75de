/*
 * Collects the picture files of one icon and answers a size with the frame of nearest width; both
 * Get forms run Load first, so files still pending are read before a frame is chosen.
 */
#include "ui/Glyph.h"

#include <cstdint>
#include <cstdlib>

CGlyph::CGlyph(const CGlyph& other) : m_frames(other.m_frames), m_label(other.m_label) {}

CGlyph& CGlyph::operator=(const CGlyph& other) {
  if (this != &other) {
    m_frames = other.m_frames;
    m_pending = other.m_pending;
    m_label = other.m_label;
  }
  return *this;
}

void CGlyph::Add(const std::filesystem::path& file) { m_pending.push_back(file); }

void CGlyph::Load() {
  COrlamoImage work;
  for (const auto& file : m_pending) {
    work.Load(file);
    m_frames.push_back(work);
  }
  m_pending.clear();
}

void CGlyph::Get(COrlamoImage& target, unsigned int size) {
  if (const COrlamoImage* frame = Get(size)) target = *frame;
}

const COrlamoImage* CGlyph::Get(unsigned int size) {
  Load();
  // A frame must be nearer to the size than a width of 10000 would be.
  const int64_t wanted = size;
  int64_t best = 10000;
  const COrlamoImage* choice = nullptr;
  for (const COrlamoImage& frame : m_frames) {
    // Strictly nearer, so frames 16 and 32 wide at size 24, both 8 away, give whichever was added
    // first.
    if (std::llabs(int64_t{frame.GetWidth()} - wanted) < std::llabs(best - wanted)) {
      best = frame.GetWidth();
      choice = &frame;
    }
  }
  return choice;
}
