// The whole mirror tree against the engine's, on the shipped factory library.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>
#include <string>

#include "personality/ColourLibrary.h"
#include "personality/ColourManager.h"
#include "personality/PersManager.h"
#include "personality/Personality.h"
#include "proxy/PrxColourLibrary.h"
#include "proxy/PrxColourManager.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersonality.h"
#include "core/CmdMacro.h"
#include "core/Files.h"
#include "tests/support/EnginePump.h"
#include "tests/support/PersTreeCheck.h"
#include "tests/support/ShippedSample.h"

namespace {

// The bound in milliseconds, four minutes, given to each single Settle below and not to a test as
// a whole, so a test that settles several times may take longer than this.
constexpr int c_fill_timeout_ms = 240000;

// Under a sanitizer the engine starts on the sample of the shipped library; otherwise on all of it,
// copied as at a first start.
void LayShippedSample([[maybe_unused]] support::EnginePump& pump) {
#ifdef BRAKFELD_SANITIZED
  // The sample has to be laid before Start, since the engine starts on what it finds; both tests
  // keep that order. In a build without BRAKFELD_SANITIZED the body is empty and `pump` goes
  // unused, hence the attribute on the parameter.
  for (const std::filesystem::path& file : support::ShippedPersonalities()) {
    std::string text;
    // A failed ASSERT returns from this helper only, which is also why the helper must return
    // void. The tests wrap the call in ASSERT_NO_FATAL_FAILURE so that they stop too instead of
    // starting the engine on half a sample.
    ASSERT_TRUE(files::ReadAll(file, text)) << file;
    pump.Lay("Personalities", file.filename().string(), text);
  }
#endif
}

// What digests leave out, for one manufacturer and its models; "" when all agrees.
std::string FirstDifferenceBeyondDigests(CPersManufacturer& engine, CPrxPersManufacturer& mirror) {
  // Stops at the first difference and returns its place as text, so that a caller comparing with
  // "" gets that text in the failure message. Models and modes are paired by index over the
  // engine's counts; the mirror must already hold as many of each.
  if (engine.GetState() != mirror.GetState()) return "state";
  if (engine.GetUser() != mirror.GetUser()) return "user flag";
  if (engine.GetModified() != mirror.GetModified()) return "modified flag";
  for (unsigned m = 0; m < engine.GetCount(); ++m) {
    CPersModel& model = *engine.GetItem(m);
    CPrxPersModel& model_mirror = *mirror.GetItem(m);
    const std::string where = "model " + std::to_string(m) + " (" + model.GetLabel() + ")";
    // The qualified call picks the CBasePersonalityMode version on both sides, whatever CPersModel
    // or CPrxPersModel declare under the same name, so like is compared with like.
    if (model.CBasePersonalityMode::GetMatrixWidth() != model_mirror.CBasePersonalityMode::GetMatrixWidth())
      return where + ": matrix width";
    if (model.GetMatrixMappingMethod() != model_mirror.GetMatrixMappingMethod()) return where + ": matrix mapping";
    if (model.DetermineClass() != model_mirror.GetClassAuto()) return where + ": automatic class";
    for (unsigned i = 0; i < model.GetCount(); ++i) {
      // The exception below runs one way only: an engine count of 0 against a mirror's 1 passes,
      // while 0 against 2, or 1 against 0, is reported.
      const unsigned count = model.GetCountChannel(model.GetItem(i));
      const unsigned count_mirror = model_mirror.GetCountChannel(model_mirror.GetItemMode(i));
      // The screens show 1 where no channel is used, the engine counts 0.
      if (count != count_mirror && !(count == 0 && count_mirror == 1))
        return where + " mode " + std::to_string(i) + ": channels " + std::to_string(count) + " against " +
               std::to_string(count_mirror);
    }
    // The reference text of the model with its first mode and that mode's first sub, on both sides.
    CPersMode* mode = model.GetCount() > 0 ? model.GetItem(0) : nullptr;
    // A model without modes is compared too: `mode` is then null, both references are built
    // without one, and the sub is left unset.
    CPersonality reference(&engine, &model, mode);
    CPrxPersonality reference_mirror(&mirror, &model_mirror, mode ? model_mirror.GetItemMode(0) : nullptr);
    if (mode && mode->GetCountSub() > 0) {
      reference.SetSub(mode->GetItemSub(0));
      // The engine takes the sub itself, the mirror takes a number in which the model's own subs
      // come first. With three model-level subs these are 0 to 2, so the first sub of the mode is
      // 3, which is the model's sub count.
      reference_mirror.SetSub(static_cast<int>(model_mirror.GetCountSub()));
    }
    if (reference.ToString() != reference_mirror.ToString())
      return where + ": reference " + reference.ToString() + " against " + reference_mirror.ToString();
  }
  return "";
}

}  // namespace

