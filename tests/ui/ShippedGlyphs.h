#pragma once
// The shipped glyph pages (frame pieces, grip, loading indicator), loaded once for the widget tests.
#include <filesystem>

#include "ui/GlyphManager.h"

namespace support {

inline void LoadShippedGlyphs() {
  static const bool loaded = [] {
    CGlyphManager::Instance().Load(std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources" / "glyphs");
    return true;
  }();
  (void)loaded;
}

}  // namespace support
