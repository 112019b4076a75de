/*
 * Loads a glyph into a local picture and appends a copy only when both its sides are non-zero.
 */
#include "screens/ScreenParts.h"

#include "ui/GlyphManager.h"

namespace screenparts {

void AddGlyphIcon(const std::string& page, const std::string& name, std::vector<COrlamoImage>& icons) {
  COrlamoImage icon;
  CGlyphManager::Instance().Get(icon, page, name, c_icon_size);
  if (icon.GetWidth() > 0 && icon.GetHeight() > 0) icons.push_back(icon);
}

}  // namespace screenparts
