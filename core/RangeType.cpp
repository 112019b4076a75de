/*
 * Turns a range type number into its name by indexing one of two parallel tables, today's names or
 * the older ones, and hands out a reference to a string that lives as long as the program.
 */
#include "core/RangeType.h"

#include <array>

namespace range_type {
namespace {

// The position is the TRangeType value, so entries must stay in enum order; 15 is the empty entry
// of rtNoName. Too few entries compile and leave empty names at the end, and a dropped comma joins
// two names and shifts the ones after it.
const std::array<std::string, c_range_type_count> c_names = {
    "On", "Off", "Idle", "Reserved", "Control", "Control LSB", "Closed", "Random", "Linear", "Pulse",
    "Shake", "Index MSB", "Index LSB", "Rotate CW", "Rotate CCW", "", "Red", "Red LSB", "Green",
    "Green LSB", "Blue", "Blue LSB", "Cold White", "Cold White LSB", "Warm White", "Warm White LSB",
    "Amber", "Amber LSB", "UV", "UV LSB", "Cyan", "Cyan LSB", "Magenta", "Magenta LSB", "Yellow",
    "Yellow LSB", "Hue MSB", "Saturation MSB", "Pan", "Pan LSB", "Tilt", "Tilt LSB", "Scroll",
    "Function Manual", "Function Scroll", "Function Random", "Function Rotation CW",
    "Function Rotation CCW", "Function Shake", "Function Scroll and Rotation CW",
    "Function Scroll and Rotation CCW", "Blade 1A", "Blade 1B", "Blade 2A", "Blade 2B", "Blade 3A",
    "Blade 3B", "Blade 4A", "Blade 4B", "Rotation", "Speed", "Z", "Z LSB", "Unknown",
};

// Same positions, older words: 16 is "Red MSB" here and "Red" above, 22 is "White MSB" here and
// "Cold White" above.
const std::array<std::string, c_range_type_count> c_names_old_style = {
    "On", "Off", "Idle", "Reserved", "Control MSB", "Control LSB", "Closed", "Random", "Linear",
    "Pulse", "Shake", "Index MSB", "Index LSB", "Rotate CW", "Rotate CCW", "", "Red MSB", "Red LSB",
    "Green MSB", "Green LSB", "Blue MSB", "Blue LSB", "White MSB", "White LSB", "Warm MSB",
    "Warm LSB", "Amber MSB", "Amber LSB", "UV MSB", "UV LSB", "Cyan MSB", "Cyan LSB", "Magenta MSB",
    "Magenta LSB", "Yellow MSB", "Yellow LSB", "Hue MSB", "Saturation MSB", "Pan MSB", "Pan LSB",
    "Tilt MSB", "Tilt LSB", "Scroll", "Function Manual", "Function Scroll", "Function Random",
    "Function Rotation CW", "Function Rotation CCW", "Function Shake",
    "Function Scroll and Rotation CW", "Function Scroll and Rotation CCW", "Blade 1A", "Blade 1B",
    "Blade 2A", "Blade 2B", "Blade 3A", "Blade 3B", "Blade 4A", "Blade 4B", "Rotation", "Speed", "Z",
    "Z LSB", "Unknown",
};

// An object rather than a literal, as the lookups return references that must outlive the call.
const std::string c_empty;

}  // namespace

const std::string& Name(uint32_t type) { return type < c_range_type_count ? c_names[type] : c_empty; }

const std::string& NameOldStyle(uint32_t type) {
  return type < c_range_type_count ? c_names_old_style[type] : c_empty;
}

}  // namespace range_type
