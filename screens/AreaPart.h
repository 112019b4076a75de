#pragma once
// The editor of a plain part: its DMX ranges (channel, minimum, maximum, type).
// Still missing: the range grid, the commands and the observers of the part's mirrors.
#include "screens/ScreenFace.h"
#include "ui/Area.h"

class CProxyBuilder;

class CAreaPart : public CArea2, public CScreenFace {
 public:
  CAreaPart(CArea2* parent, CProxyBuilder* builder);

  CProxyBuilder* GetProxy() const { return m_proxy; }

 private:
  CProxyBuilder* m_proxy;
};
