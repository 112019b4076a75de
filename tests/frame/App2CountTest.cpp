// The frame started with "-count": the engine reads the whole library, while the library mirror
// takes each manufacturer's models whole only once the browser asks for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "personality/PersManager.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "tests/frame/App2Support.h"

using namespace app2_test;

namespace {

TEST(App2Test, WithCountTheLibraryMirrorTakesModelsOnDemand) {
  for (const bool count : {false, true}) {
    SCOPED_TRACE(count ? "-count" : "no switch");
    const std::vector<std::string> switches = count ? std::vector<std::string>{"-count"} : std::vector<std::string>{};
    std::unique_ptr<CApp2> app = StartApp(true, StandInParts(), switches);
    ASSERT_FALSE(app->GetQuit());
    ASSERT_NE(CApp2::GetProxy(), nullptr);
    EXPECT_EQ(g_flag_count, count);
    EXPECT_EQ(CApp2::GetProxy()->GetPersonalityManager()->GetModelsOnDemand(), count);
    app.reset();
    // A program-wide switch that only an engine sets.
    g_flag_count = false;
  }
}

}  // namespace
