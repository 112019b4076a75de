#pragma once
// The editor of a gobo or prism part: its slots, each slot's gobo or facets, and their ranges.
// Still missing: the grids, the pickers, the commands and the observers of the part's mirrors.
#include "screens/ScreenFace.h"
#include "ui/Area.h"

class CProxyBuilder;

class CAreaPartSlotted : public CArea2, public CScreenFace {
 public:
  CAreaPartSlotted(CArea2* parent, CProxyBuilder* builder);

  CProxyBuilder* GetProxy() const { return m_proxy; }

 private:
  CProxyBuilder* m_proxy;
};
