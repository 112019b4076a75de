#pragma once
// Choosing a model or a part as the library browser and the model editor do, for the tests and
// benchmarks that open their screens directly: from the manufacturer down, since each selection
// below the manufacturers holds only what the one above it shows.
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersManufacturer.h"
#include "proxy/PrxSelectionPersMode.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/PrxSelectionPersSub.h"
#include "proxy/PrxSelectionPersWheel.h"

namespace support {

// Null chooses no model and leaves the manufacturer as it is.
inline void ChooseModel(CProxyBuilder& proxy, CPrxPersModel* model) {
  if (model) proxy.GetSelectionUserManufacturer()->Set(model->GetManufacturer(), false);
  proxy.GetSelectionUserModel()->Set(model, false);
}

// Its model, its mode and sub (none when it has none), then the part alone.
inline void ChoosePart(CProxyBuilder& proxy, CPrxPersWheel* wheel) {
  CPrxPersSub* sub = wheel->GetSub();
  CPrxPersMode* mode = wheel->GetMode();
  CPrxPersModel* model = wheel->GetModel() ? wheel->GetModel() : mode ? mode->GetModel() : sub->GetModel();
  ChooseModel(proxy, model);
  proxy.GetSelectionMode()->Set(mode, false);
  proxy.GetSelectionSub()->Set(sub, false);
  proxy.GetSelectionWheel()->Set(wheel, false);
}

}  // namespace support
