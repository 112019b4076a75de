// The whole mirror tree against the engine's, on the shipped factory library.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "personality/ColourLibrary.h"
#include "personality/ColourManager.h"
#include "personality/PersManager.h"
#include "personality/Personality.h"
#include "proxy/PrxColourLibrary.h"
#include "proxy/PrxColourManager.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersonality.h"
#include "tests/support/EnginePump.h"
#include "tests/support/PersTreeCheck.h"

namespace {

constexpr int c_fill_timeout_ms = 240000;

// What digests leave out, for one manufacturer and its models; "" when all agrees.
std::string FirstDifferenceBeyondDigests(CPersManufacturer& engine, CPrxPersManufacturer& mirror) {
  if (engine.GetState() != mirror.GetState()) return "state";
  if (engine.GetUser() != mirror.GetUser()) return "user flag";
  if (engine.GetModified() != mirror.GetModified()) return "modified flag";
  for (unsigned m = 0; m < engine.GetCount(); ++m) {
    CPersModel& model = *engine.GetItem(m);
    CPrxPersModel& model_mirror = *mirror.GetItem(m);
    const std::string where = "model " + std::to_string(m) + " (" + model.GetLabel() + ")";
    if (model.CBasePersonalityMode::GetMatrixWidth() != model_mirror.CBasePersonalityMode::GetMatrixWidth())
      return where + ": matrix width";
    if (model.GetMatrixMappingMethod() != model_mirror.GetMatrixMappingMethod()) return where + ": matrix mapping";
    if (model.DetermineClass() != model_mirror.GetClassAuto()) return where + ": automatic class";
    for (unsigned i = 0; i < model.GetCount(); ++i) {
      const unsigned count = model.GetCountChannel(model.GetItem(i));
      const unsigned count_mirror = model_mirror.GetCountChannel(model_mirror.GetItemMode(i));
      // The screens show 1 where no channel is used, the engine counts 0.
      if (count != count_mirror && !(count == 0 && count_mirror == 1))
        return where + " mode " + std::to_string(i) + ": channels " + std::to_string(count) + " against " +
               std::to_string(count_mirror);
    }
    // The reference text of the model with its first mode and that mode's first sub, on both sides.
    CPersMode* mode = model.GetCount() > 0 ? model.GetItem(0) : nullptr;
    CPersonality reference(&engine, &model, mode);
    CPrxPersonality reference_mirror(&mirror, &model_mirror, mode ? model_mirror.GetItemMode(0) : nullptr);
    if (mode && mode->GetCountSub() > 0) {
      reference.SetSub(mode->GetItemSub(0));
      reference_mirror.SetSub(static_cast<int>(model_mirror.GetCountSub()));
    }
    if (reference.ToString() != reference_mirror.ToString())
      return where + ": reference " + reference.ToString() + " against " + reference_mirror.ToString();
  }
  return "";
}

}  // namespace

TEST(MirrorEndToEnd, EveryMirrorOfTheShippedLibraryAgreesWithTheEngine) {
  const auto start = std::chrono::steady_clock::now();
  support::EnginePump pump;
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle(c_fill_timeout_ms));
  CPrxPersManager& mirrors = *pump.Proxy().GetPersonalityManager();
  ASSERT_GT(mirrors.GetCount(), 0u);
  for (unsigned i = 0; i < mirrors.GetCount(); ++i) mirrors.GetItem(i)->Load();
  ASSERT_TRUE(pump.Settle(c_fill_timeout_ms));

  CPersManager& engine = *pump.Engine().GetPersonalityManager();
  ASSERT_EQ(engine.GetCount(), mirrors.GetCount());
  for (unsigned i = 0; i < engine.GetCount(); ++i) {
    CPersManufacturer& manufacturer = *engine.GetItem(i);
    SCOPED_TRACE(manufacturer.GetLabel());
    ASSERT_EQ(manufacturer.GetState(), c_manufacturer_loaded);
    EXPECT_EQ(support::FirstDifference(manufacturer, *mirrors.GetItem(i)), "");
    EXPECT_EQ(FirstDifferenceBeyondDigests(manufacturer, *mirrors.GetItem(i)), "");
  }

  CColourManager& colours = *pump.Engine().GetColourManager();
  CPrxColourManager& colour_mirrors = *pump.Proxy().GetColourManager();
  ASSERT_EQ(colours.GetCount(), colour_mirrors.GetCount());
  for (unsigned l = 0; l < colours.GetCount(); ++l) {
    const CColourLibrary& library = *colours.GetItem(l);
    const CPrxColourLibrary& mirror = *colour_mirrors.GetItem(l);
    SCOPED_TRACE(library.GetLabel());
    EXPECT_EQ(library.GetLabel(), mirror.GetLabel());
    ASSERT_EQ(library.GetCount(), mirror.GetCount());
    for (unsigned c = 0; c < library.GetCount(); ++c) {
      EXPECT_EQ(library.GetItem(c)->GetLabel(), mirror.GetItem(c)->GetLabel());
      EXPECT_EQ(library.GetItem(c)->GetColour(), mirror.GetItem(c)->GetColour());
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("seconds", std::to_string(seconds));
  std::printf("end-to-end check: %.2f s, %llu frames, %llu ticks, %llu items down, %llu up\n", seconds,
              static_cast<unsigned long long>(pump.Frames()), static_cast<unsigned long long>(pump.Ticks()),
              static_cast<unsigned long long>(pump.ItemsDown()), static_cast<unsigned long long>(pump.ItemsUp()));
}
