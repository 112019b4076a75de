#pragma once
// The glyph pages: one per sub-folder of the shared resources folder "glyphs".
// Still missing: loading each page's pictures.
#include <string>
#include <vector>

class CGlyphManager {
 public:
  static CGlyphManager& Instance();

  // Lists the pages again.
  void Load();
  const std::vector<std::string>& GetNames() const { return m_names; }

 private:
  std::vector<std::string> m_names;
};
