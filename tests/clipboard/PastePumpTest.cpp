#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "core/Reason.h"
#include "clipboard/PrxClip.h"
#include "app/Notify.h"
#include "clipboard/PrxClipboard.h"
#include "core/NodePool.h"
#include "core/Observer.h"
#include "personality/PersChange.h"
#include "proxy/PrxPersManager.h"
#include "tests/support/EnginePump.h"
#include "tests/support/PersTreeCheck.h"

namespace {

// A factory manufacturer whose two models are copied into a user manufacturer: "Spot" holds
// everything a paste rebuilds, "Wash" receives the pastes of its modes, subs, parts, slots and
// ranges. Spot's Shutter's Linear range starts at 0, where the engine starts a new one at 1. Each
// slotted kind has a part with a slot to copy: colours in Spot's wheel, facets in its prism, a gobo
// in Wash.
const char c_factory[] = R"(<?xml version="1.0"?>
<personalities><manufacturer label="Acme" revision="1">
  <model label="Spot" alias="SP" angle_pan="540" angle_tilt="270" matrix_width="2">
    <changelogs>
      <change username="Ann" notes="first" date="2020-01-02" time="10:11:12"/>
      <change username="Bob" notes="second" date="2021-03-04" time="13:14:15"/>
      <change username="Cy" notes="third" date="2022-05-06" time="16:17:18"/>
    </changelogs>
    <part type="Dimmer" time="2.5"><range function="Control" offset="0">0,255</range></part>
    <part type="Colour Fix" label="Wheel">
      <slot><colour value="0xFF0000">Red</colour><colour value="0x00FF00"></colour><range function="On" offset="1">0,10</range><range function="Shake" offset="1">11,20</range></slot>
      <slot><colour value="0x808080">Grey</colour><range function="On" offset="1">21,30</range></slot>
      <range function="Rotate CW" offset="2">0,127</range>
    </part>
    <part type="Prism"><slot><prism>3</prism><range function="On" offset="3">0,127</range></slot></part>
    <part type="Shutter"><range function="Linear" offset="4">0,200</range></part>
    <sub><part type="Colour Fix"><slot><colour value="0x123456">Deep</colour><range function="On" offset="5">0,9</range></slot></part></sub>
    <mode label="Basic" matrix_width="3" matrix_mapping="1">
      <part type="Focus"><range function="Control" offset="6">0,255</range></part>
      <sub><part type="Dimmer"><range function="Control" offset="7">0,255</range></part><part type="Colour Fix"><slot><colour value="0x0000FF">Blue</colour></slot></part></sub>
    </mode>
    <mode label="Full"/>
  </model>
  <model label="Wash">
    <changelogs><change username="Dee" notes="made" date="2023-07-08" time="09:10:11"/></changelogs>
    <part type="Colour Fix"><slot><colour value="0xFFFFFF">White</colour></slot></part>
    <part type="Shutter"><range function="Closed" offset="1">0,4</range></part>
    <part type="Gobo"><slot><gobo>GB_OPEN</gobo><range function="On" offset="2">0,9</range></slot></part>
    <mode label="Std"><sub><part type="Zoom"/></sub></mode>
  </model>
</manufacturer></personalities>)";

