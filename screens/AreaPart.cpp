#include "screens/AreaPart.h"

CAreaPart::CAreaPart(CArea2* parent, CProxyBuilder* builder)
    : CArea2(parent, false), CScreenFace(this), m_proxy(builder) {
  SetClassName("CAreaPart");
}
