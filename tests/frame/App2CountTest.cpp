// The frame started with "-count" or "-export": the engine reads the whole library, while the
// library mirror takes each manufacturer's models whole only once the browser asks for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "personality/PersManager.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "tests/frame/App2Support.h"

using namespace app2_test;

namespace {

TEST(App2Test, WithCountOrExportTheLibraryMirrorTakesModelsOnDemand) {
  const struct {
    std::vector<std::string> switches;
    bool on_demand;
  } cases[] = {{{}, false}, {{"-count"}, true}, {{"-export"}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.switches));
    std::unique_ptr<CApp2> app = StartApp(true, StandInParts(), c.switches);
    ASSERT_FALSE(app->GetQuit());
    ASSERT_NE(CApp2::GetProxy(), nullptr);
    EXPECT_EQ(CApp2::GetProxy()->GetPersonalityManager()->GetModelsOnDemand(), c.on_demand);
    app.reset();
    // Program-wide switches that only an engine sets.
    g_flag_count = false;
    g_flag_rafin_export = false;
  }
}

}  // namespace