class PastePumpTest : public testing::Test {
 protected:
  void SetUp() override {
    m_pump.Lay("Personalities", "Acme.xml", c_factory);
    ASSERT_TRUE(m_pump.Start());
    ASSERT_TRUE(m_pump.Settle());
    Manager().GetItem(0)->Load();
    Manager().Add();
    ASSERT_TRUE(m_pump.Settle());
    ASSERT_EQ(Manager().GetCountUser(), 1u);
    Mine().Load();  // chosen in the browser
    CPrxPersManufacturer& factory = *Manager().GetItemFactory(0u);
    ASSERT_EQ(factory.GetCount(), 2u);
    Mine().CopyFromFactory(factory.GetItem(0));
    Mine().CopyFromFactory(factory.GetItem(1));
    ASSERT_TRUE(m_pump.Settle());
    ASSERT_EQ(Mine().GetCount(), 2u);
    Mine().CheckComplete();
    ASSERT_TRUE(m_pump.Settle());
    ASSERT_TRUE(Mine().IsComplete());
    ASSERT_EQ(CheckTree(), "");
  }
  CPrxPersManager& Manager() { return *m_pump.Proxy().GetPersonalityManager(); }
  CPrxPersManufacturer& Mine() { return *Manager().GetItem(0); }
  CPrxPersModel& Spot() { return *Mine().GetItem(0); }
  CPrxPersModel& Wash() { return *Mine().GetItem(1); }
  CPersManufacturer& Engine() { return *m_pump.Engine().GetPersonalityManager()->GetItem(0); }
  // The mirrors below the user manufacturer against the engine's, each model shown whole (a pasted
  // model shows its row only until a screen shows it).
  std::string CheckTree() {
    support::MirrorWhole(Mine());
    if (!m_pump.Settle()) return "the mirrors did not settle";
    return support::FirstDifference(Engine(), Mine());
  }
  // A record copied onto the clipboard, read back as the screens read it.
  template <typename Mirror>
  CPrxClip Copy(const Mirror& mirror) {
    CPrxClip clip;
    clip = mirror;
    m_pump.Proxy().GetClipboard()->Clear();
    m_pump.Proxy().GetClipboard()->Add(clip);
    return m_pump.Proxy().GetClipboard()->GetItem(0);
  }

  support::EnginePump m_pump;
};

// Digests of the children of a model: modes, model-level subs, model-level parts, change-log entries.
std::vector<std::vector<CDigest>> Content(CPersModel& model) {
  std::vector<std::vector<CDigest>> content(4);
  for (unsigned i = 0; i < model.GetCount(); ++i) content[0].push_back(model.GetItem(i)->GetDigest());
  for (unsigned i = 0; i < model.GetCountSub(); ++i) content[1].push_back(model.GetItemSub(i)->GetDigest());
  for (unsigned i = 0; i < model.GetCountWheel(); ++i) content[2].push_back(model.GetItemWheel(i)->GetDigest());
  for (unsigned i = 0; i < model.GetCountChange(); ++i) content[3].push_back(model.GetItemChange(i)->GetDigest());
  return content;
}

// Holds the build of a paste at its first model until the test opens it, and notes the thread that
// builds it. Entered on the thread that made the gate (a paste built within the call), it does not
// wait: only that thread could open it.
class CGate {
 public:
  void Enter() const {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_builder = std::this_thread::get_id();
    m_entered = true;
    m_changed.notify_all();
    if (m_builder == m_owner) return;
    m_changed.wait(lock, [this] { return m_open; });
    m_left = true;
  }
  void Open() {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_open = true;
    m_changed.notify_all();
  }
  // Until the build has come to the gate.
  void WaitEntered() const {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_entered; });
  }
  std::thread::id Builder() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_builder;
  }
  // Whether the build waits there still: gone through, or never held (built within the call).
  bool Waiting() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_entered && !m_left && m_builder != m_owner;
  }

 private:
  const std::thread::id m_owner = std::this_thread::get_id();
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_changed;
  mutable std::thread::id m_builder;
  mutable bool m_entered = false;
  mutable bool m_left = false;
  bool m_open = false;
};

// A copied model whose commands are made only once the gate opens: never ready ahead, so that its
// paste is built off the screen thread whether or not the clipboard has built it ahead meanwhile.
class CGatedModel : public CPrxClipModel {
 public:
  CGatedModel(const CPrxClipModel& model, std::shared_ptr<CGate> gate) : CPrxClipModel(model), m_gate(std::move(gate)) {}
  bool CreationReady() const override { return false; }
  void AppendCreation(CCmdMacro& macro, const CCmdItem& create, const std::stop_token& stop) const override {
    m_gate->Enter();
    CPrxClipModel::AppendCreation(macro, create, stop);
  }

 private:
  std::shared_ptr<CGate> m_gate;
};

// A copied record whose commands cannot be made, as when the memory runs out in a huge paste; the
// others are made as they are.
template <typename Clip>
class CFailing : public Clip {
 public:
  CFailing(const Clip& clip, bool fails) : Clip(clip), m_fails(fails) {}
  using Clip::SetCommands;
  void SetCommands(CCmdMacro& macro, const CCmdItem& address) const override {
    if (m_fails) throw std::bad_alloc();
    Clip::SetCommands(macro, address);
  }
  // Commands built ahead are readdressed and appended to the paste, which takes memory too.
  void AppendCreation(CCmdMacro& macro, const CCmdItem& create, const std::stop_token& stop) const override {
    if (m_fails) throw std::bad_alloc();
    Clip::AppendCreation(macro, create, stop);
  }