// Loads every manufacturer, compares the settled mirrors with the engine, then empties the mirrors
// and asks for the row data alone to see that the same rows come back. The colour libraries are
// compared last. Each comparison follows a Settle, because mirrors fill while the pump runs and
// not at the moment they are asked.
TEST(MirrorEndToEnd, EveryMirrorOfTheShippedLibraryAgreesWithTheEngine) {
  const auto start = std::chrono::steady_clock::now();
  support::EnginePump pump;
  ASSERT_NO_FATAL_FAILURE(LayShippedSample(pump));
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle(c_fill_timeout_ms));
  CPrxPersManager& mirrors = *pump.Proxy().GetPersonalityManager();
  // Without this an empty library would pass, as every loop over manufacturers below would have
  // nothing to check.
  ASSERT_GT(mirrors.GetCount(), 0u);
  for (unsigned i = 0; i < mirrors.GetCount(); ++i) mirrors.GetItem(i)->Load();
  ASSERT_TRUE(pump.Settle(c_fill_timeout_ms));

  CPersManager& engine = *pump.Engine().GetPersonalityManager();
  // The loop below uses one index for both lists, so differing counts must end the test here.
  ASSERT_EQ(engine.GetCount(), mirrors.GetCount());
  for (unsigned i = 0; i < engine.GetCount(); ++i) {
    CPersManufacturer& manufacturer = *engine.GetItem(i);
    SCOPED_TRACE(manufacturer.GetLabel());
    ASSERT_EQ(manufacturer.GetState(), c_manufacturer_loaded);
    // This check and the next complete each other, the second covering what digests leave out.
    // Both are EXPECT, so one differing manufacturer does not hide the ones after it.
    EXPECT_EQ(support::FirstDifference(manufacturer, *mirrors.GetItem(i)), "");
    EXPECT_EQ(FirstDifferenceBeyondDigests(manufacturer, *mirrors.GetItem(i)), "");
  }

  // The engine's summary of each model gives the browser's row what the whole mirror gives it.
  std::vector<std::vector<std::string>> rows;
  // The rows must be read while the mirrors are still whole; after DropContent there would be
  // nothing independent to hold the summaries against.
  for (unsigned i = 0; i < mirrors.GetCount(); ++i) rows.push_back(support::Rows(*mirrors.GetItem(i)));
  for (unsigned i = 0; i < mirrors.GetCount(); ++i) {
    CPrxPersManufacturer& mirror = *mirrors.GetItem(i);
    mirror.DropContent();
    // The requests of all models of one manufacturer gather in one macro, which is sent once
    // through that manufacturer's mirror.
    CCmdMacro asked;
    for (unsigned m = 0; m < mirror.GetCount(); ++m) mirror.GetItem(m)->AddRequestsRow(asked);
    mirror.Send(asked);
  }
  ASSERT_TRUE(pump.Settle(c_fill_timeout_ms));
  for (unsigned i = 0; i < mirrors.GetCount(); ++i) {
    SCOPED_TRACE(mirrors.GetItem(i)->GetLabel());
    // Checked before the rows, so that a summary which never arrived is reported as such and not
    // as a difference in row text.
    for (unsigned m = 0; m < mirrors.GetItem(i)->GetCount(); ++m) ASSERT_TRUE(mirrors.GetItem(i)->GetItem(m)->HasSummary());
    EXPECT_EQ(support::Rows(*mirrors.GetItem(i)), rows[i]);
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
  // The time counts from before the pump was built and is only reported, with no limit set on it.
  // A failed ASSERT above leaves the test before this point, so no figures appear then.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("seconds", std::to_string(seconds));
  std::printf("end-to-end check: %.2f s, %llu frames, %llu ticks, %llu items down, %llu up\n", seconds,
              static_cast<unsigned long long>(pump.Frames()), static_cast<unsigned long long>(pump.Ticks()),
              static_cast<unsigned long long>(pump.ItemsDown()), static_cast<unsigned long long>(pump.ItemsUp()));
}

