#pragma once
// The model editor: the modes, subs and parts of the first selected user model, with its channel diagram.
// Still missing: the grids, the channel diagram, the commands and the observers of the model's mirrors.
#include "screens/ScreenFace.h"
#include "ui/Area.h"

class CProxyBuilder;

class CAreaModel : public CArea2, public CScreenFace {
 public:
  CAreaModel(CArea2* parent, CProxyBuilder* builder);

  CProxyBuilder* GetProxy() const { return m_proxy; }

 private:
  CProxyBuilder* m_proxy;
};
