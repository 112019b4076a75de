#pragma once
// The editor of a macro part: its On and Reserved ranges, numbered as macros.
// Still missing: the range grid, the commands and the observers of the part's mirrors.
#include "screens/ScreenFace.h"
#include "ui/Area.h"

class CProxyBuilder;

class CAreaPartMacro : public CArea2, public CScreenFace {
 public:
  CAreaPartMacro(CArea2* parent, CProxyBuilder* builder);

  CProxyBuilder* GetProxy() const { return m_proxy; }

 private:
  CProxyBuilder* m_proxy;
};
