// What an add or a paste would have the engine refuse is left out before sending and told on the
// screen: range types a part holds already, parts past their kind's limit, subs past the most a
// model holds. A wholly refused action records no undo step and keeps the redo history.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clipboard/PrxClip.h"
#include "clipboard/PrxClipboard.h"
#include "screens/AreaPart.h"
#include "screens/AreaPartMacro.h"
#include "ui/AreaButtonSoft.h"
#include "tests/screens/AreaModelFixture.h"
#include "tests/screens/PartEditorFixture.h"
#include "tests/screens/SeriesMessage.h"
#include "tests/support/LogCapture.h"

namespace {

using Types = std::vector<TRangeType>;

// One step of a table: what the user does, what the owner holds after it, the message shown (its
// lines joined by " | ", empty for none) and whether it was recorded for undo.
struct Step {
  const char* what;
  std::function<void()> act;
  std::function<std::string()> holds;
  std::string holds_after;
  std::string message;
  bool recorded;
};

// Runs the steps in order, each after an undone edit that leaves one step to redo.
void RunSteps(support::ScreenHarness& screens, const std::function<void(const std::string&)>& edit,
              const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    edit(step.what);
    ASSERT_TRUE(screens.Settle());
    screens.Proxy().Undo();
    ASSERT_TRUE(screens.Settle());
    ASSERT_EQ(screens.Proxy().GetCountRedo(), 1u);
    const std::size_t undos = screens.Proxy().GetCountUndo();
    support::LogCapture log;
    step.act();
    ASSERT_TRUE(screens.Settle());
    EXPECT_EQ(step.holds(), step.holds_after);
    EXPECT_EQ(screens_test::TakeSeriesMessage(screens), step.message);
    EXPECT_EQ(log.Count("left out") > 0, !step.message.empty()) << "logged";
    EXPECT_EQ(screens.Proxy().GetCountUndo(), undos + (step.recorded ? 1 : 0));
    EXPECT_EQ(screens.Proxy().GetCountRedo(), step.recorded ? 0u : 1u) << "a refused action keeps what can be redone";
  }
}

class RangesAddedTest : public parts_test::PartEditorTest {
 protected:
  std::string Types(const CPrxPersWheel& part) {
    std::string names;
    for (TRangeType type : TypesOf(part)) names += (names.empty() ? "" : ",") + range_type::Name(type);
    return names;
  }
};

// The quick additions of a colour mix part ask for types it may hold already.
TEST_F(RangesAddedTest, TypesThePartHoldsAreLeftOutAndTold) {
  CPrxPersWheel* mix = MakePart(part::ColourMix);
  ASSERT_NE(mix, nullptr);
  CAreaPart& screen = Open<CAreaPart>(mix, VIEW_PART);
  const auto press = [&](CAreaPart::TButton button) { return [&, button] { Click(screen, button); }; };
  const auto holds = [&] { return Types(*mix); };
  const std::string why = " | A part holds one range of each such type";
  const std::string rgb = "Red,Green,Blue";
  const std::string rgbw = rgb + "," + range_type::Name(rtColdWhite);
  RunSteps(screens, [&](const std::string& alias) { model->SetAlias(alias); },
           {
               {"RGB", press(CAreaPart::BUTTON_ADD_RGB), holds, rgb, "", true},
               {"RGB again", press(CAreaPart::BUTTON_ADD_RGB), holds, rgb, "Not added: Red, Green, Blue" + why, false},
               {"RGBW: only the white is new", press(CAreaPart::BUTTON_ADD_RGBW), holds, rgbw,
                "Not added: Red, Green, Blue" + why, true},
               {"RGBW again", press(CAreaPart::BUTTON_ADD_RGBW), holds, rgbw,
                "Not added: Red, Green, Blue, " + range_type::Name(rtColdWhite) + why, false},
           });
}

