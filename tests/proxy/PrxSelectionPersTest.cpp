#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/Notify.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "tests/proxy/ProxyFakes.h"
#include "tests/proxy/SampleTree.h"

using support::Item;

namespace {

// One step of a selection: the members before, the step, the members after, and the changed list
// when the step notifies (code 0); `sends` false means nothing may be notified.
template <typename S, typename T>
struct StepCase {
  const char* what;
  std::vector<T*> start;
  std::function<void(S&)> step;
  std::vector<T*> selected;
  bool sends;
  std::vector<T*> changed;
};

template <typename S, typename T>
void ExpectSteps(const std::vector<StepCase<S, T>>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    S selection;
    selection.Set(c.start);
    support::RecordingObserver observer;
    selection.Attach(&observer);
    c.step(selection);
    EXPECT_EQ(selection.GetSelected(), c.selected);
    if (c.sends) {
      EXPECT_EQ(observer.m_codes, std::vector<unsigned>{NOTIFY_UNKNOWN});
      EXPECT_EQ(selection.GetChanged(), c.changed);
    } else {
      EXPECT_TRUE(observer.m_codes.empty());
    }
    selection.Detach(&observer);
  }
}

class PrxSelectionPersTest : public testing::Test, public support::SampleTree {};

}  // namespace

TEST_F(PrxSelectionPersTest, TheTreeIsAsDescribed) {
  ASSERT_EQ(Manager()->GetCount(), 3u);
  ASSERT_EQ(Maker(0)->GetCount(), 3u);
  ASSERT_EQ(Model(0)->GetCountMode(), 2u);
  ASSERT_EQ(Model(0)->GetCountSub(), 2u);
  ASSERT_EQ(Mode(0)->GetCountSub(), 3u);
  ASSERT_EQ(Model(0)->GetCountWheel(), 3u);
  ASSERT_EQ(Mode(0)->GetCountWheel(), 2u);
  ASSERT_EQ(ModeSub(0)->GetCountWheel(), 2u);
  ASSERT_EQ(Part(0)->GetCountSlot(), 2u);
  ASSERT_EQ(Part(0)->GetCountRange(), 3u);
  ASSERT_EQ(Slot(0)->GetCountRange(), 1u);
  ASSERT_EQ(Slot(0)->GetCountColour(), 2u);
}

TEST_F(PrxSelectionPersTest, ManufacturersStepWithinOneLibrary) {
  using S = CPrxSelectionPersManufacturer;
  CPrxPersManufacturer *u1 = Maker(0), *f1 = Maker(1), *f2 = Maker(2);
  CPrxPersManufacturer *stranger_user = m_other.GetPersonalityManager()->GetItem(0),
                       *stranger_factory = m_other.GetPersonalityManager()->GetItem(1);
  const CPrxPersManager* m = Manager();
  ExpectSteps<S, CPrxPersManufacturer>({
      {"next inside the factory library", {f1}, [&](S& s) { s.Next(m); }, {f2}, true, {f1, f2}},
      {"previous inside it", {f2}, [&](S& s) { s.Previous(m); }, {f1}, true, {f2, f1}},
      {"next past the end", {f2}, [&](S& s) { s.Next(m); }, {f2}, false, {}},
      {"previous onto the user library", {f1}, [&](S& s) { s.Previous(m); }, {f1}, false, {}},
      {"next onto the factory library", {u1}, [&](S& s) { s.Next(m); }, {u1}, false, {}},
      {"previous before the first", {u1}, [&](S& s) { s.Previous(m); }, {u1}, false, {}},
      {"none selected", {}, [&](S& s) { s.Next(m); }, {}, false, {}},
      {"none selected, previous", {}, [&](S& s) { s.Previous(m); }, {}, false, {}},
      {"the first of several counts", {f1, u1}, [&](S& s) { s.Next(m); }, {f2}, true, {f1, u1, f2}},
      {"a user one not listed tries the first", {stranger_user}, [&](S& s) { s.Next(m); }, {u1}, true,
       {stranger_user, u1}},
      {"a factory one not listed", {stranger_factory}, [&](S& s) { s.Next(m); }, {stranger_factory}, false, {}},
      {"not listed, previous", {stranger_user}, [&](S& s) { s.Previous(m); }, {stranger_user}, false, {}},
      {"no manager", {f1}, [&](S& s) { s.Next(nullptr); }, {f1}, false, {}},
  });
}

