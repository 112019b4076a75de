#pragma once
// The personality library the screen and dialog tests run on, kept as one table: two factory
// manufacturers and one user manufacturer, three to five models each, one to three modes a model.
// A model's and a mode's `parts` hold the XML of their parts, subs, slots and ranges; a test that
// needs more content adds it here, so every screen test sees the same library.
//
//   support::EnginePump pump;
//   support::LayFixtureLibrary(pump);    // every file, the factory copy marked current
//   ASSERT_TRUE(pump.Start());
#include <string>
#include <vector>

namespace support {

struct FixtureMode {
  std::string label;
  std::string parts;  // XML inside <mode>
};

struct FixtureModel {
  std::string label;
  std::vector<FixtureMode> modes;
  std::string parts;  // XML inside <model>, before its modes
};

struct FixtureManufacturer {
  std::string label;
  bool user;
  std::vector<FixtureModel> models;
};

const std::vector<FixtureManufacturer>& FixtureLibrary();
// Its rows of one kind, in table order.
std::vector<const FixtureManufacturer*> FixtureManufacturers(bool user);
// The personality file of one manufacturer, and the name it is laid under.
std::string FixtureFile(const FixtureManufacturer& manufacturer);
std::string FixtureFileName(const FixtureManufacturer& manufacturer);

}  // namespace support
