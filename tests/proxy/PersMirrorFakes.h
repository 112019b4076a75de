#pragma once
// A library of manufacturer and model mirrors built, as the engine's answers would build it, from a
// table of manufacturers.
//
//   support::BuildLibrary(root, engine, {{"Mine", true, {"Spot", "Wash"}}, {"Acme"}});
#include <string>
#include <utility>
#include <vector>

#include "tests/proxy/ProxyFakes.h"

namespace support {

struct FakeManufacturer {
  FakeManufacturer(std::string label_, bool user_ = false, std::vector<std::string> models_ = {}, bool loaded_ = true)
      : label(std::move(label_)), user(user_), models(std::move(models_)), loaded(loaded_) {}

  std::string label;
  bool user;
  std::vector<std::string> models;
  bool loaded;
};

// The answers that give the mirror at `position` this label, kind, state and models.
inline std::vector<Item> ManufacturerAnswers(int position, const FakeManufacturer& m) {
  std::vector<Item> items = {{rcp::PersManufacturer, cmd::GetLabel, {position}, CArg(m.label)},
                             {rcp::PersManufacturer, cmd::GetUser, {position}, CArg(m.user)},
                             {rcp::PersManufacturer, cmd::ccGetModified, {position}, CArg(false)},
                             {rcp::PersManufacturer, cmd::GetState, {position}, CArg(m.loaded ? 1u : 0u)}};
  if (!m.loaded) return items;
  items.push_back(
      {rcp::PersManufacturer, cmd::GetCount, {position}, CArg(static_cast<unsigned>(m.models.size()))});
  for (int k = 0; k < static_cast<int>(m.models.size()); ++k)
    items.push_back({rcp::PersModel, cmd::GetLabel, {position, k}, CArg(m.models[k])});
  return items;
}

// Builds the whole list, then forgets what the mirrors asked on the way.
inline void BuildLibrary(CProxy& root, RecordingEngine& engine, const std::vector<FakeManufacturer>& library) {
  Feed(root, {{rcp::PersManager, cmd::GetCount, {}, CArg(static_cast<unsigned>(library.size()))}});
  for (int p = 0; p < static_cast<int>(library.size()); ++p) Feed(root, ManufacturerAnswers(p, library[p]));
  engine.m_macros.clear();
}

}  // namespace support