TEST_F(PrxSelectionPersTest, ModelsSlotsAndRangesWrap) {
  using S = CPrxSelectionPersModel;
  CPrxPersModel *m0 = Model(0), *m1 = Model(1), *m2 = Model(2), *solo = Maker(1)->GetItem(0);
  const CPrxPersManufacturer *u1 = Maker(0), *f1 = Maker(1), *f2 = Maker(2);
  ExpectSteps<S, CPrxPersModel>({
      {"next from the last wraps", {m2}, [&](S& s) { s.Next(u1); }, {m0}, true, {m2, m0}},
      {"previous from the first wraps", {m0}, [&](S& s) { s.Previous(u1); }, {m2}, true, {m0, m2}},
      {"next", {m0}, [&](S& s) { s.Next(u1); }, {m1}, true, {m0, m1}},
      {"next from none", {}, [&](S& s) { s.Next(u1); }, {m0}, true, {m0}},
      {"previous from none", {}, [&](S& s) { s.Previous(u1); }, {m2}, true, {m2}},
      {"several: the first counts", {m1, m0}, [&](S& s) { s.Next(u1); }, {m2}, true, {m1, m0, m2}},
      {"not listed, next", {solo}, [&](S& s) { s.Next(u1); }, {m0}, true, {solo, m0}},
      {"not listed, previous", {solo}, [&](S& s) { s.Previous(u1); }, {m2}, true, {solo, m2}},
      {"onto itself in a list of one", {solo}, [&](S& s) { s.Next(f1); }, {solo}, false, {}},
      {"an empty list", {m0}, [&](S& s) { s.Next(f2); }, {m0}, false, {}},
      {"an empty list, none selected", {}, [&](S& s) { s.Previous(f2); }, {}, false, {}},
      {"no manufacturer", {m0}, [&](S& s) { s.Next(nullptr); }, {m0}, false, {}},
  });

  using SS = CPrxSelectionPersSlot;
  CPrxPersSlot *s0 = Slot(0), *s1 = Slot(1);
  const CPrxPersWheel* p0 = Part(0);
  ExpectSteps<SS, CPrxPersSlot>({
      {"slot next wraps", {s1}, [&](SS& s) { s.Next(p0); }, {s0}, true, {s1, s0}},
      {"slot previous wraps", {s0}, [&](SS& s) { s.Previous(p0); }, {s1}, true, {s0, s1}},
      {"slot previous from none", {}, [&](SS& s) { s.Previous(p0); }, {s1}, true, {s1}},
      {"a part without slots", {s0}, [&](SS& s) { s.Next(Part(1)); }, {s0}, false, {}},
      {"no part", {s0}, [&](SS& s) { s.Next(nullptr); }, {s0}, false, {}},
  });

  using SR = CPrxSelectionPersRange;
  CPrxPersRange *r0 = Range(0), *r1 = Range(1), *r2 = Range(2), *in_slot = Slot(0)->GetItemRange(0);
  ExpectSteps<SR, CPrxPersRange>({
      {"range next wraps", {r2}, [&](SR& s) { s.Next(p0); }, {r0}, true, {r2, r0}},
      {"range previous", {r2}, [&](SR& s) { s.Previous(p0); }, {r1}, true, {r2, r1}},
      {"a slot's range: next takes the first part-level one", {in_slot}, [&](SR& s) { s.Next(p0); }, {r0}, true,
       {in_slot, r0}},
      {"a slot's range: previous takes the last", {in_slot}, [&](SR& s) { s.Previous(p0); }, {r2}, true,
       {in_slot, r2}},
      {"a part without part-level ranges", {in_slot}, [&](SR& s) { s.Next(Part(1)); }, {in_slot}, false, {}},
  });
}

