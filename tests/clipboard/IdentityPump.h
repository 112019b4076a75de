#pragma once
// The identity tests' fixture: the real engine with a factory manufacturer "Acme" (its model "Spot"
// with two modes, subs, parts, slots and ranges) and the user manufacturers "Mine" (models A, B, C)
// and "Other" (D, E), every mirror loaded and confirmed; IdentityModelTest adds a copy of Spot to
// Mine. Each test compares the mirrors with their engine twins after it settles.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "clipboard/PrxClip.h"
#include "clipboard/PrxClipboard.h"
#include "core/DmxRange.h"
#include "core/Files.h"
#include "personality/PersMode.h"
#include "personality/PersModel.h"
#include "personality/PersRange.h"
#include "personality/PersSlot.h"
#include "personality/PersSub.h"
#include "personality/PersWheel.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "tests/support/EnginePump.h"
#include "tests/support/PersTreeCheck.h"

namespace {

const char c_identity_factory[] = R"(<?xml version="1.0"?>
<personalities><manufacturer label="Acme" revision="1">
  <model label="Spot">
    <part type="Dimmer"><range function="Control" offset="0">0,255</range><range function="Control LSB" offset="1">0,255</range></part>
    <mode label="Basic">
      <part type="Focus"><range function="Control" offset="2">0,255</range></part>
      <sub><part type="Dimmer"><range function="Control" offset="3">0,255</range></part></sub>
    </mode>
    <mode label="Full"><part type="Zoom"><range function="Control" offset="4">0,255</range></part>
      <part type="Colour Fix"><slot><colour value="0xFF0000">Red</colour><range function="On" offset="5">0,9</range></slot>
        <slot><colour value="0x0000FF">Blue</colour><range function="On" offset="5">10,19</range></slot></part></mode>
  </model>
</manufacturer></personalities>)";

std::string UserFile(const std::string& label, const std::vector<std::string>& models) {
  std::string text = "<?xml version=\"1.0\"?>\n<personalities><manufacturer label=\"" + label + "\" revision=\"1\">";
  for (const std::string& model : models)
    text += "<model label=\"" + model + "\"><part type=\"Dimmer\"><range function=\"Control\" offset=\"0\">0,255</range></part></model>";
  return text + "</manufacturer></personalities>";
}

template <typename T>
std::string Listed(const std::vector<T>& values) {
  std::ostringstream text;
  for (const T& value : values) text << value << ';';
  return text.str();
}

class IdentityPumpTest : public testing::Test {
 protected:
  void SetUp() override {
    m_pump.Lay("Personalities", "Acme.xml", c_identity_factory);
    m_pump.Lay("Personalities", "Mine.xml", UserFile("Mine", {"A", "B", "C"}), true);
    m_pump.Lay("Personalities", "Other.xml", UserFile("Other", {"D", "E"}), true);
    ASSERT_TRUE(m_pump.Start());
    ASSERT_TRUE(m_pump.Settle());
    ASSERT_EQ(Labels(), (std::vector<std::string>{"Mine", "Other"}));
    for (unsigned i = 0; i < Manager().GetCount(); ++i) Manager().GetItem(i)->Load();
    ASSERT_TRUE(Complete());
    ASSERT_EQ(CheckAll(), "");
  }

  // What the user does, as the frame hands it over: while an undo or a redo is on its way, kept
  // until its answers are in (EnginePump::Input). A Ctrl+Z, a Ctrl+Y; Ctrl+Z until `undos` steps are left.
  void Input(std::function<void()> input) { m_pump.Input(std::move(input)); }
  void Undo() { Input([this] { Root().Undo(); }); }
  void Redo() { Input([this] { Root().Redo(); }); }
  void UndoTo(std::size_t undos) {
    for (std::size_t steps = Root().GetCountUndo(); steps > undos; --steps) Undo();
  }
  // With the engine held busy (as during a long save) from before `act`, the user's input, until 75
  // frames after it (three seconds of the program's): how many of those frames kept `kept` inputs
  // waiting; -1 when the engine never stopped at its hold or went on before the frames ended (one of
  // them waited for it). The engine goes on afterwards.
  int WhileBusy(const std::function<void()>& act, std::size_t kept) {
    m_pump.HoldEngine();
    act();
    int keeping = 0;
    if (!m_pump.FramesWhileHeld(c_busy_frames, [&] { keeping += m_pump.InputKept() == kept ? 1 : 0; })) return -1;
    return keeping;
  }
  static constexpr int c_busy_frames = 75;

