#include "screens/AreaMain.h"

#include <algorithm>

const CColour8 CAreaMain::c_colour_background(40, 44, 52, 255);

namespace {
CRect WindowRect(unsigned int width, unsigned int height) {
  CRect rect;
  rect.Init(0, 0, static_cast<int>(std::min(width, 65535u)), static_cast<int>(std::min(height, 65535u)));
  return rect;
}
}  // namespace

CAreaMain::CAreaMain(CArea2* parent, unsigned int width, unsigned int height, CProxyBuilder* proxy)
    : CArea2(parent, WindowRect(width, height)), m_proxy(proxy) {
  m_background = c_colour_background;
}