TEST_F(PrxSelectionPersTest, ModesAndSubsPassThroughAnEmptySelection) {
  using S = CPrxSelectionPersMode;
  CPrxPersMode *d0 = Mode(0), *d1 = Mode(1), *foreign = Model(1);
  const CPrxPersModel *m0 = Model(0), *m1 = Model(1);
  ExpectSteps<S, CPrxPersMode>({
      {"next from the last clears", {d1}, [&](S& s) { s.Next(m0); }, {}, true, {d1}},
      {"next from none takes the first", {}, [&](S& s) { s.Next(m0); }, {d0}, true, {d0}},
      {"previous from the first clears", {d0}, [&](S& s) { s.Previous(m0); }, {}, true, {d0}},
      {"previous from none takes the last", {}, [&](S& s) { s.Previous(m0); }, {d1}, true, {d1}},
      {"next", {d0}, [&](S& s) { s.Next(m0); }, {d1}, true, {d0, d1}},
      {"a model without modes, none selected", {}, [&](S& s) { s.Previous(m1); }, {}, false, {}},
      {"a model without modes clears a reference", {d0}, [&](S& s) { s.Next(m1); }, {}, true, {d0}},
      {"not listed, next", {foreign}, [&](S& s) { s.Next(m0); }, {d0}, true, {foreign, d0}},
      {"not listed, previous", {foreign}, [&](S& s) { s.Previous(m0); }, {}, true, {foreign}},
      {"no model", {d0}, [&](S& s) { s.Next(nullptr); }, {d0}, false, {}},
  });

  using SB = CPrxSelectionPersSub;
  CPrxPersSub *s0 = Sub(0), *s1 = Sub(1), *ms0 = ModeSub(0), *ms2 = ModeSub(2);
  const CPrxPersMode* d = d0;
  ExpectSteps<SB, CPrxPersSub>({
      {"with a mode: its subs only", {}, [&](SB& s) { s.Next(m0, d); }, {ms0}, true, {ms0}},
      {"with a mode: past its last clears", {ms2}, [&](SB& s) { s.Next(m0, d); }, {}, true, {ms2}},
      {"without a mode: the model's own", {s0}, [&](SB& s) { s.Next(m0, nullptr); }, {s1}, true, {s0, s1}},
      {"without a mode: previous from none", {}, [&](SB& s) { s.Previous(m0, nullptr); }, {s1}, true, {s1}},
      {"without a mode: a mode's sub is not listed", {ms0}, [&](SB& s) { s.Next(m0, nullptr); }, {s0}, true,
       {ms0, s0}},
      {"without a mode: past the last clears", {s1}, [&](SB& s) { s.Next(m0, nullptr); }, {}, true, {s1}},
      {"no model", {s0}, [&](SB& s) { s.Next(nullptr, d); }, {s0}, false, {}},
  });
}

TEST_F(PrxSelectionPersTest, PartsStopAtBothEnds) {
  using S = CPrxSelectionPersWheel;
  CPrxPersWheel *p0 = Part(0), *p2 = Part(2), *mp0 = ModePart(0), *mp1 = ModePart(1), *sp0 = SubPart(0),
                *sp1 = SubPart(1);
  const CPrxPersModel* m = Model(0);
  const CPrxPersMode* d = Mode(0);
  const CPrxPersSub* sub = ModeSub(0);
  ExpectSteps<S, CPrxPersWheel>({
      {"with a sub: its parts only", {sp0}, [&](S& s) { s.Next(m, d, sub); }, {sp1}, true, {sp0, sp1}},
      {"after the last", {sp1}, [&](S& s) { s.Next(m, d, sub); }, {sp1}, false, {}},
      {"before the first", {sp0}, [&](S& s) { s.Previous(m, d, sub); }, {sp0}, false, {}},
      {"with a mode: its parts", {mp0}, [&](S& s) { s.Next(m, d, nullptr); }, {mp1}, true, {mp0, mp1}},
      {"the model's own, from none", {}, [&](S& s) { s.Next(m, nullptr, nullptr); }, {p0}, true, {p0}},
      {"the model's own, previous from none", {}, [&](S& s) { s.Previous(m, nullptr, nullptr); }, {p2}, true,
       {p2}},
      {"not listed, next", {sp0}, [&](S& s) { s.Next(m, nullptr, nullptr); }, {p0}, true, {sp0, p0}},
      {"not listed, previous", {sp0}, [&](S& s) { s.Previous(m, nullptr, nullptr); }, {sp0}, false, {}},
      {"no model", {sp0}, [&](S& s) { s.Next(nullptr, d, sub); }, {sp0}, false, {}},
  });
}
