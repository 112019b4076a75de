/*
 * Checks how selections of library objects step, filter and notify. The first half runs tables of
 * Next and Previous steps on standalone selections, which take any item, and compares the members,
 * the notification and the changed list; each kind of object has its own rule at the ends of its
 * list. The second half uses the selections owned by the proxy root, which are linked from
 * manufacturer down to range: a level admits only what the levels above show, and a change above
 * empties the levels below before its observers are told.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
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
  // The order matters: when several are selected, the step starts from the first one.
  std::vector<T*> start;
  std::function<void(S&)> step;
  std::vector<T*> selected;
  bool sends;
  // The former members in their order, followed by the newly selected one; a step that clears the
  // selection lists just the former ones.
  std::vector<T*> changed;
};

// Each case gets a fresh selection. The start members are set before the observer is attached, so
// only the step itself can be recorded.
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
      // Exactly one notification is expected, so replacing a member must not be announced as a
      // removal and then an addition.
      EXPECT_EQ(observer.m_codes, std::vector<unsigned>{NOTIFY_UNKNOWN});
      EXPECT_EQ(selection.GetChanged(), c.changed);
    } else {
      EXPECT_TRUE(observer.m_codes.empty());
    }
    // The observer is destroyed before the selection, being declared after it, so it is detached
    // while both still exist.
    selection.Detach(&observer);
  }
}

class PrxSelectionPersTest : public testing::Test, public support::SampleTree {};

}  // namespace

// The tables below rely on these counts: they name first and last items by fixed index, so a
// changed sample tree should fail here before it confuses the step cases.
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
  // These belong to another manager, so a search of Manager()'s list by pointer does not find
  // them.
  CPrxPersManufacturer *stranger_user = m_other.GetPersonalityManager()->GetItem(0),
                       *stranger_factory = m_other.GetPersonalityManager()->GetItem(1);
  const CPrxPersManager* m = Manager();
  // The manager lists the user library first and then the factory one: u1, f1, f2. A step moves to
  // the neighbour only if it is of the same library, so f1 goes on to f2 but not back to u1, and
  // nothing wraps. Next from an unlisted manufacturer tries the first entry, u1: the user stranger
  // moves there, while the factory stranger stays because the libraries differ.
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
  // Models go round in a ring: with three of them, next from index 2 gives index 0. Without a
  // listed start, whether nothing or a foreign model is selected, next takes the first and
  // previous the last. In a list of one the step lands on the same model, so nothing changes and
  // nothing is sent. An empty list or a null manufacturer leaves the selection alone.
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
  // Slots follow the same ring rule, with the part as the owner of the list.
  ExpectSteps<SS, CPrxPersSlot>({
      {"slot next wraps", {s1}, [&](SS& s) { s.Next(p0); }, {s0}, true, {s1, s0}},
      {"slot previous wraps", {s0}, [&](SS& s) { s.Previous(p0); }, {s1}, true, {s0, s1}},
      {"slot previous from none", {}, [&](SS& s) { s.Previous(p0); }, {s1}, true, {s1}},
      {"a part without slots", {s0}, [&](SS& s) { s.Next(Part(1)); }, {s0}, false, {}},
      {"no part", {s0}, [&](SS& s) { s.Next(nullptr); }, {s0}, false, {}},
  });

  using SR = CPrxSelectionPersRange;
  // in_slot belongs to a slot of the part, while stepping walks only the ranges held by the part
  // itself. It therefore counts as unlisted.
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
  // A model pointer converts to a mode pointer, so the model m1 itself can stand in as a mode that
  // m0 does not list.
  CPrxPersMode *d0 = Mode(0), *d1 = Mode(1), *foreign = Model(1);
  const CPrxPersModel *m0 = Model(0), *m1 = Model(1);
  // The empty selection is one more position in the ring: d0, d1, none, then d0 again. An unlisted
  // mode is not treated like an empty selection: previous clears it, whereas previous from none
  // takes the last. A model without modes clears what was selected, unlike the empty list of
  // models above, but a null model changes nothing.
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
  // The mode decides which list is walked. With one, the step from none gives its first sub, ms0,
  // and not the model's s0; without one, only the model's own subs count. A null model stops the
  // step even when a mode is passed.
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
  // The deepest owner given supplies the list: the sub, else the mode, else the model. Parts
  // neither wrap nor clear at the ends. From none, next takes the first and previous the last, but
  // from an unlisted part only next moves; previous leaves it selected.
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

namespace {

// The proxy root's selections over the sample tree, where m1 holds a mode and a part of its own.
class RootSelectionsTest : public PrxSelectionPersTest {
 protected:
  // Only this derived fixture extends m1, since the step tables above need it without modes. The
  // checks sit in SetUp and not in a constructor because a fatal assertion has to return, and a
  // failure here keeps the test body from running.
  void SetUp() override {
    support::Feed(m_root, {{rcp::PersModel, cmd::GetCountMode, {0, 1}, CArg(1u)},
                           {rcp::PersModel, cmd::GetCountWheel, {0, 1}, CArg(1u)}});
    ASSERT_EQ(Model(1)->GetCountMode(), 1u);
    ASSERT_EQ(Model(1)->GetCountWheel(), 1u);
  }
  CPrxSelectionPersManufacturer& Makers() { return *m_root.GetSelectionUserManufacturer(); }
  CPrxSelectionPersModel& Models() { return *m_root.GetSelectionUserModel(); }
  CPrxSelectionPersMode& Modes() { return *m_root.GetSelectionMode(); }
  CPrxSelectionPersSub& Subs() { return *m_root.GetSelectionSub(); }
  CPrxSelectionPersWheel& Parts() { return *m_root.GetSelectionWheel(); }
  CPrxSelectionPersSlot& Slots() { return *m_root.GetSelectionSlot(); }
  CPrxSelectionPersRange& Ranges() { return *m_root.GetSelectionRange(); }
  // The chain chosen from the manufacturer down; null leaves a level empty.
  void Show(CPrxPersModel* model, CPrxPersMode* mode = nullptr, CPrxPersSub* sub = nullptr, CPrxPersWheel* part = nullptr) {
    // The levels are set from the top down because each admits only what those above it already
    // show. Set the other way round, a part would be offered before its model was chosen and be
    // refused.
    Makers().Set(Maker(0), false);
    Models().Set(model, false);
    Modes().Set(mode, false);
    Subs().Set(sub, false);
    Parts().Set(part, false);
  }
  // How many each level below the manufacturers holds, as "models modes subs parts slots ranges".
  std::string Counts() {
    // Manufacturers are left out; "1 0 0 1 1 2" reads as one model, no mode, no sub, one part, one
    // slot and two ranges.
    return std::to_string(Models().GetCount()) + " " + std::to_string(Modes().GetCount()) + " " +
           std::to_string(Subs().GetCount()) + " " + std::to_string(Parts().GetCount()) + " " +
           std::to_string(Slots().GetCount()) + " " + std::to_string(Ranges().GetCount());
  }
};

}  // namespace

// Each level admits only what the levels above it show, whichever operation offers it; an item of
// another object counts as none.
TEST_F(RootSelectionsTest, EachLevelHoldsOnlyWhatTheLevelsAboveShow) {
  CPrxPersModel *m0 = Model(0), *m1 = Model(1), *solo = Maker(1)->GetItem(0);
  CPrxPersMode *d0 = Mode(0), *other_mode = m1->GetItemMode(0);
  CPrxPersWheel *p0 = Part(0), *p1 = Part(1), *other_part = m1->GetItemWheel(0);
  struct Case {
    const char* what;
    std::function<void()> show;
    std::function<bool()> offer;  // offers the item and tells whether it was taken
  };
  // The returned closure refers to the root's selection itself, not to the parameter, so it stays
  // valid after this helper returns.
  auto set = [](auto& selection, auto* item) {
    return [&selection, item] {
      selection.Set(item, false);
      return selection.IsSelected(item);
    };
  };
  auto add = [](auto& selection, auto* item) {
    return [&selection, item] {
      // Emptied first, so that the result shows what Add did and not a member left by an earlier
      // case.
      selection.Clear(false);
      selection.Add(std::vector{item});
      return selection.IsSelected(item);
    };
  };
  auto toggle = [](auto& selection, auto* item) {
    return [&selection, item] {
      // Toggling an item already selected would remove it, so the selection must start empty.
      selection.Clear(false);
      selection.Toggle(item, false);
      return selection.IsSelected(item);
    };
  };
  // Subs and parts belong to one level at a time: once a mode is shown, the model's own subs are
  // refused, and once a sub is shown, so are the mode's parts. Ranges are admitted more widely
  // than they are stepped through: a range inside a slot is accepted as soon as the part is shown,
  // without its slot being chosen.
  const struct {
    Case c;
    bool taken;
  } cases[] = {
      {{"a model of the manufacturer", [&] { Show(nullptr); }, set(Models(), m1)}, true},
      {{"a model of another manufacturer", [&] { Show(nullptr); }, set(Models(), solo)}, false},
      {{"a model without a manufacturer", [&] { Makers().Clear(false); }, add(Models(), m0)}, false},
      {{"a mode of the model", [&] { Show(m0); }, add(Modes(), d0)}, true},
      {{"a mode of another model", [&] { Show(m0); }, toggle(Modes(), other_mode)}, false},
      {{"a model-level sub at the model level", [&] { Show(m0); }, set(Subs(), Sub(0))}, true},
      {{"a mode's sub at the model level", [&] { Show(m0); }, set(Subs(), ModeSub(0))}, false},
      {{"the mode's sub with the mode", [&] { Show(m0, d0); }, set(Subs(), ModeSub(0))}, true},
      {{"a model-level sub with a mode", [&] { Show(m0, d0); }, add(Subs(), Sub(1))}, false},
      {{"a model-level part", [&] { Show(m0); }, set(Parts(), p1)}, true},
      {{"a part of another model", [&] { Show(m0); }, toggle(Parts(), other_part)}, false},
      {{"a mode's part at the model level", [&] { Show(m0); }, set(Parts(), ModePart(0))}, false},
      {{"the mode's part with the mode", [&] { Show(m0, d0); }, add(Parts(), ModePart(1))}, true},
      {{"the mode's part with its sub", [&] { Show(m0, d0, ModeSub(0)); }, set(Parts(), ModePart(0))}, false},
      {{"the sub's part with its sub", [&] { Show(m0, d0, ModeSub(0)); }, set(Parts(), SubPart(1))}, true},
      {{"a slot of the part", [&] { Show(m0, nullptr, nullptr, p0); }, set(Slots(), Slot(1))}, true},
      {{"a slot without a part", [&] { Show(m0); }, add(Slots(), Slot(0))}, false},
      {{"a slot of another part", [&] { Show(m0, nullptr, nullptr, p1); }, set(Slots(), Slot(0))}, false},
      {{"a range of the part", [&] { Show(m0, nullptr, nullptr, p0); }, set(Ranges(), Range(2))}, true},
      {{"a range of its slot", [&] { Show(m0, nullptr, nullptr, p0); }, toggle(Ranges(), Slot(0)->GetItemRange(0))}, true},
      {{"a range of another part", [&] { Show(m0, nullptr, nullptr, p1); }, add(Ranges(), Range(0))}, false},
  };
  // The cases share one root and nothing is reset between them, so show must set up the levels
  // before the item is offered.
  for (const auto& [c, taken] : cases) {
    SCOPED_TRACE(c.what);
    c.show();
    EXPECT_EQ(c.offer(), taken);
  }
}

// Another object chosen above lets go of everything chosen in the old one, level by level, before
// anyone watching the level above hears of the change; what the new object still shows stays.
TEST_F(RootSelectionsTest, ChoosingAnotherObjectAboveLetsGoOfWhatBelongedToTheOldOneFirst) {
  CPrxPersModel* m0 = Model(0);
  CPrxPersWheel* p0 = Part(0);
  auto chosen = [&] {
    Show(m0, nullptr, nullptr, p0);
    Slots().Set(Slot(0), false);
    // One range comes from the part and one from Slot(0), so the "another slot" case can show that
    // neither depends on the chosen slot.
    Ranges().Set(std::vector<CPrxPersRange*>{Range(0), Slot(0)->GetItemRange(0)});
    ASSERT_EQ(Counts(), "1 0 0 1 1 2");
  };
  // What each level holds when the one changed tells its observers.
  struct Heard : CObserver {
    std::function<std::string()> counts;
    std::vector<std::string> heard;
    // The counts are taken during the call, so they show what the levels held at that very moment.
    void UpdateObserver(CSubject*, unsigned int) override { heard.push_back(counts()); }
  };
  struct Case {
    const char* what;
    CSubject* changed;
    std::function<void()> change;
    const char* counts;
  };
  // Set replaces the object above, while Add keeps the old one beside the new, so what belonged to
  // the old one still counts as shown. With Set(Mode(0)) the mode's own parts are shown instead of
  // the model's: p0 goes, and with it the slot and both ranges, giving "1 1 0 0 0 0". Choosing
  // another slot drops nothing, since ranges hang on the part.
  const Case cases[] = {
      {"another manufacturer", &Makers(), [&] { Makers().Set(Maker(1), false); }, "0 0 0 0 0 0"},
      {"a second manufacturer beside the first", &Makers(), [&] { Makers().Add(Maker(1), false); }, "1 0 0 1 1 2"},
      {"another model", &Models(), [&] { Models().Set(Model(1), false); }, "1 0 0 0 0 0"},
      {"a mode", &Modes(), [&] { Modes().Set(Mode(0), false); }, "1 1 0 0 0 0"},
      {"a model-level sub", &Subs(), [&] { Subs().Set(Sub(0), false); }, "1 0 1 0 0 0"},
      {"another part", &Parts(), [&] { Parts().Set(Part(1), false); }, "1 0 0 1 0 0"},
      {"a second part beside the first", &Parts(), [&] { Parts().Add(Part(1), false); }, "1 0 0 2 1 2"},
      {"the part let go", &Parts(), [&] { Parts().Clear(false); }, "1 0 0 0 0 0"},
      {"another slot", &Slots(), [&] { Slots().Set(Slot(1), false); }, "1 0 0 1 1 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilds the whole chain after the previous case, and does so before the observer joins, so
    // that only the change under test is heard.
    chosen();
    Heard heard;
    // Set before AddSubject, because calling an empty std::function throws.
    heard.counts = [&] { return Counts(); };
    heard.AddSubject(c.changed);
    c.change();
    EXPECT_EQ(Counts(), c.counts);
    // One entry equal to the final counts means that the lower levels were already emptied when
    // the single notification went out.
    EXPECT_EQ(heard.heard, std::vector<std::string>{c.counts});
    heard.RemoveSubject(c.changed);
  }
}
