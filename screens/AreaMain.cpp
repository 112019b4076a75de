#include "screens/AreaMain.h"

const CColour8 CAreaMain::c_colour_background(40, 44, 52, 255);

CAreaMain::CAreaMain(CArea2* parent, unsigned int width, unsigned int height, CProxyBuilder* proxy)
    : CArea2(parent, width, height), m_proxy(proxy) {
  SetClassName("CAreaMain");
  SetColourBrush(c_colour_background);
  // The root screen shows itself: no parent's AddArea will.
  SetVisible(true);
}
