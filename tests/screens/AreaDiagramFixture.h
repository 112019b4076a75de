/*
 * Starts an engine on laid-out fixture files, loads one manufacturer from them and then opens the
 * window, so each test begins with settled data. The lookups chain from manufacturer to model to
 * mode, searching the live proxy by label on each call and passing a null on.
 */
#pragma once
// The channel diagram's tests: the engine pump holding the fixture library with its "Patchbay"
// manufacturer loaded, and a headless window of 1024 x 768 whose root takes the areas under test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/ProxyBuilder.h"
#include "tests/support/EnginePump.h"
#include "tests/support/FixtureLibrary.h"
#include "tests/support/PaintHarness.h"
#include "tests/support/SelectionHelpers.h"

namespace support {

class DiagramFixture : public testing::Test {
 protected:
  void SetUp() override {
    for (const FixtureManufacturer& manufacturer : FixtureLibrary())
      pump.Lay("Personalities", FixtureFileName(manufacturer), FixtureFile(manufacturer), manufacturer.user);
    // A failed assertion leaves SetUp with window still null; gtest then skips the test body but
    // still runs TearDown, where resetting null does nothing.
    ASSERT_TRUE(pump.Start());
    ASSERT_TRUE(pump.Settle());
    ASSERT_NE(Manufacturer(), nullptr);
    Manufacturer()->Load();
    // Load is followed by a second settle, so tests find the models in place.
    ASSERT_TRUE(pump.Settle());
    window = std::make_unique<PaintHarness>(1024, 768);
  }
  // The window goes while the pump still exists, because tests give its areas a pointer to the
  // pump's proxy.
  void TearDown() override { window.reset(); }

  CProxyBuilder& Proxy() { return pump.Proxy(); }
  CPrxPersManufacturer* Manufacturer() {
    CPrxPersManager& manager = *pump.Proxy().GetPersonalityManager();
    for (unsigned int i = 0; i < manager.GetCountUser(); ++i)
      if (manager.GetItemUser(i)->GetLabel() == "Patchbay") return manager.GetItemUser(i);
    return nullptr;
  }
  CPrxPersModel* Model(const std::string& label) {
    CPrxPersManufacturer* manufacturer = Manufacturer();
    // A null manufacturer ends the loop before its first pass, giving null just as an unknown
    // label does.
    for (unsigned int i = 0; manufacturer && i < manufacturer->GetCount(); ++i)
      if (manufacturer->GetItem(i)->GetLabel() == label) return manufacturer->GetItem(i);
    return nullptr;
  }
  CPrxPersMode* Mode(const std::string& model, const std::string& label) {
    CPrxPersModel* holder = Model(model);
    return holder ? holder->GetItemMode(label) : nullptr;
  }
  bool Settle() { return pump.Settle(); }

  EnginePump pump;
  std::unique_ptr<PaintHarness> window;
};

}  // namespace support
