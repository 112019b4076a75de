#include "tests/support/FixtureLibrary.h"

namespace support {

namespace {

const char c_dimmer[] = R"(<part type="Dimmer"><range function="Control" offset="0">0,255</range></part>)";
const char c_dimmer_fine[] =
    R"(<part type="Dimmer"><range function="Control" offset="0">0,255</range><range function="Control LSB" offset="1">0,255</range></part>)";
const char c_colour_wheel[] =
    R"(<part type="Colour Fix"><slot><colour value="0xFF0000">Red</colour><range function="On" offset="2">0,10</range></slot><slot><colour value="0x0000FF">Blue</colour><range function="On" offset="2">11,20</range></slot></part>)";
const char c_sub_dimmer[] = R"(<sub><part type="Dimmer"><range function="Control" offset="5">0,255</range></part></sub>)";
const char c_shutter[] = R"(<part type="Shutter"><range function="On" offset="3">0,255</range></part>)";

}  // namespace

const std::vector<FixtureManufacturer>& FixtureLibrary() {
  static const std::vector<FixtureManufacturer> library = {
      {"Acme", false,
       {{"Beam 300", {{"Standard", ""}, {"Extended", c_shutter}}, c_dimmer},
        {"Strobe 1500", {{"Basic", c_dimmer}}, ""},
        {"Wash 575", {{"8 bit", c_dimmer}, {"16 bit", c_dimmer_fine}, {"Compact", ""}}, ""}}},
      {"Brightline", false,
       {{"Bar 12", {{"Standard", c_dimmer}}, ""},
        {"Flood 1000", {{"Basic", ""}}, c_dimmer},
        {"Par 64", {{"Basic", c_dimmer}, {"Extended", c_dimmer_fine}}, ""},
        {"Spot 250", {{"Standard", c_colour_wheel}}, c_dimmer}}},
      {"Mine", true,
       {{"Custom Spot", {{"Standard", c_colour_wheel}, {"Compact", c_sub_dimmer}}, std::string(c_dimmer) + c_shutter},
        {"Custom Strobe", {{"Basic", ""}}, ""},
        {"Custom Wash", {{"Basic", c_dimmer}, {"Full", c_dimmer_fine}, {"Mini", ""}}, ""}}},
  };
  return library;
}

std::vector<const FixtureManufacturer*> FixtureManufacturers(bool user) {
  std::vector<const FixtureManufacturer*> rows;
  for (const FixtureManufacturer& manufacturer : FixtureLibrary())
    if (manufacturer.user == user) rows.push_back(&manufacturer);
  return rows;
}

std::string FixtureFile(const FixtureManufacturer& manufacturer) {
  std::string xml = "<?xml version=\"1.0\"?>\n<personalities><manufacturer label=\"" + manufacturer.label +
                    "\" revision=\"1\">\n";
  for (const FixtureModel& model : manufacturer.models) {
    xml += "  <model label=\"" + model.label + "\">" + model.parts;
    for (const FixtureMode& mode : model.modes) xml += "<mode label=\"" + mode.label + "\">" + mode.parts + "</mode>";
    xml += "</model>\n";
  }
  return xml + "</manufacturer></personalities>\n";
}

std::string FixtureFileName(const FixtureManufacturer& manufacturer) { return manufacturer.label + ".xml"; }

}  // namespace support
