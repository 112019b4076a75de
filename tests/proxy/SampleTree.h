#pragma once
// A small personality mirror tree, built as the engine's answers would build it, for tests that
// walk or step through it.
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "tests/proxy/PersMirrorFakes.h"
#include "tests/proxy/ProxyFakes.h"

namespace support {

// User manufacturer U1 first (models m0, m1, m2), then factory F1 (one model) and F2 (none).
// m0 has two modes and two model-level subs and three model-level parts; its first mode has three
// subs and two parts, that mode's first sub two parts. The model's first part has three part-level
// ranges and two slots, the first slot holding one range and two colours.
class SampleTree {
 public:
  SampleTree() {
    support::BuildLibrary(m_root, m_engine, {{"U1", true, {"m0", "m1", "m2"}}, {"F1", false, {"solo"}}, {"F2"}});
    support::BuildLibrary(m_other, m_engine, {{"X", true, {"x"}}, {"Y", false}});
    support::Feed(m_root, {{rcp::PersModel, cmd::GetCountMode, {0, 0}, CArg(2u)},
                           {rcp::PersModel, cmd::GetCountSub, {0, 0}, CArg(2u)},
                           {rcp::PersModel, cmd::GetCountWheel, {0, 0}, CArg(3u)},
                           {rcp::PersMode, cmd::GetCountSub, {0, 0, 0}, CArg(3u)},
                           {rcp::PersMode, cmd::GetCountWheel, {0, 0, 0}, CArg(2u)},
                           {rcp::PersModeSub, cmd::GetCountWheel, {0, 0, 0, 0}, CArg(2u)},
                           {rcp::PersModelWheel, cmd::ccGetPart, {0, 0, 0}, CArg(part::ColourFix), CArg(2u)},
                           {rcp::PersModelWheel, cmd::ccGetCountRange, {0, 0, 0}, CArg(3u)},
                           {rcp::PersModelSlot, cmd::ccGetCountRange, {0, 0, 0, 0}, CArg(1u)},
                           {rcp::PersModelSlot, cmd::GetCount, {0, 0, 0, 0}, CArg(2u)}});
    m_engine.m_macros.clear();
  }
  CPrxPersManager* Manager() const { return m_root.GetPersonalityManager(); }
  CPrxPersManufacturer* Maker(unsigned i) const { return Manager()->GetItem(i); }
  CPrxPersModel* Model(unsigned i) const { return Maker(0)->GetItem(i); }
  CPrxPersMode* Mode(unsigned i) const { return Model(0)->GetItemMode(i); }
  CPrxPersSub* Sub(unsigned i) const { return Model(0)->GetItemSub(i); }
  CPrxPersSub* ModeSub(unsigned i) const { return Mode(0)->GetItemSub(i); }
  CPrxPersWheel* Part(unsigned i) const { return Model(0)->GetItemWheel(i); }
  CPrxPersWheel* ModePart(unsigned i) const { return Mode(0)->GetItemWheel(i); }
  CPrxPersWheel* SubPart(unsigned i) const { return ModeSub(0)->GetItemWheel(i); }
  CPrxPersSlot* Slot(unsigned i) const { return Part(0)->GetItemSlot(i); }
  CPrxPersRange* Range(unsigned i) const { return Part(0)->GetItemRange(i); }

  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
  CProxyBuilder m_other{&m_engine};
};

}  // namespace support
