#include "screens/AreaPartSlotted.h"

CAreaPartSlotted::CAreaPartSlotted(CArea2* parent, CProxyBuilder* builder)
    : CArea2(parent, false), CScreenFace(this), m_proxy(builder) {
  SetClassName("CAreaPartSlotted");
}