namespace {

// The first mirror of a model of the manufacturer for which `pick` gives an object; null if none.
template <typename Pick>
auto FindIn(CPrxPersManufacturer& manufacturer, Pick pick) -> decltype(pick(*manufacturer.GetItem(0u))) {
  // `pick` must return a pointer, as its result is both tested and returned. The GetItem(0u) in
  // the return type is never run, so a manufacturer without models simply gives null.
  for (unsigned m = 0; m < manufacturer.GetCount(); ++m)
    if (auto found = pick(*manufacturer.GetItem(m))) return found;
  return nullptr;
}

// Every part of a model (its own, its subs', its modes' and their subs').
template <typename F>
CPrxPersWheel* FindWheel(CPrxPersModel& model, F good) {
  // One lambda serves model, mode and sub, since each converts to CPrxPersSub. The search takes
  // the model's own parts first, then each mode's followed by those of its subs, and ends at the
  // first match.
  auto in = [&](const CPrxPersSub* holder) -> CPrxPersWheel* {
    for (unsigned i = 0; i < holder->GetCountWheel(); ++i)
      if (good(*holder->GetItemWheel(i))) return holder->GetItemWheel(i);
    return nullptr;
  };
  if (auto* wheel = in(&model)) return wheel;
  for (unsigned i = 0; i < model.GetCountMode(); ++i) {
    if (auto* wheel = in(model.GetItemMode(i))) return wheel;
    for (unsigned s = 0; s < model.GetItemMode(i)->GetCountSub(); ++s)
      if (auto* wheel = in(model.GetItemMode(i)->GetItemSub(s))) return wheel;
  }
  return nullptr;
}

}  // namespace

