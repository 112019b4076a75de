#pragma once
// CGlyph: one named icon of a glyph page, drawn at one or more sizes, one picture file a size.
// Its files are read the first time a picture is asked for and kept from then on.
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/OrlamoImage.h"

class CGlyph {
 public:
  CGlyph() = default;
  // Label and frames; the files not yet read stay behind.
  CGlyph(const CGlyph& other);
  // Label, frames and the files not yet read.
  CGlyph& operator=(const CGlyph& other);

  // Adds a file to be read on first use.
  void Add(const std::filesystem::path& file);
  void SetLabel(const std::string& label) { m_label = label; }
  const std::string& GetLabel() const { return m_label; }

  // Reads the files added since, in order, one frame each. A file that cannot be read repeats the
  // frame before it (an empty picture for the first).
  void Load();
  // The frame nearest in width to the size (the earlier on a tie) is copied into the target; with
  // no frames the target is left as it was.
  void Get(COrlamoImage& target, unsigned int size);
  // The same frame, owned by the glyph and valid while it lives; null without one.
  const COrlamoImage* Get(unsigned int size);
  unsigned int GetCount() const { return static_cast<unsigned int>(m_frames.size()); }
  // Drops the frames read so far.
  void Clear() { m_frames.clear(); }

 private:
  // A deque keeps handed-out frames in place while later files are added.
  std::deque<COrlamoImage> m_frames;
  std::vector<std::filesystem::path> m_pending;
  std::string m_label;
};
