#pragma once
// Walks an engine manufacturer and its mirror side by side, down to the colours of slots, and names
// the first pair whose shape (number of children) or digest differs; empty when they agree.
//
//   EXPECT_EQ(support::FirstDifference(*engine_manufacturer, *mirror_manufacturer), "");
//
// Models that joined a listed manufacturer while running show their rows only (CPrxPersModel::
// AddRequestsRow): Rows reads what the browser shows of each, MirrorWhole asks for their content as
// a screen that shows them does (settle after it).
// Unstamped gives an engine model as saved, to compare states the digests only tell apart.
//
// Read the engine side only while its thread is idle (after EnginePump::Settle). Header-only: the
// test programs that use it link the personality and proxy libraries themselves.
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "personality/PersManufacturer.h"
#include "personality/PersMode.h"
#include "personality/PersModel.h"
#include "personality/PersRange.h"
#include "personality/PersSlot.h"
#include "personality/PersSlotColour.h"
#include "personality/PersSub.h"
#include "personality/PersWheel.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersSlotColour.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxPersWheel.h"

namespace support {
namespace tree_check {

// "" when both counts agree, else where and how they differ.
inline std::string Shape(const std::string& where, const char* what, unsigned engine, unsigned mirror) {
  if (engine == mirror) return "";
  return where + ": " + what + " " + std::to_string(engine) + " in the engine, " + std::to_string(mirror) +
         " in the mirror";
}

template <typename E, typename M>
std::string Digest(const std::string& where, E& engine, M& mirror) {
  return engine.GetDigest() == mirror.GetDigest() ? "" : where + ": digests differ";
}

inline std::string Slot(const std::string& where, CPersSlot& engine, CPrxPersSlot& mirror) {
  std::string found = Shape(where, "colours", engine.GetCountColour(), mirror.GetCountColour());
  if (found.empty()) found = Shape(where, "ranges", engine.GetCountRange(), mirror.GetCountRange());
  for (unsigned i = 0; found.empty() && i < engine.GetCountColour(); ++i)
    found = Digest(where + " colour " + std::to_string(i), *engine.GetItemColour(i), *mirror.GetItemColour(i));
  for (unsigned i = 0; found.empty() && i < engine.GetCountRange(); ++i)
    found = Digest(where + " range " + std::to_string(i), *engine.GetItem(i), *mirror.GetItemRange(i));
  return found.empty() ? Digest(where, engine, mirror) : found;
}

inline std::string Wheel(const std::string& where, CPersWheel& engine, CPrxPersWheel& mirror) {
  std::string found = Shape(where, "slots", engine.GetCountSlot(), mirror.GetCountSlot());
  if (found.empty()) found = Shape(where, "ranges", engine.GetCountRange(), mirror.GetCountRange());
  for (unsigned i = 0; found.empty() && i < engine.GetCountSlot(); ++i)
    found = Slot(where + " slot " + std::to_string(i), *engine.GetItemSlot(i), *mirror.GetItemSlot(i));
  for (unsigned i = 0; found.empty() && i < engine.GetCountRange(); ++i)
    found = Digest(where + " range " + std::to_string(i), *engine.GetItemRange(i), *mirror.GetItemRange(i));
  return found.empty() ? Digest(where, engine, mirror) : found;
}

// The parts of a sub, a mode or a model (without the object's own digest).
inline std::string Wheels(const std::string& where, CPersSub& engine, CPrxPersSub& mirror) {
  std::string found = Shape(where, "parts", engine.GetCountWheel(), mirror.GetCountWheel());
  for (unsigned i = 0; found.empty() && i < engine.GetCountWheel(); ++i)
    found = Wheel(where + " part " + std::to_string(i), *engine.GetItemWheel(i), *mirror.GetItemWheel(i));
  return found;
}

inline std::string Sub(const std::string& where, CPersSub& engine, CPrxPersSub& mirror) {
  const std::string found = Wheels(where, engine, mirror);
  return found.empty() ? Digest(where, engine, mirror) : found;
}

// The subs and parts of a mode or a model (without its own digest).
inline std::string Mode(const std::string& where, CPersMode& engine, CPrxPersMode& mirror) {
  std::string found = Shape(where, "subs", engine.GetCountSub(), mirror.GetCountSub());
  for (unsigned i = 0; found.empty() && i < engine.GetCountSub(); ++i)
    found = Sub(where + " sub " + std::to_string(i), *engine.GetItemSub(i), *mirror.GetItemSub(i));
  return found.empty() ? Wheels(where, engine, mirror) : found;
}

}  // namespace tree_check

// What the browser's row shows of each model: label, class (forced and automatic), channel counts,
// model-level subs.
inline std::vector<std::string> Rows(CPrxPersManufacturer& mirror) {
  std::vector<std::string> rows;
  for (unsigned m = 0; m < mirror.GetCount(); ++m) {
    CPrxPersModel& model = *mirror.GetItem(m);
    rows.push_back(model.GetLabel() + ": class " + std::to_string(model.GetClassForce()) + "/" +
                   std::to_string(model.GetClassAuto()) + ", channels " +
                   std::to_string(model.GetCountChannelMin()) + "-" + std::to_string(model.GetCountChannelMax()) +
                   ", subs " + std::to_string(model.GetCountSubSummary()));
  }
  return rows;
}

// Asks for the content of every model that shows its row only; how many did.
inline unsigned MirrorWhole(CPrxPersManufacturer& mirror) {
  unsigned asked = 0;
  for (unsigned m = 0; m < mirror.GetCount(); ++m) {
    if (!mirror.GetItem(m)->IsDropped()) continue;
    mirror.GetItem(m)->MirrorWhole();
    ++asked;
  }
  return asked;
}

inline std::string FirstDifference(CPersManufacturer& engine, CPrxPersManufacturer& mirror) {
  using namespace tree_check;
  std::string found = Shape("manufacturer", "models", engine.GetCount(), mirror.GetCount());
  for (unsigned m = 0; found.empty() && m < engine.GetCount(); ++m) {
    CPersModel& model = *engine.GetItem(m);
    CPrxPersModel& model_mirror = *mirror.GetItem(m);
    const std::string where = "model " + std::to_string(m);
    found = Shape(where, "modes", model.GetCount(), model_mirror.GetCountMode());
    for (unsigned i = 0; found.empty() && i < model.GetCount(); ++i) {
      const std::string at = where + " mode " + std::to_string(i);
      found = Mode(at, *model.GetItem(i), *model_mirror.GetItemMode(i));
      if (found.empty()) found = Digest(at, *model.GetItem(i), *model_mirror.GetItemMode(i));
    }
    if (found.empty()) found = Mode(where, model, model_mirror);
    if (found.empty()) found = Shape(where, "change-log entries", model.GetCountChange(), model_mirror.GetCountChange());
    if (found.empty()) found = Digest(where, model, model_mirror);
  }
  return found.empty() ? Digest("manufacturer", engine, mirror) : found;
}

// An engine model as saved, without the change-log stamps: a redone creation is stamped anew with
// the wall-clock time, so its digest differs from the first time's by the stamp alone.
inline std::string Unstamped(const CPersModel& model) {
  pugi::xml_document document;
  model.Save(document.append_child("model"));
  for (pugi::xpath_node change : document.select_nodes("//change")) {
    change.node().remove_attribute("date");
    change.node().remove_attribute("time");
  }
  std::ostringstream text;
  document.save(text, "", pugi::format_raw | pugi::format_no_declaration);
  return text.str();
}

}  // namespace support
