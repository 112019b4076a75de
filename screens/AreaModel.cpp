#include "screens/AreaModel.h"

CAreaModel::CAreaModel(CArea2* parent, CProxyBuilder* builder)
    : CArea2(parent, false), CScreenFace(this), m_proxy(builder) {
  SetClassName("CAreaModel");
}