// Each removal is made through the mirror, settled, undone and settled again, and the engine's
// digest must return to its earlier value. The work is done on a user copy of the largest factory
// manufacturer, which the first block makes and the table of cases then reuses.
TEST(MirrorEndToEnd, RemovalsUndoneGiveTheEngineBackWhatItHeld) {
  support::EnginePump pump;
  ASSERT_NO_FATAL_FAILURE(LayShippedSample(pump));
  ASSERT_TRUE(pump.Start());
  ASSERT_TRUE(pump.Settle(c_fill_timeout_ms));
  CPrxPersManager& mirrors = *pump.Proxy().GetPersonalityManager();
  for (unsigned i = 0; i < mirrors.GetCount(); ++i) mirrors.GetItem(i)->Load();
  ASSERT_TRUE(pump.Settle(c_fill_timeout_ms));
  CPrxPersManufacturer* largest = nullptr;
  // The strict comparison keeps the earlier of two equally large manufacturers, so the choice is
  // the same on every run over the same library.
  for (unsigned i = 0; i < mirrors.GetCountFactory(); ++i)
    if (!largest || mirrors.GetItemFactory(i)->GetCount() > largest->GetCount()) largest = mirrors.GetItemFactory(i);
  ASSERT_NE(largest, nullptr);

  const unsigned users = mirrors.GetCountUser();
  CPersManager& engine = *pump.Engine().GetPersonalityManager();
  // Relies on the user manufacturers standing first in the engine's list: with three users the
  // last is at index 2. The count comes from the mirror, so call this only once the mirror has
  // caught up.
  auto engine_last_user = [&] { return engine.GetItem(mirrors.GetCountUser() - 1); };

  // What a copy of it holds, read off a first copy that is then undone.
  mirrors.CopyFromFactory(largest);
  ASSERT_TRUE(pump.Settle(c_fill_timeout_ms));
  ASSERT_EQ(mirrors.GetCountUser(), users + 1);
  const CDigest copied = engine_last_user()->GetDigest();
  pump.Proxy().Undo();
  ASSERT_TRUE(pump.Settle(c_fill_timeout_ms));
  ASSERT_EQ(mirrors.GetCountUser(), users);

  // The copy removed while its mirror is still filling: the removal goes with the frame's queued
  // steps, whatever the mirror holds, and its undo brings back the whole manufacturer, at the end of
  // the user ones.
  {
    SCOPED_TRACE("the copy, while its mirror is still filling");
    mirrors.CopyFromFactory(largest);
    // Until stops as soon as the copy is listed, where Settle would let it fill. The IsComplete
    // check after it makes sure that the case under test really arose.
    ASSERT_TRUE(pump.Until([&] { return mirrors.GetCountUser() == users + 1; }));
    CPrxPersManufacturer* filling = mirrors.GetItemUser(users);
    ASSERT_FALSE(filling->IsComplete());
    const std::size_t undos = pump.Proxy().GetCountUndo();
    mirrors.Remove({filling});
    pump.Frame();
    EXPECT_TRUE(mirrors.GetRemovalWaiting().empty()) << "it went with the next frame";
    ASSERT_EQ(pump.Proxy().GetCountUndo(), undos + 1);
    ASSERT_TRUE(pump.Settle(c_fill_timeout_ms));
    ASSERT_EQ(mirrors.GetCountUser(), users);
    // The undo count is checked again after settling, so that the removal stays one step even once
    // the remaining traffic has run.
    ASSERT_EQ(pump.Proxy().GetCountUndo(), undos + 1);
    pump.Proxy().Undo();
    ASSERT_TRUE(pump.Settle(c_fill_timeout_ms));
    ASSERT_EQ(mirrors.GetCountUser(), users + 1);
    EXPECT_EQ(engine_last_user()->GetDigest(), copied);
    // Listed, and mirrored whole once chosen, as the browser does.
    CPrxPersManufacturer* back = mirrors.GetItemUser(users);
    EXPECT_EQ(back->GetCount(), engine_last_user()->GetCount());
    back->Load();
    ASSERT_TRUE(pump.Settle(c_fill_timeout_ms));
    EXPECT_EQ(support::FirstDifference(*engine_last_user(), *back), "");
  }

  // The manufacturer brought back is the copy the other removals work on.
  CPrxPersManufacturer* copy = mirrors.GetItemUser(users);
  // Looks the engine's object up by index at each call, so no engine pointer is held across a
  // removal and its undo.
  auto engine_copy = [&] { return engine.GetItem(mirrors.IndexOf(copy)); };

  struct Case {
    const char* what;
    std::function<bool()> remove;  // false when the copy holds nothing to remove
  };
  // The cases run in this order on the same copy. Each is undone before the next begins, so each
  // finds the full content and does not depend on what an earlier one removed.
  const Case cases[] = {
      {"two models that are not neighbours",
       [&] {
         // Items 0 and 2 leave item 1 standing between them, so the undo has to put models back at
         // two separate places.
         if (copy->GetCount() < 3) return false;
         copy->Remove({copy->GetItem(0u), copy->GetItem(2u)});
         return true;
       }},
      {"a mode",
       [&] {
         auto* model = FindIn(*copy, [](CPrxPersModel& m) { return m.GetCountMode() > 0 ? &m : nullptr; });
         if (!model) return false;
         model->Remove({model->GetItemMode(0)});
         return true;
       }},
      {"a model-level sub in the middle",
       [&] {
         // The largest manufacturer may hold model-level subs only in twos or not at all: a mode's.
         auto* owner = FindIn(*copy, [](CPrxPersModel& m) -> CPrxPersMode* {
           // More than two means at least three, so the sub at index 1 has a neighbour on either
           // side and its undo cannot pass by merely appending at the end.
           if (m.GetCountSub() > 2) return &m;
           for (unsigned i = 0; i < m.GetCountMode(); ++i)
             if (m.GetItemMode(i)->GetCountSub() > 2) return m.GetItemMode(i);
           return nullptr;
         });
         if (!owner) return false;
         owner->RemoveSub({owner->GetItemSub(1)});
         return true;
       }},
      {"a part in the middle",
       [&] {
         // The model's own parts, else a mode's, else a sub's.
         auto* owner = FindIn(*copy, [](CPrxPersModel& m) -> CPrxPersSub* {
           if (m.GetCountWheel() > 2) return &m;
           for (unsigned i = 0; i < m.GetCountMode(); ++i) {
             CPrxPersMode* mode = m.GetItemMode(i);
             if (mode->GetCountWheel() > 2) return mode;
             for (unsigned s = 0; s < mode->GetCountSub(); ++s)
               if (mode->GetItemSub(s)->GetCountWheel() > 2) return mode->GetItemSub(s);
           }
           return nullptr;
         });
         if (!owner) return false;
         owner->RemoveWheel({owner->GetItemWheel(1)});
         return true;
       }},
      {"ranges in the middle of a part",
       [&] {
         auto* wheel = FindIn(*copy, [](CPrxPersModel& m) {
           // At least four ranges are needed: with 0 to 3 present, 1 and 2 go while 0 and 3 stay
           // around the gap.
           return FindWheel(m, [](CPrxPersWheel& w) { return w.GetCountRange() > 3; });
         });
         if (!wheel) return false;
         // The element type is spelled out because Remove on a part takes slots as well, as the
         // next case does.
         wheel->Remove(std::vector<CPrxPersRange*>{wheel->GetItemRange(1), wheel->GetItemRange(2)});
         return true;
       }},
      {"slots",
       [&] {
         auto* wheel = FindIn(*copy, [](CPrxPersModel& m) {
           return FindWheel(m, [](CPrxPersWheel& w) { return w.GetCountSlot() > 2; });
         });
         if (!wheel) return false;
         wheel->Remove(std::vector<CPrxPersSlot*>{wheel->GetItemSlot(0), wheel->GetItemSlot(2)});
         return true;
       }},
      {"slot colours",
       [&] {
         auto* wheel = FindIn(*copy, [](CPrxPersModel& m) {
           // The slot count is tested first, so GetItemSlot(0) is reached only where a slot
           // exists.
           return FindWheel(m, [](CPrxPersWheel& w) { return w.GetCountSlot() > 0 && w.GetItemSlot(0)->GetCountColour() > 0; });
         });
         if (!wheel) return false;
         wheel->RemoveInSlots(std::vector<CPrxPersSlotColour*>{wheel->GetItemSlot(0)->GetItemColour(0)});
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CDigest before = engine_copy()->GetDigest();
    const std::size_t undos = pump.Proxy().GetCountUndo();
    // A library that offers nothing to remove fails the test instead of skipping the case
    // unnoticed.
    ASSERT_TRUE(c.remove()) << "the largest manufacturer holds one";
    ASSERT_TRUE(pump.Settle(c_fill_timeout_ms));
    ASSERT_EQ(pump.Proxy().GetCountUndo(), undos + 1);
    // Shows that the removal reached the engine; otherwise the equal digest after the undo would
    // prove nothing.
    EXPECT_NE(engine_copy()->GetDigest(), before);
    pump.Proxy().Undo();
    ASSERT_TRUE(pump.Settle(c_fill_timeout_ms));
    EXPECT_EQ(engine_copy()->GetDigest(), before);
    // Models brought back show their rows; shown, they hold what the engine kept.
    const std::vector<std::string> rows = support::Rows(*copy);
    // Mirroring the copy whole also prepares the next case, which picks its objects by walking
    // this mirror.
    support::MirrorWhole(*copy);
    ASSERT_TRUE(pump.Settle(c_fill_timeout_ms));
    EXPECT_EQ(support::Rows(*copy), rows);
    EXPECT_EQ(support::FirstDifference(*engine_copy(), *copy), "");
  }
}
