#pragma once
// The library browser: the factory and user libraries side by side, with search, copy, export and sending.
// Still missing: the grids, the search, the commands and the observers of the manufacturer and model selections.
#include "screens/ScreenFace.h"
#include "ui/Area.h"

class CProxyBuilder;

class CAreaManager : public CArea2, public CScreenFace {
 public:
  CAreaManager(CArea2* parent, CProxyBuilder* builder);

  CProxyBuilder* GetProxy() const { return m_proxy; }

 private:
  CProxyBuilder* m_proxy;
};
