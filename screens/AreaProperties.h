#pragma once
// The properties of the model being edited: class, angles, matrix, alias and change log.
// Still missing: every control and the observing of the user-model selection.
#include "screens/ScreenFace.h"
#include "ui/Area.h"

class CProxyBuilder;

class CAreaProperties : public CArea2, public CScreenFace {
 public:
  CAreaProperties(CArea2* parent, CProxyBuilder* builder);

  CProxyBuilder* GetProxy() const { return m_proxy; }

 private:
  CProxyBuilder* m_proxy;
};