 private:
  bool m_fails;
};

// The codes a subject tells.
class CCodesHeard : public CObserver {
 public:
  void UpdateObserver(CSubject*, unsigned int code) override { codes.push_back(code); }
  std::vector<unsigned int> codes;
};

}  // namespace

// A paste of whole models is built on a thread of its own: frames go on meanwhile, the input that
// comes is kept in order and handled once the paste has gone, and the paste lands where the user
// pasted it, before what that input did; each undo takes away its own step.
TEST_F(PastePumpTest, APasteBuiltOffTheScreenThreadLandsWhereItWasPastedBeforeTheInputThatCameMeanwhile) {
  const CDigest before = Engine().GetDigest();
  const CPrxClip clip = Copy(Spot());
  const auto gate = std::make_shared<CGate>();
  Mine().Add(std::vector<CGatedModel>{CGatedModel(clip.GetModel(), gate)});
  gate->WaitEntered();
  EXPECT_NE(gate->Builder(), std::this_thread::get_id());
  EXPECT_TRUE(m_pump.HoldsInput());

  std::vector<std::string> handled;
  m_pump.Input([&] {
    handled.push_back("add");
    Mine().Add(std::string("Ann"));
  });
  m_pump.Input([&] { handled.push_back("second"); });
  // The build cannot end before the gate opens: frames that waited for it would never end.
  for (int frame = 0; frame < 10; ++frame) m_pump.Frame();
  EXPECT_TRUE(gate->Waiting()) << "ten frames ran while the paste was built";
  EXPECT_TRUE(handled.empty()) << "kept while the paste is built";
  EXPECT_EQ(m_pump.InputKept(), 2u);
  EXPECT_EQ(Engine().GetCount(), 2u) << "nothing went to the engine before the paste";

  gate->Open();
  ASSERT_TRUE(m_pump.Settle());
  EXPECT_EQ(handled, (std::vector<std::string>{"add", "second"}));
  ASSERT_EQ(Engine().GetCount(), 4u);
  EXPECT_EQ(Content(*Engine().GetItem(2)), Content(*Engine().GetItem(0))) << "the paste where it was pasted";
  EXPECT_EQ(Engine().GetItem(3)->GetCountChange(), 1u) << "the model the input added, after it";
  EXPECT_EQ(CheckTree(), "");

  m_pump.Proxy().Undo();
  ASSERT_TRUE(m_pump.Settle());
  ASSERT_EQ(Engine().GetCount(), 3u);
  EXPECT_EQ(Content(*Engine().GetItem(2)), Content(*Engine().GetItem(0)));
  m_pump.Proxy().Undo();
  ASSERT_TRUE(m_pump.Settle());
  EXPECT_EQ(Engine().GetDigest(), before);
  EXPECT_EQ(CheckTree(), "");
}

TEST_F(PastePumpTest, AModelPastedTwiceGivesTwoEqualModelsAndEachUndoTakesOneAway) {
  const CDigest before = Engine().GetDigest();
  const CPrxClip clip = Copy(Spot());
  ASSERT_EQ(clip.GetType(), ctModel);
  for (unsigned paste = 0; paste < 2; ++paste) {
    Mine().Add(clip.GetModel());
    ASSERT_TRUE(m_pump.Settle());
  }
  ASSERT_EQ(Engine().GetCount(), 4u);
  EXPECT_EQ(CheckTree(), "");
  CPersModel& source = *Engine().GetItem(0);
  ASSERT_EQ(source.GetCountChange(), 3u);
  for (unsigned m = 2; m < 4; ++m) {
    SCOPED_TRACE(m);
    CPersModel& pasted = *Engine().GetItem(m);
    EXPECT_EQ(Content(pasted), Content(source)) << "modes, subs, parts and change log";
    EXPECT_NE(pasted.GetLabel(), source.GetLabel()) << "kept unique";
    EXPECT_EQ(pasted.GetAlias(), "");
    EXPECT_EQ(pasted.GetAnglePan(), source.GetAnglePan());
    EXPECT_EQ(pasted.GetMatrixMappingMethod(), source.GetMatrixMappingMethod());
    EXPECT_EQ(pasted.GetForcedClass(), source.GetForcedClass());
    EXPECT_EQ(pasted.GetMatrixWidth(), source.GetMatrixWidth());
  }
  EXPECT_NE(Engine().GetItem(2)->GetLabel(), Engine().GetItem(3)->GetLabel()) << "two objects";

  m_pump.Proxy().Undo();
  ASSERT_TRUE(m_pump.Settle());
  EXPECT_EQ(Engine().GetCount(), 3u);
  m_pump.Proxy().Undo();
  ASSERT_TRUE(m_pump.Settle());
  EXPECT_EQ(Engine().GetDigest(), before);
  EXPECT_EQ(CheckTree(), "");
}

