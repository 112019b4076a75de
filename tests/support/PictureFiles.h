#pragma once
// Picture files for the tests of glyph pages, skins, cursors and screens: PNGs written with SDL2_image.
// Header-only: for test programs that link the toolkit (ui), which brings SDL2_image.
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "core/OrlamoImage.h"
#include "core/SurfaceAdapter.h"
#include "tests/support/ImageHelpers.h"

namespace support {

// Writes the picture as a PNG file (creating the folder); false when SDL2_image refuses.
inline bool WritePng(const std::filesystem::path& file, const COrlamoImage& picture) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  CSurfaceAdapter surface(picture);
  return IMG_SavePNG(surface.Get(), file.string().c_str()) == 0;
}

// A picture of one colour as a PNG file.
inline bool WritePng(const std::filesystem::path& file, unsigned int width, unsigned int height,
                     const CColour8& colour) {
  return WritePng(file, Solid(width, height, colour));
}

}  // namespace support
