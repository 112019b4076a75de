#include "screens/AreaManager.h"

CAreaManager::CAreaManager(CArea2* parent, CProxyBuilder* builder)
    : CArea2(parent, false), CScreenFace(this), m_proxy(builder) {
  SetClassName("CAreaManager");
}