TEST_F(PastePumpTest, AManufacturerPastedLandsAfterTheUserManufacturersAndUndoRemovesIt) {
  const CPrxClip clip = Copy(Mine());
  const unsigned count = m_pump.Engine().GetPersonalityManager()->GetCount();
  Manager().Add(clip.GetManufacturer());
  ASSERT_TRUE(m_pump.Settle());
  CPersManager& engine = *m_pump.Engine().GetPersonalityManager();
  ASSERT_EQ(engine.GetCount(), count + 1);
  CPersManufacturer& pasted = *engine.GetItem(1);
  EXPECT_TRUE(pasted.GetUser());
  ASSERT_EQ(pasted.GetCount(), 2u);
  for (unsigned m = 0; m < 2; ++m) EXPECT_EQ(Content(*pasted.GetItem(m)), Content(*Engine().GetItem(m))) << m;
  // Shown by no screen, its mirror lists the models without their content until it is chosen.
  CPrxPersManufacturer& mirror = *Manager().GetItem(1);
  ASSERT_EQ(mirror.GetCount(), 2u);
  for (unsigned m = 0; m < 2; ++m) {
    EXPECT_EQ(mirror.GetItem(m)->GetLabel(), pasted.GetItem(m)->GetLabel());
    EXPECT_TRUE(mirror.GetItem(m)->IsDropped());
    EXPECT_EQ(mirror.GetItem(m)->GetCountMode(), 0u);
  }
  mirror.Load();
  ASSERT_TRUE(m_pump.Settle());
  EXPECT_EQ(support::FirstDifference(pasted, mirror), "");
  m_pump.Proxy().Undo();
  ASSERT_TRUE(m_pump.Settle());
  EXPECT_EQ(engine.GetCount(), count);
  EXPECT_EQ(engine.GetItem(1)->GetUser(), false);
}

// What a model mirror's observers heard last: whether it told that its content has come, and its
// digest then.
class CLoadedObserver : public CObserver {
 public:
  void UpdateObserver(CSubject* subject, unsigned int code) override {
    if (code != NOTIFY_LOADED) return;
    ++loaded;
    digest = subject->GetDigest();
  }
  unsigned loaded = 0;
  CDigest digest;
};

