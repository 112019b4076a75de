#pragma once
// The editor of a colour fix part: its slots, each slot's colours, channel and range.
// Still missing: the grids, the colour picker, the commands and the observers of the part's mirrors.
#include "screens/ScreenFace.h"
#include "ui/Area.h"

class CProxyBuilder;

class CAreaPartColour : public CArea2, public CScreenFace {
 public:
  CAreaPartColour(CArea2* parent, CProxyBuilder* builder);

  CProxyBuilder* GetProxy() const { return m_proxy; }

 private:
  CProxyBuilder* m_proxy;
};
