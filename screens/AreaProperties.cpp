#include "screens/AreaProperties.h"

CAreaProperties::CAreaProperties(CArea2* parent, CProxyBuilder* builder)
    : CArea2(parent, false), CScreenFace(this), m_proxy(builder) {
  SetClassName("CAreaProperties");
}
