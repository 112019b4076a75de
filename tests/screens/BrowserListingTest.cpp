// The library browser over the real engine: the models of a factory manufacturer it leaves drop
// the mirrors below them, unless something holds them, and get them back whole when they are
// needed again: chosen again, or copied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Notify.h"
#include "clipboard/PrxClipboard.h"
#include "core/Observer.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersModel.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxSelectionPersModel.h"
#include "screens/AreaManager.h"
#include "tests/screens/BrowserDriver.h"

namespace {

using B = CAreaManager;

// A screen's hold on a mirror: it follows it and counts whether it was told of its end.
class ListingHolder : public CObserver {
 public:
  void UpdateObserver(CSubject*, unsigned int code) override {
    if (code == NOTIFY_RELEASE) ++releases;
  }
  unsigned releases = 0;
};

class BrowserListingTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(browser.Start());
    ASSERT_EQ(browser.Cell(B::GRID_FACTORY_MANUFACTURERS, 0), "Acme");
    ASSERT_EQ(browser.Cell(B::GRID_FACTORY_MANUFACTURERS, 1), "Brightline");
  }
  CPrxPersManufacturer& Acme() { return *browser.Manager().GetItemFactory(std::string("Acme")); }
  CPersModel& EngineModel(const std::string& manufacturer, const std::string& model) {
    return *browser.Engine().GetItemFactory(manufacturer)->GetItem(model);
  }
  std::vector<std::string> Channels() {
    std::vector<std::string> column;
    for (unsigned int r = 0; r < support::ScreenHarness::Rows(browser.Grid(B::GRID_FACTORY_MODELS)); ++r)
      column.push_back(support::ScreenHarness::CellText(browser.Grid(B::GRID_FACTORY_MODELS), 1, r));
    return column;
  }
  bool Empty(const CPrxPersModel& model) {
    return model.GetCountMode() == 0 && model.GetCountSub() == 0 && model.GetCountWheel() == 0 &&
           model.GetCountChange() == 0;
  }

  screens_test::BrowserDriver browser;
};

// Left for another manufacturer, its models keep their own mirrors and labels but drop what is
// below them, except a model whose mode a screen holds; chosen again, each is whole again and the
// browser shows the same rows.
TEST_F(BrowserListingTest, LeftModelsDropTheirContentUnlessHeldAndChosenAgainAreWholeAgain) {
  browser.ClickRow(B::GRID_FACTORY_MANUFACTURERS, 0);
  CPrxPersManufacturer& acme = Acme();
  ASSERT_EQ(acme.GetCount(), 3u);
  CPrxPersModel* beam = acme.GetItem("Beam 300");
  CPrxPersModel* strobe = acme.GetItem("Strobe 1500");
  CPrxPersModel* wash = acme.GetItem("Wash 575");
  ASSERT_EQ(beam->GetCountMode(), 2u);
  ASSERT_EQ(wash->GetCountMode(), 3u);
  const std::vector<std::string> channels = Channels();
  ASSERT_EQ(channels, (std::vector<std::string>{"1-4", "1", "1-2"}));
  CPrxPersMode* held = wash->GetItemMode(1);
  ListingHolder holder;
  holder.AddSubject(held);

  browser.ClickRow(B::GRID_FACTORY_MANUFACTURERS, 1);
  ASSERT_EQ(browser.Rows(B::GRID_FACTORY_MODELS).size(), 4u);
  EXPECT_EQ(acme.GetItem(0u), beam) << "the model mirrors themselves stay";
  EXPECT_EQ(beam->GetLabel(), "Beam 300");
  EXPECT_TRUE(Empty(*beam));
  EXPECT_TRUE(Empty(*strobe));
  EXPECT_TRUE(beam->IsDropped());
  EXPECT_FALSE(beam->IsComplete());
  EXPECT_FALSE(acme.IsComplete());
  EXPECT_FALSE(wash->IsDropped()) << "a screen holds one of its modes";
  EXPECT_EQ(wash->GetCountMode(), 3u);
  EXPECT_EQ(wash->GetItemMode(1), held);
  EXPECT_EQ(holder.releases, 0u);

  browser.ClickRow(B::GRID_FACTORY_MANUFACTURERS, 0);
  EXPECT_EQ(browser.Rows(B::GRID_FACTORY_MODELS), (std::vector<std::string>{"Beam 300", "Strobe 1500", "Wash 575"}));
  EXPECT_EQ(Channels(), channels);
  EXPECT_EQ(acme.GetItem(0u), beam);
  EXPECT_FALSE(beam->IsDropped());
  EXPECT_EQ(beam->GetCountMode(), 2u);
  EXPECT_EQ(beam->GetDigest(), EngineModel("Acme", "Beam 300").GetDigest());
  EXPECT_EQ(strobe->GetDigest(), EngineModel("Acme", "Strobe 1500").GetDigest());
  EXPECT_EQ(wash->GetDigest(), EngineModel("Acme", "Wash 575").GetDigest());
  EXPECT_EQ(wash->GetItemMode(1), held);
}

// A model copied in the frame its manufacturer is chosen again, before its content is back, is
// copied whole: pasted into the user manufacturer, the engine's copy has the same modes.
TEST_F(BrowserListingTest, AModelCopiedBeforeItsDroppedContentIsBackIsCopiedWhole) {
  browser.ClickRow(B::GRID_FACTORY_MANUFACTURERS, 0);
  browser.ClickRow(B::GRID_FACTORY_MANUFACTURERS, 1);
  CPrxPersModel* beam = Acme().GetItem("Beam 300");
  ASSERT_TRUE(beam->IsDropped());

  browser.Screens().Click(browser.RowPoint(B::GRID_FACTORY_MANUFACTURERS, 0));
  browser.Screens().Click(browser.RowPoint(B::GRID_FACTORY_MODELS, 0));
  ASSERT_EQ(browser.Screens().Proxy().GetSelectionFactoryModel()->GetItem(0), beam);
  ASSERT_FALSE(beam->IsComplete()) << "the copy has to wait for it";
  browser.UserEvent(5);
  ASSERT_EQ(browser.Screens().Proxy().GetClipboard()->GetCount(), 1u);

  browser.ClickRow(B::GRID_USER_MANUFACTURERS, 0);
  ASSERT_EQ(browser.Cell(B::GRID_USER_MANUFACTURERS, 0), "Mine");
  browser.UserEvent(6);
  const CPersManufacturer& mine = *browser.Engine().GetItemUser(0);
  ASSERT_EQ(mine.GetCount(), 4u);
  const CPersModel& copy = *mine.GetItem(3);
  const CPersModel& source = EngineModel("Acme", "Beam 300");
  ASSERT_EQ(copy.GetCount(), source.GetCount());
  for (unsigned int m = 0; m < source.GetCount(); ++m)
    EXPECT_EQ(copy.GetItem(m)->GetDigest(), source.GetItem(m)->GetDigest()) << m;
  EXPECT_EQ(copy.GetCountWheel(), source.GetCountWheel());
}

}  // namespace