// A model that joins the manufacturer the browser shows while running holds its own values and
// the engine's summary of its row, nothing below it; a screen that shows it asks for the rest,
// which has all come when it tells so. The row it showed is the row its content gives.
TEST_F(PastePumpTest, AModelThatJoinsTheShownManufacturerShowsItsRowUntilAScreenShowsIt) {
  const CPrxClip spot = Copy(Spot());
  CPrxPersManufacturer& factory = *Manager().GetItemFactory(0u);
  auto undo = [&] {
    m_pump.Proxy().Undo();
    ASSERT_TRUE(m_pump.Settle());
  };
  struct Case {
    const char* what;
    std::function<void()> join;
  };
  const Case cases[] = {
      {"a paste", [&] { Mine().Add(std::vector<CPrxClipModel>{spot.GetModel()}); }},
      {"the paste undone and redone",
       [&] {
         undo();
         m_pump.Proxy().Redo();
       }},
      {"its removal undone",
       [&] {
         Mine().Remove({Mine().GetItem(Mine().GetCount() - 1)});
         ASSERT_TRUE(m_pump.Settle());
         m_pump.Proxy().Undo();
       }},
      {"a copy from the factory", [&] { Mine().CopyFromFactory(factory.GetItem(0)); }},
      {"a new model", [&] { Mine().Add(std::string("Ann")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.join();
    ASSERT_TRUE(m_pump.Settle());
    std::vector<CPrxPersModel*> joined;
    for (unsigned m = 0; m < Mine().GetCount(); ++m)
      if (Mine().GetItem(m)->HasSummary()) joined.push_back(Mine().GetItem(m));
    ASSERT_EQ(joined.size(), 1u);
    CPrxPersModel& model = *joined.front();
    EXPECT_EQ(model.GetCountMode() + model.GetCountSub() + model.GetCountWheel() + model.GetCountChange(), 0u);
    const std::vector<std::string> rows = support::Rows(Mine());
    CLoadedObserver observer;
    model.Attach(&observer);
    EXPECT_TRUE(model.MirrorWhole());
    ASSERT_TRUE(m_pump.Settle());
    EXPECT_EQ(observer.loaded, 1u);
    EXPECT_FALSE(model.MirrorWhole()) << "nothing more to come";
    EXPECT_EQ(support::Rows(Mine()), rows);
    EXPECT_EQ(CheckTree(), "");
    EXPECT_EQ(observer.digest, model.GetDigest()) << "whole when it told so";
    model.Detach(&observer);
  }
  // The new model has no channels; the browser counts one.
  EXPECT_NE(support::Rows(Mine()).back().find("channels 1-1"), std::string::npos) << support::Rows(Mine()).back();
}

TEST_F(PastePumpTest, EachSmallerPasteEqualsItsSourceAndItsUndoGivesBackTheDigestsOfBefore) {
  struct Case {
    const char* what;
    std::function<void()> paste;
    // The engine's source and pasted objects, after the paste.
    std::function<std::vector<CDigest>()> sources;
    std::function<std::vector<CDigest>()> pasted;
  };
  CPersModel& spot = *Engine().GetItem(0);
  CPersModel& wash = *Engine().GetItem(1);
  auto last = [](auto count, auto item, unsigned n) {
    std::vector<CDigest> digests;
    for (unsigned i = count() - n; i < count(); ++i) digests.push_back(item(i)->GetDigest());
    return digests;
  };
  const Case cases[] = {
      {"a mode", [&] { Wash().AddMode(Copy(*Spot().GetItemMode(0)).GetMode()); },
       [&] { return std::vector<CDigest>{spot.GetItem(0)->GetDigest()}; },
       [&] { return last([&] { return wash.GetCount(); }, [&](unsigned i) { return wash.GetItem(i); }, 1); }},
      {"model-level subs", [&] { Wash().AddSub(std::vector<CPrxClipSub>{Copy(*Spot().GetItemSub(0)).GetSub(), Copy(*Spot().GetItemMode(0)->GetItemSub(0)).GetSub()}); },
       [&] { return std::vector<CDigest>{spot.GetItemSub(0)->GetDigest(), spot.GetItem(0)->GetItemSub(0)->GetDigest()}; },
       [&] { return last([&] { return wash.GetCountSub(); }, [&](unsigned i) { return wash.GetItemSub(i); }, 2); }},
      {"a mode-level sub", [&] { Wash().GetItemMode(0)->AddSub(Copy(*Spot().GetItemSub(0)).GetSub()); },
       [&] { return std::vector<CDigest>{spot.GetItemSub(0)->GetDigest()}; },
       [&] {
         CPersMode& std_mode = *wash.GetItem(0);
         return last([&] { return std_mode.GetCountSub(); }, [&](unsigned i) { return std_mode.GetItemSub(i); }, 1);
       }},
      {"parts into a sub of a mode",
       [&] {
         std::vector<CPrxClipWheel> parts;
         for (unsigned i = 0; i < 4; ++i) parts.push_back(Copy(*Spot().GetItemWheel(i)).GetWheel());
         Wash().GetItemMode(0)->GetItemSub(0)->AddWheel(parts);
       },
       [&] { return last([&] { return spot.GetCountWheel(); }, [&](unsigned i) { return spot.GetItemWheel(i); }, 4); },
       [&] {
         CPersSub& sub = *wash.GetItem(0)->GetItemSub(0);
         return last([&] { return sub.GetCountWheel(); }, [&](unsigned i) { return sub.GetItemWheel(i); }, 4);
       }},
      {"slots into a part",
       [&] {
         const CPrxPersWheel& wheel = *Spot().GetItemWheel(1);
         Wash().GetItemWheel(0)->AddSlot(std::vector<CPrxClipSlot>{Copy(*wheel.GetItemSlot(0)).GetSlot(), Copy(*wheel.GetItemSlot(1)).GetSlot()});
       },
       [&] {
         CPersWheel& wheel = *spot.GetItemWheel(1);
         return last([&] { return wheel.GetCountSlot(); }, [&](unsigned i) { return wheel.GetItemSlot(i); }, 2);
       },
       [&] {
         CPersWheel& wheel = *wash.GetItemWheel(0);
         return last([&] { return wheel.GetCountSlot(); }, [&](unsigned i) { return wheel.GetItemSlot(i); }, 2);
       }},
      {"a range whose minimum is 0", [&] { Wash().GetItemWheel(1)->AddRange(Copy(*Spot().GetItemWheel(3)->GetItemRange(0)).GetRange()); },
       [&] { return std::vector<CDigest>{spot.GetItemWheel(3)->GetItemRange(0)->GetDigest()}; },
       [&] {
         CPersWheel& wheel = *wash.GetItemWheel(1);
         return last([&] { return wheel.GetCountRange(); }, [&](unsigned i) { return wheel.GetItemRange(i); }, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CDigest before = Engine().GetDigest();
    const std::size_t undo = m_pump.Proxy().GetCountUndo();
    c.paste();
    ASSERT_TRUE(m_pump.Settle());
    EXPECT_EQ(m_pump.Proxy().GetCountUndo(), undo + 1) << "one step";
    EXPECT_EQ(c.pasted(), c.sources());
    EXPECT_EQ(CheckTree(), "");
    m_pump.Proxy().Undo();
    ASSERT_TRUE(m_pump.Settle());
    EXPECT_EQ(Engine().GetDigest(), before);
    EXPECT_EQ(CheckTree(), "");
  }
}

// A paste whose build fails part of the way (out of memory) is refused whole: the engine and the
// mirrors stay as they were, no step is recorded, the refusal is told, and the places the paste had
// taken are given back, so that the next paste of the same lands where a first one would and its
// undo gives back what was before.
TEST_F(PastePumpTest, APasteWhoseBuildFailsChangesNothingAndTheNextPasteLandsInItsPlace) {
  const CPrxClip model = Copy(Spot());
  const CPrxClip manufacturer = Copy(Mine());
  CPersManager& library = *m_pump.Engine().GetPersonalityManager();
  struct Case {
    const char* what;
    std::function<void()> failing;
    std::function<void()> pasted;
    // The engine's list pasted into; whether the paste is where it was pasted.
    std::function<unsigned()> count;
    std::function<bool()> landed;
  };
  const Case cases[] = {
      {"models",
       [&] {
         Mine().Add(std::vector<CFailing<CPrxClipModel>>{{model.GetModel(), false}, {model.GetModel(), true}});
       },
       [&] { Mine().Add(std::vector<CPrxClipModel>{model.GetModel()}); }, [&] { return Engine().GetCount(); },
       [&] { return Content(*Engine().GetItem(2)) == Content(*Engine().GetItem(0)); }},
      {"manufacturers",
       [&] {
         Manager().Add(std::vector<CFailing<CPrxClipManufacturer>>{{manufacturer.GetManufacturer(), false},
                                                                   {manufacturer.GetManufacturer(), true}});
       },
       [&] { Manager().Add(std::vector<CPrxClipManufacturer>{manufacturer.GetManufacturer()}); },
       [&] { return library.GetCountUser(); },
       [&] { return library.GetItem(1)->GetUser() && library.GetItem(1)->GetCount() == 2u; }},
  };
  CCodesHeard heard;
  m_pump.Proxy().Attach(&heard);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CDigest before = library.GetDigest();
    const unsigned count = c.count();
    const std::size_t undos = m_pump.Proxy().GetCountUndo();
    heard.codes.clear();
    c.failing();
    ASSERT_TRUE(m_pump.Settle());
    EXPECT_EQ(library.GetDigest(), before) << "nothing of it reached the engine";
    EXPECT_EQ(m_pump.Proxy().GetCountUndo(), undos);
    EXPECT_EQ(std::count(heard.codes.begin(), heard.codes.end(), NOTIFY_REFUSED), 1);
    EXPECT_EQ(reasons::English(m_pump.Proxy().GetRefusal()), "There is not enough memory to make it");
    EXPECT_EQ(CheckTree(), "");

    c.pasted();
    ASSERT_TRUE(m_pump.Settle());
    ASSERT_EQ(c.count(), count + 1);
    EXPECT_EQ(m_pump.Proxy().GetCountUndo(), undos + 1);
    EXPECT_EQ(Manager().GetCountUser(), library.GetCountUser());
    EXPECT_EQ(Mine().GetCount(), Engine().GetCount());
    EXPECT_TRUE(c.landed()) << "where it was pasted";
    EXPECT_EQ(CheckTree(), "");
    m_pump.Proxy().Undo();
    ASSERT_TRUE(m_pump.Settle());
    EXPECT_EQ(library.GetDigest(), before);
    EXPECT_EQ(CheckTree(), "");
  }
  m_pump.Proxy().Detach(&heard);
}

// A paste the engine runs out of memory for, at whichever of its records, is refused whole: what
// it had made is undone and nothing lands elsewhere (the factory manufacturer after the user ones
// included), no step is recorded, the user is told why, the mirrors show what the engine holds, and
// the program goes on: a paste that goes whole lands where a first one would, and its undo gives
// back what was before.
TEST_F(PastePumpTest, APasteTheEngineRunsOutOfMemoryForIsUndoneWhole) {
  const CPrxClip model = Copy(Spot());
  const CPrxClip manufacturer = Copy(Mine());
  CPersManager& library = *m_pump.Engine().GetPersonalityManager();
  struct Case {
    const char* what;
    std::function<void()> paste;
    std::function<bool()> landed;
    // The records of its creation, its content and its count, at the least.
    unsigned records;
  };
  const Case cases[] = {
      {"a model", [&] { Mine().Add(model.GetModel()); },
       [&] { return Engine().GetCount() == 3u && Content(*Engine().GetItem(2)) == Content(*Engine().GetItem(0)); },
       30},
      {"a manufacturer", [&] { Manager().Add(manufacturer.GetManufacturer()); },
       [&] { return library.GetCountUser() == 2u && library.GetItem(1)->GetCount() == 2u; }, 60},
  };
  CCodesHeard heard;
  m_pump.Proxy().Attach(&heard);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CDigest before = library.GetDigest();
    const std::size_t undos = m_pump.Proxy().GetCountUndo();
    unsigned refused = 0;
    for (unsigned nth = 1;; ++nth) {
      SCOPED_TRACE(nth);
      heard.codes.clear();
      m_pump.Engine().RefuseForTest(nth);
      c.paste();
      ASSERT_TRUE(m_pump.Settle());
      m_pump.Engine().RefuseForTest(0);
      // Past the paste's last record: it went whole.
      if (m_pump.Proxy().GetCountUndo() != undos) {
        EXPECT_TRUE(c.landed());
        break;
      }
      ++refused;
      EXPECT_EQ(library.GetDigest(), before) << "what the paste had made is undone";
      EXPECT_EQ(std::count(heard.codes.begin(), heard.codes.end(), NOTIFY_REFUSED), 1);
      EXPECT_TRUE(m_pump.Proxy().GetRefusalShort());
      EXPECT_EQ(m_pump.Proxy().GetRefusal(), CProxy::c_short_of_memory);
      ASSERT_EQ(CheckTree(), "");
    }
    EXPECT_GT(refused, c.records);
    EXPECT_EQ(CheckTree(), "");
    m_pump.Proxy().Undo();
    ASSERT_TRUE(m_pump.Settle());
    EXPECT_EQ(library.GetDigest(), before);
    EXPECT_EQ(CheckTree(), "");
  }
  m_pump.Proxy().Detach(&heard);
}

// Memory refused in the middle of making a part (std::bad_alloc thrown by the engine's object
// allocator, where the paste of a large model ran out of it) refuses the paste whole as well; a
// redo that runs out of memory leaves the history as it was.
TEST_F(PastePumpTest, MemoryThatRunsOutWhileThePasteMakesAPartRefusesItWhole) {
  const CPrxClip clip = Copy(Spot());
  CPersManager& library = *m_pump.Engine().GetPersonalityManager();
  const CDigest before = library.GetDigest();
  const std::size_t undos = m_pump.Proxy().GetCountUndo();
  // Enough copies at once that the engine thread runs out of the blocks it freed before and takes
  // new ones, which is where the allocator refuses.
  const std::vector<CPrxClipModel> copies(20, clip.GetModel());
  m_pump.Engine().HoldForTest([] { nodepool::RefuseForTest(3); });
  Mine().Add(copies);
  ASSERT_TRUE(m_pump.Settle());
  m_pump.Engine().HoldForTest([] { nodepool::RefuseForTest(0); });
  EXPECT_TRUE(m_pump.Proxy().GetRefusalShort());
  EXPECT_EQ(library.GetDigest(), before);
  EXPECT_EQ(m_pump.Proxy().GetCountUndo(), undos);
  EXPECT_EQ(CheckTree(), "");

  Mine().Add(clip.GetModel());
  ASSERT_TRUE(m_pump.Settle());
  ASSERT_EQ(Engine().GetCount(), 3u);
  const CDigest pasted = library.GetDigest();
  EXPECT_EQ(CheckTree(), "");

  // A redo refused part of the way stays to be redone; the next one redoes it whole.
  m_pump.Proxy().Undo();
  ASSERT_TRUE(m_pump.Settle());
  ASSERT_EQ(library.GetDigest(), before);
  m_pump.Engine().RefuseForTest(5);
  m_pump.Proxy().Redo();
  ASSERT_TRUE(m_pump.Settle());
  m_pump.Engine().RefuseForTest(0);
  EXPECT_EQ(library.GetDigest(), before);
  EXPECT_EQ(m_pump.Proxy().GetCountUndo(), undos);
  EXPECT_EQ(m_pump.Proxy().GetCountRedo(), 1u);
  EXPECT_EQ(CheckTree(), "");
  m_pump.Proxy().Redo();
  ASSERT_TRUE(m_pump.Settle());
  EXPECT_EQ(library.GetDigest(), pasted);
  EXPECT_EQ(CheckTree(), "");
}

// A slot holds what its part's kind shows and saves (colours, a gobo or facets) besides its ranges.
// Pasted into a part of another kind it gives only its ranges: what else it carried the new slot
// would neither show, save nor mirror.
TEST_F(PastePumpTest, ASlotPastedIntoAPartOfAnotherKindGivesOnlyItsRanges) {
  struct Case {
    const char* what;
    std::function<CPrxPersWheel&()> from;
    std::function<CPrxPersWheel&()> into;
  };
  const auto spot = [&](unsigned part) { return [this, part]() -> CPrxPersWheel& { return *Spot().GetItemWheel(part); }; };
  const auto wash = [&](unsigned part) { return [this, part]() -> CPrxPersWheel& { return *Wash().GetItemWheel(part); }; };
  const Case cases[] = {
      {"colours into a prism", spot(1), spot(2)},
      {"colours into a gobo", spot(1), wash(2)},
      {"facets into colours", spot(2), wash(0)},
      {"facets into a gobo", spot(2), wash(2)},
      {"a gobo into a prism", wash(2), spot(2)},
      {"a gobo into colours", wash(2), spot(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CDigest before = Engine().GetDigest();
    const CPrxPersSlot& source = *c.from().GetItemSlot(0);
    ASSERT_TRUE(source.GetCountColour() > 0 || source.GetGobo() || source.GetFacet() != 1) << "a slot with content";
    CPrxPersWheel& into = c.into();
    const unsigned slots = into.GetCountSlot();
    into.AddSlot(Copy(source).GetSlot());
    ASSERT_TRUE(m_pump.Settle());
    EXPECT_EQ(CheckTree(), "");
    ASSERT_EQ(into.GetCountSlot(), slots + 1);
    const CPrxPersSlot& pasted = *into.GetItemSlot(slots);
    EXPECT_EQ(pasted.GetPart(), into.GetPart());
    EXPECT_EQ(pasted.GetCountRange(), source.GetCountRange());
    EXPECT_EQ(pasted.GetCountColour(), 0u);
    EXPECT_EQ(pasted.GetGobo(), nullptr);
    EXPECT_EQ(pasted.GetFacet(), 1u);

    m_pump.Proxy().Undo();
    ASSERT_TRUE(m_pump.Settle());
    EXPECT_EQ(Engine().GetDigest(), before);
    EXPECT_EQ(CheckTree(), "");
  }
}