  CPrxPersManager& Manager() { return *m_pump.Proxy().GetPersonalityManager(); }
  CPersManager& Engine() { return *m_pump.Engine().GetPersonalityManager(); }
  CProxy& Root() { return m_pump.Proxy(); }
  bool Settle() { return m_pump.Settle(); }

  // The engine's user manufacturers' labels, in its order.
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (unsigned i = 0; i < Engine().GetCountUser(); ++i) labels.push_back(Engine().GetItem(i)->GetLabel());
    return labels;
  }
  std::vector<unsigned> ModelCounts() {
    std::vector<unsigned> counts;
    for (unsigned i = 0; i < Engine().GetCountUser(); ++i) counts.push_back(Engine().GetItem(i)->GetCount());
    return counts;
  }
  // Settles, confirming every mirror complete (loaded and equal to the engine's).
  bool Complete() {
    if (!Settle()) return false;
    for (unsigned i = 0; i < Manager().GetCount(); ++i) Manager().GetItem(i)->CheckComplete();
    return Settle();
  }
  // Every manufacturer mirror against its engine twin: label, kind and, when loaded, everything below.
  std::string CheckAll() {
    if (Manager().GetCount() != Engine().GetCount()) return "manufacturer counts differ";
    for (unsigned i = 0; i < Engine().GetCount(); ++i) {
      CPersManufacturer& engine = *Engine().GetItem(i);
      CPrxPersManufacturer& mirror = *Manager().GetItem(i);
      const std::string where = "manufacturer " + std::to_string(i) + " ";
      if (engine.GetLabel() != mirror.GetLabel()) return where + engine.GetLabel() + " is mirrored as " + mirror.GetLabel();
      if (engine.GetUser() != mirror.GetUser()) return where + "kind differs";
      if (mirror.GetState() != CPrxPersManufacturer::c_loaded) continue;
      const std::string found = support::FirstDifference(engine, mirror);
      if (!found.empty()) return where + found;
    }
    return "";
  }
  // Undoes `steps` steps and settles; then the engine's user manufacturers and their model counts
  // are these and every mirror agrees with the engine. What differs first; empty when nothing does.
  std::string AfterUndo(int steps, const std::vector<std::string>& labels, const std::vector<unsigned>& counts) {
    for (int step = 0; step < steps; ++step) Root().Undo();
    if (!Complete()) return "not settled";
    if (Labels() != labels) return "manufacturers " + Listed(Labels());
    if (ModelCounts() != counts) return "model counts " + Listed(ModelCounts());
    return CheckAll();
  }
  template <typename Mirror>
  static CPrxClip Clip(const Mirror& mirror) {
    CPrxClip clip;
    clip = mirror;
    return clip;
  }

  support::EnginePump m_pump;
};

class IdentityModelTest : public IdentityPumpTest {
 protected:
  void SetUp() override {
    IdentityPumpTest::SetUp();
    Mine().CopyFromFactory(Manager().GetItemFactory(0u)->GetItem(0));
    ASSERT_TRUE(Complete());
    ASSERT_EQ(Mine().GetCount(), 4u);
    ASSERT_EQ(Spot().GetLabel(), "Spot");
    ASSERT_EQ(CheckAll(), "");
  }
  CPrxPersManufacturer& Mine() { return *Manager().GetItem(0); }
  CPrxPersModel& Spot() { return *Mine().GetItem(3); }
  CPersModel& EngineSpot() { return *Engine().GetItem(0)->GetItem(3); }
};

}  // namespace
