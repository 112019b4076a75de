#pragma once
// The window's root screen, at the window's size, with the proxy root it shows.
// Still missing: the toolbar, the editor screens and observing the proxy root and the options.
#include "ui/Area.h"

class CProxyBuilder;

class CAreaMain : public CArea2 {
 public:
  CAreaMain(CArea2* parent, unsigned int width, unsigned int height, CProxyBuilder* proxy);

  CProxyBuilder* GetProxy() const { return m_proxy; }

  static const CColour8 c_colour_background;

 private:
  CProxyBuilder* m_proxy;
};
