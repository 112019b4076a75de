#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Files.h"
#include "personality/PersManager.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "tests/support/EnginePump.h"

namespace {

std::string ShippedFile(const std::string& name) {
  std::string text;
  EXPECT_TRUE(files::ReadAll(std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources" / "personalities" / name, text))
      << name;
  return text;
}

}  // namespace

// The engine computes ahead, in its idle time, the digests of the manufacturers the mirrors watch
// (the browser chose it: its models' content was asked) and of no other: a library read whole
// ("-count") costs no digest, and the check of the library that follows a copy from the factory
// finds the chosen manufacturer's digests computed (it would otherwise compute them while the
// input waits for the copy), while the copy's, which nothing has asked for yet, wait.
TEST(EngineWarm, OnlyTheManufacturersTheMirrorsWatchAreComputedAhead) {
  support::EnginePump pump;
  pump.Lay("Personalities", "LEDJ.xml", ShippedFile("LEDJ.xml"));
  pump.Lay("Personalities", "Ikan.xml", ShippedFile("Ikan.xml"));
  ASSERT_TRUE(pump.Start({"-count"}));
  // As the frame has it with "-count": only what the browser shows is mirrored whole.
  CPrxPersManager& mirrors = *pump.Proxy().GetPersonalityManager();
  mirrors.SetModelsOnDemand(true);
  ASSERT_TRUE(pump.Settle());
  CPersManager& engine = *pump.Engine().GetPersonalityManager();
  ASSERT_EQ(engine.GetCount(), 2u);
  for (unsigned m = 0; m < 2; ++m) {
    ASSERT_GT(engine.GetItem(m)->GetCount(), 0u) << m;
    EXPECT_TRUE(engine.GetItem(m)->GetStale()) << m << ": read, watched by no mirror, and computed";
  }

  CPrxPersManufacturer& chosen = *mirrors.GetItemFactory(0u);
  chosen.Load();
  ASSERT_TRUE(pump.Settle());
  CPersManufacturer& watched = *engine.GetItem(0);
  ASSERT_EQ(watched.GetLabel(), chosen.GetLabel());
  EXPECT_FALSE(watched.GetStale()) << "the chosen manufacturer's digests were left to the next check";
  EXPECT_TRUE(engine.GetItem(1)->GetStale()) << "computed a manufacturer no mirror watches";

  mirrors.CopyFromFactory(&chosen);
  ASSERT_TRUE(pump.Settle());
  ASSERT_EQ(engine.GetCount(), 3u);
  ASSERT_TRUE(engine.GetItem(0)->GetUser());
  EXPECT_TRUE(engine.GetItem(0)->GetStale()) << "computed the copy, which no mirror watches yet";
  EXPECT_FALSE(engine.GetItem(1)->GetStale());
}
