// Restoring or pasting a large object costs the mirrors a fixed number of requests per object it
// holds, however long its lists: the engine does not tell of every part it makes while it re-creates
// the object, so the lists above the new parts are not asked again (and every child of theirs
// compared again) once for each part made.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "clipboard/PrxClip.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "tests/support/EnginePump.h"
#include "tests/support/PersTreeCheck.h"

namespace {

constexpr unsigned c_modes = 24;
constexpr unsigned c_slots = 8;
// A mode, its sub and its part, and each slot with its colour and its range.
constexpr unsigned c_objects = c_modes * (3 + 3 * c_slots);

// "Mine" with the model "Big" between two small ones: modes of a sub each, whose colour part holds
// a row of slots.
std::string MineFile() {
  const std::string small = "<part type=\"Dimmer\"><range function=\"Control\" offset=\"0\">0,255</range></part>";
  std::string text = "<?xml version=\"1.0\"?>\n<personalities><manufacturer label=\"Mine\" revision=\"1\"><model label=\"A\">" +
                     small + "</model><model label=\"Big\">";
  for (unsigned m = 0; m < c_modes; ++m) {
    text += "<mode label=\"Mode " + std::to_string(m) + "\"><sub><part attribute=\"Colour\">";
    for (unsigned s = 0; s < c_slots; ++s)
      text += "<slot><colour>0xFF00" + std::to_string(10 + s) + "</colour><range function=\"On\" offset=\"0\">" +
              std::to_string(s) + "," + std::to_string(s) + "</range></slot>";
    text += "</part></sub></mode>";
  }
  return text + "</model><model label=\"C\">" + small + "</model></manufacturer></personalities>";
}

class RestoreTrafficTest : public testing::Test {
 protected:
  void SetUp() override {
    m_pump.Lay("Personalities", "Mine.xml", MineFile(), true);
    ASSERT_TRUE(m_pump.Start());
    ASSERT_TRUE(Complete());
    ASSERT_EQ(Mine().GetCount(), 3u);
  }
  CPrxPersManager& Manager() { return *m_pump.Proxy().GetPersonalityManager(); }
  CPrxPersManufacturer& Mine() { return *Manager().GetItemUser(0u); }
  // Settles with every user manufacturer loaded and confirmed equal to the engine's.
  bool Complete() {
    // A first check may find a manufacturer still being read.
    for (int round = 0; round < 3; ++round) {
      if (!m_pump.Settle()) return false;
      bool complete = true;
      for (unsigned i = 0; i < Manager().GetCountUser(); ++i) {
        CPrxPersManufacturer& manufacturer = *Manager().GetItemUser(i);
        if (manufacturer.IsComplete()) continue;
        manufacturer.CheckComplete();
        complete = false;
      }
      if (complete) return true;
    }
    return false;
  }
  // Every user manufacturer mirror against the engine's; empty when they agree.
  std::string Differences() {
    CPersManager& engine = *m_pump.Engine().GetPersonalityManager();
    if (engine.GetCountUser() != Manager().GetCountUser()) return "user manufacturers counted differently";
    for (unsigned i = 0; i < engine.GetCountUser(); ++i) {
      const std::string found = support::FirstDifference(*engine.GetItemUser(i), *Manager().GetItemUser(i));
      if (!found.empty()) return found;
    }
    return "";
  }

  support::EnginePump m_pump;
};

// Each step on "Big" and on the whole of "Mine", settled: the items each way per object of Big
// (the step's own records included), and the mirrors equal to the engine's after it.
TEST_F(RestoreTrafficTest, UndoingARemovalAndPastingCostAFewItemsPerObject) {
  CPrxClip model;
  model = *Mine().GetItem(1);
  CPrxClip manufacturer;
  manufacturer = Mine();
  struct Step {
    const char* what;
    std::function<void()> act;
    unsigned models_of_mine;  // after it
    unsigned bigs = 1;        // copies of Big it brings back or pastes
  };
  const Step steps[] = {
      {"the model removed", [&] { Mine().Remove({Mine().GetItem(1)}); }, 2},
      {"its removal undone", [&] { m_pump.Proxy().Undo(); }, 3},
      {"redone", [&] { m_pump.Proxy().Redo(); }, 2},
      {"undone again", [&] { m_pump.Proxy().Undo(); }, 3},
      {"a copy pasted", [&] { Mine().Add(std::vector<CPrxClipModel>{model.GetModel()}); }, 4},
      {"the paste undone", [&] { m_pump.Proxy().Undo(); }, 3},
      {"the paste redone", [&] { m_pump.Proxy().Redo(); }, 4},
      {"the manufacturer removed", [&] { Manager().Remove({&Mine()}); }, 0},
      // Mine holds Big and its pasted copy by now.
      {"its removal undone", [&] { m_pump.Proxy().Undo(); }, 4, 2},
      {"a copy of it pasted", [&] { Manager().Add(std::vector<CPrxClipManufacturer>{manufacturer.GetManufacturer()}); }, 4, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const uint64_t down = m_pump.ItemsDown(), up = m_pump.ItemsUp();
    step.act();
    ASSERT_TRUE(Complete());
    // A removal costs a handful of records; a restore or a paste each object's values once (its
    // records, the counts and digests that find it new, and the answers), not once per sibling.
    EXPECT_LE(m_pump.ItemsDown() - down, 16u * c_objects * step.bigs);
    EXPECT_LE(m_pump.ItemsUp() - up, 12u * c_objects * step.bigs);
    EXPECT_EQ(Differences(), "");
    if (step.models_of_mine > 0) {
      EXPECT_EQ(Manager().GetItemUser(0u)->GetCount(), step.models_of_mine);
    }
  }
}

}  // namespace
