/*
 * Holds one table of made-up manufacturers, models and modes, and renders an entry as the text of
 * a personality file. The table is built on the first call from XML fragments and lives until the
 * program ends, so the pointers that FixtureManufacturers hands out stay valid. Tests can thus
 * compare what was loaded with the same rows the files were made from.
 */
#include "tests/support/FixtureLibrary.h"

#include <string>

namespace support {

namespace {

const char c_dimmer[] = R"(<part type="Dimmer"><range function="Control" offset="0">0,255</range></part>)";
// Two channels: the coarse value at offset 0, its low byte at offset 1.
const char c_dimmer_fine[] =
    R"(<part type="Dimmer"><range function="Control" offset="0">0,255</range><range function="Control LSB" offset="1">0,255</range></part>)";
// Both slots share channel 2: 0 to 10 is red, 11 to 20 blue, and values from 21 up belong to no
// slot.
const char c_colour_wheel[] =
    R"(<part type="Colour Fix"><slot><colour value="0xFF0000">Red</colour><range function="On" offset="2">0,10</range></slot><slot><colour value="0x0000FF">Blue</colour><range function="On" offset="2">11,20</range></slot></part>)";
const char c_sub_dimmer[] = R"(<sub><part type="Dimmer"><range function="Control" offset="5">0,255</range></part></sub>)";
// Offset 3 keeps clear of the dimmers (0 and 1) and the colour wheel (2), so these fragments
// combine without sharing a channel.
const char c_shutter[] = R"(<part type="Shutter"><range function="On" offset="3">0,255</range></part>)";

// One part of a kind with one range at an offset: the bricks of the channel-diagram models.
std::string Part(const std::string& type, unsigned offset, const std::string& values = "0,255") {
  // Type and values go in unescaped, so they must hold no XML special characters.
  return "<part type=\"" + type + "\"><range function=\"Control\" offset=\"" + std::to_string(offset) + "\">" +
         values + "</range></part>";
}
// Dimmer, Shutter and Zoom on three channels from the first offset.
std::string Cell(unsigned first) {
  // Cells placed side by side start three apart: Cell(4) takes 4 to 6, the next begins at 7.
  return "<sub>" + Part("Dimmer", first) + Part("Shutter", first + 1) + Part("Zoom", first + 2) + "</sub>";
}
std::string OwnChannels(unsigned first, unsigned last) {
  static const char* const c_kinds[] = {"Dimmer", "Shutter", "Iris", "Focus"};
  std::string parts;
  // Both ends are included, and the kind follows the offset itself, not the position:
  // OwnChannels(2, 3) gives Iris and Focus, not Dimmer and Shutter.
  for (unsigned offset = first; offset <= last; ++offset) parts += Part(c_kinds[offset % 4], offset);
  return parts;
}

}  // namespace

const std::vector<FixtureManufacturer>& FixtureLibrary() {
  // Patchbay holds the edge cases. "Cells" fills channels 0 to 15 without a gap, while "Tail"
  // leaves 0 and 1 unused. In "Columns", two ranges overlap on channel 0, one runs backwards (200
  // to 100), one is a single value (10), channel 3 is free, and channel 4 is used both by the mode
  // and by its sub. "Plain" has no modes at all.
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
      // The channel diagram's layouts: channels of the mode before, in and after its subs.
      {"Patchbay", true,
       {{"Blocks",
         {{"Cells", OwnChannels(0, 3) + Cell(4) + Cell(7) + Cell(10) + Cell(13)},
          {"Tail", OwnChannels(2, 3)},
          {"Empty", ""},
          {"Lead", "<sub>" + Part("Dimmer", 0) + "</sub>" + OwnChannels(1, 3)}},
         ""},
        {"Columns",
         {{"Ranges", Part("Dimmer", 0, "0,127") + Part("Shutter", 0, "100,255") + Part("Iris", 1, "200,100") +
                         Part("Parked", 2, "10,10") + Part("Focus", 2, "50,60") + Part("Zoom", 4) + "<sub>" +
                         Part("Dimmer", 4) + "</sub>"}},
         ""},
        {"Plain", {}, Part("Dimmer", 0) + Part("Shutter", 1)},
        {"Solo", {{"Single", Part("Dimmer", 0)}}, ""},
        {"Trio", {{"First", Part("Dimmer", 0)}, {"Second", OwnChannels(0, 1)}, {"Third", OwnChannels(0, 2)}}, ""}}},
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
    // The model's own parts stand before its modes and outside them; a model without modes, such
    // as "Plain", has only these.
    xml += "  <model label=\"" + model.label + "\">" + model.parts;
    // A mode with no parts is still written, as an empty element.
    for (const FixtureMode& mode : model.modes) xml += "<mode label=\"" + mode.label + "\">" + mode.parts + "</mode>";
    xml += "</model>\n";
  }
  return xml + "</manufacturer></personalities>\n";
}

std::string FixtureFileName(const FixtureManufacturer& manufacturer) { return manufacturer.label + ".xml"; }

}  // namespace support
