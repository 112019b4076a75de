#include "screens/AreaOptions.h"

CAreaOptions::CAreaOptions(CArea2* parent, CProxyBuilder* builder)
    : CArea2(parent, false), CScreenFace(this), m_proxy(builder) {
  SetClassName("CAreaOptions");
}
