/*
 * Turns controller and note numbers into display text from constant tables. A controller is tried
 * against the paired MSB and LSB ranges first, then the single numbers, then the channel mode
 * range, and what is left is "Undefined". No state is kept, and every input byte yields a text.
 */
#include "core/MidiNames.h"

#include <string_view>

namespace {

// Controllers 0..19; their least significant bytes sit 32 higher under the same name.
constexpr std::string_view c_wide_controllers[20] = {
    "Bank Select",      "Modulation Wheel", "Breath Controller", "", "Foot Controller",
    "Portamento Time",  "Data Entry knop",  "Volume",            "Balance", "",
    "Pan",              "Expression Controller", "", "", "", "",
    "General Purpose Controller 1", "General Purpose Controller 2",
    "General Purpose Controller 3", "General Purpose Controller 4",
};

}  // namespace

std::string MidiControllerFunctionToString(unsigned char controller) {
  // An empty entry marks a number without a name: 7 gives "Volume MSB", while 3 falls through
  // every later test to "Undefined".
  if (controller < 20 && !c_wide_controllers[controller].empty()) {
    return std::string(c_wide_controllers[controller]) + " MSB";
  }
  // The lower bound must be tested before the subtraction, or the index would go negative. 39
  // reads entry 7 and gives "Volume LSB".
  if (controller >= 32 && controller < 52 && !c_wide_controllers[controller - 32].empty()) {
    return std::string(c_wide_controllers[controller - 32]) + " LSB";
  }
  switch (controller) {
    case 64: return "Sustain Pedal";
    case 65: return "Portamento";
    case 66: return "Sostenuto";
    case 67: return "Soft Pedal";
    case 69: return "Hold 2";
    case 80: return "General Purpose Controller 5";
    case 81: return "General Purpose Controller 6";
    case 82: return "General Purpose Controller 7";
    case 83: return "General Purpose Controller 8";
    case 96: return "Data Increment";
    case 97: return "Data Decrement";
    case 98: return "Non-Registered Parameter number LSB";
    case 99: return "Non-Registered Parameter number MSB";
    case 100: return "Registered Parameter number LSB";
    case 101: return "Registered Parameter number MSB";
    default: break;
  }
  if (controller >= 122 && controller <= 127) return "Channel Mode Message";
  return "Undefined";
}

std::string MidiNoteToString(unsigned char note) {
  static constexpr std::string_view c_names[12] = {"C4",  "C#4", "D4",  "D#4", "E4",  "F4",
                                                  "F#4", "G4",  "G#4", "A4",  "A#4", "B4"};
  // The range test keeps the index within the twelve names: 60 reads entry 0, "C4", and 69 reads
  // entry 9, "A4".
  if (note >= 60 && note <= 71) return std::string(c_names[note - 60]);
  return "-";
}
