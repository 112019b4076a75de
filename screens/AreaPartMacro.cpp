#include "screens/AreaPartMacro.h"

CAreaPartMacro::CAreaPartMacro(CArea2* parent, CProxyBuilder* builder)
    : CArea2(parent, false), CScreenFace(this), m_proxy(builder) {
  SetClassName("CAreaPartMacro");
}
