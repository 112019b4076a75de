#pragma once
// The options screen: user name, language, screen size, sounds and update checks.
// Still missing: every control and the observing of the options mirror.
#include "screens/ScreenFace.h"
#include "ui/Area.h"

class CProxyBuilder;

class CAreaOptions : public CArea2, public CScreenFace {
 public:
  CAreaOptions(CArea2* parent, CProxyBuilder* builder);

  CProxyBuilder* GetProxy() const { return m_proxy; }

 private:
  CProxyBuilder* m_proxy;
};