// A series of On ranges on a macro part that holds 250 of the 256 it may: what does not fit is
// told instead of the series' own message.
TEST_F(RangesAddedTest, ASeriesPastTheMostRangesOfItsTypeIsCutAndTold) {
  CPrxPersWheel* macro = MakePart(part::Macro);
  ASSERT_NE(macro, nullptr);
  macro->Add(std::vector<TRangeType>(250, rtOn));
  ASSERT_TRUE(screens.Settle());
  ASSERT_EQ(macro->GetCountRange(), 250u);
  CAreaPartMacro& screen = Open<CAreaPartMacro>(macro, VIEW_PART_MACRO);
  const auto series = [&] {
    screen.OnSelect(screen.GetAvailableGrid(), 0, 0);
    ASSERT_EQ(screen.GetChosen(), std::vector<TRangeType>{rtOn});
    CAreaButtonSoft& add = *screen.GetButton(CAreaPartMacro::BUTTON_ADD);
    screens.Hold(add, 0.6f);
    screens.Release(add);
    ASSERT_NE(screen.GetMultiDialog(), nullptr);
    screens.Key('8');
    for (int field = 0; field < 3; ++field) screens.Key(SDLK_RETURN);
    screens.Tick();
  };
  const auto holds = [&] { return std::to_string(macro->GetCountRange()); };
  const std::string why = " | The part holds the most ranges of that type allowed";
  RunSteps(screens, [&](const std::string& alias) { model->SetAlias(alias); },
           {
               {"eight, room for six", series, holds, "256", "Not added: On (2)" + why, true},
           });
}

class ModelPasteTest : public modeleditor_test::AreaModelFixture {
 protected:
  static std::string Kinds(const CPrxPersSub& container) {
    std::string kinds;
    for (unsigned int i = 0; i < container.GetCountWheel(); ++i)
      kinds += (i ? "," : "") + PartToString(container.GetItemWheel(i)->GetPart());
    return kinds;
  }
  void Paste() { EXPECT_TRUE(screens.UserEvent(6)); }
};

// "Pump" holds two Gobos (three at most) and a Dimmer (one at most); its second mode holds none.
TEST_F(ModelPasteTest, PartsPastKindLimitsAreLeftOutAndTold) {
  CPrxPersModel& pump = Model("Pump");
  Open(&pump);
  Select(nullptr);
  SelectedParts().Set(std::vector<CPrxPersWheel*>{pump.GetItemWheel(2), pump.GetItemWheel(6)});
  EXPECT_TRUE(screens.UserEvent(5));
  ASSERT_EQ(screens.Proxy().GetClipboard()->GetCount(), 2u);
  CPrxPersMode& second = *pump.GetItemMode(1);
  const std::string why = " | Its owner holds the most parts of that kind allowed";
  const std::string before = Kinds(pump);
  RunSteps(screens, [&](const std::string& alias) { pump.SetAlias(alias); },
           {
               {"into the model", [&] {
                  Select(nullptr);
                  Paste();
                }, [&] { return Kinds(pump); }, before + ",Gobo",
                "Not pasted: Dimmer" + why, true},
               {"into the model again", [&] {
                  Select(nullptr);
                  Paste();
                }, [&] { return Kinds(pump); },
                before + ",Gobo", "Not pasted: Gobo, Dimmer" + why, false},
               {"into a mode without parts", [&] {
                  Select(&second);
                  Paste();
                }, [&] { return Kinds(second); },
                "Gobo,Dimmer", "", true},
           });
}

// "Subs" holds 500 subs of its own; its mode "Full" 11 more, its mode "Empty" none.
TEST_F(ModelPasteTest, SubsPastTheMostAModelHoldsAreLeftOutAndTold) {
  CPrxPersModel& subs = Model("Subs");
  Open(&subs);
  CPrxPersMode& full = *subs.GetItemMode(0);
  CPrxPersMode& empty = *subs.GetItemMode(1);
  ASSERT_EQ(full.GetCountSub(), 11u);
  Select(&full);
  SelectedSubs().Set(std::vector<CPrxPersSub*>{full.GetItemSub(0), full.GetItemSub(1), full.GetItemSub(2)});
  EXPECT_TRUE(screens.UserEvent(5));
  ASSERT_EQ(screens.Proxy().GetClipboard()->GetCount(), 3u);
  const std::string why = " | A model holds at most 512 subs";
  const auto count = [](CPrxPersMode& mode) { return [&mode] { return std::to_string(mode.GetCountSub()); }; };
  RunSteps(screens, [&](const std::string& alias) { subs.SetAlias(alias); },
           {
               {"into Full, room for one", [&] {
                  Select(&full);
                  Paste();
                }, count(full), "12", "Not pasted: 2 subs" + why,
                true},
               {"into Full again, no room", [&] {
                  Select(&full);
                  Paste();
                }, count(full), "12",
                "Not pasted: 3 subs" + why, false},
               {"into Empty, room for twelve", [&] {
                  Select(&empty);
                  Paste();
                }, count(empty), "3", "", true},
           });
}

}  // namespace
