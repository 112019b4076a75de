#include "screens/AreaPartColour.h"

CAreaPartColour::CAreaPartColour(CArea2* parent, CProxyBuilder* builder)
    : CArea2(parent, false), CScreenFace(this), m_proxy(builder) {
  SetClassName("CAreaPartColour");
}
